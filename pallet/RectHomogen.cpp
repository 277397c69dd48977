#include "pallet/RectHomogen.h"

#include "pallet/LayerTable.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "opt/PalletSolution.h"

static bool PositiveSize(double v) { return std::isfinite(v) && v > 0; }

// Places one block of the pattern on the sub-rectangle (x, y, xl, yl), the
// part upright or turned, with at most cap boxes (-1: as the part's Count
// says). Answers the boxes of the block.
static long long PlaceBlock(VoOpt* opt, VoPart* part, double x, double y, double xl, double yl, bool turned,
                            long long cap) {
    if (cap == 0) return 0;
    VoPart sub{};
    sub.X = x;
    sub.Y = y;
    sub.XL = xl;
    sub.YL = yl;
    int saved = part->Count;
    if (cap > 0) part->Count = static_cast<int>(std::min<long long>(cap, INT_MAX));
    int n = turned ? CalcHomogenPatternTurned(opt, &sub, part, nullptr) : CalcHomogenPattern(opt, &sub, part, nullptr);
    part->Count = saved;
    return n;
}

// The boxes left of a cap shared by several blocks (-1: no cap).
static long long CapLeft(long long cap, long long used) { return cap < 0 ? -1 : std::max<long long>(cap - used, 0); }

static long long CapOf(const VoPart* part) { return part->Count > 0 ? part->Count : -1; }

static int Capped(long long total, const VoPart* part) {
    if (part->Count > 0 && total > part->Count) total = part->Count;
    return static_cast<int>(std::min<long long>(total, VO_MAX_PALLET_BOXES));
}

// The best split of a length into upright and turned strips: k strips of
// firstSize holding perFirst boxes each, then as many strips of secondSize
// (perSecond boxes each) as the rest takes; the first strictly greatest
// total wins.
struct Split {
    long long Total = 0, First = 0, Second = 0;
};

static Split BestSplit(double length, double firstSize, double secondSize, long long perFirst, long long perSecond) {
    Split best;
    const long long kMax = FitCount(length, firstSize);
    for (long long k = 1; k <= kMax; k++) {
        long long t = FitCount(length - static_cast<double>(k) * firstSize, secondSize);
        if (t <= 0) break;
        long long total = k * perFirst + t * perSecond;
        if (total > best.Total) best = {total, k, t};
    }
    return best;
}

int CalcTwoBlockPatternX(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout) {
    if (rect == nullptr || part == nullptr) return 0;
    const double L = rect->XL, W = rect->YL, l = part->XL, w = part->YL;
    long long r1 = l > L ? 0 : FitCount(W, w);  // upright boxes a column
    long long r2 = w > L ? 0 : FitCount(W, l);  // turned boxes a column
    const Split split = BestSplit(L, l, w, r1, r2);
    const long long best = split.Total, bk = split.First, bt = split.Second;
    int count = Capped(best, part);
    if (layout != nullptr) {
        layout->PatternKind = VO_PATTERN_TWO_BLOCKS;
        layout->PartCount = count;
        SetBlockFigures(layout, rect, static_cast<double>(bk) * l + static_cast<double>(bt) * w,
                        std::max(static_cast<double>(r1) * w, static_cast<double>(r2) * l));
    }
    if (opt != nullptr && !opt->CountOnly && count > 0) {
        long long cap = CapOf(part);
        double upright = static_cast<double>(bk) * l;
        long long used = PlaceBlock(opt, part, rect->X, rect->Y, upright, W, false, cap);
        PlaceBlock(opt, part, rect->X + upright, rect->Y, L - upright, W, true, CapLeft(cap, used));
    }
    return count;
}

int CalcTwoBlockPatternY(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout) {
    if (rect == nullptr || part == nullptr) return 0;
    const double L = rect->XL, W = rect->YL, l = part->XL, w = part->YL;
    long long r1 = w > W ? 0 : FitCount(L, l);  // upright boxes a row
    long long r2 = l > W ? 0 : FitCount(L, w);  // turned boxes a row
    // The real sizes: whole numbers would let 200.5 wide rows stick out.
    const Split split = BestSplit(W, w, l, r1, r2);
    const long long best = split.Total, bk = split.First, bt = split.Second;
    int count = Capped(best, part);
    if (layout != nullptr) {
        layout->PatternKind = VO_PATTERN_TWO_BLOCKS;
        layout->PartCount = count;
        SetBlockFigures(layout, rect, std::max(static_cast<double>(r1) * l, static_cast<double>(r2) * w),
                        static_cast<double>(bk) * w + static_cast<double>(bt) * l);
    }
    if (opt != nullptr && !opt->CountOnly && count > 0) {
        long long cap = CapOf(part);
        double upright = static_cast<double>(bk) * w;
        long long used = PlaceBlock(opt, part, rect->X, rect->Y, L, upright, false, cap);
        PlaceBlock(opt, part, rect->X, rect->Y + upright, L, W - upright, true, CapLeft(cap, used));
    }
    return count;
}

int CalcTwoBlockPattern(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout) {
    if (rect == nullptr || part == nullptr || opt == nullptr) return 0;
    VoSolutionLayout alongX{}, alongY{};
    bool counting = opt->CountOnly;
    opt->CountOnly = true;
    int nx = CalcTwoBlockPatternX(opt, rect, part, &alongX);
    int ny = CalcTwoBlockPatternY(opt, rect, part, &alongY);
    opt->CountOnly = counting;
    bool yWins = ny > nx || (ny == nx && alongY.BlockArea <= alongX.BlockArea);
    const VoSolutionLayout& win = yWins ? alongY : alongX;
    int count = yWins ? ny : nx;
    if (counting) {
        if (layout != nullptr) {
            layout->PartCount = win.PartCount;
            layout->PatternBalance = win.PatternBalance;
            layout->BlockXL = win.BlockXL;
            layout->BlockYL = win.BlockYL;
            layout->BlockArea = win.BlockArea;
        }
    } else {
        count = yWins ? CalcTwoBlockPatternY(opt, rect, part, layout) : CalcTwoBlockPatternX(opt, rect, part, layout);
    }
    if (layout != nullptr) layout->PatternKind = VO_PATTERN_TWO_BLOCKS;
    return count;
}

// Raster sizes beyond which the four-block search (a product of two loops)
// is not tried: such layers hold so many boxes that a block pattern of kind
// 1 or 2 is as good.
constexpr long long kFourBlockSteps = 4000000;

int CalcFourBlockPattern(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout) {
    if (rect == nullptr || part == nullptr) return 0;
    const double L = rect->XL, W = rect->YL, l = part->XL, w = part->YL;
    long long aMax = FitCount(L, l), bMax = FitCount(W, w);
    long long best = 0, ba = 0, bb = 0, bc = 0, bd = 0;
    if (aMax * bMax <= kFourBlockSteps) {
        for (long long a = 1; a <= aMax; a++) {
            long long c = FitCount(L - static_cast<double>(a) * l, w);
            if (c <= 0) break;
            for (long long b = 1; b <= bMax; b++) {
                long long d = FitCount(W - static_cast<double>(b) * w, l);
                if (d <= 0) break;
                // Upright blocks bottom-left and top-right, turned ones
                // bottom-right and top-left: the two upright blocks (and the
                // two turned ones) must be apart along x or along y.
                bool uprightApart = a * l <= L / 2 || b * w <= W / 2;
                bool turnedApart = c * w <= L / 2 || d * l <= W / 2;
                long long cand = uprightApart && turnedApart ? a * b + c * d : 0;
                if (cand > best) {
                    best = cand;
                    ba = a;
                    bb = b;
                    bc = c;
                    bd = d;
                }
            }
        }
    }
    int count = Capped(2 * best, part);
    if (layout != nullptr) {
        layout->PatternKind = VO_PATTERN_FOUR_BLOCKS;
        layout->PartCount = count;
        SetBlockFigures(layout, rect, L, W);
    }
    if (opt != nullptr && !opt->CountOnly && count > 0) {
        long long cap = CapOf(part), used = 0;
        double ux = static_cast<double>(ba) * l, uy = static_cast<double>(bb) * w;
        double tx = static_cast<double>(bc) * w, ty = static_cast<double>(bd) * l;
        used += PlaceBlock(opt, part, rect->X, rect->Y, ux, uy, false, cap);
        used += PlaceBlock(opt, part, rect->X + L - tx, rect->Y, tx, ty, true, CapLeft(cap, used));
        used += PlaceBlock(opt, part, rect->X + L - ux, rect->Y + W - uy, ux, uy, false, CapLeft(cap, used));
        PlaceBlock(opt, part, rect->X, rect->Y + W - ty, tx, ty, true, CapLeft(cap, used));
    }
    return count;
}

static void CopyPattern(VoSolutionLayout* to, const VoSolutionLayout& from) {
    to->PartCount = from.PartCount;
    to->PatternKind = from.PatternKind;
    to->PatternBalance = from.PatternBalance;
    to->BlockXL = from.BlockXL;
    to->BlockYL = from.BlockYL;
    to->BlockArea = from.BlockArea;
}

int FindBestHomogenPattern(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout) {
    if (opt == nullptr || rect == nullptr || part == nullptr || layout == nullptr) return 0;
    opt->PartsPerLayer = 0;
    opt->CountOnly = true;
    opt->Rect = rect;
    opt->Part = part;
    CalcHomogenPattern(opt, rect, part, layout);
    VoSolutionLayout scratch{};
    CalcHomogenPatternTurned(opt, rect, part, &scratch);
    scratch.PatternKind = VO_PATTERN_BLOCK_TURNED;
    if (scratch.PartCount > layout->PartCount ||
        (scratch.PartCount == layout->PartCount && scratch.PatternBalance < layout->PatternBalance))
        CopyPattern(layout, scratch);
    scratch = VoSolutionLayout{};
    CalcTwoBlockPattern(opt, rect, part, &scratch);
    if (scratch.PartCount > layout->PartCount) CopyPattern(layout, scratch);
    scratch = VoSolutionLayout{};
    CalcFourBlockPattern(opt, rect, part, &scratch);
    if (scratch.PartCount > layout->PartCount) CopyPattern(layout, scratch);
    opt->PartsPerLayer = layout->PartCount;
    opt->CountOnly = false;
    return layout->PatternKind;
}

int FindBestHomogenPatternOfProject(VoOpt* opt, CurProject* project) {
    if (opt == nullptr || project == nullptr || project->BasePartCount == 0 || project->PartCount == 0) return 0;
    opt->Project = project;
    NewSolutionLayout(opt);
    return FindBestHomogenPattern(opt, &project->BaseParts[0], &project->Parts[0], &project->SolutionLayouts[0]);
}

// Places the kind of part on rect into layout through the optimizer.
static void PlaceKind(VoOpt* opt, int kind, VoPart* rect, VoPart* part, VoSolutionLayout* layout) {
    switch (kind) {
        case VO_PATTERN_BLOCK:
            CalcHomogenPattern(opt, rect, part, layout);
            break;
        case VO_PATTERN_BLOCK_TURNED:
            CalcHomogenPatternTurned(opt, rect, part, layout);
            if (layout != nullptr) layout->PatternKind = VO_PATTERN_BLOCK_TURNED;
            break;
        case VO_PATTERN_TWO_BLOCKS:
            CalcTwoBlockPattern(opt, rect, part, layout);
            break;
        case VO_PATTERN_FOUR_BLOCKS:
            CalcFourBlockPattern(opt, rect, part, layout);
            break;
        default:
            break;
    }
}

void WriteHomogenLayout(VoOpt* opt, int kind, VoSolutionLayout* layout) {
    if (opt == nullptr || opt->Project == nullptr) return;
    CurProject* p = opt->Project;
    if (p->BasePartCount == 0 || p->PartCount == 0) return;
    if (kind < VO_PATTERN_BLOCK || kind > VO_PATTERN_FOUR_BLOCKS) return;
    if (layout == nullptr) {
        if (p->SolutionLayouts == nullptr) return;
        layout = &p->SolutionLayouts[0];
    }
    VoPart* part = &p->Parts[0];
    bool counting = opt->CountOnly;
    opt->CountOnly = false;
    unsigned first = p->SolutionPartCount;
    PlaceKind(opt, kind, &p->BaseParts[0], part, layout);
    opt->CountOnly = counting;
    // The layout names exactly the boxes written.
    layout->PartNo = static_cast<int>(first);
    layout->PartCount = static_cast<int>(p->SolutionPartCount - first);
    layout->LayerHeight = part->ZL;
    layout->HomogenLayer = VO_HOMOGEN_LAYER_MARK;
    ComputeLayoutBounds(p, layout);
    PrintMissingParts(opt);
}

int WriteHomogenSolution(VoOpt* opt, CurProject* project, int kind) {
    if (opt == nullptr || project == nullptr) return 0;
    opt->Project = project;
    VoReserve(project->SolutionLayouts, &project->SolutionLayoutSize, 1);
    project->SolutionLayoutCount = 1;
    VoSolutionLayout& lay = project->SolutionLayouts[0];
    lay = VoSolutionLayout{};
    lay.No = 0;
    lay.BasePartNo = 0;
    lay.LayoutCount = 1;
    lay.PartNo = 0;
    project->SolutionCutCount = 0;
    project->SolutionPalletCount = 0;
    project->SolutionPartCount = 0;
    int ppl = std::max(opt->PartsPerLayer, 0);
    VoReserve(project->SolutionParts, &project->SolutionPartSize, static_cast<unsigned>(ppl));
    lay.PartCount = ppl;
    WriteHomogenLayout(opt, kind, &lay);
    return lay.PartCount;
}

int WriteHomogenLayer(VoOpt* opt, CurProject* project, int kind) {
    if (opt == nullptr || project == nullptr) return 0;
    int ppl = opt->PartsPerLayer;
    if (ppl <= 0 || project->PartCount == 0 || project->BasePartCount == 0 || project->SolutionLayouts == nullptr)
        return 0;
    opt->Project = project;
    VoReserve(project->SolutionLayouts, &project->SolutionLayoutSize, 2);
    project->SolutionLayoutCount = 2;
    VoSolutionLayout& lay = project->SolutionLayouts[1];
    const VoPart& part = project->Parts[0];
    lay = VoSolutionLayout{};
    lay.No = 1;
    lay.BasePartNo = 0;
    lay.LayoutCount = 1;
    lay.PartNo = static_cast<int>(project->SolutionPartCount);
    lay.PartCount = ppl;
    lay.LayerHeight = part.ZL;
    lay.PartArea = part.XL * part.YL * ppl;
    VoReserve(project->SolutionParts, &project->SolutionPartSize, project->SolutionPartCount + ppl);
    WriteHomogenLayout(opt, kind, &lay);
    return ppl;
}

int FillLayoutPattern(VoOpt* opt, CurProject* project, int layoutIndex, int kind) {
    if (opt == nullptr || project == nullptr) return 0;
    int ppl = opt->PartsPerLayer;
    if (ppl <= 0) return ppl;
    if (layoutIndex < 0 || static_cast<unsigned>(layoutIndex) >= project->SolutionLayoutCount) return 0;
    if (opt->Rect == nullptr || opt->Part == nullptr) return 0;
    opt->Project = project;
    VoSolutionLayout& lay = project->SolutionLayouts[layoutIndex];
    opt->UseSlot = true;
    opt->SlotIndex = lay.PartNo;
    bool counting = opt->CountOnly;
    opt->CountOnly = false;
    PlaceKind(opt, kind, opt->Rect, opt->Part, &lay);
    opt->CountOnly = counting;
    opt->UseSlot = false;
    opt->SlotIndex = 0;
    return ppl;
}

void HomogenLayerFigures(const CurProject* project, int partsPerLayer, VoHomogenLayerResult* result) {
    if (result == nullptr) return;
    result->LayerCount = 0;
    result->PartCount = 0;
    result->Usage = 0;
    if (project == nullptr || project->BasePartCount == 0 || project->PartCount == 0) return;
    const VoPart& pallet = project->BaseParts[0];
    const VoPart& box = project->Parts[0];
    const double H = pallet.MaxHeight, h = box.ZL;
    if (!(PositiveSize(H) && PositiveSize(h))) return;
    double s = box.SheetHeight != 0 ? box.SheetHeight : pallet.SheetHeight;
    if (!std::isfinite(s) || s < 0) s = 0;
    double q = std::floor((H - pallet.ZL + s) / (h + s));
    long long layers = std::isfinite(q) && q > 0 ? static_cast<long long>(std::min(q, 1e12)) : 0;
    const long long f = std::max(partsPerLayer, 0);
    long long boxes = f * layers;
    double denom = H * pallet.XL * pallet.YL;
    double usage =
        denom > 0 && std::isfinite(denom) ? box.XL * box.YL * box.ZL * static_cast<double>(boxes) / denom * 100 : 0;
    long long t = box.Count > 0 ? box.Count : 0;
    if (t != 0 && t < boxes && f > 0) {
        long long needed = std::max<long long>(t / f, 1);
        layers = std::min(needed, layers);
        boxes = needed * std::min(t, f);
    }
    result->LayerCount = static_cast<int>(std::min<long long>(layers, INT_MAX));
    result->PartCount = static_cast<int>(std::min<long long>(boxes, INT_MAX));
    result->Usage = usage;
}

int VoOptRectHomogen::Optimize(CurProject* project) {
    if (project != nullptr) Project = project;
    CurProject* p = Project;
    if (p == nullptr) return VO_OPT_NO_PROJECT;
    if (p->PartCount == 0 || p->Parts == nullptr) return VO_OPT_NO_PARTS;
    if (p->BasePartCount == 0 || p->BaseParts == nullptr) return VO_OPT_NO_BASEPARTS;
    VoPart* pallet = &p->BaseParts[0];
    VoPart* box = &p->Parts[0];
    if (!PositiveSize(pallet->XL) || !PositiveSize(pallet->YL) || !PositiveSize(box->XL) || !PositiveSize(box->YL))
        return VO_OPT_ERROR;
    CountOnly = true;
    VoReserve(p->SolutionLayouts, &p->SolutionLayoutSize, 1);
    if (p->SolutionLayoutCount == 0) p->SolutionLayouts[0] = VoSolutionLayout{};
    int kind = FindBestHomogenPattern(this, pallet, box, &p->SolutionLayouts[0]);
    const int f = PartsPerLayer;
    HomogenLayerFigures(p, f, &Result);
    CountOnly = false;
    WriteHomogenSolution(this, p, kind);
    p->SolutionLayouts[0].LayoutCount = Result.LayerCount;
    Result.PartsPerLayer = f;
    Result.Reserved = 0;
    Result.LayerHeight = box->ZL;
    Result.LayerArea = f * box->XL * box->YL;
    p->Usage = Result.Usage;
    PrintMissingParts(this);
    return VO_OPT_OK;
}
