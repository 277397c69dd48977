// Program entry with hooks: options, file pass and server loop.
#pragma once

#include <set>
#include <string>

#include "app/Globals.h"
#include "app/TestSeries.h"

// Options that steer RunMain itself rather than a process-wide flag.
struct VoCmdLine {
    bool ServerMode;     // "-dir"
    bool Mail;           // "-mail"
    std::set<int> Used;  // positions of the options and of the numbers they took
};

// tests: the built-in test series the test options run; without it a test
// option ends the run with 1 and a message.
int RunMain(int argc, char** argv, VoPrintFn printFn, VoProgressFn progressFn, const VoTestSeries* tests = nullptr);
// The option pass over argv[1..argc-1]: sets the flags and cmd. Answers -1
// to go on with the file pass, else the exit status to end with at once.
int ParseOptions(int argc, char** argv, VoCmdLine* cmd, const VoTestSeries* tests = nullptr);
// True when the argument's own name (after its last '/') holds one of the
// project file types ".txt", ".opt", ".xml", ".xmlopt" or ".xls".
bool IsProjectArgument(const char* arg);
// The mail step after a run: the document in the project's OutputDir and its
// customer address, when both are there and that document was written
// completely in this run (else a message says why nothing was sent).
void MailStep(const CurProject* project);

// The order directory of the server loop, relative to the working directory.
constexpr const char* VO_ORDER_DIR = "orders";
// The lock file a server holds inside the order directory while it runs.
constexpr const char* VO_ORDER_LOCK = ".pellom-server.lock";
// The endless server loop over VO_ORDER_DIR. Answers 1 only when the folder
// cannot be served: another server holds its lock, or it cannot be locked.
int ServeOrderDir();
// The longest pause between two looks into an empty order directory, and the
// next pause after an empty look: doubled, at most the longest.
constexpr int VO_MAX_IDLE_PAUSE_MS = 250;
int NextIdlePause(int pauseMs);
// One turn of the server loop: waits for the next order in dir (in name
// order, names in skipNames left out), runs it, renames it to ".done" (or an
// unreadable one, or one whose path is too long to read, to
// "<name>.failed") and does the mail step. An order whose rename
// fails is added to skipNames so it is not taken again. With wait false it
// answers false at once when there is no order.
bool ServeNextOrder(const char* dir, std::set<std::string>* skipNames, bool wait);
