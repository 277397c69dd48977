// The pallet orders of the built-in series and generated orders, run
// through the pallet entry with a time limit of 1 and checked: a sound
// solution; on unlimited pallets every box that fits is loaded but for the
// boxes the stability repair reports it could not place; the pallet counts
// these orders need and allow; totals from the boxes loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BoxSpec.h"
#include "MixedRunLog.h"
#include "PalletChecker.h"
#include "pallet/PalletLoading.h"
#include "platform/Output.h"

namespace {

enum Flags { NONE = BOX_FIXED, T = BOX_TURNABLE, X = BOX_TURNABLE_X, Y = BOX_TURNABLE_Y };

struct PalletSpec {
    double xl, yl, zl, maxHeight;
    double weight = 0, netto = 0;
};

struct OrderCase {
    const char* name;
    std::vector<PalletSpec> pallets;  // all unlimited
    std::vector<BoxSpec> boxes;
    int maxCutDepth;
    int minPallets, maxPallets;  // what the order needs and allows
    int loneLayers;              // layer entries of a single pallet, 0 when not known
    int palletType;              // the type kept, -1 when not known
};

const PalletSpec kEuro2000{1200, 800, 150, 2000};

const OrderCase kOrders[] = {
    // Layers of 220 hold 9 to 14 boxes (6 to 8 layers), those of 250 21
    // (3 layers): more than the 1850 of one pallet. The top layer of the
    // first pallet is laid again on the smaller layer below it; the 8 boxes
    // it leaves go on a third pallet, since the second one's top layer
    // carries nothing (a hole in its middle).
    {"Pal2DMixedOrderPicking1", {kEuro2000}, {{72, 310, 210, 220, NONE}, {60, 260, 170, 250, NONE}}, 0, 2, 3, 0, 0},
    // One layer of each type; the higher usage (535 x 430) at the bottom
    // carries the other, nothing to repair.
    {"Pal2DMixedOrderPicking2", {kEuro2000}, {{2, 450, 405, 250, NONE}, {2, 535, 430, 220, NONE}}, 0, 1, 1, 2, 0},
    // 11 boxes 310 x 210 fit one layer (a 3 x 3 block and two turned), 7 of
    // 260 x 460 one or two: at most 720 of 1850. The 11 are laid again on
    // the 660 x 780 the layer below carries; the 4 left over stand on no
    // layer of the first pallet and go on a second.
    {"Pal2DMixedOrderPicking3", {kEuro2000}, {{11, 310, 210, 220, NONE}, {7, 260, 460, 250, NONE}}, 0, 1, 2, 0, 0},
    // Two layers of four: 760 x 640 below, 600 x 400 on it.
    {"Pal2DMixedOrderPicking4", {kEuro2000}, {{4, 320, 380, 220, NONE}, {4, 300, 200, 250, NONE}}, 0, 1, 1, 2, 0},
    // 4.9e9 of boxes on pallets of 1.78e9: at least 3; 22 layers of 220
    // (12 boxes) and 5 of 250 (21, 7 x 3 turned) fill four, and the boxes
    // a re-laid layer leaves over a fifth.
    {"Pal2DMixedOrderPicking5", {kEuro2000}, {{102, 260, 170, 250, NONE}, {264, 310, 210, 220, NONE}}, 0, 3, 5, 0, 0},
    // One layer of each type: 900 of 1650.
    {"Pal2DMixedMultiLayerStab1",
     {{1200, 800, 150, 1800}},
     {{6, 380, 320, 500, T}, {11, 310, 210, 400, T}},
     6,
     1,
     1,
     2,
     0},
    // 1.52e10 of boxes on pallets of 1.98e9: at least 8.
    {"Pal2DMixedXmlTest",
     {{1200, 1000, 150, 1800, 20, 19}},
     {{100, 320, 180, 377, T, 1, 1.4},
      {99, 145, 225, 400, T, 2, 1.4},
      {220, 210, 270, 355, T, 3, 1.4},
      {210, 350, 250, 400, T, 4, 1.4}},
     6,
     8,
     12,
     0,
     0},
    // 461800 of box area in layers of 30: the low pallet (one layer of
    // 32625) needs 15 and reaches 80.9 % with them; the high one (three of
    // 43750) needs 4 and reaches at most 79.2 %.
    {"Pal2DMixedMulti",
     {{225, 145, 0, 35}, {250, 175, 0, 100}},
     {{100, 27, 30, 30, T | X | Y}, {200, 34, 56, 30, T | X | Y}},
     6,
     15,
     15,
     0,
     0},
    // 265080 of box area in layers of 55: two pallets of the small type (two
    // layers of 112500) give 48.0 %, the one pallet the large type needs at
    // best 46.3 %.
    {"Pal2DMixedMulti1",
     {{375, 300, 0, 135}, {450, 350, 0, 200}},
     {{9, 100, 230, 55, T | X | Y}, {10, 88, 66, 55, T | X | Y}},
     6,
     2,
     2,
     0,
     0},
};

void BuildOrder(CurProject* p, const OrderCase& c) {
    ClearProject(p);
    p->OptMode = VO_MODE_PALLET;
    p->OptType = VO_OPT_HOMOGEN_RECT;
    p->Settings.TimeLimit = 1;
    p->Settings.MaxCutDepth = c.maxCutDepth;
    for (const PalletSpec& s : c.pallets) {
        VoPart pallet{};
        pallet.Count = VO_UNLIMITED_COUNT;
        pallet.XL = s.xl;
        pallet.YL = s.yl;
        pallet.ZL = s.zl;
        pallet.MaxHeight = s.maxHeight;
        pallet.Weight = s.weight;
        pallet.NettoWeight = s.netto;
        AddBasePart(p, &pallet, false);
    }
    for (const BoxSpec& s : c.boxes) AddBoxType(p, s);
}

std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// One run, with both message channels captured in their order.
struct RunResult {
    int status;
    std::string log;
};

RunResult RunOrder(CurProject* p) {
    PrintFn = PrintToStdout;
    testing::internal::CaptureStdout();
    const int status = OptimizePallets(p);
    std::fflush(stdout);
    return {status, testing::internal::GetCapturedStdout()};
}

// What every run of unlimited pallets and fitting boxes must show.
void ExpectSoundLoad(const CurProject& p, const RunResult& r, int* palletsOut) {
    EXPECT_EQ(r.status, 0) << r.log.substr(0, 4000);
    EXPECT_EQ(p.Status, r.status);
    EXPECT_EQ(Join(CheckPalletSolution(&p)), "");
    long missingAll = 0;
    double boxVolume = 0, boxWeight = 0, boxNetto = 0;
    for (unsigned i = 0; i < p.PartCount; i++) {
        const VoPart& b = p.Parts[i];
        EXPECT_LE(b.Required, b.Count) << "box type " << i;
        missingAll += b.Count - b.Required;
        boxVolume += b.Required * b.XL * b.YL * b.ZL;
        boxWeight += b.Required * b.Weight;
        boxNetto += b.Required * b.NettoWeight;
    }
    EXPECT_EQ(p.MissingPartCount, missingAll);
    // On unlimited pallets a box that fits is never missing: what the
    // repair takes out goes to a pallet with room or onto new pallets (the
    // checker holds each type's Required to the boxes its layers carry).
    EXPECT_EQ(missingAll, 0) << r.log.substr(0, 4000);

    int pallets = 0;
    *palletsOut = 0;
    ASSERT_GT(p.SolutionPalletCount, 0u);
    const int type = p.SolutionPallets[0].BasePartNo;
    ASSERT_GE(type, 0);
    ASSERT_LT(type, static_cast<int>(p.BasePartCount));
    for (unsigned q = 0; q < p.SolutionPalletCount; q++) {
        EXPECT_EQ(p.SolutionPallets[q].BasePartNo, type) << "pallet " << q;
        pallets += p.SolutionPallets[q].Count;
    }
    for (unsigned b = 0; b < p.BasePartCount; b++)
        EXPECT_EQ(p.BaseParts[b].Required, static_cast<int>(b) == type ? pallets : 0) << "pallet type " << b;
    const VoPart& pal = p.BaseParts[type];
    const double capacity = pal.XL * pal.YL * (pal.MaxHeight - pal.ZL);
    EXPECT_NEAR(p.VolumeUsage, boxVolume / (pallets * capacity) * 100, 1e-6);
    EXPECT_NEAR(p.TotalWeight, boxWeight + pallets * pal.Weight, 1e-6);
    EXPECT_NEAR(p.TotalNettoWeight, boxNetto + pallets * pal.NettoWeight, 1e-6);
    // Each layer's figures describe it on its pallet, whichever loader laid it.
    for (unsigned l = 0; l < p.SolutionLayoutCount; l++) {
        const VoSolutionLayout& lay = p.SolutionLayouts[l];
        EXPECT_EQ(lay.BasePartArea, pal.XL * pal.YL) << "layer " << l;
        if (lay.BasePartArea > 0) {
            EXPECT_NEAR(lay.Usage, lay.PartArea / lay.BasePartArea * 100, 0.005 + 1e-9) << "layer " << l;
        }
    }
    *palletsOut = pallets;
}

TEST(MixedPalletOrders, SeriesOrders) {
    for (const OrderCase& c : kOrders) {
        SCOPED_TRACE(c.name);
        CurProject p;
        BuildOrder(&p, c);
        const RunResult r = RunOrder(&p);
        int pallets = 0;
        ExpectSoundLoad(p, r, &pallets);
        EXPECT_GE(pallets, c.minPallets);
        EXPECT_LE(pallets, c.maxPallets);
        if (c.palletType >= 0 && p.SolutionPalletCount > 0) {
            const VoPart& kept = p.BaseParts[p.SolutionPallets[0].BasePartNo];
            EXPECT_EQ(kept.XL, c.pallets[c.palletType].xl);
            EXPECT_EQ(kept.YL, c.pallets[c.palletType].yl);
        }
        if (c.loneLayers > 0) {
            ASSERT_EQ(p.SolutionPalletCount, 1u);
            EXPECT_EQ(p.SolutionPallets[0].LayoutCount, c.loneLayers);
            EXPECT_EQ(p.MissingPartCount, 0);
        }
        FreeProject(&p);
    }
}

TEST(MixedPalletOrders, OrdersOfManyHeightsOnUnlimitedPallets) {
    // Fixed seeds; 15 box types of heights 150 to 350 (many groups of one
    // type, laid by the homogeneous loader and so laid again by the repair)
    // on one or two pallet types.
    int newPallets = 0;
    for (unsigned seed = 1; seed <= 6; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        OrderCase c{"many heights", {}, {}, 0, 1, 0, 0, -1};
        c.pallets.push_back(kEuro2000);
        if (seed % 2 == 0) c.pallets.push_back({1200, 1000, 150, 1800, 20, 19});
        for (int i = 0; i < 15; i++)
            c.boxes.push_back({pick(1, 40), 200.0 + pick(0, 40) * 5, 150.0 + pick(0, 40) * 5, 150.0 + 50 * pick(0, 4),
                               NONE, 1.0 + i % 3, 0.5});
        CurProject p;
        BuildOrder(&p, c);
        const RunResult r = RunOrder(&p);
        int loaded = 0;
        ExpectSoundLoad(p, r, &loaded);
        newPallets += ReadMixedRunLog(WinningRunLog(r.log)).NewPallets;
        FreeProject(&p);
    }
    EXPECT_GT(newPallets, 0) << "some order needs a new pallet for the boxes the repair takes out";
}

TEST(MixedPalletOrders, GeneratedOrdersOnUnlimitedPallets) {
    // Fixed seeds; two to eight box types of a few heights, all fitting the
    // footprint and the load height; one to three pallet types, sheets.
    for (unsigned seed = 1; seed <= 16; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        OrderCase c{"generated", {}, {}, 0, 1, 0, 0, -1};
        const int pallets = pick(1, 3);
        for (int i = 0; i < pallets; i++)
            c.pallets.push_back({pick(0, 1) ? 1200.0 : 1000.0, 800.0 + 200 * pick(0, 1), 150.0 * pick(0, 1),
                                 1200.0 + 100 * pick(0, 8), 20, 19});
        const double heights[] = {180, 220, 250, 300.5};
        const int types = pick(2, 8);
        for (int i = 0; i < types; i++)
            c.boxes.push_back(
                {pick(1, 60), 100.0 + pick(0, 100) * 5, 100.0 + pick(0, 80) * 5, heights[pick(0, 3)], T, 1.0 + i, 0.5});
        CurProject p;
        BuildOrder(&p, c);
        for (unsigned b = 0; b < p.BasePartCount; b++) p.BaseParts[b].SheetHeight = pick(0, 1) ? 5 : 0;
        if (pick(0, 3) == 0) p.OptType = VO_OPT_2D_MIXED_DISABLE_HOMOGEN;
        const RunResult r = RunOrder(&p);
        int loaded = 0;
        ExpectSoundLoad(p, r, &loaded);
        EXPECT_GE(loaded, 1);
        FreeProject(&p);
    }
}

TEST(MixedPalletOrders, StdoutCaptureKeepsPrintfAndRestores) {
    // The benchmark reads the loader's messages through it.
    std::string text;
    {
        StdoutCapture capture;
        std::printf("=> stab error L%d \n", 3);
        PrintToStdout("create new layer with %d parts: height=%g \n", 4, 220.0);
        text = capture.Stop();
    }
    EXPECT_EQ(text, "=> stab error L3 \ncreate new layer with 4 parts: height=220 \n");
    const MixedRunLog log = ReadMixedRunLog(text);
    EXPECT_EQ(log.StabErrors, 1);
    EXPECT_EQ(log.DroppedBoxes(), 4);
    testing::internal::CaptureStdout();
    std::printf("after");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "after");
}

}  // namespace
