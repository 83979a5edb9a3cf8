// The packed DIB's byte layout: the 40-byte header, the colour table, rows
// from the bottom up padded to 4 bytes, and the moves between bitmaps and
// DIB rows.
#include "canvas.h"

#include "platform/memory.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <vector>

using namespace gdi_test;

namespace {

// Checks sizes, byte offsets and pixels of device-independent bitmaps against values worked out by
// hand. The export tests draw on a Canvas, turn its bitmap into a global memory block, then lock
// it and read the bytes; one also turns the block back into a bitmap. The section tests draw
// through a device context or write through the bits pointer, then look at the same pixels from
// the other side, in memory or in a file. A bitmap selected into a context is swapped out again
// before it is deleted.
struct ColorCountCase {
    const char* name;
    std::uint32_t headerSize;
    std::uint16_t bits;
    std::uint32_t compression;
    // Zero stands for the full table of the depth, 256 entries at 8 bits and none at 24; a count
    // such as 17 replaces it.
    std::uint32_t used;
    unsigned entries;
    // Entries take 4 bytes behind an info header and 3 behind a core header, so two colours need 8
    // or 6 bytes. The three bit-field masks count as 4-byte entries, hence 12.
    std::size_t tableBytes;
};
WMS_CASE_PRINTS_NAME(ColorCountCase)

const ColorCountCase kCounts[] = {
    {"one_bit", kInfoHeaderSize, 1, BI_RGB, 0, 2, 8},
    {"four_bits", kInfoHeaderSize, 4, BI_RGB, 0, 16, 64},
    {"eight_bits", kInfoHeaderSize, 8, BI_RGB, 0, 256, 1024},
    {"twenty_four_bits", kInfoHeaderSize, 24, BI_RGB, 0, 0, 0},
    {"bit_field_masks", kInfoHeaderSize, 32, BI_BITFIELDS, 0, 3, 12},
    {"colours_used", kInfoHeaderSize, 8, BI_RGB, 17, 17, 68},
    {"core_header_one_bit", kCoreHeaderSize, 1, BI_RGB, 0, 2, 6},
};

class ColorCounts : public ::testing::TestWithParam<ColorCountCase> {};

TEST_P(ColorCounts, ByHeader)
{
    const ColorCountCase& c = GetParam();
    BitmapInfoHeader h;
    // The size field alone selects the entry width: the core header case differs from the plain
    // one-bit case in no other input.
    h.size = c.headerSize;
    h.bitCount = c.bits;
    h.compression = c.compression;
    h.clrUsed = c.used;
    EXPECT_EQ(dibColorCount(h), c.entries);
    EXPECT_EQ(dibColorTableBytes(h), c.tableBytes);
}

INSTANTIATE_TEST_SUITE_P(Gdi, ColorCounts, ::testing::ValuesIn(kCounts), platform::testing::CaseName{});

TEST(Headers, FieldsAtTheirOffsets)
{
    BitmapInfoHeader h;
    // Four different bytes make the byte order visible: the lowest, 0x04, must come first at
    // offset 4 and 0x01 last at offset 7.
    h.width = 0x01020304;
    // A negative height marks a top-down DIB, so the sign has to survive the round trip; -2 is
    // stored as FE FF FF FF.
    h.height = -2;
    h.bitCount = 24;
    h.sizeImage = 0xA0B0C0D0;
    h.clrUsed = 7;
    std::uint8_t b[40] = {};
    writeInfoHeader(b, h);
    EXPECT_EQ(b[0], 40);
    EXPECT_EQ(b[4], 0x04);
    EXPECT_EQ(b[7], 0x01);
    EXPECT_EQ(b[8], 0xFE);
    EXPECT_EQ(b[11], 0xFF);
    EXPECT_EQ(b[12], 1);   // planes
    EXPECT_EQ(b[14], 24);  // bits per pixel
    EXPECT_EQ(b[20], 0xD0);
    EXPECT_EQ(b[32], 7);
    auto back = readInfoHeader(b, sizeof b);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, h.width);
    EXPECT_EQ(back->height, -2);
    EXPECT_EQ(back->sizeImage, h.sizeImage);
    EXPECT_FALSE(readInfoHeader(b, 39));
    // The first byte is the low byte of the header's own size. A header claiming 64 bytes is
    // refused although the 40 read before are all present.
    b[0] = 64;
    EXPECT_FALSE(readInfoHeader(b, sizeof b));
}

TEST(Headers, RowBytesRoundUpToFourBytes)
{
    // 33 one-bit pixels need 5 bytes, which round up to 8. Below, three 24-bit pixels need 9 bytes
    // and get 12, five need 15 and get 16.
    EXPECT_EQ(dibRowBytes(33, 1), 8u);
    EXPECT_EQ(dibRowBytes(3, 24), 12u);
    EXPECT_EQ(dibRowBytes(5, 24), 16u);
    EXPECT_EQ(dibRowBytes(1, 32), 4u);
    BitmapInfoHeader h;
    h.width = 33;
    h.height = 10;
    h.bitCount = 1;
    // Ten rows of 8 bytes each, padding included.
    EXPECT_EQ(dibImageBytes(h), 80u);
}

TEST(PackedDib, OneBitLayoutBottomRowFirst)
{
    Canvas c(10, 3);
    setPixel(c.dc, 0, 0, rgb(0, 0, 0));  // top-left
    setPixel(c.dc, 9, 2, rgb(0, 0, 0));  // bottom-right
    platform::HGLOBAL block = bitmapToPackedDib(c.bitmap);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(platform::globalLockCount(block), 0u);  // handed over unlocked
    // A 40-byte header, two 4-byte colours, and three rows whose 10 bits are padded to 4 bytes
    // each.
    ASSERT_EQ(platform::globalSize(block), 40u + 8u + 12u);
    const auto* p = static_cast<const std::uint8_t*>(platform::globalLock(block));
    auto h = readInfoHeader(p, 40);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->width, 10);
    EXPECT_EQ(h->height, 3);
    EXPECT_EQ(h->bitCount, 1);
    EXPECT_EQ(h->sizeImage, 12u);
    // Entry 0 is black and entry 1 white, so a set bit in the rows below means a white pixel.
    const std::uint8_t table[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    EXPECT_EQ(std::memcmp(p + 40, table, 8), 0);
    const std::uint8_t* rowsStart = p + 48;
    // First stored row is the bottom row: white but for its last pixel.
    EXPECT_EQ(rowsStart[0], 0xFF);
    // Pixels 8 and 9 are the top two bits of the second byte; the mask drops the six unused bits.
    // 0x80 reads as pixel 8 white, pixel 9 black.
    EXPECT_EQ(rowsStart[1] & 0xC0, 0x80);
    // Last stored row is the top row: black first pixel.
    EXPECT_EQ(rowsStart[8], 0x7F);
    // Neither p nor rowsStart is used past this point; the conversion below takes a lock of its
    // own.
    platform::globalUnlock(block);

    HBITMAP back = packedDibToBitmap(nullptr, platform::globalLock(block), platform::globalSize(block));
    // Pairs with the lock taken inside the call's arguments. The bitmap's pixels are read after
    // this, so they must not depend on the block staying locked.
    platform::globalUnlock(block);
    ASSERT_NE(back, nullptr);
    BitmapDesc d;
    getBitmap(back, &d);
    EXPECT_EQ(d.bitsPixel, 32u);  // compatible with the screen
    HDC dc = createCompatibleDC(nullptr);
    HBITMAP old = selectObject(dc, back);
    EXPECT_EQ(getPixel(dc, 0, 0), rgb(0, 0, 0));
    EXPECT_EQ(getPixel(dc, 9, 2), rgb(0, 0, 0));
    EXPECT_EQ(getPixel(dc, 1, 0), rgb(255, 255, 255));
    // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
    // first.
    selectObject(dc, old);
    deleteObject(back);
    deleteDC(dc);
    // A null result means the block was freed; a failed call hands the handle back.
    EXPECT_EQ(platform::globalFree(block), nullptr);
}

TEST(PackedDib, TwentyFourBitRowsArePadded)
{
    Canvas c(3, 2, 24);
    setPixel(c.dc, 0, 1, rgb(0x11, 0x22, 0x33));  // bottom-left
    platform::HGLOBAL block = bitmapToPackedDib(c.bitmap);
    ASSERT_NE(block, nullptr);
    // There is no colour table at 24 bits, so the rows start right at byte 40.
    ASSERT_EQ(platform::globalSize(block), 40u + 2u * 12u);
    const auto* p = static_cast<const std::uint8_t*>(platform::globalLock(block));
    EXPECT_EQ(p[40], 0x33);  // blue, green, red
    EXPECT_EQ(p[41], 0x22);
    EXPECT_EQ(p[42], 0x11);
    // First byte of the second pixel, still white from the Canvas being cleared.
    EXPECT_EQ(p[43], 0xFF);
    // Three pixels fill bytes 40 to 48, which leaves 49 to 51 to round the row up to 12.
    EXPECT_EQ(p[49], 0x00);  // padding of the first row
    platform::globalUnlock(block);
    platform::globalFree(block);
}

TEST(PackedDib, RowsAtAnotherDepth)
{
    Canvas c(3, 2, 32);
    setPixel(c.dc, 2, 0, rgb(0x11, 0x22, 0x33));  // top-right
    // The last argument asks for 24-bit rows from a 32-bit bitmap, so the pixels are converted on
    // the way.
    platform::HGLOBAL block = bitmapToPackedDib(c.bitmap, nullptr, 24);
    ASSERT_NE(block, nullptr);
    // Three pixels take 12 bytes a row at 24 bits with padding and at 32 bits without, so the size
    // does not show the depth; the header and the pixel offsets below do.
    ASSERT_EQ(platform::globalSize(block), 40u + 2u * 12u);
    const auto* p = static_cast<const std::uint8_t*>(platform::globalLock(block));
    auto h = readInfoHeader(p, 40);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->bitCount, 24);
    EXPECT_EQ(h->sizeImage, 24u);
    // The top row is stored second, its third pixel at bytes 6 to 8.
    EXPECT_EQ(p[40 + 12 + 6], 0x33);
    EXPECT_EQ(p[40 + 12 + 7], 0x22);
    EXPECT_EQ(p[40 + 12 + 8], 0x11);
    platform::globalUnlock(block);
    platform::globalFree(block);
}

TEST(BmpFileHeader, SizeAndRowOffset)
{
    BitmapInfoHeader h;
    h.bitCount = 1;
    const auto one = bmpFileHeader(h, 40 + 8 + 12);
    // The file size is 14 + 60 = 74, and the rows begin at 14 + 40 + 8 = 62.
    const std::array<std::uint8_t, 14> oneBit = {'B', 'M', 74, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0};
    EXPECT_EQ(one, oneBit);
    h.bitCount = 8;
    h.clrUsed = 0x12C;  // 300 entries: the offset needs its second byte
    // The size becomes 14 + 0x10000 = 0x1000E, stored low byte first: 0x0E at offset 2 and 0x01 at
    // offset 4.
    const auto eight = bmpFileHeader(h, 0x10000);
    EXPECT_EQ(eight[2], 0x0E);
    EXPECT_EQ(eight[4], 0x01);
    // 300 entries of 4 bytes put the rows at 1254, or 0x04E6. The colour count is used as given,
    // even above the 256 that 8 bits can index.
    EXPECT_EQ(eight[10], std::uint8_t((14 + 40 + 1200) & 0xFF));
    EXPECT_EQ(eight[11], std::uint8_t((14 + 40 + 1200) >> 8));
}

TEST(PackedDib, RefusesShortOrBrokenBlocks)
{
    BitmapInfo info;
    info.header.width = 8;
    info.header.height = 8;
    info.header.bitCount = 8;
    info.colors.assign(256, RgbQuad{});
    // Without rows to copy, the block still has room for them: 40 + 1024 + 8 rows of 8 bytes =
    // 1128. That is the exact size parsing requires, so one byte less must fail.
    std::vector<std::uint8_t> dib = makePackedDib(info, nullptr);
    EXPECT_TRUE(parsePackedDib(dib.data(), dib.size()));
    EXPECT_FALSE(parsePackedDib(dib.data(), dib.size() - 1));
    EXPECT_FALSE(parsePackedDib(dib.data(), 100));  // colour table cut
    EXPECT_FALSE(parsePackedDib(nullptr, 0));
    EXPECT_EQ(packedDibToBitmap(nullptr, dib.data(), 39), nullptr);
    // 50 bytes hold the whole header but only 10 bytes of the colour table.
    EXPECT_EQ(createDIBPatternBrushPt(dib.data(), 50, DIB_RGB_COLORS), nullptr);
}

TEST(DibSections, BitsAreBottomUpForAPositiveHeight)
{
    const BitmapInfo info = monoInfo(8, 2);
    void* bits = nullptr;
    HBITMAP section = createDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
    ASSERT_NE(section, nullptr);
    HDC dc = createCompatibleDC(nullptr);
    HBITMAP old = selectObject(dc, section);
    patBlt(dc, 0, 0, 8, 2, WHITENESS);
    setPixel(dc, 0, 1, rgb(0, 0, 0));  // bottom row
    const auto* b = static_cast<const std::uint8_t*>(bits);
    EXPECT_EQ(b[0], 0x7F);
    // The second stored row is the top one. It starts at byte 4 although 8 pixels fill just one
    // byte.
    EXPECT_EQ(b[4], 0xFF);
    BitmapDesc d;
    getBitmap(section, &d);
    // The descriptor reports the very pointer handed out at creation, not a copy of the pixels.
    EXPECT_EQ(d.bits, bits);
    EXPECT_EQ(d.widthBytes, 4);
    selectObject(dc, old);
    deleteObject(section);
    deleteDC(dc);
}

// A file of its own for each mapping test, gone when the test ends.
class MappedSections : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(file, nullptr); }
    void TearDown() override { std::fclose(file); }
    int fd() const { return fileno(file); }
    // Reads through the descriptor rather than the section's pointer, so it shows what reached the
    // file. pread leaves the file position alone; a short read fails the expectation and the rest
    // of the result stays zero.
    std::vector<std::uint8_t> fileBytes(std::size_t count, std::size_t from = 0) const
    {
        std::vector<std::uint8_t> out(count);
        EXPECT_EQ(::pread(fd(), out.data(), count, static_cast<off_t>(from)), static_cast<ssize_t>(count));
        return out;
    }

    // googletest builds a new fixture object for each test, so no test sees bytes written by
    // another.
    std::FILE* file = std::tmpfile();
};

TEST_F(MappedSections, RowsAreTheFileBytes)
{
    HFILEMAPPING mapping = createFileMapping(fd(), 8);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(::lseek(fd(), 0, SEEK_END), 8);  // grown with zeros
    void* bits = nullptr;
    HBITMAP section = createDIBSection(nullptr, monoInfo(8, 2), DIB_RGB_COLORS, &bits, mapping, 0);
    ASSERT_NE(section, nullptr);
    // Neither the file nor the mapping is needed once the section exists.
    EXPECT_TRUE(closeFileMapping(mapping));
    HDC dc = createCompatibleDC(nullptr);
    HBITMAP old = selectObject(dc, section);
    patBlt(dc, 0, 0, 8, 2, WHITENESS);
    setPixel(dc, 0, 1, rgb(0, 0, 0));  // bottom row, stored first
    // WHITENESS touches just the byte holding a row's 8 pixels; the three padding bytes keep the
    // zeros the file was grown with.
    EXPECT_EQ(fileBytes(8), (std::vector<std::uint8_t>{0x7F, 0, 0, 0, 0xFF, 0, 0, 0}));
    BitmapDesc d;
    ASSERT_TRUE(getBitmap(section, &d));
    EXPECT_TRUE(d.dibSection);
    EXPECT_EQ(d.bits, bits);
    EXPECT_EQ(bitmapColors(section)[0].red, 0);  // colour 0 black, as the header said
    selectObject(dc, old);
    EXPECT_TRUE(deleteObject(section));
    deleteDC(dc);
}

TEST_F(MappedSections, AnOffsetInsideAPageReachesItsBytes)
{
    HFILEMAPPING mapping = createFileMapping(fd(), 8192);
    ASSERT_NE(mapping, nullptr);
    void* bits = nullptr;
    // 4100 is a multiple of 4 but lies 4 bytes past 4096, so bits has to point inside a page
    // rather than at its start.
    HBITMAP section = createDIBSection(nullptr, monoInfo(32, 1), DIB_RGB_COLORS, &bits, mapping, 4100);
    ASSERT_NE(section, nullptr);
    static_cast<std::uint8_t*>(bits)[0] = 0xA5;
    EXPECT_EQ(fileBytes(1, 4100)[0], 0xA5);
    deleteObject(section);
    closeFileMapping(mapping);
}

TEST_F(MappedSections, RowsThatDoNotFitAreRefused)
{
    HFILEMAPPING mapping = createFileMapping(fd(), 8);
    ASSERT_NE(mapping, nullptr);
    void* bits = nullptr;
    // Three rows of 4 bytes need 12, more than the 8 mapped.
    EXPECT_EQ(createDIBSection(nullptr, monoInfo(8, 3), DIB_RGB_COLORS, &bits, mapping, 0), nullptr);
    EXPECT_EQ(createDIBSection(nullptr, monoInfo(8, 1), DIB_RGB_COLORS, &bits, mapping, 6), nullptr);  // not on 4
    // Offset 8 is aligned, but it is the end of the mapping, with nothing left for a row.
    EXPECT_EQ(createDIBSection(nullptr, monoInfo(8, 1), DIB_RGB_COLORS, &bits, mapping, 8), nullptr);
    closeFileMapping(mapping);
    EXPECT_EQ(createFileMapping(-1, 8), nullptr);
    // A length of 0 is refused even though the file already holds 8 bytes from the first mapping.
    EXPECT_EQ(createFileMapping(fd(), 0), nullptr);
    EXPECT_FALSE(closeFileMapping(nullptr));
}

TEST(DibBits, StretchDIBitsCountsTheSourceFromTheBottom)
{
    // A 1 x 4 DIB whose bottom row (stored first) is black.
    const BitmapInfo info = monoInfo(1, 4);
    // Each row is one pixel in the top bit of its first byte, followed by padding: 0x00 picks
    // black, 0x80 white.
    const std::uint8_t rowsBottomUp[16] = {0x00, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0};
    Canvas c(1, 1);
    // Source row 0 is the bottom row, the black one. Counted from the top it would be white and
    // leave the white canvas unchanged.
    stretchDIBits(c.dc, 0, 0, 1, 1, 0, 0, 1, 1, rowsBottomUp, info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_TRUE(c.black(0, 0));
    Canvas all(1, 4);
    EXPECT_EQ(setDIBitsToDevice(all.dc, 0, 0, 1, 4, 0, 0, 0, 4, rowsBottomUp, info, DIB_RGB_COLORS), 4);
    EXPECT_EQ(all.picture(), rows({".", ".", ".", "#"}));
}

TEST(DibBits, ColourRowsOntoMonochromeTakeTheNearerOfBlackAndWhite)
{
    BitmapInfo info;
    info.header.width = 3;
    info.header.height = -1;  // top-down
    info.header.bitCount = 24;
    // Pixels are stored blue, green, red, so 0, 0, 255 is red; the last three bytes are zero
    // padding.
    const std::uint8_t row[12] = {40, 40, 40, 200, 200, 200, 0, 0, 255};  // dark grey, light grey, red
    HBITMAP mono = createBitmap(3, 1, 1, 1, nullptr);
    EXPECT_EQ(setDIBits(nullptr, mono, 0, 1, row, info, DIB_RGB_COLORS), 1);
    std::uint8_t bits[2] = {};
    getBitmapBits(mono, 2, bits);
    // The top three bits are the pixels, 010. Red has one full channel out of three, which puts it
    // nearer to black than to white.
    EXPECT_EQ(bits[0] & 0xE0, 0x40);  // black, white, black
    deleteObject(mono);
}

TEST(DibBits, PaletteGivesTheColourTable)
{
    Canvas c(2, 1, 32);
    setPixel(c.dc, 0, 0, rgb(250, 0, 0));
    // The quads run blue, green, red: entry 0 is white and entry 1 red.
    HPALETTE palette = createPalette({RgbQuad{255, 255, 255, 0}, RgbQuad{0, 0, 255, 0}});
    BitmapInfo info;
    info.header.bitCount = 1;
    info.header.height = 1;
    std::uint8_t bits[4] = {};
    EXPECT_EQ(getDIBits(c.dc, c.bitmap, 0, 1, bits, &info, DIB_RGB_COLORS, palette), 1);
    ASSERT_EQ(info.colors.size(), 2u);
    EXPECT_EQ(info.colors[1], (RgbQuad{0, 0, 255, 0}));
    // Bits are palette indexes here: 250, 0, 0 goes to entry 1 and sets its bit, while white is
    // entry 0 and leaves its bit clear.
    EXPECT_EQ(bits[0] & 0xC0, 0x80);  // near red, then white
    EXPECT_EQ(nearestPaletteIndex(palette, rgb(200, 10, 10)), 1u);
    deleteObject(palette);
}

}  // namespace
