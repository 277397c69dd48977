// Allocation that never answers nullptr: empty requests still get a block,
// and a count whose byte size overflows ends the process like running out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Memory.h"

namespace {

TEST(Memory, EmptyRequestsGetABlock) {
    void* blocks[] = {VoMalloc(0), VoCalloc(0, 8), VoCalloc(8, 0), VoRealloc(nullptr, 0)};
    for (void* b : blocks) {
        EXPECT_NE(b, nullptr);
        std::free(b);
    }
}

TEST(Memory, GrowKeepsTheContentAndCallocZeroes) {
    int* a = VoMallocArray<int>(3);
    for (int i = 0; i < 3; i++) a[i] = i + 1;
    a = VoReallocArray(a, 1000);
    EXPECT_EQ(a[0] + a[1] + a[2], 6);
    std::free(a);
    long* z = VoCallocArray<long>(64);
    for (int i = 0; i < 64; i++) ASSERT_EQ(z[i], 0) << i;
    std::free(z);
    char* s = VoStrdup("Birke");
    EXPECT_STREQ(s, "Birke");
    std::free(s);
}

TEST(MemoryDeathTest, OverflowingCountsEndTheRun) {
    EXPECT_EXIT(VoMallocArray<double>(SIZE_MAX / 4), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(VoReallocArray<int>(nullptr, SIZE_MAX / 2), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(VoCallocArray<double>(SIZE_MAX / 4), ::testing::ExitedWithCode(1), "");
}

// A failed operator new (a vector's block included) takes the same way out:
// status 1, never an abort through std::bad_alloc. AddressSanitizer answers
// an impossible size with its own report instead of the handler.
#if defined(__SANITIZE_ADDRESS__)
#define PELLOM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLOM_ASAN 1
#endif
#endif

TEST(MemoryDeathTest, FailedNewEndsTheRunLikeRunningOut) {
#ifdef PELLOM_ASAN
    GTEST_SKIP() << "the sanitizer reports impossible sizes itself";
#else
    auto huge = [] {
        VoInstallNewHandler();
        std::vector<double> table(size_t(1) << 56);
        table[1] = 1;
    };
    EXPECT_EXIT(huge(), ::testing::ExitedWithCode(1), "");
#endif
}

}  // namespace
