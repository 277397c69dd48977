// Process-wide settings of a run that the readers, optimizers and writers
// read: language, log files, the options that change how projects are read
// and run, and the test directories.
#pragma once

#include "platform/Output.h"
#include "project/Project.h"

extern int Language;  // 1 German, otherwise English
extern bool CreateLogFile;
extern bool AutoAdd;
extern int MaxLoops;
extern char LogFileName[VO_TEXT_LEN];
extern char TraceFileName[VO_TEXT_LEN];
extern char TestDir[VO_TEXT_LEN];
extern char PalTestDir[VO_TEXT_LEN];
