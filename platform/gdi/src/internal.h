// The objects behind the handles, shared by the layer's source files.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gdi {

struct GdiObject {
    bool stock = false;
    int selections = 0;  // device contexts that hold it
};

// Pixels in DIB row layout. row(0) is the top row whatever the storage
// order: a bottom-up bitmap walks its storage backwards.
struct Bitmap : GdiObject {
    std::int32_t width = 0;
    std::int32_t height = 0;
    unsigned bpp = 1;
    std::ptrdiff_t stride = 0;  // from one row to the one below it
    std::uint8_t* top = nullptr;
    std::vector<std::uint8_t> storage;  // empty for a view over foreign rows
    std::shared_ptr<void> mappedView;   // a file mapping's view that holds the rows
    std::vector<RgbQuad> colors;        // for 8 bits or fewer
    bool dibSection = false;
    bool bottomUp = false;
    HDC selectedInto = nullptr;

    std::uint8_t* row(std::int32_t y) const { return top + y * stride; }
    std::size_t rowBytes() const { return dibRowBytes(width, bpp); }
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const;
    void setPixel(std::int32_t x, std::int32_t y, std::uint32_t value);
    // The stored value that shows colour c: the nearest table entry
    // (exact first) for 8 bits or fewer, else the BGR value.
    std::uint32_t valueOf(COLORREF c) const;
    COLORREF colorOf(std::uint32_t value) const;
    bool monochrome() const { return bpp == 1; }
    std::uint32_t valueMask() const { return bpp >= 32 ? 0xFFFFFFu : (1u << bpp) - 1u; }
};

// A bitmap with fresh storage; null when the size or depth is refused.
std::unique_ptr<Bitmap> makeBitmap(std::int32_t width, std::int32_t height, unsigned bpp, bool bottomUp);
// A bitmap over someone else's rows (a DIB handed to a drawing call).
std::unique_ptr<Bitmap> viewBitmap(const BitmapInfo& info, const void* bits);
std::unique_ptr<Bitmap> copyBitmap(const Bitmap& from);
std::vector<RgbQuad> monoColors();
// The usage and header that createDIBSection takes.
bool sectionHeaderAccepted(const BitmapInfoHeader& h, unsigned usage);
bool supportedDepth(unsigned bpp);

struct Pen : GdiObject {
    int style = PS_SOLID;
    std::int32_t width = 0;
    COLORREF color = 0;
};

struct Brush : GdiObject {
    enum class Kind { Solid, Null, Pattern } kind = Kind::Solid;
    COLORREF color = 0;
    std::unique_ptr<Bitmap> pattern;
    bool patternUsesDcColors = false;  // a monochrome DDB pattern
};

// A font's record never changes after it is made. Its serial tells it from
// a font made later at the same address, for what is kept of it elsewhere.
std::uint64_t newFontSerial();
struct Font : GdiObject {
    LogFont log;
    std::uint64_t serial = newFontSerial();
};

struct Palette : GdiObject {
    std::vector<RgbQuad> entries;
};

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF textColor = rgb(0, 0, 0);
    COLORREF bkColor = rgb(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    unsigned textAlign = TA_TOP | TA_LEFT;
    Point brushOrg;
    int mapMode = MM_TEXT;
    Point windowOrg;
    Size windowExt{1, 1};
    Point viewportOrg;
    Size viewportExt{1, 1};
    Point position;
    std::optional<Rect> clip;  // device units
};

struct DeviceContext {
    enum class Kind { Screen, Memory, Printer } kind = Kind::Memory;
    int technology = DT_RASDISPLAY;
    double dpm = 96.0 / 25.4;
    Point physicalOffset;
    std::unique_ptr<Bitmap> ownBitmap;       // the default 1 x 1 bitmap or the printer's page
    std::unique_ptr<Bitmap> compatibleWith;  // format of the screen for a screen DC
    DcState state;
    std::vector<DcState> saved;
    unsigned dashPhase = 0;          // position in the pen's dash pattern
    std::shared_ptr<void> document;  // where a PDF context's pages go

    Bitmap* surface() const { return state.bitmap; }
};

// Logical to device mapping of one context.
struct Mapping {
    double sx = 1, sy = 1;
    double ox = 0, oy = 0;
    explicit Mapping(const DcState& s);
    Point toDevice(Point p) const;
    Point toLogical(Point p) const;
    // A length along x or y (pen widths, font heights) in device units.
    double lengthX(double v) const { return v * (sx < 0 ? -sx : sx); }
    double lengthY(double v) const { return v * (sy < 0 ? -sy : sy); }
};

Mapping mappingOf(const DeviceContext& dc);

struct BlitRequest;
// A block move onto dc's logical rectangle (x, y, width, height), in device
// units, with the context's stretch mode.
BlitRequest destinationRequest(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::uint32_t rop);

// The device rectangle that drawing may touch: the surface, within the clip.
Rect drawableRect(const DeviceContext& dc);

}  // namespace platform::gdi
