#include "opt/PalletSolution.h"

// Not part of this build yet: no pallet record is written.
int WritePalletSolution(VoOpt*, CurProject*, int, int) { return 1; }
