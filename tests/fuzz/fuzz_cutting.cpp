// Decodes the bytes into a small cutting order, runs it through the project
// run with every output off and checks the solution: geometry and counts by
// the solution checker, and the order itself (parts, counts, sizes and stock)
// as it was given. Any finding stops the run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "SolutionChecker.h"
#include "app/Globals.h"
#include "app/RunProject.h"
#include "project/Project.h"

namespace {

// Reads the input a byte at a time; zeros once it is used up, so every
// prefix of an input is an order too.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    unsigned Next() { return pos_ < size_ ? data_[pos_++] : 0; }
    unsigned Pick(unsigned n) { return Next() % n; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct Ordered {
    std::string Info;
    int Count;
    double XL, YL, ZL;
    std::string Material;
};

struct Stock {
    int Count;
    double XL, YL, ZL;
    std::string Material;
};

const int kAlgorithms[] = {VO_OPT_STRIPE, VO_OPT_BUB, VO_OPT_NO_MERGE, VO_OPT_BEST, VO_OPT_BAR};
const double kThickness[] = {16, 19, 19.4};
const char* const kMaterial[] = {"M0", "M1"};
constexpr int kMaxPieces = 200;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_cutting: %s\n", what.c_str());
    __builtin_trap();
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a) + std::fabs(b)); }

// Builds the order into the project and keeps what was asked for.
void Decode(Bytes& in, CurProject* p, std::vector<Ordered>& ordered, std::vector<Stock>& stock, bool& bestCut) {
    ClearProject(p);
    p->OptMode = VO_MODE_CUT;
    const unsigned head = in.Next();
    p->OptType = kAlgorithms[head % 5];
    // The whole-order driver also serves an algorithm that has none of its own.
    bestCut = p->OptType == VO_OPT_NO_MERGE && (head & 0x80) != 0;
    const bool bars = p->OptType == VO_OPT_BAR && (head & 0x40) == 0;
    VoSettings& s = p->Settings;
    s.TimeLimit = 1;
    s.SawLimits.SawWidth = in.Pick(11);
    s.MaxCutDepth = static_cast<int>(in.Pick(7));
    s.FirstCutDirectionAngle = static_cast<int>(in.Pick(3));
    const unsigned flags = in.Next();
    if (flags & 1) {
        s.RestRangeXL = 50.0 * in.Pick(21);
        s.RestRangeYL = bars ? 0 : 50.0 * in.Pick(21);
        s.RestRangesGiven = s.RestRangeXL > 0 || s.RestRangeYL > 0;
    }
    if (flags & 2) {
        s.PartMarginXL = in.Pick(6);
        s.PartMarginYL = bars ? 0 : in.Pick(6);
        s.BasePartMarginXL = in.Pick(11);
        s.BasePartMarginYL = bars ? 0 : in.Pick(11);
        s.MarginsGiven = 1;
    }
    const unsigned materials = (flags & 4) ? 2 : 1;
    const unsigned thicknesses = (flags & 8) ? 3 : 1;
    const unsigned turnDefault = (flags >> 4) & 3;  // 0 none, 3 all, else per part

    std::vector<VoPart> bases, parts;
    const unsigned baseCount = 1 + in.Pick(3);
    for (unsigned i = 0; i < baseCount; i++) {
        VoPart b{};
        b.Count = static_cast<int>(in.Pick(4));  // 0: unlimited stock
        b.XL = 100.0 * (3 + in.Pick(28));        // 300 .. 3000
        b.YL = bars ? 0 : 100.0 * (2 + in.Pick(20));
        b.ZL = kThickness[in.Pick(thicknesses)];
        VO_COPY(b.Material, kMaterial[in.Pick(materials)]);
        bases.push_back(b);
        stock.push_back({b.Count < 1 ? VO_UNLIMITED_COUNT : b.Count, b.XL, b.YL, b.ZL, b.Material});
    }

    const unsigned partCount = 1 + in.Pick(8);
    int pieces = 0;
    for (unsigned i = 0; i < partCount && pieces < kMaxPieces; i++) {
        VoPart q{};
        const unsigned shape = in.Next();
        const Stock& base = stock[in.Pick(baseCount)];
        const double baseXL = base.XL - 2 * s.BasePartMarginXL - 2 * s.PartMarginXL;
        const double baseYL = base.YL - 2 * s.BasePartMarginYL - 2 * s.PartMarginYL;
        switch (shape % 8) {
            case 0:  // the whole base part
                q.XL = baseXL;
                q.YL = baseYL;
                break;
            case 1:  // tiny
                q.XL = 1 + in.Pick(10);
                q.YL = 1 + in.Pick(10);
                break;
            case 2:  // like the part before, maybe turned
                if (!parts.empty()) {
                    const bool turn = in.Next() & 1;
                    q.XL = turn ? parts.back().YL : parts.back().XL;
                    q.YL = turn ? parts.back().XL : parts.back().YL;
                    break;
                }
                [[fallthrough]];
            case 3:  // a bit larger than the base part
                q.XL = baseXL + in.Pick(3) * 10.0;
                q.YL = baseYL + in.Pick(3) * 10.0;
                break;
            default:  // on a coarse grid up to the base part's size
                q.XL = 10.0 * (1 + in.Pick(static_cast<unsigned>(std::max(1.0, base.XL / 10))));
                q.YL = 10.0 * (1 + in.Pick(static_cast<unsigned>(std::max(1.0, std::max(base.YL, 10.0) / 10))));
                break;
        }
        if (bars) q.YL = 0;
        if (q.XL <= 0 || (!bars && q.YL <= 0)) q.XL = q.YL = 10;
        q.ZL = base.ZL;
        VO_COPY(q.Material, base.Material.c_str());
        if (shape & 0x80) {  // the other stock, when there is some
            q.ZL = kThickness[in.Pick(thicknesses)];
            VO_COPY(q.Material, kMaterial[in.Pick(materials)]);
        }
        // Many small pieces make long guillotine searches: many only of the
        // larger parts.
        const bool small = bars ? q.XL * 40 < base.XL : q.XL * q.YL * 400 < base.XL * base.YL;
        q.Count = 1 + static_cast<int>(in.Pick((shape & 0x40) && !small ? 40 : 4));
        if (q.Count > kMaxPieces - pieces) q.Count = kMaxPieces - pieces;
        pieces += q.Count;
        q.Turnable = turnDefault == 3 || (turnDefault != 0 && (shape & 0x20));
        std::snprintf(q.Info, sizeof q.Info, "P%u", i);
        parts.push_back(q);
    }

    // Options past the parts (none for a short input): sizes off the grid,
    // margins of single parts, the layout filter and the saw's limits.
    const unsigned extras = in.Next();
    if (extras & 1) {
        // Steps the one-row programs' exact tables take (a third would send
        // every program to the slower general solver).
        const double fraction[] = {0, 0.5, 0.25, 0.1};
        s.SawLimits.SawWidth += fraction[in.Pick(4)];
        for (VoPart& q : parts) {
            const unsigned f = in.Next();
            q.XL += fraction[f % 4];
            if (!bars) q.YL += fraction[(f / 4) % 4];
        }
    }
    if (extras & 2) {
        for (VoPart& q : parts) {
            const unsigned m = in.Next();
            q.MarginXL = m % 4;
            q.MarginYL = bars ? 0 : (m / 4) % 4;
        }
        s.MarginsGiven = 1;
    }
    if (extras & 4) s.FilterMinLayoutUsage = 20.0 * in.Pick(5);
    if (extras & 8) {
        s.MaxStripeXL = 100.0 * in.Pick(31);
        s.MaxStripeYL = bars ? 0 : 100.0 * in.Pick(31);
    }
    if (extras & 16) {
        s.SawLimits.SawMaxCutXL = 100.0 * in.Pick(31);
        s.SawLimits.SawMaxCutYL = bars ? 0 : 100.0 * in.Pick(31);
    }
    for (const VoPart& b : bases) AddBasePart(p, &b, true);
    for (const VoPart& q : parts) {
        AddPart(p, &q, true);
        ordered.push_back({q.Info, q.Count, q.XL, q.YL, q.ZL, q.Material});
    }
}

// The order as given is still there after the run: the same parts with
// their counts and sizes, the same stock.
void CheckOrder(const CurProject* p, const std::vector<Ordered>& ordered, const std::vector<Stock>& stock) {
    if (p->PartCount != ordered.size())
        Fail("part count " + std::to_string(p->PartCount) + ", ordered " + std::to_string(ordered.size()));
    for (const Ordered& o : ordered) {
        int seen = 0;
        for (unsigned i = 0; i < p->PartCount; i++) {
            const VoPart& q = p->Parts[i];
            if (o.Info != q.Info) continue;
            seen++;
            if (q.Count != o.Count || !Near(q.XL, o.XL) || !Near(q.YL, o.YL) || q.ZL != o.ZL ||
                o.Material != q.Material)
                Fail("part " + o.Info + " changed: count " + std::to_string(q.Count) + " size " + std::to_string(q.XL) +
                     " x " + std::to_string(q.YL));
        }
        if (seen != 1) Fail("part " + o.Info + " found " + std::to_string(seen) + " times");
    }
    if (p->BasePartCount != stock.size()) Fail("base part count " + std::to_string(p->BasePartCount));
    std::vector<bool> matched(stock.size(), false);
    for (unsigned i = 0; i < p->BasePartCount; i++) {
        const VoPart& b = p->BaseParts[i];
        bool found = false;
        for (size_t k = 0; k < stock.size() && !found; k++) {
            const Stock& st = stock[k];
            if (matched[k] || b.Count != st.Count || !Near(b.XL, st.XL) || !Near(b.YL, st.YL) || b.ZL != st.ZL ||
                st.Material != b.Material)
                continue;
            matched[k] = found = true;
        }
        if (!found) Fail("base part " + std::to_string(i) + " changed");
    }
}

// With PELLOM_FUZZ_PRINT set, the decoded order goes to standard error
// (to read a reproducer).
void PrintOrder(const CurProject* p, bool bestCut) {
    if (std::getenv("PELLOM_FUZZ_PRINT") == nullptr) return;
    const VoSettings& s = p->Settings;
    std::fprintf(stderr, "OptType %d%s saw %g depth %d angle %d rests %d (%g x %g) margins part %g,%g base %g,%g\n",
                 p->OptType, bestCut ? " (-allcut)" : "", s.SawLimits.SawWidth, s.MaxCutDepth, s.FirstCutDirectionAngle,
                 s.RestRangesGiven, s.RestRangeXL, s.RestRangeYL, s.PartMarginXL, s.PartMarginYL, s.BasePartMarginXL,
                 s.BasePartMarginYL);
    std::fprintf(stderr, "filter %g stripe %g x %g saw cut %g x %g\n", s.FilterMinLayoutUsage, s.MaxStripeXL,
                 s.MaxStripeYL, s.SawLimits.SawMaxCutXL, s.SawLimits.SawMaxCutYL);
    for (unsigned i = 0; i < p->BasePartCount; i++) {
        const VoPart& b = p->BaseParts[i];
        std::fprintf(stderr, "base %d x %g x %g x %g %s\n", b.Count, b.XL, b.YL, b.ZL, b.Material);
    }
    for (unsigned i = 0; i < p->PartCount; i++) {
        const VoPart& q = p->Parts[i];
        std::fprintf(stderr, "part %s %d x %.17g x %.17g x %g %s turnable %d margins %g,%g\n", q.Info, q.Count, q.XL,
                     q.YL, q.ZL, q.Material, q.Turnable, q.MarginXL, q.MarginYL);
    }
}

bool AnyGroupHasParts(const std::vector<Ordered>& ordered, const std::vector<Stock>& stock) {
    for (const Ordered& o : ordered)
        for (const Stock& st : stock)
            if (o.Material == st.Material && std::floor(o.ZL) == std::floor(st.ZL)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The optimizers' notices go to standard output; keep the fuzzer's log clean.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetGlobals();
    PrintFn = FuzzQuiet;
    Bytes in(data, size);
    CurProject project;
    std::vector<Ordered> ordered;
    std::vector<Stock> stock;
    bool bestCut = false;
    Decode(in, &project, ordered, stock, bestCut);
    BestCutMode = bestCut;
    PrintOrder(&project, bestCut);
    const int algorithm = project.OptType;

    const int result = RunProject(&project);
    BestCutMode = false;
    if (algorithm == VO_OPT_NO_MERGE && !bestCut) {
        // No cutter of its own: a failed run without a solution.
        if (result != 0 || project.Status != VO_OPT_ERROR || project.SolutionLayoutCount != 0)
            Fail("algorithm 11 answered " + std::to_string(result) + " status " + std::to_string(project.Status));
        CheckOrder(&project, ordered, stock);
        FreeProject(&project);
        return 0;
    }
    // With no part of any base part's material and thickness nothing is cut.
    const int expected = AnyGroupHasParts(ordered, stock) ? VO_OPT_OK : VO_OPT_NO_PARTS;
    if (project.Status != expected || result != (expected == VO_OPT_OK ? 1 : 0))
        Fail("run answered " + std::to_string(result) + " status " + std::to_string(project.Status) + ", expected " +
             std::to_string(expected));
    CheckOrder(&project, ordered, stock);

    // The run gave the margins back; the solution was laid out with them.
    for (unsigned i = 0; i < project.PartCount; i++) {
        project.Parts[i].XL += 2 * project.Parts[i].MarginXL;
        project.Parts[i].YL += 2 * project.Parts[i].MarginYL;
    }
    for (unsigned i = 0; i < project.BasePartCount; i++) {
        project.BaseParts[i].XL -= 2 * project.BaseParts[i].MarginXL;
        project.BaseParts[i].YL -= 2 * project.BaseParts[i].MarginYL;
    }
    const std::vector<std::string> violations = CheckSolution(&project);
    if (!violations.empty()) Fail(JoinViolations(violations));
    FreeProject(&project);
    return 0;
}
