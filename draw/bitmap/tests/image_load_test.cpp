// Loading images: BMP at every depth with checked headers, GIF and JPEG
// through the readers, the colour and the black-and-white loaders.
#include "bmp_files.h"
#include "draw/bitmap.h"
#include "imaging/testing/images.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace gdi = platform::gdi;
using bitmap_test::Picture;
using platform::testing::TempDir;

// Entries are blue, green, red, reserved, in the order a BMP stores them. Index 0 is black and
// index 1 white, the order that lets one-bit pixels pass through the loaders without being
// inverted.
const std::vector<gdi::RgbQuad> kBlackWhite = {{0, 0, 0, 0}, {255, 255, 255, 0}};

// The folder is one of the fixture macros such as IMAGING_GIF_DATA. The string comes back by
// value, so a c_str() taken within a call's arguments stays valid until that full expression ends.
std::string imagingFixture(const char* folder, const char* name)
{
    return (std::filesystem::path(folder) / name).string();
}

// gtest builds a new fixture object for each test, so files and recorded message boxes do not
// carry over from one test to the next.
class Loading : public ::testing::Test {
protected:
    // Returns the path as a string because the loaders take C strings.
    std::string write(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        bitmap_test::writeBytes(dir / name, bytes);
        return (dir / name).string();
    }
    TempDir dir;
    // Stands in for the user during a test and records the boxes shown, so a failing load can be
    // counted instead of waiting for a click.
    platform::ui::ScriptedResponder boxes;
};

TEST_F(Loading, FileTypesByTheirFirstBytes)
{
    EXPECT_EQ(GetImageFileTypeFnSW(write("a.bmp", bitmap_test::bmpFile(Picture{1, 1, 24, {0}, {}})).c_str()), 1);
    EXPECT_EQ(GetImageFileTypeFnSW(imagingFixture(IMAGING_JPEG_DATA, "colour.jpg").c_str()), 2);
    EXPECT_EQ(GetImageFileTypeFnSW(imagingFixture(IMAGING_GIF_DATA, "depth4.gif").c_str()), 3);
    // Six bytes of a PNG give 0: the file can be read but its type is not known. That is a
    // different answer from -1 for a file that cannot be opened, and it brings up no box.
    EXPECT_EQ(GetImageFileTypeFnSW(write("a.png", {0x89, 'P', 'N', 'G', '\r', '\n'}).c_str()), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(GetImageFileTypeFnSW((dir / "missing.bmp").c_str()), -1);
    EXPECT_EQ(boxes.shown().size(), 1u);  // the common library's own box
}

// One BMP to write and the colours it must load as. The options give header size, compression,
// bit-field masks and whether rows are stored top first; an empty set means the defaults of
// bmpFile.
struct DepthCase {
    const char* name;
    Picture picture;
    bitmap_test::BmpOptions options;
    std::vector<std::uint32_t> colours;  // 0xRRGGBB, rows top first
};
WMS_CASE_PRINTS_NAME(DepthCase)

const std::vector<gdi::RgbQuad> kFour = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {10, 20, 30, 0}};

// Indexed cases hold table indexes in the picture and resolved colours in the last list. Index 3
// of kFour is blue 10, green 20, red 30, which reads as 0x1E140A. The widths of 3 make rows end
// inside a 4-byte unit, so a wrong stride shows up as shifted colours.
const DepthCase kDepths[] = {
    {"bits1", {3, 2, 1, {0, 1, 1, 1, 0, 0}, kBlackWhite}, {}, {0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0}},
    {"bits4", {3, 2, 4, {0, 1, 2, 3, 2, 1}, kFour}, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0x1E140A, 0x0000FF, 0x00FF00}},
    {"bits8", {3, 2, 8, {3, 2, 1, 0, 0, 0}, kFour}, {}, {0x1E140A, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF0000, 0xFF0000}},
    {"bits24", {3, 2, 24, {0x102030, 0x405060, 0x708090, 1, 2, 3}, {}}, {}, {0x102030, 0x405060, 0x708090, 1, 2, 3}},
    {"bits32", {2, 2, 32, {0x102030, 0x405060, 0xFFFFFF, 0}, {}}, {}, {0x102030, 0x405060, 0xFFFFFF, 0}},
    {"top_down_rows",
     {2, 2, 24, {0x102030, 0x405060, 0xFFFFFF, 0}, {}},
     {40, 0, {}, true},
     {0x102030, 0x405060, 0xFFFFFF, 0}},
    // 5-5-5 words: 31 becomes 255, 16 becomes 131.
    {"bits16", {2, 1, 16, {0x7C00, 0x4210}, {}}, {}, {0xFF0000, 0x838383}},
    // Bit fields 5-6-5.
    {"bits16_fields", {2, 1, 16, {0xF800, 0x07E0}, {}}, {40, 3, {0xF800, 0x07E0, 0x001F}, false}, {0xFF0000, 0x00FF00}},
};

// Takes the temporary folder and message boxes from Loading and adds the case as a parameter.
class Depths : public Loading, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(Depths, LoadAsColourBitmaps)
{
    const std::string path = write("in.bmp", bitmap_test::bmpFile(GetParam().picture, GetParam().options));
    gdi::HBITMAP bitmap = LoadImageFileFnHB(path.c_str(), 0);
    ASSERT_NE(bitmap, nullptr);
    const Picture got = bitmap_test::bitmapPixels(bitmap);
    EXPECT_EQ(got.width, GetParam().picture.width);
    // Comparing the whole vector also checks the number of pixels, so together with the width it
    // settles the height.
    EXPECT_EQ(got.pixels, GetParam().colours);
    gdi::BitmapDesc desc;
    gdi::getBitmap(bitmap, &desc);
    EXPECT_EQ(desc.bitsPixel, 32u);  // compatible with the screen
    // The loader hands the bitmap over to its caller, who must delete it.
    gdi::deleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(LoadImageFileFnHB, Depths, ::testing::ValuesIn(kDepths), platform::testing::CaseName{});

TEST_F(Loading, TurnsCounterClockwise)
{
    // 3 x 2, rows a b c / d e f.
    const Picture p{3, 2, 24, {1, 2, 3, 4, 5, 6}, {}};
    const std::string path = write("in.bmp", bitmap_test::bmpFile(p));
    // Indexed by the number of quarter turns. After one turn the right column c f becomes the top
    // row, giving rows 3 6 / 2 5 / 1 4; three turns give 4 1 / 5 2 / 6 3.
    const std::vector<std::uint32_t> expected[] = {
        {1, 2, 3, 4, 5, 6}, {3, 6, 2, 5, 1, 4}, {6, 5, 4, 3, 2, 1}, {4, 1, 5, 2, 6, 3}};
    for (std::uint16_t r = 0; r < 4; ++r) {
        gdi::HBITMAP bitmap = LoadImageFileFnHB(path.c_str(), r);
        ASSERT_NE(bitmap, nullptr);
        const Picture got = bitmap_test::bitmapPixels(bitmap);
        // An odd number of quarter turns swaps the sides, so 3 x 2 becomes 2 wide.
        EXPECT_EQ(got.width, r % 2 ? 2 : 3);
        EXPECT_EQ(got.pixels, expected[r]) << "rotation " << r;
        gdi::deleteObject(bitmap);
    }
}

TEST_F(Loading, GifAndJpegThroughTheReaders)
{
    gdi::HBITMAP gif = LoadImageFileFnHB(imagingFixture(IMAGING_GIF_DATA, "depth3.gif").c_str(), 0);
    ASSERT_NE(gif, nullptr);
    // The PPM holds the GIF's decoded colours, and GIF is lossless, so each pixel must match
    // exactly.
    const auto expected = imaging::testing::readPnm(imagingFixture(IMAGING_GIF_DATA, "depth3.ppm"));
    const Picture got = bitmap_test::bitmapPixels(gif);
    ASSERT_EQ(got.width, int(expected.width));
    for (std::uint32_t y = 0; y < expected.height; ++y)
        for (std::uint32_t x = 0; x < expected.width; ++x) {
            const std::uint8_t* c = expected.at(x, y);
            ASSERT_EQ(got.at(int(x), int(y)), (std::uint32_t(c[0]) << 16) | (c[1] << 8) | c[2]);
        }
    gdi::deleteObject(gif);

    // The JPEG fixture's reference is djpeg's decoding of it.
    gdi::HBITMAP jpeg = LoadImageFileFnHB(imagingFixture(IMAGING_JPEG_DATA, "colour.jpg").c_str(), 2);
    ASSERT_NE(jpeg, nullptr);
    const auto djpeg = imaging::testing::readPnm(imagingFixture(IMAGING_JPEG_DATA, "colour.pnm"));
    const Picture turned = bitmap_test::bitmapPixels(jpeg);
    ASSERT_EQ(turned.width, int(djpeg.width));
    int worst = 0;
    for (std::uint32_t y = 0; y < djpeg.height; ++y)
        for (std::uint32_t x = 0; x < djpeg.width; ++x) {
            // A half turn sends (x, y) to (width - 1 - x, height - 1 - y), so the reference's top
            // left pixel is looked up at the bottom right.
            const std::uint32_t v = turned.at(int(djpeg.width - 1 - x), int(djpeg.height - 1 - y));
            const std::uint8_t* c = djpeg.at(x, y);
            // The shifts 16, 8 and 0 pick red, green and blue, in the order the reference stores
            // its bytes. The largest difference of a single channel is kept.
            for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(int((v >> (16 - 8 * i)) & 0xFF) - c[i]));
        }
    // JPEG decoders may round differently, so one step per channel is allowed where the GIF had to
    // be exact.
    EXPECT_LE(worst, 1);
    gdi::deleteObject(jpeg);
}

struct BadCase {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // The bytes are built when the test runs.
    std::vector<std::uint8_t> (*file)();
    std::uint16_t code;
};
WMS_CASE_PRINTS_NAME(BadCase)

std::vector<std::uint8_t> small24()
{
    // The valid file that several cases damage in one place, so the expected code can be put down
    // to that change. In its header the width starts at byte 18, the height at 22, the depth at 28
    // and the colour count at 46, all little-endian.
    return bitmap_test::bmpFile(Picture{2, 2, 24, {1, 2, 3, 4}, {}});
}

const BadCase kBad[] = {
    {"core_header",
     [] {
         // A header size of 12 is the old OS/2 core header, whose width and height are 16-bit
         // fields; it is refused, not converted.
         return bitmap_test::bmpFile(Picture{2, 2, 24, {1, 2, 3, 4}, {}}, {12, 0, {}, false});
     },
     40005},
    {"v5_header",
     [] {
         return bitmap_test::bmpFile(Picture{2, 2, 24, {1, 2, 3, 4}, {}}, {124, 0, {}, false});
     },
     40005},
    {"run_length",
     [] {
         // Compression 1 is 8-bit run-length coding. The header itself is well formed, which is
         // why it has a code of its own, 40006.
         return bitmap_test::bmpFile(Picture{2, 2, 8, {1, 2, 3, 4}, kFour}, {40, 1, {}, false});
     },
     40006},
    {"pixels_cut_short",
     [] {
         auto f = small24();
         // One missing byte is enough for a refusal; the last row is not filled up.
         f.resize(f.size() - 1);
         return f;
     },
     40005},
    {"width_beyond_any_bitmap",
     [] {
         auto f = small24();
         // Byte 21 is the top byte of the width, so 2 becomes 0x40000002, or 1073741826. The
         // number is still positive, so a test for negative widths alone would let it through.
         f[21] = 0x40;
         return f;
     },
     40005},
    {"zero_height",
     [] {
         auto f = small24();
         // The height 2 lies wholly in its low byte, so clearing that byte makes it 0.
         f[22] = 0;
         return f;
     },
     40005},
    {"colour_count_beyond_the_file",
     [] {
         auto f = small24();
         // The colour count becomes 65535. At 4 bytes an entry the table would take 262140 bytes,
         // far more than the file has.
         f[46] = 0xFF;
         f[47] = 0xFF;
         return f;
     },
     40005},
    {"depth_7",
     [] {
         auto f = small24();
         f[28] = 7;
         return f;
     },
     40005},
    {"png",
     [] {
         return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
     },
     40005},
    {"only_a_few_bytes",
     [] {
         // The first two bytes are right, yet the code is 40004, the same as for a missing file,
         // and not the 40005 of a bad header.
         return std::vector<std::uint8_t>{'B', 'M', 0};
     },
     40004},
    {"gif_cut_short",
     [] { return std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0x80, 0, 0, 0}; }, 40176},
    {"gif_image_outside_its_screen",
     [] {
         // A 2 x 1 screen (black and white), then a 2 x 1 image at x = 1:
         // clear, 0, 1, end in 3-bit codes.
         std::vector<std::uint8_t> f = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 1, 0};
         // The screen's two-entry colour table: black, then white.
         f.insert(f.end(), {0, 0, 0, 255, 255, 255});
         // The image descriptor: left 1, top 0, width 2, height 1. The image covers columns 1 and
         // 2, while the screen has columns 0 and 1.
         f.insert(f.end(), {0x2C, 1, 0, 0, 0, 2, 0, 1, 0, 0});
         // Code size 2, then a block of two bytes. Read from the low bit up, 0x44 0x0A gives the
         // codes 4, 0, 1 and 5. The pixel data is therefore valid and the position is the one
         // thing wrong.
         f.insert(f.end(), {2, 2, 0x44, 0x0A, 0, 0x3B});
         return f;
     },
     40176},
    {"jpeg_without_image",
     [] { return std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xD9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }, 40175},
};

class Bad : public Loading, public ::testing::WithParamInterface<BadCase> {};

TEST_P(Bad, IsRefusedWithItsCode)
{
    // The neutral extension serves BMP, GIF, JPEG and PNG alike, since the type is told from the
    // contents.
    const std::string path = write("in.img", GetParam().file());
    // The last error outlives a call, so it is cleared first; otherwise a code left by an earlier
    // test could pass for this one's.
    draw::bitmap::setLastError(0);
    EXPECT_EQ(LoadImageFileFnHB(path.c_str(), 1), nullptr);
    EXPECT_EQ(draw::bitmap::frame().lastError, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(LoadImageFileFnHB, Bad, ::testing::ValuesIn(kBad), platform::testing::CaseName{});

TEST_F(Loading, MissingFileLeaves40004AfterTheBox)
{
    draw::bitmap::setLastError(0);
    EXPECT_EQ(LoadImageFileFnHB((dir / "none.bmp").c_str(), 0), nullptr);
    EXPECT_EQ(draw::bitmap::frame().lastError, 40004);
    EXPECT_EQ(LoadImageFnHB((dir / "none.bmp").c_str(), 0, 0, 0), nullptr);
    // Each of the two loaders shows one box for the file it cannot open.
    EXPECT_EQ(boxes.shown().size(), 2u);
}

// Black and white: the colour-table entry or pixel at the threshold.
struct MonoCase {
    const char* name;
    Picture picture;
    std::vector<std::uint32_t> expected;  // 0 black, 0xFFFFFF white
};
WMS_CASE_PRINTS_NAME(MonoCase)

constexpr std::uint32_t W = 0xFFFFFF;

// Table entries and direct pixels have different limits: a table grey turns white from 127, a
// pixel grey from 145. In the four-bit case pure red comes out black although one of its channels
// is 255, so the brightest channel alone does not decide.
const MonoCase kMono[] = {
    {"table_126_black_127_white", {2, 1, 8, {0, 1}, {{126, 126, 126, 0}, {127, 127, 127, 0}}}, {0, W}},
    {"pixel_144_black_145_white", {2, 1, 24, {0x909090, 0x919191}, {}}, {0, W}},
    {"pixel_32_bits", {2, 1, 32, {0x909090, 0x919191}, {}}, {0, W}},
    {"one_bit_black_white", {3, 1, 1, {0, 1, 0}, kBlackWhite}, {0, W, 0}},
    // With the table the other way round the bits are inverted so that
    // the picture looks the same.
    {"one_bit_white_black", {3, 1, 1, {1, 0, 1}, {{255, 255, 255, 0}, {0, 0, 0, 0}}}, {0, W, 0}},
    {"four_bits", {2, 1, 4, {0, 3}, kFour}, {0, 0}},
};

class Mono : public Loading, public ::testing::WithParamInterface<MonoCase> {};

TEST_P(Mono, ThresholdsGrey)
{
    const std::string path = write("in.bmp", bitmap_test::bmpFile(GetParam().picture));
    // After the path come quarter turns, mirror flags and the halftone choice. Here 0 means a
    // plain threshold; the halftone test uses 1 for 2 x 2 cells and 3 for 4 x 4 cells.
    gdi::HBITMAP bitmap = LoadImageFnHB(path.c_str(), 0, 0, 0);
    ASSERT_NE(bitmap, nullptr);
    gdi::BitmapDesc desc;
    gdi::getBitmap(bitmap, &desc);
    EXPECT_EQ(desc.bitsPixel, 1u);
    EXPECT_EQ(bitmap_test::bitmapPixels(bitmap).pixels, GetParam().expected);
    gdi::deleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(LoadImageFnHB, Mono, ::testing::ValuesIn(kMono), platform::testing::CaseName{});

// The cell pattern of a level as dots, rows top first (1 white).
std::vector<std::uint32_t> cell(std::uint16_t pattern, int n)
{
    std::vector<std::uint32_t> dots;
    // Bit 0 is the top left dot and bits run along each row. For 0xA5A5 with n = 4 the lowest
    // nibble 5 gives W 0 W 0 and the next, A, gives 0 W 0 W: a checkerboard.
    for (int i = 0; i < n * n; ++i) dots.push_back((pattern >> i) & 1 ? W : 0);
    return dots;
}

TEST_F(Loading, HalftoneCells)
{
    // 100 x 50 mid grey (128): level (128 x 16 + 128) / 255 = 8 of the 4 x 4
    // cell, pattern 0xA5A5, on a 400 x 200 bitmap.
    Picture p{100, 50, 24, std::vector<std::uint32_t>(5000, 0x808080), {}};
    const std::string path = write("grey.bmp", bitmap_test::bmpFile(p));
    gdi::HBITMAP bitmap = LoadImageFnHB(path.c_str(), 0, 0, 3);
    ASSERT_NE(bitmap, nullptr);
    const Picture got = bitmap_test::bitmapPixels(bitmap);
    ASSERT_EQ(got.width, 400);
    ASSERT_EQ(got.height, 200);
    const std::vector<std::uint32_t> pattern = cell(0xA5A5, 4);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) ASSERT_EQ(got.at(x, y), pattern[(y % 4) * 4 + x % 4]) << x << "," << y;
    gdi::deleteObject(bitmap);

    // 2 x 2 cells of the levels 0 to 4 from a grey ramp in an 8-bit table.
    Picture ramp{5, 1, 8, {0, 1, 2, 3, 4}, {}};
    for (int level = 0; level <= 4; ++level) {
        // The grey whose level is exactly this one: level x 255 / 4.
        const auto g = std::uint8_t(level * 255 / 4);
        // Entries are added in order of level, so the pixel with index i gets the grey of level i.
        ramp.colors.push_back({g, g, g, 0});
    }
    bitmap = LoadImageFnHB(write("ramp.bmp", bitmap_test::bmpFile(ramp)).c_str(), 0, 0, 1);
    ASSERT_NE(bitmap, nullptr);
    const Picture cells = bitmap_test::bitmapPixels(bitmap);
    ASSERT_EQ(cells.width, 10);
    // Each pattern has as many white dots as its level. 0x0005 sets bits 0 and 2, the left column;
    // 0x000B leaves just the bottom left dot black.
    const std::uint16_t patterns[] = {0x0000, 0x0001, 0x0005, 0x000B, 0x000F};
    for (int level = 0; level <= 4; ++level) {
        const std::vector<std::uint32_t> expected = cell(patterns[level], 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) EXPECT_EQ(cells.at(level * 2 + c, r), expected[r * 2 + c]) << level;
    }
    gdi::deleteObject(bitmap);
}

TEST_F(Loading, MonochromeTurnsAndMirrors)
{
    // 3 x 2: B W W / B B W.
    const Picture p{3, 2, 1, {0, 1, 1, 0, 0, 1}, kBlackWhite};
    const std::string path = write("in.bmp", bitmap_test::bmpFile(p));
    // The last case joins one counter-clockwise turn with both mirrors. Two mirrors make a half
    // turn, so the result equals three turns, the same dots as rotation 3.
    struct {
        std::uint8_t rotation;
        std::uint32_t flags;
        int width;
        std::vector<std::uint32_t> dots;
    } cases[] = {
        {1, 0, 2, {W, W, W, 0, 0, 0}},                      // counter-clockwise
        {3, 0, 2, {0, 0, 0, W, W, W}},                      // clockwise
        {2, 0, 3, {W, 0, 0, W, W, 0}},                      // half
        {0, kImageMirrorLeftRight, 3, {W, W, 0, W, 0, 0}},  // left-right
        {0, kImageMirrorTopBottom, 3, {0, 0, W, 0, W, W}},  // top-bottom
        {1, kImageMirrorLeftRight | kImageMirrorTopBottom, 2, {0, 0, 0, W, W, W}},
    };
    for (const auto& c : cases) {
        gdi::HBITMAP bitmap = LoadImageFnHB(path.c_str(), c.rotation, c.flags, 0);
        ASSERT_NE(bitmap, nullptr);
        const Picture got = bitmap_test::bitmapPixels(bitmap);
        EXPECT_EQ(got.width, c.width);
        // The rotation is a std::uint8_t, which a stream would print as a character, hence the
        // cast.
        EXPECT_EQ(got.pixels, c.dots) << int(c.rotation) << " " << c.flags;
        gdi::deleteObject(bitmap);
    }
}

TEST_F(Loading, MonochromeRefusesWhatIsNoBmp)
{
    draw::bitmap::setLastError(0);
    // The colour loader reads GIF files, but this one takes BMP alone and reports 40005, as for a
    // bad header.
    EXPECT_EQ(LoadImageFnHB(imagingFixture(IMAGING_GIF_DATA, "depth4.gif").c_str(), 0, 0, 0), nullptr);
    EXPECT_EQ(draw::bitmap::frame().lastError, 40005);
    draw::bitmap::setLastError(0);
    // A depth without a reader gives no bitmap and leaves the code.
    const std::string path = write("16.bmp", bitmap_test::bmpFile(Picture{1, 1, 16, {0}, {}}));
    // The colour loader does read 16-bit files. Here the null handle is the one sign of failure,
    // so callers must test the handle and not rely on the code.
    EXPECT_EQ(LoadImageFnHB(path.c_str(), 0, 0, 0), nullptr);
    EXPECT_EQ(draw::bitmap::frame().lastError, 0);
}

}  // namespace
