// Regression cases of the panel cutters: equal parts that the run frame
// merges before cutting, board panels of 426 x 271 and one glass order.
#include "selftest/SelfTest.h"

namespace {

const TestCaseRun::Options kUnnamed = {false, false, false, 0};

// "Best panels=%d" with the limit, or the same with the note that the case
// fails at the moment; judged by the panel count with no part missing.
bool Panels(TestCaseRun& c, double expected, int limit, bool failingNote = false) {
    char message[96];
    std::snprintf(message, sizeof(message),
                  failingNote ? "Best panels=%d <br>[BUG in algo: this test fails at the moment]" : "Best panels=%d",
                  limit);
    return c.FinishPanels(expected, 0, limit, message);
}

// Three parts of one size that differ only in their Info "A", "B", "C".
void EqualParts(TestCaseRun& c, int countA, int countB, int countC, double xl, double yl) {
    c.Part(countA, xl, yl, "A");
    c.Part(countB, xl, yl, "B");
    c.Part(countC, xl, yl, "C");
}

// The common start of the compressed-parts cases: thickness 3, cut depth 6.
void CompressedStart(TestCaseRun& c, double baseXL, double baseYL) {
    c.Common(3, "", true);
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, baseXL, baseYL);
}

}  // namespace

bool TestCompressedParts(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestCompressedParts", kUnnamed);
    CompressedStart(c, 426, 271);
    EqualParts(c, 1, 1, 1, 209, 141);
    return Panels(c, 76.58, 1);
}

bool TestCompressedParts1(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestCompressedParts1", kUnnamed);
    CompressedStart(c, 230, 150);
    EqualParts(c, 1, 1, 1, 209, 141);
    return Panels(c, 85.42, 3);
}

bool TestCompressedParts2(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestCompressedParts2", kUnnamed);
    CompressedStart(c, 400, 500);
    EqualParts(c, 1, 1, 1, 209, 141);
    c.Part(3, 240, 141);
    return Panels(c, 47.48, 2);
}

bool TestCompressedParts3(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestCompressedParts3", kUnnamed);
    CompressedStart(c, 400, 500);
    EqualParts(c, 3, 6, 9, 209, 141);
    c.Part(9, 240, 141);
    return Panels(c, 47.48, 6);
}

bool TestCompressedParts4(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestCompressedParts4", kUnnamed);
    CompressedStart(c, 550, 300);
    EqualParts(c, 1, 1, 2, 200, 140);
    c.Part(2, 300, 285);
    return Panels(c, 85.76, 2);
}

bool TestCompressedParts5(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestCompressedParts5", kUnnamed);
    CompressedStart(c, 550, 300);
    EqualParts(c, 100, 301, 233, 200, 140);
    c.Part(233, 300, 285);
    return Panels(c, 85.76, 2);
}

bool TestOneLayoutPCB5(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB5", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 426, 271);
    c.Part(4, 275, 205, "P1");
    c.Part(4, 270, 100, "P2");
    return Panels(c, 72.22, 4);
}

bool TestOneLayoutPCB6(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB6", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 426, 271);
    c.Part(1, 275, 156, "P1");
    c.Part(10, 230, 150, "P2");
    return Panels(c, 67.04, 10);
}

bool TestOneLayoutPCB7(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB7", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 3;
    c.Project.Settings.MaxCutDepth = 10;
    c.Base(0, 426, 271);
    c.Part(52, 106.5, 36, "P1");
    c.Part(4, 138, 68, "P3");
    c.Part(3, 335, 230);
    return Panels(c, 67.04, 11);
}

bool TestOneLayoutPCB8(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB8", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 2;
    c.Project.Settings.MaxCutDepth = 10;
    c.Base(0, 426, 271);
    c.Part(9, 60, 110, "P1");
    c.Part(9, 160, 100, "P4");
    c.Part(2, 115.6, 110.8);
    c.Part(6, 273, 165);
    return Panels(c, 67.04, 9);
}

bool TestOneLayoutPCB9(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB9", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 2;
    c.Project.Settings.MaxCutDepth = 10;
    c.Base(0, 426, 271);
    c.Part(52, 30, 76, "P1");
    c.Part(2, 115.6, 110.8, "P5");
    c.Part(9, 160, 100);
    c.Part(9, 160, 100);
    c.Part(6, 273, 165);
    return Panels(c, 89.68, 9);
}

bool TestOneLayoutPCB10(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB10", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 3;
    c.Project.Settings.MaxCutDepth = 10;
    c.Base(0, 426, 271);
    c.Part(54, 106.5, 36, "P1");
    c.Part(5, 130, 60, "P3");
    c.Part(4, 327, 222);
    return Panels(c, 88.83, 11, true);
}

bool TestOneLayoutPCB11(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB11", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 3;
    c.Project.Settings.MaxCutDepth = 10;
    c.Base(0, 426, 271);
    c.Part(54, 106.5, 36, "P1");
    c.Part(5, 134, 64, "P3");
    c.Part(4, 331, 226);
    return Panels(c, 67.04, 11);
}

bool TestOneLayoutPCB12(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB12", kUnnamed);
    c.Common(0, "", true);
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 426, 271);
    c.Parts({{21, 50, 70},
             {6, 93, 86.5},
             {2, 194, 144},
             {11, 80, 32},
             {4, 69, 65},
             {4, 65, 69},
             {4, 92.25, 73.85},
             {34, 31.5, 120}});
    return Panels(c, 81.04, 6, true);
}

bool TestOneLayoutPCB12long(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB12long", kUnnamed);
    c.Common(0, "", false);
    c.Project.Settings.TimeLimit = 300;
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Project.Settings.MaxCutDepth = 10;
    c.Base(VO_UNLIMITED_COUNT, 426, 271);
    c.Parts({{6, 150.3, 127.5},
             {2, 327.2, 152},
             {6, 126.5, 131.5},
             {8, 180, 80},
             {11, 50, 80},
             {3, 99, 82},
             {23, 122.24, 56},
             {26, 40, 29.99},
             {26, 40, 30},
             {11, 170, 128},
             {4, 140, 100},
             {5, 102, 46},
             {3, 70, 102},
             {11, 81, 104},
             {11, 190, 82},
             {16, 70, 55},
             {2, 229.38, 235.32},
             {3, 66.04, 66.04},
             {2, 198.5, 93}});
    return Panels(c, 67.04, 11);
}

bool TestOneLayoutPCB13(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB13", kUnnamed);
    c.Project.OptType = VO_OPT_BUB;
    c.Common(0, "", true);
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Project.Settings.MaxCutDepth = 10;
    c.Base(0, 426, 271);
    c.Parts({{4, 50, 70},
             {1, 93, 86.5},
             {1, 194, 144},
             {2, 80, 32},
             {1, 69, 65},
             {1, 65, 69},
             {1, 92.25, 73.85},
             {6, 31.5, 120}});
    return Panels(c, 81.04, 6);
}

bool TestCutGlas(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestCutGlas", kUnnamed);
    c.Project.OptType = VO_OPT_BEST;
    VO_COPY(c.Project.Info, "Glas cutting");
    c.Common(0, "", true);
    c.Project.Settings.MaxCutDepth = 10;
    c.Base(0, 3885, 1940);
    c.Parts({{4, 50, 70},   {2, 700, 2800}, {3, 200, 2900}, {2, 900, 3660}, {1, 1245, 475}, {1, 1362, 350},
             {2, 310, 895}, {4, 920, 600},  {2, 830, 450},  {2, 940, 350},  {2, 350, 700},  {2, 660, 455},
             {2, 470, 345}, {2, 480, 355},  {2, 390, 195},  {2, 905, 275},  {2, 455, 395},  {1, 455, 1500},
             {1, 905, 350}, {2, 1205, 900}, {2, 805, 700},  {2, 455, 800},  {1, 456, 350},  {1, 756, 350},
             {1, 812, 700}, {2, 736, 350},  {3, 748, 1500}, {3, 810, 364},  {3, 866, 424},  {3, 725, 436},
             {1, 496, 848}, {1, 596, 364},  {1, 630, 884},  {1, 635, 394},  {1, 695, 1512}, {1, 748, 1538}});
    return Panels(c, 81.25, 6);
}
