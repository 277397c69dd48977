// One-layout, panel and bar cases: small fixed orders on board panels, wood
// panels and bars, each with the panel or bar count of the best known
// solution.
#include "selftest/SelfTest.h"

namespace {

// The one-layout and panel cases leave ProjectName empty.
const TestCaseRun::Options kUnnamed = {false, false, false, 0};
// The bar cases name the project and print on A4 landscape.
const TestCaseRun::Options kBars = {true, false, false, 1};

// "Best panels=%d" with the limit, judged by the panel count.
bool Panels(TestCaseRun& c, double expected, int missing, int limit) {
    char message[64];
    std::snprintf(message, sizeof(message), "Best panels=%d", limit);
    return c.FinishPanels(expected, missing, limit, message);
}

}  // namespace

bool TestOneLayoutPCB4(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB4", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 426, 271);
    c.Part(4, 275, 205, "P1");
    c.Part(4, 270, 100, "P2");
    c.Part(103, 108, 55, "P3");
    return Panels(c, 82.51, 0, 52);
}

bool TestOneLayoutPCB3(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB3", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 8;
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 426, 271);
    c.Part(26, 286, 70, "P1");
    return Panels(c, 52.02, 0, 9);
}

bool TestOneLayoutPCB2(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB2", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 8;
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 426, 271);
    c.Part(31, 97.59, 149.05, "P1");
    c.Part(16, 260.35, 240.03, "P2");
    return Panels(c, 79.33, 0, 16);
}

bool TestOneLayoutPCB1(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB1", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 8;
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 498, 572);
    c.Part(6, 108, 68, "P1");
    c.Part(2, 101, 92, "P2");
    return Panels(c, 21.99, 0, 1);
}

bool TestOneLayoutPCB(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutPCB", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 8;
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 426, 271);
    c.Part(10, 94, 56, "P1");
    c.Part(3, 160, 100, "P2");
    c.Part(6, 127, 148, "P3");
    c.Part(3, 138, 98);
    return Panels(c, 76.38, 0, 3);
}

bool TestOneLayoutThreeSizes(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutThreeSizes", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.SawLimits.SawWidth = 10;
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 500, 400);
    c.Part(200, 85, 125, "P1");
    c.Part(75, 100, 140, "P2");
    c.Part(100, 90, 120, "P3");
    return Panels(c, 79.79, 0, 29);
}

bool TestOneLayout2(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayout2", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 498, 572);
    c.Part(2, 310, 230, "1006218_WID7");
    c.Part(6, 260.35, 240.03, "1006219_WID8");
    return Panels(c, 68.91, 0, 11);
}

bool TestOneLayout1(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayout1", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.MaxCutDepth = 6;
    c.Base(0, 426, 271);
    c.Part(3, 209, 141, "1006208_WID");
    c.Part(11, 160, 100, "1006209_WID1");
    c.Part(21, 127, 128, "1006211_WID2");
    return Panels(c, 67.55, 0, 11);
}

bool TestOneLayoutAutoDecrease(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOneLayoutAutoDecrease", kUnnamed);
    c.Common(3, "", true);
    c.Project.Settings.MaxCutDepth = 6;
    c.Project.Settings.AutoMode = 1;
    c.Base(0, 426, 271);
    c.Part(10, 209, 141, "1006208_WID");
    c.Part(11, 400, 200, "1006209_WID1");
    return Panels(c, 76.58, 11, 4);
}

bool TestCutTwoPanels(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestCutTwoPanels", kUnnamed);
    c.Common(1, "MDF", true);
    c.Base(0, 2796, 2066);
    c.Common(1, "Fpy-mattweiss", true);
    c.Base(0, 2796, 2066);
    c.Common(1, "MDF", true);
    c.Part(3, 707, 602);
    c.Common(1, "Fpy-mattweiss", true);
    c.Part(2, 2120, 555);
    return Panels(c, 31.42, 0, 2);
}

bool TestSingleTurn(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestSingleTurn", kUnnamed);
    c.Common(1, "MDF", true);
    c.Base(0, 1200, 800);
    c.Part(100, 800, 400);
    return Panels(c, 98.04, 0, 34);
}

bool TestLengthOpt2(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestLengthOpt2", kBars);
    c.Common(0, "AL", false);
    c.Project.Settings.SawLimits.SawWidth = 5;
    c.Base(0, 6030, 100);
    c.Parts({{288, 705, 100}, {576, 1110, 100}, {144, 2150, 100}, {288, 2240, 100}});
    return Panels(c, 97, 0, 317);
}

bool TestLengthOpt1(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestLengthOpt1", kBars);
    c.Common(0, "AL", false);
    c.Base(0, 6500, 1000);
    c.Parts({{50, 2000, 1000}, {100, 1600, 1000}, {100, 1100, 1000}});
    return Panels(c, 96.48, 0, 59);
}

bool TestLengthOptQRohr(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestLengthOptQRohr", kBars);
    c.Common(40, "QROHR 40x3", false);
    c.Base(0, 6000, 40);
    c.Parts({{104, 4700, 40},
             {78, 4500, 40},
             {455, 1060, 40},
             {455, 240, 40},
             {455, 200, 40},
             {455, 140, 40},
             {455, 120, 40}});
    return Panels(c, 98.36, 0, 278);
}

bool TestLk2(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestLk2", kBars);
    c.Common(0, "", false);
    c.Project.Settings.SawLimits.SawWidth = 3.2;
    c.Bases({{40, 6000, 1000}, {103, 5500, 1000}, {27, 5000, 1000}, {38, 4000, 1000}, {83, 3500, 1000}});
    c.Parts({{17, 2100, 1000}, {5, 1965, 1000},   {28, 1960, 1000}, {16, 1650, 1000}, {11, 1560, 1000},
             {23, 1465, 1000}, {100, 1350, 1000}, {19, 1150, 1000}, {26, 1060, 1000}, {72, 700, 1000},
             {11, 560, 1000},  {49, 2530, 1000},  {34, 2700, 1000}, {33, 2860, 1000}, {54, 2895, 1000},
             {93, 2920, 1000}, {19, 2920, 1000},  {19, 3250, 1000}, {21, 3350, 1000}, {18, 3450, 1000},
             {6, 3550, 1000},  {32, 3950, 1000},  {2, 4650, 1000},  {9, 5030, 1000},  {1, 5230, 1000}});
    return c.FinishUsage(97.81, false, "");
}
