#include "app/RunMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/RunProject.h"
#include "common/lib/xls2txt/xls2txt.h"
#include "platform/Memory.h"
#include "platform/Output.h"
#include "platform/OutputFile.h"
#include "platform/Platform.h"
#include "project/AsciiImport.h"
#include "project/CExport.h"
#include "project/StringUtil.h"
#include "project/Texts.h"
#include "project/Utils.h"
#include "project/XmlImport.h"
#include "render/TestReport.h"

static void PrintUsage() {
    PrintFn("usage: Pellom <pellom project file> \n");
    PrintFn("Project file types:\n");
    PrintFn("\t ASCII pellom project file (*.opt *.txt) \n");
    PrintFn("\t XML pellom project file (*.xml) \n");
    PrintFn("\t XML pellom project file (*.xmlopt) \n");
    PrintFn("\t EXCEL 97 pellom project file (*.xls) \n");
    PrintFn("\n");
    PrintFn("Options\n");
    PrintFn("-dir  read projects from directory orders (*.opt). Daemon/Server mode. \n");
    PrintFn("-html export to html \n");
    PrintFn("-htmlpreview export a small html preview page (.pre) \n");
    PrintFn("-pdf export to pdf \n");
    PrintFn("-xml export the xml solution file \n");
    PrintFn("-summaryxml export the xml solution file without layout data \n");
    PrintFn("-startviewer  start pdf viewer or browser \n");
    PrintFn("-stripe use stripe algorithm 2D \n");
    PrintFn("-bub    use branch and bound algorithm (Lintar2) 2D \n");
    PrintFn("-lintar2 the same as -bub \n");
    PrintFn("-bar    use bar cutting algorithm 1D \n");
    PrintFn("-allcut use BUB and STRIPE, take best solution \n");
    PrintFn("-de     German outputs (XML projects; a text project sets its own language) \n");
    PrintFn("-en     English outputs (the same) \n");
    PrintFn("-label N  print only labels: N 0 all parts of the layouts, else part number N \n");
    PrintFn("-loops N  store N as the loop limit (printed; no optimizer reads it) \n");
    PrintFn("-autoadd  add unlimited stock for parts that have none \n");
    PrintFn("-c      write the project as test-case source (no run) \n");
    PrintFn("-mail   start mailsolution.bat with the document and the customer e-mail \n");
    PrintFn("-log    append the optimizer log to VoOpt.log (its lines come with -v) \n");
    PrintFn("-v      verbose \n");
    PrintFn("-help   this text (also --help, /?) \n");
    PrintFn("-tests  run tests \n");
    PrintFn("-cuttests, -cut1dtests, -circletests, -paltests, -perftests  run one test series \n");
    PrintFn("-dreskoptlabel, -dreskoptresetlabel, -dreskoptversionlabel  write a device document \n");
    PrintFn("-allcut, -bar, -de, -en, -label and -loops also act inside a file name (my-design.opt: German) \n");
}

// Whole-argument options compare the whole text without regard to case;
// part options act when their text occurs anywhere in the argument.
static bool Whole(const char* arg, const char* option) { return PlatformCaseCompare(arg, option) == 0; }
// Only the argument's own name counts, so a directory never acts.
static const char* OwnName(const char* arg) {
    const char* slash = std::strrchr(arg, '/');
    return slash ? slash + 1 : arg;
}
static bool Part(const char* arg, const char* option) { return std::strstr(OwnName(arg), option) != nullptr; }
// A part option found in a project file's own name acts as well; one note
// says so, naming the word and the file.
static bool PartOption(const char* arg, const char* option) {
    if (!Part(arg, option)) return false;
    if (IsProjectArgument(arg)) PrintFn("%s\n", LocalMessage(VoMsgOptionInName, {arg, option}).c_str());
    return true;
}

// An optional sign and at least one digit, nothing else.
static bool IsInteger(const char* text) {
    if (*text == '+' || *text == '-') text++;
    if (!*text) return false;
    for (; *text; text++)
        if (*text < '0' || *text > '9') return false;
    return true;
}

// "-label" and "-loops" take the next argument only when it is a number;
// otherwise the option does nothing and the argument stays for the file pass.
static bool TakeNumber(int argc, char** argv, int* i, VoCmdLine* cmd, int* value) {
    if (*i + 1 >= argc || argv[*i + 1] == nullptr) return false;
    const char* next = argv[*i + 1];
    if (!IsInteger(next)) {
        PrintFn("Option %s needs a number, not %s: ignored\n", argv[*i], next);
        return false;
    }
    *value = std::atoi(next);
    cmd->Used.insert(++*i);
    return true;
}

// One device status document on a fresh PDF surface; the exit status.
static int DeviceDocument(int (*print)(VoPDFCanvas*)) {
    VoPDFCanvas canvas;
    if (print(&canvas) != 1) return 1;
    if (UseStartViewer) StartLocalViewer(canvas.OutputPath);
    return 0;
}

// A test option: runs its series and answers the exit status.
static int RunTestOption(const char* a, const VoTestSeries* tests) {
    if (tests == nullptr) {
        PrintFn("%s: this program has no built-in tests\n", a);
        return 1;
    }
    if (Whole(a, "-cut1dtests")) {
        bool passed = tests->CutTests(true);
        PrintFn(passed ? "1D tests passed [OK] \n" : "1D tests failed [ERROR] \n");
        return passed ? 0 : 1;
    }
    if (Whole(a, "-cuttests")) {
        bool passed = tests->CutTests(false);
        PrintFn(passed ? "tests passed [OK] \n" : "tests failed [ERROR] \n");
        return passed ? 0 : 1;
    }
    if (Whole(a, "-perftests")) {
        tests->PerfTests();
        return 0;
    }
    int passed = Whole(a, "-circletests") ? tests->CircleTests()
                 : Whole(a, "-paltests")  ? tests->PalTests()
                                          : tests->AllTests();
    PrintFn(passed ? "tests passed [OK] \n" : "tests failed [ERROR] \n");
    return passed ? 0 : 1;
}

static bool IsTestOption(const char* a) {
    for (const char* option : {"-cut1dtests", "-cuttests", "-perftests", "-circletests", "-paltests", "-tests"})
        if (Whole(a, option)) return true;
    return false;
}

int ParseOptions(int argc, char** argv, VoCmdLine* cmd, const VoTestSeries* tests) {
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (a == nullptr) continue;
        // Every branch but the last names an option; the file pass leaves
        // these arguments alone unless they also name a project file.
        cmd->Used.insert(i);
        if (Whole(a, "-help") || Whole(a, "--help") || Whole(a, "/?")) {
            PrintUsage();
            return 0;
        } else if (IsTestOption(a)) {
            return RunTestOption(a, tests);
        } else if (Whole(a, "-log")) {
            CreateLogFile = true;
            VO_VERBOSE("Option: create log file\n");
        } else if (Whole(a, "-dir")) {
            cmd->ServerMode = true;
            VO_VERBOSE("Option: server dir\n");
        } else if (Whole(a, "-mail")) {
            cmd->Mail = true;
            VO_VERBOSE("Option: mail \n");
        } else if (Whole(a, "-pdf")) {
            UsePdf = true;
            VO_VERBOSE("Option: pdf export\n");
        } else if (PartOption(a, "-allcut")) {
            BestCutMode = true;
            CmdOptMode = VO_MODE_CUT;
            CmdOptType = VO_OPT_BEST;
        } else if (PartOption(a, "-bar")) {
            BestCutMode = true;
            CmdOptMode = VO_MODE_CUT;
            CmdOptType = VO_OPT_BAR;
        } else if (PartOption(a, "-de")) {
            Language = 1;
        } else if (PartOption(a, "-en")) {
            Language = 2;
        } else if (Part(a, "-label")) {
            if (TakeNumber(argc, argv, &i, cmd, &LabelIndex)) PrintFn("print label from part #%d\n", LabelIndex);
        } else if (Part(a, "-loops")) {
            if (TakeNumber(argc, argv, &i, cmd, &MaxLoops)) PrintFn("max loops=%d\n", MaxLoops);
        } else if (Whole(a, "-stripe")) {
            CmdOptMode = VO_MODE_CUT;
            CmdOptType = VO_OPT_STRIPE;
            VO_VERBOSE("Option: -stripe algo\n");
        } else if (Whole(a, "-lintar2") || Whole(a, "-bub")) {
            CmdOptMode = VO_MODE_CUT;
            CmdOptType = VO_OPT_BUB;
            VO_VERBOSE("Option: -lintar2 algo \n");
        } else if (Whole(a, "-htmlpreview")) {
            UseHtmlPreview = true;
            VO_VERBOSE("Option: HTML preview export\n");
        } else if (Whole(a, "-html")) {
            UseHtml = true;
            VO_VERBOSE("Option: HTML export\n");
        } else if (Whole(a, "-xml")) {
            UseXml = true;
            XmlSummaryOnly = false;
            PrintFn("Option: XML export (no summary)\n");
        } else if (Whole(a, "-dreskoptlabel")) {
            PrintFn("printing label for dreskoptbox\n");
            return DeviceDocument(PrintBoxPage);
        } else if (Whole(a, "-dreskoptresetlabel")) {
            PrintFn("printing label for reset\n");
            return DeviceDocument(PrintResetPage);
        } else if (Whole(a, "-dreskoptversionlabel")) {
            PrintFn("printing label for version\n");
            return DeviceDocument(PrintVersionPage);
        } else if (Whole(a, "-summaryxml")) {
            UseXml = true;
            XmlSummaryOnly = true;
            PrintFn("Option: XML export (summary only - no layout data)\n");
        } else if (Whole(a, "-c")) {
            CExport = true;
            PrintFn("Option: C export\n");
        } else if (Whole(a, "-startviewer")) {
            UseStartViewer = true;
            PrintFn("Option: startviewer\n");
        } else if (Whole(a, "-v")) {
            UseVerbose = true;
            PrintFn("Option: UseVerbose\n");
        } else if (Whole(a, "-autoadd")) {
            AutoAdd = true;
            PrintFn("Option: auto add: add needed baseparts/panels/pallets if missing\n");
        } else {
            cmd->Used.erase(i);
        }
    }
    return -1;
}

void MailStep(const CurProject* project) {
    if (project == nullptr) return;
    const char* email = project->Customer.Email;
    if (!project->OutputDir[0] || !email[0] || std::strchr(email, '@') == nullptr) return;
    if (!CheckMailAddress(email)) return;
    // Only a document this run wrote completely goes out: not the output
    // folder itself, a missing document or one cut short by a full disk.
    if (!OutputWasWritten(project->OutputDir)) {
        PrintFn("Mail step skipped: no document was written for %s\n", EscapeControls(email).c_str());
        return;
    }
    MailSolution(project->OutputDir, email);
}

bool IsProjectArgument(const char* arg) {
    if (arg == nullptr) return false;
    for (const char* type : {".txt", ".opt", ".xml", ".xmlopt", ".xls"})
        if (Part(arg, type)) return true;
    return false;
}

// Reads one command-line project file into the cleared record; false when
// the argument names no project file or the file could not be read.
static bool ImportArgument(CurProject* project, const char* arg) {
    if (Part(arg, ".txt") || Part(arg, ".opt")) return ImportAsciiFile(project, arg);
    if (Part(arg, ".xml") || Part(arg, ".xmlopt")) {
        VoXMLImport reader(project);
        if (reader.Import(arg)) return true;
        PrintFn("VoOpt xml import error file %s\n", arg);
        return false;
    }
    if (Part(arg, ".xls")) {
        char converted[VO_TEXT_LEN];
        if (std::strlen(arg) >= sizeof(converted)) {
            PrintFn("Path too long: %s\n", arg);
            return false;
        }
        if (xls2txt(arg, "opt") != 0) return false;
        VO_COPY(converted, arg);
        if (!ReplaceExtension(converted, sizeof(converted), ".opt")) {
            PrintFn("Path too long: %s\n", arg);
            return false;
        }
        return ImportAsciiFile(project, converted);
    }
    return false;
}

int RunMain(int argc, char** argv, VoPrintFn printFn, VoProgressFn progressFn, const VoTestSeries* tests) {
    PrintFn = printFn ? printFn : std::printf;
    if (progressFn) ProgressFn = progressFn;
    VoInstallNewHandler();
    PrintFn("Pellom V2.387 %s %s ]\n", __DATE__, __TIME__);
    VO_COPY(LogFileName, "VoOpt.log");
    VO_COPY(TraceFileName, "VoOpt.trc");
    if (argc == 1) {
        PrintUsage();
        return 1;
    }
    if (argc < 1 || argv == nullptr) return 0;

    VoCmdLine cmd{};
    int exitStatus = ParseOptions(argc, argv, &cmd, tests);
    if (exitStatus >= 0) return exitStatus;
    if (cmd.ServerMode) return ServeOrderDir();

    // Missing parts are a result; a project that could not be read, was
    // invalid, failed or whose outputs could not be written is a failure.
    bool failed = false;
    CurProject project;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (arg == nullptr || !arg[0]) continue;
        if (!IsProjectArgument(arg)) {
            if (!cmd.Used.count(i)) {
                PrintFn("Skipped %s: not a project file\n", arg);
                failed = true;
            }
            continue;
        }
        ClearProject(&project);
        VoSetMemoryStep("reading", arg);
        if (ImportArgument(&project, arg)) {
            VO_VERBOSE("Inputfile: %s \n", arg);
            if (CExport) {
                // The writer answers 1 in every case; a failed file shows in the count.
                unsigned failures = OutputFailureCount();
                WriteCCase(&project);
                if (OutputFailureCount() != failures) failed = true;
            } else {
                if (!RunProject(&project)) failed = true;
                if (cmd.Mail) MailStep(&project);
            }
        } else {
            failed = true;
        }
        // Also releases what a failed import had stored.
        FreeProject(&project);
        VoSetMemoryStep(nullptr, nullptr);
    }
    return failed ? 1 : 0;
}

// Renames an order. rename() replaces a file of the target name by itself:
// deleting it first would lose that file when the rename then fails.
static bool RenameOrder(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    PrintFn("Could not rename %s to %s\n", from.c_str(), to.c_str());
    return false;
}

// Sets an order aside as "<name>.failed", saying why; when even that fails
// it is left out of later looks.
static void SetOrderAside(const std::string& path, const char* why, std::set<std::string>* skipNames) {
    std::string failed = path + ".failed";
    PrintFn("Order %s %s: moved to %s\n", path.c_str(), why, failed.c_str());
    if (!RenameOrder(path, failed) && skipNames)
        skipNames->insert(path.substr(static_cast<size_t>(LastPathSeparator(path.c_str()) + 1)));
}

int NextIdlePause(int pauseMs) { return pauseMs * 2 < VO_MAX_IDLE_PAUSE_MS ? pauseMs * 2 : VO_MAX_IDLE_PAUSE_MS; }

namespace {

// The marker a server leaves beside the order it runs, so that the next
// server knows the order was running when its server died: "<order>.taken"
// on the first run, "<order>.taken2" on the second. Removed when the order
// ends, whatever its result.
class TakenMarker {
  public:
    explicit TakenMarker(const std::string& order) : first_(order + ".taken"), second_(order + ".taken2") {}
    ~TakenMarker() {
        PlatformRemoveFile(first_.c_str());
        PlatformRemoveFile(second_.c_str());
        VoSetMemoryOrder(nullptr, nullptr, nullptr);
    }
    TakenMarker(const TakenMarker&) = delete;
    TakenMarker& operator=(const TakenMarker&) = delete;

    // False when the order already ended two servers: it is not run again.
    bool Take(const std::string& order) {
        if (PlatformEntryExists(second_.c_str())) return false;
        if (PlatformEntryExists(first_.c_str())) {
            if (!PlatformRenameRaw(first_.c_str(), second_.c_str()))
                PrintFn("Could not rename %s to %s\n", first_.c_str(), second_.c_str());
        } else if (!PlatformCreateMarker(first_.c_str())) {
            PrintFn("Could not create the marker %s\n", first_.c_str());
        }
        VoSetMemoryOrder(order.c_str(), first_.c_str(), second_.c_str());
        return true;
    }

  private:
    std::string first_, second_;
};

// The order's outputs get at most the order file's own permission bits,
// for as long as this lives.
struct OutputModeLimit {
    explicit OutputModeLimit(unsigned mode) { PlatformSetOutputModeLimit(mode); }
    ~OutputModeLimit() { PlatformSetOutputModeLimit(0777); }
    OutputModeLimit(const OutputModeLimit&) = delete;
    OutputModeLimit& operator=(const OutputModeLimit&) = delete;
};

// Runs one order found at path and renames it: ".done" after a run the
// command line would end with status 0, "<name>.failed" otherwise.
void ServeOrder(const std::string& path, std::set<std::string>* skipNames) {
    TakenMarker marker(path);
    if (!marker.Take(path)) {
        SetOrderAside(path, "ended its server twice", skipNames);
        return;
    }
    if (path.size() >= static_cast<size_t>(VO_TEXT_LEN)) {
        char why[64];
        std::snprintf(why, sizeof why, "has a path longer than %d characters", VO_TEXT_LEN - 1);
        SetOrderAside(path, why, skipNames);
        return;
    }
    VoSetMemoryStep("reading", path.c_str());
    std::string text;
    unsigned mode = 0;
    const VoOrderRead read = PlatformReadOrderFile(path.c_str(), &text, &mode);
    if (read == VO_ORDER_NOT_REGULAR) {
        SetOrderAside(path, "is not a regular file (a link, pipe or device): not read", skipNames);
        return;
    }
    CurProject project;
    ClearProject(&project);
    if (read != VO_ORDER_READ || ImportAsciiText(&project, path.c_str(), std::move(text), true, false) != 0) {
        FreeProject(&project);
        SetOrderAside(path, "could not be read", skipNames);
        return;
    }
    OutputModeLimit limit(mode);
    unsigned failures = OutputFailureCount();
    const bool ran = RunProject(&project) != 0;
    VoSetMemoryStep(nullptr, nullptr);
    if (OutputFailureCount() != failures) {
        // Results that could not be written are no finished order.
        SetOrderAside(path, "could not write its outputs", skipNames);
    } else if (!ran) {
        // The outputs carry the error page that tells the customer why.
        SetOrderAside(path, "failed", skipNames);
        MailStep(&project);
    } else {
        std::string done = path;
        const char* dot = ExtensionDot(path.c_str());
        if (dot != nullptr) done.resize(static_cast<size_t>(dot - path.c_str()));
        done += ".done";
        if (!RenameOrder(path, done) && skipNames)
            skipNames->insert(path.substr(static_cast<size_t>(LastPathSeparator(path.c_str()) + 1)));
        MailStep(&project);
    }
    FreeProject(&project);
}

}  // namespace

bool ServeNextOrder(const char* dir, std::set<std::string>* skipNames, bool wait) {
    std::string path;
    // Looks come every millisecond while orders arrive; an empty folder is
    // looked at less and less often, so an idle server costs next to nothing.
    int pauseMs = 1;
    while (!FindNextOrder(dir, skipNames, &path)) {
        if (!wait) return false;
        PlatformSleepMs(pauseMs);
        pauseMs = NextIdlePause(pauseMs);
    }
    ServeOrder(path, skipNames);
    return true;
}

int ServeOrderDir() {
    if (!MakeDirIfMissing(VO_ORDER_DIR)) PrintFn("Could not create the order directory %s\n", VO_ORDER_DIR);
    // One server per folder: two would take the same orders and rename each
    // other's results away.
    std::string lockPath = std::string(VO_ORDER_DIR) + VO_PATH_SEP + VO_ORDER_LOCK;
    int lock = PlatformLockFile(lockPath.c_str());
    if (lock == VO_LOCK_BUSY) {
        PrintFn("Order directory %s is served by another server: ending\n", VO_ORDER_DIR);
        return 1;
    }
    if (lock < 0) {
        PrintFn("Could not lock the order directory %s (%s): ending\n", VO_ORDER_DIR, lockPath.c_str());
        return 1;
    }
    PrintFn("Option: read opt files from dir: %s \n", VO_ORDER_DIR);
    std::fflush(stdout);
    std::set<std::string> skipNames;
    for (;;) {
        ServeNextOrder(VO_ORDER_DIR, &skipNames, true);
        std::fflush(stdout);
    }
}
