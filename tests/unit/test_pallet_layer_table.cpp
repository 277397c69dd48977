// The pallet layer table (load heights, inserting and removing layer
// entries) and the bound rectangles of a layer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "SampleSolution.h"
#include "pallet/LayerTable.h"

namespace {

struct Box {
    double x, y, xl, yl;
};

class LayerTable : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearProject(&p);
        VoPart pallet{};
        pallet.Count = 0;
        pallet.XL = 1200;
        pallet.YL = 800;
        pallet.ZL = 150;
        pallet.MaxHeight = 1800;
        pallet.SheetHeight = 5;
        AddBasePart(&p, &pallet, false);
    }
    void TearDown() override { FreeProject(&p); }

    VoSolutionLayout* Layer(int count, double height, const std::vector<Box>& boxes = {}) {
        VoSolutionLayout* l = sample::Layout(&p, count, 0);
        l->LayerHeight = height;
        for (const Box& b : boxes) sample::Piece(&p, l, b.x, b.y, b.xl, b.yl, VO_SP_PART, 0);
        return l;
    }
    void Pallet(int first, int count) {
        VoSolutionPallet pl{};
        pl.No = static_cast<int>(p.SolutionPalletCount);
        pl.LayoutNo = first;
        pl.LayoutCount = count;
        pl.Count = 1;
        AppendSolutionPallet(&p, pl);
    }

    CurProject p;
};

TEST_F(LayerTable, LoadHeightCountsSheetsBetweenLayersButNotOnTop) {
    Layer(2, 250);
    Layer(1, 200);
    Pallet(0, 2);
    EXPECT_DOUBLE_EQ(PalletLoadHeight(&p, 0), 860);
    EXPECT_EQ(PalletLoadHeight(&p, 1), 0);
    EXPECT_EQ(PalletLoadHeight(&p, -1), 0);
}

TEST_F(LayerTable, AddLayerInsertsAtTheEndOfThePalletsRunAndMovesLaterPallets) {
    Layer(1, 250);
    Layer(1, 250);
    Layer(1, 200);
    Layer(1, 200)->Usage = 42;
    Pallet(0, 2);
    Pallet(2, 2);
    testing::internal::CaptureStdout();
    int added = AddLayer(&p, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(added, 2);
    EXPECT_NE(out.find("added layer[2]"), std::string::npos) << out;
    EXPECT_EQ(p.SolutionLayoutCount, 5u);
    EXPECT_EQ(p.SolutionPallets[0].LayoutCount, 3);
    EXPECT_EQ(p.SolutionPallets[1].LayoutNo, 3);
    EXPECT_EQ(p.SolutionLayouts[2].LayoutCount, 0) << "the new entry is zeroed";
    EXPECT_EQ(p.SolutionLayouts[4].Usage, 42) << "the later entries moved up";
}

TEST_F(LayerTable, InvalidPalletsAndLayersChangeNothing) {
    for (int i = 0; i < 4; i++) Layer(1, 250);
    Pallet(0, 2);
    Pallet(2, 2);
    struct Case {
        int pallet, layer, expected;
        const char* message;
    } cases[] = {
        {0, 5, -2, "invalid layer [5]"},
        {1, 0, -2, "invalid layer [0]"},  // before the pallet's first layer
        {9, 0, -1, "invalid pallet [9]"},
        {-1, 0, -1, "invalid pallet [-1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DeleteLayer(" << c.pallet << ", " << c.layer << ")");
        testing::internal::CaptureStdout();
        EXPECT_EQ(DeleteLayer(&p, c.pallet, c.layer), c.expected);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(p.SolutionPallets[0].LayoutCount, 2);
        EXPECT_EQ(p.SolutionPallets[1].LayoutCount, 2);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(AddLayer(&p, 9), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("invalid pallet [9]"), std::string::npos);
    EXPECT_EQ(p.SolutionLayoutCount, 4u);
}

TEST_F(LayerTable, DeleteLayerMovesThePalletsLaterEntriesDown) {
    Layer(1, 250);
    Layer(2, 200);
    Layer(3, 100);
    Pallet(0, 3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(DeleteLayer(&p, 0, 0), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("deleted layer [0]"), std::string::npos);
    EXPECT_EQ(p.SolutionPallets[0].LayoutCount, 2);
    EXPECT_EQ(p.SolutionLayouts[0].LayoutCount, 2);
    EXPECT_EQ(p.SolutionLayouts[1].LayoutCount, 3);
    EXPECT_EQ(p.SolutionLayoutCount, 3u) << "the freed entry stays in the array";
}

TEST_F(LayerTable, BoundRectangles) {
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        double outerX, outerY, innerX, innerY;
    } cases[] = {
        {"one full block",
         {{0, 0, 400, 300}, {400, 0, 400, 300}, {0, 300, 400, 300}, {400, 300, 400, 300}},
         800,
         600,
         800,
         600},
        {"edges within 1e-6 are one",
         {{0, 0, 400, 300}, {400.0000004, 0, 400, 300}},
         800.0000004,
         300,
         800.0000004,
         300},
        // An L: 300 x 300 with the 100 x 100 corner at the top right
        // missing. Centred on (150, 150), a rectangle stays covered while
        // one half size is at most 50: 300 x 100 and 100 x 300 tie, and the
        // wider wins.
        {"L-shape", {{0, 0, 300, 200}, {0, 200, 200, 100}}, 300, 300, 300, 100},
        // Two boxes with a gap between them: the centred rectangle can only
        // be as wide as the gap allows (none), so the tallest strip wins.
        {"gap in the middle", {{0, 0, 100, 100}, {150, 0, 100, 100}}, 250, 100, 0, 0},
        {"no boxes", {}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeProject(&p);
        ClearProject(&p);
        VoSolutionLayout* l = Layer(1, 100, c.boxes);
        int index = l->No;
        ComputeLayerBounds(&p, index);
        const VoSolutionLayout& r = p.SolutionLayouts[index];
        EXPECT_NEAR(r.OuterXL, c.outerX, 1e-9);
        EXPECT_NEAR(r.OuterYL, c.outerY, 1e-9);
        EXPECT_NEAR(r.InnerXL, c.innerX, 1e-9);
        EXPECT_NEAR(r.InnerYL, c.innerY, 1e-9);
    }
}

TEST_F(LayerTable, InnerRectangleOfAPinwheelLeavesOutTheHole) {
    // Four 300 x 200 blocks round a 100 x 100 hole in the middle of a
    // 500 x 500 square: every centred rectangle covers the hole, so
    // nothing is carried without a gap.
    std::vector<Box> boxes = {{0, 0, 300, 200}, {300, 0, 200, 300}, {200, 300, 300, 200}, {0, 200, 200, 300}};
    VoSolutionLayout* l = Layer(1, 100, boxes);
    ComputeLayerBounds(&p, l->No);
    EXPECT_DOUBLE_EQ(p.SolutionLayouts[0].OuterXL, 500);
    EXPECT_DOUBLE_EQ(p.SolutionLayouts[0].OuterYL, 500);
    EXPECT_DOUBLE_EQ(p.SolutionLayouts[0].InnerXL * p.SolutionLayouts[0].InnerYL, 0);
}

}  // namespace
