// A printf-like function for PrintFn that keeps everything printed, so
// tests can look at the messages.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

inline std::string& RecordedText() {
    static std::string text;
    return text;
}

inline int RecordPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
        std::string buffer(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        buffer.resize(static_cast<size_t>(n));
        RecordedText() += buffer;
    }
    va_end(args);
    return n;
}
