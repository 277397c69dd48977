// The isometric pallet pictures: painter's order of the boxes, the stacking
// of layers with sheets, the projection, the fit of a pallet into the
// picture of each surface, and where the solution document puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "BoxSpec.h"
#include "RecordPrint.h"
#include "RecordingCanvas.h"
#include "SampleSolution.h"
#include "platform/Output.h"
#include "render/PalletPictures.h"
#include "render/VoHTMLCanvas.h"
#include "render/VoPDFCanvas.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// "x y z" of every box drawn, in drawing order.
std::vector<std::string> Corners(const RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const auto& b : c.Boxes) {
        char line[96];
        std::snprintf(line, sizeof(line), "%g %g %g", b.X, b.Y, b.Z);
        out.push_back(line);
    }
    return out;
}

struct PictureFixture : ::testing::Test {
    CurProject project;
    RecordingCanvas canvas;
    void SetUp() override {
        ClearProject(&project);
        project.OptMode = VO_MODE_PALLET;
        project.OptType = VO_OPT_HOMOGEN_RECT;
        canvas.Project = &project;
    }
    void TearDown() override { FreeProject(&project); }
    // A layer kind stacked count times, on pallet type `type`.
    VoSolutionLayout* Layer(int count, double height, int type = 0) {
        VoSolutionLayout* l = sample::Layout(&project, count, 90);
        l->BasePartNo = type;
        l->LayerHeight = height;
        return l;
    }
    // The Box3D calls between each BeginPalletImage and its EndPalletImage.
    std::vector<std::vector<std::string>> Pictures() const {
        std::vector<std::vector<std::string>> out;
        bool open = false;
        for (const auto& c : canvas.Calls) {
            if (c == "BeginPalletImage") {
                out.emplace_back();
                open = true;
            } else if (c == "EndPalletImage") {
                open = false;
            } else if (open && c.rfind("Box3D", 0) == 0) {
                out.back().push_back(c);
            }
        }
        return out;
    }
};

TEST_F(PictureFixture, BoxesAreDrawnFromTheBackToTheFront) {
    struct Case {
        const char* what;
        std::vector<PlacedBox> boxes;
        double zOverride;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"side by side along x: the larger x first",
         {{0, 0, 0, 100, 100, 100}, {100, 0, 0, 100, 100, 100}},
         -1,
         {"100 0 0", "0 0 0"}},
        {"the same given the other way round",
         {{100, 0, 0, 100, 100, 100}, {0, 0, 0, 100, 100, 100}},
         -1,
         {"100 0 0", "0 0 0"}},
        {"side by side along y: the larger y first",
         {{0, 0, 0, 100, 100, 100}, {0, 100, 0, 100, 100, 100}},
         -1,
         {"0 100 0", "0 0 0"}},
        {"one above the other: the lower first",
         {{0, 0, 100, 100, 100, 100}, {0, 0, 0, 100, 100, 100}},
         -1,
         {"0 0 0", "0 0 100"}},
        // Sorted by y the nearer box would come first; the long box behind
        // it along x reaches past its corner and is drawn before it.
        {"a long box behind along x comes first",
         {{0, 100, 0, 100, 100, 100}, {100, 0, 0, 100, 300, 100}},
         -1,
         {"100 0 0", "0 100 0"}},
        // The box on the short stack starts within the tall box's height
        // and stands behind it.
        {"a box within the height of a taller one in front comes first",
         {{0, 0, 0, 100, 100, 200}, {100, 0, 0, 100, 100, 100}, {100, 0, 100, 100, 100, 100}},
         -1,
         {"100 0 0", "100 0 100", "0 0 0"}},
        {"a positive override raises every box",
         {{0, 0, 0, 100, 100, 100}, {100, 0, 0, 100, 100, 100}},
         500,
         {"100 0 500", "0 0 500"}},
        {"an override of 0 keeps each box's own z", {{0, 0, 7, 100, 100, 100}}, 0, {"0 0 7"}},
        {"a negative override keeps each box's own z", {{0, 0, 7, 100, 100, 100}}, -1, {"0 0 7"}},
        {"boxes without a proper size or position are left out",
         {{0, 0, 0, 0, 100, 100},
          {0, 0, 0, 100, -5, 100},
          {0, 0, 0, 100, 100, kNaN},
          {0, 0, 0, kInf, 100, 100},
          {kNaN, 0, 0, 100, 100, 100},
          {0, 0, kInf, 100, 100, 100},
          {300, 0, 0, 100, 100, 100}},
         -1,
         {"300 0 0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        canvas.Boxes.clear();
        std::vector<VoSolutionPart> boxes;
        for (const PlacedBox& b : k.boxes) boxes.push_back(PlacedBoxPart(b));
        canvas.Scale = 0.25;
        Print3DParts(&canvas, boxes.data(), static_cast<int>(boxes.size()), k.zOverride);
        EXPECT_EQ(Corners(canvas), k.order);
        for (const auto& b : canvas.Boxes) {
            EXPECT_EQ(b.Scale, 0.25);
            EXPECT_EQ(b.Color, -1);  // boxes are white
        }
    }
    canvas.Boxes.clear();
    Print3DParts(&canvas, nullptr, 3, -1);
    VoSolutionPart one = PlacedBoxPart({0, 0, 0, 1, 1, 1});
    Print3DParts(&canvas, &one, 0, -1);
    EXPECT_TRUE(canvas.Boxes.empty());
}

TEST_F(PictureFixture, OverlappingBoxesSpendTheBudgetAndEnd) {
    PrintFn = RecordPrint;
    struct Case {
        const char* what;
        int copies;
        bool verbose;
        const char* message;
    };
    // Two overlapping boxes each reach past the other's corner: the switches
    // go back and forth until the budget of two is spent, once.
    const Case cases[] = {
        {"two boxes, verbose", 1, true, "==> Print3DParts(): Warning max restart reached 1x !\n"},
        {"two boxes, quiet", 1, false, ""},
        {"a tangle of 2000 boxes, quiet", 1000, false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RecordedText().clear();
        UseVerbose = k.verbose;
        canvas.Boxes.clear();
        std::vector<VoSolutionPart> boxes;
        for (int i = 0; i < k.copies; i++) {
            boxes.push_back(PlacedBoxPart({50, 50, 0, 100, 100, 100}));
            boxes.push_back(PlacedBoxPart({0, 0, 0, 100, 100, 100}));
        }
        Print3DParts(&canvas, boxes.data(), static_cast<int>(boxes.size()), -1);
        // Every box is drawn exactly once.
        ASSERT_EQ(canvas.Boxes.size(), boxes.size());
        size_t atOrigin = 0;
        for (const auto& b : canvas.Boxes) atOrigin += b.X == 0;
        EXPECT_EQ(atOrigin, boxes.size() / 2);
        EXPECT_EQ(RecordedText(), k.message);
    }
    UseVerbose = true;
    RecordedText().clear();
    std::vector<VoSolutionPart> grid;
    for (int i = 0; i < 4; i++) grid.push_back(PlacedBoxPart({100.0 * i, 0, 0, 100, 100, 100}));
    Print3DParts(&canvas, grid.data(), 4, -1);
    EXPECT_EQ(RecordedText(), "");  // boxes that touch need no switch
}

TEST_F(PictureFixture, LayersAreStackedWithASheetBetweenTwoStackings) {
    struct LayerSpec {
        int count;
        double height;
    };
    struct Case {
        const char* what;
        double sheet;
        double overhang;
        std::vector<LayerSpec> layers;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"four equal layers with a sheet of 2: three sheets, none on top",
         2,
         0,
         {{4, 100}},
         {"Box3D 0 0 0 100 100 100 c-1", "Box3D 0 0 100 1200 800 2 c1", "Box3D 0 0 102 100 100 100 c-1",
          "Box3D 0 0 202 1200 800 2 c1", "Box3D 0 0 204 100 100 100 c-1", "Box3D 0 0 304 1200 800 2 c1",
          "Box3D 0 0 306 100 100 100 c-1"}},
        {"without a sheet height the layers lie on each other",
         0,
         0,
         {{3, 100}},
         {"Box3D 0 0 0 100 100 100 c-1", "Box3D 0 0 100 100 100 100 c-1", "Box3D 0 0 200 100 100 100 c-1"}},
        // The sheet covers the pallet itself, the overhang in from the
        // corner of the frame.
        {"a layout stacked three times, then another once, overhang 25",
         5,
         25,
         {{3, 150}, {1, 80}},
         {"Box3D 0 0 0 100 100 100 c-1", "Box3D 25 25 150 1200 800 5 c1", "Box3D 0 0 155 100 100 100 c-1",
          "Box3D 25 25 305 1200 800 5 c1", "Box3D 0 0 310 100 100 100 c-1", "Box3D 25 25 460 1200 800 5 c1",
          "Box3D 0 0 465 100 100 100 c-1"}},
        {"a last layout stacked no time leaves no sheet on top",
         2,
         0,
         {{2, 100}, {0, 50}},
         {"Box3D 0 0 0 100 100 100 c-1", "Box3D 0 0 100 1200 800 2 c1", "Box3D 0 0 102 100 100 100 c-1"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FreeProject(&project);
        SetUp();
        canvas.Calls.clear();
        sample::Pallet(&project, 1200, 800, 1500, k.sheet, k.overhang);
        for (const LayerSpec& l : k.layers) {
            VoSolutionLayout* layer = Layer(l.count, l.height);
            sample::Box(&project, layer, 0, 0, 0, 100, 100, 100);
        }
        PrintLayers3D(&canvas, 0, static_cast<int>(k.layers.size()));
        auto pictures = Pictures();
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0], k.boxes);
    }
}

TEST_F(PictureFixture, LayersLieOnThePalletTypeTheyWereMadeFor) {
    sample::Pallet(&project, 1200, 800, 1500, 2, 0);
    sample::Pallet(&project, 1000, 600, 1000, 7, 10);
    VoSolutionLayout* layer = Layer(2, 100, 1);
    sample::Box(&project, layer, 0, 0, 0, 500, 300, 100);
    PrintLayers3D(&canvas, 0, 1);
    EXPECT_EQ(canvas.Matching("SetPalletScale"), (std::vector<std::string>{"SetPalletScale 1000 600 1000"}));
    // Frame 1020 x 620: 1640 cos 30 = 1420.3 across, 510 + 310 + 1000 = 1820
    // high; the height limits the square of 200.
    ASSERT_EQ(canvas.Boxes.size(), 3u);
    for (const auto& b : canvas.Boxes) EXPECT_NEAR(b.Scale, 200.0 / 1820, 1e-12);
    EXPECT_EQ(canvas.Matching("Box3D")[1], "Box3D 10 10 100 1000 600 7 c1");
    EXPECT_EQ(canvas.Boxes[2].Z, 107);
}

TEST_F(PictureFixture, NothingIsDrawnWithoutAPalletOrLayers) {
    struct Case {
        const char* what;
        double xl, yl, load, overhang;
        int basePartNo, first, count;
    };
    const Case cases[] = {
        {"a pallet of length 0", 0, 800, 1500, 0, 0, 0, 1},
        {"a pallet of negative width", 1200, -800, 1500, 0, 0, 0, 1},
        {"a load height that is not a number", 1200, 800, kNaN, 0, 0, 0, 1},
        {"an infinite pallet", kInf, 800, 1500, 0, 0, 0, 1},
        {"no load height", 1200, 800, 0, 0, 0, 0, 1},
        {"an overhang that leaves no frame", 1200, 800, 1500, -700, 0, 0, 1},
        {"layers of a pallet type that does not exist", 1200, 800, 1500, 0, 3, 0, 1},
        {"no layer asked for", 1200, 800, 1500, 0, 0, 0, 0},
        {"a first layer beyond the solution", 1200, 800, 1500, 0, 0, 5, 1},
        {"a negative first layer", 1200, 800, 1500, 0, 0, -1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FreeProject(&project);
        SetUp();
        canvas.Calls.clear();
        sample::Pallet(&project, k.xl, k.yl, k.load, 2, k.overhang);
        VoSolutionLayout* layer = Layer(2, 100, k.basePartNo);
        sample::Box(&project, layer, 0, 0, 0, 100, 100, 100);
        PrintLayers3D(&canvas, k.first, k.count);
        EXPECT_TRUE(canvas.Matching("BeginPalletImage").empty());
        EXPECT_TRUE(canvas.Matching("Box3D").empty());
    }
    // A three-dimensional load on a broken pallet has no picture either.
    canvas.Calls.clear();
    project.BaseParts[0].XL = kNaN;
    PrintPallet3D(&canvas, project.SolutionParts, static_cast<int>(project.SolutionPartCount));
    EXPECT_TRUE(canvas.Matching("BeginPalletImage").empty());
    EXPECT_TRUE(canvas.Matching("Box3D").empty());
}

TEST(IsometricProjection, CornersOfTheThreeFaces) {
    struct Case {
        const char* what;
        double cursorX, cursorY, k;
        PlacedBox box;
        double faces[3][4][2];  // the face along y, along x, the top
    };
    const Case cases[] = {
        {"a cube of 2 at the cursor",
         0,
         0,
         1,
         {0, 0, 0, 2, 2, 2},
         {{{0, 0}, {0, 2}, {-1.7320508, 3}, {-1.7320508, 1}},
          {{0, 0}, {0, 2}, {1.7320508, 3}, {1.7320508, 1}},
          {{0, 2}, {1.7320508, 3}, {0, 4}, {-1.7320508, 3}}}},
        // x runs right and up: the corner moves by 10 x 0.5 x (cos, sin).
        {"along x, half scale, moved cursor",
         100,
         50,
         0.5,
         {10, 0, 0, 4, 2, 6},
         {{{104.3301270, 52.5}, {104.3301270, 55.5}, {103.4641016, 56}, {103.4641016, 53}},
          {{104.3301270, 52.5}, {104.3301270, 55.5}, {106.0621778, 56.5}, {106.0621778, 53.5}},
          {{104.3301270, 55.5}, {106.0621778, 56.5}, {105.1961524, 57}, {103.4641016, 56}}}},
        // y runs left and up, z straight up.
        {"along y and up",
         0,
         0,
         1,
         {0, 10, 5, 2, 2, 2},
         {{{-8.6602540, 10}, {-8.6602540, 12}, {-10.3923048, 13}, {-10.3923048, 11}},
          {{-8.6602540, 10}, {-8.6602540, 12}, {-6.9282032, 13}, {-6.9282032, 11}},
          {{-8.6602540, 12}, {-6.9282032, 13}, {-8.6602540, 14}, {-10.3923048, 13}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VoBoxFaces f;
        ASSERT_TRUE(
            IsometricBoxFaces(k.cursorX, k.cursorY, k.k, k.box.X, k.box.Y, k.box.Z, k.box.XL, k.box.YL, k.box.ZL, &f));
        for (int face = 0; face < 3; face++)
            for (int i = 0; i < 4; i++) {
                SCOPED_TRACE(testing::Message() << "face " << face << " corner " << i);
                EXPECT_NEAR(f.Corner[face][i][0], k.faces[face][i][0], 1e-6);
                EXPECT_NEAR(f.Corner[face][i][1], k.faces[face][i][1], 1e-6);
            }
    }
    struct Refused {
        const char* what;
        double k;
        PlacedBox box;
    };
    const Refused refused[] = {
        {"scale 0", 0, {0, 0, 0, 1, 1, 1}},
        {"scale not a number", kNaN, {0, 0, 0, 1, 1, 1}},
        {"length 0", 1, {0, 0, 0, 0, 1, 1}},
        {"negative width", 1, {0, 0, 0, 1, -1, 1}},
        {"height not a number", 1, {0, 0, 0, 1, 1, kNaN}},
        {"infinite length", 1, {0, 0, 0, kInf, 1, 1}},
        {"position not a number", 1, {kNaN, 0, 0, 1, 1, 1}},
        {"a corner beyond every number", 1e300, {1e300, 0, 0, 1, 1, 1}},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        VoBoxFaces f;
        EXPECT_FALSE(IsometricBoxFaces(0, 0, r.k, r.box.X, r.box.Y, r.box.Z, r.box.XL, r.box.YL, r.box.ZL, &f));
    }
}

// The pallet picture of each surface: a square of 100 mm on the PDF page,
// the picture size on the HTML page; the frame includes the overhang.
TEST(PalletPictureSize, FitsTheFrameIntoEachSurface) {
    struct Case {
        const char* what;
        bool pdf;
        int htmlWidth, htmlHeight;
        double xl, yl, load, overhang;
        double scale, width, height;
    };
    const double box = 283.46456692913387;  // 100 mm in points
    const Case cases[] = {
        // 2000 cos 30 = 1732.05 across, 600 + 400 + 1500 = 2500 high.
        {"PDF, 1200 x 800, load 1500", true, 0, 0, 1200, 800, 1500, 0, box / 2500, 1732.0508076 * box / 2500, box},
        // Frame 1250 x 850: 2100 cos 30 = 1818.65 across, 2550 high.
        {"PDF, overhang 25", true, 0, 0, 1200, 800, 1500, 25, box / 2550, 1818.6533479 * box / 2550, box},
        {"HTML 800 x 800, 1200 x 800, load 1500", false, 800, 800, 1200, 800, 1500, 0, 0.32, 554.2562584, 800},
        {"HTML 800 x 800, overhang 25", false, 800, 800, 1200, 800, 1500, 25, 800.0 / 2550, 570.5579131, 800},
        // 4000 cos 30 = 3464.1 across, 2100 high: the width limits.
        {"HTML 800 x 600, a wide flat pallet", false, 800, 600, 2000, 2000, 100, 0, 800 / 3464.1016151, 800,
         2100 * 800 / 3464.1016151},
        {"PDF, a wide flat pallet", true, 0, 0, 2000, 2000, 100, 0, box / 3464.1016151, box, 2100 * box / 3464.1016151},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VoPart pallet{};
        pallet.XL = k.xl;
        pallet.YL = k.yl;
        pallet.MaxHeight = k.load;
        pallet.MarginXL = pallet.MarginYL = k.overhang;
        VoPDFCanvas pdf;
        VoHTMLCanvas html(k.htmlWidth > 0 ? k.htmlWidth : 800, k.htmlHeight > 0 ? k.htmlHeight : 800);
        VoCanvas& c = k.pdf ? static_cast<VoCanvas&>(pdf) : static_cast<VoCanvas&>(html);
        if (k.pdf) {
            ASSERT_EQ(pdf.Open(), 1);
        }
        ASSERT_EQ(c.SetPalletScale(&pallet), 1);
        EXPECT_NEAR(c.Scale, k.scale, 1e-9);
        EXPECT_NEAR(c.DrawWidth, k.width, 1e-6);
        EXPECT_NEAR(c.DrawHeight, k.height, 1e-6);
    }
    VoPart framed{};
    framed.XL = 1200;
    framed.YL = 800;
    framed.MarginXL = framed.MarginYL = 25;
    double length = 0, width = 0;
    ASSERT_TRUE(PalletFrame(&framed, &length, &width));
    EXPECT_EQ(length, 1250);
    EXPECT_EQ(width, 850);
}

TEST(PalletPictureSize, BrokenPalletsHaveNoPicture) {
    struct Case {
        const char* what;
        double xl, yl, load;
    };
    const Case cases[] = {
        {"length 0", 0, 800, 1500},
        {"negative width", 1200, -800, 1500},
        {"no load height", 1200, 800, 0},
        {"length not a number", kNaN, 800, 1500},
        {"infinite load height", 1200, 800, kInf},
        {"so large the picture overflows", 1e308, 1e308, 1500},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VoPart pallet{};
        pallet.XL = k.xl;
        pallet.YL = k.yl;
        pallet.MaxHeight = k.load;
        VoPDFCanvas pdf;
        ASSERT_EQ(pdf.Open(), 1);
        VoHTMLCanvas html;
        for (VoCanvas* c : {static_cast<VoCanvas*>(&pdf), static_cast<VoCanvas*>(&html)}) {
            c->DrawWidth = c->DrawHeight = 5;
            EXPECT_EQ(c->SetPalletScale(&pallet), 0);
            EXPECT_EQ(c->DrawWidth, 0);
            EXPECT_EQ(c->DrawHeight, 0);
        }
        EXPECT_EQ(pdf.SetPalletScale(nullptr), 0);
        EXPECT_EQ(html.SetPalletScale(nullptr), 0);
    }
    // A box without a proper size adds nothing to the PDF page.
    VoPDFCanvas pdf;
    ASSERT_EQ(pdf.Open(), 1);
    EXPECT_EQ(pdf.DrawBox3D(1, 0, 0, 0, kNaN, 1, 1, nullptr), 0);
    EXPECT_EQ(pdf.DrawBox3D(1, 0, 0, 0, 1, 1, 1, nullptr), 1);
}

// Where the solution document and the preview put the pictures.
struct DocumentFixture : PictureFixture {
    // Two pallets of two layer kinds each; the second pallet's layers hold
    // two boxes, the first pallet's one.
    void TwoPallets() {
        sample::Pallet(&project, 1200, 800, 1500, 2, 0);
        for (int pallet = 0; pallet < 2; pallet++) {
            for (int kind = 0; kind < 2; kind++) {
                VoSolutionLayout* layer = Layer(1, 100);
                for (int b = 0; b <= pallet; b++) sample::Box(&project, layer, 100.0 * b, 0, 0, 100, 100, 100);
            }
            sample::LoadedPallet(&project, 2 * pallet, 2, 50);
        }
    }
};

TEST_F(DocumentFixture, EachPalletHasItsPictureAfterItsHeading) {
    TwoPallets();
    ASSERT_EQ(canvas.PrintSolution(), 1);
    std::vector<std::string> order;
    for (const auto& c : canvas.Calls)
        if (c.rfind("Heading2 'Pallet", 0) == 0 || c == "BeginPalletImage" || c == "EndPalletImage" ||
            c.rfind("Heading2 'Layout", 0) == 0)
            order.push_back(c.substr(0, 18));
    EXPECT_EQ(order, (std::vector<std::string>{"Heading2 'Pallet 1", "BeginPalletImage", "EndPalletImage",
                                               "Heading2 'Layout 1", "Heading2 'Layout 2", "Heading2 'Pallet 2",
                                               "BeginPalletImage", "EndPalletImage", "Heading2 'Layout 1",
                                               "Heading2 'Layout 2"}));
    // One sheet per pallet, none on top of either.
    auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], (std::vector<std::string>{"Box3D 0 0 0 100 100 100 c-1", "Box3D 0 0 100 1200 800 2 c1",
                                                     "Box3D 0 0 102 100 100 100 c-1"}));
    EXPECT_EQ(pictures[1], (std::vector<std::string>{"Box3D 100 0 0 100 100 100 c-1", "Box3D 0 0 0 100 100 100 c-1",
                                                     "Box3D 0 0 100 1200 800 2 c1", "Box3D 100 0 102 100 100 100 c-1",
                                                     "Box3D 0 0 102 100 100 100 c-1"}));
}

TEST_F(DocumentFixture, ThePreviewShowsTheFirstPallet) {
    TwoPallets();
    ASSERT_EQ(canvas.PrintPreview(), 1);
    auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0], (std::vector<std::string>{"Box3D 0 0 0 100 100 100 c-1", "Box3D 0 0 100 1200 800 2 c1",
                                                     "Box3D 0 0 102 100 100 100 c-1"}));
}

TEST_F(DocumentFixture, AThreeDimensionalLoadIsOnePicture) {
    struct Case {
        const char* what;
        bool preview;
        int layoutCount;
        std::vector<PlacedBox> load;
        std::vector<std::string> boxes;
    };
    // Unfolded: one layout used once, every box at its own height.
    const std::vector<PlacedBox> tower = {
        {0, 0, 200, 100, 100, 50}, {0, 0, 0, 100, 100, 100}, {0, 0, 100, 100, 100, 100}};
    const std::vector<std::string> towerDrawn = {"Box3D 0 0 0 100 100 100 c-1", "Box3D 0 0 100 100 100 100 c-1",
                                                 "Box3D 0 0 200 100 100 50 c-1"};
    const Case cases[] = {
        {"document, unfolded load", false, 1, tower, towerDrawn},
        {"preview, unfolded load", true, 1, tower, towerDrawn},
        // One layer kind stacked twice is a stack, not a single layer.
        {"document, a layer stacked twice",
         false,
         2,
         {{0, 0, 0, 100, 100, 300}, {100, 0, 0, 100, 100, 300}},
         {"Box3D 100 0 0 100 100 300 c-1", "Box3D 0 0 0 100 100 300 c-1", "Box3D 0 0 300 1200 800 2 c1",
          "Box3D 100 0 302 100 100 300 c-1", "Box3D 0 0 302 100 100 300 c-1"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FreeProject(&project);
        SetUp();
        canvas.Calls.clear();
        project.OptType = VO_OPT_3D_FAST;
        sample::Pallet(&project, 1200, 800, 1500, 2, 0);
        VoSolutionLayout* load = Layer(k.layoutCount, 300);
        for (const PlacedBox& b : k.load) sample::Box(&project, load, b.X, b.Y, b.Z, b.XL, b.YL, b.ZL);
        if (k.preview)
            ASSERT_EQ(canvas.PrintPreview(), 1);
        else
            ASSERT_EQ(canvas.PrintSolution(), 1);
        auto pictures = Pictures();
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0], k.boxes);
        EXPECT_EQ(canvas.Matching("SetPalletScale"), (std::vector<std::string>{"SetPalletScale 1200 800 1500"}));
    }
}

}  // namespace
