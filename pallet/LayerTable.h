// The pallet layer table: pallets (SolutionPallets) pointing into runs of
// layer entries (SolutionLayouts), and the bound rectangles of a layer that
// the stability check compares.
#pragma once

#include "project/Project.h"

// Height of a pallet's load: the pallet type's ZL, each layer entry's
// LayoutCount layers with a sheet between them, and one sheet between two
// entries (none on top). 0 for an invalid pallet.
double PalletLoadHeight(const CurProject* project, int pallet);

// Inserts a zeroed layer entry at the end of the pallet's run, moving the
// later entries up and every later pallet's LayoutNo with them. Answers the
// new entry's index, -1 for an invalid pallet ("invalid pallet [%d] \n").
int AddLayer(CurProject* project, int pallet);

// Removes layer entry layer (an index into SolutionLayouts) from the
// pallet's run; the project's layout count stays and the freed entry at the
// end of the run belongs to no pallet. 0 on success, -1 for an invalid
// pallet, -2 for a layer outside the pallet's run.
int DeleteLayer(CurProject* project, int pallet, int layer);

// Writes the bound rectangles of layer entry layout from its boxes:
// outer = the extent of the boxes; inner = the largest rectangle (by area,
// ties the wider) centred on the outer one's centre that the boxes cover
// without a gap (edges closer than 1e-6 count as one). A layer of one full
// block gets inner = outer; a layer without boxes gets zeros. Because the
// layers of a pallet are centred on their extents, an upper layer whose
// outer sizes fit in the lower layer's inner sizes stands on it.
void ComputeLayerBounds(CurProject* project, int layout);
// The same for a layout record given by pointer (its boxes in the project's
// SolutionParts), also one outside the project's layout array.
void ComputeLayoutBounds(const CurProject* project, VoSolutionLayout* layout);
