// What the image loaders share: files read through the common library, and
// DIBs from BMP files and packed DIBs checked and brought to a form the
// device-context layer draws.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace draw::bitmap {

inline constexpr std::size_t kBmpFileHeaderSize = 14;

// A file's bytes read through the common library (which shows its own box
// when the file cannot be opened). error: 0, 40004 when the file cannot be
// opened or read, 40003 when it is too large to hold.
struct FileBytes {
    std::vector<std::uint8_t> bytes;
    std::uint16_t error = 0;
};
FileBytes readImageFile(const char* path, std::size_t limit = 0);

// DIB rows bottom-up at 1, 4, 8, 24 or 32 bits per pixel without
// compression, with their header and colour table.
struct Dib {
    platform::gdi::BitmapInfo info;
    std::vector<std::uint8_t> bits;
    std::int32_t width() const { return info.header.width; }
    std::int32_t height() const { return info.header.height; }
};

// A packed DIB (information header first) checked field by field: the
// 40-byte header, compression none or bit fields, sizes within the bytes
// and within what a bitmap may be. 16-bit and bit-field rows become 24-bit
// ones, top-down rows bottom-up. error 40005 for a header or size that does
// not hold, 40006 for another compression.
struct DibResult {
    std::optional<Dib> dib;
    std::uint16_t error = 0;
};
DibResult readPackedDib(const std::uint8_t* data, std::size_t size);

// A BMP file's bytes: the file header, then a packed DIB at the pixel
// offset the header names.
DibResult readBmpFile(const std::vector<std::uint8_t>& file);

// A BMP file's bytes for a bitmap (file header and packed DIB), empty when
// the bitmap cannot be described.
std::vector<std::uint8_t> bmpFileOf(platform::gdi::HBITMAP bitmap);

}  // namespace draw::bitmap

namespace draw::bitmap {

// LoadImageFileFnHB: a colour bitmap compatible with the screen, turned by
// quarter turns counter-clockwise; null with the last error code set.
platform::gdi::HBITMAP loadColorBitmap(const char* path, unsigned quarters);

// LoadImageFnHB over a BMP file's bytes; null with the last error code set
// (none for a bit depth without a reader).
platform::gdi::HBITMAP loadMonoBitmap(const std::vector<std::uint8_t>& file, unsigned rotation, std::uint32_t flags,
                                      unsigned halftone);

}  // namespace draw::bitmap
