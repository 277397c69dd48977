// The stripe heuristic on odd orders: every one ends, and what it writes is
// sound.
#include <gtest/gtest.h>

#include "SolutionChecker.h"
#include "opt/OptDispatch.h"

namespace {

TEST(StripeHeuristic, OddOrdersEndSoundly) {
    struct Case {
        const char* name;
        double baseXL, baseYL;
        int baseCount;
        double saw;
        double partXL, partYL;
        int count;
        int depth;
    } cases[] = {
        {"part larger than the panel", 1000, 500, 0, 4, 1200, 100, 3, 3},
        {"saw wider than the parts", 1000, 500, 0, 300, 100, 100, 5, 3},
        {"part as large as the panel", 1000, 500, 2, 4, 1000, 500, 5, 3},
        {"tiny parts", 100, 100, 1, 0.5, 0.25, 0.25, 2000, 3},
        {"fractional sizes", 1000.3, 700.7, 0, 3.3, 233.1, 99.9, 40, 1},
        {"panel as a strip", 5000, 10, 0, 2, 400, 10, 30, 3},
        {"bar shorter than a part", 100, 0, 0, 4, 150, 0, 3, 3},
        {"bar with saw wider than it", 100, 0, 0, 200, 50, 0, 3, 3},
    };
    for (const Case& c : cases) {
        CurProject p;
        ClearProject(&p);
        p.OptMode = VO_MODE_CUT;
        p.OptType = VO_OPT_STRIPE;
        p.Settings.SawLimits.SawWidth = c.saw;
        p.Settings.MaxCutDepth = c.depth;
        AddBasePartValues(&p, c.baseCount, c.baseXL, c.baseYL, 19, "M");
        AddPartValues(&p, c.count, c.partXL, c.partYL, 19, 1, "M");
        AddPartValues(&p, c.count, c.partXL / 2, c.partYL, 19, 0, "M");
        EXPECT_EQ(RunStripeOptimizer(&p), 0) << c.name;
        std::vector<std::string> v = CheckSolution(&p);
        EXPECT_TRUE(v.empty()) << c.name << "\n" << JoinViolations(v);
        FreeProject(&p);
    }
}

}  // namespace
