#include "draw_fixture.h"
#include "text/text_state.h"

#include "platform/test_cases.h"

#include <cmath>

namespace draw_test {
namespace {

class TextDrawing : public ::testing::Test {
protected:
    TextDrawing() : canvas(800, 400, 32) { setUp(80); }
    TextObjectRec at(std::int16_t x, std::int16_t y, std::uint16_t length)
    {
        TextObjectRec r = textRecord();
        r.x = x;
        r.y = y;
        r.length = length;
        return r;
    }
    Canvas canvas;
};

TEST_F(TextDrawing, OnlyATagDrawsNothing)
{
    TextObjectRec rec = at(100, 100, 2);
    EXPECT_EQ(DrawStringFnSW(canvas.dc, &rec, "^B", 1, 0), 0);
    EXPECT_EQ(rec.width, 0);
    EXPECT_EQ(rec.height, 0);
    EXPECT_EQ(canvas.count(rgb(255, 255, 255)), 800 * 400);
}

TEST_F(TextDrawing, BreakTagGivesTwoLinesAndRestoresTheLimit)
{
    TextObjectRec one = at(100, 100, 2), two = at(100, 100, 4);
    EXPECT_EQ(DrawStringFnSW(canvas.dc, &one, "AB", 1, 0), 0);
    EXPECT_EQ(DrawStringFnSW(canvas.dc, &two, "AB^RCD", 1, 0), 0);
    EXPECT_EQ(two.charsPerLine, 0);
    EXPECT_EQ(two.length, 4);
    EXPECT_EQ(two.width, one.width);
    EXPECT_GE(two.height, 2 * one.height - 1);
    EXPECT_EQ(two.x, 80);  // the anchor in dots: 10 mm at 8 dots per mm
    EXPECT_EQ(two.y, 80);
}

TEST_F(TextDrawing, LimitBeyondTheLengthMeansOneLine)
{
    TextObjectRec limited = at(100, 100, 8), plain = at(100, 100, 8);
    limited.charsPerLine = 10;
    DrawStringFnSW(canvas.dc, &limited, "ABCDEFGH", 1, 0);
    DrawStringFnSW(canvas.dc, &plain, "ABCDEFGH", 1, 0);
    EXPECT_EQ(limited.height, plain.height);
    EXPECT_EQ(limited.charsPerLine, 10);
}

struct RotationCase {
    const char* name;
    std::uint16_t rotation;
    int widthSign;
    int heightSign;
    bool swapped;
};
WMS_CASE_PRINTS_NAME(RotationCase)

class TextRotation : public TextDrawing, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(TextRotation, WrittenBackSizeIsSignedByRotation)
{
    const RotationCase& c = GetParam();
    TextObjectRec upright = at(400, 250, 6), turned = at(400, 250, 6);
    turned.rotation = c.rotation;
    DrawStringFnSW(canvas.dc, &upright, "ABCDEF", 1, 0);
    patBlt(canvas.dc, 0, 0, 800, 400, WHITENESS);
    DrawStringFnSW(canvas.dc, &turned, "ABCDEF", 1, 0);
    const std::int16_t along = c.swapped ? turned.height : turned.width;
    const std::int16_t across = c.swapped ? turned.width : turned.height;
    EXPECT_EQ(std::abs(along), upright.width);
    EXPECT_EQ(std::abs(across), upright.height);
    EXPECT_EQ(turned.width > 0 ? 1 : -1, c.widthSign);
    EXPECT_EQ(turned.height > 0 ? 1 : -1, c.heightSign);
    // The ink lies between the anchor and anchor + (width, height).
    const Rect ink = canvas.bounds();
    const int x0 = std::min(turned.x, std::int16_t(turned.x + turned.width));
    const int y0 = std::min(turned.y, std::int16_t(turned.y + turned.height));
    EXPECT_GE(ink.left, x0 - 2);
    EXPECT_LE(ink.right, x0 + std::abs(turned.width) + 2);
    EXPECT_GE(ink.top, y0 - 2);
    EXPECT_LE(ink.bottom, y0 + std::abs(turned.height) + 2);
}

INSTANTIATE_TEST_SUITE_P(Quarters, TextRotation,
                         ::testing::Values(RotationCase{"r0", 0, 1, 1, false}, RotationCase{"r1", 1, 1, -1, true},
                                           RotationCase{"r2", 2, -1, -1, false}, RotationCase{"r3", 3, -1, 1, true}),
                         platform::testing::CaseName{});

TEST_F(TextDrawing, ZoomGivesUnzoomedSize)
{
    TextObjectRec plain = at(100, 100, 4), zoomedRec = at(100, 100, 4);
    DrawStringFnSW(canvas.dc, &plain, "ABCD", 1, 0);
    SetDispRateFnV(2.0);
    DrawStringFnSW(canvas.dc, &zoomedRec, "ABCD", 1, 0);
    EXPECT_NEAR(zoomedRec.width, plain.width, 2);
    EXPECT_NEAR(zoomedRec.height, plain.height, 2);
    EXPECT_EQ(zoomedRec.x, 80);
}

TEST_F(TextDrawing, MoreLinesThanTheFrameDistribute)
{
    TextObjectRec rec = at(100, 100, 8);
    rec.charsPerLine = 4;                                             // a frame of two lines of four "A"
    EXPECT_EQ(DrawStringFnSW(canvas.dc, &rec, "WW WW WW", 0, 0), 0);  // wraps into three
    EXPECT_EQ(rec.flags & kTextBlockMask, kTextBlockMask);
    EXPECT_EQ(rec.length, 8);
}

TEST_F(TextDrawing, EnlargeDoublesTheHeightAtMost)
{
    TextObjectRec rec = at(100, 100, 20);
    rec.charsPerLine = 5;  // four lines, one used: 40 / 10 is capped at 2
    rec.flags = kTextEnlarge;
    EXPECT_EQ(DrawStringFnSW(canvas.dc, &rec, "ABC", 0, 0), 0);
    EXPECT_EQ(rec.heightPercent, 200);
    EXPECT_EQ(rec.widthPercent, 100);
}

TEST_F(TextDrawing, FrameModeMeasuresTheSample)
{
    TextObjectRec frame = at(100, 100, 20), sample = at(100, 100, 5);
    frame.charsPerLine = 5;
    EXPECT_EQ(DrawStringFnSW(canvas.dc, &frame, "X", 0, 0), 0);
    DrawStringFnSW(canvas.dc, &sample, "AAAAA", 1, 0);
    EXPECT_NEAR(frame.width, sample.width, 2);
    EXPECT_NEAR(frame.height, 4 * sample.height, 4);
}

TEST_F(TextDrawing, VerticalWritingTurnsTheLongDash)
{
    TextObjectRec a = at(300, 50, 4), b = at(300, 50, 4);
    a.flags = b.flags = kTextVertical;
    DrawStringFnSW(canvas.dc, &a, "\x82\xA0\x81\x5C", 1, 0);
    Canvas other(800, 400, 32);
    DrawStringFnSW(other.dc, &b, "\x82\xA0\x81\x7C", 1, 0);
    EXPECT_EQ(canvas.picture(), other.picture());
    EXPECT_GT(a.height, a.width);  // the characters run down
}

TEST_F(TextDrawing, FontOfTheContextComesBack)
{
    HFONT before = currentFont(canvas.dc);
    TextObjectRec rec = at(100, 100, 5);
    DrawStringFnSW(canvas.dc, &rec, "A^BB^DC", 1, 0);
    EXPECT_EQ(currentFont(canvas.dc), before);
}

struct BadCase {
    const char* name;
    const char* text;
    std::uint16_t length;
    std::uint16_t cpl;
    const char* face;
    std::int32_t fixed;
    std::int16_t result;
    bool drawn;
};
WMS_CASE_PRINTS_NAME(BadCase)

class BadTextRecords : public TextDrawing, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTextRecords, GiveTheirResultWithoutHarm)
{
    const BadCase& c = GetParam();
    TextObjectRec rec = at(100, 100, c.length);
    rec.charsPerLine = c.cpl;
    std::strncpy(rec.faceName, c.face, 31);
    EXPECT_EQ(DrawStringFnSW(canvas.dc, &rec, c.text, c.fixed, 0), c.result);
    EXPECT_EQ(canvas.count(rgb(255, 255, 255)) < 800 * 400, c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Records, BadTextRecords,
    ::testing::Values(BadCase{"zero_length_frame", "AB", 0, 0, "ＭＳ ゴシック", 0, 0, false},
                      BadCase{"empty_text", "", 5, 0, "ＭＳ ゴシック", 1, 0, false},
                      BadCase{"lone_lead_byte", "\x82", 1, 0, "ＭＳ ゴシック", 1, 0, false},
                      BadCase{"length_beyond_text_fixed", "AB", 500, 0, "ＭＳ ゴシック", 1, 0, true},
                      BadCase{"length_beyond_text_frame", "AB", 500, 7, "ＭＳ ゴシック", 0, 0, true},
                      BadCase{"limit_beyond_buffer", "A^R^R^R^R^R^R^R^R^RB", 3, 1, "ＭＳ ゴシック", 1, 0, true},
                      BadCase{"unknown_face_uses_default", "AB", 2, 0, "NoSuchFace", 1, 0, true},
                      BadCase{"only_blanks", "   ", 3, 0, "ＭＳ ゴシック", 1, 0, false}),
    platform::testing::CaseName{});

TEST_F(TextDrawing, NullArgumentsFail)
{
    TextObjectRec rec = at(0, 0, 1);
    EXPECT_EQ(DrawStringFnSW(canvas.dc, nullptr, "A", 1, 0), -1);
    EXPECT_EQ(DrawStringFnSW(canvas.dc, &rec, nullptr, 1, 0), -1);
    EXPECT_EQ(DrawStringFnSW(nullptr, &rec, "A", 1, 0), -1);
}

TEST_F(TextDrawing, ZeroSizeMeasuresEmptyAndFails)
{
    TextObjectRec rec = at(100, 100, 2);
    rec.size = 0;
    EXPECT_EQ(DrawStringFnSW(canvas.dc, &rec, "AB", 1, 0), -1);
}

class Measuring : public TextDrawing {};

TEST_F(Measuring, SampleBlockFromTheMeasuringFont)
{
    TextObjectRec rec = at(0, 0, 20);
    rec.charsPerLine = 10;
    rec.linePitch = 5;
    LogFont lf;
    lf.height = 20;
    lf.faceName = rec.faceName;
    HFONT f = createFontIndirect(lf);
    HFONT old = selectObject(canvas.dc, f);
    const Size a = textExtent(canvas.dc, "A");
    selectObject(canvas.dc, old);
    deleteObject(f);
    const double k = 100 * 1.0 * 8.0 * 0.001765;
    const YvPoint p = GetStringSizeFnPT(canvas.dc, &rec, nullptr, 1, 2);
    EXPECT_EQ(p.x, std::int32_t(10 * a.cx * k + 0.5));
    EXPECT_EQ(p.y, std::int32_t(5 + 2 * a.cy * k + 0.5));
    rec.rotation = 1;
    const YvPoint q = GetStringSizeFnPT(canvas.dc, &rec, nullptr, 1, 2);
    EXPECT_EQ(q.x, p.y);
    EXPECT_EQ(q.y, p.x);
}

TEST_F(Measuring, DoubleByteSampleHalvesTheCount)
{
    TextObjectRec rec = at(0, 0, 20);
    rec.charsPerLine = 10;
    const YvPoint one = GetStringSizeFnPT(canvas.dc, &rec, reinterpret_cast<const char*>(1), 1, 1);
    rec.charsPerLine = 2;
    const YvPoint single = GetStringSizeFnPT(canvas.dc, &rec, reinterpret_cast<const char*>(1), 1, 1);
    EXPECT_NEAR(one.x, 5 * single.x, 3);
}

TEST_F(Measuring, TextUpToItsNul)
{
    TextObjectRec rec = at(0, 0, 6);
    const YvPoint whole = GetStringSizeFnPT(canvas.dc, &rec, "ABC", 1, 0);
    rec.length = 3;
    const YvPoint three = GetStringSizeFnPT(canvas.dc, &rec, "ABC", 1, 0);
    EXPECT_EQ(whole.y, three.y);
    EXPECT_NEAR(whole.x, three.x, 1);
}

TEST_F(Measuring, ItalicCellGrowsByAQuarterHeightPerCharacter)
{
    TextObjectRec rec = at(0, 0, 2);
    LogFont lf;
    lf.height = 20;
    HFONT f = createFontIndirect(lf);
    HFONT old = selectObject(canvas.dc, f);
    std::int32_t w = 0, h = 0, wi = 0, hi = 0;
    GetCharCellFnV(canvas.dc, "AB", 2, &w, &h, &rec);
    rec.flags = kTextItalic;
    GetCharCellFnV(canvas.dc, "AB", 2, &wi, &hi, &rec);
    selectObject(canvas.dc, old);
    deleteObject(f);
    EXPECT_EQ(wi, w + 2 * (h / 4));
}

TEST(UserFont, ProbeHeightAndVerticalFace)
{
    setUp(80);
    Canvas canvas(10, 10);
    TextObjectRec rec = textRecord("@ＭＳ ゴシック");
    rec.widthPercent = 50;
    HFONT before = currentFont(canvas.dc);
    ASSERT_EQ(CreateUserFontFnSW(canvas.dc, &rec), 0);
    LogFont lf;
    getLogFont(currentFont(canvas.dc), &lf);
    // The probe is 100 x 8 x 0.0353 + 0.5 = 28.74, so 28 high; a vertical face
    // takes its height from the width percentage and turns a quarter back.
    TextMetric tm;
    DeleteUserFontFnV(canvas.dc);
    LogFont probe;
    probe.height = 28;
    probe.faceName = rec.faceName;
    probe.pitchAndFamily = 4;
    probe.quality = 2;
    HFONT p = createFontIndirect(probe);
    HFONT o = selectObject(canvas.dc, p);
    getTextMetrics(canvas.dc, &tm);
    selectObject(canvas.dc, o);
    deleteObject(p);
    EXPECT_EQ(lf.height, std::int32_t(tm.height * 0.5 + 0.5));
    EXPECT_EQ(lf.width, tm.aveCharWidth);
    EXPECT_EQ(lf.escapement, -900);
    EXPECT_EQ(currentFont(canvas.dc), before);
}

TEST(UserFont, CharacterFontsFromAttributes)
{
    setUp(80);
    Canvas canvas(10, 10);
    TextObjectRec rec = textRecord();
    std::vector<char> text = {'A', 'B', 'C', 0};
    yvdrw::text::tags().clear();
    yvdrw::text::tags().hasTags = true;
    yvdrw::text::tags().set(0, yvdrw::text::kAttrDouble | yvdrw::text::kAttrRaised);
    yvdrw::text::tags().set(2, 0);
    ASSERT_EQ(CreateUserFontFnSW(canvas.dc, &rec), 0);
    LogFont object;
    getLogFont(currentFont(canvas.dc), &object);
    ASSERT_EQ(SetCharFontFnSW(canvas.dc, 0, &rec), 0);
    LogFont small;
    getLogFont(currentFont(canvas.dc), &small);
    EXPECT_LT(small.height, object.height);  // three quarters, not doubled
    EXPECT_LT(small.width, object.width);
    DeleteUserFontFnV(canvas.dc);
    EXPECT_EQ(SetCharFontFnSW(canvas.dc, 2, &rec), -1);  // nothing to change
    EXPECT_EQ(SetCharFontFnSW(canvas.dc, 600, &rec), -1);
    yvdrw::text::tags().hasTags = false;
    EXPECT_EQ(SetCharFontFnSW(canvas.dc, 0, &rec), 1);
    DeleteUserFontFnV(canvas.dc);
}

TEST(RepeatText, CopiesInGreyOnly)
{
    setUp(80);
    Canvas canvas(60, 200, 32);
    LogFont lf;
    lf.height = 20;
    HFONT f = createFontIndirect(lf);
    HFONT old = selectObject(canvas.dc, f);
    setBkMode(canvas.dc, TRANSPARENT);
    EXPECT_EQ(RepeatTextOutFnBL(canvas.dc, 10, 150, "W", 1, 3, 50, 2, 1, 0), 1);
    selectObject(canvas.dc, old);
    deleteObject(f);
    const Rect grey = canvas.bounds(rgb(210, 210, 210));
    EXPECT_EQ(canvas.count(rgb(0, 0, 0)), 0);
    EXPECT_GE(grey.top, 150 - 80);
    EXPECT_LT(grey.bottom, 150);
    EXPECT_EQ(getTextColor(canvas.dc), rgb(0, 0, 0));
}

TEST(PitchRounding, HalvesGoAwayFromZeroAndThePitchStopsAtTheRecordsRange)
{
    struct Case {
        double scaled;
        std::int16_t pitch;
    };
    for (const Case& c : {Case{2.5, 3}, Case{-2.5, -3}, Case{2.49, 2}, Case{32767.0, 32767}, Case{196608.0, 32767},
                          Case{-1e9, -32768}, Case{std::nan(""), -32768}})
        EXPECT_EQ(yvdrw::text::roundHalfAway(c.scaled), c.pitch) << c.scaled;
}

}  // namespace
}  // namespace draw_test
