// The pallet pictures are not part of this build yet: until they are, a
// pallet document simply has no three-dimensional picture. Weak, so the
// real definitions take their place once linked.
#include "render/PalletPictures.h"

#define VO_PENDING __attribute__((weak))

VO_PENDING void Print3DParts(VoCanvas*, const VoSolutionPart*, int, double) {}
VO_PENDING void PrintPallet3D(VoCanvas*, const VoSolutionPart*, int) {}
VO_PENDING void PrintLayers3D(VoCanvas*, int, int) {}
