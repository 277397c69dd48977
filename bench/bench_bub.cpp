// Google Benchmark of the guillotine cutter beside the stripe heuristic and
// the best-of-both driver on generated panel and bar projects: wall time and,
// as counters, base parts cut, usage, missing parts, for the guillotine
// cutter the nodes it made per second and the searches its time limit ended,
// for the best-of-both driver the algorithm it kept; then the guillotine
// cutter with time limits of 1 and 5 seconds and deeper cut levels, to show
// what more search time buys.
//
//   pellom_bench_bub [--benchmark_filter=side/|depth/|...]
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "ProjectGenerator.h"
#include "project/RunState.h"
#include "opt/BranchAndBound.h"
#include "opt/OptDispatch.h"
#include "opt/VoOpt.h"

namespace {

// The run frame prints its missing-parts report to standard output; the
// tables go to standard error.
int Quiet(const char*, ...) { return 0; }

enum Runner { kStripe, kBub, kBest };
const char* const kNames[] = {"stripe", "bub", "best"};

struct Row {
    double seconds = 0;
    long long layouts = 0;
    double usage = 0;
    int missing = 0;
    long nodes = 0;
    long limitHits = 0;  // guillotine searches ended by the time limit
    int used = 0;        // algorithm kept by the best-of-both driver
};

Row RunOnce(const GeneratedProjectSpec& spec, Runner runner, double timeLimit, int maxCutDepth) {
    CurProject p;
    GenerateProject(&p, spec);
    p.Settings.TimeLimit = timeLimit;
    if (maxCutDepth > 0) p.Settings.MaxCutDepth = maxCutDepth;
    p.OptType = runner == kBest ? (spec.Bars ? VO_OPT_BAR : VO_OPT_BEST) : runner == kBub ? VO_OPT_BUB : VO_OPT_STRIPE;
    Row r;
    auto start = std::chrono::steady_clock::now();
    if (runner == kStripe) {
        RunStripeOptimizer(&p);
    } else if (runner == kBub) {
        VoBranchAndBoundOpt cutter;
        RunOptimizer(&cutter, &p);
        r.nodes = cutter.Pool().Made();
        r.limitHits = cutter.TimeLimitHits;
    } else {
        RunBestCut(&p);
        r.used = p.UsedOptType;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.layouts = LayoutsUsed(&p);
    r.usage = p.Usage;
    r.missing = p.MissingPartCount;
    FreeProject(&p);
    return r;
}

GeneratedProjectSpec Spec(int types, bool bars) {
    GeneratedProjectSpec spec;
    spec.Seed = 2000 + static_cast<unsigned>(types) + (bars ? 1 : 0);
    spec.PartTypes = types;
    spec.Bars = bars;
    spec.MaxCount = 10;
    return spec;
}

void Report(benchmark::State& state, const GeneratedProjectSpec& spec, Runner runner, double limit, int depth) {
    PrintFn = Quiet;
    Row r;
    for (auto _ : state) {
        r = RunOnce(spec, runner, limit, depth);
        state.SetIterationTime(r.seconds);
    }
    state.counters["layouts"] = static_cast<double>(r.layouts);
    state.counters["usage%"] = r.usage;
    state.counters["missing"] = r.missing;
    if (runner == kBub) {
        state.counters["nodes/s"] = r.seconds > 0 ? r.nodes / r.seconds : 0.0;
        state.counters["limit_hits"] = static_cast<double>(r.limitHits);
    }
    if (runner == kBest) state.counters["kept"] = r.used;
}

const int kSizes[] = {10, 25, 50, 100, 200};

void Register(const std::string& name, const GeneratedProjectSpec& spec, Runner runner, double limit, int depth) {
    benchmark::RegisterBenchmark(name.c_str(), Report, spec, runner, limit, depth)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool kRegistered = [] {
    // Side by side: TimeLimit 5, MaxCutDepth 3.
    for (int bars = 0; bars < 2; bars++)
        for (int types : kSizes)
            for (Runner runner : {kStripe, kBub, kBest})
                Register(
                    std::string("side/") + (bars ? "bars/" : "panels/") + std::to_string(types) + "/" + kNames[runner],
                    Spec(types, bars != 0), runner, 5, 0);
    // The guillotine cutter with more time and deeper cuts, on panels.
    for (int types : kSizes)
        for (int depth : {3, 6, 12, 40}) {
            if (depth == 40 && types > 50) continue;  // minutes
            for (double limit : {1.0, 5.0})
                Register("depth/" + std::to_string(types) + "/limit" + std::to_string(static_cast<int>(limit)) +
                             "/depth" + std::to_string(depth),
                         Spec(types, false), kBub, limit, depth);
        }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
