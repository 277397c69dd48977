// The report pages as surface calls, on a recording surface.
#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingCanvas.h"
#include "SampleSolution.h"
#include "app/Globals.h"

namespace {

struct ReportFixture : ::testing::Test {
    CurProject project;
    RecordingCanvas canvas;
    void SetUp() override {
        ClearProject(&project);
        sample::Fill(&project);
        canvas.Project = &project;
    }
    void TearDown() override { FreeProject(&project); }
    std::vector<std::string> Cells() const { return canvas.Matching("Cell"); }
    bool Has(const char* call) const {
        return std::find(canvas.Calls.begin(), canvas.Calls.end(), call) != canvas.Calls.end();
    }
};

TEST_F(ReportFixture, PartListSortsByPartAndGroupsRuns) {
    // The first layout holds, in drawing order: #1, #2, #1, #2, rest, offcut.
    VoSolutionLayout* layout = &project.SolutionLayouts[0];
    ASSERT_EQ(canvas.PrintPartList(layout), 1);
    const VoSolutionPart* sp = &project.SolutionParts[layout->PartNo];
    std::vector<int> order;
    for (int i = 0; i < layout->PartCount; i++) order.push_back(sp[i].PartIndex);
    EXPECT_EQ(order, (std::vector<int>{-1, -1, 0, 0, 1, 1}));
    // The two pieces without a part keep their order: rest, then offcut.
    EXPECT_EQ(sp[0].Type, VO_SP_REST);
    EXPECT_EQ(sp[1].Type, VO_SP_OFFCUT);
    std::vector<std::string> cells = Cells();
    std::vector<std::string> expected = {
        "Cell 'No' bold",
        "Cell 'Quantity' bold",
        "Cell 'Length' bold",
        "Cell 'Width' bold",
        "Cell 'Information' bold",
        "Cell 'Comment' bold",
        "Cell 'Labels' bold",
        // rest and offcut: one row each
        "Cell ''",
        "Cell '1'",
        "Cell '488'",
        "Cell '1000'",
        "Cell 'Rest'",
        "Cell ''",
        "Cell '1'",
        "Cell '1508'",
        "Cell '596'",
        "Cell 'Offcut'",
        // runs of equal parts
        "Cell '#10'",
        "Cell '2'",
        "Cell '600'",
        "Cell '400'",
        "Cell 'T\xfcr links'",
        "Cell ''",
        "Cell '#11'",
        "Cell '2'",
        "Cell '300'",
        "Cell '200'",
        "Cell ''",
        "Cell 'Fach'",
    };
    EXPECT_EQ(cells, expected);
}

TEST_F(ReportFixture, PartListOfBarsAndMarginsChangesTheColumns) {
    project.OptType = VO_OPT_BAR;
    project.Settings.MarginsGiven = 1;
    project.Parts[1].MarginXL = 2;
    ASSERT_EQ(canvas.PrintPartList(&project.SolutionLayouts[1]), 1);
    std::vector<std::string> cells = Cells();
    std::vector<std::string> expected = {
        "Cell 'No' bold",
        "Cell 'Quantity' bold",
        "Cell 'Length' bold",
        "Cell 'Marg.X' bold",
        "Cell 'Information' bold",
        "Cell 'Comment' bold",
        "Cell 'Labels' bold",
        "Cell ''",
        "Cell '1'",
        "Cell '1696'",
        "Cell ''",
        "Cell 'Rest'",
        "Cell '#11'",
        "Cell '1'",
        "Cell '300'",
        "Cell '2'",
        "Cell ''",
        "Cell 'Fach'",
    };
    EXPECT_EQ(cells, expected);
}

TEST_F(ReportFixture, ErrorPageInsteadOfResults) {
    project.Status = VO_OPT_NO_BASEPARTS;
    ASSERT_EQ(canvas.PrintSolution(), 1);
    EXPECT_TRUE(Has("Cell 'Error' bold"));
    EXPECT_TRUE(Has("Cell '#3: Panels Quantity =0'"));
    EXPECT_TRUE(canvas.Matching("Heading1 'Layout").empty());
    EXPECT_TRUE(canvas.Matching("FillRect").empty());
    project.Status = 0;
    EXPECT_EQ(canvas.PrintErrorPage(), 0);
}

TEST_F(ReportFixture, EveryLayoutWithItsNumberedHeading) {
    ASSERT_EQ(canvas.PrintSolution(), 1);
    EXPECT_TRUE(
        Has("Heading1 'Project K\xfc"
            "che Meier'"));
    EXPECT_TRUE(Has("Heading1 'Layout 1 [2]:   2 x'"));
    EXPECT_TRUE(Has("Heading1 'Layout 2 [2]:   1 x'"));
    EXPECT_TRUE(Has("Cell 'Utilization 30.00 %'"));
    EXPECT_TRUE(Has("Cell 'Offcut 70.00 %'"));
    EXPECT_TRUE(Has("Cell 'Birke 2000 x 1000 x 19' bold"));
}

TEST_F(ReportFixture, NoTitleWithoutNameAndUnlimitedStock) {
    project.ProjectName[0] = 0;
    project.BaseParts[0].Count = VO_UNLIMITED_COUNT;
    ASSERT_EQ(canvas.PrintSolution(), 1);
    EXPECT_TRUE(canvas.Matching("Heading1 'Project").empty());
    EXPECT_TRUE(Has("Cell 'no limit'"));
    // The compact form writes the infinity sign as markup, the plain text
    // for surfaces without markup.
    canvas.Calls.clear();
    canvas.PrintInput(1, 1, 1);
    EXPECT_TRUE(Has("Cell 'no limit'"));
    EXPECT_EQ(canvas.RawCellText, nullptr);
}

TEST_F(ReportFixture, CompactInputListsTheFirstRecordOnly) {
    ASSERT_EQ(canvas.PrintInput(0, 1, 1), 1);
    std::vector<std::string> cells = Cells();
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "Cell '...'"), 1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "Cell 'Fach'"), 0);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "Cell 'L' bold"), 1);  // first letter of Length
    // Only the size words are cut to their first letter.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "Cell 'W' bold"), 1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "Cell 'Quantity' bold"), 1);
    EXPECT_EQ(canvas.PrintInput(0, 0, 0), 0);
}

TEST_F(ReportFixture, UsedStockTableHasTheSameColumnsForBars) {
    for (int type : {VO_OPT_BEST, VO_OPT_BAR}) {
        project.OptType = type;
        canvas.Calls.clear();
        ASSERT_EQ(canvas.PrintSummary(0), 1);
        std::vector<std::string> cells = Cells();
        auto header = std::find(cells.begin(), cells.end(), "Cell 'QTY' bold");
        ASSERT_NE(header, cells.end()) << type;
        std::vector<std::string> head(header, header + 8);
        std::vector<std::string> expected = {
            "Cell 'QTY' bold",      "Cell 'Length' bold",
            "Cell 'Width' bold",    "Cell 'Height' bold",
            "Cell 'Material' bold", "Cell 'Information' bold",
            "Cell 'Comment' bold",  type == VO_OPT_BAR ? "Cell 'Length [m]' bold" : "Cell 'Area [m2]' bold"};
        EXPECT_EQ(head, expected) << type;
        // The used panel: count, length, width, height, material.
        std::vector<std::string> row(header + 8, header + 13);
        EXPECT_EQ(row,
                  (std::vector<std::string>{"Cell '3'", "Cell '2000'", "Cell '1000'", "Cell '19'", "Cell 'Birke'"}))
            << type;
    }
}

TEST_F(ReportFixture, LongTextsAreBounded) {
    std::string material(249, 'M');
    VO_COPY(project.BaseParts[0].Material, material.c_str());
    ASSERT_EQ(canvas.PrintSolution(), 1);
    // The base-part cell of each layout is cut to the buffer, never past it.
    for (const auto& c : canvas.Matching("Cell 'MMMM"))
        EXPECT_LE(c.size(), std::string("Cell '' bold").size() + VO_CANVAS_TEXT_LEN - 1);
}

}  // namespace
