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

}  // namespace
