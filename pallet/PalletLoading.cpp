#include "pallet/PalletLoading.h"

// Pallet loading is not part of this build yet: every pallet project fails.
int OptimizePallets(CurProject*) { return 1; }
