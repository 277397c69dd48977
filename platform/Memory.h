// Allocation that never answers nullptr. A run cannot go on without the
// memory it asks for, so running out ends the process with status 1, in one
// place (VoOutOfMemory); a size of 0 asks for 1 byte, and a count times an
// entry size that overflows counts as running out.
#pragma once

#include <cstddef>
#include <cstdint>

[[noreturn]] void VoOutOfMemory();

void* VoMalloc(size_t bytes);
void* VoCalloc(size_t count, size_t size);
void* VoRealloc(void* block, size_t bytes);
char* VoStrdup(const char* text);

// Typed forms for arrays of count entries.
template <typename T>
T* VoMallocArray(size_t count) {
    if (count > SIZE_MAX / sizeof(T)) VoOutOfMemory();
    return static_cast<T*>(VoMalloc(count * sizeof(T)));
}

template <typename T>
T* VoCallocArray(size_t count) {
    return static_cast<T*>(VoCalloc(count, sizeof(T)));
}

template <typename T>
T* VoReallocArray(T* array, size_t count) {
    if (count > SIZE_MAX / sizeof(T)) VoOutOfMemory();
    return static_cast<T*>(VoRealloc(array, count * sizeof(T)));
}
