// The scratch directory of the tests: made fresh under TMPDIR, and removed
// with everything in it, even what a test made unwritable or unreadable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScratchDir.h"

namespace {

namespace fs = std::filesystem;

TEST(ScratchDirTest, FreshDirectoriesUnderTheTempDirectory) {
    ScratchDir outer("outer");
    ASSERT_TRUE(outer.Made());
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", outer.Path().c_str(), 1);
    ScratchDir a("x"), b("x");
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_TRUE(a.Made());
    ASSERT_TRUE(b.Made());
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_EQ(fs::path(a.Path()).parent_path(), fs::path(outer.Path()));
    EXPECT_EQ(fs::path(a.Path()).filename().string().rfind("pellom-x-", 0), 0u) << a.Path();
}

TEST(ScratchDirTest, RemovesLockedTreesAndDanglingLinks) {
    std::string path;
    {
        ScratchDir d("remove");
        ASSERT_TRUE(d.Made());
        path = d.Path();
        ASSERT_TRUE(d.MakeDir("locked"));
        ASSERT_TRUE(d.MakeDir("locked/inner"));
        ASSERT_NE(d.Write("locked/inner/file", "x"), "");
        fs::create_symlink("nowhere", d.Path("link"));
        EXPECT_TRUE(d.Exists("link"));  // a dangling link counts
        EXPECT_FALSE(d.Exists("nothing"));
        fs::permissions(d.Path("locked/inner"), fs::perms::none);
        fs::permissions(d.Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_TRUE(d.Remove());
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(d.Remove());  // once gone, nothing more to do
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(ScratchDirTest, WriteAndReadBack) {
    ScratchDir d("write");
    ASSERT_TRUE(d.Made());
    std::string bytes("a\0b\r\n", 5);
    EXPECT_EQ(d.Write("f.bin", bytes), d.Path("f.bin"));
    EXPECT_EQ(ScratchDir::Read(d.Path("f.bin")), bytes);
    EXPECT_EQ(d.Write("missing/f.bin", "x"), "");  // no such directory
    EXPECT_EQ(ScratchDir::Read(d.Path("missing/f.bin")), "");
}

}  // namespace
