// Circle cutting: the five packings, the layout placed, the ordered count on
// panels, margins and saw width, refused projects, and generated projects
// checked disc by disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "DiscChecker.h"
#include "RecordPrint.h"
#include "RecordingCanvas.h"
#include "SampleSolution.h"
#include "app/Globals.h"
#include "app/RunProject.h"
#include "opt/CircleCutting.h"
#include "opt/OptDispatch.h"

namespace {

std::string& Recorded = RecordedText();

// One order of discs: the panel (or pallet) and the disc.
struct DiscOrder {
    int optType = VO_OPT_CIRCLE;
    int mode = VO_MODE_CUT;
    double x = 1000, y = 1000, zl = 10;
    int baseCount = 0;  // unlimited
    double diameter = 100;
    int count = 1;
    double height = 10;
    double saw = 0;
    double partMargin = 0;     // the part's own margin
    bool applyMargins = true;  // added to the sizes on import, as text projects do
    double settingsPartMargin = 0;
    double settingsBaseMargin = 0;
    double maxHeight = 0, sheet = 0;
};

void Build(CurProject* p, const DiscOrder& o) {
    ClearProject(p);
    p->OptType = o.optType;
    p->OptMode = o.mode;
    p->Settings.SawLimits.SawWidth = o.saw;
    VoPart base{};
    base.Count = o.baseCount;
    base.XL = o.x;
    base.YL = o.y;
    base.ZL = o.zl;
    base.MaxHeight = o.maxHeight;
    base.SheetHeight = o.sheet;
    AddBasePart(p, &base, o.applyMargins);
    VoPart part{};
    part.Count = o.count;
    part.XL = o.diameter;
    part.ZL = o.height;
    part.MarginXL = o.partMargin;
    part.Kind = VO_KIND_DISC;
    AddPart(p, &part, o.applyMargins);
    // Settings read after the entries (as the XML reader does) are not added
    // to their sizes.
    p->Settings.PartMarginXL = o.settingsPartMargin;
    p->Settings.BasePartMarginXL = o.settingsBaseMargin;
    p->Settings.BasePartMarginYL = o.settingsBaseMargin;
}

struct CircleRun : ::testing::Test {
    CurProject project;
    void SetUp() override {
        PrintFn = RecordPrint;
        Recorded.clear();
        ClearProject(&project);
    }
    void TearDown() override { FreeProject(&project); }
};

struct CirclePackings : ::testing::Test {
    CurProject p;
    VoOptCircle opt;
    void SetUp() override {
        ClearProject(&p);
        AddPartValues(&p, 1, 100, 0, 10, 0, "");
        opt.Project = &p;
    }
    void TearDown() override { FreeProject(&p); }
};

TEST_F(CirclePackings, CountsOfEachPacking) {
    struct Case {
        double x, y, r;
        long long grid, spreadXL, spreadYL, hexYL, hexXL;
    } cases[] = {
        // 7 rows of 10 and 9 spread; 11 offset rows of 9.
        {1000, 1000, 50, 100, 67, 67, 99, 99},
        // Discs of 288 and 200 on a pallet of 1200 x 800.
        {1200, 800, 144, 8, 7, 6, 8, 9},
        {1200, 800, 100, 24, 17, 14, 18, 20},
        // 5 x 2 grid, an extra column of 2 and an extra row of 4.
        {2000, 1000, 167, 16, 9, 14, 12, 15},
        // A disc as wide as the panel: one row of the grid, two offset discs.
        {1000, 300, 150, 3, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y << " r " << c.r);
        EXPECT_EQ(CircleGridPlus(&opt, true, c.x, c.y, c.r), c.grid);
        EXPECT_EQ(CircleSpreadRows(&opt, true, c.x, c.y, c.r, false), c.spreadXL);
        EXPECT_EQ(CircleSpreadRows(&opt, true, c.x, c.y, c.r, true), c.spreadYL);
        EXPECT_EQ(CircleHexRows(&opt, true, c.x, c.y, c.r, true), c.hexYL);
        EXPECT_EQ(CircleHexRows(&opt, true, c.x, c.y, c.r, false), c.hexXL);
        EXPECT_EQ(p.SolutionPartCount, 0u) << "counting placed discs";
    }
}

// Placing appends exactly the counted discs, and they lie apart inside the
// area, for every packing.
TEST_F(CirclePackings, PlacedDiscsMatchTheirCountAndLieApart) {
    using Pack = std::function<long long(bool, double, double, double)>;
    const std::pair<const char*, Pack> packings[] = {
        {"grid", [&](bool c, double x, double y, double r) { return CircleGridPlus(&opt, c, x, y, r); }},
        {"spread XL", [&](bool c, double x, double y, double r) { return CircleSpreadRows(&opt, c, x, y, r, false); }},
        {"spread YL", [&](bool c, double x, double y, double r) { return CircleSpreadRows(&opt, c, x, y, r, true); }},
        {"hex YL", [&](bool c, double x, double y, double r) { return CircleHexRows(&opt, c, x, y, r, true); }},
        {"hex XL", [&](bool c, double x, double y, double r) { return CircleHexRows(&opt, c, x, y, r, false); }},
    };
    const double areas[][3] = {{1000, 1000, 50},     {1200, 800, 144},   {2000, 1000, 167},
                               {997.3, 433.1, 61.7}, {5000, 2000, 33.3}, {300, 300, 150}};
    for (const auto& a : areas)
        for (const auto& [name, pack] : packings) {
            SCOPED_TRACE(testing::Message() << name << " on " << a[0] << " x " << a[1] << " r " << a[2]);
            p.SolutionPartCount = 0;
            long long counted = pack(true, a[0], a[1], a[2]);
            long long placed = pack(false, a[0], a[1], a[2]);
            EXPECT_EQ(placed, counted);
            EXPECT_EQ(static_cast<long long>(p.SolutionPartCount), counted);
            std::vector<std::string> v =
                CheckDiscPlacement(p.SolutionParts, static_cast<int>(p.SolutionPartCount), a[0], a[1], 2 * a[2]);
            EXPECT_TRUE(v.empty()) << v.front();
        }
}

TEST_F(CirclePackings, TheGridOfTheSquarePanel) {
    ASSERT_EQ(CircleGridPlus(&opt, false, 1000, 1000, 50), 100);
    std::set<std::pair<double, double>> centres;
    for (unsigned i = 0; i < p.SolutionPartCount; i++) centres.insert({p.SolutionParts[i].X, p.SolutionParts[i].Y});
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 10; j++) EXPECT_EQ(centres.count({50.0 + 100 * i, 50.0 + 100 * j}), 1u) << i << " " << j;
}

TEST_F(CircleRun, FiguresOfPanelsAndOrders) {
    struct Case {
        const char* what;
        DiscOrder order;
        int discs;        // per panel
        int layoutCount;  // panels
        int missing;
        double usage;  // of one panel
    } cases[] = {
        {"square panel, grid", {.count = 100}, 100, 1, 0, 78.54},
        {"algorithm 16 as 6", {.optType = VO_OPT_CIRCLE2, .count = 100}, 100, 1, 0, 78.54},
        {"saw width 4: discs of 100 at a pitch of 108", {.count = 81, .saw = 4}, 81, 1, 0, 63.62},
        {"sample panel", {.x = 2000, .diameter = 334, .count = 16}, 16, 1, 0, 70.09},
        {"250 on unlimited panels", {.count = 250}, 100, 3, 0, 78.54},
        {"250 on 2 panels", {.baseCount = 2, .count = 250}, 100, 2, 50, 78.54},
        {"250 on 2 panels, algorithm 16", {.optType = VO_OPT_CIRCLE2, .baseCount = 2, .count = 250}, 100, 2, 50, 78.54},
        {"500 on unlimited panels", {.count = 500}, 100, 5, 0, 78.54},
        {"a few discs still take a full panel", {.count = 7}, 100, 1, 0, 78.54},
        {"a panel with a load height stacks nothing", {.count = 100, .maxHeight = 1000}, 100, 1, 0, 78.54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(&project, c.order);
        ASSERT_EQ(RunCircleOptimizer(&project), 0) << Recorded;
        EXPECT_EQ(project.Status, 0);
        ASSERT_EQ(project.SolutionLayoutCount, 1u);
        const VoSolutionLayout& l = project.SolutionLayouts[0];
        EXPECT_EQ(l.PartCount, c.discs);
        EXPECT_EQ(l.LayoutCount, c.layoutCount);
        EXPECT_EQ(project.MissingPartCount, c.missing);
        EXPECT_NEAR(l.Usage, c.usage, 1e-9);
        const double packing = c.order.diameter + 2 * c.order.saw;
        std::vector<std::string> v = CheckDiscs(&project, {c.order.diameter, packing});
        EXPECT_TRUE(v.empty()) << v.front();
        FreeProject(&project);
    }
}

TEST_F(CircleRun, SawWidthKeepsTheCentresAPitchApart) {
    Build(&project, {.count = 81, .saw = 4});
    ASSERT_EQ(RunCircleOptimizer(&project), 0);
    std::set<double> xs, ys;
    for (unsigned i = 0; i < project.SolutionPartCount; i++) {
        xs.insert(project.SolutionParts[i].X);
        ys.insert(project.SolutionParts[i].Y);
        EXPECT_EQ(project.SolutionParts[i].XL, 100);
    }
    ASSERT_EQ(xs.size(), 9u);
    ASSERT_EQ(ys.size(), 9u);
    EXPECT_EQ(*xs.begin(), 54);
    for (auto it = std::next(xs.begin()); it != xs.end(); ++it) EXPECT_NEAR(*it - *std::prev(it), 108, 1e-9);
}

TEST_F(CircleRun, MarginsAndSawWidthMakeThePackingDiameter) {
    struct Case {
        const char* what;
        DiscOrder order;
        double packing;
    } cases[] = {
        {"margin added on import", {.partMargin = 5}, 110},
        {"margin not added (a disc with only a margin)", {.partMargin = 5, .applyMargins = false}, 110},
        {"settings margin", {.applyMargins = false, .settingsPartMargin = 5}, 110},
        {"margin and saw width", {.saw = 4, .partMargin = 5}, 118},
        {"margin and saw width, margin not added", {.saw = 3, .partMargin = 5, .applyMargins = false}, 116},
        {"negative saw width counts as 0", {.saw = -4}, 100},
        {"negative margin counts as 0", {.partMargin = -5, .applyMargins = false}, 100},
        {"saw width is not cut on a pallet",
         {.mode = VO_MODE_PALLET, .saw = 4, .partMargin = 5, .maxHeight = 1000},
         110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiscOrder o = c.order;
        o.count = 1000;
        Build(&project, o);
        ASSERT_EQ(RunCircleOptimizer(&project), 0) << Recorded;
        const long long grid = static_cast<long long>(std::floor(1000 / c.packing));
        EXPECT_GE(project.SolutionLayouts[0].PartCount, grid * grid);
        std::vector<std::string> v = CheckDiscs(&project, {100, c.packing});
        EXPECT_TRUE(v.empty()) << v.front();
        const double m = std::max(0.0, o.partMargin > 0 ? o.partMargin : o.settingsPartMargin);
        EXPECT_EQ(project.Parts[0].MarginXL, m) << "the margin kept for the drawing";
        FreeProject(&project);
    }
}

// Discs of a diameter standing 250 high on a 1200 x 800 pallet of 150,
// loaded to 1800.
DiscOrder Pallet1200(double diameter, int count, int optType = VO_OPT_CIRCLE) {
    return {.optType = optType,
            .mode = VO_MODE_PALLET,
            .x = 1200,
            .y = 800,
            .zl = 150,
            .diameter = diameter,
            .count = count,
            .height = 250,
            .maxHeight = 1800};
}

// Discs standing in layers on a pallet: one layer entry used F times, one
// pallet record with the figures of the pallet solution.
TEST_F(CircleRun, DiscsStandingOnAPallet) {
    struct Case {
        const char* what;
        DiscOrder order;
        int perLayer, layers, pallets;
        double volumeUsage;
    } cases[] = {
        {"4 layers of 200 in a load height of 1000 on a pallet of 150",
         {.mode = VO_MODE_PALLET, .zl = 150, .count = 0, .height = 200, .maxHeight = 1000},
         100,
         4,
         1,
         73.92},
        {"discs of 288: offset rows along XL", Pallet1200(288, 0), 9, 6, 1, 55.52},
        {"discs of 200: the grid", Pallet1200(200, 0), 24, 6, 1, 71.40},
        {"algorithm 16 counts cylinders too", Pallet1200(200, 0, VO_OPT_CIRCLE2), 24, 6, 1, 71.40},
        {"sheets between the layers",
         {.mode = VO_MODE_PALLET, .zl = 150, .count = 0, .height = 200, .maxHeight = 1000, .sheet = 50},
         100,
         3,
         1,
         -1},
        {"an order over two pallets", Pallet1200(288, 100), 9, 6, 2, 55.52},
        {"one layer", {.mode = VO_MODE_PALLET, .zl = 150, .count = 0, .height = 250, .maxHeight = 400}, 100, 1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(&project, c.order);
        ASSERT_EQ(RunCircleOptimizer(&project), 0) << Recorded;
        ASSERT_EQ(project.SolutionLayoutCount, 1u);
        const VoSolutionLayout& l = project.SolutionLayouts[0];
        EXPECT_EQ(l.PartCount, c.perLayer);
        EXPECT_EQ(l.LayoutCount, c.layers);
        EXPECT_EQ(l.LayerHeight, c.order.height);
        ASSERT_EQ(project.SolutionPalletCount, 1u);
        const VoSolutionPallet& pal = project.SolutionPallets[0];
        EXPECT_EQ(pal.LayoutNo, 0);
        EXPECT_EQ(pal.LayoutCount, 1);
        EXPECT_EQ(pal.Count, c.pallets);
        EXPECT_EQ(project.BaseParts[0].Required, c.pallets);
        EXPECT_EQ(project.Parts[0].Required, c.order.count >= 1 ? c.order.count : c.perLayer * c.layers);
        if (c.volumeUsage >= 0) {
            EXPECT_NEAR(pal.VolumeUsage, c.volumeUsage, 0.005);
        }
        std::vector<std::string> v = CheckDiscs(&project, {c.order.diameter, c.order.diameter});
        EXPECT_TRUE(v.empty()) << v.front();
        FreeProject(&project);
    }
}

// The drawing and the part list of a layout of discs with a margin, after
// the sizes are given back: each disc drawn with its diameter, its margin
// dashed around it; the list gives diameter, margin and height.
TEST_F(CircleRun, DrawnAndListedWithDiameterMarginAndHeight) {
    Build(&project, {.count = 81, .partMargin = 5});
    ASSERT_EQ(RunCircleOptimizer(&project), 0);
    UndoMargins(&project);
    project.Settings.MarginsGiven = 1;
    RecordingCanvas canvas;
    canvas.Project = &project;
    canvas.DrawWidth = 1000;
    canvas.DrawHeight = 1000;
    VoSolutionLayout* layout = &project.SolutionLayouts[0];
    ASSERT_EQ(canvas.DrawLayout(layout, nullptr, 1), 1);
    std::vector<std::string> circles = canvas.Matching("DrawCircle "), dashed = canvas.Matching("DrawDashedCircle ");
    ASSERT_EQ(circles.size(), 81u);
    ASSERT_EQ(dashed.size(), 81u);
    EXPECT_EQ(circles[0], "DrawCircle 55 55 100 c0");
    EXPECT_EQ(dashed[0], "DrawDashedCircle 55 55 110 c0");
    EXPECT_EQ(canvas.Matching("FillRect").size(), 1u) << "only the panel is filled";

    canvas.Calls.clear();
    canvas.PrintPartList(layout);
    std::vector<std::string> cells = canvas.Matching("Cell");
    const std::vector<std::string> expected = {"Cell 'No' bold",
                                               "Cell 'Quantity' bold",
                                               "Cell 'd' bold",
                                               "Cell 'margin' bold",
                                               "Cell 'Height' bold",
                                               "Cell 'Information' bold",
                                               "Cell 'Comment' bold",
                                               "Cell 'Labels' bold",
                                               "Cell '#1'",
                                               "Cell '81'",
                                               "Cell '100'",
                                               "Cell '5'",
                                               "Cell '10'"};
    ASSERT_GE(cells.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.begin() + expected.size()), expected);
}

// The base part is used as stored: margins applied on import trim the panel,
// the settings' base-part margins are not added again.
TEST_F(CircleRun, UsableAreaIsTheBasePartAsStored) {
    struct Case {
        const char* what;
        DiscOrder order;
        bool fits;
    } cases[] = {
        {"settings margin of an XML panel: the panel's own size",
         {.diameter = 1000, .applyMargins = false, .settingsBaseMargin = 10},
         true},
        {"settings margin of an XML panel: no room beyond the edge",
         {.diameter = 1005, .applyMargins = false, .settingsBaseMargin = 10},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(&project, c.order);
        Recorded.clear();
        int result = RunCircleOptimizer(&project);
        if (c.fits) {
            ASSERT_EQ(result, 0) << Recorded;
            ASSERT_EQ(project.SolutionPartCount, 1u);
            EXPECT_EQ(project.SolutionParts[0].X, 500);
            EXPECT_EQ(project.SolutionParts[0].Y, 500);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(project.SolutionLayoutCount, 0u);
            EXPECT_NE(Recorded.find("does not fit the usable area 1000 x 1000"), std::string::npos) << Recorded;
        }
        FreeProject(&project);
    }
    // A text project's panel margin trims the panel on import.
    ClearProject(&project);
    project.OptType = VO_OPT_CIRCLE;
    project.OptMode = VO_MODE_CUT;
    project.Settings.BasePartMarginXL = project.Settings.BasePartMarginYL = 10;
    AddBasePartValues(&project, 0, 1000, 1000, 10, "");
    project.BaseParts[0].MarginXL = project.BaseParts[0].MarginYL = 0;
    VoPart base = project.BaseParts[0];
    project.BasePartCount = 0;
    AddBasePart(&project, &base, true);
    project.Settings.BasePartMarginXL = project.Settings.BasePartMarginYL = 0;
    AddPartValues(&project, 1, 990, 0, 10, 0, "");
    EXPECT_EQ(RunCircleOptimizer(&project), 1);
    project.Parts[0].XL = 980;
    EXPECT_EQ(RunCircleOptimizer(&project), 0);
}

TEST_F(CircleRun, OnlyTheFirstPartAndBasePartAreUsed) {
    Build(&project, {.count = 150});
    AddBasePartValues(&project, 5, 3000, 3000, 10, "");
    AddPartValues(&project, 12, 50, 0, 10, 0, "");
    ASSERT_EQ(RunCircleOptimizer(&project), 0);
    EXPECT_NE(Recorded.find("uses only the first base part and the first part"), std::string::npos) << Recorded;
    EXPECT_EQ(project.SolutionLayouts[0].BasePartNo, 0);
    EXPECT_EQ(project.SolutionLayouts[0].LayoutCount, 2);
    EXPECT_EQ(project.Parts[1].Required, 0);
    EXPECT_EQ(project.MissingPartCount, 12) << "the other part is missing";
    EXPECT_EQ(project.BaseParts[1].Required, 0);
    std::vector<std::string> v = CheckDiscs(&project, {100, 100});
    EXPECT_TRUE(v.empty()) << v.front();
}

TEST_F(CircleRun, RefusedProjectsLeaveNoLayout) {
    struct Case {
        const char* what;
        DiscOrder order;
        int status;
        const char* message;
    } cases[] = {
        {"disc larger than the panel", {.diameter = 1001}, 1, "Disc of cutting size 1001 does not fit the usable area"},
        {"disc and saw width larger than the panel", {.diameter = 995, .saw = 3}, 1, "cutting size 1001"},
        {"a billion discs", {.x = 5000, .y = 2000, .diameter = 0.01}, 1, "More than 1000000 discs"},
        {"a square grid within the limit, offset rows beyond it",
         {.y = 999, .diameter = 1},
         1,
         "discs is more than 1000000"},
        {"disc taller than the load height",
         {.mode = VO_MODE_PALLET, .zl = 150, .height = 900, .maxHeight = 1000},
         11,
         "No layer of discs of height 900"},
        {"load height below the pallet",
         {.mode = VO_MODE_PALLET, .zl = 150, .height = 10, .maxHeight = 100},
         11,
         "No layer of discs"},
        {"no load height", {.mode = VO_MODE_PALLET, .height = 10}, 11, "need a load height and a disc height"},
        {"no disc height", {.mode = VO_MODE_PALLET, .height = 0, .maxHeight = 1000}, 11, "need a load height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(&project, c.order);
        Recorded.clear();
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunProject(&project), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(project.Status, c.status);
        EXPECT_NE(Recorded.find(c.message), std::string::npos) << Recorded;
        char failed[64];
        std::snprintf(failed, sizeof failed, "Optimization failed: Error=%d", c.status);
        EXPECT_NE(Recorded.find(failed), std::string::npos) << Recorded;
        EXPECT_EQ(project.SolutionLayoutCount, 0u);
        EXPECT_EQ(project.SolutionPalletCount, 0u);
        FreeProject(&project);
    }
}

// A second run, or a record holding an earlier solution, ends with exactly
// the new layout and its discs (the leak checker sees the old arrays freed).
TEST_F(CircleRun, ReplacesAnEarlierSolution) {
    Build(&project, {.count = 100});
    VoSolutionLayout earlier{};
    earlier.LayoutCount = 7;
    for (int i = 0; i < 3; i++) AppendSolutionLayout(&project, earlier);
    for (int i = 0; i < 130; i++) AppendSolutionPart(&project, sample::PieceRecord(0, 0, 0, 5, VO_SP_PART, 3));
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        ASSERT_EQ(RunCircleOptimizer(&project), 0);
        EXPECT_EQ(project.SolutionLayoutCount, 1u);
        EXPECT_EQ(project.SolutionPartCount, 100u);
        std::vector<std::string> v = CheckDiscs(&project, {100, 100});
        EXPECT_TRUE(v.empty()) << v.front();
    }
}

// The checker itself finds each kind of fault in a sound solution.
TEST_F(CircleRun, DiscCheckerFindsEachFault) {
    Build(&project, {.baseCount = 2, .count = 250});
    ASSERT_EQ(RunCircleOptimizer(&project), 0);
    ASSERT_TRUE(CheckDiscs(&project, {100, 100}).empty());
    const std::pair<const char*, std::function<void(CurProject*)>> faults[] = {
        {"overlap", [](CurProject* p) { p->SolutionParts[1].X -= 1; }},
        {"past the edge", [](CurProject* p) { p->SolutionParts[0].Y = 49; }},
        {"written with its cutting size", [](CurProject* p) { p->SolutionParts[5].XL = 108; }},
        {"a rectangle", [](CurProject* p) { p->SolutionParts[5].Type = VO_SP_PART; }},
        {"more panels than needed", [](CurProject* p) { p->SolutionLayouts[0].LayoutCount = 4; }},
        {"missing count", [](CurProject* p) { p->MissingPartCount = 0; }},
        {"range past the array", [](CurProject* p) { p->SolutionLayouts[0].PartCount = 101; }},
        {"usage", [](CurProject* p) { p->SolutionLayouts[0].Usage = 80; }},
    };
    CurProject copy;
    for (const auto& [what, apply] : faults) {
        SCOPED_TRACE(what);
        CopyProject(&copy, &project, false, false);
        CopySolution(&copy, &project, true);
        apply(&copy);
        EXPECT_FALSE(CheckDiscs(&copy, {100, 100}).empty());
        FreeProject(&copy);
    }
}

// Generated panels, diameters, saw widths, margins and orders.
TEST_F(CircleRun, GeneratedProjects) {
    std::mt19937 rng(15);
    auto draw = [&](double lo, double hi) { return lo + (hi - lo) * (rng() % 100000) / 100000.0; };
    for (int seed = 0; seed < 150; seed++) {
        DiscOrder o;
        o.optType = seed % 3 == 0 ? VO_OPT_CIRCLE2 : VO_OPT_CIRCLE;
        o.x = std::round(draw(200, 5000));
        o.y = std::round(draw(200, 3000));
        const double smallest = std::sqrt(o.x * o.y / 3000);  // a few thousand discs at most
        o.diameter = std::round(draw(std::max(5.0, smallest), std::min(o.x, o.y) * 0.9) * 10) / 10;
        o.saw = seed % 4 == 0 ? 0 : std::round(draw(0, 8) * 10) / 10;
        o.partMargin = seed % 5 < 2 ? 0 : std::round(draw(0, 6));
        o.applyMargins = seed % 8 < 4;
        o.settingsPartMargin = seed % 7 == 0 ? 3 : 0;
        o.baseCount = seed % 3 == 1 ? 1 + static_cast<int>(rng() % 4) : 0;
        o.count = 1 + static_cast<int>(rng() % 900);
        if (seed % 4 == 3) {
            // Discs standing on a pallet, in layers with or without sheets.
            o.mode = VO_MODE_PALLET;
            o.zl = std::round(draw(0, 200));
            o.maxHeight = std::round(draw(300, 2500));
            o.height = std::round(draw(5, 700));
            o.sheet = seed % 8 == 3 ? std::round(draw(0, 20) * 10) / 10 : 0;
            if (seed % 3 == 0) o.count = 0;
        }
        const bool pallet = o.mode == VO_MODE_PALLET;
        SCOPED_TRACE(testing::Message() << "case " << seed << ": " << o.x << " x " << o.y << " d " << o.diameter
                                        << " saw " << o.saw << " margin " << o.partMargin << " applied "
                                        << o.applyMargins << " stock " << o.baseCount << " count " << o.count
                                        << (pallet ? " on a pallet" : ""));
        Build(&project, o);
        const double m = o.partMargin > 0 ? o.partMargin : o.settingsPartMargin;
        const double packing = o.diameter + 2 * m + (pallet ? 0 : 2 * o.saw);
        int result = RunCircleOptimizer(&project);
        if (packing > std::min(o.x, o.y)) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(project.SolutionLayoutCount, 0u);
        } else if (pallet && o.height + o.zl > o.maxHeight) {
            EXPECT_EQ(result, VO_OPT_NO_SOLUTION);
            EXPECT_EQ(project.SolutionLayoutCount, 0u);
            EXPECT_EQ(project.SolutionPalletCount, 0u);
        } else {
            ASSERT_EQ(result, 0) << Recorded;
            std::vector<std::string> v = CheckDiscs(&project, {o.diameter, packing});
            EXPECT_TRUE(v.empty()) << v.front();
        }
        FreeProject(&project);
    }
}

}  // namespace
