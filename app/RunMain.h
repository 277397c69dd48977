// Program entry with hooks: options, file pass and server loop.
#pragma once

#include "app/Globals.h"

int RunMain(int argc, char** argv, VoPrintFn printFn, VoProgressFn progressFn);
[[noreturn]] void ServeOrderDir();
