// The recorded regression orders run with chosen algorithms, one line each:
// panels (or bars) cut, parts missing, usage, seconds, the verdict and the
// solution checker's findings.
//
//   pellom_bench_orders [-a 7,8,12] [-c NAME]... [-l 1] [-v 1]
// Without -a each order runs with 7, 8 and 12 (bar orders 13 for 12); -c
// picks orders by name (several allowed); -l 1 lists each layout with its
// count, usage and pieces; -v 1 prints the optimizers' verbose trace. The
// exit status is the number of failed verdicts (at most 100).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RegressionOrders.h"
#include "SolutionChecker.h"
#include "app/RunProject.h"
#include "project/RunState.h"

namespace {

int Quiet(const char*, ...) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> algos;
    std::vector<std::string> names;
    bool layouts = false;
    bool verbose = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "-a") == 0) {
            for (const char* s = argv[i + 1]; *s;) {
                algos.push_back(std::atoi(s));
                while (*s && *s != ',') s++;
                if (*s == ',') s++;
            }
        } else if (std::strcmp(argv[i], "-c") == 0) {
            names.push_back(argv[i + 1]);
        } else if (std::strcmp(argv[i], "-l") == 0) {
            layouts = std::atoi(argv[i + 1]) != 0;
        } else if (std::strcmp(argv[i], "-v") == 0) {
            verbose = std::atoi(argv[i + 1]) != 0;
        }
    }
    if (algos.empty()) algos = {7, 8, 12};
    PrintFn = Quiet;
    std::printf("%-26s %4s %7s %5s %7s %8s %-6s %s\n", "case", "algo", "panels", "miss", "usage%", "seconds", "verdict",
                "checker");
    int failed = 0;
    if (verbose) {
        PrintFn = std::printf;
        UseVerbose = true;
    }
    for (const RegressionOrder& order : RegressionOrders()) {
        bool wanted = names.empty();
        for (const std::string& n : names) wanted = wanted || n == order.Name;
        if (!wanted) continue;
        for (int algo : algos) {
            const int used = order.Bars && algo == 12 ? 13 : algo;
            CurProject p;
            BuildRegressionOrder(order, used, &p);
            // The output writers stay quiet: no file names are set.
            const auto start = std::chrono::steady_clock::now();
            RunProject(&p);
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const OrderResult r = JudgeRegressionOrder(order, &p);
            const std::vector<std::string> faults = CheckSolution(&p);
            std::printf("%-26s %4d %7lld %5d %7.2f %8.3f %-7s %s\n", order.Name, p.OptType, r.Panels, r.Missing,
                        r.Usage, secs, r.Passed ? "OK" : "FAILED", faults.empty() ? "sound" : faults[0].c_str());
            std::fflush(stdout);
            if (!r.Passed) failed++;
            for (unsigned li = 0; layouts && li < p.SolutionLayoutCount; li++) {
                const VoSolutionLayout& l = p.SolutionLayouts[li];
                std::printf("    layout %u: %d x base %d, usage %.2f:", li, l.LayoutCount, l.BasePartNo, l.Usage);
                std::vector<int> pieces(p.PartCount, 0);
                for (int k = 0; k < l.PartCount; k++) {
                    const VoSolutionPart& s = p.SolutionParts[l.PartNo + k];
                    if (s.Type == VO_SP_PART && s.PartIndex >= 0) pieces[s.PartIndex]++;
                }
                for (unsigned k = 0; k < p.PartCount; k++)
                    if (pieces[k]) std::printf(" %d x %gx%g", pieces[k], p.Parts[k].XL, p.Parts[k].YL);
                std::printf("\n");
            }
            FreeProject(&p);
        }
    }
    return failed < 100 ? failed : 100;
}
