#include "app/Globals.h"

#include <cstdio>

#include "render/TestReport.h"

bool UseStartViewer = false;
bool UseHtml = false;
bool UseHtmlPreview = false;
bool UsePdf = false;
bool UseXml = false;
bool XmlSummaryOnly = false;
bool BestCutMode = false;
bool CExport = false;
int CmdOptType = 0;
int CmdOptMode = 0;
int LabelIndex = -1;
char OutputName[VO_TEXT_LEN];

void ResetGlobals() {
    PrintFn = std::printf;
    ProgressFn = nullptr;
    UseVerbose = UseStartViewer = UseHtml = UseHtmlPreview = UsePdf = UseXml = false;
    XmlSummaryOnly = CreateLogFile = BestCutMode = CExport = AutoAdd = false;
    CmdOptType = CmdOptMode = 0;
    Language = 2;
    LabelIndex = -1;
    MaxLoops = -1;
    LogFileName[0] = TraceFileName[0] = TestDir[0] = PalTestDir[0] = OutputName[0] = 0;
    CaseObserver = nullptr;
    TestResultRowCount = 0;
    ReaderFaults = VoReaderFaults{};
}
