// The second text generation: the object is drawn at zoom 1, black on
// white, into a bitmap of its own, which is then laid onto the target by
// AND (OR with its black background for an inverse object), stretched by
// the display zoom.
#include "text/family.h"

#include "common/yvlib.h"

#include <algorithm>
#include <cmath>

namespace yvdrw::text {
namespace {

constexpr double kMmPerTenthPoint = 0.0353;
// Bitmaps beyond this many dots are refused rather than allocated: a
// 104 x 150 mm label at 24 dots per mm holds 9 million.
constexpr std::int64_t kLargestBitmap = 64ll << 20;

// The font is made at zoom 1: the bitmap is stretched afterwards.
std::int32_t probeHeight(const TextObjectRec& rec)
{
    return std::max(std::int32_t(rec.size * settings().dotsPerMm * kMmPerTenthPoint), std::int32_t(1));
}

std::int32_t scale(std::int32_t metric, std::uint16_t percent)
{
    return percent * metric / 100;
}

FontMemory& fonts()
{
    static FontMemory memory;
    return memory;
}

// The record's position is a point of the text frame inside the bitmap.
gdi::Point position(const TextObjectRec& rec)
{
    const int r = rec.rotation & 3;
    return {rec.x * kFrameX[r].x + rec.y * kFrameY[r].x, rec.x * kFrameX[r].y + rec.y * kFrameY[r].y};
}

void move(TextObjectRec& rec, std::int32_t dx, std::int32_t dy)
{
    rec.x = std::int16_t(rec.x + dx);
    rec.y = std::int16_t(rec.y + dy);
}

void paint(YvHDC dc, TextObjectRec& rec, const char* text);

const GlyphRules kGlyphs{&kLaterForms, CreateUserFontFnSW_V1, DeleteUserFontFnV_V1, writeGlyph};

// Vertical lines start from the right: the first line's x comes straight
// from the row, lines then go left by v.
const Generation kSecond{
    .font = {.probeHeight = probeHeight,
             .scale = scale,
             .recordCharSet = false,
             .pitchAndFamily = 0,
             .underline = true,
             .captionMode = false},
    .fonts = fonts,
    .widenBoldCell = true,
    .widenBoldBlock = true,
    .pitchUnit = 1,
    .placement = {{kBasePlacement.horizontal[0], kBasePlacement.horizontal[1], kBasePlacement.horizontal[2],
                   kBasePlacement.horizontal[3]},
                  {{1, 1, 0, -1, 0, 0}, {1, 1, 1, -2, 0, 0, 2}, {0, 0, 1, -1, 0, 0}, {0, 1, 1, -2, 1, 0, 2, true}},
                  false},
    .glyphs = &kGlyphs,
    .position = position,
    .move = move,
    .paintLine = paint,
};

void paint(YvHDC dc, TextObjectRec& rec, const char* text)
{
    drawTagLine(kSecond, dc, rec, text, (rec.flags & kTextInverse) ? gdi::rgb(255, 255, 255) : gdi::rgb(0, 0, 0));
}

// The setting is read for every object it concerns, so that a changed
// file shows at once.
int compensateFromSettings()
{
    return GetPrivateProfileInt("System Data", "Compensate", 0, MQLGetIniFileName());
}

// A memory context, then the object bitmap in it, white or (inverse) black.
class ObjectBitmap {
public:
    explicit ObjectBitmap(YvHDC like) : like_(like), dc_(gdi::createCompatibleDC(like)) {}
    ~ObjectBitmap()
    {
        if (old_) gdi::selectObject(dc_, old_);
        if (bitmap_) gdi::deleteObject(bitmap_);
        if (dc_) gdi::deleteDC(dc_);
    }
    ObjectBitmap(const ObjectBitmap&) = delete;
    ObjectBitmap& operator=(const ObjectBitmap&) = delete;
    YvHDC dc() const { return dc_; }
    bool make(std::int32_t w, std::int32_t h, bool black)
    {
        if (!dc_ || std::int64_t(w) * h > kLargestBitmap) return false;
        if (!adopt(gdi::createCompatibleBitmap(like_, w, h))) return false;
        return gdi::patBlt(dc_, 0, 0, w, h, black ? gdi::BLACKNESS : gdi::WHITENESS);
    }
    bool adopt(gdi::HBITMAP bitmap)
    {
        bitmap_ = bitmap;
        old_ = bitmap && dc_ ? gdi::selectObject(dc_, bitmap) : nullptr;
        return old_ != nullptr;
    }
    // Hands the bitmap over, out of its context.
    gdi::HBITMAP release()
    {
        if (old_) gdi::selectObject(dc_, old_);
        old_ = nullptr;
        return std::exchange(bitmap_, nullptr);
    }

private:
    YvHDC like_;
    YvHDC dc_;
    gdi::HBITMAP bitmap_ = nullptr;
    gdi::HBITMAP old_ = nullptr;
};

// A raster printer takes the object through a black-and-white DIB, in a
// bitmap of its own format.
bool throughDib(YvHDC target, ObjectBitmap& object, ObjectBitmap& printable)
{
    gdi::HBITMAP bitmap = object.release();
    gdi::HPALETTE palette = gdi::createPalette({gdi::RgbQuad{0, 0, 0, 0}, gdi::RgbQuad{255, 255, 255, 0}});
    platform::HGLOBAL dib = bitmap ? gdi::bitmapToPackedDib(bitmap, palette) : nullptr;
    if (palette) gdi::deleteObject(palette);
    if (bitmap) gdi::deleteObject(bitmap);
    if (!dib) return false;
    const void* p = platform::globalLock(dib);
    gdi::HBITMAP copy = gdi::packedDibToBitmap(target, p, platform::globalSize(dib));
    platform::globalUnlock(dib);
    platform::globalFree(dib);
    return printable.adopt(copy);
}

void layOn(YvHDC target, YvHDC source, gdi::Point at, std::int32_t w, std::int32_t h, bool inverse)
{
    const std::uint32_t rop = inverse ? gdi::SRCPAINT : gdi::SRCAND;
    if (zoomIsExactlyOne()) {
        gdi::bitBlt(target, at.x, at.y, w, h, source, 0, 0, rop);
        return;
    }
    const double z = settings().zoom;
    gdi::stretchBlt(target, std::int32_t(at.x * z), std::int32_t(at.y * z), std::int32_t(w * z), std::int32_t(h * z),
                    source, 0, 0, w, h, rop);
}

// Steps 1 to 5: the text, the anchor and pitches in dots, the split.
struct Prepared {
    TaggedText text;
    LineSplit split;
    std::int16_t x0 = 0, y0 = 0;
};

bool prepare(TextObjectRec& rec, const char* input, bool doubleByteCells, Prepared& p)
{
    p.text.load(input, rec);
    rec.width = rec.height = 0;
    if (nothingToDraw(rec, p.text)) return false;
    p.x0 = tenthMmToDot(rec.x);
    p.y0 = tenthMmToDot(rec.y);
    rec.x = p.x0;
    rec.y = p.y0;
    rec.linePitch = tenthMmToDot(rec.linePitch);
    rec.charPitch = tenthMmToDot(rec.charPitch);
    if (pitchCompensates({doubleByteCells, IsWindowsNTFnB() != 0, rec.size, compensateSetting()})) {
        --rec.charPitch;
        --rec.linePitch;
    }
    p.split = splitLines(rec, p.text);
    return true;
}

std::int16_t fail(std::uint16_t code)
{
    setError(code);
    return -1;
}

std::int16_t drawString(YvHDC dc, TextObjectRec& rec, const char* input, bool fixedText, bool doubleByteCells)
{
    Prepared p;
    if (!prepare(rec, input, doubleByteCells, p)) return 0;
    YvHDC like = isRasterPrinter(dc) ? gdi::getScreenDC() : dc;
    ObjectBitmap object(like);
    const std::size_t depth = fonts().depth();
    CreateUserFontFnSW_V1(object.dc(), &rec);
    const bool fits = measureInto(kSecond, object.dc(), rec, p.text, fixedText, doubleByteCells);
    const std::int32_t w = rec.width, h = rec.height;
    const bool inverse = rec.flags & kTextInverse;
    std::int16_t result = 0;
    bool drawn = false;
    if (!fits) {
        result = fail(kYvDrwTooLarge);
    } else if (w > 0 && h > 0 && !object.make(w, h, inverse)) {
        result = fail(kYvDrwNoResource);
    } else if (w > 0 && h > 0) {
        if (isVerticalWriting(rec))
            verticalDashes(p.text.bytes.data(), std::min<int>(rec.length, p.text.length), rec.charSet);
        rec.x = rec.y = 0;
        drawn = drawLines(kSecond, object.dc(), rec, p.text, p.split, fixedText, doubleByteCells);
    }
    fonts().releaseTo(object.dc(), depth);
    rec.x = p.x0;
    rec.y = p.y0;
    rec.length = p.split.length;
    rec.charsPerLine = p.split.charsPerLine;
    if (!drawn) {
        rec.width = rec.height = 0;
        return result;
    }
    signByRotation(rec);
    const gdi::Point topLeft{p.x0 + std::min<std::int32_t>(rec.width, 0), p.y0 + std::min<std::int32_t>(rec.height, 0)};
    if (!isRasterPrinter(dc)) {
        layOn(dc, object.dc(), topLeft, w, h, inverse);
        return 0;
    }
    ObjectBitmap printable(dc);
    if (!throughDib(dc, object, printable)) return -1;
    layOn(dc, printable.dc(), topLeft, w, h, inverse);
    return 0;
}

}  // namespace

bool pitchCompensates(const Compensation& c)
{
    return c.doubleByteCells && c.windowsNT && c.size <= 80 && c.setting() != 0;
}

int (*&compensateSetting())()
{
    static int (*source)() = compensateFromSettings;
    return source;
}

}  // namespace yvdrw::text

using namespace yvdrw;
using namespace yvdrw::text;

extern "C" {

std::int16_t DrawStringFnSW_V1(YvHDC dc, TextObjectRec* rec, const char* text, std::int32_t fixedText,
                               std::int32_t doubleByteCells)
{
    if (!dc || !rec || !text) return -1;
    return drawString(dc, *rec, text, fixedText != 0, doubleByteCells != 0);
}

std::int16_t DrawLineStringFnSW_V1(YvHDC dc, TextObjectRec* rec, const char* text)
{
    return rec ? drawLine(kSecond, dc, *rec, text) : std::int16_t(0);
}

std::uint32_t GetStringSizeFnDW_V1(YvHDC dc, const TextObjectRec* rec, const char* text)
{
    return dc && rec ? blockSize(kSecond, dc, *rec, text) : 0;
}

std::int16_t CreateUserFontFnSW_V1(YvHDC dc, const TextObjectRec* rec)
{
    return rec ? createUserFont(dc, *rec, kSecond.font, fonts()) : std::int16_t(-1);
}

void DeleteUserFontFnV_V1(YvHDC dc)
{
    fonts().release(dc);
}

std::uint16_t GetTagStringLengthFnUW_V1(const char* text)
{
    return tagFreeLength(text, GetSystemCharset(), kSixTags);
}

}  // extern "C"
