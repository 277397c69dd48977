#include "opt/BranchAndBound.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "opt/OptDispatch.h"
#include "platform/Memory.h"
#include "platform/Output.h"
#include "project/RunState.h"

namespace {

// Tolerance of the usage comparisons (percent points).
constexpr double kTie = 0.1;
// Sizes closer than this count as equal (exact fits, cuts at an edge).
constexpr double kEps = 1e-7;

bool ReachesTarget(const VoCutNode* node, bool enoughParts, double partsUsage) {
    if (node == nullptr) return false;
    if (enoughParts) return static_cast<float>(node->TreeUsage) >= 100.0f;
    return node->TreeUsage >= partsUsage && node->OffcutTotal + node->RestTotal <= 0;
}

}  // namespace

VoBranchAndBoundOpt::VoBranchAndBoundOpt(bool chunkedNodes) : pool_(chunkedNodes) { AlgorithmCode = VO_OPT_BUB; }

VoBranchAndBoundOpt::~VoBranchAndBoundOpt() {
    FreeCutTree(pool_, Root);
    Root = nullptr;
    FreeWork();
}

void VoBranchAndBoundOpt::FreeWork() {
    std::free(WorkParts);
    WorkParts = nullptr;
    WorkPartCount = 0;
    std::free(TreeParts);
    TreeParts = nullptr;
    TreePartCount = 0;
    std::free(dims_);
    dims_ = nullptr;
    std::free(shapes_);
    shapes_ = nullptr;
    shapeCount_ = 0;
    std::free(Remaining);
    Remaining = nullptr;
    dimCount_ = 0;
    std::free(undo_);
    undo_ = nullptr;
    undoTop_ = undoSize_ = 0;
    positive_ = 0;
}

void VoBranchAndBoundOpt::ResetCutterDefaults() {
    LayoutCounter = 0;
    ExpansionCount = 0;
    PartsUsage = 0;
    EnoughParts = 0;
    UseRestRange = 0;
    RestRangeXL = RestRangeYL = 0;
    NoTimeLimit = 0;
    MaxStripeXL = MaxStripeYL = 0;
    MaxCutDepth = 3;
    FilterMinLayoutUsage = 0;
    FreeCutTree(pool_, Root);
    Root = nullptr;
    SawWidth = 0;
    TimeLimit = 1.0;
    LimitCutDepth = 1;
    DisableCut = 0;
    DisableRestAndOffcut = 0;
    UseOneLayout = 0;
    UseLeadPartGrading = 1;
    AlgorithmCode = VO_OPT_BUB;
}

int VoBranchAndBoundOpt::CopyCutterSettings(VoSettings* s) {
    if (s == nullptr) return 0;
    MaxCutDepth = s->MaxCutDepth;
    RestRangeXL = s->RestRangeXL;
    RestRangeYL = s->RestRangeYL;
    TimeLimit = s->TimeLimit;
    SawMaxCutXL = s->SawLimits.SawMaxCutXL;
    SawMaxCutYL = s->SawLimits.SawMaxCutYL;
    MaxStripeYL = s->MaxStripeYL;
    MaxStripeXL = s->MaxStripeXL;
    UnlimitedOverproduction = static_cast<unsigned char>(s->UnlimitedOverproduction & 0xff);
    FirstCutDirectionAngle = s->FirstCutDirectionAngle;
    // A negative saw width would lay the pieces of a block over each other.
    SawWidth = s->SawLimits.SawWidth > 0 ? s->SawLimits.SawWidth : 0;
    FilterMinLayoutUsage = s->FilterMinLayoutUsage;
    if (TimeLimit <= 0) TimeLimit = s->TimeLimit = 5.0;
    if (MaxCutDepth < 1) MaxCutDepth = s->MaxCutDepth = 3;
    if (RestRangeXL > 0 || RestRangeYL > 0) {
        UseRestRange = 1;
        PrintFn("using rest range\n");
    }
    return 1;
}

bool VoBranchAndBoundOpt::CheckAbort() {
    if (ProgressFn != nullptr && (static_cast<int>(ProgressFn(0, 0)) & 0xff) != 0) return true;
    if (TimeLimitReached) return false;
    if (NoTimeLimit) return false;
    int now = static_cast<int>(std::time(nullptr));
    // Whole seconds; a limit beyond the range of int never strikes.
    if (TimeLimit < 2e9 && now - StartTime > static_cast<int>(TimeLimit)) {
        StartTime = now;
        TimeLimitReached = 1;
        TimeLimitHits++;
        return true;
    }
    return false;
}

// ------------------------------------------------------------ search state

void VoBranchAndBoundOpt::SetWorkParts(const VoPart* parts, int count) {
    WorkParts = VoReallocArray(WorkParts, static_cast<size_t>(count));
    if (count > 0) std::memcpy(static_cast<void*>(WorkParts), parts, static_cast<size_t>(count) * sizeof(VoPart));
    WorkPartCount = count;
}

void VoBranchAndBoundOpt::KeepTreeParts() {
    TreeParts = VoReallocArray(TreeParts, static_cast<size_t>(WorkPartCount));
    if (WorkPartCount > 0)
        std::memcpy(static_cast<void*>(TreeParts), WorkParts, static_cast<size_t>(WorkPartCount) * sizeof(VoPart));
    TreePartCount = WorkPartCount;
}

void VoBranchAndBoundOpt::BeginSearch(double xl, double yl) {
    BaseArea = xl * yl;
    dimCount_ = WorkPartCount;
    dims_ = VoReallocArray(dims_, static_cast<size_t>(dimCount_));
    Remaining = VoReallocArray(Remaining, static_cast<size_t>(dimCount_));
    for (int k = 0; k < dimCount_; k++) {
        dims_[k].XL = WorkParts[k].XL;
        dims_[k].YL = WorkParts[k].YL;
        dims_[k].Turnable = WorkParts[k].Turnable;
        Remaining[k] = WorkParts[k].RemainingCount;
    }
    shapes_ = VoReallocArray(shapes_, static_cast<size_t>(2 * dimCount_));
    int n = 0;
    for (int k = 0; k < dimCount_; k++) {
        shapes_[n++] = {dims_[k].XL, dims_[k].YL};
        if (dims_[k].Turnable) shapes_[n++] = {dims_[k].YL, dims_[k].XL};
    }
    std::sort(shapes_, shapes_ + n,
              [](const Shape& a, const Shape& b) { return a.XL < b.XL || (a.XL == b.XL && a.YL < b.YL); });
    shapeCount_ = 0;
    for (int k = 0; k < n; k++)
        if (shapeCount_ == 0 || shapes_[k].YL < shapes_[shapeCount_ - 1].YL) shapes_[shapeCount_++] = shapes_[k];
    StartTime = static_cast<int>(std::time(nullptr));
    ExpansionCount = 0;
    Level = -1;
    if (!LimitCutDepth) MaxCutDepth = WorkPartCount + 1;
    TimeLimitReached = 0;
    undoTop_ = 0;
    positive_ = 0;
    for (int k = 0; k < dimCount_; k++)
        if (Remaining[k] > 0) positive_++;
}

void VoBranchAndBoundOpt::EndSearch() {
    for (int k = 0; k < dimCount_ && k < WorkPartCount; k++) WorkParts[k].RemainingCount = Remaining[k];
}

void VoBranchAndBoundOpt::Take(int part, int pieces) {
    if (undoTop_ == undoSize_) {
        undoSize_ = std::max<size_t>(undoSize_ * 2, 256);
        undo_ = VoReallocArray(undo_, undoSize_);
    }
    const int before = Remaining[part];
    undo_[undoTop_++] = {part, before};
    Remaining[part] = before - pieces;
    positive_ += (Remaining[part] > 0) - (before > 0);
}

void VoBranchAndBoundOpt::UndoTo(size_t mark) {
    while (undoTop_ > mark) {
        const UndoEntry& e = undo_[--undoTop_];
        positive_ += (e.Count > 0) - (Remaining[e.Part] > 0);
        Remaining[e.Part] = e.Count;
    }
}

bool VoBranchAndBoundOpt::WithinX(double len) const {
    return (SawMaxCutXL <= 0 || len <= SawMaxCutXL) && (MaxStripeXL <= 0 || len <= MaxStripeXL);
}

bool VoBranchAndBoundOpt::WithinY(double len) const {
    return (SawMaxCutYL <= 0 || len <= SawMaxCutYL) && (MaxStripeYL <= 0 || len <= MaxStripeYL);
}

bool VoBranchAndBoundOpt::RestTakesPart(const VoCutRect& r) const {
    if (Project != nullptr && Project->Settings.RestRangesGiven)
        return (r.XL >= RestRangeXL && r.YL >= RestRangeYL) || (r.XL >= RestRangeYL && r.YL >= RestRangeXL);
    // The narrowest shape no longer than the rest is the one that fits it, if any does.
    const Shape* begin = shapes_;
    const Shape* end = shapes_ + shapeCount_;
    const Shape* it = std::upper_bound(begin, end, r.XL, [](double x, const Shape& s) { return x < s.XL; });
    return it != begin && (it - 1)->YL <= r.YL;
}

int VoBranchAndBoundOpt::PositiveCountParts() const { return positive_; }

// A rest that stays a piece: usable rest when a part could go there, else
// offcut; a rest without area is no piece.
void VoBranchAndBoundOpt::CloseRest(VoCutRect* dst, const VoCutRect& rest, bool takesPart, double* offcut,
                                    double* restArea) const {
    *dst = rest;
    double pct = rest.XL * rest.YL * 100 / BaseArea;
    dst->State = (rest.XL > 0 && rest.YL > 0) ? (takesPart ? 2 : 1) : 0;
    *offcut = takesPart ? 0 : pct;
    *restArea = takesPart ? pct : 0;
}

bool VoBranchAndBoundOpt::IsTreeGoodEnough(const VoCutNode* node) const {
    if (node == nullptr) return false;
    if (EnoughParts) return node->TreeUsage >= 100;
    return node->TreeUsage >= PartsUsage && node->OffcutTotal + node->RestTotal <= 0;
}

// ------------------------------------------------------------------ search

VoCutNode* VoBranchAndBoundOpt::FillCutRect(const VoCutRect& rect, VoCutNode* parent, int start, bool skipExhausted) {
    if (rect.XL <= 0 || rect.YL <= 0) return nullptr;
    if (LimitCutDepth) {
        if (parent == nullptr) Level = 1;
        if (MaxCutDepth < Level) return nullptr;
    }
    const int n = dimCount_;
    if (skipExhausted && start >= 0 && start < n && Remaining[start] < 1) start++;
    if (CheckAbort()) return nullptr;

    int first = -1;
    if (start >= 0 && start < n && Remaining[start] > 0) {
        first = start;
    } else {
        for (int i = std::max(start + 1, 0); i < n && first < 0; i++)
            if (Remaining[i] > 0) first = i;
        for (int i = 0; i < n && first < 0; i++)
            if (Remaining[i] > 0) first = i;
    }
    if (first < 0) return nullptr;
    ExpansionCount++;

    // The first cut of a layout always places one of the two largest part types.
    const int end = parent != nullptr ? n : std::min(n, 2);
    VoCutNode* best = nullptr;
    bool tried = false;
    for (int i = first; i < end; i++) {
        if (Remaining[i] <= 0) continue;
        const Dim& d = dims_[i];
        if (d.YL <= rect.YL && d.XL <= rect.XL) {
            tried = true;
            best = ExpandBlock(rect, i, false, best, parent);
            if (ReachesTarget(best, EnoughParts, PartsUsage)) break;
        }
        if (d.Turnable && d.YL <= rect.XL && d.XL <= rect.YL) {
            tried = true;
            best = ExpandBlock(rect, i, true, best, parent);
            if (ReachesTarget(best, EnoughParts, PartsUsage)) break;
        }
    }
    Level = parent != nullptr ? parent->Level : 1;
    if (!tried) {
        FreeCutTree(pool_, best);
        return nullptr;
    }
    if (best == nullptr) return nullptr;
    best->Parent = parent;
    if (parent != nullptr) best->Repeat = std::min(best->Repeat, parent->Repeat);
    ApplyRepeat(
        best, [](void* cutter, int part, int pieces) { static_cast<VoBranchAndBoundOpt*>(cutter)->Take(part, pieces); },
        this);
    return best;
}

VoCutNode* VoBranchAndBoundOpt::ExpandBlock(const VoCutRect& rect, int partIndex, bool turned, VoCutNode* best,
                                            VoCutNode* parent) {
    const Dim& d = dims_[partIndex];
    const double pxl = turned ? d.YL : d.XL;
    const double pyl = turned ? d.XL : d.YL;
    const double s = SawWidth;

    // Preferred first cut: along the longer side, unless the first cut of the
    // layout has a fixed direction.
    int preferred;
    if (FirstCutDirectionAngle == 0 || Level > 1)
        preferred = rect.YL <= rect.XL ? 0 : 1;
    else
        preferred = FirstCutDirectionAngle == 1 ? 1 : 0;
    if (!WithinEither(preferred == 0 ? rect.YL : rect.XL)) return best;

    if (turned && pyl + s <= 0) return best;
    auto fit = [](double room, double piece) -> long long {
        if (piece <= 0) return 0;
        double q = std::trunc(room / piece);
        return q >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<long long>(q);
    };
    long long nx = fit(rect.XL + s, pxl + s);
    long long ny = fit(rect.YL + s, pyl + s);
    if (nx <= 0 || ny <= 0) return best;

    const int c = Remaining[partIndex];
    bool limited = false;
    if (static_cast<long long>(c) < nx * ny) {
        nx = std::min<long long>(nx, c);
        ny = std::min<long long>(ny, c);
        limited = true;
    }
    const size_t mark = undoTop_;
    auto restore = [&]() { UndoTo(mark); };
    if (PositiveCountParts() == 1 && d.Turnable) limited = true;

    bool stop = false;
    for (long long j = ny; j >= 1 && !stop; j--) {
        if (TimeLimitReached) break;
        // Blocks of more pieces than are left are skipped.
        long long iStart = std::min<long long>(nx, c / j);
        for (long long i = iStart; i >= 1; i--) {
            VoCutNode* node = pool_.New();
            node->Parent = parent;
            node->Level = Level;
            node->Nx = static_cast<int>(i);
            node->Ny = static_cast<int>(j);
            node->Count = static_cast<int>(i * j);
            node->Repeat = parent != nullptr ? std::min(1, parent->Repeat) : 1;
            node->BlockXL = static_cast<double>(i) * pxl + static_cast<double>(i - 1) * s;
            node->BlockYL = static_cast<double>(j) * pyl + static_cast<double>(j - 1) * s;
            node->Turned = turned ? 1 : 0;
            node->PartIndex = partIndex;
            node->X = rect.X;
            node->Y = rect.Y;
            node->Rect = rect;
            node->BlockUsage = node->BlockXL * node->BlockYL * 100 / BaseArea;
            if (partIndex <= 1) {
                node->LeadArea = node->Count * d.XL * d.YL;
                if (partIndex == 0)
                    node->LeadCount0 = node->Count;
                else
                    node->LeadCount1 = node->Count;
            }
            if (!WithinEither(node->BlockXL) || !WithinEither(node->BlockYL)) {
                pool_.Delete(node);
                continue;
            }

            if (std::fabs(rect.XL - node->BlockXL) < kEps && std::fabs(rect.YL - node->BlockYL) < kEps) {
                // Exact fit: nothing is left over, so every rest figure is 0.
                node->Offcut1 = node->Offcut2 = node->Rest1Area = node->Rest2Area = 0;
                node->OffcutTotal = node->RestTotal = 0;
                node->TreeUsage = rect.XL * rect.YL * 100 / BaseArea;
                FreeCutTree(pool_, best);
                restore();
                return node;
            }

            Take(partIndex, node->Count);
            const bool vUsable = WithinEither(rect.YL);
            const bool hUsable = WithinEither(rect.XL);
            VoCutRect v1, v2, h1, h2;
            CutNodeRests(rect, node->BlockXL, node->BlockYL, s, 0, &v1, &v2);
            CutNodeRests(rect, node->BlockXL, node->BlockYL, s, 1, &h1, &h2);
            const bool tv1 = !vUsable || RestTakesPart(v1);
            const bool tv2 = !vUsable || RestTakesPart(v2);
            const bool th1 = !hUsable || RestTakesPart(h1);
            const bool th2 = !hUsable || RestTakesPart(h2);

            if (vUsable && hUsable && !tv1 && !tv2 && !th1 && !th2) {
                // No rest can take a part: close the block, horizontal cut first.
                node->CutOrder = 1;
                CloseRest(&node->Rest1, h1, false, &node->Offcut1, &node->Rest1Area);
                CloseRest(&node->Rest2, h2, false, &node->Offcut2, &node->Rest2Area);
                best = CompareCutTrees(node, best);
            } else if (Remaining[partIndex] <= 0 && PositiveCountParts() == 0) {
                // The last pieces: close in the order that wastes less.
                int order;
                if (vUsable && hUsable) {
                    double wasteV = (tv1 ? 0 : v1.XL * v1.YL) + (tv2 ? 0 : v2.XL * v2.YL);
                    double wasteH = (th1 ? 0 : h1.XL * h1.YL) + (th2 ? 0 : h2.XL * h2.YL);
                    order = wasteV <= wasteH ? 0 : 1;
                } else {
                    order = hUsable ? 1 : 0;
                }
                node->CutOrder = order;
                CloseRest(&node->Rest1, order ? h1 : v1, order ? th1 : tv1, &node->Offcut1, &node->Rest1Area);
                CloseRest(&node->Rest2, order ? h2 : v2, order ? th2 : tv2, &node->Offcut2, &node->Rest2Area);
                best = CompareCutTrees(node, best);
            } else {
                // Both cut orders: a copy in the preferred one, the node in the other.
                VoCutNode* copy = pool_.Clone(node);
                best = CutFirst(rect, copy, best, limited, preferred);
                restore();
                Take(partIndex, node->Count);
                best = CutFirst(rect, node, best, limited, 1 - preferred);
            }
            restore();

            if (best != nullptr) {
                double left = best->OffcutTotal + best->RestTotal;
                if (left == 0) stop = true;
                if (!EnoughParts && PartsUsage <= best->TreeUsage && left <= 0) stop = true;
                if (EnoughParts && static_cast<float>(best->TreeUsage) >= 100.0f) stop = true;
            }
            // The second part type is tried in one block size only.
            if (UseLeadPartGrading && partIndex == 1) stop = true;
            if (stop || TimeLimitReached) {
                stop = true;
                break;
            }
        }
    }
    return best;
}

VoCutNode* VoBranchAndBoundOpt::CutVerticalFirst(const VoCutRect& rect, VoCutNode* node, VoCutNode* best,
                                                 bool limited) {
    return CutFirst(rect, node, best, limited, 0);
}

VoCutNode* VoBranchAndBoundOpt::CutHorizontalFirst(const VoCutRect& rect, VoCutNode* node, VoCutNode* best,
                                                   bool limited) {
    return CutFirst(rect, node, best, limited, 1);
}

// Completes a node in one cut order (0 vertical first, 1 horizontal first):
// fills its two rests recursively and compares it with best.
VoCutNode* VoBranchAndBoundOpt::CutFirst(const VoCutRect& rect, VoCutNode* node, VoCutNode* best, bool limited,
                                         int order) {
    if (node == nullptr) return best;
    if (TimeLimitReached || !WithinEither(order == 0 ? rect.YL : rect.XL)) {
        FreeCutTree(pool_, node);
        return best;
    }
    node->CutOrder = order;
    VoCutRect r1, r2;
    CutNodeRests(rect, node->BlockXL, node->BlockYL, SawWidth, order, &r1, &r2);
    const bool counted = node->Parent != nullptr && LimitCutDepth;

    // Rest 1, right of the block.
    if (counted) {
        if (order == 1 || node->Parent->CutOrder != 0) Level++;
        node->Level = Level;
    }
    node->Child1 = FillCutRect(r1, node, node->PartIndex, limited);
    if (node->Child1 != nullptr) {
        node->Offcut1 = node->Child1->OffcutTotal;
        node->Rest1Area = node->Child1->RestTotal;
        node->Repeat = node->Child1->Repeat = std::min(node->Repeat, node->Child1->Repeat);
    } else {
        CloseRest(&node->Rest1, r1, RestTakesPart(r1), &node->Offcut1, &node->Rest1Area);
    }
    // A node that already wastes more than the best subtree is dropped.
    if (best != nullptr && best->OffcutTotal != -1 &&
        (node->Offcut1 + node->Rest1Area) - best->OffcutTotal - best->RestTotal > kTie) {
        FreeCutTree(pool_, node);
        return best;
    }

    // Rest 2, above the block.
    if (counted) {
        if (order == 0 || node->Parent->CutOrder != 1) Level++;
        node->Level = Level;
    }
    node->Child2 = FillCutRect(r2, node, node->PartIndex, limited);
    if (node->Child2 != nullptr) {
        node->Offcut2 = node->Child2->OffcutTotal;
        node->Rest2Area = node->Child2->RestTotal;
        node->Repeat = node->Child2->Repeat = std::min(node->Repeat, node->Child2->Repeat);
    } else {
        CloseRest(&node->Rest2, r2, RestTakesPart(r2), &node->Offcut2, &node->Rest2Area);
    }
    return CompareCutTrees(node, best);
}

VoCutNode* VoBranchAndBoundOpt::CompareCutTrees(VoCutNode* cand, VoCutNode* best) {
    if (cand == nullptr) return best;
    if (cand->Offcut1 == -1 || cand->Offcut2 == -1 || cand->Rest1Area == -1 || cand->Rest2Area == -1) {
        FreeCutTree(pool_, cand);
        return best;
    }
    cand->OffcutTotal = cand->Offcut1 + cand->Offcut2;
    cand->RestTotal = cand->Rest1Area + cand->Rest2Area;
    cand->TreeUsage = cand->BlockUsage;
    for (VoCutNode* c : {cand->Child1, cand->Child2}) {
        if (c == nullptr) continue;
        cand->TreeUsage += c->TreeUsage;
        cand->LeadArea += c->LeadArea;
        cand->LeadCount0 += c->LeadCount0;
        cand->LeadCount1 += c->LeadCount1;
        cand->Repeat = c->Repeat = std::min(cand->Repeat, c->Repeat);
    }

    auto take = [&](bool candidateWins) -> VoCutNode* {
        if (candidateWins) {
            FreeCutTree(pool_, best);
            return cand;
        }
        FreeCutTree(pool_, cand);
        return best;
    };

    if (Project != nullptr && Project->OptType == VO_OPT_BUB_USAGE_ONLY)
        return take(best == nullptr || best->TreeUsage == -1 || best->TreeUsage < cand->TreeUsage);

    if (!UseRestRange) {
        // Without rest ranges every leftover is waste.
        cand->OffcutTotal += cand->RestTotal;
        cand->RestTotal = 0;
    }
    if (best == nullptr || best->TreeUsage == -1) return take(true);

    bool grade = false;
    if (UseLeadPartGrading) {
        if (dimCount_ < 2) {
            grade = cand->TreeUsage > best->TreeUsage;
        } else {
            int nc = (cand->LeadCount0 != 0) + (cand->LeadCount1 != 0);
            int nb = (best->LeadCount0 != 0) + (best->LeadCount1 != 0);
            long long tc = static_cast<long long>(cand->LeadCount0) + cand->LeadCount1;
            long long tb = static_cast<long long>(best->LeadCount0) + best->LeadCount1;
            if (nc != nb || tc != tb) return take(nc > nb || (nc == nb && tc > tb));
        }
    }

    double d = cand->TreeUsage - best->TreeUsage;
    if (d > kTie) return take(true);
    if (d < -kTie) return take(grade);
    d = cand->OffcutTotal - best->OffcutTotal;
    if (d > kTie) return take(true);
    if (d < -kTie) return take(grade);
    d = cand->RestTotal - best->RestTotal;
    if (d > kTie) return take(true);
    if (d < -kTie) return take(grade);
    LargestRests(cand);
    LargestRests(best);
    if (cand->MaxRestArea > best->MaxRestArea) return take(true);
    if (cand->MaxRestArea != best->MaxRestArea) return take(grade);
    if (cand->MaxOffcutArea > best->MaxOffcutArea) return take(true);
    return take(grade);
}

int VoBranchAndBoundOpt::FillOpenRests(VoCutNode* node) {
    if (node == nullptr) return 0;
    FillOpenRests(node->Child1);
    FillOpenRests(node->Child2);
    if (node->Child1 == nullptr && node->Rest1.State == 1) {
        node->Child1 = FillCutRect(node->Rest1, nullptr, 0, true);
        if (node->Child1) node->Child1->Parent = node;
    }
    if (node->Child2 == nullptr && node->Rest2.State == 1) {
        node->Child2 = FillCutRect(node->Rest2, nullptr, 0, false);
        if (node->Child2) node->Child2->Parent = node;
    }
    return 1;
}

int CompareByArea(const void* a, const void* b) {
    if (a == nullptr || b == nullptr) return 0;
    const auto* pa = static_cast<const VoPart*>(a);
    const auto* pb = static_cast<const VoPart*>(b);
    double areaA = pa->XL * pa->YL * pa->RemainingCount;
    double areaB = pb->XL * pb->YL * pb->RemainingCount;
    if (areaA > areaB) return -1;
    if (areaA < areaB) return 1;
    return 0;
}

// -------------------------------------------------------------- layout loop

// Working state of the layout loop: the group's base parts (their remaining
// counts change while the loop runs) and a copy of them as they came, the
// parts still wanted, and the record of the best tree so far.
struct VoBranchAndBoundOpt::LayoutLoop {
    VoPart* bases = nullptr;
    int baseCount = 0;
    VoPart* savedBases = nullptr;
    VoPart* remaining = nullptr;
    int remainingCount = 0;
    // Per part of the best tree: its remaining count after the tree, its
    // entry in remaining, and its pieces in one layout.
    int* countAfter = nullptr;
    int* remainingIndex = nullptr;
    int* perLayout = nullptr;
    int recordCount = 0;
};

int VoBranchAndBoundOpt::Optimize(CurProject* project) {
    const int status = TakeProject(project);
    if (status != VO_OPT_OK) return status;
    LayoutLoop loop;
    StartLayoutLoop(loop);
    for (;;) {
        long total = 0;
        for (int k = 0; k < loop.remainingCount; k++) total += loop.remaining[k].RemainingCount;
        VO_VERBOSE("TotalPartsLeft=%d \n", static_cast<int>(total));

        int bestBase = -1;
        VoCutNode* best = BestBaseTree(loop, &bestBase);
        if (best == nullptr) break;
        VoPart& base = loop.bases[bestBase];
        const int repetitions = LayoutRepetitions(loop, best, base);
        const bool lastPass = TakeLayoutPieces(loop, repetitions);
        if (UseOneLayout && !lastPass) {
            Project->SolutionLayoutCount = 0;
            FreeCutTree(pool_, best);
            break;
        }
        WriteBestLayout(best, base, repetitions);
        FreeCutTree(pool_, best);
        if (lastPass) break;
    }
    EndLayoutLoop(loop);
    return VO_OPT_OK;
}

int VoBranchAndBoundOpt::TakeProject(CurProject* project) {
    if (project != nullptr) {
        Project = project;
        CurParts = project->Parts;
        CurPartCount = static_cast<int>(project->PartCount);
        CurBasePart = project->BaseParts;
        GroupSize = static_cast<int>(project->BasePartCount);
    } else if (Project == nullptr) {
        VO_VERBOSE("=> VO_OPT_NO_PROJECT");
        return VO_OPT_NO_PROJECT;
    }
    CopyCutterSettings(&Project->Settings);
    if (Project->OptType == VO_OPT_BUB_NO_OVERPRODUCTION) UnlimitedOverproduction = 0;
    if (CurPartCount <= 0 || CurParts == nullptr) {
        VO_VERBOSE("=> VO_OPT_NO_PARTS");
        return VO_OPT_NO_PARTS;
    }
    if (GroupSize <= 0 || CurBasePart == nullptr) {
        VO_VERBOSE("=> VO_OPT_NO_BASEPARTS");
        return VO_OPT_NO_BASEPARTS;
    }
    return VO_OPT_OK;
}

void VoBranchAndBoundOpt::StartLayoutLoop(LayoutLoop& loop) {
    const int baseCount = GroupSize;
    const int partCount = CurPartCount;
    loop.bases = CurBasePart;
    loop.baseCount = baseCount;
    loop.savedBases = VoMallocArray<VoPart>(static_cast<size_t>(baseCount));
    loop.remaining = VoMallocArray<VoPart>(static_cast<size_t>(partCount));
    loop.countAfter = VoMallocArray<int>(static_cast<size_t>(partCount));
    loop.remainingIndex = VoMallocArray<int>(static_cast<size_t>(partCount));
    loop.perLayout = VoMallocArray<int>(static_cast<size_t>(partCount));
    loop.remainingCount = partCount;
    std::memcpy(static_cast<void*>(loop.savedBases), loop.bases, static_cast<size_t>(baseCount) * sizeof(VoPart));
    std::memcpy(static_cast<void*>(loop.remaining), CurParts, static_cast<size_t>(partCount) * sizeof(VoPart));
    WorkParts = VoReallocArray(WorkParts, static_cast<size_t>(partCount));
    WorkPartCount = 0;

    VO_VERBOSE("BuB (Lintar2) Opt\n");
    VO_VERBOSE("BaseParts\n");
    for (int j = 0; j < baseCount; j++) {
        VoPart& b = loop.bases[j];
        b.RemainingCount = loop.savedBases[j].RemainingCount = b.Count < 1 ? VO_UNLIMITED_COUNT : b.Count;
        VO_VERBOSE("\t[%d] %d # %.2f x %.2f %s\n", j, b.Count, b.XL, b.YL, b.Material);
        b.ZeroWidth = b.YL == 0;
        if (b.YL == 0) b.YL = 1;
    }
    VO_VERBOSE("Parts \n");
    for (int k = 0; k < partCount; k++) {
        VoPart& p = loop.remaining[k];
        p.SortIndex = k;
        p.RemainingCount = p.Count;
        p.ZeroWidth = p.YL == 0;
        if (p.YL == 0) {
            p.YL = 1;
            p.Turnable = 0;
        }
        if (p.YL == p.XL) p.Turnable = 0;
        VO_VERBOSE("\t[%d] %d # %.2f x %.2f Turnable=%d M='%s' I='%s' \n", k, p.Count, p.XL, p.YL, p.Turnable,
                   p.Material, p.Info);
    }
    if (MaxCutDepth < 3) MaxCutDepth = 3;
    VO_VERBOSE("Parts=%d, BaseParts=%d \n", partCount, baseCount);
    VO_VERBOSE("MaxCutDepth=%d \n", MaxCutDepth);
    VO_VERBOSE("TimeLimit=%g \n", TimeLimit);
    VO_VERBOSE("DisableCut=%d \nDisableRestAndOffcut=%d \nUseOneLayout=%d \nUseLeadPartGrading=%d \n\n", DisableCut,
               DisableRestAndOffcut, UseOneLayout, UseLeadPartGrading);
}

double VoBranchAndBoundOpt::GatherFittingParts(const LayoutLoop& loop, const VoPart& base) {
    double partsArea = 0;
    WorkPartCount = 0;
    for (int k = 0; k < loop.remainingCount; k++) {
        if (loop.remaining[k].RemainingCount < 1) continue;
        VoPart w = loop.remaining[k];
        partsArea += w.RemainingCount * w.XL * w.YL;
        if (w.Turnable) {
            bool fitsUnturned = w.XL <= base.XL && w.YL <= base.YL;
            bool fitsTurned = w.YL <= base.XL && w.XL <= base.YL;
            if (!fitsUnturned && fitsTurned) {
                TurnPart(&w);  // for good: it fits this base part only turned
                w.Turnable = 0;
            } else if (!fitsTurned) {
                w.Turnable = 0;
            }
        }
        // A part of no or negative size (bar projects check only lengths) is never placed.
        if (w.XL > base.XL || w.YL > base.YL || w.XL <= 0 || w.YL <= 0) continue;
        WorkParts[WorkPartCount++] = w;
    }
    std::qsort(WorkParts, static_cast<size_t>(WorkPartCount), sizeof(VoPart), CompareByArea);
    if (WorkPartCount >= 2 && WorkParts[0].XL * WorkParts[0].YL < WorkParts[1].XL * WorkParts[1].YL)
        std::swap(WorkParts[0], WorkParts[1]);
    return partsArea;
}

VoCutNode* VoBranchAndBoundOpt::BestBaseTree(LayoutLoop& loop, int* bestBase) {
    VoCutNode* best = nullptr;
    loop.recordCount = 0;
    for (int j = 0; j < loop.baseCount; j++) {
        VoPart& base = loop.bases[j];
        if (base.RemainingCount <= 0 || base.XL <= 0 || base.YL <= 0) continue;
        BaseRemaining = base.RemainingCount;
        const VoCutRect rootRect = {0, 0, base.XL, base.YL, 0};

        // The parts still wanted that fit this base part, largest first.
        const double partsArea = GatherFittingParts(loop, base);
        BaseArea = base.XL * base.YL;
        PartsUsage = static_cast<float>(partsArea * 100) / BaseArea;
        EnoughParts = 0;
        if (static_cast<float>(PartsUsage) >= 100.0f) {
            PartsUsage = 100;
            EnoughParts = 1;
        }
        BeginSearch(base.XL, base.YL);
        VoCutNode* candidate = FillCutRect(rootRect, nullptr, -1, false);
        EndSearch();
        if (candidate != nullptr && (best == nullptr || candidate->TreeUsage - best->TreeUsage > kTie)) {
            FreeCutTree(pool_, best);
            best = candidate;
            *bestBase = j;
            loop.recordCount = WorkPartCount;
            for (int k = 0; k < WorkPartCount; k++) {
                loop.countAfter[k] = WorkParts[k].RemainingCount;
                loop.remainingIndex[k] = WorkParts[k].SortIndex;
            }
            KeepTreeParts();
        } else {
            FreeCutTree(pool_, candidate);
        }
    }
    return best;
}

int VoBranchAndBoundOpt::LayoutRepetitions(LayoutLoop& loop, VoCutNode* best, const VoPart& base) {
    // How often the layout is cut.
    const int searchRepeat = best->Repeat;
    unsigned repeat = UINT_MAX;
    int mostRepeats = 0;
    for (int k = 0; k < loop.recordCount; k++) {
        int before = loop.remaining[loop.remainingIndex[k]].RemainingCount;
        int pieces = searchRepeat >= 1 ? (before - loop.countAfter[k]) / searchRepeat : 0;
        loop.perLayout[k] = pieces;
        if (pieces <= 0) continue;
        int r = before / pieces;
        if (static_cast<unsigned>(r) < repeat) repeat = static_cast<unsigned>(r);
        mostRepeats = std::max(mostRepeats, r + (before % pieces != 0 ? 1 : 0));
    }
    if (static_cast<unsigned>(base.RemainingCount) < repeat) repeat = static_cast<unsigned>(base.RemainingCount);
    if (UnlimitedOverproduction) return mostRepeats;
    best->Repeat = static_cast<int>(repeat);
    return static_cast<int>(repeat);
}

bool VoBranchAndBoundOpt::TakeLayoutPieces(LayoutLoop& loop, int repetitions) {
    // In 64 bits: with overproduction the pieces taken may pass the
    // largest int, while what is left (above minus one layout) never does.
    for (int k = 0; k < loop.recordCount; k++) {
        if (loop.perLayout[k] <= 0) continue;
        VoPart& part = loop.remaining[loop.remainingIndex[k]];
        part.RemainingCount =
            static_cast<int>(part.RemainingCount - static_cast<long long>(repetitions) * loop.perLayout[k]);
    }
    int kept = 0;
    long left = 0;
    for (int k = 0; k < loop.remainingCount; k++) {
        if (loop.remaining[k].RemainingCount < 1) continue;
        if (kept != k) loop.remaining[kept] = loop.remaining[k];
        loop.remaining[kept].SortIndex = kept;
        left += loop.remaining[kept].RemainingCount;
        kept++;
    }
    loop.remainingCount = kept;
    return loop.remainingCount == 0 || left == 0;
}

void VoBranchAndBoundOpt::WriteBestLayout(VoCutNode* best, VoPart& base, int repetitions) {
    int number = std::min(repetitions, base.RemainingCount);
    if (number < 0) number = 0;
    base.RemainingCount -= number;
    if (!WriteCutLayout(best, &base, number)) return;
    VO_VERBOSE("BEST: Solution Layout: '%s'  %d x ( %.2f x %.2f )  Usage: %.2f %% \n", base.Material, number, base.XL,
               base.YL, best->TreeUsage);
    CurProject* p = Project;
    VoSolutionLayout& last = p->SolutionLayouts[p->SolutionLayoutCount - 1];
    last.PartCount = static_cast<int>(p->SolutionPartCount) - last.PartNo;
    last.CutCount = std::max(0, static_cast<int>(p->SolutionCutCount) - last.CutNo);
}

void VoBranchAndBoundOpt::EndLayoutLoop(LayoutLoop& loop) {
    std::free(loop.remaining);
    std::free(loop.countAfter);
    std::free(loop.remainingIndex);
    std::free(loop.perLayout);
    std::free(WorkParts);
    WorkParts = nullptr;
    WorkPartCount = 0;
    VO_VERBOSE("BuB Optimization finished \n");
    std::memcpy(static_cast<void*>(loop.bases), loop.savedBases, static_cast<size_t>(loop.baseCount) * sizeof(VoPart));
    std::free(loop.savedBases);
}

// ----------------------------------------------------------- layout writer

int VoBranchAndBoundOpt::WriteCutLayout(VoCutNode* root, const VoPart* basePart, int number) {
    if (root == nullptr || Project == nullptr || basePart == nullptr) return 0;
    if (FilterMinLayoutUsage > 0 && root->TreeUsage < FilterMinLayoutUsage) return 0;
    CurProject* p = Project;
    VoSolutionLayout l{};
    l.No = LayoutCounter;
    l.BasePartNo = basePart->SortIndex2;
    l.LayoutCount = number;
    l.LayerHeight = basePart->ZL;
    l.Usage = root->TreeUsage;
    l.PartNo = static_cast<int>(p->SolutionPartCount);
    l.CutNo = static_cast<int>(p->SolutionCutCount);
    if (p->SolutionLayoutCount > 0) {
        VoSolutionLayout& prev = p->SolutionLayouts[p->SolutionLayoutCount - 1];
        prev.PartCount = static_cast<int>(p->SolutionPartCount) - prev.PartNo;
        prev.CutCount = std::max(0, static_cast<int>(p->SolutionCutCount) - prev.CutNo);
    }
    AppendSolutionLayout(p, l);
    // A bar is searched as width 1 but stored with width 0: so are its cuts.
    barLayout_ = basePart->ZeroWidth != 0;
    WriteNodeParts(root);
    if (p->OptType == VO_OPT_NONE || DisableCut) {
        std::free(p->SolutionCuts);
        p->SolutionCuts = nullptr;
        p->SolutionCutCount = p->SolutionCutSize = 0;
        p->SolutionLayouts[p->SolutionLayoutCount - 1].CutNo = 0;
    } else {
        WriteSubtreeCuts(root->Child1);
        WriteSubtreeCuts(root->Child2);
        WriteBlockCuts(root);
        WriteNodeCuts(root, root->Rect);
    }
    LayoutCounter++;
    barLayout_ = false;
    return 1;
}

int VoBranchAndBoundOpt::WriteNodeParts(const VoCutNode* node) {
    if (node == nullptr || node->PartIndex < 0 || node->PartIndex >= TreePartCount) return 0;
    WriteNodeParts(node->Child1);
    WriteNodeParts(node->Child2);
    const VoPart& part = TreeParts[node->PartIndex];
    const double pl = node->Turned ? part.YL : part.XL;
    const double pw = node->Turned ? part.XL : part.YL;
    VoSolutionPart sp{};
    sp.XL = pl;
    sp.YL = part.ZeroWidth ? 0 : pw;
    sp.ZL = part.ZL;
    // A part turned for good before the search lies turned as well.
    sp.Turned = (node->Turned != 0) != (part.Turned != 0);
    sp.PartIndex = part.SortIndex2;
    sp.LayoutNo = LayoutCounter;
    sp.Type = VO_SP_PART;
    double y = node->Y;
    for (int j = 0; j < node->Ny; j++) {
        double x = node->X;
        for (int i = 0; i < node->Nx; i++) {
            sp.X = x;
            sp.Y = y;
            AppendSolutionPart(Project, sp);
            x += pl + SawWidth;
        }
        y += pw + SawWidth;
    }
    if (Project->OptType == VO_OPT_NONE || DisableRestAndOffcut) return 1;
    for (const VoCutRect* r : {&node->Rest1, &node->Rest2}) {
        if ((r->State != 1 && r->State != 2) || r->XL <= 0 || r->YL <= 0) continue;
        VoSolutionPart rest{};
        rest.X = r->X;
        rest.Y = r->Y;
        rest.XL = r->XL;
        rest.YL = part.ZeroWidth ? 0 : r->YL;
        rest.PartIndex = -1;
        rest.LayoutNo = LayoutCounter;
        rest.Type = r->State;
        AppendSolutionPart(Project, rest);
    }
    return 1;
}

void VoBranchAndBoundOpt::WriteSubtreeCuts(const VoCutNode* node) {
    if (node == nullptr) return;
    WriteSubtreeCuts(node->Child1);
    WriteSubtreeCuts(node->Child2);
    WriteBlockCuts(node);
    WriteNodeCuts(node, node->Rect);
}

void VoBranchAndBoundOpt::WriteBlockCuts(const VoCutNode* node) {
    if (node == nullptr || node->PartIndex < 0 || node->PartIndex >= TreePartCount) return;
    const VoPart& part = TreeParts[node->PartIndex];
    const double pl = node->Turned ? part.YL : part.XL;
    const double pw = node->Turned ? part.XL : part.YL;
    const double s = SawWidth;
    for (int i = 1; i < node->Ny; i++)
        AppendSolutionCut(Project, {node->X, node->Y + i * pw + (i - 1) * s, node->BlockXL, 1, LayoutCounter, 0});
    for (int i = 1; i < node->Nx; i++)
        AppendSolutionCut(
            Project, {node->X + i * pl + (i - 1) * s, node->Y, barLayout_ ? 0 : node->BlockYL, 0, LayoutCounter, 0});
}

void VoBranchAndBoundOpt::WriteNodeCuts(const VoCutNode* node, const VoCutRect& rect) {
    if (node == nullptr) return;
    const double x = node->X, y = node->Y, bx = node->BlockXL, by = node->BlockYL;
    const bool cutY = by < rect.YL - kEps;
    const bool cutX = bx < rect.XL - kEps;
    if (node->CutOrder == 1) {
        if (cutY) AppendSolutionCut(Project, {x, y + by, rect.XL, 1, LayoutCounter, 0});
        if (cutX) AppendSolutionCut(Project, {x + bx, y, barLayout_ ? 0 : by, 0, LayoutCounter, 0});
    } else {
        if (cutX) AppendSolutionCut(Project, {x + bx, y, barLayout_ ? 0 : rect.YL, 0, LayoutCounter, 0});
        if (cutY) AppendSolutionCut(Project, {x, y + by, bx, 1, LayoutCounter, 0});
    }
}

int MergeEqualPart(CurProject* project, const VoPart* p) {
    if (project == nullptr || p == nullptr) return 0;
    for (unsigned i = 0; i < project->PartCount; i++) {
        VoPart& e = project->Parts[i];
        bool sameSize = (e.XL == p->XL && e.YL == p->YL) || (e.XL == p->YL && e.YL == p->XL);
        if (e.ZL != p->ZL || !sameSize || e.MarginXL != p->MarginXL || e.MarginYL != p->MarginYL ||
            std::strcmp(e.Material, p->Material) != 0)
            continue;
        e.Count += p->Count;
        e.RemainingCount += p->RemainingCount;
        size_t le = strnlen(e.Comment, sizeof(e.Comment));
        size_t lp = strnlen(p->Comment, sizeof(p->Comment));
        if (std::strcmp(e.Comment, p->Comment) != 0 && lp + 1 < sizeof(e.Comment) - le) {
            e.Comment[le] = '|';
            std::memcpy(e.Comment + le + 1, p->Comment, lp);
            e.Comment[le + 1 + lp] = 0;
        }
        return 1;
    }
    return 0;
}

int RunBranchAndBoundOptimizer(CurProject* project) {
    VoBranchAndBoundOpt cutter;
    return RunOptimizer(&cutter, project);
}
