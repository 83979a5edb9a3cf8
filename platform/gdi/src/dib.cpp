/*
 * Converts device-independent bitmaps between raw little-endian bytes and header and colour
 * structs. Reading goes through parsePackedDib, which decodes the header, works out the length of
 * the colour table, checks that the pixels fit and returns a view into the caller's memory.
 * Writing goes through makePackedDib, which lays out header, table and pixels in one vector;
 * bmpFileHeader builds what precedes such a block in a .bmp file. Both directions count colours
 * with dibColorCount, which looks at the header's size field, so that field must be set before the
 * table is measured.
 */
#include "platform/gdi/dib.h"

#include <cstring>

namespace platform::gdi {

namespace {

void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v)
{
    // Low byte first whatever the host's byte order: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
std::uint16_t get16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t get32(const std::uint8_t* p)
{
    // Widening before the shift keeps a top byte of 0x80 or more out of int's sign bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

}  // namespace

void writeInfoHeader(std::uint8_t* out, const BitmapInfoHeader& h)
{
    put32(out + 0, kInfoHeaderSize);
    put32(out + 4, std::uint32_t(h.width));
    put32(out + 8, std::uint32_t(h.height));
    put16(out + 12, h.planes);
    put16(out + 14, h.bitCount);
    put32(out + 16, h.compression);
    put32(out + 20, h.sizeImage);
    put32(out + 24, std::uint32_t(h.xPelsPerMeter));
    put32(out + 28, std::uint32_t(h.yPelsPerMeter));
    put32(out + 32, h.clrUsed);
    put32(out + 36, h.clrImportant);
}

std::optional<BitmapInfoHeader> readInfoHeader(const std::uint8_t* in, std::size_t available)
{
    // Four bytes are enough for the size field, which tells the two layouts apart; each branch
    // then checks its own length.
    if (!in || available < 4) return std::nullopt;
    BitmapInfoHeader h;
    h.size = get32(in);
    if (h.size == kInfoHeaderSize && available >= kInfoHeaderSize) {
        h.width = std::int32_t(get32(in + 4));
        h.height = std::int32_t(get32(in + 8));
        h.planes = get16(in + 12);
        h.bitCount = get16(in + 14);
        h.compression = get32(in + 16);
        h.sizeImage = get32(in + 20);
        h.xPelsPerMeter = std::int32_t(get32(in + 24));
        h.yPelsPerMeter = std::int32_t(get32(in + 28));
        h.clrUsed = get32(in + 32);
        h.clrImportant = get32(in + 36);
        return h;
    }
    if (h.size == kCoreHeaderSize && available >= kCoreHeaderSize) {
        // Dimensions are unsigned 16-bit here, so the height is never negative and the rows count
        // as bottom-up.
        h.width = get16(in + 4);
        h.height = get16(in + 6);
        h.planes = get16(in + 8);
        h.bitCount = get16(in + 10);
        return h;
    }
    return std::nullopt;
}

unsigned dibColorCount(const BitmapInfoHeader& h)
{
    if (h.size == kInfoHeaderSize) {
        // An explicit count wins over the depth; only its low 16 bits are kept, so a table has at
        // most 65535 entries.
        if (h.clrUsed != 0) return h.clrUsed & 0xFFFFu;
        if (h.compression == BI_BITFIELDS) return 3;
    }
    switch (h.bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

std::size_t dibColorTableBytes(const BitmapInfoHeader& h)
{
    return std::size_t(dibColorCount(h)) * (h.size == kInfoHeaderSize ? 4 : 3);
}

std::size_t dibImageBytes(const BitmapInfoHeader& h)
{
    // Widened to 64 bits first, because negating the lowest 32-bit height would overflow.
    const std::int64_t rows = h.height < 0 ? -std::int64_t(h.height) : h.height;
    return std::size_t(dibRowBytes(h.width, h.bitCount)) * std::size_t(rows);
}

std::optional<PackedDibView> parsePackedDib(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    auto header = readInfoHeader(p, size);
    if (!header || header->width <= 0 || header->height == 0 || header->bitCount == 0) return std::nullopt;
    PackedDibView view;
    view.info.header = *header;
    const std::size_t entries = dibColorCount(*header);
    const std::size_t entryBytes = header->size == kInfoHeaderSize ? 4 : 3;
    const std::size_t tableEnd = header->size + entries * entryBytes;
    // Must come before the pixel check: size - tableEnd is unsigned and would wrap if the table
    // ran past the end.
    if (tableEnd > size) return std::nullopt;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* e = p + header->size + i * entryBytes;
        view.info.colors.push_back({e[0], e[1], e[2], 0});
    }
    // Rows must be there in full unless compressed (then sizeImage says).
    const std::size_t need = header->compression == BI_RGB || header->compression == BI_BITFIELDS
                                 ? dibImageBytes(*header)
                                 : header->sizeImage;
    if (need > size - tableEnd) return std::nullopt;
    view.bitsOffset = tableEnd;
    // Points into the caller's data, which must outlive the view; the colours above are copies.
    view.bits = p + tableEnd;
    return view;
}

std::array<std::uint8_t, kBmpFileHeaderSize> bmpFileHeader(const BitmapInfoHeader& h, std::size_t packedSize)
{
    std::array<std::uint8_t, kBmpFileHeaderSize> out{'B', 'M'};
    put32(out.data() + 2, std::uint32_t(kBmpFileHeaderSize + packedSize));
    // Offset of the pixels: an 8-bit image with clrUsed 0 gives 14 + 40 + 256 * 4 = 1078.
    put32(out.data() + 10, std::uint32_t(kBmpFileHeaderSize + h.size + dibColorTableBytes(h)));
    return out;
}

std::vector<std::uint8_t> makePackedDib(const BitmapInfo& info, const std::uint8_t* bits)
{
    BitmapInfoHeader h = info.header;
    h.size = kInfoHeaderSize;
    // Recomputed from the dimensions, since it sets both the buffer length and how many bytes are
    // read from bits.
    h.sizeImage = std::uint32_t(dibImageBytes(h));
    const std::size_t entries = dibColorCount(h);
    std::vector<std::uint8_t> out(kInfoHeaderSize + entries * 4 + h.sizeImage, 0);
    writeInfoHeader(out.data(), h);
    // Missing colours stay zero from the vector's fill, and surplus ones are dropped.
    for (std::size_t i = 0; i < entries && i < info.colors.size(); ++i) {
        std::uint8_t* e = out.data() + kInfoHeaderSize + i * 4;
        e[0] = info.colors[i].blue;
        e[1] = info.colors[i].green;
        e[2] = info.colors[i].red;
        e[3] = 0;
    }
    if (bits) std::memcpy(out.data() + kInfoHeaderSize + entries * 4, bits, h.sizeImage);
    return out;
}

}  // namespace platform::gdi
