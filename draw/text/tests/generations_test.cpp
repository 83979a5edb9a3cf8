// The second and third text generations drawn: written-back anchors and
// extents, alignment, enlargement, zoom, pitch compensation, inverse and
// colour, the pitch in tenths, bad records, and reference pictures.
#include "draw_fixture.h"
#include "text/family.h"

#include "platform/gdi/picture.h"
#include "platform/test_cases.h"

#include <cmath>
#include <string>

namespace draw_test {
namespace {

// One row per generation, so that the same test body runs against both sets of functions. Rows are
// filled by position, and the functions of a row belong together: deleteFont takes out the font
// that createFont of the same generation selected.
struct Generation {
    const char* name;
    std::int16_t (*draw)(YvHDC, TextObjectRec*, const char*, std::int32_t, std::int32_t);
    std::uint32_t (*size)(YvHDC, const TextObjectRec*, const char*);
    std::int16_t (*createFont)(YvHDC, const TextObjectRec*);
    void (*deleteFont)(YvHDC);
    std::int16_t (*line)(YvHDC, TextObjectRec*, const char*);
};
const Generation kSecond{"second",
                         DrawStringFnSW_V1,
                         GetStringSizeFnDW_V1,
                         CreateUserFontFnSW_V1,
                         DeleteUserFontFnV_V1,
                         DrawLineStringFnSW_V1};
const Generation kThird{"third",
                        DrawStringFnSW_V2,
                        GetStringSizeFnDW_V2,
                        CreateUserFontFnSW_V2,
                        DeleteUserFontFnV_V2,
                        DrawLineStringFnSW_V2};
WMS_CASE_PRINTS_NAME(Generation)

constexpr COLORREF kWhite = rgb(255, 255, 255);
constexpr COLORREF kBlack = rgb(0, 0, 0);

// A frame-mode record, as the engine and the designer pass them.
TextObjectRec frameRecord(std::int16_t x, std::int16_t y, const char* text, std::uint16_t cpl = 0)
{
    TextObjectRec r = textRecord();
    r.x = x;
    r.y = y;
    // The length is that of the frame, in bytes, and need not match the text drawn later: a
    // 12-byte frame around AB leaves ten cells free for alignment. With cpl at 0 the frame is one
    // line.
    r.length = std::uint16_t(std::strlen(text));
    r.charsPerLine = cpl;
    return r;
}

class Drawn : public ::testing::Test {
protected:
    // At 8 dots per mm a position of 100, in tenths of a millimetre, lands on dot 100 * 8 / 10 =
    // 80. Several tests below count on that 80 for the top left corner of the block.
    Drawn() : canvas(800, 480, 32) { setUp(80); }
    std::int16_t draw(const Generation& g, TextObjectRec& rec, const char* text, std::int32_t dbCells = 0)
    {
        return g.draw(canvas.dc, &rec, text, 0, dbCells);
    }
    // The measurements look at the whole canvas, so ink of an earlier draw has to go before the
    // next one.
    void clear() { patBlt(canvas.dc, 0, 0, 800, 480, WHITENESS); }
    Canvas canvas;
};

class EachGeneration : public Drawn, public ::testing::WithParamInterface<Generation> {};

TEST_P(EachGeneration, EndAlignmentReachesTheFrameEdge)
{
    TextObjectRec start = frameRecord(100, 100, "AB          "), end = start;
    end.flags = 12;
    draw(GetParam(), start, "AB");
    const Rect a = canvas.bounds();
    clear();
    draw(GetParam(), end, "AB");
    const Rect b = canvas.bounds();
    // The draw has written x and width back in dots, so the frame's edge can be compared with
    // pixels directly, provided the record is read after the draw. The 3 dots allow for the blank
    // margin of the glyph.
    EXPECT_NEAR(b.right, end.x + end.width, 3);
    EXPECT_GT(b.left, a.left + 20);
    // Equal ink widths show that the text was moved and not stretched.
    EXPECT_EQ(b.right - b.left, a.right - a.left);
}

TEST_P(EachGeneration, LongLineIsCompressedByNegativePitch)
{
    // Ten letters in a frame of three cells: the pitch has to go below zero for the text to fit.
    TextObjectRec rec = frameRecord(100, 100, "ABC");
    ASSERT_EQ(draw(GetParam(), rec, "ABCDEFGHIJ"), 0);
    const Rect ink = canvas.bounds();
    EXPECT_LE(ink.right, rec.x + rec.width + 2);
    EXPECT_GE(ink.left, rec.x - 1);
}

TEST_P(EachGeneration, EnlargementMakesOneLineOfThreeUpToTwiceAsTall)
{
    TextObjectRec plain = frameRecord(100, 100, "ABCABCABC", 3), big = plain;
    big.flags = kTextEnlarge;
    draw(GetParam(), plain, "ABC");
    const Rect a = canvas.bounds();
    clear();
    draw(GetParam(), big, "ABC");
    const Rect b = canvas.bounds();
    EXPECT_EQ(big.heightPercent, 200);  // three lines over one, capped at twice
    // The written-back height remains that of the three-line frame, although one enlarged line is
    // drawn.
    EXPECT_EQ(big.height, plain.height);
    EXPECT_GT(b.bottom - b.top, (a.bottom - a.top) * 3 / 2);
    EXPECT_LE(b.bottom - b.top, (a.bottom - a.top) * 2 + 3);
}

TEST_P(EachGeneration, TaggedBoldDrawsBolderAndCountsThree)
{
    TextObjectRec plain = frameRecord(100, 100, "abc"), bold = plain;
    draw(GetParam(), plain, "abc");
    const int plainInk = canvas.count(kBlack);
    clear();
    draw(GetParam(), bold, "^Babc^B");
    // More than a tenth of extra black is asked for, so a few stray pixels do not pass as bold.
    EXPECT_GT(canvas.count(kBlack), plainInk * 11 / 10);
    EXPECT_EQ(GetTagStringLengthFnUW_V1("^Babc^B"), 3);
}

TEST_P(EachGeneration, FontOfTheContextComesBack)
{
    HFONT before = currentFont(canvas.dc);
    TextObjectRec rec = frameRecord(100, 100, "A^BB^HC^FD", 2);
    // Tags, stretching and enlargement in one draw can call for several fonts; whichever was
    // selected last must not remain in the context.
    rec.flags = kTextStretch | kTextEnlarge;
    draw(GetParam(), rec, "A^BB^HC^FD");
    EXPECT_EQ(currentFont(canvas.dc), before);
    // Unlike a draw, createFont leaves its font selected until deleteFont puts the former one
    // back.
    ASSERT_EQ(GetParam().createFont(canvas.dc, &rec), 0);
    EXPECT_NE(currentFont(canvas.dc), before);
    GetParam().deleteFont(canvas.dc);
    EXPECT_EQ(currentFont(canvas.dc), before);
}

TEST_P(EachGeneration, EveryLineTakesItsOwnAttributes)
{
    // The bold tag covers the second line only: its ink is the heavier one.
    TextObjectRec rec = frameRecord(100, 100, "ABCABC", 3);
    draw(GetParam(), rec, "ABC^BABC^B");
    // The written-back height covers both lines, so half of it is one line, and the first line
    // begins at dot 80.
    const int h = std::abs(rec.height) / 2;
    int top = 0, bottom = 0;
    for (int y = 80; y < 80 + 2 * h; ++y)
        for (int x = 70; x < 300; ++x) (y < 80 + h ? top : bottom) += canvas.black(x, y);
    EXPECT_GT(bottom, top * 11 / 10);
}

TEST_P(EachGeneration, ZoomKeepsTheZoomOneExtent)
{
    // A draw writes into its record, so the three zooms need three untouched copies.
    TextObjectRec one = frameRecord(100, 100, "ABCD"), two = one, half = one;
    draw(GetParam(), one, "ABCD");
    const Rect a = canvas.bounds();
    clear();
    SetDispRateFnV(2.0);
    draw(GetParam(), two, "ABCD");
    const Rect b = canvas.bounds();
    clear();
    SetDispRateFnV(0.5);
    draw(GetParam(), half, "ABCD");
    const Rect c = canvas.bounds();
    // The written-back anchor and extent stay at zoom one, while the ink scales with the zoom: a
    // left edge at 80 moves to 160 at zoom 2 and to 40 at zoom 0.5.
    EXPECT_NEAR(two.width, one.width, 3);
    EXPECT_NEAR(two.height, one.height, 3);
    EXPECT_NEAR(half.width, one.width, 4);
    EXPECT_NEAR(half.height, one.height, 4);
    EXPECT_EQ(two.x, one.x);
    EXPECT_NEAR(b.left, 2 * a.left, 3);
    EXPECT_NEAR(b.right - b.left, 2 * (a.right - a.left), 4);
    EXPECT_NEAR(c.left, a.left / 2, 2);
    EXPECT_NEAR(c.right - c.left, (a.right - a.left) / 2, 3);
}

TEST_P(EachGeneration, ZeroZoomDividesNothing)
{
    // Zoom 0 is no error: the draw returns 0 and the canvas stays white to the last pixel.
    SetDispRateFnV(0.0);
    TextObjectRec rec = frameRecord(100, 100, "AB");
    EXPECT_EQ(draw(GetParam(), rec, "AB"), 0);
    EXPECT_EQ(canvas.count(kWhite), 800 * 480);
}

INSTANTIATE_TEST_SUITE_P(Generations, EachGeneration, ::testing::Values(kSecond, kThird),
                         platform::testing::CaseName{});

TEST_F(Drawn, ThirdGenerationFrameOfABoldObjectIsNarrower)
{
    TextObjectRec second = frameRecord(100, 100, "ABCDEFGH"), third = second;
    second.flags = third.flags = kTextBold;
    draw(kSecond, second, "ABCDEFGH");
    draw(kThird, third, "ABCDEFGH");
    // The same bold "A" eight times: the second generation widens the cell
    // by 12/10 and the block by 11/10 again, the third not at all.
    const int cell = third.width / 8;
    // The exact product shows that nothing was lost in the division above. The order of the
    // integer divisions in the next check matters: a cell of 41 becomes 49, eight make 392, and
    // 392 * 11 / 10 is 431, whereas multiplying by 8 first would give 432.
    EXPECT_EQ(third.width, 8 * cell);
    EXPECT_EQ(second.width, 8 * (cell * 12 / 10) * 11 / 10);
}

// The smallest rectangle of pixels that are not white, read straight from
// the canvas's 32-bit rows (bottom-up).
Rect inkOf(const Canvas& canvas)
{
    BitmapDesc d;
    getBitmap(canvas.bitmap, &d);
    // The rectangle starts inside out, with left and top at the far edges and right and bottom at
    // 0, so the first pixel found sets the four sides. Without ink, left stays above right and an
    // empty Rect is returned.
    Rect r{d.width, d.height, 0, 0};
    const auto* base = static_cast<const std::uint8_t*>(d.bits);
    for (std::int32_t row = 0; row < d.height; ++row) {
        // widthBytes is the distance between rows in bytes. Row 0 is the lowest line, so in a
        // canvas 1000 high it becomes y 999. Pixels are read as 32 bits and compared on their low
        // 24, so the canvas has to have that depth.
        const auto* px = reinterpret_cast<const std::uint32_t*>(base + std::size_t(row) * d.widthBytes);
        const std::int32_t y = d.height - 1 - row;
        for (std::int32_t x = 0; x < d.width; ++x)
            if ((px[x] & 0xFFFFFF) != 0xFFFFFF) {
                r.left = std::min(r.left, x);
                // The right and bottom sides lie one past the last ink, so right minus left is a
                // width.
                r.right = std::max(r.right, x + 1);
                r.top = std::min(r.top, y);
                r.bottom = std::max(r.bottom, y + 1);
            }
    }
    return r.left < r.right ? r : Rect{};
}

// An edge case of the generations, drawn upright and turned.
struct EdgeCase {
    const char* name;
    const char* frame;  // the frame's sample length, in bytes
    const char* text;
    std::uint32_t flags;
    std::uint16_t cpl;
    std::int16_t charPitch;
    double zoom;
    std::uint16_t size;
    std::int32_t doubleByteCells;
};
struct Placement {
    const char* name;
    std::uint16_t rotation;
    bool vertical;
};
// The name is an owned string, since it is put together at run time from the generation, the case
// and the place.
struct EdgeRow {
    std::string name;
    Generation generation;
    EdgeCase edge;
    Placement placed;
};
[[maybe_unused]] void PrintTo(const EdgeRow& c, std::ostream* os)
{
    *os << c.name;
}

class WrittenBack : public ::testing::TestWithParam<EdgeRow> {
protected:
    // The record at 500 is drawn at dot 400 of 1000, which leaves room both ways: turned blocks
    // can run to the left of the anchor or above it.
    WrittenBack() : canvas(1000, 1000, 32) { setUp(80); }
    // Draws the row's case with the given rotation and hands back the record as the draw left it.
    // The canvas is wiped first, so canvas and result belong to the last call.
    TextObjectRec drawn(std::uint16_t rotation)
    {
        const EdgeRow& c = GetParam();
        TextObjectRec rec = frameRecord(500, 500, c.edge.frame, c.edge.cpl);
        rec.flags = c.edge.flags | (c.placed.vertical ? std::uint32_t(kTextVertical) : 0u);
        rec.rotation = rotation;
        rec.charPitch = c.edge.charPitch;
        rec.size = c.edge.size;
        rec.color = 0x0000FF;
        patBlt(canvas.dc, 0, 0, 1000, 1000, WHITENESS);
        SetDispRateFnV(c.edge.zoom);
        result = c.generation.draw(canvas.dc, &rec, c.edge.text, 0, c.edge.doubleByteCells);
        return rec;
    }
    Canvas canvas;
    // No test expects -2 of a draw, so the value would show that none had run.
    std::int16_t result = -2;
};

TEST_P(WrittenBack, AnchorAndSignedExtentHoldTheInk)
{
    const EdgeRow& c = GetParam();
    const TextObjectRec upright = drawn(0);
    // The turned draw comes second because the ink and the result checked below are those of the
    // last draw; the upright one serves for its extent.
    const TextObjectRec turned = drawn(c.placed.rotation);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(turned.x, 400);  // 50 mm at 8 dots per mm, whatever the zoom
    EXPECT_EQ(turned.y, 400);
    // The caller finds length and characters per line as they were. In two_three_two the even
    // split raises a length of 7 at 3 a line to 9, and the record must still come back with 7.
    EXPECT_EQ(turned.length, std::strlen(c.edge.frame));
    EXPECT_EQ(turned.charsPerLine, c.edge.cpl);
    // Rotations 1 and 3 lay the line along y, so the width written back is the height of the
    // upright block and the other way round.
    const bool odd = c.placed.rotation & 1;
    EXPECT_EQ(std::abs(odd ? turned.height : turned.width), upright.width);
    EXPECT_EQ(std::abs(odd ? turned.width : turned.height), upright.height);
    const int r = c.placed.rotation;
    // The signs tell where the block lies from the anchor: rotation 0 goes right and down, 1 right
    // and up, 2 left and up, 3 left and down.
    EXPECT_EQ(turned.width < 0, r == 2 || r == 3);
    EXPECT_EQ(turned.height < 0, r == 1 || r == 2);
    const Rect ink = inkOf(canvas);
    // The function pointer tells the generations apart. The early return skips the box check,
    // which needs ink.
    if (c.generation.draw == DrawStringFnSW_V1 && (c.edge.flags & kTextInverse)) {
        EXPECT_EQ(ink, Rect{});  // black background ORed onto white
        return;
    }
    ASSERT_LT(ink.left, ink.right);
    // The ink lies in the block from the anchor to the anchor plus the
    // extent, at the display zoom.
    const double z = c.edge.zoom;
    // The extent can be negative, so the smaller of anchor and anchor plus extent is the near
    // edge: an anchor of 400 and a width of -120 give 280. The zoom is applied here because the
    // record holds zoom-one values.
    const int x0 = int(std::min<int>(turned.x, turned.x + turned.width) * z);
    const int y0 = int(std::min<int>(turned.y, turned.y + turned.height) * z);
    // This makes 3 dots at zoom 1, 4 at zoom 2 and 2 at zoom 0.5, where int(z) is 0.
    const int slack = 2 + int(z);
    EXPECT_GE(ink.left, x0 - slack);
    EXPECT_LE(ink.right, x0 + int(std::abs(turned.width) * z) + slack);
    EXPECT_GE(ink.top, y0 - slack);
    EXPECT_LE(ink.bottom, y0 + int(std::abs(turned.height) * z) + slack);
}

std::vector<EdgeRow> edgeRows()
{
    // The frame holds the sample without its tags: ^^BABCDE strips to ^ABCDE, the six bytes of its
    // frame. end_aligned, enlarged, block_centred and compensated_cells have texts shorter than
    // their frames, so there the extent must come from the frame and not from the text.
    static const EdgeCase kEdges[] = {
        {"plain", "ABCDEF", "ABCDEF", 0, 0, 0, 1.0, 100, 0},
        {"bold_tag", "abcabc", "^Babc^B", 0, 0, 0, 1.0, 100, 0},
        {"caret_caret_b", "^ABCDE", "^^BABCDE", 0, 0, 0, 1.0, 100, 0},
        {"two_three_two",
         "ab\x8A\xBF"
         "cde",
         "ab\x8A\xBF"
         "cde",
         0, 3, 0, 1.0, 100, 1},
        {"end_aligned", "ABCDEFGHIJ", "AB", 12, 0, 0, 1.0, 100, 0},
        {"enlarged", "ABCDEFGHI", "ABC", kTextEnlarge, 3, 0, 1.0, 100, 0},
        {"block_centred", "ABCDEFGHIJKL", "ABCDE", 0x2000, 3, 0, 1.0, 100, 0},
        {"distributed", "ABCDEFGHI", "ABCDEFGHI", 0x6000, 3, 0, 1.0, 100, 0},
        {"zoom_2", "ABCD", "ABCD", 0, 0, 0, 2.0, 100, 0},
        {"zoom_half", "ABCD", "ABCD", 0, 0, 0, 0.5, 100, 0},
        {"compensated_cells", "\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF", "\x8A\xBF\x8A\xBF\x8A\xBF", 0, 4, 2, 1.0, 80, 1},
        {"inverse", "ABC", "ABC", kTextInverse, 0, 0, 1.0, 100, 0},
        {"pitch_in_tenths", "IIIIIIII", "IIIIIIII", 0, 0, 1, 1.0, 100, 0},
        {"bold_object", "ABCD", "ABCD", kTextBold, 0, 0, 1.0, 100, 0},
    };
    static const Placement kPlaces[] = {
        {"r0", 0, false},         {"r1", 1, false},         {"r2", 2, false},         {"r3", 3, false},
        {"vertical_r0", 0, true}, {"vertical_r1", 1, true}, {"vertical_r2", 2, true}, {"vertical_r3", 3, true},
    };
    // 14 cases in 8 places for 2 generations make 224 rows. GoogleTest wants unique names of
    // letters, digits and underscores, so new cases have to keep to these characters.
    std::vector<EdgeRow> rows;
    for (const Generation& g : {kSecond, kThird})
        for (const EdgeCase& e : kEdges)
            for (const Placement& p : kPlaces)
                rows.push_back({std::string(g.name) + "_" + e.name + "_" + p.name, g, e, p});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, WrittenBack, ::testing::ValuesIn(edgeRows()),
                         [](const ::testing::TestParamInfo<EdgeRow>& info) { return info.param.name; });

TEST_F(Drawn, SecondGenerationZoomIsTheZoomOneBitmapStretched)
{
    TextObjectRec one = frameRecord(100, 100, "AB\x8A\xBF"), two = one;
    // SetDispRateFnV takes no context, so the zoom applies to later draws on whichever canvas; the
    // small picture has to be drawn before it is set.
    Canvas small(400, 240, 32);
    ASSERT_EQ(DrawStringFnSW_V1(small.dc, &one, "AB\x8A\xBF", 0, 0), 0);
    SetDispRateFnV(2.0);
    ASSERT_EQ(draw(kSecond, two, "AB\x8A\xBF"), 0);
    int differing = 0;
    // A small pixel must appear as a block of two by two: x 6 and 7 both look at 3. The ink count
    // after the loop keeps two blank canvases from passing.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x) differing += canvas.at(x, y) != small.at(x / 2, y / 2);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(canvas.count(kBlack), 4 * 40);
}

TEST_F(Drawn, SecondGenerationInverseShowsWhiteGlyphsOverBlackOnly)
{
    // The black patch covers dots 50 to 349 across and 50 to 149 down, around the block at 80. The
    // inverse text is ORed onto the canvas, so white glyphs show on black, while on white nothing
    // changes.
    patBlt(canvas.dc, 50, 50, 300, 100, BLACKNESS);
    TextObjectRec over = frameRecord(100, 100, "ABC");
    over.flags = kTextInverse;
    ASSERT_EQ(draw(kSecond, over, "ABC"), 0);
    int white = 0;
    for (int y = 50; y < 150; ++y)
        for (int x = 50; x < 350; ++x) white += canvas.at(x, y) == kWhite;
    EXPECT_GT(white, 30);
    clear();
    TextObjectRec plain = frameRecord(100, 100, "ABC");
    plain.flags = kTextInverse;
    draw(kSecond, plain, "ABC");
    EXPECT_EQ(canvas.count(kWhite), 800 * 480);
}

TEST_F(Drawn, ThirdGenerationDrawsInTheRecordsColour)
{
    TextObjectRec rec = frameRecord(100, 100, "ABC");
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red.
    rec.color = 0x0000FF;
    ASSERT_EQ(draw(kThird, rec, "ABC"), 0);
    const int red = canvas.count(rgb(255, 0, 0));
    EXPECT_GT(red, 30);
    // Red and white together fill the canvas, which rules out blended pixels at the glyph edges.
    EXPECT_EQ(red + canvas.count(kWhite), 800 * 480);
}

TEST_F(Drawn, ThirdGenerationInverseIsARedBoxWithCyanText)
{
    TextObjectRec rec = frameRecord(100, 100, "ABC");
    rec.color = 0x0000FF;
    rec.flags = kTextInverse;
    ASSERT_EQ(draw(kThird, rec, "ABC"), 0);
    const int red = canvas.count(rgb(255, 0, 0)), cyan = canvas.count(rgb(0, 255, 255));
    EXPECT_GT(cyan, 30);
    // Cyan is red with its channels inverted. The two counts must add up to the area of the
    // written-back extent, which a gap in the box would break.
    EXPECT_EQ(red + cyan, rec.width * rec.height);
    EXPECT_EQ(canvas.bounds(rgb(255, 0, 0)), (Rect{80, 80, 80 + rec.width, 80 + rec.height}));
}

TEST_F(Drawn, ThirdGenerationPitchAddsUpInTenths)
{
    // 0.1 mm at 8 dots per mm: 8 tenths, so the gaps grow 0, 0, 1, 1, 1, 1, 0.
    TextObjectRec plain = frameRecord(100, 100, "IIIIIIII"), pitched = plain;
    pitched.charPitch = 1;
    // Finds the columns where a letter begins, that is, ink after a column without any. This needs
    // blank columns between the letters; the size checks below catch letters that run together.
    auto columns = [&](TextObjectRec& r) {
        clear();
        draw(kThird, r, "IIIIIIII");
        std::vector<int> starts;
        bool inside = false;
        for (int x = 0; x < 800; ++x) {
            bool ink = false;
            for (int y = 60; y < 140 && !ink; ++y) ink = canvas.black(x, y);
            if (ink && !inside) starts.push_back(x);
            inside = ink;
        }
        return starts;
    };
    const std::vector<int> a = columns(plain), b = columns(pitched);
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(b.size(), 8u);
    std::vector<int> extra;
    // Taking the distance without pitch from the same distance with pitch leaves the pitch alone,
    // whatever the cell width is.
    for (std::size_t i = 1; i < 8; ++i) extra.push_back((b[i] - b[i - 1]) - (a[i] - a[i - 1]));
    EXPECT_EQ(extra, (std::vector<int>{0, 0, 1, 1, 1, 1, 0}));
}

TEST_F(Drawn, CompensationTakesADotOffBothPitches)
{
    // This is a reference to shared state, so the former source is kept and put back below. No
    // ASSERT stands in between that could return early and leave a replacement in place.
    auto& source = yvdrw::text::compensateSetting();
    const auto kept = source;
    TextObjectRec plain = frameRecord(100, 100, "\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF", 4), small = plain;
    // 80 is the largest size that is still compensated; from 81 on the setting is not even read.
    plain.size = small.size = 80;
    plain.charPitch = small.charPitch = 5;
    plain.linePitch = small.linePitch = 5;
    source = [] { return 0; };
    draw(kSecond, plain, "\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF", 1);
    source = [] { return 1; };
    draw(kSecond, small, "\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF", 1);
    TextObjectRec singleCells = frameRecord(100, 100, "\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF", 4);
    singleCells.size = 80;
    singleCells.charPitch = 5;
    singleCells.linePitch = 5;
    // Copied before the draw, so the reference starts from the same record and not from
    // written-back values.
    TextObjectRec reference = singleCells;
    // The last argument 0 asks for single-byte cells, which are not compensated: the setting is on
    // here and off for the reference, and the widths must agree.
    draw(kSecond, singleCells, "\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF", 0);
    source = [] { return 0; };
    draw(kSecond, reference, "\x8A\xBF\x8A\xBF\x8A\xBF\x8A\xBF", 0);
    source = kept;
    // Two double-byte cells a line: one gap less a dot; two lines: one line gap.
    EXPECT_EQ(small.width, plain.width - 1);
    EXPECT_EQ(small.height, plain.height - 1);
    EXPECT_EQ(singleCells.width, reference.width);
}

TEST_F(Drawn, SecondGenerationOnARasterPrinterMatchesTheMemoryBitmap)
{
    PrinterSpec spec;
    spec.widthDots = 800;
    spec.heightDots = 480;
    HDC printer = createPrinterDC(spec);
    TextObjectRec a = frameRecord(100, 100, "ABC\x8A\xBF"), b = a;
    Canvas mono(800, 480);
    ASSERT_EQ(DrawStringFnSW_V1(printer, &a, "ABC\x8A\xBF", 0, 0), 0);
    ASSERT_EQ(DrawStringFnSW_V1(mono.dc, &b, "ABC\x8A\xBF", 0, 0), 0);
    EXPECT_EQ(a.width, b.width);
    // Zero tolerance asks for equal pictures. The page is read while the printer context still
    // exists, so deleteDC comes after it.
    const PictureDifference d = comparePictures(printerPage(printer), mono.bitmap, PictureTolerance{0, 0, 0});
    deleteDC(printer);
    EXPECT_GT(mono.count(kBlack), 50);
    EXPECT_TRUE(d.within) << d.message;
}

TEST_F(Drawn, ThirdGenerationFillWithoutATileFailsWith40003)
{
    TextObjectRec rec = frameRecord(100, 100, "ABC");
    rec.flags = kTextPattern;
    rec.fillPattern = 20;  // the strip holds eight tiles
    EXPECT_EQ(draw(kThird, rec, "ABC"), -1);
    EXPECT_EQ(GetErrorCodeFnUW(), kYvDrwNoResource);
    TextObjectRec filled = frameRecord(100, 100, "ABC");
    filled.flags = kTextPattern;
    filled.fillPattern = 2;
    filled.size = 300;
    EXPECT_EQ(draw(kThird, filled, "ABC"), 0);
    EXPECT_GT(canvas.count(kBlack), 20);
}

TEST_F(Drawn, SizeOfTheSampleFrames)
{
    // The tag table outlives a draw. The size calls here get no readable text to fill it from, so
    // marks of an earlier test have to go first.
    yvdrw::text::tags().clear();
    TextObjectRec rec = frameRecord(0, 0, "ABCDEFGHIJKL", 4);
    rec.linePitch = 2;
    rec.charPitch = 3;
    ASSERT_EQ(CreateUserFontFnSW_V1(canvas.dc, &rec), 0);
    const Size a = textExtent(canvas.dc, "A");
    // The size comes packed, width in the low 16 bits and height in the high ones.
    const std::uint32_t single = GetStringSizeFnDW_V1(canvas.dc, &rec, nullptr);
    // The last argument works as a flag: null counts single-byte cells, another value double-byte
    // ones. Address 1 stands for no text, so it must not be read through.
    const std::uint32_t wide = GetStringSizeFnDW_V1(canvas.dc, &rec, reinterpret_cast<const char*>(1));
    rec.rotation = 1;
    const std::uint32_t turned = GetStringSizeFnDW_V1(canvas.dc, &rec, nullptr);
    DeleteUserFontFnV_V1(canvas.dc);
    // Four "A" a line with three pitches, three lines with two line pitches.
    EXPECT_EQ(single & 0xFFFF, std::uint32_t(4 * a.cx + 3 * 3));
    EXPECT_EQ(single >> 16, std::uint32_t(3 * a.cy + 2 * 2));
    // A quarter turn swaps the two halves.
    EXPECT_EQ(turned, (single >> 16) | (single << 16));
    EXPECT_EQ(wide >> 16, single >> 16);  // two double-byte cells a line, as many lines
    TextObjectRec third = frameRecord(0, 0, "ABCDEFGHIJKL", 4);
    third.charPitch = 15;  // tenths: three gaps make 4.5 dots, truncated
    ASSERT_EQ(CreateUserFontFnSW_V2(canvas.dc, &third), 0);
    const Size b = textExtent(canvas.dc, "A");
    EXPECT_EQ(GetStringSizeFnDW_V2(canvas.dc, &third, nullptr) & 0xFFFF, std::uint32_t(4 * b.cx + 4));
    DeleteUserFontFnV_V2(canvas.dc);
}

struct BadRecord {
    const char* name;
    const char* text;
    std::uint16_t length;
    std::uint16_t cpl;
    const char* face;
    std::uint16_t size;
    std::int16_t charPitch;
    std::int16_t linePitch;
    std::int16_t result;
    bool drawn;
};
WMS_CASE_PRINTS_NAME(BadRecord)

struct BadRow {
    const char* name;
    Generation generation;
    BadRecord record;
};
WMS_CASE_PRINTS_NAME(BadRow)

class BadRecords : public Drawn, public ::testing::WithParamInterface<BadRow> {};

TEST_P(BadRecords, GiveThePartsResultWithoutHarm)
{
    const BadRecord& c = GetParam().record;
    TextObjectRec rec = frameRecord(100, 100, "");
    rec.length = c.length;
    rec.charsPerLine = c.cpl;
    // strncpy pads the 31 bytes with zeros, so a shorter name leaves nothing of the fixture's face
    // behind it; the byte after them is not written.
    std::strncpy(rec.faceName, c.face, 31);
    rec.size = c.size;
    rec.charPitch = c.charPitch;
    rec.linePitch = c.linePitch;
    HFONT before = currentFont(canvas.dc);
    EXPECT_EQ(GetParam().generation.draw(canvas.dc, &rec, c.text, 0, 0), c.result);
    // A pixel other than white means ink. Rows with drawn false need an untouched canvas even
    // where the result is 0.
    EXPECT_EQ(canvas.count(kWhite) < 800 * 480, c.drawn);
    EXPECT_EQ(currentFont(canvas.dc), before);
    if (c.result == 0 && c.drawn) {
        EXPECT_NE(rec.width, 0);
    }
}

const std::string kLongText(700, 'W');
// At one byte a line these 604 bytes ask for more lines than the table holds, and the last
// character straddles the 603-byte limit. The records keep pointers into both strings, so the
// strings have to live as long as the tests.
const std::string kManyLines = std::string(602, 'A') + "\x8A\xBF";

std::vector<BadRow> badRows()
{
    // A record with nothing to draw still counts as success; -1 is expected of
    // frame_beyond_16_bits alone, where the frame of 65535 cells is too wide for 16 bits.
    static const BadRecord kRecords[] = {
        {"empty_text_in_a_frame", "", 5, 0, "ＭＳ ゴシック", 100, 0, 0, 0, false},
        {"zero_length", "AB", 0, 0, "ＭＳ ゴシック", 100, 0, 0, 0, false},
        {"lone_lead_byte", "\x82", 1, 0, "ＭＳ ゴシック", 100, 0, 0, 0, false},
        {"lead_byte_at_the_end", "AB\x82", 3, 0, "ＭＳ ゴシック", 100, 0, 0, 0, true},
        {"unknown_face_uses_default", "AB", 2, 0, "NoSuchFace", 100, 0, 0, 0, true},
        {"negative_pitches", "ABCD", 4, 2, "ＭＳ ゴシック", 100, -5, -5, 0, true},
        {"pitches_past_the_cells", "ABCD", 4, 2, "ＭＳ ゴシック", 100, -40, -50, 0, false},
        {"zero_size", "AB", 2, 0, "ＭＳ ゴシック", 0, 0, 0, 0, false},
        {"only_tags", "^B^I^B", 3, 0, "ＭＳ ゴシック", 100, 0, 0, 0, false},
        {"length_beyond_the_text", "AB", 500, 0, "ＭＳ ゴシック", 40, 0, 0, 0, true},
        {"more_lines_than_the_table", kManyLines.c_str(), 604, 1, "ＭＳ ゴシック", 40, 0, 0, 0, true},
        {"text_beyond_603_bytes", kLongText.c_str(), 700, 350, "ＭＳ ゴシック", 40, 0, 0, 0, true},
        {"frame_beyond_16_bits", "AB", 65535, 0, "ＭＳ ゴシック", 100, 0, 0, -1, false},
    };
    std::vector<BadRow> rows;
    static std::vector<std::string> names;
    // The rows point into these strings, so the vector must not reallocate: a short string may
    // keep its characters inside itself, and they would move. 13 records for 2 generations take 26
    // places; raise the 32 before going past it.
    names.reserve(32);
    for (const Generation& g : {kSecond, kThird})
        for (const BadRecord& r : kRecords) {
            names.push_back(std::string(g.name) + "_" + r.name);
            rows.push_back({names.back().c_str(), g, r});
        }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Records, BadRecords, ::testing::ValuesIn(badRows()), platform::testing::CaseName{});

TEST_P(EachGeneration, LineDrawerGivesEveryFieldBack)
{
    // A designer's sample line: its own font, a box in dots, stretched and
    // justified, then the record exactly as it was.
    TextObjectRec rec = frameRecord(0, 0, "ABC");
    // The line drawer takes its box in dots, so these values are not converted: the right edge is
    // 40 + 300 = 340, which the last check uses.
    rec.x = 40;
    rec.y = 30;
    rec.width = 300;
    rec.height = 40;
    rec.flags = kTextStretch | 16;
    rec.charPitch = 3;
    rec.length = 7;
    HFONT outside = currentFont(canvas.dc);
    ASSERT_EQ(GetParam().createFont(canvas.dc, &rec), 0);
    LogFont object, after;
    getLogFont(currentFont(canvas.dc), &object);
    // Taken after createFont and before the line call, so a difference can come from the line call
    // alone. Comparing bytes covers a field added later as well.
    const TextObjectRec before = rec;
    EXPECT_EQ(GetParam().line(canvas.dc, &rec, "  ABC  "), 0);
    EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
    // The stretched font made for the line gives way to the object's own.
    getLogFont(currentFont(canvas.dc), &after);
    EXPECT_EQ(after.width, object.width);
    EXPECT_EQ(after.height, object.height);
    GetParam().deleteFont(canvas.dc);
    EXPECT_EQ(currentFont(canvas.dc), outside);
    const Rect ink = canvas.bounds();
    EXPECT_GT(ink.right - ink.left, 200);  // stretched and spread over the box
    EXPECT_LE(ink.right, 40 + 300 + 2);
}

TEST_P(EachGeneration, RotationBeyondThreeWritesNoCharacter)
{
    TextObjectRec rec = frameRecord(100, 100, "ABC");
    // Rotations run from 0 to 3. With 7 the draw still returns 0 but leaves no ink of any colour.
    rec.rotation = 7;
    EXPECT_EQ(draw(GetParam(), rec, "ABC"), 0);
    EXPECT_EQ(inkOf(canvas), Rect{});
}

TEST_F(Drawn, NullArgumentsFail)
{
    TextObjectRec rec = frameRecord(0, 0, "A");
    // A null context, record or text makes a draw return -1, while the size, line and tag length
    // calls below answer with 0.
    for (const Generation& g : {kSecond, kThird}) {
        EXPECT_EQ(g.draw(canvas.dc, nullptr, "A", 0, 0), -1);
        EXPECT_EQ(g.draw(canvas.dc, &rec, nullptr, 0, 0), -1);
        EXPECT_EQ(g.draw(nullptr, &rec, "A", 0, 0), -1);
        EXPECT_EQ(g.size(nullptr, &rec, "A"), 0u);
    }
    EXPECT_EQ(DrawLineStringFnSW_V1(canvas.dc, nullptr, "A"), 0);
    EXPECT_EQ(DrawLineStringFnSW_V2(canvas.dc, &rec, nullptr), 0);
    EXPECT_EQ(GetTagStringLengthFnUW_V1(nullptr), 0);
}

// A fixed set of records per generation, drawn at 8 dots per mm.
struct PictureItem {
    std::int16_t x, y;
    const char* text;
    std::uint32_t flags;
    std::uint16_t rotation;
    const char* face;
    std::uint16_t size;
    std::uint16_t length;  // the frame; the text's own length when 0
    std::uint16_t cpl;
    COLORREF colour;
    std::int32_t doubleByteCells = 0;
};

constexpr const char* kGothic = "ＭＳ ゴシック";

// Positions are tenths of a millimetre, so x 960 lies at dot 768 of 800. The rows share one
// canvas, and changing one changes the picture of both generations. Line oneLine twoLine 3 has 22
// bytes, which 8 a line split into 8, 8 and 6; its frame of 32 has room for a fourth line.
const PictureItem kPictureItems[] = {
    {20, 20, "ABC \x82\xA0\x82\xA2\x82\xA4 123", 0, 0, kGothic, 120, 0, 0, 0},
    {20, 80, "^BBold^B ^IItalic^I ^UUnder^U x^H2^H y^F3^F", 0, 0, kGothic, 100, 0, 0, 0},
    {20, 130, "[Centre]", 8, 0, kGothic, 100, 24, 0, 0},
    {20, 180, "[End]", 12, 0, kGothic, 100, 24, 0, 0},
    {20, 230, "Justified", 16, 0, kGothic, 100, 24, 0, 0},
    {20, 280, "Stretch", 2, 0, kGothic, 100, 24, 0, 0},
    {20, 330, "Inverse", kTextInverse, 0, kGothic, 140, 0, 0, rgb(0, 0, 200)},
    {20, 400, "Shadow", kTextShadow, 0, kGothic, 200, 0, 0, rgb(0, 0, 160)},
    {20, 480, "Bold object", kTextBold, 0, kGothic, 120, 0, 0, rgb(200, 0, 0)},
    {560, 660, "Rot1", 0, 1, kGothic, 100, 0, 0, 0},
    {760, 600, "Rot2", 0, 2, kGothic, 100, 0, 0, 0},
    {800, 420, "Rot3", 0, 3, kGothic, 100, 0, 0, 0},
    {960, 20, "\x8F\x63\x8F\x91\x82\xAB\x81\x5B", kTextVertical, 0, "@ＭＳ 明朝", 120, 0, 0, 0, 1},
    {880, 20, "\x8F\x63\x8F\x91\x82\xAB", kTextVertical, 0, "ＭＳ 明朝", 120, 0, 0, 0, 1},
    {520, 20, "Line oneLine twoLine 3", 0x2000, 0, kGothic, 80, 32, 8, 0},
    {520, 160, "ABCDEF", kTextEnlarge, 0, kGothic, 80, 18, 6, 0},
    {520, 300, "Centre of the frame", 0x4000 | 8, 0, kGothic, 80, 40, 10, 0},
};

class Pictures : public ::testing::TestWithParam<std::pair<Generation, const char*>> {};

TEST_P(Pictures, FixedRecordsMatchTheirReference)
{
    setUp(80);
    Canvas canvas(800, 560, 32);
    const Generation& g = GetParam().first;
    for (const PictureItem& t : kPictureItems) {
        TextObjectRec rec = textRecord(t.face);
        rec.x = t.x;
        rec.y = t.y;
        rec.flags = t.flags;
        rec.rotation = t.rotation;
        rec.size = t.size;
        rec.color = t.colour;
        // The count leaves the tags out: the second row has 43 bytes with ten tags, so its frame
        // gets 23 cells.
        rec.length = t.length ? t.length : GetTagStringLengthFnUW_V1(t.text);
        rec.charsPerLine = t.cpl;
        ASSERT_EQ(g.draw(canvas.dc, &rec, t.text, 0, t.doubleByteCells), 0) << t.text;
    }
    // The comparison comes once, after the last row is drawn, and lets a small difference through,
    // unlike the exact match asked of the printer page.
    const PictureDifference d = compareWithReference(
        canvas.bitmap, std::string(DRAW_TEST_DATA) + "/" + GetParam().second, PictureTolerance{1, 8, 0.002});
    EXPECT_TRUE(d.within) << d.message;
}

INSTANTIATE_TEST_SUITE_P(Generations, Pictures,
                         ::testing::Values(std::pair{kSecond, "texts_second.png"},
                                           std::pair{kThird, "texts_third.png"}),
                         [](const auto& info) { return std::string(info.param.first.name); });

}  // namespace
}  // namespace draw_test
