// Scaling BMP files: pixels at every depth, the headers written, and the
// codes of files that cannot be scaled.
#include "bmp_files.h"
#include "draw/bitmap.h"
#include "imaging/testing/images.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

namespace {

using bitmap_test::Picture;
using platform::testing::TempDir;

// Reads the result without the loaders under test elsewhere. The colour table is not applied, so
// at 8 bits and below the pixels are table indexes, to be compared with the indexes that went in.
Picture readBmp(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> f = bitmap_test::readBytes(path);
    // The gtest ASSERT macros need a function returning void, so this check records a failure and
    // carries on.
    EXPECT_GE(f.size(), 54u);
    // Width and height are 32-bit little-endian fields at bytes 18 and 22. For the depth the low
    // byte is enough, as no depth here exceeds 32.
    const int width = int(bitmap_test::le32(&f[18])), height = int(bitmap_test::le32(&f[22]));
    const int bits = f[28];
    return bitmap_test::fromDibRows(f.data() + bitmap_test::le32(&f[10]), width, height, bits);
}

// Writes the picture, scales the file and reads the copy back. The returned picture is built
// before the local folder object is destroyed, so the file is still there when it is read.
Picture scaled(const Picture& source, double factor, std::uint16_t* code = nullptr)
{
    TempDir dir;
    bitmap_test::writeBytes(dir / "in.bmp", bitmap_test::bmpFile(source));
    const std::uint16_t c = StrentchBitmapFnUW((dir / "in.bmp").c_str(), (dir / "out.bmp").c_str(), factor);
    if (code) *code = c;
    EXPECT_EQ(c, 0);
    return readBmp(dir / "out.bmp");
}

struct DepthCase {
    const char* name;
    int bits;
    // Keeps the generated values within the depth, so they can be stored and read back unchanged.
    std::uint32_t mask;
};
WMS_CASE_PRINTS_NAME(DepthCase)

const DepthCase kDepths[] = {
    {"bits1", 1, 0x1}, {"bits4", 4, 0xF}, {"bits8", 8, 0xFF}, {"bits24", 24, 0xFFFFFF}, {"bits32", 32, 0xFFFFFFFF}};

class StretchDepths : public ::testing::TestWithParam<DepthCase> {};

// Factor 2 on 3 x 2: each pixel fills a 2 x 2 block of the 6 x 4 copy.
TEST_P(StretchDepths, DoubleFillsBlocks)
{
    const int bits = GetParam().bits;
    Picture p{3, 2, bits, {}, {}};
    // The multiplier spreads values over all four bytes, so neighbouring pixels differ at every
    // depth. At 4 bits the six pixels are 1, 8, 15, 6, 13 and 4; at 32 bits the top byte has to
    // survive as well.
    for (std::uint32_t i = 0; i < 6; ++i) p.pixels.push_back((i * 0x2F1D0B07u + 1) & GetParam().mask);
    // Depths up to 8 bits need a table, for example 16 entries at 4 bits. Its colours may all be
    // zero because indexes are compared.
    if (bits <= 8) p.colors.assign(std::size_t(1) << bits, {});
    const Picture out = scaled(p, 2);
    ASSERT_EQ(out.width, 6);
    ASSERT_EQ(out.height, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(out.at(x, y), p.at(x / 2, y / 2)) << x << "," << y;
}

// Factor 0.5 keeps every second row and column, the first of each pair
// as the rows lie in the file (bottom row first).
TEST_P(StretchDepths, HalfKeepsEverySecondPixel)
{
    const int bits = GetParam().bits;
    Picture p{4, 4, bits, {}, {}};
    for (std::uint32_t i = 0; i < 16; ++i) p.pixels.push_back((i * 0x01030507u + 3) & GetParam().mask);
    if (bits <= 8) p.colors.assign(std::size_t(1) << bits, {});
    const Picture out = scaled(p, 0.5);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 2);
    // File rows 0 and 2 are picture rows 3 and 1.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(out.at(x, y), p.at(2 * x, 2 * y + 1)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(StrentchBitmapFnUW, StretchDepths, ::testing::ValuesIn(kDepths),
                         platform::testing::CaseName{});

TEST(StrentchBitmapFnUW, DoublesLikeImageMagick)
{
    // Both fixtures are read as RGB bytes and packed as 0xRRGGBB, the form in which a Picture
    // holds true colour.
    const imaging::testing::RgbImage in = imaging::testing::readPnm(bitmap_test::fixture("colours5x3.ppm"));
    const imaging::testing::RgbImage x2 = imaging::testing::readPnm(bitmap_test::fixture("colours5x3_x2.ppm"));
    Picture p{5, 3, 24, {}, {}};
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 5; ++x)
            p.pixels.push_back((std::uint32_t(in.at(x, y)[0]) << 16) | (in.at(x, y)[1] << 8) | in.at(x, y)[2]);
    const Picture out = scaled(p, 2);
    ASSERT_EQ(out.width, int(x2.width));
    ASSERT_EQ(out.height, int(x2.height));
    for (std::uint32_t y = 0; y < x2.height; ++y)
        for (std::uint32_t x = 0; x < x2.width; ++x)
            EXPECT_EQ(out.at(int(x), int(y)),
                      (std::uint32_t(x2.at(x, y)[0]) << 16) | (x2.at(x, y)[1] << 8) | x2.at(x, y)[2]);
}

TEST(StrentchBitmapFnUW, WritesTheHeaders)
{
    TempDir dir;
    // Seven colours instead of the 256 that 8 bits allow, so the test notices a writer that
    // assumes a full table. The pixels would then not start at byte 82.
    Picture p{3, 2, 8, {1, 2, 3, 4, 5, 6}, std::vector<platform::gdi::RgbQuad>(7, {9, 8, 7, 0})};
    bitmap_test::writeBytes(dir / "in.bmp", bitmap_test::bmpFile(p));
    // The fraction of a size is dropped: 3 x 3.5 = 10.5 gives 10, and 2 x 3.5 gives 7.
    ASSERT_EQ(StrentchBitmapFnUW((dir / "in.bmp").c_str(), (dir / "out.bmp").c_str(), 3.5), 0);
    const std::vector<std::uint8_t> f = bitmap_test::readBytes(dir / "out.bmp");
    // 10 x 7 at 8 bits: rows of 12 bytes; pixels behind 54 + 7 x 4 bytes.
    EXPECT_EQ(bitmap_test::le32(&f[18]), 10u);
    EXPECT_EQ(bitmap_test::le32(&f[22]), 7u);
    // The image size counts the padding: 7 rows of 12 bytes, not of 10.
    EXPECT_EQ(bitmap_test::le32(&f[34]), 84u);
    EXPECT_EQ(bitmap_test::le32(&f[10]), 82u);
    EXPECT_EQ(bitmap_test::le32(&f[2]), 82u + 84u);
    EXPECT_EQ(f.size(), 82u + 84u);
    // Byte 54 is the first one after both headers, the blue of entry 0.
    EXPECT_EQ(f[54], 9);  // the colour table is kept
}

struct FailureCase {
    const char* name;
    std::vector<std::uint8_t> (*file)();
    // The loaders' codes 40005 and 40006 keep their meaning here, but a file that ends too early
    // gives 40015.
    std::uint16_t code;
};
WMS_CASE_PRINTS_NAME(FailureCase)

std::vector<std::uint8_t> good()
{
    return bitmap_test::bmpFile(Picture{2, 2, 24, {1, 2, 3, 4}, {}});
}

const FailureCase kFailures[] = {
    {"short_file_header",
     [] {
         // Four bytes cannot fill the 14-byte file header, so the length fails although the file
         // begins with BM.
         return std::vector<std::uint8_t>{'B', 'M', 1, 2};
     },
     40015},
    {"not_bm",
     [] {
         auto f = good();
         f[0] = 'P';
         return f;
     },
     40005},
    {"core_header",
     [] {
         return bitmap_test::bmpFile(Picture{2, 2, 24, {1, 2, 3, 4}, {}}, {12, 0, {}, false});
     },
     40005},
    {"compressed",
     [] {
         return bitmap_test::bmpFile(Picture{2, 2, 8, {1, 2, 3, 4}, {}}, {40, 1, {}, false});
     },
     40006},
    {"pixel_offset_past_the_end",
     [] {
         auto f = good();
         // Byte 13 is the top byte of the pixel offset, which goes from 54 to 0x7F000036, far
         // behind the end of the file.
         f[13] = 0x7F;
         return f;
     },
     40015},
    {"pixels_cut_short",
     [] {
         auto f = good();
         // The loader answers the same damage with 40005; here it is 40015.
         f.resize(f.size() - 3);
         return f;
     },
     40015},
    {"negative_width",
     [] {
         auto f = good();
         // With its top byte set to 0xFF the width 2 becomes 0xFF000002, which is -16777214 as a
         // signed number.
         f[21] = 0xFF;
         return f;
     },
     40005},
};

class StretchFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StretchFailures, GiveTheirCodeAndNoFile)
{
    TempDir dir;
    bitmap_test::writeBytes(dir / "in.bmp", GetParam().file());
    EXPECT_EQ(StrentchBitmapFnUW((dir / "in.bmp").c_str(), (dir / "out.bmp").c_str(), 2), GetParam().code);
    // A refused input must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
}

INSTANTIATE_TEST_SUITE_P(StrentchBitmapFnUW, StretchFailures, ::testing::ValuesIn(kFailures),
                         platform::testing::CaseName{});

TEST(StrentchBitmapFnUW, MissingFilesAndFolders)
{
    TempDir dir;
    bitmap_test::writeBytes(dir / "in.bmp", good());
    EXPECT_EQ(StrentchBitmapFnUW((dir / "none.bmp").c_str(), (dir / "out.bmp").c_str(), 2), 40004);
    // The input is good, but the output's folder does not exist, so the code is the one for a file
    // that cannot be created.
    EXPECT_EQ(StrentchBitmapFnUW((dir / "in.bmp").c_str(), (dir / "no" / "out.bmp").c_str(), 2), 40047);
    // A factor asking for gigabytes is memory that cannot be had.
    EXPECT_EQ(StrentchBitmapFnUW((dir / "in.bmp").c_str(), (dir / "out.bmp").c_str(), 30000), 40003);
}

}  // namespace
