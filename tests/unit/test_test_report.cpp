#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PdfText.h"
#include "SampleSolution.h"
#include "ScratchDir.h"
#include "platform/Platform.h"
#include "project/TestDirs.h"
#include "render/TestReport.h"
#include "selftest/TestFrame.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and restores it afterwards.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

  private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// What the writer put into a report file.
std::string Written(FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) s.append(buf, n);
    return s;
}

CurProject WithTotals(int optType, double partArea, double baseArea) {
    CurProject p;
    ClearProject(&p);
    p.OptType = optType;
    p.PartArea = partArea;
    p.BasePartArea = baseArea;
    return p;
}

TEST(TestReportRow, UsageAgainstTheExpectedUsage) {
    struct Case {
        int optType;
        double partArea, baseArea, expected;
        const char* want;
    } cases[] = {
        {VO_OPT_STRIPE, 87456, 100000, 87.0,
         "<td>Stripe<td><b><font color='green'>87.46 (87.00)</font></b><td>12.54<td>m "},
        {VO_OPT_BUB, 87456, 100000, 0, "<td>BUB<td><b>87.46 </b><td>12.54<td>m "},
        {VO_OPT_BEST, 87456, 100000, 87.47, "<td>AllCut<td><b><font color='red'>87.46 (87.47)</font></b>"},
        // Usage equal to the expectation is green.
        {VO_OPT_BAR, 87456, 100000, 87.46, "<td>1D<td><b><font color='green'>87.46 (87.46)</font></b>"},
        {VO_OPT_NO_MERGE, 1, 3, 0, "<td>OneLayout<td><b>33.33 </b><td>66.67"},
        // No base part area: usage 0, never nan.
        {VO_OPT_BEST, 0, 0, 50, "<td>AllCut<td><b><font color='red'>0.00 (50.00)</font></b><td>100.00<td>m "},
        {VO_OPT_BEST, 10, -1, 0, "<td>AllCut<td><b>0.00 </b><td>100.00"},
        {VO_OPT_HOMOGEN_RECT, 50, 100, 0, "<td><td><b>50.00 </b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        CurProject p = WithTotals(c.optType, c.partArea, c.baseArea);
        PrintTestResultRow(f, &p, c.expected, "m");
        std::string row = Written(f);
        std::fclose(f);
        EXPECT_NE(row.find(c.want), std::string::npos) << row;
        EXPECT_EQ(row.find("nan"), std::string::npos) << row;
    }
}

TEST(TestReportRow, RowsAlternateFromTheLightColour) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    CurProject p = WithTotals(VO_OPT_STRIPE, 1, 2);
    for (int i = 0; i < 3; i++) PrintTestResultRow(f, &p, 0, "");
    PrintTestResultCell(f, true);
    PrintTestResultCell(f, false);
    std::string s = Written(f);
    std::fclose(f);
    size_t a = s.find("\n<tr bgcolor='#F9F9F9' ><td>");
    size_t b = s.find("\n<tr bgcolor='#EDF3FE' ><td>");
    size_t c = s.rfind("\n<tr bgcolor='#F9F9F9' ><td>");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(s.substr(s.size() - 16), "<td>OK<td>FAILED");
    // Without a file nothing is written and the colour does not move on.
    PrintTestResultRow(nullptr, &p, 0, "");
    EXPECT_EQ(TestResultRowCount, 3);
}

TEST(TestReportRow, FooterClosesThePage) {
    ScratchDir dir("report");
    ASSERT_TRUE(dir.Made());
    std::string path = dir.Path("r.html");
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    PrintTestReportFooter(f, std::time(nullptr) - 7);
    std::string s = ScratchDir::Read(path);
    EXPECT_EQ(s.rfind("</table><br><p>Created:", 0), 0u) << s;
    EXPECT_NE(s.find(" Needed secs:7 </p>\n</body></html>"), std::string::npos) << s;
}

// A project whose solution cuts the given layout counts.
struct Judged {
    std::vector<int> layoutCounts;
    int missing;
    int status;
    unsigned parts;
};

CurProject Solved(const Judged& j) {
    CurProject p;
    ClearProject(&p);
    p.Status = j.status;
    p.MissingPartCount = j.missing;
    p.PartCount = j.parts;
    for (int n : j.layoutCounts) sample::Layout(&p, n, 0);
    return p;
}

TEST(TestVerdicts, PanelCount) {
    struct Case {
        const char* name;
        Judged solution;
        int missing, limit;
        bool passes;
        const char* why;
    } cases[] = {
        {"exactly the limit", {{100, 25}, 0, 0, 6}, 0, 125, true, ""},
        {"one panel more", {{100, 26}, 0, 0, 6}, 0, 125, false, "126 panels, limit 125, 0 missing"},
        {"one part missing", {{3}, 1, 0, 6}, 0, 125, false, "3 panels, limit 125, 1 missing"},
        {"the expected missing count", {{1}, 5, 0, 2}, 5, 1, true, ""},
        {"fewer missing than expected", {{1}, 0, 0, 2}, 5, 1, false, "1 panels, limit 1, 0 missing (5 expected)"},
        {"a failed run", {{}, 0, VO_OPT_NO_SOLUTION, 2}, 0, 5, false, "run ended with status 11"},
        {"a failed run with layouts", {{1}, 0, VO_OPT_ABORTED, 2}, 0, 5, false, "run ended with status 5"},
        {"no layout for ordered parts", {{}, 0, 0, 2}, 0, 5, false, "run left no layout, 0 missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurProject p = Solved(c.solution);
        char why[128];
        EXPECT_EQ(PanelCountVerdict(&p, c.missing, c.limit, why, sizeof(why)), c.passes);
        EXPECT_STREQ(why, c.why);
        p.PartCount = 0;
        FreeProject(&p);
    }
}

TEST(TestVerdicts, Usage) {
    struct Case {
        const char* name;
        double partArea, baseArea, expected;
        int missing;
        bool complete, passes;
        const char* why;
    } cases[] = {
        {"equal to the expectation", 9637, 10000, 96.37, 0, true, true, ""},
        {"rounded half up to it", 96365, 100000, 96.37, 0, true, true, ""},
        {"below it", 9439, 10000, 96.37, 0, true, false, "usage 94.39, expected 96.37, 0 missing"},
        {"one part missing", 9900, 10000, 50, 1, true, false, "1 missing, none allowed"},
        {"missing parts allowed", 9900, 10000, 50, 3, false, true, ""},
        {"no base area", 10, 0, 1, 0, true, false, "usage 0.00, expected 1.00, 0 missing"},
        {"no base area, nothing expected", 10, 0, 0, 0, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurProject p = WithTotals(VO_OPT_BEST, c.partArea, c.baseArea);
        p.MissingPartCount = c.missing;
        char why[128];
        EXPECT_EQ(UsageVerdict(&p, c.expected, c.complete, why, sizeof(why)), c.passes);
        EXPECT_STREQ(why, c.why);
    }
    CurProject p = WithTotals(VO_OPT_BEST, 10, 0);
    EXPECT_EQ(TestUsagePercent(&p), 0);
    p.BasePartArea = std::nan("");
    EXPECT_EQ(TestUsagePercent(&p), 0);
}

// The page size line of pdfinfo.
std::string PageSize(const std::string& pdf) {
    std::string out = pdf + ".info";
    std::string cmd = "pdfinfo '" + pdf + "' > '" + out + "' 2>&1";
    if (std::system(cmd.c_str()) != 0) return "";
    std::string s = ScratchDir::Read(out);
    size_t at = s.find("Page size:");
    if (at == std::string::npos) return "";
    size_t end = s.find('\n', at);
    std::string line = s.substr(at + 10, end - at - 10);
    return line.substr(line.find_first_not_of(' '));
}

TEST(DeviceDocuments, OnePageEachUnderTheTestRoot) {
    ScratchDir dir("device");
    ASSERT_TRUE(dir.Made());
    EnvVar root("PELLOM_TEST_ROOT", dir.Path().c_str());
    struct Case {
        int (*print)(VoPDFCanvas*);
        const char* file;
        const char* size;
        std::vector<std::string> texts;
    } cases[] = {
        {PrintVersionPage, "version.pdf", "175.748 x 53.858 pts", {"Pellom", "V 2.387"}},
        {PrintResetPage, "reset.pdf", "175.748 x 53.858 pts", {"Power", "Reset"}},
        {PrintBoxPage, "dreskopt-box.pdf", "96.378 x 53.858 pts", {"DreskOpt-Box"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A link planted at the name is replaced, its target never written.
        ASSERT_EQ(symlink(dir.Path("target").c_str(), dir.Path(c.file).c_str()), 0);
        VoPDFCanvas canvas;
        ASSERT_EQ(c.print(&canvas), 1);
        EXPECT_EQ(std::string(canvas.OutputPath), dir.Path(c.file));
        EXPECT_FALSE(dir.Exists("target"));
        EXPECT_FALSE(fs::is_symlink(dir.Path(c.file)));
        EXPECT_EQ(PageSize(dir.Path(c.file)), c.size);
        std::vector<std::string> pages = PdfPages(dir.Path(c.file));
        ASSERT_EQ(pages.size(), 1u);
        for (const std::string& t : c.texts) EXPECT_NE(pages[0].find(t), std::string::npos) << pages[0];
    }
    // The reset text stands three times on its page.
    std::string reset = PdfPages(dir.Path("reset.pdf"))[0];
    size_t n = 0;
    for (size_t at = reset.find("Power"); at != std::string::npos; at = reset.find("Power", at + 1)) n++;
    EXPECT_EQ(n, 3u);
    // Nothing but the three documents is left in the root.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) entries += e.path().extension() == ".pdf";
    EXPECT_EQ(entries, 3);
}

TEST(DeviceDocuments, AnUnwritableRootIsReported) {
    ScratchDir dir("device");
    ASSERT_TRUE(dir.Made());
    std::string file = dir.Write("plain-file", "x");
    EnvVar root("PELLOM_TEST_ROOT", file.c_str());
    EnvVar tmp("TMPDIR", file.c_str());
    VoPDFCanvas canvas;
    EXPECT_EQ(PrintVersionPage(&canvas), 0);
    EXPECT_STREQ(canvas.OutputPath, "");
}

TEST(TestDirectories, PrivateOrANewOneBeside) {
    ScratchDir dir("testdirs");
    ASSERT_TRUE(dir.Made());
    EnvVar root("PELLOM_TEST_ROOT", dir.Path().c_str());
    EXPECT_EQ(std::string(TestRootDir()), dir.Path());
    struct Case {
        const char* name;
        const char* prepare;  // "", "link", "open", "private"
        bool same;
    } cases[] = {
        {"Fresh", "", true},
        {"Private", "private", true},
        {"Linked", "link", false},
        {"OpenToAll", "open", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.Path(c.name);
        std::string prepare = c.prepare;
        if (prepare == "link") {
            ASSERT_TRUE(dir.MakeDir("elsewhere"));
            ASSERT_EQ(symlink(dir.Path("elsewhere").c_str(), path.c_str()), 0);
        } else if (prepare == "open" || prepare == "private") {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
            ASSERT_EQ(chmod(path.c_str(), prepare == "open" ? 0777 : 0700), 0);
        }
        char out[VO_TEXT_LEN];
        ASSERT_TRUE(MakeTestDir(c.name, out, sizeof(out)));
        if (c.same) {
            EXPECT_EQ(std::string(out), path);
        } else {
            EXPECT_EQ(std::string(out).rfind(path + ".", 0), 0u) << out;
            EXPECT_FALSE(fs::is_symlink(out));
        }
        struct stat st {};
        ASSERT_EQ(lstat(out, &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // A root that is no directory gives way to the system temp directory.
    std::string file = dir.Write("plain-file", "x");
    EnvVar fileRoot("PELLOM_TEST_ROOT", file.c_str());
    EXPECT_EQ(std::string(TestRootDir()), std::string(PlatformTempDir()));
}

// A fake ftp client that records its arguments and the commands it was sent.
class FakeFtp : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Made());
        ASSERT_TRUE(dir.MakeDir("bin"));
        ASSERT_TRUE(dir.MakeDir("tmp"));
        std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.Path("args.part") + "'\ncat > '" +
                             dir.Path("commands") + "'\nmv '" + dir.Path("args.part") + "' '" + dir.Path("args") +
                             "'\n";
        std::string ftp = dir.Write("bin/ftp", script);
        ASSERT_EQ(chmod(ftp.c_str(), 0700), 0);
        path = std::make_unique<EnvVar>("PATH", (dir.Path("bin") + ":/usr/bin:/bin").c_str());
        tmp = std::make_unique<EnvVar>("TMPDIR", dir.Path("tmp").c_str());
        std::remove("x");
    }
    void TearDown() override { std::remove("x"); }

    // Waits until the client has run and the script has removed itself.
    bool WaitForUpload() {
        for (int i = 0; i < 500; i++) {
            if (dir.Exists("args") && fs::is_empty(dir.Path("tmp"))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    ScratchDir dir{"upload"};
    std::unique_ptr<EnvVar> path, tmp;
};

TEST_F(FakeFtp, UploadStartsOnlyTheClientWithTheNamesAsValues) {
    EnvVar host("PELLOM_UPLOAD_HOST", "box.example-1.org");
    struct Case {
        const char* fileName;
        const char* dir;
        const char* base;
    } cases[] = {
        {"$(touch x).opt", ".", "$(touch x)"},
        {"orders/job `touch x`.v2.opt", "orders", "job `touch x`.v2"},
        {"/abs/dir/kitchen.opt", "/abs/dir", "kitchen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        std::remove(dir.Path("args").c_str());
        CurProject p;
        ClearProject(&p);
        VO_COPY(p.FileName, c.fileName);
        ASSERT_EQ(UploadSolution(&p), 1);
        ASSERT_TRUE(WaitForUpload());
        EXPECT_EQ(ScratchDir::Read(dir.Path("args")), "-i\n-n\nbox.example-1.org\n");
        std::string base = c.base;
        EXPECT_EQ(ScratchDir::Read(dir.Path("commands")), "binary\ncd user/default\nlcd \"" + std::string(c.dir) +
                                                              "\"\nmput \"" + base + "\".*.*\nput \"" + base +
                                                              ".pre\"\nput \"" + base + ".html\"\nquit\n");
        EXPECT_FALSE(fs::exists("x"));
    }
}

TEST_F(FakeFtp, RefusedNamesAndHostsStartNothing) {
    struct Case {
        const char* fileName;
        const char* host;
    } cases[] = {
        {"a\"b.opt", "box"},           // a quote would end the ftp word
        {"a\nput secret.opt", "box"},  // a line feed would add a command
        {"dir\n!sh/a.opt", "box"},     // in the directory too
        {"a\rb.opt", "box"},
        {"noextension", "box"},
        {"a.opt", nullptr},  // no upload host set
        {"a.opt", ""},
        {"a.opt", "-oProxyCommand=x"},  // an option, not a host
        {"a.opt", "box;touch x"},
        {"a.opt", "box name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        EnvVar host("PELLOM_UPLOAD_HOST", c.host);
        CurProject p;
        ClearProject(&p);
        VO_COPY(p.FileName, c.fileName);
        EXPECT_EQ(UploadSolution(&p), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(dir.Exists("args"));
    EXPECT_TRUE(fs::is_empty(dir.Path("tmp")));
    EXPECT_EQ(UploadSolution(nullptr), 0);
}

}  // namespace
