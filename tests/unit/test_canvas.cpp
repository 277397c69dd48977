// The drawing surface's own rules: the layout grid, the layout scale and
// the layout drawing, checked on a recording surface.
#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingCanvas.h"
#include "SampleSolution.h"

namespace {

struct CanvasFixture : ::testing::Test {
    CurProject project;
    RecordingCanvas canvas;
    void SetUp() override {
        ClearProject(&project);
        project.OptMode = VO_MODE_CUT;
        canvas.Project = &project;
    }
    void TearDown() override { FreeProject(&project); }

    VoPart Base(double xl, double yl, double mx = 0, double my = 0) {
        VoPart b{};
        b.Count = 1;
        b.XL = xl;
        b.YL = yl;
        b.MarginXL = mx;
        b.MarginYL = my;
        return b;
    }
};

TEST_F(CanvasFixture, NewSurfaceHasOneCellGapsOfFiveAndTheColourTable) {
    EXPECT_EQ(canvas.GridCountX, 1);
    EXPECT_EQ(canvas.GridCountY, 1);
    EXPECT_EQ(canvas.GridGapX, 5);
    EXPECT_EQ(canvas.GridGapY, 5);
    const int rgb[VO_COLOR_COUNT][3] = {{0, 0, 0},       {235, 235, 235}, {255, 255, 255},
                                        {128, 0, 0},     {4, 123, 253},   {144, 238, 144},
                                        {255, 239, 213}, {255, 255, 255}, {231, 224, 189}};
    for (int i = 0; i < VO_COLOR_COUNT; i++) {
        EXPECT_EQ(canvas.Colors[i].R, rgb[i][0]) << i;
        EXPECT_EQ(canvas.Colors[i].G, rgb[i][1]) << i;
        EXPECT_EQ(canvas.Colors[i].B, rgb[i][2]) << i;
    }
}

TEST_F(CanvasFixture, LayoutGridNumbers) {
    struct Case {
        const char* name;
        int mode, countX, countY;
        double presetW, presetH;
        double drawW, drawH, originX, originY;
        int storedX;
    };
    // A4 portrait in points.
    const double pw = 595.2755905511812, ph = 841.8897637795276;
    const Case cases[] = {
        {"cutting 1x1", VO_MODE_CUT, 1, 1, 0, 0, 535, 378, 30, 231, 1},
        {"pallet 1x1", VO_MODE_PALLET, 1, 1, 0, 0, 357, 294, 119, 273, 1},
        {"cutting 2x3", VO_MODE_CUT, 2, 3, 0, 0, 265, 122, 30, 232, 2},
        {"zero count is one", VO_MODE_CUT, 0, -2, 0, 0, 535, 378, 30, 231, 1},
        {"preset sizes stay", VO_MODE_CUT, 1, 1, 400, 300, 400, 300, 97, 270, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas cv;
        project.OptMode = c.mode;
        cv.Project = &project;
        cv.PageWidth = pw;
        cv.PageHeight = ph;
        cv.GridCountX = c.countX;
        cv.GridCountY = c.countY;
        cv.DrawWidth = c.presetW;
        cv.DrawHeight = c.presetH;
        EXPECT_EQ(cv.CalcLayoutGrid(), 1);
        EXPECT_EQ(cv.DrawWidth, c.drawW) << c.name;
        EXPECT_EQ(cv.DrawHeight, c.drawH) << c.name;
        EXPECT_EQ(cv.OriginX, c.originX) << c.name;
        EXPECT_EQ(cv.OriginY, c.originY) << c.name;
        EXPECT_EQ(cv.GridCountX, c.storedX) << c.name;
        EXPECT_GE(cv.GridCountY, 1) << c.name;
    }
}

TEST_F(CanvasFixture, LayoutScale) {
    struct Case {
        const char* name;
        int mode;
        VoPart base;
        double drawW, drawH;
        int result;
        double scale, outW, outH;
        int fitToHeight;
    };
    const Case cases[] = {
        // The pallet's overhang is drawn around it: 1220 x 840.
        {"pallet with margins", VO_MODE_PALLET, Base(1200, 800, 10, 20), 610, 1000, 1, 0.5, 610, 420, 0},
        {"fitted to the height", VO_MODE_CUT, Base(1000, 500), 1000, 100, 1, 0.2, 200, 100, 1},
        {"bar gets two text lines", VO_MODE_CUT, Base(3000, 0), 300, 100, 1, 0.1, 300, 16, 0},
        {"length 0 refused", VO_MODE_CUT, Base(0, 500), 300, 100, 0, 7, 300, 100, 0},
    };
    for (const Case& c : cases) {
        project.OptMode = c.mode;
        canvas.Scale = 7;
        canvas.DrawWidth = c.drawW;
        canvas.DrawHeight = c.drawH;
        canvas.FitToHeight = 0;
        EXPECT_EQ(canvas.SetLayoutScale(&c.base), c.result) << c.name;
        EXPECT_DOUBLE_EQ(canvas.Scale, c.scale) << c.name;
        EXPECT_EQ(canvas.DrawWidth, c.outW) << c.name;
        EXPECT_EQ(canvas.DrawHeight, c.outH) << c.name;
        EXPECT_EQ(canvas.FitToHeight, c.fitToHeight) << c.name;
    }
    EXPECT_EQ(canvas.SetLayoutScale(nullptr), 0);
}

// One layout of a 1000 x 500 panel on a 1000 x 500 drawing (scale 1).
struct LayoutFixture : CanvasFixture {
    void SetUp() override {
        CanvasFixture::SetUp();
        VoPart b = Base(1000, 500);
        AddBasePart(&project, &b, false);
        VoPart p = Base(300, 200);
        std::snprintf(p.Info, sizeof(p.Info), "%s", "Door");
        AddPart(&project, &p, false);
        project.Settings.SawLimits.SawWidth = 4;
        layout = {};
        layout.LayoutCount = 1;
        canvas.DrawWidth = 1000;
        canvas.DrawHeight = 500;
    }
    void AddPiece(double x, double y, double xl, double yl, int type, int part) {
        AppendSolutionPart(&project, sample::PieceRecord(x, y, xl, yl, type, part));
        layout.PartCount++;
    }
    void AddCut(double x, double y, double length, int horizontal) {
        AppendSolutionCut(&project, sample::CutRecord(x, y, length, horizontal));
        layout.CutCount++;
    }
    VoSolutionLayout layout;
};

TEST_F(LayoutFixture, CrowdedCutLabelsAlternateBetweenTwoLines) {
    // Three cuts along y at the same y, 10 apart: each 2-digit label (10
    // units wide) would touch its neighbour.
    AddCut(100, 0, 500, 0);
    AddCut(110, 0, 500, 0);
    AddCut(120, 0, 500, 0);
    AddCut(0, 250, 1000, 1);
    ASSERT_EQ(canvas.DrawLayout(&layout, nullptr, 0), 1);
    std::vector<std::string> labels = canvas.Matching("DrawText");
    std::vector<std::string> expected = {
        "DrawText 490 502.4 '1000' c0",    // base part length, above its top edge
        "DrawTextUp 1000 242.5 '500' c0",  // its width, on its right
        "DrawText 85 -8 '100' c4",         // first line
        "DrawText 95 -16 '110' c4",        // one line lower
        "DrawText 105 -8 '120' c4",        // first line again
        "DrawText -16.5 243.6 '250' c3",   // along x: left of its start, in dark red
    };
    EXPECT_EQ(labels, expected);
    // Saw-width bars in the cut colours.
    EXPECT_EQ(canvas.Matching("FillRect 100 0 4 500 c4").size(), 1u);
    EXPECT_EQ(canvas.Matching("FillRect 0 250 1000 4 c3").size(), 1u);
}

TEST_F(LayoutFixture, CutLabelShiftStartsAfreshInEveryLayout) {
    AddCut(100, 0, 500, 0);
    AddCut(110, 0, 500, 0);  // ends shifted
    ASSERT_EQ(canvas.DrawLayout(&layout, nullptr, 0), 1);
    EXPECT_TRUE(CutLabelShifted);
    // A second layout whose first two cuts crowd again: its second label is
    // shifted although the previous layout ended shifted.
    VoSolutionLayout second = layout;
    second.CutNo = 0;
    canvas.Calls.clear();
    ASSERT_EQ(canvas.DrawLayout(&second, nullptr, 0), 1);
    EXPECT_EQ(canvas.Matching("DrawText 95 -16 '110' c4").size(), 1u);
}

TEST_F(LayoutFixture, VerticalPanelSawLabelsIncludeTheMargin) {
    project.BaseParts[0].MarginYL = 15;
    project.Settings.IsVerticalPanelSaw = 1;
    AddCut(0, 250, 1000, 1);
    ASSERT_EQ(canvas.DrawLayout(&layout, nullptr, 0), 1);
    EXPECT_EQ(canvas.Matching("DrawText -16.5 258.6 '265' c3").size(), 1u) << ::testing::PrintToString(canvas.Calls);
}

TEST_F(LayoutFixture, PieceFillsOutlinesAndLabels) {
    AddPiece(0, 0, 300, 200, VO_SP_PART, 0);     // room for every label
    AddPiece(300, 0, 30, 200, VO_SP_PART, 0);    // only the short number label
    AddPiece(340, 0, 8, 8, VO_SP_PART, 0);       // no label at all
    AddPiece(400, 0, 100, 100, VO_SP_REST, -1);  // usable rest
    AddPiece(500, 0, 100, 100, VO_SP_OFFCUT, -1);
    ASSERT_EQ(canvas.DrawLayout(&layout, nullptr, 1), 1);
    std::vector<std::string> fills = canvas.Matching("FillRect");
    std::vector<std::string> expected = {"FillRect 0 0 1000 500 c1",  "FillRect 0 0 300 200 c7",
                                         "FillRect 300 0 30 200 c7",  "FillRect 340 0 8 8 c7",
                                         "FillRect 400 0 100 100 c5", "FillRect 500 0 100 100 c6"};
    EXPECT_EQ(fills, expected);
    std::vector<std::string> texts = canvas.Matching("DrawText");
    auto has = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
    EXPECT_TRUE(has("DrawText 142.5 1 '300' c0"));
    EXPECT_TRUE(has("DrawText 132.5 9 '#1 Door' c0"));
    EXPECT_TRUE(has("DrawText 310 9 '#1' c0"));
    EXPECT_FALSE(has("DrawText 302.5 9 '#1 Door' c0"));
    EXPECT_TRUE(has("DrawTextUp 1 107.5 '200' c0"));
    // The 8 x 8 piece is too small for anything.
    for (const auto& t : texts) EXPECT_EQ(t.find("DrawText 34"), std::string::npos) << t;
    for (const auto& t : canvas.Matching("DrawTextUp 34")) ADD_FAILURE() << t;
}

TEST_F(LayoutFixture, BasePartMarginsMovePiecesInside) {
    project.BaseParts[0].MarginXL = 10;
    project.BaseParts[0].MarginYL = 20;
    AddPiece(0, 0, 300, 200, VO_SP_PART, 0);
    ASSERT_EQ(canvas.DrawLayout(&layout, nullptr, 1), 1);
    EXPECT_EQ(canvas.Matching("DrawDashedRect 0 0 1000 500 c0").size(), 1u);
    EXPECT_EQ(canvas.Matching("DrawRect 10 20 980 460 c0").size(), 1u);
    EXPECT_EQ(canvas.Matching("FillRect 10 20 300 200 c7").size(), 1u);
    // The cursor is given back at the end.
    EXPECT_EQ(canvas.CursorX, 0);
    EXPECT_EQ(canvas.CursorY, 0);
}

TEST_F(LayoutFixture, BarPiecesSpanTheDrawingHeight) {
    project.BaseParts[0].YL = 0;
    AddPiece(0, 0, 300, 0, VO_SP_PART, 0);
    ASSERT_EQ(canvas.DrawLayout(&layout, nullptr, 1), 1);
    // 1000 x 0 on 1000 x 500: the drawing is two text lines high.
    EXPECT_EQ(canvas.DrawHeight, 16);
    EXPECT_EQ(canvas.Matching("FillRect 0 0 300 16 c7").size(), 1u);
}

TEST_F(LayoutFixture, PiecesAndCutsBeyondTheArraysAreSkipped) {
    AddPiece(0, 0, 300, 200, VO_SP_PART, 7);  // part index out of range: no name
    layout.PartCount = 5;
    layout.CutNo = 3;
    layout.CutCount = 2;
    ASSERT_EQ(canvas.DrawLayout(&layout, nullptr, 0), 1);
    EXPECT_EQ(canvas.Matching("FillRect").size(), 2u);
    layout.BasePartNo = 4;
    EXPECT_EQ(canvas.DrawLayout(&layout, nullptr, 0), 0);
}

TEST_F(LayoutFixture, PalletLayerBelowShowsThroughWithoutLabels) {
    project.OptMode = VO_MODE_PALLET;
    project.OptType = VO_OPT_HOMOGEN_RECT;
    AddPiece(0, 0, 300, 200, VO_SP_PART, 0);
    VoSolutionLayout below = layout;
    layout = {};
    layout.PartNo = 1;
    AddPiece(100, 100, 300, 200, VO_SP_PART, 0);
    ASSERT_EQ(canvas.DrawLayout(&layout, &below, 1), 1);
    EXPECT_EQ(canvas.Matching("FillRect 0 0 300 200 c8").size(), 1u);  // the layer below, beige
    EXPECT_EQ(canvas.Matching("FillRect 100 100 300 200 c7").size(), 1u);
    EXPECT_TRUE(canvas.Matching("DrawText 142.5 1 ").empty());  // no label below
    EXPECT_EQ(canvas.Matching("DrawText 242.5 101 '300' c0").size(), 1u);
}

TEST_F(LayoutFixture, SolidLoadShowsOnlyTheBoxesOnThePallet) {
    project.OptMode = VO_MODE_PALLET;
    project.OptType = VO_OPT_3D_FAST;
    project.BaseParts[0].ZL = 150;
    AddPiece(0, 0, 300, 200, VO_SP_PART, 0);
    project.SolutionParts[0].Z = 150;  // standing on the pallet
    AddPiece(0, 0, 300, 200, VO_SP_PART, 0);
    project.SolutionParts[1].Z = 350;  // on top of the first box
    ASSERT_EQ(canvas.DrawLayout(&layout, nullptr, 1), 1);
    EXPECT_EQ(canvas.Matching("FillRect 0 0 300 200 c7").size(), 1u);
}

}  // namespace

TEST_F(LayoutFixture, CutPositionsWithoutRoomGoToTheTableUnderTheDrawing) {
    // 120 short cuts along y side by side: their positions cannot all stand
    // at their lines. Each one is drawn clear of the others or listed under
    // the drawing with its mark at the line.
    const int cuts = 120;
    for (int i = 0; i < cuts; i++) AddCut(100 + 0.5 * i, 0, 10, 0);
    ASSERT_EQ(canvas.DrawLayout(&layout, nullptr, 0), 1);
    int drawn = 0;
    for (const std::string& t : canvas.Matching("DrawText "))
        if (t.find(" c4") != std::string::npos && t.find("'1") != std::string::npos) drawn++;
    std::vector<std::string> listed;
    for (const std::string& t : canvas.Matching("Cell '"))
        if (t.find(" = ") != std::string::npos) listed.push_back(t);
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(drawn + static_cast<int>(listed.size()), cuts);
    EXPECT_EQ(listed[0].rfind("Cell 'a = 1", 0), 0u) << listed[0];
    EXPECT_EQ(canvas.Matching("TableBegin").size(), 1u);
}

TEST_F(LayoutFixture, AboveTheDrawingThresholdPartsHaveNoTexts) {
    // 20000 parts of 40 x 20, each with room for its number, and one more.
    project.BaseParts[0].XL = 25000;
    project.BaseParts[0].YL = 1000;
    canvas.DrawWidth = 25000;
    canvas.DrawHeight = 1000;
    const int threshold = 20000;
    for (int i = 0; i <= threshold; i++) AddPiece(50.0 * (i % 500), 25.0 * (i / 500), 40, 20, VO_SP_PART, 0);
    struct Case {
        int parts;
        size_t numbers;
    } cases[] = {{threshold, static_cast<size_t>(threshold)}, {threshold + 1, 0}};
    for (const Case& c : cases) {
        layout.PartCount = c.parts;
        canvas.Calls.clear();
        ASSERT_EQ(canvas.DrawLayout(&layout, nullptr, 1), 1);
        size_t numbers = 0;
        for (const std::string& t : canvas.Matching("DrawText")) numbers += t.find("'#1") != std::string::npos;
        EXPECT_EQ(numbers, c.numbers) << c.parts << " parts";
        // Above the threshold the parts are drawn as blocks under a caption with their count.
        if (c.parts <= threshold)
            EXPECT_EQ(canvas.Matching("FillRect").size(), static_cast<size_t>(c.parts) + 1) << c.parts << " parts";
        else
            EXPECT_EQ(std::count_if(canvas.Calls.begin(), canvas.Calls.end(),
                                    [](const std::string& t) { return t.find("'20001 ") != std::string::npos; }),
                      1);
    }
}
