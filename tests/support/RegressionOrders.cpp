#include "RegressionOrders.h"

#include <cmath>

namespace {

using V = OrderVerdict;

VoSettings Settings(double saw, int depth, double baseMargin = 0, double partMargin = 0) {
    VoSettings s{};
    s.SawLimits.SawWidth = saw;
    s.MaxCutDepth = depth;
    s.BasePartMarginXL = s.BasePartMarginYL = baseMargin;
    s.PartMarginXL = s.PartMarginYL = partMargin;
    return s;
}

VoSettings WithSawLimits(VoSettings s, double xl, double yl) {
    s.SawLimits.SawMaxCutXL = xl;
    s.SawLimits.SawMaxCutYL = yl;
    return s;
}

VoSettings WithAutoMode(VoSettings s) {
    s.AutoMode = 1;
    return s;
}

// Three parts of one size told apart by their Info texts only.
std::vector<OrderRow> Abc(int a, int b, int c, double xl, double yl) {
    return {{a, xl, yl, "A"}, {b, xl, yl, "B"}, {c, xl, yl, "C"}};
}

std::vector<OrderRow> Concat(std::vector<OrderRow> a, const std::vector<OrderRow>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One piece of each width of a column of equal length.
std::vector<OrderRow> Singles(double xl, std::initializer_list<double> yls) {
    std::vector<OrderRow> rows;
    for (double yl : yls) rows.push_back({1, xl, yl});
    return rows;
}

std::vector<OrderRow> LargeOrderRows() {
    std::vector<OrderRow> r;
    auto add = [&](double xl, std::initializer_list<double> yls) {
        auto s = Singles(xl, yls);
        r.insert(r.end(), s.begin(), s.end());
    };
    add(926, {1050, 1013, 1496, 750, 821, 797, 750, 200, 1000, 1050, 1013, 750, 821, 797, 750, 200, 1000});
    add(927, {1050, 1013, 750, 821, 797, 750, 1370, 200, 1000});
    add(926, {1000, 200, 1370, 750, 821, 797, 75, 200, 1000, 1000, 200, 750, 821, 797, 750, 200, 1000});
    add(927, {1000, 200, 750, 821, 797, 750, 200, 1000});
    add(926, {424, 829, 796, 710, 424, 829, 796, 710});
    add(927, {424, 829, 796, 710});
    add(872, {700, 831, 801, 700});
    add(930, {700, 831, 801, 700});
    add(1137, {700, 831, 801, 700});
    return r;
}

std::vector<RegressionOrder> MakeOrders() {
    const VoSettings none{};
    const VoSettings d6 = Settings(0, 6);
    std::vector<RegressionOrder> o;
    // Compressed parts, board panels and glass.
    auto board = [](std::vector<OrderRow> rows, double zl = 3, int turnable = 1) {
        return std::vector<OrderGroup>{{zl, "", turnable, std::move(rows)}};
    };
    o.push_back({"TestCompressedParts", false, 0, d6, board({{0, 426, 271}}), board(Abc(1, 1, 1, 209, 141)), V::Panels,
                 0, 1, 76.58});
    o.push_back({"TestCompressedParts1", false, 0, d6, board({{0, 230, 150}}), board(Abc(1, 1, 1, 209, 141)), V::Panels,
                 0, 3, 85.42});
    o.push_back({"TestCompressedParts2", false, 0, d6, board({{0, 400, 500}}),
                 board(Concat(Abc(1, 1, 1, 209, 141), {{3, 240, 141}})), V::Panels, 0, 2, 47.48});
    o.push_back({"TestCompressedParts3", false, 0, d6, board({{0, 400, 500}}),
                 board(Concat(Abc(3, 6, 9, 209, 141), {{9, 240, 141}})), V::Panels, 0, 6, 47.48});
    o.push_back({"TestCompressedParts4", false, 0, d6, board({{0, 550, 300}}),
                 board(Concat(Abc(1, 1, 2, 200, 140), {{2, 300, 285}})), V::Panels, 0, 2, 85.76});
    o.push_back({"TestCompressedParts5", false, 0, d6, board({{0, 550, 300}}),
                 board(Concat(Abc(100, 301, 233, 200, 140), {{233, 300, 285}})), V::Panels, 0, 2, 85.76});
    o.push_back({"TestOneLayoutPCB5", false, 0, Settings(6, 6), board({{0, 426, 271}}),
                 board({{4, 275, 205, "P1"}, {4, 270, 100, "P2"}}), V::Panels, 0, 4, 72.22});
    o.push_back({"TestOneLayoutPCB6", false, 0, d6, board({{0, 426, 271}}),
                 board({{1, 275, 156, "P1"}, {10, 230, 150, "P2"}}), V::Panels, 0, 10, 67.04});
    o.push_back({"TestOneLayoutPCB7", false, 0, Settings(3, 10), board({{0, 426, 271}}),
                 board({{52, 106.5, 36, "P1"}, {4, 138, 68, "P3"}, {3, 335, 230}}), V::Panels, 0, 11, 67.04});
    o.push_back({"TestOneLayoutPCB8", false, 0, Settings(2, 10), board({{0, 426, 271}}),
                 board({{9, 60, 110, "P1"}, {9, 160, 100, "P4"}, {2, 115.6, 110.8}, {6, 273, 165}}), V::Panels, 0, 9,
                 67.04});
    o.push_back({"TestOneLayoutPCB9", false, 0, Settings(2, 10), board({{0, 426, 271}}),
                 board({{52, 30, 76, "P1"}, {2, 115.6, 110.8, "P5"}, {9, 160, 100}, {9, 160, 100}, {6, 273, 165}}),
                 V::Panels, 0, 9, 89.68});
    o.push_back({"TestOneLayoutPCB10", false, 0, Settings(3, 10), board({{0, 426, 271}}),
                 board({{54, 106.5, 36, "P1"}, {5, 130, 60, "P3"}, {4, 327, 222}}), V::Panels, 0, 11, 88.83});
    o.push_back({"TestOneLayoutPCB11", false, 0, Settings(3, 10), board({{0, 426, 271}}),
                 board({{54, 106.5, 36, "P1"}, {5, 134, 64, "P3"}, {4, 331, 226}}), V::Panels, 0, 11, 67.04});
    o.push_back({"TestOneLayoutPCB12", false, 0, Settings(6, 6), board({{0, 426, 271}}, 0),
                 board({{21, 50, 70},
                        {6, 93, 86.5},
                        {2, 194, 144},
                        {11, 80, 32},
                        {4, 69, 65},
                        {4, 65, 69},
                        {4, 92.25, 73.85},
                        {34, 31.5, 120}},
                       0),
                 V::Panels, 0, 6, 81.04});
    {
        VoSettings s = Settings(6, 10);
        s.TimeLimit = 300;
        o.push_back({"TestOneLayoutPCB12long", false, 0, s, board({{2147483647, 426, 271}}),
                     board({{6, 150.3, 127.5},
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
                            {2, 198.5, 93}},
                           3, 0),
                     V::Panels, 0, 11, 67.04});
    }
    o.push_back({"TestOneLayoutPCB13", false, 8, Settings(6, 10), board({{0, 426, 271}}, 0),
                 board({{4, 50, 70},
                        {1, 93, 86.5},
                        {1, 194, 144},
                        {2, 80, 32},
                        {1, 69, 65},
                        {1, 65, 69},
                        {1, 92.25, 73.85},
                        {6, 31.5, 120}},
                       0),
                 V::Panels, 0, 6, 81.04});
    o.push_back({"TestCutGlas", false, 12, Settings(0, 10), board({{0, 3885, 1940}}, 0),
                 board({{4, 50, 70},   {2, 700, 2800}, {3, 200, 2900}, {2, 900, 3660}, {1, 1245, 475}, {1, 1362, 350},
                        {2, 310, 895}, {4, 920, 600},  {2, 830, 450},  {2, 940, 350},  {2, 350, 700},  {2, 660, 455},
                        {2, 470, 345}, {2, 480, 355},  {2, 390, 195},  {2, 905, 275},  {2, 455, 395},  {1, 455, 1500},
                        {1, 905, 350}, {2, 1205, 900}, {2, 805, 700},  {2, 455, 800},  {1, 456, 350},  {1, 756, 350},
                        {1, 812, 700}, {2, 736, 350},  {3, 748, 1500}, {3, 810, 364},  {3, 866, 424},  {3, 725, 436},
                        {1, 496, 848}, {1, 596, 364},  {1, 630, 884},  {1, 635, 394},  {1, 695, 1512}, {1, 748, 1538}},
                       0),
                 V::Panels, 0, 6, 81.25});

    // Panel and bar cases.
    o.push_back({"TestOneLayoutPCB4", false, 0, Settings(6, 6), board({{0, 426, 271}}),
                 board({{4, 275, 205, "P1"}, {4, 270, 100, "P2"}, {103, 108, 55, "P3"}}), V::Panels, 0, 52, 82.51});
    o.push_back({"TestOneLayoutPCB3", false, 0, Settings(8, 6), board({{0, 426, 271}}), board({{26, 286, 70, "P1"}}),
                 V::Panels, 0, 9, 52.02});
    o.push_back({"TestOneLayoutPCB2", false, 0, Settings(8, 6), board({{0, 426, 271}}),
                 board({{31, 97.59, 149.05, "P1"}, {16, 260.35, 240.03, "P2"}}), V::Panels, 0, 16, 79.33});
    o.push_back({"TestOneLayoutPCB1", false, 0, Settings(8, 6), board({{0, 498, 572}}),
                 board({{6, 108, 68, "P1"}, {2, 101, 92, "P2"}}), V::Panels, 0, 1, 21.99});
    o.push_back({"TestOneLayoutPCB", false, 0, Settings(8, 6), board({{0, 426, 271}}),
                 board({{10, 94, 56, "P1"}, {3, 160, 100, "P2"}, {6, 127, 148, "P3"}, {3, 138, 98}}), V::Panels, 0, 3,
                 76.38});
    o.push_back({"TestOneLayoutThreeSizes", false, 0, Settings(10, 6), board({{0, 500, 400}}),
                 board({{200, 85, 125, "P1"}, {75, 100, 140, "P2"}, {100, 90, 120, "P3"}}), V::Panels, 0, 29, 79.79});
    o.push_back({"TestOneLayout2", false, 0, d6, board({{0, 498, 572}}),
                 board({{2, 310, 230, "1006218_WID7"}, {6, 260.35, 240.03, "1006219_WID8"}}), V::Panels, 0, 11, 68.91});
    o.push_back({"TestOneLayout1", false, 0, d6, board({{0, 426, 271}}),
                 board({{3, 209, 141, "1006208_WID"}, {11, 160, 100, "1006209_WID1"}, {21, 127, 128, "1006211_WID2"}}),
                 V::Panels, 0, 11, 67.55});
    o.push_back({"TestOneLayoutAutoDecrease", false, 0, WithAutoMode(d6), board({{0, 426, 271}}),
                 board({{10, 209, 141, "1006208_WID"}, {11, 400, 200, "1006209_WID1"}}), V::Panels, 11, 4, 76.58});
    o.push_back({"TestCutTwoPanels",
                 false,
                 0,
                 none,
                 {{1, "MDF", 1, {{0, 2796, 2066}}}, {1, "Fpy-mattweiss", 1, {{0, 2796, 2066}}}},
                 {{1, "MDF", 1, {{3, 707, 602}}}, {1, "Fpy-mattweiss", 1, {{2, 2120, 555}}}},
                 V::Panels,
                 0,
                 2,
                 31.42});
    o.push_back({"TestSingleTurn",
                 false,
                 0,
                 none,
                 {{1, "MDF", 1, {{0, 1200, 800}}}},
                 {{1, "MDF", 1, {{100, 800, 400}}}},
                 V::Panels,
                 0,
                 34,
                 98.04});
    o.push_back({"TestLengthOpt2",
                 true,
                 0,
                 Settings(5, 0),
                 {{0, "AL", 0, {{0, 6030, 100}}}},
                 {{0, "AL", 0, {{288, 705, 100}, {576, 1110, 100}, {144, 2150, 100}, {288, 2240, 100}}}},
                 V::Panels,
                 0,
                 317,
                 97});
    o.push_back({"TestLengthOpt1",
                 true,
                 0,
                 none,
                 {{0, "AL", 0, {{0, 6500, 1000}}}},
                 {{0, "AL", 0, {{50, 2000, 1000}, {100, 1600, 1000}, {100, 1100, 1000}}}},
                 V::Panels,
                 0,
                 59,
                 96.48});
    o.push_back({"TestLengthOptQRohr",
                 true,
                 0,
                 none,
                 {{40, "QROHR 40x3", 0, {{0, 6000, 40}}}},
                 {{40,
                   "QROHR 40x3",
                   0,
                   {{104, 4700, 40},
                    {78, 4500, 40},
                    {455, 1060, 40},
                    {455, 240, 40},
                    {455, 200, 40},
                    {455, 140, 40},
                    {455, 120, 40}}}},
                 V::Panels,
                 0,
                 278,
                 98.36});
    o.push_back(
        {"TestLk2",
         true,
         0,
         Settings(3.2, 0),
         {{0, "", 0, {{40, 6000, 1000}, {103, 5500, 1000}, {27, 5000, 1000}, {38, 4000, 1000}, {83, 3500, 1000}}}},
         {{0, "", 0, {{17, 2100, 1000}, {5, 1965, 1000},   {28, 1960, 1000}, {16, 1650, 1000}, {11, 1560, 1000},
                      {23, 1465, 1000}, {100, 1350, 1000}, {19, 1150, 1000}, {26, 1060, 1000}, {72, 700, 1000},
                      {11, 560, 1000},  {49, 2530, 1000},  {34, 2700, 1000}, {33, 2860, 1000}, {54, 2895, 1000},
                      {93, 2920, 1000}, {19, 2920, 1000},  {19, 3250, 1000}, {21, 3350, 1000}, {18, 3450, 1000},
                      {6, 3550, 1000},  {32, 3950, 1000},  {2, 4650, 1000},  {9, 5030, 1000},  {1, 5230, 1000}}}},
         V::UsageAlone,
         0,
         0,
         97.81});

    // Order cases.
    auto m1 = [](int turnable, std::vector<OrderRow> rows) {
        return std::vector<OrderGroup>{{10, "Material 1", turnable, std::move(rows)}};
    };
    o.push_back({"TestK5", false, 0, Settings(6, 0), m1(0, {{1000, 5588, 2048}}),
                 m1(0, {{1200, 855, 855}, {500, 755, 755}}), V::Panels, 0, 134, 75.065});
    o.push_back(
        {"TestK4", false, 0, Settings(6, 0), m1(1, {{1000, 5588, 2058}}),
         m1(1,
            {{500, 1826, 358}, {500, 1956, 358}, {500, 2086, 358}, {210, 1438, 358}, {105, 788, 358}, {250, 658, 358}}),
         V::Panels, 0, 125, 86.6});
    o.push_back({"TestK2", false, 0, Settings(6, 0), m1(1, {{10000, 5588, 2058}}),
                 m1(1, {{500, 2168, 533},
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
                        {1400, 732, 328}}),
                 V::Panels, 0, 214, 92.2});
    o.push_back({"TestK3", false, 0, Settings(6, 0, 11), m1(0, {{1000, 5588, 2048}}),
                 m1(0, {{100, 1920, 484}, {50, 708, 519}, {250, 1508, 519}, {50, 933, 487}, {100, 1585, 508}}),
                 V::Panels, 0, 42, 86.26});
    o.push_back(
        {"TestK1", false, 0, Settings(6, 0), m1(0, {{0, 5588, 2058}}),
         m1(0,
            {{253, 2005, 1005}, {42, 600, 2038}, {74, 1490, 600}, {21, 1540, 600}, {20, 355, 1870}, {5, 1540, 2038}}),
         V::Panels, 0, 64, 91.8});
    o.push_back({"TestOrderThreePanels",
                 false,
                 0,
                 Settings(3, 3, 10, 3),
                 {{19, "span", 1, {{10, 2780, 2050}}}},
                 {{19, "span", 1, {{6, 275, 320}, {3, 285, 320}, {3, 298, 320}, {1, 298, 348},  {1, 568, 66},
                                   {3, 568, 245}, {6, 484, 298}, {3, 493, 298}, {1, 568, 348},  {1, 862, 348},
                                   {2, 908, 303}, {2, 908, 325}, {2, 946, 326}, {2, 946, 348},  {3, 952, 297},
                                   {2, 952, 299}, {1, 952, 329}, {3, 952, 505}, {1, 1488, 326}, {1, 298, 348},
                                   {1, 862, 348}, {2, 946, 348}, {3, 946, 348}, {1, 1488, 326}}}},
                 V::Panels,
                 0,
                 3,
                 70.53});
    o.push_back({"TestAp3",
                 false,
                 0,
                 Settings(0, 0, 2),
                 {{6, "dunkelbraun 6mm", 1, {{50, 2496, 1246}}}},
                 {{6,
                   "dunkelbraun 6mm",
                   1,
                   {{1, 680, 241},
                    {94, 424, 234},
                    {98, 306, 220},
                    {51, 300, 424},
                    {2, 547, 218},
                    {2, 710, 218},
                    {2, 710, 541}}}},
                 V::Usage,
                 0,
                 0,
                 85.36});
    o.push_back(
        {"TestAp1",
         false,
         0,
         none,
         {{9, "dunkelbraun 9mm", 1, {{50, 2500, 1250}}}},
         {{9, "dunkelbraun 9mm", 1, {{2, 717, 1490}, {2, 1196, 1490}, {2, 1213, 717}, {4, 912, 405},  {4, 894, 405},
                                     {4, 911, 911},  {2, 442, 1453},  {2, 451, 1453}, {2, 468, 1453}, {4, 1062, 103},
                                     {4, 1062, 407}, {4, 854, 407},   {4, 854, 100},  {4, 871, 1062}, {4, 607, 103},
                                     {4, 607, 288},  {4, 428, 288},   {4, 428, 100},  {4, 445, 607},  {4, 1093, 677},
                                     {4, 823, 677},  {4, 840, 1093}}}},
         V::Usage,
         0,
         0,
         84.1});
    o.push_back(
        {"TestStripeTurn", false, 0, none, board({{0, 2000, 1000}}), board({{100, 290, 230}}), V::Panels, 0, 4, 86.6});
    o.push_back({"TestMultiBaseLargeOrder",
                 false,
                 0,
                 WithSawLimits(Settings(5, 0, 5), 5000, 2500),
                 {{19, "118039", 1, {{0, 3050, 1250}}}},
                 {{19, "118039", 1, LargeOrderRows()}},
                 V::Panels,
                 0,
                 20,
                 69.44});
    o.push_back({"TestBK1",
                 false,
                 0,
                 Settings(5, 0, 10),
                 {{13, "U112", 1, {{2, 3050, 1300}, {1, 5580, 2040}}}},
                 {{13,
                   "U112",
                   1,
                   {{1, 1600, 130},
                    {1, 1000, 142},
                    {1, 1978, 872},
                    {1, 1978, 890},
                    {1, 2790, 890},
                    {1, 2965, 890},
                    {1, 2965, 1325}}}},
                 V::Usage,
                 0,
                 0,
                 66.72});
    o.push_back({"TestAp2",
                 false,
                 0,
                 Settings(0, 0, 2),
                 {{6, "6mm schwarz/roh pappel", 1, {{10, 2436, 1216}}},
                  {6, "6mm schwarz/roh birke", 1, {{10, 2496, 1246}, {1, 691, 1246}}},
                  {6, "6mm schw./schw. birke", 1, {{1, 1266, 1246}, {10, 2496, 1246}}},
                  {6, "6mm blau/roh pappel", 1, {{10, 2436, 1216}}}},
                 {{6,
                   "6mm schwarz/roh pappel",
                   1,
                   {{2, 387, 473},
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
                    {2, 405, 1047}}},
                  {6,
                   "6mm schwarz/roh birke",
                   1,
                   {{4, 857, 273}, {4, 363, 273}, {4, 376, 857}, {14, 453, 125}, {14, 319, 125}, {14, 332, 453}}},
                  {6,
                   "6mm schw./schw. birke",
                   1,
                   {{4, 844, 116},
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
                    {2, 800, 520}}},
                  {6, "6mm blau/roh pappel", 1, {{2, 480, 597}, {2, 285, 820}, {13, 481, 141}, {24, 135, 475}}}},
                 V::Usage,
                 0,
                 0,
                 80.94});
    o.push_back({"TestLk1",
                 false,
                 0,
                 d6,
                 {{1, "", 0, {{0, 2400, 1250}, {0, 1700, 1250}, {0, 1500, 1250}}}},
                 {{1,
                   "",
                   0,
                   {{7, 2400, 425},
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
                    {8, 1700, 125}}}},
                 V::Usage,
                 0,
                 0,
                 96.37});
    o.push_back({"TestMultiBase",
                 false,
                 0,
                 Settings(6, 0),
                 {{10, "Material 1", 1, {{0, 5588, 2058}, {0, 1588, 1058}}}},
                 {{10, "Material 1", 1, {{5, 2000, 500}}}, {10, "Material 2", 1, {{5, 2000, 500}}}},
                 V::Panels,
                 5,
                 1,
                 43.48});
    return o;
}

void Append(VoPart*& array, unsigned& count, unsigned& size, const OrderGroup& g, const OrderRow& r, bool base) {
    VO_DYNAMIC_ARRAY_CHECK_SIZE(array, count, size, VoPart, 1);
    VoPart& e = array[count];
    e = VoPart{};
    e.Count = e.RemainingCount = r.Count;
    e.XL = r.XL;
    e.YL = r.YL;
    e.ZL = g.ZL;
    VO_COPY(e.Material, g.Material);
    VO_COPY(e.Info, r.Info);
    if (!base) e.Turnable = static_cast<unsigned char>(g.Turnable);
    e.SortIndex = e.ID = e.No = static_cast<int>(count);
    count++;
}

}  // namespace

const std::vector<RegressionOrder>& RegressionOrders() {
    static const std::vector<RegressionOrder> orders = MakeOrders();
    return orders;
}

const RegressionOrder* FindRegressionOrder(const std::string& name) {
    for (const RegressionOrder& o : RegressionOrders())
        if (name == o.Name) return &o;
    return nullptr;
}

void BuildRegressionOrder(const RegressionOrder& order, int optType, CurProject* p) {
    ClearProject(p);
    p->OptMode = VO_MODE_CUT;
    p->OptType = order.FixedOptType != 0 ? order.FixedOptType : optType;
    VO_COPY(p->ProjectName, order.Name);
    p->Settings = order.Settings;
    for (const OrderGroup& g : order.BaseParts)
        for (const OrderRow& r : g.Rows) Append(p->BaseParts, p->BasePartCount, p->BasePartSize, g, r, true);
    for (const OrderGroup& g : order.Parts)
        for (const OrderRow& r : g.Rows) Append(p->Parts, p->PartCount, p->PartSize, g, r, false);
}

OrderResult JudgeRegressionOrder(const RegressionOrder& order, const CurProject* p) {
    OrderResult r{};
    for (unsigned i = 0; i < p->SolutionLayoutCount; i++) r.Panels += p->SolutionLayouts[i].LayoutCount;
    r.Missing = p->MissingPartCount;
    r.Usage = p->BasePartArea > 0 ? std::floor(100 * (100 * p->PartArea / p->BasePartArea) + 0.5) * 0.01 : 0;
    switch (order.Verdict) {
        case OrderVerdict::Panels:
            r.Passed = r.Missing == order.Missing && r.Panels <= order.Limit;
            break;
        case OrderVerdict::Usage:
            r.Passed = r.Missing == 0 && r.Usage >= order.Expected;
            break;
        case OrderVerdict::UsageAlone:
            r.Passed = r.Usage >= order.Expected;
            break;
    }
    return r;
}
