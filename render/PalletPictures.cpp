#include "render/PalletPictures.h"

// The pallet pictures are not part of this build yet: a pallet document
// simply has no three-dimensional picture.
void Print3DParts(VoCanvas*, const VoSolutionPart*, int, double) {}
void PrintPallet3D(VoCanvas*, const VoSolutionPart*, int) {}
void PrintLayers3D(VoCanvas*, int, int) {}
