// Test helper: proves that the layouts of a cutting solution are guillotine
// patterns and that the cuts written for them are the cuts that make them.
#pragma once

#include <string>

#include "project/Project.h"

// The pieces of a layout (placed parts, rests and offcuts) can be separated
// recursively by straight edge-to-edge cuts, lie on the base part and do not
// overlap. Empty text when they do, else what is wrong.
std::string CheckGuillotinePieces(const CurProject& project, unsigned layout);

// The cuts written for a layout split its base part recursively: in every
// piece of the base part one of the cuts runs from edge to edge, the pieces
// lie wholly on its two sides (the saw width after it), every cut is used and
// no two pieces are left unseparated. Empty text when they do.
std::string CheckGuillotineCuts(const CurProject& project, unsigned layout);

// Both checks over every layout of the project.
std::string CheckGuillotineSolution(const CurProject& project);
