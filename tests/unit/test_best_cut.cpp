// The best-of-both driver, and both guillotine entry points over generated
// projects checked by the solution checker.
#include <gtest/gtest.h>

#include <string>

#include "GuillotineCheck.h"
#include "ProjectGenerator.h"
#include "SolutionChecker.h"
#include "app/Globals.h"
#include "opt/BestCut.h"
#include "opt/OptDispatch.h"
#include "project/Project.h"

namespace {

int Quiet(const char*, ...) { return 0; }

struct BestCutProject : ::testing::Test {
    CurProject project;
    void SetUp() override {
        PrintFn = Quiet;
        ClearProject(&project);
        project.OptMode = VO_MODE_CUT;
        project.OptType = VO_OPT_BEST;
        project.Settings.TimeLimit = 1;
        project.Settings.SawLimits.SawWidth = 4;
    }
    void TearDown() override { FreeProject(&project); }
    void Kitchen() {
        AddBasePartValues(&project, 5, 2800, 2070, 19, "Birch");
        AddPartValues(&project, 4, 720, 560, 19, 1, "Birch");
        AddPartValues(&project, 6, 564, 560, 19, 1, "Birch");
        AddPartValues(&project, 2, 1200, 400, 19, 0, "Birch");
        AddPartValues(&project, 8, 396, 150, 19, 1, "Birch");
    }
};

TEST(BestCutChoice, Table) {
    struct Figures {
        double missing, base, offcut;
    };
    struct Case {
        const char* name;
        Figures bub, stripe;
        bool keepsBub;
        const char* reason;
    };
    const Case cases[] = {
        {"less missing area", {0, 900, 90}, {10, 100, 10}, true, "BUB missing area is less"},
        {"more missing area", {10, 100, 10}, {0, 900, 90}, false, ""},
        {"less base area", {5, 100, 90}, {5, 200, 10}, true, "BUB: total baseparts are less"},
        {"more base area", {5, 200, 10}, {5, 100, 90}, false, ""},
        {"less offcut area", {5, 100, 10}, {5, 100, 20}, true, "BUB: total offcut area is less"},
        {"more offcut area", {5, 100, 20}, {5, 100, 10}, false, ""},
        {"a full tie keeps stripe", {5, 100, 10}, {5, 100, 10}, false, ""},
    };
    for (const Case& c : cases) {
        CurProject bub, stripe;
        ClearProject(&bub);
        ClearProject(&stripe);
        bub.MissingPartArea = c.bub.missing;
        bub.BasePartArea = c.bub.base;
        bub.OffCutArea = c.bub.offcut;
        stripe.MissingPartArea = c.stripe.missing;
        stripe.BasePartArea = c.stripe.base;
        stripe.OffCutArea = c.stripe.offcut;
        const char* reason = nullptr;
        EXPECT_EQ(BestCutKeepsBranchAndBound(bub, stripe, &reason), c.keepsBub) << c.name;
        EXPECT_STREQ(reason, c.reason) << c.name;
    }
}

bool CancelAtHalf(int done, int total) { return done == 50 && total == 100; }
int halfCalls = 0;
bool CountHalf(int done, int total) {
    if (done == 50 && total == 100) halfCalls++;
    return false;
}

TEST_F(BestCutProject, CancelAtHalfKeepsTheBranchAndBoundSolution) {
    Kitchen();
    project.UsedOptType = 0;
    ProgressFn = CancelAtHalf;
    EXPECT_EQ(RunBestCut(&project), VO_OPT_ABORTED);
    EXPECT_EQ(project.UsedOptType, 0);
    EXPECT_EQ(project.OptType, VO_OPT_BEST);
    ASSERT_GT(project.SolutionLayoutCount, 0u);
    EXPECT_EQ(project.MissingPartCount, 0);
    EXPECT_EQ(CheckGuillotineSolution(project), "");
}

TEST_F(BestCutProject, ReportsHalfProgressOnceAndRestoresTheAlgorithm) {
    Kitchen();
    project.OptType = VO_OPT_BAR;
    halfCalls = 0;
    ProgressFn = CountHalf;
    EXPECT_EQ(RunBestCut(&project), 0);
    EXPECT_EQ(halfCalls, 1);
    EXPECT_EQ(project.OptType, VO_OPT_BAR);
    EXPECT_TRUE(project.UsedOptType == VO_OPT_BUB || project.UsedOptType == VO_OPT_STRIPE);
    EXPECT_EQ(project.PartCount, 4u);
    EXPECT_EQ(JoinViolations(CheckSolution(&project)), "");
}

TEST_F(BestCutProject, EqualResultsKeepTheStripeSolution) {
    AddBasePartValues(&project, 1, 1000, 500, 19, "Birch");
    AddPartValues(&project, 1, 1000, 500, 19, 0, "Birch");
    EXPECT_EQ(RunBestCut(&project), 0);
    EXPECT_EQ(project.UsedOptType, VO_OPT_STRIPE);
    EXPECT_EQ(project.SolutionLayoutCount, 1u);
}

TEST_F(BestCutProject, FailingBranchAndBoundEndsTheRun) {
    AddPartValues(&project, 1, 100, 100, 19, 0, "Birch");
    project.UsedOptType = 0;
    EXPECT_EQ(RunBestCut(&project), VO_OPT_NO_BASEPARTS);
    EXPECT_EQ(project.UsedOptType, 0);
}

// The kept solution is the better of the two cutters' own solutions.
TEST_F(BestCutProject, KeepsTheBetterOfBothCutters) {
    for (unsigned seed = 1; seed <= 6; seed++) {
        SCOPED_TRACE(seed);
        GeneratedProjectSpec spec;
        spec.Seed = seed;
        spec.PartTypes = 4 + static_cast<int>(seed);
        spec.LimitedStock = seed % 2 == 0;
        CurProject bub, stripe;
        GenerateProject(&project, spec);
        project.Settings.TimeLimit = 1;
        CopyProject(&bub, &project, false, false);
        CopyProject(&stripe, &project, false, false);
        ASSERT_EQ(RunBranchAndBoundOptimizer(&bub), 0);
        RunStripeOptimizer(&stripe);
        project.OptType = VO_OPT_BEST;
        ASSERT_EQ(RunBestCut(&project), 0);
        const CurProject& kept = BestCutKeepsBranchAndBound(bub, stripe) ? bub : stripe;
        EXPECT_EQ(project.UsedOptType, &kept == &bub ? VO_OPT_BUB : VO_OPT_STRIPE);
        EXPECT_DOUBLE_EQ(project.MissingPartArea, kept.MissingPartArea);
        EXPECT_DOUBLE_EQ(project.BasePartArea, kept.BasePartArea);
        EXPECT_DOUBLE_EQ(project.OffCutArea, kept.OffCutArea);
        EXPECT_EQ(project.MissingPartCount, kept.MissingPartCount);
        EXPECT_EQ(project.SolutionLayoutCount, kept.SolutionLayoutCount);
        EXPECT_EQ(JoinViolations(CheckSolution(&project)), "");
        FreeProject(&bub);
        FreeProject(&stripe);
        FreeProject(&project);
    }
}

// Generated projects through the three entry points that run the guillotine
// cutter: every solution passes the solution checker, and every layout the
// cutter made is a guillotine pattern with matching cuts.
TEST_F(BestCutProject, GeneratedProjectsPassTheCheckers) {
    struct Case {
        int optType;
        bool bars;
    };
    for (const Case& c : {Case{VO_OPT_BUB, false}, Case{VO_OPT_BEST, false}, Case{VO_OPT_BAR, true}}) {
        for (unsigned seed = 1; seed <= 8; seed++) {
            SCOPED_TRACE("algorithm " + std::to_string(c.optType) + " seed " + std::to_string(seed));
            GeneratedProjectSpec spec;
            spec.Seed = 100 * c.optType + seed;
            spec.PartTypes = 3 + static_cast<int>(seed) * 2;
            spec.Bars = c.bars;
            spec.Materials = 1 + seed % 2;
            spec.Thicknesses = 1 + seed % 3 / 2;
            spec.BaseSizes = 1 + seed % 2;
            spec.LimitedStock = seed % 3 == 0;
            spec.Oversize = seed % 4 == 0;
            spec.FirstCutDirectionAngle = static_cast<int>(seed % 3);
            GenerateProject(&project, spec);
            project.OptType = c.optType;
            project.Settings.TimeLimit = 1;
            project.Settings.UnlimitedOverproduction = project.Settings.UseOverproduction = seed == 5;
            // Further settings the cutter reads: saw limits, rest ranges, cut levels, no saw gap.
            if (seed == 2) project.Settings.SawLimits.SawMaxCutXL = project.Settings.SawLimits.SawMaxCutYL = 2100;
            if (seed == 4) {
                project.Settings.RestRangeXL = project.Settings.RestRangeYL = 300;
                project.Settings.RestRangesGiven = 1;
            }
            if (seed == 6) project.Settings.MaxCutDepth = 6;
            if (seed == 7) project.Settings.SawLimits.SawWidth = 0;
            int status = c.optType == VO_OPT_BUB ? RunBranchAndBoundOptimizer(&project) : RunBestCut(&project);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(project.OptType, c.optType);
            EXPECT_GT(project.SolutionLayoutCount, 0u);
            EXPECT_EQ(JoinViolations(CheckSolution(&project)), "");
            if (c.optType == VO_OPT_BUB || project.UsedOptType == VO_OPT_BUB) {
                EXPECT_EQ(CheckGuillotineSolution(project), "");
            }
            FreeProject(&project);
        }
    }
}

}  // namespace
