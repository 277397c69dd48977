// Cut trees, the comparison of subtrees, the layout writer and the
// guillotine check itself.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <vector>

#include "GuillotineCheck.h"
#include "SampleSolution.h"
#include "app/Globals.h"
#include "opt/BranchAndBound.h"
#include "opt/CutTree.h"

namespace {

VoCutRect R(double x, double y, double xl, double yl, int state = 0) { return {x, y, xl, yl, state}; }

void ExpectRect(const VoCutRect& r, double x, double y, double xl, double yl) {
    EXPECT_DOUBLE_EQ(r.X, x);
    EXPECT_DOUBLE_EQ(r.Y, y);
    EXPECT_DOUBLE_EQ(r.XL, xl);
    EXPECT_DOUBLE_EQ(r.YL, yl);
}

TEST(CutTree, RestsOfBothCutOrders) {
    struct Case {
        VoCutRect rect;
        double bx, by, saw;
        int order;
        VoCutRect rest1, rest2;
    };
    const Case cases[] = {
        {R(0, 0, 500, 300), 308, 104, 4, 0, R(312, 0, 188, 300), R(0, 108, 308, 192)},
        {R(0, 0, 500, 300), 308, 104, 4, 1, R(312, 0, 188, 104), R(0, 108, 500, 192)},
        {R(10, 20, 500, 300), 308, 104, 0, 0, R(318, 20, 192, 300), R(10, 124, 308, 196)},
        // Rests narrower than the saw width keep extent 0, never negative.
        {R(0, 0, 310, 106), 308, 104, 4, 0, R(310, 0, 0, 106), R(0, 106, 308, 0)},
        // No saw gap after a block side of 0.
        {R(0, 0, 100, 100), 0, 0, 4, 1, R(0, 0, 100, 0), R(0, 0, 100, 100)},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": block " << c.bx << " x " << c.by << ", order "
                                        << c.order);
        VoCutRect r1, r2;
        CutNodeRests(c.rect, c.bx, c.by, c.saw, c.order, &r1, &r2);
        ExpectRect(r1, c.rest1.X, c.rest1.Y, c.rest1.XL, c.rest1.YL);
        ExpectRect(r2, c.rest2.X, c.rest2.Y, c.rest2.XL, c.rest2.YL);
    }
}

TEST(CutTree, NewNodeDefaults) {
    VoCutNodePool pool;
    VoCutNode* n = pool.New();
    EXPECT_EQ(n->PartIndex, -1);
    EXPECT_EQ(n->Level, -1);
    EXPECT_EQ(n->CutOrder, 1);
    EXPECT_EQ(n->Repeat, 1);
    for (double v : {n->MaxRestArea, n->MaxOffcutArea, n->Offcut1, n->Offcut2, n->Rest1Area, n->Rest2Area, n->RestTotal,
                     n->OffcutTotal, n->TreeUsage})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(n->Child1, nullptr);
    EXPECT_EQ(n->Count, 0);
    FreeCutTree(pool, n);
    EXPECT_EQ(pool.Live(), 0);
}

TEST(CutTree, ChunkedPoolReusesNodes) {
    VoCutNodePool pool(true);
    std::vector<VoCutNode*> nodes;
    for (int i = 0; i < 5000; i++) nodes.push_back(pool.New());  // more than one block
    EXPECT_EQ(pool.Live(), 5000);
    VoCutNode* last = nodes.back();
    last->Count = 7;
    VoCutNode* copy = pool.Clone(last);
    EXPECT_EQ(copy->Count, 7);
    EXPECT_NE(copy, last);
    pool.Delete(copy);
    EXPECT_EQ(pool.New(), copy) << "a freed node is handed out again";
    EXPECT_EQ(copy->Count, 0) << "in its initial state";
    pool.Delete(copy);
    for (VoCutNode* n : nodes) pool.Delete(n);
    EXPECT_EQ(pool.Live(), 0);
    EXPECT_EQ(pool.Made(), 5002);
}

// root (part 0, 2 pieces) with Child1 (part 1, 3 pieces) whose Child2 is part 2.
struct SmallTree : ::testing::Test {
    VoCutNodePool pool;
    VoCutNode* root = nullptr;
    VoCutNode* Make(int part, int nx, int ny, double x, double y, double bx, double by) {
        VoCutNode* n = pool.New();
        n->PartIndex = part;
        n->Nx = nx;
        n->Ny = ny;
        n->Count = nx * ny;
        n->X = x;
        n->Y = y;
        n->BlockXL = bx;
        n->BlockYL = by;
        return n;
    }
    void SetUp() override {
        root = Make(0, 2, 1, 0, 0, 300, 200);
        root->Child1 = Make(1, 3, 1, 300, 0, 300, 100);
        root->Child1->Child2 = Make(2, 1, 1, 300, 100, 100, 100);
        root->Rest2 = R(0, 200, 300, 50, 1);
        root->Child1->Rest1 = R(600, 0, 50, 100, 2);
        root->Child1->Child2->Rest1 = R(400, 100, 200, 100, 1);
    }
    void TearDown() override {
        FreeCutTree(pool, root);
        EXPECT_EQ(pool.Live(), 0);
    }
};

TEST_F(SmallTree, FreeingCountsEveryNode) {
    EXPECT_EQ(pool.Live(), 3);
    EXPECT_EQ(FreeCutTree(pool, nullptr), 0);
}

TEST_F(SmallTree, ApplyRepeatTakesRepeatedPieces) {
    int remaining[3] = {10, 10, 10};
    root->Repeat = 2;
    EXPECT_EQ(ApplyRepeat(remaining, root), 1);
    EXPECT_EQ(remaining[0], 6);
    EXPECT_EQ(remaining[1], 4);
    EXPECT_EQ(remaining[2], 8);
    EXPECT_EQ(root->Child1->Child2->Repeat, 2);
}

TEST_F(SmallTree, LargestRestsOverTheSubtree) {
    ASSERT_EQ(LargestRests(root), 1);
    EXPECT_EQ(root->MaxOffcutArea, 20000);  // 200 x 100 in the grandchild
    EXPECT_EQ(root->MaxRestArea, 5000);     // 50 x 100 in the child
    VoCutNode* bare = pool.New();
    LargestRests(bare);
    EXPECT_EQ(bare->MaxOffcutArea, 0);
    EXPECT_EQ(bare->MaxRestArea, 0);
    FreeCutTree(pool, bare);
}

TEST_F(SmallTree, LeadPiecesCountOnlyTheTwoLeadParts) {
    int total = 0;
    CountLeadPieces(root, total);
    EXPECT_EQ(total, 5);
}

TEST_F(SmallTree, BoundsAndShift) {
    double minX = 1e9, maxX = 0, minY = 1e9, maxY = 0;
    CutTreeBounds(root, minX, maxX, minY, maxY);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 600);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 200);
    ShiftCutTree(root, -10, 5);
    EXPECT_EQ(root->Child1->Child2->X, 310);
    EXPECT_EQ(root->Child1->Child2->Y, 95);
}

TEST(CutTree, CenterSingleBlock) {
    VoCutNodePool pool;
    VoCutNode* n = pool.New();
    n->BlockXL = 300;
    n->BlockYL = 200;
    EXPECT_EQ(CenterCutTree(n, 1000, 500), 1);
    EXPECT_EQ(n->X, 350);
    EXPECT_EQ(n->Y, 150);
    EXPECT_EQ(CenterCutTree(nullptr, 1000, 500), 1);
    FreeCutTree(pool, n);
}

// ------------------------------------------------------------ comparison

struct Tree {
    double usage, offcut, rest;
    int lead0, lead1;
    double restArea, offcutArea;  // largest kept rest and offcut
};

struct CompareCase {
    const char* name;
    Tree cand, best;
    bool candidateWins;
    int workParts = 2;
    bool restRange = false;
    bool grading = true;
    int optType = 8;
};

VoCutNode* MakeTree(VoBranchAndBoundOpt& cutter, const Tree& t) {
    VoCutNode* n = cutter.Pool().New();
    n->PartIndex = 0;
    n->BlockUsage = t.usage;
    n->Offcut1 = t.offcut;
    n->Offcut2 = 0;
    n->Rest1Area = t.rest;
    n->Rest2Area = 0;
    n->LeadCount0 = t.lead0;
    n->LeadCount1 = t.lead1;
    n->Rest1 = R(0, 0, t.restArea, 1, t.restArea > 0 ? 2 : 0);
    n->Rest2 = R(0, 0, t.offcutArea, 1, t.offcutArea > 0 ? 1 : 0);
    return n;
}

TEST(CompareCutTrees, Table) {
    const Tree base{70, 5, 0, 1, 0, 0, 0};
    const CompareCase cases[] = {
        {"more usage wins", {80, 5, 0, 1, 0, 0, 0}, base, true},
        {"less usage loses", {60, 0, 0, 1, 0, 0, 0}, base, false},
        {"all equal keeps the best", base, base, false},
        {"usage within 0.1, larger offcut total wins", {70.05, 10, 0, 1, 0, 0, 0}, base, true},
        {"usage within 0.1, smaller offcut total loses", {70.05, 1, 0, 1, 0, 0, 0}, base, false},
        {"without rest ranges a rest counts as offcut", {70, 0, 10, 1, 0, 0, 0}, base, true},
        {"with rest ranges a smaller offcut total loses", {70, 0, 10, 1, 0, 0, 0}, base, false, 2, true},
        {"with rest ranges a larger rest total wins", {70, 5, 10, 1, 0, 0, 0}, base, true, 2, true},
        {"larger kept rest wins", {70, 5, 0, 1, 0, 300, 0}, {70, 5, 0, 1, 0, 200, 0}, true},
        {"smaller kept rest loses", {70, 5, 0, 1, 0, 100, 900}, {70, 5, 0, 1, 0, 200, 0}, false},
        {"equal rests, larger offcut piece wins", {70, 5, 0, 1, 0, 0, 400}, {70, 5, 0, 1, 0, 0, 300}, true},
        {"both lead parts beat one whatever the usage", {50, 40, 0, 1, 1, 0, 0}, {90, 0, 0, 4, 0, 0, 0}, true},
        {"more lead pieces win", {50, 40, 0, 3, 0, 0, 0}, {90, 0, 0, 2, 0, 0, 0}, true},
        {"fewer lead pieces lose", {95, 0, 0, 1, 0, 0, 0}, {90, 0, 0, 2, 0, 0, 0}, false},
        {"lead pieces past the int range still count",
         {50, 0, 0, INT_MAX, INT_MAX, 0, 0},
         {90, 0, 0, INT_MAX, 1, 0, 0},
         true},
        {"without grading usage decides", {50, 40, 0, 1, 1, 0, 0}, {90, 0, 0, 4, 0, 0, 0}, false, 2, false, false},
        {"one work part: a tie goes to more usage", {70.05, 5, 0, 1, 0, 0, 0}, base, true, 1},
        {"one work part: a tie with less usage keeps the best", {69.95, 5, 0, 1, 0, 0, 0}, base, false, 1},
        {"algorithm 2: usage alone, more wins", {70.01, 0, 0, 1, 0, 0, 0}, base, true, 2, false, true, 2},
        {"algorithm 2: usage alone, equal keeps", {70, 50, 0, 1, 1, 0, 0}, base, false, 2, false, true, 2},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        CurProject project;
        ClearProject(&project);
        project.OptType = c.optType;
        VoBranchAndBoundOpt cutter;
        cutter.Project = &project;
        VoPart parts[2]{};
        for (VoPart& p : parts) {
            p.XL = p.YL = 10;
            p.RemainingCount = 1;
        }
        cutter.SetWorkParts(parts, c.workParts);
        cutter.BeginSearch(1000, 1000);
        cutter.UseRestRange = c.restRange;
        cutter.UseLeadPartGrading = c.grading;
        VoCutNode* best = cutter.CompareCutTrees(MakeTree(cutter, c.best), nullptr);
        VoCutNode* cand = MakeTree(cutter, c.cand);
        VoCutNode* winner = cutter.CompareCutTrees(cand, best);
        EXPECT_EQ(winner, c.candidateWins ? cand : best);
        EXPECT_EQ(cutter.Pool().Live(), 1) << "the loser is freed";
        FreeCutTree(cutter.Pool(), winner);
    }
}

TEST(CompareCutTrees, IncompleteCandidateIsDropped) {
    VoBranchAndBoundOpt cutter;
    VoCutNode* cand = cutter.Pool().New();
    cand->Offcut1 = cand->Offcut2 = cand->Rest1Area = 0;  // Rest2Area still unknown
    EXPECT_EQ(cutter.CompareCutTrees(cand, nullptr), nullptr);
    EXPECT_EQ(cutter.Pool().Live(), 0);
    EXPECT_EQ(cutter.CompareCutTrees(nullptr, nullptr), nullptr);
}

// --------------------------------------------------------------- writer

struct Writer : ::testing::Test {
    CurProject project;
    VoBranchAndBoundOpt cutter;
    VoPart base{};
    VoCutNode* root = nullptr;
    void SetUp() override {
        ClearProject(&project);
        project.OptType = VO_OPT_BUB;
        project.Settings.SawLimits.SawWidth = 4;
        AddBasePartValues(&project, 1, 500, 300, 19, "Birch");
        AddPartValues(&project, 6, 100, 50, 19, 0, "Birch");
        project.Parts[0].SortIndex2 = 0;
        project.BaseParts[0].SortIndex2 = 0;
        base = project.BaseParts[0];
        cutter.Project = &project;
        cutter.SawWidth = 4;
        cutter.SetWorkParts(project.Parts, 1);
        cutter.KeepTreeParts();
        // A block of 3 x 2 pieces of 100 x 50 at the corner, vertical cut first.
        root = cutter.Pool().New();
        root->PartIndex = 0;
        root->Nx = 3;
        root->Ny = 2;
        root->Count = 6;
        root->BlockXL = 308;
        root->BlockYL = 104;
        root->CutOrder = 0;
        root->Rect = R(0, 0, 500, 300);
        root->Rest1 = R(312, 0, 188, 300, 1);
        root->Rest2 = R(0, 108, 308, 192, 2);
        root->TreeUsage = 20;
    }
    void TearDown() override {
        FreeCutTree(cutter.Pool(), root);
        FreeProject(&project);
    }
};

TEST_F(Writer, BlockExampleCutsPiecesAndRests) {
    ASSERT_EQ(cutter.WriteCutLayout(root, &base, 2), 1);
    ASSERT_EQ(project.SolutionLayoutCount, 1u);
    const VoSolutionLayout& l = project.SolutionLayouts[0];
    EXPECT_EQ(l.No, 0);
    EXPECT_EQ(l.BasePartNo, 0);
    EXPECT_EQ(l.LayoutCount, 2);
    EXPECT_EQ(l.LayerHeight, 19);
    EXPECT_EQ(l.Usage, 20);
    EXPECT_EQ(l.PartNo, 0);
    EXPECT_EQ(l.CutNo, 0);
    struct C {
        double x, y, len;
        int h;
    };
    const C want[] = {{0, 50, 308, 1}, {100, 0, 104, 0}, {204, 0, 104, 0}, {308, 0, 300, 0}, {0, 104, 308, 1}};
    ASSERT_EQ(project.SolutionCutCount, 5u);
    for (unsigned i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(project.SolutionCuts[i].X, want[i].x);
        EXPECT_EQ(project.SolutionCuts[i].Y, want[i].y);
        EXPECT_EQ(project.SolutionCuts[i].Length, want[i].len);
        EXPECT_EQ(project.SolutionCuts[i].Horizontal, want[i].h);
        EXPECT_EQ(project.SolutionCuts[i].LayoutNo, 0);
    }
    ASSERT_EQ(project.SolutionPartCount, 8u);
    const double px[] = {0, 104, 208, 0, 104, 208}, py[] = {0, 0, 0, 54, 54, 54};
    for (int i = 0; i < 6; i++) {
        const VoSolutionPart& s = project.SolutionParts[i];
        EXPECT_EQ(s.X, px[i]);
        EXPECT_EQ(s.Y, py[i]);
        EXPECT_EQ(s.XL, 100);
        EXPECT_EQ(s.YL, 50);
        EXPECT_EQ(s.ZL, 19);
        EXPECT_EQ(s.Type, VO_SP_PART);
        EXPECT_EQ(s.PartIndex, 0);
    }
    EXPECT_EQ(project.SolutionParts[6].Type, VO_SP_OFFCUT);
    EXPECT_EQ(project.SolutionParts[6].X, 312);
    EXPECT_EQ(project.SolutionParts[6].PartIndex, -1);
    EXPECT_EQ(project.SolutionParts[7].Type, VO_SP_REST);
    EXPECT_EQ(project.SolutionParts[7].YL, 192);
    project.SolutionLayouts[0].PartCount = 8;
    project.SolutionLayouts[0].CutCount = 5;
    EXPECT_EQ(CheckGuillotineSolution(project), "");

    // The next layout closes this one and follows on.
    ASSERT_EQ(cutter.WriteCutLayout(root, &base, 1), 1);
    EXPECT_EQ(project.SolutionLayouts[1].No, 1);
    EXPECT_EQ(project.SolutionLayouts[1].PartNo, 8);
    EXPECT_EQ(project.SolutionLayouts[1].CutNo, 5);
    EXPECT_EQ(project.SolutionParts[8].LayoutNo, 1);
}

TEST_F(Writer, SwitchesAndFilter) {
    cutter.DisableRestAndOffcut = 1;
    cutter.DisableCut = 1;
    ASSERT_EQ(cutter.WriteCutLayout(root, &base, 1), 1);
    EXPECT_EQ(project.SolutionPartCount, 6u);
    EXPECT_EQ(project.SolutionCutCount, 0u);
    EXPECT_EQ(project.SolutionCuts, nullptr);
    cutter.FilterMinLayoutUsage = 25;
    EXPECT_EQ(cutter.WriteCutLayout(root, &base, 1), 0);
    EXPECT_EQ(cutter.WriteCutLayout(nullptr, &base, 1), 0);
    EXPECT_EQ(project.SolutionLayoutCount, 1u);
}

TEST_F(Writer, GuillotineCheckFindsBrokenCuts) {
    ASSERT_EQ(cutter.WriteCutLayout(root, &base, 1), 1);
    project.SolutionLayouts[0].PartCount = 8;
    project.SolutionLayouts[0].CutCount = 5;
    ASSERT_EQ(CheckGuillotineCuts(project, 0), "");
    VoSolutionCut saved = project.SolutionCuts[1];
    project.SolutionCuts[1].X = 150;  // through the middle of a piece
    EXPECT_NE(CheckGuillotineCuts(project, 0), "");
    project.SolutionCuts[1] = saved;
    project.SolutionCuts[3].Length = 200;  // no longer edge to edge
    EXPECT_NE(CheckGuillotineCuts(project, 0), "");
    project.SolutionCuts[3].Length = 300;
    project.SolutionLayouts[0].CutCount = 4;  // the last cut left out
    EXPECT_NE(CheckGuillotineCuts(project, 0), "");
}

TEST(GuillotineCheck, PinwheelIsNoGuillotinePattern) {
    CurProject project;
    ClearProject(&project);
    AddBasePartValues(&project, 1, 300, 300, 19, "");
    AppendSolutionLayout(&project, VoSolutionLayout{});
    const double boxes[5][4] = {
        {0, 0, 200, 100}, {200, 0, 100, 200}, {100, 200, 200, 100}, {0, 100, 100, 200}, {100, 100, 100, 100}};
    for (const auto& b : boxes)
        AppendSolutionPart(&project, sample::PieceRecord(b[0], b[1], b[2], b[3], VO_SP_PART, 0));
    project.SolutionLayouts[0].PartCount = 5;
    EXPECT_NE(CheckGuillotinePieces(project, 0), "");
    project.SolutionLayouts[0].PartCount = 2;  // the first two alone split
    EXPECT_EQ(CheckGuillotinePieces(project, 0), "");
    FreeProject(&project);
}

TEST(MergeEqualPart, AddsToTheFirstEqualEntry) {
    CurProject project;
    ClearProject(&project);
    AddPartValues(&project, 2, 600, 400, 19, 0, "Oak");
    AddPartValues(&project, 3, 400, 600, 19, 0, "Birch");
    VO_COPY(project.Parts[1].Comment, "left");
    VoPart p = project.Parts[1];
    VO_COPY(p.Comment, "right");
    EXPECT_EQ(MergeEqualPart(&project, &p), 1);
    EXPECT_EQ(project.Parts[1].Count, 6);
    EXPECT_STREQ(project.Parts[1].Comment, "left|right");
    VO_COPY(p.Material, "Pine");
    EXPECT_EQ(MergeEqualPart(&project, &p), 0);
    EXPECT_EQ(project.Parts[0].Count, 2);
    FreeProject(&project);
}

}  // namespace
