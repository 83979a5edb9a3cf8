/*
 * Supplies the steps that the shape drawers have in common: choosing a pen, building a fill brush,
 * holding both in the DC and running the drawing once per repeat copy. A drawer passes the results
 * of outlinePen and fillBrush to a Selected, which then owns them and deletes them when its scope
 * ends. fillBrush loads a pattern bitmap, enlarges and tints it where needed and turns it into a
 * brush. The repeat loops read the shared settings at the time of the call, so these must be set
 * before drawing.
 */
#include "shapes/shape_common.h"

#include <algorithm>
#include <cstring>

namespace yvdrw::shapes {

gdi::HPEN makePen(int style, std::int32_t width, gdi::COLORREF colour)
{
    return gdi::createPen(style >= 0 && style <= 3 ? style : gdi::PS_SOLID, width, colour);
}

// Grey wins over printed. The null pen lets a filled shape show its interior without an outline.
gdi::HPEN outlinePen(int style, std::int32_t width, gdi::COLORREF colour, bool grey, bool printed)
{
    if (grey) return makePen(style, width, kRepeatGrey);
    if (printed) return makePen(style, width, colour);
    return gdi::stockPen(gdi::NULL_PEN);
}

namespace {

// Takes over pattern and returns the bitmap that the caller must delete: the new one, or pattern
// itself when none could be made. Quarter enlarges just the top left quarter of each side: a 32 x
// 32 pattern with k = 2 gives 16 x 16 from its first 8 x 8 dots, while Whole gives 64 x 64.
gdi::HBITMAP enlarged(gdi::HBITMAP pattern, int k, PatternScale scale)
{
    gdi::BitmapDesc d;
    gdi::getBitmap(pattern, &d);
    const bool quarter = scale == PatternScale::Quarter;
    const std::int32_t sw = quarter ? d.width / 4 : d.width, sh = quarter ? d.height / 4 : d.height;
    const std::int32_t w = quarter ? d.width * k / 4 : d.width * k, h = quarter ? d.height * k / 4 : d.height * k;
    gdi::HBITMAP bigger = gdi::createCompatibleBitmap(gdi::getScreenDC(), w, h);
    if (!bigger) return pattern;
    gdi::HDC from = gdi::createCompatibleDC(nullptr), to = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP of = gdi::selectObject(from, pattern), ot = gdi::selectObject(to, bigger);
    gdi::setStretchBltMode(to, gdi::COLORONCOLOR);
    gdi::stretchBlt(to, 0, 0, w, h, from, 0, 0, sw, sh, gdi::SRCCOPY);
    gdi::selectObject(from, of);
    gdi::selectObject(to, ot);
    gdi::deleteDC(from);
    gdi::deleteDC(to);
    gdi::deleteObject(pattern);
    return bigger;
}

// Every pixel ORed with the colour: black becomes the colour, white stays.
void tint(gdi::HBITMAP pattern, gdi::COLORREF colour)
{
    gdi::BitmapDesc d;
    gdi::getBitmap(pattern, &d);
    gdi::HDC mem = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP old = gdi::selectObject(mem, pattern);
    gdi::setROP2(mem, gdi::R2_MERGEPEN);
    {
        // The raster operation applies to pen and brush alike, so the border dots are tinted too.
        // The inner scope releases both before the DC is deleted.
        Selected s(mem, gdi::createPen(gdi::PS_SOLID, 1, colour), gdi::createSolidBrush(colour));
        gdi::rectangle(mem, 0, 0, d.width, d.height);
    }
    gdi::selectObject(mem, old);
    gdi::deleteDC(mem);
}

}  // namespace

gdi::HBRUSH fillBrush(YvHDC dc, const ShapeObjectRec& rec, bool printSet, PatternScale scale)
{
    const int p = rec.fillPattern;
    const gdi::COLORREF colour = rec.color & 0xFFFFFF;
    if (!printSet && p == 0) return gdi::createSolidBrush(colour);
    const int number = p >= kColouredPatterns ? kFixedPatternBase + p
                       : printSet             ? kPrintPatternBase + p
                                              : kDisplayPatternBase + p;
    gdi::HBITMAP pattern = loadResourceBitmap(std::uint16_t(number));
    if (!pattern) return nullptr;
    if (!printSet) {
        if (isRasterPrinter(dc)) {
            // One pattern dot per 12 dots per mm, rounded: 12 gives 1 and no change, 18 and 24
            // give 2.
            const int k = int(settings().dotsPerMm / 12 + 0.5);
            if (k > 1) pattern = enlarged(pattern, k, scale);
        }
        if (p < kColouredPatterns) tint(pattern, colour);
    }
    gdi::HBRUSH brush = CreateDIBPatternBrushFromBMP(dc, pattern);
    gdi::deleteObject(pattern);
    return brush;
}

// A null pen or brush leaves the DC's current one in place, and the destructor then skips it.
Selected::Selected(YvHDC dc, gdi::HPEN pen, gdi::HBRUSH brush)
    : dc_(dc),
      pen_(pen),
      oldPen_(pen ? gdi::selectObject(dc, pen) : nullptr),
      brush_(brush),
      oldBrush_(brush ? gdi::selectObject(dc, brush) : nullptr)
{
}

Selected::~Selected()
{
    // The old object goes back first, because GDI does not delete a selected one. Stock objects
    // may pass through here, as deleting them has no effect.
    if (pen_) {
        gdi::selectObject(dc_, oldPen_);
        gdi::deleteObject(pen_);
    }
    if (brush_) {
        gdi::selectObject(dc_, oldBrush_);
        gdi::deleteObject(brush_);
    }
}

void forEachCopy(const std::function<gdi::Point(int)>& offset, const std::function<void(gdi::Point)>& draw)
{
    const RepPara& rep = settings().rep;
    if (rep.count < 2) {
        draw({0, 0});
        return;
    }
    for (int i = 1; i < rep.count; ++i) draw(offset(i));
}

void forEachRepeat(double step, const std::function<void(gdi::Point)>& draw)
{
    const std::uint16_t direction = settings().rep.direction;
    forEachCopy([&](int i) { return repeatOffset(i, step, direction); }, draw);
}

TextObjectRec captionRecord(const LineCaptionRec& c)
{
    TextObjectRec t{};
    t.flags = c.style;
    std::memcpy(t.faceName, c.faceName, sizeof t.faceName);
    t.faceName[31] = 0;
    t.size = c.size;
    t.rotation = c.orientation;
    t.color = c.color;
    std::memcpy(t.kindParams52, &c.setting44, 4);
    t.widthPercent = std::uint16_t(c.widthPercent);
    t.heightPercent = std::uint16_t(c.heightPercent);
    t.charPitch = c.setting52;
    t.length = std::uint16_t(c.setting54);
    t.fillPattern = c.setting78;
    t.charSet = c.charSet;
    return t;
}

// The null test comes before the fields are read, and callers rely on it to dereference caption
// once this returns true.
bool captionShown(const ShapeObjectRec& rec, const LineCaptionRec* caption, bool grey)
{
    return !grey && (rec.flags & 0x10) && caption && (caption->show & 0x80) && caption->setting54 != 0;
}

// lineTo leaves out the end point: a line from 5 to 25 covers 5 to 24. The box outlines are built
// around this.
void line(YvHDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    gdi::moveToEx(dc, x1, y1, nullptr);
    gdi::lineTo(dc, x2, y2);
}

std::int32_t lineWidthDots(std::uint16_t tenthMm)
{
    constexpr std::int16_t kThinnest = 1, kWidest = 999;
    // The cast comes before the clamp, so a stored 65535 is read as -1 and becomes 1, while 32767
    // becomes 999. At a low density the result can still be 0 dots, which the drawers raise to 1.
    return tenthMmToDot(std::clamp(std::int16_t(tenthMm), kThinnest, kWidest));
}

}  // namespace yvdrw::shapes

extern "C" YvHBRUSH CreateDIBPatternBrushFromBMP(YvHDC, YvHBITMAP bitmap)
{
    platform::HGLOBAL dib = bitmap ? platform::gdi::bitmapToPackedDib(bitmap) : nullptr;
    if (!dib) return nullptr;
    YvHBRUSH brush = platform::gdi::createDIBPatternBrush(dib, platform::gdi::DIB_RGB_COLORS);
    platform::globalFree(dib);
    return brush;
}
