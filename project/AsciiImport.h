// Reader of text project files (*.opt, *.txt).
#pragma once

#include <set>
#include <string>

#include "project/Project.h"

// 0 read, 1 file not openable, 2 a part was refused (reading stops there).
int ImportAscii(CurProject* project, const char* path, bool applyMargins, bool partsOnly);
// The same on a text already read from path (path names the project).
int ImportAsciiText(CurProject* project, const char* path, std::string text, bool applyMargins, bool partsOnly);
// Command-line entry; true when read.
bool ImportAsciiFile(CurProject* project, const char* path);
// The server loop's look into the order directory: takes the first order (in
// name order) whose extension contains "opt" and whose name is not in
// skipNames, and reads it. True when a file was found, whatever its import
// gave; the project's FileName then names it, orderPath (when given) gets
// its whole path and importResult (when given) holds the ImportAscii result.
// An order whose path does not fit the FileName field is not read: the answer
// is true with VO_IMPORT_PATH_TOO_LONG and FileName empty.
constexpr int VO_IMPORT_PATH_TOO_LONG = 3;
// The order ImportFromDir would take next (its whole path), not read.
bool FindNextOrder(const char* dir, const std::set<std::string>* skipNames, std::string* orderPath);
bool ImportFromDir(CurProject* project, const char* dir, int* importResult = nullptr,
                   const std::set<std::string>* skipNames = nullptr, std::string* orderPath = nullptr);
// Adds missing stock (or parts); true when anything was added.
bool AutoAddBaseParts(CurProject* project, bool fromParts, bool fromBaseParts);
