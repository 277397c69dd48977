// The optimizer run frame: grouping, status, equal-part compression and the
// solution figures of the missing-parts report.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SampleSolution.h"
#include "SolutionChecker.h"
#include "app/Globals.h"
#include "opt/VoOpt.h"

namespace {

struct ProjectFixture {
    CurProject p;
    ProjectFixture() {
        ClearProject(&p);
        p.OptMode = VO_MODE_CUT;
        p.OptType = VO_OPT_STRIPE;
    }
    ~ProjectFixture() { FreeProject(&p); }
    void Base(int count, double xl, double yl, double zl, const char* mat) {
        AddBasePartValues(&p, count, xl, yl, zl, mat);
    }
    void Part(int count, double xl, double yl, double zl, const char* mat, bool turnable = false,
              const char* info = "") {
        VoPart q{};
        q.Count = count;
        q.XL = xl;
        q.YL = yl;
        q.ZL = zl;
        q.Turnable = turnable;
        VO_COPY(q.Material, mat);
        VO_COPY(q.Info, info);
        AddPart(&p, &q, false);
    }
};

struct Call {
    int groupSize;
    int partCount;
    std::string baseMaterial;
    double baseZL;
};

// Records each group it is given and answers a chosen status; may write a
// solution through a callback.
class RecordingOpt : public VoOpt {
  public:
    std::vector<Call> calls;
    std::vector<int> answers;
    std::function<void(RecordingOpt*)> write;
    int Optimize(CurProject* project) override {
        EXPECT_EQ(project, nullptr);  // the frame works per group
        calls.push_back({GroupSize, CurPartCount, CurBasePart->Material, CurBasePart->ZL});
        for (int i = 0; i < CurPartCount; i++) {
            EXPECT_TRUE(SameMaterialThickness(CurBasePart, &CurParts[i]));
        }
        if (write) write(this);
        size_t n = calls.size() - 1;
        return n < answers.size() ? answers[n] : 0;
    }
};

void AddLayout(CurProject* p, int base, int count, std::vector<VoSolutionPart> pieces) {
    VoSolutionLayout l{};
    l.No = static_cast<int>(p->SolutionLayoutCount);
    l.BasePartNo = base;
    l.LayoutCount = count;
    l.PartNo = static_cast<int>(p->SolutionPartCount);
    l.PartCount = static_cast<int>(pieces.size());
    l.CutNo = static_cast<int>(p->SolutionCutCount);
    for (VoSolutionPart s : pieces) {
        s.LayoutNo = l.No;
        AppendSolutionPart(p, s);
    }
    AppendSolutionLayout(p, l);
}

VoSolutionPart Piece(int part, double x, double y, double xl, double yl, int type = VO_SP_PART) {
    return sample::PieceRecord(x, y, xl, yl, type, part);
}

TEST(RunFrame, GroupsByMaterialAndWholeThickness) {
    struct Case {
        double z1, z2;
        size_t groups;
    } cases[] = {{18, 18.4, 1}, {18, 19, 2}, {18.9, 18.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - std::data(cases)));
        ProjectFixture f;
        f.Base(1, 2000, 1000, c.z1, "oak");
        f.Base(1, 2000, 1000, c.z2, "oak");
        f.Part(1, 100, 100, c.z1, "oak");
        f.Part(1, 100, 100, c.z2, "oak");
        RecordingOpt opt;
        EXPECT_EQ(RunOptimizer(&opt, &f.p), 0);
        ASSERT_EQ(opt.calls.size(), c.groups) << c.z1 << " " << c.z2;
        if (c.groups == 1) {
            EXPECT_EQ(opt.calls[0].groupSize, 2);
            EXPECT_EQ(opt.calls[0].partCount, 2);
        }
    }
}

TEST(RunFrame, SortIsAStrictOrderAndStable) {
    ProjectFixture f;
    f.Base(1, 2000, 1000, 18, "pine");
    f.Base(1, 1000, 3000, 18, "oak");
    f.Base(1, 1000, 2000, 18, "oak");
    f.Base(1, 1000, 2000, 18.2, "oak");
    f.Part(1, 100, 100, 18, "oak", false, "first");
    f.Part(1, 100, 100, 18, "oak", false, "second");
    f.p.OptType = VO_OPT_NO_MERGE;  // keep equal parts apart
    RecordingOpt opt;
    RunOptimizer(&opt, &f.p);
    EXPECT_STREQ(f.p.BaseParts[0].Material, "oak");
    EXPECT_EQ(f.p.BaseParts[0].YL, 2000);
    EXPECT_EQ(f.p.BaseParts[0].ZL, 18);  // equal key: original order kept
    EXPECT_EQ(f.p.BaseParts[1].ZL, 18.2);
    EXPECT_EQ(f.p.BaseParts[2].YL, 3000);
    EXPECT_STREQ(f.p.BaseParts[3].Material, "pine");
    EXPECT_STREQ(f.p.Parts[0].Info, "first");
    for (unsigned i = 0; i < f.p.BasePartCount; i++) EXPECT_EQ(f.p.BaseParts[i].SortIndex2, static_cast<int>(i));
    ASSERT_EQ(opt.calls.size(), 1u);  // pine has no parts
    EXPECT_EQ(opt.calls[0].groupSize, 3);
}

TEST(RunFrame, Status) {
    {  // the last group with parts decides
        ProjectFixture f;
        f.Base(1, 1000, 1000, 10, "a");
        f.Base(1, 1000, 1000, 20, "a");
        f.Part(1, 100, 100, 10, "a");
        f.Part(1, 100, 100, 20, "a");
        RecordingOpt opt;
        opt.answers = {11, 0};
        EXPECT_EQ(RunOptimizer(&opt, &f.p), 0);
        opt.calls.clear();
        opt.answers = {0, 11};
        EXPECT_EQ(RunOptimizer(&opt, &f.p), 11);
        EXPECT_EQ(f.p.Status, 11);
    }
    {  // stock without parts of its kind: nothing to cut
        ProjectFixture f;
        f.Base(1, 1000, 1000, 10, "a");
        f.Part(1, 100, 100, 10, "b");
        RecordingOpt opt;
        EXPECT_EQ(RunOptimizer(&opt, &f.p), VO_OPT_NO_PARTS);
        EXPECT_TRUE(opt.calls.empty());
        EXPECT_EQ(f.p.MissingPartCount, 1);
    }
    {
        ProjectFixture f;
        f.Base(1, 1000, 1000, 10, "a");
        RecordingOpt opt;
        EXPECT_EQ(RunOptimizer(&opt, &f.p), VO_OPT_NO_PARTS);
        f.Part(1, 100, 100, 10, "a");
        FreeAndClear(f.p.BaseParts);
        f.p.BasePartCount = f.p.BasePartSize = 0;
        EXPECT_EQ(RunOptimizer(&opt, &f.p), VO_OPT_NO_BASEPARTS);
        EXPECT_EQ(f.p.Status, VO_OPT_NO_BASEPARTS);
    }
    {  // OptType 5 runs nothing but reports
        ProjectFixture f;
        f.Base(1, 1000, 1000, 10, "a");
        f.Part(3, 100, 100, 10, "a");
        f.p.OptType = VO_OPT_NONE;
        RecordingOpt opt;
        EXPECT_EQ(RunOptimizer(&opt, &f.p), 0);
        EXPECT_TRUE(opt.calls.empty());
        EXPECT_EQ(f.p.SolutionLayoutCount, 0u);
        EXPECT_EQ(f.p.MissingPartCount, 3);
        EXPECT_GE(f.p.ElapsedTime, 0);
        EXPECT_LT(f.p.ElapsedTime, 100);
    }
}

TEST(Compression, ThreeEqualPartsAndALayoutSplit) {
    ProjectFixture f;
    f.Base(1, 1000, 1000, 10, "a");
    f.Part(2, 600, 400, 10, "a", false, "one");
    f.Part(3, 600, 400, 10, "a", false, "two");
    f.Part(4, 600, 400, 10, "a", false, "three");
    RecordingOpt opt;
    opt.write = [](RecordingOpt* o) {
        CurProject* p = o->Project;
        ASSERT_EQ(p->PartCount, 1u);
        EXPECT_EQ(p->Parts[0].Count, 9);
        EXPECT_EQ(p->Parts[0].RemainingCount, 9);
        EXPECT_EQ(p->OrigPartCount, 2u);
        AddLayout(p, 0, 5, {Piece(0, 0, 0, 600, 400), Piece(-1, 600, 0, 400, 1000, VO_SP_REST)});
    };
    UseVerbose = true;  // the verbose dumps of every step run too
    EXPECT_EQ(RunOptimizer(&opt, &f.p), 0);
    EXPECT_EQ(f.p.OrigParts, nullptr);
    EXPECT_EQ(f.p.OrigPartCount, 0u);
    ASSERT_EQ(f.p.PartCount, 3u);
    EXPECT_EQ(f.p.Parts[0].Count, 2);
    EXPECT_EQ(f.p.Parts[1].Count, 3);
    EXPECT_EQ(f.p.Parts[2].Count, 4);
    ASSERT_EQ(f.p.SolutionLayoutCount, 2u);
    const VoSolutionLayout* l = f.p.SolutionLayouts;
    EXPECT_EQ(l[0].LayoutCount, 3);
    EXPECT_EQ(l[1].LayoutCount, 2);
    EXPECT_EQ(l[1].No, 1);
    EXPECT_EQ(f.p.SolutionParts[l[0].PartNo].PartIndex, 1);
    EXPECT_EQ(f.p.SolutionParts[l[1].PartNo].PartIndex, 2);
    for (int k = 0; k < l[1].PartCount; k++) EXPECT_EQ(f.p.SolutionParts[l[1].PartNo + k].LayoutNo, 1);
    EXPECT_EQ(f.p.Parts[0].Required, 0);
    EXPECT_EQ(f.p.Parts[1].Required, 3);
    EXPECT_EQ(f.p.Parts[2].Required, 2);
    EXPECT_EQ(f.p.MissingPartCount, 4);  // 2 of the first, 2 of the third
    EXPECT_DOUBLE_EQ(f.p.MissingPartArea, 4 * 600.0 * 400);
    EXPECT_EQ(f.p.BaseParts[0].Required, 5);
}

TEST(Compression, WhichPartsMerge) {
    struct Case {
        double xl2, yl2, zl2;
        bool turn1, turn2;
        const char* mat2;
        double margin2;
        bool merged;
    } cases[] = {
        {600, 400, 10, false, false, "a", 0, true},   // equal; Info differs
        {400, 600, 10, false, false, "a", 0, false},  // turned twin, grain bound
        {400, 600, 10, true, false, "a", 0, false},   // only one may turn
        {400, 600, 10, true, true, "a", 0, true},     // both may turn
        {600, 400, 10, true, false, "a", 0, false},   // equal sizes, but only one may turn
        {600, 400, 10, true, true, "a", 0, true},    {600, 400, 10.5, false, false, "a", 0, false},
        {600, 400, 10, false, false, "b", 0, false}, {600, 400, 10, false, false, "a", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - std::data(cases)));
        ProjectFixture f;
        f.Part(1, 600, 400, 10, "a", c.turn1, "x");
        VoPart q{};
        q.Count = 2;
        q.XL = c.xl2;
        q.YL = c.yl2;
        q.ZL = c.zl2;
        q.MarginXL = c.margin2;
        q.Turnable = c.turn2;
        VO_COPY(q.Material, c.mat2);
        VO_COPY(q.Info, "y");
        AddPart(&f.p, &q, false);
        VoOpt opt;
        opt.Project = &f.p;
        CompressParts(&opt, &f.p);
        EXPECT_EQ(f.p.PartCount, c.merged ? 1u : 2u) << c.xl2 << "x" << c.yl2 << " " << c.mat2;
        EXPECT_EQ(f.p.Parts[0].Count, c.merged ? 3 : 1);
        DecompressParts(&opt, &f.p);
        EXPECT_EQ(f.p.PartCount, 2u);
        EXPECT_EQ(f.p.Parts[0].Count, 1);
        EXPECT_EQ(f.p.Parts[1].Count, 2);
        EXPECT_EQ(f.p.Parts[0].OrigIndex, 0);
    }
}

TEST(Compression, PieceGivenToATurnedTwinIsTurned) {
    ProjectFixture f;
    f.Base(1, 1000, 1000, 10, "a");
    f.Part(1, 600, 400, 10, "a", true);
    f.Part(1, 400, 600, 10, "a", true);
    RecordingOpt opt;
    opt.write = [](RecordingOpt* o) {
        VoSolutionPart upright = Piece(0, 0, 0, 600, 400);
        VoSolutionPart turned = Piece(0, 0, 400, 400, 600);
        turned.Turned = 1;
        AddLayout(o->Project, 0, 1, {upright, turned});
    };
    RunOptimizer(&opt, &f.p);
    ASSERT_EQ(f.p.PartCount, 2u);
    const VoSolutionPart* s = f.p.SolutionParts;
    // The first piece goes to the twin (400 x 600): placed as 600 x 400 it lies turned.
    EXPECT_EQ(s[0].PartIndex, 1);
    EXPECT_EQ(s[0].Turned, 1);
    EXPECT_EQ(s[1].PartIndex, 0);
    EXPECT_EQ(s[1].Turned, 1);
    EXPECT_EQ(f.p.MissingPartCount, 0);
    for (int i = 0; i < 2; i++) {
        const VoPart& q = f.p.Parts[s[i].PartIndex];
        EXPECT_EQ(s[i].Turned ? q.YL : q.XL, s[i].XL);
    }
}

TEST(Compression, TwoSplitsOfOneLayoutKeepItsCuts) {
    ProjectFixture f;
    f.Base(10, 1000, 1000, 10, "a");
    f.Part(4, 400, 300, 10, "a");
    f.Part(3, 400, 300, 10, "a");
    f.Part(1, 400, 300, 10, "a");
    f.Part(1, 900, 900, 10, "a");
    RecordingOpt opt;
    opt.write = [](RecordingOpt* o) {
        CurProject* p = o->Project;
        ASSERT_EQ(p->PartCount, 2u);
        AddLayout(p, 0, 4, {Piece(0, 0, 0, 400, 300), Piece(0, 0, 304, 400, 300)});
        AddLayout(p, 0, 1, {Piece(1, 0, 0, 900, 900)});
        VoSolutionCut cuts[] = {{0, 300, 400, 1, 0, 0}, {400, 0, 1000, 0, 0, 0}, {900, 0, 1000, 0, 1, 0}};
        for (const VoSolutionCut& c : cuts) AppendSolutionCut(p, c);
        p->SolutionLayouts[0].CutCount = 2;
        p->SolutionLayouts[1].CutNo = 2;
        p->SolutionLayouts[1].CutCount = 1;
    };
    RunOptimizer(&opt, &f.p);
    // 4 x 2 pieces: the first copy takes 3, the second 1, the merged part 4;
    // the layout is split twice and every part of it keeps its cuts.
    ASSERT_EQ(f.p.SolutionLayoutCount, 4u);
    std::vector<int> counts;
    for (unsigned i = 0; i < 4; i++) {
        const VoSolutionLayout& l = f.p.SolutionLayouts[i];
        counts.push_back(l.LayoutCount);
        EXPECT_EQ(l.No, static_cast<int>(i));
        for (int k = 0; k < l.PartCount; k++) EXPECT_EQ(f.p.SolutionParts[l.PartNo + k].LayoutNo, static_cast<int>(i));
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 1}));
    for (unsigned i = 0; i < 3; i++) EXPECT_EQ(f.p.SolutionLayouts[i].CutNo, 0);
    EXPECT_EQ(f.p.SolutionCuts[0].LayoutNo, 0);
    EXPECT_EQ(f.p.SolutionCuts[1].LayoutNo, 0);
    EXPECT_EQ(f.p.SolutionCuts[2].LayoutNo, 3);
    EXPECT_EQ(f.p.MissingPartCount, 0);
    std::vector<std::string> v = CheckSolution(&f.p);
    EXPECT_TRUE(v.empty()) << JoinViolations(v);
}

TEST(MissingParts, UsageRoundingAndBars) {
    struct Case {
        double baseXL, baseYL, partXL, partYL;
        double usage;
    } cases[] = {
        {1000, 1000, 500, 500, 25.0},    {3000, 1000, 1000, 1000, 33.33},
        {3000, 1000, 2000, 1000, 66.67}, {1000, 1000, 333.335, 300, 10.0},  // 10.00005 percent
        {2000, 0, 1500, 0, 75.0},                                           // bar: lengths
        {1000, 0, 1000, 0, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - std::data(cases)));
        ProjectFixture f;
        f.Base(2, c.baseXL, c.baseYL, 10, "a");
        f.Part(5, c.partXL, c.partYL, 10, "a");
        VoOpt opt;
        opt.Project = &f.p;
        AddLayout(
            &f.p, 0, 2,
            {Piece(0, 0, 0, c.partXL, c.partYL), Piece(-1, c.partXL, 0, c.baseXL - c.partXL, c.baseYL, VO_SP_OFFCUT)});
        EXPECT_EQ(PrintMissingParts(&opt), 1);
        EXPECT_NEAR(f.p.SolutionLayouts[0].Usage, c.usage, 1e-9) << c.baseXL << " " << c.partXL;
        EXPECT_NEAR(f.p.Usage, c.usage, 1e-9);
        double baseArea = c.baseYL == 0 ? c.baseXL : c.baseXL * c.baseYL;
        EXPECT_DOUBLE_EQ(f.p.BasePartArea, 2 * baseArea);
        double rest = c.baseXL - c.partXL;
        EXPECT_DOUBLE_EQ(f.p.OffCutArea, 2 * (c.baseYL == 0 ? rest : rest * c.baseYL));
        EXPECT_EQ(f.p.Parts[0].Required, 2);
        EXPECT_EQ(f.p.BaseParts[0].Required, 2);
        EXPECT_EQ(f.p.MissingPartCount, 3);
    }
    VoOpt none;
    EXPECT_EQ(PrintMissingParts(&none), 0);
}

TEST(MissingParts, CutLengthsAndZeroCountParts) {
    ProjectFixture f;
    f.Base(1, 1000, 500, 10, "a");
    f.Part(1, 400, 500, 10, "a");
    VoPart zero{};
    zero.Count = 0;
    zero.XL = zero.YL = 10;
    f.p.OptMode = VO_MODE_PALLET;  // cutting mode would skip a part of count 0
    AddPart(&f.p, &zero, false);
    f.p.OptMode = VO_MODE_CUT;
    ASSERT_EQ(f.p.PartCount, 2u);
    AddLayout(&f.p, 0, 3, {Piece(0, 0, 0, 400, 500)});
    VoSolutionCut cuts[] = {{400, 0, 500, 0, 0, 0}, {0, 100, 50, 1, 0, 0}, {0, 0, 20, 1, 0, 0}};
    for (const VoSolutionCut& c : cuts) AppendSolutionCut(&f.p, c);
    f.p.SolutionLayouts[0].CutCount = 3;
    VoOpt opt;
    opt.Project = &f.p;
    PrintMissingParts(&opt);
    EXPECT_DOUBLE_EQ(f.p.SolutionLayouts[0].HorCutLength, 70);
    EXPECT_DOUBLE_EQ(f.p.SolutionLayouts[0].VertCutLength, 500);
    EXPECT_DOUBLE_EQ(f.p.CutLength, 3 * 570);
    EXPECT_EQ(f.p.SolutionCuts[0].Y, 0);  // sorted by Y, then X
    EXPECT_EQ(f.p.SolutionCuts[0].X, 0);
    EXPECT_EQ(f.p.SolutionCuts[1].X, 400);
    EXPECT_EQ(f.p.SolutionCuts[2].Y, 100);
    EXPECT_EQ(f.p.MissingPartCount, 0);  // overproduced, and a count of 0 is never missing
}

TEST(Utilities, Table) {
    int v[] = {5, 3, 9, 1, 7, 3};
    SortInts(v, 6);
    EXPECT_EQ(std::vector<int>(v, v + 6), (std::vector<int>{1, 3, 3, 5, 7, 9}));
    EXPECT_EQ(FindInt(v, 6, 7), 4);
    EXPECT_EQ(FindInt(v, 6, 4), -1);
    EXPECT_DOUBLE_EQ(RasterMaximum(300, 500, 1000), 1000);
    EXPECT_DOUBLE_EQ(RasterMaximum(300, 700, 999), 900);
    EXPECT_DOUBLE_EQ(RasterMaximum(0, 0, 999), 0);
    VoPart q{};
    q.XL = 10;
    q.YL = 20;
    q.MarginXL = 1;
    TurnPart(&q);
    EXPECT_EQ(q.XL, 20);
    EXPECT_EQ(q.MarginYL, 1);
    EXPECT_EQ(q.Turned, 1);
    TurnPart(&q);
    EXPECT_EQ(q.XL, 10);
    EXPECT_EQ(q.Turned, 0);
    ProjectFixture f;
    AddLayout(&f.p, 0, 4, {});
    AddLayout(&f.p, 0, 3, {});
    EXPECT_EQ(LayoutsUsed(&f.p), 7);
    ClearSolution(&f.p);
    EXPECT_EQ(f.p.SolutionLayouts, nullptr);
    EXPECT_EQ(f.p.SolutionLayoutCount, 0u);
    VoOpt opt;
    opt.Project = &f.p;
    NewSolutionLayout(&opt);
    EXPECT_EQ(f.p.SolutionLayoutSize, 1u);
    EXPECT_EQ(f.p.SolutionLayoutCount, 0u);
}

}  // namespace
