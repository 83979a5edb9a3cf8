/*
 * Checks the picture helpers byte by byte against worked layouts, and at the edges of their size
 * limits. The block tests go through the platform's own lock, size and free calls, so they cover
 * the state in which a block is handed over as well as its contents.
 */
#include "imaging/picture.h"

#include "platform/testing.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

// The readers' 24-bit rows: three bytes a pixel, rounded up to four.
TEST(DibRowBytes, RoundsThreeBytesPerPixelUpToFour)
{
    using platform::gdi::dibRowBytes;
    EXPECT_EQ(dibRowBytes(1, 24), 4u);
    EXPECT_EQ(dibRowBytes(2, 24), 8u);
    EXPECT_EQ(dibRowBytes(3, 24), 12u);
    // Four pixels are 12 bytes, already a multiple of four, so no padding is added.
    EXPECT_EQ(dibRowBytes(4, 24), 12u);
    EXPECT_EQ(dibRowBytes(5, 24), 16u);
}

TEST(AcceptableSize, RefusesEmptyAndHugePictures)
{
    EXPECT_TRUE(acceptableSize(1, 1));
    // Exactly 2^26 pixels, the cap itself; one more row goes over it.
    EXPECT_TRUE(acceptableSize(8192, 8192));
    EXPECT_FALSE(acceptableSize(8192, 8193));
    EXPECT_FALSE(acceptableSize(0, 5));
    EXPECT_FALSE(acceptableSize(5, 0));
    EXPECT_FALSE(acceptableSize(65535, 65535));
    // One side alone is beyond the cap, which is refused before any product is formed.
    EXPECT_FALSE(acceptableSize(std::uint64_t{1} << 40, 1));
}

TEST(MakePackedDib24, LaysOutTheBlock)
{
    // 3 x 2: rows of 9 bytes and 3 of padding; the top row comes last.
    Picture picture{3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}};
    platform::HGLOBAL block = makePackedDib24(picture);
    ASSERT_NE(block, nullptr);
    // The header's 40 bytes and two rows of 9 + 3 bytes.
    ASSERT_EQ(platform::globalSize(block), 40u + 24u);
    // The receiver gets the block unlocked.
    EXPECT_EQ(platform::globalLockCount(block), 0u);
    const auto* p = static_cast<const std::uint8_t*>(platform::globalLock(block));
    const std::vector<std::uint8_t> header(p, p + 40);
    const std::vector<std::uint8_t> expectedHeader = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                                                      0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0};
    EXPECT_EQ(header, expectedHeader);
    const std::vector<std::uint8_t> rows(p + 40, p + 64);
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0,  //
                                               1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0}));
    platform::globalUnlock(block);
    // A null result means the block was freed.
    EXPECT_EQ(platform::globalFree(block), nullptr);
}

TEST(MakePackedDib24, RefusesPixelsThatDoNotMatchTheSize)
{
    // 2 x 2 pixels need 12 bytes; 11 are one short.
    EXPECT_EQ(makePackedDib24(Picture{2, 2, std::vector<std::uint8_t>(11)}), nullptr);
    EXPECT_EQ(makePackedDib24(Picture{0, 0, {}}), nullptr);
}

TEST(ReadFileBytes, ReadsWholeOrUpToALimit)
{
    platform::testing::TempDir dir;
    platform::testing::writeFile(dir / "f", "abcdef");
    EXPECT_EQ(readFileBytes((dir / "f").c_str()), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'}));
    // A file longer than a given limit is cut there, not refused.
    EXPECT_EQ(readFileBytes((dir / "f").c_str(), 2), (std::vector<std::uint8_t>{'a', 'b'}));
    EXPECT_FALSE(readFileBytes((dir / "missing").c_str()));
    // A directory is no readable file and gives nothing, like a missing path.
    EXPECT_FALSE(readFileBytes(dir.path().c_str()));
    EXPECT_FALSE(readFileBytes(nullptr));
}

}  // namespace
}  // namespace imaging
