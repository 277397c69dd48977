// Writes a project as source lines of a built-in test case ("%s.c").
#pragma once

#include "project/Project.h"

// Answers 1 in every case; nothing is written when the file cannot be created.
int WriteCCase(CurProject* project);
