#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/Globals.h"
#include "project/StringUtil.h"
#include "project/Utils.h"

#include "RecordPrint.h"
#include "ScratchDir.h"

namespace {

std::string& Recorded = RecordedText();
const VoPrintFn Record = RecordPrint;

struct UtilsFixture : ::testing::Test {
    ScratchDir scratch{"utils"};
    std::string dir = scratch.Path();
    void SetUp() override {
        PrintFn = Record;
        Recorded.clear();
        ASSERT_TRUE(scratch.Made());
    }
    void TearDown() override { EXPECT_TRUE(scratch.Remove()); }
    std::string Write(const std::string& name, const std::string& text) { return scratch.Write(name, text); }
    bool Exists(const std::string& name) { return scratch.Exists(name); }
};

TEST(MailAddresses, EscapedForPrintingAndNeverCut) {
    struct Case {
        const char* text;
        const char* escaped;
    } escapes[] = {
        {"a@b.org", "a@b.org"},
        {"bad\x1b[31m@x", "bad\\x1b[31m@x"},
        {"line\nbreak\t\x7f", "line\\x0abreak\\x09\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"K\xfc@x", "K\xfc@x"},  // Latin-1 letters stay
    };
    for (const Case& c : escapes) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(EscapeControls(c.text), c.escaped);
    }
    char field[10];
    EXPECT_TRUE(StoreMailAddress(field, sizeof field, "a@b.org12"));  // 9 characters fit
    EXPECT_STREQ(field, "a@b.org12");
    EXPECT_FALSE(StoreMailAddress(field, sizeof field, "a@b.org123"));
    EXPECT_STREQ(field, "");
}

TEST(HtmlOutputNames, OnlyThePageAndItsNumberedPictures) {
    struct Case {
        const char* name;
        bool output;
    } cases[] = {
        {"a.html", true},         {"a.html_L0.png", true},   {"a.html_P12.png", true},
        {"a.html.bak", false},    {"a.html_L.png", false},   {"a.html_L1.png.old", false},
        {"a.html_X1.png", false}, {"a.html_L1x.png", false}, {"a.html2", false},
        {"a.htm", false},         {"a.html_P-1.png", false}, {"A.html", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsHtmlOutputName(c.name, "a.html"), c.output);
    }
}

TEST_F(UtilsFixture, DeleteHtmlOutputsKeepsLookAlikes) {
    for (const char* name : {"a.pre", "a.pre_L0.png", "a.pre_P3.png", "a.presentation.odp", "a.pre.bak", "x.opt"})
        Write(name, "x");
    EXPECT_EQ(DeleteHtmlOutputs(dir.c_str(), "a.pre"), 1);
    for (const char* gone : {"a.pre", "a.pre_L0.png", "a.pre_P3.png"}) EXPECT_FALSE(Exists(gone)) << gone;
    for (const char* kept : {"a.presentation.odp", "a.pre.bak", "x.opt"}) EXPECT_TRUE(Exists(kept)) << kept;
    EXPECT_EQ(DeleteHtmlOutputs(dir.c_str(), "../x.opt"), 0);
    EXPECT_EQ(DeleteHtmlOutputs(dir.c_str(), ""), 0);
    EXPECT_TRUE(Exists("x.opt"));
}

TEST_F(UtilsFixture, DeleteFilesByPrefix) {
    for (const char* name : {"a.html", "a.html_old", "a.html_L1.png", "b.html", "A.html"}) Write(name, "x");
    ASSERT_EQ(mkdir((dir + "/a.html.d").c_str(), 0777), 0);
    EXPECT_EQ(DeleteFilesByPrefix(dir.c_str(), "a.html"), 1);
    EXPECT_FALSE(Exists("a.html"));
    EXPECT_FALSE(Exists("a.html_old"));
    EXPECT_FALSE(Exists("a.html_L1.png"));
    EXPECT_TRUE(Exists("b.html"));
    EXPECT_TRUE(Exists("A.html"));    // case counts
    EXPECT_TRUE(Exists("a.html.d"));  // directories stay
    EXPECT_NE(Recorded.find("Deleting: " + dir + "/a.html_old \n"), std::string::npos);

    // Refused: no prefix, a prefix reaching into another directory, missing arguments.
    EXPECT_EQ(DeleteFilesByPrefix(dir.c_str(), ""), 0);
    EXPECT_EQ(DeleteFilesByPrefix(dir.c_str(), "../b"), 0);
    EXPECT_EQ(DeleteFilesByPrefix(nullptr, "b"), 0);
    EXPECT_EQ(DeleteFilesByPrefix(dir.c_str(), nullptr), 0);
    EXPECT_TRUE(Exists("b.html"));
}

// Both readers take a project file through this: bytes as they are, and
// nothing but regular files (a pipe would block the server for good).
TEST_F(UtilsFixture, ReadWholeFileTakesOnlyRegularFiles) {
    const std::string bytes("Pellom\r\nTeile\0\xe4\n", 16);
    const std::string file = Write("a.opt", bytes);
    const std::string fifo = dir + "/pipe.opt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        bool ok;
        std::string why;
    } const cases[] = {
        {file, true, ""},
        {dir + "/missing.opt", false, std::strerror(ENOENT)},
        {dir, false, std::strerror(EISDIR)},
        {fifo, false, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text = "kept ", why;
        EXPECT_EQ(ReadWholeFile(c.path.c_str(), &text, &why), c.ok);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(text, c.ok ? "kept " + bytes : "kept ");
    }
}

TEST_F(UtilsFixture, ConfigFileReading) {
    std::string path = Write("test.ini",
                             "# settings\n"
                             "dir.root = D:\\data  # main\r\n"
                             "  DIR.ORDER=a=b\n"
                             "unknown = 5\n"
                             "no equals sign\n"
                             "# dir.order = commented\n"
                             "dir.root = never applied");
    static const char* const names[] = {"dir.root", "dir.order", "dir.unset"};
    VoOptConfig config(names, 3);
    EXPECT_EQ(ReadConfig(&config, path.c_str()), 1);
    const std::string out = Recorded;
    ASSERT_NE(config.Items[0].Value, nullptr);
    EXPECT_STREQ(config.Items[0].Value, "D:\\data");
    ASSERT_NE(config.Items[1].Value, nullptr);
    EXPECT_STREQ(config.Items[1].Value, "ab");
    EXPECT_EQ(config.Items[2].Value, nullptr);
    EXPECT_NE(out.find("adding dir.root=D:\\data \n"), std::string::npos);
    EXPECT_EQ(ConfigFind(&config, "  Dir.Order"), &config.Items[1]);
    EXPECT_EQ(ConfigFind(&config, "dir.order "), nullptr);
    EXPECT_EQ(ReadConfig(&config, (dir + "/missing.ini").c_str()), 0);
    EXPECT_EQ(ReadConfig(&config, nullptr), 0);
}

TEST_F(UtilsFixture, ConfigValueLaterLineReplacesAndLongTextsAreCut) {
    std::string path = Write("c.ini", "k=1\nk=" + std::string(3000, 'v') + "\n" + std::string(2000, 'q') + "=x\n");
    static const char* const names[] = {"k"};
    VoOptConfig config(names, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ReadConfig(&config, path.c_str()), 1);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(config.Items[0].Value, nullptr);
    EXPECT_EQ(std::string(config.Items[0].Value), std::string(1023, 'v'));
}

TEST_F(UtilsFixture, MailAddressCheck) {
    struct Case {
        const char* address;
        bool ok;
    } cases[] = {
        {"anna@example.org", true},
        {"a@b", true},
        {"", false},
        {"anna.example.org", false},
        {"a@b@c", false},
        {"-x@example.org", false},
        {"a b@c", false},
        {"a@b\n", false},
        {"a@b;rm", true},  // harmless: it is one argument, never seen by a shell
    };
    for (const Case& c : cases) EXPECT_EQ(IsMailAddress(c.address), c.ok) << c.address;
}

TEST_F(UtilsFixture, MailStepWithoutScriptOrAddressDoesNothing) {
    // The working directory of the unit tests holds no mail script.
    ASSERT_FALSE(FileExists(VO_MAIL_SCRIPT));
    EXPECT_FALSE(MailSolution("doc.pdf", "anna@example.org"));
    EXPECT_FALSE(MailSolution("doc.pdf", "-anna@example.org"));
    EXPECT_NE(Recorded.find("not a valid e-mail address"), std::string::npos);
    Recorded.clear();
    EXPECT_FALSE(MailSolution("", "anna@example.org"));
    EXPECT_FALSE(MailSolution("doc.pdf", "nobody"));
    EXPECT_EQ(Recorded, "");
}

TEST_F(UtilsFixture, ViewerRefusesMissingFiles) {
    EXPECT_EQ(StartLocalViewer((dir + "/none.pdf").c_str()), 0);
    EXPECT_NE(Recorded.find("Starting local viewer: can't open file='" + dir + "/none.pdf' \n"), std::string::npos);
    EXPECT_EQ(StartLocalViewer(nullptr), 0);
}

TEST_F(UtilsFixture, FilesDirectoriesAndTime) {
    std::string sub = dir + "/sub";
    EXPECT_FALSE(FileExists(sub.c_str()));
    EXPECT_TRUE(MakeDirIfMissing(sub.c_str()));
    EXPECT_TRUE(MakeDirIfMissing(sub.c_str()));
    EXPECT_TRUE(FileExists(sub.c_str()));

    FILE* f = OpenFile((dir + "/f.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(CloseFile(&f), 0);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(CloseFile(&f), 0);

    struct tm* tm = LocalTimeOf(0);
    ASSERT_NE(tm, nullptr);
    EXPECT_TRUE(tm->tm_year == 1970 || tm->tm_year == 1969);
    EXPECT_GE(tm->tm_mon, 1);
    EXPECT_LE(tm->tm_mon, 12);
    EXPECT_GE(LocalTimeNow()->tm_year, 2024);

    EXPECT_TRUE(IsProcessAlive(static_cast<int>(getpid())));
    EXPECT_FALSE(IsProcessAlive(0));
}

TEST(Geometry, BoundingBoxShiftAndArea) {
    VoSolutionPart parts[2]{};
    parts[0].X = 10;
    parts[0].Y = 20;
    parts[0].XL = 5;
    parts[0].YL = 5;
    parts[1].X = 2;
    parts[1].Y = 30;
    parts[1].XL = 4;
    parts[1].YL = 10;
    double minX, minY, maxX, maxY;
    ASSERT_TRUE(BoundingBox(parts, 2, &minX, &minY, &maxX, &maxY));
    EXPECT_DOUBLE_EQ(minX, 2);
    EXPECT_DOUBLE_EQ(minY, 20);
    EXPECT_DOUBLE_EQ(maxX, 15);
    EXPECT_DOUBLE_EQ(maxY, 40);
    EXPECT_FALSE(BoundingBox(parts, 0, &minX, &minY, &maxX, &maxY));
    EXPECT_FALSE(BoundingBox(parts, 2, &minX, nullptr, &maxX, &maxY));

    ASSERT_TRUE(ShiftParts(parts, 2, -2, 1.5));
    EXPECT_DOUBLE_EQ(parts[1].X, 0);
    EXPECT_DOUBLE_EQ(parts[0].Y, 21.5);
    EXPECT_FALSE(ShiftParts(parts, 0, 1, 1));

    VoPart p{};
    p.XL = 10;
    p.MarginXL = 1;
    p.YL = 4;
    p.MarginYL = 1;
    p.Count = 2;
    EXPECT_TRUE(AreaAtLeast(&p, 110));
    EXPECT_FALSE(AreaAtLeast(&p, 110.5));
}

}  // namespace
