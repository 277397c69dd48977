// The PDF surface's own rules: the cell store, table printing with page
// breaks, the text cursor, headings and the footer tag.
#include <gtest/gtest.h>

#include <string>

#include "PdfText.h"
#include "RecordingCanvas.h"
#include "ScratchDir.h"
#include "app/Globals.h"
#include "render/VoPDFCanvas.h"

namespace {

TEST(VoTableTest, CellStoreLimits) {
    RecordingCanvas measure;  // 5 units per character
    VoTable table(&measure);
    EXPECT_EQ(table.CurrentRow, -1);
    EXPECT_EQ(AddCell(&table, nullptr), 0);
    EXPECT_EQ(table.CurrentRow, -1);
    // The 21st cell of a row starts the next row.
    for (int i = 0; i < 21; i++) ASSERT_EQ(AddCell(&table, i == 3 ? "wide cell" : "x"), 1);
    EXPECT_EQ(table.CurrentRow, 1);
    EXPECT_EQ(table.ColumnCount, 1);
    EXPECT_EQ(table.WidestRow, 20);
    EXPECT_STREQ(table.Cells[1][0], "x");
    EXPECT_EQ(table.ColumnWidths[3], 45);
    EXPECT_EQ(table.ColumnWidths[0], 5);
    // Rows up to the last are taken; a full table takes no more rows or cells.
    for (int r = 2; r < 1001; r++) {
        table.NextRow();
        AddCell(&table, "row");
    }
    EXPECT_EQ(table.CurrentRow, VO_TABLE_ROWS);
    EXPECT_EQ(table.UsedRows(), VO_TABLE_ROWS);
    EXPECT_STREQ(table.Cells[999][0], "row");
    EXPECT_EQ(AddCell(&table, "dropped"), 0);
    table.NextRow();
    EXPECT_EQ(table.CurrentRow, VO_TABLE_ROWS);
    ClearCells(&table);
    EXPECT_EQ(table.CurrentRow, -1);
    EXPECT_EQ(table.WidestRow, 0);
    EXPECT_EQ(table.ColumnWidths[3], 0);
    EXPECT_EQ(table.Cells[999][0], nullptr);
}

TEST(FooterTagTest, TagByAlgorithm) {
    struct Case {
        int type, used;
        const char* tag;
    } cases[] = {
        {VO_OPT_BEST, VO_OPT_BUB, "#12B"},
        {VO_OPT_BEST, VO_OPT_STRIPE, "#12S"},
        {VO_OPT_BAR, 0, "#13:0"},
        {VO_OPT_STRIPE, 0, "#7S"},
        {VO_OPT_BUB, 7, "#8B"},
        {VO_OPT_3D_FAST, 0, "#14"},
    };
    for (const Case& c : cases) {
        CurProject p;
        ClearProject(&p);
        p.OptType = c.type;
        p.UsedOptType = c.used;
        char tag[32];
        FormatAlgorithmTag(&p, tag, sizeof(tag));
        EXPECT_STREQ(tag, c.tag) << c.type << "/" << c.used;
    }
}

struct PdfSurfaceFixture : ::testing::Test {
    CurProject project;
    VoPDFCanvas canvas;
    ScratchDir scratch{"surface"};
    std::string path = scratch.Path("surface.pdf");
    void SetUp() override {
        ClearProject(&project);
        project.OptType = VO_OPT_STRIPE;
        canvas.Project = &project;
        ASSERT_NE(scratch.Write("surface.pdf", ""), "");
        ASSERT_TRUE(SetCanvasOutputPath(&canvas, path.c_str()));
    }
    void TearDown() override { FreeProject(&project); }
};

TEST_F(PdfSurfaceFixture, PageGeometryByPaper) {
    struct Case {
        int paper;
        double width, left, top;
    } cases[] = {{0, 595.276, 56.6929, 28.3465},
                 {1, 841.89, 28.3465, 28.3465},
                 {2, 612, 56.6929, 28.3465},
                 {3, 792, 28.3465, 28.3465},
                 {7, 595.276, 28.3465, 28.3465}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paper " << c.paper);
        project.Paper = c.paper;
        ASSERT_EQ(canvas.Open(), 1);
        EXPECT_NEAR(canvas.PageWidth, c.width, 0.01) << c.paper;
        EXPECT_NEAR(canvas.MarginLeft, c.left, 1e-3) << c.paper;
        EXPECT_NEAR(canvas.MarginBottom, c.left, 1e-3) << c.paper;
        EXPECT_NEAR(canvas.MarginTop, c.top, 1e-3) << c.paper;
        EXPECT_NEAR(canvas.MarginRight, c.top, 1e-3) << c.paper;
        EXPECT_DOUBLE_EQ(canvas.OriginY, canvas.PageHeight - canvas.MarginTop);
        EXPECT_DOUBLE_EQ(canvas.CursorY, canvas.OriginY - 9);
        EXPECT_EQ(canvas.Close(), 1);
    }
}

TEST_F(PdfSurfaceFixture, NoDocumentMeansNothingDrawn) {
    EXPECT_EQ(canvas.IsOpen(), 0);
    EXPECT_EQ(canvas.DrawText(10, 10, "x", nullptr, nullptr), 0);
    EXPECT_EQ(canvas.FillRect(0, 0, 1, 1, &canvas.Colors[0]), 0);
    EXPECT_EQ(canvas.NewPage(), 0);
    EXPECT_EQ(canvas.Close(), 0);
    ASSERT_EQ(canvas.Open(), 1);
    canvas.OutputPath[0] = 0;
    EXPECT_EQ(canvas.Close(), 0);  // no path: nothing written, the document is freed
    EXPECT_EQ(canvas.IsOpen(), 0);
}

TEST_F(PdfSurfaceFixture, NewLineBreaksThePageBelowElevenPointSeven) {
    ASSERT_EQ(canvas.Open(), 1);
    canvas.CursorY = canvas.MarginBottom + 11.8;
    canvas.NewLine();
    EXPECT_EQ(canvas.PageCount, 1);
    EXPECT_NEAR(canvas.CursorY, canvas.MarginBottom + 11.8 - 2.7, 1e-9);
    canvas.CursorY = canvas.MarginBottom + 11.6;
    canvas.NewLine();
    EXPECT_EQ(canvas.PageCount, 2);
    EXPECT_DOUBLE_EQ(canvas.CursorY, canvas.PageHeight - canvas.MarginTop - 9);
    EXPECT_DOUBLE_EQ(canvas.CursorX, canvas.OriginX);
    canvas.Close();
}

TEST_F(PdfSurfaceFixture, HeadingOfLevelTwoMovesTheCursor) {
    ASSERT_EQ(canvas.Open(), 1);
    double y = canvas.CursorY;
    canvas.PrintHeading("Heading", 2);
    EXPECT_NEAR(canvas.CursorY, y - 12 - 12 - 0.3 * 9, 1e-9);
    EXPECT_DOUBLE_EQ(canvas.FontSize(), 9);
    EXPECT_DOUBLE_EQ(canvas.CursorX, canvas.MarginLeft);
    canvas.Close();
}

TEST_F(PdfSurfaceFixture, LongTableContinuesOnNewPagesWithTheirFooters) {
    ASSERT_EQ(canvas.Open(), 1);
    canvas.TableBeginEnd(true, true);
    for (int i = 0; i < 120; i++) {
        canvas.AddIntCell(i, false);
        if (i % 3 == 0) canvas.AddTextCell("short", false);  // rows of different lengths
        if (i == 5) canvas.AddTextCell("a much longer cell", false);
        canvas.NewRow(true, false);
    }
    canvas.AddTextCell("last", false);
    canvas.TableBeginEnd(false, false);
    EXPECT_EQ(canvas.Table.CurrentRow, -1);
    ASSERT_EQ(canvas.Close(), 1);
    std::vector<std::string> pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find("a much longer cell"), std::string::npos);
    EXPECT_NE(pages[1].find("Page 2"), std::string::npos);
    EXPECT_NE(pages[1].find("Pellom V2.387 #7S"), std::string::npos);
    EXPECT_NE(pages[2].find("last"), std::string::npos);
    EXPECT_NE(pages[2].find("Page 3"), std::string::npos);
}

TEST_F(PdfSurfaceFixture, UpwardTextTakesItsColourNotThatOfTheLastFill) {
    ASSERT_EQ(canvas.Open(), 1);
    canvas.FillRect(0, 0, 10, 10, &canvas.Colors[VO_COLOR_PART]);
    canvas.DrawTextUp(100, 100, "1000", &canvas.Colors[VO_COLOR_BLACK], nullptr);
    HPDF_RGBColor fill = HPDF_Page_GetRGBFill(canvas.Page);
    EXPECT_EQ(fill.r, 0);
    EXPECT_EQ(fill.g, 0);
    EXPECT_EQ(fill.b, 0);
    // Without a colour the current one stays.
    canvas.FillRect(0, 0, 10, 10, &canvas.Colors[VO_COLOR_REST]);
    canvas.PrintTextUp("1000");
    fill = HPDF_Page_GetRGBFill(canvas.Page);
    EXPECT_NEAR(fill.g, 238 / 255.0, 1e-6);
    canvas.Close();
}

TEST_F(PdfSurfaceFixture, FullTableIsPrintedWithoutOverrun) {
    ASSERT_EQ(canvas.Open(), 1);
    canvas.TableBeginEnd(true, true);
    for (int i = 0; i < 1001; i++) {
        canvas.AddIntCell(i, false);
        canvas.NewRow(true, false);
    }
    canvas.TableBeginEnd(false, false);
    ASSERT_EQ(canvas.Close(), 1);
    std::vector<std::string> pages = PdfPages(path);
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages.back().find("999"), std::string::npos);
    EXPECT_EQ(pages.back().find("1000"), std::string::npos);
}

}  // namespace

namespace {

TEST(TextTableFit, TextColumnsGiveWayNumbersAndHeadingsNever) {
    RecordingCanvas canvas;  // 5 units per character
    VoTable table(&canvas);
    const std::string longText(40, 'm');
    for (const char* cell : {"No", "Material", "Length"}) AddCell(&table, cell, true);
    table.NextRow();
    AddCell(&table, "#1", true);
    AddCell(&table, longText.c_str(), true);
    AddCell(&table, "1186.4");
    table.NextRow();
    AddCell(&table, "#2", true);
    AddCell(&table, "oak", true);
    AddCell(&table, "123456789012");
    struct Case {
        double width;
        double columns[3];
    } cases[] = {
        {1000, {10, 200, 60}},  // fits: nothing changes
        {280, {10, 200, 60}},   // exactly fits (spacing 2 x 5)
        {150, {10, 70, 60}},    // the text column gives way
        {50, {10, 40, 60}},     // not below its heading; numbers whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        double widths[VO_TABLE_CELLS];
        FitColumns(&table, 3, c.width, widths);
        for (int j = 0; j < 3; j++) EXPECT_NEAR(widths[j], c.columns[j], 1e-6) << "column " << j;
    }
    // A one-row table (a layout heading) shortens its long texts as well.
    VoTable heading(&canvas);
    AddCell(&heading, longText.c_str(), true);
    AddCell(&heading, "Offcut 14.72 %", true);
    double widths[VO_TABLE_CELLS];
    FitColumns(&heading, 2, 150, widths);
    EXPECT_NEAR(widths[0], 150 - 5 - 70, 1e-6);
    EXPECT_NEAR(widths[1], 70, 1e-6);
}

}  // namespace
