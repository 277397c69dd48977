// The drivers of the cutting cases, the case list, the performance case,
// the table of test series and the pallet run of one box type.
#include <cstring>
#include <ctime>

#include "app/RunProject.h"
#include "platform/Output.h"
#include "platform/Platform.h"
#include "project/RunState.h"
#include "project/TestDirs.h"
#include "project/Utils.h"
#include "render/RenderOutputs.h"
#include "render/TestReport.h"
#include "selftest/SelfTest.h"

namespace {

const TestCaseEntry kCases[] = {
    // Panel and bar cases.
    {"TestOneLayoutPCB4", TestOneLayoutPCB4, false, false, false},
    {"TestOneLayoutPCB3", TestOneLayoutPCB3, false, false, false},
    {"TestOneLayoutPCB2", TestOneLayoutPCB2, false, false, false},
    {"TestOneLayoutPCB1", TestOneLayoutPCB1, false, false, false},
    {"TestOneLayoutPCB", TestOneLayoutPCB, false, false, false},
    {"TestOneLayoutThreeSizes", TestOneLayoutThreeSizes, false, false, false},
    {"TestOneLayout2", TestOneLayout2, false, false, false},
    {"TestOneLayout1", TestOneLayout1, false, false, false},
    // No cutter drops parts on its own, so all 21 are made.
    {"TestOneLayoutAutoDecrease", TestOneLayoutAutoDecrease, false, false, true},
    {"TestCutTwoPanels", TestCutTwoPanels, false, false, false},
    {"TestSingleTurn", TestSingleTurn, false, false, false},
    {"TestLengthOpt2", TestLengthOpt2, true, false, false},
    {"TestLengthOpt1", TestLengthOpt1, true, false, false},
    {"TestLengthOptQRohr", TestLengthOptQRohr, true, false, false},
    {"TestLk2", TestLk2, true, false, false},
    // Order cases.
    {"TestK5", TestK5, false, false, false},
    {"TestK4", TestK4, false, false, false},
    {"TestK2", TestK2, false, false, false},
    {"TestK3", TestK3, false, false, false},
    {"TestK1", TestK1, false, false, false},
    {"TestOrderThreePanels", TestOrderThreePanels, false, false, false},
    {"TestAp3", TestAp3, false, false, false},
    {"TestAp1", TestAp1, false, false, false},
    {"TestStripeTurn", TestStripeTurn, false, false, false},
    {"TestMultiBaseLargeOrder", TestMultiBaseLargeOrder, false, false, false},
    {"TestBK1", TestBK1, false, false, false},
    {"TestAp2", TestAp2, false, false, false},
    {"TestLk1", TestLk1, false, false, false},
    {"TestMultiBase", TestMultiBase, false, false, false},
    // Compressed parts, board panels and glass.
    {"TestCompressedParts", TestCompressedParts, false, false, false},
    {"TestCompressedParts1", TestCompressedParts1, false, false, false},
    {"TestCompressedParts2", TestCompressedParts2, false, false, false},
    {"TestCompressedParts3", TestCompressedParts3, false, false, false},
    {"TestCompressedParts4", TestCompressedParts4, false, false, false},
    // 734 parts of 200 x 140 and 233 of 300 x 285 need far more than 2 panels.
    {"TestCompressedParts5", TestCompressedParts5, false, false, true},
    {"TestOneLayoutPCB5", TestOneLayoutPCB5, false, false, false},
    {"TestOneLayoutPCB6", TestOneLayoutPCB6, false, false, false},
    {"TestOneLayoutPCB7", TestOneLayoutPCB7, false, false, false},
    {"TestOneLayoutPCB8", TestOneLayoutPCB8, false, false, false},
    {"TestOneLayoutPCB9", TestOneLayoutPCB9, false, false, false},
    {"TestOneLayoutPCB10", TestOneLayoutPCB10, false, false, false},
    {"TestOneLayoutPCB11", TestOneLayoutPCB11, false, false, false},
    {"TestOneLayoutPCB12", TestOneLayoutPCB12, false, false, false},
    // The parts' area alone needs more than 13 panels against a limit of 11.
    {"TestOneLayoutPCB12long", TestOneLayoutPCB12long, false, false, true},
    {"TestOneLayoutPCB13", TestOneLayoutPCB13, false, true, false},
    {"TestCutGlas", TestCutGlas, false, true, false},
};

}  // namespace

const TestCaseEntry* AllCuttingCases(int* n) {
    if (n) *n = static_cast<int>(sizeof(kCases) / sizeof(kCases[0]));
    return kCases;
}

bool CutTests(bool only1D) {
    if (!MakeTestDir("CutTests", TestDir, sizeof(TestDir))) return false;
    char reportPath[VO_TEXT_LEN];
    if (!JoinPath(reportPath, sizeof(reportPath), TestDir, "CutTestsReport.html")) {
        PrintFn("Test report name too long in %s\n", TestDir);
        return false;
    }
    FILE* report = std::fopen(reportPath, "w");
    if (report == nullptr) {
        PrintFn("Could not create the test report %s\n", reportPath);
        return false;
    }
    std::fputs("<h1>Tests</h1>", report);
    std::fprintf(report,
                 "<table cellspacing='5' cellpading='5' ><tr bgcolor='%s' > "
                 "<td>TYPE<td>Util [%%]<td>OffCut<td>Info<td>Status<td>PDF<td>HTML<td>Name\n",
                 "#EDF3FE");
    time_t start = std::time(nullptr);

    int failed = 0;
    int passed = 0;
    if (only1D) {
        for (TestCase c : {TestLengthOpt2, TestLengthOptQRohr, TestLk2}) (c(report, VO_OPT_BAR) ? passed : failed)++;
    } else {
        int n = 0;
        const TestCaseEntry* cases = AllCuttingCases(&n);
        for (int i = 0; i < n; i++) {
            if (cases[i].Bars || cases[i].CannotPass) continue;
            (cases[i].Run(report, VO_OPT_BEST) ? passed : failed)++;
        }
    }
    int total = passed + failed;

    std::fputs("</table>", report);
    std::fputs("<h2>Results</h2>", report);
    std::fputs("<p>", report);
    if (failed > 0) {
        PrintFn("\n %d tests failed ", failed);
        PrintColored(4, "... [Error]\n");
        std::fprintf(report, "<font color='red'> %d of %d failed </font>", failed, total);
    }
    if (passed > 0) {
        PrintFn("\n %d [%d] tests passed \n", passed, total);
        PrintColored(2, "... [OK]\n");
        std::fprintf(report, "<br> <font color='green' >%d of %d passed </font>", passed, total);
    }
    PrintTestReportFooter(report, start);
    ShellOpen(reportPath);
    return failed == 0;
}

int PerfTests() {
    if (MakeTestDir("PerfTests", TestDir, sizeof(TestDir))) TestK2(nullptr, VO_OPT_BUB);
    return 1;
}

const VoTestSeries SelfTestSeries = {CutTests, PerfTests, CircleTests, PalTests, AllTests};

int TestPalletBox(const PalletBoxSpec& spec, bool* ran3D) {
    char name[VO_TEXT_LEN];
    std::snprintf(name, sizeof(name), "Pal_(%dx%dx%d)_max%d_(%dx%dx%d)", spec.PalletXL, spec.PalletYL, spec.PalletZL,
                  spec.MaxHeight, spec.BoxXL, spec.BoxYL, spec.BoxZL);
    CurProject project;
    ClearProject(&project);
    project.OptMode = VO_MODE_PALLET;
    project.OptType = VO_OPT_3D_FAST;
    VoPart* pallet = AppendTestEntry(&project.BaseParts, &project.BasePartCount, &project.BasePartSize);
    pallet->XL = spec.PalletXL;
    pallet->YL = spec.PalletYL;
    pallet->ZL = spec.PalletZL;
    pallet->MaxHeight = spec.MaxHeight;
    VoPart* box = AppendTestEntry(&project.Parts, &project.PartCount, &project.PartSize);
    box->TurnableX = box->TurnableY = 1;
    box->XL = spec.BoxXL;
    box->YL = spec.BoxYL;
    box->ZL = spec.BoxZL;
    RunProject(&project);
    if (ran3D) *ran3D = project.OptType == VO_OPT_3D_FAST || project.OptType == VO_OPT_3D_EXACT;
    long long boxes = 0;
    for (unsigned i = 0; project.SolutionLayouts != nullptr && i < project.SolutionLayoutCount; i++)
        boxes += static_cast<long long>(project.SolutionLayouts[i].PartCount) * project.SolutionLayouts[i].LayoutCount;
    WriteTestOutput(&project, name, false, PalTestDir);
    FreeProject(&project);
    return boxes > VO_UNLIMITED_COUNT ? VO_UNLIMITED_COUNT : static_cast<int>(boxes);
}
