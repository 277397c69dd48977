#include "opt/OptDispatch.h"

// Circle cutting is not part of this build yet: every circle project fails.
int RunCircleOptimizer(CurProject*) { return 1; }
