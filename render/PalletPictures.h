// The isometric pictures of a pallet load, drawn with the surface's
// pallet operations (SetPalletScale, BeginPalletImage, DrawBox3D,
// EndPalletImage).
#pragma once

#include "render/VoCanvas.h"

// Draws count boxes in painter's order; a positive zOverride replaces each
// box's z.
void Print3DParts(VoCanvas* canvas, const VoSolutionPart* boxes, int count, double zOverride);
// One picture of all boxes of a three-dimensional load.
void PrintPallet3D(VoCanvas* canvas, const VoSolutionPart* boxes, int count);
// One picture of the layers first .. first + count - 1 stacked on the pallet.
void PrintLayers3D(VoCanvas* canvas, int first, int count);
