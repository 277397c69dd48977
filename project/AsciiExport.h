// Writer of text project files in the reader's format.
#pragma once

#include <cstdio>

#include "project/Project.h"

// 1 when written; 0 when the project or path is missing or the file cannot be created.
int WriteAsciiProject(CurProject* project, const char* path);
// One tab-separated table row ending with a line feed; 0 when an argument is missing.
int TabRow(FILE* file, const CurProject* project, const VoPart* part, bool isBasePart, bool withCoverings,
           bool withEdges, bool withOrder);
