#include "pallet/LayerStability.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "pallet/LayerTable.h"
#include "pallet/MixedLayerPatterns.h"
#include "platform/Output.h"
#include "project/PalletLayers.h"

namespace {

// Heights that differ by less than this are equal (sums of layer heights).
constexpr double VO_HEIGHT_TOLERANCE = 1e-6;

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
    if (PalletLoadHeight(project, pallet) > MaxLoadHeight(project, p) + VO_HEIGHT_TOLERANCE) return false;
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

// Appends boxes (laid from the corner) as the boxes of layer entry layout,
// of box type type, and gives the layer all its figures: height, areas,
// usage, bound rectangles and the homogeneous mark.
void WriteLayerBoxes(CurProject* project, int layout, const std::vector<VoSolutionPart>& boxes, int type,
                     double height) {
    VoSolutionLayout& l = project->SolutionLayouts[layout];
    l.PartNo = static_cast<int>(project->SolutionPartCount);
    l.PartCount = 0;
    l.PartArea = 0;
    for (VoSolutionPart b : boxes) {
        b.PartIndex = type;
        b.LayoutNo = layout;
        b.ZL = height;
        project->SolutionParts = static_cast<VoSolutionPart*>(VoGrowArray(
            project->SolutionParts, project->SolutionPartCount, &project->SolutionPartSize, sizeof(VoSolutionPart)));
        project->SolutionParts[project->SolutionPartCount++] = b;
        l.PartCount++;
        l.PartArea += b.XL * b.YL;
    }
    VoSolutionLayout& layer = project->SolutionLayouts[layout];
    layer.LayerHeight = height;
    layer.HomogenLayer = 2;
    if (layer.BasePartNo >= 0 && static_cast<unsigned>(layer.BasePartNo) < project->BasePartCount) {
        const VoPart& pallet = project->BaseParts[layer.BasePartNo];
        layer.BasePartArea = pallet.XL * pallet.YL;
    }
    layer.Usage = layer.BasePartArea > 0 ? std::floor(layer.PartArea / layer.BasePartArea * 10000 + 0.5) * 0.01 : 0;
    ComputeLayerBounds(project, layout);
}

// The box type of a layer: that of its first box, -1 when it has none.
int LayerBoxType(const CurProject* project, const VoSolutionLayout& l) {
    if (l.PartCount <= 0 || l.PartNo < 0 || static_cast<unsigned>(l.PartNo) >= project->SolutionPartCount) return -1;
    int t = project->SolutionParts[l.PartNo].PartIndex;
    return t >= 0 && static_cast<unsigned>(t) < project->PartCount ? t : -1;
}

// Loads boxes the repair took out onto new pallets of pallet type `type`
// (records of Count 1) while its Count allows: each pallet as many layers
// of the block pattern on the whole footprint as its load height takes,
// the last one laid for the boxes still left. Answers the boxes left over;
// why names the reason when some are.
long LoadOnNewPallets(CurProject* project, int type, int boxType, const VoPart& box, double height, long left,
                      const char** why) {
    *why = "";
    if (left <= 0) return 0;
    if (type < 0 || static_cast<unsigned>(type) >= project->BasePartCount) {
        *why = "they have no pallet type";
        return left;
    }
    const VoPart pallet = project->BaseParts[type];
    const long long stock = pallet.Count == 0 || pallet.Count == VO_UNLIMITED_COUNT ? LLONG_MAX : pallet.Count;
    long long used = 0;
    for (unsigned q = 0; q < project->SolutionPalletCount; q++)
        if (project->SolutionPallets[q].BasePartNo == type) used += project->SolutionPallets[q].Count;
    std::vector<VoSolutionPart> full;
    const long perLayer = LayBlock(pallet.XL, pallet.YL, box, 0, &full, nullptr);
    const double sheet = std::isfinite(pallet.SheetHeight) && pallet.SheetHeight > 0 ? pallet.SheetHeight : 0;
    const double load = pallet.MaxHeight - pallet.ZL;
    const double layers = height > 0 ? std::floor((load + sheet) / (height + sheet) * (1 + 1e-9)) : 1;
    if (perLayer <= 0 || !(layers >= 1) || !(load >= height)) {
        *why = "they fit on no pallet of the type";
        return left;
    }
    const long perPallet = static_cast<long>(std::min<double>(layers, INT_MAX / perLayer));
    while (left > 0 && used < stock) {
        VoSolutionPallet rec{};
        rec.No = static_cast<int>(project->SolutionPalletCount);
        rec.BasePartNo = type;
        rec.Count = 1;
        rec.LayoutNo = static_cast<int>(project->SolutionLayoutCount);
        AppendSolutionPallet(project, rec);
        const int q = rec.No;
        const long fullLayers = std::min(perPallet, left / perLayer);
        auto addLayer = [&](const std::vector<VoSolutionPart>& boxes, long uses) {
            const int at = AddLayer(project, q);
            if (at < 0) return;
            VoSolutionLayout& l = project->SolutionLayouts[at];
            l.No = at;
            l.BasePartNo = type;
            l.LayoutCount = static_cast<int>(uses);
            WriteLayerBoxes(project, at, boxes, boxType, height);
            left -= static_cast<long>(boxes.size()) * uses;
        };
        if (fullLayers > 0) addLayer(full, fullLayers);
        if (fullLayers < perPallet && left > 0) {
            std::vector<VoSolutionPart> top;
            if (LayBlock(pallet.XL, pallet.YL, box, static_cast<int>(left), &top, nullptr) > 0) addLayer(top, 1);
        }
        used++;
        PrintFn("new pallet [%d] with %d layer(s) \n", q, project->SolutionPallets[q].LayoutCount);
    }
    if (left > 0) *why = "the pallet type's count allows no further pallet";
    return left;
}

// Lays an unstable homogeneous upper layer out again within the area the
// lower layer carries; boxes that no longer fit go to a new layer on
// another pallet with room, else onto new pallets of the type, and are
// missing (with a message) only when the type's count allows no more.
void RelayHomogenLayer(CurProject* project, int pallet, int lower) {
    const int upper = lower + 1;
    const VoSolutionLayout low = project->SolutionLayouts[lower];
    const VoSolutionLayout up = project->SolutionLayouts[upper];
    PrintFn("homogenous layout found => recalc() parts=%d\n", up.PartCount);
    int type = LayerBoxType(project, up);
    if (type < 0) return;
    VoPart box = project->Parts[type];
    PrintFn("recalc() pallet %g x %g parts %g x %g index=%d (%d) \n", low.InnerXL, low.InnerYL, box.XL, box.YL, upper,
            type);
    std::vector<VoSolutionPart> boxes;
    int fresh = LayBlock(low.InnerXL, low.InnerYL, box, up.PartCount, &boxes, nullptr);
    const double height = up.LayerHeight > 0 ? up.LayerHeight : box.ZL;
    if (fresh == up.PartCount) {
        PrintFn("homogenous layout fits again : layer=%d new count=%d count=%d \n", upper, fresh, up.PartCount);
        WriteLayerBoxes(project, upper, boxes, type, height);
        return;
    }
    PrintFn("homogenous layout does not fit again : layer=%d new count=%d count=%d \n", upper, fresh, up.PartCount);
    // A layer of which no box stands on the area below is taken out; all
    // its boxes go elsewhere.
    if (fresh > 0)
        WriteLayerBoxes(project, upper, boxes, type, height);
    else
        DeleteLayer(project, pallet, upper);
    const long left = static_cast<long>(up.PartCount - fresh) * up.LayoutCount * project->SolutionPallets[pallet].Count;
    PrintFn("create new layer with %ld parts: height=%g \n", left, box.ZL);
    for (unsigned q = 0; q < project->SolutionPalletCount; q++) {
        const VoSolutionPallet& pl = project->SolutionPallets[q];
        double sheet = 0;
        if (pl.BasePartNo >= 0 && static_cast<unsigned>(pl.BasePartNo) < project->BasePartCount)
            sheet = project->BaseParts[pl.BasePartNo].SheetHeight;
        PrintFn("pallet [%u] CurLoadHeight=%g sheet=%g \n", q, PalletLoadHeight(project, static_cast<int>(q)), sheet);
    }
    if (left <= 0 || left > INT_MAX) return;
    box.Count = box.RemainingCount = static_cast<int>(left);
    box.SortIndex2 = type;
    int taken = AddLayerToPallet(project, &box);
    if (taken >= 0) {
        PrintFn("found pallet %d with space \n", taken);
        return;
    }
    const char* why = "";
    long missing =
        LoadOnNewPallets(project, project->SolutionPallets[pallet].BasePartNo, type, box, height, left, &why);
    if (missing > 0)
        PrintFn("%ld boxes of box type %d (%g x %g x %g) are missing: %s\n", missing, type, box.XL, box.YL, box.ZL,
                why);
}

}  // namespace

bool StandsOn(const VoBoundRect& upper, const VoBoundRect& lower) {
    return LayerStandsOn(upper.XL, upper.YL, lower.XL, lower.YL);
}

int FindHomogenLayer(CurProject* project, int pallet, int lower, VoBoundRect upperOuter) {
    if (project == nullptr || pallet < 0 || static_cast<unsigned>(pallet) >= project->SolutionPalletCount ||
        lower < 0 || static_cast<unsigned>(lower) + 1 >= project->SolutionLayoutCount)
        return 0;
    const VoSolutionLayout low = project->SolutionLayouts[lower];
    const VoSolutionLayout up = project->SolutionLayouts[lower + 1];
    PrintFn(" looking for height < %g layer=%d \n", low.LayerHeight, lower + 1);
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
        PrintFn(" found layer %d in pallet %d inner bound rect (%g x %g) \n", p, q, c.InnerXL, c.InnerYL);
        return 1;
    }
    PrintFn("=> layers ARE NOT STABLE \n");
    return 0;
}

int AddLayerToPallet(CurProject* project, const VoPart* box) {
    if (project == nullptr || box == nullptr || box->Count <= 0) return -1;
    for (unsigned q = 0; q < project->SolutionPalletCount; q++) {
        const VoSolutionPallet pl = project->SolutionPallets[q];
        if (pl.Count != 1 || !ValidRun(project, pl) || pl.BasePartNo < 0 ||
            static_cast<unsigned>(pl.BasePartNo) >= project->BasePartCount)
            continue;
        const VoPart& type = project->BaseParts[pl.BasePartNo];
        const double load = PalletLoadHeight(project, static_cast<int>(q));
        const double rest = type.MaxHeight - load;
        const double sheet = std::isfinite(type.SheetHeight) && type.SheetHeight > 0 ? type.SheetHeight : 0;
        if (!(rest > box->ZL + sheet)) continue;
        PrintFn("found pallet [%u] CurLoadHeight=%g rest height=%g \n", q, load, rest);
        std::vector<VoSolutionPart> boxes;
        if (LayBlock(type.XL, type.YL, *box, box->Count, &boxes, nullptr) != box->Count) continue;
        // The new layer's bound rectangles, from its boxes.
        double outerXL = 0, outerYL = 0, innerXL = 0, innerYL = 0;
        HomogenBlock(type.XL, type.YL, *box, box->Count, &outerXL, &outerYL, &innerXL, &innerYL);
        const int end = pl.LayoutNo + pl.LayoutCount;
        for (int k = pl.LayoutNo; k < end; k++) {
            const VoSolutionLayout& layer = project->SolutionLayouts[k];
            if (!StandsOn({outerXL, outerYL}, Inner(layer))) continue;
            if (k + 1 < end && !StandsOn(Outer(project->SolutionLayouts[k + 1]), {innerXL, innerYL})) continue;
            PrintFn(" fitting layer=%d in pallet%u\n", k, q);
            int added = AddLayer(project, static_cast<int>(q));
            if (added < 0) return static_cast<int>(q);
            // Directly above the accepting layer: the entries above it move up.
            VoSolutionLayout fresh = project->SolutionLayouts[added];
            for (int i = added; i > k + 1; i--) project->SolutionLayouts[i] = project->SolutionLayouts[i - 1];
            for (unsigned s = 0; s < project->SolutionPartCount; s++) {
                int& no = project->SolutionParts[s].LayoutNo;
                if (no > k && no < added) no++;
            }
            const int at = k + 1;
            project->SolutionLayouts[at] = fresh;
            PrintFn(" new layer=%d in pallet%u\n", at, q);
            VoSolutionLayout& l = project->SolutionLayouts[at];
            l.No = at;
            l.LayoutCount = 1;
            l.BasePartNo = pl.BasePartNo;
            WriteLayerBoxes(project, at, boxes, box->SortIndex2, box->ZL);
            return static_cast<int>(q);
        }
    }
    return -1;
}

int CheckLayerStability(CurProject* project) {
    if (project == nullptr) return 0;
    int walked = 0;
    for (unsigned q = 0; q < project->SolutionPalletCount; q++) {
        const VoSolutionPallet& pallet = project->SolutionPallets[q];
        if (pallet.LayoutCount <= 0 || !ValidRun(project, pallet)) continue;
        walked++;
        auto print = [&](int l) {
            const VoSolutionLayout& x = project->SolutionLayouts[l];
            PrintFn("P%u L%d %dx BoundRect inner %g x %g outer %g x %g \n", q, l, x.LayoutCount, x.InnerXL, x.InnerYL,
                    x.OuterXL, x.OuterYL);
        };
        int d = pallet.LayoutNo;
        print(d);
        // The run may shrink (a merge) while it is walked: read its end anew.
        while (d + 1 < project->SolutionPallets[q].LayoutNo + project->SolutionPallets[q].LayoutCount) {
            print(d + 1);
            const VoSolutionLayout& lowerLayer = project->SolutionLayouts[d];
            const VoSolutionLayout& upperLayer = project->SolutionLayouts[d + 1];
            if (!StandsOn(Outer(upperLayer), Inner(lowerLayer))) {
                PrintFn("=> stab error L%d \n", d);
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
