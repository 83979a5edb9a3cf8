// Drawing one barcode object: the record's lengths to dots, the symbol from
// the encoders (or the DataBar bitmap), its bars painted for the object's
// turn, the human-readable text beside them, the blit onto the target and
// the drawn box written back.
#include "draw/barcode_draw.h"

#include "cubemark/raster.h"
#include "draw/symbols.h"
#include "draw/symbols_frame.h"
#include "placing.h"
#include "symbols/record.h"
#include "text/text_state.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace draw::barcode_draw {
namespace {

namespace rec = draw::symbols::record;
namespace frame = draw::symbols::frame;
using barcode::Ink;

std::int16_t refuse()
{
    frame::settings().lastError = barcode::kErrorEncoding;
    return -1;
}

// What both roads (linear encoders, DataBar) hand to the placing steps.
struct Bars {
    std::optional<MonoBitmap> bitmap;
    int length = 0;     // along the symbol, quiet zones included
    int barDots = 0;    // the data bars' height
    int extension = 0;  // guard bars' extra length
    bool extensionAbove = false;
};

// Bars of the symbol along its length, as they lie after its turn.
std::vector<gdi::Rect> barRects(const barcode::Symbol& s, barcode::Metrics m, const Bars& bars, int rotation)
{
    std::vector<gdi::Rect> black;
    black.reserve(s.elements.size());
    const int thickness = bars.barDots + bars.extension;
    const int dataTop = bars.extensionAbove ? bars.extension : 0;
    const int third = bars.barDots / 3;
    int along = 0;
    for (const barcode::Element& e : s.elements) {
        const int w = e.narrow * m.narrow + e.wide * m.wide;
        int top = dataTop, height = bars.barDots;
        switch (e.ink) {
            case Ink::Space:
                height = 0;
                break;
            case Ink::GuardBar:
                top = 0, height = thickness;
                break;
            case Ink::UpperBar:
                height = bars.barDots - third;
                break;
            case Ink::LowerBar:
                top += third, height = bars.barDots - third;
                break;
            case Ink::TimingBar:
                top += third, height = bars.barDots - 2 * third;
                break;
            case Ink::Bar:
                break;
        }
        if (height > 0 && w > 0) black.push_back(turned(rotation, bars.length, thickness, along, top, w, height));
        along += w;
    }
    return black;
}

// Data with blanks trimmed: leading blanks skipped, the length ending at
// the last non-blank before the first NUL.
std::string trimmed(const char* data, std::size_t length)
{
    std::string_view d(data, strnlen(data, length));
    const std::size_t first = d.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(d.substr(first, d.find_last_not_of(' ') - first + 1));
}

struct Call {
    gdi::HDC target;
    std::uint8_t* r;
    std::uint32_t flags;
    int rotation;
    gdi::Point anchor;
    int module;
    int barDots;
};

// The placing steps that follow the bars' bitmap: text, blit, drawn box.
void place(const Call& c, Bars& bars, barcode::BarcodeType textType, const std::string& text)
{
    namespace f = barcode::flags;
    const int H = drawText({c.target, c.flags, c.anchor, c.rotation, textType, c.module, c.barDots, bars.length, text});
    const MonoBitmap& b = *bars.bitmap;
    gdi::Point at = topLeft(c.anchor, c.rotation, b.size());
    if (c.flags & f::kTextAbove) {
        const gdi::Point d = downBars(c.rotation);
        const int by = H - (bars.extensionAbove ? bars.extension : 0);
        at = {at.x + d.x * by, at.y + d.y * by};
    }
    const yvdrw::RepPara& rep = frame::settings().rep;
    if ((c.flags & f::kReverse) && rep.count < 2) {
        // The data bars' area only: the guard extension reaches into the
        // text band, which the text has cleared already.
        const int thickness = bars.barDots + bars.extension;
        const gdi::Rect r = turned(c.rotation, bars.length, thickness, 0, bars.extensionAbove ? bars.extension : 0,
                                   bars.length, bars.barDots);
        clearOnTarget(c.target, {at.x + r.left, at.y + r.top}, {r.right - r.left, r.bottom - r.top});
    }
    b.blitTo(c.target, at);

    const int L = bars.length, T = bars.barDots + H;
    static constexpr int kSigns[4][4] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}};
    const int* s = kSigns[c.rotation & 3];
    const int w = s[0] * L + s[1] * T, h = s[2] * L + s[3] * T;
    rec::put16(c.r, rec::kWidth, w);
    rec::put16(c.r, rec::kHeight, h);
    if (!(c.flags & f::kReverse)) return;
    const gdi::Point box{std::min(c.anchor.x, c.anchor.x + w), std::min(c.anchor.y, c.anchor.y + h)};
    const gdi::Size size{std::abs(w), std::abs(h)};
    if (rep.count < 2) {
        invertOnTarget(c.target, box, size);
        return;
    }
    const std::int32_t step = frame::tenthMmToDots(rep.pitch);
    for (int i = 1; i < rep.count; ++i) {
        const gdi::Point d = yvdrw::wholeStepOffset(i, step, rep.direction);
        invertOnTarget(c.target, {box.x + d.x, box.y + d.y}, size);
    }
}

std::int16_t drawDataBar(const Call& c, const char* data)
{
    const std::string used = c.flags & barcode::flags::kTrim
                                 ? trimmed(data, rec::u16(c.r, rec::kDataLength))
                                 : std::string(data, strnlen(data, rec::u16(c.r, rec::kDataLength)));
    if (used.empty()) return 0;
    rec::put16(c.r, rec::kDataLength, int(used.size()));
    if (!c.target) return 0;
    Bars bars;
    bars.bitmap.emplace(draw::symbols::MakeDataBarBitmapFnHB(c.r, used.c_str()));
    if (!bars.bitmap->ok()) return 0;  // the user has been told
    const gdi::Size s = bars.bitmap->size();
    bars.length = c.rotation & 1 ? s.cy : s.cx;
    bars.barDots = c.rotation & 1 ? s.cx : s.cy;
    place({c.target, c.r, c.flags, c.rotation, c.anchor, c.module, bars.barDots}, bars,
          static_cast<barcode::BarcodeType>(c.r[rec::kType]), used);
    rec::put16(c.r, rec::kX, c.anchor.x);
    rec::put16(c.r, rec::kY, c.anchor.y);
    return 0;
}

std::int16_t drawBarcode(gdi::HDC target, std::uint8_t* r, const char* data, const char* control)
{
    yvdrw::text::tags().clear();
    const gdi::Point anchor{frame::tenthMmToDots(rec::i16(r, rec::kX)), frame::tenthMmToDots(rec::i16(r, rec::kY))};
    rec::put16(r, rec::kX, anchor.x);
    rec::put16(r, rec::kY, anchor.y);
    rec::put16(r, rec::kWidth, 0);
    rec::put16(r, rec::kHeight, 0);
    if (rec::u16(r, rec::kDataLength) == 0) return 0;
    const int barDots = frame::tenthMmToDots(rec::i16(r, rec::kBarHeight));
    const int module = barcode::moduleDots(rec::u16(r, rec::kModuleWidth), frame::settings().dotsPerMm);
    rec::put16(r, rec::kBarHeight, barDots);
    rec::put16(r, rec::kModuleWidth, module);
    const Call c{target, r, rec::u32(r, rec::kFlags), rec::u16(r, rec::kRotation) & 3, anchor, module, barDots};

    const std::uint8_t type = r[rec::kType];
    const barcode::Symbology* info = barcode::findSymbology(type);
    if (info && info->has(barcode::caps::kDrawnElsewhere)) return drawDataBar(c, data);
    const barcode::EncodeResult e = barcode::encode({.type = type,
                                                     .flags = c.flags,
                                                     .checkMode = r[rec::kCheckMode],
                                                     .text = data,
                                                     .dataLength = rec::u16(r, rec::kDataLength),
                                                     .control = type == 8 && control ? control : ""});
    if (e.outcome == barcode::Outcome::Nothing) return 0;
    if (!e.encoded()) return refuse();
    const barcode::Symbol& s = e.symbol;
    const barcode::Symbology& drawn = *barcode::findSymbology(static_cast<std::uint8_t>(s.type));
    const barcode::Metrics m = barcode::metrics(module, rec::u16(r, rec::kRatio));
    if (drawn.has(barcode::caps::kWideElements)) rec::put16(r, rec::kRatio, m.wide);

    Bars bars;
    bars.length = s.lengthDots(m);
    bars.barDots = barDots;
    const gdi::Size page = pageSize(c.rotation, bars.length, barDots);
    rec::put16(r, rec::kWidth, page.cx);
    rec::put16(r, rec::kHeight, page.cy);
    if (!target) {
        rec::put16(r, rec::kDataLength, int(s.text.size()));
        return 0;
    }
    namespace f = barcode::flags;
    if (drawn.has(barcode::caps::kGuardBars) && (c.flags & (f::kTextAbove | f::kTextBelow))) {
        bars.extension = barcode::kGuardExtensionModules * module;
        bars.extensionAbove = (c.flags & f::kTextAbove) != 0;
    }
    // A module narrower than a dot has no bars to draw: the record's data
    // is wrong, not the memory short. Wide modules and long bars could ask
    // for gigabytes: a symbol over the 2-D symbols' bound cannot be drawn
    // either.
    if (module <= 0) return refuse();
    if (std::int64_t{bars.length} * (barDots + bars.extension) > cubemark::kMaxSymbolDots) return refuse();
    bars.bitmap.emplace(pageSize(c.rotation, bars.length, barDots + bars.extension), barRects(s, m, bars, c.rotation));
    if (!bars.bitmap->ok()) {
        frame::settings().lastError = kYvDrwNoResource;
        return -1;
    }
    rec::put16(r, rec::kDataLength, int(s.symbols.size()));
    place(c, bars, s.type, s.text);
    return 0;
}

}  // namespace
}  // namespace draw::barcode_draw

extern "C" {

std::int16_t DrawBarcodeFnSW(platform::gdi::HDC target, void* record, const char* data, const char* control)
{
    if (!record || !data) return draw::barcode_draw::refuse();
    return draw::barcode_draw::drawBarcode(target, static_cast<std::uint8_t*>(record), data, control);
}
}
