// Whether the layers of a pallet stand on each other, read from the bound
// rectangles the loaders write into the layer entries; shared by the
// stability repair and the outputs that report what it leaves.
#pragma once

#include "project/Project.h"

// True when a layer of outer extent upperXL x upperYL stands on a layer
// whose inner extent (the area it carries without a gap) is lowerXL x
// lowerYL, both centred on the pallet; extents closer than 1e-6 are equal.
bool LayerStandsOn(double upperXL, double upperYL, double lowerXL, double lowerYL);

// True when layer entry layout lies above another entry of its pallet's run
// that does not carry it (a pair the stability repair left unstable).
// False for the first entry of a run, for layouts in no pallet and outside
// pallet mode.
bool LayerLeftUnstable(const CurProject* project, unsigned layout);
