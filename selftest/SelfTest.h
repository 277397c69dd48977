// The built-in regression tests, their drivers and the sample project
// generators.
#pragma once

#include <cstdio>

#include "app/TestSeries.h"
#include "selftest/TestFrame.h"

// Panel and bar cases.
bool TestOneLayoutPCB4(FILE* report, int algorithm);
bool TestOneLayoutPCB3(FILE* report, int algorithm);
bool TestOneLayoutPCB2(FILE* report, int algorithm);
bool TestOneLayoutPCB1(FILE* report, int algorithm);
bool TestOneLayoutPCB(FILE* report, int algorithm);
bool TestOneLayoutThreeSizes(FILE* report, int algorithm);
bool TestOneLayout2(FILE* report, int algorithm);
bool TestOneLayout1(FILE* report, int algorithm);
bool TestOneLayoutAutoDecrease(FILE* report, int algorithm);
bool TestCutTwoPanels(FILE* report, int algorithm);
bool TestSingleTurn(FILE* report, int algorithm);
bool TestLengthOpt2(FILE* report, int algorithm);
bool TestLengthOpt1(FILE* report, int algorithm);
bool TestLengthOptQRohr(FILE* report, int algorithm);
bool TestLk2(FILE* report, int algorithm);

// Order cases.
bool TestK5(FILE* report, int algorithm);
bool TestK4(FILE* report, int algorithm);
bool TestK2(FILE* report, int algorithm);
bool TestK3(FILE* report, int algorithm);
bool TestK1(FILE* report, int algorithm);
bool TestOrderThreePanels(FILE* report, int algorithm);
bool TestAp3(FILE* report, int algorithm);
bool TestAp1(FILE* report, int algorithm);
bool TestStripeTurn(FILE* report, int algorithm);
bool TestMultiBaseLargeOrder(FILE* report, int algorithm);
bool TestBK1(FILE* report, int algorithm);
bool TestAp2(FILE* report, int algorithm);
bool TestLk1(FILE* report, int algorithm);
bool TestMultiBase(FILE* report, int algorithm);

// Compressed parts, board panels and glass.
bool TestCompressedParts(FILE* report, int algorithm);
bool TestCompressedParts1(FILE* report, int algorithm);
bool TestCompressedParts2(FILE* report, int algorithm);
bool TestCompressedParts3(FILE* report, int algorithm);
bool TestCompressedParts4(FILE* report, int algorithm);
bool TestCompressedParts5(FILE* report, int algorithm);
bool TestOneLayoutPCB5(FILE* report, int algorithm);
bool TestOneLayoutPCB6(FILE* report, int algorithm);
bool TestOneLayoutPCB7(FILE* report, int algorithm);
bool TestOneLayoutPCB8(FILE* report, int algorithm);
bool TestOneLayoutPCB9(FILE* report, int algorithm);
bool TestOneLayoutPCB10(FILE* report, int algorithm);
bool TestOneLayoutPCB11(FILE* report, int algorithm);
bool TestOneLayoutPCB12(FILE* report, int algorithm);
bool TestOneLayoutPCB12long(FILE* report, int algorithm);
bool TestOneLayoutPCB13(FILE* report, int algorithm);
bool TestCutGlas(FILE* report, int algorithm);

// Drivers. CutTests runs the three bar cases with algorithm 13 (only1D) or
// the panel cases that can pass with algorithm 12, writing the report
// "CutTestsReport.html" in the test directory "CutTests"; true when no case
// failed, false also when the report could not be made.
bool CutTests(bool only1D);
// The performance case: TestK2 with branch and bound into "PerfTests".
int PerfTests();

// The pallet and circle series: each case builds, runs and writes one
// pallet order; 1 when its run ended with status 0 and left a layout. The
// documents go into PalTestDir (the circle cases: TestDir).
int Pal3DLayerTest();
int Pal3DTest();
int PalCircleTest1();
int PalCircleTest2();
int Test3D();
int Pal2DMixedMultiLayerStab1();
int Pal2DMixedMulti1();
int Pal2DMixedMulti();
int Pal2DMixedOrderPicking5();
int Pal2DMixedOrderPicking4();
int Pal2DMixedOrderPicking3();
int Pal2DMixedOrderPicking2();
int Pal2DMixedOrderPicking1();
int Pal2DMixedXmlTest1();
int Pal2DMixedXmlTest();
// Turns the side views of a Test3D run into one pallet: every use of every
// layout becomes a slice standing behind the one before (from the pallet's
// ZL on, each as deep as the layout's LayerHeight), the old Y and YL the
// height position and height; then one layout holds them all. A run
// without layouts, and layouts whose pieces lie outside the array, are
// left out.
void StackSideViews(CurProject* project);
// The series drivers: the circle cases into "CircleTests", the pallet case
// Pal2DMixedOrderPicking5 into "PalTests", and the cutting run followed by
// the pallet case. 1 when every case ran.
int CircleTests();
int PalTests();
int AllTests();
// The drivers above as the run driver's table of test series: the program's
// main hands it to RunMain.
extern const VoTestSeries SelfTestSeries;

// The argument record of TestPalletBox.
struct PalletBoxSpec {
    int PalletXL;
    int PalletYL;
    int PalletZL;
    int MaxHeight;
    int BoxXL;
    int BoxYL;
    int BoxZL;
};
// One pallet type and one box type loaded three-dimensionally (fast); the
// outputs go into PalTestDir. The boxes loaded; *ran3D tells whether the
// run kept the three-dimensional algorithm.
int TestPalletBox(const PalletBoxSpec& spec, bool* ran3D);

// Sample project generators: each resets the record and fills it with a
// sample order in the current language; the length of the file name.
int MakeSamplePalletMixed(CurProject* project);
int MakeSamplePalletHomogen(CurProject* project);
int MakeSampleCircles(CurProject* project);
int MakeSample2D3(CurProject* project);
int MakeSample2D2(CurProject* project);
int MakeSample2D1(CurProject* project);
int MakeSample1D2(CurProject* project);
int MakeSample1D(CurProject* project);
