#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/RunMain.h"
#include "selftest/SelfTest.h"

#include "RecordPrint.h"
#include "ScratchDir.h"

namespace {

std::string& Recorded = RecordedText();
const VoPrintFn Record = RecordPrint;

struct RunResult {
    int status;
    std::string printed;     // through PrintFn
    std::string stdoutText;  // printf and puts
};

RunResult RunWith(std::vector<std::string> args, const VoTestSeries* tests = &SelfTestSeries) {
    ResetGlobals();
    Recorded.clear();
    args.insert(args.begin(), "pellom");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    int status = RunMain(static_cast<int>(args.size()), argv.data(), Record, nullptr, tests);
    std::string out = testing::internal::GetCapturedStdout();
    return RunResult{status, Recorded, out};
}

struct OptionPass : ::testing::Test {};

TEST_F(OptionPass, TableOfOptions) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> printed;     // must appear through PrintFn
        std::vector<std::string> notPrinted;  // must not appear at all
        std::function<bool()> flags;          // checked right after the run
    } cases[] = {
        {{"-v", "-pdf"}, 0, {"Option: UseVerbose\n", "Option: pdf export\n"}, {}, [] { return UsePdf && UseVerbose; }},
        {{"-pdf", "-v"}, 0, {"Option: UseVerbose\n"}, {"Option: pdf export"}, [] { return UsePdf; }},
        {{"-PDF"}, 0, {}, {}, [] { return UsePdf; }},
        // An argument that is no option and no project file is a failure.
        {{"-pdfx"}, 1, {"Skipped -pdfx: not a project file\n"}, {}, [] { return !UsePdf; }},
        {{"-log"}, 0, {}, {"Option: create log file"}, [] { return CreateLogFile; }},
        {{"-v", "-log"}, 0, {"Option: create log file\n"}, {}, [] { return CreateLogFile; }},
        {{"-stripe"},
         0,
         {},
         {"Option: -stripe algo"},
         [] { return CmdOptMode == 1 && CmdOptType == 7 && !BestCutMode; }},
        {{"-v", "-Lintar2"}, 0, {"Option: -lintar2 algo \n"}, {}, [] { return CmdOptType == 8; }},
        {{"-bub"}, 0, {}, {}, [] { return CmdOptMode == 1 && CmdOptType == 8; }},
        // Part options act anywhere in an argument, case counting.
        {{"x-allcut-y"}, 0, {}, {}, [] { return BestCutMode && CmdOptMode == 1 && CmdOptType == 12; }},
        {{"-ALLCUT"}, 1, {"Skipped -ALLCUT: not a project file\n"}, {}, [] { return !BestCutMode && CmdOptType == 0; }},
        {{"-bar"}, 0, {}, {}, [] { return BestCutMode && CmdOptType == 13; }},
        {{"-stripe", "-bar"}, 0, {}, {}, [] { return CmdOptType == 13; }},
        // A file name acts as well; these files are missing, hence status 1.
        {{"my-design.opt"}, 1, {"VoOpt ascii import error file my-design.opt\n"}, {}, [] { return Language == 1; }},
        {{"-de", "a-en.opt"}, 1, {}, {}, [] { return Language == 2; }},
        // Only the argument's own name counts: a directory never acts.
        {{"smith-barn/kitchen.opt"}, 1, {}, {}, [] { return !BestCutMode && CmdOptType == 0; }},
        {{"x-de/a-en.opt"}, 1, {}, {}, [] { return Language == 2; }},
        {{"-en", "my-de/k.opt"}, 1, {}, {}, [] { return Language == 2; }},
        {{"-en", "-de"}, 0, {}, {}, [] { return Language == 1; }},
        {{"-label", "3"}, 0, {}, {}, [] { return LabelIndex == 3; }},
        {{"-label", "+3"}, 0, {}, {}, [] { return LabelIndex == 3; }},
        {{"-label"}, 0, {}, {}, [] { return LabelIndex == -1; }},
        {{"-loops", "7", "-pdf"}, 0, {}, {}, [] { return MaxLoops == 7 && UsePdf; }},
        {{"-loops", "-2"}, 0, {}, {}, [] { return MaxLoops == -2; }},
        // -label and -loops take only a number: anything else stays for the
        // option and file passes, and a message names it.
        {{"-label", "-pdf"},
         0,
         {"Option -label needs a number, not -pdf: ignored\n"},
         {},
         [] { return LabelIndex == -1 && UsePdf; }},
        {{"my-labels.opt", "other.opt"},
         1,
         {"Option my-labels.opt needs a number, not other.opt: ignored\n",
          "VoOpt ascii import error file my-labels.opt\n", "VoOpt ascii import error file other.opt\n"},
         {},
         [] { return LabelIndex == -1; }},
        {{"-loops", "3x"}, 1, {"Skipped 3x: not a project file\n"}, {}, [] { return MaxLoops == -1; }},
        {{"-label", "2", "3"}, 1, {"Skipped 3: not a project file\n"}, {"Skipped 2"}, [] { return LabelIndex == 2; }},
        {{"-xml"}, 0, {"Option: XML export (no summary)\n"}, {}, [] { return UseXml && !XmlSummaryOnly; }},
        {{"-summaryxml"},
         0,
         {"Option: XML export (summary only - no layout data)\n"},
         {},
         [] { return UseXml && XmlSummaryOnly; }},
        {{"-summaryxml", "-xml"}, 0, {}, {}, [] { return UseXml && !XmlSummaryOnly; }},
        {{"-htmlpreview"}, 0, {}, {"HTML preview export"}, [] { return UseHtmlPreview && !UseHtml; }},
        {{"-v", "-html"}, 0, {"Option: HTML export\n"}, {}, [] { return UseHtml && !UseHtmlPreview; }},
        {{"-c"}, 0, {"Option: C export\n"}, {}, [] { return CExport; }},
        {{"-startviewer"}, 0, {"Option: startviewer\n"}, {}, [] { return UseStartViewer; }},
        {{"-autoadd"},
         0,
         {"Option: auto add: add needed baseparts/panels/pallets if missing\n"},
         {},
         [] { return AutoAdd; }},
        // -help ends the run before later options and before any file.
        {{"-help", "-pdf"}, 0, {"usage: Pellom <pellom project file> \n"}, {}, [] { return !UsePdf; }},
        {{"-pdf", "--HELP"}, 0, {"-tests  run tests \n"}, {}, [] { return UsePdf; }},
        {{"/?"}, 0, {"Options\n"}, {}, nullptr},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& a : c.args) name += a + " ";
        SCOPED_TRACE(name);
        RunResult r = RunWith(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.printed.rfind("Pellom V2.387 ", 0), 0u) << r.printed;
        for (const std::string& m : c.printed) EXPECT_NE(r.printed.find(m), std::string::npos) << m;
        for (const std::string& m : c.notPrinted) {
            EXPECT_EQ(r.printed.find(m), std::string::npos) << m;
            EXPECT_EQ(r.stdoutText.find(m), std::string::npos) << m;
        }
        if (c.flags) {
            EXPECT_TRUE(c.flags());
        }
        EXPECT_STREQ(LogFileName, "VoOpt.log");
        EXPECT_STREQ(TraceFileName, "VoOpt.trc");
    }
}

// A test option ends the option pass at once: later options take no effect.
TEST_F(OptionPass, TestOptionEndsThePass) {
    ScratchDir root("options");
    ASSERT_TRUE(root.Made());
    setenv("PELLOM_TEST_ROOT", root.Path().c_str(), 1);
    RunResult r = RunWith({"-circletests", "-pdf", "-v"});
    unsetenv("PELLOM_TEST_ROOT");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.printed.find("tests passed [OK] \n"), std::string::npos) << r.printed;
    EXPECT_FALSE(UsePdf);
    EXPECT_FALSE(UseVerbose);
    EXPECT_TRUE(root.Exists("CircleTests/PalCircleTest1.pdf.pdf"));
}

// The test options reach the series only through the table RunMain is
// handed: each runs its own entry, and its answer decides message and status.
std::string seriesRan;
int seriesAnswer = 1;
bool FakeCutTests(bool only1D) {
    seriesRan += only1D ? "cut1d " : "cut ";
    return seriesAnswer != 0;
}
int FakePerfTests() { return seriesRan += "perf ", seriesAnswer; }
int FakeCircleTests() { return seriesRan += "circle ", seriesAnswer; }
int FakePalTests() { return seriesRan += "pal ", seriesAnswer; }
int FakeAllTests() { return seriesRan += "all ", seriesAnswer; }
const VoTestSeries kFakeSeries = {FakeCutTests, FakePerfTests, FakeCircleTests, FakePalTests, FakeAllTests};

TEST_F(OptionPass, TestOptionsRunTheirEntryOfTheTable) {
    struct Case {
        const char* option;
        int answer;
        const char* ran;
        int status;
        const char* message;  // through PrintFn; null: no verdict line
    } cases[] = {
        {"-cut1dtests", 1, "cut1d ", 0, "1D tests passed [OK] \n"},
        {"-CUT1DTESTS", 0, "cut1d ", 1, "1D tests failed [ERROR] \n"},
        {"-cuttests", 1, "cut ", 0, "tests passed [OK] \n"},
        {"-cuttests", 0, "cut ", 1, "tests failed [ERROR] \n"},
        {"-perftests", 0, "perf ", 0, nullptr},
        {"-circletests", 1, "circle ", 0, "tests passed [OK] \n"},
        {"-paltests", 0, "pal ", 1, "tests failed [ERROR] \n"},
        {"-Tests", 1, "all ", 0, "tests passed [OK] \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        seriesRan.clear();
        seriesAnswer = c.answer;
        RunResult r = RunWith({"-pdf", c.option, "-v", "x.opt"}, &kFakeSeries);
        EXPECT_EQ(seriesRan, c.ran);
        EXPECT_EQ(r.status, c.status);
        if (c.message) {
            EXPECT_NE(r.printed.find(c.message), std::string::npos) << r.printed;
        } else {
            EXPECT_EQ(r.printed.find("tests"), std::string::npos) << r.printed;
        }
        EXPECT_EQ(r.printed.find("x.opt"), std::string::npos) << r.printed;
    }
    // A program handed no table runs nothing and says so.
    seriesRan.clear();
    RunResult r = RunWith({"-cuttests", "x.opt"}, nullptr);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.printed.find("-cuttests: this program has no built-in tests\n"), std::string::npos) << r.printed;
    EXPECT_EQ(seriesRan, "");
}

TEST_F(OptionPass, LabelAndLoopsMessagesGoThroughPrintFn) {
    RunResult r = RunWith({"-label", "3", "-loops", "5"});
    EXPECT_NE(r.printed.find("print label from part #3\n"), std::string::npos) << r.printed;
    EXPECT_NE(r.printed.find("max loops=5\n"), std::string::npos) << r.printed;
    EXPECT_EQ(r.stdoutText.find("print label"), std::string::npos) << r.stdoutText;
}

TEST_F(OptionPass, NoArgumentPrintsUsageAndAnswersOne) {
    RunResult r = RunWith({});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.printed.find("\t EXCEL 97 pellom project file (*.xls) \n"), std::string::npos);
}

TEST_F(OptionPass, HelpBeforeOrAfterAFileReadsNothing) {
    for (auto args :
         {std::vector<std::string>{"-help", "missing.opt"}, std::vector<std::string>{"missing.opt", "-help"}}) {
        RunResult r = RunWith(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.printed.find("usage: Pellom"), std::string::npos);
        EXPECT_EQ((r.printed + r.stdoutText).find("missing.opt"), std::string::npos);
    }
}

TEST_F(OptionPass, ServerAndMailOptionsAreOnlyRecorded) {
    Recorded.clear();
    PrintFn = Record;
    char prog[] = "pellom", v[] = "-v", dir[] = "-DIR", mail[] = "-mail";
    char* argv[] = {prog, v, dir, mail, nullptr};
    VoCmdLine cmd{};
    EXPECT_EQ(ParseOptions(4, argv, &cmd), -1);
    EXPECT_TRUE(cmd.ServerMode);
    EXPECT_TRUE(cmd.Mail);
    EXPECT_NE(Recorded.find("Option: server dir\n"), std::string::npos);
    EXPECT_NE(Recorded.find("Option: mail \n"), std::string::npos);
}

TEST_F(OptionPass, ProgressHookIsStoredOnlyWhenGiven) {
    auto hook = [](int, int) { return false; };
    char prog[] = "pellom", v[] = "-c";
    char* argv[] = {prog, v, nullptr};
    testing::internal::CaptureStdout();
    RunMain(2, argv, nullptr, hook);
    EXPECT_EQ(ProgressFn, static_cast<VoProgressFn>(hook));
    RunMain(2, argv, nullptr, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ProgressFn, static_cast<VoProgressFn>(hook));
    EXPECT_EQ(PrintFn, static_cast<VoPrintFn>(std::printf));
    EXPECT_NE(out.find("Pellom V2.387 "), std::string::npos);
}

}  // namespace
