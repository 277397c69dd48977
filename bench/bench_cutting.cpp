// Google Benchmark of the stripe heuristic on generated panel and bar
// projects of growing size. Each run reports its wall time and, as counters,
// the base parts cut (stock), the area lower bound of the base parts needed
// (bound), the usage figure and the parts not produced.
//
//   pellom_bench [--benchmark_filter=panels|bars|...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "ProjectGenerator.h"
#include "project/RunState.h"
#include "opt/OptDispatch.h"
#include "opt/VoOpt.h"

namespace {

// The missing-parts report prints through PrintFn: kept quiet.
int Quiet(const char*, ...) { return 0; }

void StripeRun(benchmark::State& state, bool bars, int types) {
    PrintFn = Quiet;
    GeneratedProjectSpec spec;
    spec.Seed = 1000 + static_cast<unsigned>(types);
    spec.PartTypes = types;
    spec.Bars = bars;
    spec.MaxCount = 10;
    long long layouts = 0, bound = 0;
    double usage = 0;
    int missing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CurProject p;
        GenerateProject(&p, spec);
        const double partArea = OrderedPartArea(&p);
        const VoPart& stock = p.BaseParts[0];  // one stock size
        const double stockArea = stock.YL > 0 ? stock.XL * stock.YL : stock.XL;
        state.ResumeTiming();
        RunStripeOptimizer(&p);
        state.PauseTiming();
        layouts = LayoutsUsed(&p);
        usage = p.Usage;
        // No solution needs fewer base parts than their area asks for.
        bound = static_cast<long long>(std::ceil(partArea / stockArea - 1e-9));
        missing = p.MissingPartCount;
        FreeProject(&p);
        state.ResumeTiming();
    }
    state.counters["stock"] = static_cast<double>(layouts);
    state.counters["bound"] = static_cast<double>(bound);
    state.counters["usage%"] = usage;
    state.counters["missing"] = missing;
}

const int kSizes[] = {10, 25, 50, 100, 200, 500};

[[maybe_unused]] const bool kRegistered = [] {
    for (int bars = 0; bars < 2; bars++)
        for (int types : kSizes) {
            std::string name = std::string(bars ? "bars" : "panels") + "/" + std::to_string(types);
            benchmark::RegisterBenchmark(name.c_str(), StripeRun, bars != 0, types)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
