// The best-of-both driver: the guillotine cutter first, then the stripe
// heuristic on the parts as they came, and the better solution kept.
#pragma once

#include "project/Project.h"

// True when the guillotine cutter's solution (figures of bub) is kept over
// the stripe heuristic's: less missing part area, else less base-part area,
// else less offcut area; a full tie keeps the stripe solution. reason, when
// given, receives the deciding line.
bool BestCutKeepsBranchAndBound(const CurProject& bub, const CurProject& stripe, const char** reason = nullptr);
