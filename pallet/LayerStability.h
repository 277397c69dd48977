// The stability check of stacked pallets: every layer must stand on the
// area the layer below carries, else it is exchanged or laid out again.
// All messages go to standard output.
#pragma once

#include "project/Project.h"

// Outer and inner extents of a layer, as the layout writers fill them.
struct VoBoundRect {
    double XL;
    double YL;
};

// True when a layer of outer extent upper stands on a layer whose inner
// extent is lower (both centred on the pallet).
bool StandsOn(const VoBoundRect& upper, const VoBoundRect& lower);

// Walks every pallet from the bottom up, reports the bound rectangles and
// repairs unstable pairs; answers the number of pallets walked.
int CheckLayerStability(CurProject* project);

// Looks for a layer to put in place of the lower layer lower of pallet
// pallet, under an upper layer of outer extent upperOuter: 1 when one was
// exchanged (or merged with the upper layer), 0 when none was found.
int FindHomogenLayer(CurProject* project, int pallet, int lower, VoBoundRect upperOuter);

// Offers a new layer of the box type's Count boxes to the pallets; answers
// the pallet that took it, -1 when none did (the boxes are not loaded).
int AddLayerToPallet(CurProject* project, const VoPart* box);
