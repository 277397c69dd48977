// The PDF solution document and its label documents, written through the
// run driver's entry point and read back with pdftotext.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PdfText.h"
#include "SampleSolution.h"
#include "ScratchDir.h"
#include "app/Globals.h"
#include "platform/Platform.h"
#include "render/RenderOutputs.h"

namespace {

struct PdfDocumentFixture : ::testing::Test {
    CurProject project;
    ScratchDir scratch{"pdf"};
    std::string dir = scratch.Path();
    void SetUp() override {
        ClearProject(&project);
        sample::Fill(&project);
        ASSERT_TRUE(scratch.Made());
    }
    void TearDown() override { FreeProject(&project); }
    std::string Path(const char* name) const { return dir + "/" + name; }
};

bool Contains(const std::vector<std::string>& pages, const std::string& text) {
    for (const auto& p : pages)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(PdfDocumentFixture, SolutionDocumentWithLayoutsFooterAndLabels) {
    std::string pdf = Path("kitchen.pdf");
    ASSERT_TRUE(WritePdfOutputs(&project, pdf.c_str(), false));
    EXPECT_EQ(std::string(project.OutputDir), pdf);

    std::vector<std::string> pages = PdfPages(pdf);
    // Title, settings and input tables, then one page per layout.
    ASSERT_EQ(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); i++) {
        EXPECT_NE(pages[i].find("Pellom V2.387 #12B"), std::string::npos) << i;
        EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1)), std::string::npos) << i;
    }
    EXPECT_TRUE(Contains(pages,
                         "Project K\xfc"
                         "che Meier"));
    EXPECT_TRUE(Contains(pages, "M\xfcller"));
    EXPECT_NE(pages[1].find("Layout 1 [2]:"), std::string::npos);
    EXPECT_NE(pages[2].find("Layout 2 [2]:"), std::string::npos);
    EXPECT_NE(pages[1].find("T\xfcr links"), std::string::npos);
    EXPECT_NE(pages[1].find("Utilization 30.00 %"), std::string::npos);
    EXPECT_NE(pages[1].find("Offcut 70.00 %"), std::string::npos);

    // One document with all nine labels (two runs of layout 1, one of
    // layout 2) and one per part.
    std::vector<std::string> labels = PdfPages(Path("kitchen-label.pdf"));
    ASSERT_EQ(labels.size(), 1u);
    size_t count = 0;
    for (size_t at = 0; (at = labels[0].find("L1/", at)) != std::string::npos; at++) count++;
    for (size_t at = 0; (at = labels[0].find("L2/", at)) != std::string::npos; at++) count++;
    EXPECT_EQ(count, 9u);
    EXPECT_EQ(PdfPages(Path("kitchen.part0-label.pdf")).size(), 1u);
    EXPECT_EQ(PdfPages(Path("kitchen.part1-label.pdf")).size(), 1u);
    EXPECT_FALSE(PlatformFileExists(Path("kitchen.part2-label.pdf").c_str()));
}

TEST_F(PdfDocumentFixture, GermanDocument) {
    Language = 1;
    std::string pdf = Path("kitchen.pdf");
    ASSERT_TRUE(WritePdfOutputs(&project, pdf.c_str(), false));
    std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("Seite 1"), std::string::npos);
    EXPECT_TRUE(Contains(pages,
                         "Projekt K\xfc"
                         "che Meier"));
    EXPECT_TRUE(Contains(pages, "L\xe4nge"));
}

TEST_F(PdfDocumentFixture, InvalidProjectGetsTheErrorPage) {
    project.Status = VO_OPT_NO_BASEPARTS;
    std::string pdf = Path("kitchen.pdf");
    ASSERT_TRUE(WritePdfOutputs(&project, pdf.c_str(), false));
    std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Error"), std::string::npos);
    EXPECT_NE(pages[0].find("#3: Panels Quantity =0"), std::string::npos);
    EXPECT_EQ(pages[0].find("Layout"), std::string::npos);
    EXPECT_EQ(pages[0].find("solution Panels"), std::string::npos);
}

TEST_F(PdfDocumentFixture, UnwritableDocumentIsNoSuccess) {
    std::string pdf = Path("missing-dir/kitchen.pdf");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(WritePdfOutputs(&project, pdf.c_str(), false));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("PDF success"), std::string::npos);
    EXPECT_NE(out.find("Could not write the PDF document"), std::string::npos);
    EXPECT_FALSE(PlatformFileExists(pdf.c_str()));
}

}  // namespace
