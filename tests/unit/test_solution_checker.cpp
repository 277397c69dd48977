// The solution checker finds each kind of fault in an otherwise sound
// solution.
#include <gtest/gtest.h>

#include <functional>

#include "SolutionChecker.h"
#include "opt/OptDispatch.h"

namespace {

struct Mutation {
    const char* name;
    std::function<void(CurProject*)> apply;
};

VoSolutionPart* FirstPlaced(CurProject* p) {
    for (unsigned i = 0; i < p->SolutionPartCount; i++)
        if (p->SolutionParts[i].PartIndex >= 0) return &p->SolutionParts[i];
    return nullptr;
}

TEST(SolutionChecker, FindsEachFault) {
    CurProject base;
    ClearProject(&base);
    base.OptMode = VO_MODE_CUT;
    base.OptType = VO_OPT_STRIPE;
    base.Settings.SawLimits.SawWidth = 4;
    AddBasePartValues(&base, 3, 2000, 1000, 19, "M");
    AddPartValues(&base, 6, 600, 400, 19, 0, "M");
    AddPartValues(&base, 4, 300, 250, 19, 1, "M");
    ASSERT_EQ(RunStripeOptimizer(&base), 0);
    ASSERT_TRUE(CheckSolution(&base).empty()) << JoinViolations(CheckSolution(&base));
    ASSERT_GE(base.SolutionPartCount, 3u);

    const Mutation mutations[] = {
        {"outside", [](CurProject* p) { FirstPlaced(p)->X = 1900; }},
        {"overlap",
         [](CurProject* p) {
             VoSolutionPart* a = FirstPlaced(p);
             VoSolutionPart* b = a + 1;
             b->X = a->X + 10;
             b->Y = a->Y + 10;
         }},
        {"closer than the saw width",
         [](CurProject* p) {
             VoSolutionPart* a = FirstPlaced(p);
             for (unsigned i = 0; i < p->SolutionPartCount; i++) {
                 VoSolutionPart& b = p->SolutionParts[i];
                 if (&b != a && b.LayoutNo == a->LayoutNo && b.Y == a->Y && b.X > a->X) {
                     b.X = a->X + a->XL + 1;
                     return;
                 }
             }
         }},
        {"wrong size", [](CurProject* p) { FirstPlaced(p)->XL += 1; }},
        {"grain-bound part turned",
         [](CurProject* p) {
             for (unsigned i = 0; i < p->SolutionPartCount; i++) {
                 VoSolutionPart& s = p->SolutionParts[i];
                 if (s.PartIndex >= 0 && !p->Parts[s.PartIndex].Turnable) {
                     s.Turned = 1;
                     std::swap(s.XL, s.YL);
                     return;
                 }
             }
         }},
        {"cut outside", [](CurProject* p) { p->SolutionCuts[0].Length = 5000; }},
        {"cut through a part",
         [](CurProject* p) {
             VoSolutionPart* a = FirstPlaced(p);
             VoSolutionCut& c = p->SolutionCuts[p->SolutionLayouts[a->LayoutNo].CutNo];
             c.Horizontal = 1;
             c.X = a->X;
             c.Y = a->Y + a->YL / 2;
             c.Length = a->XL;
         }},
        {"produced count", [](CurProject* p) { p->Parts[0].Required += 1; }},
        {"missing count", [](CurProject* p) { p->MissingPartCount += 1; }},
        {"base part over its count", [](CurProject* p) { p->SolutionLayouts[0].LayoutCount += 3; }},
        {"layout usage", [](CurProject* p) { p->SolutionLayouts[0].Usage += 0.5; }},
        {"project usage", [](CurProject* p) { p->Usage -= 1; }},
        {"rest of no area",
         [](CurProject* p) {
             for (unsigned i = 0; i < p->SolutionPartCount; i++)
                 if (p->SolutionParts[i].PartIndex < 0) {
                     p->SolutionParts[i].YL = 0;
                     return;
                 }
             FAIL() << "no rest";
         }},
        {"wrong material", [](CurProject* p) { VO_COPY(p->BaseParts[0].Material, "X"); }},
        {"piece names another layout", [](CurProject* p) { FirstPlaced(p)->LayoutNo = 99; }},
        {"cut names another layout", [](CurProject* p) { p->SolutionCuts[0].LayoutNo = 1; }},
        {"cut along the far edge",
         [](CurProject* p) {
             VoSolutionCut& c = p->SolutionCuts[0];
             c.Horizontal = 1;
             c.X = 0;
             c.Y = 1000;
             c.Length = 2000;
         }},
        {"cut along the near edge",
         [](CurProject* p) {
             VoSolutionCut& c = p->SolutionCuts[0];
             c.Horizontal = 0;
             c.X = 0;
             c.Y = 0;
             c.Length = 1000;
         }},
        {"cut of length 0", [](CurProject* p) { p->SolutionCuts[0].Length = 0; }},
    };
    for (const Mutation& m : mutations) {
        CurProject copy;
        CopyProject(&copy, &base, true, false);
        m.apply(&copy);
        EXPECT_FALSE(CheckSolution(&copy).empty()) << m.name;
        FreeProject(&copy);
    }
    FreeProject(&base);
}

// Pieces that fill a panel exactly leave no cut on its edges, for both
// cutters and either stripe direction; the cut length counts the real cuts.
TEST(SolutionChecker, AnExactFillHasNoCutOnAnEdge) {
    struct Case {
        const char* what;
        int optType;
        double xl, yl;  // panel; two parts of 300 x 300 with a saw of 4 fill it
        double cutLength;
    } cases[] = {
        {"stripe, side by side", VO_OPT_STRIPE, 604, 300, 300},
        {"stripe, one above the other", VO_OPT_STRIPE, 300, 604, 300},
        {"guillotine, side by side", VO_OPT_BUB, 604, 300, 300},
        {"guillotine, one above the other", VO_OPT_BUB, 300, 604, 300},
        {"stripe, one part", VO_OPT_STRIPE, 300, 300, 0},
        {"guillotine, one part", VO_OPT_BUB, 300, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurProject p;
        ClearProject(&p);
        p.OptMode = VO_MODE_CUT;
        p.OptType = c.optType;
        p.Settings.SawLimits.SawWidth = 4;
        p.Settings.TimeLimit = 1;
        AddBasePartValues(&p, 1, c.xl, c.yl, 19, "M");
        AddPartValues(&p, c.cutLength > 0 ? 2 : 1, 300, 300, 19, 0, "M");
        ASSERT_EQ(c.optType == VO_OPT_STRIPE ? RunStripeOptimizer(&p) : RunBranchAndBoundOptimizer(&p), 0);
        EXPECT_EQ(p.MissingPartCount, 0);
        EXPECT_EQ(JoinViolations(CheckSolution(&p)), "");
        EXPECT_DOUBLE_EQ(p.CutLength, c.cutLength);
        EXPECT_EQ(p.SolutionCutCount, c.cutLength > 0 ? 1u : 0u);
        FreeProject(&p);
    }
}

}  // namespace
