#include "platform/Memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/Platform.h"

namespace {

// Fixed buffers for the way out: running out of memory must not need any.
constexpr size_t kStepLen = 64;
constexpr size_t kPathLen = 4096 + 16;
char memoryStep[kStepLen];
char memoryFile[kPathLen];
char orderPath[kPathLen];
char orderFailed[kPathLen + 8];
char markerPaths[2][kPathLen];
char message[kStepLen + kPathLen + 64];

void CopyCut(char* to, size_t size, const char* from) {
    if (from == nullptr) from = "";
    size_t n = std::strlen(from);
    if (n >= size) n = size - 1;
    std::memcpy(to, from, n);
    to[n] = 0;
}

void NewFailed() { VoOutOfMemory(); }

}  // namespace

void VoSetMemoryStep(const char* step, const char* file) {
    CopyCut(memoryStep, sizeof memoryStep, step);
    CopyCut(memoryFile, sizeof memoryFile, file);
}

void VoSetMemoryOrder(const char* order, const char* marker1, const char* marker2) {
    CopyCut(orderPath, sizeof orderPath, order);
    orderFailed[0] = 0;
    if (orderPath[0]) {
        std::memcpy(orderFailed, orderPath, std::strlen(orderPath));
        std::memcpy(orderFailed + std::strlen(orderPath), ".failed", sizeof ".failed");
    }
    CopyCut(markerPaths[0], sizeof markerPaths[0], marker1);
    CopyCut(markerPaths[1], sizeof markerPaths[1], marker2);
}

void VoInstallNewHandler() { std::set_new_handler(NewFailed); }

void VoOutOfMemory() {
    // The order is set aside first: whatever happens to the message, the
    // next server does not take it again.
    if (orderPath[0]) {
        PlatformRenameRaw(orderPath, orderFailed);
        for (const char* marker : markerPaths)
            if (marker[0]) PlatformRemoveFile(marker);
    }
    size_t n = 0;
    auto put = [&n](const char* text) {
        size_t len = std::strlen(text);
        if (n + len >= sizeof message) len = sizeof message - 1 - n;
        std::memcpy(message + n, text, len);
        n += len;
    };
    put("Out of memory while ");
    put(memoryStep[0] ? memoryStep : "running");
    if (memoryFile[0]) {
        put(" of ");
        put(memoryFile);
    }
    put("\n");
    // What the program printed before comes first; the buffered text of
    // stdout is flushed from its existing buffer.
    std::fflush(stdout);
    PlatformWriteRaw(1, message, n);
    PlatformExitNow(1);
}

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
