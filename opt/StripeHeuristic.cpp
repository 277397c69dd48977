#include "opt/StripeHeuristic.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "opt/OptDispatch.h"
#include "platform/Memory.h"
#include "project/RunState.h"

int RunStripeOptimizer(CurProject* project) {
    VoOptHeuristic opt;
    return RunOptimizer(&opt, project);
}

void InitStripeDefaults(VoOptHeuristic* opt) {
    VO_COPY(opt->DefaultFileName, "DefaultProject.dat");
    opt->DefaultFileFlag = 1;
    opt->AlgorithmCode = VO_OPT_STRIPE;
    opt->BaseXL = opt->BaseYL = opt->BaseArea = 0;
    opt->BaseStartTime = 0;
    opt->BaseIndex = 0;
    opt->Stripes = nullptr;
    opt->StripeCount = opt->StripeSize = 0;
    opt->Horizontal = true;
}

VoOptHeuristic::VoOptHeuristic() { InitStripeDefaults(this); }

VoOptHeuristic::~VoOptHeuristic() { FreeStripes(); }

bool VoOptHeuristic::CheckAbort() { return ProgressFn != nullptr && (ProgressFn(0, 0) & 0xff) != 0; }

void VoOptHeuristic::Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogToConsoleAndFile(format, args);
    va_end(args);
}

static void FreeStripe(VoStripe& s) {
    FreeAndClear(s.Items);
    s.ItemCount = s.ItemSize = 0;
}

void VoOptHeuristic::FreeStripes() {
    for (int i = 0; i < StripeCount; i++) FreeStripe(Stripes[i]);
    FreeAndClear(Stripes);
    StripeCount = StripeSize = 0;
}

namespace {

// Rests thinner than this are rounding noise of the summed sizes.
constexpr double VO_SLIVER = 1e-6;

// A cut at position at is written only where material lies beyond it: a cut
// on the base part's own edge (an exact fit) separates nothing.
bool Inside(double at, double edge) { return at > VO_SLIVER && edge - at > VO_SLIVER; }

// Sizes seen from the stripes: "along" runs with the stripe, "across" is its
// width. Horizontal stripes run along XL.
double Along(bool h, double xl, double yl) { return h ? xl : yl; }
double Across(bool h, double xl, double yl) { return h ? yl : xl; }

// Room for one more entry, growing by 20; out of memory ends the process.
template <typename T>
void MakeRoom(T*& array, int count, int& size) {
    if (count < size) return;
    array = VoReallocArray(array, static_cast<size_t>(size + 20));
    size += 20;
}

VoStripeItem* AppendItem(VoStripe* s) {
    MakeRoom(s->Items, s->ItemCount, s->ItemSize);
    VoStripeItem* it = &s->Items[s->ItemCount++];
    *it = VoStripeItem{};
    return it;
}

VoStripe CopyStripe(const VoStripe& s) {
    VoStripe c = s;
    c.Items = nullptr;
    c.ItemSize = c.ItemCount = 0;
    if (s.ItemCount > 0) {
        c.Items = VoMallocArray<VoStripeItem>(static_cast<size_t>(s.ItemCount));
        std::memcpy(static_cast<void*>(c.Items), s.Items, static_cast<size_t>(s.ItemCount) * sizeof(VoStripeItem));
        c.ItemSize = c.ItemCount = s.ItemCount;
    }
    return c;
}

int ClampInt(long long v) { return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v)); }

// A rated candidate stripe of one width. The rating depends only on the
// width and the remaining counts of the parts among its items (counts only
// fall while stripes are generated for one base part), so it stays valid as
// long as those counts are unchanged. Only the items the program chose are
// kept: nothing else of a rated stripe is read again.
struct RatedStripe {
    double width;
    double value;
    VoStripe stripe;
    bool used;  // false: a free slot (any width, negative ones included, is a real stripe)
};

class StripeRun {
  public:
    StripeRun(VoOptHeuristic* o, VoPart* b) : opt(o), p(o->Project), base(b), h(o->Horizontal) {
        // A negative saw width would let pieces overlap: no gap instead.
        saw = p->Settings.SawLimits.SawWidth > 0 ? p->Settings.SawLimits.SawWidth : 0;
        exact = p->Settings.MaxCutDepth < 2;
        bar = base->YL <= 0;
        baseAlong = Along(h, base->XL, base->YL);
        baseAcross = Across(h, base->XL, base->YL);
    }
    ~StripeRun() {
        for (RatedStripe& r : rated) FreeStripe(r.stripe);
    }
    int Generate();
    int Stack2D(long long& made);
    void PlaceBars(long long& made);

  private:
    VoOptHeuristic* opt;
    CurProject* p;
    VoPart* base;
    bool h;
    double saw;
    bool exact;
    bool bar;
    double baseAlong, baseAcross;
    std::vector<RatedStripe> rated;
    std::map<double, int> ratedByWidth;  // the entry of `rated` rating each width
    std::vector<int> freeSlots;          // entries of `rated` no longer in use

    // Index into `rated` of a still valid rating of this width, or -1.
    int Cached(double width);
    // Rates the stripe (its items collected) and keeps it in `rated`; the
    // index, or -1 when the solver failed.
    int Rate(double width, VoStripe& stripe);
    // Stacks the stripes onto base parts, layout by layout; boundFirst: the
    // tie rule of "lenopt" that favours the stripe given the lower bound.
    int Place2D(long long& made, bool boundFirst);
    void AppendLayout(long long count);
    void FinishLayout();
    void AddPiece(double u, double v, const VoStripeItem& it);
    void RestLocal(double u, double v, double along, double across) {
        AddRestPart(opt, h ? u : v, h ? v : u, h ? along : across, h ? across : along);
    }
    void CutLocal(double u, double v, bool parallel, double length) {
        AddSolutionCut(opt, h ? u : v, h ? v : u, parallel ? h : !h, length);
    }
    unsigned layoutPart = 0, layoutCut = 0;
};

// Upper bound of the area AreaOpt can reach in the stripe: the items laid in
// fractionally, densest (area per length) first.
double AreaBound(const VoStripe& s, bool h, double saw) {
    std::vector<std::pair<double, const VoStripeItem*>> byDensity;
    for (int k = 0; k < s.ItemCount; k++) {
        const VoStripeItem& it = s.Items[k];
        if (it.MaxCount <= 0) continue;
        byDensity.push_back({it.XL * it.YL / (Along(h, it.XL, it.YL) + saw), &it});
    }
    std::sort(byDensity.begin(), byDensity.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    double room = Along(h, s.XL, s.YL) + saw, area = 0;
    for (const auto& [density, it] : byDensity) {
        if (room <= 0) break;
        const double step = Along(h, it->XL, it->YL) + saw;
        const double take = std::min(static_cast<double>(it->MaxCount), room / step);
        area += take * it->XL * it->YL;
        room -= take * step;
    }
    return area;
}

int StripeRun::Cached(double width) {
    auto found = ratedByWidth.find(width);
    if (found == ratedByWidth.end()) return -1;
    RatedStripe& r = rated[static_cast<size_t>(found->second)];
    // Counts only fall, so the program of this width now has fewer choices;
    // while the chosen pieces of each part are still there, the kept solution
    // is still an optimum of it.
    bool valid = true;
    for (int k = 0; k < r.stripe.ItemCount && valid;) {
        const int part = r.stripe.Items[k].PartIndex;
        long long chosen = 0;
        for (; k < r.stripe.ItemCount && r.stripe.Items[k].PartIndex == part; k++) chosen += r.stripe.Items[k].Count;
        valid = chosen <= opt->CurParts[part].RemainingCount;
    }
    if (valid) return found->second;
    FreeStripe(r.stripe);
    r = RatedStripe{0, 0, VoStripe{}, false};
    freeSlots.push_back(found->second);
    ratedByWidth.erase(found);
    return -1;
}

double StackStripes(VoStripe* problem, double saw, int alongXL, const VoProgramOptions& options);  // below

int StripeRun::Rate(double width, VoStripe& s) {
    double value;
    if (width <= 0) {
        // Bar pieces of equal length share one column, as stripes do.
        double used = StackStripes(&s, saw, 1, opt->Programs);
        value = used < 0 ? used : used / s.XL;
    } else {
        double area = AreaOpt(&s, saw, h, opt->Programs);
        value = area < 0 ? area : area / (s.XL * s.YL);
    }
    if (value == VO_LP_FAILED) return -1;
    int kept = 0;
    for (int k = 0; k < s.ItemCount; k++)
        if (s.Items[k].Count > 0) s.Items[kept++] = s.Items[k];
    s.ItemCount = kept;
    int slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
        rated[static_cast<size_t>(slot)] = RatedStripe{width, value, s, true};
    } else {
        slot = static_cast<int>(rated.size());
        rated.push_back({width, value, s, true});
    }
    ratedByWidth[width] = slot;
    s = VoStripe{};
    return slot;
}

int StripeRun::Generate() {
    // One pass rates a candidate stripe per part orientation, in part order,
    // and keeps the first of the highest values. Rated stripes still valid
    // are known at once; the others are solved best bound first, and a
    // stripe whose bound cannot beat the best so far (or only tie it from a
    // later place) is never solved: the choice is the same.
    struct Candidate {
        double width;
        int order;
        double bound;
        VoStripe stripe;
    };
    std::vector<Candidate> open;
    std::set<double> seen;
    for (;;) {
        int best = -1, bestOrder = 0;
        auto consider = [&](int r, int order) {
            const double v = rated[r].value;
            if (v <= 0) return;
            if (best < 0 || v > rated[best].value || (v == rated[best].value && order < bestOrder)) {
                best = r;
                bestOrder = order;
            }
        };
        seen.clear();  // an equal width in the same pass rates the same
        open.clear();
        for (int i = 0; i < opt->CurPartCount; i++) {
            const VoPart& q = opt->CurParts[i];
            if (q.RemainingCount < 1 || q.XL < 0 || q.YL < 0) continue;  // a negative size is never placed
            double widths[2];
            int n = 0;
            if (Across(h, q.XL, q.YL) <= baseAcross && Along(h, q.XL, q.YL) <= baseAlong)
                widths[n++] = Across(h, q.XL, q.YL);
            if (q.Turnable && Across(h, q.YL, q.XL) <= baseAcross) widths[n++] = Across(h, q.YL, q.XL);
            for (int k = 0; k < n; k++) {
                if (!seen.insert(widths[k]).second) continue;
                const int order = static_cast<int>(seen.size());
                int r = Cached(widths[k]);
                if (r >= 0) {
                    consider(r, order);
                    continue;
                }
                Candidate c{widths[k], order, 0, VoStripe{}};
                c.stripe.XL = h ? baseAlong : widths[k];
                c.stripe.YL = h ? widths[k] : baseAlong;
                CollectStripeItems(opt, &c.stripe, h, exact);
                c.bound = widths[k] > 0 ? AreaBound(c.stripe, h, saw) / (c.stripe.XL * c.stripe.YL) : 2;
                open.push_back(c);
            }
            // Every bar stripe is the whole bar: the first part that fits rates it.
            if (bar && n > 0) break;
        }
        std::stable_sort(open.begin(), open.end(),
                         [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
        bool failed = false;
        for (Candidate& c : open) {
            if (failed) {
                FreeStripe(c.stripe);
                continue;
            }
            if (best >= 0) {
                const double v = rated[best].value;
                if (c.bound < v || (c.bound == v && c.order > bestOrder)) {
                    FreeStripe(c.stripe);
                    continue;
                }
            }
            int r = Rate(c.width, c.stripe);
            if (r < 0) {
                failed = true;
                FreeStripe(c.stripe);
                continue;
            }
            consider(r, c.order);
        }
        if (failed) return VO_OPT_ERROR;
        if (best < 0) return VO_OPT_OK;
        VoStripe chosen = CopyStripe(rated[best].stripe);
        double widest = 0;
        for (int k = 0; k < chosen.ItemCount; k++)
            if (chosen.Items[k].Count > 0) widest = std::max(widest, Across(h, chosen.Items[k].XL, chosen.Items[k].YL));
        if (widest < Across(h, chosen.XL, chosen.YL)) (h ? chosen.YL : chosen.XL) = widest;
        bool takes = false;
        for (int k = 0; k < chosen.ItemCount; k++) takes = takes || chosen.Items[k].Count > 0;
        if (!takes) {
            // A stripe that takes no piece leaves every count as it was:
            // choosing it again would never end.
            FreeStripe(chosen);
            return VO_OPT_OK;
        }
        bool more = ApplyStripe(opt, &chosen);
        MakeRoom(opt->Stripes, opt->StripeCount, opt->StripeSize);
        opt->Stripes[opt->StripeCount++] = chosen;
        if (!more) return VO_OPT_OK;
    }
}

void StripeRun::AppendLayout(long long count) {
    VoSolutionLayout l{};
    l.No = static_cast<int>(p->SolutionLayoutCount);
    l.BasePartNo = base->SortIndex2;
    l.LayoutCount = ClampInt(count);
    l.PartNo = static_cast<int>(p->SolutionPartCount);
    l.CutNo = static_cast<int>(p->SolutionCutCount);
    l.LayerHeight = base->ZL;
    layoutPart = p->SolutionPartCount;
    layoutCut = p->SolutionCutCount;
    AppendSolutionLayout(p, l);
}

void StripeRun::FinishLayout() {
    VoSolutionLayout& l = p->SolutionLayouts[p->SolutionLayoutCount - 1];
    l.PartCount = static_cast<int>(p->SolutionPartCount - layoutPart);
    l.CutCount = static_cast<int>(p->SolutionCutCount - layoutCut);
}

void StripeRun::AddPiece(double u, double v, const VoStripeItem& it) {
    const VoPart& q = opt->CurParts[it.PartIndex];
    VoSolutionPart s{};
    s.X = h ? u : v;
    s.Y = h ? v : u;
    s.XL = it.XL;
    s.YL = it.YL;
    s.ZL = q.ZL;
    s.Turned = it.Turned;
    s.PartIndex = q.SortIndex2;
    s.LayoutNo = static_cast<int>(p->SolutionLayoutCount) - 1;
    s.Type = VO_SP_PART;
    AppendSolutionPart(p, s);
}

// LenOpt over the stripes of a base part, or over the pieces of a bar. Items
// of equal length are interchangeable in the program, so they share one
// column (with the summed bounds) and the chosen number is handed back to
// them, the item with the largest bound first; the optimum is the same, but
// the solver no longer searches through the symmetric choices (on bars with
// no exact fill that search took tens of seconds). The used length counts
// the saw width once per shared column.
double StackStripes(VoStripe* problem, double saw, int alongXL, const VoProgramOptions& options) {
    const int n = problem->ItemCount;
    std::vector<int> group(static_cast<size_t>(n), -1);
    std::vector<VoStripeItem> merged;
    for (int s = 0; s < n; s++) {
        VoStripeItem& it = problem->Items[s];
        it.Count = 0;
        if (it.MaxCount <= 0 && it.MinCount <= 0) continue;
        const double len = alongXL ? it.XL : it.YL;
        int g = 0;
        while (g < static_cast<int>(merged.size()) && (alongXL ? merged[g].XL : merged[g].YL) != len) g++;
        if (g == static_cast<int>(merged.size())) {
            VoStripeItem m{};
            m.XL = it.XL;
            m.YL = it.YL;
            merged.push_back(m);
        }
        merged[g].MinCount = ClampInt(static_cast<long long>(merged[g].MinCount) + std::max(0, it.MinCount));
        merged[g].MaxCount = ClampInt(static_cast<long long>(merged[g].MaxCount) + std::max(0, it.MaxCount));
        group[s] = g;
    }
    if (merged.empty()) return 0;
    VoStripe m{};
    m.XL = problem->XL;
    m.YL = problem->YL;
    m.Items = merged.data();
    m.ItemCount = m.ItemSize = static_cast<int>(merged.size());
    double used = LenOpt(&m, saw, alongXL, options);
    if (used < 0) return used;
    std::vector<int> order;
    for (int g = 0; g < m.ItemCount; g++) {
        int left = merged[g].Count;
        order.clear();
        for (int s = 0; s < n; s++)
            if (group[s] == g) order.push_back(s);
        for (int s : order) {
            VoStripeItem& it = problem->Items[s];
            it.Count = std::min(left, std::max(0, it.MinCount));
            left -= it.Count;
        }
        // The rest is shared in proportion to the bounds (a bulk share first,
        // so that a large count costs no long loop), then unit by unit to the
        // item whose bound per unit stays the largest: the smallest of the
        // quotients, which limits how often the choice repeats, is kept large.
        long long bounds = 0;
        for (int s : order) bounds += std::max(0, problem->Items[s].MaxCount);
        if (bounds > 0 && left > static_cast<int>(order.size())) {
            const int share = left;
            for (int s : order) {
                VoStripeItem& it = problem->Items[s];
                long long take = static_cast<long long>(share) * std::max(0, it.MaxCount) / bounds;
                take = std::min<long long>({take, static_cast<long long>(it.MaxCount) - it.Count, left});
                if (take > 0) {
                    it.Count += static_cast<int>(take);
                    left -= static_cast<int>(take);
                }
            }
        }
        while (left > 0) {
            int best = -1;
            double bestQ = -1;
            for (int s : order) {
                const VoStripeItem& it = problem->Items[s];
                if (it.Count >= it.MaxCount) continue;
                double q = static_cast<double>(it.MaxCount) / (it.Count + 1);
                if (q > bestQ) {
                    bestQ = q;
                    best = s;
                }
            }
            if (best < 0) break;
            problem->Items[best].Count++;
            left--;
        }
    }
    return used;
}

// Equally long fills of a base part differ only in what they leave for the
// later layouts, and neither tie rule of "lenopt" is the better one on every
// order. So the stripes are stacked with both, and the stacking that places
// more pieces, then uses fewer base parts, is kept (the usual rule when they
// are equal).
int StripeRun::Stack2D(long long& made) {
    const unsigned layouts = p->SolutionLayoutCount, parts = p->SolutionPartCount, cuts = p->SolutionCutCount;
    int length = 0;
    int* before = SnapshotRemainingCounts(opt->CurParts, opt->CurPartCount, &length);
    auto placed = [&] {
        long long sum = 0;
        for (int i = 0; i < length; i++) sum += static_cast<long long>(before[i]) - opt->CurParts[i].RemainingCount;
        return sum;
    };
    auto undo = [&] {
        p->SolutionLayoutCount = layouts;
        p->SolutionPartCount = parts;
        p->SolutionCutCount = cuts;
        RestoreRemainingCounts(opt->CurParts, before, length);
    };
    long long madeOther = made;
    int status = Place2D(madeOther, true);
    const bool otherFailed = status != VO_OPT_OK;
    const long long placedOther = placed();
    undo();
    long long madeUsual = made;
    status = Place2D(madeUsual, false);
    const long long placedUsual = placed();
    if (status == VO_OPT_OK && !otherFailed &&
        (placedOther > placedUsual || (placedOther == placedUsual && madeOther < madeUsual))) {
        undo();
        madeUsual = made;
        status = Place2D(madeUsual, true);
    }
    made = madeUsual;
    std::free(before);
    return status;
}

int StripeRun::Place2D(long long& made, bool boundFirst) {
    const int n = opt->StripeCount;
    if (n == 0) return VO_OPT_OK;
    VoStripe problem{};
    problem.XL = base->XL;
    problem.YL = base->YL;
    problem.Items = VoCallocArray<VoStripeItem>(static_cast<size_t>(n));
    problem.ItemCount = problem.ItemSize = n;
    for (int s = 0; s < n; s++) {
        VoStripeItem& it = problem.Items[s];
        it.XL = opt->Stripes[s].XL;
        it.YL = opt->Stripes[s].YL;
        it.MaxCount = opt->Stripes[s].Count;
        it.StripeIndex = s;
        it.PartIndex = -1;
    }
    VoProgramOptions programs = opt->Programs;
    programs.BoundFirst = boundFirst;
    int status = VO_OPT_OK;
    for (;;) {
        int big = -1;
        double bigValue = -1;
        for (int s = 0; s < n; s++) {
            const VoStripeItem& it = problem.Items[s];
            double v = it.XL * it.YL * it.MaxCount;
            if (it.MaxCount > 0 && v > bigValue) {
                bigValue = v;
                big = s;
            }
        }
        if (big < 0) break;
        problem.Items[big].MinCount = 1;
        double used = StackStripes(&problem, saw, h ? 0 : 1, programs);
        problem.Items[big].MinCount = 0;
        if (used == VO_LP_FAILED) {
            status = VO_OPT_ERROR;
            break;
        }
        long long P = LLONG_MAX;
        for (int s = 0; s < n; s++)
            if (problem.Items[s].Count > 0)
                P = std::min<long long>(P, problem.Items[s].MaxCount / problem.Items[s].Count);
        if (P == LLONG_MAX || P < 1) break;  // no feasible stack of stripes
        long long left = static_cast<long long>(base->Count) - made;
        bool last = false;
        if (left < P) {
            P = left;
            last = true;
        }
        if (P < 1) break;
        for (int s = 0; s < n; s++) problem.Items[s].MaxCount -= ClampInt(P * problem.Items[s].Count);
        AppendLayout(P);
        double v = 0;
        for (int s = 0; s < n; s++) {
            const int copies = problem.Items[s].Count;
            if (copies <= 0) continue;
            const VoStripe& st = opt->Stripes[s];
            const double stripeAlong = Along(h, st.XL, st.YL);
            const double stripeAcross = Across(h, st.XL, st.YL);
            for (int c = 0; c < copies; c++) {
                double u = 0;
                for (int k = 0; k < st.ItemCount; k++) {
                    const VoStripeItem& it = st.Items[k];
                    if (it.Count <= 0) continue;
                    const double pa = Along(h, it.XL, it.YL), pc = Across(h, it.XL, it.YL);
                    for (int m = 0; m < it.Count; m++) {
                        AddPiece(u, v, it);
                        if (pc < stripeAcross) {
                            RestLocal(u, v + pc + saw, pa, stripeAcross - pc - saw);
                            CutLocal(u, v + pc, true, pa);
                        }
                        u += pa;
                        if (pa < stripeAlong) {
                            if (Inside(u, baseAlong)) CutLocal(u, v, false, stripeAcross);
                            u += saw;
                        }
                    }
                    VoPart& q = opt->CurParts[it.PartIndex];
                    q.RemainingCount = ClampInt(q.RemainingCount - P * it.Count);
                }
                if (baseAlong - u > 0) RestLocal(u, v, baseAlong - u, stripeAcross);
                if (Inside(v + stripeAcross, baseAcross)) CutLocal(0, v + stripeAcross, true, baseAlong);
                v += stripeAcross + saw;
            }
        }
        if (baseAcross - v > 0) RestLocal(0, v, baseAlong, baseAcross - v);
        FinishLayout();
        made += P;
        if (last) break;
        bool remain = false;
        for (int s = 0; s < n; s++) remain = remain || problem.Items[s].MaxCount > 0;
        if (!remain) break;
    }
    std::free(problem.Items);
    return status;
}

void StripeRun::PlaceBars(long long& made) {
    for (int s = 0; s < opt->StripeCount; s++) {
        const VoStripe& st = opt->Stripes[s];
        long long left = static_cast<long long>(base->Count) - made;
        if (left <= 0) break;
        long long g = std::min<long long>(st.Count, left);
        if (g < 1) continue;
        AppendLayout(g);
        double x = 0;
        for (int k = 0; k < st.ItemCount; k++) {
            const VoStripeItem& it = st.Items[k];
            if (it.Count <= 0) continue;
            for (int m = 0; m < it.Count; m++) {
                AddPiece(x, 0, it);
                if (Inside(x + it.XL, base->XL)) AddSolutionCut(opt, x + it.XL, 0, false, st.YL);
                x += it.XL + saw;
            }
            VoPart& q = opt->CurParts[it.PartIndex];
            q.RemainingCount = ClampInt(q.RemainingCount - g * it.Count);
        }
        if (base->XL - x > 0) AddRestPart(opt, x, 0, base->XL - x, 0);
        FinishLayout();
        made += g;
    }
}

}  // namespace

int CollectStripeItems(VoOptHeuristic* opt, VoStripe* stripe, bool horizontal, bool exact) {
    const bool h = horizontal;
    const double length = Along(h, stripe->XL, stripe->YL);
    const double width = Across(h, stripe->XL, stripe->YL);
    stripe->ItemCount = 0;
    for (int i = 0; i < opt->CurPartCount; i++) {
        const VoPart& q = opt->CurParts[i];
        if (q.RemainingCount < 1 || q.XL < 0 || q.YL < 0) continue;
        bool upright = false;
        for (int turned = 0; turned < 2; turned++) {
            if (turned && !q.Turnable) break;
            const double xl = turned ? q.YL : q.XL, yl = turned ? q.XL : q.YL;
            const double along = Along(h, xl, yl), across = Across(h, xl, yl);
            bool fits;
            if (exact)
                fits = across == width;
            else
                fits = across <= width && along <= length && (across <= 0 || width <= 0 || across / width >= 0.8);
            if (!fits) continue;
            VoStripeItem* it = AppendItem(stripe);
            it->MaxCount = q.RemainingCount;
            it->PartIndex = i;
            it->Turned = static_cast<unsigned char>(turned);
            it->XL = xl;
            it->YL = yl;
            if (turned && upright) it->Paired = stripe->Items[stripe->ItemCount - 2].Paired = 1;
            upright = !turned;
        }
    }
    return stripe->ItemCount;
}

bool ApplyStripe(VoOptHeuristic* opt, VoStripe* stripe) {
    std::vector<long long> perStripe(static_cast<size_t>(opt->CurPartCount), 0);
    bool any = false;
    for (int k = 0; k < stripe->ItemCount; k++) {
        const VoStripeItem& it = stripe->Items[k];
        if (it.Count <= 0) continue;
        perStripe[it.PartIndex] += it.Count;
        any = true;
    }
    long long repeat = LLONG_MAX;
    for (int i = 0; i < opt->CurPartCount && any; i++)
        if (perStripe[i] > 0) repeat = std::min(repeat, opt->CurParts[i].RemainingCount / perStripe[i]);
    if (!any || repeat < 1) repeat = 1;
    stripe->Count = ClampInt(repeat);
    bool remaining = false;
    for (int i = 0; i < opt->CurPartCount; i++) {
        VoPart& q = opt->CurParts[i];
        if (perStripe[i] > 0) q.RemainingCount = ClampInt(std::max(0LL, q.RemainingCount - repeat * perStripe[i]));
        remaining = remaining || q.RemainingCount >= 1;
    }
    return remaining;
}

int AddRestPart(VoOptHeuristic* opt, double x, double y, double xl, double yl) {
    if (xl <= 0 || yl < 0) return 0;
    // No rests without area on panels (nor slivers left by rounding).
    if (opt->BaseYL > 0 && (xl < VO_SLIVER || yl < VO_SLIVER)) return 0;
    CurProject* p = opt->Project;
    int type = VO_SP_OFFCUT;
    const VoSettings& st = p->Settings;
    if (st.RestRangesGiven) {
        if ((xl >= st.RestRangeXL && yl >= st.RestRangeYL) || (xl >= st.RestRangeYL && yl >= st.RestRangeXL))
            type = VO_SP_REST;
    } else {
        for (int i = 0; i < opt->CurPartCount; i++) {
            const VoPart& q = opt->CurParts[i];
            if ((q.XL <= xl && q.YL <= yl) || (q.Turnable && q.YL <= xl && q.XL <= yl)) {
                type = VO_SP_REST;
                break;
            }
        }
    }
    VoSolutionPart s{};
    s.X = x;
    s.Y = y;
    s.XL = xl;
    s.YL = yl;
    s.PartIndex = -1;
    s.LayoutNo = static_cast<int>(p->SolutionLayoutCount) - 1;
    s.Type = type;
    AppendSolutionPart(p, s);
    return 1;
}

void AddSolutionCut(VoOptHeuristic* opt, double x, double y, bool horizontal, double length) {
    CurProject* p = opt->Project;
    AppendSolutionCut(p, {x, y, length, horizontal ? 1 : 0, static_cast<int>(p->SolutionLayoutCount) - 1, 0});
}

void AddRestOfRect(VoOptHeuristic* opt, const VoSolutionPart* rect, double x, double y, bool alongX) {
    double rx = rect->X, ry = rect->Y, rxl = rect->XL, ryl = rect->YL;
    if (alongX) {
        rx += x;
        rxl -= x;
    } else {
        ry += y;
        ryl -= y;
    }
    if ((rxl > 0 && ryl > 0) || (rect->YL == 0 && rxl > 0)) AddRestPart(opt, rx, ry, rxl, ryl);
}

int VoOptHeuristic::Optimize(CurProject* project) {
    if (project) Project = project;
    CurProject* p = Project;
    if (p == nullptr) return VO_OPT_NO_PROJECT;
    if (UseVerbose) Log("Starting Stripe Opt\n");
    VoSettings& st = p->Settings;
    if (st.TimeLimit <= 0) st.TimeLimit = 5.0;
    if (st.MaxCutDepth < 1) st.MaxCutDepth = 3;
    if (CurPartCount == 0 || CurParts == nullptr) {
        Log("There are no parts \n");
        return VO_OPT_NO_PARTS;
    }
    if (GroupSize == 0 || CurBasePart == nullptr) {
        Log("There are no baseparts\n");
        return VO_OPT_NO_BASEPARTS;
    }
    for (int b = 0; b < GroupSize; b++)
        if (CurBasePart[b].Count < 1) CurBasePart[b].Count = VO_UNLIMITED_COUNT;
    if (UseVerbose) {
        Log("BaseParts:\n");
        for (int b = 0; b < GroupSize; b++) {
            const VoPart& q = CurBasePart[b];
            Log("%d x (%g x %g x %g) %s\n", q.Count, q.XL, q.YL, q.ZL, q.Material);
        }
        Log("Parts:\n");
        for (int i = 0; i < CurPartCount; i++) {
            const VoPart& q = CurParts[i];
            Log("%d x (%g x %g x %g) %s Turnable=%d\n", q.Count, q.XL, q.YL, q.ZL, q.Material, q.Turnable);
        }
    }
    long long total = 0;
    for (int i = 0; i < CurPartCount; i++) total += std::max(0, CurParts[i].RemainingCount);
    if (total == 0) {
        if (UseVerbose) Log("TotalPartCount=0!\n");
        return VO_OPT_OK;
    }
    if (UseVerbose) Log("TotalPartCount=%lld\n", total);
    if (p->SolutionParts == nullptr) {
        unsigned cap = static_cast<unsigned>(std::min<long long>(total, 100));
        p->SolutionParts = VoCallocArray<VoSolutionPart>(cap);
        p->SolutionPartSize = cap;
        p->SolutionPartCount = 0;
    }
    const int angle = st.FirstCutDirectionAngle;
    if (UseVerbose) {
        Log("BaseParts=%d, Parts=%d\n", GroupSize, CurPartCount);
        Log("Settings:\n");
        Log("MaxCutDepth=%d\n", st.MaxCutDepth);
        if (st.MaxCutDepth < 2)
            Log("\tCut exactly - cut in exact stripes\n");
        else
            Log("\tDon't cut exactly\n");
        Log("\tFirstCutDirection=%d\n", angle);
        Log("\tHorCut=%d\n", angle == 1 ? 1 : 0);
        Log("Starting Optimization\n");
    }
    int length = 0;
    int* snapshot = SnapshotRemainingCounts(CurParts, CurPartCount, &length);
    int status = VO_OPT_OK;
    for (BaseIndex = 0; BaseIndex < GroupSize && status == VO_OPT_OK; BaseIndex++) {
        VoPart* base = &CurBasePart[BaseIndex];
        bool left = false;
        for (int i = 0; i < CurPartCount && !left; i++) left = CurParts[i].RemainingCount >= 1;
        if (!left) break;
        BaseStartTime = StartTime = static_cast<int>(std::time(nullptr));
        BaseXL = base->XL;
        BaseYL = base->YL;
        BaseArea = base->XL * base->YL;
        if (base->YL <= 0)
            Horizontal = true;
        else if (angle == 0)
            Horizontal = base->XL <= base->YL;
        else
            Horizontal = angle == 1;
        long long made = 0;
        {
            StripeRun run(this, base);
            status = run.Generate();
            RestoreRemainingCounts(CurParts, snapshot, length);
            if (status == VO_OPT_OK) {
                if (base->YL <= 0)
                    run.PlaceBars(made);
                else
                    status = run.Stack2D(made);
            }
        }
        for (int i = 0; i < length; i++) snapshot[i] = CurParts[i].RemainingCount;
        FreeStripes();
    }
    std::free(snapshot);
    return status;
}
