// Helpers shared by the mount code and the stream code of the compound
// document reader.
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/lib/xls2txt/cole/cole.h"

// Copies a stream of the given size into out, from big sectors along the
// depot chain or, when small, from the small-block file along the small
// depot. Every sector number is checked against the tables, and a chain
// that revisits sectors or ends before the size is reached is damaged (code
// 11). A sector past the end of the data and other read failures give
// readErr, write failures code 5.
bool OleCopyChain(OleFileSystem* fs, FILE* out, uint32_t start, uint32_t size, bool small, int readErr, int* err);

// Creates an empty temporary file for a stream; null with code 2.
FILE* OleCreateTempFile(char** nameOut, int* err);
// Closes and deletes a temporary file and frees its name; false on success,
// true with code 3 or 6.
bool OleRemoveTempFile(FILE* file, char* name, int* err);

inline void OleSetError(int* err, int code) {
    if (err) *err = code;
}
