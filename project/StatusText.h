// Texts of the status codes in the current language.
#pragma once

#include "project/Project.h"

// Writes the status text of the project's Status into buffer (250 chars).
// False for a missing project or buffer or Status 0.
bool GetStatusText(const CurProject* project, char* buffer);
