#include "opt/OneRowDp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Largest table the program builds: capacity steps, and cells of the
// reachability tables (bits, 32 MB).
constexpr long long kMaxCapacity = 4000000;
constexpr long long kMaxBits = 1LL << 28;

// The value on the grid, or -1 when it is not whole there.
long long OnGrid(double x, long long scale) {
    const double y = x * static_cast<double>(scale);
    const double r = std::round(y);
    if (!std::isfinite(y) || std::fabs(y - r) > 1e-6 * std::max(1.0, std::fabs(y)) || r > 9e15) return -1;
    return static_cast<long long>(r);
}

// The coarsest grid of 1, 10, 100 or 1000 steps on which every value is
// whole, or 0.
long long GridScale(const std::vector<double>& values) {
    for (long long scale : {1LL, 10LL, 100LL, 1000LL}) {
        bool whole = true;
        for (double v : values)
            if (OnGrid(v, scale) < 0) {
                whole = false;
                break;
            }
        if (whole) return scale;
    }
    return 0;
}

long long FloorOnGrid(double x, long long scale) {
    return static_cast<long long>(std::floor(x * static_cast<double>(scale) + 1e-6));
}

// bits |= bits shifted up by s places.
void ShiftOr(std::vector<uint64_t>& bits, long long s) {
    const long long words = static_cast<long long>(bits.size());
    const long long q = s / 64, r = s % 64;
    for (long long i = words - 1; i >= q; i--) {
        uint64_t v = bits[static_cast<size_t>(i - q)] << r;
        if (r != 0 && i - q - 1 >= 0) v |= bits[static_cast<size_t>(i - q - 1)] >> (64 - r);
        bits[static_cast<size_t>(i)] |= v;
    }
}

}  // namespace

VoDpResult SolveLengthFill(const std::vector<VoOneRowItem>& items, double capacity, std::vector<int>& counts) {
    const int n = static_cast<int>(items.size());
    counts.assign(static_cast<size_t>(n), 0);
    std::vector<double> grid;
    for (const VoOneRowItem& it : items)
        if (!it.Fixed) grid.push_back(it.Weight);
    const long long scale = GridScale(grid);
    if (scale == 0 || !std::isfinite(capacity)) return VoDpResult::NotApplicable;
    std::vector<int> order;
    std::vector<long long> weight(static_cast<size_t>(n), 0);
    long long base = 0;
    for (int j = 0; j < n; j++) {
        const VoOneRowItem& it = items[j];
        if (it.Fixed) continue;
        weight[j] = OnGrid(it.Weight, scale);
        if (weight[j] <= 0) return VoDpResult::NotApplicable;
        if (it.Upper >= 0 && it.Upper < it.Lower) return VoDpResult::Infeasible;
        base += static_cast<long long>(std::max(0, it.Lower)) * weight[j];
        order.push_back(j);
    }
    const long long cap = FloorOnGrid(capacity, scale) - base;
    if (cap < 0) return VoDpResult::Infeasible;
    if (cap > kMaxCapacity) return VoDpResult::NotApplicable;
    // The tie rule: the last item is decided first.
    std::reverse(order.begin(), order.end());
    const int m = static_cast<int>(order.size());
    const long long width = cap + 1;
    if (static_cast<long long>(m + 1) * width > kMaxBits) return VoDpResult::NotApplicable;
    // reach[k] holds the lengths the items order[k..] can fill exactly.
    const size_t words = static_cast<size_t>((width + 63) / 64);
    std::vector<std::vector<uint64_t>> reach(static_cast<size_t>(m + 1), std::vector<uint64_t>(words, 0));
    auto get = [&](int k, long long c) { return (reach[k][static_cast<size_t>(c >> 6)] >> (c & 63)) & 1; };
    reach[m][0] = 1;  // the later items of none fill the length 0
    std::vector<long long> free(static_cast<size_t>(m));
    for (int k = m - 1; k >= 0; k--) {
        const VoOneRowItem& it = items[order[k]];
        const long long w = weight[order[k]];
        long long u = cap / w;
        if (it.Upper >= 0) u = std::min<long long>(u, it.Upper - std::max(0, it.Lower));
        free[k] = u;
        // Pieces in binary portions 1, 2, 4, ... and the rest reach every
        // count up to u; each portion shifts the whole table at once.
        reach[k] = reach[k + 1];
        long long left = u;
        for (long long portion = 1; left > 0; portion *= 2) {
            const long long take = std::min(portion, left);
            left -= take;
            ShiftOr(reach[k], take * w);
        }
    }
    long long c = cap;
    while (c > 0 && !get(0, c)) c--;
    for (int k = 0; k < m; k++) {
        const long long w = weight[order[k]];
        long long x = std::min(free[k], c / w);
        while (x > 0 && !get(k + 1, c - x * w)) x--;
        counts[order[k]] = static_cast<int>(x) + std::max(0, items[order[k]].Lower);
        c -= x * w;
    }
    return VoDpResult::Solved;
}
