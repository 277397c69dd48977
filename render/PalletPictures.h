// The isometric pictures of a pallet load, drawn with the surface's
// pallet operations (SetPalletScale, BeginPalletImage, DrawBox3D,
// EndPalletImage), and the projection both surfaces share.
#pragma once

#include "render/VoCanvas.h"

// Isometric projection: x runs right and up, y left and up, z up.
constexpr double VO_ISO_COS = 0.86602540378443864676;  // cos 30 degrees
constexpr double VO_ISO_SIN = 0.5;                     // sin 30 degrees

// The frame of a pallet picture: the pallet with its overhang on every side
// (XL + 2 MarginXL by YL + 2 MarginYL), the area the boxes of its load lie
// in. False when the pallet is missing or a size is not positive and finite.
bool PalletFrame(const VoPart* pallet, double* length, double* width);

// Fits the isometric picture of the pallet's frame and load height into
// maxWidth x maxHeight: the scale and the size of the picture. The height
// limits when both fit equally. False, and nothing set, for a missing
// pallet or sizes that are not positive and finite.
bool FitPalletPicture(const VoPart* pallet, double maxWidth, double maxHeight, double* scale, double* width,
                      double* height);

// The three faces of one block as closed four-point paths, in drawing
// units: the face along y at the base corner, the face along x, the top.
struct VoBoxFaces {
    double Corner[3][4][2];
};

// Projects the block at (x, y, z) of size xl x yl x zl with scale k, its
// base corner moved by the cursor. False when the scale or a size is not
// positive and finite or a corner is not finite: such a block is not drawn.
bool IsometricBoxFaces(double cursorX, double cursorY, double k, double x, double y, double z, double xl, double yl,
                       double zl, VoBoxFaces* faces);

// Draws count boxes in painter's order; a positive zOverride replaces each
// box's z. Boxes whose size is not positive and finite are left out.
void Print3DParts(VoCanvas* canvas, const VoSolutionPart* boxes, int count, double zOverride);
// One picture of all boxes of a three-dimensional load on the first pallet.
void PrintPallet3D(VoCanvas* canvas, const VoSolutionPart* boxes, int count);
// One picture of the layers first .. first + count - 1 stacked on the
// pallet of the first of them, with a sheet between two stackings.
void PrintLayers3D(VoCanvas* canvas, int first, int count);
