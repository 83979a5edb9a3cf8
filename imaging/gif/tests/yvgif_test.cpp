// The exported functions: packed DIB and BMP layouts, sizes and failures.
#include "imaging/yvgif.h"

#include "imaging/testing/images.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using imaging::testing::fixture;
using imaging::testing::maxDifference;
using imaging::testing::readBmp32;
using imaging::testing::readPackedDib24;
using imaging::testing::readPnm;
using platform::testing::TempDir;

// Returns the string by value, so in a call such as path("depth4.gif").c_str() the pointer holds
// until the end of that full expression. Keep the string in a variable if the pointer must outlive
// the call.
std::string path(const char* name)
{
    return fixture("gif", name).string();
}

struct DibCase {
    const char* name;
    const char* file;
    std::size_t blockSize;  // 40 + height x row length
};
WMS_CASE_PRINTS_NAME(DibCase)

const DibCase kDibs[] = {
    {"rows_padded_to_12", "size3x2.gif", 40 + 2 * 12},  // 9 bytes of pixels, 3 of padding
    {"rows_of_12_unpadded", "size4x2.gif", 40 + 2 * 12}, {"odd_width_13", "depth3.gif", 40 + 7 * 40},  // 39 + 1
    {"interlaced", "interlaced10.gif", 40 + 10 * 36},                                                  // 33 + 3
    {"animation", "animated.gif", 40 + 9 * 36},
};

class PackedDibs : public ::testing::TestWithParam<DibCase> {};

// readPackedDib24 turns the bottom-up rows round and throws on a wrong header or padding byte, so
// a block stored top row first shows up as a pixel difference from the PPM.
TEST_P(PackedDibs, HoldTheImageBottomUp)
{
    platform::HGLOBAL block = LoadGifImageMemFnHB(path(GetParam().file).c_str());
    // Stops the test here, as the size and pixel checks below need a block.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(platform::globalSize(block), GetParam().blockSize);
    // Swaps the last three characters for the reference picture's extension: "depth3.gif" is
    // compared with "depth3.ppm". Entries in kDibs therefore need a three-letter extension.
    const std::string expected =
        std::string(GetParam().file).replace(std::string(GetParam().file).size() - 3, 3, "ppm");
    EXPECT_EQ(maxDifference(readPackedDib24(block), readPnm(fixture("gif", expected))), 0);
    EXPECT_EQ(platform::globalFree(block), nullptr);
}

INSTANTIATE_TEST_SUITE_P(YvGif, PackedDibs, ::testing::ValuesIn(kDibs), platform::testing::CaseName{});

TEST(LoadGifImageMemFnHB, GivesNullForWhatIsNoImage)
{
    TempDir dir;
    // 40 bytes keep the signature and the screen descriptor (13 bytes together), so the refusal
    // has to come from what follows them.
    platform::testing::writeFile(dir / "cut.gif",
                                 platform::testing::readFile(fixture("gif", "depth4.gif")).substr(0, 40));
    EXPECT_EQ(LoadGifImageMemFnHB(nullptr), nullptr);
    EXPECT_EQ(LoadGifImageMemFnHB((dir / "missing.gif").c_str()), nullptr);
    EXPECT_EQ(LoadGifImageMemFnHB(path("depth4.ppm").c_str()), nullptr);
    EXPECT_EQ(LoadGifImageMemFnHB((dir / "cut.gif").c_str()), nullptr);
    // A directory exists under its path but holds no bytes to decode.
    EXPECT_EQ(LoadGifImageMemFnHB(dir.path().c_str()), nullptr);
}

TEST(GetGifImageSizeFnSW, GivesTheLogicalScreen)
{
    std::int16_t width = 0, height = 0;
    // The image inside is 4 x 3; the screen is what counts.
    EXPECT_EQ(GetGifImageSizeFnSW(path("small_frame.gif").c_str(), &width, &height), 0);
    // Taking the frame's own size would give 4 and 3 here.
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 8);
}

// The file is 13 bytes long: 6 of signature and 7 of screen descriptor. The explicit length in the
// string's constructor matters, since without it the text would end at the first zero byte, after
// 9.
TEST(GetGifImageSizeFnSW, ReadsNothingBeyondTheScreenDescriptor)
{
    TempDir dir;
    // 40000 x 2 is over the signed 16-bit range: it comes out as 40000 - 65536.
    platform::testing::writeFile(dir / "head.gif", std::string("GIF89a\x40\x9c\x02\x00\x00\x00\x00", 13));
    std::int16_t width = 0, height = 0;
    EXPECT_EQ(GetGifImageSizeFnSW((dir / "head.gif").c_str(), &width, &height), 0);
    // The bytes 40 9C, low byte first, are 0x9C40 = 40000, which becomes -25536 in the signed
    // output.
    EXPECT_EQ(width, 40000 - 65536);
    EXPECT_EQ(height, 2);
}

TEST(GetGifImageSizeFnSW, LeavesTheOutputsOnFailure)
{
    TempDir dir;
    // Seven bytes: a good signature, then a screen descriptor cut after its first byte.
    platform::testing::writeFile(dir / "short.gif", "GIF89a\x05");
    // Neither value is 0 or -1, so an output that was cleared or overwritten on a failing path is
    // noticed at the end.
    std::int16_t width = 7, height = 9;
    EXPECT_EQ(GetGifImageSizeFnSW(nullptr, &width, &height), -1);
    EXPECT_EQ(GetGifImageSizeFnSW((dir / "missing.gif").c_str(), &width, &height), -1);
    EXPECT_EQ(GetGifImageSizeFnSW(path("depth4.ppm").c_str(), &width, &height), -1);
    EXPECT_EQ(GetGifImageSizeFnSW((dir / "short.gif").c_str(), &width, &height), -1);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
}

TEST(ConvertGIF2BMP, WritesA32BitBmp)
{
    TempDir dir;
    const std::string bmp = (dir / "out.bmp").string();
    ASSERT_EQ(ConvertGIF2BMP(path("size2x2.gif").c_str(), bmp.c_str()), 0);
    // 58 is 14 bytes of file header, 40 of information header and 4 zero bytes; 16 is 2 x 2 pixels
    // of 4 bytes.
    EXPECT_EQ(std::filesystem::file_size(bmp), 58u + 16u);
    EXPECT_EQ(maxDifference(readBmp32(bmp), readPnm(fixture("gif", "size2x2.ppm"))), 0);

    // An existing file is replaced.
    ASSERT_EQ(ConvertGIF2BMP(path("transparent.gif").c_str(), bmp.c_str()), 0);
    // readBmp32 compares the file's length with its header, so bytes left over from the first
    // picture would make it throw.
    EXPECT_EQ(maxDifference(readBmp32(bmp), readPnm(fixture("gif", "transparent.ppm"))), 0);
}

TEST(ConvertGIF2BMP, WritesNoFileOnFailure)
{
    TempDir dir;
    const std::string bmp = (dir / "out.bmp").string();
    EXPECT_EQ(ConvertGIF2BMP((dir / "missing.gif").c_str(), bmp.c_str()), -1);
    EXPECT_EQ(ConvertGIF2BMP(path("depth4.ppm").c_str(), bmp.c_str()), -1);
    // Checked before the calls below, while both failures so far come from the input and the
    // output path is a usable one.
    EXPECT_FALSE(std::filesystem::exists(bmp));
    // Here the input is a GIF and the output's folder "no" does not exist, so the failure is that
    // of the writing.
    EXPECT_EQ(ConvertGIF2BMP(path("depth4.gif").c_str(), (dir / "no" / "folder.bmp").c_str()), -1);
    EXPECT_EQ(ConvertGIF2BMP(path("depth4.gif").c_str(), nullptr), -1);
}

}  // namespace

namespace {

// The bitmap holds the same pixels as the packed DIB, which the table of
// cases above checks against ImageMagick's decoding.
TEST(LoadGifImageFnHB, GivesAScreenBitmapOfTheImage)
{
    namespace gdi = platform::gdi;
    gdi::HBITMAP bitmap = LoadGifImageFnHB(path("depth3.gif").c_str());
    ASSERT_NE(bitmap, nullptr);
    const auto expected = readPnm(fixture("gif", "depth3.ppm"));
    const auto got = imaging::testing::readScreenBitmap(bitmap);  // refuses any depth but 32 bits
    // Compared ahead of the pixels because maxDifference throws when the sizes differ.
    EXPECT_EQ(int(got.width), int(expected.width));
    EXPECT_EQ(int(got.height), int(expected.height));
    EXPECT_EQ(imaging::testing::maxDifference(got, expected), 0);
    // The bitmap belongs to the caller. readScreenBitmap has already selected it out of its device
    // context, so it can be deleted.
    gdi::deleteObject(bitmap);
}

TEST(LoadGifImageFnHB, GivesNullForWhatIsNoImage)
{
    TempDir dir;
    EXPECT_EQ(LoadGifImageFnHB(nullptr), nullptr);
    EXPECT_EQ(LoadGifImageFnHB((dir / "missing.gif").c_str()), nullptr);
    EXPECT_EQ(LoadGifImageFnHB(path("depth4.ppm").c_str()), nullptr);
}

}  // namespace
