// The guillotine cutter through its layout loop: whole projects in, solution
// records out.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "GuillotineCheck.h"
#include "app/Globals.h"
#include "opt/BranchAndBound.h"
#include "opt/OptDispatch.h"
#include "project/Project.h"

namespace {

struct CutterProject : ::testing::Test {
    CurProject project;
    void SetUp() override {
        ClearProject(&project);
        project.OptMode = VO_MODE_CUT;
        project.OptType = VO_OPT_BUB;
        project.Settings.TimeLimit = 1;
    }
    void TearDown() override { FreeProject(&project); }
    void Base(int count, double xl, double yl) { AddBasePartValues(&project, count, xl, yl, 19, "Birch"); }
    void Part(int count, double xl, double yl, bool turnable = false) {
        AddPartValues(&project, count, xl, yl, 19, turnable ? 1 : 0, "Birch");
    }
    // Runs a fresh cutter on the whole project; the cutter's node store must
    // be empty afterwards.
    int Run(bool chunkedNodes = VoCutNodePool::DefaultChunked(), unsigned char useOneLayout = 0) {
        for (unsigned i = 0; i < project.PartCount; i++) project.Parts[i].SortIndex2 = static_cast<int>(i);
        for (unsigned i = 0; i < project.BasePartCount; i++) project.BaseParts[i].SortIndex2 = static_cast<int>(i);
        VoBranchAndBoundOpt cutter(chunkedNodes);
        cutter.UseOneLayout = useOneLayout;
        int status = cutter.Optimize(&project);
        EXPECT_EQ(cutter.Pool().Live(), 0) << "nodes left over";
        return status;
    }
    std::vector<const VoSolutionPart*> Pieces(unsigned layout, int type = VO_SP_PART) const {
        std::vector<const VoSolutionPart*> out;
        const VoSolutionLayout& l = project.SolutionLayouts[layout];
        for (int i = l.PartNo; i < l.PartNo + l.PartCount; i++)
            if (project.SolutionParts[i].Type == type) out.push_back(&project.SolutionParts[i]);
        return out;
    }
    int PlacedCount() const {
        int n = 0;
        for (unsigned l = 0; l < project.SolutionLayoutCount; l++) {
            const VoSolutionLayout& lay = project.SolutionLayouts[l];
            for (int i = lay.PartNo; i < lay.PartNo + lay.PartCount; i++)
                if (project.SolutionParts[i].Type == VO_SP_PART) n += lay.LayoutCount;
        }
        return n;
    }
};

TEST_F(CutterProject, ExactFitGivesOneFullLayoutWithoutCutsOrRests) {
    Base(1, 1000, 500);
    Part(1, 1000, 500);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(project.SolutionLayoutCount, 1u);
    const VoSolutionLayout& l = project.SolutionLayouts[0];
    EXPECT_EQ(l.LayoutCount, 1);
    EXPECT_DOUBLE_EQ(l.Usage, 100);
    EXPECT_EQ(l.PartCount, 1);
    EXPECT_EQ(l.CutCount, 0);
    EXPECT_EQ(project.SolutionCutCount, 0u);
    ASSERT_EQ(project.SolutionPartCount, 1u);
    EXPECT_EQ(project.SolutionParts[0].X, 0);
    EXPECT_EQ(project.SolutionParts[0].Y, 0);
    EXPECT_EQ(project.SolutionParts[0].Type, VO_SP_PART);
}

TEST_F(CutterProject, PerfectFillOfTwoPartTypesIsKept) {
    Base(1, 300, 100);
    Part(1, 200, 100);
    Part(1, 100, 100);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(project.SolutionLayoutCount, 1u);
    EXPECT_DOUBLE_EQ(project.SolutionLayouts[0].Usage, 100);
    EXPECT_EQ(Pieces(0).size(), 2u);
    EXPECT_EQ(Pieces(0, VO_SP_OFFCUT).size() + Pieces(0, VO_SP_REST).size(), 0u);
    EXPECT_EQ(CheckGuillotineSolution(project), "");
}

struct RepeatCase {
    int unlimited;
    std::vector<int> layoutCounts;
};

TEST_F(CutterProject, TenPiecesOnThreeWideBase) {
    for (const RepeatCase& c : {RepeatCase{0, {3, 1}}, RepeatCase{1, {4}}}) {
        FreeProject(&project);
        SetUp();
        project.Settings.UnlimitedOverproduction = c.unlimited;
        Base(0, 300, 100);
        Part(10, 100, 100);
        ASSERT_EQ(Run(), 0);
        ASSERT_EQ(project.SolutionLayoutCount, c.layoutCounts.size()) << "unlimited " << c.unlimited;
        for (size_t i = 0; i < c.layoutCounts.size(); i++)
            EXPECT_EQ(project.SolutionLayouts[i].LayoutCount, c.layoutCounts[i]);
        EXPECT_EQ(Pieces(0).size(), 3u);
        if (c.layoutCounts.size() == 2) {
            EXPECT_EQ(Pieces(1).size(), 1u);
            EXPECT_EQ(project.SolutionLayouts[1].PartNo,
                      project.SolutionLayouts[0].PartNo + project.SolutionLayouts[0].PartCount);
            EXPECT_EQ(project.SolutionLayouts[1].No, 1);
        }
        EXPECT_EQ(CheckGuillotineSolution(project), "");
    }
}

// With overproduction the last, partly used repetition may take more pieces
// than an int holds: 715827883 layouts of 3 for the largest count.
TEST_F(CutterProject, OverproductionOfTheLargestCountDoesNotOverflow) {
    project.Settings.UnlimitedOverproduction = 1;
    Base(0, 300, 100);
    Part(2147483647, 100, 100);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(project.SolutionLayoutCount, 1u);
    EXPECT_EQ(project.SolutionLayouts[0].LayoutCount, 715827883);
    EXPECT_EQ(Pieces(0).size(), 3u);
}

TEST_F(CutterProject, LimitedBasePartIsCutOnlyAsOftenAsItExists) {
    for (int unlimited : {0, 1}) {
        FreeProject(&project);
        SetUp();
        project.Settings.UnlimitedOverproduction = unlimited;
        Base(2, 300, 100);
        Part(15, 100, 100);
        ASSERT_EQ(Run(), 0);
        ASSERT_EQ(project.SolutionLayoutCount, 1u) << "unlimited " << unlimited;
        EXPECT_EQ(project.SolutionLayouts[0].LayoutCount, 2);
        EXPECT_EQ(PlacedCount(), 6);
    }
}

TEST_F(CutterProject, PartFittingOnlyTurnedIsTurnedAndMarked) {
    Base(1, 1000, 2000);
    Part(1, 1500, 800, true);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(project.SolutionLayoutCount, 1u);
    auto pieces = Pieces(0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->XL, 800);
    EXPECT_EQ(pieces[0]->YL, 1500);
    EXPECT_EQ(pieces[0]->Turned, 1);
    EXPECT_EQ(CheckGuillotineSolution(project), "");
}

TEST_F(CutterProject, UnturnablePartTooLongIsNotPlaced) {
    Base(1, 1000, 2000);
    Part(1, 1500, 800, false);
    Part(1, 500, 500, false);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(project.SolutionLayoutCount, 1u);
    auto pieces = Pieces(0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->PartIndex, 1);
}

TEST_F(CutterProject, FirstBasePartKeepsItsLayoutWithinTheTolerance) {
    // 801 x 1000 uses 80.05 % of the first base part and 80.1 % of the second.
    for (bool firstIsBetter : {false, true}) {
        FreeProject(&project);
        SetUp();
        const double worse = 801000 / 0.8005 / 1000;
        Base(0, firstIsBetter ? 1000 : worse, 1000);
        Base(0, firstIsBetter ? worse : 1000, 1000);
        Part(1, 801, 1000);
        ASSERT_EQ(Run(), 0);
        ASSERT_EQ(project.SolutionLayoutCount, 1u);
        EXPECT_EQ(project.SolutionLayouts[0].BasePartNo, 0) << firstIsBetter;
        EXPECT_NEAR(project.SolutionLayouts[0].Usage, firstIsBetter ? 80.1 : 80.05, 1e-9);
    }
}

TEST_F(CutterProject, UseOneLayoutWritesNothingWhenPartsAreLeft) {
    for (int count : {10, 3}) {
        FreeProject(&project);
        SetUp();
        Base(0, 300, 100);
        Part(count, 100, 100);
        ASSERT_EQ(Run(VoCutNodePool::DefaultChunked(), 1), 0);
        EXPECT_EQ(project.SolutionLayoutCount, count == 3 ? 1u : 0u) << count;
    }
}

TEST_F(CutterProject, LayoutBelowTheUsageFilterIsNotWritten) {
    project.Settings.FilterMinLayoutUsage = 50;
    Base(0, 1000, 1000);
    Part(2, 400, 400);
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(project.SolutionLayoutCount, 0u);
}

TEST_F(CutterProject, RestRangeDecidesWhichRestsAreKept) {
    // Without rest ranges a rest that could hold a part is kept; with them
    // only a rest of at least the range is.
    for (double range : {0.0, 300.0, 700.0}) {
        FreeProject(&project);
        SetUp();
        project.Settings.SawLimits.SawWidth = 4;
        project.Settings.RestRangeXL = project.Settings.RestRangeYL = range;
        project.Settings.RestRangesGiven = range > 0;
        Base(1, 1000, 1000);
        Part(1, 400, 400);
        ASSERT_EQ(Run(), 0);
        ASSERT_EQ(project.SolutionLayoutCount, 1u);
        EXPECT_EQ(Pieces(0, VO_SP_REST).empty(), range == 700) << range;
        EXPECT_EQ(Pieces(0, VO_SP_OFFCUT).empty(), range != 700) << range;
        EXPECT_EQ(CheckGuillotineSolution(project), "");
    }
}

TEST_F(CutterProject, PooledAndSingleNodesGiveTheSameLayouts) {
    Base(0, 2800, 2070);
    Part(4, 720, 560, true);
    Part(6, 564, 560, true);
    Part(2, 1200, 400);
    Part(8, 396, 150, true);
    project.Settings.SawLimits.SawWidth = 4;
    CurProject single;
    CopyProject(&single, &project, false, false);
    ASSERT_EQ(Run(true), 0);
    std::swap(single, project);
    ASSERT_EQ(Run(false), 0);
    std::swap(single, project);
    ASSERT_EQ(project.SolutionPartCount, single.SolutionPartCount);
    ASSERT_EQ(project.SolutionCutCount, single.SolutionCutCount);
    for (unsigned i = 0; i < project.SolutionPartCount; i++) {
        EXPECT_EQ(project.SolutionParts[i].X, single.SolutionParts[i].X);
        EXPECT_EQ(project.SolutionParts[i].Y, single.SolutionParts[i].Y);
        EXPECT_EQ(project.SolutionParts[i].PartIndex, single.SolutionParts[i].PartIndex);
    }
    FreeProject(&single);
}

TEST_F(CutterProject, SettingsCorrectionsAreWrittenBack) {
    struct Case {
        double time;
        int depth;
        double timeAfter;
        int depthAfter;
    };
    for (const Case& c : {Case{0, 1, 5.0, 1}, Case{2, 2, 2, 2}, Case{1, 0, 1, 3}, Case{-1, -4, 5.0, 3}}) {
        FreeProject(&project);
        SetUp();
        project.Settings.TimeLimit = c.time;
        project.Settings.MaxCutDepth = c.depth;
        Base(1, 100, 100);
        Part(1, 100, 100);
        ASSERT_EQ(Run(), 0);
        EXPECT_EQ(project.Settings.TimeLimit, c.timeAfter);
        EXPECT_EQ(project.Settings.MaxCutDepth, c.depthAfter);
    }
}

// A negative saw width would pull the pieces of a block into each other: the
// cutter cuts with no gap instead.
TEST_F(CutterProject, NegativeSawWidthCutsWithoutGap) {
    project.Settings.SawLimits.SawWidth = -5;
    Base(1, 1000, 500);
    Part(20, 100, 100);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(project.SolutionLayoutCount, 1u);
    EXPECT_EQ(PlacedCount(), 20);
    EXPECT_EQ(CheckGuillotinePieces(project, 0), "");
    for (const VoSolutionPart* s : Pieces(0)) {
        EXPECT_EQ(std::fmod(s->X, 100), 0) << s->X;
        EXPECT_EQ(std::fmod(s->Y, 100), 0) << s->Y;
    }
}

TEST_F(CutterProject, BarsAreSearchedAsWidthOneAndWrittenWithWidthZero) {
    Base(0, 6000, 0);
    Part(5, 2500, 0);
    Part(3, 1000, 0);
    project.Settings.SawLimits.SawWidth = 5;
    ASSERT_EQ(Run(), 0);
    ASSERT_GE(project.SolutionLayoutCount, 1u);
    EXPECT_EQ(PlacedCount(), 8);
    for (unsigned i = 0; i < project.SolutionPartCount; i++) EXPECT_EQ(project.SolutionParts[i].YL, 0);
    ASSERT_GT(project.SolutionCutCount, 0u);
    for (unsigned i = 0; i < project.SolutionCutCount; i++) {
        EXPECT_EQ(project.SolutionCuts[i].Length, 0);
        EXPECT_EQ(project.SolutionCuts[i].Horizontal, 0);
    }
    EXPECT_EQ(project.BaseParts[0].YL, 0) << "base parts come back unchanged";
    EXPECT_EQ(CheckGuillotineSolution(project), "");
}

// Bar projects check only lengths, so a part may come with a negative width:
// it is never placed (and so reported missing), the others are cut as usual.
TEST_F(CutterProject, PartOfNegativeWidthIsNeverPlaced) {
    project.Settings.SawLimits.SawWidth = 10;
    Base(2, 6000, 0);
    Part(4, 1000, -5);
    Part(3, 1500, 0);
    ASSERT_EQ(Run(), 0);
    ASSERT_GE(project.SolutionLayoutCount, 1u);
    for (unsigned i = 0; i < project.SolutionPartCount; i++) {
        const VoSolutionPart& s = project.SolutionParts[i];
        EXPECT_GE(s.YL, 0);
        if (s.Type == VO_SP_PART) {
            EXPECT_EQ(s.PartIndex, 1);
        }
    }
    EXPECT_EQ(PlacedCount(), 3);
    EXPECT_EQ(CheckGuillotineSolution(project), "");
}

TEST_F(CutterProject, PartBeyondSawLimitsIsNeverPlaced) {
    project.Settings.SawLimits.SawMaxCutXL = 1000;
    project.Settings.SawLimits.SawMaxCutYL = 1000;
    Base(1, 2000, 1000);
    Part(1, 1100, 500);
    Part(2, 400, 300);
    ASSERT_EQ(Run(), 0);
    for (unsigned i = 0; i < project.SolutionPartCount; i++) {
        if (project.SolutionParts[i].Type == VO_SP_PART) {
            EXPECT_EQ(project.SolutionParts[i].PartIndex, 1);
        }
    }
    EXPECT_EQ(PlacedCount(), 2);
}

TEST_F(CutterProject, NoPartsNoBasePartsNoProject) {
    VoBranchAndBoundOpt cutter;
    EXPECT_EQ(cutter.Optimize(nullptr), VO_OPT_NO_PROJECT);
    EXPECT_EQ(cutter.Optimize(&project), VO_OPT_NO_PARTS);
    Part(1, 10, 10);
    EXPECT_EQ(cutter.Optimize(&project), VO_OPT_NO_BASEPARTS);
}

TEST_F(CutterProject, RunFrameCutsEveryMaterialGroup) {
    AddBasePartValues(&project, 0, 2000, 1000, 19, "Oak");
    AddBasePartValues(&project, 0, 2000, 1000, 19, "Birch");
    AddPartValues(&project, 3, 600, 400, 19, 1, "Oak");
    AddPartValues(&project, 2, 400, 600, 19, 0, "Oak");  // merged with the first
    AddPartValues(&project, 4, 900, 300, 19, 1, "Birch");
    AddPartValues(&project, 1, 700, 700, 19, 0, "Birch");
    project.Settings.SawLimits.SawWidth = 4;
    ASSERT_EQ(RunBranchAndBoundOptimizer(&project), 0);
    EXPECT_EQ(project.Status, 0);
    EXPECT_EQ(project.MissingPartCount, 0);
    EXPECT_EQ(PlacedCount(), 10);
    for (unsigned l = 0; l < project.SolutionLayoutCount; l++) {
        const VoSolutionLayout& lay = project.SolutionLayouts[l];
        const char* material = project.BaseParts[lay.BasePartNo].Material;
        for (int i = lay.PartNo; i < lay.PartNo + lay.PartCount; i++) {
            const VoSolutionPart& s = project.SolutionParts[i];
            if (s.Type == VO_SP_PART) {
                EXPECT_STREQ(project.Parts[s.PartIndex].Material, material);
            }
        }
    }
    EXPECT_EQ(CheckGuillotineSolution(project), "");
}

bool CancelAlways(int, int) { return true; }
int hookCalls = 0;
int hookLimit = 0;
bool CancelAfterLimit(int, int) { return ++hookCalls > hookLimit; }

TEST_F(CutterProject, HookCancelStopsEverySearchWithoutLeaks) {
    Base(0, 2800, 2070);
    Part(4, 720, 560, true);
    Part(6, 564, 560, true);
    Part(2, 1200, 400);
    Part(8, 396, 150, true);
    ProgressFn = CancelAlways;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(project.SolutionLayoutCount, 0u);

    // Cancelling part-way keeps what was written and frees the rest.
    for (int limit : {1, 5, 40, 300}) {
        project.SolutionLayoutCount = project.SolutionPartCount = project.SolutionCutCount = 0;
        hookCalls = 0;
        hookLimit = limit;
        ProgressFn = CancelAfterLimit;
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(CheckGuillotineSolution(project), "") << "limit " << limit;
    }
}

TEST(CutterAbort, TimeLimitStrikesOncePerSearchAndHookAlways) {
    VoBranchAndBoundOpt cutter;
    cutter.TimeLimit = 1.9;  // whole seconds: 1
    cutter.StartTime = static_cast<int>(std::time(nullptr));
    EXPECT_FALSE(cutter.CheckAbort());
    cutter.StartTime -= 2;
    EXPECT_TRUE(cutter.CheckAbort());
    EXPECT_EQ(cutter.TimeLimitReached, 1);
    cutter.StartTime -= 10;
    EXPECT_FALSE(cutter.CheckAbort()) << "only once per search";
    cutter.TimeLimitReached = 0;
    cutter.NoTimeLimit = 1;
    EXPECT_FALSE(cutter.CheckAbort());
    ProgressFn = CancelAlways;
    EXPECT_TRUE(cutter.CheckAbort());
}

}  // namespace
