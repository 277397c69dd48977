#include <cstdio>

#include "app/RunMain.h"

int main(int argc, char** argv) { return RunMain(argc, argv, std::printf, nullptr); }
