#include "pallet/LayerStability.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "pallet/LayerTable.h"

namespace {

// Extents that differ by less than this are equal (sums of box sizes).
constexpr double VO_STAND_TOLERANCE = 1e-6;

VoBoundRect Outer(const VoSolutionLayout& l) { return {l.OuterXL, l.OuterYL}; }
VoBoundRect Inner(const VoSolutionLayout& l) { return {l.InnerXL, l.InnerYL}; }

bool ValidRun(const CurProject* project, const VoSolutionPallet& p) {
    return p.LayoutNo >= 0 && p.LayoutCount >= 0 &&
           static_cast<unsigned>(p.LayoutNo) + static_cast<unsigned>(p.LayoutCount) <= project->SolutionLayoutCount;
}

double MaxLoadHeight(const CurProject* project, const VoSolutionPallet& p) {
    if (p.BasePartNo < 0 || static_cast<unsigned>(p.BasePartNo) >= project->BasePartCount) return 0;
    return project->BaseParts[p.BasePartNo].MaxHeight;
}

// True when every neighbouring pair of the pallet's run that touches one of
// the given entries stands, and the load stays within the pallet's height.
bool PalletStands(const CurProject* project, int pallet, const std::vector<int>& touched) {
    const VoSolutionPallet& p = project->SolutionPallets[pallet];
    if (!ValidRun(project, p)) return false;
    if (PalletLoadHeight(project, pallet) > MaxLoadHeight(project, p) + VO_STAND_TOLERANCE) return false;
    const VoSolutionLayout* layers = project->SolutionLayouts;
    for (int t : touched) {
        if (t < p.LayoutNo || t >= p.LayoutNo + p.LayoutCount) continue;
        if (t > p.LayoutNo && !StandsOn(Outer(layers[t]), Inner(layers[t - 1]))) return false;
        if (t + 1 < p.LayoutNo + p.LayoutCount && !StandsOn(Outer(layers[t + 1]), Inner(layers[t]))) return false;
    }
    return true;
}

// Tries the exchange of lower and candidate on a copy of the layer table;
// keeps it when both places stand. merge: the candidate holds the upper
// layer's boxes, so it joins the upper layer and the lower layer takes its
// place.
bool TryExchange(CurProject* project, int palletA, int lower, int palletB, int candidate, bool merge) {
    CurProject trial = *project;
    std::vector<VoSolutionLayout> layouts(project->SolutionLayouts,
                                          project->SolutionLayouts + project->SolutionLayoutCount);
    std::vector<VoSolutionPallet> pallets(project->SolutionPallets,
                                          project->SolutionPallets + project->SolutionPalletCount);
    trial.SolutionLayouts = layouts.data();
    trial.SolutionPallets = pallets.data();
    std::vector<int> touchedA, touchedB;
    if (merge) {
        const int upper = lower + 1;
        layouts[upper].LayoutCount += layouts[candidate].LayoutCount;
        layouts[candidate] = project->SolutionLayouts[lower];
        // Removing the lower entry moves the rest of pallet A's run down.
        for (int i = lower; i + 1 < pallets[palletA].LayoutNo + pallets[palletA].LayoutCount; i++)
            layouts[i] = layouts[i + 1];
        pallets[palletA].LayoutCount--;
        int moved = palletA == palletB && candidate > lower ? candidate - 1 : candidate;
        touchedA = {lower};
        touchedB = {moved};
    } else {
        std::swap(layouts[lower], layouts[candidate]);
        touchedA = {lower};
        touchedB = {candidate};
    }
    if (!PalletStands(&trial, palletA, touchedA) || !PalletStands(&trial, palletB, touchedB)) return false;
    // The trial keeps the project's arrays' sizes: copy the result back. A
    // merge leaves the freed entry at the end of pallet A's run zeroed.
    if (merge) {
        int end = project->SolutionPallets[palletA].LayoutNo + project->SolutionPallets[palletA].LayoutCount;
        layouts[end - 1] = VoSolutionLayout{};
    }
    for (size_t i = 0; i < layouts.size(); i++) project->SolutionLayouts[i] = layouts[i];
    for (size_t i = 0; i < pallets.size(); i++) project->SolutionPallets[i] = pallets[i];
    return true;
}

// The re-lay of an unstable homogeneous upper layer within the area the
// lower layer carries; boxes that no longer fit go to another pallet.
// Not part of this build yet: the layer stays as it is.
void RelayHomogenLayer(CurProject*, int, int) {}

}  // namespace

bool StandsOn(const VoBoundRect& upper, const VoBoundRect& lower) {
    return upper.XL <= lower.XL + VO_STAND_TOLERANCE && upper.YL <= lower.YL + VO_STAND_TOLERANCE;
}

int FindHomogenLayer(CurProject* project, int pallet, int lower, VoBoundRect upperOuter) {
    if (project == nullptr || pallet < 0 || static_cast<unsigned>(pallet) >= project->SolutionPalletCount ||
        lower < 0 || static_cast<unsigned>(lower) + 1 >= project->SolutionLayoutCount)
        return 0;
    const VoSolutionLayout low = project->SolutionLayouts[lower];
    const VoSolutionLayout up = project->SolutionLayouts[lower + 1];
    std::printf(" looking for height < %g layer=%d \n", low.LayerHeight, lower + 1);
    const VoSolutionPallet& a = project->SolutionPallets[pallet];
    std::vector<std::pair<int, int>> candidates;  // (pallet, layer)
    for (int p = lower + 2; p < a.LayoutNo + a.LayoutCount; p++) candidates.push_back({pallet, p});
    for (unsigned q = static_cast<unsigned>(pallet) + 1; q < project->SolutionPalletCount; q++) {
        const VoSolutionPallet& b = project->SolutionPallets[q];
        if (!ValidRun(project, b)) continue;
        for (int p = b.LayoutNo; p < b.LayoutNo + b.LayoutCount; p++) candidates.push_back({static_cast<int>(q), p});
    }
    for (auto [q, p] : candidates) {
        const VoSolutionLayout c = project->SolutionLayouts[p];
        if (!(c.LayerHeight < low.LayerHeight) || c.BasePartNo != low.BasePartNo || c.LayoutCount != low.LayoutCount)
            continue;
        bool sameBoxes = c.PartNo == up.PartNo && c.PartCount == up.PartCount;
        if (!sameBoxes && !StandsOn(upperOuter, Inner(c))) continue;
        if (project->SolutionPallets[q].Count != a.Count) continue;
        if (!TryExchange(project, pallet, lower, q, p, sameBoxes)) continue;
        std::printf(" found layer %d in pallet %d inner bound rect (%g x %g) \n", p, q, c.InnerXL, c.InnerYL);
        return 1;
    }
    std::printf("=> layers ARE NOT STABLE \n");
    return 0;
}

int AddLayerToPallet(CurProject*, const VoPart*) { return -1; }

int CheckLayerStability(CurProject* project) {
    if (project == nullptr) return 0;
    int walked = 0;
    for (unsigned q = 0; q < project->SolutionPalletCount; q++) {
        const VoSolutionPallet& pallet = project->SolutionPallets[q];
        if (pallet.LayoutCount <= 0 || !ValidRun(project, pallet)) continue;
        walked++;
        auto print = [&](int l) {
            const VoSolutionLayout& x = project->SolutionLayouts[l];
            std::printf("P%u L%d %dx BoundRect inner %g x %g outer %g x %g \n", q, l, x.LayoutCount, x.InnerXL,
                        x.InnerYL, x.OuterXL, x.OuterYL);
        };
        int d = pallet.LayoutNo;
        print(d);
        // The run may shrink (a merge) while it is walked: read its end anew.
        while (d + 1 < project->SolutionPallets[q].LayoutNo + project->SolutionPallets[q].LayoutCount) {
            print(d + 1);
            const VoSolutionLayout& lowerLayer = project->SolutionLayouts[d];
            const VoSolutionLayout& upperLayer = project->SolutionLayouts[d + 1];
            if (!StandsOn(Outer(upperLayer), Inner(lowerLayer))) {
                std::printf("=> stab error L%d \n", d);
                int before = project->SolutionPallets[q].LayoutCount;
                if (FindHomogenLayer(project, static_cast<int>(q), d, Outer(upperLayer)) == 0 &&
                    project->SolutionLayouts[d + 1].HomogenLayer == 2)
                    RelayHomogenLayer(project, static_cast<int>(q), d);
                // After a merge the former upper layer is entry d: the next
                // pair has it as the lower layer.
                if (project->SolutionPallets[q].LayoutCount < before) continue;
            }
            d++;
        }
    }
    return walked;
}
