// Cases from recorded panel cutting orders: large quantities of a few sizes,
// orders with many sizes, margins and saw limits, and orders over several
// stock types or materials.
#include "selftest/SelfTest.h"

namespace {

// The three cases whose output names end in ".pdf" and open the viewer.
const TestCaseRun::Options kViewed = {true, true, true, 0};

}  // namespace

bool TestK5(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestK5");
    c.Common(10, "Material 1", false);
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Base(1000, 5588, 2048);
    c.Parts({{1200, 855, 855}, {500, 755, 755}});
    return c.FinishPanels(75.065, 0, 134, "Order K5 (customer order file K5.opt): best known 134 panels");
}

bool TestK4(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestK4");
    c.Common(10, "Material 1", true);
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Base(1000, 5588, 2058);
    c.Parts({{500, 1826, 358}, {500, 1956, 358}, {500, 2086, 358}, {210, 1438, 358}, {105, 788, 358}, {250, 658, 358}});
    return c.FinishPanels(86.6, 0, 125, "Order K4 (customer order file K4.opt): best known 125 panels");
}

bool TestK2(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestK2");
    c.Common(10, "Material 1", true);
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Base(10000, 5588, 2058);
    c.Parts({{500, 2168, 533},
             {250, 1880, 533},
             {250, 760, 533},
             {250, 562, 531},
             {240, 2798, 531},
             {250, 362, 508},
             {250, 462, 508},
             {250, 336, 508},
             {500, 436, 508},
             {500, 536, 508},
             {250, 736, 508},
             {84, 362, 304},
             {167, 562, 304},
             {84, 762, 304},
             {1400, 732, 328}});
    return c.FinishPanels(92.2, 0, 214, "Order K2 (customer order file K2.opt): best known 214 panels (209)");
}

bool TestK3(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestK3");
    c.Common(10, "Material 1", false);
    c.Project.Settings.BasePartMarginXL = 11;
    c.Project.Settings.BasePartMarginYL = 11;
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Base(1000, 5588, 2048);
    c.Parts({{100, 1920, 484}, {50, 708, 519}, {250, 1508, 519}, {50, 933, 487}, {100, 1585, 508}});
    return c.FinishPanels(86.26, 0, 42, "Order K3 (customer order file K3.opt): best known 42 panels");
}

bool TestK1(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestK1");
    c.Common(10, "Material 1", false);
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Base(0, 5588, 2058);
    c.Parts({{253, 2005, 1005}, {42, 600, 2038}, {74, 1490, 600}, {21, 1540, 600}, {20, 355, 1870}, {5, 1540, 2038}});
    return c.FinishPanels(91.8, 0, 64, "Order K1 (customer order file K1.opt): best known 64 panels");
}

bool TestOrderThreePanels(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestOrderThreePanels");
    c.Common(19, "span", true);
    VoSettings& s = c.Project.Settings;
    s.BasePartMarginXL = s.BasePartMarginYL = 10;
    s.PartMarginXL = s.PartMarginYL = 3;
    s.SawLimits.SawWidth = 3;
    s.MaxCutDepth = 3;
    c.Base(10, 2780, 2050);
    // Rows of equal size stay separate entries.
    c.Parts({{6, 275, 320},  {3, 285, 320}, {3, 298, 320}, {1, 298, 348}, {1, 568, 66},  {3, 568, 245},
             {6, 484, 298},  {3, 493, 298}, {1, 568, 348}, {1, 862, 348}, {2, 908, 303}, {2, 908, 325},
             {2, 946, 326},  {2, 946, 348}, {3, 952, 297}, {2, 952, 299}, {1, 952, 329}, {3, 952, 505},
             {1, 1488, 326}, {1, 298, 348}, {1, 862, 348}, {2, 946, 348}, {3, 946, 348}, {1, 1488, 326}});
    return c.FinishPanels(70.53, 0, 3, " 3 panels ");
}

bool TestAp3(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestAp3");
    c.Common(6, "dunkelbraun 6mm", true);
    c.Project.Settings.BasePartMarginXL = c.Project.Settings.BasePartMarginYL = 2;
    c.Base(50, 2496, 1246);
    c.Parts(
        {{1, 680, 241}, {94, 424, 234}, {98, 306, 220}, {51, 300, 424}, {2, 547, 218}, {2, 710, 218}, {2, 710, 541}});
    return c.FinishUsage(85.36, true, "Order AP3 (customer order file AP3.opt): best known 9 panels");
}

bool TestAp1(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestAp1");
    c.Common(9, "dunkelbraun 9mm", true);
    c.Base(50, 2500, 1250);
    c.Parts({{2, 717, 1490}, {2, 1196, 1490}, {2, 1213, 717}, {4, 912, 405},  {4, 894, 405},  {4, 911, 911},
             {2, 442, 1453}, {2, 451, 1453},  {2, 468, 1453}, {4, 1062, 103}, {4, 1062, 407}, {4, 854, 407},
             {4, 854, 100},  {4, 871, 1062},  {4, 607, 103},  {4, 607, 288},  {4, 428, 288},  {4, 428, 100},
             {4, 445, 607},  {4, 1093, 677},  {4, 823, 677},  {4, 840, 1093}});
    return c.FinishUsage(84.1, true, "Order AP1 (customer order file AP1.opt): best known 14 panels");
}

bool TestStripeTurn(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestStripeTurn", kViewed);
    c.Common(3, "", true);
    c.Base(0, 2000, 1000);
    c.Part(100, 290, 230);
    return c.FinishPanels(86.6, 0, 4, "base parts ");
}

bool TestMultiBaseLargeOrder(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestMultiBaseLargeOrder", kViewed);
    c.Common(19, "118039", true);
    VoSettings& s = c.Project.Settings;
    s.BasePartMarginXL = s.BasePartMarginYL = 5;
    s.SawLimits.SawMaxCutXL = 5000;
    s.SawLimits.SawMaxCutYL = 2500;
    s.SawLimits.SawWidth = 5;
    c.Base(0, 3050, 1250);
    c.PartsOfLength(926, {1050, 1013, 1496, 750, 821, 797, 750, 200, 1000, 1050, 1013, 750, 821, 797, 750, 200, 1000});
    c.PartsOfLength(927, {1050, 1013, 750, 821, 797, 750, 1370, 200, 1000});
    c.PartsOfLength(926, {1000, 200, 1370, 750, 821, 797, 75, 200, 1000, 1000, 200, 750, 821, 797, 750, 200, 1000});
    c.PartsOfLength(927, {1000, 200, 750, 821, 797, 750, 200, 1000});
    c.PartsOfLength(926, {424, 829, 796, 710, 424, 829, 796, 710});
    c.PartsOfLength(927, {424, 829, 796, 710});
    c.PartsOfLength(872, {700, 831, 801, 700});
    c.PartsOfLength(930, {700, 831, 801, 700});
    c.PartsOfLength(1137, {700, 831, 801, 700});
    return c.FinishPanels(69.44, 0, 20, "base parts ");
}

bool TestBK1(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestBK1");
    c.Common(13, "U112", true);
    c.Project.Settings.BasePartMarginXL = c.Project.Settings.BasePartMarginYL = 10;
    c.Project.Settings.SawLimits.SawWidth = 5;
    c.Bases({{2, 3050, 1300}, {1, 5580, 2040}});
    c.Parts({{1, 1600, 130},
             {1, 1000, 142},
             {1, 1978, 872},
             {1, 1978, 890},
             {1, 2790, 890},
             {1, 2965, 890},
             {1, 2965, 1325}});
    return c.FinishUsage(66.72, true, "  ");
}

bool TestAp2(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestAp2");
    c.Project.Settings.BasePartMarginXL = c.Project.Settings.BasePartMarginYL = 2;
    static const char kPappel[] = "6mm schwarz/roh pappel";
    static const char kBirke[] = "6mm schwarz/roh birke";
    static const char kSchwarz[] = "6mm schw./schw. birke";
    static const char kBlau[] = "6mm blau/roh pappel";
    c.Common(6, kPappel, true);
    c.Base(10, 2436, 1216);
    c.Common(6, kBirke, true);
    c.Bases({{10, 2496, 1246}, {1, 691, 1246}});
    c.Common(6, kSchwarz, true);
    c.Bases({{1, 1266, 1246}, {10, 2496, 1246}});
    c.Common(6, kBlau, true);
    c.Base(10, 2436, 1216);
    c.Common(6, kPappel, true);
    c.Parts({{2, 387, 473},
             {2, 305, 473},
             {2, 305, 381},
             {2, 506, 466},
             {2, 300, 466},
             {2, 300, 500},
             {2, 1172, 133},
             {2, 240, 133},
             {2, 240, 1166},
             {2, 1053, 158},
             {2, 405, 158},
             {2, 405, 1047}});
    c.Common(6, kBirke, true);
    c.Parts({{4, 857, 273}, {4, 363, 273}, {4, 376, 857}, {14, 453, 125}, {14, 319, 125}, {14, 332, 453}});
    c.Common(6, kSchwarz, true);
    c.Parts({{4, 844, 116},
             {4, 858, 660},
             {12, 487, 613},
             {12, 558, 613},
             {12, 571, 487},
             {2, 550, 520},
             {2, 517, 132},
             {4, 409, 132},
             {3, 423, 517},
             {2, 520, 723},
             {2, 786, 723},
             {2, 800, 520}});
    c.Common(6, kBlau, true);
    c.Parts({{2, 480, 597}, {2, 285, 820}, {13, 481, 141}, {24, 135, 475}});
    return c.FinishUsage(80.94, true,
                         "Order AP2 (customer order file AP2.opt): best known 2, 1, 6, 2 and 2 panels per material");
}

bool TestLk1(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestLk1");
    c.Common(1, "", false);
    c.Project.Settings.MaxCutDepth = 6;
    c.Bases({{0, 2400, 1250}, {0, 1700, 1250}, {0, 1500, 1250}});
    c.Parts({{7, 2400, 425},
             {8, 2400, 100},
             {6, 1700, 220},
             {2, 1700, 240},
             {1, 1500, 115},
             {5, 1500, 135},
             {2, 1500, 155},
             {3, 1500, 170},
             {9, 1500, 190},
             {4, 1500, 210},
             {24, 1500, 65},
             {2, 2400, 315},
             {3, 2400, 475},
             {4, 2400, 395},
             {7, 2400, 415},
             {30, 2400, 110},
             {8, 1700, 125}});
    return c.FinishUsage(96.37, true, "4x 1500; 2x 1700 ; 12 x 2400");
}

bool TestMultiBase(FILE* report, int algorithm) {
    TestCaseRun c(report, algorithm, "TestMultiBase", kViewed);
    c.Common(10, "Material 1", true);
    c.Project.Settings.SawLimits.SawWidth = 6;
    c.Bases({{0, 5588, 2058}, {0, 1588, 1058}});
    c.Part(5, 2000, 500);
    c.Common(10, "Material 2", true);
    c.Part(5, 2000, 500);
    return c.FinishPanels(43.48, 5, 1, "base parts=1");
}
