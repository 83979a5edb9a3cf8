// The JPEG reader against djpeg's decoding of the same files (ImageMagick's
// for CMYK; see data/make_fixtures.py), its packed DIB layout, and damaged
// files, which must be refused and never read out of bounds.
#include "imaging/yvjpg.h"
#include "../jpeg_decoder.h"

#include "imaging/testing/images.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <random>

namespace imaging::jpeg {
namespace {

using imaging::testing::fixture;
using imaging::testing::maxDifference;
using imaging::testing::readPackedDib24;
using imaging::testing::readPnm;
using platform::testing::TempDir;

std::string path(const std::string& name)
{
    return fixture("jpeg", name).string();
}

std::vector<std::uint8_t> fileBytes(const std::string& name)
{
    return imaging::testing::fixtureBytes("jpeg", name);
}

struct Fixture {
    const char* name;
    std::string file;
    int tolerance;  // djpeg runs the same library and settings; ImageMagick has its own CMYK arithmetic
};
WMS_CASE_PRINTS_NAME(Fixture)

const Fixture kFixtures[] = {
    {"colour", "colour.jpg", 0},
    {"grey", "grey.jpg", 0},
    {"progressive", "progressive.jpg", 0},
    {"full_chroma", "full_chroma.jpg", 0},
    {"restart_markers", "restarts.jpg", 0},
    {"arithmetic_coding", "arithmetic.jpg", 0},
    {"width5", "size5x2.jpg", 0},
    {"width4", "size4x2.jpg", 0},
    {"cmyk", "cmyk.jpg", 1},
};

class JpegFixtures : public ::testing::TestWithParam<Fixture> {};

TEST_P(JpegFixtures, LoadAsTheExpectedPixels)
{
    platform::HGLOBAL block = ReadJPEGFile(path(GetParam().file).c_str());
    ASSERT_NE(block, nullptr);
    const std::string expected = GetParam().file.substr(0, GetParam().file.size() - 4) + ".pnm";
    EXPECT_LE(maxDifference(readPackedDib24(block), readPnm(fixture("jpeg", expected))), GetParam().tolerance);
    EXPECT_EQ(platform::globalFree(block), nullptr);
}

TEST_P(JpegFixtures, RefuseEveryTruncation)
{
    const std::vector<std::uint8_t> bytes = fileBytes(GetParam().file);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_NE(DecodeJpeg(std::span(bytes).first(cut)).error, JpegError::None) << "cut at " << cut;
}

// Flipped bits anywhere: refused, or a picture of the size its header names.
TEST_P(JpegFixtures, SurviveFlippedBits)
{
    const std::vector<std::uint8_t> bytes = fileBytes(GetParam().file);
    std::mt19937 random(777);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::uint8_t> damaged = bytes;
        for (int i = 0; i <= round % 3; ++i)
            damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1u << random() % 8);
        const Decoded decoded = DecodeJpeg(damaged);
        if (decoded.error != JpegError::None) continue;
        const std::optional<ImageSize> size = ReadJpegHeader(damaged);
        ASSERT_TRUE(size);
        EXPECT_EQ(decoded.picture.bgr.size(), std::size_t{size->width} * size->height * 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Jpeg, JpegFixtures, ::testing::ValuesIn(kFixtures), platform::testing::CaseName{});

TEST(ReadJPEGFile, PadsRowsToFourBytes)
{
    // 5 x 2: rows of 15 + 1 bytes; 4 x 2: rows of 12 without padding.
    for (auto [file, size] : {std::pair{"size5x2.jpg", 40u + 32u}, std::pair{"size4x2.jpg", 40u + 24u}}) {
        platform::HGLOBAL block = ReadJPEGFile(path(file).c_str());
        ASSERT_NE(block, nullptr) << file;
        EXPECT_EQ(platform::globalSize(block), size) << file;
        platform::globalFree(block);
    }
}

// colour.jpg with the frame header's height and width set to 65000.
std::string hugeFrame()
{
    std::string bytes = platform::testing::readFile(fixture("jpeg", "colour.jpg"));
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i)
        if (bytes[i] == '\xFF' && bytes[i + 1] == '\xC0') {
            bytes[i + 5] = bytes[i + 7] = '\xFD';
            bytes[i + 6] = bytes[i + 8] = '\xE8';
            return bytes;
        }
    ADD_FAILURE() << "no baseline frame header";
    return bytes;
}

TEST(ReadJPEGFile, RefusesWhatIsNoImage)
{
    TempDir dir;
    platform::testing::writeFile(dir / "huge.jpg", hugeFrame());
    const std::string huge = hugeFrame();
    EXPECT_EQ(DecodeJpeg(std::span(reinterpret_cast<const std::uint8_t*>(huge.data()), huge.size())).error,
              JpegError::TooLarge);
    EXPECT_EQ(ReadJPEGFile((dir / "huge.jpg").c_str()), nullptr);
    EXPECT_EQ(ReadJPEGFile(nullptr), nullptr);
    EXPECT_EQ(ReadJPEGFile((dir / "missing.jpg").c_str()), nullptr);
    EXPECT_EQ(ReadJPEGFile(path("colour.pnm").c_str()), nullptr);
    EXPECT_EQ(ReadJPEGFile(dir.path().c_str()), nullptr);
}

TEST(GetJpgImageSizeFnSW, GivesTheImageSize)
{
    std::int16_t width = 0, height = 0;
    EXPECT_EQ(GetJpgImageSizeFnSW(path("colour.jpg").c_str(), &width, &height), 0);
    EXPECT_EQ(width, 13);
    EXPECT_EQ(height, 7);

    // Only the header is read: a size the reader would refuse is still told,
    // in the signed 16 bits of the outputs.
    TempDir dir;
    platform::testing::writeFile(dir / "huge.jpg", hugeFrame());
    EXPECT_EQ(GetJpgImageSizeFnSW((dir / "huge.jpg").c_str(), &width, &height), 0);
    EXPECT_EQ(width, 65000 - 65536);
    EXPECT_EQ(height, 65000 - 65536);
}

TEST(GetJpgImageSizeFnSW, LeavesTheOutputsOnFailure)
{
    TempDir dir;
    std::int16_t width = 7, height = 9;
    EXPECT_EQ(GetJpgImageSizeFnSW(nullptr, &width, &height), -1);
    EXPECT_EQ(GetJpgImageSizeFnSW((dir / "missing.jpg").c_str(), &width, &height), -1);
    EXPECT_EQ(GetJpgImageSizeFnSW(path("colour.pnm").c_str(), &width, &height), -1);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
}

TEST(ConvertJpg2BMP, IsThereAndDoesNothing)
{
    TempDir dir;
    ConvertJpg2BMP();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The bitmap holds the pixels of the packed DIB, which the cases above
// check against djpeg.
TEST(LoadJpgImageFnHB, GivesAScreenBitmapOfTheImage)
{
    namespace gdi = platform::gdi;
    gdi::HBITMAP bitmap = LoadJpgImageFnHB(path("size5x2.jpg").c_str());
    ASSERT_NE(bitmap, nullptr);
    platform::HGLOBAL block = ReadJPEGFile(path("size5x2.jpg").c_str());
    const auto expected = readPackedDib24(block);
    platform::globalFree(block);
    const auto got = imaging::testing::readScreenBitmap(bitmap);  // refuses any depth but 32 bits
    EXPECT_EQ(int(got.width), 5);
    EXPECT_EQ(int(got.height), 2);
    EXPECT_EQ(imaging::testing::maxDifference(got, expected), 0);
    gdi::deleteObject(bitmap);
}

TEST(LoadJpgImageFnHB, GivesNullForWhatIsNoImage)
{
    TempDir dir;
    EXPECT_EQ(LoadJpgImageFnHB(nullptr), nullptr);
    EXPECT_EQ(LoadJpgImageFnHB((dir / "missing.jpg").c_str()), nullptr);
    EXPECT_EQ(LoadJpgImageFnHB(path("colour.pnm").c_str()), nullptr);
}

}  // namespace
}  // namespace imaging::jpeg
