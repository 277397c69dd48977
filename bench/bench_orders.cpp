// The built-in cutting cases run with chosen algorithms, one line each:
// panels (or bars) cut, parts missing, usage, seconds, the verdict and the
// solution checker's findings.
//
//   pellom_bench_orders [-a 7,8,12] [-c NAME]... [-l 1] [-v 1]
// Without -a each case runs with 7, 8 and 12 (bar cases 13 for 12); a case
// with its own algorithm runs that one whatever it is given, and its line
// shows it. -c picks cases by name (several allowed); -l 1 lists each
// layout with its count, usage and pieces; -v 1 prints the optimizers'
// verbose trace. The cases write their output files into a scratch
// directory that is removed at the end. The exit status is the number of
// failed verdicts (at most 100).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "SolutionChecker.h"
#include "platform/Output.h"
#include "project/RunState.h"
#include "render/TestReport.h"
#include "selftest/TestFrame.h"

namespace {

int Quiet(const char*, ...) { return 0; }

bool listLayouts = false;
int failed = 0;

// Prints the line of one run (and its layouts) while the project is still
// there; the algorithm is the one the project ran with.
void PrintRun(const char* caseName, const CurProject* p, bool passed, double seconds) {
    const std::vector<std::string> faults = CheckSolution(p);
    std::printf("%-26s %4d %7d %5d %7.2f %8.3f %-7s %s\n", caseName, p->OptType, UsedPanelCount(p), p->MissingPartCount,
                TestUsagePercent(p), seconds, passed ? "OK" : "FAILED", faults.empty() ? "sound" : faults[0].c_str());
    if (!passed) failed++;
    for (unsigned li = 0; listLayouts && li < p->SolutionLayoutCount; li++) {
        const VoSolutionLayout& l = p->SolutionLayouts[li];
        std::printf("    layout %u: %d x base %d, usage %.2f:", li, l.LayoutCount, l.BasePartNo, l.Usage);
        std::vector<int> pieces(p->PartCount, 0);
        for (int k = 0; k < l.PartCount; k++) {
            const VoSolutionPart& s = p->SolutionParts[l.PartNo + k];
            if (s.Type == VO_SP_PART && s.PartIndex >= 0) pieces[s.PartIndex]++;
        }
        for (unsigned k = 0; k < p->PartCount; k++)
            if (pieces[k]) std::printf(" %d x %gx%g", pieces[k], p->Parts[k].XL, p->Parts[k].YL);
        std::printf("\n");
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> algos;
    std::vector<std::string> names;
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
            listLayouts = std::atoi(argv[i + 1]) != 0;
        } else if (std::strcmp(argv[i], "-v") == 0) {
            verbose = std::atoi(argv[i + 1]) != 0;
        }
    }
    if (algos.empty()) algos = {VO_OPT_STRIPE, VO_OPT_BUB, VO_OPT_BEST};

    ScratchDir dir("bench-orders");
    if (!dir.Made() || dir.Path().size() >= sizeof(TestDir)) {
        std::fprintf(stderr, "pellom_bench_orders: could not make a scratch directory for the case outputs\n");
        return 100;
    }
    VO_COPY(TestDir, dir.Path().c_str());
    PrintFn = Quiet;
    if (verbose) {
        PrintFn = std::printf;
        UseVerbose = true;
    }
    CaseObserver = PrintRun;

    std::printf("%-26s %4s %7s %5s %7s %8s %-6s %s\n", "case", "algo", "panels", "miss", "usage%", "seconds", "verdict",
                "checker");
    int n = 0;
    const TestCaseEntry* cases = AllCuttingCases(&n);
    for (int i = 0; i < n; i++) {
        bool wanted = names.empty();
        for (const std::string& name : names) wanted = wanted || name == cases[i].Name;
        if (!wanted) continue;
        for (int algo : algos) cases[i].Run(nullptr, cases[i].Bars && algo == VO_OPT_BEST ? VO_OPT_BAR : algo);
    }
    CaseObserver = nullptr;
    return failed < 100 ? failed : 100;
}
