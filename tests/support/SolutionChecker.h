// Checks a cutting solution in a project record for geometric and counting
// faults; used by the tests of every cutting optimizer.
#pragma once

#include <string>
#include <vector>

#include "project/Project.h"

struct SolutionCheckOptions {
    // Rests and offcuts are checked like parts (inside, no overlap, saw width).
    bool CheckRests = true;
    // Every cut must lie on no placed part's inside.
    bool CheckCutsCrossNoPart = true;
};

// Every violation found, as a readable text; empty when the solution is sound:
// each piece lies inside its base part, no two pieces overlap, pieces are at
// least the saw width apart, cuts lie inside the base part and strictly
// inside it across their direction (no cut on an edge, none of length 0 on a
// panel), placed pieces
// have their part's size (turned only when it may turn) and its material and
// thickness, produced plus missing equals ordered for every part (no
// overproduction unless allowed), layout counts stay within each base part's
// count, and the usage figures agree with the pieces.
std::vector<std::string> CheckSolution(const CurProject* project, const SolutionCheckOptions& options = {});

// All violations joined into one text (for test messages).
std::string JoinViolations(const std::vector<std::string>& violations);
