// Label images for the network and SCSI printers: the frame rule, band
// frames, the SCSI blocks, and the row compression against a decompressor
// of the test's own.
#include "printengine/protocols/rzlan/image.h"
#include "printengine/protocols/rzlan/frame.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace printengine::protocols::rzlan {
namespace {

// The rows lie back to back, so the stride equals the row length. The Image only points into bits:
// the Bitmap has to outlive it and keep its size.
struct Bitmap {
    std::size_t bytesPerRow, rows;
    std::vector<std::uint8_t> bits;
    Image image() const { return Image{bits.data(), bytesPerRow, bytesPerRow, rows}; }
};

// A white bitmap in which about one byte in sparse is replaced by a random one; sparse = 1 makes
// every byte random. The seed is fixed per caller, so a failure comes back with the same bits on
// each run.
Bitmap randomBitmap(std::size_t bytesPerRow, std::size_t rows, unsigned seed, int sparse = 4)
{
    std::mt19937 g(seed);
    Bitmap b{bytesPerRow, rows, std::vector<std::uint8_t>(bytesPerRow * rows, 0xFF)};
    for (auto& v : b.bits)
        if (g() % sparse == 0) v = static_cast<std::uint8_t>(g());
    return b;
}

// Rebuilds the bitmap from the frames as a printer would.
std::vector<std::uint8_t> rowsOfFrames(bool udp, const std::vector<std::vector<std::uint8_t>>& frames,
                                       std::vector<std::uint8_t>* flags)
{
    std::vector<std::uint8_t> rows;
    for (const auto& f : frames) {
        flags->push_back(f[0]);
        const std::size_t header = imageHeaderSize(udp);
        // The byte count of the rows follows the flags directly over TCP; over UDP it comes at
        // offset 4, behind the block number at 2. It leaves the header out, hence the sum checked
        // next.
        const std::size_t count = get16(&f[udp ? 4 : 1]);
        EXPECT_EQ(count + header, f.size());
        // Rows follow one another as a u16 length and the inverted bytes. Three rows of 20 bytes
        // give lengths at header, header + 22 and header + 44.
        for (std::size_t at = header; at < header + count;) {
            const std::size_t n = get16(&f[at]);
            for (std::size_t i = 0; i < n; ++i) rows.push_back(static_cast<std::uint8_t>(~f[at + 2 + i]));
            at += n + 2;
        }
    }
    return rows;
}

// Drives imageFrame as a sender would: each call goes on at the row the last one returned, and the
// count of frames so far is the block number. The loop ends only if every call takes at least one
// row, so the image's rows must fit a frame.
std::vector<std::vector<std::uint8_t>> framesOf(bool udp, const Image& image)
{
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::uint8_t> out(kSendBuffer);
    std::uint8_t flags = kFirstFrame;
    for (std::size_t row = 0; row < image.rows;) {
        std::size_t n = 0;
        row = imageFrame(udp, image, row, flags, static_cast<std::uint16_t>(frames.size()), out, &n);
        EXPECT_LT(packetSize(udp, n), kFrameLimit);
        // Copied out because the next call writes into the same buffer.
        frames.emplace_back(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
        // Only the first call passes kFirstFrame; the last-frame flag is left to imageFrame, which
        // knows when the rows run out.
        flags = 0;
    }
    return frames;
}

TEST(ImageFrames, ThreeRowsOfTwentyBytesAreOneFrame)
{
    const Bitmap b = randomBitmap(20, 3, 1);
    const auto frames = framesOf(false, b.image());
    ASSERT_EQ(frames.size(), 1u);
    // The first and the last frame in one, 0x40 | 0x80; the count is 3 * (2 + 20) = 66.
    EXPECT_EQ(frames[0][0], 0xC0);
    EXPECT_EQ(get16(&frames[0][1]), 66);
}

struct FrameCase {
    const char* name;
    bool udp;
    std::size_t bytesPerRow, rows;
};

class WholeImage : public ::testing::TestWithParam<FrameCase> {};

TEST_P(WholeImage, FramesCarryEveryRowOnceAndStayBelowTheLimit)
{
    const FrameCase& k = GetParam();
    const Bitmap b = randomBitmap(k.bytesPerRow, k.rows, 7);
    const auto frames = framesOf(k.udp, b.image());
    std::vector<std::uint8_t> flags;
    EXPECT_EQ(rowsOfFrames(k.udp, frames, &flags), b.bits);
    EXPECT_EQ(flags.front() & kFirstFrame, kFirstFrame);
    EXPECT_EQ(flags.back() & kLastFrame, kLastFrame);
    // Only the frames between the first and the last carry no flags. An image of a single frame
    // has both flags on it and skips this loop.
    for (std::size_t i = 1; i + 1 < flags.size(); ++i) EXPECT_EQ(flags[i], 0);
    // A row more would have reached the limit: frames are as full as allowed.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i)
        EXPECT_GE(packetSize(k.udp, frames[i].size() + k.bytesPerRow + 2), kFrameLimit);
    // Block numbers count from 0 and exist only in the UDP header.
    for (std::size_t i = 0; k.udp && i < frames.size(); ++i) EXPECT_EQ(get16(&frames[i][2]), i);
}

// With 150-byte rows, 152 on the wire, TCP fits nine: 7 + 3 + 9 * 152 = 1378. Over UDP nine would
// give 8 + 6 + 1368 = 1382, exactly the limit and so one too many, which leaves eight. The widest
// rows go one to a frame.
INSTANTIATE_TEST_SUITE_P(
    Sizes, WholeImage,
    ::testing::Values(FrameCase{"tcpOneRow", false, 150, 1}, FrameCase{"tcpLabel", false, 150, 1800},
                      FrameCase{"udpLabel", true, 150, 1800}, FrameCase{"udpOddRows", true, 17, 333},
                      FrameCase{"tcpWidestRow", false, 1369, 3}, FrameCase{"udpWidestRow", true, 1365, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFrames, RowsTooWideForAFrameAreTold)
{
    // A row of 1369 bytes makes a TCP packet of 7 + 3 + 2 + 1369 = 1381, just below the limit; UDP
    // needs 4 bytes more around it, so its widest row is 1365.
    EXPECT_TRUE(rowFitsFrame(false, 1369));
    EXPECT_FALSE(rowFitsFrame(false, 1370));
    EXPECT_TRUE(rowFitsFrame(true, 1365));
    EXPECT_FALSE(rowFitsFrame(true, 1366));
}

TEST(BandFrames, CarryTheBandsRowsCountedFromTheBottom)
{
    const Bitmap b = randomBitmap(40, 300, 3);
    // Left and width are whole bytes, 8 and 16, so the band's bytes can be compared with the
    // bitmap's without shifting bits.
    const Band band{.left = 64, .top = 10, .width = 128, .height = 200};
    const std::size_t per = bandFrameRows(band.width);
    // 1376 / 16 is 86 rows a frame, so the 200 rows go as 86, 86 and 28.
    EXPECT_EQ(per, 1376u / 16);
    std::vector<std::uint8_t> out(kSendBuffer);
    std::uint32_t done = 0;
    while (done < band.height) {
        const std::uint32_t rows = std::min<std::uint32_t>(static_cast<std::uint32_t>(per), band.height - done);
        const std::size_t n = bandFrame(b.image(), band, band.top + done, rows, out);
        // Band rows carry no length of their own, unlike those of image frames: 12 header bytes
        // and then 16 for each row.
        ASSERT_EQ(n, 12 + 16u * rows);
        EXPECT_EQ(get16(&out[2]), 16 * rows);
        EXPECT_EQ(get16(&out[4]), 64);
        // The position is that of the frame's lowest row, counted from the bottom of the 300-row
        // image: 300 - 10 - 86 = 204 for the first frame, 300 - 182 - 28 = 90 for the last.
        EXPECT_EQ(get16(&out[6]), 300 - (band.top + done) - rows);
        EXPECT_EQ(get16(&out[8]), 128);
        EXPECT_EQ(get16(&out[10]), rows);
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::size_t i = 0; i < 16; ++i)
                ASSERT_EQ(static_cast<std::uint8_t>(~out[12 + r * 16 + i]), b.bits[(band.top + done + r) * 40 + 8 + i]);
        done += rows;
    }
}

// The test's own decompressor: masks from the top level down.
struct Inflate {
    const std::uint8_t* in;
    std::size_t at = 0;
    std::vector<std::uint8_t>* out;
    // Walks one mask and everything below it. The highest bit is child 0, and a child's whole
    // subtree is read before the next child, so the single position at has to be shared by all
    // levels. At level 2, bit 0x40 leads to child 1, and bit 0x20 in that mask to byte 1 * 8 + 2 =
    // 10.
    void level(int l, std::size_t index, std::uint8_t mask)
    {
        for (int j = 0; j < 8; ++j) {
            // A clear bit has nothing in the input; the bytes under it keep the zero the row was
            // filled with.
            if (!(mask & (0x80 >> j))) continue;
            const std::size_t child = index * 8 + static_cast<std::size_t>(j);
            if (l == 1)
                (*out)[child] = in[at++];
            else
                level(l - 1, child, in[at++]);
        }
    }
};

std::vector<std::uint8_t> inflate(int levels, std::size_t n, const std::uint8_t* in, std::size_t length)
{
    std::vector<std::uint8_t> row(n, 0);
    // Rows of 0 or 1 byte have no masks and are stored as they are.
    if (levels == 0) return {in, in + length};
    // The number of top masks, found by dividing as often as there are levels: 150 goes to 19, 3
    // and 1. With the levels of ScsiRowLevels it comes to 1 for any row longer than one byte.
    std::size_t tops = n;
    for (int l = 0; l < levels; ++l) tops = (tops + 7) / 8;
    Inflate f{in, 0, &row};
    for (std::size_t t = 0; t < tops; ++t) f.level(levels, t, in[f.at++]);
    // Every compressed byte must have been used, so surplus output fails even when the row itself
    // comes out right.
    EXPECT_EQ(f.at, length);
    return row;
}

TEST(RowCompression, ExampleRow)
{
    const std::uint8_t row[3] = {0x00, 0x5A, 0x00};
    std::uint8_t out[16];
    ASSERT_EQ(ScsiRowLevels(3), 1);
    // Only byte 1 is not zero, so the mask is 0x80 >> 1 = 0x40 and that byte alone follows it: two
    // bytes for three.
    ASSERT_EQ(ScsiCompressRow(1, 3, row, out), 2u);
    EXPECT_EQ(out[0], 0x40);
    EXPECT_EQ(out[1], 0x5A);
}

struct LevelCase {
    std::size_t n;
    int levels;
};

class Levels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Levels, CountTheDivisionsByEight)
{
    EXPECT_EQ(ScsiRowLevels(GetParam().n), GetParam().levels);
}

// The lengths stand on both sides of each step: 64 goes to 8 and 1, two levels, while 65 goes to
// 9, 2 and 1, three.
INSTANTIATE_TEST_SUITE_P(Lengths, Levels,
                         ::testing::Values(LevelCase{0, 0}, LevelCase{1, 0}, LevelCase{2, 1}, LevelCase{8, 1},
                                           LevelCase{9, 2}, LevelCase{64, 2}, LevelCase{65, 3}, LevelCase{512, 3},
                                           LevelCase{513, 4}));

class RoundTrip : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RoundTrip, CompressedRowsInflateBack)
{
    const std::size_t n = GetParam();
    const int levels = ScsiRowLevels(n);
    // From rows with hardly a zero byte, where the masks only add to the length, to rows that are
    // nearly all zero, where whole subtrees drop out.
    for (int sparse : {1, 3, 20, 1000}) {
        const Bitmap b = randomBitmap(n, 1, static_cast<unsigned>(n * 31 + static_cast<std::size_t>(sparse)), sparse);
        std::vector<std::uint8_t> row = b.bits;
        for (auto& v : row) v = static_cast<std::uint8_t>(~v);  // mostly zero, as inverted labels are
        // The room the compressor asks for. A full row of 512 bytes needs 512 + 64 + 8 + 1 = 585
        // of the 648 bytes given here.
        std::vector<std::uint8_t> out(n + n / 4 + 8);
        const std::size_t c = ScsiCompressRow(levels, n, row.data(), out.data());
        EXPECT_EQ(inflate(levels, n, out.data(), c), row) << "n " << n << " sparse " << sparse;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, RoundTrip, ::testing::Values(1, 2, 7, 8, 9, 20, 63, 64, 65, 150, 160, 511, 512));

TEST(RowCompression, RowEqualToThePreviousIsItsZeroTopMasks)
{
    const Bitmap b = randomBitmap(150, 1, 9);
    std::vector<std::uint8_t> work(150), out(200);
    const int levels = ScsiRowLevels(150);
    // The XOR of equal rows is all zero, yet the top mask is written even then; 150 bytes have one
    // top mask, so a single zero byte stands for the whole row.
    ASSERT_EQ(ScsiRowDelta(levels, 150, b.bits.data(), b.bits.data(), work.data(), out.data()), 1u);
    EXPECT_EQ(out[0], 0);
}

struct BlockCase {
    const char* name;
    std::size_t bytesPerRow, rows;
    bool compress;
    // Kept apart from compress, because a row longer than 512 bytes goes plain although
    // compression was asked for.
    bool expectCompressed;
};

class ScsiBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ScsiBlocks, RebuildToTheImage)
{
    const BlockCase& k = GetParam();
    const Bitmap b = randomBitmap(k.bytesPerRow, k.rows, 5, 30);
    // The previous row starts as zeros, so that the XOR leaves the first row as it is. It lives
    // outside the callback because the rows of a new block still build on the last row of the
    // block before.
    std::vector<std::uint8_t> flags, rebuilt, previous(k.bytesPerRow, 0);
    const int levels = ScsiRowLevels(k.bytesPerRow);
    ASSERT_TRUE(scsiImageBlocks(b.image(), k.compress, [&](std::uint8_t f, std::span<const std::uint8_t> block) {
        flags.push_back(f);
        EXPECT_LE(block.size(), kScsiBlock);
        // Each block is read from its own start, so it has to begin with a row's length and hold
        // whole rows only.
        for (std::size_t at = 0; at < block.size();) {
            const std::uint16_t length = get16(&block[at]);
            const bool compressed = length & kCompressedRowBit;
            EXPECT_EQ(compressed, k.expectCompressed);
            const std::size_t n = length & 0x7FFF;
            std::vector<std::uint8_t> row;
            if (compressed) {
                row = inflate(levels, k.bytesPerRow, &block[at + 2], n);
                // The XOR is undone on the inverted rows, and the result is kept in that form for
                // the next row; turning the bits back comes only afterwards.
                for (std::size_t i = 0; i < row.size(); ++i) row[i] ^= previous[i];
                previous = row;
            } else {
                row.assign(block.begin() + static_cast<std::ptrdiff_t>(at + 2),
                           block.begin() + static_cast<std::ptrdiff_t>(at + 2 + n));
            }
            for (auto v : row) rebuilt.push_back(static_cast<std::uint8_t>(~v));
            at += n + 2;
        }
        return true;
    }));
    EXPECT_EQ(rebuilt, b.bits);
    EXPECT_EQ(flags.front() & kFirstFrame, kFirstFrame);
    EXPECT_EQ(flags.back() & kLastFrame, kLastFrame);
}

// 512 and 513 bytes are the two sides of the longest row that is compressed.
INSTANTIATE_TEST_SUITE_P(Images, ScsiBlocks,
                         ::testing::Values(BlockCase{"plainLabel", 160, 1800, false, false},
                                           BlockCase{"compressedLabel", 160, 1800, true, true},
                                           BlockCase{"widestCompressed", 512, 300, true, true},
                                           BlockCase{"tooWideGoesPlain", 513, 300, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScsiBlocks, ThreePlainRowsOfTwentyBytesAreOneBlock)
{
    const Bitmap b = randomBitmap(20, 3, 2);
    std::vector<std::pair<std::uint8_t, std::size_t>> blocks;
    ASSERT_TRUE(scsiImageBlocks(b.image(), false, [&](std::uint8_t f, std::span<const std::uint8_t> block) {
        blocks.emplace_back(f, block.size());
        return true;
    }));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].first, 0xC0);
    // Three rows of 2 + 20 bytes; a block has no header of its own, and its flags reach the
    // callback separately.
    EXPECT_EQ(blocks[0].second, 66u);
}

TEST(ScsiBlocks, AFailedSendStopsTheImage)
{
    const Bitmap b = randomBitmap(160, 1800, 4);
    int sent = 0;
    // 1800 rows of 162 bytes are 291600 bytes and need at least ten blocks, so the refused second
    // send comes well before the end and a third call would show in the count.
    EXPECT_FALSE(scsiImageBlocks(b.image(), false, [&](std::uint8_t, std::span<const std::uint8_t>) {
        ++sent;
        return sent < 2;
    }));
    EXPECT_EQ(sent, 2);
}

}  // namespace
}  // namespace printengine::protocols::rzlan
