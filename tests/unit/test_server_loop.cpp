#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/RunMain.h"

#include "RecordPrint.h"
#include "ScratchDir.h"

namespace {

struct ServerLoop : ::testing::Test {
    ScratchDir scratch{"orders"};
    std::string dir = scratch.Path();
    void SetUp() override {
        PrintFn = RecordPrint;
        RecordedText().clear();
        ASSERT_TRUE(scratch.Made());
    }
    void TearDown() override { EXPECT_TRUE(scratch.Remove()); }
    void Write(const std::string& name, const std::string& text) { scratch.Write(name, text); }
    bool Exists(const std::string& name) { return scratch.Exists(name); }
};

const char* kOrder =
    "Pellom\nOptType\t7\n\nPanels\nNo\tCount\tXL\tYL\tZL\n1\t1\t1000\t500\t19\n\n"
    "Parts\nNo\tCount\tXL\tYL\tZL\n1\t1\t300\t200\t19\n";

TEST_F(ServerLoop, NoOrderAnswersFalseWithoutWaiting) {
    Write("a.tmp", kOrder);
    std::set<std::string> skip;
    EXPECT_FALSE(ServeNextOrder(dir.c_str(), &skip, false));
    EXPECT_TRUE(Exists("a.tmp"));
}

TEST_F(ServerLoop, OrderThatCannotBeRenamedIsNotTakenAgain) {
    Write("a.opt", kOrder);
    // A directory in the way of the ".done" name that cannot be replaced.
    ASSERT_EQ(mkdir((dir + "/a.done").c_str(), 0777), 0);
    Write("a.done/keep", "x");
    std::set<std::string> skip;
    EXPECT_TRUE(ServeNextOrder(dir.c_str(), &skip, false));
    EXPECT_EQ(skip.count("a.opt"), 1u);
    EXPECT_NE(RecordedText().find("Could not rename " + dir + "/a.opt to " + dir + "/a.done\n"), std::string::npos);
    RecordedText().clear();
    EXPECT_FALSE(ServeNextOrder(dir.c_str(), &skip, false));
    EXPECT_EQ(RecordedText().find("Optimization failed"), std::string::npos);
    EXPECT_TRUE(Exists("a.done/keep"));
}

TEST_F(ServerLoop, UnreadableOrderIsSetAsideAndTheNextOneRuns) {
    ASSERT_EQ(symlink("nowhere.opt", (dir + "/a.opt").c_str()), 0);
    Write("b.opt", kOrder);
    std::set<std::string> skip;
    EXPECT_TRUE(ServeNextOrder(dir.c_str(), &skip, false));
    EXPECT_TRUE(Exists("a.opt.failed"));
    EXPECT_FALSE(Exists("a.opt"));
    EXPECT_EQ(RecordedText().find("Optimization failed"), std::string::npos);
    EXPECT_TRUE(ServeNextOrder(dir.c_str(), &skip, false));
    EXPECT_TRUE(Exists("b.done"));
    EXPECT_EQ(RecordedText().find("Optimization failed"), std::string::npos);
    EXPECT_TRUE(skip.empty());
    EXPECT_FALSE(ServeNextOrder(dir.c_str(), &skip, false));
}

}  // namespace
