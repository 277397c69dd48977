// Process-wide state: the output function, the progress hook and the flags
// the command-line options set.
#pragma once

#include "project/Project.h"

typedef int (*VoPrintFn)(const char* format, ...);
typedef bool (*VoProgressFn)(int done, int total);

extern VoPrintFn PrintFn;
extern VoProgressFn ProgressFn;

extern bool UseVerbose;
extern bool UseStartViewer;
extern bool UseHtml;
extern bool UseHtmlPreview;
extern bool UsePdf;
extern bool UseXml;
extern bool XmlSummaryOnly;
extern bool CreateLogFile;
extern bool BestCutMode;
extern bool CExport;
extern bool AutoAdd;
extern int CmdOptType;
extern int CmdOptMode;
extern int Language;  // 1 German, otherwise English
extern int LabelIndex;
extern int MaxLoops;
extern char LogFileName[VO_TEXT_LEN];
extern char TraceFileName[VO_TEXT_LEN];
extern char TestDir[VO_TEXT_LEN];
extern char PalTestDir[VO_TEXT_LEN];
// The output name of the solution being written: settled by WriteSolution,
// each writer replaces its extension in place.
extern char OutputName[VO_TEXT_LEN];

// Restores every flag to its start value (used by tests that run RunMain
// several times in one process).
void ResetGlobals();

// Prints through PrintFn only when "-v" was given.
#define VO_VERBOSE(...)                       \
    do {                                      \
        if (UseVerbose) PrintFn(__VA_ARGS__); \
    } while (0)
