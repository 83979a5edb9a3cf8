// Device contexts, the objects selected into them and their state.
#include "internal.h"
#include "raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform::gdi {

namespace {

// Creates device contexts, bitmaps, pens, brushes, fonts and palettes, tracks which are selected
// where, and turns logical coordinates into device pixels for the block and pixel calls at the
// end. The drawing state of a context sits in one DcState that selection, the setters, saveDC and
// restoreDC work on. Pens, brushes and fonts count their selections and a bitmap points back at
// its context, and deleteObject refuses on either sign. Drawing runs from mappingOf to device
// coordinates, then clips with drawableRect or hands a BlitRequest to blit. A context's state must
// be set up by initState before anything is drawn on it.
constexpr double kScreenDpm = 96.0 / 25.4;
constexpr unsigned kScreenBpp = 32;

// Built once on first use and shared by every caller. It skips initState because it owns no page
// bitmap; its 1 x 1 compatibleWith bitmap just carries the depth that compatible objects copy.
DeviceContext& screen()
{
    static DeviceContext dc = [] {
        DeviceContext s;
        s.kind = DeviceContext::Kind::Screen;
        s.technology = DT_RASDISPLAY;
        s.dpm = kScreenDpm;
        s.state.pen = stockPen(BLACK_PEN);
        s.state.brush = stockBrush(WHITE_BRUSH);
        s.state.font = stockFont(SYSTEM_FONT);
        s.compatibleWith = makeBitmap(1, 1, kScreenBpp, false);
        return s;
    }();
    return dc;
}

// The depth of the device behind a context: what BITSPIXEL reports.
unsigned deviceDepth(const DeviceContext& dc)
{
    // A printer answers with its page's depth. Other contexts answer with the depth they were
    // created for, not that of the bitmap selected now, so a memory context still holding its
    // first 1-bit bitmap reports 32 when made from the screen.
    if (dc.kind == DeviceContext::Kind::Printer && dc.ownBitmap) return dc.ownBitmap->bpp;
    return dc.compatibleWith ? dc.compatibleWith->bpp : kScreenBpp;
}

void hold(GdiObject* o)
{
    if (o) ++o->selections;
}
// Undoes one hold. The count stops at zero because initState puts the stock objects into a context
// without holding them, so the first replacement releases something that was never counted.
void release(GdiObject* o)
{
    if (o && o->selections > 0) --o->selections;
}

// Resets a new context to stock objects and its own bitmap. Call it after ownBitmap is made. The
// bitmap keeps the context's address, so the context must already be at its final place in memory.
void initState(DeviceContext& dc)
{
    dc.state = DcState{};
    dc.state.pen = stockPen(BLACK_PEN);
    dc.state.brush = stockBrush(WHITE_BRUSH);
    dc.state.font = stockFont(SYSTEM_FONT);
    dc.state.bitmap = dc.ownBitmap.get();
    if (dc.state.bitmap) dc.state.bitmap->selectedInto = &dc;
}

// Puts object into a slot of the state and returns the one it replaced, moving the selection count
// from old to new. Null changes nothing and returns null, so a slot never becomes empty this way.
template <class T>
T* swapSelected(T*& slot, T* object)
{
    if (!object) return nullptr;
    T* old = slot;
    release(old);
    slot = object;
    hold(object);
    return old;
}

// Halves round away from zero, as lround does: 2.5 gives 3 and -2.5 gives -3.
std::int32_t roundToInt(double v)
{
    return std::int32_t(std::lround(v));
}

}  // namespace

// ---- mapping ----

Mapping::Mapping(const DcState& s)
{
    switch (s.mapMode) {
        case MM_TEXT:
            break;
        case MM_LOMETRIC:
            // Filled in by the context (it knows its density): see lometric().
            break;
        // The scale is viewport over window extent: a window of 100 on a viewport of 50 gives 0.5
        // dots per unit. A zero window extent falls back to 1 rather than dividing by zero.
        default:
            sx = s.windowExt.cx ? double(s.viewportExt.cx) / s.windowExt.cx : 1.0;
            sy = s.windowExt.cy ? double(s.viewportExt.cy) / s.windowExt.cy : 1.0;
            // Isotropic mode uses the smaller magnitude on both axes and keeps the sign of each:
            // scales 2 and -3 become 2 and -2, so shapes keep their proportions and the axis
            // direction survives.
            if (s.mapMode == MM_ISOTROPIC) {
                const double m = std::min(std::fabs(sx), std::fabs(sy));
                sx = sx < 0 ? -m : m;
                sy = sy < 0 ? -m : m;
            }
            break;
    }
    // The origins are folded into one offset, so toDevice is a multiplication and an addition.
    // With window origin 10, viewport origin 5 and scale 2 the offset is -15, and logical 10 lands
    // on device 5.
    ox = s.viewportOrg.x - s.windowOrg.x * sx;
    oy = s.viewportOrg.y - s.windowOrg.y * sy;
}

Point Mapping::toDevice(Point p) const
{
    return {roundToInt(p.x * sx + ox), roundToInt(p.y * sy + oy)};
}

// Inverse of toDevice, rounded again, so a round trip need not return the same point when one dot
// spans several logical units. It relies on both scales being non-zero, which is why the extent
// setters refuse zero.
Point Mapping::toLogical(Point p) const
{
    return {roundToInt((p.x - ox) / sx), roundToInt((p.y - oy) / sy)};
}

// The mapping to use for a context in any mode. Mapping's constructor sees just the state, so the
// metric mode, which needs the density, is completed here.
Mapping mappingOf(const DeviceContext& dc)
{
    if (dc.state.mapMode != MM_LOMETRIC) return Mapping(dc.state);
    DcState s = dc.state;
    s.mapMode = MM_ANISOTROPIC;
    Mapping m(s);
    // One unit is 0.1 mm, hence a tenth of the dots per millimetre: at 8 dots per mm the scale is
    // 0.8, and 100 units (10 mm) give 80 dots. The y scale is negative because y runs up.
    m.sx = dc.dpm / 10.0;
    m.sy = -dc.dpm / 10.0;
    // The offsets must be worked out again, since the constructor derived them from the extents
    // and not from the metric scale.
    m.ox = s.viewportOrg.x - s.windowOrg.x * m.sx;
    m.oy = s.viewportOrg.y - s.windowOrg.y * m.sy;
    return m;
}

// The pixels that drawing may touch, in device units with right and bottom outside: the surface
// cut by the clip. Without a surface it is empty. A clip lying off the surface can leave left
// beyond right, which range tests treat as empty too.
Rect drawableRect(const DeviceContext& dc)
{
    const Bitmap* b = dc.surface();
    if (!b) return {};
    Rect r{0, 0, b->width, b->height};
    if (dc.state.clip) {
        r.left = std::max(r.left, dc.state.clip->left);
        r.top = std::max(r.top, dc.state.clip->top);
        r.right = std::min(r.right, dc.state.clip->right);
        r.bottom = std::min(r.bottom, dc.state.clip->bottom);
    }
    return r;
}

// ---- device contexts ----

HDC getScreenDC()
{
    return &screen();
}

// Density and technology are copied when the context is made, so a later setDotsPerMm on the
// reference does not reach it.
HDC createCompatibleDC(HDC ref)
{
    const DeviceContext& base = ref ? *ref : screen();
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceContext::Kind::Memory;
    dc->technology = base.technology;
    dc->dpm = base.dpm;
    dc->compatibleWith = makeBitmap(1, 1, deviceDepth(base), false);
    dc->ownBitmap = makeBitmap(1, 1, 1, false);
    if (!dc->ownBitmap || !dc->compatibleWith) return nullptr;
    // Marked stock so that deleteObject leaves it alone: the context owns it, while selectObject
    // hands it to the caller as the replaced bitmap.
    dc->ownBitmap->stock = true;
    initState(*dc);
    return dc.release();
}

// Null for a density of zero or less, or when the page bitmap cannot be made. The page stays the
// selected bitmap for good, since selectObject accepts bitmaps on memory contexts alone.
HDC createPrinterDC(const PrinterSpec& spec)
{
    if (spec.dotsPerMm <= 0) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceContext::Kind::Printer;
    dc->technology = DT_RASPRINTER;
    dc->dpm = spec.dotsPerMm;
    dc->physicalOffset = {spec.offsetXDots, spec.offsetYDots};
    dc->ownBitmap = makeBitmap(spec.widthDots, spec.heightDots, spec.bitsPerPixel, false);
    if (!dc->ownBitmap) return nullptr;
    dc->ownBitmap->stock = true;
    dc->compatibleWith = makeBitmap(1, 1, spec.bitsPerPixel, false);
    initState(*dc);
    // Must follow initState, because patBlt reads the mapping and the selected bitmap from the
    // state.
    patBlt(dc.get(), 0, 0, spec.widthDots, spec.heightDots, WHITENESS);
    return dc.release();
}

HBITMAP printerPage(HDC dc)
{
    return dc && dc->kind == DeviceContext::Kind::Printer ? dc->ownBitmap.get() : nullptr;
}

// Gives back the selected objects so they can be deleted or selected elsewhere. The shared screen
// is refused.
bool deleteDC(HDC dc)
{
    if (!dc || dc == &screen()) return false;
    release(dc->state.pen);
    release(dc->state.brush);
    release(dc->state.font);
    // Cleared before the context goes: the bitmap may outlive it and would otherwise point at a
    // freed context, and if it is the context's own it is freed with it.
    if (dc->state.bitmap) dc->state.bitmap->selectedInto = nullptr;
    delete dc;
    return true;
}

// Sizes come from the page of a printer; other contexts report a fixed 1920 x 1080. An unknown
// index or a null context gives 0.
int getDeviceCaps(HDC dc, int index)
{
    if (!dc) return 0;
    const Bitmap* page = dc->kind == DeviceContext::Kind::Printer ? dc->ownBitmap.get() : nullptr;
    const std::int32_t width = page ? page->width : 1920;
    const std::int32_t height = page ? page->height : 1080;
    switch (index) {
        case TECHNOLOGY:
            return dc->technology;
        case HORZRES:
            return width;
        case VERTRES:
            return height;
        case HORZSIZE:
            // Dots divided by dots per mm: a page 832 dots wide at 8 dots per mm reports 104 mm.
            return roundToInt(width / dc->dpm);
        case VERTSIZE:
            return roundToInt(height / dc->dpm);
        case BITSPIXEL:
            return int(deviceDepth(*dc));
        case PLANES:
            return 1;
        case NUMCOLORS:
            // Two to the power of the depth up to 8 bits, so 2 for a monochrome page and 256 for 8
            // bits; -1 for deeper devices.
            return deviceDepth(*dc) <= 8 ? 1 << deviceDepth(*dc) : -1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            // Dots per mm times 25.4, rounded: 8 dots per mm reports 203 dots per inch. The
            // rounding is why code that needs the exact density should use dotsPerMm.
            return roundToInt(dc->dpm * 25.4);
        case PHYSICALWIDTH:
            // The margin counts on both sides: 800 printable dots with an offset of 16 make 832.
            return page ? width + 2 * dc->physicalOffset.x : 0;
        case PHYSICALHEIGHT:
            return page ? height + 2 * dc->physicalOffset.y : 0;
        case PHYSICALOFFSETX:
            return page ? dc->physicalOffset.x : 0;
        case PHYSICALOFFSETY:
            return page ? dc->physicalOffset.y : 0;
        default:
            return 0;
    }
}

double dotsPerMm(HDC dc)
{
    return dc ? dc->dpm : 0.0;
}

// Ignores the screen, whose density new contexts copy, and values of zero or less, which would
// break the divisions by it.
void setDotsPerMm(HDC dc, double value)
{
    if (dc && dc != &screen() && value > 0) dc->dpm = value;
}

// Returns the depth of the stack after the push, counted from 1, which restoreDC takes back as a
// positive number; 0 means failure. The saved pen, brush and font are held once more, so they
// cannot be deleted while a saved state refers to them.
int saveDC(HDC dc)
{
    if (!dc) return 0;
    hold(dc->state.pen);
    hold(dc->state.brush);
    hold(dc->state.font);
    dc->saved.push_back(dc->state);
    return int(dc->saved.size());
}

bool restoreDC(HDC dc, int which)
{
    if (!dc || dc->saved.empty()) return false;
    const int count = int(dc->saved.size());
    // A negative number counts back from the newest, a positive one is what saveDC returned. With
    // three states saved, -1 gives index 2 and 1 gives index 0; 0 gives -1 and is refused.
    const int index = which < 0 ? count + which : which - 1;
    if (index < 0 || index >= count) return false;
    // Copied because the resize below destroys the entry.
    DcState restored = dc->saved[std::size_t(index)];
    // Restoring an older state discards the newer ones with it, so the holds that saveDC took are
    // given back for each of them, the restored one included.
    for (int i = count - 1; i >= index; --i) {
        const DcState& s = dc->saved[std::size_t(i)];
        release(s.pen);
        release(s.brush);
        release(s.font);
    }
    dc->saved.resize(std::size_t(index));
    swapSelected(dc->state.pen, restored.pen);
    swapSelected(dc->state.brush, restored.brush);
    swapSelected(dc->state.font, restored.font);
    HBITMAP bitmap = restored.bitmap;
    // The saved bitmap returns unless another context has taken it meanwhile; in that case the
    // present one stays selected.
    if (bitmap != dc->state.bitmap && bitmap && (!bitmap->selectedInto || bitmap->selectedInto == dc))
        selectObject(dc, bitmap);
    // The live selections are copied back into the restored state before it replaces the current
    // one, so the pointers keep agreeing with the selection counts and with selectedInto, even
    // where the bitmap was not restored.
    restored.pen = dc->state.pen;
    restored.brush = dc->state.brush;
    restored.font = dc->state.font;
    restored.bitmap = dc->state.bitmap;
    dc->state = restored;
    return true;
}

// ---- bitmaps ----

HBITMAP createBitmap(std::int32_t width, std::int32_t height, unsigned planes, unsigned bitCount, const void* bits)
{
    auto b = makeBitmap(width, height, planes * bitCount, false);
    if (!b) return nullptr;
    // The byte count is the row length in 16-bit words times the height: 17 pixels at 1 bit take 4
    // bytes a row, so 10 rows read 40 bytes from the caller.
    if (bits) setBitmapBits(b.get(), long(bitmapRowBytes(width, b->bpp)) * height, bits);
    return b.release();
}

// The format comes from the selected bitmap of a memory context, the page of a printer, or else
// the depth stand-by in compatibleWith. Depth, and for a DIB section also row order and colour
// table, are taken over; pixels are not.
HBITMAP createCompatibleBitmap(HDC dc, std::int32_t width, std::int32_t height)
{
    if (!dc) return nullptr;
    // As in GDI, a zero width or height yields a 1 x 1 monochrome bitmap rather than a failure.
    if (width == 0 || height == 0) return createBitmap(1, 1, 1, 1, nullptr);
    const Bitmap* like = dc->kind == DeviceContext::Kind::Memory ? dc->surface() : dc->compatibleWith.get();
    if (dc->kind == DeviceContext::Kind::Printer) like = dc->ownBitmap.get();
    if (!like) return nullptr;
    auto b = makeBitmap(width, height, like->bpp, like->dibSection && like->bottomUp);
    if (!b) return nullptr;
    if (like->dibSection) {
        b->dibSection = true;
        b->colors = like->colors;
    }
    return b.release();
}

// Accepts explicit colours, a positive width and a non-zero height of either sign. Rows must be
// uncompressed; bit fields pass at 32 bits alone, and run-length coding is refused because a
// section's rows are addressed directly.
bool sectionHeaderAccepted(const BitmapInfoHeader& h, unsigned usage)
{
    if (usage != DIB_RGB_COLORS || h.width <= 0 || h.height == 0) return false;
    return h.compression == BI_RGB || (h.compression == BI_BITFIELDS && h.bitCount == 32);
}

HBITMAP createDIBSection(HDC, const BitmapInfo& info, unsigned usage, void** bits)
{
    const auto& h = info.header;
    if (!sectionHeaderAccepted(h, usage)) return nullptr;
    // The sign of the height selects the row order and is then dropped: 100 makes a bottom-up
    // section, -100 a top-down one, both 100 rows high.
    auto b = makeBitmap(h.width, h.height < 0 ? -h.height : h.height, h.bitCount, h.height > 0);
    if (!b) return nullptr;
    b->dibSection = true;
    if (h.bitCount <= 8) {
        std::vector<RgbQuad> colors = info.colors;
        // The table gets exactly one entry for every possible pixel value (2, 16 or 256), whatever
        // length the caller gave, so that a lookup by pixel value stays inside it.
        colors.resize(std::size_t(1) << h.bitCount);
        b->colors = colors;
    }
    if (bits) *bits = b->storage.data();
    return b.release();
}

HBITMAP createDIBitmap(HDC dc, const BitmapInfoHeader& header, bool init, const void* bits, const BitmapInfo& info,
                       unsigned usage)
{
    HBITMAP b =
        createCompatibleBitmap(dc ? dc : &screen(), header.width, header.height < 0 ? -header.height : header.height);
    if (!b) return nullptr;
    if (init && bits) {
        const unsigned rows = unsigned(info.header.height < 0 ? -info.header.height : info.header.height);
        // No rows copied counts as failure, and the new bitmap is deleted so that nothing leaks.
        // Without init the bitmap is returned with no rows set.
        if (setDIBits(dc, b, 0, rows, bits, info, usage) == 0) {
            deleteObject(b);
            return nullptr;
        }
    }
    return b;
}

bool getBitmap(HBITMAP b, BitmapDesc* desc)
{
    if (!b || !desc) return false;
    desc->width = b->width;
    desc->height = b->height;
    desc->planes = 1;
    desc->bitsPixel = b->bpp;
    desc->dibSection = b->dibSection;
    // The two layouts differ in padding: 8 pixels at 1 bit take 2 bytes a row in a
    // device-dependent bitmap and 4 in a section.
    desc->widthBytes = b->dibSection ? std::int32_t(b->rowBytes()) : std::int32_t(bitmapRowBytes(b->width, b->bpp));
    // The rows' first byte, the bottom row of a bottom-up section, wherever
    // they live (the bitmap's storage or a file mapping's view).
    desc->bits = b->dibSection ? (b->bottomUp ? b->row(b->height - 1) : b->row(0)) : nullptr;
    return true;
}

// Copies row by row because stored rows are padded to 32 bits and the caller's to 16. A count that
// ends inside a row copies that part, and the result is the number of bytes written.
long getBitmapBits(HBITMAP b, long count, void* bits)
{
    if (!b || !bits || count <= 0) return 0;
    const long wordRow = long(bitmapRowBytes(b->width, b->bpp));
    auto* out = static_cast<std::uint8_t*>(bits);
    long done = 0;
    for (std::int32_t y = 0; y < b->height && done < count; ++y) {
        const long n = std::min(wordRow, count - done);
        std::copy_n(b->row(y), n, out + done);
        done += n;
    }
    return done;
}

// Mirror of getBitmapBits, with the same row layout and the same handling of a short count; rows
// beyond count keep their pixels.
long setBitmapBits(HBITMAP b, long count, const void* bits)
{
    if (!b || !bits || count <= 0) return 0;
    const long wordRow = long(bitmapRowBytes(b->width, b->bpp));
    const auto* in = static_cast<const std::uint8_t*>(bits);
    long done = 0;
    for (std::int32_t y = 0; y < b->height && done < count; ++y) {
        const long n = std::min(wordRow, count - done);
        std::copy_n(in + done, n, b->row(y));
        done += n;
    }
    return done;
}

std::vector<RgbQuad> bitmapColors(HBITMAP b)
{
    return b ? b->colors : std::vector<RgbQuad>{};
}

// ---- pens, brushes, fonts, palettes ----

HPEN createPen(int style, std::int32_t width, COLORREF color)
{
    auto* p = new Pen;
    // Only the low four bits select the style, and a value above PS_NULL becomes solid: 0x12 is
    // read as 2 (PS_DOT), 6 as PS_SOLID.
    p->style = style & 0x0F;
    if (p->style > PS_NULL) p->style = PS_SOLID;
    p->width = std::max(width, 0);
    p->color = color & 0xFFFFFF;
    return p;
}

HBRUSH createSolidBrush(COLORREF color)
{
    auto* b = new Brush;
    b->kind = Brush::Kind::Solid;
    b->color = color & 0xFFFFFF;
    return b;
}

// The brush owns a copy, so the caller may change or delete the bitmap afterwards.
HBRUSH createPatternBrush(HBITMAP bitmap)
{
    if (!bitmap) return nullptr;
    auto copy = copyBitmap(*bitmap);
    if (!copy) return nullptr;
    auto* b = new Brush;
    b->kind = Brush::Kind::Pattern;
    // Decided from the original: a monochrome device-dependent bitmap follows the context's
    // colours, while a DIB section of 1 bit keeps those of its table.
    b->patternUsesDcColors = bitmap->bpp == 1 && !bitmap->dibSection;
    b->pattern = std::move(copy);
    return b;
}

HBRUSH createDIBPatternBrushPt(const void* packedDib, std::size_t size, unsigned usage)
{
    if (usage != DIB_RGB_COLORS) return nullptr;
    auto view = parsePackedDib(packedDib, size);
    if (!view) return nullptr;
    auto src = viewBitmap(view->info, view->bits);
    if (!src) return nullptr;
    // The view refers to the caller's packed bytes. The copy lets the brush outlive them, which
    // createDIBPatternBrush depends on when it unlocks its block right after.
    auto copy = copyBitmap(*src);
    if (!copy) return nullptr;
    auto* b = new Brush;
    b->kind = Brush::Kind::Pattern;
    b->pattern = std::move(copy);
    return b;
}

HBRUSH createDIBPatternBrush(platform::HGLOBAL block, unsigned usage)
{
    const void* data = platform::globalLock(block);
    if (!data) return nullptr;
    HBRUSH b = createDIBPatternBrushPt(data, platform::globalSize(block), usage);
    platform::globalUnlock(block);
    return b;
}

// Counts from 1, so 0 is free to mean no serial. Relaxed order is enough because the numbers need
// to be distinct and order no other memory.
std::uint64_t newFontSerial()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

HFONT createFontIndirect(const LogFont& font)
{
    auto* f = new Font;
    f->log = font;
    // The Windows font record has room for 31 characters and a terminator, so a longer name is
    // cut.
    if (f->log.faceName.size() > 31) f->log.faceName.resize(31);
    return f;
}

bool getLogFont(HFONT font, LogFont* out)
{
    if (!font || !out) return false;
    *out = font->log;
    return true;
}

HPEN stockPen(int which)
{
    static Pen white = [] {
        Pen p;
        p.stock = true;
        p.color = rgb(255, 255, 255);
        return p;
    }();
    static Pen black = [] {
        Pen p;
        p.stock = true;
        return p;
    }();
    static Pen none = [] {
        Pen p;
        p.stock = true;
        p.style = PS_NULL;
        return p;
    }();
    switch (which) {
        case WHITE_PEN:
            return &white;
        case BLACK_PEN:
            return &black;
        case NULL_PEN:
            return &none;
        default:
            return nullptr;
    }
}

// The five greys sit at the indexes of WHITE_BRUSH (0) to BLACK_BRUSH (4), with NULL_BRUSH at 5,
// so the code itself is the index. The fill runs once, as the initialiser of a static.
HBRUSH stockBrush(int which)
{
    static Brush brushes[6];
    static const bool ready = [] {
        const std::uint8_t greys[5] = {255, 192, 128, 64, 0};
        for (int i = 0; i < 5; ++i) {
            brushes[i].stock = true;
            brushes[i].color = rgb(greys[i], greys[i], greys[i]);
        }
        brushes[NULL_BRUSH].stock = true;
        brushes[NULL_BRUSH].kind = Brush::Kind::Null;
        return true;
    }();
    (void)ready;
    return which >= WHITE_BRUSH && which <= NULL_BRUSH ? &brushes[which] : nullptr;
}

HFONT stockFont(int which)
{
    static Font system = [] {
        Font f;
        f.stock = true;
        f.log.height = 16;
        f.log.weight = FW_BOLD;
        return f;
    }();
    static Font gui = [] {
        Font f;
        f.stock = true;
        f.log.height = -12;
        return f;
    }();
    if (which == SYSTEM_FONT) return &system;
    if (which == DEFAULT_GUI_FONT) return &gui;
    return nullptr;
}

namespace {

// Shared rule for the object kinds: null fails, a stock object reports success and stays, a
// selected one fails, anything else is freed.
template <class T>
bool deleteUnselected(T* object)
{
    if (!object) return false;
    if (object->stock) return true;
    if (object->selections > 0) return false;
    delete object;
    return true;
}

}  // namespace

// A bitmap records its one context in selectedInto instead of a count, so that is tested first.
// Stock ones skip the test and report success untouched.
bool deleteObject(HBITMAP object)
{
    if (object && !object->stock && object->selectedInto) return false;
    return deleteUnselected(object);
}
bool deleteObject(HPEN object)
{
    return deleteUnselected(object);
}
bool deleteObject(HBRUSH object)
{
    return deleteUnselected(object);
}
bool deleteObject(HFONT object)
{
    return deleteUnselected(object);
}
bool deleteObject(HPALETTE object)
{
    return deleteUnselected(object);
}

// A bitmap can be in one context at a time; selecting it again into the same one is allowed and
// returns it.
HBITMAP selectObject(HDC dc, HBITMAP bitmap)
{
    if (!dc || !bitmap || dc->kind != DeviceContext::Kind::Memory) return nullptr;
    if (bitmap->selectedInto && bitmap->selectedInto != dc) return nullptr;
    HBITMAP old = dc->state.bitmap;
    // Clear the old link before setting the new one: when old and new are the same bitmap, the
    // other order would leave it marked as unselected.
    if (old) old->selectedInto = nullptr;
    dc->state.bitmap = bitmap;
    bitmap->selectedInto = dc;
    return old;
}
HPEN selectObject(HDC dc, HPEN pen)
{
    return dc ? swapSelected(dc->state.pen, pen) : nullptr;
}
HBRUSH selectObject(HDC dc, HBRUSH brush)
{
    return dc ? swapSelected(dc->state.brush, brush) : nullptr;
}
HFONT selectObject(HDC dc, HFONT font)
{
    return dc ? swapSelected(dc->state.font, font) : nullptr;
}
HBITMAP currentBitmap(HDC dc)
{
    return dc ? dc->state.bitmap : nullptr;
}
HPEN currentPen(HDC dc)
{
    return dc ? dc->state.pen : nullptr;
}
HBRUSH currentBrush(HDC dc)
{
    return dc ? dc->state.brush : nullptr;
}
HFONT currentFont(HDC dc)
{
    return dc ? dc->state.font : nullptr;
}

// Takes 1 to 256 entries, as many as an 8-bit pixel can index.
HPALETTE createPalette(const std::vector<RgbQuad>& entries)
{
    if (entries.empty() || entries.size() > 256) return nullptr;
    auto* p = new Palette;
    p->entries = entries;
    return p;
}

std::vector<RgbQuad> paletteEntries(HPALETTE palette)
{
    return palette ? palette->entries : std::vector<RgbQuad>{};
}

unsigned nearestPaletteIndex(HPALETTE palette, COLORREF color)
{
    if (!palette) return 0;
    // Borrows the bitmap's own colour matching: a temporary 8-bit bitmap with the palette as its
    // table, so the index agrees with what drawing on such a bitmap would store.
    Bitmap probe;
    probe.bpp = 8;
    probe.colors = palette->entries;
    return probe.valueOf(color);
}

// ---- state ----

namespace {

// Common body of the setters: stores the value and returns the previous one, or the fallback for a
// null context. Range checks belong to the callers.
template <class T, class V>
T exchange(HDC dc, T DcState::*field, V value, T fallback)
{
    if (!dc) return fallback;
    T old = dc->state.*field;
    dc->state.*field = T(value);
    return old;
}

}  // namespace

COLORREF setTextColor(HDC dc, COLORREF c)
{
    return exchange(dc, &DcState::textColor, c & 0xFFFFFF, kInvalidColor);
}
COLORREF getTextColor(HDC dc)
{
    return dc ? dc->state.textColor : kInvalidColor;
}
COLORREF setBkColor(HDC dc, COLORREF c)
{
    return exchange(dc, &DcState::bkColor, c & 0xFFFFFF, kInvalidColor);
}
COLORREF getBkColor(HDC dc)
{
    return dc ? dc->state.bkColor : kInvalidColor;
}
// Returns the previous mode. Since 0 is not a valid mode it marks failure, and the state is left
// unchanged; the other mode setters here follow the same rule.
int setBkMode(HDC dc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return exchange(dc, &DcState::bkMode, mode, 0);
}
int getBkMode(HDC dc)
{
    return dc ? dc->state.bkMode : 0;
}
int setROP2(HDC dc, int rop2)
{
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return exchange(dc, &DcState::rop2, rop2, 0);
}
int getROP2(HDC dc)
{
    return dc ? dc->state.rop2 : 0;
}
int setStretchBltMode(HDC dc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return exchange(dc, &DcState::stretchMode, mode, 0);
}
int getStretchBltMode(HDC dc)
{
    return dc ? dc->state.stretchMode : 0;
}
int setPolyFillMode(HDC dc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return exchange(dc, &DcState::polyFillMode, mode, 0);
}
unsigned setTextAlign(HDC dc, unsigned align)
{
    return exchange(dc, &DcState::textAlign, align, 0u);
}
unsigned getTextAlign(HDC dc)
{
    return dc ? dc->state.textAlign : 0;
}
bool setBrushOrgEx(HDC dc, std::int32_t x, std::int32_t y, Point* old)
{
    if (!dc) return false;
    if (old) *old = dc->state.brushOrg;
    dc->state.brushOrg = {x, y};
    return true;
}

int setMapMode(HDC dc, int mode)
{
    if (mode != MM_TEXT && mode != MM_LOMETRIC && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) return 0;
    const int old = exchange(dc, &DcState::mapMode, mode, 0);
    // Modes with a fixed scale reset the extents, so a later switch to a free mode starts from 1:1
    // and not from old extents.
    if (dc && (mode == MM_TEXT || mode == MM_LOMETRIC)) {
        dc->state.windowExt = {1, 1};
        dc->state.viewportExt = {1, 1};
    }
    return old;
}
int getMapMode(HDC dc)
{
    return dc ? dc->state.mapMode : 0;
}

namespace {

template <class T>
bool setPair(HDC dc, T DcState::*field, std::int32_t x, std::int32_t y, T* old)
{
    if (!dc) return false;
    if (old) *old = dc->state.*field;
    dc->state.*field = T{x, y};
    return true;
}

}  // namespace

bool setWindowOrgEx(HDC dc, std::int32_t x, std::int32_t y, Point* old)
{
    return setPair(dc, &DcState::windowOrg, x, y, old);
}
bool setViewportOrgEx(HDC dc, std::int32_t x, std::int32_t y, Point* old)
{
    return setPair(dc, &DcState::viewportOrg, x, y, old);
}
bool setWindowExtEx(HDC dc, std::int32_t x, std::int32_t y, Size* old)
{
    if (!dc || x == 0 || y == 0) return false;
    // Extents count in the two free modes alone. In a fixed mode the call succeeds without
    // changing anything, so setMapMode has to come before the extents.
    if (dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC) {
        if (old) *old = dc->state.windowExt;
        return true;
    }
    return setPair(dc, &DcState::windowExt, x, y, old);
}
bool setViewportExtEx(HDC dc, std::int32_t x, std::int32_t y, Size* old)
{
    if (!dc || x == 0 || y == 0) return false;
    if (dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC) {
        if (old) *old = dc->state.viewportExt;
        return true;
    }
    return setPair(dc, &DcState::viewportExt, x, y, old);
}
Point windowOrg(HDC dc)
{
    return dc ? dc->state.windowOrg : Point{};
}
Point viewportOrg(HDC dc)
{
    return dc ? dc->state.viewportOrg : Point{};
}

bool lpToDp(HDC dc, Point* points, int count)
{
    if (!dc || !points) return false;
    const Mapping m = mappingOf(*dc);
    for (int i = 0; i < count; ++i) points[i] = m.toDevice(points[i]);
    return true;
}

bool dpToLp(HDC dc, Point* points, int count)
{
    if (!dc || !points) return false;
    const Mapping m = mappingOf(*dc);
    for (int i = 0; i < count; ++i) points[i] = m.toLogical(points[i]);
    return true;
}

namespace {

// Maps two opposite corners and sorts them, because a negative scale swaps them: with y up at 0.8,
// top 0 and bottom 100 map to 0 and -80 and come back as -80 to 0.
Rect deviceRect(const DeviceContext& dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const Mapping m = mappingOf(dc);
    const Point a = m.toDevice({left, top});
    const Point b = m.toDevice({right, bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

bool intersectClipRect(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (!dc) return false;
    Rect r = deviceRect(*dc, left, top, right, bottom);
    if (dc->state.clip) {
        const Rect& c = *dc->state.clip;
        r = {std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
             std::min(r.bottom, c.bottom)};
    }
    // Kept in device units, so later changes of mapping or origin do not move the clip. Rectangles
    // that do not overlap leave an inverted one, through which nothing is drawn.
    dc->state.clip = r;
    return true;
}

bool selectClipRect(HDC dc, const Rect* rect)
{
    if (!dc) return false;
    if (rect)
        dc->state.clip = deviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    else
        dc->state.clip.reset();
    return true;
}

// ---- pixels and blocks ----

COLORREF setPixel(HDC dc, std::int32_t x, std::int32_t y, COLORREF color)
{
    if (!dc || !dc->surface()) return kInvalidColor;
    const Point p = mappingOf(*dc).toDevice({x, y});
    const Rect r = drawableRect(*dc);
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return kInvalidColor;
    Bitmap& b = *dc->surface();
    // The colour is turned into the nearest value the surface can hold, and the colour of that
    // value is returned, which may differ from the one asked for.
    const std::uint32_t v = b.valueOf(color);
    b.setPixel(p.x, p.y, v);
    return b.colorOf(v);
}

// Reads through the mapping but does not look at the clip; points off the surface give
// kInvalidColor.
COLORREF getPixel(HDC dc, std::int32_t x, std::int32_t y)
{
    if (!dc || !dc->surface()) return kInvalidColor;
    const Point p = mappingOf(*dc).toDevice({x, y});
    const Bitmap& b = *dc->surface();
    if (p.x < 0 || p.y < 0 || p.x >= b.width || p.y >= b.height) return kInvalidColor;
    return b.colorOf(b.pixel(p.x, p.y));
}

bool fillRect(HDC dc, const Rect& rect, HBRUSH brush)
{
    if (!dc || !brush) return false;
    Bitmap* s = dc->surface();
    // Nothing to draw on, or a brush without paint, still counts as success.
    if (!s) return true;
    const Rect r = deviceRect(*dc, rect.left, rect.top, rect.right, rect.bottom);
    auto paint = brushPaint(*dc, *s, brush);
    if (!paint) return true;
    const Rect clip = drawableRect(*dc);
    // paintSpan takes its last pixel as included, hence right - 1. The copy mode is fixed, so the
    // context's own mix mode does not apply.
    for (std::int32_t y = r.top; y < r.bottom; ++y) paintSpan(*s, clip, y, r.left, r.right - 1, *paint, R2_COPYPEN);
    return true;
}

// Maps both corners and subtracts, rather than scaling the width, so neighbouring blocks meet
// without gaps: at 0.8, units 0 to 10 cover dots 0 to 8 and units 10 to 15 dots 8 to 12. Under an
// upward y axis a positive height becomes negative.
BlitRequest destinationRequest(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::uint32_t rop)
{
    const Mapping m = mappingOf(dc);
    const Point d0 = m.toDevice({x, y});
    const Point d1 = m.toDevice({x + width, y + height});
    BlitRequest req;
    req.x = d0.x;
    req.y = d0.y;
    req.width = d1.x - d0.x;
    req.height = d1.y - d0.y;
    req.rop = rop;
    req.stretchMode = dc.state.stretchMode;
    return req;
}

bool patBlt(HDC dc, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t rop)
{
    // Operations that depend on a source are refused, since none is passed: PATCOPY (table 0xF0)
    // is accepted, SRCCOPY (0xCC) is not.
    if (!dc || ropUsesSource(ropTable(rop))) return false;
    blit(*dc, nullptr, destinationRequest(*dc, x, y, width, height, rop));
    return true;
}

namespace {

// Common path of bitBlt and stretchBlt. The source rectangle goes through the source context's own
// mapping, so two contexts with different scales stretch even in bitBlt.
bool blitBetween(HDC dest, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, HDC src, std::int32_t sx,
                 std::int32_t sy, std::int32_t sw, std::int32_t sh, std::uint32_t rop)
{
    if (!dest) return false;
    const bool usesSource = ropUsesSource(ropTable(rop));
    // A source is demanded just when the operation reads one, so BLACKNESS or PATCOPY work with a
    // null source.
    if (usesSource && (!src || !src->surface())) return false;
    BlitRequest req = destinationRequest(*dest, x, y, w, h, rop);
    if (usesSource) {
        const Mapping sm = mappingOf(*src);
        const Point s0 = sm.toDevice({sx, sy});
        const Point s1 = sm.toDevice({sx + sw, sy + sh});
        req.srcX = s0.x;
        req.srcY = s0.y;
        req.srcWidth = s1.x - s0.x;
        req.srcHeight = s1.y - s0.y;
        // In GDI the source's background colour is the one that turns white when a coloured source
        // goes to a monochrome target, so it travels with the request.
        req.srcBkColor = src->state.bkColor;
    }
    blit(*dest, usesSource ? src->surface() : nullptr, req);
    return true;
}

}  // namespace

bool bitBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HDC src,
            std::int32_t srcX, std::int32_t srcY, std::uint32_t rop)
{
    return blitBetween(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

bool stretchBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HDC src,
                std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight, std::uint32_t rop)
{
    return blitBetween(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}

}  // namespace platform::gdi
