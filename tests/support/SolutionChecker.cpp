#include "SolutionChecker.h"

#include "ViolationList.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr double EPS = 1e-6;

class Checker : public ViolationList {
  public:
    explicit Checker(const CurProject* p, const SolutionCheckOptions& o) : p(p), o(o) {}

    void Run();

  private:
    const CurProject* p;
    const SolutionCheckOptions& o;
    void Layout(unsigned li, std::vector<long long>& produced, std::vector<long long>& used, double totals[4]);
};

double Area(double xl, double yl) { return yl == 0 ? xl : xl * yl; }
double Usage(double part, double base) { return base > 0 ? std::floor(part / base * 10000 + 0.5) * 0.01 : 0; }
bool Near(double a, double b) { return std::fabs(a - b) <= EPS * std::max(1.0, std::max(std::fabs(a), std::fabs(b))); }

void Checker::Layout(unsigned li, std::vector<long long>& produced, std::vector<long long>& used, double totals[4]) {
    const VoSolutionLayout& l = p->SolutionLayouts[li];
    if (l.BasePartNo < 0 || static_cast<unsigned>(l.BasePartNo) >= p->BasePartCount) {
        Add("layout %u: base part %d out of range", li, l.BasePartNo);
        return;
    }
    if (l.LayoutCount < 1) Add("layout %u: layout count %d", li, l.LayoutCount);
    if (l.PartNo < 0 || l.PartCount < 0 || static_cast<long long>(l.PartNo) + l.PartCount > p->SolutionPartCount) {
        Add("layout %u: pieces %d+%d out of range", li, l.PartNo, l.PartCount);
        return;
    }
    if (l.CutCount > 0 && (l.CutNo < 0 || static_cast<long long>(l.CutNo) + l.CutCount > p->SolutionCutCount)) {
        Add("layout %u: cuts %d+%d out of range", li, l.CutNo, l.CutCount);
        return;
    }
    const VoPart& b = p->BaseParts[l.BasePartNo];
    const bool bar = b.YL <= 0;
    const double saw = p->Settings.SawLimits.SawWidth;
    used[l.BasePartNo] += l.LayoutCount;
    const VoSolutionPart* s = p->SolutionParts + l.PartNo;
    double partArea = 0, restArea = 0, offcutArea = 0;
    for (int k = 0; k < l.PartCount; k++) {
        const VoSolutionPart& a = s[k];
        const bool placed = a.PartIndex >= 0;
        if (a.LayoutNo != static_cast<int>(li)) Add("layout %u piece %d: LayoutNo %d", li, k, a.LayoutNo);
        if (placed) {
            if (a.Type != 3 && a.Type != 5) Add("layout %u piece %d: placed part of type %d", li, k, a.Type);
            if (static_cast<unsigned>(a.PartIndex) >= p->PartCount) {
                Add("layout %u piece %d: part %d out of range", li, k, a.PartIndex);
                continue;
            }
            const VoPart& q = p->Parts[a.PartIndex];
            double xl = a.Turned ? q.YL : q.XL, yl = a.Turned ? q.XL : q.YL;
            if (!Near(a.XL, xl) || !Near(a.YL, yl))
                Add("layout %u piece %d: size %g x %g, part %d is %g x %g turned=%d", li, k, a.XL, a.YL, a.PartIndex,
                    q.XL, q.YL, a.Turned);
            if (a.Turned && !q.Turnable && q.XL != q.YL)
                Add("layout %u piece %d: part %d turned but not turnable", li, k, a.PartIndex);
            if (std::strcmp(q.Material, b.Material) != 0 || std::floor(q.ZL) != std::floor(b.ZL))
                Add("layout %u piece %d: part %d (%s, %g) on base part (%s, %g)", li, k, a.PartIndex, q.Material, q.ZL,
                    b.Material, b.ZL);
            produced[a.PartIndex] += l.LayoutCount;
            partArea += Area(a.XL, a.YL);
        } else {
            if (a.Type != 1 && a.Type != 2) Add("layout %u piece %d: rest of type %d", li, k, a.Type);
            (a.Type == 1 ? offcutArea : restArea) += Area(a.XL, a.YL);
            if (a.XL <= 0 || (!bar && a.YL <= 0)) Add("layout %u piece %d: rest %g x %g", li, k, a.XL, a.YL);
            if (!o.CheckRests) continue;
        }
        if (a.X < -EPS || a.Y < -EPS || a.X + a.XL > b.XL + EPS || (bar ? a.Y > EPS : a.Y + a.YL > b.YL + EPS))
            Add("layout %u piece %d: (%g,%g %g x %g) outside base %g x %g", li, k, a.X, a.Y, a.XL, a.YL, b.XL, b.YL);
        for (int m = 0; m < k; m++) {
            const VoSolutionPart& c = s[m];
            if (!o.CheckRests && c.PartIndex < 0) continue;
            double gapX = std::max(c.X - (a.X + a.XL), a.X - (c.X + c.XL));
            // Bars: only the length counts.
            double gapY = bar ? -1e300 : std::max(c.Y - (a.Y + a.YL), a.Y - (c.Y + c.YL));
            double gap = std::max(gapX, gapY);
            if (gap < -EPS)
                Add("layout %u: pieces %d and %d overlap", li, m, k);
            else if (gap < saw - EPS)
                Add("layout %u: pieces %d and %d only %g apart (saw %g)", li, m, k, gap, saw);
        }
    }
    for (int k = 0; k < l.CutCount; k++) {
        const VoSolutionCut& c = p->SolutionCuts[l.CutNo + k];
        // A cut names its layout, or the first of the layouts that share it.
        if (c.LayoutNo < 0 || c.LayoutNo > static_cast<int>(li) || p->SolutionLayouts[c.LayoutNo].CutNo != l.CutNo)
            Add("layout %u cut %d: LayoutNo %d", li, k, c.LayoutNo);
        double x2 = c.Horizontal ? c.X + c.Length : c.X, y2 = c.Horizontal ? c.Y : c.Y + c.Length;
        if (c.Length < 0 || c.X < -EPS || c.Y < -EPS || x2 > b.XL + EPS || y2 > std::max(0.0, b.YL) + EPS)
            Add("layout %u cut %d: (%g,%g) length %g horizontal=%d outside base %g x %g", li, k, c.X, c.Y, c.Length,
                c.Horizontal, b.XL, b.YL);
        // A cut runs where there is material on both sides: strictly inside
        // the base part across its direction, and of some length on a panel
        // (a bar's cut is a point on its length).
        const double at = c.Horizontal ? c.Y : c.X, edge = c.Horizontal ? b.YL : b.XL;
        if (at <= EPS || at >= edge - EPS)
            Add("layout %u cut %d: at %g on or beyond the edge of the base part (%g) horizontal=%d", li, k, at, edge,
                c.Horizontal);
        if (!bar && c.Length <= EPS) Add("layout %u cut %d: length %g", li, k, c.Length);
        if (!o.CheckCutsCrossNoPart || bar) continue;
        for (int m = 0; m < l.PartCount; m++) {
            const VoSolutionPart& a = s[m];
            if (a.PartIndex < 0) continue;
            bool crosses = c.Horizontal ? (a.Y + EPS < c.Y && c.Y < a.Y + a.YL - EPS &&
                                           std::min(x2, a.X + a.XL) - std::max(c.X, a.X) > EPS)
                                        : (a.X + EPS < c.X && c.X < a.X + a.XL - EPS &&
                                           std::min(y2, a.Y + a.YL) - std::max(c.Y, a.Y) > EPS);
            if (crosses) Add("layout %u cut %d crosses piece %d", li, k, m);
        }
    }
    const double baseArea = Area(b.XL, b.YL);
    if (!Near(l.BasePartArea, baseArea)) Add("layout %u: BasePartArea %g, expected %g", li, l.BasePartArea, baseArea);
    if (!Near(l.PartArea, partArea)) Add("layout %u: PartArea %g, expected %g", li, l.PartArea, partArea);
    if (!Near(l.Usage, Usage(partArea, baseArea)))
        Add("layout %u: Usage %g, expected %g", li, l.Usage, Usage(partArea, baseArea));
    if (!Near(l.RestArea, restArea)) Add("layout %u: RestArea %g, expected %g", li, l.RestArea, restArea);
    if (!Near(l.OffCutArea, offcutArea)) Add("layout %u: OffCutArea %g, expected %g", li, l.OffCutArea, offcutArea);
    if (partArea > baseArea * (1 + EPS)) Add("layout %u: part area above base area", li);
    totals[0] += baseArea * l.LayoutCount;
    totals[1] += partArea * l.LayoutCount;
    totals[2] += restArea * l.LayoutCount;
    totals[3] += offcutArea * l.LayoutCount;
}

void Checker::Run() {
    std::vector<long long> produced(p->PartCount, 0), used(p->BasePartCount, 0);
    double totals[4] = {0, 0, 0, 0};
    for (unsigned li = 0; li < p->SolutionLayoutCount; li++) Layout(li, produced, used, totals);
    const bool over = p->Settings.UseOverproduction & 0xff;
    long long missing = 0;
    double missingArea = 0;
    for (unsigned i = 0; i < p->PartCount; i++) {
        const VoPart& q = p->Parts[i];
        if (produced[i] != q.Required) Add("part %u: Required %d, produced %lld", i, q.Required, produced[i]);
        long long m = std::max(0LL, q.Count - produced[i]);
        missing += m;
        missingArea += static_cast<double>(m) * (q.YL <= 0 ? q.XL : q.XL * q.YL);
        if (!over && produced[i] > q.Count) Add("part %u: produced %lld of %d", i, produced[i], q.Count);
        if (produced[i] + m < q.Count) Add("part %u: produced plus missing below ordered", i);
    }
    if (missing != p->MissingPartCount) Add("MissingPartCount %d, expected %lld", p->MissingPartCount, missing);
    if (!Near(p->MissingPartArea, missingArea)) Add("MissingPartArea %g, expected %g", p->MissingPartArea, missingArea);
    for (unsigned i = 0; i < p->BasePartCount; i++) {
        const VoPart& b = p->BaseParts[i];
        // A base part counted below 1 is unlimited stock.
        if (b.Count >= 1 && used[i] > b.Count) Add("base part %u: used %lld of %d", i, used[i], b.Count);
        if (used[i] != b.Required) Add("base part %u: Required %d, used %lld", i, b.Required, used[i]);
    }
    if (!Near(p->BasePartArea, totals[0])) Add("BasePartArea %g, expected %g", p->BasePartArea, totals[0]);
    if (!Near(p->PartArea, totals[1])) Add("PartArea %g, expected %g", p->PartArea, totals[1]);
    if (!Near(p->RestArea, totals[2])) Add("RestArea %g, expected %g", p->RestArea, totals[2]);
    if (!Near(p->OffCutArea, totals[3])) Add("OffCutArea %g, expected %g", p->OffCutArea, totals[3]);
    if (!Near(p->Usage, Usage(totals[1], totals[0])))
        Add("Usage %g, expected %g", p->Usage, Usage(totals[1], totals[0]));
}

}  // namespace

std::vector<std::string> CheckSolution(const CurProject* project, const SolutionCheckOptions& options) {
    if (project == nullptr) return {"no project"};
    Checker c(project, options);
    c.Run();
    return c.out;
}

std::string JoinViolations(const std::vector<std::string>& violations) {
    std::string all;
    for (const std::string& v : violations) all += v + "\n";
    return all;
}
