// Process-wide settings of a run that the readers, optimizers and writers
// read: language, log files, the options that change how projects are read
// and run, and the test directories.
#pragma once

#include <string>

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

// Where the last project read went wrong, for the line that names the fault
// of a refused project: the first stock and the first parts row or header
// left out ("line 7: \"-6\"", in the run's language), and the first lone
// word before the sections that is no keyword (a misspelt section word).
// Each reader clears it first.
struct VoReaderFaults {
    std::string File;  // the file they belong to
    std::string Stock;
    std::string Parts;
    std::string LoneWord;
};
extern VoReaderFaults ReaderFaults;
