// Helpers shared by circle cutting and pallet loading: the homogeneous
// block pattern and the record of a homogeneous pallet.
#pragma once

#include "opt/VoOpt.h"
#include "project/Project.h"

// Turns a homogeneous pallet of partsPerPallet parts in layers layers into
// the usage figures, the pallet count and the single pallet record of the
// project (first base part = the pallet, first part = the box or disc).
// Answers the pallets needed; 1 and nothing written when partsPerPallet < 1.
int WritePalletSolution(VoOpt* opt, CurProject* project, int partsPerPallet, int layers);
