// Times the stripe heuristic on generated panel and bar projects of growing
// size and prints wall time, layouts used and usage against the area lower
// bound as a table.
//
//   pellom_bench [max-part-types [panels|bars]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ProjectGenerator.h"
#include "app/Globals.h"
#include "opt/OptDispatch.h"
#include "opt/VoOpt.h"

namespace {

// The missing-parts report prints to standard output; the table goes to
// standard error so that it stays readable.
int Quiet(const char*, ...) { return 0; }

struct Row {
    double seconds;
    long long layouts;
    double usage;
    double bound;  // lower bound of the stock area used, as percent of it
    int missing;
};

Row RunOnce(const GeneratedProjectSpec& spec) {
    CurProject p;
    GenerateProject(&p, spec);
    const double partArea = OrderedPartArea(&p);
    auto start = std::chrono::steady_clock::now();
    RunStripeOptimizer(&p);
    Row r{};
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.layouts = LayoutsUsed(&p);
    r.usage = p.Usage;
    // Stock area used, against the smallest possible: the ordered parts' area.
    r.bound = p.BasePartArea > 0 ? 100.0 * partArea / p.BasePartArea : 0;
    r.missing = p.MissingPartCount;
    FreeProject(&p);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int maxTypes = argc > 1 ? std::atoi(argv[1]) : 500;
    const char* only = argc > 2 ? argv[2] : "";
    PrintFn = Quiet;
    const int sizes[] = {10, 25, 50, 100, 200, 500};
    std::fprintf(stderr, "%-6s %6s %10s %9s %9s %12s %8s\n", "kind", "types", "seconds", "layouts", "usage%",
                 "parts/stock%", "missing");
    for (int bars = 0; bars < 2; bars++) {
        if ((std::strcmp(only, "panels") == 0 && bars) || (std::strcmp(only, "bars") == 0 && !bars)) continue;
        for (int types : sizes) {
            if (types > maxTypes) continue;
            GeneratedProjectSpec spec;
            spec.Seed = 1000 + types;
            spec.PartTypes = types;
            spec.Bars = bars;
            spec.MaxCount = 10;
            Row r = RunOnce(spec);
            std::fprintf(stderr, "%-6s %6d %10.3f %9lld %9.2f %12.2f %8d\n", bars ? "bars" : "panels", types,
                         r.seconds, r.layouts, r.usage, r.bound, r.missing);
        }
    }
    return 0;
}
