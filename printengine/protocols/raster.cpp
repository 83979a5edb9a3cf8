#include "printengine/protocols/raster.h"

namespace gdi = platform::gdi;

namespace printengine::protocols {

std::optional<MonoRaster> rasterOf(gdi::HBITMAP label)
{
    gdi::BitmapDesc d;
    if (!label || !gdi::getBitmap(label, &d) || d.planes * d.bitsPixel != 1 || d.width <= 0 || d.height == 0)
        return std::nullopt;
    MonoRaster r;
    r.width = d.width;
    r.height = d.height < 0 ? -d.height : d.height;
    const std::size_t padded = gdi::bitmapRowBytes(r.width, 1);
    std::vector<std::uint8_t> rows(padded * static_cast<std::size_t>(r.height));
    const long want = static_cast<long>(rows.size());
    if (gdi::getBitmapBits(label, want, rows.data()) != want) return std::nullopt;
    r.bits.resize(r.rowBytes() * static_cast<std::size_t>(r.height));
    // The bitmap's 0 is black, a dot to print; the bits past the width in
    // the last byte of a row stay clear.
    const int spare = static_cast<int>(r.rowBytes() * 8) - r.width;
    const auto lastMask = static_cast<std::uint8_t>(0xFF << spare);
    for (int y = 0; y < r.height; ++y) {
        const std::uint8_t* from = rows.data() + static_cast<std::size_t>(y) * padded;
        std::uint8_t* to = r.bits.data() + static_cast<std::size_t>(y) * r.rowBytes();
        for (std::size_t i = 0; i < r.rowBytes(); ++i) to[i] = static_cast<std::uint8_t>(~from[i]);
        to[r.rowBytes() - 1] &= lastMask;
    }
    return r;
}

}  // namespace printengine::protocols
