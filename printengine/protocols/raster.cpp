/*
 * Turns label bitmaps into rows of printable dots and converts rows to the bit order of the
 * driver. rasterOf reads a one-bit bitmap into tightly packed rows where a set bit is a dot to
 * print. The driver functions give the row size, the mask for the right edge and the converted
 * bytes, which driverRow applies to a whole row.
 */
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
    // A short read would leave rows of zeros, which turn into solid black below, so it counts as a
    // failure.
    if (gdi::getBitmapBits(label, want, rows.data()) != want) return std::nullopt;
    r.bits.resize(r.rowBytes() * static_cast<std::size_t>(r.height));
    // The bitmap's 0 is black, a dot to print; the bits past the width in
    // the last byte of a row stay clear.
    const int spare = static_cast<int>(r.rowBytes() * 8) - r.width;
    // A width of 13 in two bytes leaves 3 spare bits and the mask 0xF8.
    const auto lastMask = static_cast<std::uint8_t>(0xFF << spare);
    for (int y = 0; y < r.height; ++y) {
        const std::uint8_t* from = rows.data() + static_cast<std::size_t>(y) * padded;
        std::uint8_t* to = r.bits.data() + static_cast<std::size_t>(y) * r.rowBytes();
        for (std::size_t i = 0; i < r.rowBytes(); ++i) to[i] = static_cast<std::uint8_t>(~from[i]);
        // This has to follow the inversion, which may have set the spare bits.
        to[r.rowBytes() - 1] &= lastMask;
    }
    return r;
}

namespace {

// Each entry is its index with the bits in reverse order and then inverted: 0x01 becomes 0x80 and
// then 0x7F.
struct DriverBytes {
    std::uint8_t of[256];
    constexpr DriverBytes() : of()
    {
        for (int b = 0; b < 256; ++b) {
            int r = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (b & (1 << bit)) r |= 0x80 >> bit;
            of[b] = static_cast<std::uint8_t>(~r);
        }
    }
};
constexpr DriverBytes kDriverBytes;

}  // namespace

std::size_t driverRowBytes(std::uint32_t width)
{
    // Rows are rounded up to whole 16-bit words, so 16 dots take 2 bytes and 17 take 4.
    return (std::size_t(width) + 15) / 16 * 2;
}

std::uint16_t driverEdgeMask(std::uint32_t width)
{
    // For a width of 20 the remainder 4 gives 0xF000. A multiple of 16 gives 0, which driverRow
    // takes as no mask.
    return static_cast<std::uint16_t>(~(0xFFFFu >> (width % 16)));
}

std::uint8_t driverByte(std::uint8_t b)
{
    return kDriverBytes.of[b];
}

void driverRow(const std::uint8_t* row, std::size_t bytes, std::size_t maskOffset, std::uint16_t mask,
               std::uint8_t* out)
{
    for (std::size_t i = 0; i < bytes; ++i) out[i] = kDriverBytes.of[row[i]];
    if (mask == 0) return;
    // The mask goes on after the conversion, high byte first, so maskOffset and the byte after it
    // must both lie within out.
    out[maskOffset] &= static_cast<std::uint8_t>(mask >> 8);
    out[maskOffset + 1] &= static_cast<std::uint8_t>(mask);
}

}  // namespace printengine::protocols
