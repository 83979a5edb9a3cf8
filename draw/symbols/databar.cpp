// GS1 DataBar objects (barcode types 20 to 25): encoded and drawn in
// process into the object's bar bitmap, already turned by its rotation.
#include "draw/symbols.h"

#include "common/yvlib.h"
#include "cubemark/encoder.h"
#include "cubemark/raster.h"
#include "draw/symbols_frame.h"
#include "record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace draw::symbols {
namespace {

namespace gdi = platform::gdi;
namespace rec = record;
using cubemark::DataBarKind;
using cubemark::Refusal;

std::optional<DataBarKind> kindOf(std::uint8_t type)
{
    switch (type) {
        case 20:
        case 21:
            return DataBarKind::Omnidirectional;
        case 22:
            return DataBarKind::Stacked;
        case 23:
            return DataBarKind::StackedOmnidirectional;
        case 24:
            return DataBarKind::Limited;
        case 25:
            return DataBarKind::Expanded;
        default:
            return std::nullopt;
    }
}

// The message for data that DataBar cannot hold: 40404 wrong length,
// 40405 a character it cannot hold, 40406 a wrong check digit, 40407 any
// other refusal.
std::uint16_t messageOf(Refusal why)
{
    switch (why) {
        case Refusal::TooLong:
            return 40404;
        case Refusal::InvalidData:
            return 40405;
        case Refusal::InvalidCheck:
            return 40406;
        default:
            return 40407;
    }
}

// Rows: the object's bar height (in dots by now) shared among the bar rows
// by their standard heights; separator rows (one module high) stay one
// module. Without a bar height every row keeps its standard height.
std::vector<int> rowDots(const cubemark::ModuleMatrix& matrix, int moduleDots, int barDots)
{
    float barModules = 0;
    for (float h : matrix.rowHeights)
        if (h > 1.0f) barModules += h;
    std::vector<int> dots;
    for (float h : matrix.rowHeights) {
        const bool bar = h > 1.0f || matrix.rows() == 1;
        if (bar && barDots > 0)
            dots.push_back(std::max(1, int(std::lround(barDots * (matrix.rows() == 1 ? 1.0f : h / barModules)))));
        else
            dots.push_back(std::max(1, int(std::lround(h * float(moduleDots)))));
    }
    return dots;
}

}  // namespace

gdi::HBITMAP MakeDataBarBitmapFnHB(std::uint8_t* r, const char* data)
{
    if (!r || !data) return nullptr;
    // The three DataBar dimensions, 0.01 mm, to dots. Dimension 1 is the
    // bar width adjustment (signed dots, like the dot adjustment of the
    // 2-D symbols); dimensions 2 and 3 are kept for the record.
    for (std::size_t at : {rec::kDataBarDimension3, rec::kDataBarDimension2, rec::kDataBarDimension1})
        rec::put16(r, at, frame::unitToDots(rec::i16(r, at), 2));
    const auto kind = kindOf(r[rec::kType]);
    if (!kind) return nullptr;

    const std::size_t length = std::min<std::size_t>(rec::u16(r, rec::kDataLength), std::strlen(data));
    const cubemark::Encoded e = cubemark::encode(cubemark::DataBarOptions{*kind}, std::string_view(data, length));
    if (!e.ok()) {
        ErrorMessageNFnV(nullptr, messageOf(e.refusal), 0);
        frame::settings().lastError = kErrorSymbol;
        return nullptr;
    }
    const int m = std::max<int>(1, rec::u16(r, rec::kModuleWidth));
    cubemark::RasterSpec spec;
    spec.columnDots.assign(std::size_t(e.matrix.columns), m);
    spec.rowDots = rowDots(e.matrix, m, rec::i16(r, rec::kBarHeight));
    spec.dotAdjust = std::clamp<int>(rec::i16(r, rec::kDataBarDimension1), -(m - 1), m - 1);
    spec.quarterTurnsClockwise = (4 - (rec::u16(r, rec::kRotation) & 3)) & 3;

    platform::HGLOBAL block = cubemark::rasterPackedDib(e.matrix, spec);
    if (!block) {
        frame::settings().lastError = kErrorMemory;
        return nullptr;
    }
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);  // monochrome, as the bars are
    gdi::HBITMAP bitmap = gdi::packedDibToBitmap(dc, platform::globalLock(block), platform::globalSize(block));
    gdi::deleteDC(dc);
    platform::globalUnlock(block);
    platform::globalFree(block);
    gdi::BitmapDesc d;
    if (!bitmap || !gdi::getBitmap(bitmap, &d)) {
        frame::settings().lastError = kErrorMemory;
        return nullptr;
    }
    rec::put16(r, rec::kWidth, d.width);
    rec::put16(r, rec::kHeight, d.height);
    return bitmap;
}

}  // namespace draw::symbols
