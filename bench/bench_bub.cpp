// The guillotine cutter beside the stripe heuristic and the best-of-both
// driver on generated panel and bar projects: wall time, base parts cut,
// usage, missing parts, and for the guillotine cutter the nodes it made per
// second; then the guillotine cutter with time limits of 1 and 5 seconds and
// deeper cut levels, to show what more search time buys (the last column
// counts the searches that the time limit ended).
//
//   pellom_bench_bub [max-part-types]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ProjectGenerator.h"
#include "app/Globals.h"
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
    int used = 0;  // algorithm kept by the best-of-both driver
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

}  // namespace

int main(int argc, char** argv) {
    int maxTypes = argc > 1 ? std::atoi(argv[1]) : 100;
    PrintFn = Quiet;
    const int sizes[] = {10, 25, 50, 100, 200};

    std::fprintf(stderr, "Side by side (TimeLimit 5, MaxCutDepth 3)\n");
    std::fprintf(stderr, "%-6s %5s %-6s %9s %8s %7s %7s %12s %4s\n", "kind", "types", "algo", "seconds", "layouts",
                 "usage%", "missing", "nodes/s", "kept");
    for (int bars = 0; bars < 2; bars++) {
        for (int types : sizes) {
            if (types > maxTypes) continue;
            for (Runner runner : {kStripe, kBub, kBest}) {
                Row r = RunOnce(Spec(types, bars), runner, 5, 0);
                char rate[32] = "";
                if (r.nodes > 0 && r.seconds > 0) std::snprintf(rate, sizeof rate, "%.0f", r.nodes / r.seconds);
                char kept[8] = "";
                if (r.used) std::snprintf(kept, sizeof kept, "%d", r.used);
                std::fprintf(stderr, "%-6s %5d %-6s %9.3f %8lld %7.2f %7d %12s %4s\n", bars ? "bars" : "panels", types,
                             kNames[runner], r.seconds, r.layouts, r.usage, r.missing, rate, kept);
            }
        }
    }

    std::fprintf(stderr, "\nGuillotine cutter, more time and deeper cuts (panels)\n");
    std::fprintf(stderr, "%5s %5s %5s %9s %8s %7s %12s %6s\n", "types", "limit", "depth", "seconds", "layouts",
                 "usage%", "nodes/s", "limit");
    for (int types : sizes) {
        if (types > maxTypes) continue;
        for (int depth : {3, 6, 12, 40}) {
            if (depth == 40 && types > 50) continue;  // minutes
            for (double limit : {1.0, 5.0}) {
                Row r = RunOnce(Spec(types, false), kBub, limit, depth);
                std::fprintf(stderr, "%5d %5.0f %5d %9.3f %8lld %7.2f %12.0f %6ld\n", types, limit, depth, r.seconds,
                             r.layouts, r.usage, r.seconds > 0 ? r.nodes / r.seconds : 0.0, r.limitHits);
            }
        }
    }
    return 0;
}
