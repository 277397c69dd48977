// Program entry with hooks: options, file pass and server loop.
#pragma once

#include <set>
#include <string>

#include "app/Globals.h"

// Options that steer RunMain itself rather than a process-wide flag.
struct VoCmdLine {
    bool ServerMode;     // "-dir"
    bool Mail;           // "-mail"
    std::set<int> Used;  // positions of the options and of the numbers they took
};

int RunMain(int argc, char** argv, VoPrintFn printFn, VoProgressFn progressFn);
// The option pass over argv[1..argc-1]: sets the flags and cmd. Answers -1
// to go on with the file pass, else the exit status to end with at once.
int ParseOptions(int argc, char** argv, VoCmdLine* cmd);
// True when the argument's own name (after its last '/') holds one of the
// project file types ".txt", ".opt", ".xml", ".xmlopt" or ".xls".
bool IsProjectArgument(const char* arg);
// The mail step after a run: the document in the project's OutputDir and its
// customer address, when both are there.
void MailStep(const CurProject* project);

// The order directory of the server loop, relative to the working directory.
constexpr const char* VO_ORDER_DIR = "orders";
[[noreturn]] void ServeOrderDir();
// One turn of the server loop: waits for the next order in dir (in name
// order, names in skipNames left out), runs it, renames it to ".done" (or an
// unreadable one to ".failed") and does the mail step. An order whose rename
// fails is added to skipNames so it is not taken again. With wait false it
// answers false at once when there is no order.
bool ServeNextOrder(const char* dir, std::set<std::string>* skipNames, bool wait);
