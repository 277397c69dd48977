#include "pallet/PalletLoading.h"
#include "platform/Output.h"

// Mixed pallets are not part of this build yet.
int Opt2DMixed(CurProject*) {
    PrintFn("Mixed pallet loading is not part of this build\n");
    return 1;
}

int OptimizeBestPallet(CurProject*) {
    PrintFn("Mixed pallet loading is not part of this build\n");
    return 1;
}
