#include "project/RunState.h"

int Language = 2;
bool CreateLogFile = false;
bool AutoAdd = false;
int MaxLoops = -1;
char LogFileName[VO_TEXT_LEN];
char TraceFileName[VO_TEXT_LEN];
char TestDir[VO_TEXT_LEN];
char PalTestDir[VO_TEXT_LEN];
TestCaseObserver CaseObserver = nullptr;
VoReaderFaults ReaderFaults;
