#include "pallet/HomogenExact.h"

#include "pallet/LayerTable.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>

#include "opt/PalletSolution.h"
#include "pallet/RectHomogen.h"
#include "platform/Output.h"

static double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Grid sizes: the pallet rounded down and the box rounded up to whole units
// (a relative tolerance of 1e-9 keeps 1200 and 400 whole), so that boxes of
// their real size at grid positions never overlap or overhang.
static double GridDown(double v) { return std::floor(v * (1 + 1e-9)); }
static double GridUp(double v) { return std::ceil(v * (1 - 1e-9)); }

VoOptHomogenExact::VoOptHomogenExact(int timeLimit) : TimeLimit(timeLimit) {}

bool VoOptHomogenExact::CheckAbort() {
    if (TimeLimit <= 0) return false;
    return std::floor(NowSeconds() - StartSeconds) > TimeLimit;
}

int VoOptHomogenExact::UnusableLength(int p) const {
    if (p < 0 || p > L || Unusable.empty()) return 0;
    return Unusable[p];
}

void VoOptHomogenExact::CalcUpperBound(int containerL, int containerW, int a, int b) {
    Target = 0;
    AllowedWaste = static_cast<long long>(containerL) * containerW;
    if (a <= 0 || b <= 0 || containerL <= 0 || containerW <= 0) return;
    // Largest sum of box sides not above a length.
    auto reduced = [a, b](int length) {
        long long best = 0;
        for (long long i = 0; i * a <= length; i++) {
            long long v = i * a + (length - i * a) / b * b;
            best = std::max(best, v);
            if (best == length) break;
        }
        return best;
    };
    long long Lr = reduced(containerL), Wr = reduced(containerW);
    long long area = Lr * Wr, v = static_cast<long long>(a) * b;
    long long w1 = area % v;
    long long ra = Lr % a, sa = Wr % a, rb = Lr % b, sb = Wr % b;
    long long w2 = std::min((a - ra) * (a - sa), ra * sa);
    long long w3 = std::min((b - rb) * (b - sb), rb * sb);
    long long waste = std::max(w1, std::max(w2, w3));
    long long target = (area - waste) / v;
    if (target < 0) target = 0;
    Target = static_cast<int>(std::min<long long>(target, INT_MAX));
    AllowedWaste = static_cast<long long>(containerL) * containerW - v * Target;
}

bool VoOptHomogenExact::BuildRasterPoints() {
    XPositions.clear();
    Candidates.clear();
    const int top = std::max(L, W);
    // One sieve of the sums i A + j B over 0..max(L, W).
    std::vector<char> reach(static_cast<size_t>(top) + 1, 0);
    reach[0] = 1;
    for (int v = 1; v <= top; v++) reach[v] = (v >= A && reach[v - A]) || (v >= B && reach[v - B]) ? 1 : 0;
    Unusable.assign(static_cast<size_t>(L) + 1, 0);
    int lastReach = 0;
    std::vector<int> largest(static_cast<size_t>(L) + 1, 0);  // largest sum not above t
    for (int t = 0; t <= L; t++) {
        if (reach[t]) lastReach = t;
        largest[t] = lastReach;
    }
    for (int p = 0; p <= L; p++) Unusable[p] = (L - p) - largest[L - p];

    // Positions of a box of extent along an axis of length: the sums of box
    // sides below the middle, pushed to the low edge, and those from the
    // middle on, pushed to the high edge. Some best layer has every box at
    // such a position (boxes left of the middle slide left, the others
    // right), and the list is about half as long as all sums.
    auto positions = [&reach](int length, int extent) {
        std::vector<int> out;
        const int free = length - extent, middle = length / 2;
        for (int v = 0; v <= free; v++) {
            if (reach[v] && v < middle) out.push_back(v);
            if (reach[v] && free - v >= middle) out.push_back(free - v);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    std::vector<int> xa = positions(L, A), xb = positions(L, B), ya = positions(W, A), yb = positions(W, B);
    const bool square = A == B;
    long long count = static_cast<long long>(xa.size()) * yb.size();
    if (!square) count += static_cast<long long>(xb.size()) * ya.size();
    if (count > VO_EXACT_MAX_CANDIDATES) return false;
    std::set_union(xa.begin(), xa.end(), xb.begin(), xb.end(), std::back_inserter(XPositions));
    Candidates.reserve(static_cast<size_t>(count));
    for (int x : xa)
        for (int y : yb) Candidates.push_back({x, y, 0});
    if (!square)
        for (int x : xb)
            for (int y : ya) Candidates.push_back({x, y, 1});
    std::sort(Candidates.begin(), Candidates.end(), [](const VoPlacementCandidate& p, const VoPlacementCandidate& q) {
        if (p.X != q.X) return p.X < q.X;
        if (p.Y != q.Y) return p.Y < q.Y;
        return p.Orientation < q.Orientation;
    });
    return true;
}

long long VoOptHomogenExact::WasteBound(int x, int y, int nextX) {
    // The front: stacked boxes reaching past x. The stack is ordered by x0,
    // and no box is wider than A, so they are at its end.
    Front.clear();
    for (size_t k = Stack.size(); k-- > 0;) {
        const VoBoxRect& r = Stack[k];
        if (r.X0 <= x - A) break;
        if (r.X1 > x) Front.push_back(static_cast<int>(k));
    }
    long long rightArea = 0, dead = 0, coveredBelow = 0, coveredAbove = 0;
    for (int k : Front) {
        const VoBoxRect& r = Stack[k];
        long long h = r.Y1 - r.Y0;
        rightArea += static_cast<long long>(r.X1 - x) * h;
        long long below = std::max(0, std::min(r.Y1, y) - r.Y0);
        long long above = h - below;
        coveredBelow += below;
        coveredAbove += above;
        // Below y the next box of this line starts at nextX at the earliest.
        if (below > 0) {
            int from = std::max(r.X1, nextX);
            dead += below * ((from - r.X1) + Unusable[from]);
        }
        if (above > 0) dead += above * Unusable[r.X1];
    }
    // Everything left of x that the placed boxes do not cover stays empty.
    dead += static_cast<long long>(W) * x - (PlacedArea - rightArea);
    dead += (W - y - coveredAbove) * Unusable[x];
    dead += (y - coveredBelow) * ((nextX - x) + static_cast<long long>(Unusable[nextX]));
    return dead;
}

bool VoOptHomogenExact::Search() {
    Stack.clear();
    StackCandidate.clear();
    PlacedArea = 0;
    size_t best = Placement.size();
    size_t savedPrefix = 0;  // leading stack entries equal to Placement
    bool unsaved = false;
    auto save = [&]() {
        if (!unsaved) return;
        Placement.resize(Stack.size());
        std::copy(Stack.begin() + static_cast<long>(savedPrefix), Stack.end(),
                  Placement.begin() + static_cast<long>(savedPrefix));
        savedPrefix = Stack.size();
        unsaved = false;
    };
    const size_t n = Candidates.size();
    size_t i = 0;
    size_t xIndex = 0;  // position of the candidate's x in XPositions
    while (true) {
        bool pushed = false;
        while (i < n) {
            if ((++Nodes & 1023) == 0 && CheckAbort()) {
                TimedOut = true;
                save();
                return false;
            }
            const VoPlacementCandidate& c = Candidates[i];
            if (xIndex >= XPositions.size() || XPositions[xIndex] > c.X) xIndex = 0;
            while (xIndex < XPositions.size() && XPositions[xIndex] < c.X) xIndex++;
            int nextX = xIndex + 1 < XPositions.size() ? XPositions[xIndex + 1] : L;
            if (WasteBound(c.X, c.Y, nextX) > AllowedWaste) {
                i = n;  // the later candidates of this depth cannot do better
                break;
            }
            const int w = c.Orientation == 0 ? A : B, h = c.Orientation == 0 ? B : A;
            bool free = true;
            for (int k : Front) {
                const VoBoxRect& r = Stack[k];
                if (c.Y < r.Y1 && r.Y0 < c.Y + h) {
                    free = false;
                    break;
                }
            }
            if (free) {
                Stack.push_back({c.X, c.Y, c.X + w, c.Y + h});
                StackCandidate.push_back(static_cast<int>(i));
                PlacedArea += static_cast<long long>(w) * h;
                pushed = true;
                i++;
                break;
            }
            i++;
        }
        if (pushed) {
            if (Stack.size() > best) {
                best = Stack.size();
                unsaved = true;
            }
            if (static_cast<long long>(Stack.size()) >= Target) {
                save();
                return true;
            }
            continue;
        }
        if (Stack.empty()) break;
        save();
        const VoBoxRect& top = Stack.back();
        PlacedArea -= static_cast<long long>(top.X1 - top.X0) * (top.Y1 - top.Y0);
        i = static_cast<size_t>(StackCandidate.back()) + 1;
        Stack.pop_back();
        StackCandidate.pop_back();
        savedPrefix = std::min(savedPrefix, Stack.size());
    }
    save();
    return false;
}

int VoOptHomogenExact::SolveLayer(int containerL, int containerW, int boxL, int boxW) {
    if (StartSeconds == 0) StartSeconds = NowSeconds();
    Placement.clear();
    TimedOut = false;
    Nodes = 0;
    L = std::max(containerL, 0);
    W = std::max(containerW, 0);
    A = std::max(boxL, boxW);
    B = std::min(boxL, boxW);
    if (L > VO_EXACT_MAX_SIDE || W > VO_EXACT_MAX_SIDE) return 1;
    // No box, or one that fits in neither orientation: an empty layer.
    if (B <= 0 || !((A <= L && B <= W) || (B <= L && A <= W))) return 0;
    if (!BuildRasterPoints()) return 1;
    CalcUpperBound(L, W, A, B);
    if (Target <= 0 || Target <= Known || Candidates.empty()) return 0;
    // A search that runs out proves the target out of reach: one box fewer,
    // until a target is reached, the search already saw one box fewer than
    // the target (then that is the best), the target is no more than the
    // known layer, or the time is up.
    while (!Search() && !TimedOut) {
        if (static_cast<long long>(Placement.size()) >= Target - 1 || Target - 1 <= Known) break;
        Target -= 1;
        AllowedWaste = static_cast<long long>(L) * W - static_cast<long long>(A) * B * Target;
    }
    return 0;
}

int VoOptHomogenExact::Optimize(CurProject* project) {
    if (project != nullptr) Project = project;
    CurProject* p = Project;
    if (p == nullptr) return VO_OPT_NO_PROJECT;
    if (p->PartCount == 0 || p->Parts == nullptr) return VO_OPT_NO_PARTS;
    if (p->BasePartCount == 0 || p->BaseParts == nullptr) return VO_OPT_NO_BASEPARTS;
    VoPart& pallet = p->BaseParts[0];
    VoPart& box = p->Parts[0];
    auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    if (!positive(pallet.XL) || !positive(pallet.YL) || !positive(box.XL) || !positive(box.YL)) return VO_OPT_ERROR;
    StartSeconds = NowSeconds();
    double gl = GridDown(pallet.XL), gw = GridDown(pallet.YL);
    if (gl > VO_EXACT_MAX_SIDE || gw > VO_EXACT_MAX_SIDE) {
        VO_VERBOSE("Exact layer: pallet of %g x %g units too large to search\n", pallet.XL, pallet.YL);
        return VO_OPT_ERROR;
    }
    // A box side beyond the grid cannot fit; keep it just beyond.
    double bx = std::min(GridUp(box.XL), VO_EXACT_MAX_SIDE + 1.0);
    double by = std::min(GridUp(box.YL), VO_EXACT_MAX_SIDE + 1.0);
    if (SolveLayer(static_cast<int>(gl), static_cast<int>(gw), static_cast<int>(bx), static_cast<int>(by)) != 0) {
        VO_VERBOSE("Exact layer: too many positions to search\n");
        return VO_OPT_ERROR;
    }

    // As a block pattern, the layer holds no more boxes than the order.
    if (box.Count > 0 && Placement.size() > static_cast<size_t>(box.Count)) Placement.resize(box.Count);

    VoReserve(p->SolutionLayouts, &p->SolutionLayoutSize, 1);
    p->SolutionLayoutCount = 1;
    p->SolutionPartCount = p->SolutionCutCount = p->SolutionPalletCount = 0;
    VoSolutionLayout& lay = p->SolutionLayouts[0];
    lay = VoSolutionLayout{};
    lay.No = 0;
    lay.LayoutCount = 1;
    lay.BasePartNo = 0;
    lay.PartNo = 0;
    lay.LayerHeight = box.ZL;
    const int ppl = static_cast<int>(Placement.size());
    VoReserve(p->SolutionParts, &p->SolutionPartSize, static_cast<unsigned>(ppl));
    // The longer grid side A belongs to XL unless YL is longer.
    const bool aIsXL = bx >= by;
    const double realA = aIsXL ? box.XL : box.YL, realB = aIsXL ? box.YL : box.XL;
    for (const VoBoxRect& r : Placement) {
        const bool alongX = r.X1 - r.X0 == A && r.Y1 - r.Y0 == B;  // orientation 0
        VoSolutionPart& s = p->SolutionParts[p->SolutionPartCount++];
        s = VoSolutionPart{};
        s.X = r.X0;
        s.Y = r.Y0;
        s.XL = alongX ? realA : realB;
        s.YL = alongX ? realB : realA;
        s.ZL = box.ZL;
        s.Turned = alongX != aIsXL ? 1 : 0;
        s.PartIndex = 0;
        s.LayoutNo = 0;
        s.Type = VO_SP_PART;
    }
    lay.PartCount = ppl;
    SetLayoutAreas(p, &lay);
    ComputeLayoutBounds(p, &lay);

    HomogenLayerFigures(p, ppl, &Result);
    Result.PartsPerLayer = ppl;
    Result.Reserved = 0;
    Result.LayerHeight = box.ZL;
    Result.LayerArea = box.YL * box.XL * ppl;
    lay.LayoutCount = Result.LayerCount;
    XPositions.clear();
    long long boxes = static_cast<long long>(Result.LayerCount) * ppl;
    WritePalletSolution(this, p, static_cast<int>(std::min<long long>(boxes, INT_MAX)), 1);
    return VO_OPT_OK;
}

int VoOptHomogenExact::PrintRasterTest(double, double length, double, double width, double step) {
    if (!(length > 0)) return 1;
    if (!std::isfinite(step)) step = 0;
    // A step that does not move the walk on (below one unit) ends it.
    for (long long x = 0; x <= length;) {
        if (width > 0) {
            for (long long y = 0; y <= width;) {
                PrintFn("TEST XL %d YL %d \n", static_cast<int>(x), static_cast<int>(y));
                long long next = static_cast<long long>(static_cast<double>(y) + step);
                if (!(next > y)) break;
                y = next;
            }
        }
        long long next = static_cast<long long>(static_cast<double>(x) + step);
        if (!(next > x)) break;
        x = next;
    }
    return 1;
}
