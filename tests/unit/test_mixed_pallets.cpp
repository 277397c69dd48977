// Mixed pallets: layers of boxes of one height, stacked onto pallets of one
// type; filters; box types that cannot be loaded; the best pallet type; the
// stable search.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "BoxSpec.h"
#include "PalletChecker.h"
#include "RecordPrint.h"
#include "pallet/LayerTable.h"
#include "pallet/MixedPallets.h"
#include "pallet/PalletLoading.h"
#include "platform/Output.h"
#include "project/PalletLayers.h"

namespace {

class MixedPallets : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearProject(&p);
        p.OptMode = VO_MODE_PALLET;
        p.OptType = VO_OPT_HOMOGEN_RECT;
        p.Settings.TimeLimit = 1;
        RecordedText().clear();
        PrintFn = RecordPrint;
    }
    void TearDown() override { FreeProject(&p); }

    void Pallet(double xl, double yl, double zl, double maxHeight, int count = 0, double sheet = 0) {
        VoPart pallet{};
        pallet.Count = count;
        pallet.XL = xl;
        pallet.YL = yl;
        pallet.ZL = zl;
        pallet.MaxHeight = maxHeight;
        pallet.SheetHeight = sheet;
        AddBasePart(&p, &pallet, false);
    }
    void Boxes(const std::vector<BoxSpec>& boxes) {
        for (BoxSpec b : boxes) {
            b.Turn = BOX_TURNABLE;
            AddBoxType(&p, b);
        }
    }
    // The base case of two box types: 25 boxes 400 x 300 x 250 and 10 boxes
    // 600 x 400 x 200 on an unlimited pallet 1200 x 800 x 150 of height 1800.
    void BaseCase() {
        Pallet(1200, 800, 150, 1800);
        Boxes({{25, 400, 300, 250}, {10, 600, 400, 200}});
    }
    int Run() { return OptimizePallets(&p); }
    int RequiredOf(double zl) const {
        for (unsigned i = 0; i < p.PartCount; i++)
            if (p.Parts[i].ZL == zl) return p.Parts[i].Required;
        return -1;
    }
    // Usages of the first pallet's layer entries, bottom up.
    std::vector<double> LayerUsages() const {
        std::vector<double> u;
        const VoSolutionPallet& pl = p.SolutionPallets[0];
        for (int l = pl.LayoutNo; l < pl.LayoutNo + pl.LayoutCount; l++) u.push_back(p.SolutionLayouts[l].Usage);
        return u;
    }
    bool Printed(const std::string& text) const { return RecordedText().find(text) != std::string::npos; }
    std::string Violations() const {
        std::string all;
        for (const std::string& v : CheckPalletSolution(&p)) all += v + "\n";
        return all;
    }

    CurProject p;
};

TEST_F(MixedPallets, BaseCaseGivesOnePalletOfFourLayerKinds) {
    BaseCase();
    ASSERT_EQ(Run(), 0) << RecordedText();
    EXPECT_TRUE(Printed("2DMixedOpt: ZL=250.00")) << RecordedText();
    ASSERT_EQ(p.SolutionPalletCount, 1u);
    // The lower boxes form the first group: their full layers, then the
    // full layers of the higher ones, then the two rest layers (2 of the 10
    // lower boxes, 1 of the 25 higher ones) in the same order; every layer
    // stands on the one below.
    struct Layer {
        int count;
        double height;
        int boxes;
    } const layers[] = {{2, 200, 4}, {3, 250, 8}, {1, 200, 2}, {1, 250, 1}};
    ASSERT_EQ(p.SolutionLayoutCount, 4u);
    for (unsigned l = 0; l < 4; l++) {
        const VoSolutionLayout& x = p.SolutionLayouts[l];
        EXPECT_EQ(x.LayoutCount, layers[l].count) << "layer " << l;
        EXPECT_EQ(x.LayerHeight, layers[l].height) << "layer " << l;
        EXPECT_EQ(x.PartCount, layers[l].boxes) << "layer " << l;
        for (int k = x.PartNo; k < x.PartNo + x.PartCount; k++)
            EXPECT_EQ(p.SolutionParts[k].ZL, layers[l].height) << "layer " << l;
        EXPECT_FALSE(LayerLeftUnstable(&p, l)) << "layer " << l;
    }
    EXPECT_EQ(p.SolutionPallets[0].Count, 1);
    std::vector<double> usages = LayerUsages();
    ASSERT_EQ(usages.size(), 4u);
    const double expected[] = {100, 100, 50, 12.5};
    for (int i = 0; i < 4; i++) EXPECT_NEAR(usages[i], expected[i], 1e-9) << "layer " << i;
    EXPECT_NEAR(PalletLoadHeight(&p, 0) - 150, 1600, 1e-9);
    EXPECT_EQ(RequiredOf(250), 25);
    EXPECT_EQ(RequiredOf(200), 10);
    EXPECT_EQ(p.BaseParts[0].Required, 1);
    EXPECT_TRUE(Printed("Volume Usage: 77.65 %")) << RecordedText();
    EXPECT_NEAR(p.VolumeUsage, 77.6515, 1e-4);
    EXPECT_EQ(p.MissingPartCount, 0);
    EXPECT_EQ(Violations(), "");
    // Every box belongs to one layer entry of its own.
    for (unsigned l = 0; l < p.SolutionLayoutCount; l++)
        for (int k = p.SolutionLayouts[l].PartNo; k < p.SolutionLayouts[l].PartNo + p.SolutionLayouts[l].PartCount; k++)
            EXPECT_EQ(p.SolutionParts[k].LayoutNo, static_cast<int>(l));
}

TEST_F(MixedPallets, ThreeDimensionalTypesLoadSeveralBoxTypesInLayers) {
    for (int type : {VO_OPT_3D_FAST, VO_OPT_3D_EXACT}) {
        SCOPED_TRACE(type);
        FreeProject(&p);
        SetUp();
        BaseCase();
        p.OptType = type;
        ASSERT_EQ(Run(), 0) << RecordedText();
        ASSERT_EQ(p.SolutionPalletCount, 1u);
        EXPECT_EQ(p.SolutionPallets[0].LayoutCount, 4);
        EXPECT_EQ(p.MissingPartCount, 0);
        EXPECT_EQ(Violations(), "");
    }
}

TEST_F(MixedPallets, Filters) {
    struct Case {
        const char* name;
        double minVolume, minLayout;
        int status;
        const char* message;
        int requiredUpper;
        double volumeUsage;
    } cases[] = {
        {"volume filter drops the only pallet", 80, 0, VO_OPT_NO_SOLUTION, "pallet filtered : Volume Usage: 77.65 %", 0,
         0},
        {"layout filter drops the layer of one box", 0, 50, 0, "Layout filtered: 12.50", 24, 75.76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeProject(&p);
        SetUp();
        BaseCase();
        p.Settings.FilterMinVolumeUsage = c.minVolume;
        p.Settings.FilterMinLayoutUsage = c.minLayout;
        EXPECT_EQ(Run(), c.status);
        EXPECT_TRUE(Printed(c.message)) << RecordedText();
        EXPECT_EQ(RequiredOf(250), c.requiredUpper);
        EXPECT_NEAR(p.VolumeUsage, c.volumeUsage, 0.005);
        EXPECT_EQ(Violations(), "");
        if (c.status != 0) {
            EXPECT_EQ(p.SolutionPalletCount, 0u) << "no stale pallet record";
        }
    }
}

TEST_F(MixedPallets, TallBoxesAloneAndBoxesWithoutAWidth) {
    Pallet(1200, 800, 150, 1800);
    Boxes({{4, 600, 400, 1000}, {5, 300, 0, 200}});
    ASSERT_EQ(Run(), 0) << RecordedText();
    EXPECT_EQ(RequiredOf(1000), 4) << "a box of 1000 fits the load height of 1650";
    EXPECT_EQ(RequiredOf(200), 0);
    EXPECT_TRUE(Printed("is left out")) << RecordedText();
    EXPECT_EQ(p.MissingPartCount, 5);
    EXPECT_EQ(Violations(), "");
}

TEST_F(MixedPallets, CountsBelowZeroAreNoOrderAndNoStock) {
    // A box type of a count below 0 is left out, not loaded as if unlimited.
    BaseCase();
    p.Parts[1].Count = -5;  // as a record may hold it
    ASSERT_EQ(Run(), 0) << RecordedText();
    EXPECT_TRUE(Printed("has the count -5: left out")) << RecordedText();
    EXPECT_EQ(RequiredOf(200), 0);
    EXPECT_EQ(RequiredOf(250), 25);
    EXPECT_EQ(Violations(), "");
    // A pallet type of a count below 0 is no stock.
    FreeProject(&p);
    SetUp();
    BaseCase();
    p.BaseParts[0].Count = -3;
    EXPECT_EQ(Run(), VO_OPT_NO_BASEPARTS);
    EXPECT_TRUE(Printed("the pallet type has the count -3: no pallet to load")) << RecordedText();
    EXPECT_EQ(p.SolutionPalletCount, 0u);
}

TEST_F(MixedPallets, BestPalletType) {
    const std::vector<BoxSpec> small = {{16, 400, 300, 250}, {6, 600, 300, 200}};
    // 150 boxes of each: 5 to 6 pallets; one pallet of Count 1 is fuller
    // than the last of them but leaves most of the order behind.
    const std::vector<BoxSpec> large = {{150, 400, 300, 250}, {150, 600, 400, 200}};
    struct Case {
        const char* name;
        double secondXL, secondYL;
        int firstCount, secondCount;  // as stored; 0: no limit
        std::vector<BoxSpec> boxes;
        int chosen;
        int newBestLines;
    } cases[] = {
        {"two equal types keep the first", 1200, 800, 0, 0, small, 0, 1},
        {"a pallet the boxes fill better wins", 1200, 600, 0, 0, small, 1, 2},
        {"the type that loads the order beats a fuller one of Count 1", 1200, 800, 0, 1, large, 0, 1},
        {"the same with the limited type first", 1200, 800, 1, 0, large, 1, 2},
        {"a type of a count below 0 is left out", 1200, 800, -3, 0, small, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeProject(&p);
        SetUp();
        Pallet(1200, 800, 150, 1800, c.firstCount);
        Pallet(c.secondXL, c.secondYL, 150, 1800, c.secondCount);
        p.BaseParts[0].Count = c.firstCount;  // below 0 as a record may hold it
        Boxes(c.boxes);
        ASSERT_EQ(Run(), 0) << RecordedText();
        int lines = 0;
        for (size_t at = RecordedText().find("=> new best"); at != std::string::npos;
             at = RecordedText().find("=> new best", at + 1))
            lines++;
        EXPECT_EQ(lines, c.newBestLines) << RecordedText();
        ASSERT_GT(p.SolutionPalletCount, 0u);
        for (unsigned q = 0; q < p.SolutionPalletCount; q++) EXPECT_EQ(p.SolutionPallets[q].BasePartNo, c.chosen);
        for (unsigned l = 0; l < p.SolutionLayoutCount; l++) EXPECT_EQ(p.SolutionLayouts[l].BasePartNo, c.chosen);
        EXPECT_GT(p.BaseParts[c.chosen].Required, 0);
        EXPECT_EQ(p.MissingPartCount, 0);
        EXPECT_EQ(Violations(), "");
        if (c.firstCount < 0) {
            EXPECT_TRUE(Printed("pallet type 0: count -3 is not a count: left out")) << RecordedText();
        }
    }
}

TEST_F(MixedPallets, GeneratedOrdersPassTheChecker) {
    // Fixed seeds; fractional sizes, shared heights, sheets, limited and
    // unlimited pallets, one to three pallet types.
    for (unsigned seed = 1; seed <= 24; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        FreeProject(&p);
        SetUp();
        std::mt19937 rng(seed);
        auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int pallets = pick(1, 3);
        for (int i = 0; i < pallets; i++)
            Pallet(pick(0, 1) ? 1200 : 1000, pick(0, 1) ? 800 : 1200, 150, uniform(1200, 2200), pick(0, 2),
                   pick(0, 1) ? 5 : 0);
        const double heights[] = {150, 200, 250.5, 300};
        std::vector<BoxSpec> boxes;
        const int types = pick(2, 6);
        for (int i = 0; i < types; i++)
            boxes.push_back({pick(1, 30), std::round(uniform(100, 600) * 2) / 2, std::round(uniform(100, 500) * 2) / 2,
                             heights[pick(0, 3)]});
        Boxes(boxes);
        p.OptType = pick(0, 3) == 0 ? VO_OPT_2D_MIXED_DISABLE_HOMOGEN : VO_OPT_HOMOGEN_RECT;
        int status = Run();
        EXPECT_TRUE(status == 0 || status == VO_OPT_NO_SOLUTION) << status << RecordedText();
        EXPECT_EQ(Violations(), "");
    }
}

TEST_F(MixedPallets, StableSearchWithoutPalletsOnlyNamesItself) {
    Boxes({{10, 400, 300, 250}});
    testing::internal::CaptureStdout();
    EXPECT_EQ(Opt2DMixedStable(&p), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(RecordedText(), "2DMixedOptStable:\n");
    EXPECT_EQ(out, "");
}

TEST_F(MixedPallets, StableSearchEndsOnManyBoxTypes) {
    Pallet(1200, 800, 150, 1800);
    std::vector<BoxSpec> boxes;
    for (int i = 0; i < 250; i++) boxes.push_back({3 + i % 7, 100.0 + i % 13 * 20, 100.0 + i % 11 * 15, 100.0 + i % 5});
    Boxes(boxes);
    p.Settings.TimeLimit = 1;
    EXPECT_EQ(Opt2DMixedStable(&p), 1);
    // The search loads nothing itself: every box is still missing.
    EXPECT_EQ(p.SolutionPalletCount, 0u);
    long ordered = 0;
    for (const BoxSpec& b : boxes) ordered += b.Count;
    EXPECT_EQ(p.MissingPartCount, ordered);
    for (unsigned i = 0; i < p.PartCount; i++) EXPECT_EQ(p.Parts[i].Required, 0) << i;
    const std::string out = RecordedText();
    EXPECT_TRUE(out.find("backtrack exit") != std::string::npos || out.find("search stopped") != std::string::npos)
        << out.substr(0, 2000);
    EXPECT_TRUE(Printed("pallets created")) << RecordedText();
}

}  // namespace
