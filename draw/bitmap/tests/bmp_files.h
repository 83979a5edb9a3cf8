// BMP files and DIB rows as the tests write and read them, field by field.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bitmap_test {

// Pixels of a picture, rows top first: palette indexes for 1 to 8 bits,
// 0x00RRGGBB for 24 and 32 bits, the 16-bit word for 16 bits.
struct Picture {
    int width = 0, height = 0, bits = 24;
    std::vector<std::uint32_t> pixels;
    std::vector<platform::gdi::RgbQuad> colors;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// DIB rows bottom-up, each padded to 4 bytes with zeros.
std::vector<std::uint8_t> dibRows(const Picture& p);
// The picture back from DIB rows.
Picture fromDibRows(const std::uint8_t* rows, int width, int height, int bits);

struct BmpOptions {
    std::uint32_t headerSize = 40;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks;  // written behind the header for bit fields
    bool topDown = false;
};
std::vector<std::uint8_t> bmpFile(const Picture& p, const BmpOptions& options = {});
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);

std::uint32_t le32(const std::uint8_t* p);

// The colours of a bitmap, rows top first, as 0x00RRGGBB.
Picture bitmapPixels(platform::gdi::HBITMAP bitmap);

std::filesystem::path fixture(const char* name);

}  // namespace bitmap_test
