// Raster operations and block moves on the stored pixel values, the
// colour rules between monochrome and colour pictures, stretching, and the
// rules of compatible bitmaps and selection.
#include "canvas.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

using namespace gdi_test;

namespace {

// Source and destination rows of 1-bit pictures: every combination of a
// source bit and a destination bit, with black = 0 and white = 1.
constexpr const char* kSource = "##..";
// Read in columns, the two rows give the pairs (S,D) = (0,0), (0,1), (1,0), (1,1), so one four-dot
// blit yields a whole truth table. S&D gives 0, 0, 0, 1, hence ###. for SRCAND.
constexpr const char* kDest = "#.#.";

struct RopCase {
    const char* name;
    std::uint32_t rop;
    // Chooses the brush that supplies P; it changes the result only for operations that use the
    // pattern. With a white brush P is 1, so P|~S is white in all four columns.
    bool blackBrush;
    const char* expected;
};
WMS_CASE_PRINTS_NAME(RopCase)

// Expected rows from the truth tables, bit by bit (0 black, 1 white):
// SRCAND S&D, SRCPAINT S|D, SRCINVERT S^D, DSTINVERT ~D, SRCCOPY S,
// 0xF3022A P|~S.
const RopCase kRops[] = {
    {"srcand", SRCAND, false, "###."},
    {"srcpaint", SRCPAINT, false, "#..."},
    {"srcinvert", SRCINVERT, false, "#..#"},
    {"dstinvert", DSTINVERT, false, ".#.#"},
    {"srccopy", SRCCOPY, false, "##.."},
    {"notsrccopy", NOTSRCCOPY, false, "..##"},
    {"pattern_or_not_source_black_brush", PSNOTOR, true, "..##"},
    {"pattern_or_not_source_white_brush", PSNOTOR, false, "...."},
    {"blackness", BLACKNESS, false, "####"},
    {"whiteness", WHITENESS, false, "...."},
    {"patcopy_black", PATCOPY, true, "####"},
};

// Writes a row from column at onwards, # as black and any other character as white, up to the end
// of the string. Pixels outside the row keep what they had.
void paintRow(Canvas& c, const char* row, std::int32_t y = 0, std::int32_t at = 0)
{
    for (std::int32_t x = 0; row[x]; ++x) setPixel(c.dc, at + x, y, row[x] == '#' ? rgb(0, 0, 0) : rgb(255, 255, 255));
}

class Rops : public ::testing::TestWithParam<RopCase> {};

TEST_P(Rops, OneBitPictures)
{
    const RopCase& c = GetParam();
    Canvas src(4, 1), dst(4, 1);
    paintRow(src, kSource);
    paintRow(dst, kDest);
    selectObject(dst.dc, c.blackBrush ? stockBrush(BLACK_BRUSH) : stockBrush(WHITE_BRUSH));
    bitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, c.rop);
    EXPECT_EQ(dst.picture(), std::string(c.expected) + "\n");
}

TEST_P(Rops, AtEveryBitOffset)
{
    // The same operation where source and destination bytes do not line
    // up: a 4-dot move from x = 3 of the source to x = 9 of the target.
    const RopCase& c = GetParam();
    Canvas src(20, 1), dst(20, 1);
    paintRow(src, kSource, 0, 3);
    paintRow(dst, kDest, 0, 9);
    selectObject(dst.dc, c.blackBrush ? stockBrush(BLACK_BRUSH) : stockBrush(WHITE_BRUSH));
    // The source bits are 3 to 6 of byte 0 and the target bits 1 to 4 of byte 1, so the blit has
    // to shift them and spare the other bits of the target byte.
    bitBlt(dst.dc, 9, 0, 4, 1, src.dc, 3, 0, c.rop);
    // The 9 dots before the moved ones and the 7 after them must still be the white of a new
    // canvas; 9 + 4 + 7 makes the 20 columns.
    EXPECT_EQ(dst.picture(), std::string(9, '.') + c.expected + std::string(7, '.') + "\n");
}

TEST_P(Rops, ColourPicturesCombineTheirValues)
{
    // On 32-bit pictures the operations combine the stored values bit by
    // bit: black is all zero bits and white all one bits, so the 1-bit
    // expectations hold there too.
    const RopCase& c = GetParam();
    Canvas src(4, 1, 32), dst(4, 1, 32);
    paintRow(src, kSource);
    paintRow(dst, kDest);
    selectObject(dst.dc, c.blackBrush ? stockBrush(BLACK_BRUSH) : stockBrush(WHITE_BRUSH));
    bitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, c.rop);
    EXPECT_EQ(dst.picture(), std::string(c.expected) + "\n");
}

TEST_P(Rops, WideOneBitRowsAgreeWithColourPictures)
{
    // Rows over several 64-dot words, with source, target and both ends
    // off the byte and word boundaries: the 1-bit picture, moved by whole
    // words, must come out as the 32-bit one, moved pixel by pixel.
    const RopCase& c = GetParam();
    constexpr std::int32_t kWidth = 300, kHeight = 3;
    Canvas src1(kWidth, kHeight), dst1(kWidth, kHeight), src32(kWidth, kHeight, 32), dst32(kWidth, kHeight, 32);
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x) {
            // The source repeats every 5 dots and the target every 3, so neither falls in step
            // with bytes or words, and all four pairs of bits occur along a row.
            const COLORREF s = (x * 7 + y * 3) % 5 < 2 ? rgb(0, 0, 0) : rgb(255, 255, 255);
            const COLORREF d = (x * 5 + y) % 3 == 0 ? rgb(0, 0, 0) : rgb(255, 255, 255);
            setPixel(src1.dc, x, y, s), setPixel(src32.dc, x, y, s);
            setPixel(dst1.dc, x, y, d), setPixel(dst32.dc, x, y, d);
        }
    for (Canvas* d : {&dst1, &dst32}) {
        selectObject(d->dc, c.blackBrush ? stockBrush(BLACK_BRUSH) : stockBrush(WHITE_BRUSH));
        // Moves source columns 5 to 255 of rows 0 and 1 to target columns 13 to 263 of rows 1 and
        // 2. The whole pictures are compared afterwards, so a stray write beside that area shows
        // up as well.
        bitBlt(d->dc, 13, 1, 251, 2, d == &dst1 ? src1.dc : src32.dc, 5, 0, c.rop);
    }
    EXPECT_EQ(dst1.picture(), dst32.picture());
}

INSTANTIATE_TEST_SUITE_P(Gdi, Rops, ::testing::ValuesIn(kRops), platform::testing::CaseName{});

// The parameterised tests register as Gdi/Rops, so this plain test can use the suite name Rops
// without clashing with their fixture.
TEST(Rops, ColourValuesAreCombinedBitwise)
{
    Canvas src(1, 1, 32), dst(1, 1, 32);
    setPixel(src.dc, 0, 0, rgb(0xF0, 0x0F, 0x33));
    setPixel(dst.dc, 0, 0, rgb(0x3C, 0xFF, 0x55));
    bitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, SRCAND);
    // Channel by channel: F0 & 3C = 30, 0F & FF = 0F, 33 & 55 = 11.
    EXPECT_EQ(getPixel(dst.dc, 0, 0), rgb(0x30, 0x0F, 0x11));
    // This works on the result above, not on the first target colour: F0 ^ 30 = C0, 0F ^ 0F = 00,
    // 33 ^ 11 = 22.
    bitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(getPixel(dst.dc, 0, 0), rgb(0xC0, 0x00, 0x22));
}

TEST(Blits, MonochromeSourcePaintsInTextAndBackgroundColours)
{
    Canvas src(2, 1), dst(2, 1, 32);
    paintRow(src, "#.");
    // Both colours are set on the target context: a 0 bit of the source takes its text colour and
    // a 1 bit its background colour.
    setTextColor(dst.dc, rgb(255, 0, 0));
    setBkColor(dst.dc, rgb(0, 0, 255));
    bitBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(getPixel(dst.dc, 0, 0), rgb(255, 0, 0));
    EXPECT_EQ(getPixel(dst.dc, 1, 0), rgb(0, 0, 255));
}

TEST(Blits, ColourSourceOntoMonochromeMatchesTheSourceBackground)
{
    Canvas src(3, 1, 32), dst(3, 1);
    setPixel(src.dc, 0, 0, rgb(255, 0, 0));
    setPixel(src.dc, 1, 0, rgb(10, 20, 30));
    // The match is against the background colour of the source context and does not go by
    // brightness: the dark (10, 20, 30) comes out white while red comes out black.
    setBkColor(src.dc, rgb(10, 20, 30));
    patBlt(dst.dc, 0, 0, 3, 1, BLACKNESS);
    bitBlt(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, SRCCOPY);
    // Pixels of the source's background colour turn white, all others black.
    EXPECT_EQ(dst.picture(), "#.#\n");
}

TEST(Blits, SourceOutsideItsPictureLeavesTheTarget)
{
    Canvas src(2, 1), dst(4, 1);
    paintRow(src, "##");
    // The source has only columns 0 and 1, so target columns 2 and 3 keep the white they had.
    bitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.picture(), "##..\n");
}

struct StretchCase {
    const char* name;
    const char* source;
    std::int32_t width;
    // Decides what survives when shrinking. For .#.# to two dots each target dot covers a white
    // and a black one: COLORONCOLOR keeps the first, BLACKONWHITE lets black win, and WHITEONBLACK
    // lets white win.
    int mode;
    const char* expected;
};
WMS_CASE_PRINTS_NAME(StretchCase)

const StretchCase kStretches[] = {
    {"enlarge_repeats_pixels", "#.#", 6, COLORONCOLOR, "##..##"},
    {"shrink_colour_on_colour_drops", ".#.#", 2, COLORONCOLOR, ".."},
    {"shrink_black_on_white_keeps_black", ".#.#", 2, BLACKONWHITE, "##"},
    {"shrink_white_on_black_keeps_white", "#.#.", 2, WHITEONBLACK, ".."},
    {"mirror", "##..#", -5, COLORONCOLOR, "#..##"},
};

class Stretches : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretches, AlongOneRow)
{
    const StretchCase& c = GetParam();
    const auto n = std::int32_t(std::strlen(c.source));
    const std::int32_t w = c.width < 0 ? -c.width : c.width;
    Canvas src(n, 1), dst(w, 1);
    paintRow(src, c.source);
    setStretchBltMode(dst.dc, c.mode);
    // A negative width runs leftwards from the starting x, which itself is not covered. Starting
    // at w = 5 with width -5 fills columns 4 down to 0, so the first source dot lands in column 4.
    if (c.width < 0)
        stretchBlt(dst.dc, w - 1 + 1, 0, c.width, 1, src.dc, 0, 0, n, 1, SRCCOPY);
    else
        stretchBlt(dst.dc, 0, 0, w, 1, src.dc, 0, 0, n, 1, SRCCOPY);
    EXPECT_EQ(dst.picture(), std::string(c.expected) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Gdi, Stretches, ::testing::ValuesIn(kStretches), platform::testing::CaseName{});

TEST(Blits, PatBltInvertsTheDestination)
{
    Canvas c(4, 2);
    paintRow(c, "#.#.");
    patBlt(c.dc, 0, 0, 4, 2, DSTINVERT);
    // The second row was never painted; it turns black because a new canvas is white.
    EXPECT_EQ(c.picture(), rows({".#.#", "####"}));
}

TEST(Brushes, PatternFromPackedDibRepeatsFromTheOrigin)
{
    // A 2 x 2 checker as a 1-bit packed DIB: bottom row first.
    const BitmapInfo info = monoInfo(2, 2);
    // Rows of a DIB are padded to 32 bits, so each takes 4 bytes, and only the top two bits of the
    // first one count here.
    const std::uint8_t rowsBottomUp[8] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};  // bottom ".#", top "#."
    const std::vector<std::uint8_t> dib = makePackedDib(info, rowsBottomUp);
    HBRUSH brush = createDIBPatternBrushPt(dib.data(), dib.size(), DIB_RGB_COLORS);
    ASSERT_NE(brush, nullptr);
    Canvas c(5, 3);
    fillRect(c.dc, Rect{0, 0, 5, 3}, brush);
    EXPECT_EQ(c.picture(), rows({"#.#.#", ".#.#.", "#.#.#"}));
    deleteObject(brush);
}

TEST(Brushes, MonochromePatternBitmapUsesTheContextColours)
{
    const std::uint8_t bits[2] = {0x40, 0x00};  // one row "#." (0 black) padded to 16 bits
    HBITMAP pattern = createBitmap(2, 1, 1, 1, bits);
    HBRUSH brush = createPatternBrush(pattern);
    Canvas c(4, 1, 32);
    setTextColor(c.dc, rgb(255, 0, 0));
    setBkColor(c.dc, rgb(0, 255, 0));
    fillRect(c.dc, Rect{0, 0, 4, 1}, brush);
    // The pattern's 0 bit takes the text colour and its 1 bit the background colour, as in a blit;
    // pixel 2 begins the second repeat.
    EXPECT_EQ(getPixel(c.dc, 0, 0), rgb(255, 0, 0));
    EXPECT_EQ(getPixel(c.dc, 1, 0), rgb(0, 255, 0));
    EXPECT_EQ(getPixel(c.dc, 2, 0), rgb(255, 0, 0));
    deleteObject(brush);
    deleteObject(pattern);
}

TEST(Bitmaps, CompatibleFollowsTheContext)
{
    HDC mem = createCompatibleDC(nullptr);
    HBITMAP mono = createCompatibleBitmap(mem, 10, 10);
    HBITMAP colour = createCompatibleBitmap(getScreenDC(), 10, 10);
    BitmapDesc d;
    ASSERT_TRUE(getBitmap(mono, &d));
    EXPECT_EQ(d.bitsPixel, 1u);  // a fresh memory context holds a 1-bit bitmap
    EXPECT_EQ(d.widthBytes, 2);  // rows padded to 16 bits
    ASSERT_TRUE(getBitmap(colour, &d));
    EXPECT_EQ(d.bitsPixel, 32u);

    BitmapInfo info;
    info.header.width = 4;
    info.header.height = 4;
    info.header.bitCount = 8;
    info.colors.assign(256, RgbQuad{1, 2, 3, 0});
    void* bits = nullptr;
    HBITMAP section = createDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
    HBITMAP old = selectObject(mem, section);
    // The context now holds an 8-bit section, so the new bitmap follows it in kind, depth and
    // colour table. The table entries are all alike, so index 5 below stands for any of them.
    HBITMAP like = createCompatibleBitmap(mem, 3, 3);
    ASSERT_TRUE(getBitmap(like, &d));
    EXPECT_EQ(d.bitsPixel, 8u);
    EXPECT_TRUE(d.dibSection);
    EXPECT_EQ(bitmapColors(like)[5], (RgbQuad{1, 2, 3, 0}));
    selectObject(mem, old);
    for (HBITMAP b : {mono, colour, section, like}) EXPECT_TRUE(deleteObject(b));
    deleteDC(mem);
}

TEST(Bitmaps, SelectionRules)
{
    HDC a = createCompatibleDC(nullptr), b = createCompatibleDC(nullptr);
    HBITMAP bmp = createBitmap(4, 4, 1, 1, nullptr);
    HBITMAP old = selectObject(a, bmp);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(selectObject(b, bmp), nullptr);  // already in a
    EXPECT_FALSE(deleteObject(bmp));           // still selected
    EXPECT_EQ(selectObject(getScreenDC(), bmp), nullptr);
    // Selecting the old bitmap releases bmp, which is what lets the same deleteObject call succeed
    // now.
    selectObject(a, old);
    EXPECT_TRUE(deleteObject(bmp));
    HPEN pen = createPen(PS_SOLID, 1, 0);
    selectObject(a, pen);
    EXPECT_FALSE(deleteObject(pen));
    selectObject(a, stockPen(BLACK_PEN));
    EXPECT_TRUE(deleteObject(pen));
    EXPECT_TRUE(deleteObject(stockBrush(NULL_BRUSH)));  // stock objects stay
    EXPECT_NE(stockBrush(NULL_BRUSH), nullptr);
    deleteDC(a);
    deleteDC(b);
}

TEST(Bitmaps, BitmapBitsAreTopDownWordRows)
{
    HBITMAP b = createBitmap(10, 2, 1, 1, nullptr);
    HDC dc = createCompatibleDC(nullptr);
    HBITMAP old = selectObject(dc, b);
    patBlt(dc, 0, 0, 10, 2, WHITENESS);
    setPixel(dc, 0, 0, rgb(0, 0, 0));
    setPixel(dc, 9, 1, rgb(0, 0, 0));
    selectObject(dc, old);
    std::uint8_t bits[4] = {};
    EXPECT_EQ(getBitmapBits(b, 4, bits), 4);
    EXPECT_EQ(bits[0], 0x7F);
    // Columns 8 and 9 are the top two bits of the second byte; the mask drops the six padding
    // bits. In row 1 column 9 is black, which leaves binary 10 at the top, that is 0x80.
    EXPECT_EQ(bits[1] & 0xC0, 0xC0);
    EXPECT_EQ(bits[2], 0xFF);
    EXPECT_EQ(bits[3] & 0xC0, 0x80);
    deleteObject(b);
    deleteDC(dc);
}

TEST(PrinterContext, ReportsItsDeviceAndOwnsItsPage)
{
    PrinterSpec spec;
    // The spec gives the printable area; the paper is wider by the offset on both sides, so
    // PHYSICALWIDTH is 1200 + 2 * 24 = 1248. For the density, 12 * 25.4 = 304.8 rounds to 305 dots
    // per inch, and 1200 / 12 gives 100 mm.
    spec.widthDots = 1200;
    spec.heightDots = 1800;
    spec.dotsPerMm = 12.0;
    spec.offsetXDots = 24;
    spec.offsetYDots = 12;
    HDC dc = createPrinterDC(spec);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(getDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(getDeviceCaps(dc, HORZRES), 1200);
    EXPECT_EQ(getDeviceCaps(dc, LOGPIXELSX), 305);  // 12 dots per mm
    EXPECT_EQ(getDeviceCaps(dc, HORZSIZE), 100);
    EXPECT_EQ(getDeviceCaps(dc, PHYSICALOFFSETX), 24);
    EXPECT_EQ(getDeviceCaps(dc, PHYSICALWIDTH), 1248);
    EXPECT_EQ(getDeviceCaps(getScreenDC(), TECHNOLOGY), DT_RASDISPLAY);
    HBITMAP page = printerPage(dc);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(getPixel(dc, 5, 5), rgb(255, 255, 255));
    HDC mem = createCompatibleDC(dc);
    EXPECT_EQ(getDeviceCaps(mem, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(selectObject(dc, page), nullptr);  // a printer's page stays its own
    EXPECT_TRUE(deleteObject(page));             // and is not deleted from outside
    deleteDC(mem);
    deleteDC(dc);
}

TEST(State, SaveAndRestore)
{
    Canvas c(2, 2);
    const int saved = saveDC(c.dc);
    setTextColor(c.dc, rgb(1, 2, 3));
    setROP2(c.dc, R2_XORPEN);
    selectObject(c.dc, stockPen(NULL_PEN));
    EXPECT_TRUE(restoreDC(c.dc, saved));
    EXPECT_EQ(getTextColor(c.dc), rgb(0, 0, 0));
    EXPECT_EQ(getROP2(c.dc), R2_COPYPEN);
    EXPECT_EQ(currentPen(c.dc), stockPen(BLACK_PEN));
    // -1 means the latest saved state. The restore above used up the only one, so nothing is left
    // to go back to.
    EXPECT_FALSE(restoreDC(c.dc, -1));
}

TEST(Refusals, BadArgumentsFailCleanly)
{
    EXPECT_EQ(createBitmap(0, 5, 1, 1, nullptr), nullptr);
    EXPECT_EQ(createBitmap(-3, 5, 1, 1, nullptr), nullptr);
    EXPECT_EQ(createBitmap(5, 5, 1, 3, nullptr), nullptr);
    // Both sides are positive and the depth is a usual one, but the pixels would need 100000 *
    // 100000 * 4 = 40,000,000,000 bytes, more than 32 bits can count.
    EXPECT_EQ(createBitmap(100000, 100000, 1, 32, nullptr), nullptr);
    EXPECT_FALSE(bitBlt(nullptr, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    Canvas c(2, 2);
    EXPECT_FALSE(bitBlt(c.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(bitBlt(c.dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));  // no source needed
    EXPECT_FALSE(deleteDC(getScreenDC()));
    EXPECT_EQ(getPixel(c.dc, 5, 5), kInvalidColor);
}

}  // namespace
