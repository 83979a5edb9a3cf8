// Pictures of a fixed set of figures and texts, compared with reference
// pictures kept under tests/data. The references were drawn by this code
// and looked at; write them anew with WMS_WRITE_REFERENCE_PICTURES=1 after
// a deliberate change, and look at them again.
#include "canvas.h"

#include "platform/gdi/picture.h"
#include "platform/testing.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace gdi_test;

namespace {

std::string reference(const char* name)
{
    return std::string(GDI_TEST_DATA) + "/" + name;
}

// The coordinates are laid out for a 400 x 300 picture. The first three outlines use the pen a new
// context starts with, so call this on a fresh Canvas; a change to a number or to the order here
// puts figures.png out of date.
void drawFigures(HDC dc)
{
    HPEN wide = createPen(PS_SOLID, 5, rgb(0, 0, 0));
    HPEN dashed = createPen(PS_DASH, 1, rgb(0, 0, 0));
    selectObject(dc, stockBrush(NULL_BRUSH));
    rectangle(dc, 10, 10, 110, 70);
    roundRect(dc, 130, 10, 230, 70, 30, 30);
    ellipse(dc, 250, 10, 390, 70);
    selectObject(dc, stockBrush(BLACK_BRUSH));
    // The box is centred on (60, 140), and the two end points lie due right of it and straight
    // above it. Running counterclockwise, the GDI default, that gives the upper right quarter; the
    // chord below likewise takes the upper half.
    pie(dc, 10, 90, 110, 190, 110, 140, 60, 90);
    chord(dc, 130, 90, 230, 190, 230, 140, 130, 140);
    selectObject(dc, wide);
    selectObject(dc, stockBrush(NULL_BRUSH));
    ellipse(dc, 250, 90, 390, 190);
    moveToEx(dc, 20, 210, nullptr);
    lineTo(dc, 200, 280);
    selectObject(dc, dashed);
    setBkMode(dc, TRANSPARENT);
    arc(dc, 220, 200, 300, 290, 300, 245, 220, 245);
    // The points are joined in an order that makes the star's edges cross. WINDING fills the
    // middle pentagon too, where ALTERNATE would leave a hole.
    const Point star[] = {{340, 200}, {380, 290}, {300, 230}, {390, 230}, {310, 290}};
    selectObject(dc, stockPen(BLACK_PEN));
    selectObject(dc, stockBrush(GRAY_BRUSH));
    setPolyFillMode(dc, WINDING);
    polygon(dc, star, 5);
    selectObject(dc, stockPen(BLACK_PEN));
    selectObject(dc, stockBrush(WHITE_BRUSH));
    // deleteObject refuses a pen that is still selected, so the stock pen had to be selected
    // first.
    deleteObject(wide);
    deleteObject(dashed);
}

void drawTexts(HDC dc)
{
    setBkMode(dc, TRANSPARENT);
    struct Line {
        const char* face;
        std::int32_t height, escapement, weight;
        bool italic, underline;
        std::int32_t x, y;
        const char* text;
    };
    const Line lines[] = {
        {"ＭＳ ゴシック", 28, 0, 400, false, false, 10, 10, "品目コード ABC-123"},
        {"ＭＳ 明朝", 28, 0, 700, false, true, 10, 50, "数量 1,234 個"},
        {"ＭＳ Ｐゴシック", 24, 0, 400, true, false, 10, 90, "Proportional ｶﾅ"},
        {"ＭＳ ゴシック", 24, 900, 400, false, false, 30, 290, "上へ 90度"},
        {"@ＭＳ 明朝", 28, 2700, 400, false, false, 380, 10, "縦書き「ー」"},
        {"ＭＳ ゴシック", 20, 450, 400, false, false, 150, 280, "45度 ROTATE"},
    };
    for (const Line& l : lines) {
        LogFont lf;
        lf.height = l.height;
        // Escapement turns the line and orientation the glyphs, both in tenths of a degree: 900
        // runs upwards and 2700 downwards. They are kept equal so that the letters turn with their
        // line.
        lf.escapement = lf.orientation = l.escapement;
        lf.weight = l.weight;
        lf.italic = l.italic;
        lf.underline = l.underline;
        lf.faceName = platform::text::cp932(l.face);
        HFONT f = createFontIndirect(lf);
        selectObject(dc, f);
        textOut(dc, l.x, l.y, platform::text::cp932(l.text));
        // The font is taken out of the context before it is deleted, and the next round starts
        // from the stock font.
        selectObject(dc, stockFont(SYSTEM_FONT));
        deleteObject(f);
    }
}

TEST(Pictures, FiguresMatchTheReferenceExactly)
{
    Canvas c(400, 300);
    drawFigures(c.dc);
    const PictureDifference d = compareWithReference(c.bitmap, reference("figures.png"), {});
    EXPECT_TRUE(d.within) << d.message;
}

TEST(Pictures, TextsMatchTheReferenceWithinAFontsTolerance)
{
    Canvas c(400, 300);
    drawTexts(c.dc);
    PictureTolerance t;
    t.shiftDots = 1;
    t.maxDifferentShare = 0.002;
    const PictureDifference d = compareWithReference(c.bitmap, reference("texts.png"), t);
    EXPECT_TRUE(d.within) << d.message;
}

TEST(Pictures, ComparisonFindsRealDifferences)
{
    Canvas a(50, 50), b(50, 50), moved(50, 50);
    drawTexts(a.dc);
    drawTexts(b.dc);
    EXPECT_TRUE(comparePictures(a.bitmap, b.bitmap, {}).within);
    patBlt(b.dc, 20, 40, 10, 10, DSTINVERT);
    const PictureDifference d = comparePictures(a.bitmap, b.bitmap, {1, 0, 0.01});
    EXPECT_FALSE(d.within);
    // 100 pixels were inverted, but with a one-dot shift allowed some may match a neighbour, so
    // the count is only held above 25, which is 1% of the 2500 pixels.
    EXPECT_GT(d.differentPixels, 25);
    // A one-dot shift passes with a one-dot tolerance and fails without.
    bitBlt(moved.dc, 1, 0, 50, 50, a.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(comparePictures(a.bitmap, moved.bitmap, {1, 0, 0}).within);
    EXPECT_FALSE(comparePictures(a.bitmap, moved.bitmap, {0, 0, 0}).within);
    Canvas other(40, 50);
    EXPECT_FALSE(comparePictures(a.bitmap, other.bitmap, {}).sizeMatches);
}

TEST(Pictures, PngRoundTrip)
{
    platform::testing::TempDir dir;
    // At 64 x 48 only the upper left corner of the first rectangle is in view, with parts of its
    // top and left edges; the other figures fall outside.
    Canvas c(64, 48);
    drawFigures(c.dc);
    const std::string path = (dir / "figures.png").string();
    ASSERT_TRUE(savePng(c.bitmap, path));
    HBITMAP back = loadPicture(path);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(comparePictures(c.bitmap, back, {}).within);
    deleteObject(back);
    EXPECT_EQ(loadPicture((dir / "missing.png").string()), nullptr);
    EXPECT_FALSE(savePng(nullptr, path));
}

}  // namespace
