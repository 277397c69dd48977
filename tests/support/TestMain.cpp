// Main of the unit tests. Every test starts from the process-wide state of a
// fresh run: a test that sets a flag and fails half way leaves nothing set
// for the tests after it.
#include <gtest/gtest.h>

#include "app/Globals.h"

namespace {

class ResetStateBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetGlobals(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetStateBeforeEachTest);
    return RUN_ALL_TESTS();
}
