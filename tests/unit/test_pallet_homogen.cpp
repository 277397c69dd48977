// Pallets of one box type: block patterns, the fast and the exact layer, the
// homogeneous loader and the three-dimensional driver, each result through
// the pallet checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BoxSpec.h"
#include "PalletChecker.h"
#include "RecordPrint.h"
#include "RecordingCanvas.h"
#include "SampleSolution.h"
#include "SolutionChecker.h"
#include "opt/PalletSolution.h"
#include "pallet/HomogenExact.h"
#include "pallet/LayerTable.h"
#include "pallet/PalletLoading.h"
#include "pallet/RectHomogen.h"
#include "platform/Output.h"

namespace {

struct PalletSpec {
    double XL = 1200, YL = 800, ZL = 150, MaxHeight = 1800, Sheet = 0, Margin = 0, Weight = 0;
    int Count = 0;  // 0: unlimited
};

// A pallet project of one pallet type and one box type, as the readers
// store it (margins applied).
void MakeProject(CurProject* p, const PalletSpec& pal, const BoxSpec& box, int optType, double timeLimit = 0) {
    ClearProject(p);
    p->OptMode = VO_MODE_PALLET;
    p->OptType = optType;
    p->Settings.TimeLimit = timeLimit;
    VoPart b{};
    b.Count = pal.Count;
    b.XL = pal.XL;
    b.YL = pal.YL;
    b.ZL = pal.ZL;
    b.MaxHeight = pal.MaxHeight;
    b.SheetHeight = pal.Sheet;
    b.MarginXL = b.MarginYL = pal.Margin;
    b.Weight = pal.Weight;
    AddBasePart(p, &b, pal.Margin > 0);
    AddBoxType(p, box);
}

std::string Violations(const CurProject* p) { return JoinViolations(CheckPalletSolution(p)); }

// Boxes on the pallet: the sum over its layers.
long long BoxesOnPallet(const CurProject* p) {
    long long n = 0;
    if (p->SolutionPalletCount == 0) return 0;
    const VoSolutionPallet& pal = p->SolutionPallets[0];
    for (int l = pal.LayoutNo; l < pal.LayoutNo + pal.LayoutCount; l++)
        n += static_cast<long long>(p->SolutionLayouts[l].PartCount) * p->SolutionLayouts[l].LayoutCount;
    return n;
}

class PalletHomogen : public ::testing::Test {
  protected:
    void SetUp() override { ClearProject(&p); }
    void TearDown() override { FreeProject(&p); }
    CurProject p;
};

// ---- block patterns ----

// Lays the pattern of a box on a pallet as a one-layer pallet of the project
// and writes its pallet record, so that the checker sees it.
int LayPattern(CurProject* p, int count, int mode, VoSolutionLayout* layout, double rectX = 0, double rectY = 0) {
    VoOpt opt;
    opt.Project = p;
    opt.PlacementMode = mode;
    p->SolutionLayoutCount = 0;
    sample::Layout(p, 1, 0)->LayerHeight = p->Parts[0].ZL;
    VoPart rect = p->BaseParts[0];
    rect.X = rectX;
    rect.Y = rectY;
    rect.XL -= rectX;
    rect.YL -= rectY;
    p->Parts[0].Count = count;
    int n = CalcHomogenPattern(&opt, &rect, &p->Parts[0], &p->SolutionLayouts[0]);
    *layout = p->SolutionLayouts[0];
    // The block routine lays boxes only; the layer writers add the bounds.
    ComputeLayerBounds(p, 0);
    WritePalletSolution(&opt, p, static_cast<int>(p->SolutionPartCount), 1);
    return n;
}

TEST_F(PalletHomogen, BlockPatternsCapTheirCountAndSpreadAsAsked) {
    struct Case {
        const char* name;
        double boxXL, boxYL;
        int count, mode;
        int boxes;
        double blockXL, blockYL, balance;
        std::vector<double> ys;  // distinct y of the boxes, when checked
    };
    const Case cases[] = {
        {"count 0 fills 4 x 4", 300, 200, 0, 0, 16, 1200, 800, 10000, {}},
        {"12 of 4 x 4 is 3 columns of 4", 300, 200, 12, 0, 12, 900, 800, 0, {}},
        {"7 on a 4 x 4 raster places 7", 300, 200, 7, 0, 7, 1200, 400, 0, {}},
        {"spread rows at 0, 300, 600", 400, 200, 9, 2, 9, 1200, 600, 0, {0, 300, 600}},
        {"second half at the far edge", 400, 200, 9, 1, 9, 1200, 600, 0, {0, 400, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxSpec box;
        box.XL = c.boxXL;
        box.YL = c.boxYL;
        box.ZL = 100;
        MakeProject(&p, {}, box, VO_OPT_HOMOGEN_RECT);
        VoSolutionLayout lay{};
        EXPECT_EQ(LayPattern(&p, c.count, c.mode, &lay), c.boxes);
        EXPECT_EQ(static_cast<int>(p.SolutionPartCount), c.boxes);
        EXPECT_EQ(lay.PartCount, c.boxes);
        EXPECT_EQ(lay.PatternKind, 1);
        EXPECT_DOUBLE_EQ(lay.BlockXL, c.blockXL);
        EXPECT_DOUBLE_EQ(lay.BlockYL, c.blockYL);
        if (c.balance > 0) {
            EXPECT_DOUBLE_EQ(lay.PatternBalance, c.balance);
        }
        if (!c.ys.empty()) {
            std::vector<double> ys;
            for (unsigned i = 0; i < p.SolutionPartCount; i++)
                if (std::find(ys.begin(), ys.end(), p.SolutionParts[i].Y) == ys.end())
                    ys.push_back(p.SolutionParts[i].Y);
            std::sort(ys.begin(), ys.end());
            EXPECT_EQ(ys, c.ys);
        }
        EXPECT_EQ(Violations(&p), "");
        FreeProject(&p);
    }
}

TEST_F(PalletHomogen, BlockPatternStartsAtTheRectanglesOwnCorner) {
    // A block laid beside another at x = 173.5 must not start at 173.
    BoxSpec box;
    box.XL = 160;
    box.YL = 173.5;
    box.ZL = 100;
    MakeProject(&p, {}, box, VO_OPT_HOMOGEN_RECT);
    VoSolutionLayout lay{};
    LayPattern(&p, 0, 0, &lay, 173.5, 0.25);
    ASSERT_GT(p.SolutionPartCount, 0u);
    EXPECT_DOUBLE_EQ(p.SolutionParts[0].X, 173.5);
    EXPECT_DOUBLE_EQ(p.SolutionParts[0].Y, 0.25);
}

TEST_F(PalletHomogen, PalletCountOfAnOrderFollowsTheBoxesPerPallet) {
    struct Case {
        int count, palletStock, perPallet;
        int pallets, required, missing;
    };
    const Case cases[] = {
        {100, 0, 24, 5, 100, 0},                           // ceil(100 / 24)
        {0, 0, 24, 1, 24, 0},                              // no order: one full pallet
        {-5, 0, 24, 1, 24, 0},                             // a negative order counts as none
        {24, 0, 24, 1, 24, 0},   {100, 2, 24, 2, 48, 52},  // the pallet stock caps the pallets
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " stock " << c.palletStock);
        PalletSpec pal;
        pal.Count = c.palletStock;
        pal.Weight = 20;
        BoxSpec box;
        box.Count = c.count;
        box.Weight = 2;
        MakeProject(&p, pal, box, VO_OPT_HOMOGEN_RECT);
        VoOpt opt;
        EXPECT_EQ(WritePalletSolution(&opt, &p, c.perPallet, 3), c.pallets);
        ASSERT_EQ(p.SolutionPalletCount, 1u);
        EXPECT_EQ(p.SolutionPallets[0].Count, c.pallets);
        EXPECT_EQ(p.SolutionPallets[0].LayoutCount, 3);
        EXPECT_EQ(p.Parts[0].Required, c.required);
        EXPECT_EQ(p.BaseParts[0].Required, c.pallets);
        EXPECT_EQ(p.MissingPartCount, c.missing);
        EXPECT_DOUBLE_EQ(p.SolutionPallets[0].Weight, c.perPallet * 2 + 20.0);
        EXPECT_DOUBLE_EQ(p.TotalWeight, c.pallets * (c.perPallet * 2 + 20.0));
        // Load volume 1200 x 1650 x 800.
        EXPECT_NEAR(p.VolumeUsage, c.perPallet * 400.0 * 300 * 500 / (1200.0 * 1650 * 800) * 100, 1e-9);
        FreeProject(&p);
    }
    MakeProject(&p, {}, {}, VO_OPT_HOMOGEN_RECT);
    VoOpt opt;
    EXPECT_EQ(WritePalletSolution(&opt, &p, 0, 1), 1);
    EXPECT_EQ(p.SolutionPalletCount, 0u);
}

TEST_F(PalletHomogen, CenterLayersCentresEachLayerAndSkipsBadRanges) {
    MakeProject(&p, {}, {}, VO_OPT_HOMOGEN_RECT);
    VoSolutionLayout lay{};
    p.Parts[0].XL = 300;
    p.Parts[0].YL = 200;
    LayPattern(&p, 6, 0, &lay);  // 2 x 3 block at the corner: 600 x 600
    ASSERT_EQ(p.SolutionPartCount, 6u);
    CenterLayers(&p);
    double minX = 1e9, minY = 1e9;
    for (unsigned i = 0; i < p.SolutionPartCount; i++) {
        minX = std::min(minX, p.SolutionParts[i].X);
        minY = std::min(minY, p.SolutionParts[i].Y);
    }
    EXPECT_DOUBLE_EQ(minX, 300);
    EXPECT_DOUBLE_EQ(minY, 100);
    // A layer naming boxes beyond the array is left alone, not read.
    p.SolutionLayouts[0].PartCount = 1000;
    CenterLayers(&p);
    EXPECT_DOUBLE_EQ(p.SolutionParts[0].X, 300);
}

// ---- fast layers ----

TEST_F(PalletHomogen, FastLayersPickTheBestPatternKind) {
    struct Case {
        double palXL, palYL, boxXL, boxYL;
        int boxes, kind;  // kind 0: not checked
    };
    const Case cases[] = {
        {1200, 800, 400, 300, 8, 2},    {1200, 800, 300, 200, 16, 1},   {1200, 800, 310, 210, 12, 4},
        {1200, 800, 200.5, 200, 20, 0}, {1200, 800, 173.5, 160, 33, 0}, {1200, 1000, 400, 300, 10, 3},
        {1000, 800, 300, 200, 13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.palXL << " x " << c.palYL << " with " << c.boxXL << " x " << c.boxYL);
        PalletSpec pal;
        pal.XL = c.palXL;
        pal.YL = c.palYL;
        BoxSpec box;
        box.XL = c.boxXL;
        box.YL = c.boxYL;
        box.ZL = 100;
        MakeProject(&p, pal, box, VO_OPT_HOMOGEN_RECT);
        VoOptRectHomogen fast;
        ASSERT_EQ(fast.Optimize(&p), 0);
        EXPECT_EQ(fast.Result.PartsPerLayer, c.boxes);
        ASSERT_EQ(p.SolutionLayoutCount, 1u);
        EXPECT_EQ(p.SolutionLayouts[0].PartCount, c.boxes);
        EXPECT_EQ(static_cast<int>(p.SolutionPartCount), c.boxes);
        if (c.kind) {
            EXPECT_EQ(p.SolutionLayouts[0].PatternKind, c.kind);
        }
        // The same layer stacked by the loader passes the checker.
        FreeProject(&p);
        MakeProject(&p, pal, box, VO_OPT_HOMOGEN_RECT);
        ASSERT_EQ(OptimizePallets(&p), 0);
        EXPECT_EQ(p.SolutionLayouts[0].PartCount, c.boxes);
        EXPECT_EQ(Violations(&p), "");
        FreeProject(&p);
    }
}

TEST_F(PalletHomogen, FastLayerCountsLayersOfTheLoadHeight) {
    BoxSpec box;
    box.ZL = 250;
    MakeProject(&p, {}, box, VO_OPT_HOMOGEN_RECT);
    VoOptRectHomogen fast;
    ASSERT_EQ(fast.Optimize(&p), 0);
    EXPECT_EQ(fast.Result.LayerCount, 6);
    EXPECT_EQ(fast.Result.PartCount, 48);
    EXPECT_NEAR(fast.Result.Usage, 83.33, 0.01);
    EXPECT_EQ(p.SolutionLayouts[0].LayoutCount, 6);
}

// ---- exact layers ----

// Largest number of a x b boxes (either way) on an L x W grid, by trying
// for the first free cell every box covering it and leaving it empty.
int BruteForce(int L, int W, int a, int b) {
    std::vector<char> grid(static_cast<size_t>(L) * W, 0);
    int best = 0;
    std::function<void(int, int, int)> go = [&](int cell, int placed, int freeCells) {
        if (placed + freeCells / (a * b) <= best) return;
        while (cell < L * W && grid[cell]) cell++;
        if (cell == L * W) {
            best = std::max(best, placed);
            return;
        }
        int x = cell % L, y = cell / L;
        const int sizes[2][2] = {{a, b}, {b, a}};
        for (int o = 0; o < (a == b ? 1 : 2); o++) {
            int w = sizes[o][0], h = sizes[o][1];
            if (x + w > L || y + h > W) continue;
            bool ok = true;
            for (int j = 0; j < h && ok; j++)
                for (int i = 0; i < w && ok; i++) ok = !grid[(y + j) * L + x + i];
            if (!ok) continue;
            for (int j = 0; j < h; j++)
                for (int i = 0; i < w; i++) grid[(y + j) * L + x + i] = 1;
            go(cell + 1, placed + 1, freeCells - w * h);
            for (int j = 0; j < h; j++)
                for (int i = 0; i < w; i++) grid[(y + j) * L + x + i] = 0;
        }
        grid[cell] = 2;  // left empty
        go(cell + 1, placed, freeCells - 1);
        grid[cell] = 0;
    };
    go(0, 0, L * W);
    return best;
}

// A pallet one box high: footprint palXL x palYL, no deck, boxes of
// boxXL x boxYL x 1.
void OneLayerProject(CurProject* p, double palXL, double palYL, double boxXL, double boxYL, int type, int count = 0) {
    PalletSpec pal;
    pal.XL = palXL;
    pal.YL = palYL;
    pal.ZL = 0;
    pal.MaxHeight = 1;
    BoxSpec box;
    box.XL = boxXL;
    box.YL = boxYL;
    box.ZL = 1;
    box.Count = count;
    MakeProject(p, pal, box, type);
}

int ExactLayer(CurProject* p, double palXL, double palYL, double boxXL, double boxYL, int seconds = 5) {
    OneLayerProject(p, palXL, palYL, boxXL, boxYL, VO_OPT_HOMOGEN_RECT_EXACT);
    VoOptHomogenExact exact(seconds);
    if (exact.Optimize(p) != 0) return -1;
    EXPECT_FALSE(exact.TimedOut);
    return exact.Result.PartsPerLayer;
}

TEST(ExactLayer, UpperBoundOfTheContainer) {
    VoOptHomogenExact exact(0);
    exact.CalcUpperBound(10, 10, 3, 3);
    EXPECT_EQ(exact.Target, 9);
    EXPECT_EQ(exact.AllowedWaste, 19);
    exact.CalcUpperBound(13, 8, 3, 2);
    EXPECT_EQ(exact.Target, 17);
}

TEST_F(PalletHomogen, ExactLayerMatchesBruteForce) {
    struct Case {
        int L, W, a, b, boxes;
    };
    const Case cases[] = {{13, 8, 3, 2, 17},
                          {8, 13, 3, 2, 17},
                          {11, 8, 3, 2, 14},
                          {10, 7, 3, 2, 11},
                          {9, 7, 4, 3, 5},
                          {7, 9, 4, 3, 5},
                          {10, 10, 3, 3, 9},
                          // The bound (7) is 3 boxes too high: the search lowers its target.
                          {4, 9, 5, 1, 4},
                          {9, 4, 5, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " on " << c.L << " x " << c.W);
        EXPECT_EQ(BruteForce(c.L, c.W, c.a, c.b), c.boxes);
        EXPECT_EQ(ExactLayer(&p, c.L, c.W, c.a, c.b), c.boxes);
        EXPECT_EQ(Violations(&p), "");
        FreeProject(&p);
    }
    // Generated small containers, fixed seed.
    std::mt19937 rng(12);
    for (int k = 0; k < 60; k++) {
        int L = 4 + static_cast<int>(rng() % 8), W = 4 + static_cast<int>(rng() % 6);
        int a = 2 + static_cast<int>(rng() % 4), b = 1 + static_cast<int>(rng() % 4);
        SCOPED_TRACE(testing::Message() << a << " x " << b << " on " << L << " x " << W);
        EXPECT_EQ(ExactLayer(&p, L, W, a, b), BruteForce(L, W, a, b));
        EXPECT_EQ(Violations(&p), "");
        FreeProject(&p);
    }
}

TEST_F(PalletHomogen, ExactLayerWritesRealSizesWithoutOverlap) {
    // 400.5 wide boxes take 401 grid units: 6 fit, none overlapping.
    EXPECT_EQ(ExactLayer(&p, 1200, 800, 400.5, 300), 6);
    EXPECT_EQ(Violations(&p), "");
    for (unsigned i = 0; i < p.SolutionPartCount; i++) {
        const VoSolutionPart& s = p.SolutionParts[i];
        // Turned exactly when the 400.5 side lies along y.
        EXPECT_EQ(s.Turned != 0, s.YL == 400.5) << "box " << i;
    }
    FreeProject(&p);
    // A box larger than the pallet either way: an empty layer, no failure.
    EXPECT_EQ(ExactLayer(&p, 100, 100, 150, 120), 0);
}

// One layer of 97 x 53 boxes on 1500 x 1300: more than the exact search
// can finish within a few seconds.
void UnfinishedLayerProject(CurProject* p, int type, double timeLimit) {
    PalletSpec pal;
    pal.XL = 1500;
    pal.YL = 1300;
    pal.ZL = 0;
    pal.MaxHeight = 100;
    BoxSpec box;
    box.XL = 97;
    box.YL = 53;
    box.ZL = 100;
    MakeProject(p, pal, box, type, timeLimit);
}

// The seconds OptimizePallets takes (its status stays in the project).
double SecondsToLoad(CurProject* p) {
    auto start = std::chrono::steady_clock::now();
    OptimizePallets(p);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(PalletHomogen, ExactLayerStopsAtItsTimeLimit) {
    // Through the loader, a limit of 0.5 s is one whole second, not none.
    UnfinishedLayerProject(&p, VO_OPT_HOMOGEN_RECT_EXACT, 0.5);
    double seconds = SecondsToLoad(&p);
    ASSERT_EQ(p.Status, 0);
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(Violations(&p), "");
    // The search itself: ended by its limit of one second, with a layer.
    VoOptHomogenExact exact(1);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(exact.Optimize(&p), 0);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(exact.TimedOut);
    EXPECT_GE(seconds, 1.0);
    EXPECT_LT(seconds, 3.0);
    EXPECT_GT(exact.Result.PartsPerLayer, 0);
    EXPECT_EQ(Violations(&p), "");
}

TEST_F(PalletHomogen, ThreeDimensionalDriverSearchesWithTheProjectsTimeLimit) {
    // A layer the exact search cannot finish: with the project's limit of
    // one second it stops once two whole seconds have begun; with the
    // default of 3 it would run on to 4.
    UnfinishedLayerProject(&p, VO_OPT_3D_EXACT, 1);
    double seconds = SecondsToLoad(&p);
    ASSERT_EQ(p.Status, 0);
    EXPECT_GE(seconds, 2.0);  // ended by the limit, not by finishing
    EXPECT_LT(seconds, 3.5);
    EXPECT_EQ(p.OptType, VO_OPT_HOMOGEN_RECT_EXACT);
    EXPECT_DOUBLE_EQ(p.Settings.TimeLimit, 1);
    EXPECT_GT(BoxesOnPallet(&p), 0);
    EXPECT_EQ(Violations(&p), "");
}

// ---- the loader and the three-dimensional driver ----

TEST_F(PalletHomogen, LoaderFailsClearlyWithoutALoad) {
    struct Case {
        const char* name;
        PalletSpec pal;
        BoxSpec box;
        int type, status;
        int palletCount = 0;  // stored over the pallet's count when not 0
    };
    PalletSpec noHeight;
    noHeight.MaxHeight = 0;
    PalletSpec nanHeight;
    nanHeight.MaxHeight = NAN;
    BoxSpec tall;
    tall.ZL = 1700;
    BoxSpec wide;
    wide.XL = 1300;
    wide.YL = 900;
    BoxSpec negative;
    negative.ZL = -1;
    // 3 boxes a layer, 10^9 layers: more boxes than can be counted.
    PalletSpec narrow;
    narrow.XL = 3;
    narrow.YL = 1;
    narrow.ZL = 0;
    narrow.MaxHeight = 1000;
    BoxSpec thin;
    thin.XL = thin.YL = 1;
    thin.ZL = 1e-6;
    BoxSpec noCount;
    noCount.Count = -5;
    PalletSpec huge;
    huge.XL = 2e6;  // 1200 with an overhang of 1e6 on both sides, say
    PalletSpec endless;
    endless.YL = INFINITY;
    const Case cases[] = {
        {"box count below 0", {}, noCount, VO_OPT_HOMOGEN_RECT, VO_OPT_NO_PARTS},
        {"box count below 0, 3D", {}, noCount, VO_OPT_3D_EXACT, VO_OPT_NO_PARTS},
        {"pallet count below 0", {}, {}, VO_OPT_HOMOGEN_RECT, VO_OPT_NO_BASEPARTS, -3},
        {"footprint above 1e6", huge, {}, VO_OPT_HOMOGEN_RECT, 11},
        {"footprint not finite, 3D", endless, {}, VO_OPT_3D_FAST, 11},
        {"algorithm 7", {}, {}, VO_OPT_STRIPE, 1},
        {"MaxHeight 0", noHeight, {}, VO_OPT_HOMOGEN_RECT, 11},
        {"MaxHeight nan", nanHeight, {}, VO_OPT_HOMOGEN_RECT_EXACT, 11},
        {"taller than the load", {}, tall, VO_OPT_HOMOGEN_RECT, 11},
        {"wider than the pallet", {}, wide, VO_OPT_HOMOGEN_RECT, 11},
        {"negative height", {}, negative, VO_OPT_HOMOGEN_RECT, 11},
        {"3D without a load", noHeight, {}, VO_OPT_3D_FAST, 11},
        {"3D too tall", {}, tall, VO_OPT_3D_EXACT, 11},
        {"too many boxes", narrow, thin, VO_OPT_HOMOGEN_RECT, 11},
        {"too many boxes, exact", narrow, thin, VO_OPT_HOMOGEN_RECT_EXACT, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProject(&p, c.pal, c.box, c.type);
        if (c.palletCount != 0) p.BaseParts[0].Count = c.palletCount;
        EXPECT_EQ(OptimizePallets(&p), c.status);
        EXPECT_EQ(p.Status, c.status);
        EXPECT_EQ(p.SolutionPalletCount, 0u);
        EXPECT_EQ(p.SolutionLayoutCount, 0u);
        // No figure of a layer tried on the way is left as the result.
        EXPECT_EQ(p.BaseParts[0].Required, 0);
        EXPECT_EQ(p.Parts[0].Required, 0);
        EXPECT_EQ(p.MissingPartCount, 0);
        FreeProject(&p);
    }
}

TEST_F(PalletHomogen, AFailedLengthProgramLeavesNoHalfPallet) {
    // A sheet of the largest height there is: the load height and the sheet
    // overflow the program's length row, which no solver can take. The
    // project first holds the pallet of an ordinary sheet; the failed run
    // must not leave any of it, or of its own layers, behind (the
    // three-dimensional driver keeps the earlier pallet, as it keeps every
    // solution that no run of its own replaced).
    struct Case {
        int type;
        bool keepsEarlier;
    };
    const Case cases[] = {{VO_OPT_HOMOGEN_RECT, false}, {VO_OPT_HOMOGEN_RECT_EXACT, false}, {VO_OPT_3D_FAST, true}};
    const VoPrintFn savedPrint = PrintFn;
    PrintFn = RecordPrint;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        BoxSpec box;
        box.Weight = 2;
        PalletSpec pal;
        pal.Weight = 20;
        MakeProject(&p, pal, box, c.type);
        ASSERT_EQ(OptimizePallets(&p), 0);
        ASSERT_EQ(p.SolutionPalletCount, 1u);
        const unsigned layouts = p.SolutionLayoutCount, boxes = p.SolutionPartCount;
        const int required = p.Parts[0].Required;
        const double weight = p.TotalWeight;
        p.OptType = c.type;  // the driver names the layer type that won
        p.BaseParts[0].MaxHeight = 1e300;
        p.BaseParts[0].SheetHeight = DBL_MAX;
        RecordedText().clear();
        EXPECT_EQ(OptimizePallets(&p), VO_OPT_ERROR);
        EXPECT_EQ(p.Status, VO_OPT_ERROR);
        EXPECT_NE(RecordedText().find("The layer program failed\n"), std::string::npos) << RecordedText();
        if (c.keepsEarlier) {
            EXPECT_EQ(p.SolutionPalletCount, 1u);
            EXPECT_EQ(p.SolutionLayoutCount, layouts);
            EXPECT_EQ(p.SolutionPartCount, boxes);
            EXPECT_EQ(p.Parts[0].Required, required);
            EXPECT_DOUBLE_EQ(p.TotalWeight, weight);
        } else {
            EXPECT_EQ(p.SolutionPalletCount, 0u);
            EXPECT_EQ(p.SolutionLayoutCount, 0u);
            EXPECT_EQ(p.SolutionPartCount, 0u);
            EXPECT_EQ(p.SolutionCutCount, 0u);
            EXPECT_EQ(p.Parts[0].Required, 0);
            EXPECT_EQ(p.BaseParts[0].Required, 0);
            EXPECT_EQ(p.MissingPartCount, 0);
            EXPECT_EQ(p.UsedVolume, 0);
            EXPECT_EQ(p.VolumeUsage, 0);
            EXPECT_EQ(p.TotalWeight, 0);
        }
        FreeProject(&p);
    }
    PrintFn = savedPrint;
}

TEST_F(PalletHomogen, LoaderStacksTheOrientationsTheBoxAllows) {
    struct Case {
        const char* name;
        PalletSpec pal;
        BoxSpec box;
        int type;
        long long boxes;
        int layoutCount;  // layer entries
        int required;
    };
    BoxSpec upright;  // 400 x 300 x 500: 8 a layer, 3 layers in 1650
    BoxSpec order10 = upright;
    order10.Count = 10;
    BoxSpec order5 = upright;
    order5.Count = 5;
    BoxSpec flat = upright;
    flat.ZL = 0;  // a flat box is stacked upright only, one layer of the load height
    flat.Turn = BOX_TURNABLE_X | BOX_TURNABLE_Y;
    BoxSpec sides = upright;
    sides.Turn = BOX_TURNABLE_X | BOX_TURNABLE_Y;
    PalletSpec sheets;
    sheets.Sheet = 80;  // 3 x 500 + 2 x 80 = 1660 > 1650: 2 upright layers
    const Case cases[] = {
        {"upright only", {}, upright, VO_OPT_HOMOGEN_RECT, 24, 1, 24},
        {"exact upright", {}, upright, VO_OPT_HOMOGEN_RECT_EXACT, 24, 1, 24},
        {"an order of 10: a layer of 8 and one of 2", {}, order10, VO_OPT_HOMOGEN_RECT, 10, 2, 10},
        {"an order of 5 keeps one layer of 5", {}, order5, VO_OPT_HOMOGEN_RECT, 5, 1, 5},
        {"flat box", {}, flat, VO_OPT_HOMOGEN_RECT, 8, 1, 8},
        {"sheets between layers", sheets, upright, VO_OPT_HOMOGEN_RECT, 16, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProject(&p, c.pal, c.box, c.type);
        int boxes = -1;
        ASSERT_EQ(OptimizePalletHomogen(&p, &boxes), 0);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(BoxesOnPallet(&p), c.boxes);
        EXPECT_EQ(p.SolutionPallets[0].LayoutCount, c.layoutCount);
        EXPECT_EQ(p.Parts[0].Required, c.required);
        EXPECT_DOUBLE_EQ(p.Settings.TimeLimit, 3);  // 0 became the default
        EXPECT_EQ(Violations(&p), "");
        FreeProject(&p);
    }
    // On its sides the box gives more; layouts are numbered by index and
    // every box names its layer.
    sides.ZL = 600;  // upright: 2 layers of 8 and 450 left over
    MakeProject(&p, {}, sides, VO_OPT_HOMOGEN_RECT);
    ASSERT_EQ(OptimizePallets(&p), 0);
    EXPECT_GT(BoxesOnPallet(&p), 16);
    for (unsigned l = 0; l < p.SolutionLayoutCount; l++) EXPECT_EQ(p.SolutionLayouts[l].No, static_cast<int>(l));
    EXPECT_EQ(Violations(&p), "");
}

TEST_F(PalletHomogen, TheRestPalletsTopLayerStandsWhereTheLayerBelowCarriesIt) {
    // 294 x 474 boxes lie in two blocks, 6 a layer, carrying 720 x 768
    // without a gap; 3 boxes in one block on the whole footprint would span
    // 882: the top layer of an order of 15 is laid within the 720 x 768.
    PalletSpec pal;
    pal.MaxHeight = 1950;
    BoxSpec box;
    box.XL = 294;
    box.YL = 474;
    box.ZL = 332;
    box.Count = 15;
    MakeProject(&p, pal, box, VO_OPT_HOMOGEN_RECT);
    ASSERT_EQ(OptimizePallets(&p), 0);
    ASSERT_EQ(p.SolutionPalletCount, 1u);
    ASSERT_EQ(p.SolutionLayoutCount, 2u);
    const VoSolutionLayout& lower = p.SolutionLayouts[0];
    const VoSolutionLayout& top = p.SolutionLayouts[1];
    EXPECT_EQ(lower.LayoutCount * lower.PartCount + top.PartCount, 15);
    EXPECT_EQ(top.PartCount, 3);
    EXPECT_LE(top.OuterXL, lower.InnerXL);
    EXPECT_LE(top.OuterYL, lower.InnerYL);
    EXPECT_EQ(Violations(&p), "");
}

TEST_F(PalletHomogen, AnOrderBelowALayerIsLoadedAsOrderedByBothLayers) {
    // 3 x 2 boxes on 13 x 8, one layer high: the fast layer holds 16, the
    // exact one 17; neither may load more boxes than an order below that.
    struct Case {
        int type, count;
        long long boxes;  // on the first pallet record
        int required, pallets;
        long long rest;  // boxes of the rest pallet after full ones, 0: none
    };
    const Case cases[] = {
        {VO_OPT_HOMOGEN_RECT, 5, 5, 5, 1, 0},          {VO_OPT_HOMOGEN_RECT_EXACT, 5, 5, 5, 1, 0},
        {VO_OPT_HOMOGEN_RECT_EXACT, 16, 16, 16, 1, 0}, {VO_OPT_HOMOGEN_RECT_EXACT, 17, 17, 17, 1, 0},
        {VO_OPT_HOMOGEN_RECT_EXACT, 20, 17, 20, 1, 3}, {VO_OPT_3D_EXACT, 5, 5, 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << c.count);
        OneLayerProject(&p, 13, 8, 3, 2, c.type, c.count);
        ASSERT_EQ(OptimizePallets(&p), 0);
        ASSERT_EQ(p.SolutionPalletCount, c.rest > 0 ? 2u : 1u);
        EXPECT_EQ(BoxesOnPallet(&p), c.boxes);
        EXPECT_EQ(p.Parts[0].Required, c.required);
        EXPECT_EQ(p.SolutionPallets[0].Count, c.pallets);
        if (c.rest > 0) {
            const VoSolutionPallet& rest = p.SolutionPallets[1];
            EXPECT_EQ(rest.Count, 1);
            ASSERT_EQ(rest.LayoutCount, 1);
            EXPECT_EQ(p.SolutionLayouts[rest.LayoutNo].PartCount, c.rest);
        }
        EXPECT_EQ(Violations(&p), "");
        FreeProject(&p);
    }
}

TEST_F(PalletHomogen, ASquareFootprintOnItsSideStandsWithEitherFlag) {
    // 300 x 300 x 500: upright 3 layers of 8; on a side (300 x 500 x 300)
    // 5 layers of 6. The side about the width axis is skipped only when the
    // one about the length axis ran, since it would repeat that layer.
    struct Case {
        bool x, y;
        long long boxes;
    };
    const Case cases[] = {{false, false, 24}, {true, false, 30}, {false, true, 30}, {true, true, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "TurnableX " << c.x << " TurnableY " << c.y);
        BoxSpec box;
        box.XL = box.YL = 300;
        box.Turn = (c.x ? BOX_TURNABLE_X : 0) | (c.y ? BOX_TURNABLE_Y : 0);
        MakeProject(&p, {}, box, VO_OPT_HOMOGEN_RECT);
        ASSERT_EQ(OptimizePallets(&p), 0);
        EXPECT_EQ(BoxesOnPallet(&p), c.boxes);
        EXPECT_EQ(Violations(&p), "");
        FreeProject(&p);
    }
}

TEST_F(PalletHomogen, BeyondItsGridTheExactSearchLeavesTheFastLayer) {
    // A side above 10^6 units, or more than 4 million candidates: the exact
    // search refuses and the loader keeps the fast layer. A footprint above
    // 10^6 mm the loader itself refuses (status 11) before any layer.
    struct Case {
        double palXL, palYL, boxXL, boxYL;
        bool refused;
    };
    const Case cases[] = {{2000000, 1000, 100000, 500, true}, {100000, 100000, 997, 503, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.palXL << " x " << c.palYL);
        OneLayerProject(&p, c.palXL, c.palYL, c.boxXL, c.boxYL, VO_OPT_HOMOGEN_RECT);
        ASSERT_EQ(OptimizePallets(&p), c.refused ? VO_OPT_NO_SOLUTION : 0);
        const long long fast = BoxesOnPallet(&p);
        FreeProject(&p);
        OneLayerProject(&p, c.palXL, c.palYL, c.boxXL, c.boxYL, VO_OPT_HOMOGEN_RECT_EXACT);
        VoOptHomogenExact exact(1);
        EXPECT_EQ(exact.Optimize(&p), VO_OPT_ERROR);
        FreeProject(&p);
        OneLayerProject(&p, c.palXL, c.palYL, c.boxXL, c.boxYL, VO_OPT_HOMOGEN_RECT_EXACT);
        ASSERT_EQ(OptimizePallets(&p), c.refused ? VO_OPT_NO_SOLUTION : 0);
        EXPECT_EQ(fast > 0, !c.refused);
        EXPECT_EQ(BoxesOnPallet(&p), fast);
        EXPECT_EQ(Violations(&p), "");
        FreeProject(&p);
    }
}

TEST_F(PalletHomogen, ThreeDimensionalRunsNeedBothSideFlags) {
    struct Case {
        const char* name;
        PalletSpec pal;
        BoxSpec box;
        int type, typeAfter;
        long long boxes;
    };
    BoxSpec upright;
    BoxSpec sides = upright;
    sides.Turn = BOX_TURNABLE_X | BOX_TURNABLE_Y;
    BoxSpec oneSide = upright;
    oneSide.Turn = BOX_TURNABLE_X;
    PalletSpec low;
    low.ZL = 0;
    low.MaxHeight = 600;
    BoxSpec tallSides;
    tallSides.XL = 500;
    tallSides.YL = 300;
    tallSides.ZL = 700;
    tallSides.Turn = BOX_TURNABLE_X | BOX_TURNABLE_Y;
    const Case cases[] = {
        {"upright wins", {}, upright, VO_OPT_3D_FAST, VO_OPT_HOMOGEN_RECT, 24},
        {"exact upright wins", {}, upright, VO_OPT_3D_EXACT, VO_OPT_HOMOGEN_RECT_EXACT, 24},
        {"along the width", {}, sides, VO_OPT_3D_FAST, VO_OPT_3D_FAST, 25},
        {"along the length", low, tallSides, VO_OPT_3D_FAST, VO_OPT_3D_FAST, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProject(&p, c.pal, c.box, c.type);
        ASSERT_EQ(OptimizePallets(&p), 0);
        EXPECT_EQ(p.OptType, c.typeAfter);
        EXPECT_EQ(BoxesOnPallet(&p), c.boxes);
        ASSERT_EQ(p.SolutionPalletCount, 1u);
        EXPECT_EQ(p.Parts[0].Required, c.boxes);
        EXPECT_EQ(Violations(&p), "");
        if (c.typeAfter == c.type) {
            // One layout of boxes with heights on the deck, from x = y = 0.
            ASSERT_EQ(p.SolutionLayoutCount, 1u);
            double minX = 1e9, minY = 1e9, minZ = 1e9;
            for (unsigned i = 0; i < p.SolutionPartCount; i++) {
                minX = std::min(minX, p.SolutionParts[i].X);
                minY = std::min(minY, p.SolutionParts[i].Y);
                minZ = std::min(minZ, p.SolutionParts[i].Z);
            }
            EXPECT_EQ(minX, 0);
            EXPECT_EQ(minY, 0);
            EXPECT_EQ(minZ, c.pal.ZL);
        }
        FreeProject(&p);
    }
    // One side flag only: the runs on the sides would lay the box on the
    // side it may not take, so the upright run stands.
    MakeProject(&p, {}, oneSide, VO_OPT_3D_FAST);
    ASSERT_EQ(OptimizePallets(&p), 0);
    EXPECT_EQ(p.OptType, VO_OPT_HOMOGEN_RECT);
    EXPECT_EQ(Violations(&p), "");
    FreeProject(&p);
    // A box without height stands upright only, whatever its flags: on its
    // side it would take the layer's length as its size. Upright one fits
    // the deck; lengthwise four would.
    PalletSpec deck;
    deck.XL = 250;
    deck.YL = 500;
    deck.ZL = 0;
    deck.MaxHeight = 1000;
    BoxSpec flat;
    flat.XL = 250;
    flat.YL = 500;
    flat.ZL = 0;
    flat.Turn = BOX_TURNABLE_X | BOX_TURNABLE_Y;
    for (int type : {VO_OPT_3D_FAST, VO_OPT_3D_EXACT}) {
        SCOPED_TRACE(type);
        MakeProject(&p, deck, flat, type);
        ASSERT_EQ(OptimizePallets(&p), 0);
        EXPECT_EQ(p.OptType, type == VO_OPT_3D_FAST ? VO_OPT_HOMOGEN_RECT : VO_OPT_HOMOGEN_RECT_EXACT);
        EXPECT_EQ(BoxesOnPallet(&p), 1);
        for (unsigned i = 0; i < p.SolutionPartCount; i++) EXPECT_EQ(p.SolutionParts[i].ZL, 0) << "box " << i;
        EXPECT_EQ(Violations(&p), "");
        FreeProject(&p);
    }
}

// ---- the checker over generated pallets, and faulty pallets ----

TEST_F(PalletHomogen, GeneratedPalletsPassTheChecker) {
    std::mt19937 rng(7);
    auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * (rng() % 10000) / 10000.0; };
    const int types[] = {VO_OPT_HOMOGEN_RECT, VO_OPT_HOMOGEN_RECT_EXACT, VO_OPT_3D_FAST, VO_OPT_3D_EXACT};
    for (int k = 0; k < 24; k++) {
        int type = types[k % 4];
        PalletSpec pal;
        pal.XL = k % 2 ? 1200 : 1000;
        pal.YL = k % 3 ? 800 : 1200;
        pal.ZL = rng() % 2 ? 150 : 0;
        pal.MaxHeight = uniform(1000, 2000);
        pal.Sheet = rng() % 3 == 0 ? uniform(1, 10) : 0;
        pal.Margin = rng() % 3 == 0 ? 20 : 0;
        pal.Weight = 25;
        pal.Count = rng() % 4 == 0 ? 2 : 0;
        BoxSpec box;
        box.XL = uniform(200, 600);
        box.YL = uniform(200, 500);
        box.ZL = uniform(100, 600);
        if (k % 5 == 0) box.XL = std::floor(box.XL);
        box.Count = rng() % 2 ? static_cast<int>(rng() % 200) : 0;
        const bool sideX = rng() % 2;
        const bool sideY = rng() % 2;
        box.Turn = (sideX ? BOX_TURNABLE_X : 0) | (sideY ? BOX_TURNABLE_Y : 0);
        box.Weight = 1.5;
        box.Netto = 1.25;
        SCOPED_TRACE(testing::Message() << "case " << k << " type " << type << ": box " << box.XL << " x " << box.YL
                                        << " x " << box.ZL << " count " << box.Count);
        MakeProject(&p, pal, box, type, 1);
        ASSERT_EQ(OptimizePallets(&p), 0);
        EXPECT_EQ(JoinViolations(CheckPalletSolution(&p)), "");
        FreeProject(&p);
    }
}

TEST_F(PalletHomogen, CheckerRejectsFaultyPallets) {
    struct Fault {
        const char* name;
        std::function<void(CurProject*)> spoil;
        const char* expected;  // part of a violation text
    };
    const Fault faults[] = {
        {"box off the pallet", [](CurProject* q) { q->SolutionParts[0].X = 1000; }, "leaves the footprint"},
        {"boxes overlap",
         [](CurProject* q) {
             q->SolutionParts[1].X = q->SolutionParts[0].X + 10;
             q->SolutionParts[1].Y = q->SolutionParts[0].Y;
         },
         "overlap"},
        {"wrong size", [](CurProject* q) { q->SolutionParts[0].XL = 250; }, "no allowed way"},
        {"laid on a side it may not take",
         [](CurProject* q) { std::swap(q->SolutionParts[0].YL, q->SolutionParts[0].ZL); }, "no allowed way"},
        {"too many layers", [](CurProject* q) { q->SolutionLayouts[0].LayoutCount = 4; }, "load height"},
        {"pallet count", [](CurProject* q) { q->SolutionPallets[0].Count = 3; }, "pallets"},
        {"required", [](CurProject* q) { q->Parts[0].Required = 23; }, "Required"},
        {"usage", [](CurProject* q) { q->SolutionPallets[0].VolumeUsage = 80; }, "VolumeUsage"},
        {"weight", [](CurProject* q) { q->SolutionPallets[0].Weight = 1; }, "Weight"},
        {"layer range", [](CurProject* q) { q->SolutionLayouts[0].PartCount = 9; }, "outside"},
        {"pallet range", [](CurProject* q) { q->SolutionPallets[0].LayoutCount = 2; }, "outside"},
        {"layout number", [](CurProject* q) { q->SolutionParts[3].LayoutNo = 1; }, "layout number"},
        {"box type", [](CurProject* q) { q->SolutionParts[3].PartIndex = 1; }, "does not exist"},
        {"more boxes than ordered", [](CurProject* q) { q->Parts[0].Count = 5; }, "more than the order of 5"},
        {"a layer the order does not need", [](CurProject* q) { q->Parts[0].Count = 16; }, "above its Count 16"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        BoxSpec box;
        box.Weight = 2;
        MakeProject(&p, {}, box, VO_OPT_HOMOGEN_RECT);
        ASSERT_EQ(OptimizePallets(&p), 0);
        ASSERT_EQ(Violations(&p), "");
        f.spoil(&p);
        std::string v = Violations(&p);
        EXPECT_NE(v.find(f.expected), std::string::npos) << v;
        FreeProject(&p);
    }
    // Three dimensions: boxes must not share space and stay below MaxHeight.
    BoxSpec sides;
    sides.Turn = BOX_TURNABLE_X | BOX_TURNABLE_Y;
    MakeProject(&p, {}, sides, VO_OPT_3D_FAST);
    ASSERT_EQ(OptimizePallets(&p), 0);
    ASSERT_EQ(Violations(&p), "");
    VoSolutionPart saved = p.SolutionParts[1];
    p.SolutionParts[1].X = p.SolutionParts[0].X;
    p.SolutionParts[1].Y = p.SolutionParts[0].Y;
    p.SolutionParts[1].Z = p.SolutionParts[0].Z;
    EXPECT_NE(Violations(&p).find("overlap in space"), std::string::npos);
    p.SolutionParts[1] = saved;
    p.SolutionParts[1].Z = 1700;
    EXPECT_NE(Violations(&p).find("MaxHeight"), std::string::npos);
}

TEST_F(PalletHomogen, MultiBlockPatternsShareOneCapOverTheirBlocks) {
    struct Case {
        double palXL, palYL, boxXL, boxYL;
        int count, kind, boxes;
    };
    const Case cases[] = {
        {1200, 800, 310, 210, 10, 4, 10},
        {1200, 800, 310, 210, 5, 4, 5},
        {1200, 1000, 400, 300, 9, 3, 9},
        {1200, 1000, 400, 300, 7, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " count " << c.count);
        PalletSpec pal;
        pal.XL = c.palXL;
        pal.YL = c.palYL;
        BoxSpec box;
        box.XL = c.boxXL;
        box.YL = c.boxYL;
        box.ZL = 100;
        box.Count = c.count;
        MakeProject(&p, pal, box, VO_OPT_HOMOGEN_RECT);
        VoOptRectHomogen opt;
        opt.Project = &p;
        VoReserve(p.SolutionLayouts, &p.SolutionLayoutSize, 1);
        p.SolutionLayoutCount = 1;
        opt.CountOnly = true;
        int counted = c.kind == 4 ? CalcFourBlockPattern(&opt, &p.BaseParts[0], &p.Parts[0], &p.SolutionLayouts[0])
                                  : CalcTwoBlockPattern(&opt, &p.BaseParts[0], &p.Parts[0], &p.SolutionLayouts[0]);
        EXPECT_EQ(counted, c.boxes);
        opt.CountOnly = false;
        opt.PartsPerLayer = counted;
        EXPECT_EQ(WriteHomogenSolution(&opt, &p, c.kind), c.boxes);
        EXPECT_EQ(static_cast<int>(p.SolutionPartCount), c.boxes);
        p.SolutionLayouts[0].LayoutCount = 1;
        WritePalletSolution(&opt, &p, c.boxes, 1);
        EXPECT_EQ(Violations(&p), "");
        FreeProject(&p);
    }
}

TEST_F(PalletHomogen, LayerWritersGrowTheArraysTheyWriteInto) {
    BoxSpec box;
    box.XL = 300;
    box.YL = 200;
    box.ZL = 100;
    MakeProject(&p, {}, box, VO_OPT_HOMOGEN_RECT);
    VoOptRectHomogen opt;
    ASSERT_EQ(FindBestHomogenPatternOfProject(&opt, &p), 1);
    ASSERT_EQ(opt.PartsPerLayer, 16);
    ASSERT_EQ(p.SolutionLayoutSize, 1u);  // room for one layout only
    // The layer goes into a second entry, which the writer must make.
    EXPECT_EQ(WriteHomogenLayer(&opt, &p, 1), 16);
    ASSERT_EQ(p.SolutionLayoutCount, 2u);
    EXPECT_EQ(p.SolutionLayouts[1].PartCount, 16);
    EXPECT_EQ(p.SolutionLayouts[1].HomogenLayer, VO_HOMOGEN_LAYER_MARK);
    EXPECT_DOUBLE_EQ(p.SolutionLayouts[1].LayerHeight, 100);
    // Laid again in place at a slot beyond the array's end: it grows.
    p.SolutionLayouts[1].PartNo = static_cast<int>(p.SolutionPartSize) + 5;
    EXPECT_EQ(FillLayoutPattern(&opt, &p, 1, 1), 16);
    EXPECT_EQ(p.SolutionPartCount, p.SolutionLayouts[1].PartNo + 16u);
    EXPECT_FALSE(opt.UseSlot);
    const VoSolutionPart& last = p.SolutionParts[p.SolutionPartCount - 1];
    EXPECT_EQ(last.Type, VO_SP_PART);
    EXPECT_DOUBLE_EQ(last.X + last.XL, 1200);
}

TEST(ExactLayer, RasterWalkStopsForEveryStep) {
    struct Case {
        double length, width, step;
        int points;
    };
    const Case cases[] = {{10, 10, 5, 9}, {10, 0, 5, 0}, {0, 10, 5, 0}, {3, 3, 0.5, 1}, {2, 2, NAN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " x " << c.width << " step " << c.step);
        VoOptHomogenExact exact(0);
        testing::internal::CaptureStdout();
        EXPECT_EQ(exact.PrintRasterTest(0, c.length, 0, c.width, c.step), 1);
        std::string out = testing::internal::GetCapturedStdout();
        int lines = 0;
        for (size_t at = out.find("TEST XL"); at != std::string::npos; at = out.find("TEST XL", at + 1)) lines++;
        EXPECT_EQ(lines, c.points);
    }
}

TEST_F(PalletHomogen, DocumentCountsPalletsNotLayers) {
    BoxSpec box;
    box.Count = 100;  // 24 a pallet: 4 full pallets of 3 layers and one of 4 boxes
    MakeProject(&p, {}, box, VO_OPT_HOMOGEN_RECT);
    ASSERT_EQ(OptimizePallets(&p), 0);
    ASSERT_EQ(p.SolutionPalletCount, 2u);
    ASSERT_EQ(p.SolutionPallets[0].Count, 4);
    ASSERT_EQ(p.SolutionLayouts[0].LayoutCount, 3);
    RecordingCanvas canvas;
    canvas.Project = &p;
    ASSERT_EQ(canvas.PrintSummary(0), 1);
    std::vector<std::string> cells = canvas.Matching("Cell");
    auto header = std::find(cells.begin(), cells.end(), "Cell 'QTY' bold");
    ASSERT_NE(header, cells.end());
    ASSERT_GT(cells.end() - header, 9);
    EXPECT_EQ(header[8], "Cell '5'");
    // The boxes of each pallet record, no average over them.
    for (auto [label, boxes] : {std::pair{"Parts per Pallet 1", "24"}, std::pair{"Parts per Pallet 2", "4"}}) {
        auto at = std::find(cells.begin(), cells.end(), std::string("Cell '") + label + "' bold");
        ASSERT_NE(at, cells.end()) << label;
        EXPECT_EQ(at[1], std::string("Cell '") + boxes + "'") << label;
    }
}

}  // namespace
