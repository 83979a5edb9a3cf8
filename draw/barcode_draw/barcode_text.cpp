// The human-readable text of a barcode: one font sized by the module width,
// the parts of the text laid out along a band bitmap as the symbology
// places them, and the band blitted beside the bars like the bars.
#include "common/yvlib.h"
#include "draw/barcode_draw.h"
#include "draw/symbols_frame.h"
#include "placing.h"
#include "platform/text.h"
#include "symbols/record.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace draw::barcode_draw {
namespace {

namespace rec = draw::symbols::record;
namespace frame = draw::symbols::frame;

constexpr int kGapDots = 4;  // between the bars and the text

struct FontSetting {
    std::string face;
    int pointsPerMm;
};

// The settings file as last read for a barcode of this thread: read again
// when it changed since (another inode, time or size), so that a changed
// setting shows at the next barcode without every barcode parsing it.
struct ReadSetting {
    std::string ini;
    bool english = false;
    struct stat file {};
    FontSetting font;
};

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

FontSetting fontSetting()
{
    const bool english = GetKeyLangFnLG() == 1033;
    const char* ini = MQLGetIniFileName();
    thread_local std::optional<ReadSetting> last;
    struct stat file {};
    // A missing file is a state of its own (the defaults), until it comes;
    // one that cannot be looked at is read every time, as it always was.
    bool seen = ::stat(platform::text::utf8(ini).c_str(), &file) == 0;
    if (!seen && errno == ENOENT) {
        file = {};
        seen = true;
    }
    if (seen && last && last->ini == ini && last->english == english && sameFile(last->file, file)) return last->font;
    char face[32] = {};
    GetPrivateProfileString("System Data", "BarFontName", english ? "Arial Bold" : "OCR-B", face, sizeof face, ini);
    FontSetting font{face, GetPrivateProfileInt("System Data", "BarFontSize", english ? 34 : 30, ini)};
    if (seen)
        last = ReadSetting{.ini = ini, .english = english, .file = file, .font = font};
    else
        last.reset();
    return font;
}

// Parts of the text along the symbol; the centred layout spreads over the
// whole symbol, whose length the caller knows.
std::vector<barcode::TextPart> partsOf(const TextRequest& q)
{
    barcode::Symbol s;
    s.type = q.type;
    s.text = q.text;
    std::vector<barcode::TextPart> parts = barcode::textParts(s, q.flags, barcode::metrics(q.moduleDots, 25));
    const barcode::Symbology* info = barcode::findSymbology(static_cast<std::uint8_t>(q.type));
    if (info && info->text == barcode::TextLayout::Centred && parts.size() == 1) {
        parts[0].span = q.length;
        parts[0].spacingSpan = q.length - 20 * q.moduleDots;
    }
    return parts;
}

int alongOf(const YvPoint& p, int rotation)
{
    return rotation & 1 ? p.y : p.x;
}

// The text drawers would repeat and zoom the band's text: both are held
// off while it is made, and back before it is blitted.
struct Held {
    std::uint16_t count;
    double zoom;
    Held() : count(frame::settings().rep.count), zoom(frame::settings().zoom)
    {
        frame::settings().rep.count = 0;
        frame::settings().zoom = 1.0;
    }
    ~Held() { restoreZoom(), restoreCount(); }
    void restoreZoom() const { frame::settings().zoom = zoom; }
    void restoreCount() const { frame::settings().rep.count = count; }
};

int drawBand(const TextRequest& q)
{
    const Held held;
    const FontSetting font = fontSetting();
    TextObjectRec t{};
    std::strncpy(t.faceName, font.face.c_str(), sizeof t.faceName - 1);
    t.size = std::uint16_t(int(q.moduleDots * font.pointsPerMm * 10 / frame::settings().dotsPerMm));
    t.rotation = std::uint16_t(q.rotation);
    t.widthPercent = t.heightPercent = 100;
    t.length = std::uint16_t(q.text.size());
    // Room enough along the line that the line drawer never closes it up
    // on its own: the spacing is set here.
    t.width = t.height = 30000;

    gdi::HDC probe = gdi::createCompatibleDC(nullptr);
    if (!probe) return 0;
    CreateUserFontFnSW(probe, &t);
    const YvPoint whole = GetStringSizeFnPT(probe, &t, q.text.c_str(), 0, 1);
    DeleteUserFontFnV(probe);
    gdi::deleteDC(probe);
    const int thickness = q.rotation & 1 ? whole.x : whole.y;
    if (thickness <= 0 || q.length <= 0) return 0;

    const MonoBitmap band(pageSize(q.rotation, q.length, thickness));
    if (!band.ok()) return 0;
    CreateUserFontFnSW(band.dc(), &t);
    for (const barcode::TextPart& part : partsOf(q)) {
        if (part.text.empty()) continue;
        t.length = std::uint16_t(part.text.size());
        t.charPitch = 0;
        const int width = alongOf(GetStringSizeFnPT(band.dc(), &t, part.text.c_str(), 0, 1), q.rotation);
        const barcode::PlacedText placed = barcode::placeText(part, width);
        // The corner that is the part's top-left before the turn.
        const gdi::Rect corner = turned(q.rotation, q.length, thickness, placed.x, 0, 0, 0);
        t.x = std::int16_t(corner.left);
        t.y = std::int16_t(corner.top);
        t.charPitch = std::int16_t(10 * placed.spacing);
        DrawLineStringFnSW(band.dc(), &t, part.text.c_str());
    }
    DeleteUserFontFnV(band.dc());

    const gdi::Point down = downBars(q.rotation);
    gdi::Point at = q.anchor;
    const bool below = (q.flags & barcode::flags::kTextBelow) != 0;
    if (below) at = {at.x + down.x * q.barDots, at.y + down.y * q.barDots};
    at = topLeft(at, q.rotation, band.size());
    held.restoreZoom();
    if ((q.flags & barcode::flags::kReverse) && held.count < 2) clearOnTarget(q.target, at, band.size());
    // With the text above, the gap lies between the band and the moved bars.
    if (below) at = {at.x + down.x * kGapDots, at.y + down.y * kGapDots};
    held.restoreCount();
    band.blitTo(q.target, at);
    return thickness;
}

}  // namespace

int drawText(const TextRequest& q)
{
    namespace f = barcode::flags;
    if (q.type == barcode::BarcodeType::CustomerBarcode || !(q.flags & (f::kTextAbove | f::kTextBelow))) return 0;
    if (q.text.empty()) return 0;
    // The font size divides by the head density: before the density is set
    // there is no size, and, as every object drawn then, no text.
    if (!(frame::settings().dotsPerMm > 0)) return 0;
    const int thickness = drawBand(q);
    return thickness > 0 ? thickness + kGapDots : 0;
}

}  // namespace draw::barcode_draw

extern "C" {

std::int16_t DrawBarcodeTextFnSW(platform::gdi::HDC target, const void* record, const char* text)
{
    namespace rec = draw::symbols::record;
    if (!record || !text) return 0;
    const auto* r = static_cast<const std::uint8_t*>(record);
    draw::barcode_draw::TextRequest q;
    q.target = target;
    q.flags = rec::u32(r, rec::kFlags);
    q.anchor = {rec::i16(r, rec::kX), rec::i16(r, rec::kY)};
    q.rotation = rec::u16(r, rec::kRotation) & 3;
    q.type = static_cast<draw::barcode::BarcodeType>(r[rec::kType]);
    q.moduleDots = rec::u16(r, rec::kModuleWidth);
    q.barDots = rec::i16(r, rec::kBarHeight);
    q.length = q.rotation & 1 ? rec::i16(r, rec::kHeight) : rec::i16(r, rec::kWidth);
    q.text.assign(text, strnlen(text, rec::u16(r, rec::kDataLength)));
    return std::int16_t(draw::barcode_draw::drawText(q));
}
}
