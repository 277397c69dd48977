// Helpers shared by circle cutting and pallet loading: the homogeneous
// block pattern and the record of a homogeneous pallet.
#pragma once

#include <cstdlib>
#include <cstring>

#include "opt/VoOpt.h"
#include "platform/Memory.h"
#include "project/Project.h"

// The most boxes one pallet may carry in this build: a layer or a load
// beyond it (a box given in the wrong unit) is refused instead of filling
// the memory.
constexpr long long VO_MAX_PALLET_BOXES = 10000000;

// How many pieces of size fit along length: floor(length / size) with a
// relative tolerance of 1e-9, so that 800 / (800 / 3) counts 3 and not 2.
// 0 for a size that is not positive or a length below it; at most
// VO_MAX_PALLET_BOXES + 1 (more is refused by the callers anyway).
long long FitCount(double length, double size);

// Lays one block of n x m copies of part on rect (the pattern of kind 1):
// n = FitCount(rect XL, part XL), m likewise along y. A positive part
// Count below n * m reduces the block towards it and caps the boxes placed.
// With a layout, writes its pattern fields and PartCount. Unless the
// optimizer counts only (CountOnly), places the block from the rectangle's
// X and Y through AddHomogenPart, column by column, spread by the
// optimizer's PlacementMode. Answers the number of parts of the pattern.
int CalcHomogenPattern(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout);
// The same with the part turned by 90 degrees for the call.
int CalcHomogenPatternTurned(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout);
// Writes one placed box (Type 3) from the part's X, Y, XL, YL, ZL and turned
// flag into the optimizer's project: into the slot at SlotIndex (advanced;
// the part index is the part's sort index) when UseSlot is set, else
// appended (part index 0). The array grows as needed.
void AddHomogenPart(VoOpt* opt, VoPart* part);

// Turns a homogeneous pallet of partsPerPallet parts in `layers` layer
// entries into the usage figures, the pallet count and the single pallet
// record of the project (first base part = the pallet, first part = the box
// or disc). Pallets = ceil(Count / partsPerPallet), 1 for Count 0, at most
// the pallet type's Count; the part's Required is what those pallets hold of
// the order, the rest is missing. Sets the totals VolumeUsage,
// PalletVolume, UsedVolume, TotalWeight and TotalNettoWeight (over all
// pallets). Answers the pallets needed; 1 and nothing written when
// partsPerPallet < 1 or the project lacks a pallet or a part.
int WritePalletSolution(VoOpt* opt, CurProject* project, int partsPerPallet, int layers);

// One pallet record of a homogeneous load: Count such pallets, each of the
// layer entries LayoutNo.. +LayoutCount holding Boxes boxes.
struct VoPalletRun {
    int Count;
    int LayoutNo;
    int LayoutCount;
    long long Boxes;
};

// Writes the pallet records of a homogeneous load of the first box type on
// the first pallet type (full pallets, then a rest pallet) and every figure
// from the boxes loaded: per record VolumePartArea (the boxes of one pallet),
// VolumeUsage, Weight and NettoWeight of one pallet; the part's Required
// (boxes loaded), the pallet type's Required (pallets), MissingPartCount and
// MissingPartArea (ordered but not loaded; ordered 0 is no limit), Usage and
// the totals over all pallets.
void WriteHomogenPallets(CurProject* project, const VoPalletRun* runs, int count, long long ordered);

// Moves every layer of every pallet so that its parts are centred on the
// pallet of the layer. Layers without parts and bad ranges are skipped.
CurProject* CenterLayers(CurProject* project);

// Area figures of one layout: BasePartArea = its base part's XL x YL,
// PartArea = the sum of its parts' XL x YL, Usage in percent with two
// decimals.
void SetLayoutAreas(CurProject* project, VoSolutionLayout* layout);

// Pattern figures of a block of blockXL x blockYL on rect: BlockXL, BlockYL,
// BlockArea and the balance of the free margins (the larger margin over the
// smaller, 10000 when one of them is 0).
void SetBlockFigures(VoSolutionLayout* layout, const VoPart* rect, double blockXL, double blockYL);

// Makes room for at least needed entries (and one) in a solution array, new
// entries zeroed; out of memory ends the process.
template <typename T>
void VoReserve(T*& array, unsigned* capacity, unsigned needed) {
    if (needed == 0) needed = 1;
    if (array != nullptr && *capacity >= needed) return;
    unsigned newCap = needed;
    T* grown = VoReallocArray(array, newCap);
    unsigned old = array != nullptr ? *capacity : 0;
    if (old < newCap) std::memset(static_cast<void*>(grown + old), 0, static_cast<size_t>(newCap - old) * sizeof(T));
    array = grown;
    *capacity = newCap;
}
