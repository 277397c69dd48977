#include "platform/Output.h"

#include <cstdio>
#include <vector>

VoPrintFn PrintFn = std::printf;
VoProgressFn ProgressFn = nullptr;
bool UseVerbose = false;

int VoPrintV(const char* format, va_list args) {
    char text[1024];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    if (n < 0) return n;
    if (static_cast<size_t>(n) < sizeof text) return PrintFn("%s", text);
    std::vector<char> longer(static_cast<size_t>(n) + 1);
    std::vsnprintf(longer.data(), longer.size(), format, args);
    return PrintFn("%s", longer.data());
}
