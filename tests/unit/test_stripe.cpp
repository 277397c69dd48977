// The linear programs, the stripe heuristic on hand-made orders, and the
// solution checker over generated projects.
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectGenerator.h"
#include "ScratchDir.h"
#include "SolutionChecker.h"
#include "app/Globals.h"
#include "opt/LinearPrograms.h"
#include "opt/OptDispatch.h"
#include "opt/StripeHeuristic.h"

namespace {

VoStripeItem Item(double xl, double yl, int maxCount = 0, int minCount = 0) {
    VoStripeItem it{};
    it.XL = xl;
    it.YL = yl;
    it.MaxCount = maxCount;
    it.MinCount = minCount;
    return it;
}

double RunLenOpt(double length, double saw, std::vector<VoStripeItem>& items, std::vector<int>* counts = nullptr,
                 bool alongXL = true) {
    VoStripe s{};
    s.XL = alongXL ? length : 10;
    s.YL = alongXL ? 10 : length;
    s.Items = items.data();
    s.ItemCount = s.ItemSize = static_cast<int>(items.size());
    double r = LenOpt(&s, saw, alongXL);
    if (counts) {
        counts->clear();
        for (const VoStripeItem& it : items) counts->push_back(it.Count);
    }
    return r;
}

TEST(LinearPrograms, LenOptTable) {
    struct Case {
        double length, saw;
        std::vector<VoStripeItem> items;
        double result;
        std::vector<int> counts;
    } cases[] = {
        // 4 x 250 = 1000 <= 1004; no saw width after the last column.
        {1000, 4, {Item(246, 0, 5)}, 984, {4}},
        {1000, 4, {Item(246, 0, 2)}, 492, {2}},
        // 304 + 7 x 100 = 1004 is the only exact fill; one saw width for the first column.
        {1000, 4, {Item(300, 0, 10), Item(96, 0, 10)}, 300 + 7 * 96 + 4, {1, 7}},
        // A lower bound forces the smaller item. The saw width of a first
        // column counts even when no later column is used.
        {1000, 4, {Item(600, 0, 5), Item(500, 0, 5)}, 604, {1, 0}},
        {1000, 4, {Item(600, 0, 5), Item(500, 0, 5, 1)}, 500, {0, 1}},
        // An item without bounds stays at 0.
        {1000, 0, {Item(100, 0, 0)}, 0, {0}},
        // Nothing fits.
        {100, 4, {Item(246, 0, 5)}, 0, {0}},
        {0, 4, {Item(246, 0, 5)}, 0, {0}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - std::data(cases)));
        std::vector<int> counts;
        EXPECT_DOUBLE_EQ(RunLenOpt(c.length, c.saw, c.items, &counts), c.result) << c.length << " " << c.items[0].XL;
        EXPECT_EQ(counts, c.counts);
    }
    std::vector<VoStripeItem> along{{Item(0, 246, 5)}};
    EXPECT_DOUBLE_EQ(RunLenOpt(1000, 4, along, nullptr, false), 984);
    EXPECT_EQ(LenOpt(nullptr, 4, 1), -1);
    VoStripe empty{};
    empty.XL = 1000;
    EXPECT_EQ(LenOptXL(&empty, 4), 0);
}

TEST(LinearPrograms, SolverErrorComesBackAsFailure) {
    // A length that is not a number trips an assertion inside GLPK: the call
    // answers a failure with no counts, and the next call works as before.
    std::vector<VoStripeItem> items = {Item(std::nan(""), 0, 3), Item(100, 0, 3)};
    std::vector<int> counts;
    EXPECT_EQ(RunLenOpt(1000, 4, items, &counts), VO_LP_FAILED);
    EXPECT_EQ(counts, (std::vector<int>{0, 0}));
    VoStripe s{1000, 500, 0, items.data(), 2, 2};
    EXPECT_EQ(AreaOptHorizontal(&s, std::nan("")), VO_LP_FAILED);
    std::vector<VoStripeItem> fine{{Item(246, 0, 5)}};
    EXPECT_DOUBLE_EQ(RunLenOpt(1000, 4, fine, &counts), 984);
    EXPECT_EQ(counts, (std::vector<int>{4}));
}

TEST(LinearPrograms, AreaOptPairedItemsShareTheirLimit) {
    // A stripe 2000 long, 500 wide; one part in both orientations, 3 pieces left.
    std::vector<VoStripeItem> items = {Item(400, 500, 3), Item(450, 480, 3)};
    items[0].Paired = items[1].Paired = 1;
    items[0].PartIndex = items[1].PartIndex = 0;
    VoStripe s{2000, 500, 0, items.data(), 2, 2};
    double area = AreaOptHorizontal(&s, 4);
    EXPECT_LE(items[0].Count + items[1].Count, 3);
    EXPECT_EQ(items[0].Count + items[1].Count, 3);
    EXPECT_DOUBLE_EQ(area, items[0].Count * 400.0 * 500 + items[1].Count * 450.0 * 480);
    // Unpaired, the same items fill the stripe further.
    items[0].Paired = items[1].Paired = 0;
    AreaOptHorizontal(&s, 4);
    EXPECT_EQ(items[0].Count + items[1].Count, 4);
    // Vertical stripes measure along YL.
    std::vector<VoStripeItem> v = {Item(500, 400, 9)};
    VoStripe sv{500, 2000, 0, v.data(), 1, 1};
    EXPECT_DOUBLE_EQ(AreaOptVertical(&sv, 4), 4 * 400.0 * 500);
    EXPECT_EQ(AreaOpt(nullptr, 0, 1), -1);
}

TEST(LinearPrograms, PalletLengthOpt) {
    VoLayerCandidate c[2] = {};
    c[0].Length = 300;
    c[0].PartsPerLayer = 10;
    c[1].Length = 200;
    c[1].PartsPerLayer = 6;
    c[0].Count = c[1].Count = 7;
    VoLayerProblem none{0, c, 2};
    EXPECT_EQ(VoPalletLengthOpt(&none, 0), 0);
    EXPECT_EQ(c[0].Count, 7);  // untouched
    VoLayerProblem p{1000, c, 2};
    EXPECT_DOUBLE_EQ(VoPalletLengthOpt(&p, 0), 1000);
    EXPECT_EQ(c[0].Count, 2);
    EXPECT_EQ(c[1].Count, 2);
    EXPECT_EQ(VoPalletLengthOpt(nullptr, 0), -1);
}

TEST(LinearPrograms, PalletLengthOptBeyondTheNumberRangeFails) {
    // Load height plus sheet, or layer height plus sheet, past the largest
    // number: GLPK would call such a program solved with no layer; it is a
    // failure with no counts, and the next call works as before.
    struct Case {
        double load, sheet, layer;
    };
    const Case cases[] = {{1.5e308, 1e308, 1e308}, {1e308, DBL_MAX, 1e308}, {1000, DBL_MAX, DBL_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.load << " " << c.sheet << " " << c.layer);
        VoLayerCandidate cand{};
        cand.Length = c.layer;
        cand.PartsPerLayer = 4;
        cand.Count = 7;
        VoLayerProblem problem{c.load, &cand, 1};
        EXPECT_EQ(VoPalletLengthOpt(&problem, c.sheet), VO_LP_FAILED);
        EXPECT_EQ(cand.Count, 0);
    }
    // The same row in the length program, solved by the library: it would
    // answer that nothing fits.
    std::vector<VoStripeItem> items{{Item(1e308, 0, 5)}};
    VoStripe s{1.5e308, 10, 0, items.data(), 1, 1};
    VoProgramOptions glpk;
    glpk.GlpkOnly = true;
    EXPECT_EQ(LenOpt(&s, 1e308, 1, glpk), VO_LP_FAILED);
    VoLayerCandidate fine{};
    fine.Length = 500;
    fine.PartsPerLayer = 8;
    VoLayerProblem ok{1650, &fine, 1};
    EXPECT_DOUBLE_EQ(VoPalletLengthOpt(&ok, 80), 1000);  // 3 x 500 + 2 sheets is 1660
    EXPECT_EQ(fine.Count, 2);
}

struct Runner {
    CurProject p;
    Runner() {
        ClearProject(&p);
        p.OptMode = VO_MODE_CUT;
        p.OptType = VO_OPT_STRIPE;
    }
    ~Runner() { FreeProject(&p); }
    void Part(int count, double xl, double yl, bool turnable = false, const char* mat = "M") {
        AddPartValues(&p, count, xl, yl, 19, turnable ? 1 : 0, mat);
    }
    int Run() {
        int status = RunStripeOptimizer(&p);
        std::vector<std::string> v = CheckSolution(&p);
        EXPECT_TRUE(v.empty()) << JoinViolations(v);
        return status;
    }
    long long Layouts() const {
        long long n = 0;
        for (unsigned i = 0; i < p.SolutionLayoutCount; i++) n += p.SolutionLayouts[i].LayoutCount;
        return n;
    }
};

TEST(StripeHeuristic, StripeMembershipRule) {
    struct Case {
        double xl, yl;
        bool turnable, exact;
        int items;
        bool paired;
    } cases[] = {
        {300, 700, false, false, 1, false},                                     // the stripe's own width
        {300, 600, false, false, 1, false},                                     // 600 / 700 >= 0.8
        {300, 500, false, false, 0, false},                                     // 500 / 700 < 0.8
        {300, 600, false, true, 0, false},                                      // exact stripes take only their width
        {5000, 700, false, true, 1, false},                                     // exact: whatever its length
        {5000, 700, false, false, 0, false}, {700, 650, true, false, 2, true},  // both orientations, sharing one limit
        {800, 300, true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - std::data(cases)));
        VoPart part{};
        part.XL = c.xl;
        part.YL = c.yl;
        part.Turnable = c.turnable;
        part.RemainingCount = 3;
        VoOptHeuristic opt;
        opt.CurParts = &part;
        opt.CurPartCount = 1;
        VoStripe s{2000, 700, 0, nullptr, 0, 0};
        EXPECT_EQ(CollectStripeItems(&opt, &s, true, c.exact), c.items) << c.xl << "x" << c.yl;
        for (int k = 0; k < s.ItemCount; k++) {
            EXPECT_EQ(s.Items[k].Paired, c.paired);
            EXPECT_EQ(s.Items[k].MaxCount, 3);
        }
        std::free(s.Items);
    }
}

TEST(StripeHeuristic, RestsAndOffcuts) {
    struct Case {
        bool ranges;
        double x, y, xl, yl;
        int added, type;
    } cases[] = {
        {false, 0, 0, 700, 300, 1, VO_SP_REST},    // the part fits
        {false, 0, 0, 300, 700, 1, VO_SP_REST},    // turned
        {false, 0, 0, 300, 200, 1, VO_SP_OFFCUT},  // nothing fits
        {false, 0, 0, 0, 200, 0, 0},
        {false, 0, 0, 200, 0, 0, 0},  // no rest without area on a panel
        {true, 0, 0, 500, 400, 1, VO_SP_REST},
        {true, 0, 0, 400, 500, 1, VO_SP_REST},
        {true, 0, 0, 450, 300, 1, VO_SP_OFFCUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - std::data(cases)));
        Runner r;
        VoPart part{};
        part.XL = 600;
        part.YL = 250;
        part.Turnable = 1;
        VoOptHeuristic opt;
        opt.Project = &r.p;
        opt.CurParts = &part;
        opt.CurPartCount = 1;
        opt.BaseYL = 1000;
        r.p.Settings.RestRangesGiven = c.ranges;
        r.p.Settings.RestRangeXL = 500;
        r.p.Settings.RestRangeYL = 400;
        EXPECT_EQ(AddRestPart(&opt, c.x, c.y, c.xl, c.yl), c.added) << c.xl << "x" << c.yl;
        if (c.added) {
            EXPECT_EQ(r.p.SolutionParts[0].Type, c.type) << c.xl << "x" << c.yl;
            EXPECT_EQ(r.p.SolutionParts[0].PartIndex, -1);
        }
    }
    Runner r;
    VoOptHeuristic opt;
    opt.Project = &r.p;
    opt.BaseYL = 1000;
    VoSolutionPart rect{};
    rect.X = 100;
    rect.XL = 1000;
    rect.YL = 500;
    AddRestOfRect(&opt, &rect, 300, 0, true);
    AddRestOfRect(&opt, &rect, 0, 500, false);  // nothing beside a full width
    ASSERT_EQ(r.p.SolutionPartCount, 1u);
    EXPECT_EQ(r.p.SolutionParts[0].X, 400);
    EXPECT_EQ(r.p.SolutionParts[0].XL, 700);
    EXPECT_EQ(r.p.SolutionParts[0].YL, 500);
}

TEST(StripeHeuristic, LogAppendsToTheLogFile) {
    ScratchDir scratch("log");
    const std::string path = scratch.Path("VoOpt.log");
    ASSERT_NE(scratch.Write("VoOpt.log", ""), "");
    VO_COPY(LogFileName, path.c_str());
    VoOptHeuristic opt;
    CreateLogFile = false;
    opt.Log("not logged %d\n", 1);
    CreateLogFile = true;
    opt.Log("first %d\n", 2);
    opt.Log("second %s\n", "line");
    EXPECT_EQ(ScratchDir::Read(path), "first 2\nsecond line\n");
}

TEST(StripeHeuristic, LimitedStockAndGroups) {
    Runner r;
    AddBasePartValues(&r.p, 2, 1000, 1000, 19, "M");
    r.Part(5, 1000, 1000);
    EXPECT_EQ(r.Run(), 0);
    ASSERT_EQ(r.p.SolutionLayoutCount, 1u);
    EXPECT_EQ(r.p.SolutionLayouts[0].LayoutCount, 2);
    EXPECT_EQ(r.p.MissingPartCount, 3);
    EXPECT_EQ(r.p.BaseParts[0].Required, 2);

    Runner two;  // a second base part of the group takes the rest
    AddBasePartValues(&two.p, 2, 1000, 1000, 19, "M");
    AddBasePartValues(&two.p, 1, 1200, 1000, 19, "M");
    two.Part(5, 1000, 1000);
    two.Run();
    EXPECT_EQ(two.Layouts(), 3);
    EXPECT_EQ(two.p.MissingPartCount, 2);
}

TEST(StripeHeuristic, FirstCutDirection) {
    struct Case {
        double xl, yl;
        int angle;
        int stripeCutHorizontal;
    } cases[] = {
        {2800, 2070, 0, 0},  // XL > YL: vertical stripes
        {2070, 2800, 0, 1},
        {2800, 2070, 1, 1},
        {2800, 2070, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - std::data(cases)));
        Runner r;
        r.p.Settings.FirstCutDirectionAngle = c.angle;
        r.p.Settings.SawLimits.SawWidth = 4;
        AddBasePartValues(&r.p, 0, c.xl, c.yl, 19, "M");
        r.Part(3, 500, 400);
        r.Run();
        ASSERT_GE(r.p.SolutionCutCount, 1u);
        // The cut along the first stripe runs the full length of the panel side.
        double full = c.stripeCutHorizontal ? c.xl : c.yl;
        bool found = false;
        for (unsigned i = 0; i < r.p.SolutionCutCount; i++) {
            const VoSolutionCut& cut = r.p.SolutionCuts[i];
            if (cut.Length == full) {
                found = true;
                EXPECT_EQ(cut.Horizontal, c.stripeCutHorizontal) << c.xl << " " << c.angle;
            }
        }
        EXPECT_TRUE(found) << c.xl << " " << c.angle;
        EXPECT_EQ(r.p.MissingPartCount, 0);
    }
}

TEST(StripeHeuristic, BarsAndRests) {
    Runner r;
    r.p.Settings.SawLimits.SawWidth = 5;
    AddBasePartValues(&r.p, 0, 6000, 0, 19, "M");
    r.Part(5, 1000, 0);
    r.Part(2, 2500, 0);
    r.Part(1, 7000, 0);  // longer than the bar
    EXPECT_EQ(r.Run(), 0);
    EXPECT_EQ(r.p.MissingPartCount, 1);
    EXPECT_GE(r.p.SolutionLayoutCount, 1u);
    for (unsigned i = 0; i < r.p.SolutionLayoutCount; i++) EXPECT_DOUBLE_EQ(r.p.SolutionLayouts[i].BasePartArea, 6000);
    double produced = 0;
    for (unsigned i = 0; i < r.p.PartCount; i++) produced += r.p.Parts[i].Required * r.p.Parts[i].XL;
    EXPECT_DOUBLE_EQ(r.p.PartArea, produced);

    // A part a saw width narrower than its stripe leaves no rest of zero width.
    Runner z;
    z.p.Settings.SawLimits.SawWidth = 2;
    AddBasePartValues(&z.p, 0, 2000, 1000, 19, "M");
    z.Part(1, 600, 600);
    z.Part(1, 500, 598);
    z.Run();
    EXPECT_EQ(z.p.MissingPartCount, 0);
}

TEST(StripeHeuristic, PartOfNegativeWidthIsNeverPlacedNorLeaked) {
    // Bar projects check only lengths, so a part of negative width reaches
    // the cutter: it stays missing and its stripe is not lost (the leak
    // checker of the sanitizer build sees every stripe).
    Runner r;
    r.p.Settings.SawLimits.SawWidth = 10;
    AddBasePartValues(&r.p, 2, 6000, 0, 19, "M");
    r.Part(4, 1000, -5);
    r.Part(3, 1500, 0);
    EXPECT_EQ(r.Run(), 0);
    EXPECT_EQ(r.p.MissingPartCount, 4);
    for (unsigned i = 0; i < r.p.SolutionPartCount; i++) EXPECT_GE(r.p.SolutionParts[i].YL, 0);
}

TEST(StripeHeuristic, GrainBoundTwinOfATurnablePartIsNeverTurned) {
    // The panel is too narrow for 600 x 400 upright: only the turnable part
    // fits (turned); its grain-bound twin of the same size stays missing.
    Runner r;
    AddBasePartValues(&r.p, 0, 450, 2000, 19, "M");
    r.Part(1, 600, 400, true);
    r.Part(1, 600, 400, false);
    EXPECT_EQ(r.Run(), 0);
    EXPECT_EQ(r.p.MissingPartCount, 1);
    for (unsigned i = 0; i < r.p.PartCount; i++) EXPECT_EQ(r.p.Parts[i].Required, r.p.Parts[i].Turnable ? 1 : 0);
}

TEST(StripeHeuristic, BarPiecesOfRepeatedLengthsAreQuick) {
    // Few lengths shared by many part types (other thicknesses of the same
    // key, turnable or not): no exact fill of the bars exists, and a program
    // with a column per part type searched through all their permutations
    // (tens of seconds).
    Runner r;
    r.p.Settings.SawLimits.SawWidth = 3;
    AddBasePartValues(&r.p, 2, 5800, 0, 19.3, "M");
    AddBasePartValues(&r.p, 2, 4900, 0, 19, "M");
    const struct {
        int count;
        double xl, zl;
        bool turnable;
    } parts[] = {{12, 450, 19, false},   {12, 750, 19.6, false}, {6, 350, 19.6, true},  {7, 350, 19.3, true},
                 {8, 350, 19.6, true},   {12, 400, 19.6, false}, {6, 350, 19.6, false}, {1, 750, 19.6, true},
                 {6, 450, 19.3, true},   {11, 450, 19, false},   {5, 350, 19, true},    {2, 350, 19.6, true},
                 {5, 400, 19.3, false},  {1, 400, 19.6, true},   {9, 350, 19.6, true},  {11, 450, 19.6, false},
                 {11, 350, 19.3, false}, {3, 750, 19, true},     {4, 350, 19.3, false}};
    for (const auto& q : parts) AddPartValues(&r.p, q.count, q.xl, 0, q.zl, q.turnable, "M");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(r.Run(), 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.Layouts(), 4);
    EXPECT_GT(r.p.MissingPartCount, 0);
    EXPECT_LT(seconds, 5.0);  // a few milliseconds now
}

TEST(StripeHeuristic, NegativeSawWidthLetsNoPiecesOverlap) {
    for (bool bars : {false, true}) {
        Runner r;
        r.p.Settings.SawLimits.SawWidth = -5;
        AddBasePartValues(&r.p, 1, 2000, bars ? 0 : 1000, 19, "M");
        r.Part(2, 600, bars ? 0 : 300);
        r.Part(3, 500, bars ? 0 : 400);
        EXPECT_EQ(r.Run(), 0);  // the checker finds no overlap
        EXPECT_GE(r.Layouts(), 1);
    }
}

TEST(StripeHeuristic, CountsNearTheIntegerLimit) {
    Runner r;
    AddBasePartValues(&r.p, 0, 1000, 1000, 19, "M");  // unlimited
    r.Part(2000000000, 100, 100);
    r.Part(2000000000, 100, 100);  // equal, but the sum would pass the integer range
    r.Part(2147483647, 200, 100);
    EXPECT_EQ(r.Run(), 0);
    EXPECT_GT(r.Layouts(), 20000000);
    EXPECT_EQ(r.p.PartCount, 3u);
    long long ordered = 0, produced = 0;
    for (unsigned i = 0; i < r.p.PartCount; i++) {
        ordered += r.p.Parts[i].Count;
        produced += r.p.Parts[i].Required;
    }
    EXPECT_EQ(produced, ordered);
    EXPECT_EQ(r.p.MissingPartCount, 0);
    EXPECT_GT(r.p.BasePartArea, 1e13);
}

TEST(StripeHeuristic, RunTwiceOnTheSameProject) {
    GeneratedProjectSpec spec;
    spec.Seed = 7;
    spec.PartTypes = 12;
    spec.MaxCount = 4;
    Runner r;
    GenerateProject(&r.p, spec);
    // Equal parts, so that compression and its undoing take part.
    r.Part(2, 300, 200, true, "M0");
    r.Part(3, 200, 300, true, "M0");
    r.p.Parts[r.p.PartCount - 1].ZL = r.p.Parts[r.p.PartCount - 2].ZL = 16;
    r.Run();
    int missing = r.p.MissingPartCount;
    double usage = r.p.Usage;
    ClearSolution(&r.p);
    for (unsigned i = 0; i < r.p.PartCount; i++) r.p.Parts[i].RemainingCount = r.p.Parts[i].Count;
    r.Run();
    EXPECT_EQ(r.p.MissingPartCount, missing);
    EXPECT_DOUBLE_EQ(r.p.Usage, usage);
}

TEST(StripeHeuristic, GeneratedProjectsPassTheChecker) {
    struct Family {
        bool bars, limited;
        int materials, thicknesses, baseSizes, depth, angle, turnable;
        double saw;
        int seeds;
        int sizePool = 0;
    } families[] = {
        {false, false, 1, 1, 1, 3, 0, 50, 4, 8},
        {false, false, 2, 2, 2, 3, 1, 0, 3.2, 6},
        {false, true, 2, 1, 2, 3, 2, 100, 4, 6},
        {false, false, 1, 2, 1, 1, 0, 50, 0, 6},
        {false, true, 1, 1, 3, 1, 1, 30, 5, 4},
        {true, false, 1, 1, 1, 3, 0, 0, 4, 6},
        {true, true, 2, 2, 2, 3, 0, 50, 3, 6},
        // Repeated sizes: equal parts are merged and given back.
        {false, false, 1, 1, 1, 3, 0, 50, 4, 6, 4},
        {false, true, 2, 1, 2, 3, 1, 50, 3, 6, 3},
    };
    unsigned seed = 100;
    for (const Family& f : families) {
        for (int k = 0; k < f.seeds; k++) {
            GeneratedProjectSpec spec;
            spec.Seed = ++seed;
            spec.Bars = f.bars;
            spec.LimitedStock = f.limited;
            spec.Materials = f.materials;
            spec.Thicknesses = f.thicknesses;
            spec.BaseSizes = f.baseSizes;
            spec.MaxCutDepth = f.depth;
            spec.FirstCutDirectionAngle = f.angle;
            spec.TurnablePercent = f.turnable;
            spec.SawWidth = f.saw;
            spec.PartTypes = 5 + static_cast<int>(seed % 20);
            spec.Oversize = k % 2 == 1;
            spec.SizePool = f.sizePool;
            Runner r;
            GenerateProject(&r.p, spec);
            int ordered = 0;
            for (unsigned i = 0; i < r.p.PartCount; i++) ordered += r.p.Parts[i].Count;
            int status = r.Run();
            EXPECT_TRUE(status == 0 || status == VO_OPT_NO_PARTS) << "seed " << seed << " status " << status;
            int produced = 0;
            for (unsigned i = 0; i < r.p.PartCount; i++) {
                const VoPart& q = r.p.Parts[i];
                produced += q.Required;
                // With unlimited stock only parts that fit nowhere stay missing.
                if (!f.limited && q.Required < q.Count) {
                    EXPECT_FALSE(FitsSomeBasePart(&r.p, q)) << "seed " << seed << " part " << i;
                }
            }
            EXPECT_EQ(produced + r.p.MissingPartCount, ordered) << "seed " << seed;
        }
    }
}

TEST(StripeHeuristic, HundredPartTypesIsFast) {
    GeneratedProjectSpec spec;
    spec.Seed = 42;
    spec.PartTypes = 100;
    Runner r;
    GenerateProject(&r.p, spec);
    auto start = std::chrono::steady_clock::now();
    r.Run();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.p.MissingPartCount, 0);
    // Generous even under the sanitizers; the benchmark records the real figure.
    EXPECT_LT(seconds, 20.0);
}

}  // namespace
