// Turning DIB rows at every bit depth: exact turns against ImageMagick and
// against the turn table, shear turns by their sizes and colours.
#include "bmp_files.h"
#include "draw/bitmap.h"
#include "imaging/testing/images.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace gdi = platform::gdi;
using bitmap_test::Picture;

struct Turn {
    Picture picture;
    int result = -1;
};

Turn rotate(const Picture& p, double angle, gdi::HPALETTE palette = nullptr)
{
    const std::vector<std::uint8_t> rows = bitmap_test::dibRows(p);
    std::uint8_t* out = nullptr;
    std::int32_t w = 0, h = 0;
    Turn t;
    t.result = RotateFile(rows.data(), p.width, p.height, &out, &w, &h, p.bits, palette, angle);
    if (t.result == 0) {
        t.picture = bitmap_test::fromDibRows(out, w, h, p.bits);
        std::free(out);
    }
    return t;
}

Picture fromPnm(const imaging::testing::RgbImage& image)
{
    Picture p{int(image.width), int(image.height), 24, {}, {}};
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint8_t* c = image.at(x, y);
            p.pixels.push_back((std::uint32_t(c[0]) << 16) | (c[1] << 8) | c[2]);
        }
    return p;
}

Picture fixturePicture(const char* name)
{
    return fromPnm(imaging::testing::readPnm(bitmap_test::fixture(name)));
}

struct QuarterCase {
    const char* name;
    double angle;
    const char* expected;  // ImageMagick's turn, clockwise as displayed
};
WMS_CASE_PRINTS_NAME(QuarterCase)

const QuarterCase kQuarters[] = {
    {"cw90", 90, "colours5x3_cw90.ppm"},         {"cw180", 180, "colours5x3_cw180.ppm"},
    {"cw270", 270, "colours5x3_cw270.ppm"},      {"minus90_is_cw270", -90, "colours5x3_cw270.ppm"},
    {"450_is_cw90", 450, "colours5x3_cw90.ppm"}, {"zero", 0, "colours5x3.ppm"},
    {"full_turn", 360, "colours5x3.ppm"},
};

class RotateQuarters : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(RotateQuarters, MatchImageMagick24And32Bits)
{
    Picture source = fixturePicture("colours5x3.ppm");
    const Picture expected = fixturePicture(GetParam().expected);
    for (int bits : {24, 32}) {
        source.bits = bits;
        const Turn t = rotate(source, GetParam().angle);
        ASSERT_EQ(t.result, 0);
        EXPECT_EQ(t.picture.width, expected.width);
        EXPECT_EQ(t.picture.height, expected.height);
        EXPECT_EQ(t.picture.pixels, expected.pixels) << bits << " bits";
    }
}

INSTANTIATE_TEST_SUITE_P(RotateFile, RotateQuarters, ::testing::ValuesIn(kQuarters), platform::testing::CaseName{});

// Every depth moves the same picture of indexes the same way: pixel (x, y)
// from the top goes where ImageMagick put the colour of (x, y).
struct DepthCase {
    const char* name;
    int bits;
};
WMS_CASE_PRINTS_NAME(DepthCase)

const DepthCase kDepths[] = {{"bits1", 1}, {"bits2", 2}, {"bits4", 4}, {"bits8", 8}, {"bits16", 16}};

class RotateDepths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(RotateDepths, TurnLikeTrueColour)
{
    const int bits = GetParam().bits;
    const Picture colours = fixturePicture("colours5x3.ppm");
    // Each colour of the picture stands for a value of the depth; the 16-bit
    // values are 5-5-5 words of three distinct fields.
    Picture source{colours.width, colours.height, bits, {}, {}};
    std::vector<gdi::RgbQuad> entries;
    const unsigned count = bits <= 8 ? 1u << bits : 0;
    for (unsigned i = 0; i < count; ++i)
        entries.push_back({std::uint8_t(i * 3), std::uint8_t(i * 5), std::uint8_t(i), 0});
    auto valueOf = [&](std::size_t i) -> std::uint32_t {
        if (bits == 16) return std::uint32_t((i % 32) << 10 | ((i * 3) % 32) << 5 | ((i * 7) % 32));
        return std::uint32_t(i % count);
    };
    for (std::size_t i = 0; i < colours.pixels.size(); ++i) source.pixels.push_back(valueOf(i));
    gdi::HPALETTE palette = count ? gdi::createPalette(entries) : nullptr;
    for (const QuarterCase& q : kQuarters) {
        const Picture turnedColours = fixturePicture(q.expected);
        const Turn t = rotate(source, q.angle, palette);
        ASSERT_EQ(t.result, 0) << q.name;
        ASSERT_EQ(t.picture.width, turnedColours.width) << q.name;
        for (std::size_t j = 0; j < turnedColours.pixels.size(); ++j) {
            // Where the colour came from in the source tells the value.
            const auto at = std::find(colours.pixels.begin(), colours.pixels.end(), turnedColours.pixels[j]);
            EXPECT_EQ(t.picture.pixels[j], valueOf(std::size_t(at - colours.pixels.begin()))) << q.name << " " << j;
        }
    }
    if (palette) gdi::deleteObject(palette);
}

INSTANTIATE_TEST_SUITE_P(RotateFile, RotateDepths, ::testing::ValuesIn(kDepths), platform::testing::CaseName{});

TEST(RotateFile, StridesArePaddedTo4Bytes)
{
    // 3 x 5 at 24 bits: rows of 9 + 3 bytes; turned, 5 wide: 15 + 1.
    Picture p{3, 5, 24, std::vector<std::uint32_t>(15), {}};
    for (std::size_t i = 0; i < 15; ++i) p.pixels[i] = std::uint32_t(i * 0x010203 + 0x10);
    const std::vector<std::uint8_t> rows = bitmap_test::dibRows(p);
    ASSERT_EQ(rows.size(), 5u * 12);
    std::uint8_t* out = nullptr;
    std::int32_t w = 0, h = 0;
    ASSERT_EQ(RotateFile(rows.data(), 3, 5, &out, &w, &h, 24, nullptr, 90), 0);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    // Turned clockwise, the top row is the source's left column read
    // upwards.
    const Picture turned = bitmap_test::fromDibRows(out, 5, 3, 24);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(turned.at(x, 0), p.at(0, 4 - x));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(out[r * 16 + 15], 0) << "padding byte of row " << r;
    std::free(out);
}

TEST(RotateFile, ShearTurnHasTheSizesOfItsPasses)
{
    Picture p{100, 50, 24, std::vector<std::uint32_t>(5000, 0), {}};
    const Turn t = rotate(p, 30);
    ASSERT_EQ(t.result, 0);
    // 100 cos 30 + 50 sin 30 = 111.6; 100 sin 30 + 50 cos 30 = 93.3.
    EXPECT_EQ(t.picture.width, 112);
    EXPECT_EQ(t.picture.height, 94);
}

// The picture must stay whole whichever way it turns: as much black comes
// out of a turn by -30 as of one by 30, and its corners stay white.
TEST(RotateFile, NegativeShearKeepsThePictureInside)
{
    Picture p{100, 50, 24, std::vector<std::uint32_t>(5000, 0), {}};
    auto darkness = [](const Picture& q) {
        double sum = 0;
        for (std::uint32_t v : q.pixels) sum += 255 - (v & 0xFF);
        return sum / 255;
    };
    const Turn plus = rotate(p, 30), minus = rotate(p, -30);
    ASSERT_EQ(plus.result, 0);
    ASSERT_EQ(minus.result, 0);
    EXPECT_EQ(minus.picture.width, plus.picture.width);
    EXPECT_NEAR(darkness(plus.picture), 5000, 60);
    EXPECT_NEAR(darkness(minus.picture), 5000, 60);
    EXPECT_EQ(minus.picture.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(minus.picture.at(minus.picture.width - 1, minus.picture.height - 1), 0xFFFFFFu);
}

TEST(RotateFile, OneBitEdgesStayBlackOrWhite)
{
    gdi::HPALETTE palette = gdi::createPalette({{0, 0, 0, 0}, {255, 255, 255, 0}});
    Picture p{40, 20, 1, std::vector<std::uint32_t>(800, 1), {}};
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 30; ++x) p.pixels[std::size_t(y) * 40 + x] = 0;
    const Turn t = rotate(p, 45, palette);
    ASSERT_EQ(t.result, 0);
    int black = 0;
    for (std::uint32_t v : t.picture.pixels) {
        ASSERT_LE(v, 1u);
        black += v == 0;
    }
    // The 20 x 10 block, its edges blended and mapped back: about its
    // area plus a dot's width of its outline, and black at its centre.
    EXPECT_GT(black, 200);
    EXPECT_LT(black, 300);
    EXPECT_EQ(t.picture.at(t.picture.width / 2, t.picture.height / 2), 0u);
    gdi::deleteObject(palette);
}

int stopHalfway(int percent)
{
    return percent < 50 ? 1 : 0;
}

TEST(RotateFile, FailsCleanly)
{
    const Picture p{4, 4, 24, std::vector<std::uint32_t>(16, 0x123456), {}};
    const std::vector<std::uint8_t> rows = bitmap_test::dibRows(p);
    std::uint8_t* out = reinterpret_cast<std::uint8_t*>(1);
    std::int32_t w = 7, h = 7;
    EXPECT_EQ(RotateFile(rows.data(), 4, 4, &out, &w, &h, 12, nullptr, 90), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(RotateFile(nullptr, 4, 4, &out, &w, &h, 24, nullptr, 90), -1);
    // A progress hook that stops: nothing is left behind (the sanitizer
    // build checks the buffers of both passes were freed).
    EXPECT_EQ(draw::bitmap::rotatePixels(rows.data(), 4, 4, &out, &w, &h, 24, nullptr, 100, stopHalfway), -1);
    EXPECT_EQ(draw::bitmap::rotatePixels(rows.data(), 4, 4, &out, &w, &h, 24, nullptr, 30, stopHalfway), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(DefaultRotateProgress(50), 1);
}

TEST(RotateFile, SixteenBitsKeepTheirFields)
{
    Picture p{2, 1, 16, {0x7C1F, 0x03E0}, {}};
    const Turn t = rotate(p, 90);
    ASSERT_EQ(t.result, 0);
    EXPECT_EQ(t.picture.pixels, (std::vector<std::uint32_t>{0x7C1F, 0x03E0}));
}

}  // namespace
