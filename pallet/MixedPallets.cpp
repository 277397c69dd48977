#include "pallet/MixedPallets.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "opt/BranchAndBound.h"
#include "pallet/LayerStability.h"
#include "pallet/LayerTable.h"
#include "pallet/MixedLayerPatterns.h"
#include "pallet/PalletLoading.h"
#include "platform/Memory.h"
#include "platform/Output.h"

namespace {

bool PositiveFinite(double v) { return std::isfinite(v) && v > 0; }

// Sort key of a size: a size that is not finite sorts last, so the order
// stays strict for every record.
double SizeKey(double v) { return std::isfinite(v) ? v : HUGE_VAL; }

bool MixedLess(const VoPart& a, const VoPart& b) {
    int m = std::strncmp(a.Material, b.Material, sizeof(a.Material));
    if (m != 0) return m < 0;
    double fa = std::floor(SizeKey(a.ZL)), fb = std::floor(SizeKey(b.ZL));
    if (fa != fb) return fa < fb;
    if (SizeKey(a.ZL) != SizeKey(b.ZL)) return SizeKey(a.ZL) < SizeKey(b.ZL);
    if (SizeKey(a.XL) != SizeKey(b.XL)) return SizeKey(a.XL) < SizeKey(b.XL);
    return SizeKey(a.YL) < SizeKey(b.YL);
}

// A cleared working project that releases its arrays when it goes.
struct WorkProject {
    CurProject p;
    WorkProject() { ClearProject(&p); }
    ~WorkProject() { FreeProject(&p); }
    WorkProject(const WorkProject&) = delete;
    WorkProject& operator=(const WorkProject&) = delete;
};

template <typename T>
void Append(T*& array, unsigned& count, unsigned& capacity, const T& value) {
    array = static_cast<T*>(VoGrowArray(array, count, &capacity, sizeof(T)));
    array[count++] = value;
}

// The settings every working project of one mixed run shares: a cutting
// run of the cutter with the cut depth 6, the project's layer filter and,
// when the project has one, its time limit.
void InitWorkProject(CurProject* w, const CurProject* source) {
    w->OptType = VO_OPT_NONE;
    w->OptMode = VO_MODE_CUT;
    w->Settings.MaxCutDepth = 6;
    w->Settings.FilterMinLayoutUsage = source->Settings.FilterMinLayoutUsage;
    if (PositiveFinite(source->Settings.TimeLimit)) w->Settings.TimeLimit = source->Settings.TimeLimit;
}

double LoadHeightOf(const VoPart& pallet) { return pallet.MaxHeight - pallet.ZL; }

double SheetOf(const VoPart& pallet) { return PositiveFinite(pallet.SheetHeight) ? pallet.SheetHeight : 0; }

// Copies a layer project's layouts with their boxes into the project:
// rests and offcuts of the cutter are no boxes and stay behind; every box
// names its box type in the project and its new layer.
void AppendLayers(CurProject* project, const CurProject* layer, bool homogeneous) {
    for (unsigned i = 0; i < layer->SolutionLayoutCount; i++) {
        VoSolutionLayout l = layer->SolutionLayouts[i];
        const int first = l.PartNo, count = l.PartCount;
        // The cutter leaves the pallet's area to the run frame: the layer
        // gets it as the homogeneous loader writes it.
        if (l.BasePartNo >= 0 && static_cast<unsigned>(l.BasePartNo) < layer->BasePartCount)
            l.BasePartArea = layer->BaseParts[l.BasePartNo].XL * layer->BaseParts[l.BasePartNo].YL;
        l.No = static_cast<int>(project->SolutionLayoutCount);
        l.BasePartNo = 0;
        l.PartNo = static_cast<int>(project->SolutionPartCount);
        l.PartCount = 0;
        l.CutNo = l.CutCount = 0;
        l.PartArea = 0;
        if (homogeneous) l.HomogenLayer = 2;
        for (int k = first; count > 0 && k < first + count; k++) {
            if (k < 0 || static_cast<unsigned>(k) >= layer->SolutionPartCount) break;
            VoSolutionPart s = layer->SolutionParts[k];
            if (s.Type != VO_SP_PART) continue;
            // The homogeneous loader names its one box type by 0, the cutter
            // by the part's SortIndex2, which holds the project's index.
            if (homogeneous) s.PartIndex = layer->Parts[0].SortIndex2;
            if (s.PartIndex < 0 || static_cast<unsigned>(s.PartIndex) >= project->PartCount) continue;
            s.LayoutNo = l.No;
            Append(project->SolutionParts, project->SolutionPartCount, project->SolutionPartSize, s);
            l.PartCount++;
            l.PartArea += s.XL * s.YL;
        }
        Append(project->SolutionLayouts, project->SolutionLayoutCount, project->SolutionLayoutSize, l);
        ComputeLayerBounds(project, l.No);
    }
}

// The layer project's part of a box type: the project's entry with its
// position in SortIndex2, so that boxes name the project's type.
VoPart LayerPart(const VoPart& box, unsigned index) {
    VoPart w = box;
    w.SortIndex = w.SortIndex2 = static_cast<int>(index);
    w.RemainingCount = w.Count;
    w.Required = 0;
    return w;
}

// Layers of one box type through the homogeneous loader: full layers of
// Count / per-layer boxes and one layer for the rest. Answers a status;
// 11 when the group gets no layer.
int HomogenGroupLayers(CurProject* project, CurProject* layer, unsigned type) {
    const VoPart& box = project->Parts[type];
    layer->OptType = project->OptType == VO_OPT_HOMOGEN_RECT_EXACT ? VO_OPT_HOMOGEN_RECT_EXACT : VO_OPT_HOMOGEN_RECT;
    layer->OptMode = VO_MODE_PALLET;
    int status = OptimizePalletHomogen(layer, nullptr);
    layer->OptType = VO_OPT_NONE;
    layer->OptMode = VO_MODE_CUT;
    if (status != 0) return status;
    if (layer->SolutionLayoutCount == 0 || layer->SolutionLayouts[0].PartCount < 1) return VO_OPT_NO_SOLUTION;
    // Only the first layer kind counts: the boxes stand upright.
    layer->SolutionLayoutCount = 1;
    layer->SolutionPalletCount = 0;
    VoSolutionLayout& first = layer->SolutionLayouts[0];
    const double filter = project->Settings.FilterMinLayoutUsage;
    if (filter > 0 && filter > first.Usage) {
        PrintFn("Layout filtered: %.2f \n", first.Usage);
        layer->SolutionLayoutCount = 0;
        return 0;
    }
    const int perLayer = first.PartCount;
    first.LayoutCount = box.Count / perLayer;
    const int rest = box.Count % perLayer;
    if (rest <= 0) return 0;
    double usage = 0;
    if (first.BasePartArea > 0) usage = std::floor(box.XL * box.YL * rest / first.BasePartArea * 10000 + 0.5) * 0.01;
    if (filter > 0 && filter > usage) {
        PrintFn("Layout filtered: %.2f \n", usage);
        return 0;
    }
    PrintFn("Diff=%d Layout count=%u size=%u \n", rest, layer->SolutionLayoutCount, layer->SolutionLayoutSize);
    layer->Parts[0].Count = layer->Parts[0].RemainingCount = rest;
    WriteRestLayer(layer);
    return 0;
}

// What the cutter searches of one stage of a mixed run (the layers, or the
// stacking) may spend together: the project's time limit (the cutter's 5
// seconds when none is set) from the start of the stage, and a number of
// search nodes. Reaching either ends the running search with the best tree
// found so far, and every later search of the stage at once: the boxes not
// laid by then are reported missing, and the stacking (which has a budget
// of its own) makes pallets of the layers found.
constexpr long VO_MIXED_NODE_BUDGET = 2000000;

class CutterBudget {
  public:
    explicit CutterBudget(const CurProject* project)
        : seconds_(PositiveFinite(project->Settings.TimeLimit) ? project->Settings.TimeLimit : 5.0),
          start_(std::chrono::steady_clock::now()) {}
    bool Spent(long nodesNow) const {
        if (nodes_ + nodesNow >= VO_MIXED_NODE_BUDGET) return true;
        std::chrono::duration<double> used = std::chrono::steady_clock::now() - start_;
        return used.count() >= seconds_;
    }
    void Add(long nodes) { nodes_ += nodes; }

  private:
    double seconds_;
    std::chrono::steady_clock::time_point start_;
    long nodes_ = 0;
};

// The cutter of the mixed loader, bound by the run's budget.
class BudgetedCutter : public VoBranchAndBoundOpt {
  public:
    explicit BudgetedCutter(CutterBudget* budget) : budget_(budget) { UseLeadPartGrading = 0; }
    ~BudgetedCutter() override { budget_->Add(Pool().Made()); }
    BudgetedCutter(const BudgetedCutter&) = delete;
    BudgetedCutter& operator=(const BudgetedCutter&) = delete;

    bool CheckAbort() override {
        if (!budget_->Spent(Pool().Made())) return VoBranchAndBoundOpt::CheckAbort();
        // As the cutter's own time limit does: the search winds up once.
        if (TimeLimitReached) return false;
        if (!reported_) PrintFn("2DMixedOpt: time or search budget used up: the best found so far is kept\n");
        reported_ = true;
        TimeLimitReached = 1;
        TimeLimitHits++;
        return true;
    }

  private:
    CutterBudget* budget_;
    bool reported_ = false;
};

// The layers of one group of box types of equal height.
int GroupLayers(CurProject* project, unsigned from, unsigned to, const std::vector<bool>& usable,
                CutterBudget* budget) {
    WorkProject layer;
    InitWorkProject(&layer.p, project);
    const bool single = [&] {
        int n = 0;
        for (unsigned i = from; i < to; i++) n += usable[i] ? 1 : 0;
        return n == 1;
    }();
    for (unsigned b = 0; b < project->BasePartCount; b++) {
        VoPart pallet = project->BaseParts[b];
        pallet.Count = 0;  // the pallet type's count limits pallets, not layers
        pallet.RemainingCount = 0;
        // Only the cutter sees the box height as the pallet's thickness: it
        // writes it as the layer height.
        if (!single || project->OptType == VO_OPT_2D_MIXED_DISABLE_HOMOGEN) pallet.ZL = project->Parts[from].ZL;
        Append(layer.p.BaseParts, layer.p.BasePartCount, layer.p.BasePartSize, pallet);
    }
    unsigned firstType = from;
    for (unsigned i = from; i < to; i++)
        if (usable[i]) {
            if (layer.p.PartCount == 0) firstType = i;
            VoPart w = LayerPart(project->Parts[i], i);
            Append(layer.p.Parts, layer.p.PartCount, layer.p.PartSize, w);
        }
    int status;
    bool homogeneous = single && project->OptType != VO_OPT_2D_MIXED_DISABLE_HOMOGEN;
    if (homogeneous) {
        status = HomogenGroupLayers(project, &layer.p, firstType);
    } else {
        BudgetedCutter cutter(budget);
        status = cutter.Optimize(&layer.p);
    }
    if (status == VO_OPT_NO_SOLUTION) {
        PrintFn("2DMixedOpt: no layer of the boxes of height %.2f: they are missing\n", project->Parts[from].ZL);
        return 0;
    }
    if (status != 0) return status;
    AppendLayers(project, &layer.p, homogeneous);
    return 0;
}

// The stacking project: the load height as one bar, each layer kind as a
// piece of its height, the sheet as the saw width.
struct Stacking {
    WorkProject work;
    std::vector<int> layoutOf;  // piece type -> project layout
};

bool BuildStacking(CurProject* project, Stacking* s) {
    const VoPart& pallet = project->BaseParts[0];
    const double load = LoadHeightOf(pallet);
    CurProject* w = &s->work.p;
    InitWorkProject(w, project);
    w->Settings.SawLimits.SawWidth = SheetOf(pallet);
    VoPart bar{};
    bar.Count = pallet.Count;
    bar.XL = load;
    std::snprintf(bar.Material, sizeof(bar.Material), "%s", pallet.Material);
    Append(w->BaseParts, w->BasePartCount, w->BasePartSize, bar);
    for (unsigned i = 0; i < project->SolutionLayoutCount; i++) {
        const VoSolutionLayout& l = project->SolutionLayouts[i];
        if (l.LayoutCount <= 0 || !(l.LayerHeight >= 0)) continue;
        if (l.LayerHeight > load) {
            PrintFn(
                "2DMixedOpt: layer L[%u] of height %.2f is taller than the load height %.2f: its boxes are missing\n",
                i, l.LayerHeight, load);
            continue;
        }
        VoPart piece{};
        piece.Count = piece.RemainingCount = l.LayoutCount;
        piece.XL = l.LayerHeight;
        piece.SortIndex = piece.SortIndex2 = static_cast<int>(w->PartCount);
        std::snprintf(piece.Material, sizeof(piece.Material), "%s", pallet.Material);
        PrintFn("[%u]: %d x %.2f L[%u] %.2f %% \n", w->PartCount, piece.Count, piece.XL, i, l.Usage);
        Append(w->Parts, w->PartCount, w->PartSize, piece);
        s->layoutOf.push_back(static_cast<int>(i));
    }
    return w->PartCount > 0;
}

struct Piece {
    int layout;  // project layout the layer was made from
    double height;
    double usage;
};

// One pallet per stacking pattern: its layers sorted by usage, fullest at
// the bottom (ties in stacking order), runs of one layer kind sharing one
// entry. A pallet below the volume filter is taken back.
void WritePallets(CurProject* project, const Stacking& s, double* palletTotal) {
    const CurProject* w = &s.work.p;
    const VoPart& pallet = project->BaseParts[0];
    const double filter = project->Settings.FilterMinVolumeUsage;
    project->SolutionPalletCount = 0;
    for (unsigned si = 0; si < w->SolutionLayoutCount; si++) {
        const VoSolutionLayout& pattern = w->SolutionLayouts[si];
        std::vector<Piece> pieces;
        for (int k = pattern.PartNo; k < pattern.PartNo + pattern.PartCount; k++) {
            if (k < 0 || static_cast<unsigned>(k) >= w->SolutionPartCount) break;
            const VoSolutionPart& sp = w->SolutionParts[k];
            if (sp.Type != VO_SP_PART || sp.PartIndex < 0 || static_cast<size_t>(sp.PartIndex) >= s.layoutOf.size())
                continue;
            int l = s.layoutOf[sp.PartIndex];
            pieces.push_back({l, sp.XL, project->SolutionLayouts[l].Usage});
            PrintFn("[%zu] L=%g usage=%.2f %% \n", pieces.size() - 1, sp.XL, pieces.back().usage);
        }
        if (pieces.empty()) continue;
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Piece& a, const Piece& b) { return a.usage > b.usage; });
        PrintFn("Sorted:\n");
        for (size_t k = 0; k < pieces.size(); k++)
            PrintFn("[%zu] L=%g Org LayoutIndex=%d usage=%.2f %% \n", k, pieces[k].height, pieces[k].layout,
                    pieces[k].usage);
        PrintFn("------------ \n");
        VoSolutionPallet p{};
        p.No = static_cast<int>(project->SolutionPalletCount);
        p.LayoutNo = static_cast<int>(project->SolutionLayoutCount);
        double used = 0;
        for (size_t k = 0; k < pieces.size();) {
            size_t run = 1;
            while (k + run < pieces.size() && pieces[k + run].layout == pieces[k].layout) run++;
            VoSolutionLayout copy = project->SolutionLayouts[pieces[k].layout];
            copy.LayoutCount = static_cast<int>(run);
            copy.No = static_cast<int>(project->SolutionLayoutCount);
            Append(project->SolutionLayouts, project->SolutionLayoutCount, project->SolutionLayoutSize, copy);
            used += copy.PartArea * copy.LayerHeight * copy.LayoutCount;
            k += run;
        }
        p.LayoutCount = static_cast<int>(project->SolutionLayoutCount) - p.LayoutNo;
        p.Count = pattern.LayoutCount;
        p.VolumePartArea = used * p.Count;
        p.LoadHeight = 0;
        const double capacity = p.Count * pallet.XL * pallet.YL * LoadHeightOf(pallet);
        if (capacity > 0) p.VolumeUsage = p.VolumePartArea / capacity * 100;
        if (filter > 0 && filter > p.VolumeUsage) {
            PrintFn("2DMixedOpt: pallet filtered : Volume Usage: %.2f %%  \n", p.VolumeUsage);
            project->SolutionLayoutCount = static_cast<unsigned>(p.LayoutNo);
            continue;
        }
        PrintFn("2DMixedOpt: pallet[%d] Volume Usage: %.2f %% \n", p.No, p.VolumeUsage);
        if (capacity > 0) *palletTotal += p.Count;
        Append(project->SolutionPallets, project->SolutionPalletCount, project->SolutionPalletSize, p);
    }
}

// Puts the entries into a solution array of the project (which keeps its
// growth rule); the entries are copies, so the old block is reused.
template <typename T>
void StoreEntries(T*& array, unsigned& count, unsigned& capacity, const std::vector<T>& items) {
    count = 0;
    VO_DYNAMIC_ARRAY_CHECK_SIZE(array, count, capacity, T, items.size());
    if (!items.empty()) std::memcpy(static_cast<void*>(array), items.data(), items.size() * sizeof(T));
    count = static_cast<unsigned>(items.size());
}

// After stacking and repair every pallet's layers form one run of their
// own, each layer entry owns its boxes (copied where entries shared them),
// layers outside every pallet and boxes outside every layer are gone, and
// the numbers (No, PartNo, LayoutNo) follow the new order.
void CompactPalletTable(CurProject* project) {
    std::vector<VoSolutionLayout> layouts;
    std::vector<VoSolutionPart> parts;
    std::vector<VoSolutionPallet> pallets;
    for (unsigned q = 0; q < project->SolutionPalletCount; q++) {
        VoSolutionPallet p = project->SolutionPallets[q];
        const int first = static_cast<int>(layouts.size());
        for (int l = p.LayoutNo; l < p.LayoutNo + p.LayoutCount; l++) {
            if (l < 0 || static_cast<unsigned>(l) >= project->SolutionLayoutCount) break;
            VoSolutionLayout layer = project->SolutionLayouts[l];
            if (layer.LayoutCount <= 0) continue;
            layer.No = static_cast<int>(layouts.size());
            const int from = layer.PartNo;
            layer.PartNo = static_cast<int>(parts.size());
            int kept = 0;
            for (int k = from; k < from + layer.PartCount; k++) {
                if (k < 0 || static_cast<unsigned>(k) >= project->SolutionPartCount) break;
                VoSolutionPart s = project->SolutionParts[k];
                s.LayoutNo = layer.No;
                parts.push_back(s);
                kept++;
            }
            layer.PartCount = kept;
            layouts.push_back(layer);
        }
        p.LayoutNo = first;
        p.LayoutCount = static_cast<int>(layouts.size()) - first;
        if (p.LayoutCount == 0) continue;
        p.No = static_cast<int>(pallets.size());
        pallets.push_back(p);
    }
    StoreEntries(project->SolutionLayouts, project->SolutionLayoutCount, project->SolutionLayoutSize, layouts);
    StoreEntries(project->SolutionParts, project->SolutionPartCount, project->SolutionPartSize, parts);
    StoreEntries(project->SolutionPallets, project->SolutionPalletCount, project->SolutionPalletSize, pallets);
}

// The totals of a mixed solution from its pallets as they stand: pallets
// per type, volumes, weights, boxes loaded per type, missing boxes.
void MixedPalletTotals(CurProject* project, int palletCount) {
    project->PalletVolume = project->UsedVolume = 0;
    project->TotalWeight = project->TotalNettoWeight = 0;
    for (unsigned b = 0; b < project->BasePartCount; b++) project->BaseParts[b].Required = 0;
    for (unsigned i = 0; i < project->PartCount; i++) project->Parts[i].Required = 0;
    for (unsigned q = 0; q < project->SolutionPalletCount; q++) {
        VoSolutionPallet& p = project->SolutionPallets[q];
        if (p.BasePartNo < 0 || static_cast<unsigned>(p.BasePartNo) >= project->BasePartCount) continue;
        VoPart& type = project->BaseParts[p.BasePartNo];
        const double capacity = type.XL * type.YL * LoadHeightOf(type);
        type.Required += p.Count;
        project->PalletVolume += p.Count * capacity;
        p.Weight = type.Weight;
        p.NettoWeight = type.NettoWeight;
        double used = 0;
        for (int l = p.LayoutNo; l < p.LayoutNo + p.LayoutCount; l++) {
            if (l < 0 || static_cast<unsigned>(l) >= project->SolutionLayoutCount) break;
            const VoSolutionLayout& layer = project->SolutionLayouts[l];
            used += layer.PartArea * layer.LayerHeight * layer.LayoutCount;
            for (int k = layer.PartNo; k < layer.PartNo + layer.PartCount; k++) {
                if (k < 0 || static_cast<unsigned>(k) >= project->SolutionPartCount) break;
                VoSolutionPart& s = project->SolutionParts[k];
                s.LayoutNo = l;
                if (s.PartIndex < 0 || static_cast<unsigned>(s.PartIndex) >= project->PartCount) continue;
                VoPart& box = project->Parts[s.PartIndex];
                box.Required += layer.LayoutCount * p.Count;
                p.Weight += layer.LayoutCount * box.Weight;
                p.NettoWeight += layer.LayoutCount * box.NettoWeight;
            }
        }
        p.VolumePartArea = used * p.Count;
        p.VolumeUsage = p.Count * capacity > 0 ? p.VolumePartArea / (p.Count * capacity) * 100 : 0;
        project->UsedVolume += p.VolumePartArea;
        project->TotalWeight += p.Count * p.Weight;
        project->TotalNettoWeight += p.Count * p.NettoWeight;
    }
    project->VolumeUsage = project->PalletVolume > 0 ? project->UsedVolume / project->PalletVolume * 100 : 0;
    project->Usage = project->VolumeUsage;
    project->MissingPartCount = 0;
    project->MissingPartArea = 0;
    for (unsigned i = 0; i < project->PartCount; i++) {
        const VoPart& box = project->Parts[i];
        int missing = box.Count - box.Required;
        if (missing <= 0) continue;
        project->MissingPartCount += missing;
        project->MissingPartArea += missing * box.XL * box.YL;
    }
    PrintFn("2DMixedOpt: Total Volumes %g / %g  \n", project->UsedVolume, project->PalletVolume);
    PrintFn("2DMixedOpt: Total Weight %g / Netto %g  \n", project->TotalWeight, project->TotalNettoWeight);
    PrintFn("2DMixedOpt: %d pallets created. Total Volume Usage: %.2f %% \n", palletCount, project->VolumeUsage);
}

// Sorting, the settings every mixed run writes into the project, and the
// box types' flags: in mixed loading boxes turn within a layer but never
// lie on their side. Box types without a positive, finite size are left
// out (false in usable).
std::vector<bool> PrepareMixedTypes(CurProject* project) {
    project->Settings.MaxCutDepth = 6;
    project->Settings.SawLimits.SawWidth = 0;
    SortMixedTypes(project->BaseParts, project->BasePartCount);
    SortMixedTypes(project->Parts, project->PartCount);
    std::vector<bool> usable(project->PartCount);
    for (unsigned i = 0; i < project->PartCount; i++) {
        VoPart& box = project->Parts[i];
        box.SortIndex = box.SortIndex2 = static_cast<int>(i);
        box.Required = 0;
        box.Turnable = 1;
        box.TurnableX = box.TurnableY = 0;
        if (box.Count < 0) {
            PrintFn("2DMixedOpt: box type %u has the count %d: left out\n", i, box.Count);
            box.Count = 0;
        }
        usable[i] = PositiveFinite(box.XL) && PositiveFinite(box.YL) && PositiveFinite(box.ZL);
        if (!usable[i])
            PrintFn("2DMixedOpt: box type %u (%g x %g x %g) is left out: its sizes must be positive\n", i, box.XL,
                    box.YL, box.ZL);
    }
    return usable;
}

}  // namespace

void SortMixedTypes(VoPart* parts, unsigned count) {
    if (parts != nullptr && count > 1) std::stable_sort(parts, parts + count, MixedLess);
}

int Opt2DMixed(CurProject* project) {
    if (project == nullptr || project->BasePartCount == 0 || project->BaseParts == nullptr || project->PartCount == 0 ||
        project->Parts == nullptr)
        return 1;
    PrintFn("2DMixedOpt: ");
    if (project->OptType == VO_OPT_2D_MIXED_DISABLE_HOMOGEN) PrintFn("VO_OPT_2D_MIXED_DISABLE_HOMOGEN ");
    if (project->OptType == VO_OPT_HOMOGEN_RECT) PrintFn("VO_OPT_HOMOGEN_RECT -> FAST OPT ");
    if (project->OptType == VO_OPT_HOMOGEN_RECT_EXACT) PrintFn("VO_OPT_HOMOGEN_RECT_EXACT ");
    PrintFn("\n");
    // A count below 0 is no stock, never "no limit".
    if (project->BaseParts[0].Count < 0) {
        PrintFn("2DMixedOpt: the pallet type has the count %d: no pallet to load\n", project->BaseParts[0].Count);
        return VO_OPT_NO_BASEPARTS;
    }
    std::vector<bool> usable = PrepareMixedTypes(project);
    project->SolutionPartCount = project->SolutionLayoutCount = project->SolutionCutCount = 0;
    project->SolutionPalletCount = 0;
    CutterBudget budget(project);  // the layer stage's

    // Layers, one group of equal box height after the other.
    bool firstGroup = true;
    for (unsigned from = 0; from < project->PartCount;) {
        if (!usable[from]) {
            from++;
            continue;
        }
        unsigned to = from + 1;
        while (to < project->PartCount && (!usable[to] || project->Parts[to].ZL == project->Parts[from].ZL)) to++;
        // Left-out types inside the run do not join it when a later usable
        // type has another height.
        while (to > from + 1 && !usable[to - 1]) to--;
        if (!firstGroup) PrintFn("2DMixedOpt: ZL=%.2f \n", project->Parts[from].ZL);
        firstGroup = false;
        int status = GroupLayers(project, from, to, usable, &budget);
        if (status != 0) return status;
        from = to;
    }

    const VoPart& pallet = project->BaseParts[0];
    if (!PositiveFinite(LoadHeightOf(pallet))) {
        PrintFn("2DMixedOpt: the pallet has no load height (MaxHeight %g, pallet height %g)\n", pallet.MaxHeight,
                pallet.ZL);
        CompactPalletTable(project);
        return VO_OPT_NO_SOLUTION;
    }
    Stacking stacking;
    double palletTotal = 0;
    if (BuildStacking(project, &stacking)) {
        CutterBudget stackingBudget(project);
        BudgetedCutter cutter(&stackingBudget);
        int status = cutter.Optimize(&stacking.work.p);
        if (status != 0) {
            CompactPalletTable(project);
            return status;
        }
        WritePallets(project, stacking, &palletTotal);
    }
    if (project->SolutionPalletCount == 0) {
        PrintFn("2DMixedOpt: no pallet loaded\n");
        CompactPalletTable(project);
        MixedPalletTotals(project, 0);
        return VO_OPT_NO_SOLUTION;
    }
    // The repair may load boxes it takes out onto new pallets.
    const unsigned stacked = project->SolutionPalletCount;
    CheckLayerStability(project);
    for (unsigned q = stacked; q < project->SolutionPalletCount; q++) palletTotal += project->SolutionPallets[q].Count;
    CompactPalletTable(project);
    MixedPalletTotals(project, static_cast<int>(palletTotal));
    return 0;
}

namespace {

// A project image with one pallet type (entry type of the project) and no
// solution.
void MakePalletImage(CurProject* image, const CurProject* project, unsigned type) {
    CopyProject(image, project, false, false);
    image->BaseParts[0] = project->BaseParts[type];
    image->BasePartCount = 1;
}

// Moves an image's solution arrays and totals into the project, whose old
// arrays are freed; the image's pointers are cleared.
void TakeSolution(CurProject* project, CurProject* image) {
    std::free(project->SolutionParts);
    std::free(project->SolutionLayouts);
    std::free(project->SolutionCuts);
    std::free(project->SolutionPallets);
    project->SolutionParts = image->SolutionParts;
    project->SolutionPartCount = image->SolutionPartCount;
    project->SolutionPartSize = image->SolutionPartSize;
    project->SolutionLayouts = image->SolutionLayouts;
    project->SolutionLayoutCount = image->SolutionLayoutCount;
    project->SolutionLayoutSize = image->SolutionLayoutSize;
    project->SolutionCuts = image->SolutionCuts;
    project->SolutionCutCount = image->SolutionCutCount;
    project->SolutionCutSize = image->SolutionCutSize;
    project->SolutionPallets = image->SolutionPallets;
    project->SolutionPalletCount = image->SolutionPalletCount;
    project->SolutionPalletSize = image->SolutionPalletSize;
    image->SolutionParts = nullptr;
    image->SolutionLayouts = nullptr;
    image->SolutionCuts = nullptr;
    image->SolutionPallets = nullptr;
    image->SolutionPartCount = image->SolutionPartSize = image->SolutionLayoutCount = image->SolutionLayoutSize = 0;
    image->SolutionCutCount = image->SolutionCutSize = image->SolutionPalletCount = image->SolutionPalletSize = 0;
    project->Usage = image->Usage;
    project->VolumeUsage = image->VolumeUsage;
    project->PalletVolume = image->PalletVolume;
    project->UsedVolume = image->UsedVolume;
    project->TotalWeight = image->TotalWeight;
    project->TotalNettoWeight = image->TotalNettoWeight;
    project->MissingPartCount = image->MissingPartCount;
    project->MissingPartArea = image->MissingPartArea;
    project->Settings.MaxCutDepth = image->Settings.MaxCutDepth;
    project->Settings.SawLimits.SawWidth = image->Settings.SawLimits.SawWidth;
}

}  // namespace

int OptimizeBestPallet(CurProject* project) {
    if (project == nullptr || project->BasePartCount == 0 || project->BaseParts == nullptr || project->PartCount == 0 ||
        project->Parts == nullptr) {
        PrintFn("no parts/baseparts \n");
        return 1;
    }
    if (project->BasePartCount == 1) return Opt2DMixed(project);
    // The best image and the one being run; each frees its arrays at the end.
    WorkProject bestImage, runImage;
    CurProject* best = &bestImage.p;
    CurProject* image = &runImage.p;
    int bestType = -1;
    for (unsigned i = 0; i < project->BasePartCount; i++) {
        const VoPart& b = project->BaseParts[i];
        PrintFn("[%u]: %g x %g x %g  MaxHeight %g\n", i, b.XL, b.YL, b.ZL, b.MaxHeight);
        // A count below 0 is no stock, never "no limit".
        if (b.Count < 0) {
            PrintFn("pallet type %u: count %d is not a count: left out\n", i, b.Count);
            continue;
        }
        MakePalletImage(image, project, i);
        int status = Opt2DMixed(image);
        // The type that loads the order: fewer boxes missing first, then the
        // higher volume usage; equal keeps the earlier type.
        const bool better =
            bestType < 0 || image->MissingPartCount < best->MissingPartCount ||
            (image->MissingPartCount == best->MissingPartCount && image->VolumeUsage > best->VolumeUsage);
        if (status == 0 && better) {
            PrintFn("=> new best Util=%.2f %%\n", image->VolumeUsage);
            FreeProject(best);
            std::swap(*best, *image);
            bestType = static_cast<int>(i);
        } else if (status == 0) {
            PrintFn("Util=%.2f %%\n", image->VolumeUsage);
        }
        FreeProject(image);
    }
    int result = 1;
    if (bestType >= 0) {
        TakeSolution(project, best);
        project->BaseParts[bestType].Required = best->BaseParts[0].Required;
        for (unsigned i = 0; i < project->PartCount && i < best->PartCount; i++) project->Parts[i] = best->Parts[i];
        for (unsigned l = 0; l < project->SolutionLayoutCount; l++) project->SolutionLayouts[l].BasePartNo = bestType;
        for (unsigned q = 0; q < project->SolutionPalletCount; q++) project->SolutionPallets[q].BasePartNo = bestType;
        result = 0;
    }
    return result;
}

namespace {

// A box type as the stable search sees it.
struct StableType {
    bool homogen;
    int perLayer;
    int fullLayers;
    int remaining;
    int ordered;
    double volume;
    VoBoundRect outer, inner;  // of a full layer
};

// Bounds of the search: nodes, and entries of all remaining-count vectors.
constexpr long VO_STABLE_MAX_NODES = 100000;
constexpr double VO_STABLE_MAX_COUNTS = 1e7;

}  // namespace

void PrintSearchNode(const VoSearchNode& n) {
    PrintFn("[%d] stack=%d depth=%d HI=%d MI=%d next=%d prev=%d count=%d lastc=%d \n", n.index, n.stack, n.depth, n.hi,
            n.mi, n.next, n.prev, n.count, n.lastc);
}

void PrintSearchNodes(const VoSearchNode* nodes, int count) {
    for (int i = 0; nodes != nullptr && i < count; i++) PrintSearchNode(nodes[i]);
}

void PrintCountVector(const int* vector, int count) {
    PrintFn("Stack @%p: ", static_cast<const void*>(vector));
    for (int i = 0; vector != nullptr && i < count; i++) PrintFn("%d ", vector[i]);
    PrintFn("\n");
}

int Opt2DMixedStable(CurProject* project) {
    if (project == nullptr) return 1;
    PrintFn("2DMixedOptStable:\n");
    if (project->BasePartCount == 0 || project->BaseParts == nullptr || project->PartCount == 0 ||
        project->Parts == nullptr)
        return 1;
    std::vector<bool> usable = PrepareMixedTypes(project);
    const VoPart& pallet = project->BaseParts[0];
    const double palletArea = (pallet.XL + pallet.MarginXL) * (pallet.YL + pallet.MarginYL);
    const unsigned n = project->PartCount;
    std::vector<StableType> types(n);
    for (unsigned t = 0; t < n; t++) {
        const VoPart& box = project->Parts[t];
        StableType& st = types[t];
        st = {};
        st.ordered = box.Count;
        st.volume = box.XL * box.YL * box.ZL;
        if (!usable[t]) continue;
        st.perLayer =
            HomogenBlock(pallet.XL, pallet.YL, box, 0, &st.outer.XL, &st.outer.YL, &st.inner.XL, &st.inner.YL);
        if (st.perLayer < 1) continue;  // no box fits: never chosen
        if (palletArea > (box.XL + box.MarginXL) * box.Count * (box.YL + box.MarginYL)) {
            st.homogen = false;
            st.fullLayers = box.Count / st.perLayer;
            st.remaining = box.Count - st.perLayer * st.fullLayers;
        } else {
            st.homogen = true;
            st.fullLayers = 0;
            st.remaining = box.Count;
        }
    }
    const double limit = PositiveFinite(project->Settings.TimeLimit) ? project->Settings.TimeLimit : 5.0;
    const std::clock_t start = std::clock();
    std::vector<VoSearchNode> nodes;
    std::vector<std::vector<int>> vectors;  // remaining counts per stack level
    auto vectorAt = [&](int level) -> std::vector<int>& {
        while (static_cast<int>(vectors.size()) <= level) vectors.emplace_back(n, 0);
        return vectors[level];
    };
    auto printTable = [&] {
        if (!UseVerbose) return;
        for (const VoSearchNode& x : nodes) PrintSearchNode(x);
        for (const std::vector<int>& v : vectors) PrintCountVector(v.data(), static_cast<int>(v.size()));
    };
    VoSearchNode root{};
    root.index = 0;
    root.hi = root.mi = root.prev = -1;
    root.next = -1;
    nodes.push_back(root);
    std::vector<int>& rootCounts = vectorAt(0);
    for (unsigned t = 0; t < n; t++) rootCounts[t] = types[t].perLayer >= 1 ? types[t].remaining : 0;
    int bestCount = -1;
    bool stopped = false;
    int cur = 0;
    while (cur >= 0) {
        if (static_cast<long>(nodes.size()) >= VO_STABLE_MAX_NODES ||
            static_cast<double>(vectors.size()) * n > VO_STABLE_MAX_COUNTS ||
            static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC > limit) {
            stopped = true;
            break;
        }
        VoSearchNode& node = nodes[cur];
        const std::vector<int>& counts = vectorAt(node.stack);
        // The two box types with the most remaining volume.
        int first = -1, second = -1;
        long left = 0;
        for (unsigned t = 0; t < n; t++) {
            if (counts[t] <= 0) continue;
            left += counts[t];
            double v = counts[t] * types[t].volume;
            if (first < 0 || v > counts[first] * types[first].volume) {
                second = first;
                first = static_cast<int>(t);
            } else if (second < 0 || v > counts[second] * types[second].volume) {
                second = static_cast<int>(t);
            }
        }
        if (node.tried == 0) PrintFn("new LPA index %d %d PartsLeft=%ld \n", first, second, left);
        if (left == 0) {
            PrintFn("no parts left ! \n");
            node.next = -2;
            int total = node.count + node.lastc;
            if (bestCount < 0 || total < bestCount) {
                bestCount = total;
                PrintFn("new best pallet count=%d node=%d \n", total, node.index);
                PrintFn("Sol:");
                for (int k = cur; k > 0; k = nodes[k].prev) PrintFn(" %dx HI%d ", nodes[k].count, nodes[k].hi);
                PrintFn("\n");
            }
            PrintFn(" backtrack: Node=%d depth=%d stack=%d prev=%d \n", node.index, node.depth, node.stack, node.prev);
            cur = node.prev;
            printTable();
            continue;
        }
        int choice = node.tried == 0 ? first : node.tried == 1 ? second : -1;
        if (choice < 0) {
            // Both children tried: back to the parent.
            if (node.prev >= 0)
                PrintFn(" backtrack: Node=%d depth=%d stack=%d prev=%d \n", node.index, node.depth, node.stack,
                        node.prev);
            cur = node.prev;
            printTable();
            continue;
        }
        node.tried++;
        const StableType& st = types[choice];
        VoSearchNode child{};
        child.index = static_cast<int>(nodes.size());
        child.depth = node.depth + 1;
        child.stack = child.depth;
        child.hi = choice;
        child.mi = choice == first ? second : first;
        child.next = -1;
        child.prev = cur;
        child.lastc = node.lastc + node.count;
        const int boxes = counts[choice];
        child.count = boxes >= st.perLayer ? boxes / st.perLayer : 1;
        const int placed = boxes >= st.perLayer ? child.count * st.perLayer : boxes;
        child.outerXL = st.outer.XL;
        child.outerYL = st.outer.YL;
        child.innerXL = st.inner.XL;
        child.innerYL = st.inner.YL;
        if (boxes < st.perLayer)
            HomogenBlock(pallet.XL, pallet.YL, project->Parts[choice], boxes, &child.outerXL, &child.outerYL,
                         &child.innerXL, &child.innerYL);
        if (node.hi >= 0 && !StandsOn({child.outerXL, child.outerYL}, {node.innerXL, node.innerYL})) {
            PrintFn("layer is not stable !\n Node=%d HIndex=%d on top of Node=%d HIndex=%d \n", child.index, child.hi,
                    node.index, node.hi);
            PrintFn("cur OuterBoundRect %g x %g prev %g x %g \n", child.outerXL, child.outerYL, node.innerXL,
                    node.innerYL);
            PrintFn("backtrack to %d depth=%d\n", node.index, node.depth);
            continue;
        }
        node.next = child.index;
        std::vector<int> childCounts = vectorAt(node.stack);
        childCounts[choice] -= placed;
        vectorAt(child.stack) = childCounts;
        nodes.push_back(child);
        cur = child.index;
        printTable();
    }
    if (stopped)
        PrintFn("2DMixedOptStable: search stopped after %zu nodes\n", nodes.size());
    else
        PrintFn("backtrack exit\n");
    if (bestCount < 0) PrintFn("no solution found, layers are not stable \n");
    MixedPalletTotals(project, 0);
    return 1;
}
