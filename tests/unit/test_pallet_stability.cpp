// The stability check of stacked layers: stable pairs, exchanges with a
// lower layer elsewhere, merges with a copy of the upper layer, and the
// limits an exchange must keep (heights, pallet counts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pallet/LayerStability.h"
#include "pallet/LayerTable.h"

namespace {

struct LayerSpec {
    int count;  // identical layers stacked
    double height;
    double innerX, innerY, outerX, outerY;
    int partNo = 0, partCount = 1;
};

class Stability : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearProject(&p);
        VoPart pallet{};
        pallet.XL = 1200;
        pallet.YL = 800;
        pallet.ZL = 150;
        pallet.MaxHeight = 1800;
        pallet.SheetHeight = 5;
        AddBasePart(&p, &pallet, false);
    }
    void TearDown() override { FreeProject(&p); }

    // One pallet (Count identical pallets) holding the given layers.
    void Pallet(const std::vector<LayerSpec>& layers, int count = 1) {
        VO_DYNAMIC_ARRAY_CHECK_SIZE(p.SolutionPallets, p.SolutionPalletCount, p.SolutionPalletSize, VoSolutionPallet,
                                    1);
        VoSolutionPallet& pl = p.SolutionPallets[p.SolutionPalletCount];
        pl = {};
        pl.No = static_cast<int>(p.SolutionPalletCount++);
        pl.Count = count;
        pl.LayoutNo = static_cast<int>(p.SolutionLayoutCount);
        pl.LayoutCount = static_cast<int>(layers.size());
        for (const LayerSpec& s : layers) {
            VO_DYNAMIC_ARRAY_CHECK_SIZE(p.SolutionLayouts, p.SolutionLayoutCount, p.SolutionLayoutSize,
                                        VoSolutionLayout, 1);
            VoSolutionLayout& l = p.SolutionLayouts[p.SolutionLayoutCount];
            l = {};
            l.No = static_cast<int>(p.SolutionLayoutCount++);
            l.LayoutCount = s.count;
            l.LayerHeight = s.height;
            l.InnerXL = s.innerX;
            l.InnerYL = s.innerY;
            l.OuterXL = s.outerX;
            l.OuterYL = s.outerY;
            l.PartNo = s.partNo;
            l.PartCount = s.partCount;
        }
    }
    std::string Check() {
        testing::internal::CaptureStdout();
        CheckLayerStability(&p);
        return testing::internal::GetCapturedStdout();
    }
    // Boxes of the layers that name solution parts from partNo on, over all
    // pallets (boxes per layer x layers x identical pallets).
    long Boxes(int partNo) const {
        long n = 0;
        for (unsigned q = 0; q < p.SolutionPalletCount; q++) {
            const VoSolutionPallet& pl = p.SolutionPallets[q];
            for (int l = pl.LayoutNo; l < pl.LayoutNo + pl.LayoutCount; l++)
                if (p.SolutionLayouts[l].PartNo == partNo)
                    n +=
                        static_cast<long>(p.SolutionLayouts[l].PartCount) * p.SolutionLayouts[l].LayoutCount * pl.Count;
        }
        return n;
    }
    double Height(int layer) const { return p.SolutionLayouts[layer].LayerHeight; }

    CurProject p;
};

TEST_F(Stability, AnUpperLayerWithinTheInnerRectangleStands) {
    Pallet({{1, 250, 800, 600, 800, 600}, {1, 250, 800, 600, 800, 600}});
    std::string out = Check();
    EXPECT_NE(out.find("P0 L0 1x BoundRect inner 800 x 600 outer 800 x 600"), std::string::npos) << out;
    EXPECT_NE(out.find("P0 L1 1x"), std::string::npos) << out;
    EXPECT_EQ(out.find("stab error"), std::string::npos) << out;
}

TEST_F(Stability, OnePalletOfOneLayerHasNoTest) {
    Pallet({{3, 250, 800, 600, 800, 600}});
    std::string out = Check();
    EXPECT_NE(out.find("P0 L0 3x"), std::string::npos) << out;
    EXPECT_EQ(out.find("P0 L1"), std::string::npos) << out;
}

TEST_F(Stability, WithoutAPartnerTheUnstablePairStays) {
    Pallet({{1, 250, 800, 600, 800, 600}, {1, 250, 801, 600, 801, 600}});
    std::string out = Check();
    EXPECT_NE(out.find("=> stab error L0"), std::string::npos) << out;
    EXPECT_NE(out.find("=> layers ARE NOT STABLE"), std::string::npos) << out;
    EXPECT_EQ(p.SolutionLayouts[0].InnerXL, 800);
    EXPECT_EQ(p.SolutionLayouts[1].OuterXL, 801);
}

TEST_F(Stability, ExchangeWithALowerLayerOfAnotherPallet) {
    Pallet({{1, 300, 600, 600, 600, 600}, {1, 200, 800, 600, 800, 600, 10}});
    Pallet({{1, 250, 800, 800, 800, 800, 20}});
    std::string out = Check();
    EXPECT_NE(out.find(" found layer 2 in pallet 1 inner bound rect (800 x 800)"), std::string::npos) << out;
    EXPECT_EQ(Height(0), 250) << "the partner now carries the upper layer";
    EXPECT_EQ(Height(2), 300) << "the old lower layer went to the other pallet";
    EXPECT_EQ(Boxes(10), 1);
    EXPECT_EQ(Boxes(20), 1);
}

TEST_F(Stability, ExchangesThatBreakALimitAreRefused) {
    struct Case {
        const char* name;
        double otherTop;  // height of the layer above the partner
        int otherCount;   // identical pallets of the partner's pallet
    } cases[] = {
        // 150 + 300 + 5 + 1360 = 1815 after the exchange: above 1800.
        {"too high after the exchange", 1360, 1},
        {"another pallet count", 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeProject(&p);
        SetUp();
        Pallet({{1, 300, 600, 600, 600, 600}, {1, 200, 800, 600, 800, 600, 10}});
        Pallet({{1, 250, 800, 800, 800, 800, 20}, {1, c.otherTop, 100, 100, 100, 100, 30}}, c.otherCount);
        std::string out = Check();
        EXPECT_NE(out.find("=> layers ARE NOT STABLE"), std::string::npos) << out;
        EXPECT_EQ(Height(0), 300);
        EXPECT_EQ(Height(2), 250);
    }
}

TEST_F(Stability, MergeWithACopyOfTheUpperLayerKeepsEveryBox) {
    // The upper layer's boxes (solution parts from 10) also form a layer
    // used twice on the second pallet: it joins the upper layer, and the
    // lower layer takes its place there.
    Pallet({{2, 300, 600, 600, 600, 600, 0, 4}, {1, 200, 800, 600, 800, 600, 10, 6}});
    Pallet({{2, 200, 800, 600, 800, 600, 10, 6}});
    long before10 = Boxes(10), before0 = Boxes(0);
    std::string out = Check();
    EXPECT_NE(out.find(" found layer 2 in pallet 1"), std::string::npos) << out;
    EXPECT_EQ(p.SolutionPallets[0].LayoutCount, 1);
    EXPECT_EQ(p.SolutionLayouts[0].PartNo, 10);
    EXPECT_EQ(p.SolutionLayouts[0].LayoutCount, 3);
    EXPECT_EQ(Boxes(10), before10);
    EXPECT_EQ(Boxes(0), before0);
}

}  // namespace
