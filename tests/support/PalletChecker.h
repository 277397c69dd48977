// Checks a pallet solution in a project record for geometric and counting
// faults; used by the tests of the pallet loaders.
#pragma once

#include <string>
#include <vector>

#include "project/Project.h"

struct PalletCheckOptions {
    // Relative tolerance of size and position comparisons.
    double Tolerance = 1e-6;
};

// Every violation found, as a readable text; empty when the solution is sound:
// - ranges: pallets name existing layers, layers existing boxes, boxes their
//   own layer and an existing box type, layers and pallets an existing pallet;
// - every box lies on its pallet's footprint with the overhang (XL + 2
//   MarginXL by YL + 2 MarginYL as written; before the margins are undone
//   the stored XL and YL already hold it) and has its type's size standing in
//   an allowed way (upright, on its side about x with TurnableX, about y with
//   TurnableY; turned within the layer always), its height the layer's;
// - layered pallets: no two boxes of a layer overlap, and the load height
//   (pallet ZL, the layers and a sheet between any two) stays within
//   MaxHeight;
// - three-dimensional pallets (OptType 14 and 15 with one box type; several
//   box types are loaded in layers): no two boxes overlap in space, all lie
//   between the deck (pallet ZL) and MaxHeight, and each stands on the deck
//   or, over at least half of its base, on the tops of boxes below it;
// - counts: the pallet record's VolumeUsage, VolumePartArea (one pallet's
//   boxes for one box type, all the record's pallets' for mixed loads),
//   Weight and NettoWeight and the project's totals agree with its boxes;
//   every load holds what each type's Required says, at most its Count;
//   one box type (in layers or in three dimensions): full pallets and at
//   most one rest pallet of Count 1 (one pallet for Count 0), no more
//   pallets than the pallet type's Count, the pallet type's Required the
//   pallets, boxes missing (MissingPartCount) only when all its pallets are
//   used, no layer holding more boxes than a Count above 0;
// - layered pallets: every layer belongs to one pallet and every box to one
//   layer; each layer's outer rectangle is the extent of its boxes, its
//   inner rectangle lies centred in it, covered by boxes without a gap; and
//   where an upper layer fits the inner rectangle of the one below (the
//   loader counts it as stable), each of its boxes stands on boxes of the
//   lower layer all over (layers centred on the pallet).
std::vector<std::string> CheckPalletSolution(const CurProject* project, const PalletCheckOptions& options = {});
