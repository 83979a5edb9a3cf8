// A printer's image of the end-to-end label (a set bit white, rows of whole
// bytes) read back: as PBM by zbarimg, as grey maps by ZXingReader, which
// reads one symbol of a kind at a time. The label is 100 x 150 mm at 12
// dots per mm with the Code 128 and the QR Code of the end-to-end formats.
#pragma once

#include "symbol_testing.h"
#include "zxing_reads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace printengine::testing {

struct PrinterImage {
    const std::vector<std::uint8_t>& bits;
    std::size_t bytesPerRow, rows;
    bool ink(std::size_t x, std::size_t y) const { return !(bits[y * bytesPerRow + x / 8] & (0x80 >> (x % 8))); }
};

inline std::string writePbm(const PrinterImage& l, const std::filesystem::path& dir, const std::string& name)
{
    const std::string path = (dir / (name + ".pbm")).string();
    std::string black(l.bits.size(), '\0');
    for (std::size_t i = 0; i < l.bits.size(); ++i) black[i] = static_cast<char>(~l.bits[i]);  // 1 is black
    std::ofstream(path, std::ios::binary) << "P4\n" << l.bytesPerRow * 8 << ' ' << l.rows << '\n' << black;
    return path;
}

// Rows y0..y1 of the image as a grey map on a white margin.
inline std::string writePgm(const PrinterImage& l, const std::filesystem::path& dir, const std::string& name,
                            std::size_t y0, std::size_t y1)
{
    constexpr std::size_t margin = 40;
    const std::size_t w = l.bytesPerRow * 8, width = w + 2 * margin, height = y1 - y0 + 2 * margin;
    std::string grey(width * height, '\xFF');
    for (std::size_t y = y0; y < y1; ++y)
        for (std::size_t x = 0; x < w; ++x)
            if (l.ink(x, y)) grey[(y - y0 + margin) * width + x + margin] = 0;
    const std::string path = (dir / (name + ".pgm")).string();
    std::ofstream(path, std::ios::binary) << "P5\n" << width << ' ' << height << "\n255\n" << grey;
    return path;
}

inline void expectLabelReads(const PrinterImage& l, const std::filesystem::path& dir, const std::string& name,
                             const std::string& code128, const std::string& qr, std::size_t dotsPerMm = 12)
{
    std::set<std::pair<std::string, std::string>> byZbar;
    const std::string pbm = writePbm(l, dir, name);
    for (const auto& r : cubemark::testing::zbar(pbm)) byZbar.insert({r.format, r.text});
    EXPECT_EQ(byZbar, (std::set<std::pair<std::string, std::string>>{{"CODE-128", code128}, {"QR-Code", qr}})) << pbm;
    EXPECT_EQ(zxingAs("QRCode", writePgm(l, dir, name + "_page", 0, l.rows)), std::vector<std::string>{qr});
    // The Code 128 from a slice of its bars (36 to 39 mm down): over its
    // whole height the reader finds it on many lines and trips over them.
    EXPECT_EQ(zxingAs("Code128", writePgm(l, dir, name + "_code128", 435 * dotsPerMm / 12, 465 * dotsPerMm / 12)),
              std::vector<std::string>{code128});
}

}  // namespace printengine::testing
