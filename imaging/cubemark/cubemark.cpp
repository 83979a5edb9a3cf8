// The entry points: each reads its request block into the typed options of
// its symbology (the mapping of every request value is written where the
// options are filled), encodes, and keeps the picture.
#include "cubemark/cubemark.h"

#include "cubemark/encoder.h"
#include "cubemark/raster.h"
#include "cubemark/symbol_request.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace cubemark {
namespace {

namespace rq = request;

// The maker's state, process-wide like the control it stands in for.
struct State {
    bool created = false;
    std::int16_t qrVersion = 0;
    platform::HGLOBAL symbol = nullptr;
} g_state;

void keep(platform::HGLOBAL block)
{
    if (g_state.symbol) platform::globalFree(g_state.symbol);
    g_state.symbol = block;
}

// Turns are counted clockwise in the request (the drawing library has
// already reversed its counter-clockwise quarter turns).
struct Placement {
    int rotation = 0;
    int moduleDots = 1;
    int dotAdjust = 0;
    int dpi = 0;
};

// "BM", the file size, two reserved words and the offset of the pixel rows,
// in front of the packed DIB.
bool writeBmp(std::string_view path, platform::HGLOBAL block)
{
    const std::size_t size = platform::globalSize(block);
    const auto* dib = static_cast<const std::uint8_t*>(platform::globalLock(block));
    std::uint8_t head[14] = {'B', 'M'};
    rq::put32(head, 2, std::int32_t(size + 14));
    rq::put32(head, 10, 14 + 40 + 2 * 4);
    std::FILE* f = std::fopen(std::string(path).c_str(), "wb");
    bool ok = f && std::fwrite(head, 1, 14, f) == 14 && std::fwrite(dib, 1, size, f) == size;
    if (f) ok = std::fclose(f) == 0 && ok;
    platform::globalUnlock(block);
    return ok;
}

// Draws a made symbol and keeps it; 0, or -1 when the picture cannot be
// made or its file cannot be written.
std::int32_t finish(const Encoded& e, RasterSpec spec, const Placement& p, const std::uint8_t* block,
                    const rq::Layout& layout)
{
    if (!e.ok()) return -1;
    spec.dotAdjust = p.dotAdjust;
    spec.quarterTurnsClockwise = p.rotation & 3;
    spec.dotsPerInch = p.dpi;
    platform::HGLOBAL dib = rasterPackedDib(e.matrix, spec);
    if (!dib) return -1;
    const std::string_view path = rq::path(block, layout);
    if (!path.empty() && !writeBmp(path, dib)) {
        platform::globalFree(dib);
        return -1;
    }
    keep(dib);
    return 0;
}

std::int32_t draw(const Encoded& e, int moduleDots, const Placement& p, const std::uint8_t* block,
                  const rq::Layout& layout)
{
    if (!e.ok()) return -1;
    return finish(e, uniformRaster(e.matrix, moduleDots), p, block, layout);
}

// Module sizes below one dot are drawn at one dot; the dot adjustment may
// take off less than a module.
Placement placement(const std::uint8_t* b, std::size_t rotation, std::size_t dpi, std::size_t module,
                    std::size_t adjust)
{
    Placement p;
    p.rotation = rq::get32(b, rotation);
    p.dpi = rq::get16(b, dpi);
    p.moduleDots = std::max<int>(1, rq::get16(b, module));
    p.dotAdjust = std::clamp<int>(rq::get16(b, adjust), -(p.moduleDots - 1), p.moduleDots - 1);
    return p;
}

const std::uint8_t* bytes(const void* request)
{
    return g_state.created ? static_cast<const std::uint8_t*>(request) : nullptr;
}

}  // namespace
}  // namespace cubemark

using namespace cubemark;

extern "C" {

std::int32_t CreateObjectOCX(void)
{
    g_state.created = true;
    return 0;
}

std::int32_t DeleteObjectOCX(std::int32_t)
{
    g_state.created = false;
    keep(nullptr);
    return 0;
}

std::int32_t denso_DrawQR(const void* request)
{
    const std::uint8_t* b = bytes(request);
    if (!b) return -1;
    QrOptions o;
    // Model: 1 model 1, 2 model 2, 3 micro QR.
    switch (rq::get32(b, rq::qr::kModel)) {
        case 1:
            o.model = QrModel::Model1;
            break;
        case 2:
            o.model = QrModel::Model2;
            break;
        case 3:
            o.model = QrModel::Micro;
            break;
        default:
            return -1;
    }
    // The error-correction value counts from the strongest level: 0 H, 1 Q,
    // 2 M, 3 L (the label stores 3 minus this, so its 0 is L).
    const std::int32_t ecc = rq::get32(b, rq::qr::kEccValue);
    if (ecc < 0 || ecc > 3) return -1;
    o.level = QrLevel(3 - ecc);
    o.version = rq::get16(b, rq::qr::kVersion);
    // The three data modes carry the same bytes: they only record which
    // file-insert escape the drawing library met.
    const Encoded e = encode(o, rq::data(b, rq::kQr));
    const Placement p = placement(b, rq::qr::kRotation, rq::qr::kDpi, rq::qr::kModuleDots, rq::qr::kDotAdjust);
    const std::int32_t result = draw(e, p.moduleDots, p, b, rq::kQr);
    // The version follows from the symbol's size in modules, truncated
    // towards zero (micro symbols give 0 or less).
    if (result == 0) g_state.qrVersion = std::int16_t((e.matrix.columns - 17) / 4);
    return result;
}

std::int32_t denso_DrawPDF(const void* request)
{
    const std::uint8_t* b = bytes(request);
    if (!b) return -1;
    Pdf417Options o;
    // Variant: 1 PDF417, 2 truncated PDF417, 3 MicroPDF417.
    const std::int32_t variant = rq::get32(b, rq::pdf417::kVariant);
    if (variant < 1 || variant > 3) return -1;
    o.variant = Pdf417Variant(variant - 1);
    // Error correction: 0 automatic, 1..9 the security levels 0..8.
    o.securityLevel = rq::get32(b, rq::pdf417::kEccChoice) - 1;
    o.rows = rq::get16(b, rq::pdf417::kRows);
    o.columns = rq::get16(b, rq::pdf417::kColumns);
    // The row value 1..10 sets the row height: value + 2 modules, so the
    // first choice gives the standard's 3-module rows.
    const int rowValue = rq::get16(b, rq::pdf417::kRowValue);
    o.rowHeightModules = rowValue >= 1 && rowValue <= 10 ? rowValue + 2 : 3;
    // Aspect 1..7 is width : height 8:1, 4:1, 2:1, 1:1, 1:2, 1:4, 1:8; it
    // chooses the columns when rows and columns are both automatic. Any
    // other value leaves the choice to the encoder.
    static constexpr double kAspects[] = {8.0, 4.0, 2.0, 1.0, 0.5, 0.25, 0.125};
    const std::int32_t aspect = rq::get16(b, rq::pdf417::kAspect);
    o.aspect = aspect >= 1 && aspect <= 7 ? kAspects[aspect - 1] : 0.0;
    const Encoded e = encode(o, rq::data(b, rq::kPdf417));
    const Placement p =
        placement(b, rq::pdf417::kRotation, rq::pdf417::kDpi, rq::pdf417::kModuleDots, rq::pdf417::kDotAdjust);
    return draw(e, p.moduleDots, p, b, rq::kPdf417);
}

std::int32_t denso_DrawDataMatrix(const void* request)
{
    const std::uint8_t* b = bytes(request);
    if (!b) return -1;
    // Option 2 lets the encoder take a rectangular size when it is smaller;
    // option 1 (and any other value) keeps to square sizes.
    DataMatrixOptions o;
    o.rectangleAllowed = rq::get32(b, rq::matrix::kOption) == 2;
    const Encoded e = encode(o, rq::data(b, rq::kDataMatrix));
    const Placement p =
        placement(b, rq::matrix::kRotation, rq::matrix::kDpi, rq::matrix::kModuleDots, rq::matrix::kDotAdjust);
    return draw(e, p.moduleDots, p, b, rq::kDataMatrix);
}

std::int32_t denso_DrawMaxiCode(const void* request)
{
    const std::uint8_t* b = bytes(request);
    if (!b) return -1;
    // The value at offset 0 is the MaxiCode mode: 2 to 6, 0 automatic.
    MaxiCodeOptions o;
    o.mode = rq::get32(b, rq::matrix::kOption);
    Placement p =
        placement(b, rq::matrix::kRotation, rq::matrix::kDpi, rq::matrix::kModuleDots, rq::matrix::kDotAdjust);
    const Encoded e = encodePicture(o, rq::data(b, rq::kMaxiCode), p.moduleDots);
    p.dotAdjust = 0;  // the hexagons are drawn by the encoder
    return draw(e, 1, p, b, rq::kMaxiCode);
}

std::int32_t denso_DrawCode93(const void* request)
{
    const std::uint8_t* b = bytes(request);
    if (!b) return -1;
    // Code 93 always takes its data as text, with both check characters.
    // The value at offset 0 is the bar height in dots (0: 50 modules); the
    // one at offset 16 is not used.
    const Encoded e = encode(Code93Options{}, rq::data(b, rq::kCode93));
    const Placement p =
        placement(b, rq::code93::kRotation, rq::code93::kDpi, rq::code93::kModuleDots, rq::code93::kDotAdjust);
    if (!e.ok()) return -1;
    RasterSpec spec = uniformRaster(e.matrix, p.moduleDots);
    const std::int32_t height = rq::get32(b, rq::code93::kValue);
    spec.rowDots.assign(spec.rowDots.size(), height > 0 ? std::min(height, 30000) : 50 * p.moduleDots);
    return finish(e, spec, p, b, rq::kCode93);
}

std::int32_t GetQRversionEx(void)
{
    return g_state.qrVersion;
}

platform::HGLOBAL TakeSymbolDibFnH(void)
{
    platform::HGLOBAL block = g_state.symbol;
    g_state.symbol = nullptr;
    return block;
}
}
