// Allocation that never answers nullptr. A run cannot go on without the
// memory it asks for, so running out ends the process with status 1, in one
// place (VoOutOfMemory); a size of 0 asks for 1 byte, and a count times an
// entry size that overflows counts as running out.
#pragma once

#include <cstddef>
#include <cstdint>

// Prints "Out of memory while <step> of <file>" and ends the process with
// status 1. Before that, when an order is set (the server's), it is renamed
// to "<order>.failed" and its marker files are removed. All of it works
// from fixed buffers: nothing is allocated on the way out.
[[noreturn]] void VoOutOfMemory();
// What the process is doing, for the message above ("reading", "running");
// both texts are copied (cut to the buffers), nullptr clears them.
void VoSetMemoryStep(const char* step, const char* file);
// The order file being served and the marker files beside it; nullptr
// (or empty) for none.
void VoSetMemoryOrder(const char* orderPath, const char* marker1, const char* marker2);
// Makes a failed operator new end the process the same way.
void VoInstallNewHandler();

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
