// The position and size labels of a layout drawing stay inside the picture
// (HTML) and the page (PDF): their boxes, from each surface's font metrics,
// are checked as the labels are drawn.
#include <gd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SampleSolution.h"
#include "ScratchDir.h"
#include "app/Globals.h"
#include "app/RunProject.h"
#include "project/AsciiImport.h"
#include "render/VoHTMLCanvas.h"
#include "render/VoPDFCanvas.h"

namespace {

struct TextBox {
    std::string text;
    double x0, y0, x1, y1;  // the surface's own coordinates
    double width, height;   // of the picture or page it lands on
    bool up = false;        // upward text
};

std::string Outside(const std::vector<TextBox>& boxes) {
    std::string out;
    const double slack = 0.5;  // pixel rounding
    for (const TextBox& b : boxes)
        if (b.x0 < -slack || b.y0 < -slack || b.x1 > b.width + slack || b.y1 > b.height + slack)
            out += "'" + b.text + "' at " + std::to_string(b.x0) + ".." + std::to_string(b.x1) + " x " +
                   std::to_string(b.y0) + ".." + std::to_string(b.y1) + " in " + std::to_string(b.width) + " x " +
                   std::to_string(b.height) + "\n";
    return out;
}

// Picture pixels, y down, each text measured by the surface (the small
// font, or the tiny one for smaller labels); upward text ends at its start
// point, as on the PDF page.
class HtmlBoxes : public VoHTMLCanvas {
  public:
    using VoHTMLCanvas::VoHTMLCanvas;
    std::vector<TextBox> Boxes;
    int DrawText(double x, double y, const char* text, const VoColor* color, const VoFont* font) override {
        double w = 0, h = 0;
        GetTextSize(text, &w, &h, -1, font);
        double px = x + ImageOffsetX, top = ImageOffsetY + DrawHeight - y - h;
        Add(text, px, top, px + w, top + h);
        return VoHTMLCanvas::DrawText(x, y, text, color, font);
    }
    int DrawTextUp(double x, double y, const char* text, const VoColor* color, const VoFont* font) override {
        double w = 0, h = 0;
        GetTextSize(text, &w, &h, -1, font);
        double px = x + ImageOffsetX, top = ImageOffsetY + DrawHeight - y;
        Add(text, px, top, px + h, top + w);
        return VoHTMLCanvas::DrawTextUp(x, y, text, color, font);
    }

  private:
    void Add(const char* text, double x0, double y0, double x1, double y1) {
        if (Image == nullptr) return;
        Boxes.push_back(
            {text, x0, y0, x1, y1, static_cast<double>(gdImageSX(Image)), static_cast<double>(gdImageSY(Image))});
    }
};

// Page points, y up: text from its start by its measured width and height;
// upward text occupies x .. x + height and y - width .. y.
class PdfBoxes : public VoPDFCanvas {
  public:
    std::vector<TextBox> Boxes;
    int DrawText(double x, double y, const char* text, const VoColor* color, const VoFont* font) override {
        double w = 0, h = 0;
        GetTextSize(text, &w, &h, -1, font);
        Boxes.push_back({text, x, y, x + w, y + h, PageWidth, PageHeight});
        return VoPDFCanvas::DrawText(x, y, text, color, font);
    }
    int DrawTextUp(double x, double y, const char* text, const VoColor* color, const VoFont* font) override {
        double w = 0, h = 0;
        GetTextSize(text, &w, &h, -1, font);
        Boxes.push_back({text, x, y - w, x + h, y, PageWidth, PageHeight, true});
        return VoPDFCanvas::DrawTextUp(x, y, text, color, font);
    }
};

struct LayoutLabels : ::testing::Test {
    ScratchDir scratch{"labels"};
    CurProject project;
    void SetUp() override {
        ResetGlobals();
        ASSERT_TRUE(scratch.Made());
        ClearProject(&project);
        project.OptMode = VO_MODE_CUT;
        project.OptType = VO_OPT_STRIPE;
        project.Settings.SawLimits.SawWidth = 4;
        AddBasePartValues(&project, 1, 2800, 2070, 19, "Birch");
        AddPartValues(&project, 1, 1186.4, 2055.4, 19, 0, "Birch");
    }
    void TearDown() override {
        FreeProject(&project);
        ResetGlobals();
    }
    // One layout with long positions: a cut along x at 1186.4 from the left
    // edge, cuts along y at 2055.4 and close to the left edge.
    void FillLayout(double xl, double yl) {
        project.BaseParts[0].XL = xl;
        project.BaseParts[0].YL = yl;
        VoSolutionLayout* l = sample::Layout(&project, 1, 50);
        l->BasePartNo = 0;
        sample::Piece(&project, l, 0, 0, 1186.4, 1186.4, VO_SP_PART, 0);
        sample::Piece(&project, l, 1190.4, 0, xl - 1190.4, 1186.4, VO_SP_OFFCUT, -1);
        sample::Cut(&project, l, 0, 1186.4, xl, 1);
        sample::Cut(&project, l, 1186.4, 0, 1186.4, 0);
        sample::Cut(&project, l, 2055.4, 0, 1186.4, 0);
        sample::Cut(&project, l, 2.5, 1190.4, yl - 1190.4, 0);
        sample::Cut(&project, l, 2055.4, 1190.4, yl - 1190.4, 0);
    }
};

TEST_F(LayoutLabels, HtmlPicturesHoldEveryLabel) {
    struct Case {
        const char* what;
        double xl, yl;
        bool preview;
    } cases[] = {
        {"a 2800 x 2070 panel", 2800, 2070, false},
        {"a tall panel", 2800, 5600, false},
        {"a wide panel", 12000, 2070, false},
        {"the preview", 2800, 2070, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreeProject(&project);
        ClearProject(&project);
        SetUp();
        FillLayout(c.xl, c.yl);
        HtmlBoxes canvas;
        canvas.Preview = c.preview;
        ASSERT_TRUE(SetCanvasOutputPath(&canvas, (scratch.Path() + "/p.html").c_str()));
        canvas.Project = &project;
        ASSERT_EQ(canvas.Open(), 1);
        canvas.DrawLayout(&project.SolutionLayouts[0], nullptr, c.preview);
        canvas.Close();
        ASSERT_FALSE(canvas.Boxes.empty());
        EXPECT_EQ(Outside(canvas.Boxes), "");
        bool position = false;
        for (const TextBox& b : canvas.Boxes) position = position || b.text == "2055.4";
        EXPECT_EQ(position, !c.preview);  // the cut labels are there
        // Pictures of later layouts get their usual border again.
        EXPECT_EQ(canvas.ImageOffsetX, c.preview ? 0 : VO_HTML_IMAGE_BORDER);
    }
}

TEST_F(LayoutLabels, PdfPagesHoldEveryLabel) {
    for (int paper : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE("paper " + std::to_string(paper));
        FreeProject(&project);
        ClearProject(&project);
        SetUp();
        FillLayout(2800, 2070);
        project.Paper = paper;
        PdfBoxes canvas;
        ASSERT_TRUE(SetCanvasOutputPath(&canvas, (scratch.Path() + "/p.pdf").c_str()));
        canvas.Project = &project;
        ASSERT_EQ(canvas.Open(), 1);
        canvas.Boxes.clear();
        canvas.DrawLayout(&project.SolutionLayouts[0], nullptr, 0);
        ASSERT_FALSE(canvas.Boxes.empty());
        EXPECT_EQ(Outside(canvas.Boxes), "");
        canvas.Close();
    }
}

// The pictures of the wardrobe order (2800 x 2070 panels, saw 4.4, strips of
// 60): no two texts of a picture meet, and every strip shows its number.
TEST(HtmlPictureTexts, WardrobeLabelsKeepClearOfEachOther) {
    ResetGlobals();
    ScratchDir scratch{"wardrobe"};
    ASSERT_TRUE(scratch.Made());
    CurProject project;
    ClearProject(&project);
    ASSERT_TRUE(ImportAsciiFile(&project, PELLOM_TEST_DATA "/fixtures/wardrobe.opt"));
    RunProject(&project);
    ASSERT_EQ(project.Status, 0);
    ASSERT_GT(project.SolutionLayoutCount, 0u);
    int strips = 0, stripNumbers = 0;
    for (unsigned i = 0; i < project.SolutionLayoutCount; i++) {
        SCOPED_TRACE("layout " + std::to_string(i + 1));
        HtmlBoxes canvas;
        ASSERT_TRUE(SetCanvasOutputPath(&canvas, (scratch.Path() + "/w.html").c_str()));
        canvas.Project = &project;
        ASSERT_EQ(canvas.Open(), 1);
        canvas.DrawLayout(&project.SolutionLayouts[i], nullptr, 0);
        canvas.Close();
        ASSERT_FALSE(canvas.Boxes.empty());
        EXPECT_EQ(Outside(canvas.Boxes), "");
        for (size_t a = 0; a < canvas.Boxes.size(); a++)
            for (size_t b = a + 1; b < canvas.Boxes.size(); b++) {
                const TextBox &p = canvas.Boxes[a], &q = canvas.Boxes[b];
                EXPECT_FALSE(p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1)
                    << "'" << p.text << "' meets '" << q.text << "'";
            }
        const VoSolutionLayout& l = project.SolutionLayouts[i];
        for (int k = 0; k < l.PartCount; k++) {
            const int part = project.SolutionParts[l.PartNo + k].PartIndex;
            if (part >= 0 && project.Parts[part].XL == 2000 && project.Parts[part].YL == 60) strips++;
        }
        for (const TextBox& b : canvas.Boxes) stripNumbers += b.text.rfind("#13", 0) == 0;
    }
    EXPECT_GT(strips, 0);
    EXPECT_EQ(stripNumbers, strips);
    FreeProject(&project);
}

// Cut positions crowded beyond every free place: on the PDF page they go to
// a table under the drawing, clear of the drawing's texts; on the HTML page
// the table follows the picture.
TEST_F(LayoutLabels, CrowdedCutPositionsAreListedUnderTheDrawing) {
    FillLayout(2800, 2070);
    VoSolutionLayout* l = &project.SolutionLayouts[0];
    const int before = l->CutCount;
    for (int i = 0; i < 150; i++) sample::Cut(&project, l, 100 + 0.5 * i, 0, 30, 0);
    ASSERT_EQ(l->CutCount, before + 150);

    PdfBoxes pdf;
    ASSERT_TRUE(SetCanvasOutputPath(&pdf, (scratch.Path() + "/c.pdf").c_str()));
    pdf.Project = &project;
    ASSERT_EQ(pdf.Open(), 1);
    pdf.Boxes.clear();
    pdf.DrawLayout(l, nullptr, 0);
    size_t listed = 0;
    for (const TextBox& b : pdf.Boxes) listed += b.text.find(" = ") != std::string::npos;
    EXPECT_GT(listed, 0u);
    // Helvetica's glyphs reach 0.72 of the size above the baseline and 0.21
    // below it; upward text turns that across.
    auto glyphs = [](const TextBox& t) {
        const double size = t.up ? t.x1 - t.x0 : t.y1 - t.y0;
        if (t.up) return TextBox{t.text, t.x0 + 0.28 * size, t.y0, t.x0 + 1.21 * size, t.y1, 0, 0, true};
        return TextBox{t.text, t.x0, t.y0 - 0.21 * size, t.x1, t.y0 + 0.72 * size, 0, 0, false};
    };
    for (size_t a = 0; a < pdf.Boxes.size(); a++)
        for (size_t b = a + 1; b < pdf.Boxes.size(); b++) {
            const TextBox g = glyphs(pdf.Boxes[a]), h = glyphs(pdf.Boxes[b]);
            EXPECT_FALSE(g.x0 < h.x1 && h.x0 < g.x1 && g.y0 < h.y1 && h.y0 < g.y1)
                << "'" << g.text << "' meets '" << h.text << "'";
        }
    pdf.Close();

    HtmlBoxes html;
    ASSERT_TRUE(SetCanvasOutputPath(&html, (scratch.Path() + "/c.html").c_str()));
    html.Project = &project;
    ASSERT_EQ(html.Open(), 1);
    html.DrawLayout(l, nullptr, 0);
    html.Close();
    std::ifstream in(scratch.Path() + "/c.html");
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find("<td>a = 1"), std::string::npos);
    EXPECT_LT(page.find("<img"), page.find("<td>a = 1"));
}

}  // namespace
