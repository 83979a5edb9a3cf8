// The decoder against ImageMagick's reading of the same files (see
// data/make_fixtures.py), hand-made streams for the errors, and damaged
// copies of every fixture, which must be refused or decoded but never read
// out of bounds.
#include "../gif_decoder.h"

#include "imaging/testing/images.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <random>

namespace imaging::gif {
namespace {

using imaging::testing::fixture;
using imaging::testing::maxDifference;
using imaging::testing::readPnm;
using imaging::testing::RgbImage;

std::vector<std::uint8_t> fileBytes(const std::string& name)
{
    return imaging::testing::fixtureBytes("gif", name);
}

RgbImage toRgb(const Picture& picture)
{
    RgbImage image{picture.width, picture.height, picture.bgr};
    for (std::size_t i = 0; i < image.rgb.size(); i += 3) std::swap(image.rgb[i], image.rgb[i + 2]);
    return image;
}

TEST(InterlacedRowOrder, FollowsThePasses)
{
    EXPECT_EQ(interlacedRowOrder(10), (std::vector<std::uint32_t>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));
    EXPECT_EQ(interlacedRowOrder(3), (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_EQ(interlacedRowOrder(1), (std::vector<std::uint32_t>{0}));
}

struct Fixture {
    const char* name;
    std::string file;
    int tableBits;  // the global table's bits per index the file must have; 0: no table, -1: not checked
    bool oneImage;  // a single image right before the trailer
};
WMS_CASE_PRINTS_NAME(Fixture)

const Fixture kFixtures[] = {
    {"depth1", "depth1.gif", 1, true},
    {"depth2", "depth2.gif", 2, true},
    {"depth3", "depth3.gif", 3, true},
    {"depth4", "depth4.gif", 4, true},
    {"depth5", "depth5.gif", 5, true},
    {"depth6", "depth6.gif", 6, true},
    {"depth7", "depth7.gif", 7, true},
    {"depth8", "depth8.gif", 8, true},
    {"width3", "size3x2.gif", -1, true},
    {"width4", "size4x2.gif", -1, true},
    {"interlaced_height10", "interlaced10.gif", 4, true},
    {"interlaced_height3", "interlaced3.gif", 4, true},
    {"version87a", "gif87a.gif", 4, true},
    {"transparent_on_white", "transparent.gif", 5, true},
    {"animation_last_frame", "animated.gif", -1, false},
    {"disposal_methods", "disposal.gif", -1, false},
    {"code_table_resets", "noise.gif", 8, true},
    {"code_table_full_without_clear", "table_full_no_clear.gif", 8, true},
    {"local_table_over_global", "local_table.gif", 4, true},
    {"other_version", "version_86x.gif", 4, true},
    {"extensions_skipped", "extensions.gif", 4, true},
    {"frame_inside_screen", "small_frame.gif", 4, true},
    {"index_beyond_table_black", "index_beyond_table.gif", 1, true},
    {"no_table_grey", "no_table.gif", 0, true},
};

class GifFixtures : public ::testing::TestWithParam<Fixture> {};

TEST_P(GifFixtures, DecodesToTheExpectedPixels)
{
    const Fixture& f = GetParam();
    const std::vector<std::uint8_t> bytes = fileBytes(f.file);
    if (f.tableBits >= 0) {
        ASSERT_GT(bytes.size(), 10u);
        EXPECT_EQ(bytes[10] & 0x80 ? (bytes[10] & 7) + 1 : 0, f.tableBits) << "the fixture is not what it claims";
    }
    const Decoded decoded = DecodeGif(bytes);
    ASSERT_EQ(decoded.error, GifError::None) << describe(decoded.error);
    const std::string expected = f.file.substr(0, f.file.size() - 4) + ".ppm";
    EXPECT_EQ(maxDifference(toRgb(decoded.picture), readPnm(fixture("gif", expected))), 0);
}

// Cut anywhere inside a single image, the file is refused; without only its
// trailer, the image is still there.
TEST_P(GifFixtures, RefusesEveryTruncation)
{
    const Fixture& f = GetParam();
    const std::vector<std::uint8_t> bytes = fileBytes(f.file);
    const Decoded whole = DecodeGif(bytes);
    ASSERT_EQ(whole.error, GifError::None);
    for (std::size_t cut = 0; cut + 1 < bytes.size(); ++cut) {
        const Decoded part = DecodeGif(std::span(bytes).first(cut));
        if (f.oneImage) {
            EXPECT_NE(part.error, GifError::None) << "cut at " << cut;
        }
        if (part.error == GifError::None) {
            EXPECT_EQ(part.picture.bgr.size(), whole.picture.bgr.size());
        }
    }
    const Decoded noTrailer = DecodeGif(std::span(bytes).first(bytes.size() - 1));
    ASSERT_EQ(noTrailer.error, GifError::None);
    EXPECT_EQ(noTrailer.picture.bgr, whole.picture.bgr);
}

// Flipped bits anywhere: refused, or a picture of the screen size the
// damaged header names.
TEST_P(GifFixtures, SurvivesFlippedBits)
{
    const std::vector<std::uint8_t> bytes = fileBytes(GetParam().file);
    std::mt19937 random(12345);
    for (int round = 0; round < 1500; ++round) {
        std::vector<std::uint8_t> damaged = bytes;
        const int flips = 1 + round % 4;
        for (int i = 0; i < flips; ++i)
            damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1u << random() % 8);
        const Decoded decoded = DecodeGif(damaged);
        if (decoded.error != GifError::None) continue;
        const std::size_t width = damaged[6] | damaged[7] << 8, height = damaged[8] | damaged[9] << 8;
        EXPECT_EQ(decoded.picture.bgr.size(), width * height * 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Gif, GifFixtures, ::testing::ValuesIn(kFixtures), platform::testing::CaseName{});

TEST(GifDecoder, DecodesStringsLongerThanAThousandBytes)
{
    // 800 x 700 pixels of index 1: the run's strings grow to about 1060 bytes.
    const std::vector<std::uint8_t> bytes = fileBytes("long_run.gif");
    const Decoded decoded = DecodeGif(bytes);
    ASSERT_EQ(decoded.error, GifError::None) << describe(decoded.error);
    ASSERT_EQ(decoded.picture.width, 800u);
    ASSERT_EQ(decoded.picture.height, 700u);
    const std::uint8_t blue = bytes[13 + 5], green = bytes[13 + 4], red = bytes[13 + 3];  // global entry 1
    for (std::size_t i = 0; i < decoded.picture.bgr.size(); i += 3) {
        ASSERT_EQ(decoded.picture.bgr[i], blue) << "pixel " << i / 3;
        ASSERT_EQ(decoded.picture.bgr[i + 1], green);
        ASSERT_EQ(decoded.picture.bgr[i + 2], red);
    }
}

// Codes packed least significant bit first, each with its own width.
std::vector<std::uint8_t> packCodes(std::initializer_list<std::pair<unsigned, unsigned>> codes)
{
    std::vector<std::uint8_t> out;
    unsigned acc = 0, count = 0;
    for (auto [code, bits] : codes) {
        acc |= code << count;
        for (count += bits; count >= 8; count -= 8, acc >>= 8) out.push_back(static_cast<std::uint8_t>(acc));
    }
    if (count) out.push_back(static_cast<std::uint8_t>(acc));
    return out;
}

// An image of the given LZW data: at left, top and of width x height.
struct Placed {
    unsigned left = 0, top = 0, width = 0, height = 0;
};

// A screen of width x height with a 2-entry global table (black, white, the
// background white) and one image of the given LZW data, placed as given
// or filling the screen.
std::vector<std::uint8_t> oneImage(unsigned width, unsigned height, unsigned codeSize,
                                   const std::vector<std::uint8_t>& data, std::optional<Placed> placed = {})
{
    const Placed p = placed.value_or(Placed{0, 0, width, height});
    std::vector<std::uint8_t> f;
    auto put = [&f](std::initializer_list<unsigned> bytes) {
        for (unsigned b : bytes) f.push_back(static_cast<std::uint8_t>(b));
    };
    auto le16 = [&put](unsigned v) { put({v & 0xFFu, v >> 8}); };
    put({'G', 'I', 'F', '8', '9', 'a'});
    le16(width), le16(height);
    put({0x80, 1, 0});
    put({0, 0, 0, 255, 255, 255});
    put({0x2C});
    le16(p.left), le16(p.top), le16(p.width), le16(p.height);
    put({0, codeSize});
    put({static_cast<unsigned>(data.size())});
    for (std::uint8_t b : data) f.push_back(b);
    put({0, 0x3B});
    return f;
}

// With minimum code size 2: clear 4, end 5, codes of 3 bits.
struct Stream {
    const char* name;
    std::vector<std::uint8_t> file;
    GifError error;
};
WMS_CASE_PRINTS_NAME(Stream)

const Stream kStreams[] = {
    {"decodes", oneImage(2, 1, 2, packCodes({{4, 3}, {0, 3}, {1, 3}, {5, 3}})), GifError::None},
    // eight codes fill three bytes, so no padding bits follow the last one
    {"no_end_code", oneImage(2, 1, 2, packCodes({{4, 3}, {4, 3}, {4, 3}, {4, 3}, {4, 3}, {4, 3}, {0, 3}, {1, 3}})),
     GifError::None},
    {"first_code_names_no_string", oneImage(2, 1, 2, packCodes({{4, 3}, {6, 3}, {5, 3}})), GifError::BadCode},
    {"code_past_next_entry", oneImage(4, 1, 2, packCodes({{4, 3}, {0, 3}, {7, 3}, {5, 3}})), GifError::BadCode},
    {"more_pixels_than_image", oneImage(1, 1, 2, packCodes({{4, 3}, {0, 3}, {0, 3}, {5, 3}})), GifError::TooManyPixels},
    {"code_size_1", oneImage(2, 1, 1, packCodes({{2, 2}, {0, 2}, {3, 2}})), GifError::BadCodeSize},
    {"code_size_9", oneImage(2, 1, 9, packCodes({{512, 10}, {0, 10}, {513, 10}})), GifError::BadCodeSize},
    {"empty_screen", oneImage(0, 0, 2, packCodes({{4, 3}, {5, 3}})), GifError::TooLarge},
    {"huge_screen", oneImage(65535, 65535, 2, packCodes({{4, 3}, {5, 3}})), GifError::TooLarge},
    {"trailer_only", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}, GifError::NoImage},
    {"not_gif", {'J', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}, GifError::NotGif},
    {"header_cut", {'G', 'I', 'F', '8', '9', 'a', 1, 0}, GifError::Truncated},
    // Images reaching past their screen by a pixel, and one that just fits.
    {"image_right_of_screen", oneImage(2, 1, 2, packCodes({{4, 3}, {0, 3}, {1, 3}, {5, 3}}), Placed{1, 0, 2, 1}),
     GifError::OutsideScreen},
    {"image_below_screen", oneImage(1, 2, 2, packCodes({{4, 3}, {0, 3}, {1, 3}, {5, 3}}), Placed{0, 1, 1, 2}),
     GifError::OutsideScreen},
    {"image_far_outside_screen", oneImage(2, 2, 2, packCodes({{4, 3}, {0, 3}, {5, 3}}), Placed{65535, 65535, 1, 1}),
     GifError::OutsideScreen},
    {"image_in_the_corner", oneImage(3, 2, 2, packCodes({{4, 3}, {0, 3}, {1, 3}, {5, 3}}), Placed{1, 1, 2, 1}),
     GifError::None},
};

class GifStreams : public ::testing::TestWithParam<Stream> {};

TEST_P(GifStreams, GiveTheirResult)
{
    const Decoded decoded = DecodeGif(GetParam().file);
    EXPECT_EQ(decoded.error, GetParam().error) << describe(decoded.error);
}

INSTANTIATE_TEST_SUITE_P(Gif, GifStreams, ::testing::ValuesIn(kStreams), platform::testing::CaseName{});

TEST(GifDecoder, LeavesUndeliveredPixelsAsTheBackground)
{
    // A 2 x 2 image whose data ends after one black pixel, on white.
    const Decoded decoded = DecodeGif(oneImage(2, 2, 2, packCodes({{4, 3}, {0, 3}, {5, 3}})));
    ASSERT_EQ(decoded.error, GifError::None);
    EXPECT_EQ(decoded.picture.bgr, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
}

TEST(GifDecoder, CodeAfterTheNextEntryDefinesIt)
{
    // clear, 1, 6 (= string 1 + its first byte, being defined), end: 1 1 1.
    const Decoded decoded = DecodeGif(oneImage(3, 1, 2, packCodes({{4, 3}, {1, 3}, {6, 3}, {5, 3}})));
    ASSERT_EQ(decoded.error, GifError::None) << describe(decoded.error);
    EXPECT_EQ(decoded.picture.bgr, std::vector<std::uint8_t>(9, 255));
}

}  // namespace
}  // namespace imaging::gif

namespace imaging::gif {
namespace {

// Frames of one pixel each on a screen of 64 x 64, each declaring the whole
// screen, with the graphic control extension before it.
std::vector<std::uint8_t> animation(unsigned frames, unsigned disposal)
{
    std::vector<std::uint8_t> f = {'G', 'I', 'F', '8', '9', 'a', 64, 0, 64, 0, 0x80, 1, 0, 0, 0, 0, 255, 255, 255};
    const std::vector<std::uint8_t> onePixel = packCodes({{4, 3}, {0, 3}, {5, 3}});  // one black pixel
    for (unsigned i = 0; i < frames; ++i) {
        f.insert(f.end(), {0x21, 0xF9, 4, std::uint8_t(disposal << 2), 0, 0, 0, 0});
        f.insert(f.end(), {0x2C, 0, 0, 0, 0, 64, 0, 64, 0, 0, 2, std::uint8_t(onePixel.size())});
        f.insert(f.end(), onePixel.begin(), onePixel.end());
        f.push_back(0);
    }
    f.push_back(0x3B);
    return f;
}

struct Disposing {
    const char* name;
    unsigned disposal;
    bool cornerBlack;  // the last frame's pixel stays: no disposal after it
};
WMS_CASE_PRINTS_NAME(Disposing)

const Disposing kDisposals[] = {
    {"keep", 1, true},
    {"to_background", 2, true},
    {"to_previous", 3, true},
};

class Disposals : public ::testing::TestWithParam<Disposing> {};

TEST_P(Disposals, TouchOnlyTheRowsTheDataReached)
{
    // Each frame's one pixel lands at the corner; the disposal between
    // frames acts on that row alone, and the rest of the screen stays
    // white whatever the frames declare.
    const Decoded decoded = DecodeGif(animation(200, GetParam().disposal));
    ASSERT_EQ(decoded.error, GifError::None) << describe(decoded.error);
    ASSERT_EQ(decoded.picture.bgr.size(), 64u * 64u * 3u);
    EXPECT_EQ(decoded.picture.bgr[0] == 0, GetParam().cornerBlack);
    EXPECT_TRUE(std::all_of(decoded.picture.bgr.begin() + 3, decoded.picture.bgr.end(),
                            [](std::uint8_t b) { return b == 255; }));
}

INSTANTIATE_TEST_SUITE_P(Gif, Disposals, ::testing::ValuesIn(kDisposals), platform::testing::CaseName{});

TEST(GifDecoder, RefusesDataOnAHugeScreenBeforeMakingTheScreen)
{
    // 8192 x 8192 declared, and a code that names no string: refused from
    // the data, the screen never made.
    const Decoded decoded = DecodeGif(oneImage(8192, 8192, 2, packCodes({{4, 3}, {6, 3}, {5, 3}})));
    EXPECT_EQ(decoded.error, GifError::BadCode);
    EXPECT_TRUE(decoded.picture.bgr.empty());
}

}  // namespace
}  // namespace imaging::gif
