// Google Benchmark of the stripe heuristic on generated panel and bar
// projects of growing size, and on bar orders whose lengths are all whole
// steps of 50 or 10 mm (steps50/N, steps10/N). Each run reports its wall time
// and, as counters, the base parts cut (stock), the area lower bound of the
// base parts needed (bound), the usage figure, the parts not produced, and
// the one-row programs solved by the dynamic program (dp) and by GLPK (glpk),
// and the GLPK programs stopped by their time limit (stopped). best/panels/N
// and best/bars/N run the same projects through the default algorithm (both
// cutters, the better result kept; no program counts).
//
//   pellom_bench [--benchmark_filter=panels|bars|steps|best...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "ProjectGenerator.h"
#include "opt/OptDispatch.h"
#include "opt/StripeHeuristic.h"
#include "opt/VoOpt.h"
#include "project/RunState.h"

namespace {

// The missing-parts report prints through PrintFn: kept quiet.
int Quiet(const char*, ...) { return 0; }

// A bar order of n lengths 500, 500 + step, ... on bars of 6000, kerf 4,
// counts 1 to 10.
void StepOrder(CurProject* p, int n, double step) {
    ClearProject(p);
    p->OptMode = VO_MODE_CUT;
    p->OptType = VO_OPT_STRIPE;
    p->Settings.SawLimits.SawWidth = 4;
    AddBasePartValues(p, 0, 6000, 0, 0, "");
    for (int i = 0; i < n; i++) AddPartValues(p, 1 + (i * 7) % 10, 500 + step * i, 0, 0, 0, "");
}

// step 0: a generated project, else the step order; best: the default
// algorithm instead of the stripe heuristic alone.
void StripeRun(benchmark::State& state, bool bars, int types, double step, bool best) {
    PrintFn = Quiet;
    GeneratedProjectSpec spec;
    spec.Seed = 1000 + static_cast<unsigned>(types);
    spec.PartTypes = types;
    spec.Bars = bars;
    spec.MaxCount = 10;
    long long layouts = 0, bound = 0;
    double usage = 0;
    int missing = 0;
    VoProgramStats programs;
    for (auto _ : state) {
        state.PauseTiming();
        CurProject p;
        if (step > 0)
            StepOrder(&p, types, step);
        else
            GenerateProject(&p, spec);
        const double partArea = OrderedPartArea(&p);
        const VoPart& stock = p.BaseParts[0];  // one stock size
        const double stockArea = stock.YL > 0 ? stock.XL * stock.YL : stock.XL;
        state.ResumeTiming();
        if (best) {
            p.OptType = bars ? VO_OPT_BAR : VO_OPT_BEST;
            RunBestCut(&p);
            state.PauseTiming();
        } else {
            VoOptHeuristic opt;
            RunOptimizer(&opt, &p);
            state.PauseTiming();
            programs = opt.ProgramCounts;
        }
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
    state.counters["dp"] = static_cast<double>(programs.DynamicProgram);
    state.counters["glpk"] = static_cast<double>(programs.Glpk);
    state.counters["stopped"] = static_cast<double>(programs.GlpkStopped);
}

const int kSizes[] = {10, 25, 50, 100, 200, 500, 1000};

[[maybe_unused]] const bool kRegistered = [] {
    for (int bars = 0; bars < 2; bars++)
        for (int types : kSizes) {
            std::string name = std::string(bars ? "bars" : "panels") + "/" + std::to_string(types);
            benchmark::RegisterBenchmark(name.c_str(), StripeRun, bars != 0, types, 0.0, false)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    for (auto [bars, types] : {std::pair{false, 100}, std::pair{false, 200}, std::pair{false, 500},
                               std::pair{false, 1000}, std::pair{true, 500}, std::pair{true, 1000}}) {
        std::string name = std::string("best/") + (bars ? "bars" : "panels") + "/" + std::to_string(types);
        benchmark::RegisterBenchmark(name.c_str(), StripeRun, bars, types, 0.0, true)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (auto [step, types] : {std::pair{50, 25}, std::pair{10, 100}}) {
        std::string name = "steps" + std::to_string(step) + "/" + std::to_string(types);
        benchmark::RegisterBenchmark(name.c_str(), StripeRun, true, types, static_cast<double>(step), false)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
