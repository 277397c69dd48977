// The dynamic programs of the length program "lenopt" and the stripe program
// "areaopt" against GLPK on generated programs, and the tie rule of the
// length program on small cases.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "opt/LinearPrograms.h"
#include "opt/OneRowDp.h"

namespace {

struct Program {
    double length;
    double saw;
    std::vector<VoStripeItem> items;
};

VoStripe AsStripe(Program& p, bool alongXL) {
    VoStripe s{};
    s.XL = alongXL ? p.length : 50;
    s.YL = alongXL ? 50 : p.length;
    s.Items = p.items.data();
    s.ItemCount = s.ItemSize = static_cast<int>(p.items.size());
    return s;
}

// A random program: lengths whole or with one or two decimals, saw widths 0,
// 4 and 4.2, lower and upper counts.
Program Generate(std::mt19937& rng) {
    Program p;
    std::uniform_int_distribution<int> kind(0, 2), n(1, 7), len(20, 900), count(0, 6), coin(0, 3);
    const int decimals = kind(rng);
    const double step = decimals == 0 ? 1 : decimals == 1 ? 0.1 : 0.01;
    p.length = 1000 + len(rng) * 3;
    p.saw = coin(rng) == 0 ? 0 : coin(rng) == 1 ? 4.2 : 4;
    const int items = n(rng);
    for (int j = 0; j < items; j++) {
        VoStripeItem it{};
        it.PartIndex = j;
        it.XL = std::round(len(rng) / step) * step + (decimals ? step * coin(rng) : 0);
        it.YL = 10 + len(rng) % 200 + (decimals == 2 ? 0.25 : 0);
        it.MaxCount = coin(rng) == 0 ? 0 : count(rng) + 1;
        it.MinCount = coin(rng) == 0 ? 1 : 0;
        if (it.MaxCount > 0 && it.MinCount > it.MaxCount) it.MinCount = it.MaxCount;
        p.items.push_back(it);
    }
    return p;
}

double Filled(const Program& p) {
    double v = 0;
    for (const VoStripeItem& it : p.items) v += it.Count * (it.XL + p.saw);
    return v;
}

std::string Describe(const Program& p) {
    std::string s = "length " + std::to_string(p.length) + " saw " + std::to_string(p.saw) + ":";
    for (const VoStripeItem& it : p.items)
        s += " [" + std::to_string(it.XL) + " x " + std::to_string(it.YL) + " min " + std::to_string(it.MinCount) +
             " max " + std::to_string(it.MaxCount) + "]";
    return s;
}

TEST(OneRowPrograms, DynamicProgramReachesTheOptimumOfGlpk) {
    std::mt19937 rng(20270101);
    for (int round = 0; round < 300; round++) {
        Program p = Generate(rng);
        SCOPED_TRACE(Describe(p));
        Program q = p;
        VoStripe a = AsStripe(p, true), b = AsStripe(q, true);
        VoProgramStats stats;
        const double ra = LenOpt(&a, p.saw, 1, {false, &stats});
        const double rb = LenOpt(&b, q.saw, 1, {true, nullptr});
        EXPECT_EQ(stats.DynamicProgram, 1);
        EXPECT_EQ(stats.Glpk, 0);
        // The same filled length (several fills may reach it), feasible.
        EXPECT_NEAR(Filled(p), Filled(q), 1e-6 * std::max(1.0, Filled(q)));
        EXPECT_EQ(ra > 0, rb > 0);
        EXPECT_LE(Filled(p), p.length + p.saw + 1e-6);
        for (const VoStripeItem& it : p.items) {
            if (it.MaxCount > 0) {
                EXPECT_LE(it.Count, it.MaxCount);
            }
            if (it.MinCount > 0 && rb > 0) {
                EXPECT_GE(it.Count, it.MinCount);
            }
            if (it.MinCount == 0 && it.MaxCount == 0) {
                EXPECT_EQ(it.Count, 0);
            }
        }
    }
}

// A stripe program: the items of Generate, some parts in both orientations
// sharing their count (the turned copy follows the upright one).
Program WithPairs(std::mt19937& rng) {
    Program p = Generate(rng);
    std::uniform_int_distribution<int> coin(0, 2);
    std::vector<VoStripeItem> items;
    for (VoStripeItem it : p.items) {
        if (it.MaxCount == 0) it.MaxCount = 1 + coin(rng);
        items.push_back(it);
        if (coin(rng) == 0) {
            VoStripeItem turned = it;
            std::swap(turned.XL, turned.YL);
            turned.Turned = 1;
            turned.MinCount = 0;
            items.back().Paired = turned.Paired = 1;
            items.push_back(turned);
        }
    }
    p.items = items;
    return p;
}

double AreaValue(const Program& p) {
    double v = 0;
    for (const VoStripeItem& it : p.items) v += it.Count * (it.XL + p.saw) * it.YL;
    return v;
}

TEST(OneRowPrograms, StripeProgramReachesTheOptimumOfGlpk) {
    std::mt19937 rng(424242);
    int unique = 0;
    for (int round = 0; round < 200; round++) {
        Program p = WithPairs(rng);
        SCOPED_TRACE(Describe(p));
        Program q = p;
        VoStripe b = AsStripe(q, true);
        AreaOpt(&b, q.saw, 1, {true, nullptr});
        std::vector<VoOneRowItem> row;
        for (size_t j = 0; j < p.items.size(); j++) {
            const VoStripeItem& it = p.items[j];
            VoOneRowItem r{it.XL + p.saw, it.MinCount > 0 ? it.MinCount : 0, it.MaxCount > 0 ? it.MaxCount : -1,
                           it.MinCount == 0 && it.MaxCount == 0};
            r.Width = it.YL;
            if (it.Paired && !it.Turned) {
                r.Partner = static_cast<int>(j) + 1;
                r.Shared = it.MaxCount;
            }
            row.push_back(r);
            if (r.Partner >= 0) {
                const VoStripeItem& t = p.items[++j];
                VoOneRowItem s{t.XL + p.saw, t.MinCount > 0 ? t.MinCount : 0, t.MaxCount > 0 ? t.MaxCount : -1,
                               t.MinCount == 0 && t.MaxCount == 0};
                s.Width = t.YL;
                row.push_back(s);
            }
        }
        std::vector<int> counts;
        bool only = false;
        const VoDpResult r = SolveStripeFill(row, p.length + p.saw, counts, &only);
        ASSERT_NE(r, VoDpResult::NotApplicable);
        if (r == VoDpResult::Infeasible) {
            EXPECT_EQ(AreaValue(q), 0);
            continue;
        }
        for (size_t j = 0; j < p.items.size(); j++) p.items[j].Count = counts[j];
        EXPECT_NEAR(AreaValue(p), AreaValue(q), 1e-6 * std::max(1.0, AreaValue(q)));
        // A fill that is the only best one is the one GLPK finds.
        if (only) {
            unique++;
            for (size_t j = 0; j < p.items.size(); j++) EXPECT_EQ(p.items[j].Count, q.items[j].Count) << "item " << j;
        }
        double used = 0;
        for (size_t j = 0; j < p.items.size(); j++) {
            const VoStripeItem& it = p.items[j];
            used += it.Count * (it.XL + p.saw);
            if (it.MaxCount > 0) {
                EXPECT_LE(it.Count, it.MaxCount);
            }
            if (it.Paired && !it.Turned) {
                EXPECT_LE(it.Count + p.items[j + 1].Count, it.MaxCount);
            }
        }
        EXPECT_LE(used, p.length + p.saw + 1e-6);
    }
    // Most generated programs have one best fill.
    EXPECT_GT(unique, 60);
}

// Among equal fills the most pieces of the last item, then of the one before.
TEST(OneRowPrograms, TieRuleDecidesTheLastItemFirst) {
    struct Case {
        const char* name;
        double length, saw;
        std::vector<double> lengths;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"the last item fills alone", 1000, 0, {250, 500, 200}, {0, 0, 5}},
        {"the last item as often as a fill allows", 1000, 0, {100, 300}, {1, 3}},
        {"short last", 1000, 0, {300, 200}, {0, 5}},
        {"long last", 1000, 0, {200, 300}, {2, 2}},
        {"kerf counted per piece", 1000, 4, {496, 246}, {0, 4}},
        {"equal lengths: the last", 600, 0, {300, 300}, {0, 2}},
        {"the last cannot fill: the one before", 1000, 0, {250, 500, 700}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p{c.length, c.saw, {}};
        for (double l : c.lengths) {
            VoStripeItem it{};
            it.XL = l;
            it.YL = 10;
            it.MaxCount = 10;
            p.items.push_back(it);
        }
        VoStripe s = AsStripe(p, true);
        LenOpt(&s, c.saw, 1);
        for (size_t j = 0; j < c.expected.size(); j++) EXPECT_EQ(p.items[j].Count, c.expected[j]) << "item " << j;
    }
}

// The second tie rule of the stacking: the items with a lower bound take the
// most pieces first, then the others from the first.
TEST(OneRowPrograms, TieRuleWithTheBoundedItemFirst) {
    struct Case {
        const char* name;
        double length;
        std::vector<double> lengths;
        std::vector<int> lower;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"the bounded item fills alone", 1000, {500, 200, 300}, {1, 0, 0}, {2, 0, 0}},
        {"then the first item", 1100, {100, 300, 200}, {0, 1, 0}, {2, 3, 0}},
        {"as often as a longest fill allows", 1100, {400, 350}, {0, 1}, {1, 2}},
        {"no bound: from the first", 1000, {200, 300, 500}, {0, 0, 0}, {5, 0, 0}},
        {"two bounded: the first of them", 1200, {100, 300, 200}, {0, 1, 1}, {1, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p{c.length, 0, {}};
        for (size_t j = 0; j < c.lengths.size(); j++) {
            VoStripeItem it{};
            it.XL = c.lengths[j];
            it.YL = 10;
            it.MinCount = c.lower[j];
            it.MaxCount = 10;
            p.items.push_back(it);
        }
        VoStripe s = AsStripe(p, true);
        VoProgramOptions options;
        options.BoundFirst = true;
        EXPECT_EQ(LenOpt(&s, 0, 1, options), c.length);
        for (size_t j = 0; j < c.expected.size(); j++) EXPECT_EQ(p.items[j].Count, c.expected[j]) << "item " << j;
    }
}

// Lengths off every decimal grid, or a table too large, go to GLPK.
// Many equal square parts, each in both orientations, and one part 150 long:
// the best fill (five squares and six of the short part) is found by the
// exact table, but is one of very many, so GLPK chooses among them; proving
// its choice optimal on such a symmetric program outlasts its time limit.
TEST(OneRowPrograms, StripeOfManyEqualPartsGetsItsBestFillQuickly) {
    std::vector<VoStripeItem> items;
    auto pair = [&](double xl, double yl, int part) {
        VoStripeItem it{};
        it.PartIndex = part;
        it.XL = xl;
        it.YL = yl;
        it.MaxCount = 16;
        it.Paired = 1;
        items.push_back(it);
        std::swap(it.XL, it.YL);
        it.Turned = 1;
        items.push_back(it);
    };
    pair(150, 160, 0);
    for (int part = 1; part <= 8; part++) pair(160, 160, part);
    VoStripe stripe{};
    stripe.XL = 1700;
    stripe.YL = 160;
    stripe.Items = items.data();
    stripe.ItemCount = stripe.ItemSize = static_cast<int>(items.size());
    const auto start = std::chrono::steady_clock::now();
    const double area = AreaOpt(&stripe, 0, 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(area, 5 * 160 * 160 + 6 * 150 * 160);
    double length = 0;
    for (const VoStripeItem& it : items) length += it.Count * it.XL;
    EXPECT_LE(length, 1700);
    EXPECT_LT(seconds, 5.0);
}

TEST(OneRowPrograms, OffTheGridGoesToGlpk) {
    std::vector<VoOneRowItem> items = {{1.0 / 3, 0, -1, false}};
    std::vector<int> counts;
    EXPECT_EQ(SolveLengthFill(items, 10, counts), VoDpResult::NotApplicable);
    items = {{1, 0, -1, false}};
    EXPECT_EQ(SolveLengthFill(items, 1e9, counts), VoDpResult::NotApplicable);
    EXPECT_EQ(SolveLengthFill(items, 10.5, counts), VoDpResult::Solved);
    EXPECT_EQ(counts[0], 10);
    items = {{3, 4, 6, false}};
    EXPECT_EQ(SolveLengthFill(items, 10, counts), VoDpResult::Infeasible);
}

}  // namespace
