// Shape objects for the canvas tests: a box, line or circle record with
// its flags, place and signed extent, and a polygon of points (0.1 mm).
#pragma once

#include "designer_env.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace designer::testing {

inline Object shapeObject(std::uint8_t kind, std::uint32_t flags, std::int16_t x, std::int16_t y, std::int16_t w,
                          std::int16_t h)
{
    Object o = smallest(kind);
    labelformat::testing::put32(o.record, 0, flags);
    put16(o.record, kRecX, static_cast<std::uint16_t>(x));
    put16(o.record, kRecY, static_cast<std::uint16_t>(y));
    put16(o.record, kRecWidth, static_cast<std::uint16_t>(w));
    put16(o.record, kRecHeight, static_cast<std::uint16_t>(h));
    return o;
}

inline Object polygonObject(std::vector<std::pair<std::int16_t, std::int16_t>> points)
{
    Object o = smallest(labelformat::kKindPolygon);
    o.record.resize(64 + 4 * points.size(), '\0');
    put16(o.record, 16, static_cast<std::uint16_t>(points.size()));
    // Its place and extent are the points' bounds.
    std::int16_t minX = INT16_MAX, minY = INT16_MAX, maxX = INT16_MIN, maxY = INT16_MIN;
    for (const auto& [x, y] : points)
        minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    if (!points.empty()) {
        put16(o.record, kRecX, static_cast<std::uint16_t>(minX));
        put16(o.record, kRecY, static_cast<std::uint16_t>(minY));
        put16(o.record, kRecWidth, static_cast<std::uint16_t>(maxX - minX));
        put16(o.record, kRecHeight, static_cast<std::uint16_t>(maxY - minY));
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        put16(o.record, 64 + 4 * i, static_cast<std::uint16_t>(points[i].first));
        put16(o.record, 66 + 4 * i, static_cast<std::uint16_t>(points[i].second));
    }
    return o;
}

}  // namespace designer::testing
