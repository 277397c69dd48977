#include "pallet/PalletLoading.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "opt/LinearPrograms.h"
#include "opt/PalletSolution.h"
#include "opt/VoOpt.h"
#include "pallet/HomogenExact.h"
#include "pallet/LayerTable.h"
#include "pallet/MixedPallets.h"
#include "pallet/RectHomogen.h"
#include "platform/Output.h"

namespace {

// Every part's working counts and the solution counts and totals back to
// the state before a run (the arrays stay for reuse).
void ResetRun(CurProject* p) {
    for (unsigned i = 0; i < p->PartCount; i++) {
        p->Parts[i].RemainingCount = p->Parts[i].Count;
        p->Parts[i].Required = 0;
    }
    // The layer runs count the pallets of what they lay; a failed run must
    // not leave those figures behind.
    for (unsigned i = 0; i < p->BasePartCount; i++) p->BaseParts[i].Required = 0;
    p->MissingPartCount = 0;
    p->MissingPartArea = 0;
    p->SolutionCutCount = p->SolutionPartCount = p->SolutionLayoutCount = p->SolutionPalletCount = 0;
    p->Usage = p->BasePartArea = p->PartArea = p->OffCutArea = p->RestArea = 0;
    p->HorCutLength = p->VertCutLength = p->CutLength = 0;
    p->VolumeUsage = p->PalletVolume = p->UsedVolume = p->TotalWeight = p->TotalNettoWeight = 0;
}

// Moves the solution arrays of from into to (whose own arrays are freed);
// from is left without arrays.
void MoveSolution(CurProject* to, CurProject* from) {
    ClearSolution(to);
    std::swap(to->SolutionParts, from->SolutionParts);
    std::swap(to->SolutionPartCount, from->SolutionPartCount);
    std::swap(to->SolutionPartSize, from->SolutionPartSize);
    std::swap(to->SolutionLayouts, from->SolutionLayouts);
    std::swap(to->SolutionLayoutCount, from->SolutionLayoutCount);
    std::swap(to->SolutionLayoutSize, from->SolutionLayoutSize);
    std::swap(to->SolutionCuts, from->SolutionCuts);
    std::swap(to->SolutionCutCount, from->SolutionCutCount);
    std::swap(to->SolutionCutSize, from->SolutionCutSize);
    std::swap(to->SolutionPallets, from->SolutionPallets);
    std::swap(to->SolutionPalletCount, from->SolutionPalletCount);
    std::swap(to->SolutionPalletSize, from->SolutionPalletSize);
}

// MaxHeight - ZL of the pallet when it is a positive finite height.
bool LoadHeight(const CurProject* p, double* load) {
    const VoPart& pallet = p->BaseParts[0];
    *load = pallet.MaxHeight - pallet.ZL;
    return std::isfinite(*load) && *load > 0;
}

double SheetOf(const VoPart& pallet) {
    return std::isfinite(pallet.SheetHeight) && pallet.SheetHeight > 0 ? pallet.SheetHeight : 0;
}

// One way of standing: the fast layer, for OptType 10 replaced by the exact
// one when that holds more boxes. The winning solution goes to image.
int RunOrientation(CurProject* p, double layerHeight, CurProject* image, VoHomogenLayerResult* result) {
    VoOptRectHomogen fast;
    int status = fast.Optimize(p);
    if (status != VO_OPT_OK) {
        ClearSolution(p);
        return status;
    }
    *result = fast.Result;
    result->LayerHeight = layerHeight;
    MoveSolution(image, p);
    // The exact layer can only win when the fast one does not hold the order.
    const int order = p->Parts[0].Count;
    if (p->OptType == VO_OPT_HOMOGEN_RECT_EXACT && (order <= 0 || result->PartsPerLayer < order)) {
        // Whole seconds, rounded up: a limit of 0.5 still limits the search.
        double limit = std::ceil(p->Settings.TimeLimit);
        int seconds = limit >= 1 ? static_cast<int>(std::min(limit, 1e6)) : 1;
        VoOptHomogenExact exact(seconds);
        exact.Known = result->PartsPerLayer;
        ResetRun(p);
        if (exact.Optimize(p) == VO_OPT_OK && exact.Result.PartsPerLayer > result->PartsPerLayer) {
            *result = exact.Result;
            result->LayerHeight = layerHeight;
            MoveSolution(image, p);
        }
        ClearSolution(p);
    }
    return VO_OPT_OK;
}

// Why a run loaded nothing, kept for the message.
struct Why {
    char Text[200] = {};
};

// Sets the box to stand in orientation o (0 upright, 1 on its side about
// the length axis, 2 about the width axis) of its sizes xl, yl, zl and
// answers the height it then takes.
double OrientBox(VoPart* box, int o, double xl, double yl, double zl) {
    box->XL = o == 2 ? zl : xl;
    box->YL = o == 1 ? zl : yl;
    box->ZL = o == 0 ? zl : o == 1 ? yl : xl;
    return box->ZL;
}

// Copies the single layout of a layer image, used `uses` times with the
// given height, with its boxes into the project (room reserved by the
// caller). Answers the boxes of the layer written, -1 when none was.
long long AppendImageLayer(CurProject* p, const CurProject& im, int uses, double height) {
    if (uses < 1 || im.SolutionLayoutCount == 0 || im.SolutionLayouts == nullptr) return -1;
    VoSolutionLayout lay = im.SolutionLayouts[0];
    const unsigned first = lay.PartNo > 0 ? static_cast<unsigned>(lay.PartNo) : 0;
    const unsigned end =
        std::min<unsigned>(first + static_cast<unsigned>(std::max(lay.PartCount, 0)), im.SolutionPartCount);
    const int index = static_cast<int>(p->SolutionLayoutCount);
    lay.No = index;
    lay.BasePartNo = 0;
    lay.LayoutCount = uses;
    lay.LayerHeight = height;
    lay.PartNo = static_cast<int>(p->SolutionPartCount);
    lay.PartCount = static_cast<int>(end > first ? end - first : 0);
    for (unsigned s = first; s < end; s++) {
        VoSolutionPart part = im.SolutionParts[s];
        part.LayoutNo = index;
        part.PartIndex = 0;
        p->SolutionParts[p->SolutionPartCount++] = part;
    }
    p->SolutionLayouts[p->SolutionLayoutCount++] = lay;
    SetLayoutAreas(p, &p->SolutionLayouts[index]);
    ComputeLayerBounds(p, index);
    return lay.PartCount;
}

// The homogeneous loader; why (optional) receives the reason of a failure.
int LoadHomogen(CurProject* p, int* boxesOut, Why* why) {
    auto say = [why](const char* format, auto... args) {
        if (why == nullptr) return;
        // A message without figures is copied: no text is read as a format.
        if constexpr (sizeof...(args) == 0)
            VO_COPY(why->Text, format);
        else
            std::snprintf(why->Text, sizeof(why->Text), format, args...);
    };
    if (p == nullptr) return VO_OPT_NO_PROJECT;
    if (p->OptType != VO_OPT_HOMOGEN_RECT && p->OptType != VO_OPT_HOMOGEN_RECT_EXACT) return VO_OPT_ERROR;
    if (p->PartCount == 0 || p->Parts == nullptr) return VO_OPT_NO_PARTS;
    if (p->BasePartCount == 0 || p->BaseParts == nullptr) return VO_OPT_NO_BASEPARTS;
    VoPart& pallet = p->BaseParts[0];
    VoPart& box = p->Parts[0];
    // A count below 0 is no order and no stock, never "no limit".
    if (box.Count < 0) {
        say("The box count %d is not a count: nothing to load\n", box.Count);
        return VO_OPT_NO_PARTS;
    }
    if (pallet.Count < 0) {
        say("The pallet count %d is not a count: no pallet to load\n", pallet.Count);
        return VO_OPT_NO_BASEPARTS;
    }
    double load = 0;
    if (!LoadHeight(p, &load)) {
        say("The pallet has no load height: MaxHeight %g, pallet height %g\n", pallet.MaxHeight, pallet.ZL);
        return VO_OPT_NO_SOLUTION;
    }
    if (!std::isfinite(box.ZL) || box.ZL < 0) {
        say("The box height %g is not a height\n", box.ZL);
        return VO_OPT_NO_SOLUTION;
    }
    if (!(p->Settings.TimeLimit > 0) || !std::isfinite(p->Settings.TimeLimit)) p->Settings.TimeLimit = 3.0;

    const double xl = box.XL, yl = box.YL, zl = box.ZL;
    CurProject images[4];  // the three orientations, and the rest pallet's top layer
    for (CurProject& im : images) ClearProject(&im);
    VoHomogenLayerResult results[3] = {};
    bool ran[3] = {false, false, false};
    auto release = [&]() {
        for (CurProject& im : images) FreeProject(&im);
    };

    ResetRun(p);
    int status = RunOrientation(p, zl, &images[0], &results[0]);
    if (status != VO_OPT_OK) {
        release();
        return status;
    }
    ran[0] = true;
    ResetRun(p);
    if (zl > 0) {
        if (box.TurnableX) {
            ran[1] = RunOrientation(p, OrientBox(&box, 1, xl, yl, zl), &images[1], &results[1]) == VO_OPT_OK;
            ResetRun(p);
        }
        // A square footprint on its other side repeats the layer just made.
        if (box.TurnableY && !(xl == yl && ran[1])) {
            ran[2] = RunOrientation(p, OrientBox(&box, 2, xl, yl, zl), &images[2], &results[2]) == VO_OPT_OK;
            ResetRun(p);
        }
    }
    OrientBox(&box, 0, xl, yl, zl);

    VoLayerCandidate cands[3] = {};
    int nc = 0;
    bool anyLayer = false;
    for (int o = 0; o < 3; o++) {
        if (!ran[o] || results[o].PartsPerLayer < 1) continue;
        anyLayer = true;
        double length = results[o].LayerHeight > 0 ? results[o].LayerHeight : load;
        if (length > load) continue;
        VoLayerCandidate& c = cands[nc++];
        c.Reserved = -1;
        c.Length = length;
        c.Area = results[o].LayerArea;
        c.Orientation = o;
        c.PartsPerLayer = results[o].PartsPerLayer;
    }
    if (nc == 0) {
        if (anyLayer)
            say("The box is taller than the load height %g in every allowed orientation\n", load);
        else
            say("The box fits on the pallet in no allowed orientation\n");
        release();
        return VO_OPT_NO_SOLUTION;
    }
    VoLayerProblem problem{load, cands, nc};
    if (VoPalletLengthOpt(&problem, SheetOf(pallet)) == VO_LP_FAILED) {
        say("The layer program failed\n");
        release();
        return VO_OPT_ERROR;
    }
    // Largest layer area at the bottom; equal areas keep their order.
    std::stable_sort(cands, cands + nc,
                     [](const VoLayerCandidate& a, const VoLayerCandidate& b) { return a.Area > b.Area; });
    if (UseVerbose) {
        PrintFn("__________\n");
        for (int k = 0; k < nc; k++)
            PrintFn("[%d] L=%g PPL=%d  \n", cands[k].Orientation, cands[k].Length, cands[k].PartsPerLayer);
        PrintFn("__________\n");
    }

    long long full = 0;
    for (int k = 0; k < nc; k++) full += static_cast<long long>(std::max(cands[k].Count, 0)) * cands[k].PartsPerLayer;
    if (full <= 0) {
        say("The layer program stacked no layer on the pallet\n");
        release();
        return VO_OPT_NO_SOLUTION;
    }
    auto tooMany = [&](long long boxes) {
        if (boxes <= INT_MAX) return false;
        say("A pallet of %lld boxes is more than can be counted\n", boxes);
        release();
        return true;
    };
    const long long want = box.Count;
    // Full pallets while the order and the pallet type's count allow,
    // then one pallet of the rest: the full pallet's layers from the
    // bottom while they hold no more than the boxes left, and one layer
    // of the next layer kind laid for the boxes still left.
    const long long stock = pallet.Count == 0 || pallet.Count == VO_UNLIMITED_COUNT ? LLONG_MAX : pallet.Count;
    const long long fullPallets = want == 0 ? 1 : std::min(want / full, stock);
    if (fullPallets > 0 && tooMany(full)) return VO_OPT_NO_SOLUTION;
    long long left = want == 0 || fullPallets >= stock ? 0 : want - fullPallets * full;
    int restLayers[3] = {0, 0, 0};
    int topKind = -1;
    for (int k = 0; k < nc && left > 0; k++) {
        const long long ppl = cands[k].PartsPerLayer;
        restLayers[k] = static_cast<int>(std::min<long long>(std::max(cands[k].Count, 0), left / ppl));
        left -= restLayers[k] * ppl;
        if (restLayers[k] < cands[k].Count) topKind = k;
        if (topKind >= 0) break;
    }
    double topHeight = 0;
    int topBoxes = 0;
    if (topKind >= 0 && left > 0) {
        // The top layer: that kind's layer search for the boxes left,
        // first on the area the layer below carries without a gap, so
        // that it stands on it, else on the whole footprint.
        const int o = cands[topKind].Orientation;
        const int saved = box.Count;
        const double footXL = pallet.XL, footYL = pallet.YL;
        box.Count = box.RemainingCount = static_cast<int>(left);
        OrientBox(&box, o, xl, yl, zl);
        int below = -1;
        for (int k = 0; k < nc; k++)
            if (restLayers[k] > 0) below = cands[k].Orientation;
        if (below >= 0 && images[below].SolutionLayoutCount > 0) {
            ComputeLayerBounds(&images[below], 0);
            pallet.XL = images[below].SolutionLayouts[0].InnerXL;
            pallet.YL = images[below].SolutionLayouts[0].InnerYL;
        }
        for (int pass = 0; pass < 2 && topBoxes < left; pass++) {
            if (pass == 1) {
                if (pallet.XL == footXL && pallet.YL == footYL) break;
                pallet.XL = footXL;
                pallet.YL = footYL;
            }
            VoHomogenLayerResult top{};
            ResetRun(p);
            ClearSolution(&images[3]);
            topBoxes = 0;
            if (RunOrientation(p, cands[topKind].Length, &images[3], &top) == VO_OPT_OK)
                topBoxes = static_cast<int>(std::min<long long>(std::max(top.PartsPerLayer, 0), left));
        }
        pallet.XL = footXL;
        pallet.YL = footYL;
        OrientBox(&box, 0, xl, yl, zl);
        box.Count = saved;
        topHeight = cands[topKind].Length;
    }
    unsigned partsNeeded = images[3].SolutionPartCount;
    for (int k = 0; k < nc; k++) partsNeeded += 2 * images[cands[k].Orientation].SolutionPartCount;
    ResetRun(p);
    VoReserve(p->SolutionLayouts, &p->SolutionLayoutSize, static_cast<unsigned>(2 * nc + 1));
    VoReserve(p->SolutionParts, &p->SolutionPartSize, partsNeeded);
    VoPalletRun runs[2] = {};
    int nr = 0;
    if (fullPallets > 0) {
        VoPalletRun& r = runs[nr++];
        r.Count = static_cast<int>(fullPallets);
        r.LayoutNo = static_cast<int>(p->SolutionLayoutCount);
        for (int k = 0; k < nc; k++)
            r.Boxes +=
                cands[k].Count *
                std::max(AppendImageLayer(p, images[cands[k].Orientation], cands[k].Count, cands[k].Length), 0LL);
        r.LayoutCount = static_cast<int>(p->SolutionLayoutCount) - r.LayoutNo;
        if (r.LayoutCount == 0) nr--;
    }
    VoPalletRun& rest = runs[nr];
    rest.Count = 1;
    rest.LayoutNo = static_cast<int>(p->SolutionLayoutCount);
    for (int k = 0; k < nc; k++)
        rest.Boxes +=
            restLayers[k] *
            std::max(AppendImageLayer(p, images[cands[k].Orientation], restLayers[k], cands[k].Length), 0LL);
    if (topBoxes > 0) rest.Boxes += std::max(AppendImageLayer(p, images[3], 1, topHeight), 0LL);
    rest.LayoutCount = static_cast<int>(p->SolutionLayoutCount) - rest.LayoutNo;
    if (rest.LayoutCount > 0) nr++;
    release();
    WriteHomogenPallets(p, runs, nr, want);
    if (boxesOut != nullptr) *boxesOut = nr > 0 ? static_cast<int>(runs[0].Boxes) : 0;
    return VO_OPT_OK;
}

// The project takes the solution of a run of the working copy: layouts,
// boxes, totals, the pallet record and what the parts and pallets produced.
void TakeRun(CurProject* p, const CurProject* copy) {
    CopySolution(p, copy, true);
    VoReserve(p->SolutionPallets, &p->SolutionPalletSize, copy->SolutionPalletCount);
    for (unsigned i = 0; i < copy->SolutionPalletCount; i++) p->SolutionPallets[i] = copy->SolutionPallets[i];
    p->SolutionPalletCount = copy->SolutionPalletCount;
    for (unsigned i = 0; i < p->PartCount && i < copy->PartCount; i++) p->Parts[i].Required = copy->Parts[i].Required;
    for (unsigned i = 0; i < p->BasePartCount && i < copy->BasePartCount; i++)
        p->BaseParts[i].Required = copy->BaseParts[i].Required;
    p->MissingPartCount = copy->MissingPartCount;
    p->MissingPartArea = copy->MissingPartArea;
}

// ---- three-dimensional loads: layers stacked along the length or width ----

// Comparison slack of the settled heights and areas, relative to the sizes.
constexpr double kLoadTolerance = 1e-6;

double Slack(double a, double b) { return kLoadTolerance * std::max({1.0, std::fabs(a), std::fabs(b)}); }

// Length of the overlap of [a0, a1) and [b0, b1), 0 when they only touch.
double Shared(double a0, double a1, double b0, double b1) {
    double w = std::min(a1, b1) - std::max(a0, b0);
    return w > Slack(a1, b1) ? w : 0;
}

// The most boxes one pallet record of a solution holds.
long long BoxesPerPallet(const CurProject* p) {
    long long most = 0;
    for (unsigned i = 0; i < p->SolutionPalletCount; i++) {
        const VoSolutionPallet& pal = p->SolutionPallets[i];
        long long n = 0;
        for (int l = std::max(pal.LayoutNo, 0); l < pal.LayoutNo + pal.LayoutCount; l++) {
            if (static_cast<unsigned>(l) >= p->SolutionLayoutCount) break;
            n += static_cast<long long>(std::max(p->SolutionLayouts[l].PartCount, 0)) *
                 std::max(p->SolutionLayouts[l].LayoutCount, 0);
        }
        most = std::max(most, n);
    }
    return most;
}

// The layers of the copy's pallet (bottom up, each use once) of a run
// stacked along the length (run 2) or the width (run 3) become boxes with
// heights on the pallet, from x = y = 0, settled onto its deck. False when
// a box would rest on less than half of its base, or there is no box.
bool UnfoldRun(const CurProject* copy, int run, const VoPart& pallet, std::vector<VoSolutionPart>* load) {
    load->clear();
    unsigned first = 0, end = copy->SolutionLayoutCount;
    if (copy->SolutionPalletCount > 0 && copy->SolutionPallets[0].LayoutNo >= 0) {
        first = std::min<unsigned>(static_cast<unsigned>(copy->SolutionPallets[0].LayoutNo), end);
        end = std::min<unsigned>(first + static_cast<unsigned>(std::max(copy->SolutionPallets[0].LayoutCount, 0)), end);
    }
    double height = 0;
    for (unsigned l = first; l < end; l++) {
        const VoSolutionLayout& lay = copy->SolutionLayouts[l];
        if (lay.PartNo < 0 || lay.PartCount <= 0 ||
            static_cast<long long>(lay.PartNo) + lay.PartCount > static_cast<long long>(copy->SolutionPartCount))
            continue;
        for (int use = 0; use < lay.LayoutCount; use++) {
            for (int k = 0; k < lay.PartCount; k++) {
                VoSolutionPart s = copy->SolutionParts[lay.PartNo + k];
                s.Z = height;
                s.ZL = lay.LayerHeight;
                load->push_back(s);
            }
            height += lay.LayerHeight;
        }
    }
    double minX = pallet.XL, minY = pallet.YL;
    for (VoSolutionPart& s : *load) {
        if (run == 2) {
            std::swap(s.X, s.Z);
            std::swap(s.XL, s.ZL);
        } else {
            std::swap(s.Y, s.Z);
            std::swap(s.YL, s.ZL);
        }
        s.Z += pallet.ZL;
        s.PartIndex = 0;
        minX = std::min(minX, s.X);
        minY = std::min(minY, s.Y);
    }
    for (VoSolutionPart& s : *load) {
        if (minX > 0) s.X -= minX;
        if (minY > 0) s.Y -= minY;
    }
    return !load->empty() && SettleLoad(load->data(), static_cast<unsigned>(load->size()), pallet.ZL);
}

// Figures of the layout index of the project that holds the boxes
// [first, first + count) of a three-dimensional pallet: used once, its
// height the load's, its area the boxes on the deck.
void SetLoadLayout(CurProject* p, unsigned index, unsigned first, unsigned count) {
    const VoPart& pallet = p->BaseParts[0];
    VoSolutionLayout& lay = p->SolutionLayouts[index];
    lay = VoSolutionLayout{};
    lay.No = static_cast<int>(index);
    lay.LayoutCount = 1;
    lay.PartNo = static_cast<int>(first);
    lay.PartCount = static_cast<int>(count);
    double bottom = HUGE_VAL, top = pallet.ZL;
    for (unsigned k = first; k < first + count; k++) {
        bottom = std::min(bottom, p->SolutionParts[k].Z);
        top = std::max(top, p->SolutionParts[k].Z + p->SolutionParts[k].ZL);
    }
    for (unsigned k = first; k < first + count; k++) {
        VoSolutionPart& s = p->SolutionParts[k];
        s.LayoutNo = static_cast<int>(index);
        if (s.Z == bottom) lay.PartArea += s.XL * s.YL;
    }
    lay.LayerHeight = count > 0 ? top - pallet.ZL : 0;
    lay.BasePartArea = pallet.XL * pallet.YL;
    if (lay.BasePartArea > 0) lay.Usage = std::floor(lay.PartArea / lay.BasePartArea * 10000 + 0.5) * 0.01;
}

// The project's solution becomes the three-dimensional load: as many full
// pallets as the order fills, then one rest pallet with the boxes lowest in
// the load (by z, then y, then x), which all stand on what it keeps below
// them; both within the pallet row's Count, beyond it the boxes are
// missing. An order without a count gets one full pallet.
void WriteLoad(CurProject* p, const std::vector<VoSolutionPart>& load) {
    ResetRun(p);
    VoPart& pallet = p->BaseParts[0];
    VoPart& box = p->Parts[0];
    const long long perPallet = static_cast<long long>(load.size());
    const long long count = std::max(box.Count, 0);
    const long long stock = pallet.Count >= 1 ? pallet.Count : VO_UNLIMITED_COUNT;
    long long full = count > 0 ? count / perPallet : 1, rest = count > 0 ? count % perPallet : 0;
    if (full >= stock) {
        full = stock;
        rest = 0;
    }
    std::vector<VoSolutionPart> boxes;
    if (full > 0) boxes = load;
    if (rest > 0) {
        std::vector<VoSolutionPart> lowest = load;
        std::sort(lowest.begin(), lowest.end(), [](const VoSolutionPart& a, const VoSolutionPart& b) {
            if (a.Z != b.Z) return a.Z < b.Z;
            if (a.Y != b.Y) return a.Y < b.Y;
            return a.X < b.X;
        });
        boxes.insert(boxes.end(), lowest.begin(), lowest.begin() + rest);
    }
    const unsigned records = (full > 0 ? 1 : 0) + (rest > 0 ? 1 : 0);
    VoReserve(p->SolutionParts, &p->SolutionPartSize, static_cast<unsigned>(boxes.size()));
    std::copy(boxes.begin(), boxes.end(), p->SolutionParts);
    p->SolutionPartCount = static_cast<unsigned>(boxes.size());
    VoReserve(p->SolutionLayouts, &p->SolutionLayoutSize, records);
    VoReserve(p->SolutionPallets, &p->SolutionPalletSize, records);
    p->SolutionLayoutCount = p->SolutionPalletCount = records;

    const double volume = pallet.XL * (pallet.MaxHeight - pallet.ZL) * pallet.YL;
    const double boxVolume = box.XL * box.YL * box.ZL;
    unsigned first = 0;
    long long loaded = 0, used = 0;
    for (unsigned r = 0; r < records; r++) {
        const long long copies = full > 0 && r == 0 ? full : 1;
        const long long n = full > 0 && r == 0 ? perPallet : rest;
        SetLoadLayout(p, r, first, static_cast<unsigned>(n));
        first += static_cast<unsigned>(n);
        VoSolutionPallet& rec = p->SolutionPallets[r];
        rec = VoSolutionPallet{};
        rec.No = static_cast<int>(r);
        rec.Count = static_cast<int>(copies);
        rec.LayoutNo = static_cast<int>(r);
        rec.LayoutCount = 1;
        rec.VolumePartArea = static_cast<double>(n) * boxVolume;
        rec.VolumeUsage = volume > 0 ? rec.VolumePartArea / volume * 100 : 0;
        rec.Weight = static_cast<double>(n) * box.Weight + pallet.Weight;
        rec.NettoWeight = static_cast<double>(n) * box.NettoWeight + pallet.NettoWeight;
        loaded += copies * n;
        used += copies;
        p->PalletVolume += static_cast<double>(copies) * volume;
        p->UsedVolume += static_cast<double>(copies) * rec.VolumePartArea;
        p->TotalWeight += static_cast<double>(copies) * rec.Weight;
        p->TotalNettoWeight += static_cast<double>(copies) * rec.NettoWeight;
    }
    p->VolumeUsage = p->Usage = p->PalletVolume > 0 ? p->UsedVolume / p->PalletVolume * 100 : 0;
    box.Required = static_cast<int>(std::min<long long>(loaded, INT_MAX));
    pallet.Required = static_cast<int>(std::min<long long>(used, INT_MAX));
    const long long missing = std::max(count - loaded, 0LL);
    p->MissingPartCount = static_cast<int>(std::min<long long>(missing, INT_MAX));
    p->MissingPartArea = static_cast<double>(missing) * box.XL * box.YL;
    VO_VERBOSE("Pallet 3D opt solution: %d part(s). \n\n", static_cast<int>(perPallet));
}

}  // namespace

bool SettleLoad(VoSolutionPart* b, unsigned count, double deck) {
    if (b == nullptr || count == 0) return true;
    std::vector<unsigned> order(count);
    for (unsigned i = 0; i < order.size(); i++) order[i] = i;
    std::sort(order.begin(), order.end(), [&b](unsigned i, unsigned j) {
        if (b[i].Z != b[j].Z) return b[i].Z < b[j].Z;
        if (b[i].Y != b[j].Y) return b[i].Y < b[j].Y;
        return b[i].X < b[j].X;
    });
    // A grid over the footprint finds the boxes under a box without looking
    // at all of them; its cells are at least the smallest box side.
    double side = HUGE_VAL, maxX = 0, maxY = 0;
    for (unsigned i = 0; i < count; i++) {
        const VoSolutionPart& s = b[i];
        side = std::min({side, s.XL, s.YL});
        maxX = std::max(maxX, s.X + s.XL);
        maxY = std::max(maxY, s.Y + s.YL);
    }
    if (!(side > 0) || !std::isfinite(maxX) || !std::isfinite(maxY)) return false;
    const double cell = std::max({side, maxX / 256, maxY / 256});
    const long nx = static_cast<long>(maxX / cell) + 1, ny = static_cast<long>(maxY / cell) + 1;
    auto column = [&](double v, long n) { return std::clamp(static_cast<long>(v / cell), 0L, n - 1); };
    std::vector<std::vector<unsigned>> grid(static_cast<size_t>(nx * ny));
    std::vector<unsigned> seen(count, 0);
    struct Under {
        unsigned Box;
        double Area;
    };
    std::vector<Under> under;
    bool stands = true;
    unsigned stamp = 0;
    for (unsigned i : order) {
        VoSolutionPart& s = b[i];
        const long x0 = column(s.X, nx), x1 = column(s.X + s.XL, nx);
        const long y0 = column(s.Y, ny), y1 = column(s.Y + s.YL, ny);
        stamp++;
        under.clear();
        double top = deck;
        for (long gx = x0; gx <= x1; gx++)
            for (long gy = y0; gy <= y1; gy++)
                for (unsigned j : grid[static_cast<size_t>(gx * ny + gy)]) {
                    if (seen[j] == stamp) continue;
                    seen[j] = stamp;
                    const VoSolutionPart& t = b[j];
                    double area = Shared(s.X, s.X + s.XL, t.X, t.X + t.XL) * Shared(s.Y, s.Y + s.YL, t.Y, t.Y + t.YL);
                    if (area <= 0) continue;
                    under.push_back({j, area});
                    top = std::max(top, t.Z + t.ZL);
                }
        s.Z = top;
        if (top > deck + Slack(top, deck)) {
            double held = 0;
            for (const Under& u : under)
                if (std::fabs(b[u.Box].Z + b[u.Box].ZL - top) <= Slack(top, b[u.Box].ZL)) held += u.Area;
            if (held < 0.5 * s.XL * s.YL * (1 - kLoadTolerance)) stands = false;
        }
        for (long gx = x0; gx <= x1; gx++)
            for (long gy = y0; gy <= y1; gy++) grid[static_cast<size_t>(gx * ny + gy)].push_back(i);
    }
    return stands;
}

int OptimizePalletHomogen(CurProject* project, int* boxesOut) {
    Why why;
    int status = LoadHomogen(project, boxesOut, &why);
    if (status != VO_OPT_OK && why.Text[0]) PrintFn("%s", why.Text);
    return status;
}

int OptimizePallet3D(CurProject* p) {
    if (p == nullptr || p->BasePartCount == 0 || p->PartCount == 0 || !p->BaseParts || !p->Parts) return VO_OPT_ERROR;
    double load = 0;
    const VoPart pallet = p->BaseParts[0];
    const VoPart box = p->Parts[0];
    if (!LoadHeight(p, &load)) {
        PrintFn("The pallet has no load height: MaxHeight %g, pallet height %g\n", pallet.MaxHeight, pallet.ZL);
        return VO_OPT_NO_SOLUTION;
    }
    CurProject copy;
    ClearProject(&copy);
    CopySolution(&copy, p, false);
    copy.OptMode = VO_MODE_PALLET;
    copy.Settings.TimeLimit = p->Settings.TimeLimit;
    copy.OptType = p->OptType == VO_OPT_3D_EXACT ? VO_OPT_HOMOGEN_RECT_EXACT : VO_OPT_HOMOGEN_RECT;
    ResetRun(&copy);
    if (UseVerbose) {
        PrintFn("\nPallet 3D OPT: ");
        if (p->OptType == VO_OPT_3D_EXACT) PrintFn(" exact ");
        PrintFn("\n");
        PrintFn("Pallet (%g x %g x %g) loadheight=%g  part(%g x %g x %g) \n", pallet.XL, pallet.YL, pallet.ZL,
                pallet.MaxHeight, box.XL, box.YL, box.ZL);
    }

    // A run's worth: what one pallet holds of the order (all it holds for
    // an order without a count); a run is taken only when it holds more.
    const long long order = box.Count > 0 ? box.Count : 0;
    auto worth = [order](long long perPallet) { return order > 0 ? std::min(perPallet, order) : perPallet; };
    int best = 0, boxes = 0;
    long long bestWorth = 0;
    Why why;
    int result = LoadHomogen(&copy, &boxes, &why);
    if (result == VO_OPT_OK) {
        CenterLayers(&copy);
        TakeRun(p, &copy);
        best = 1;
        bestWorth = worth(BoxesPerPallet(&copy));
    }
    // On its sides about either axis: only for a box that may lie so. A box
    // without height stands upright only: on its side it would take the
    // layer's length as its own. The side runs lay a full pallet (no sheets
    // between the upright slices); the order is counted out of it after.
    std::vector<VoSolutionPart> unfolded, bestLoad;
    if (box.TurnableX && box.TurnableY && box.ZL > 0) {
        for (int run = 2; run <= 3; run++) {
            ClearSolution(&copy);
            copy.Parts[0] = box;
            copy.Parts[0].Count = 0;
            copy.Parts[0].SheetHeight = 0;
            VoPart& side = copy.BaseParts[0];
            side = pallet;
            if (run == 2) {
                side.XL = load;
                side.MaxHeight = pallet.XL;
            } else {
                side.YL = load;
                side.MaxHeight = pallet.YL;
            }
            side.ZL = 0;
            side.SheetHeight = 0;
            boxes = 0;
            if (LoadHomogen(&copy, &boxes, nullptr) != VO_OPT_OK || boxes > VO_MAX_PALLET_BOXES) continue;
            const long long perPallet = BoxesPerPallet(&copy);
            if (perPallet <= 0 || worth(perPallet) <= bestWorth) continue;
            if (!UnfoldRun(&copy, run, pallet, &unfolded)) {
                VO_VERBOSE("Pallet 3D opt: run %d left a box resting on less than half of its base\n", run);
                continue;
            }
            best = run;
            bestWorth = worth(perPallet);
            bestLoad.swap(unfolded);
        }
    }
    if (best == 0 && why.Text[0]) PrintFn("%s", why.Text);
    if (best <= 1) {
        p->OptType = copy.OptType;
        FreeProject(&copy);
        return result;
    }
    FreeProject(&copy);
    WriteLoad(p, bestLoad);
    return VO_OPT_OK;
}

namespace {

// The largest pallet footprint the loaders take, in mm along either side.
constexpr double VO_MAX_PALLET_SIDE = 1e6;

// Makes the figures the loaders count with whole and finite: a weight that
// is not finite counts as 0 (with a message); a footprint (with its
// overhang margins) that is not finite or larger than VO_MAX_PALLET_SIDE
// is refused with a message naming it. False when a footprint is refused.
bool PalletFiguresUsable(CurProject* project) {
    auto weights = [](VoPart* parts, unsigned count, const char* what) {
        for (unsigned i = 0; parts != nullptr && i < count; i++) {
            for (double* w : {&parts[i].Weight, &parts[i].NettoWeight}) {
                if (std::isfinite(*w)) continue;
                PrintFn("%s %u: the weight %g is not finite: counted as 0\n", what, i + 1, *w);
                *w = 0;
            }
        }
    };
    weights(project->BaseParts, project->BasePartCount, "Pallet type");
    weights(project->Parts, project->PartCount, "Box type");
    for (unsigned i = 0; project->BaseParts != nullptr && i < project->BasePartCount; i++) {
        const VoPart& b = project->BaseParts[i];
        const auto usable = [](double side) { return std::isfinite(side) && side <= VO_MAX_PALLET_SIDE; };
        if (usable(b.XL) && usable(b.YL)) continue;
        PrintFn("The pallet footprint %g x %g (with its margins) is larger than %g mm or not finite\n", b.XL, b.YL,
                VO_MAX_PALLET_SIDE);
        return false;
    }
    return true;
}

}  // namespace

int OptimizePallets(CurProject* project) {
    if (project == nullptr) return VO_OPT_NO_PROJECT;
    if (!PalletFiguresUsable(project)) {
        project->Status = VO_OPT_NO_SOLUTION;
        return VO_OPT_NO_SOLUTION;
    }
    int status;
    const int type = project->OptType;
    if (project->PartCount > 1 && project->BasePartCount > 1) {
        status = OptimizeBestPallet(project);
        CenterLayers(project);
    } else if (project->PartCount > 1 && project->BasePartCount == 1) {
        status = Opt2DMixed(project);
        CenterLayers(project);
    } else if (type == VO_OPT_3D_FAST || type == VO_OPT_3D_EXACT) {
        status = OptimizePallet3D(project);
    } else if (type == VO_OPT_HOMOGEN_RECT || type == VO_OPT_HOMOGEN_RECT_EXACT) {
        status = OptimizePalletHomogen(project, nullptr);
        CenterLayers(project);
    } else {
        PrintFn("Pallet loading takes algorithm 9, 10, 14 or 15 (17 with several box types)\n");
        status = VO_OPT_ERROR;
    }
    project->Status = status;
    return status;
}
