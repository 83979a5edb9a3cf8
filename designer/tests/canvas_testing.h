// Reading the canvas's label image in tests: pixels by the device-context
// layer, parts written as grey maps for the symbol readers.
#pragma once

#include "designer/label_image.h"
#include "designer/workspace.h"
#include "fmt_builder.h"
#include "labelformat/kinds.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace designer::testing {

inline bool anyBlack(const LabelImage& image, int x1, int y1, int x2, int y2)
{
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            if (platform::gdi::getPixel(image.dc(), x, y) == platform::gdi::rgb(0, 0, 0)) return true;
    return false;
}

// A part of the image as a grey map on a white margin of 40 pixels.
inline bool writeRegion(const LabelImage& image, int x0, int y0, int width, int height, const std::string& path)
{
    constexpr int margin = 40;
    const int w = width + 2 * margin, h = height + 2 * margin;
    std::string pixels(static_cast<std::size_t>(w) * h, '\xFF');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (platform::gdi::getPixel(image.dc(), x0 + x, y0 + y) == platform::gdi::rgb(0, 0, 0))
                pixels[static_cast<std::size_t>(y + margin) * w + x + margin] = 0;
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << w << ' ' << h << "\n255\n" << pixels;
    return static_cast<bool>(out);
}

// A box (type 1) or line (type 2) of a line width in 0.1 mm, printed or
// not, at x, y with its extent.
inline labelformat::testing::Object shapeObject(std::uint8_t kind, std::uint32_t type, std::int16_t x, std::int16_t y,
                                                std::int16_t w, std::int16_t h, std::uint16_t lineWidth, bool printed)
{
    using labelformat::testing::put16;
    labelformat::testing::Object o = labelformat::testing::smallest(kind);
    o.flags = printed ? 0x80 : 0;
    put16(o.record, 0, static_cast<std::uint16_t>(type));
    put16(o.record, kRecX, static_cast<std::uint16_t>(x));
    put16(o.record, kRecY, static_cast<std::uint16_t>(y));
    put16(o.record, kRecWidth, static_cast<std::uint16_t>(w));
    put16(o.record, kRecHeight, static_cast<std::uint16_t>(h));
    put16(o.record, 14, lineWidth);
    return o;
}

}  // namespace designer::testing
