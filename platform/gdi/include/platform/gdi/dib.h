// Device-independent bitmaps: the 40-byte information header, the colour
// table and the pixel rows (bottom row first for a positive height, each
// row padded to a multiple of 4 bytes), alone or packed into one global
// memory block as the libraries hand pictures to each other.
#pragma once

#include "platform/export.h"
#include "platform/gdi/types.h"
#include "platform/memory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::gdi {

inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kCoreHeaderSize = 12;

// The information header as values. In memory it is always read and
// written field by field (readInfoHeader, writeInfoHeader), never copied
// as a structure.
struct BitmapInfoHeader {
    std::uint32_t size = kInfoHeaderSize;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows bottom-up; negative: top-down
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

// One colour-table entry: blue, green, red, reserved in memory.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};
constexpr COLORREF toColorRef(RgbQuad q)
{
    return rgb(q.red, q.green, q.blue);
}
constexpr RgbQuad toRgbQuad(COLORREF c)
{
    return {blueOf(c), greenOf(c), redOf(c), 0};
}

// A header with its colour table, as the DIB functions take them.
struct BitmapInfo {
    BitmapInfoHeader header;
    std::vector<RgbQuad> colors;  // bit-field masks are kept here too, as 3 entries
};

// Bytes of one pixel row: bits rounded up to whole 32-bit words. Counted
// in 64 bits, so that a width from a damaged file gives a size that an
// allocation refuses rather than one that wrapped round to a small buffer.
constexpr std::size_t dibRowBytes(std::int64_t width, unsigned bitCount)
{
    return std::size_t(((std::uint64_t(width < 0 ? -width : width) * bitCount + 31) / 32) * 4);
}

WMS_EXPORT void writeInfoHeader(std::uint8_t* out, const BitmapInfoHeader& h);
// Reads a 40-byte information header or a 12-byte core header (size,
// u16 width, u16 height, planes, bit count), telling them apart by the
// first field; nullopt for a null pointer or any other header size.
WMS_EXPORT std::optional<BitmapInfoHeader> readInfoHeader(const std::uint8_t* in, std::size_t available);

// Colour-table entries: the colours-used field when nonzero (its low 16
// bits), else 3 masks for bit fields, else 2, 16 or 256 by bit count and
// 0 above 8 bits. A core header counts by bit count alone.
WMS_EXPORT unsigned dibColorCount(const BitmapInfoHeader& h);
// Bytes of the colour table: entries times 4, or times 3 behind a core header.
WMS_EXPORT std::size_t dibColorTableBytes(const BitmapInfoHeader& h);
// Bytes of the pixel rows: row bytes times |height|.
WMS_EXPORT std::size_t dibImageBytes(const BitmapInfoHeader& h);

// A packed DIB laid open: header, colour table and a pointer to the rows.
// parsePackedDib checks that everything lies within the bytes given.
struct PackedDibView {
    BitmapInfo info;
    const std::uint8_t* bits = nullptr;
    std::size_t bitsOffset = 0;  // header + colour table
};
WMS_EXPORT std::optional<PackedDibView> parsePackedDib(const void* data, std::size_t size);

// The 14 bytes in front of a packed DIB of packedSize bytes that make it a
// BMP file: "BM", the file size, two reserved words 0, and the offset of
// the pixel rows (behind the header and the colour table).
inline constexpr std::size_t kBmpFileHeaderSize = 14;
WMS_EXPORT std::array<std::uint8_t, kBmpFileHeaderSize> bmpFileHeader(const BitmapInfoHeader& h,
                                                                      std::size_t packedSize);

// Builds the bytes of a packed DIB from its parts (the header's sizeImage
// is set to the rows' size).
WMS_EXPORT std::vector<std::uint8_t> makePackedDib(const BitmapInfo& info, const std::uint8_t* bits);

}  // namespace platform::gdi
