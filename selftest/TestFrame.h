// The common frame of a built-in cutting test case: the project built in
// memory, the run, the verdict, the report row and the output files.
#pragma once

#include <cstdio>
#include <initializer_list>

#include "project/Project.h"
#include "project/RunState.h"

// A test case: the open report (or none) and the algorithm it runs with;
// true when it passed.
using TestCase = bool (*)(FILE* report, int algorithm);

// CaseObserver (project/RunState.h) sees every case after its verdict.

// Passed when the run ended with Status 0, left layouts when parts were
// ordered, leaves exactly `missing` ordered parts unproduced and cuts at
// most `limit` panels (the sum of the layout counts). With why given, a
// failure is described there with its figures.
bool PanelCountVerdict(const CurProject* project, int missing, int limit, char* why = nullptr, size_t whySize = 0);
// Passed when the usage in percent (two decimals, half up) is not below
// expected; with complete, a missing part fails it first.
bool UsageVerdict(const CurProject* project, double expected, bool complete, char* why = nullptr, size_t whySize = 0);
// Panels cut by the solution: the sum of the layout counts.
int UsedPanelCount(const CurProject* project);

// Appends one zeroed entry to a project array by the growth rule, with
// SortIndex, ID and No set to its position; the new entry.
VoPart* AppendTestEntry(VoPart** array, unsigned* count, unsigned* size);

// One entry of a case table: quantity and sizes.
struct TestEntry {
    int Count;
    double XL;
    double YL;
};

// The frame of one case. The constructor prints "Testing:", clears the
// project and sets mode, algorithm and name; the case then sets its
// settings and appends its entries; Finish runs, judges, reports and writes
// the outputs into TestDir.
class TestCaseRun {
  public:
    struct Options {
        bool SetName = true;      // the case name goes into ProjectName
        bool PdfInName = false;   // the output name ends in ".pdf"
        bool OpenViewer = false;  // the PDF is opened after the run
        int Paper = 0;
    };
    TestCaseRun(FILE* report, int algorithm, const char* name, const Options& options);
    TestCaseRun(FILE* report, int algorithm, const char* name) : TestCaseRun(report, algorithm, name, Options{}) {}
    ~TestCaseRun();
    TestCaseRun(const TestCaseRun&) = delete;
    TestCaseRun& operator=(const TestCaseRun&) = delete;

    // What the following entries share.
    void Common(double zl, const char* material, bool partsTurnable);
    // Appends one base part or part with the shared thickness, material and
    // turn flag (a base part Count 0 stays 0: unlimited stock).
    VoPart* Base(int count, double xl, double yl);
    VoPart* Part(int count, double xl, double yl, const char* info = nullptr);
    void Bases(std::initializer_list<TestEntry> entries);
    void Parts(std::initializer_list<TestEntry> entries);
    // Parts of one length XL and the widths given, each Count 1.
    void PartsOfLength(double xl, std::initializer_list<double> yls);

    bool FinishPanels(double expected, int missing, int limit, const char* message);
    bool FinishUsage(double expected, bool complete, const char* message);

    CurProject Project;

  private:
    VoPart* Append(VoPart** array, unsigned* count, unsigned* size);
    bool Finish(double expected, const char* message, int missing, int limit, bool usage, bool complete);

    FILE* Report;
    char Name[VO_TEXT_LEN];
    char Output[VO_TEXT_LEN];
    bool OpenViewer;
    double ZL = 0;
    const char* Material = "";
    bool Turnable = false;
    bool Finished = false;
};

// The cases by name, for drivers and harnesses.
struct TestCaseEntry {
    const char* Name;
    TestCase Run;
    bool Bars;        // a bar case, run with algorithm 13
    bool FixedType;   // runs with its own algorithm whatever it is given
    bool CannotPass;  // its data cannot meet its verdict
};
// Every cutting case, in the order of their tables; count in *n.
const TestCaseEntry* AllCuttingCases(int* n);
