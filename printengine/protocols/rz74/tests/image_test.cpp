// The label image as image blocks and bands, against bytes worked out by
// hand from the row conversion.
#include "printengine/protocols/rz74/image.h"
#include "printengine/protocols/rz74/frame.h"

#include <gtest/gtest.h>

namespace printengine::protocols::rz74 {
namespace {

// The row is taken in two-byte groups: the groups change places, while the two bytes inside a
// group keep their order. So 01 02 | 80 FF converts to 7F BF | FE 00 and goes out as FE 00 7F BF.
TEST(RowConversion, EachByteReversedAndInvertedInReverseGroupOrder)
{
    EXPECT_EQ(convertByte(0x01), 0x7F);
    EXPECT_EQ(convertByte(0x80), 0xFE);
    EXPECT_EQ(convertByte(0xF0), 0xF0);
    EXPECT_EQ(convertByte(0xFF), 0x00) << "paper prints nothing";
    const std::uint8_t row[] = {0x01, 0x02, 0x80, 0xFF};
    EXPECT_EQ(convertRow(row), std::string("\xFE\x00\x7F\xBF", 4));
    // Lengths 1, 3 and 7 end in half a group, which restoreRow has to put back in its place as
    // well.
    for (std::size_t n : {1u, 2u, 3u, 6u, 7u}) {
        std::vector<std::uint8_t> r(n);
        for (std::size_t i = 0; i < n; ++i) r[i] = static_cast<std::uint8_t>(i * 37 + 5);
        EXPECT_EQ(restoreRow(convertRow(r)), r) << n;
    }
}

// A 32 x 7 label, 4 bytes a row, every row a different pattern.
LabelImage sample(int width = 32, int height = 7)
{
    // rowBytes rounds up to whole 16-bit words: 20 dots give 35 / 16 = 2 words, so 4 bytes, the
    // same as 32 dots.
    LabelImage im{
        .width = width, .height = height, .rowBytes = static_cast<std::size_t>((width + 15) / 16 * 2), .bits = {}};
    im.bits.resize(im.rowBytes * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < im.bits.size(); ++i) im.bits[i] = static_cast<std::uint8_t>(0xFF - i);
    return im;
}

TEST(WholeImage, FiveRowsABlockFromTheBottomRowUp)
{
    const LabelImage im = sample();
    const std::vector<std::string> blocks = wholeImageBlocks(head12(), im, 32, 7);
    ASSERT_EQ(blocks.size(), 2u);
    // 970 is five row slots of 194 bytes, each two digits and 192 data bytes; the 4 in front are
    // the block number, counted from 0.
    ASSERT_EQ(blocks[0].size(), 4u + 970);
    EXPECT_EQ(request("74200", Code::DTI, blocks[0]).size(), 988u);
    EXPECT_EQ(blocks[1].substr(0, 4), "0001");
    // Row slot of block 0, row 0: "00", then the bottom row right-aligned in 192 bytes.
    const std::string first = blocks[0].substr(4, 194);
    EXPECT_EQ(first.substr(0, 2), "00");
    EXPECT_EQ(first.substr(2, 188), std::string(188, '\0'));
    EXPECT_EQ(first.substr(190), convertRow(std::span(im.row(6), 4)));
    // Rows past the top are zero.
    const std::string pastTop = blocks[1].substr(4 + 2 * 194, 194);
    EXPECT_EQ(pastTop, "00" + std::string(192, '\0'));
}

TEST(WholeImage, ALabelOf1000TenthsIs240Blocks)
{
    const LabelImage im = sample(32, 1200);
    EXPECT_EQ(wholeImageBlocks(head12(), im, 32, RzScale(1000, 120)).size(), 240u);
    const std::vector<std::string> wide = wholeImageBlocks(head24(), sample(32, 10), 32, 10);
    // Ten rows in five blocks make two rows a block on the wide head: 676 is two slots of 2 + 336
    // bytes.
    ASSERT_EQ(wide.size(), 5u);
    EXPECT_EQ(request("7F200", Code::DTI, wide[0]).size(), 6u + 12 + 676);
}

TEST(WholeImage, ThePartialWordIsMasked)
{
    LabelImage im = sample(20, 1);                    // 20 dots: one whole word and 4 dots of the next
    // Black dots are 0 here and convert to 0xFF, so each bit the mask clears shows in the result.
    std::fill(im.bits.begin(), im.bits.end(), 0x00);  // all black
    const std::string b = wholeImageBlocks(head12(), im, 20, 1)[0];
    const std::string row = b.substr(4 + 2 + 192 - 4, 4);
    // Converted bytes at 2 x (20 / 16) = 2 are masked with 0xF0 0x00.
    EXPECT_EQ(row, std::string("\xFF\xFF\xF0\x00", 4));
}

TEST(Bands, StartFieldsCountFromTheHeadsRightAndTheLabelsBottom)
{
    // The second field is 1536 - 16 - 32 = 1488, the third 100 - 8 - 10 = 82; the band's width and
    // height follow unchanged.
    EXPECT_EQ(bandStart(head12(), 3, 2, Band{16, 8, 32, 10}, 100),
              "32"
              "1488"
              "0082"
              "0032"
              "0010");
    EXPECT_EQ(bandStart(head24(), 1, 1, unchangedBand(), 50),
              "11"
              "2672"
              "0049"
              "0016"
              "0001");
    EXPECT_EQ(bandStart(head12(), 1, 1, unchangedBand(), 1200),
              "11"
              "1520"
              "1199"
              "0016"
              "0001");
}

TEST(Bands, RowsFromTheBandsBottomInBlocksOf1006Bytes)
{
    const LabelImage im = sample(32, 7);
    // Left 8 skips one byte of each row and width 16 takes two; rows 2 to 4 go out as 4, 3, 2.
    const std::vector<std::string> small = bandBlocks(im, Band{8, 2, 16, 3});
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0], "0000" + convertRow(std::span(im.row(4) + 1, 2)) + convertRow(std::span(im.row(3) + 1, 2)) +
                            convertRow(std::span(im.row(2) + 1, 2)));
    const LabelImage tall = sample(1536, 10);  // 192 bytes a row: 1920 bytes in two blocks
    const std::vector<std::string> two = bandBlocks(tall, Band{0, 0, 1536, 10});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].size(), 4u + kBandData);
    EXPECT_EQ(two[1].substr(0, 4), "0001");
    // The second block is just the remainder, not filled up to the size of the first.
    EXPECT_EQ(two[1].size(), 4u + 1920 - kBandData);
    // An unchanged label still sends a band, 16 dots by one row, filled from the first two bytes
    // of row 0.
    EXPECT_EQ(unchangedBlock(im), "0000" + convertRow(std::span(im.row(0), 2)));
}

}  // namespace
}  // namespace printengine::protocols::rz74
