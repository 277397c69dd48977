#include "opt/CircleCutting.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "opt/OptDispatch.h"
#include "opt/PalletSolution.h"
#include "platform/Memory.h"
#include "platform/Output.h"

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kSqrt3Less1 = 0.7320508075688772;

// A size read from the project that only counts when positive.
double NonNegative(double v) { return v > 0 && std::isfinite(v) ? v : 0; }

// Number of positions start + pitch * i (i below most) whose disc of radius r
// ends at or before limit. The estimate of the division is corrected by the
// test itself, so the count and the placement agree to the last bit.
long long RowLength(double start, double pitch, long long most, double r, double limit) {
    auto fits = [&](long long i) { return start + pitch * static_cast<double>(i) + r <= limit; };
    if (most <= 0 || !fits(0)) return 0;
    double estimate = std::floor((limit - r - start) / pitch) + 1;
    long long c = estimate >= static_cast<double>(most) ? most : estimate < 1 ? 1 : static_cast<long long>(estimate);
    while (c > 1 && !fits(c - 1)) c--;
    while (c < most && fits(c)) c++;
    return c;
}

// Appends a row of discs, or only counts it; swap exchanges the axes (rows
// along YL).
long long Row(VoOpt* opt, bool countOnly, bool swap, double start, double pitch, long long most, double r, double limit,
              double across) {
    long long n = RowLength(start, pitch, most, r, limit);
    if (!countOnly)
        for (long long i = 0; i < n; i++) {
            double along = start + pitch * static_cast<double>(i);
            if (swap)
                AddCircle(opt, across, along);
            else
                AddCircle(opt, along, across);
        }
    return n;
}

// Replaces an owned project array by a zeroed one of n entries.
template <typename T>
T* FreshArray(T*& array, unsigned* count, unsigned* capacity, unsigned n) {
    std::free(array);
    array = VoCallocArray<T>(n);
    *count = 0;
    *capacity = n;
    return array;
}

int Fail(CurProject* p, int status) {
    p->Status = status;
    return status;
}

}  // namespace

bool VoOptCircle::CheckAbort() { return false; }

void AddCircle(VoOpt* opt, double x, double y) {
    CurProject* p = opt->Project;
    const VoPart& part = p->Parts[0];
    VO_DYNAMIC_ARRAY_CHECK_SIZE_STEP(p->SolutionParts, p->SolutionPartCount, p->SolutionPartSize, VoSolutionPart, 50);
    VoSolutionPart& s = p->SolutionParts[p->SolutionPartCount++];
    s = VoSolutionPart{};
    s.X = x;
    s.Y = y;
    s.XL = LengthWithoutMargins(part);
    s.ZL = part.ZL;
    s.PartIndex = 0;
    s.LayoutNo = 0;
    s.Type = VO_SP_DISC;
}

long long CircleGridPlus(VoOpt* opt, bool countOnly, double x, double y, double r) {
    const double d = 2 * r;
    const long long n = static_cast<long long>(std::floor(x / d));
    const long long m = static_cast<long long>(std::floor(y / d));
    if (n <= 0 || m <= 0) return 0;
    long long total = 0;
    for (long long j = 0; j < m; j++)
        total += Row(opt, countOnly, false, r, d, n, r, x, r + d * static_cast<double>(j));
    const double nd = static_cast<double>(n), md = static_cast<double>(m);
    // A column in the gap at the far end, its discs between the grid's rows.
    if (x - d * nd >= r * kSqrt3 && 3 * r <= y && (2 * nd + kSqrt3Less1) * r + r <= x)
        total += Row(opt, countOnly, true, d, d, LLONG_MAX, r, y, (2 * nd + kSqrt3Less1) * r);
    // A row in the gap at the top, its discs between the grid's columns.
    if (y - d * md >= r * kSqrt3 && n >= 2)
        total += Row(opt, countOnly, false, d, d, n - 1, r, (2 * nd - 1) * r + r, (2 * md + kSqrt3Less1) * r);
    return total;
}

long long CircleSpreadRows(VoOpt* opt, bool countOnly, double x, double y, double r, bool alongYL) {
    const double along = alongYL ? y : x;
    const double across = alongYL ? x : y;
    const double d = 2 * r;
    const long long k = static_cast<long long>(std::floor(along / d));
    if (k < 2 || across <= d) return 0;
    const double u = (along - d * static_cast<double>(k)) / static_cast<double>(k - 1) / 2;
    const double v = r + u;
    const double step = std::sqrt(4 * r * r - v * v) + r;
    long long total = 0;
    double pos = r;
    for (long long row = 0;; row++) {
        total += Row(opt, countOnly, alongYL, row % 2 == 0 ? r : r + v, 2 * v, k, r, along, pos);
        pos += step;
        if (pos + r >= across) break;
    }
    return total;
}

long long CircleHexRows(VoOpt* opt, bool countOnly, double x, double y, double r, bool alongYL) {
    const double along = alongYL ? y : x;
    const double across = alongYL ? x : y;
    const double d = 2 * r;
    const long long k = static_cast<long long>(std::floor((along - r) / d));
    // The row count is taken in single precision.
    const float rows = static_cast<float>(across - d) / static_cast<float>(r * kSqrt3) + 1.0f;
    const long long q = static_cast<long long>(std::floor(rows));
    if (k < 1 || q < 1) return 0;
    long long total = 0;
    for (long long j = 0; j < q; j++)
        total +=
            Row(opt, countOnly, alongYL, j % 2 == 0 ? r : d, d, k, r, along, r + static_cast<double>(j) * r * kSqrt3);
    return total;
}

int VoOptCircle::Optimize(CurProject* project) {
    if (project == nullptr) return 1;
    Project = project;
    if (project->BasePartCount == 0 || project->BaseParts == nullptr || project->PartCount == 0 ||
        project->Parts == nullptr)
        return Fail(project, VO_OPT_ERROR);
    if (project->BasePartCount > 1 || project->PartCount > 1)
        PrintFn("Circle cutting uses only the first base part and the first part (%u base parts, %u parts given)\n",
                project->BasePartCount, project->PartCount);
    VoPart& base = project->BaseParts[0];
    VoPart& part = project->Parts[0];
    const bool pallet = project->OptMode == VO_MODE_PALLET;

    // The margin kept in the part as well, for the drawing; sizes are given
    // back by the amounts recorded on import, not by this field.
    if (part.MarginXL == 0) part.MarginXL = project->Settings.PartMarginXL;
    const double margin = NonNegative(part.MarginXL);
    part.MarginXL = margin;
    const double diameter = LengthWithoutMargins(part);
    double cutting = diameter + 2 * margin;
    if (!pallet) cutting += 2 * NonNegative(project->Settings.SawLimits.SawWidth);
    const double usableX = base.XL, usableY = base.YL;
    if (!(diameter > 0) || !std::isfinite(cutting) || !(cutting <= usableX) || !(cutting <= usableY)) {
        PrintFn("Disc of cutting size %g does not fit the usable area %g x %g\n", cutting, usableX, usableY);
        return Fail(project, VO_OPT_ERROR);
    }

    // Layers on the pallet, before anything is placed.
    long long layers = 1;
    if (pallet) {
        const double height = part.ZL;
        if (!(base.MaxHeight > 0) || !(height > 0)) {
            PrintFn("Discs on a pallet need a load height and a disc height (load height %g, disc height %g)\n",
                    base.MaxHeight, height);
            return Fail(project, VO_OPT_NO_SOLUTION);
        }
        const double sheet = NonNegative(part.SheetHeight > 0 ? part.SheetHeight : base.SheetHeight);
        const double f = std::floor((sheet + base.MaxHeight - base.ZL) / (sheet + height));
        if (!(f >= 1)) {
            PrintFn("No layer of discs of height %g fits the load height %g on a pallet of height %g\n", height,
                    base.MaxHeight, base.ZL);
            return Fail(project, VO_OPT_NO_SOLUTION);
        }
        layers = f > static_cast<double>(INT_MAX) ? static_cast<long long>(INT_MAX) + 1 : static_cast<long long>(f);
    }

    // The square grid alone bounds every packing from below: refused before
    // any row is walked when it is already too large.
    const double r = cutting / 2;
    const double grid = std::floor(usableX / cutting) * std::floor(usableY / cutting);
    if (grid > static_cast<double>(VO_MAX_CIRCLES_PER_LAYOUT)) {
        PrintFn("More than %lld discs of cutting size %g on %g x %g: refused\n", VO_MAX_CIRCLES_PER_LAYOUT, cutting,
                usableX, usableY);
        return Fail(project, VO_OPT_ERROR);
    }

    enum Packing { Grid, SpreadXL, SpreadYL, HexYL, HexXL };
    auto pack = [&](int kind, bool countOnly) -> long long {
        switch (kind) {
            case Grid:
                return CircleGridPlus(this, countOnly, usableX, usableY, r);
            case SpreadXL:
                return CircleSpreadRows(this, countOnly, usableX, usableY, r, false);
            case SpreadYL:
                return CircleSpreadRows(this, countOnly, usableX, usableY, r, true);
            case HexYL:
                return CircleHexRows(this, countOnly, usableX, usableY, r, true);
            default:
                return CircleHexRows(this, countOnly, usableX, usableY, r, false);
        }
    };
    int best = Grid;
    long long bestCount = pack(Grid, true);
    for (int kind : {SpreadXL, SpreadYL, HexYL, HexXL}) {
        long long c = pack(kind, true);
        if (c > bestCount) {
            best = kind;
            bestCount = c;
        }
    }
    if (bestCount > VO_MAX_CIRCLES_PER_LAYOUT) {
        PrintFn("A layout of %lld discs is more than %lld: refused\n", bestCount, VO_MAX_CIRCLES_PER_LAYOUT);
        return Fail(project, VO_OPT_ERROR);
    }
    if (pallet && bestCount * layers > INT_MAX) {
        PrintFn("A pallet of %lld layers of %lld discs is more than %d discs: refused\n", layers, bestCount, INT_MAX);
        return Fail(project, VO_OPT_ERROR);
    }
    VoSolutionLayout& layout =
        *FreshArray(project->SolutionLayouts, &project->SolutionLayoutCount, &project->SolutionLayoutSize, 1);
    project->SolutionLayoutCount = 1;
    layout.No = 0;
    layout.BasePartNo = 0;
    layout.LayoutCount = 1;
    layout.PartNo = 0;
    layout.PartCount = static_cast<int>(bestCount);
    FreshArray(project->SolutionParts, &project->SolutionPartCount, &project->SolutionPartSize,
               static_cast<unsigned>(bestCount) + 1);
    pack(best, false);

    if (!pallet) {
        // As many panels as the order needs, within the stock; the last one
        // stays full.
        long long panels = 1;
        if (part.Count >= 1) panels = (static_cast<long long>(part.Count) + bestCount - 1) / bestCount;
        const long long stock = base.Count >= 1 ? base.Count : VO_UNLIMITED_COUNT;
        layout.LayoutCount = static_cast<int>(std::max(1LL, std::min(panels, stock)));
    }
    PrintMissingParts(this);
    if (pallet) {
        // One layer entry, used F times: every walk over the pallet's layers
        // stays inside the layout array.
        layout.LayerHeight = part.ZL;
        layout.LayoutCount = static_cast<int>(layers);
        VoSolutionPallet& record =
            *FreshArray(project->SolutionPallets, &project->SolutionPalletCount, &project->SolutionPalletSize, 1);
        project->SolutionPalletCount = 1;
        record.No = 1;
        record.BasePartNo = 0;
        record.Count = 1;
        record.LayoutNo = 0;
        record.LayoutCount = 1;
        base.Required = 1;
        WritePalletSolution(this, project, static_cast<int>(bestCount * layers), 1);
    }
    project->Status = VO_OPT_OK;
    return 0;
}

int RunCircleOptimizer(CurProject* project) {
    VoOptCircle circle;
    return circle.Optimize(project);
}
