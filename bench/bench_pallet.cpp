// Google Benchmark of the layers of one box type and of three-dimensional
// loading, on generated boxes (fixed seed) of 100 to 600 units, a third of
// them with fractional sides, on the usual pallet footprints:
// - layer/F/N/limitL: the fast layer, then the exact search with a time limit
//   of L seconds; wall time of the exact search and, as counters, boxes per
//   layer of the fast layer, of the exact one and the upper bound the search
//   aims at, whether the limit ended it, and the volume usage of a pallet of
//   1800 loaded height built from the better layer;
// - load3d/N: OptType 15 with TimeLimit 1 on boxes that may lie on either
//   side: boxes, volume usage and the winning run (1 upright, 2 along the
//   length or the width);
// - homogen/N/C: OptType 9, an order of C boxes of box N (10 kg) on unlimited
//   pallets (25 kg): pallets, boxes written, Required, missing, total weight
//   against the weight of the boxes loaded, unstable pairs;
// - mixed/spread|dense/T/P/limitL: generated orders of T box types on P
//   unlimited pallet types (spread: six heights, up to 40 boxes a type;
//   dense: two heights, so that groups hold many types, up to 200 boxes),
//   time limit L: wall time of the whole run and, as counters, pallets,
//   volume usage, boxes missing, the stability repair read from the run's
//   messages (unstable pairs met, exchanges, layers laid out again, new
//   layers a pallet took for the boxes left over, boxes no pallet took),
//   the pairs left unstable and the checker's findings (always 0).
//
//   pellom_bench_pallet [--benchmark_filter=layer/|load3d/|homogen/|mixed/]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "MixedRunLog.h"
#include "PalletChecker.h"
#include "opt/PalletSolution.h"
#include "pallet/HomogenExact.h"
#include "pallet/PalletLoading.h"
#include "pallet/RectHomogen.h"
#include "platform/Output.h"

namespace {

int Quiet(const char*, ...) { return 0; }

struct Footprint {
    const char* name;
    double XL, YL;
};
const Footprint kFootprints[] = {{"1200x800", 1200, 800}, {"1200x1000", 1200, 1000}};

struct Box {
    double XL, YL, ZL;
};

// Boxes of 100 to 600 units; every third has a fractional side.
std::vector<Box> Boxes(unsigned seed, int n) {
    std::mt19937 rng(seed);
    std::vector<Box> out;
    for (int i = 0; i < n; i++) {
        Box b{100.0 + rng() % 501, 100.0 + rng() % 501, 100.0 + rng() % 501};
        if (i % 3 == 2) b.XL += (rng() % 4 + 1) * 0.25;
        out.push_back(b);
    }
    return out;
}

void MakeProject(CurProject* p, double palXL, double palYL, const Box& box, int type, double limit, bool sides) {
    ClearProject(p);
    p->OptMode = VO_MODE_PALLET;
    p->OptType = type;
    p->Settings.TimeLimit = limit;
    VoPart pal{};
    pal.XL = palXL;
    pal.YL = palYL;
    pal.ZL = 150;
    pal.MaxHeight = 1950;
    AddBasePart(p, &pal, false);
    VoPart part{};
    part.XL = box.XL;
    part.YL = box.YL;
    part.ZL = box.ZL;
    part.TurnableX = part.TurnableY = sides ? 1 : 0;
    AddPart(p, &part, false);
}

void Layer(benchmark::State& state, Footprint f, Box box, int limit) {
    PrintFn = Quiet;
    int fast = 0, exact = 0, bound = 0;
    bool timedOut = false;
    double usage = 0;
    for (auto _ : state) {
        CurProject p;
        MakeProject(&p, f.XL, f.YL, box, VO_OPT_HOMOGEN_RECT_EXACT, limit, false);
        VoOptRectHomogen fastOpt;
        fastOpt.Optimize(&p);
        fast = fastOpt.Result.PartsPerLayer;
        ClearSolution(&p);
        VoOptHomogenExact exactOpt(limit);
        auto start = std::chrono::steady_clock::now();
        int status = exactOpt.Optimize(&p);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        exact = status == 0 ? exactOpt.Result.PartsPerLayer : -1;
        bound = exactOpt.Target;
        timedOut = exactOpt.TimedOut;
        int best = std::max(fast, exact);
        int layers = static_cast<int>(std::floor(1800 / box.ZL));
        usage = best * layers * box.XL * box.YL * box.ZL / (f.XL * 1800 * f.YL) * 100;
        FreeProject(&p);
    }
    state.counters["fast"] = fast;
    state.counters["exact"] = exact;
    state.counters["bound"] = bound;
    state.counters["timed_out"] = timedOut ? 1 : 0;
    state.counters["usage%"] = usage;
}

void Load3D(benchmark::State& state, Box box) {
    PrintFn = Quiet;
    long long boxes = 0;
    double usage = 0;
    int run = 0;
    for (auto _ : state) {
        CurProject p;
        MakeProject(&p, 1200, 800, box, VO_OPT_3D_EXACT, 1, true);
        auto start = std::chrono::steady_clock::now();
        int status = OptimizePallets(&p);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        boxes = 0;
        if (status == 0 && p.SolutionPalletCount > 0) {
            const VoSolutionPallet& pal = p.SolutionPallets[0];
            for (int l = pal.LayoutNo; l < pal.LayoutNo + pal.LayoutCount; l++)
                boxes += static_cast<long long>(p.SolutionLayouts[l].PartCount) * p.SolutionLayouts[l].LayoutCount;
            usage = pal.VolumeUsage;
        }
        run = status != 0 ? 0 : p.OptType == VO_OPT_3D_EXACT ? 2 : 1;
        FreeProject(&p);
    }
    state.counters["boxes"] = static_cast<double>(boxes);
    state.counters["usage%"] = usage;
    state.counters["run"] = run;
}

// One box type of an order of count boxes of 10 kg on unlimited pallets of
// 25 kg (OptType 9): pallets, boxes written (each counted as often as its
// layer and pallet), Required, missing, total weight and the weight of the
// boxes loaded, unstable pairs.
void Homogen(benchmark::State& state, Box box, int count) {
    PrintFn = Quiet;
    long long pallets = 0, written = 0;
    int required = 0, missing = 0, unstable = 0;
    double weight = 0, loadWeight = 0;
    for (auto _ : state) {
        CurProject p;
        MakeProject(&p, 1200, 800, box, VO_OPT_HOMOGEN_RECT, 1, false);
        p.Parts[0].Count = count;
        p.Parts[0].Weight = 10;
        p.BaseParts[0].Weight = 25;
        auto start = std::chrono::steady_clock::now();
        OptimizePallets(&p);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        pallets = written = 0;
        for (unsigned q = 0; q < p.SolutionPalletCount; q++) {
            const VoSolutionPallet& pal = p.SolutionPallets[q];
            pallets += pal.Count;
            for (int l = pal.LayoutNo; l < pal.LayoutNo + pal.LayoutCount; l++)
                written += static_cast<long long>(pal.Count) * p.SolutionLayouts[l].PartCount *
                           p.SolutionLayouts[l].LayoutCount;
        }
        required = p.Parts[0].Required;
        missing = p.MissingPartCount;
        weight = p.TotalWeight;
        loadWeight = required * 10.0 + static_cast<double>(pallets) * 25;
        unstable = UnstablePairs(&p);
        FreeProject(&p);
    }
    state.counters["pallets"] = static_cast<double>(pallets);
    state.counters["written"] = static_cast<double>(written);
    state.counters["required"] = required;
    state.counters["missing"] = missing;
    state.counters["weight"] = weight;
    state.counters["load_weight"] = loadWeight;
    state.counters["unstable"] = unstable;
}

// A mixed order: types box types of 100 to 600 x 100 to 500 on palletTypes
// unlimited pallets of the usual footprints; spread: heights from six
// values, 1 to 40 boxes each; dense: two heights (groups of many types), 1
// to 200 boxes each.
void MakeMixedOrder(CurProject* p, int types, int palletTypes, bool dense, unsigned seed, double limit) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ClearProject(p);
    p->OptMode = VO_MODE_PALLET;
    p->OptType = VO_OPT_HOMOGEN_RECT;
    p->Settings.TimeLimit = limit;
    const double footprints[][2] = {{1200, 800}, {1200, 1000}, {1000, 800}};
    for (int i = 0; i < palletTypes; i++) {
        VoPart pal{};
        pal.XL = footprints[i][0];
        pal.YL = footprints[i][1];
        pal.ZL = 150;
        pal.MaxHeight = 1800 + 100 * pick(0, 4);
        AddBasePart(p, &pal, false);
    }
    const double heights[] = {150, 200, 220, 250, 300, 400};
    for (int i = 0; i < types; i++) {
        VoPart box{};
        box.Count = dense ? pick(1, 200) : pick(1, 40);
        box.XL = 100 + 5 * pick(0, 100);
        box.YL = 100 + 5 * pick(0, 80);
        box.ZL = dense ? heights[pick(2, 3)] : heights[pick(0, 5)];
        box.Turnable = 1;
        box.Weight = 1 + i % 5;
        AddPart(p, &box, false);
    }
}

void Mixed(benchmark::State& state, int types, int palletTypes, bool dense, double limit) {
    int pallets = 0, missing = 0, violations = 0, unstable = 0;
    double usage = 0;
    MixedRunLog log;
    for (auto _ : state) {
        CurProject p;
        MakeMixedOrder(&p, types, palletTypes, dense, 1000u * static_cast<unsigned>(types) + palletTypes, limit);
        PrintFn = PrintToStdout;
        std::string text;
        auto start = std::chrono::steady_clock::now();
        {
            StdoutCapture capture;
            OptimizePallets(&p);
            text = capture.Stop();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        PrintFn = Quiet;
        log = ReadMixedRunLog(WinningRunLog(text));
        pallets = 0;
        for (unsigned q = 0; q < p.SolutionPalletCount; q++) pallets += p.SolutionPallets[q].Count;
        usage = p.VolumeUsage;
        missing = p.MissingPartCount;
        unstable = UnstablePairs(&p);
        violations = static_cast<int>(CheckPalletSolution(&p).size());
        FreeProject(&p);
    }
    state.counters["pallets"] = pallets;
    state.counters["usage%"] = usage;
    state.counters["missing"] = missing;
    state.counters["stab_err"] = log.StabErrors;
    state.counters["exchanged"] = log.Exchanges;
    state.counters["relaid"] = log.Relays;
    state.counters["placed"] = log.Placed;
    state.counters["new_pallets"] = log.NewPallets;
    state.counters["dropped"] = static_cast<double>(log.DroppedBoxes());
    state.counters["unstable"] = unstable;
    state.counters["violations"] = violations;
}

[[maybe_unused]] const bool kRegistered = [] {
    const std::vector<Box> boxes = Boxes(41, 24);
    for (const Footprint& f : kFootprints)
        for (size_t i = 0; i < boxes.size(); i++)
            for (int limit : {1, 3})
                benchmark::RegisterBenchmark(
                    ("layer/" + std::string(f.name) + "/" + std::to_string(i) + "/limit" + std::to_string(limit))
                        .c_str(),
                    Layer, f, boxes[i], limit)
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
    for (size_t i = 0; i < boxes.size(); i++)
        benchmark::RegisterBenchmark(("load3d/" + std::to_string(i)).c_str(), Load3D, boxes[i])
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (size_t i = 0; i < boxes.size(); i++) {
        const int count = 1 + static_cast<int>(i * 37 % 200);
        benchmark::RegisterBenchmark(("homogen/" + std::to_string(i) + "/" + std::to_string(count)).c_str(), Homogen,
                                     boxes[i], count)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (bool dense : {false, true})
        for (int limit : {1, 5})
            for (int types : {2, 5, 10, 20, 50})
                for (int palletTypes = 1; palletTypes <= 3; palletTypes++)
                    benchmark::RegisterBenchmark(
                        (std::string("mixed/") + (dense ? "dense/" : "spread/") + std::to_string(types) + "/" +
                         std::to_string(palletTypes) + "/limit" + std::to_string(limit))
                            .c_str(),
                        Mixed, types, palletTypes, dense, limit)
                        ->Iterations(1)
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
