// Monochrome raster transforms, byte for byte with their padding, and the
// single-colour copy of a bitmap.
#include "bmp_files.h"
#include "draw/bitmap.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// 3 x 2, rows of one 16-bit word, padding bits white:
//   B W W
//   B B W
const Bytes kPicture = {0x7F, 0xFF, 0x3F, 0xFF};

struct MirrorCase {
    const char* name;
    std::uint16_t width, height;
    std::uint32_t vertical;
    std::uint16_t rowBytes;
    Bytes before, after;
};
WMS_CASE_PRINTS_NAME(MirrorCase)

const MirrorCase kMirrors[] = {
    // W W B / W B B: the padding bits stay where they are.
    {"left_right", 3, 2, 0, 2, kPicture, {0xDF, 0xFF, 0x9F, 0xFF}},
    {"top_bottom", 3, 2, 1, 2, kPicture, {0x3F, 0xFF, 0x7F, 0xFF}},
    {"one_pixel_wide_left_right", 1, 2, 0, 2, {0x7F, 0x00, 0x80, 0x00}, {0x7F, 0x00, 0x80, 0x00}},
    {"one_row_top_bottom", 3, 1, 1, 2, {0x7F, 0xFF}, {0x7F, 0xFF}},
    {"middle_row_stays", 8, 3, 1, 1, {0x01, 0x02, 0x03}, {0x03, 0x02, 0x01}},
    // Rows of 3 bytes (byte-padded rasters of the plug-ins): all three
    // bytes of a row move.
    {"odd_row_length_top_bottom", 24, 2, 1, 3, {1, 2, 3, 4, 5, 6}, {4, 5, 6, 1, 2, 3}},
    {"odd_width_left_right", 9, 1, 0, 2, {0x80, 0x00}, {0x00, 0x80}},
};

class MirrorCases : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(MirrorCases, MovesPixels)
{
    Bytes pixels = GetParam().before;
    MirrorImageFnV(GetParam().width, GetParam().height, GetParam().vertical, pixels.data(), GetParam().rowBytes);
    EXPECT_EQ(pixels, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(MirrorImageFnV, MirrorCases, ::testing::ValuesIn(kMirrors), platform::testing::CaseName{});

// A label row at 24 dots/mm runs past 2048 pixels (256 bytes): the last
// pixel and the first change places too.
TEST(MirrorImageFnV, MirrorsRowsWiderThan2048Pixels)
{
    const std::uint16_t width = 2500, rowBytes = 314;
    Bytes row(rowBytes, 0xFF);
    row[0] = 0x7F;    // pixel 0 black
    row[299] = 0xFE;  // pixel 2399 black
    MirrorImageFnV(width, 1, 0, row.data(), rowBytes);
    Bytes expected(rowBytes, 0xFF);
    // Pixel 2499 is mask 0x10 of byte 312; pixel 100 is mask 0x08 of byte 12.
    expected[312] = 0xEF;
    expected[12] = 0xF7;
    EXPECT_EQ(row, expected);
}

struct RotateCase {
    const char* name;
    std::uint8_t direction;
    Bytes target;
};
WMS_CASE_PRINTS_NAME(RotateCase)

const RotateCase kRotations[] = {
    // Counter-clockwise, 2 wide and 3 high: W W / W B / B B.
    {"quarter_counter_clockwise", 1, {0xFF, 0xFF, 0xBF, 0xFF, 0x3F, 0xFF}},
    // W B B / W W B.
    {"half", 2, {0x9F, 0xFF, 0xDF, 0xFF}},
    // Clockwise: B B / B W / W W.
    {"quarter_clockwise", 3, {0x3F, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF}},
};

class RotateCases : public ::testing::TestWithParam<RotateCase> {};

TEST_P(RotateCases, TurnsTheRaster)
{
    Bytes target(GetParam().target.size(), 0x00);
    RotateImageFnV(3, 2, kPicture.data(), target.data(), GetParam().direction);
    EXPECT_EQ(target, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(RotateImageFnV, RotateCases, ::testing::ValuesIn(kRotations), platform::testing::CaseName{});

TEST(RotateImageFnV, TurnsBack)
{
    // 20 x 17: rows of two words, so padding is crossed both ways.
    Bytes source((20 + 15) / 16 * 2 * 17, 0xFF);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = std::uint8_t(i * 37 + 11);
    // Padding bits of the source are white, as a bitmap's rows have them.
    for (int r = 0; r < 17; ++r) source[r * 4 + 2] |= 0x0F, source[r * 4 + 3] = 0xFF;
    Bytes half(source.size()), back(source.size());
    RotateImageFnV(20, 17, source.data(), half.data(), 2);
    RotateImageFnV(20, 17, half.data(), back.data(), 2);
    EXPECT_EQ(back, source);

    Bytes turned((17 + 15) / 16 * 2 * 20);
    RotateImageFnV(20, 17, source.data(), turned.data(), 1);
    RotateImageFnV(17, 20, turned.data(), back.data(), 3);
    EXPECT_EQ(back, source);
}

TEST(RotateImageFnV, LeavesTheTargetForOtherDirections)
{
    Bytes target(4, 0x12);
    RotateImageFnV(3, 2, kPicture.data(), target.data(), 0);
    RotateImageFnV(3, 2, kPicture.data(), target.data(), 4);
    EXPECT_EQ(target, Bytes(4, 0x12));
}

TEST(ReplaceColor, GivesASingleColourCopy)
{
    namespace gdi = platform::gdi;
    gdi::HBITMAP source = gdi::createBitmap(10, 5, 1, 1, nullptr);
    gdi::HBITMAP red = ReplaceColor(source, gdi::rgb(255, 0, 0));
    ASSERT_NE(red, nullptr);
    gdi::BitmapDesc desc;
    ASSERT_TRUE(gdi::getBitmap(red, &desc));
    EXPECT_EQ(desc.width, 10);
    EXPECT_EQ(desc.height, 5);
    EXPECT_EQ(desc.bitsPixel, 32u);
    const bitmap_test::Picture p = bitmap_test::bitmapPixels(red);
    for (std::uint32_t v : p.pixels) EXPECT_EQ(v, 0xFF0000u);
    // The bitmap given is not changed.
    EXPECT_EQ(bitmap_test::bitmapPixels(source).pixels, std::vector<std::uint32_t>(50, 0));
    EXPECT_EQ(ReplaceColor(nullptr, 0), nullptr);
    gdi::deleteObject(red);
    gdi::deleteObject(source);
}

}  // namespace
