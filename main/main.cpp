// The program: the run driver with the built-in test series. It sits above
// both, so that app/ never includes selftest/, which runs through app/.
#include "app/RunMain.h"
#include "platform/Platform.h"
#include "selftest/SelfTest.h"

int main(int argc, char** argv) { return RunMain(argc, argv, PlatformConsolePrint, nullptr, &SelfTestSeries); }
