// Process-wide output: the function every message goes through, the host's
// progress hook and the verbose flag.
#pragma once

typedef int (*VoPrintFn)(const char* format, ...);
typedef bool (*VoProgressFn)(int done, int total);

extern VoPrintFn PrintFn;
extern VoProgressFn ProgressFn;
extern bool UseVerbose;

// Prints through PrintFn only when "-v" was given.
#define VO_VERBOSE(...)                       \
    do {                                      \
        if (UseVerbose) PrintFn(__VA_ARGS__); \
    } while (0)
