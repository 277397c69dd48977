#include "platform/Output.h"

#include <cstdio>

VoPrintFn PrintFn = std::printf;
VoProgressFn ProgressFn = nullptr;
bool UseVerbose = false;
