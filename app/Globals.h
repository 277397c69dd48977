// The flags the command-line options set for the run driver. The state the
// lower layers read lives in platform/Output.h and project/RunState.h.
#pragma once

#include "platform/Output.h"
#include "project/RunState.h"

extern bool UseStartViewer;
extern bool UseHtml;
extern bool UseHtmlPreview;
extern bool UsePdf;
extern bool UseXml;
extern bool XmlSummaryOnly;
extern bool BestCutMode;
extern bool CExport;
extern int CmdOptType;
extern int CmdOptMode;
extern int LabelIndex;
// The output name of the solution being written: settled by WriteSolution,
// each writer replaces its extension in place.
extern char OutputName[VO_TEXT_LEN];

// Restores every flag, here and in the lower layers, to its start value
// (used by tests that run RunMain several times in one process).
void ResetGlobals();
