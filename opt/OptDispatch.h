// The optimizer runs the project run dispatch chooses from. Each answers a
// status (0 success) and keeps its optimizer object on its own stack.
#pragma once

#include "project/Project.h"

// A VoOptHeuristic through the run frame.
int RunStripeOptimizer(CurProject* project);
// A VoBranchAndBoundOpt in its initial state through the run frame.
int RunBranchAndBoundOptimizer(CurProject* project);
// Both cutters, the better result kept.
int RunBestCut(CurProject* project);
// Circle cutting: a VoOptCircle's Optimize with the project.
int RunCircleOptimizer(CurProject* project);
