#pragma once

#include "imaging/picture.h"

namespace imaging::gif {

// The BMP file of a decoded GIF: a 14-byte file header, the 40-byte
// information header (32 bits per pixel), 4 zero bytes, then the pixels from
// the bottom row up, 4 bytes each (blue, green, red, 0). The pixels begin at
// offset 14 + 40 + 4 = 58.
inline constexpr std::uint32_t kBmpPixelOffset = 58;

// Writes the file (created or truncated); 0 when written, -1 when it cannot
// be, and then no file is left behind.
std::int16_t WriteGifBmpFnSW(const char* path, const Picture& picture);

}  // namespace imaging::gif
