// The stability check of stacked layers: stable pairs, exchanges with a
// lower layer elsewhere, merges with a copy of the upper layer, and the
// limits an exchange must keep (heights, pallet counts).
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "pallet/LayerStability.h"
#include "pallet/LayerTable.h"
#include "platform/Output.h"
#include "project/PalletLayers.h"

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
        p.OptMode = VO_MODE_PALLET;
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
        VoSolutionPallet pl{};
        pl.No = static_cast<int>(p.SolutionPalletCount);
        pl.Count = count;
        pl.LayoutNo = static_cast<int>(p.SolutionLayoutCount);
        pl.LayoutCount = static_cast<int>(layers.size());
        AppendSolutionPallet(&p, pl);
        for (const LayerSpec& s : layers) {
            VoSolutionLayout l{};
            l.No = static_cast<int>(p.SolutionLayoutCount);
            l.LayoutCount = s.count;
            l.LayerHeight = s.height;
            l.InnerXL = s.innerX;
            l.InnerYL = s.innerY;
            l.OuterXL = s.outerX;
            l.OuterYL = s.outerY;
            l.PartNo = s.partNo;
            l.PartCount = s.partCount;
            AppendSolutionLayout(&p, l);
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
    // Layer entries that stand on an entry of their pallet that does not
    // carry them, as the outputs report them.
    std::vector<unsigned> Unstable() const {
        std::vector<unsigned> left;
        for (unsigned l = 0; l < p.SolutionLayoutCount; l++)
            if (LayerLeftUnstable(&p, l)) left.push_back(l);
        return left;
    }

    CurProject p;
};

TEST_F(Stability, AnUpperLayerWithinTheInnerRectangleStands) {
    Pallet({{1, 250, 800, 600, 800, 600}, {1, 250, 800, 600, 800, 600}});
    Check();
    EXPECT_EQ(Unstable(), std::vector<unsigned>{});
    ASSERT_EQ(p.SolutionPalletCount, 1u);
    EXPECT_EQ(p.SolutionPallets[0].LayoutCount, 2);
    EXPECT_EQ(p.SolutionLayoutCount, 2u);
}

TEST_F(Stability, OnePalletOfOneLayerHasNoTest) {
    // Even a layer that overhangs its own inner rectangle: nothing is below it.
    Pallet({{3, 250, 800, 600, 900, 700}});
    Check();
    EXPECT_EQ(Unstable(), std::vector<unsigned>{});
    ASSERT_EQ(p.SolutionPalletCount, 1u);
    EXPECT_EQ(p.SolutionPallets[0].LayoutCount, 1);
    EXPECT_EQ(p.SolutionLayouts[0].LayoutCount, 3);
    EXPECT_EQ(p.SolutionLayouts[0].OuterXL, 900);
}

TEST_F(Stability, WithoutAPartnerTheUnstablePairStays) {
    Pallet({{1, 250, 800, 600, 800, 600}, {1, 250, 801, 600, 801, 600}});
    std::string out = Check();
    EXPECT_EQ(Unstable(), std::vector<unsigned>{1});
    EXPECT_NE(out.find("=> layers ARE NOT STABLE"), std::string::npos) << out;
    EXPECT_EQ(p.SolutionLayouts[0].InnerXL, 800);
    EXPECT_EQ(p.SolutionLayouts[1].OuterXL, 801);
}

TEST_F(Stability, ExchangeWithALowerLayerOfAnotherPallet) {
    Pallet({{1, 300, 600, 600, 600, 600}, {1, 200, 800, 600, 800, 600, 10}});
    Pallet({{1, 250, 800, 800, 800, 800, 20}});
    Check();
    EXPECT_EQ(Unstable(), std::vector<unsigned>{});
    EXPECT_EQ(p.SolutionLayouts[0].PartNo, 20) << "the partner of the other pallet";
    EXPECT_EQ(p.SolutionLayouts[0].InnerXL, 800);
    EXPECT_EQ(p.SolutionLayouts[0].InnerYL, 800);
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
        Check();
        EXPECT_EQ(Unstable(), std::vector<unsigned>{1});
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
    Check();
    EXPECT_EQ(Unstable(), std::vector<unsigned>{});
    EXPECT_EQ(p.SolutionPallets[0].LayoutCount, 1);
    EXPECT_EQ(p.SolutionLayouts[0].PartNo, 10);
    EXPECT_EQ(p.SolutionLayouts[0].LayoutCount, 3);
    EXPECT_EQ(Boxes(10), before10);
    EXPECT_EQ(Boxes(0), before0);
}

// A homogeneous upper layer of 12 boxes 300 x 200 x 100, three times, on a
// lower layer that carries only 1000 x 600 (10 of them, turned): the upper
// layer keeps 10, and the 6 left over go to a new layer of their own.
class Relay : public Stability {
  protected:
    void Build(double maxHeight) {
        p.BaseParts[0].MaxHeight = maxHeight;
        p.BaseParts[0].SheetHeight = 0;
        VoPart box{};
        box.Count = 100;
        box.XL = 300;
        box.YL = 200;
        box.ZL = 100;
        box.Turnable = 1;
        AddPart(&p, &box, false);
        // lower (1x, 200 high), upper (3x, 12 boxes), a small top layer.
        Pallet({{1, 200, 1000, 600, 1200, 800, 0, 0},
                {3, 100, 1200, 800, 1200, 800, 0, 12},
                {1, 50, 200, 200, 200, 200, 0, 0}});
        for (int i = 0; i < 12; i++) {
            VO_DYNAMIC_ARRAY_CHECK_SIZE(p.SolutionParts, p.SolutionPartCount, p.SolutionPartSize, VoSolutionPart, 1);
            VoSolutionPart& b = p.SolutionParts[p.SolutionPartCount++];
            b = {};
            b.X = (i % 4) * 300;
            b.Y = (i / 4) * 200;
            b.XL = 300;
            b.YL = 200;
            b.ZL = 100;
            b.Type = VO_SP_PART;
            b.PartIndex = 0;
            b.LayoutNo = 1;
        }
        p.SolutionLayouts[1].PartNo = 0;
        p.SolutionLayouts[1].HomogenLayer = 2;
    }
    // Boxes of box type 0 in all layers of the first pallet (or of every
    // pallet, times its count), as loaded.
    long LoadedBoxes(bool everyPallet = false) const {
        long n = 0;
        for (unsigned q = 0; q < (everyPallet ? p.SolutionPalletCount : 1u); q++) {
            const VoSolutionPallet& pl = p.SolutionPallets[q];
            for (int l = pl.LayoutNo; l < pl.LayoutNo + pl.LayoutCount; l++) {
                const VoSolutionLayout& x = p.SolutionLayouts[l];
                for (int k = x.PartNo; k < x.PartNo + x.PartCount; k++)
                    if (p.SolutionParts[k].PartIndex == 0) n += x.LayoutCount * (everyPallet ? pl.Count : 1);
            }
        }
        return n;
    }
};

TEST_F(Relay, LeftOverBoxesGoToANewLayerAboveTheAcceptingLayer) {
    Build(1800);
    EXPECT_EQ(LoadedBoxes(), 36);
    Check();
    EXPECT_EQ(p.SolutionPalletCount, 1u) << "the left-over layer fits on the same pallet";
    ASSERT_EQ(p.SolutionPallets[0].LayoutCount, 4);
    EXPECT_EQ(p.SolutionLayouts[1].PartCount, 10);
    EXPECT_EQ(p.SolutionLayouts[2].PartCount, 6) << "inserted directly above the accepting layer";
    EXPECT_EQ(p.SolutionLayouts[2].LayoutCount, 1);
    EXPECT_EQ(p.SolutionLayouts[2].LayerHeight, 100);
    EXPECT_EQ(p.SolutionLayouts[2].HomogenLayer, 2);
    EXPECT_GT(p.SolutionLayouts[2].Usage, 0);
    EXPECT_EQ(p.SolutionLayouts[3].LayerHeight, 50) << "the top layer moved up";
    EXPECT_EQ(LoadedBoxes(), 36) << "no box lost";
    // Every pair now stands.
    for (int l = 1; l < 4; l++) {
        const VoSolutionLayout& lo = p.SolutionLayouts[l - 1];
        const VoSolutionLayout& up = p.SolutionLayouts[l];
        EXPECT_TRUE(StandsOn({up.OuterXL, up.OuterYL}, {lo.InnerXL, lo.InnerYL})) << "layer " << l;
    }
    EXPECT_EQ(Unstable(), std::vector<unsigned>{});
}

TEST_F(Relay, NoRoomWhenTheRestEqualsTheBoxHeight) {
    // Load height 150 + 200 + 300 + 50 = 700: a rest of exactly 100, so the
    // pallet takes no new layer; the 6 left over go onto a new pallet of
    // the type while its Count allows, else they are missing and a message
    // says how many and why.
    struct Case {
        int stock;  // the pallet type's Count, 0: no limit
        unsigned pallets;
        long missing;
    };
    for (const Case& c : {Case{0, 2, 0}, Case{2, 2, 0}, Case{1, 1, 6}}) {
        SCOPED_TRACE(testing::Message() << "stock " << c.stock);
        TearDown();
        SetUp();
        Build(800);
        p.BaseParts[0].Count = c.stock;
        PrintFn = std::printf;
        std::string out = Check();
        EXPECT_EQ(p.SolutionPallets[0].LayoutCount, 3) << "no layer fitted onto the first pallet";
        EXPECT_EQ(LoadedBoxes(), 30) << "the first pallet keeps 30";
        EXPECT_EQ(LoadedBoxes(true), 36 - c.missing) << "every box on a pallet or missing";
        ASSERT_EQ(p.SolutionPalletCount, c.pallets);
        if (c.pallets == 2) {
            // One layer of the 6 on the whole footprint, on a pallet of its own.
            const VoSolutionPallet& added = p.SolutionPallets[1];
            EXPECT_EQ(added.Count, 1);
            EXPECT_EQ(added.BasePartNo, 0);
            ASSERT_EQ(added.LayoutCount, 1);
            const VoSolutionLayout& l = p.SolutionLayouts[added.LayoutNo];
            EXPECT_EQ(l.PartCount, 6);
            EXPECT_EQ(l.LayoutCount, 1);
            EXPECT_EQ(l.LayerHeight, 100);
            EXPECT_EQ(l.HomogenLayer, 2);
            for (int k = l.PartNo; k < l.PartNo + l.PartCount; k++) {
                EXPECT_EQ(p.SolutionParts[k].LayoutNo, added.LayoutNo);
                EXPECT_EQ(p.SolutionParts[k].PartIndex, 0);
            }
        }
        const bool said = out.find(
                              "6 boxes of box type 0 (300 x 200 x 100) are missing: the pallet type's count "
                              "allows no further pallet") != std::string::npos;
        EXPECT_EQ(said, c.missing > 0) << out;
    }
}

TEST_F(Relay, LeftOverBoxesFillNewPalletsLayerByLayer) {
    // 4 identical pallets of the layers above leave 24 boxes; a new pallet
    // takes 6 layers of 100 in its 650 (16 boxes of 300 x 200 each), so all
    // 24 go on one: a layer entry of 1 x 16 and a top layer of 8.
    Build(800);
    p.SolutionPallets[0].Count = 4;
    Check();
    ASSERT_EQ(p.SolutionPalletCount, 2u);
    const VoSolutionPallet& added = p.SolutionPallets[1];
    ASSERT_EQ(added.LayoutCount, 2);
    EXPECT_EQ(p.SolutionLayouts[added.LayoutNo].PartCount, 16);
    EXPECT_EQ(p.SolutionLayouts[added.LayoutNo].LayoutCount, 1);
    EXPECT_EQ(p.SolutionLayouts[added.LayoutNo + 1].PartCount, 8);
    const VoSolutionLayout& lo = p.SolutionLayouts[added.LayoutNo];
    const VoSolutionLayout& up = p.SolutionLayouts[added.LayoutNo + 1];
    EXPECT_TRUE(StandsOn({up.OuterXL, up.OuterYL}, {lo.InnerXL, lo.InnerYL}));
    EXPECT_LE(PalletLoadHeight(&p, 1), 800);
}

}  // namespace
