// Box fixtures of the pallet tests: a box type of an order (one row of
// Parts) and a box as placed on a pallet (one solution part).
#pragma once

#include "project/Project.h"

// How a box type may be turned: about its height (Turnable), onto its
// length side (TurnableX) or onto its width side (TurnableY).
enum BoxTurn { BOX_FIXED = 0, BOX_TURNABLE = 1, BOX_TURNABLE_X = 2, BOX_TURNABLE_Y = 4 };

// One box type; sizes not given make a box of 400 x 300 x 500.
struct BoxSpec {
    int Count = 0;
    double XL = 400, YL = 300, ZL = 500;
    int Turn = BOX_FIXED;  // BoxTurn flags
    double Weight = 0, Netto = 0;
};

// The box type as a part record, Count, sizes, turn flags and weights set.
inline VoPart BoxPart(const BoxSpec& b) {
    VoPart part{};
    part.Count = b.Count;
    part.XL = b.XL;
    part.YL = b.YL;
    part.ZL = b.ZL;
    part.Turnable = (b.Turn & BOX_TURNABLE) ? 1 : 0;
    part.TurnableX = (b.Turn & BOX_TURNABLE_X) ? 1 : 0;
    part.TurnableY = (b.Turn & BOX_TURNABLE_Y) ? 1 : 0;
    part.Weight = b.Weight;
    part.NettoWeight = b.Netto;
    return part;
}

// Appends the box type to the project's parts, without margins.
inline void AddBoxType(CurProject* p, const BoxSpec& b) {
    const VoPart part = BoxPart(b);
    AddPart(p, &part, false);
}

// One box as placed: its corner and its sizes.
struct PlacedBox {
    double X, Y, Z, XL, YL, ZL;
};

// The placed box as a solution part of no box type (PartIndex 0).
inline VoSolutionPart PlacedBoxPart(const PlacedBox& b) {
    VoSolutionPart sp{};
    sp.X = b.X;
    sp.Y = b.Y;
    sp.Z = b.Z;
    sp.XL = b.XL;
    sp.YL = b.YL;
    sp.ZL = b.ZL;
    sp.Type = VO_SP_PART;
    return sp;
}
