// Fallbacks for interfaces whose subsystems are not part of this build yet.
// Each is weak: the real definition, once linked, takes its place. None of
// them produces a result: imports fail, optimizers answer 1, writers write
// nothing.
#include <cstdio>

#include "opt/OptDispatch.h"
#include "project/AsciiExport.h"
#include "project/AsciiImport.h"
#include "project/CExport.h"
#include "project/XmlExport.h"
#include "project/XmlImport.h"
#include "render/RenderOutputs.h"
#include "render/StatusText.h"

#define VO_PENDING __attribute__((weak))

VO_PENDING int RunCircleOptimizer(CurProject*) { return 1; }
VO_PENDING int OptimizePallets(CurProject*) { return 1; }
