#include "platform/Memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

void VoOutOfMemory() { std::exit(1); }

void* VoMalloc(size_t bytes) {
    void* block = std::malloc(bytes ? bytes : 1);
    if (block == nullptr) VoOutOfMemory();
    return block;
}

void* VoCalloc(size_t count, size_t size) {
    if (count == 0 || size == 0) count = size = 1;
    if (count > SIZE_MAX / size) VoOutOfMemory();
    void* block = std::calloc(count, size);
    if (block == nullptr) VoOutOfMemory();
    return block;
}

void* VoRealloc(void* block, size_t bytes) {
    void* grown = std::realloc(block, bytes ? bytes : 1);
    if (grown == nullptr) VoOutOfMemory();
    return grown;
}

char* VoStrdup(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(VoMalloc(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}
