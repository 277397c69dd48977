// The recorded regression orders run with the default algorithm (12, bar
// orders 13) through RunProject, the way a project read from a file runs:
// every solution is sound, every order whose recorded verdict the cutters
// reach keeps reaching it, and the orders they fall short of stay at least
// as good as the figures below (how those figures follow from the cutters is
// written in bench/README.md, "Recorded orders").
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RegressionOrders.h"
#include "SolutionChecker.h"
#include "app/Globals.h"
#include "app/RunProject.h"
#include "project/RunState.h"

namespace {

int Quiet(const char*, ...) { return 0; }

// Orders whose recorded verdict is out of the cutters' reach, with what they
// reach: at most this many panels, at least this usage, and no part missing
// except where the order says otherwise.
struct ShortOrder {
    long long panels;
    double usage;
};
const std::map<std::string, ShortOrder> kShort = {
    {"TestK3", {48, 74.67}},
    {"TestK4", {128, 84.71}},
    {"TestLengthOpt2", {320, 93.13}},
    {"TestLk1", {19, 94.39}},
    // The area of these orders alone needs more panels than recorded (228
    // and 14 against 2 and 11).
    {"TestCompressedParts5", {267, 85.51}},
    {"TestOneLayoutPCB12long", {16, 83.45}},
    // Expects eleven parts left out by an automatic mode no cutter has.
    {"TestOneLayoutAutoDecrease", {15, 67.83}},
};

TEST(RecordedOrders, DefaultAlgorithm) {
    PrintFn = Quiet;
    for (const RegressionOrder& order : RegressionOrders()) {
        SCOPED_TRACE(order.Name);
        CurProject p;
        BuildRegressionOrder(order, order.Bars ? 13 : 12, &p);
        RunProject(&p);
        EXPECT_EQ(p.Status, 0);
        EXPECT_EQ(JoinViolations(CheckSolution(&p)), "");
        const OrderResult r = JudgeRegressionOrder(order, &p);
        auto s = kShort.find(order.Name);
        if (s == kShort.end()) {
            EXPECT_TRUE(r.Passed) << r.Panels << " panels, " << r.Missing << " missing, usage " << r.Usage;
        } else {
            EXPECT_FALSE(r.Passed) << "now meets its recorded verdict: move it out of the short list";
            EXPECT_EQ(r.Missing, 0);
            EXPECT_LE(r.Panels, s->second.panels);
            EXPECT_GE(r.Usage, s->second.usage - 0.005);
        }
        FreeProject(&p);
    }
}

// The verdict kinds on one order each: the panel limit is inclusive, a
// missing part fails a usage verdict whatever the usage, and the usage alone
// verdict ignores missing parts.
TEST(RecordedOrders, Verdicts) {
    struct Case {
        const char* order;
        long long panels;  // one layout cut this often
        int missing;
        double partArea, baseArea;
        bool passed;
    };
    const Case cases[] = {
        {"TestLengthOpt2", 317, 0, 1, 1, true},   {"TestLengthOpt2", 318, 0, 1, 1, false},
        {"TestLengthOpt2", 300, 1, 1, 1, false},  {"TestMultiBase", 1, 5, 1, 1, true},
        {"TestMultiBase", 1, 0, 1, 1, false},     {"TestLk1", 18, 0, 9637, 10000, true},
        {"TestLk1", 18, 0, 9636, 10000, false},   {"TestLk1", 18, 1, 9900, 10000, false},
        {"TestLk2", 291, 108, 9781, 10000, true}, {"TestLk2", 291, 0, 9780, 10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " " + std::to_string(c.panels) + " " + std::to_string(c.missing));
        const RegressionOrder* order = FindRegressionOrder(c.order);
        ASSERT_NE(order, nullptr);
        CurProject p;
        ClearProject(&p);
        VoSolutionLayout layout{};
        layout.LayoutCount = static_cast<int>(c.panels);
        p.SolutionLayouts = &layout;
        p.SolutionLayoutCount = 1;
        p.MissingPartCount = c.missing;
        p.PartArea = c.partArea;
        p.BasePartArea = c.baseArea;
        EXPECT_EQ(JudgeRegressionOrder(*order, &p).Passed, c.passed);
    }
}

}  // namespace
