/*
 * Exercises the lock rules, resizing, and the null and zero-size cases of global memory blocks
 * through their public functions.
 */
#include "platform/memory.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace platform;

TEST(GlobalMemory, LockCountsAndFreeRefusesALockedBlock)
{
    HGLOBAL h = globalAlloc(kGlobalMoveable | kGlobalZeroInit, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(globalSize(h), 16u);
    auto* p = static_cast<unsigned char*>(globalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
    std::memcpy(p, "packed dib", 10);
    EXPECT_EQ(globalLockCount(h), 1u);
    EXPECT_EQ(globalFree(h), h);  // still locked: kept
    EXPECT_FALSE(globalReAlloc(h, 32, 0));
    // The count drops from 1 to 0 here; false means that no lock remains, not that the unlock
    // failed.
    EXPECT_FALSE(globalUnlock(h));
    EXPECT_FALSE(globalUnlock(h));  // nothing left to unlock
    ASSERT_TRUE(globalReAlloc(h, 32, kGlobalZeroInit));
    p = static_cast<unsigned char*>(globalLock(h));
    EXPECT_EQ(std::memcmp(p, "packed dib", 10), 0);
    // Byte 31 lies in the part gained by growing from 16 to 32, which kGlobalZeroInit clears.
    EXPECT_EQ(p[31], 0);
    globalUnlock(h);
    EXPECT_EQ(globalFree(h), nullptr);
}

TEST(GlobalMemory, NullHandlesAndZeroSize)
{
    EXPECT_EQ(globalLock(nullptr), nullptr);
    EXPECT_EQ(globalSize(nullptr), 0u);
    EXPECT_EQ(globalFree(nullptr), nullptr);
    HGLOBAL h = globalAlloc(kGlobalFixed, 0);
    ASSERT_NE(h, nullptr);
    // Zero bytes still give an address, because at least one byte is allocated.
    EXPECT_NE(globalLock(h), nullptr);
    globalUnlock(h);
    EXPECT_EQ(globalFree(h), nullptr);
}
