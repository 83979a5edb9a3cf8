// A decoded image on its way to a packed DIB: the readers decode into this,
// and one place lays out the block they hand back.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/memory.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace imaging {

// 64 Mi pixels (8192 x 8192, a 192 MiB packed DIB): far over any label
// image (a 104 mm label at 24 dots/mm is about 2500 dots wide), and a cap
// that keeps a hostile header from asking for gigabytes.
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;
// Files are read whole; no image within the pixel cap comes near this.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

inline constexpr std::size_t kInfoHeaderSize = 40;

// Rows top first, 3 bytes per pixel (blue, green, red), no padding.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgr;
};

// True when width x height is a picture the readers take: not empty and
// within kMaxPixels.
bool acceptableSize(std::uint64_t width, std::uint64_t height);

// A movable block: the 40-byte information header (24 bits, uncompressed,
// height positive), no colour table, the rows from the bottom up with zero
// padding. Unlocked; the receiver frees it. Null when memory is short.
platform::HGLOBAL makePackedDib24(const Picture& picture);

// A screen-compatible bitmap of a handed-over packed DIB block, which is
// freed; null when there is no block or it holds no valid DIB.
platform::gdi::HBITMAP takeBitmapFromPackedDib(platform::HGLOBAL block);

// The bytes of a file, or nothing when it cannot be opened or read or is
// larger than kMaxFileBytes. At most limit bytes are read when one is given.
std::optional<std::vector<std::uint8_t>> readFileBytes(const char* path, std::size_t limit = 0);

// Little-endian stores for headers laid out field by field.
inline void storeLe16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void storeLe32(std::uint8_t* p, std::uint32_t v)
{
    storeLe16(p, v);
    storeLe16(p + 2, v >> 16);
}

// The 40-byte information header: size, width, height, planes 1, bits,
// compression 0, image size, and the four fields after it zero.
void storeInfoHeader(std::uint8_t* p, std::uint32_t width, std::uint32_t height, std::uint16_t bits,
                     std::uint32_t imageSize);

}  // namespace imaging
