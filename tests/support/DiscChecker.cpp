#include "DiscChecker.h"

#include "ViolationList.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

class Checker : public ViolationList {
  public:
    Checker(const CurProject* p, const DiscExpectation& e) : p(p), e(e) {}

    void Run();

  private:
    const CurProject* p;
    const DiscExpectation& e;
    void Discs(const VoSolutionLayout& l, const VoPart& base, const VoPart& part);
    void Counts(const VoSolutionLayout& l, const VoPart& base);
    void Pallet(const VoSolutionLayout& l, const VoPart& base, const VoPart& part);
};

bool Near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }
double Usage(double part, double base) { return base > 0 ? std::floor(part / base * 10000 + 0.5) * 0.01 : 0; }
double DiscArea(double d) { return d * d * M_PI / 4; }

void Checker::Run() {
    if (p->BasePartCount == 0 || p->PartCount == 0) {
        Add("no base part or no part");
        return;
    }
    if (p->SolutionLayoutCount != 1 || p->SolutionLayouts == nullptr) {
        Add("%u layouts, one expected", p->SolutionLayoutCount);
        return;
    }
    const VoSolutionLayout& l = p->SolutionLayouts[0];
    if (l.BasePartNo != 0) Add("layout on base part %d", l.BasePartNo);
    if (l.PartNo < 0 || l.PartCount < 1 || static_cast<long long>(l.PartNo) + l.PartCount > p->SolutionPartCount) {
        Add("layout pieces %d+%d out of range of %u", l.PartNo, l.PartCount, p->SolutionPartCount);
        return;
    }
    if (l.CutCount != 0) Add("layout with %d cuts", l.CutCount);
    const VoPart& base = p->BaseParts[0];
    const VoPart& part = p->Parts[0];
    Discs(l, base, part);
    if (p->OptMode == VO_MODE_PALLET)
        Pallet(l, base, part);
    else
        Counts(l, base);
}

void Checker::Discs(const VoSolutionLayout& l, const VoPart& base, const VoPart& part) {
    const double X = base.XL, Y = base.YL;
    const double d = e.PackingDiameter;
    const VoSolutionPart* s = p->SolutionParts + l.PartNo;
    for (int k = 0; k < l.PartCount; k++) {
        const VoSolutionPart& c = s[k];
        if (c.Type != VO_SP_DISC) Add("piece %d: type %d", k, c.Type);
        if (c.PartIndex != 0) Add("piece %d: part %d", k, c.PartIndex);
        if (c.LayoutNo != 0) Add("piece %d: layout %d", k, c.LayoutNo);
        if (!Near(c.XL, e.Diameter, 1e-9 * std::max(1.0, e.Diameter)))
            Add("piece %d: XL %.17g, ordered diameter %.17g", k, c.XL, e.Diameter);
        if (c.YL != 0 || c.Z != 0 || c.Turned) Add("piece %d: YL %g, Z %g, turned %d", k, c.YL, c.Z, c.Turned);
        if (c.ZL != part.ZL) Add("piece %d: ZL %g, disc height %g", k, c.ZL, part.ZL);
    }
    for (std::string& v : CheckDiscPlacement(s, l.PartCount, X, Y, d))
        if (out.size() < 50) out.push_back(std::move(v));
    const double grid = std::floor(X / d) * std::floor(Y / d);
    if (l.PartCount < grid) Add("%d discs, fewer than the square grid's %.0f", l.PartCount, grid);

    const double area = l.PartCount * DiscArea(e.Diameter);
    if (!Near(l.PartArea, area, 1e-9 * area)) Add("layout part area %.17g, discs %.17g", l.PartArea, area);
    if (!Near(l.BasePartArea, X * Y, 1e-9 * X * Y)) Add("layout base area %g, panel %g", l.BasePartArea, X * Y);
    if (!Near(l.Usage, Usage(area, X * Y), 1e-9)) Add("layout usage %.4f, discs %.4f", l.Usage, Usage(area, X * Y));
}

void Checker::Counts(const VoSolutionLayout& l, const VoPart& base) {
    const long long perPanel = l.PartCount;
    const long long panels = l.LayoutCount;
    const long long stock = base.Count >= 1 ? base.Count : VO_UNLIMITED_COUNT;
    if (panels < 1 || panels > stock) Add("layout count %lld, stock %lld", panels, stock);
    const VoPart& part = p->Parts[0];
    const long long produced = perPanel * panels;
    if (part.Count >= 1) {
        if ((panels - 1) * perPanel >= part.Count)
            Add("%lld panels of %lld for %d discs", panels, perPanel, part.Count);
        if (produced < part.Count && panels < stock)
            Add("%lld discs produced of %d ordered with stock left", produced, part.Count);
    }
    if (p->BaseParts[0].Required != panels) Add("base part required %d, panels %lld", base.Required, panels);
    long long missing = 0;
    double missingArea = 0;
    for (unsigned i = 0; i < p->PartCount; i++) {
        const VoPart& q = p->Parts[i];
        const long long made = i == 0 ? produced : 0;
        if (q.Required != std::min<long long>(made, 2147483647))
            Add("part %u: required %d, made %lld", i, q.Required, made);
        if (q.Count != 0 && q.Count > made) {
            missing += q.Count - made;
            if (i == 0) missingArea += static_cast<double>(q.Count - made) * DiscArea(e.Diameter);
        }
    }
    if (p->MissingPartCount != missing) Add("missing count %d, expected %lld", p->MissingPartCount, missing);
    if (p->PartCount == 1 && !Near(p->MissingPartArea, missingArea, 1e-9 * std::max(1.0, missingArea)))
        Add("missing area %.17g, expected %.17g", p->MissingPartArea, missingArea);
    const double baseArea = base.XL * base.YL * static_cast<double>(panels);
    if (!Near(p->BasePartArea, baseArea, 1e-9 * baseArea)) Add("base area %g, expected %g", p->BasePartArea, baseArea);
    if (p->SolutionPalletCount != 0) Add("%u pallets in cutting mode", p->SolutionPalletCount);
}

void Checker::Pallet(const VoSolutionLayout& l, const VoPart& base, const VoPart& part) {
    const double h = part.ZL;
    const double s = std::max(0.0, part.SheetHeight > 0 ? part.SheetHeight : base.SheetHeight);
    const long long F = l.LayoutCount;
    const double room = base.MaxHeight - base.ZL;
    const double tol = 1e-9 * std::max(1.0, base.MaxHeight);
    if (F < 1) Add("layer count %lld", F);
    if (l.LayerHeight != h) Add("layer height %g, disc height %g", l.LayerHeight, h);
    const double used = static_cast<double>(F) * h + static_cast<double>(F - 1) * s;
    if (used > room + tol) Add("%lld layers of %g with sheets of %g take %g of %g", F, h, s, used, room);
    if (used + s + h <= room - tol) Add("room for another layer: %lld layers take %g of %g", F, used, room);
    if (p->SolutionPalletCount != 1 || p->SolutionPallets == nullptr) {
        Add("%u pallets, one expected", p->SolutionPalletCount);
        return;
    }
    const VoSolutionPallet& pal = p->SolutionPallets[0];
    if (pal.BasePartNo != 0) Add("pallet on base part %d", pal.BasePartNo);
    if (pal.LayoutNo != 0 || pal.LayoutCount != 1)
        Add("pallet layers %d+%d, one entry expected", pal.LayoutNo, pal.LayoutCount);
    if (pal.LayoutNo < 0 || static_cast<long long>(pal.LayoutNo) + pal.LayoutCount > p->SolutionLayoutCount)
        Add("pallet layers %d+%d out of range of %u", pal.LayoutNo, pal.LayoutCount, p->SolutionLayoutCount);
    const long long perPallet = static_cast<long long>(l.PartCount) * F;
    const long long stock = base.Count >= 1 ? base.Count : VO_UNLIMITED_COUNT;
    const long long pallets = std::min(stock, part.Count >= 1 ? (part.Count + perPallet - 1) / perPallet : 1);
    if (pal.Count != pallets) Add("pallet count %d, expected %lld", pal.Count, pallets);
    const double volume = static_cast<double>(perPallet) * DiscArea(part.XL) * h;
    if (!Near(pal.VolumePartArea, volume, 1e-9 * volume))
        Add("pallet volume of the discs %.17g, cylinders %.17g", pal.VolumePartArea, volume);
    if (!(pal.VolumeUsage > 0 && pal.VolumeUsage <= 100)) Add("pallet volume usage %g", pal.VolumeUsage);
}

}  // namespace

std::vector<std::string> CheckDiscPlacement(const VoSolutionPart* first, int n, double x, double y,
                                            double packingDiameter) {
    ViolationList v;
    const double tol = 1e-6 * std::max(x, y);
    const double d = packingDiameter, half = d / 2;
    for (int k = 0; k < n; k++) {
        const VoSolutionPart& c = first[k];
        if (c.X < half - tol || c.X > x - half + tol || c.Y < half - tol || c.Y > y - half + tol)
            v.Add("disc %d: centre (%.9g, %.9g) closer than %g to an edge of %g x %g", k, c.X, c.Y, half, x, y);
    }
    // Pairs closer than a packing diameter, swept along x.
    std::vector<const VoSolutionPart*> byX;
    for (int k = 0; k < n; k++) byX.push_back(&first[k]);
    std::sort(byX.begin(), byX.end(), [](const VoSolutionPart* a, const VoSolutionPart* b) { return a->X < b->X; });
    for (size_t i = 0; i < byX.size(); i++)
        for (size_t j = i + 1; j < byX.size() && byX[j]->X - byX[i]->X < d - tol; j++) {
            double dist = std::hypot(byX[j]->X - byX[i]->X, byX[j]->Y - byX[i]->Y);
            if (dist < d - tol)
                v.Add("discs at (%.9g, %.9g) and (%.9g, %.9g) only %.9g apart", byX[i]->X, byX[i]->Y, byX[j]->X,
                      byX[j]->Y, dist);
        }
    return v.out;
}

std::vector<std::string> CheckDiscs(const CurProject* project, const DiscExpectation& expect) {
    Checker c(project, expect);
    if (project == nullptr) return {"no project"};
    c.Run();
    return c.out;
}
