// The report pages of the solution document, written once on the drawing
// surface: title, settings, customer, input tables, result summary, error
// page, layouts with their part lists, and the compact preview page.
// Every word comes decoded from the bilingual text table.
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "project/PalletLayers.h"
#include "project/StatusText.h"
#include "project/Texts.h"
#include "render/PalletPictures.h"
#include "render/VoCanvas.h"

namespace {

const char* T(VoTextId id) { return LocalPlainText(id); }

// One formatted line in a local buffer of the text field size.
struct Line {
    char Text[VO_CANVAS_TEXT_LEN];
    Line() { Text[0] = 0; }
    const char* operator()(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(Text, sizeof(Text), format, args);
        va_end(args);
        return Text;
    }
};

bool IsBar(const CurProject* p) { return p->OptType == VO_OPT_BAR; }
bool IsCircle(const CurProject* p) { return IsCircleCutting(p->OptType); }
bool IsPallet(const CurProject* p) { return p->OptMode == VO_MODE_PALLET; }
bool Is3D(const CurProject* p) { return p->OptType == VO_OPT_3D_FAST || p->OptType == VO_OPT_3D_EXACT; }
// A three-dimensional load unfolded into one layout used once: its boxes
// carry their own heights and make one picture. A single layer kind stacked
// several times is drawn as stacked layers instead.
bool IsUnfoldedLoad(const CurProject* p) {
    if (!Is3D(p)) return false;
    if (p->SolutionLayoutCount == 0) return true;
    return p->SolutionLayoutCount == 1 && p->SolutionLayouts != nullptr && p->SolutionLayouts[0].LayoutCount <= 1;
}
bool IsUnlimited(int count) { return count == 0 || count == INT_MAX; }

// The word for the project's stock: pallets, bars or panels.
const char* StockWord(const CurProject* p) {
    if (IsPallet(p)) return T(VoTxtPallets);
    if (IsBar(p)) return T(VoTxtBars);
    return T(VoTxtPanels);
}

// A column word, cut to its first letter in the compact form.
const char* Word(Line& line, const char* word, bool compact) { return compact ? line("%.1s", word) : word; }

// Clamps a run [first, first + count) of an array of n entries.
bool ClampRun(long first, long count, unsigned n, long* begin, long* end) {
    if (first < 0 || count <= 0 || first >= static_cast<long>(n)) return false;
    *begin = first;
    *end = first + count > static_cast<long>(n) ? static_cast<long>(n) : first + count;
    return true;
}

}  // namespace

int VoCanvas::PrintSolution() {
    CurProject* p = Project;
    if (p == nullptr) return 0;
    if (p->OptMode == 0) p->OptMode = VO_MODE_CUT;
    Open();
    DocumentFrame(true);
    Line line;
    if (p->ProjectName[0]) PrintHeading(line("%s %s", T(VoTxtProject), p->ProjectName), 1);
    PrintSettings(false);
    PrintInput(true, true, false);
    PrintInput(false, true, false);
    int layouts = static_cast<int>(p->SolutionLayoutCount);
    if (p->Status != 0) {
        PrintErrorPage();
    } else {
        PrintSummary(false);
        if (IsPallet(p) && !IsCircle(p)) {
            if (IsUnfoldedLoad(p)) {
                PrintPallet3D(this, p->SolutionParts, static_cast<int>(p->SolutionPartCount));
                PrintLayouts(0, layouts);
            } else if (p->SolutionPalletCount > 0 && p->SolutionPallets != nullptr) {
                for (unsigned i = 0; i < p->SolutionPalletCount; i++) {
                    const VoSolutionPallet& pal = p->SolutionPallets[i];
                    // The pallet's headings stay with its picture.
                    const int levels[] = {2, 3};
                    const bool weights = pal.Weight > 0 || pal.NettoWeight > 0;
                    if (p->BasePartCount > 0 && p->BaseParts != nullptr)
                        KeepWithDrawing(&p->BaseParts[0], true, levels, weights ? 2 : 1);
                    PrintHeading(line("%s %d: %dx / %s %s %.2f %%", T(VoTxtPallet), static_cast<int>(i) + 1, pal.Count,
                                      T(VoTxtVolume), T(VoTxtUtilization), pal.VolumeUsage),
                                 2);
                    if (weights)
                        PrintHeading(
                            line("%s: %g %s: %g", T(VoTxtWeight), pal.Weight, T(VoTxtNettoWeight), pal.NettoWeight), 3);
                    PrintLayers3D(this, pal.LayoutNo, pal.LayoutCount);
                    PrintLayouts(pal.LayoutNo, pal.LayoutCount);
                }
            } else {
                PrintLayers3D(this, 0, layouts);
                PrintLayouts(0, layouts);
            }
        } else {
            PrintLayouts(0, layouts);
        }
    }
    EndFrame();
    // A document that could not be written is no success.
    return Close();
}

int VoCanvas::PrintPreview() {
    CurProject* p = Project;
    if (p == nullptr) return 0;
    if (p->OptMode == 0) p->OptMode = VO_MODE_CUT;
    Preview = 1;
    Open();
    PrintSettings(true);
    AddEmptyCell(true, false);
    PrintInput(true, true, true);
    PrintInput(false, true, true);
    AddEmptyCell(false, true);
    int layouts = static_cast<int>(p->SolutionLayoutCount);
    if (p->Status != 0) {
        PrintErrorPage();
        AddEmptyCell(false, true);
    } else {
        PrintSummary(true);
        AddEmptyCell(false, true);
        if (IsPallet(p) && !IsCircle(p)) {
            if (Is3D(p) && layouts == 0)
                PrintPallet3D(this, p->SolutionParts, static_cast<int>(p->SolutionPartCount));
            else if (p->SolutionPalletCount > 0 && p->SolutionPallets != nullptr)
                // One pallet, not every layer of the solution in one tower.
                PrintLayers3D(this, p->SolutionPallets[0].LayoutNo, p->SolutionPallets[0].LayoutCount);
            else
                PrintLayers3D(this, 0, layouts);
        } else if (layouts > 0 && p->SolutionLayouts != nullptr) {
            DrawLayout(&p->SolutionLayouts[0], nullptr, 1);
        }
    }
    AddEmptyCell(false, true);
    return Close();
}

int VoCanvas::PrintSettings(int compact) {
    CurProject* p = Project;
    if (p == nullptr) return 0;
    if (compact) {
        if (p->ProjectName[0]) PrintHeading(p->ProjectName, 0);
        return 1;
    }
    const VoSettings& s = p->Settings;
    Line line;
    TableBeginEnd(true, false);
    if (p->ProjectName[0]) {
        NewRow(true, false);
        AddTextCell(p->ProjectName, true);
    }
    if (p->ProjectID[0]) {
        NewRow(true, false);
        AddLabelTextCell(T(VoTxtProjectID), p->ProjectID, true);
    }
    PrintCustomer();
    if (p->Info[0]) {
        NewRow(true, false);
        AddLabelTextCell(T(VoTxtInformation), p->Info, true);
    }
    if (p->Comment[0]) {
        NewRow(true, false);
        AddLabelTextCell(T(VoTxtComment), p->Comment, true);
    }
    bool cutting = !IsPallet(p);
    if (cutting) {
        if (s.SawLimits.SawWidth > 0) {
            NewRow(true, false);
            AddLabelValueCell(T(VoTxtSawWidth), s.SawLimits.SawWidth, true);
        }
        if (s.RestRangeXL > 0 || s.RestRangeYL > 0) {
            NewRow(true, false);
            AddLabelValueCell(T(VoTxtRestMinInX), s.RestRangeXL, true);
            NewRow(true, false);
            AddLabelValueCell(T(VoTxtRestMinInY), s.RestRangeYL, true);
        }
    }
    if (s.TimeLimit > 0) {
        NewRow(true, false);
        AddLabelValueCell(T(VoTxtTimeLimit), s.TimeLimit, true);
    }
    if (cutting && !IsCircle(p) && !IsBar(p)) {
        // One row that grows cell by cell.
        NewRow(true, false);
        if (s.SawLimits.SawMaxCutXL > 0) {
            AddLabelValueCell(T(VoTxtMaxCutLengthInX), s.SawLimits.SawMaxCutXL, true);
            NewRow(false, true);
        }
        if (s.SawLimits.SawMaxCutYL > 0) {
            AddLabelValueCell(T(VoTxtMaxCutWidthInY), s.SawLimits.SawMaxCutYL, true);
            NewRow(false, true);
        }
        AddLabelValueCell(T(VoTxtMaxCutDepth), s.MaxCutDepth, true);
        if (p->OptType == VO_OPT_NO_MERGE) {
            NewRow(false, true);
            AddLabelTextCell(T(VoTxtOptimizeForMinLayouts), T(VoTxtYes), true);
        }
        if (s.AutoMode) {
            NewRow(false, true);
            AddLabelTextCell(T(VoTxtAutoDecreaseMode), T(VoTxtYes), true);
        }
        if (s.FirstCutDirectionAngle == 1 || s.FirstCutDirectionAngle == 2) {
            NewRow(false, true);
            AddLabelTextCell(T(VoTxtFirstCutDirection),
                             T(s.FirstCutDirectionAngle == 1 ? VoTxtHorizontal : VoTxtVertical), true);
        }
        if (s.IsVerticalPanelSaw) {
            NewRow(false, true);
            AddLabelTextCell(T(VoTxtVerticalPanelSaw), T(VoTxtYes), true);
        }
    }
    if (!cutting) {
        if (s.FilterMinLayoutUsage > 0) {
            NewRow(true, false);
            AddLabelTextCell(T(VoTxtMinimumLayoutUsage), line("%.2f %%", s.FilterMinLayoutUsage), true);
        }
        if (s.FilterMinVolumeUsage > 0) {
            NewRow(true, false);
            AddLabelTextCell(T(VoTxtMinimumVolumeUsage), line("%.2f %%", s.FilterMinVolumeUsage), true);
        }
    }
    TableBeginEnd(false, false);
    return 1;
}

int VoCanvas::PrintCustomer() {
    CurProject* p = Project;
    if (p == nullptr) return 0;
    const VoCustomer& c = p->Customer;
    Line line;
    if (c.FirstName[0] || c.LastName[0]) {
        NewRow(true, false);
        AddLabelTextCell(T(VoTxtCustomer), line("%s %s", c.FirstName, c.LastName), true);
    }
    if (c.Zip[0] || c.State[0]) {
        NewRow(true, false);
        AddLabelTextCell("", line("%s %s", c.Zip, c.State), false);
    }
    const struct {
        VoTextId label;
        const char* value;
    } rows[] = {{VoTxtCustomerNo, c.ID}, {VoTxtEmail, c.Email}, {VoTxtPhone, c.Phone}, {VoTxtFax, c.Fax}};
    for (const auto& r : rows) {
        if (!r.value[0]) continue;
        NewRow(true, false);
        AddLabelTextCell(T(r.label), r.value, true);
    }
    return 1;
}

int VoCanvas::PrintInput(int baseParts, int show, int compact) {
    if (!show) return 0;
    CurProject* p = Project;
    if (p == nullptr) return 0;
    const bool pallet = IsPallet(p);
    const bool bar = IsBar(p);
    const bool circle = IsCircle(p);
    const bool margins = p->Settings.MarginsGiven != 0;
    const VoPart* records = baseParts ? p->BaseParts : p->Parts;
    const unsigned count = records != nullptr ? (baseParts ? p->BasePartCount : p->PartCount) : 0;
    Line line, word;

    if (!compact) {
        const char* title = !baseParts ? T(VoTxtParts) : StockWord(p);
        PrintHeading(line("%s %s", T(VoTxtInput), title), 3);
    }

    TableBeginEnd(true, true);
    if (!compact) AddTextCell(T(baseParts ? VoTxtQTY : VoTxtNr), true);
    AddTextCell(T(VoTxtQuantity), true);
    // Only the parts of a disc order are discs; its panels have a length.
    AddTextCell(Word(word, T(circle && !baseParts ? VoTxtDiameter : VoTxtLength), compact), true);
    if (margins) AddTextCell(T(VoTxtMargX), true);
    if (!bar) {
        AddTextCell(Word(word, T(VoTxtWidth), compact), true);
        if (margins) AddTextCell(T(VoTxtMargY), true);
    }
    AddTextCell(Word(word, T(VoTxtHeight), compact), true);
    if (pallet && baseParts) {
        if (compact) {
            AddTextCell(word("%.2s/%.2s", T(VoTxtLoadheight), T(VoTxtSheetHeight)), true);
        } else {
            AddTextCell(T(VoTxtLoadheight), true);
            AddTextCell(T(VoTxtSheetHeight), true);
        }
    }
    if (!pallet) AddTextCell(T(VoTxtMaterial), true);
    AddTextCell(T(compact ? VoTxtTurn : VoTxtTurnable), true);
    AddTextCell(T(compact ? VoTxtInfo : VoTxtInformation), true);
    AddTextCell(T(VoTxtComment), true);
    if (pallet) {
        AddTextCell(T(VoTxtPalletized), true);
        AddTextCell(T(VoTxtW), true);
        AddTextCell(T(VoTxtNet), true);
    } else {
        AddTextCell(T(VoTxtProd), true);
        AddTextCell(T(VoTxtRest), true);
    }

    unsigned rows = compact && count > 1 ? 1 : count;
    for (unsigned i = 0; i < rows; i++) {
        const VoPart& r = records[i];
        NewRow(true, false);
        if (!compact) {
            if (baseParts)
                AddIntCell(EntryNumber(records, count, i), false);
            else
                AddTextCell(line("%c%d", '#', EntryNumber(records, count, i)), false);
        }
        const bool unlimited = baseParts && IsUnlimited(r.Count);
        if (unlimited && compact)
            AddRawTextCell("&infin;", T(VoTxtNoLimitShort), false);
        else if (unlimited)
            AddTextCell(T(VoTxtNoLimitShort), false);
        else
            AddIntCell(r.Count, false);
        AddValueCell(r.XL, false);
        if (margins) AddValueCell(r.MarginXL, false);
        if (!bar) {
            if (circle && !baseParts) {
                AddTextCell("-", false);
                if (margins) AddTextCell("-", false);
            } else {
                AddValueCell(r.YL, false);
                if (margins) AddValueCell(r.MarginYL, false);
            }
        }
        AddValueCell(r.ZL, false);
        if (pallet && baseParts) {
            if (compact) {
                AddTextCell(line("%g/%g", r.MaxHeight, r.SheetHeight), false);
            } else {
                AddValueCell(r.MaxHeight, false);
                AddValueCell(r.SheetHeight, false);
            }
        }
        if (!pallet) AddTextCell(r.Material, false);
        if (pallet) {
            const char* turn = r.TurnableX && r.TurnableY ? "XY" : r.TurnableX ? "X" : r.TurnableY ? "Y" : "N";
            AddTextCell(turn, false);
        } else {
            AddTextCell(T(r.Turnable ? VoTxtYes : VoTxtNo), false);
        }
        AddTextCell(r.Info, false);
        AddTextCell(r.Comment, false);
        AddIntCell(r.Required, false);
        if (pallet) {
            AddValueCell(r.Weight, false);
            AddValueCell(r.NettoWeight, false);
        } else if (unlimited) {
            AddTextCell("-", false);
        } else {
            long diff = static_cast<long>(r.Required) - r.Count;
            AddTextCell(diff > 0 ? line("+%ld", diff) : line("%ld", diff), false);
        }
    }
    if (compact && count > 1) {
        NewRow(true, false);
        AddTextCell("...", false);
    }
    if (compact && baseParts) {
        NewRow(true, false);
        AddTextCell(" ", false);
    }
    TableBeginEnd(false, false);
    return 1;
}

int VoCanvas::PrintSummary(int compact) {
    CurProject* p = Project;
    if (p == nullptr) return 1;
    const bool pallet = IsPallet(p);
    const bool bar = IsBar(p);
    Line line, word;
    PrintHeading(line("%s %s", T(VoTxtSolution), StockWord(p)), 3);

    // Key figures.
    TableBeginEnd(true, false);
    if (!pallet) {
        NewRow(true, false);
        AddLabelTextCell(T(VoTxtUtilization), line("%.2f %%", p->Usage), true);
        NewRow(true, false);
        AddLabelTextCell(T(VoTxtOffcut), line("%.2f %%", 100.0 - p->Usage), true);
    } else if (p->SolutionPalletCount > 0) {
        NewRow(true, false);
        AddLabelTextCell(word("%s %s", T(VoTxtVolume), T(VoTxtUtilization)), line("%.2f %%", p->VolumeUsage), true);
        if (p->TotalWeight > 0) {
            NewRow(true, false);
            AddLabelValueCell(T(VoTxtWeight), p->TotalWeight, true);
        }
        if (p->TotalNettoWeight > 0) {
            NewRow(true, false);
            AddLabelValueCell(T(VoTxtNettoWeight), p->TotalNettoWeight, true);
        }
        // The boxes of one pallet for each pallet record: pallets of one
        // record are alike, pallets of different records are not.
        for (unsigned i = 0; i < p->SolutionPalletCount; i++) {
            const VoSolutionPallet& pal = p->SolutionPallets[i];
            long perPallet = 0;
            long b, e;
            if (ClampRun(pal.LayoutNo, pal.LayoutCount, p->SolutionLayoutCount, &b, &e))
                for (long l = b; l < e; l++)
                    perPallet += static_cast<long>(p->SolutionLayouts[l].PartCount) * p->SolutionLayouts[l].LayoutCount;
            NewRow(true, false);
            AddLabelValueCell(word("%s %s %s %u", T(VoTxtParts), T(VoTxtPer), T(VoTxtPallet), i + 1),
                              static_cast<double>(perPallet), true);
        }
    }
    if (p->ElapsedTime >= 1) {
        NewRow(true, false);
        AddLabelValueCell(T(VoTxtTimeSec), p->ElapsedTime, true);
    }
    TableBeginEnd(false, false);

    if (!compact && p->BaseParts != nullptr && p->SolutionLayouts != nullptr) {
        TableBeginEnd(true, true);
        AddTextCell(T(VoTxtQTY), true);
        AddTextCell(T(VoTxtLength), true);
        AddTextCell(T(VoTxtWidth), true);
        AddTextCell(T(VoTxtHeight), true);
        AddTextCell(T(VoTxtMaterial), true);
        AddTextCell(T(VoTxtInformation), true);
        AddTextCell(T(VoTxtComment), true);
        if (bar)
            AddTextCell(word("%s [%c]", T(VoTxtLength), 'm'), true);
        else
            AddTextCell(word("%s [%s]", T(VoTxtArea), "m2"), true);
        long totalCount = 0;
        double total = 0;
        for (unsigned i = 0; i < p->BasePartCount; i++) {
            long used = 0;
            // Pallets count as loaded pallets; their layers are no stock.
            if (pallet && p->SolutionPallets != nullptr && p->SolutionPalletCount > 0) {
                for (unsigned k = 0; k < p->SolutionPalletCount; k++)
                    if (p->SolutionPallets[k].BasePartNo == static_cast<int>(i)) used += p->SolutionPallets[k].Count;
            } else {
                for (unsigned l = 0; l < p->SolutionLayoutCount; l++)
                    if (p->SolutionLayouts[l].BasePartNo == static_cast<int>(i))
                        used += p->SolutionLayouts[l].LayoutCount;
            }
            if (used <= 0) continue;
            const VoPart& b = p->BaseParts[i];
            double amount = bar ? used * b.XL / 1000.0 : used * b.XL * b.YL / 1e6;
            totalCount += used;
            total += amount;
            NewRow(true, false);
            AddIntCell(static_cast<int>(used), false);
            AddValueCell(b.XL, false);
            AddValueCell(b.YL, false);
            AddValueCell(b.ZL, false);
            AddTextCell(b.Material, false);
            AddTextCell(b.Info, false);
            AddTextCell(b.Comment, false);
            AddTextCell(line("%.3f", amount), false);
        }
        NewRow(true, false);
        AddIntCell(static_cast<int>(totalCount), true);
        AddTextCell(T(VoTxtAllParts), true);
        // Width, height, material and the two texts stay empty.
        for (int k = 0; k < 5; k++) AddTextCell("", false);
        AddTextCell(line("%.3f", total), true);
        TableBeginEnd(false, false);
    }

    bool missing = false;
    for (unsigned i = 0; i < p->PartCount && p->Parts != nullptr; i++)
        if (p->Parts[i].Required < p->Parts[i].Count) missing = true;
    if (missing) {
        PrintHeading(T(VoTxtMissingParts), 3);
        TableBeginEnd(true, true);
        const VoTextId header[] = {VoTxtNr,     VoTxtQuantity, VoTxtLength,      VoTxtWidth,
                                   VoTxtHeight, VoTxtMaterial, VoTxtInformation, VoTxtComment};
        for (VoTextId h : header) AddTextCell(T(h), true);
        for (unsigned i = 0; i < p->PartCount; i++) {
            const VoPart& r = p->Parts[i];
            if (r.Required >= r.Count) continue;
            NewRow(true, false);
            AddTextCell(line("%c%d", '#', EntryNumber(p->Parts, p->PartCount, i)), false);
            AddIntCell(r.Count - r.Required, false);
            AddValueCell(r.XL, false);
            AddValueCell(r.YL, false);
            AddValueCell(r.ZL, false);
            AddTextCell(r.Material, false);
            AddTextCell(r.Info, false);
            AddTextCell(r.Comment, false);
        }
        TableBeginEnd(false, false);
    }
    return 1;
}

int VoCanvas::PrintErrorPage() {
    CurProject* p = Project;
    if (p == nullptr || p->Status == 0) return 0;
    char text[VO_TEXT_LEN] = {0};
    if (!GetStatusText(p, text)) return 1;
    text[VO_TEXT_LEN - 1] = 0;
    TableBeginEnd(true, true);
    AddLabelTextCell(T(VoTxtError), text, true);
    TableBeginEnd(false, false);
    return 1;
}

int VoCanvas::PrintLayouts(int first, int count) {
    CurProject* p = Project;
    if (p == nullptr) return 1;
    if (DrawHeight <= 0 || DrawWidth <= 0) {
        double savedX = OriginX, savedY = OriginY;
        CalcLayoutGrid();
        OriginX = savedX;
        OriginY = savedY;
    }
    const double savedOriginX = OriginX;
    long begin, end;
    if (p->SolutionLayouts == nullptr || !ClampRun(first, count, p->SolutionLayoutCount, &begin, &end)) return 1;
    const bool pallet = IsPallet(p);
    Line line;
    for (long i = begin; i < end; i++) {
        VoSolutionLayout* layout = &p->SolutionLayouts[i];
        int n = static_cast<int>(i - begin) + 1;
        if (pallet) {
            // The layer's heading starts the page with its drawing.
            const int level = 2;
            if (layout->BasePartNo >= 0 && static_cast<unsigned>(layout->BasePartNo) < p->BasePartCount)
                KeepWithDrawing(&p->BaseParts[layout->BasePartNo], false, &level, 1);
            if (Is3D(p))
                PrintHeading("", 2);
            else
                PrintHeading(line("Layout %d [%d]:   %d x %s %g", n, count, layout->LayoutCount, T(VoTxtHeight),
                                  layout->LayerHeight),
                             2);
            // A pair the stability repair could not mend is shown as it is, and said.
            if (LayerLeftUnstable(p, static_cast<unsigned>(i))) PrintHeading(T(VoTxtLayerNotStable), 3);
            DrawLayout(layout, i == begin ? nullptr : layout - 1, 0);
            NewLine();
            NewLine();
            NewLine();
        } else {
            DrawLayout(layout, nullptr, 0);
            PrintHeading("", 3);
            PrintHeading(line("Layout %d [%d]:   %d x", n, count, layout->LayoutCount), 1);
        }
        TableBeginEnd(true, true);
        const VoPart* base = layout->BasePartNo >= 0 && static_cast<unsigned>(layout->BasePartNo) < p->BasePartCount
                                 ? &p->BaseParts[layout->BasePartNo]
                                 : nullptr;
        if (!pallet && base != nullptr) {
            if (IsBar(p))
                AddTextCell(line("%s %g ", base->Material, base->XL), true);
            else
                AddTextCell(line("%s %g x %g x %g", base->Material, base->XL, base->YL, base->ZL), true);
        }
        if (layout->Usage > 0) {
            if (!pallet) {
                AddTextCell(line("%s %.2f %%", T(VoTxtUtilization), layout->Usage), false);
                float offcut = 100.0f - static_cast<float>(layout->Usage);
                AddTextCell(line("%s %.2f %%", T(VoTxtOffcut), static_cast<double>(offcut)), false);
            } else {
                AddTextCell(line("%s %.2f %% ", T(VoTxtUtilization), layout->Usage), false);
            }
        }
        TableBeginEnd(false, false);
        PrintPartList(layout);
    }
    OriginX = savedOriginX;
    return 1;
}

int VoCanvas::PrintPartList(VoSolutionLayout* layout) {
    CurProject* p = Project;
    if (p == nullptr || layout == nullptr || layout->PartCount <= 0 || p->SolutionParts == nullptr) return 1;
    long begin, end;
    if (!ClampRun(layout->PartNo, layout->PartCount, p->SolutionPartCount, &begin, &end)) return 1;
    VoSolutionPart* pieces = &p->SolutionParts[begin];
    const int n = static_cast<int>(end - begin);
    const bool margins = p->Settings.MarginsGiven != 0;
    const bool circle = pieces[0].Type == VO_SP_DISC;
    const bool bar = IsBar(p);
    Line line, word;

    TableBeginEnd(true, true);
    AddTextCell(T(VoTxtNr), true);
    AddTextCell(T(VoTxtQuantity), true);
    if (circle) {
        AddTextCell(word("%.1s", T(VoTxtDiameter)), true);
        if (margins) AddTextCell(T(VoTxtMargin), true);
        AddTextCell(T(VoTxtHeight), true);
    } else {
        AddTextCell(T(VoTxtLength), true);
        if (margins) AddTextCell(T(VoTxtMargX), true);
        if (!bar) {
            AddTextCell(T(VoTxtWidth), true);
            if (margins) AddTextCell(T(VoTxtMargY), true);
        }
    }
    AddTextCell(T(VoTxtInformation), true);
    AddTextCell(T(VoTxtComment), true);
    AddTextCell(T(VoTxtLabels), true);

    SortSolutionPartsByPart(pieces, n);
    for (int i = 0; i < n;) {
        const VoSolutionPart& sp = pieces[i];
        const VoPart* part = sp.PartIndex >= 0 && static_cast<unsigned>(sp.PartIndex) < p->PartCount && p->Parts
                                 ? &p->Parts[sp.PartIndex]
                                 : nullptr;
        int run = 1;
        if (part != nullptr)
            while (i + run < n && pieces[i + run].PartIndex == sp.PartIndex && pieces[i + run].XL == sp.XL &&
                   pieces[i + run].YL == sp.YL)
                run++;
        NewRow(true, false);
        if (part != nullptr) {
            AddTextCell(line("%c%d", '#', EntryNumber(p->Parts, p->PartCount, static_cast<unsigned>(sp.PartIndex))),
                        false);
            AddIntCell(run, false);
            AddValueCell(part->XL, false);
            if (circle) {
                if (margins) AddValueCell(part->MarginXL, false);
                AddValueCell(part->ZL, false);
            } else {
                if (margins) AddValueCell(part->MarginXL, false);
                if (!bar) {
                    AddValueCell(part->YL, false);
                    if (margins) AddValueCell(part->MarginYL, false);
                }
            }
            AddTextCell(part->Info, false);
            AddTextCell(part->Comment, false);
        } else {
            AddTextCell("", false);
            AddIntCell(1, false);
            AddValueCell(sp.XL, false);
            if (circle) {
                if (margins) AddTextCell("", false);
                AddValueCell(sp.ZL, false);
            } else {
                if (margins) AddTextCell("", false);
                if (!bar) {
                    AddValueCell(sp.YL, false);
                    if (margins) AddTextCell("", false);
                }
            }
            AddTextCell(T(sp.Type == VO_SP_OFFCUT ? VoTxtOffcut : VoTxtRest), false);
        }
        i += run;
    }
    TableBeginEnd(false, false);
    return 1;
}
