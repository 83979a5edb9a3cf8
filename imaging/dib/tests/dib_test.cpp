// Colour-table arithmetic of packed DIBs, the information header, and
// packed DIBs and 1-bit bitmaps made of bitmaps.
#include "imaging/dib.h"

#include "pictures.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace imaging::dib::testing {
namespace {

// Writes the low 16 bits, low byte first whatever the machine's byte order, and needs no
// alignment. Higher bits are dropped, which put32 relies on when it passes its whole value.
void put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}
std::uint32_t get32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// One header and the table expected from it. tableBytes is colours x 4 behind a 40-byte header and
// colours x 3 behind a core header, so 256 colours take 1024 or 768 bytes.
struct TableCase {
    const char* name;
    std::uint32_t headerSize;  // 40, or another value read as the core header
    std::uint16_t bits;
    std::uint32_t compression;
    std::uint32_t used;
    std::uint16_t colours;
    std::uint16_t tableBytes;
};
WMS_CASE_PRINTS_NAME(TableCase)

const TableCase kTables[] = {
    {"one_bit", 40, 1, 0, 0, 2, 8},
    {"four_bits", 40, 4, 0, 0, 16, 64},
    {"eight_bits", 40, 8, 0, 0, 256, 1024},
    {"twenty_four_bits", 40, 24, 0, 0, 0, 0},
    {"bit_field_masks", 40, 32, 3, 0, 3, 12},
    {"colours_used", 40, 8, 0, 17, 17, 68},
    {"colours_used_low_sixteen_bits", 40, 8, 0, 0x10011, 17, 68},
    {"core_one_bit", 12, 1, 0, 0, 2, 6},
    {"core_eight_bits", 12, 8, 0, 0, 256, 768},
    {"core_twenty_four_bits", 12, 24, 0, 0, 0, 0},
};

// A header of the case's form, with a colour table behind it.
std::vector<std::uint8_t> headerBytes(const TableCase& c)
{
    // Room for the larger header and the largest table, 256 entries of 4 bytes. For eight_bits the
    // rows would start at 40 + 1024, exactly the end of the buffer, so the pointer is compared but
    // must not be read through.
    std::vector<std::uint8_t> b(40 + 1024, 0);
    put32(b.data(), c.headerSize);
    if (c.headerSize == 40) {
        put32(b.data() + 4, 16);
        put32(b.data() + 8, 16);
        put16(b.data() + 12, 1);
        put16(b.data() + 14, c.bits);
        put32(b.data() + 16, c.compression);
        // The colours-used field. With 0x10011 the bytes are 11 00 01 00, and only the low half,
        // 17, is to count.
        put32(b.data() + 32, c.used);
    } else {
        // The core header has 16-bit width and height, so planes and bit count sit at 8 and 10
        // instead of 12 and 14.
        put16(b.data() + 4, 16);
        put16(b.data() + 6, 16);
        put16(b.data() + 8, 1);
        put16(b.data() + 10, c.bits);
    }
    return b;
}

class ColourTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(ColourTables, EntriesBytesAndRows)
{
    const TableCase& c = GetParam();
    std::vector<std::uint8_t> dib = headerBytes(c);
    EXPECT_EQ(DIBNumColors(dib.data()), c.colours);
    EXPECT_EQ(PaletteSize(dib.data()), c.tableBytes);
    // The rows follow header and table directly: 40 + 68 = 108 for colours_used, 12 + 768 = 780
    // for core_eight_bits.
    EXPECT_EQ(FindDIBBits(dib.data()), dib.data() + c.headerSize + c.tableBytes);
}

INSTANTIATE_TEST_SUITE_P(Dib, ColourTables, ::testing::ValuesIn(kTables), platform::testing::CaseName());

TEST(Dib, NoDibNoTable)
{
    EXPECT_EQ(DIBNumColors(nullptr), 0);
    EXPECT_EQ(PaletteSize(nullptr), 0);
    EXPECT_EQ(FindDIBBits(nullptr), nullptr);
}

struct HeaderCase {
    const char* name;
    std::uint32_t width;
    std::int32_t height;
    std::int32_t wanted;
    std::uint16_t bits;
    // Bytes of a row padded to 32 bits, times the rows. A 33-pixel row at 1 bit takes 8 bytes, so
    // 10 rows give 80; 3 pixels at 24 bits are 9 bytes, padded to 12, so 2 rows give 24.
    std::uint32_t imageSize;
};
WMS_CASE_PRINTS_NAME(HeaderCase)

const HeaderCase kHeaders[] = {
    {"one_bit_33_wide", 33, 10, 1, 1, 80},
    {"no_depth_is_one_bit", 8, 1, 0, 1, 4},
    {"negative_depth_is_one_bit", 8, 1, -5, 1, 4},
    {"two_bits_become_four", 9, 2, 2, 4, 16},
    {"five_bits_become_eight", 5, 3, 5, 8, 24},
    {"sixteen_bits_become_twenty_four", 3, 2, 16, 24, 24},
    {"thirty_two_bits_become_twenty_four", 1, 1, 32, 24, 4},
    {"top_down_height_counts_its_rows", 33, -10, 1, 1, 80},
};

class InfoHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(InfoHeaders, FieldByField)
{
    const HeaderCase& c = GetParam();
    std::array<std::uint8_t, 40> h;
    // A non-zero fill, so that a field the function fails to write shows up, above all those that
    // must be 0.
    h.fill(0xAA);
    InitBitmapInfoHeader(h.data(), c.width, c.height, c.wanted);
    EXPECT_EQ(get32(&h[0]), 40u);
    EXPECT_EQ(get32(&h[4]), c.width);
    // The sign is kept, as it marks a top-down image; only the image size counts the rows without
    // it.
    EXPECT_EQ(std::int32_t(get32(&h[8])), c.height);
    EXPECT_EQ(h[12] | h[13] << 8, 1);
    EXPECT_EQ(h[14] | h[15] << 8, c.bits);
    EXPECT_EQ(get32(&h[20]), c.imageSize);
    for (const std::size_t zero : {16, 24, 28, 32, 36}) EXPECT_EQ(get32(&h[zero]), 0u) << "offset " << zero;
}

INSTANTIATE_TEST_SUITE_P(Dib, InfoHeaders, ::testing::ValuesIn(kHeaders), platform::testing::CaseName());

// A screen-compatible (32-bit) bitmap: white, one dark blue and one black
// pixel.
OwnedBitmap colourBitmap()
{
    OwnedBitmap b(gdi::createCompatibleBitmap(gdi::getScreenDC(), 5, 3));
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP old = gdi::selectObject(dc, b.get());
    gdi::patBlt(dc, 0, 0, 5, 3, gdi::WHITENESS);
    gdi::setPixel(dc, 1, 0, gdi::rgb(0, 0, 128));
    gdi::setPixel(dc, 4, 2, gdi::rgb(0, 0, 0));
    // The bitmap must leave the context before it is returned, since GDI lets a bitmap be selected
    // into only one context at a time and the tests select it again.
    gdi::selectObject(dc, old);
    gdi::deleteDC(dc);
    return b;
}

TEST(BitmapToDib, ColourBitmapsBecomeTwentyFourBitRows)
{
    OwnedBitmap b = colourBitmap();
    platform::HGLOBAL dib = BitmapToDIB(b.get(), nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(platform::globalLockCount(dib), 0u);
    // Five pixels of 3 bytes make 15, padded to 16 a row; 24 bits need no colour table, so three
    // rows follow the 40-byte header at once.
    ASSERT_EQ(platform::globalSize(dib), 40u + 3u * 16u);
    auto* p = static_cast<std::uint8_t*>(platform::globalLock(dib));
    EXPECT_EQ(p[14], 24);
    EXPECT_EQ(get32(p + 20), 48u);
    const std::uint8_t* rows = static_cast<std::uint8_t*>(FindDIBBits(p));
    EXPECT_EQ(rows, p + 40);
    // Bottom row first: its last pixel black; the top row's second blue.
    EXPECT_EQ(rows[12], 0);
    // Bytes 12 to 14 are pixel 4 of the bottom row, 3 bytes a pixel.
    EXPECT_EQ(rows[13], 0);
    EXPECT_EQ(rows[14], 0);
    EXPECT_EQ(rows[0], 0xFF);
    // Rows are stored bottom-up, so the top one is third, at byte 32, and its pixel 1 starts at
    // byte 3.
    const std::uint8_t* top = rows + 2 * 16;
    EXPECT_EQ(top[3], 0x80);  // blue, green, red
    EXPECT_EQ(top[4], 0x00);
    EXPECT_EQ(top[5], 0x00);
    platform::globalUnlock(dib);
    // A null result means that the block was freed.
    EXPECT_EQ(platform::globalFree(dib), nullptr);
}

TEST(BitmapToDib, MonoBitmapWithTheMonoPalette)
{
    OwnedBitmap b = monoBitmap(10, 2, {{0, 0}});
    gdi::HPALETTE palette = CreateMonoPaletteFnH();
    ASSERT_NE(palette, nullptr);
    const std::vector<gdi::RgbQuad> entries = gdi::paletteEntries(palette);
    EXPECT_EQ(entries, (std::vector<gdi::RgbQuad>{{0, 0, 0, 0}, {255, 255, 255, 0}}));
    platform::HGLOBAL dib = BitmapToDIB(b.get(), palette);
    ASSERT_NE(dib, nullptr);
    auto* p = static_cast<std::uint8_t*>(platform::globalLock(dib));
    EXPECT_EQ(DIBNumColors(p), 2);
    const std::array<std::uint8_t, 8> table = {0, 0, 0, 0, 255, 255, 255, 0};
    // The table lies right behind the 40-byte header, in palette order: a clear bit is black and a
    // set bit white.
    EXPECT_TRUE(std::equal(table.begin(), table.end(), p + 40));
    const auto* rows = static_cast<std::uint8_t*>(FindDIBBits(p));
    EXPECT_EQ(rows[0], 0xFF);      // bottom row: white
    // Ten pixels at 1 bit pad to 4 bytes, so the top row starts at byte 4; its highest bit is the
    // leftmost pixel.
    EXPECT_EQ(rows[4] & 0x80, 0);  // top row: black first pixel
    platform::globalUnlock(dib);
    platform::globalFree(dib);
    // The palette stays the caller's after the conversion and is deleted here.
    gdi::deleteObject(palette);
}

TEST(BitmapToDib, NoBitmapNoBlock)
{
    EXPECT_EQ(BitmapToDIB(nullptr, nullptr), nullptr);
    EXPECT_EQ(ToMonoBitmapFnHB(nullptr), nullptr);
}

TEST(ToMonoBitmap, EachColourBlackOrWhite)
{
    OwnedBitmap colour = colourBitmap();
    OwnedBitmap mono(ToMonoBitmapFnHB(colour.get()));
    ASSERT_TRUE(mono);
    gdi::BitmapDesc d;
    ASSERT_TRUE(gdi::getBitmap(mono.get(), &d));
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.height, 3);
    EXPECT_EQ(d.bitsPixel, 1u);
    // Rows of a bitmap's own bits are padded to 16 bits, not to 32 as in a DIB: 2 bytes each, 6 in
    // all, and they run top-down.
    std::vector<std::uint8_t> rows(gdi::bitmapRowBytes(5, 1) * 3);
    gdi::getBitmapBits(mono.get(), long(rows.size()), rows.data());
    // The mask keeps the five pixels and drops the padding. 0xB8 is 10111 in those bits, so only
    // pixel 1 is black; 0xF0 in the third row is 11110, so only pixel 4 is.
    EXPECT_EQ(rows[0] & 0xF8, 0xB8);  // the dark blue pixel at (1, 0)
    EXPECT_EQ(rows[4] & 0xF8, 0xF0);  // the black pixel at (4, 2)
    // The source is the caller's still.
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP old = gdi::selectObject(dc, colour.get());
    // Selecting the source again shows that the conversion neither deleted it nor left it selected
    // in its own context.
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(gdi::getPixel(dc, 1, 0), gdi::rgb(0, 0, 128));
    gdi::selectObject(dc, old);
    gdi::deleteDC(dc);
}

}  // namespace
}  // namespace imaging::dib::testing
