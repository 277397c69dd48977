// Process-wide settings of a run that the readers, optimizers and writers
// read: language, log files, the options that change how projects are read
// and run, the test directories and the observer of the built-in tests.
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

// Called by the built-in tests after every case's run and verdict, before
// its project is released: lets a harness check the solution itself.
// seconds is the wall time of the run. It lives here, below the run driver,
// so that ResetGlobals clears it without the run driver knowing the tests.
using TestCaseObserver = void (*)(const char* caseName, const CurProject* project, bool passed, double seconds);
extern TestCaseObserver CaseObserver;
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
