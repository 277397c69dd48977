// Texts of the status codes in the current language.
#pragma once

#include <string>

#include "project/Project.h"

// Writes the status text of the project's Status into buffer (250 chars).
// False for a missing project or buffer or Status 0.
bool GetStatusText(const CurProject* project, char* buffer);

// The line naming why a project was refused: "<file>: <status text>", and
// for a table status the first entry, row or header found at fault where
// known (the reader's notes of the last file read). Empty for Status 0.
std::string RefusalLine(const CurProject* project);
