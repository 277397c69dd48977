#include "selftest/TestFrame.h"

#include <chrono>
#include <cstring>

#include "app/RunProject.h"
#include "platform/Platform.h"
#include "project/RunState.h"
#include "render/RenderOutputs.h"
#include "render/TestReport.h"

int UsedPanelCount(const CurProject* project) {
    long long sum = 0;
    for (unsigned i = 0; project != nullptr && project->SolutionLayouts != nullptr && i < project->SolutionLayoutCount;
         i++)
        sum += project->SolutionLayouts[i].LayoutCount;
    return sum > VO_UNLIMITED_COUNT ? VO_UNLIMITED_COUNT : static_cast<int>(sum);
}

// A run that failed, or made nothing of an order, has no figures to judge.
static bool RunFailed(const CurProject* project, char* why, size_t whySize) {
    if (project->Status != VO_OPT_OK) {
        if (why) std::snprintf(why, whySize, "run ended with status %d", project->Status);
        return true;
    }
    if (project->PartCount > 0 && project->SolutionLayoutCount == 0) {
        if (why) std::snprintf(why, whySize, "run left no layout, %d missing", project->MissingPartCount);
        return true;
    }
    return false;
}

bool PanelCountVerdict(const CurProject* project, int missing, int limit, char* why, size_t whySize) {
    if (why && whySize) why[0] = 0;
    if (project == nullptr || RunFailed(project, why, whySize)) return false;
    int panels = UsedPanelCount(project);
    if (project->MissingPartCount == missing && panels <= limit) return true;
    if (why) {
        int n =
            std::snprintf(why, whySize, "%d panels, limit %d, %d missing", panels, limit, project->MissingPartCount);
        if (missing != 0 && n >= 0 && static_cast<size_t>(n) < whySize)
            std::snprintf(why + n, whySize - n, " (%d expected)", missing);
    }
    return false;
}

bool UsageVerdict(const CurProject* project, double expected, bool complete, char* why, size_t whySize) {
    if (why && whySize) why[0] = 0;
    if (project == nullptr) return false;
    if (complete && project->MissingPartCount != 0) {
        if (why) std::snprintf(why, whySize, "%d missing, none allowed", project->MissingPartCount);
        return false;
    }
    double u = TestUsagePercent(project);
    if (u >= expected) return true;
    if (why)
        std::snprintf(why, whySize, "usage %.2f, expected %.2f, %d missing", u, expected, project->MissingPartCount);
    return false;
}

TestCaseRun::TestCaseRun(FILE* report, int algorithm, const char* name, const Options& options)
    : Report(report), OpenViewer(options.OpenViewer) {
    CopyText(Name, sizeof(Name), name);
    std::snprintf(Output, sizeof(Output), options.PdfInName ? "%s-Opt%d.pdf" : "%s-Opt%d", Name, algorithm);
    PrintFn("Testing: %s \n", Name);
    ClearProject(&Project);
    Project.OptMode = VO_MODE_CUT;
    Project.OptType = algorithm;
    if (options.SetName) VO_COPY(Project.ProjectName, Name);
    Project.Paper = options.Paper;
    VO_DYNAMIC_ARRAY_CHECK_SIZE(Project.BaseParts, Project.BasePartCount, Project.BasePartSize, VoPart, 20);
    VO_DYNAMIC_ARRAY_CHECK_SIZE(Project.Parts, Project.PartCount, Project.PartSize, VoPart, 20);
}

TestCaseRun::~TestCaseRun() {
    if (!Finished) FreeProject(&Project);
}

void TestCaseRun::Common(double zl, const char* material, bool partsTurnable) {
    ZL = zl;
    Material = material ? material : "";
    Turnable = partsTurnable;
}

VoPart* AppendTestEntry(VoPart** array, unsigned* count, unsigned* size) {
    VO_DYNAMIC_ARRAY_CHECK_SIZE(*array, *count, *size, VoPart, 1);
    VoPart* e = &(*array)[*count];
    std::memset(static_cast<void*>(e), 0, sizeof(*e));
    e->SortIndex = e->ID = e->No = static_cast<int>(*count);
    (*count)++;
    return e;
}

VoPart* TestCaseRun::Append(VoPart** array, unsigned* count, unsigned* size) {
    VoPart* e = AppendTestEntry(array, count, size);
    e->ZL = ZL;
    VO_COPY(e->Material, Material);
    return e;
}

VoPart* TestCaseRun::Base(int count, double xl, double yl) {
    VoPart* b = Append(&Project.BaseParts, &Project.BasePartCount, &Project.BasePartSize);
    b->Count = b->RemainingCount = count;
    b->XL = xl;
    b->YL = yl;
    return b;
}

VoPart* TestCaseRun::Part(int count, double xl, double yl, const char* info) {
    VoPart* p = Append(&Project.Parts, &Project.PartCount, &Project.PartSize);
    p->Count = p->RemainingCount = count;
    p->XL = xl;
    p->YL = yl;
    p->Turnable = Turnable ? 1 : 0;
    if (info) VO_COPY(p->Info, info);
    return p;
}

void TestCaseRun::Bases(std::initializer_list<TestEntry> entries) {
    for (const TestEntry& e : entries) Base(e.Count, e.XL, e.YL);
}

void TestCaseRun::Parts(std::initializer_list<TestEntry> entries) {
    for (const TestEntry& e : entries) Part(e.Count, e.XL, e.YL);
}

void TestCaseRun::PartsOfLength(double xl, std::initializer_list<double> yls) {
    for (double yl : yls) Part(1, xl, yl);
}

bool TestCaseRun::FinishPanels(double expected, int missing, int limit, const char* message) {
    return Finish(expected, message, missing, limit, false, false);
}

bool TestCaseRun::FinishUsage(double expected, bool complete, const char* message) {
    return Finish(expected, message, 0, 0, true, complete);
}

bool TestCaseRun::Finish(double expected, const char* message, int missing, int limit, bool usage, bool complete) {
    auto start = std::chrono::steady_clock::now();
    RunProject(&Project);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PrintTestResultRow(Report, &Project, expected, message);
    char why[VO_TEXT_LEN];
    bool passed = usage ? UsageVerdict(&Project, expected, complete, why, sizeof(why))
                        : PanelCountVerdict(&Project, missing, limit, why, sizeof(why));
    // A run without a report (the performance case) shows no verdict.
    if (!passed && Report != nullptr) PrintFn("%s: %s\n", Name, why);
    if (Report != nullptr) {
        PrintTestResultCell(Report, passed);
        std::fprintf(Report, "<td> <a href='%s.pdf' >%s</a><td> <a href='%s.html' >%s.html</a><td>%s\n", Output, Output,
                     Output, Output, Name);
    }
    if (CaseObserver != nullptr) CaseObserver(Name, &Project, passed, seconds);
    WriteTestOutput(&Project, Output, OpenViewer, nullptr);
    FreeProject(&Project);
    Finished = true;
    return passed;
}
