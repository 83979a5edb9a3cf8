// Fonts: which installed family serves a Windows face, metrics sized as GDI
// sizes fonts, extents of CP932 text, and where TextOut puts its glyphs,
// turned by the escapement and by a vertical face.
#include "canvas.h"

#include "platform/test_cases.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <thread>

using namespace gdi_test;
namespace text = platform::text;

namespace {

struct FaceCase {
    const char* name;
    const char* face;
    const char* family;
};
WMS_CASE_PRINTS_NAME(FaceCase)

const FaceCase kFaces[] = {
    {"ms_gothic", "ＭＳ ゴシック", "IPAGothic"},
    {"ms_mincho", "ＭＳ 明朝", "IPAMincho"},
    {"ms_pgothic", "ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ms_pmincho", "ＭＳ Ｐ明朝", "IPAPMincho"},
    {"ms_ui_gothic", "MS UI Gothic", "IPAPGothic"},
    {"ascii_spelling", "MS Gothic", "IPAGothic"},
    {"half_width_letters_and_no_blank", "MSゴシック", "IPAGothic"},
    {"vertical_face", "@ＭＳ 明朝", "IPAMincho"},
    {"installed_family", "IPAPMincho", "IPAPMincho"},
    {"unknown_face", "No Such Face 123", "IPAGothic"},
    {"empty_face", "", "IPAGothic"},
};

class Faces : public ::testing::TestWithParam<FaceCase> {};

TEST_P(Faces, MapToTheIpaFamilies)
{
    EXPECT_EQ(faceFamily(GetParam().face), GetParam().family);
}

TEST_P(Faces, DrawWithThatFamily)
{
    Canvas c(4, 4);
    LogFont lf;
    lf.height = 20;
    lf.faceName = text::cp932(GetParam().face);
    HFONT f = createFontIndirect(lf);
    selectObject(c.dc, f);
    EXPECT_EQ(textFamily(c.dc), GetParam().family);
    EXPECT_EQ(textFace(c.dc), lf.faceName);
    selectObject(c.dc, stockFont(SYSTEM_FONT));
    deleteObject(f);
}

INSTANTIATE_TEST_SUITE_P(Gdi, Faces, ::testing::ValuesIn(kFaces), platform::testing::CaseName{});

// A context with one font selected.
class Lettering : public ::testing::Test {
protected:
    void use(LogFont lf)
    {
        release();
        font_ = createFontIndirect(lf);
        selectObject(canvas_.dc, font_);
    }
    void TearDown() override { release(); }
    void release()
    {
        if (!font_) return;
        selectObject(canvas_.dc, stockFont(SYSTEM_FONT));
        deleteObject(font_);
        font_ = nullptr;
    }
    static LogFont gothic(std::int32_t height, std::int32_t width = 0)
    {
        LogFont lf;
        lf.height = height;
        lf.width = width;
        lf.faceName = text::cp932("ＭＳ ゴシック");
        return lf;
    }
    Size extent(std::string_view utf8) { return textExtent(canvas_.dc, text::cp932(utf8)); }

    Canvas canvas_{4, 4};
    HFONT font_ = nullptr;
};

TEST_F(Lettering, PositiveHeightIsTheCell)
{
    use(gothic(28));
    TextMetric tm;
    ASSERT_TRUE(getTextMetrics(canvas_.dc, &tm));
    EXPECT_EQ(tm.height, 28);
    EXPECT_EQ(tm.ascent + tm.descent, 28);
    EXPECT_GT(tm.ascent, 3 * tm.descent);
    EXPECT_GE(tm.internalLeading, 0);
    EXPECT_EQ(tm.charSet, SHIFTJIS_CHARSET);
}

TEST_F(Lettering, NegativeHeightIsTheEm)
{
    use(gothic(-20));
    TextMetric tm;
    ASSERT_TRUE(getTextMetrics(canvas_.dc, &tm));
    EXPECT_EQ(tm.internalLeading, tm.height - 20);
}

TEST_F(Lettering, ExtentsOfCp932TextInAFixedPitchFace)
{
    // IPAGothic is fixed pitch: half-width characters advance half an em,
    // full-width characters a whole em.
    use(gothic(-20));
    TextMetric tm;
    getTextMetrics(canvas_.dc, &tm);
    EXPECT_EQ(extent("ABCD"), (Size{40, tm.height}));
    EXPECT_EQ(extent("日本"), (Size{40, tm.height}));
    EXPECT_EQ(extent("AB日本ｱ"), (Size{70, tm.height}));
    EXPECT_EQ(extent(""), (Size{0, tm.height}));
}

TEST_F(Lettering, WidthIsTheAverageCharacterWidth)
{
    use(gothic(-20));
    TextMetric natural;
    getTextMetrics(canvas_.dc, &natural);
    const Size plain = extent("AAAAAAAAAA");
    use(gothic(-20, natural.aveCharWidth * 2));
    TextMetric wide;
    getTextMetrics(canvas_.dc, &wide);
    EXPECT_EQ(wide.aveCharWidth, natural.aveCharWidth * 2);
    EXPECT_NEAR(extent("AAAAAAAAAA").cx, plain.cx * 2, 10);
    EXPECT_EQ(wide.height, natural.height);
}

TEST_F(Lettering, BoldWidensTheAdvance)
{
    LogFont lf = gothic(-24);
    use(lf);
    const Size normal = extent("ABC");
    lf.weight = FW_BOLD;
    use(lf);
    EXPECT_EQ(extent("ABC").cx, normal.cx + 3);  // one dot per character at 24 dots
}

// Writes a text with a font of its own and gives where its pixels went.
Rect writeOn(Canvas& c, const LogFont& lf, std::int32_t x, std::int32_t y, std::string_view utf8,
             TextMetric* tm = nullptr, Size* size = nullptr)
{
    HFONT f = createFontIndirect(lf);
    selectObject(c.dc, f);
    setBkMode(c.dc, TRANSPARENT);
    textOut(c.dc, x, y, text::cp932(utf8));
    if (tm) getTextMetrics(c.dc, tm);
    if (size) *size = textExtent(c.dc, text::cp932(utf8));
    selectObject(c.dc, stockFont(SYSTEM_FONT));
    deleteObject(f);
    return c.bounds();
}

// Where the glyphs land, on a picture of their own.
class Output : public ::testing::Test {
protected:
    Canvas canvas_{120, 120};
    Rect draw(LogFont lf, std::int32_t x, std::int32_t y, std::string_view utf8)
    {
        return writeOn(canvas_, lf, x, y, utf8, &tm_, &size_);
    }
    static LogFont face(const char* name, std::int32_t escapement = 0)
    {
        LogFont lf;
        lf.height = 32;
        lf.escapement = escapement;
        lf.faceName = text::cp932(name);
        return lf;
    }
    static bool inside(const Rect& inner, const Rect& outer)
    {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }
    TextMetric tm_;
    Size size_;
};

TEST_F(Output, TopLeftAlignedGlyphsStayInTheirCell)
{
    draw(face("ＭＳ ゴシック"), 20, 30, "日本");
    const Rect ink = canvas_.bounds();
    EXPECT_TRUE(inside(ink, Rect{20, 30, 20 + size_.cx, 30 + tm_.height})) << ink.left << "," << ink.top;
    EXPECT_GT(canvas_.count(rgb(0, 0, 0)), 50);
}

TEST_F(Output, EscapementTurnsTheLineCounterClockwise)
{
    // At 90 degrees the line runs up the page from (20, 100); the cell's
    // top edge lies on the reference point's side, so the glyphs sit to
    // its right.
    draw(face("ＭＳ ゴシック", 900), 20, 100, "日本");
    const Rect ink = canvas_.bounds();
    EXPECT_TRUE(inside(ink, Rect{20, 100 - size_.cx, 20 + tm_.height, 100}))
        << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
}

TEST_F(Output, AlignmentMovesTheReferencePoint)
{
    // The base line lies ascent below the cell's top, its bottom height below.
    draw(face("ＭＳ ゴシック"), 10, 20, "Hg");
    const Rect top = canvas_.bounds();
    struct Placement {
        unsigned align;
        std::int32_t dx, dy;
    };
    for (const Placement& p : {Placement{TA_BASELINE, 0, tm_.ascent}, Placement{TA_BOTTOM, 0, tm_.height},
                               Placement{TA_RIGHT, size_.cx, 0}, Placement{TA_CENTER, size_.cx / 2, 0}}) {
        Canvas other(120, 120);
        setTextAlign(other.dc, p.align);
        EXPECT_EQ(writeOn(other, face("ＭＳ ゴシック"), 10 + p.dx, 20 + p.dy, "Hg"), top) << "align " << p.align;
    }
}

TEST_F(Output, VerticalFaceTurnsFullWidthGlyphsUpright)
{
    // A vertical face at -90 degrees writes down the page with the
    // full-width glyphs upright: the same picture as the horizontal face,
    // moved into the column left of the reference point.
    Canvas upright(120, 120);
    const Rect a = writeOn(upright, face("ＭＳ ゴシック"), 10, 10, "日");
    const Rect b = draw(face("@ＭＳ ゴシック", 2700), 80, 10, "日");
    EXPECT_NEAR(b.right - b.left, a.right - a.left, 1);
    EXPECT_NEAR(b.bottom - b.top, a.bottom - a.top, 1);
    EXPECT_LE(b.right, 80 + 1);
    EXPECT_GE(b.left, 80 - tm_.height - 1);
    EXPECT_GE(b.top, 10);
}

TEST_F(Output, VerticalFaceLeavesHalfWidthGlyphsLying)
{
    draw(face("@ＭＳ ゴシック", 2700), 80, 10, "I");
    const Rect b = canvas_.bounds();
    EXPECT_GT(b.bottom - b.top, 0);
    EXPECT_LT(b.bottom - b.top, b.right - b.left);  // an I on its side
}

TEST_F(Output, VerticalFaceUsesTheVerticalForms)
{
    // The long vowel mark is a horizontal bar; its vertical form, which a
    // vertical face draws, runs down the column.
    draw(face("ＭＳ ゴシック"), 10, 10, "ー");
    const Rect h = canvas_.bounds();
    EXPECT_GT(h.right - h.left, 3 * (h.bottom - h.top));
    Canvas column(120, 120);
    const Rect v = writeOn(column, face("@ＭＳ ゴシック", 2700), 80, 10, "ー");
    EXPECT_GT(v.bottom - v.top, 3 * (v.right - v.left));
}

TEST_F(Output, OpaqueBackgroundFillsTheCell)
{
    setBkMode(canvas_.dc, OPAQUE);
    setBkColor(canvas_.dc, rgb(0, 0, 0));
    setTextColor(canvas_.dc, rgb(255, 255, 255));
    HFONT f = createFontIndirect(face("ＭＳ ゴシック"));
    selectObject(canvas_.dc, f);
    textOut(canvas_.dc, 5, 5, text::cp932("AB"));
    TextMetric tm;
    getTextMetrics(canvas_.dc, &tm);
    EXPECT_EQ(canvas_.bounds(), (Rect{5, 5, 5 + textExtent(canvas_.dc, "AB").cx, 5 + tm.height}));
    selectObject(canvas_.dc, stockFont(SYSTEM_FONT));
    deleteObject(f);
}

TEST_F(Output, UnderlineRunsUnderTheWholeText)
{
    LogFont lf = face("ＭＳ ゴシック");
    lf.underline = true;
    draw(lf, 10, 10, "i i");
    // Below the base line, across the blank too.
    const std::int32_t base = 10 + tm_.ascent;
    bool found = false;
    for (std::int32_t y = base; y < 10 + tm_.height && !found; ++y) {
        bool whole = true;
        for (std::int32_t x = 11; x < 10 + size_.cx - 1; ++x) whole = whole && canvas_.black(x, y);
        found = whole;
    }
    EXPECT_TRUE(found);
}

TEST_F(Output, UpdateCurrentPositionAdvancesByTheExtent)
{
    setTextAlign(canvas_.dc, TA_UPDATECP);
    moveToEx(canvas_.dc, 7, 9, nullptr);
    draw(face("ＭＳ ゴシック"), 0, 0, "AB");
    EXPECT_EQ(currentPosition(canvas_.dc), (Point{7 + size_.cx, 9}));
}

TEST_F(Output, WildFontRecordsStillDraw)
{
    LogFont lf = face("ＭＳ ゴシック");
    lf.height = 2000000000;  // drawn at the largest size the layer makes
    lf.width = -5;
    lf.escapement = 123456;
    HFONT f = createFontIndirect(lf);
    selectObject(canvas_.dc, f);
    EXPECT_TRUE(textOut(canvas_.dc, 0, 0, text::cp932("日")));
    TextMetric tm;
    ASSERT_TRUE(getTextMetrics(canvas_.dc, &tm));
    EXPECT_EQ(tm.height, 8192);
    selectObject(canvas_.dc, stockFont(SYSTEM_FONT));
    deleteObject(f);
    lf.faceName = std::string(200, 'x');  // longer than a face name can be
    f = createFontIndirect(lf);
    LogFont back;
    getLogFont(f, &back);
    EXPECT_EQ(back.faceName.size(), 31u);
    deleteObject(f);
}

TEST_F(Output, GlyphsCutByTheEdgeKeepTheirOtherPixels)
{
    // A glyph wholly inside the picture is painted from its bits, one cut
    // by the edge run by run: the same text 9 dots further up and left and
    // cut shows the same pixels where both lie, turned or not.
    constexpr std::int32_t kShift = 9;
    for (const std::int32_t escapement : {0, 900}) {
        SCOPED_TRACE(escapement);
        Canvas whole(130, 130), cut(130 - kShift, 130 - kShift);
        writeOn(whole, face("ＭＳ ゴシック", escapement), 5, 70, "W@g日");
        writeOn(cut, face("ＭＳ ゴシック", escapement), 5 - kShift, 70 - kShift, "W@g日");
        int inked = 0;
        for (std::int32_t y = 0; y < 130 - kShift; ++y)
            for (std::int32_t x = 0; x < 130 - kShift; ++x) {
                ASSERT_EQ(cut.at(x, y), whole.at(x + kShift, y + kShift)) << x << "," << y;
                inked += cut.black(x, y);
            }
        EXPECT_GT(inked, 0);
        int dropped = 0;
        for (std::int32_t y = 0; y < 130; ++y)
            for (std::int32_t x = 0; x < 130; ++x) dropped += (x < kShift || y < kShift) && whole.black(x, y);
        EXPECT_GT(dropped, 0) << "nothing was cut";
    }
}

TEST_F(Output, NothingToDrawIsNotAnError)
{
    HFONT f = createFontIndirect(face("ＭＳ ゴシック"));
    selectObject(canvas_.dc, f);
    EXPECT_TRUE(textOut(canvas_.dc, 0, 0, "", 0));
    EXPECT_FALSE(textOut(canvas_.dc, 0, 0, nullptr, 3));
    EXPECT_FALSE(textOut(canvas_.dc, 0, 0, "abc", -1));
    // A lead byte without its second byte is still one character.
    EXPECT_TRUE(textOut(canvas_.dc, 0, 0, "\x93", 1));
    selectObject(canvas_.dc, stockFont(SYSTEM_FONT));
    deleteObject(f);
}

// What the text calls keep of the font last used on a thread is never
// served for another: two drawings in a row, the first font deleted before
// the second is made (so that the second may take its place in memory),
// differ only in the text, the size, the face, the turn or the mapping, and
// the second shows and measures as it does on a thread that drew nothing
// before.
struct Drawing {
    std::string text = "LOT-42";
    std::int32_t height = 24;
    const char* face = "IPAGothic";
    std::int32_t escapement = 0;
    std::int32_t scale = 1;  // logical units per device unit
};

struct Drawn {
    std::string picture;
    Size extent;
    TextMetric metric;
};

Drawn draw(const Drawing& d)
{
    Canvas c(200, 200);
    if (d.scale != 1) {
        setMapMode(c.dc, MM_ANISOTROPIC);
        setWindowExtEx(c.dc, d.scale, d.scale, nullptr);
        setViewportExtEx(c.dc, 1, 1, nullptr);
    }
    LogFont lf;
    lf.height = d.height;
    lf.escapement = d.escapement;
    lf.faceName = d.face;
    HFONT f = createFontIndirect(lf);
    selectObject(c.dc, f);
    Drawn out;
    setBkMode(c.dc, TRANSPARENT);
    textOut(c.dc, 100 * d.scale, 100 * d.scale, d.text);
    getTextExtentPoint32(c.dc, d.text.data(), int(d.text.size()), &out.extent);
    getTextMetrics(c.dc, &out.metric);
    selectObject(c.dc, stockFont(SYSTEM_FONT));
    deleteObject(f);
    out.picture = c.picture();
    return out;
}

Drawn drawOnFreshThread(const Drawing& d)
{
    Drawn out;
    std::thread([&] { out = draw(d); }).join();
    return out;
}

struct InARow {
    const char* name;
    Drawing first;
    Drawing second;
};
WMS_CASE_PRINTS_NAME(InARow)

const InARow kInARow[] = {
    {"text", {}, {.text = "LOT-43"}},  {"size", {}, {.height = 30}},  {"face", {}, {.face = "IPAMincho"}},
    {"turn", {}, {.escapement = 900}}, {"mapping", {}, {.scale = 2}},
};

class FontInARow : public ::testing::TestWithParam<InARow> {};

TEST_P(FontInARow, SecondDrawsAsOnItsOwn)
{
    const InARow& c = GetParam();
    const Drawn first = draw(c.first);
    const Drawn second = draw(c.second);
    const Drawn alone = drawOnFreshThread(c.second);
    EXPECT_EQ(second.picture, alone.picture);
    EXPECT_EQ(second.extent.cx, alone.extent.cx);
    EXPECT_EQ(second.extent.cy, alone.extent.cy);
    EXPECT_EQ(second.metric.height, alone.metric.height);
    EXPECT_EQ(second.metric.aveCharWidth, alone.metric.aveCharWidth);
    // The two drawings of the case do differ.
    EXPECT_NE(first.picture, alone.picture);
}

INSTANTIATE_TEST_SUITE_P(Gdi, FontInARow, ::testing::ValuesIn(kInARow), platform::testing::CaseName{});

TEST(FontInARowOnOneContext, MappingChangedUnderTheSameFont)
{
    Canvas c(8, 8);
    LogFont lf;
    lf.height = 24;
    lf.faceName = "IPAGothic";
    HFONT f = createFontIndirect(lf);
    selectObject(c.dc, f);
    Size before, after;
    ASSERT_TRUE(getTextExtentPoint32(c.dc, "LOT-42", 6, &before));
    setMapMode(c.dc, MM_ANISOTROPIC);
    setWindowExtEx(c.dc, 2, 2, nullptr);
    setViewportExtEx(c.dc, 1, 1, nullptr);
    ASSERT_TRUE(getTextExtentPoint32(c.dc, "LOT-42", 6, &after));
    selectObject(c.dc, stockFont(SYSTEM_FONT));
    deleteObject(f);
    // Served the font of the first mapping, the extent would be twice the
    // first one's; the font made for the second mapping has its own.
    const Drawn alone = drawOnFreshThread({.scale = 2});
    EXPECT_EQ(after.cx, alone.extent.cx);
    EXPECT_EQ(after.cy, alone.extent.cy);
    EXPECT_GT(before.cx, 0);
}

}  // namespace
