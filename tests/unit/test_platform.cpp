// The file calls of the system layer: kinds of files, listing, removal and
// the file written beside its final name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

struct PlatformFiles : ::testing::Test {
    ScratchDir scratch{"platform"};
    void SetUp() override {
        ASSERT_TRUE(scratch.Made());
        ASSERT_NE(scratch.Write("plain.txt", "x"), "");
        ASSERT_NE(scratch.Write("run.sh", "#!/bin/sh\n"), "");
        fs::permissions(scratch.Path("run.sh"), fs::perms::owner_all);
        fs::permissions(scratch.Path("plain.txt"), fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(scratch.MakeDir("sub"));
        ASSERT_EQ(mkfifo(scratch.Path("pipe").c_str(), 0600), 0);
        fs::create_symlink("plain.txt", scratch.Path("link"));
        fs::create_symlink("nowhere", scratch.Path("dangling"));
    }
};

TEST_F(PlatformFiles, KindsOfFiles) {
    struct Case {
        const char* name;
        bool exists, regular, directory, executable;
    } cases[] = {
        {"plain.txt", true, true, false, false},  {"run.sh", true, true, false, true},
        {"sub", true, false, true, true},  // a directory may be entered, not run
        {"pipe", true, false, false, false},      {"link", true, true, false, false},
        {"dangling", false, false, false, false}, {"missing", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = scratch.Path(c.name);
        EXPECT_EQ(PlatformFileExists(path.c_str()), c.exists);
        EXPECT_EQ(PlatformIsRegularFile(path.c_str()), c.regular);
        EXPECT_EQ(PlatformIsDirectory(path.c_str()), c.directory);
        EXPECT_EQ(PlatformIsExecutable(path.c_str()), c.executable);
    }
    for (const char* none : {"", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(PlatformIsRegularFile(none));
        EXPECT_FALSE(PlatformIsExecutable(none));
        EXPECT_FALSE(PlatformRemoveFile(none));
    }
}

TEST_F(PlatformFiles, ListingAndRemoval) {
    std::vector<std::string> names = {"stale"};
    ASSERT_TRUE(PlatformListDirectory(scratch.Path().c_str(), &names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling", "link", "pipe", "plain.txt", "run.sh", "sub"}));

    EXPECT_TRUE(PlatformRemoveFile(scratch.Path("dangling").c_str()));  // the link, not its target
    EXPECT_TRUE(PlatformRemoveFile(scratch.Path("link").c_str()));
    EXPECT_TRUE(scratch.Exists("plain.txt"));
    EXPECT_FALSE(PlatformRemoveFile(scratch.Path("sub").c_str()));  // never a directory
    EXPECT_TRUE(scratch.Exists("sub"));
    EXPECT_FALSE(PlatformRemoveFile(scratch.Path("missing").c_str()));

    names = {"stale"};
    EXPECT_FALSE(PlatformListDirectory(scratch.Path("missing").c_str(), &names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(PlatformListDirectory(scratch.Path("plain.txt").c_str(), &names));
    EXPECT_FALSE(PlatformListDirectory(nullptr, &names));
}

TEST_F(PlatformFiles, FileBesideGetsTheModeOfANewFile) {
    const std::string target = scratch.Path("out.opt");
    char temp[256];
    FILE* f = PlatformCreateFileBeside(target.c_str(), temp, sizeof temp);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(temp).rfind(target + ".", 0), 0u) << temp;
    EXPECT_EQ(std::string(temp).size(), target.size() + 7);
    EXPECT_EQ(std::fputs("text", f), 1);
    EXPECT_EQ(std::fclose(f), 0);
    // What an ordinary new file gets: 0666 less the umask.
    const std::string plain = scratch.Path("ordinary");
    std::fclose(std::fopen(plain.c_str(), "w"));
    EXPECT_EQ(fs::status(temp).permissions(), fs::status(plain).permissions());
    EXPECT_EQ(ScratchDir::Read(temp), "text");

    // A name that does not fit is refused, nothing is made.
    char small[8] = "stale";
    EXPECT_EQ(PlatformCreateFileBeside(target.c_str(), small, sizeof small), nullptr);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(PlatformCreateFileBeside(scratch.Path("missing/out.opt").c_str(), temp, sizeof temp), nullptr);
    EXPECT_STREQ(temp, "");
}

TEST_F(PlatformFiles, PrivateDirectoryOrNothing) {
    char out[512];
    ASSERT_TRUE(PlatformMakeTempDir(scratch.Path("").c_str(), "run-", out, sizeof out));
    EXPECT_TRUE(PlatformIsDirectory(out));
    EXPECT_EQ(fs::path(out).filename().string().rfind("run-", 0), 0u) << out;
    EXPECT_EQ((fs::status(out).permissions() & (fs::perms::group_all | fs::perms::others_all)), fs::perms::none);

    // A prefix too long for the name, or a path too long for out, makes no
    // directory and leaves out empty.
    const auto before = std::distance(fs::directory_iterator(scratch.Path("")), fs::directory_iterator());
    const std::string longPrefix(100, 'p');
    std::snprintf(out, sizeof out, "stale");
    EXPECT_FALSE(PlatformMakeTempDir(scratch.Path("").c_str(), longPrefix.c_str(), out, sizeof out));
    EXPECT_STREQ(out, "");
    char small[8] = "stale";
    EXPECT_FALSE(PlatformMakeTempDir(scratch.Path("").c_str(), "run-", small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path("")), fs::directory_iterator()), before);
}

}  // namespace
