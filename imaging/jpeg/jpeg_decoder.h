// JPEG decoding behind the exports: a file in memory becomes a picture of
// 8-bit blue-green-red triples, rows top first.
#pragma once

#include "imaging/picture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace imaging::jpeg {

enum class JpegError {
    None,
    NoHeader,  // no JPEG header could be read
    TooLarge,  // over kMaxPixels
    Damaged,   // the image data is corrupt or cut short
    NoMemory,
};
std::string_view describe(JpegError error);

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
std::optional<ImageSize> ReadJpegHeader(std::span<const std::uint8_t> file);

struct Decoded {
    JpegError error = JpegError::None;
    Picture picture;
};
Decoded DecodeJpeg(std::span<const std::uint8_t> file);

}  // namespace imaging::jpeg
