#include "opt/BestCut.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "opt/BranchAndBound.h"
#include "opt/OptDispatch.h"
#include "opt/StripeHeuristic.h"
#include "opt/VoOpt.h"
#include "platform/Memory.h"
#include "platform/Output.h"
#include "project/RunState.h"

bool BestCutKeepsBranchAndBound(const CurProject& bub, const CurProject& stripe, const char** reason) {
    const char* why = nullptr;
    if (stripe.MissingPartArea != bub.MissingPartArea) {
        if (stripe.MissingPartArea > bub.MissingPartArea) why = "BUB missing area is less";
    } else if (stripe.BasePartArea != bub.BasePartArea) {
        if (stripe.BasePartArea > bub.BasePartArea) why = "BUB: total baseparts are less";
    } else if (stripe.OffCutArea > bub.OffCutArea) {
        why = "BUB: total offcut area is less";
    }
    if (reason != nullptr) *reason = why != nullptr ? why : "";
    return why != nullptr;
}

int RunBestCut(CurProject* project) {
    if (project == nullptr) return VO_OPT_NO_PROJECT;
    VO_VERBOSE("Best cut solution:");
    const int optType = project->OptType;
    const unsigned partCount = project->PartCount;
    VoPart* parts = nullptr;
    if (partCount > 0) {
        parts = VoMallocArray<VoPart>(partCount);
        std::memcpy(static_cast<void*>(parts), project->Parts, partCount * sizeof(VoPart));
    }
    CurProject scratch;
    ClearProject(&scratch);

    VO_VERBOSE("Starting BuB opt:");
    int result;
    {
        VoBranchAndBoundOpt cutter;
        cutter.QuietMissingParts = true;
        result = RunOptimizer(&cutter, project);
    }
    // Each cutter's line names it; the list printed at the end is the one of
    // the result kept.
    PrintFn("Branch and bound: %d parts missing\n", project->MissingPartCount);
    if (result == VO_OPT_OK) {
        if (ProgressFn != nullptr && (static_cast<int>(ProgressFn(50, 100)) & 0xff) != 0) {
            result = VO_OPT_ABORTED;
        } else {
            CopySolution(&scratch, project, false);
            // The missing figures are compared below but are no solution totals.
            scratch.MissingPartArea = project->MissingPartArea;
            scratch.MissingPartCount = project->MissingPartCount;

            // The stripe heuristic starts from the parts as they came.
            if (project->PartSize < partCount) {
                project->Parts = VoReallocArray(project->Parts, partCount);
                project->PartSize = partCount;
            }
            if (partCount > 0) std::memcpy(static_cast<void*>(project->Parts), parts, partCount * sizeof(VoPart));
            project->PartCount = partCount;
            for (unsigned i = 0; i < partCount; i++) {
                project->Parts[i].RemainingCount = project->Parts[i].Count;
                project->Parts[i].Required = 0;
            }
            project->SolutionCutCount = project->SolutionPartCount = 0;
            project->SolutionLayoutCount = project->SolutionPalletCount = 0;
            project->MissingPartArea = 0;
            project->MissingPartCount = 0;

            VO_VERBOSE("\nStarting stripe opt:\n");
            {
                VoOptHeuristic stripe;
                stripe.QuietMissingParts = true;
                RunOptimizer(&stripe, project);
            }
            PrintFn("Stripe: %d parts missing\n", project->MissingPartCount);
            VO_VERBOSE("\nBUB:    base:%.2f rest:%.2f offcut:%.2f missing:%.2f\n", scratch.BasePartArea,
                       scratch.RestArea, scratch.OffCutArea, scratch.MissingPartArea);
            VO_VERBOSE("Stripe: base:%.2f rest:%.2f offcut:%.2f missing:%.2f\n", project->BasePartArea,
                       project->RestArea, project->OffCutArea, project->MissingPartArea);
            const char* reason = "";
            if (BestCutKeepsBranchAndBound(scratch, *project, &reason)) {
                if (UseVerbose) PrintFn("%s\n", reason);
                VO_VERBOSE("New best is BUB!\n");
                CopySolution(project, &scratch, false);
                project->MissingPartArea = scratch.MissingPartArea;
                project->MissingPartCount = scratch.MissingPartCount;
                project->UsedOptType = VO_OPT_BUB;
            } else {
                VO_VERBOSE("New best is stripe!\n");
                project->UsedOptType = VO_OPT_STRIPE;
            }
            PrintFn("Kept: the %s result\n", project->UsedOptType == VO_OPT_BUB ? "branch and bound" : "stripe");
        }
    }
    PrintMissingPartList(project);
    FreeProject(&scratch);
    project->OptType = optType;
    std::free(parts);
    return result;
}
