// A small cutting project with a hand-made solution: two layouts of a
// 2000 x 1000 panel with parts, a usable rest, an offcut and saw cuts.
#pragma once

#include <cstdio>

#include "project/Project.h"

namespace sample {

// A solution piece record: placed part, rest or offcut, in no layout yet.
inline VoSolutionPart PieceRecord(double x, double y, double xl, double yl, int type, int part) {
    VoSolutionPart sp{};
    sp.X = x;
    sp.Y = y;
    sp.XL = xl;
    sp.YL = yl;
    sp.Type = type;
    sp.PartIndex = part;
    return sp;
}

// A saw cut record; horizontal 1 runs along x.
inline VoSolutionCut CutRecord(double x, double y, double length, int horizontal, int layoutNo = 0) {
    VoSolutionCut c{};
    c.X = x;
    c.Y = y;
    c.Length = length;
    c.Horizontal = horizontal;
    c.LayoutNo = layoutNo;
    return c;
}

// Appends a piece to the layout (the layout's last piece so far) of
// thickness 19 when it is a part.
inline VoSolutionPart* Piece(CurProject* p, VoSolutionLayout* layout, double x, double y, double xl, double yl,
                             int type, int part) {
    VoSolutionPart sp = PieceRecord(x, y, xl, yl, type, part);
    sp.ZL = type == VO_SP_PART ? 19 : 0;
    sp.LayoutNo = layout->No;
    if (layout->PartCount == 0) layout->PartNo = static_cast<int>(p->SolutionPartCount);
    layout->PartCount++;
    return AppendSolutionPart(p, sp);
}

// Appends a cut to the layout (the layout's last cut so far).
inline void Cut(CurProject* p, VoSolutionLayout* layout, double x, double y, double length, int horizontal) {
    if (layout->CutCount == 0) layout->CutNo = static_cast<int>(p->SolutionCutCount);
    layout->CutCount++;
    AppendSolutionCut(p, CutRecord(x, y, length, horizontal, layout->No));
}

// Appends an empty layout of layer height 19, cut count times.
inline VoSolutionLayout* Layout(CurProject* p, int count, double usage) {
    VoSolutionLayout l{};
    l.No = static_cast<int>(p->SolutionLayoutCount);
    l.LayoutCount = count;
    l.Usage = usage;
    l.LayerHeight = 19;
    return AppendSolutionLayout(p, l);
}

// A box of a pallet layer or load, with its height position and height.
inline VoSolutionPart* Box(CurProject* p, VoSolutionLayout* layer, double x, double y, double z, double xl, double yl,
                           double zl) {
    VoSolutionPart* sp = Piece(p, layer, x, y, xl, yl, VO_SP_PART, 0);
    sp->Z = z;
    sp->ZL = zl;
    return sp;
}

// A pallet type of its own size, with the overhang of the load as margins.
inline void Pallet(CurProject* p, double xl, double yl, double loadHeight, double sheetHeight, double overhang) {
    VoPart pallet{};
    pallet.XL = xl;
    pallet.YL = yl;
    pallet.MaxHeight = loadHeight;
    pallet.SheetHeight = sheetHeight;
    pallet.MarginXL = pallet.MarginYL = overhang;
    AddBasePart(p, &pallet, false);
}

// One loaded pallet of the layers first .. first + layers - 1.
inline VoSolutionPallet* LoadedPallet(CurProject* p, int first, int layers, double volumeUsage) {
    VoSolutionPallet pallet{};
    pallet.No = static_cast<int>(p->SolutionPalletCount);
    pallet.Count = 1;
    pallet.LayoutNo = first;
    pallet.LayoutCount = layers;
    pallet.VolumeUsage = volumeUsage;
    return AppendSolutionPallet(p, pallet);
}

// Fills an empty record. Texts carry umlauts (ISO-8859-1).
inline void Fill(CurProject* p) {
    p->OptMode = VO_MODE_CUT;
    p->OptType = VO_OPT_BEST;
    p->UsedOptType = VO_OPT_BUB;
    std::snprintf(p->FileName, sizeof(p->FileName), "%s", "kitchen.opt");
    std::snprintf(p->ProjectName, sizeof(p->ProjectName), "%s",
                  "K\xfc"
                  "che Meier");
    std::snprintf(p->ProjectID, sizeof(p->ProjectID), "%s", "P-17");
    std::snprintf(p->Customer.LastName, sizeof(p->Customer.LastName), "%s", "M\xfcller");
    std::snprintf(p->Customer.Email, sizeof(p->Customer.Email), "%s", "mueller@example.org");
    p->Settings.SawLimits.SawWidth = 4;
    p->Settings.MaxCutDepth = 3;

    VoPart base{};
    base.Count = 5;
    base.XL = 2000;
    base.YL = 1000;
    base.ZL = 19;
    std::snprintf(base.Material, sizeof(base.Material), "%s", "Birke");
    AddBasePart(p, &base, false);
    p->BaseParts[0].Required = 3;

    VoPart door{};
    door.Count = 4;
    door.XL = 600;
    door.YL = 400;
    door.ZL = 19;
    door.Turnable = 1;
    std::snprintf(door.Material, sizeof(door.Material), "%s", "Birke");
    std::snprintf(door.Info, sizeof(door.Info), "%s", "T\xfcr links");
    std::snprintf(door.Belag_I, sizeof(door.Belag_I), "%s", "Wei\xdf");
    std::snprintf(door.Belag_A, sizeof(door.Belag_A), "%s", "Eiche");
    door.Kante_V.Thickness = 2;
    std::snprintf(door.Kante_V.Name, sizeof(door.Kante_V.Name), "%s", "ABS");
    std::snprintf(door.Auftrag, sizeof(door.Auftrag), "%s", "A-4711");
    AddPart(p, &door, false);
    p->Parts[0].No = 10;  // numbers of the order, not positions
    p->Parts[0].Required = 4;

    VoPart shelf{};
    shelf.Count = 3;
    shelf.XL = 300;
    shelf.YL = 200;
    shelf.ZL = 19;
    std::snprintf(shelf.Material, sizeof(shelf.Material), "%s", "Birke");
    std::snprintf(shelf.Comment, sizeof(shelf.Comment), "%s", "Fach");
    AddPart(p, &shelf, false);
    p->Parts[1].No = 11;
    p->Parts[1].Required = 5;

    VoSolutionLayout* a = Layout(p, 2, 30);
    a->BasePartNo = 0;
    Piece(p, a, 0, 0, 600, 400, VO_SP_PART, 0);
    Piece(p, a, 1208, 0, 300, 200, VO_SP_PART, 1);
    Piece(p, a, 604, 0, 600, 400, VO_SP_PART, 0);
    Piece(p, a, 1208, 204, 300, 200, VO_SP_PART, 1);
    Piece(p, a, 1512, 0, 488, 1000, VO_SP_REST, -1);
    Piece(p, a, 0, 404, 1508, 596, VO_SP_OFFCUT, -1);
    Cut(p, a, 1508, 0, 1000, 0);
    Cut(p, a, 0, 400, 1508, 1);
    Cut(p, a, 600, 0, 400, 0);
    Cut(p, a, 1204, 0, 400, 0);
    Cut(p, a, 1208, 200, 300, 1);

    VoSolutionLayout* b = Layout(p, 1, 3);
    b->BasePartNo = 0;
    Piece(p, b, 0, 0, 300, 200, VO_SP_PART, 1);
    Piece(p, b, 304, 0, 1696, 1000, VO_SP_REST, -1);
    Cut(p, b, 300, 0, 1000, 0);

    p->Usage = 21.75;
    p->ElapsedTime = 2;

    VoLabelSettings& s = p->LabelSettings;
    s.LabelLength = 70;
    s.LabelWidth = 37;
    s.LabelCountX = 3;
    s.LabelCountY = 8;
    s.LabelPageLength = 210;
    s.LabelPageWidth = 297;
}

}  // namespace sample
