// Runs every built-in cutting case with every algorithm it is meant for and
// holds each run to its expectation: passes its verdict, or fails with
// today's figures exactly. A pinned run whose panels, missing parts or usage
// change either way, or that now passes, fails here ("update the table"). Every run must also end with
// status 0, pass the solution checker and end well before a time limit could
// decide it. bench/bench_orders.cpp prints the figures of the same runs.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ReaderCheck.h"
#include "RecordPrint.h"
#include "ScratchDir.h"
#include "SolutionChecker.h"
#include "app/Globals.h"
#include "project/RunState.h"
#include "render/TestReport.h"
#include "selftest/SelfTest.h"

namespace {

// A run that does not pass today, with today's figures: panels cut, parts
// missing and the usage in percent (to 0.01).
struct Pinned {
    const char* Case;
    int Algorithm;
    int Panels;
    int Missing;
    double Usage;
    const char* Reason;
};

// Every run not listed here must pass its verdict.
const Pinned kPinned[] = {
    // Their data cannot pass whatever the cutter does.
    {"TestCompressedParts5", 7, 275, 0, 83.03, "the parts' area alone needs 228 panels, limit 2"},
    {"TestCompressedParts5", 8, 267, 0, 85.51, "the parts' area alone needs 228 panels, limit 2"},
    {"TestCompressedParts5", 12, 267, 0, 85.51, "the parts' area alone needs 228 panels, limit 2"},
    {"TestOneLayoutPCB12long", 7, 18, 0, 74.18, "the parts' area alone needs 13.4 panels, limit 11"},
    {"TestOneLayoutPCB12long", 8, 16, 0, 83.45, "the parts' area alone needs 13.4 panels, limit 11"},
    {"TestOneLayoutPCB12long", 12, 16, 0, 83.45, "the parts' area alone needs 13.4 panels, limit 11"},
    {"TestOneLayoutAutoDecrease", 7, 15, 0, 67.83, "no cutter drops parts; 11 missing on 4 panels expected"},
    {"TestOneLayoutAutoDecrease", 8, 15, 0, 67.83, "no cutter drops parts; 11 missing on 4 panels expected"},
    {"TestOneLayoutAutoDecrease", 12, 15, 0, 67.83, "no cutter drops parts; 11 missing on 4 panels expected"},
    // Below the best known solution with every algorithm.
    {"TestLengthOpt2", 13, 320, 0, 93.13, "best known 317 bars"},
    {"TestK4", 7, 128, 0, 84.71, "best known 125 panels"},
    {"TestK4", 8, 128, 0, 84.71, "best known 125 panels"},
    {"TestK4", 12, 128, 0, 84.71, "best known 125 panels"},
    {"TestK3", 7, 49, 0, 73.15, "best known 42 panels"},
    {"TestK3", 8, 48, 0, 74.67, "best known 42 panels"},
    {"TestK3", 12, 48, 0, 74.67, "best known 42 panels"},
    {"TestLk1", 7, 19, 0, 94.39, "best known usage 96.37"},
    {"TestLk1", 8, 19, 0, 92.26, "best known usage 96.37"},
    {"TestLk1", 12, 19, 0, 94.39, "best known usage 96.37"},
    // The stripe heuristic alone.
    {"TestCompressedParts3", 7, 7, 0, 59.64, "stripe heuristic: limit 6 panels"},
    {"TestOneLayoutPCB9", 7, 11, 0, 55.31, "stripe heuristic: limit 9 panels"},
    {"TestSingleTurn", 7, 50, 0, 66.67, "stripe heuristic: limit 34 panels"},
    {"TestK1", 7, 66, 0, 89.02, "stripe heuristic: limit 64 panels"},
    {"TestK2", 7, 227, 0, 85.87, "stripe heuristic: limit 214 panels"},
    {"TestStripeTurn", 7, 5, 0, 66.7, "stripe heuristic: limit 4 panels"},
    // Branch and bound alone.
    {"TestBK1", 8, 1, 1, 78.69, "branch and bound leaves one part out"},
};

struct CaseRun {
    const TestCaseEntry* Entry;
    int Algorithm;
};

// Names the run in gtest's messages.
void PrintTo(const CaseRun& run, std::ostream* os) { *os << run.Entry->Name << " with " << run.Algorithm; }

// Runs that need long (seconds under the sanitizers): they go to the suite
// RegressionSlow, which CTest labels "regression-slow". None does today.
const char* const kSlow[] = {""};

bool IsSlow(const CaseRun& run) {
    std::string name = std::string(run.Entry->Name) + "_" + std::to_string(run.Algorithm);
    for (const char* s : kSlow)
        if (name == s) return true;
    return false;
}

std::vector<CaseRun> AllRuns(bool slow) {
    std::vector<CaseRun> runs;
    int n = 0;
    const TestCaseEntry* cases = AllCuttingCases(&n);
    for (int i = 0; i < n; i++) {
        if (cases[i].Bars)
            runs.push_back({&cases[i], VO_OPT_BAR});
        else if (cases[i].FixedType)
            runs.push_back({&cases[i], VO_OPT_BEST});
        else
            for (int a : {VO_OPT_STRIPE, VO_OPT_BUB, VO_OPT_BEST}) runs.push_back({&cases[i], a});
    }
    std::vector<CaseRun> kept;
    for (const CaseRun& r : runs)
        if (IsSlow(r) == slow) kept.push_back(r);
    return kept;
}

// What the observer saw of the one run.
struct Seen {
    bool Called = false;
    int Status = 0;
    int Panels = 0;
    int Missing = 0;
    double Usage = 0;
    double Seconds = 0;
    double TimeLimit = 0;
    std::string Violations;
};
Seen seen;
std::string& printed = RecordedText();

void Observe(const char*, const CurProject* project, bool, double seconds) {
    seen.Called = true;
    seen.Status = project->Status;
    seen.Panels = UsedPanelCount(project);
    seen.Missing = project->MissingPartCount;
    seen.Usage = TestUsagePercent(project);
    seen.Seconds = seconds;
    seen.TimeLimit = project->Settings.TimeLimit;
    seen.Violations = JoinViolations(CheckSolution(project));
}

class CuttingCase : public ::testing::TestWithParam<CaseRun> {
  protected:
    void SetUp() override {
        PrintFn = RecordPrint;
        printed.clear();
        seen = Seen{};
        CaseObserver = Observe;
        ASSERT_TRUE(dir.Made());
        VO_COPY(TestDir, dir.Path().c_str());
    }
    void TearDown() override {
        CaseObserver = nullptr;
        PrintFn = std::printf;
    }
    ScratchDir dir{"cases"};
};

const Pinned* PinnedFor(const CaseRun& run) {
    for (const Pinned& e : kPinned)
        if (std::strcmp(e.Case, run.Entry->Name) == 0 && e.Algorithm == run.Algorithm) return &e;
    return nullptr;
}

TEST_P(CuttingCase, MeetsItsExpectation) {
    const CaseRun& run = GetParam();
    bool passed = run.Entry->Run(nullptr, run.Algorithm);
    ASSERT_TRUE(seen.Called);
    SCOPED_TRACE(printed.substr(printed.rfind("Testing:") == std::string::npos ? 0 : printed.rfind("Testing:")));
    EXPECT_EQ(seen.Violations, "");
    // The project it wrote reads back without a word from the reader.
    int files = 0;
    EXPECT_EQ(ReaderMessagesInDir(dir.Path(), &files), "");
    EXPECT_GE(files, 1);
    double limit = seen.TimeLimit > 0 ? seen.TimeLimit : 5;
    EXPECT_LT(seen.Seconds, limit) << "the run came near its time limit: its result depends on the machine";

    std::ostringstream figures;
    figures << seen.Panels << " panels, " << seen.Missing << " missing, usage " << seen.Usage << ", status "
            << seen.Status;
    // A usage verdict does not look at the status: every run must end well.
    EXPECT_EQ(seen.Status, 0) << figures.str();
    const Pinned* pinned = PinnedFor(run);
    if (pinned == nullptr) {
        EXPECT_TRUE(passed) << "fails its verdict: " << figures.str();
        return;
    }
    ASSERT_FALSE(passed) << "now passes its verdict: update the table (" << pinned->Reason << ")";
    // Better or worse, a changed figure is news: the table must say it.
    const std::string update = "update the table (" + std::string(pinned->Reason) + "): " + figures.str();
    EXPECT_EQ(seen.Panels, pinned->Panels) << "panels differ from the pin: " << update;
    EXPECT_EQ(seen.Missing, pinned->Missing) << "missing parts differ from the pin: " << update;
    EXPECT_NEAR(seen.Usage, pinned->Usage, 0.005) << "usage differs from the pin: " << update;
}

std::string RunName(const ::testing::TestParamInfo<CaseRun>& info) {
    return std::string(info.param.Entry->Name) + "_" + std::to_string(info.param.Algorithm);
}

INSTANTIATE_TEST_SUITE_P(Regression, CuttingCase, ::testing::ValuesIn(AllRuns(false)), RunName);
INSTANTIATE_TEST_SUITE_P(RegressionSlow, CuttingCase, ::testing::ValuesIn(AllRuns(true)), RunName);

}  // namespace
