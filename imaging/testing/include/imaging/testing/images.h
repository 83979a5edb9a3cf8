// Pictures as the tests compare them, read with every header field checked:
// a failed check throws std::runtime_error naming it, which fails the test.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/memory.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace imaging::testing {

struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;  // rows top first, red-green-blue

    const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const { return &rgb[(std::size_t{y} * width + x) * 3]; }
};

// A file under imaging/<part>/tests/data, and its bytes.
std::filesystem::path fixture(std::string_view part, std::string_view name);
std::vector<std::uint8_t> fixtureBytes(std::string_view part, std::string_view name);

// Binary PPM (P6) or PGM (P5, grey levels repeated into red, green and
// blue), maximum value 255, as ImageMagick and djpeg write them.
RgbImage readPnm(const std::filesystem::path& path);

// A 24-bit packed DIB in a global block: 40-byte header, no colour table,
// rows bottom up padded to 4 bytes with zeros, block size exactly that.
RgbImage readPackedDib24(platform::HGLOBAL block);

// A 32-bit BMP file as the GIF reader writes it (pixels at offset 58).
RgbImage readBmp32(const std::filesystem::path& path);

// The pixels of a 32-bit screen bitmap (throws for any other depth).
RgbImage readScreenBitmap(platform::gdi::HBITMAP bitmap);

// The largest difference of one colour value; throws when the sizes differ.
int maxDifference(const RgbImage& a, const RgbImage& b);

}  // namespace imaging::testing
