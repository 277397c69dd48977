// Pallet loading: boxes laid in layers and the layers stacked onto pallets.
#pragma once

#include "project/Project.h"

// Loads the project's boxes (Parts) onto its pallet types (BaseParts),
// stores the status in the project and answers it. A footprint that is not
// finite or larger than 1e6 mm ends the run with 11 and a message; weights
// that are not finite count as 0, with a message. Several box types go to
// the mixed loaders; one box type is loaded with OptType 9 or 10 (layers
// stacked upwards) or 14 or 15 (also stacked along the length or width).
int OptimizePallets(CurProject* project);

// Pallets of layers of the first box type on the first pallet type: for
// each way the box may stand a layer (fast for OptType 9, also exact for
// 10), the layer kinds stacked by the pallet length program into a full
// pallet. The order is written as full pallets (one record) and one rest
// pallet of the boxes left (a record of Count 1), within the pallet type's
// Count; a box Count of 0 loads one full pallet. 0 on success; boxesOut
// (optional) receives the boxes of the first pallet record. 1 for another
// OptType (nothing changed), 2 or 3 for a count below 0, 11 when nothing
// can be loaded, with a message.
int OptimizePalletHomogen(CurProject* project, int* boxesOut);

// Loads one box type stacking layers upwards, along the length and along
// the width (the last two only for boxes that may lie on either side), and
// keeps the run with the most boxes. 0 when one run succeeded.
int OptimizePallet3D(CurProject* project);

// Boxes with heights (Z, ZL) fall, lowest first (by z, then y, then x), onto
// the highest box top under them or onto the deck at height deck, as they
// would when loaded by hand. False when a box then rests on less than half
// of its base.
bool SettleLoad(VoSolutionPart* boxes, unsigned count, double deck);
