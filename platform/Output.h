// Process-wide output: the function every message goes through, the host's
// progress hook and the verbose flag.
#pragma once

#include <cstdarg>

typedef int (*VoPrintFn)(const char* format, ...);
typedef bool (*VoProgressFn)(int done, int total);

extern VoPrintFn PrintFn;
extern VoProgressFn ProgressFn;
extern bool UseVerbose;

// Formats the text first and hands it to PrintFn whole, for callers that
// hold a va_list (PrintFn itself takes only the arguments).
int VoPrintV(const char* format, va_list args);

// Prints through PrintFn only when "-v" was given.
#define VO_VERBOSE(...)                       \
    do {                                      \
        if (UseVerbose) PrintFn(__VA_ARGS__); \
    } while (0)
