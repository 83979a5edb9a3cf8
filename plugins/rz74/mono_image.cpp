#include "mono_image.h"

#include <algorithm>

// YvDrw's mirror of a 1-bit raster (its drawing header brings the whole
// drawing core along, so the one export is declared here).
extern "C" void MirrorImageFnV(std::uint16_t width, std::uint16_t height, std::uint32_t vertical, std::uint8_t* pixels,
                               std::uint16_t bytesPerRow);

namespace rz74 {

namespace gdi = platform::gdi;
namespace proto = printengine::protocols::rz74;

std::optional<proto::LabelImage> monoImage(gdi::HBITMAP bitmap)
{
    gdi::BitmapDesc d;
    if (!gdi::getBitmap(bitmap, &d) || d.width <= 0 || d.height <= 0) return std::nullopt;
    proto::LabelImage im{.width = d.width, .height = d.height, .rowBytes = gdi::bitmapRowBytes(d.width, 1), .bits = {}};
    im.bits.assign(im.rowBytes * static_cast<std::size_t>(d.height), 0);
    if (d.bitsPixel == 1 && d.planes == 1) {
        if (gdi::getBitmapBits(bitmap, static_cast<long>(im.bits.size()), im.bits.data()) !=
            static_cast<long>(im.bits.size()))
            return std::nullopt;
        return im;
    }
    const std::size_t srcRow = gdi::bitmapRowBytes(d.width, d.bitsPixel * d.planes);
    std::vector<std::uint8_t> src(srcRow * static_cast<std::size_t>(d.height));
    if (gdi::getBitmapBits(bitmap, static_cast<long>(src.size()), src.data()) != static_cast<long>(src.size()))
        return std::nullopt;
    const std::size_t bytes = std::max<std::size_t>(1, d.bitsPixel / 8);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const std::uint8_t* px = &src[static_cast<std::size_t>(y) * srcRow + static_cast<std::size_t>(x) * bytes];
            const unsigned sum = bytes >= 3 ? px[0] + px[1] + px[2] : px[0] * 3u;
            if (sum >= 384)
                im.bits[static_cast<std::size_t>(y) * im.rowBytes + static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    return im;
}

void mirrorByFormat(proto::LabelImage& image, std::uint32_t flags)
{
    for (const std::uint32_t vertical : {0u, 1u})
        if (flags & (1u << vertical))
            MirrorImageFnV(std::uint16_t(image.width), std::uint16_t(image.height), vertical, image.bits.data(),
                           std::uint16_t(image.rowBytes));
}

}  // namespace rz74
