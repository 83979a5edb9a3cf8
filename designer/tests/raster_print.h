// A saved format printed by the engine to the raster output (type 170):
// the raster's bytes, empty when the engine refused it.
#pragma once

#include "printengine/yvbprdll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace designer::testing {

inline std::string printedRaster(const std::filesystem::path& saved)
{
    if (YvOpenDezDll(nullptr, nullptr) != 1) {
        ADD_FAILURE() << "the engine did not open";
        return {};
    }
    std::string raster;
    std::int32_t size = 0;
    if (YvSetFmtDbs(saved.string().c_str(), 0) != 0) {
        ADD_FAILURE() << "the engine did not load " << saved;
    } else {
        EXPECT_EQ(YvGetDELImage(2, nullptr, &size), -1) << "only asking for the size";
        raster.assign(static_cast<std::size_t>(std::max(size, 0)), '\0');
        if (YvGetDELImage(2, raster.data(), &size) != 0) {
            ADD_FAILURE() << "the engine printed no raster of " << saved;
            raster.clear();
        }
    }
    YvCloseDezDll();
    return raster;
}

// The raster of a square label: its header, then rows of bits, 0 black.
inline constexpr int kRasterHeader = 50;
struct RasterBand {
    int dots;            // the label's edge in dots
    int density;         // dots per 10 mm
    int x0, y0, x1, y1;  // the band in millimetres
};

// The label's band as a grey map, trimmed to its ink with a white margin:
// ZXingReader takes the whole page's bars for one symbol otherwise. The
// map's path as text.
inline std::string writeRasterBand(const std::string& raster, const RasterBand& b, const std::filesystem::path& path)
{
    const int rowBytes = b.dots / 8;
    const auto black = [&](int x, int y) {
        return !(static_cast<unsigned char>(raster[kRasterHeader + y * rowBytes + x / 8]) & (0x80 >> (x % 8)));
    };
    const int bx0 = b.x0 * b.density / 10, by0 = b.y0 * b.density / 10;
    const int bx1 = std::min(b.dots, b.x1 * b.density / 10), by1 = std::min(b.dots, b.y1 * b.density / 10);
    int x0 = bx1, y0 = by1, x1 = bx0, y1 = by0;
    for (int y = by0; y < by1; ++y)
        for (int x = bx0; x < bx1; ++x)
            if (black(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    constexpr int margin = 40;
    const int width = std::max(0, x1 - x0) + 2 * margin, height = std::max(0, y1 - y0) + 2 * margin;
    std::string pixels(static_cast<std::size_t>(width) * height, '\xFF');
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (black(x, y)) pixels[static_cast<std::size_t>(y - y0 + margin) * width + x - x0 + margin] = 0;
    std::ofstream(path, std::ios::binary) << "P5\n" << width << ' ' << height << "\n255\n" << pixels;
    return path.string();
}

// A square label's raster against an image of it, dot for dot: shown(x, y)
// tells whether the image has ink there. When they differ, a difference
// picture (black only printed, grey only shown) is kept at `kept`.
struct RasterComparison {
    int printed = 0;    // black dots of the raster
    int differing = 0;  // dots where the two disagree
};
inline RasterComparison compareWithRaster(const std::string& raster, int dots,
                                          const std::function<bool(int, int)>& shown, const std::filesystem::path& kept)
{
    const int rowBytes = dots / 8;
    std::string difference(static_cast<std::size_t>(dots) * dots, '\xFF');
    RasterComparison c;
    for (int y = 0; y < dots; ++y)
        for (int x = 0; x < dots; ++x) {
            const auto byte = static_cast<unsigned char>(raster[kRasterHeader + y * rowBytes + x / 8]);
            const bool printed = !(byte & (0x80 >> (x % 8)));
            c.printed += printed;
            if (printed != shown(x, y)) {
                ++c.differing;
                difference[static_cast<std::size_t>(y) * dots + x] = printed ? '\x00' : '\x80';
            }
        }
    if (c.differing) std::ofstream(kept, std::ios::binary) << "P5\n" << dots << ' ' << dots << "\n255\n" << difference;
    return c;
}

}  // namespace designer::testing
