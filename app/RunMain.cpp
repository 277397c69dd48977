#include "app/RunMain.h"

#include <cstdio>

static void PrintUsage() {
    PrintFn("usage: Pellom <pellom project file> \n");
    PrintFn("Project file types:\n");
    PrintFn("\t ASCII pellom project file (*.opt *.txt) \n");
    PrintFn("\t XML pellom project file (*.xml) \n");
    PrintFn("\t EXCEL 97 pellom project file (*.xls) \n");
    PrintFn("\n");
    PrintFn("Options\n");
    PrintFn("-dir  read projects from directory orders (*.opt). Daemon/Server mode. \n");
    PrintFn("-html export to html \n");
    PrintFn("-pdf export to pdf \n");
    PrintFn("-startviewer  start pdf viewer or browser \n");
    PrintFn("-stripe use stripe algorithm 2D \n");
    PrintFn("-bub    use branch and bound algorithm (Lintar2) 2D \n");
    PrintFn("-bar    use bar cutting algorithm 1D \n");
    PrintFn("-allcut use BUB and STRIPE, take best solution \n");
    PrintFn("-tests  run tests \n");
}

int RunMain(int argc, char** argv, VoPrintFn printFn, VoProgressFn progressFn) {
    (void)argv;
    PrintFn = printFn ? printFn : std::printf;
    if (progressFn) ProgressFn = progressFn;
    PrintFn("Pellom V2.387 %s %s ]\n", __DATE__, __TIME__);
    VO_COPY(LogFileName, "VoOpt.log");
    VO_COPY(TraceFileName, "VoOpt.trc");
    if (argc == 1) {
        PrintUsage();
        return 1;
    }
    if (argc < 1) return 0;
    return 0;
}
