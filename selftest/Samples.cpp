// Sample project generators: ready-made orders in the current language for
// pallets, discs, panels and bars. They only fill the record.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/Memory.h"
#include "project/Texts.h"
#include "selftest/SelfTest.h"

namespace {

enum SampleKind { kPalletSample, kCircleSample, kPanelSample, kBarSample };

// Keeps the array when it holds keep entries or more (zeroed), else makes
// it fresh entries long (zeroed); the count becomes 0.
void ResetEntries(VoPart** array, unsigned* count, unsigned* size, unsigned keep, unsigned fresh) {
    if (*array == nullptr || *size < keep) {
        *array = VoReallocArray(*array, fresh);
        *size = fresh;
    }
    std::memset(static_cast<void*>(*array), 0, *size * sizeof(VoPart));
    *count = 0;
}

template <typename T>
void DropArray(T** array, unsigned* count, unsigned* size) {
    std::free(*array);
    *array = nullptr;
    *count = *size = 0;
}

// Clears what an earlier project or run left in the record, then the
// settings the kind of sample resets.
void ResetSample(CurProject* p, SampleKind kind, bool keepMarginsGiven, int mode, int type) {
    VoSettings& s = p->Settings;
    s.IsVerticalPanelSaw = 0;
    s.SawLimits.SawWidth = 0;
    p->FileName[0] = p->ProjectID[0] = p->ProjectName[0] = p->Info[0] = p->Comment[0] = p->OutputDir[0] = 0;
    ResetEntries(&p->BaseParts, &p->BasePartCount, &p->BasePartSize, 12, 30);
    ResetEntries(&p->Parts, &p->PartCount, &p->PartSize, 52, 70);
    // A refilled record never shows an earlier run's solution.
    DropArray(&p->SolutionParts, &p->SolutionPartCount, &p->SolutionPartSize);
    DropArray(&p->SolutionLayouts, &p->SolutionLayoutCount, &p->SolutionLayoutSize);
    DropArray(&p->SolutionCuts, &p->SolutionCutCount, &p->SolutionCutSize);
    DropArray(&p->SolutionPallets, &p->SolutionPalletCount, &p->SolutionPalletSize);
    DropArray(&p->OrigParts, &p->OrigPartCount, &p->OrigPartSize);
    p->Usage = p->BasePartArea = p->PartArea = p->OffCutArea = p->RestArea = 0;
    p->HorCutLength = p->VertCutLength = p->CutLength = 0;
    p->VolumeUsage = p->PalletVolume = p->UsedVolume = p->TotalWeight = p->TotalNettoWeight = 0;
    p->MissingPartCount = 0;
    p->MissingPartArea = 0;
    p->UsedOptType = 0;
    p->ElapsedTime = 0;
    p->Status = 0;
    if (kind == kBarSample) {
        p->Paper = 1;
    } else {
        s.MaxCutDepth = 0;
        s.SawLimits.SawMaxCutXL = s.SawLimits.SawMaxCutYL = 0;
        s.BasePartMarginXL = s.BasePartMarginYL = s.PartMarginXL = s.PartMarginYL = 0;
        if (!keepMarginsGiven) s.MarginsGiven = 0;
        s.RestRangesGiven = 0;
        p->Paper = 0;
        if (kind == kPanelSample) s.FirstCutDirectionAngle = 0;
    }
    p->OptMode = mode;
    p->OptType = type;
}

// The next entry of an array the reset made room for.
VoPart* Next(VoPart* array, unsigned* count, int quantity, double xl, double yl, double zl, const char* material) {
    VoPart* e = &array[*count];
    e->Count = e->RemainingCount = quantity;
    e->XL = xl;
    e->YL = yl;
    e->ZL = zl;
    CopyText(e->Material, sizeof(e->Material), material);
    (*count)++;
    return e;
}

VoPart* AddBase(CurProject* p, int count, double xl, double yl, double zl, const char* material) {
    return Next(p->BaseParts, &p->BasePartCount, count, xl, yl, zl, material);
}

VoPart* AddPiece(CurProject* p, int count, double xl, double yl, double zl, const char* material) {
    int at = static_cast<int>(p->PartCount);
    VoPart* e = Next(p->Parts, &p->PartCount, count, xl, yl, zl, material);
    e->SortIndex = e->ID = e->No = at;
    return e;
}

void Format(char* field, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Format(char* field, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(field, VO_TEXT_LEN, format, args);
    va_end(args);
}

int FormatFileName(CurProject* p, const char* format, const char* a, const char* b) {
    return std::snprintf(p->FileName, sizeof(p->FileName), format, a, b);
}

const char* W(VoTextId id) { return LocalText(id); }

// The pallet and boxes both pallet samples share; the mixed one adds a
// second box type.
int PalletSample(CurProject* p, VoTextId nameWord, bool mixed) {
    ResetSample(p, kPalletSample, false, VO_MODE_PALLET, VO_OPT_HOMOGEN_RECT);
    Format(p->ProjectName, "%s %s %s", W(VoTxtSample), W(VoTxtPalletizing), W(nameWord));
    VoPart* pallet = AddBase(p, 0, 1200, 800, 150, W(VoTxtPallet));
    pallet->MaxHeight = 1800;
    pallet->Weight = 20;
    VoPart* box = AddPiece(p, 150, 500, 150, 500, W(VoTxtCookies));
    if (mixed) {
        AddPiece(p, 120, 300, 350, 400, W(VoTxtCookies));
    }
    for (unsigned i = 0; i < p->PartCount; i++) {
        box = &p->Parts[i];
        box->TurnableX = box->TurnableY = 1;
        box->Weight = 1.2;
        box->NettoWeight = 0.9;
    }
    return FormatFileName(p, "%s-%s.opt", W(VoTxtSample), W(VoTxtPalletizing));
}

}  // namespace

int MakeSamplePalletMixed(CurProject* project) { return project ? PalletSample(project, VoTxtMixed, true) : 0; }

int MakeSamplePalletHomogen(CurProject* project) { return project ? PalletSample(project, VoTxtHomogenous, false) : 0; }

int MakeSampleCircles(CurProject* p) {
    if (p == nullptr) return 0;
    ResetSample(p, kCircleSample, false, VO_MODE_CUT, VO_OPT_CIRCLE);
    Format(p->ProjectName, "%s %s %s", W(VoTxtSample), W(VoTxtCutting), W(VoTxtCircles));
    AddBase(p, 0, 2000, 1000, 10, "");
    AddPiece(p, 16, 334, 0, 10, "");
    return FormatFileName(p, "%s-%s.opt", W(VoTxtSample), W(VoTxtCutting));
}

int MakeSample2D3(CurProject* p) {
    if (p == nullptr) return 0;
    ResetSample(p, kPanelSample, false, VO_MODE_CUT, VO_OPT_BEST);
    Format(p->ProjectName, "%s %s 2D-3", W(VoTxtSample), W(VoTxtProject));
    Format(p->Info, "%s 2D %s %s %s %s %s", W(VoTxtSample), W(VoTxtCutting), "MDF", W(VoTxtPanel), W(VoTxtWithout),
           W(VoTxtGrain));
    p->Settings.SawLimits.SawWidth = 4;
    p->Settings.MaxCutDepth = 4;
    AddBase(p, 0, 2000, 1000, 5, "MDF");
    AddBase(p, 0, 3000, 1500, 5, "MDF");
    AddBase(p, 0, 4000, 2000, 5, "MDF");
    for (const TestEntry& e :
         {TestEntry{150, 500, 150}, TestEntry{170, 250, 120}, TestEntry{140, 600, 250}, TestEntry{100, 900, 450}})
        AddPiece(p, e.Count, e.XL, e.YL, 5, "MDF")->Turnable = 1;
    return FormatFileName(p, "%s2D-3.opt", W(VoTxtSample), "");
}

int MakeSample2D2(CurProject* p) {
    if (p == nullptr) return 0;
    ResetSample(p, kPanelSample, false, VO_MODE_CUT, VO_OPT_BEST);
    Format(p->ProjectName, "%s %s 2D-2", W(VoTxtSample), W(VoTxtProject));
    Format(p->Info, "%s 2D %s %s %s %s %s %s %s", W(VoTxtSample), W(VoTxtCutting), "MDF", W(VoTxtPanel),
           W(VoTxtWithout), W(VoTxtGrain), W(VoTxtWith), W(VoTxtMargin));
    p->Settings.SawLimits.SawWidth = 6;
    p->Settings.MaxCutDepth = 4;
    p->Settings.MarginsGiven = 1;
    VoPart* panel = AddBase(p, 1000, 5610, 2070, 10, "MDF");
    panel->MarginXL = panel->MarginYL = 10;
    AddPiece(p, 1200, 855, 855, 10, "MDF");
    AddPiece(p, 500, 755, 755, 10, "MDF");
    return FormatFileName(p, "%s2D-2.opt", W(VoTxtSample), "");
}

int MakeSample2D1(CurProject* p) {
    if (p == nullptr) return 0;
    ResetSample(p, kPanelSample, true, VO_MODE_CUT, VO_OPT_BEST);
    Format(p->ProjectName, "%s %s 2D", W(VoTxtSample), W(VoTxtProject));
    Format(p->Info, "%s 2D %s %s %s %s %s", W(VoTxtSample), W(VoTxtCutting), W(VoTxtMaple), W(VoTxtPanel), W(VoTxtWith),
           W(VoTxtGrain));
    p->Settings.SawLimits.SawWidth = 6;
    p->Settings.MaxCutDepth = 4;
    AddBase(p, 0, 5588, 2058, 10, W(VoTxtMaple));
    for (const TestEntry& e : {TestEntry{253, 2005, 1005}, TestEntry{42, 600, 2038}, TestEntry{74, 1490, 600},
                               TestEntry{21, 1540, 600}, TestEntry{20, 355, 1870}, TestEntry{5, 1540, 2038}})
        AddPiece(p, e.Count, e.XL, e.YL, 10, W(VoTxtMaple));
    return FormatFileName(p, "%s2D-1.opt", W(VoTxtSample), "");
}

int MakeSample1D2(CurProject* p) {
    if (p == nullptr) return 0;
    ResetSample(p, kBarSample, false, VO_MODE_CUT, VO_OPT_BAR);
    Format(p->ProjectName, "%s2 %s 1D", W(VoTxtSample), W(VoTxtProject));
    Format(p->Info, "%s 1D %s %s. %s. %s %s %s", W(VoTxtSample), W(VoTxtCutting), W(VoTxtBars), W(VoTxtMissingParts),
           W(VoTxtLimited), W(VoTxtPanel), W(VoTxtQuantity));
    p->Settings.SawLimits.SawWidth = 3.2;
    for (const TestEntry& e : {TestEntry{40, 6000, 0}, TestEntry{103, 5500, 0}, TestEntry{27, 5000, 0},
                               TestEntry{38, 4000, 0}, TestEntry{83, 3500, 0}})
        AddBase(p, e.Count, e.XL, 0, 0, "ALU");
    // The two entries of length 2920 stay apart.
    static const TestEntry kBars[] = {{17, 2100, 0}, {5, 1965, 0},   {28, 1960, 0}, {16, 1650, 0}, {11, 1560, 0},
                                      {23, 1465, 0}, {100, 1350, 0}, {19, 1150, 0}, {26, 1060, 0}, {72, 700, 0},
                                      {11, 560, 0},  {49, 2530, 0},  {34, 2700, 0}, {33, 2860, 0}, {54, 2895, 0},
                                      {93, 2920, 0}, {19, 2920, 0},  {19, 3250, 0}, {21, 3350, 0}, {18, 3450, 0},
                                      {6, 3550, 0},  {32, 3950, 0},  {2, 4650, 0},  {9, 5030, 0},  {1, 5230, 0}};
    for (const TestEntry& e : kBars) AddPiece(p, e.Count, e.XL, 0, 0, "ALU");
    return FormatFileName(p, "%s1D-2.opt", W(VoTxtSample), "");
}

int MakeSample1D(CurProject* p) {
    if (p == nullptr) return 0;
    ResetSample(p, kBarSample, false, VO_MODE_CUT, VO_OPT_BAR);
    Format(p->ProjectName, "%s %s 1D", W(VoTxtSample), W(VoTxtProject));
    Format(p->Info, "%s 1D %s %s %s", W(VoTxtSample), W(VoTxtCutting), "ALU", W(VoTxtBars));
    AddBase(p, 0, 6500, 0, 0, "ALU");
    AddPiece(p, 50, 2000, 0, 0, "ALU");
    AddPiece(p, 100, 1600, 0, 0, "ALU");
    AddPiece(p, 100, 1100, 0, 0, "ALU");
    return FormatFileName(p, "%s1D.opt", W(VoTxtSample), "");
}
