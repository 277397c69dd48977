#include "opt/OneRowDp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Largest table the program builds: capacity steps, and cells of the
// reachability tables (bits, 32 MB).
constexpr long long kMaxCapacity = 4000000;
constexpr long long kMaxBits = 1LL << 28;
// The stripe program: cells of its choice tables, and the work of the parts
// whose two orientations share a count.
constexpr long long kMaxCells = 4000000;
constexpr long long kMaxWork = 60000000;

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

VoDpResult SolveLengthFill(const std::vector<VoOneRowItem>& items, double capacity, std::vector<int>& counts,
                           bool boundFirst) {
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
    // The tie rule: the last item is decided first; with boundFirst the items
    // with a lower bound, then the others from the first.
    if (boundFirst)
        std::stable_partition(order.begin(), order.end(), [&](int j) { return items[j].Lower > 0; });
    else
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

VoDpResult SolveStripeFill(const std::vector<VoOneRowItem>& items, double capacity, std::vector<int>& counts,
                           bool* unique) {
    if (unique != nullptr) *unique = false;
    const int n = static_cast<int>(items.size());
    counts.assign(static_cast<size_t>(n), 0);
    std::vector<double> weights, widths;
    for (const VoOneRowItem& it : items)
        if (!it.Fixed) {
            weights.push_back(it.Weight);
            widths.push_back(it.Width);
        }
    const long long scale = GridScale(weights), widthScale = GridScale(widths);
    if (scale == 0 || widthScale == 0 || !std::isfinite(capacity)) return VoDpResult::NotApplicable;
    std::vector<long long> weight(static_cast<size_t>(n), 0), value(static_cast<size_t>(n), 0);
    long long base = 0;
    for (int j = 0; j < n; j++) {
        const VoOneRowItem& it = items[j];
        if (it.Fixed) continue;
        weight[j] = OnGrid(it.Weight, scale);
        const long long w = OnGrid(it.Width, widthScale);
        if (weight[j] <= 0 || w < 0) return VoDpResult::NotApplicable;
        value[j] = weight[j] * w;
        if (it.Upper >= 0 && it.Upper < it.Lower) return VoDpResult::Infeasible;
        base += static_cast<long long>(std::max(0, it.Lower)) * weight[j];
    }
    const long long cap = FloorOnGrid(capacity, scale) - base;
    if (cap < 0) return VoDpResult::Infeasible;
    if (cap > kMaxCapacity) return VoDpResult::NotApplicable;
    const long long width = cap + 1;

    // Units: a single item, or the two orientations of one part with a
    // shared bound, as a list of (count of the first, count of the second)
    // choices in the order of preference.
    struct Unit {
        int a = -1, b = -1;   // item positions; b < 0 for a single item
        long long limit = 0;  // single item: most pieces beyond the lower bound
        std::vector<std::pair<int, int>> options;
        long long key = 0;  // longest weight
    };
    std::vector<Unit> units;
    std::vector<char> inPair(static_cast<size_t>(n), 0);
    auto freeCount = [&](int j) {
        long long u = cap / weight[j];
        if (items[j].Upper >= 0) u = std::min<long long>(u, items[j].Upper - std::max(0, items[j].Lower));
        return u;
    };
    long long work = 0;
    for (int j = 0; j < n; j++) {
        const VoOneRowItem& it = items[j];
        if (it.Fixed || inPair[j]) continue;
        const int partner = it.Partner;
        if (partner > j && partner < n && !items[partner].Fixed) {
            inPair[partner] = 1;
            long long shared = it.Shared - std::max(0, it.Lower) - std::max(0, items[partner].Lower);
            if (shared < 0) return VoDpResult::Infeasible;
            const long long fa = freeCount(j), fb = freeCount(partner);
            if (fa + fb <= shared) {
                // The shared bound never binds: two single items.
                units.push_back({j, -1, fa, {}, weight[j]});
                units.push_back({partner, -1, fb, {}, weight[partner]});
                continue;
            }
            Unit u{j, partner, 0, {}, std::max(weight[j], weight[partner])};
            const bool firstLonger = weight[j] >= weight[partner];
            const int first = firstLonger ? j : partner, second = firstLonger ? partner : j;
            const long long f1 = firstLonger ? fa : fb, f2 = firstLonger ? fb : fa;
            for (long long x = std::min(f1, shared); x >= 0; x--)
                for (long long y = std::min(f2, shared - x); y >= 0; y--) {
                    if (x * weight[first] + y * weight[second] > cap) continue;
                    const int ca = static_cast<int>(first == j ? x : y), cb = static_cast<int>(first == j ? y : x);
                    u.options.push_back({ca, cb});
                }
            work += static_cast<long long>(u.options.size()) * width;
            if (work > kMaxWork) return VoDpResult::NotApplicable;
            units.push_back(std::move(u));
        } else {
            units.push_back({j, -1, freeCount(j), {}, weight[j]});
        }
    }
    std::stable_sort(units.begin(), units.end(), [](const Unit& x, const Unit& y) { return x.key > y.key; });
    const int m = static_cast<int>(units.size());
    if (static_cast<long long>(m) * width > kMaxCells) return VoDpResult::NotApplicable;
    // best holds the largest value of the later units within each length;
    // choice[k * width + c] what unit k takes at length c (every cell is
    // written before it is read). ways: how many fills reach the best value
    // within each length (1, or 2 for more than one). The tables are kept
    // between calls: a run solves thousands of these programs.
    thread_local std::vector<long long> best, next, windowCount, windowValue;
    thread_local std::vector<int> ways, nextWays, windowWays, choice;
    const size_t cells = static_cast<size_t>(width);
    best.assign(cells, 0);
    ways.assign(cells, 1);
    for (auto* table : {&next, &windowCount, &windowValue})
        if (table->size() < cells) table->resize(cells);
    for (auto* table : {&nextWays, &windowWays})
        if (table->size() < cells) table->resize(cells);
    if (choice.size() < static_cast<size_t>(m) * cells) choice.resize(static_cast<size_t>(m) * cells);
    std::vector<long long> optionWeight, optionValue;
    for (int k = m - 1; k >= 0; k--) {
        const Unit& u = units[k];
        int* ch = choice.data() + static_cast<size_t>(k) * cells;
        if (u.b < 0) {
            const long long w = weight[u.a], v = value[u.a], limit = u.limit;
            // Sliding window maximum per residue: the most pieces among equal
            // values. The window holds piece counts t (oldest first) with
            // their values best[r + t w] - t v, which never increase from
            // the oldest to the newest.
            for (long long r = 0; r < w && r < width; r++) {
                size_t head = 0, tail = 0;
                long long idx = r;
                for (long long t = 0; idx < width; t++, idx += w) {
                    const long long f = best[static_cast<size_t>(idx)] - t * v;
                    while (tail > head && windowValue[tail - 1] < f) tail--;
                    windowCount[tail] = t;
                    windowValue[tail] = f;
                    windowWays[tail] = ways[static_cast<size_t>(idx)];
                    tail++;
                    while (windowCount[head] < t - limit) head++;
                    const long long s = windowCount[head], top = windowValue[head];
                    next[static_cast<size_t>(idx)] = top + t * v;
                    ch[static_cast<size_t>(idx)] = static_cast<int>(t - s);
                    int count = windowWays[head];
                    if (count < 2 && head + 1 < tail && windowValue[head + 1] == top) count += windowWays[head + 1];
                    nextWays[static_cast<size_t>(idx)] = std::min(count, 2);
                }
            }
        } else {
            const long long wa = weight[u.a], wb = weight[u.b], va = value[u.a], vb = value[u.b];
            const size_t options = u.options.size();
            optionWeight.resize(options);
            optionValue.resize(options);
            for (size_t o = 0; o < options; o++) {
                optionWeight[o] = u.options[o].first * wa + u.options[o].second * wb;
                optionValue[o] = u.options[o].first * va + u.options[o].second * vb;
            }
            for (long long c = 0; c < width; c++) {
                long long top = -1;
                int pick = 0, count = 0;
                for (size_t o = 0; o < options; o++) {
                    const long long w = optionWeight[o];
                    if (w > c) continue;
                    const long long v = best[c - w] + optionValue[o];
                    if (v > top) {
                        top = v;
                        pick = static_cast<int>(o);
                        count = ways[c - w];
                    } else if (v == top) {
                        count = std::min(2, count + ways[c - w]);
                    }
                }
                next[c] = top;
                ch[c] = pick;
                nextWays[c] = std::min(count, 2);
            }
        }
        best.swap(next);
        ways.swap(nextWays);
    }
    if (unique != nullptr) *unique = ways[static_cast<size_t>(cap)] == 1;
    long long c = cap;
    for (int k = 0; k < m; k++) {
        const Unit& u = units[k];
        const int pick = choice[static_cast<size_t>(k) * cells + static_cast<size_t>(c)];
        if (u.b < 0) {
            counts[u.a] = pick + std::max(0, items[u.a].Lower);
            c -= pick * weight[u.a];
        } else {
            const auto [ca, cb] = u.options[static_cast<size_t>(pick)];
            counts[u.a] = ca + std::max(0, items[u.a].Lower);
            counts[u.b] = cb + std::max(0, items[u.b].Lower);
            c -= ca * weight[u.a] + cb * weight[u.b];
        }
    }
    return VoDpResult::Solved;
}
