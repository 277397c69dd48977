// Times the stripe heuristic on generated panel and bar projects of growing
// size and prints wall time, layouts used and usage against the area lower
// bound as a table.
//
//   pellom_bench [max-part-types [panels|bars]]
#include <chrono>
#include <cmath>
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
    long long layouts;  // base parts cut
    long long bound;    // area lower bound of the base parts needed
    double usage;
    int missing;
};

Row RunOnce(const GeneratedProjectSpec& spec) {
    CurProject p;
    GenerateProject(&p, spec);
    const double partArea = OrderedPartArea(&p);
    const VoPart& stock = p.BaseParts[0];  // one stock size
    const double stockArea = stock.YL > 0 ? stock.XL * stock.YL : stock.XL;
    auto start = std::chrono::steady_clock::now();
    RunStripeOptimizer(&p);
    Row r{};
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.layouts = LayoutsUsed(&p);
    r.usage = p.Usage;
    // No solution needs fewer base parts than their area asks for.
    r.bound = static_cast<long long>(std::ceil(partArea / stockArea - 1e-9));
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
    std::fprintf(stderr, "%-6s %6s %10s %9s %11s %8s %8s\n", "kind", "types", "seconds", "stock", "area bound",
                 "usage%", "missing");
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
            std::fprintf(stderr, "%-6s %6d %10.3f %9lld %11lld %8.2f %8d\n", bars ? "bars" : "panels", types,
                         r.seconds, r.layouts, r.bound, r.usage, r.missing);
        }
    }
    return 0;
}
