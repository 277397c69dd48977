// The pallet and circle series: fixed pallet orders run through the pallet
// loaders, their documents written for a person to look at. A case counts
// as failed only when its run failed or loaded nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/Globals.h"
#include "app/RunProject.h"
#include "pallet/PalletLoading.h"
#include "platform/Memory.h"
#include "platform/Output.h"
#include "platform/Platform.h"
#include "project/RunState.h"
#include "project/TestDirs.h"
#include "project/XmlExport.h"
#include "render/RenderOutputs.h"
#include "selftest/SelfTest.h"

namespace {

enum { kTurn = 1, kTurnX = 2, kTurnY = 4 };
constexpr int kTXY = kTurn | kTurnX | kTurnY;

// One case of the series: the project built in memory, run and written.
class PalletCaseRun {
  public:
    PalletCaseRun(const char* name, int optType) {
        CopyText(Name, sizeof(Name), name);
        ClearProject(&Project);
        Project.OptMode = VO_MODE_PALLET;
        Project.OptType = optType;
    }
    ~PalletCaseRun() { FreeProject(&Project); }
    PalletCaseRun(const PalletCaseRun&) = delete;
    PalletCaseRun& operator=(const PalletCaseRun&) = delete;

    VoPart* Pallet(int count, double xl, double yl, double zl, double maxHeight) {
        VoPart* p = AppendTestEntry(&Project.BaseParts, &Project.BasePartCount, &Project.BasePartSize);
        p->Count = p->RemainingCount = count;
        p->XL = xl;
        p->YL = yl;
        p->ZL = zl;
        p->MaxHeight = maxHeight;
        return p;
    }
    VoPart* Box(int count, double xl, double yl, double zl, int flags) {
        VoPart* b = AppendTestEntry(&Project.Parts, &Project.PartCount, &Project.PartSize);
        b->Count = count;
        if (count > 0) b->RemainingCount = count;
        b->XL = xl;
        b->YL = yl;
        b->ZL = zl;
        b->Turnable = (flags & kTurn) ? 1 : 0;
        b->TurnableX = (flags & kTurnX) ? 1 : 0;
        b->TurnableY = (flags & kTurnY) ? 1 : 0;
        return b;
    }
    // The run through RunProject; its status.
    int Run() {
        auto start = std::chrono::steady_clock::now();
        int ran = RunProject(&Project);
        Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return ran == 1 && Project.Status == VO_OPT_OK ? VO_OPT_OK : (Project.Status ? Project.Status : VO_OPT_ERROR);
    }
    // A loader called directly; its status.
    template <typename Loader>
    int RunLoader(Loader loader) {
        auto start = std::chrono::steady_clock::now();
        int status = loader(&Project);
        Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Project.Status = status;
        return status;
    }
    // Judges the run, tells the observer and writes the documents. 1 when
    // the run ended with status 0 and left a layout.
    int Finish(int status, const char* output, bool openViewer, const char* dir) {
        bool passed = status == VO_OPT_OK && Project.SolutionLayoutCount > 0;
        if (!passed) PrintFn("%s: run ended with status %d, %u layouts\n", Name, status, Project.SolutionLayoutCount);
        if (CaseObserver != nullptr) CaseObserver(Name, &Project, passed, Seconds);
        WriteTestOutput(&Project, output, openViewer, dir);
        return passed ? 1 : 0;
    }

    CurProject Project;
    char Name[VO_TEXT_LEN];
    double Seconds = 0;
};

// The pallet of the OrderPicking cases: unlimited, 1200 x 800 x 150, loaded
// up to 2000.
void OrderPickingPallet(PalletCaseRun& c) { c.Pallet(VO_UNLIMITED_COUNT, 1200, 800, 150, 2000); }

int OrderPicking(const char* name, int countA, double xa, double ya, double za, int countB, double xb, double yb,
                 double zb) {
    PalletCaseRun c(name, VO_OPT_HOMOGEN_RECT);
    OrderPickingPallet(c);
    c.Box(countA, xa, ya, za, 0);
    c.Box(countB, xb, yb, zb, 0);
    return c.Finish(c.Run(), name, UseStartViewer, PalTestDir);
}

// The two cases that also write a summary XML file in the current directory.
int XmlCase(PalletCaseRun& c, const char* output, const char* xmlName) {
    int status = c.Run();
    FILE* f = std::fopen(xmlName, "w");
    if (f == nullptr) PrintFn("Could not create %s\n", xmlName);
    VoXMLExport xml(&c.Project, f);
    int result = c.Finish(status, output, false, PalTestDir);
    if (f != nullptr) xml.Export(true);
    return result;
}

}  // namespace

void StackSideViews(CurProject* p) {
    long long total = 0;
    for (unsigned l = 0; l < p->SolutionLayoutCount; l++) {
        const VoSolutionLayout& lay = p->SolutionLayouts[l];
        if (lay.LayoutCount <= 0 || lay.PartNo < 0 || lay.PartCount <= 0 ||
            static_cast<long long>(lay.PartNo) + lay.PartCount > p->SolutionPartCount)
            continue;
        total += static_cast<long long>(lay.PartCount) * lay.LayoutCount;
    }
    if (total == 0 || total > VO_UNLIMITED_COUNT) return;
    VoSolutionPart* stacked = VoCallocArray<VoSolutionPart>(static_cast<size_t>(total));
    double depth = p->BaseParts[0].ZL;
    long long n = 0;
    for (unsigned l = 0; l < p->SolutionLayoutCount; l++) {
        const VoSolutionLayout& lay = p->SolutionLayouts[l];
        if (lay.LayoutCount <= 0 || lay.PartNo < 0 || lay.PartCount <= 0 ||
            static_cast<long long>(lay.PartNo) + lay.PartCount > p->SolutionPartCount)
            continue;
        for (int use = 0; use < lay.LayoutCount; use++) {
            for (int k = 0; k < lay.PartCount; k++) {
                const VoSolutionPart& old = p->SolutionParts[lay.PartNo + k];
                VoSolutionPart& e = stacked[n++];
                e = old;
                e.Z = old.Y;
                e.ZL = old.YL;
                e.Y = depth;
                e.YL = lay.LayerHeight;
                e.LayoutNo = 0;
            }
            depth += lay.LayerHeight;
        }
    }
    std::free(p->SolutionParts);
    p->SolutionParts = stacked;
    p->SolutionPartCount = p->SolutionPartSize = static_cast<unsigned>(total);
    // The side views were centred on their layer: the boxes fall onto the
    // deck and onto each other, as they would be loaded.
    SettleLoad(p->SolutionParts, p->SolutionPartCount, p->BaseParts[0].ZL);
    for (unsigned i = 0; i < p->SolutionPartCount; i++) {
        const VoSolutionPart& e = p->SolutionParts[i];
        PrintFn("[%d]: x= %g y= %g z=%g XL=%g  YL=%g ZL=%g\n", static_cast<int>(i), e.X, e.Y, e.Z, e.XL, e.YL, e.ZL);
    }
    p->SolutionLayoutCount = 1;
    p->SolutionLayouts[0].LayoutCount = 1;
    p->SolutionLayouts[0].PartCount = static_cast<int>(total);
    // The first entry of the new array is the first of the one layout.
    p->SolutionLayouts[0].PartNo = 0;
    if (p->SolutionPalletCount > 0) {
        p->SolutionPalletCount = 1;
        p->SolutionPallets[0].LayoutNo = 0;
        p->SolutionPallets[0].LayoutCount = 1;
    }
}

int Pal3DLayerTest() {
    PalletCaseRun c("Pal3DLayerTest", VO_OPT_3D_FAST);
    VoPart* pallet = c.Pallet(0, 800, 1200, 150, 1650);
    pallet->SheetHeight = 150;
    c.Box(0, 400, 300, 500, kTurnX | kTurnY);
    c.Project.OptType = VO_OPT_HOMOGEN_RECT;
    int status = c.RunLoader([](CurProject* p) { return OptimizePalletHomogen(p, nullptr); });
    return c.Finish(status, "Pal3DLayerTest.pdf", false, PalTestDir);
}

int Pal3DTest() {
    PalletCaseRun c("Pal3DTest", VO_OPT_3D_EXACT);
    c.Pallet(0, 1200, 800, 150, 1800);
    c.Box(0, 320, 220, 380, kTurnX | kTurnY);
    int status = c.RunLoader(OptimizePallet3D);
    return c.Finish(status, "Pal3DTest.pdf", false, PalTestDir);
}

static int PalCircleTest(const char* name, double diameter) {
    PalletCaseRun c(name, VO_OPT_CIRCLE);
    c.Pallet(0, 1200, 800, 150, 1800);
    c.Box(0, diameter, 0, 250, 0);
    char output[VO_TEXT_LEN];
    std::snprintf(output, sizeof(output), "%s.pdf", name);
    return c.Finish(c.Run(), output, false, nullptr);
}

int PalCircleTest1() { return PalCircleTest("PalCircleTest1", 288); }
int PalCircleTest2() { return PalCircleTest("PalCircleTest2", 200); }

int Test3D() {
    PalletCaseRun c("Test3D", VO_OPT_HOMOGEN_RECT_EXACT);
    VoPart* pallet = c.Pallet(0, 800, 1200, 0, 1650);
    c.Box(0, 500, 350, 350, kTurnX | kTurnY);
    // The run sees the load height as the width and the depth as the height.
    std::swap(pallet->YL, pallet->MaxHeight);
    int status = c.Run();
    StackSideViews(&c.Project);
    c.Project.OptType = VO_OPT_3D_FAST;
    std::swap(c.Project.BaseParts[0].YL, c.Project.BaseParts[0].MaxHeight);
    return c.Finish(status, "3DTest.pdf", false, PalTestDir);
}

int Pal2DMixedMultiLayerStab1() {
    PalletCaseRun c("Pal2DMixedMultiLayerStab1", VO_OPT_HOMOGEN_RECT);
    c.Project.Settings.MaxCutDepth = 6;
    c.Pallet(VO_UNLIMITED_COUNT, 1200, 800, 150, 1800);
    c.Box(6, 380, 320, 500, kTurn);
    c.Box(11, 310, 210, 400, kTurn);
    return c.Finish(c.Run(), "Pal2DMixedMultiLayerStab1", true, PalTestDir);
}

int Pal2DMixedMulti1() {
    PalletCaseRun c("Pal2DMixedMulti1", VO_OPT_HOMOGEN_RECT);
    c.Project.Settings.MaxCutDepth = 6;
    c.Pallet(VO_UNLIMITED_COUNT, 375, 300, 0, 135);
    c.Pallet(VO_UNLIMITED_COUNT, 450, 350, 0, 200);
    c.Box(9, 100, 230, 55, kTXY);
    c.Box(10, 88, 66, 55, kTXY);
    return c.Finish(c.Run(), "2DMixed-multi1", false, PalTestDir);
}

int Pal2DMixedMulti() {
    PalletCaseRun c("Pal2DMixedMulti", VO_OPT_HOMOGEN_RECT);
    c.Project.Settings.MaxCutDepth = 6;
    c.Pallet(VO_UNLIMITED_COUNT, 225, 145, 0, 35);
    c.Pallet(VO_UNLIMITED_COUNT, 250, 175, 0, 100);
    c.Box(100, 27, 30, 30, kTXY);
    c.Box(200, 34, 56, 30, kTXY);
    return c.Finish(c.Run(), "2DMixed-multi", false, PalTestDir);
}

int Pal2DMixedOrderPicking5() {
    return OrderPicking("Pal2DMixedOrderPicking5", 102, 260, 170, 250, 264, 310, 210, 220);
}
int Pal2DMixedOrderPicking4() { return OrderPicking("Pal2DMixedOrderPicking4", 4, 320, 380, 220, 4, 300, 200, 250); }
int Pal2DMixedOrderPicking3() { return OrderPicking("Pal2DMixedOrderPicking3", 11, 310, 210, 220, 7, 260, 460, 250); }
int Pal2DMixedOrderPicking2() { return OrderPicking("Pal2DMixedOrderPicking2", 2, 450, 405, 250, 2, 535, 430, 220); }
int Pal2DMixedOrderPicking1() { return OrderPicking("Pal2DMixedOrderPicking1", 72, 310, 210, 220, 60, 260, 170, 250); }

int Pal2DMixedXmlTest1() {
    PalletCaseRun c("Pal2DMixedXmlTest1", VO_OPT_HOMOGEN_RECT);
    c.Project.Settings.MaxCutDepth = 6;
    c.Pallet(VO_UNLIMITED_COUNT, 1200, 1000, 150, 2000);
    c.Box(100, 145, 225, 400, kTurn);
    c.Box(200, 350, 250, 400, kTurn);
    c.Box(200, 370, 260, 355, kTurn);
    return XmlCase(c, "2DMixed1", "Pal2DMixedTest1.xml");
}

int Pal2DMixedXmlTest() {
    PalletCaseRun c("Pal2DMixedXmlTest", VO_OPT_HOMOGEN_RECT);
    c.Project.Settings.MaxCutDepth = 6;
    VoPart* pallet = c.Pallet(VO_UNLIMITED_COUNT, 1200, 1000, 150, 1800);
    pallet->Weight = 20;
    pallet->NettoWeight = 19;
    const struct {
        int Count;
        double XL, YL, ZL, Weight;
    } boxes[] = {{100, 320, 180, 377, 1}, {99, 145, 225, 400, 2}, {220, 210, 270, 355, 3}, {210, 350, 250, 400, 4}};
    for (const auto& b : boxes) {
        VoPart* box = c.Box(b.Count, b.XL, b.YL, b.ZL, kTurn);
        box->Weight = b.Weight;
        box->NettoWeight = 1.4;
    }
    return XmlCase(c, "2DMixed", "Pal2DMixedTest.xml");
}

int CircleTests() {
    if (!MakeTestDir("CircleTests", TestDir, sizeof(TestDir))) return 0;
    int first = PalCircleTest1();
    int second = PalCircleTest2();
    return first && second ? 1 : 0;
}

int PalTests() {
    if (!MakeTestDir("PalTests", PalTestDir, sizeof(PalTestDir))) return 0;
    return Pal2DMixedOrderPicking5();
}

int AllTests() {
    bool cut = CutTests(false);
    int pal = PalTests();
    return cut && pal ? 1 : 0;
}
