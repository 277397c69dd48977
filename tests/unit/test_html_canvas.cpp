// The HTML surface: its markup, the escaping of texts, and the PNG pictures
// of layout drawings read back from disk.
#include <gd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SampleSolution.h"
#include "ScratchDir.h"
#include "app/Globals.h"
#include "platform/Platform.h"
#include "project/Project.h"
#include "render/PalletPictures.h"
#include "render/RenderOutputs.h"
#include "render/VoHTMLCanvas.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a PNG's header; -1, -1 when it is not a PNG.
std::pair<int, int> PngSize(const std::string& path) {
    std::string data = ReadFile(path);
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return {-1, -1};
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(data[at]) << 24) | (static_cast<unsigned char>(data[at + 1]) << 16) |
               (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]);
    };
    return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

void PrintTo(const Rgb& c, std::ostream* os) { *os << c.r << "," << c.g << "," << c.b; }

// Colour of one pixel of a saved picture.
Rgb PixelOf(const std::string& path, int x, int y) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return {-1, -1, -1};
    gdImagePtr im = gdImageCreateFromPng(f);
    std::fclose(f);
    if (im == nullptr) return {-1, -1, -1};
    int c = gdImageGetPixel(im, x, y);
    Rgb rgb{gdImageRed(im, c), gdImageGreen(im, c), gdImageBlue(im, c)};
    gdImageDestroy(im);
    return rgb;
}

// The smallest rectangle holding every pixel that is not white:
// {left, top, right, bottom}; all -1 for a blank or unreadable picture.
std::vector<int> InkBounds(const std::string& path) {
    std::vector<int> box = {-1, -1, -1, -1};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return box;
    gdImagePtr im = gdImageCreateFromPng(f);
    std::fclose(f);
    if (im == nullptr) return box;
    for (int y = 0; y < gdImageSY(im); y++)
        for (int x = 0; x < gdImageSX(im); x++) {
            int c = gdImageGetPixel(im, x, y);
            if (gdImageRed(im, c) == 255 && gdImageGreen(im, c) == 255 && gdImageBlue(im, c) == 255) continue;
            if (box[0] < 0 || x < box[0]) box[0] = x;
            if (box[1] < 0 || y < box[1]) box[1] = y;
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    gdImageDestroy(im);
    return box;
}

// A 2000 x 1000 panel: a part in its lower left quarter, a usable rest
// beside it, the upper half left bare, one cut along x and one along y.
void BuildLayoutProject(CurProject* p) {
    ClearProject(p);
    p->OptMode = VO_MODE_CUT;
    p->OptType = VO_OPT_STRIPE;
    p->Settings.SawLimits.SawWidth = 4;
    AddBasePartValues(p, 1, 2000, 1000, 19, "Birch");
    AddPartValues(p, 1, 1000, 500, 19, 0, "Birch");
    VO_COPY(p->Parts[0].Info, "Side");
    AppendSolutionPart(p, sample::PieceRecord(0, 0, 1000, 500, VO_SP_PART, 0));
    AppendSolutionPart(p, sample::PieceRecord(1000, 0, 1000, 500, VO_SP_REST, -1));
    AppendSolutionCut(p, sample::CutRecord(0, 500, 2000, 1));
    AppendSolutionCut(p, sample::CutRecord(1000, 0, 500, 0));
    VoSolutionLayout& l = *AppendSolutionLayout(p, VoSolutionLayout{});
    l.BasePartNo = 0;
    l.LayoutCount = 1;
    l.PartNo = 0;
    l.PartCount = 2;
    l.CutNo = 0;
    l.CutCount = 2;
    l.Usage = 25;
}

struct HtmlCanvasTest : ::testing::Test {
    ScratchDir scratch{"html"};
    std::string dir = scratch.Path();
    CurProject project;

    void SetUp() override {
        ASSERT_TRUE(scratch.Made());
        BuildLayoutProject(&project);
    }
    void TearDown() override { FreeProject(&project); }
    std::string Path(const std::string& name) const { return dir + "/" + name; }

    // Opens a canvas on a page in the scratch directory.
    void OpenCanvas(VoHTMLCanvas& c, const std::string& name) {
        ASSERT_TRUE(SetCanvasOutputPath(&c, Path(name).c_str()));
        c.Project = &project;
        ASSERT_EQ(c.Open(), 1);
    }
};

TEST_F(HtmlCanvasTest, MarkupOfEachOperation) {
    struct Case {
        const char* what;
        void (*call)(VoHTMLCanvas&);
        const char* expected;
    };
    const Case cases[] = {
        {"frame end", [](VoHTMLCanvas& c) { c.DocumentFrame(false); }, "</div></body></html>"},
        {"heading 1", [](VoHTMLCanvas& c) { c.PrintHeading("Project A", 1); }, "<h1>Project A</h1>"},
        {"empty heading 2", [](VoHTMLCanvas& c) { c.PrintHeading("", 2); }, ""},
        {"heading 4 is a line", [](VoHTMLCanvas& c) { c.PrintHeading("plain", 4); }, "plain<br>"},
        {"separator", [](VoHTMLCanvas& c) { c.PrintSeparator(); }, "<hr noshade size='1'>\n"},
        {"link", [](VoHTMLCanvas& c) { c.PrintLink("a.html", "A"); }, "\n<a href='a.html' >A</a>\n"},
        {"table with row", [](VoHTMLCanvas& c) { c.TableBeginEnd(true, true); }, "<table cellspacing='3'>\n\n<tr>\n"},
        {"table end", [](VoHTMLCanvas& c) { c.TableBeginEnd(false, true); }, "\n</table>\n"},
        {"row only when asked",
         [](VoHTMLCanvas& c) {
             c.NewRow(false, false);
             c.NewRow(false, true);
         },
         "\n<tr>\n"},
        {"two empty cells", [](VoHTMLCanvas& c) { c.AddEmptyCell(true, true); }, "<td><td>"},
        {"bold text", [](VoHTMLCanvas& c) { c.AddTextCell("No", true); }, "<td><b>No</b>"},
        {"int and value",
         [](VoHTMLCanvas& c) {
             c.AddIntCell(7, false);
             c.AddValueCell(2.5, true);
         },
         "<td>7<td><b>2.5</b>"},
        {"label value, empty label", [](VoHTMLCanvas& c) { c.AddLabelValueCell("", 3.5, true); }, "<td><td>3.5"},
        {"label value", [](VoHTMLCanvas& c) { c.AddLabelValueCell("Saw width", 4, true); },
         "<td><b>Saw width:</b><td>4"},
        {"label text", [](VoHTMLCanvas& c) { c.AddLabelTextCell("Info", "x", false); }, "<td>Info:<td>x"},
        {"raw cell keeps its entity", [](VoHTMLCanvas& c) { c.AddRawTextCell("&infin;", "no limit", false); },
         "<td>&infin;"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VoHTMLCanvas c;
        OpenCanvas(c, "m.html");
        k.call(c);
        EXPECT_EQ(c.Close(), 1);
        EXPECT_TRUE(c.PageWritten);
        EXPECT_EQ(ReadFile(Path("m.html")), k.expected) << k.what;
    }
}

TEST_F(HtmlCanvasTest, FrameDeclaresLatin1) {
    VoHTMLCanvas c;
    OpenCanvas(c, "f.html");
    c.DocumentFrame(true);
    c.Close();
    std::string page = ReadFile(Path("f.html"));
    EXPECT_EQ(page.rfind("<html>\n<meta charset='ISO-8859-1'>\n<link rel='stylesheet'", 0), 0u) << page;
    EXPECT_NE(page.find("<body><div style='display: table;margin-right: auto;margin-left: auto;'>"), std::string::npos);
}

TEST_F(HtmlCanvasTest, EveryTextIsEscaped) {
    // A hostile project text reaches headings, cells, labels and links.
    const char* hostile =
        "<script>alert('x')</script> & \"q\" M\xfc"
        "ller";
    const char* escaped =
        "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot; M\xfc"
        "ller";
    VoHTMLCanvas c;
    OpenCanvas(c, "e.html");
    c.PrintHeading(hostile, 1);
    c.PrintHeading(hostile, 0);
    c.AddTextCell(hostile, true);
    c.AddLabelTextCell(hostile, hostile, true);
    c.AddLabelValueCell(hostile, 1, false);
    c.PrintLink(hostile, hostile);
    c.Close();
    std::string page = ReadFile(Path("e.html"));
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("'x'"), std::string::npos);
    size_t count = 0;
    for (size_t at = page.find(escaped); at != std::string::npos; at = page.find(escaped, at + 1)) count++;
    EXPECT_EQ(count, 8u) << page;
}

TEST_F(HtmlCanvasTest, OpenFailsWhenThePageCannotBeCreated) {
    VoHTMLCanvas c;
    ASSERT_TRUE(SetCanvasOutputPath(&c, Path("missing/dir/p.html").c_str()));
    c.Project = &project;
    EXPECT_EQ(c.Open(), 0);
    EXPECT_EQ(c.IsOpen(), 0);
    EXPECT_EQ(c.PrintHeading("x", 1), 0);
    EXPECT_EQ(c.AddTextCell("x", false), 0);
    EXPECT_EQ(c.Close(), 0);
    EXPECT_FALSE(c.PageWritten);

    VoHTMLCanvas unnamed;
    EXPECT_EQ(unnamed.Open(), 0);

    // A page that cannot be created gets no pictures beside it either.
    ASSERT_EQ(mkdir(Path("d.html").c_str(), 0755), 0);
    VoHTMLCanvas blocked;
    ASSERT_TRUE(SetCanvasOutputPath(&blocked, Path("d.html").c_str()));
    blocked.Project = &project;
    EXPECT_EQ(blocked.Open(), 0);
    blocked.DrawLayout(&project.SolutionLayouts[0], nullptr, 0);
    EXPECT_EQ(blocked.Image, nullptr);
    EXPECT_EQ(PngSize(Path("d.html_L0.png")).first, -1);
    EXPECT_EQ(blocked.LayoutImageCount, 0);
}

TEST_F(HtmlCanvasTest, LayoutPicturesAreNumberedSizedAndTagged) {
    VoHTMLCanvas c(800, 800);
    OpenCanvas(c, "sol.html");
    for (int i = 0; i < 3; i++) EXPECT_EQ(c.DrawLayout(&project.SolutionLayouts[0], nullptr, 0), 1);
    c.Close();
    std::string page = ReadFile(Path("sol.html"));
    for (int i = 0; i < 3; i++) {
        std::string name = "sol.html_L" + std::to_string(i) + ".png";
        // 2000 x 1000 at 800 pixels across: 800 x 400 plus the border.
        EXPECT_EQ(PngSize(Path(name)), std::make_pair(861, 461)) << name;
        std::string tag = "<p align=center><img " + std::string(34, ' ') + "$SID src='" + name + "'></p>";
        EXPECT_NE(page.find(tag), std::string::npos) << page;
    }
    EXPECT_EQ(PngSize(Path("sol.html_L3.png")).first, -1);
    EXPECT_EQ(c.LayoutImageCount, 3);
}

TEST_F(HtmlCanvasTest, EveryPictureHasItsColours) {
    VoHTMLCanvas c(800, 800);
    OpenCanvas(c, "col.html");
    c.DrawLayout(&project.SolutionLayouts[0], nullptr, 0);
    c.DrawLayout(&project.SolutionLayouts[0], nullptr, 0);
    c.Close();
    // Scale 0.4, border 30: project (x, y) lies at pixel (30 + 0.4 x, 430 - 0.4 y).
    for (const char* name : {"col.html_L0.png", "col.html_L1.png"}) {
        std::string p = Path(name);
        EXPECT_EQ(PixelOf(p, 5, 5), (Rgb{255, 255, 255})) << name << " background";
        EXPECT_EQ(PixelOf(p, 300, 80), (Rgb{222, 222, 222})) << name << " bare panel";
        EXPECT_EQ(PixelOf(p, 230, 330), (Rgb{255, 255, 255})) << name << " part";
        EXPECT_EQ(PixelOf(p, 630, 330), (Rgb{144, 238, 144})) << name << " usable rest";
        EXPECT_EQ(PixelOf(p, 30, 100), (Rgb{0, 0, 0})) << name << " outline";
        // The cut along x at y 500 is an olive bar of the saw width.
        EXPECT_EQ(PixelOf(p, 300, 230), (Rgb{128, 128, 0})) << name << " cut along x";
    }
    EXPECT_EQ(c.Colors[VO_COLOR_PART].Index, c.Colors[VO_COLOR_BACKGROUND].Index);
}

TEST_F(HtmlCanvasTest, PreviewPictureHasNoBorderAndNoTag) {
    VoHTMLCanvas c(120, 90);
    c.Preview = 1;
    OpenCanvas(c, "p.pre");
    c.DrawLayout(&project.SolutionLayouts[0], nullptr, 1);
    c.Close();
    // No border of 30: only the room its labels need beyond the drawing (the
    // length "2000" above, the width "1000" upwards on the right).
    EXPECT_EQ(PngSize(Path("p.pre_L0.png")), std::make_pair(121 + 2 * 14, 61 + 2 * 18));
    std::string page = ReadFile(Path("p.pre"));
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_NE(page.find("charset='ISO-8859-1'"), std::string::npos);
}

TEST_F(HtmlCanvasTest, LayoutScale) {
    struct Case {
        double xl, yl;
        int result, width, height, fitToHeight;
    };
    const Case cases[] = {
        {2000, 1000, 1, 800, 400, 0},                             // limited by the width
        {1000, 2000, 1, 300, 600, 1},                             // limited by the height
        {3000, 0, 1, 800, 50, 0},                                 // a bar gets a strip of 50
        {0, 1000, 0, -1, -1, 0},                                  // refused, nothing changes
        {-10, 100, 0, -1, -1, 0},     {1e-310, 0, 0, -1, -1, 0},  // the scale would overflow
        {1e-310, 5, 0, -1, -1, 0},
    };
    for (const Case& k : cases) {
        VoHTMLCanvas c;  // 800 x 600
        c.DrawWidth = c.DrawHeight = -1;
        VoPart base{};
        base.XL = k.xl;
        base.YL = k.yl;
        EXPECT_EQ(c.SetLayoutScale(&base), k.result) << k.xl << " x " << k.yl;
        EXPECT_EQ(c.DrawWidth, k.width) << k.xl << " x " << k.yl;
        EXPECT_EQ(c.DrawHeight, k.height) << k.xl << " x " << k.yl;
        EXPECT_EQ(c.FitToHeight, k.fitToHeight) << k.xl << " x " << k.yl;
    }
    VoHTMLCanvas c;
    EXPECT_EQ(c.SetLayoutScale(nullptr), 0);
}

TEST_F(HtmlCanvasTest, PictureNameThatDoesNotFitIsRefused) {
    VoHTMLCanvas c;
    // The page name fits its field, the picture name after it does not.
    std::string longName = Path(std::string(240 - dir.size(), 'a') + ".html");
    ASSERT_TRUE(SetCanvasOutputPath(&c, longName.c_str()));
    c.Project = &project;
    ASSERT_EQ(c.Open(), 1);
    c.DrawLayout(&project.SolutionLayouts[0], nullptr, 0);
    c.Close();
    EXPECT_EQ(ReadFile(longName).find("<img"), std::string::npos);
    EXPECT_EQ(c.LayoutImageCount, 0);
    EXPECT_EQ(c.Image, nullptr);
}

TEST_F(HtmlCanvasTest, NegativeCounterNamesOnePictureAfterThePage) {
    struct Case {
        const char* page;
        const char* picture;
    };
    const Case cases[] = {{"one.png", "one.png"}, {"two", "two.png"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.page);
        VoHTMLCanvas c;
        ASSERT_TRUE(SetCanvasOutputPath(&c, Path(k.page).c_str()));
        c.Project = &project;
        c.LayoutImageCount = -1;
        c.DrawLayout(&project.SolutionLayouts[0], nullptr, 0);
        EXPECT_EQ(PngSize(Path(k.picture)).first, 861) << k.page;
        EXPECT_EQ(c.LayoutImageCount, 0);
    }
}

TEST_F(HtmlCanvasTest, ImageSourceIsTheEncodedBaseName) {
    struct Case {
        const char* path;
        const char* src;
    };
    const Case cases[] = {
        {"out/sol.html_L0.png", "sol.html_L0.png"},
        {"C:\\orders\\a b.html_L1.png", "a%20b.html_L1.png"},
        {"dir\\x/M\xfcller's <&>.png", "M%FCller%27s%20%3C%26%3E.png"},
        {"plain.png", "plain.png"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        char out[256];
        ASSERT_TRUE(HtmlImageSource(k.path, out, sizeof(out)));
        EXPECT_STREQ(out, k.src);
    }
    char small[8];
    EXPECT_FALSE(HtmlImageSource("a b c d", small, sizeof(small)));
    EXPECT_STREQ(small, "");
}

TEST_F(HtmlCanvasTest, PalletPictureCarriesTheDrawing) {
    VoHTMLCanvas c(400, 300);
    OpenCanvas(c, "pal.html");
    VoPart pallet{};
    pallet.XL = 1200;
    pallet.YL = 800;
    pallet.MaxHeight = 1000;
    ASSERT_EQ(c.SetPalletScale(&pallet), 1);
    // W = 2000 cos 30 = 1732, H = 1000 + 1000 = 2000: the height limits.
    EXPECT_DOUBLE_EQ(c.DrawHeight, 300);
    EXPECT_NEAR(c.DrawWidth, 259.8, 0.1);
    c.BeginPalletImage();
    c.CursorX += c.Scale * pallet.YL * 0.8660254037844386;
    c.DrawBox3D(c.Scale, 0, 0, 0, 1200, 800, 1000, &c.Colors[VO_COLOR_REST]);
    c.EndPalletImage();
    c.Close();
    std::string p = Path("pal.html_P0.png");
    EXPECT_EQ(PngSize(p), std::make_pair(321, 361));
    // The middle of the picture lies on the block's front faces.
    EXPECT_EQ(PixelOf(p, 160, 250), (Rgb{144, 238, 144}));
    EXPECT_NE(ReadFile(Path("pal.html")).find("src='pal.html_P0.png'"), std::string::npos);
}

// A box filling the frame of a pallet with an overhang of 25 touches the
// drawing's edges, inside the border of 30 on every side.
TEST_F(HtmlCanvasTest, APalletPictureHoldsTheLoadWithItsOverhang) {
    FreeProject(&project);
    ClearProject(&project);
    project.OptMode = VO_MODE_PALLET;
    project.OptType = VO_OPT_3D_FAST;
    sample::Pallet(&project, 1200, 800, 1500, 0, 25);
    VoSolutionLayout* load = sample::Layout(&project, 1, 90);
    sample::Box(&project, load, 0, 0, 0, 1250, 850, 1500);
    VoHTMLCanvas c(800, 800);
    OpenCanvas(c, "frame.html");
    PrintPallet3D(&c, project.SolutionParts, 1);
    c.Close();
    // Frame 1250 x 850: the drawing is 2100 cos 30 x 800 / 2550 = 570.6 wide
    // and 800 high.
    std::vector<int> ink = InkBounds(Path("frame.html_P0.png"));
    ASSERT_EQ(ink.size(), 4u);
    EXPECT_NEAR(ink[0], 30, 1);
    EXPECT_NEAR(ink[1], 30, 1);
    EXPECT_NEAR(ink[2], 30 + 570.6, 1);
    EXPECT_NEAR(ink[3], 830, 1);
}

TEST_F(HtmlCanvasTest, EachPalletPictureIsNumberedAndTaggedBeforeItsLayers) {
    FreeProject(&project);
    ClearProject(&project);
    project.OptMode = VO_MODE_PALLET;
    project.OptType = VO_OPT_HOMOGEN_RECT;
    sample::Pallet(&project, 1200, 800, 1500, 2, 0);
    for (int pallet = 0; pallet < 2; pallet++) {
        for (int kind = 0; kind < 2; kind++) {
            VoSolutionLayout* layer = sample::Layout(&project, 1, 90);
            layer->LayerHeight = 100;
            sample::Box(&project, layer, 0, 0, 0, 600, 400, 100);
        }
        sample::LoadedPallet(&project, 2 * pallet, 2, 50);
    }
    VoHTMLCanvas c(800, 800);
    ASSERT_TRUE(SetCanvasOutputPath(&c, Path("pal.html").c_str()));
    c.Project = &project;
    ASSERT_EQ(c.PrintSolution(), 1);
    std::string page = ReadFile(Path("pal.html"));
    std::vector<std::string> sources;
    for (size_t at = 0; (at = page.find("src='", at)) != std::string::npos; at += 5)
        sources.push_back(page.substr(at + 5, page.find('\'', at + 5) - at - 5));
    EXPECT_EQ(sources, (std::vector<std::string>{"pal.html_P0.png", "pal.html_L0.png", "pal.html_L1.png",
                                                 "pal.html_P1.png", "pal.html_L2.png", "pal.html_L3.png"}));
    for (const char* name : {"pal.html_P0.png", "pal.html_P1.png"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(InkBounds(Path(name))[0], 0);  // not blank
    }
}

TEST_F(HtmlCanvasTest, CirclesAndDashedOutlines) {
    VoHTMLCanvas c(800, 800);
    OpenCanvas(c, "circ.html");
    ASSERT_EQ(c.SetLayoutScale(&project.BaseParts[0]), 1);  // 800 x 400
    c.BeginLayoutImage();
    c.DrawCircle(100, 100, 50, nullptr);
    c.DrawDashedCircle(300, 100, 1e12, nullptr);  // absurd sizes stay harmless
    c.DrawDashedRect(500, 100, 100, 100, &c.Colors[VO_COLOR_CUT_Y]);
    c.EndLayoutImage();
    c.Close();
    std::string p = Path("circ.html_L0.png");
    // Centre (100, 100) lies at pixel (130, 330); the circle passes 25 to its right.
    EXPECT_EQ(PixelOf(p, 155, 330), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelOf(p, 130, 330), (Rgb{255, 255, 255}));
    // The dashed outline alternates colour and gap along its top edge (pixel row 230).
    Rgb a = PixelOf(p, 550, 230), b = PixelOf(p, 551, 230);
    EXPECT_TRUE((a == Rgb{4, 123, 253}) != (b == Rgb{4, 123, 253}));
}

TEST_F(HtmlCanvasTest, DrawingWithoutPictureDoesNothing) {
    VoHTMLCanvas c;
    EXPECT_EQ(c.FillRect(0, 0, 10, 10, nullptr), 0);
    EXPECT_EQ(c.DrawText(0, 0, "x", nullptr, nullptr), 0);
    EXPECT_EQ(c.EndLayoutImage(), 0);
    EXPECT_EQ(c.LineTo(5, 7), 0);
    EXPECT_EQ(c.PenX, 35);
    EXPECT_EQ(c.PenY, 37);
    double w = 0, h = 0;
    EXPECT_EQ(c.GetTextSize("Length", &w, &h, -1, nullptr), 1);
    EXPECT_EQ(w, 36);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(c.GetTextSize("Length", &w, nullptr, 3, nullptr), 1);
    EXPECT_EQ(w, 18);
    EXPECT_EQ(c.GetTextSize(nullptr, &w, &h, -1, nullptr), 0);
}

TEST_F(HtmlCanvasTest, PageOutputWritesTheSolutionPage) {
    std::string page = Path("run.html");
    ASSERT_TRUE(WriteHtmlOutput(&project, page.c_str(), false));
    EXPECT_STREQ(project.OutputDir, page.c_str());
    std::string text = ReadFile(page);
    EXPECT_NE(text.find("<img " + std::string(34, ' ') + "$SID src='run.html_L0.png'>"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 20), "</div></body></html>");
    EXPECT_EQ(PngSize(Path("run.html_L0.png")), std::make_pair(861, 461));

    std::string preview = Path("run.pre");
    ASSERT_TRUE(WriteHtmlOutput(&project, preview.c_str(), true));
    EXPECT_EQ(ReadFile(preview).find("<img"), std::string::npos);
    EXPECT_EQ(PngSize(Path("run.pre_L0.png")), std::make_pair(121 + 2 * 14, 61 + 2 * 18));  // room for its labels

    EXPECT_FALSE(WriteHtmlOutput(&project, Path("no/such/dir.html").c_str(), false));
    EXPECT_FALSE(WriteHtmlOutput(nullptr, page.c_str(), false));
}

TEST_F(HtmlCanvasTest, TestOutputWritesPdfPageAndProject) {
    // A square panel: the 800 x 600 page of a test run fits it to 600 x 600.
    project.BaseParts[0].XL = 1000;
    project.SolutionParts[1].X = 500;
    project.SolutionParts[1].XL = 500;
    WriteTestOutput(&project, "case1", false, dir.c_str());
    EXPECT_EQ(ReadFile(Path("case1.pdf")).rfind("%PDF", 0), 0u);
    EXPECT_NE(ReadFile(Path("case1.html")).find("src='case1.html_L0.png'"), std::string::npos);
    EXPECT_EQ(PngSize(Path("case1.html_L0.png")), std::make_pair(661, 661));
    EXPECT_NE(ReadFile(Path("case1.opt")).find("1000"), std::string::npos);

    // Without a directory the test directory is used; without a name
    // nothing is written.
    VO_COPY(TestDir, dir.c_str());
    WriteTestOutput(&project, "case2", false, nullptr);
    WriteTestOutput(&project, "", false, nullptr);
    EXPECT_EQ(ReadFile(Path("case2.html")).empty(), false);
    EXPECT_TRUE(ReadFile(Path(".html")).empty());
}

}  // namespace
