// Drawing a 2-D symbol object: data preparation, the symbol request, the
// picture from Cubemark placed by the object's rotation and blitted onto
// the target by AND.
#include "draw/symbols.h"

#include "binding.h"
#include "cubemark/symbol_request.h"
#include "draw/symbols_frame.h"
#include "record.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace draw::symbols {
namespace {

namespace gdi = platform::gdi;
namespace rq = cubemark::request;
namespace rec = record;
using frame::settings;

// What the three symbologies do differently.
struct Kind {
    rq::Layout layout;
    std::int32_t (*CubemarkEntries::*entry)(const void*);
    void (*fill)(std::uint8_t* request, const std::uint8_t* record, int moduleDots, int dpi, int rotation);
    bool convertFirst;     // record converted before the data is prepared
    bool storeModuleDots;  // the module size in dots is written back
    bool unitZoomBand;     // a zoom within 0.00001 of 1 counts as 1
};

// The record's counter-clockwise quarter turns as the symbol maker counts
// them, clockwise.
int controlRotation(const std::uint8_t* r)
{
    const int turns = rec::u16(r, rec::kRotation) & 3;
    return (4 - turns) & 3;
}

void fillQr(std::uint8_t* q, const std::uint8_t* r, int m, int dpi, int rotation)
{
    rq::put32(q, rq::qr::kModel, r[rec::kByte33] + 1);
    rq::put32(q, rq::qr::kRotation, rotation);
    rq::put32(q, rq::qr::kEccValue, 3 - r[rec::kByte17]);
    rq::put16(q, rq::qr::kDpi, dpi);
    rq::put16(q, rq::qr::kModuleDots, m);
    rq::put16(q, rq::qr::kDotAdjust, rec::s8(r, rec::kByte34));
    rq::put16(q, rq::qr::kVersion, r[rec::kByte36]);
    q[rq::qr::kDataMode] = r[rec::kDataMode];
}

void fillPdf(std::uint8_t* q, const std::uint8_t* r, int m, int dpi, int rotation)
{
    const std::uint8_t bits = r[rec::kByte32];
    rq::put32(q, rq::pdf417::kVariant, bits & 0x04 ? 2 : bits & 0x10 ? 3 : 1);
    rq::put32(q, rq::pdf417::kRotation, rotation);
    rq::put32(q, rq::pdf417::kEccChoice, r[rec::kByte17]);
    rq::put16(q, rq::pdf417::kDpi, dpi);
    rq::put16(q, rq::pdf417::kModuleDots, m);
    rq::put16(q, rq::pdf417::kDotAdjust, rec::s8(r, rec::kByte38));
    rq::put16(q, rq::pdf417::kRows, r[rec::kByte33]);
    rq::put16(q, rq::pdf417::kColumns, r[rec::kByte34]);
    rq::put16(q, rq::pdf417::kRowValue, r[rec::kByte37] + 1);
    rq::put16(q, rq::pdf417::kAspect, r[rec::kByte36] + 1);
    q[rq::pdf417::kDataMode] = r[rec::kDataMode];
}

void fillDataMatrix(std::uint8_t* q, const std::uint8_t* r, int m, int dpi, int rotation)
{
    rq::put32(q, rq::matrix::kOption, r[rec::kByte33]);
    rq::put32(q, rq::matrix::kRotation, rotation);
    rq::put16(q, rq::matrix::kDpi, dpi);
    rq::put16(q, rq::matrix::kModuleDots, m);
    rq::put16(q, rq::matrix::kDotAdjust, rec::s8(r, rec::kByte34));
    q[rq::matrix::kDataMode] = r[rec::kDataMode];
}

const Kind kQr{rq::kQr, &CubemarkEntries::drawQr, fillQr, false, true, true};
const Kind kPdf{rq::kPdf417, &CubemarkEntries::drawPdf, fillPdf, false, false, true};
const Kind kDataMatrix{rq::kDataMatrix, &CubemarkEntries::drawDataMatrix, fillDataMatrix, true, true, false};

std::int16_t fail(std::uint16_t code)
{
    settings().lastError = code;
    return -1;
}

// Anchor and size to dots; the module size in dots.
int convert(const Kind& k, std::uint8_t* r)
{
    rec::put16(r, rec::kWidth, 0);
    rec::put16(r, rec::kHeight, 0);
    rec::put16(r, rec::kX, frame::tenthMmToDots(rec::i16(r, rec::kX)));
    rec::put16(r, rec::kY, frame::tenthMmToDots(rec::i16(r, rec::kY)));
    int m = int(std::trunc(rec::u16(r, rec::kModuleWidth) * settings().dotsPerMm * 0.001 + 0.5));
    if (m == 0) m = 1;
    if (k.storeModuleDots) rec::put16(r, rec::kModuleWidth, m);
    return m;
}

// The picture as a bitmap in a memory context compatible with the target.
struct Picture {
    gdi::HDC dc = nullptr;
    gdi::HBITMAP bitmap = nullptr;
    gdi::HBITMAP old = nullptr;
    ~Picture()
    {
        if (dc) gdi::selectObject(dc, old), gdi::deleteDC(dc);
        if (bitmap) gdi::deleteObject(bitmap);
    }
};

bool makePicture(Picture& p, gdi::HDC target, const gdi::PackedDibView& dib)
{
    void* bits = nullptr;
    p.bitmap = gdi::createDIBSection(target, dib.info, gdi::DIB_RGB_COLORS, &bits);
    if (!p.bitmap || !bits) return false;
    std::memcpy(bits, dib.bits, gdi::dibImageBytes(dib.info.header));
    p.dc = gdi::createCompatibleDC(target);
    if (!p.dc) return false;
    p.old = gdi::selectObject(p.dc, p.bitmap);
    return p.old != nullptr;
}

bool isUnitZoom(const Kind& k, double zoom)
{
    return k.unitZoomBand ? zoom > 0.99999 && zoom < 1.00001 : zoom == 1.0;
}

void blit(const Kind& k, gdi::HDC target, const Picture& p, const gdi::PackedDibView& dib, std::int32_t x,
          std::int32_t y, std::int32_t w, std::int32_t h)
{
    frame::Blit b{.target = target, .x = x, .y = y, .width = w, .height = h, .source = p.dc};
    b.sourceWidth = w;
    b.sourceHeight = h;
    const double zoom = settings().zoom;
    if (!isUnitZoom(k, zoom)) {
        b.kind = frame::BlitKind::Stretch;
        b.x = std::int32_t(x * zoom), b.y = std::int32_t(y * zoom);
        b.width = std::int32_t(w * zoom), b.height = std::int32_t(h * zoom);
    } else if (gdi::getDeviceCaps(target, gdi::TECHNOLOGY) == gdi::DT_RASPRINTER) {
        // The printer takes the packed DIB's rows as they came.
        b.kind = frame::BlitKind::Bits;
        b.bits = dib.bits;
        b.info = &dib.info;
    }
    frame::bltUser(b);
}

// A symbol the maker made: its packed DIB and, for QR Code, the version
// it chose.
struct Made {
    std::vector<std::uint8_t> dib;
    std::int32_t qrVersion = 0;
};

// The maker's answer depends on the request alone, so a sheet repeating the
// same symbol (the same data and settings in every cell, or many objects
// alike) encodes it once; data that changes (a counter, a time) is another
// request. The key is the request's settings and data: the rest of the
// request is zeros. Kept per thread and small (in count and bytes: a
// symbol may be megabytes), emptied when full.
const Made* madeSymbol(const Kind& k, const CubemarkEntries& e, const std::vector<std::uint8_t>& request,
                       std::size_t dataBytes)
{
    constexpr std::size_t kMaxKept = 64, kMaxKeptBytes = std::size_t(16) << 20;
    struct Kept {
        std::uint64_t binding = 0;
        std::size_t bytes = 0;
        std::unordered_map<std::string, Made> symbols;
    };
    thread_local Kept kept;
    if (kept.binding != cubemarkBinding()) kept = Kept{.binding = cubemarkBinding(), .bytes = 0, .symbols = {}};
    const auto begin = reinterpret_cast<const char*>(request.data());
    std::string key(begin, begin + k.layout.data() + std::min(dataBytes, rq::kMaxDataBytes));
    // The symbology apart: the settings' bytes mean other things per kind.
    key.push_back(static_cast<char>(&k == &kQr ? 'Q' : &k == &kPdf ? 'P' : 'D'));
    if (const auto found = kept.symbols.find(key); found != kept.symbols.end()) return &found->second;

    if ((e.*k.entry)(request.data()) != 0) return nullptr;
    platform::HGLOBAL block = e.takeSymbol();
    if (!block) return nullptr;
    Made made;
    const auto* bytes = static_cast<const std::uint8_t*>(platform::globalLock(block));
    if (bytes) made.dib.assign(bytes, bytes + platform::globalSize(block));
    platform::globalUnlock(block);
    platform::globalFree(block);
    if (&k == &kQr) made.qrVersion = e.qrVersion();
    // A picture that cannot be read (the caller's memory error) or is too
    // large to keep is used once.
    thread_local Made once;
    if (made.dib.empty() || made.dib.size() > kMaxKeptBytes) return &(once = std::move(made));
    if (kept.symbols.size() >= kMaxKept || kept.bytes + made.dib.size() > kMaxKeptBytes) {
        kept.symbols.clear();
        kept.bytes = 0;
    }
    kept.bytes += made.dib.size();
    return &kept.symbols.emplace(std::move(key), std::move(made)).first->second;
}

std::int16_t drawSymbol(const Kind& k, gdi::HDC target, void* recordIn, const char* data)
{
    auto* r = static_cast<std::uint8_t*>(recordIn);
    if (!r) return fail(kErrorSymbol);
    int m = k.convertFirst ? convert(k, r) : 0;
    std::string prepared;
    if (!PrepareSymbolDataFnDW(r, data, prepared)) return fail(kErrorSymbol);
    if (!k.convertFirst) m = convert(k, r);
    const std::int32_t anchorX = rec::i16(r, rec::kX), anchorY = rec::i16(r, rec::kY);

    // The request carries the data as a zero-terminated text: data with a
    // zero byte in it (from an inserted file) would be cut short in the
    // symbol, so it is refused rather than printed incomplete.
    if (std::memchr(prepared.data(), 0, prepared.size())) return fail(kErrorSymbol);
    std::vector<std::uint8_t> request(k.layout.size());
    const int dpi = HeadDensityToDpiFnSW(std::uint16_t(std::trunc(settings().dotsPerMm * 10)));
    k.fill(request.data(), r, m, dpi, controlRotation(r));
    std::memcpy(request.data() + k.layout.data(), prepared.data(), std::min(prepared.size(), rq::kMaxDataBytes));

    const CubemarkEntries* e = cubemark();
    if (!e) return fail(kErrorSymbol);
    const Made* made = madeSymbol(k, *e, request, prepared.size());
    if (!made) return fail(kErrorSymbol);
    const auto dib = gdi::parsePackedDib(made->dib.data(), made->dib.size());

    std::int16_t result = -1;
    Picture picture;
    if (!dib || !makePicture(picture, target, *dib)) {
        settings().lastError = kErrorMemory;
    } else {
        std::int32_t w = dib->info.header.width, h = dib->info.header.height;
        // QR Code takes its size from the version the symbol got, as the
        // symbol maker reports it; micro QR sizes (2V + 9 modules) do not
        // follow that rule, so they keep the picture's size.
        if (&k == &kQr && r[rec::kByte33] != 2) w = h = (4 * made->qrVersion + 17) * m + rec::s8(r, rec::kByte34);
        std::int32_t x = anchorX, y = anchorY;
        switch (rec::u16(r, rec::kRotation) & 3) {
            case 1:
                y -= h;
                break;
            case 2:
                x -= w, y -= h;
                break;
            case 3:
                x -= w;
                break;
        }
        blit(k, target, picture, *dib, x, y, w, h);
        switch (rec::u16(r, rec::kRotation)) {
            case 1:
                h = -h;
                break;
            case 2:
                w = -w, h = -h;
                break;
            case 3:
                w = -w;
                break;
        }
        rec::put16(r, rec::kWidth, w);
        rec::put16(r, rec::kHeight, h);
        result = 0;
    }
    rec::put16(r, rec::kX, anchorX);
    rec::put16(r, rec::kY, anchorY);
    return result;
}

}  // namespace

std::int16_t HeadDensityToDpiFnSW(std::uint16_t n)
{
    switch (n) {
        case 118:
            return 299;
        case 235:
            return 598;
        default:
            return std::int16_t(std::trunc(n * 2.54));
    }
}

}  // namespace draw::symbols

using namespace draw::symbols;

extern "C" {

std::int16_t DrawQrCodeFnSW(platform::gdi::HDC target, void* record, const char* data)
{
    return drawSymbol(kQr, target, record, data);
}

std::int16_t DrawPdfCodeFnSW(platform::gdi::HDC target, void* record, const char* data)
{
    return drawSymbol(kPdf, target, record, data);
}

std::int16_t DrawDataMatrixFnSW(platform::gdi::HDC target, void* record, const char* data, std::uint32_t)
{
    return drawSymbol(kDataMatrix, target, record, data);
}
}
