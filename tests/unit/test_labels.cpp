// Label documents: file names, sheets, the single-part label and the
// refusals, read back with pdftotext.
#include <gtest/gtest.h>

#include <string>

#include "PdfText.h"
#include "SampleSolution.h"
#include "ScratchDir.h"
#include "app/Globals.h"
#include "platform/Platform.h"
#include "render/Labels.h"
#include "render/RenderOutputs.h"

namespace {

TEST(LabelFileNameTest, ExtensionIsTheLastDotOfTheFileName) {
    struct Case {
        const char* path;
        int part;
        const char* name;
    } cases[] = {
        {"out/a.pdf", -1, "out/a-label.pdf"},
        {"out/a.pdf", 3, "out/a.part3-label.pdf"},
        {"in.v2/order", -1, "in.v2/order-label.pdf"},
        {"in.v2\\order", 0, "in.v2\\order.part0-label.pdf"},
        {"a.b.opt", -1, "a.b-label.pdf"},
        {"plain", 7, "plain.part7-label.pdf"},
    };
    for (const Case& c : cases) {
        char out[VO_TEXT_LEN];
        ASSERT_TRUE(LabelFileName(c.path, c.part, out, sizeof(out))) << c.path;
        EXPECT_STREQ(out, c.name) << c.path;
    }
    // A name that does not fit is refused, never cut.
    std::string longPath(240, 'x');
    longPath += ".pdf";
    char out[VO_TEXT_LEN] = "stale";
    EXPECT_FALSE(LabelFileName(longPath.c_str(), 12, out, sizeof(out)));
    EXPECT_STREQ(out, "");
}

struct LabelFixture : ::testing::Test {
    CurProject project;
    VoPDFCanvas canvas;
    ScratchDir scratch{"labels"};
    std::string dir = scratch.Path();
    void SetUp() override {
        ClearProject(&project);
        sample::Fill(&project);
        ASSERT_TRUE(scratch.Made());
        canvas.Project = &project;
        ASSERT_TRUE(SetCanvasOutputPath(&canvas, Path("job.pdf").c_str()));
    }
    void TearDown() override { FreeProject(&project); }
    std::string Path(const char* name) const { return dir + "/" + name; }
    bool Exists(const char* name) const { return PlatformFileExists(Path(name).c_str()); }
    // Seven pieces of part #2 in one layout used once.
    void SevenPieces() {
        project.SolutionPartCount = project.SolutionLayoutCount = project.SolutionCutCount = 0;
        VoSolutionLayout* l = sample::Layout(&project, 1, 50);
        for (int i = 0; i < 7; i++) sample::Piece(&project, l, i * 250.0, 0, 250, 200, VO_SP_PART, 1);
    }
};

size_t CountOf(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += word.size()) n++;
    return n;
}

TEST_F(LabelFixture, SevenLabelsOnSheetsOfSixGiveTwoPages) {
    VoLabelSettings& s = project.LabelSettings;
    s.LabelCountX = 2;
    s.LabelCountY = 3;
    s.LabelLength = 100;
    s.LabelWidth = 90;
    s.LabelPageLength = 210;
    s.LabelPageWidth = 297;
    s.LabelMarginX = 5;
    s.LabelMarginY = 10;
    SevenPieces();
    ASSERT_EQ(PrintLabels(&canvas, &s, false, -1), 1);
    EXPECT_EQ(canvas.Pdf, nullptr);  // the borrowed document is given back
    std::vector<std::string> pages = PdfPages(Path("job-label.pdf"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(CountOf(pages[0], "L1/1"), 6u);
    EXPECT_EQ(CountOf(pages[1], "L1/1"), 1u);
    // The lone label of the second sheet sits at the lower left (rows fill
    // from the bottom of the sheet).
    double x = 0, y = 0;
    ASSERT_TRUE(PdfWordPosition(Path("job-label.pdf"), 2, "L1/1", &x, &y));
    const double sheetHeight = 297 * VO_PT_PER_MM;
    EXPECT_LT(x, 105 * VO_PT_PER_MM);
    EXPECT_GT(y, sheetHeight / 2);
}

TEST_F(LabelFixture, LabelWidthNeedsTwoLines) {
    VoLabelSettings& s = project.LabelSettings;
    s.LabelWidth = 6;  // 6 x 0.236 = 1.4: one line
    testing::internal::CaptureStdout();
    EXPECT_EQ(PrintLabels(&canvas, &s, false, -1), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Maxlines <= 1"), std::string::npos);
    EXPECT_FALSE(Exists("job-label.pdf"));
    s.LabelWidth = 8;  // 1.9, rounded 2
    EXPECT_EQ(PrintLabels(&canvas, &s, false, -1), 1);
    EXPECT_TRUE(Exists("job-label.pdf"));
}

TEST_F(LabelFixture, SinglePartLabel) {
    VoPart extra{};
    extra.Count = 1;
    extra.XL = 2500;  // a bar: only its length
    AddPart(&project, &extra, false);
    project.Parts[2].No = 20;
    AddPart(&project, &extra, false);
    project.Parts[3].No = 30;  // labels show the part's own number, as the drawing does
    ASSERT_EQ(PrintLabels(&canvas, &project.LabelSettings, false, 3), 1);
    std::vector<std::string> pages = PdfPages(Path("job.part3-label.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("2500"), std::string::npos);
    EXPECT_EQ(pages[0].find("2500 x"), std::string::npos);
    EXPECT_NE(pages[0].find("#30"), std::string::npos);
    EXPECT_EQ(pages[0].find("#4"), std::string::npos);
    EXPECT_EQ(pages[0].find("L1/"), std::string::npos);
    // An index past the last part takes the last part.
    ASSERT_EQ(PrintLabels(&canvas, &project.LabelSettings, false, 9), 1);
    EXPECT_NE(PdfPages(Path("job.part9-label.pdf"))[0].find("#30"), std::string::npos);
}

TEST_F(LabelFixture, NothingToLabelWritesNothing) {
    VoLabelSettings s = project.LabelSettings;
    s.LabelCountY = 0;
    EXPECT_EQ(PrintLabels(&canvas, &s, false, -1), 0);
    project.SolutionLayoutCount = 0;
    EXPECT_EQ(PrintLabels(&canvas, &project.LabelSettings, false, -1), 0);
    project.PartCount = 0;
    EXPECT_EQ(PrintLabels(&canvas, &project.LabelSettings, false, 0), 0);
    EXPECT_FALSE(Exists("job-label.pdf"));
    EXPECT_FALSE(Exists("job.part0-label.pdf"));
}

TEST_F(LabelFixture, LabelOnlyModeWithoutLayoutsSaysSo) {
    project.SolutionLayoutCount = 0;  // label mode runs no optimizer
    std::string base = Path("job.opt");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(WriteLabelsOnly(&project, base.c_str(), -1, false));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("No label document"), std::string::npos);
    EXPECT_FALSE(Exists("job-label.pdf"));
    // A label is asked for by the part's number (11 is the second part).
    EXPECT_TRUE(WriteLabelsOnly(&project, base.c_str(), 11, false));
    EXPECT_TRUE(Exists("job.part1-label.pdf"));
    EXPECT_NE(PdfPages(Path("job.part1-label.pdf"))[0].find("#11"), std::string::npos);
    // No part carries the number 2: nothing is written.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(WriteLabelsOnly(&project, base.c_str(), 2, false));
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no part #2"), std::string::npos);
    EXPECT_FALSE(Exists("job.part0-label.pdf"));
}

}  // namespace
