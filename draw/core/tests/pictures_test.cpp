// Rendered labels compared with reference pictures: a fixed set of text and
// shape records drawn at 8 dots per mm. The references were drawn by this
// code once and checked by eye; text may differ by a dot where the font
// rasteriser rounds differently.
#include "draw_fixture.h"

#include "platform/gdi/picture.h"

namespace draw_test {
namespace {

// DRAW_TEST_DATA names the directory of the references; the slash is added here.
std::string reference(const char* name)
{
    return std::string(DRAW_TEST_DATA) + "/" + name;
}

struct TextItem {
    std::int16_t x, y;
    const char* text;
    std::uint32_t flags;
    std::uint16_t rotation;
    const char* face;
    std::uint16_t size;
    std::uint16_t length;  // frame mode when nonzero
    std::uint16_t cpl;
    std::uint8_t pattern;
    COLORREF colour;
};

// The face names are plain characters, so their bytes depend on how the compiler encodes literals;
// the escaped texts below are fixed bytes.
constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr const char* kMincho = "ＭＳ 明朝";

// Positions are tenths of a millimetre, so at 8 dots per mm an x of 960 falls on dot 768 of the
// canvas's 800. Sizes are tenths of a point.
const TextItem kTexts[] = {
    {20, 20, "ABC \x82\xA0\x82\xA2\x82\xA4 123", 0, 0, kGothic, 120, 0, 0, 0, 0},
    {20, 80, "^BBold^B ^IItalic^I ^UUnder^U ^KBox^K ^MStrike^M ^XInverse^X", 0, 0, kGothic, 100, 0, 0, 0, 0},
    {20, 130, "x^H2^H y^F3^F ^DWide^D ^SHalf^S", 0, 0, kGothic, 100, 0, 0, 0, 0},
    {20, 180, "[Centre]", 8, 0, kGothic, 100, 24, 0, 0, 0},
    {20, 230, "[End]", 12, 0, kGothic, 100, 24, 0, 0, 0},
    {20, 280, "Justified", 16, 0, kGothic, 100, 24, 0, 0, 0},
    {20, 330, "Stretch", 2, 0, kGothic, 100, 24, 0, 0, 0},
    {20, 380, "Shadow", 0x400, 0, kGothic, 200, 0, 0, 0, rgb(0, 0, 160)},
    {20, 460, "FILL", 0x800, 0, kGothic, 300, 0, 0, 3, rgb(200, 0, 0)},
    {560, 660, "Rot1", 0, 1, kGothic, 100, 0, 0, 0, 0},
    {760, 600, "Rot2", 0, 2, kGothic, 100, 0, 0, 0, 0},
    {800, 420, "Rot3", 0, 3, kGothic, 100, 0, 0, 0, 0},
    {960, 20, "\x8F\x63\x8F\x91\x82\xAB\x81\x5B", 0x40, 0, "@ＭＳ 明朝", 120, 0, 0, 0, 0},
    {880, 20, "\x8F\x63\x8F\x91\x82\xAB", 0x40, 0, kMincho, 120, 0, 0, 0, 0},
    {520, 20, "Line one^Rsecond^R^Rfourth", 0, 0, kGothic, 80, 0, 0, 0, 0},
    {520, 160, "wrap these words into the frame", 0x2000, 0, kGothic, 80, 30, 10, 0, 0},
};

TEST(Pictures, TextRecords)
{
    setUp(80);
    Canvas canvas(800, 560, 32);
    for (const TextItem& t : kTexts) {
        // A fresh record for each item, so no field carries over from the one before.
        TextObjectRec rec = textRecord(t.face);
        rec.x = t.x;
        rec.y = t.y;
        rec.flags = t.flags;
        rec.rotation = t.rotation;
        rec.size = t.size;
        rec.fillPattern = t.pattern;
        rec.color = t.colour;
        // strlen counts bytes, with the ^ marks and each byte of an escaped character included:
        // "Line one^Rsecond^R^Rfourth" gives 26.
        rec.length = t.length ? t.length : std::uint16_t(std::strlen(t.text));
        rec.charsPerLine = t.cpl;
        // The fourth argument is true exactly when the length was taken from the text above, so
        // the two must change together. A failing record ends the test before the comparison and
        // names its text.
        ASSERT_EQ(DrawStringFnSW(canvas.dc, &rec, t.text, t.length == 0, 0), 0) << t.text;
    }
    const PictureDifference d =
        compareWithReference(canvas.bitmap, reference("texts.png"), PictureTolerance{1, 8, 0.002});
    EXPECT_TRUE(d.within) << d.message;
}

// The shape table may hold only LineBox and Circle: its loop sends whatever is not a LineBox to
// the circle drawer. The polygon needs a list of points and is drawn on its own.
struct ShapeItem {
    enum Kind { LineBox, Circle, Polygon } kind;
    ShapeObjectRec rec;
    int patternSet;
};

// The optional values are positional, so a later one needs those before it spelt out: a row ending
// 2, 0, 0, 450, 2250 sets width 2, colour 0, pattern 0, radius 450 and angle2 2250. patternSet
// stays outside the record because the drawers take it as an argument.
ShapeItem item(ShapeItem::Kind kind, std::uint32_t flags, std::int16_t x, std::int16_t y, std::int16_t dx,
               std::int16_t dy, std::uint16_t width, COLORREF colour = 0, std::uint8_t pattern = 0,
               std::uint16_t radius = 0, std::uint16_t second = 0, std::uint8_t style = 0, int patternSet = 0)
{
    ShapeItem s{kind, shapeRecord(flags, x, y, dx, dy, width), patternSet};
    s.rec.color = colour;
    s.rec.fillPattern = pattern;
    s.rec.radius = radius;
    s.rec.angle2 = second;
    s.rec.penStyle = style;
    return s;
}

TEST(Pictures, ShapeRecords)
{
    setUp(80);
    Canvas canvas(640, 480, 32);
    using K = ShapeItem::Kind;
    const ShapeItem shapes[] = {
        item(K::LineBox, 0, 20, 20, 300, 0, 1),
        item(K::LineBox, 0, 20, 40, 300, 0, 5, rgb(0, 0, 200)),
        item(K::LineBox, 0, 20, 60, 300, 0, 1, 0, 0, 0, 0, 1),
        item(K::LineBox, 0, 20, 80, 300, 0, 1, 0, 0, 0, 0, 3),
        item(K::LineBox, 1, 20, 100, 150, 100, 3),
        item(K::LineBox, 1, 200, 100, 150, 100, 1, 0, 0, 20),
        item(K::LineBox, 1, 380, 100, 150, 100, 4, rgb(0, 128, 0), 0, 25),
        item(K::LineBox, 3, 20, 230, 150, 100, 2, rgb(200, 0, 0), 9),
        item(K::LineBox, 3, 200, 230, 150, 100, 1, 0, 3, 0, 0, 0, 1),
        item(K::LineBox, 3, 380, 230, 150, 100, 1, rgb(0, 0, 200), 0, 30),
        item(K::LineBox, 2, 560, 100, 150, 230, 4, 0, 0, 0, 0, 1),
        item(K::LineBox, 2, 600, 20, 150, 60, 1),
        item(K::Circle, 1 | 4, 20, 360, 120, 120, 2),
        item(K::Circle, 2 | 4, 160, 360, 200, 120, 1, rgb(0, 128, 0), 10),
        item(K::Circle, 2 | 8, 380, 360, 120, 120, 1, rgb(200, 0, 0), 0, 0, 900),
        item(K::Circle, 0, 520, 360, 120, 120, 2, 0, 0, 450, 2250),
        item(K::Circle, 0x20, 660, 360, 120, 120, 3, rgb(0, 0, 200), 0, 300, 1500),
    };
    // Taken by value, so the drawers get a writable record while the table stays const. Their
    // results are not checked here: a shape that fails shows only as a difference in the picture.
    for (ShapeItem s : shapes) {
        if (s.kind == K::LineBox)
            DrawLineBoxFnSW(canvas.dc, &s.rec, nullptr, nullptr, s.patternSet, 0, 1);
        else
            DrawCircleFnSW(canvas.dc, &s.rec, nullptr, nullptr, s.patternSet, 0, 1);
    }
    // The points are listed two corners apart, so the edges cross and make a star instead of a
    // plain pentagon.
    const YvPoint16 star[] = {{650, 200}, {680, 290}, {600, 235}, {700, 235}, {620, 290}};
    ShapeObjectRec poly = shapeRecord(2, 0, 0, 0, 0, 1);
    // Equal to the number of points in star, which the drawer receives as a bare pointer without a
    // length.
    poly.radius = 5;
    poly.color = rgb(160, 0, 160);
    poly.fillPattern = 25;
    DrawPolygonFnSW(canvas.dc, &poly, star, 0, 0, 1);
    LineCaptionRec caption{};
    caption.size = 100;
    caption.show = 0x80;
    caption.style = 8;  // centred on the line
    std::strncpy(caption.faceName, kGothic, 31);
    caption.setting54 = 1;
    caption.widthPercent = caption.heightPercent = 100;
    caption.charSet = 128;
    // Both captioned shapes carry 0x10, which no row of the table has.
    ShapeObjectRec slanted = shapeRecord(0x10 | 2, 40, 560, 400, -100, 1);
    DrawLineBoxFnSW(canvas.dc, &slanted, &caption, "Caption ^Balong^B", 0, 0, 1);
    ShapeObjectRec ring = shapeRecord(0x10 | 1 | 4, 470, 470, 90, 90, 1);
    ring.radius = 0;
    ring.angle2 = 1800;
    // The ring reuses the caption record; only the style changes, while size, face and the other
    // settings stay as set above.
    caption.style = 0;
    DrawCircleFnSW(canvas.dc, &ring, &caption, "AROUND", 0, 0, 1);
    const PictureDifference d =
        compareWithReference(canvas.bitmap, reference("shapes.png"), PictureTolerance{1, 8, 0.002});
    EXPECT_TRUE(d.within) << d.message;
}

}  // namespace
}  // namespace draw_test
