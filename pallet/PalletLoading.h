// Pallet loading: boxes laid in layers and the layers stacked onto pallets.
#pragma once

#include "project/Project.h"

// Loads the project's boxes (Parts) onto its pallet types (BaseParts),
// stores the status in the project and answers it.
int OptimizePallets(CurProject* project);
