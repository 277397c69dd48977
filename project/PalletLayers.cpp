#include "project/PalletLayers.h"

namespace {

// Extents that differ by less than this are equal (sums of box sizes).
constexpr double VO_STAND_TOLERANCE = 1e-6;

}  // namespace

bool LayerStandsOn(double upperXL, double upperYL, double lowerXL, double lowerYL) {
    return upperXL <= lowerXL + VO_STAND_TOLERANCE && upperYL <= lowerYL + VO_STAND_TOLERANCE;
}

bool LayerLeftUnstable(const CurProject* project, unsigned layout) {
    if (project == nullptr || project->OptMode != VO_MODE_PALLET || project->SolutionLayouts == nullptr ||
        project->SolutionPallets == nullptr || layout >= project->SolutionLayoutCount)
        return false;
    for (unsigned q = 0; q < project->SolutionPalletCount; q++) {
        const VoSolutionPallet& p = project->SolutionPallets[q];
        if (p.LayoutNo < 0 || p.LayoutCount <= 0) continue;
        const long long first = p.LayoutNo, end = first + p.LayoutCount;
        if (static_cast<long long>(layout) <= first || static_cast<long long>(layout) >= end) continue;
        const VoSolutionLayout& upper = project->SolutionLayouts[layout];
        const VoSolutionLayout& lower = project->SolutionLayouts[layout - 1];
        return !LayerStandsOn(upper.OuterXL, upper.OuterYL, lower.InnerXL, lower.InnerYL);
    }
    return false;
}
