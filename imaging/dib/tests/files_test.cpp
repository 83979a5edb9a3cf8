// BMP files of packed DIBs and bitmaps, read back by ImageMagick, and the
// module's error box.
#include "imaging/dib.h"

#include "common/yvlib.h"
#include "pictures.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace imaging::dib::testing {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;

bool haveImageMagick()
{
    return std::system("identify -version >/dev/null 2>&1") == 0;
}
constexpr const char* kNoImageMagick = "identify is missing: install the Debian package imagemagick (scripts/deps)";

// Pixels as ImageMagick reads the file: width, height, then red, green,
// blue of each pixel, top row first (a plain PPM).
struct Pixels {
    int width = 0, height = 0;
    std::vector<int> rgb;
};

// Runs convert through a pipe and parses its text output. A pipe that does not open, or output of
// another form, gives an empty result, which the callers notice when they compare width and
// height.
Pixels imageMagickPixels(const fs::path& file)
{
    const std::string command = "convert '" + file.string() + "' -depth 8 -compress none ppm:- 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    std::istringstream in(out);
    std::string magic;
    int most = 0;
    Pixels p;
    in >> magic >> p.width >> p.height >> most;
    // Uncompressed output is the text form P3, and a depth of 8 bits makes 255 its highest value;
    // with no output at all magic stays empty and is refused here too.
    if (magic != "P3" || most != 255) return {};
    for (int v; in >> v;) p.rgb.push_back(v);
    return p;
}

// The same pixels as the device-context layer shows the bitmap.
Pixels sourcePixels(gdi::HBITMAP bitmap)
{
    gdi::BitmapDesc d;
    gdi::getBitmap(bitmap, &d);
    Pixels p{d.width, d.height, {}};
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP old = gdi::selectObject(dc, bitmap);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const gdi::COLORREF c = gdi::getPixel(dc, x, y);
            p.rgb.insert(p.rgb.end(), {gdi::redOf(c), gdi::greenOf(c), gdi::blueOf(c)});
        }
    // The bitmap is taken out of the context before the context is deleted, so that its owner can
    // still select or delete it.
    gdi::selectObject(dc, old);
    gdi::deleteDC(dc);
    return p;
}

// 37 dots need 5 bytes, padded to 6 in the layer's 16-bit rows and to 8 in a DIB's 32-bit rows, so
// a padding mistake would shift the rows. In row 0 dots 0 and 3 are black (0, and 9 % 7 = 2), dots
// 1 and 2 are not (3 and 6).
OwnedBitmap monoPattern()
{
    MonoRows rows(37, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 37; ++x)
            if ((x * 3 + y * 5) % 7 < 3) rows.black(x, y);
    return rows.bitmap();
}

// No colour part wraps: the highest are 28 * 8 = 224, 6 * 36 = 216 and (28 + 6) * 7 = 238. A row
// of 29 pixels takes 87 bytes, so a 24-bit DIB pads each row by one byte.
OwnedBitmap colourGradient()
{
    OwnedBitmap b(gdi::createCompatibleBitmap(gdi::getScreenDC(), 29, 7));
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP old = gdi::selectObject(dc, b.get());
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 29; ++x)
            gdi::setPixel(dc, x, y, gdi::rgb(std::uint8_t(x * 8), std::uint8_t(y * 36), std::uint8_t((x + y) * 7)));
    gdi::selectObject(dc, old);
    gdi::deleteDC(dc);
    return b;
}

// A DIB section of 4 or 8 bits whose pixel x, y holds entry (x + 3y) of a
// table of its own colours.
OwnedBitmap palettedSection(unsigned bits)
{
    gdi::BitmapInfo info;
    info.header.width = 13;
    info.header.height = 6;
    info.header.bitCount = std::uint16_t(bits);
    const unsigned entries = 1u << bits;
    // The first byte alone tells the entries apart: 37 is odd, so i * 37 modulo 256 repeats no
    // value within 256 entries. Drawing by colour below therefore has one exact match in the
    // table.
    for (unsigned i = 0; i < entries; ++i)
        info.colors.push_back({std::uint8_t(i * 37), std::uint8_t(255 - i * 11), std::uint8_t(i * 5), 0});
    void* rows = nullptr;
    OwnedBitmap b(gdi::createDIBSection(nullptr, info, gdi::DIB_RGB_COLORS, &rows));
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP old = gdi::selectObject(dc, b.get());
    // x + 3y runs up to 12 + 15 = 27: the 4-bit table wraps at 16, the 8-bit table is used up to
    // entry 27.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 13; ++x) gdi::setPixel(dc, x, y, gdi::toColorRef(info.colors[(x + 3 * y) % entries]));
    gdi::selectObject(dc, old);
    gdi::deleteDC(dc);
    return b;
}

// make is called inside the test, not when the table is built, so the graphics calls wait until
// the case runs. fileBits is the bit count expected in the saved header.
struct SourceCase {
    const char* name;
    std::function<OwnedBitmap()> make;
    unsigned fileBits;
};
WMS_CASE_PRINTS_NAME(SourceCase)

const SourceCase kSources[] = {
    {"one_bit_pattern", monoPattern, 1},
    {"colour_gradient", colourGradient, 24},
    {"four_bit_section", [] { return palettedSection(4); }, 4},
    {"eight_bit_section", [] { return palettedSection(8); }, 8},
};

class SavedBitmaps : public ::testing::TestWithParam<SourceCase> {};

// The file is checked in two ways: byte by byte against the packed DIB made from the same bitmap,
// then pixel by pixel as another program reads it, which also catches a mistake that both module
// functions share.
TEST_P(SavedBitmaps, ReadBackByImageMagick)
{
    ASSERT_TRUE(haveImageMagick()) << kNoImageMagick;
    TempDir dir;
    const OwnedBitmap source = GetParam().make();
    ASSERT_TRUE(source);
    const std::string path = (dir / "label.bmp").string();
    ASSERT_EQ(SaveBitmapFileFnB(source.get(), platform::text::cp932(path).c_str(), nullptr), 1);

    // The file header, then the packed DIB as BitmapToDIB makes it.
    const std::string file = platform::testing::readFile(path);
    platform::HGLOBAL dib = BitmapToDIB(source.get(), nullptr);
    ASSERT_NE(dib, nullptr);
    const auto* block = static_cast<const char*>(platform::globalLock(dib));
    ASSERT_EQ(file.size(), 14 + platform::globalSize(dib));
    EXPECT_EQ(file.substr(14), std::string(block, platform::globalSize(dib)));
    // Reads a little-endian number. Each char goes through uint8_t first, since a signed char of
    // 0x80 or more would spread its sign over the upper bytes.
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(file[at])) | std::uint32_t(std::uint8_t(file[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(file[at + 2])) << 16 | std::uint32_t(std::uint8_t(file[at + 3])) << 24;
    };
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), file.size());
    EXPECT_EQ(u32(6), 0u);
    // The pixels start after both headers and the colour table: 14 + 40 + 8 = 62 for one bit, with
    // two 4-byte entries, and 54 where there is no table.
    EXPECT_EQ(u32(10), 14u + 40u + PaletteSize(block));
    EXPECT_EQ(std::uint8_t(file[14 + 14]), GetParam().fileBits);
    platform::globalUnlock(dib);
    platform::globalFree(dib);

    const Pixels read = imageMagickPixels(path);
    const Pixels expected = sourcePixels(source.get());
    EXPECT_EQ(read.width, expected.width);
    EXPECT_EQ(read.height, expected.height);
    EXPECT_EQ(read.rgb, expected.rgb);
}

INSTANTIATE_TEST_SUITE_P(Files, SavedBitmaps, ::testing::ValuesIn(kSources), platform::testing::CaseName());

// A packed DIB behind the 12-byte core header: 1 bit, a table of two
// 3-byte entries (red, blue), rows bottom-up padded to 4 bytes.
TEST(Files, CoreHeaderDibReadBackByImageMagick)
{
    ASSERT_TRUE(haveImageMagick()) << kNoImageMagick;
    const std::uint8_t core[] = {12,   0, 0,   0,   8, 0, 2, 0, 1, 0, 1, 0,  // size, 8 x 2, planes, bits
                                 0,    0, 255, 255, 0, 0,                    // entry 0 red, entry 1 blue
                                 0x0F, 0, 0,   0,                            // bottom row: 4 red, 4 blue
                                 0xF0, 0, 0,   0};                           // top row: 4 blue, 4 red
    platform::HGLOBAL dib = platform::globalAlloc(platform::kGlobalMoveable, sizeof core);
    std::memcpy(platform::globalLock(dib), core, sizeof core);
    platform::globalUnlock(dib);
    TempDir dir;
    const std::string path = (dir / "core.bmp").string();
    ASSERT_EQ(SaveDibFileFnB(path.c_str(), dib), 1);
    platform::globalFree(dib);
    const std::string file = platform::testing::readFile(path);
    // The offset, 32, fits in the low byte of its field, so reading one byte is enough; the table
    // counts 6 because its two entries have 3 bytes each.
    EXPECT_EQ(std::uint8_t(file[10]), 14 + 12 + 6);
    const Pixels read = imageMagickPixels(path);
    ASSERT_EQ(read.width, 8);
    ASSERT_EQ(read.height, 2);
    const std::vector<int> red = {255, 0, 0}, blue = {0, 0, 255};
    for (int x = 0; x < 8; ++x) {
        // The top row comes first here although it is stored last: 0xF0 sets its first four dots,
        // which are entry 1, blue. The second row begins at value 24, after 8 pixels of 3 values.
        EXPECT_EQ(std::vector<int>(read.rgb.begin() + x * 3, read.rgb.begin() + x * 3 + 3), x < 4 ? blue : red) << x;
        EXPECT_EQ(std::vector<int>(read.rgb.begin() + 24 + x * 3, read.rgb.begin() + 24 + x * 3 + 3),
                  x < 4 ? red : blue)
            << x;
    }
}

TEST(Files, AnExistingFileIsReplaced)
{
    TempDir dir;
    // 5000 bytes are far more than the new file's 70 (two rows of 4 bytes after headers and
    // table), so an old tail left in place would show in the size.
    platform::testing::writeFile(dir / "old.bmp", std::string(5000, 'x'));
    const OwnedBitmap b = monoBitmap(16, 2);
    ASSERT_EQ(SaveBitmapFileFnB(b.get(), (dir / "old.bmp").c_str(), nullptr), 1);
    EXPECT_EQ(fs::file_size(dir / "old.bmp"), 14u + 40u + 8u + 8u);
}

TEST(Files, FailuresGiveZero)
{
    TempDir dir;
    const OwnedBitmap b = monoBitmap(16, 2);
    platform::HGLOBAL dib = BitmapToDIB(b.get(), nullptr);
    EXPECT_EQ(SaveDibFileFnB((dir / "a.bmp").c_str(), nullptr), 0);
    EXPECT_EQ(SaveDibFileFnB(nullptr, dib), 0);
    EXPECT_EQ(SaveDibFileFnB((dir / "missing" / "a.bmp").c_str(), dib), 0);
    EXPECT_EQ(SaveBitmapFileFnB(nullptr, (dir / "b.bmp").c_str(), nullptr), 0);
    EXPECT_FALSE(fs::exists(dir / "b.bmp"));
    platform::globalFree(dib);
    // A block too short to hold a header describes nothing.
    platform::HGLOBAL stub = platform::globalAlloc(platform::kGlobalZeroInit, 3);
    EXPECT_EQ(SaveDibFileFnB((dir / "c.bmp").c_str(), stub), 0);
    platform::globalFree(stub);
}

// Without a path the files are numbered in the process's private temporary
// folder, from 0000 on.
TEST(Files, NamelessBitmapsGoToThePrivateTemporaryFolder)
{
    const OwnedBitmap b = monoBitmap(8, 8, {{1, 1}});
    const fs::path folder = platform::text::utf8(GetTempPathFnPUB());
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(SaveBitmapFileFnB(b.get(), nullptr, nullptr), 1);
    ASSERT_EQ(SaveBitmapFileFnB(b.get(), nullptr, nullptr), 1);
    EXPECT_TRUE(fs::is_regular_file(folder / "Bmp0000.bmp"));
    EXPECT_TRUE(fs::is_regular_file(folder / "Bmp0001.bmp"));
    EXPECT_EQ(platform::testing::readFile(folder / "Bmp0000.bmp"), platform::testing::readFile(folder / "Bmp0001.bmp"));
    // The folder is for its owner alone: mode 0700 passes, 0750 does not.
    EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// The list runs from 0 to 27; the numbers just outside it on both sides share one general text.
struct ErrorCase {
    const char* name;
    int error;
    const char* text;
};
WMS_CASE_PRINTS_NAME(ErrorCase)

const ErrorCase kErrors[] = {
    {"first", 0, "ビットマップの形式が正しくありません。"},
    {"palette", 5, "パレットを作成できません。"},
    {"last_of_the_list", 27, "パレットを実現できません。"},
    {"past_the_list", 28, "ビットマップの処理中に不明なエラーが発生しました。"},
    {"negative", -1, "ビットマップの処理中に不明なエラーが発生しました。"},
};

class ErrorBoxes : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorBoxes, TextByNumberWithoutTitle)
{
    platform::ui::ScriptedResponder answers;
    answers.then(platform::ui::Button::Ok);
    ShowDibErrorFnV(GetParam().error);
    // Calling front() on an empty list is undefined, so a wrong count must stop the test here.
    ASSERT_EQ(answers.shown().size(), 1u);
    const platform::ui::MessageRequest& box = answers.shown().front();
    EXPECT_EQ(box.text, GetParam().text);
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.icon, platform::ui::Icon::Critical);
    EXPECT_EQ(box.buttons, platform::ui::Buttons::Ok);
}

TEST_P(ErrorBoxes, TextByNumberAsAResultWithoutABox)
{
    // No answer is queued, as errorText must not ask for one; the responder is there to record a
    // box that should not come.
    platform::ui::ScriptedResponder answers;
    EXPECT_EQ(errorText(GetParam().error), GetParam().text);
    EXPECT_TRUE(answers.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ErrorBoxes, ::testing::ValuesIn(kErrors), platform::testing::CaseName());

}  // namespace
}  // namespace imaging::dib::testing
