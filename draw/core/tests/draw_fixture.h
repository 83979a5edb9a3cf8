// A drawing surface and the library settings for the drawing tests.
#pragma once

#include "canvas.h"
#include "core/drawing.h"
#include "draw/yvdrw.h"

#include <gtest/gtest.h>
#include <cstring>

namespace draw_test {

using namespace gdi_test;

// Head density and zoom set, repeats off, as every caller does first.
inline void setUp(std::uint16_t dotsPer10Mm, double zoom = 1.0)
{
    SetHeadDpmFnV(dotsPer10Mm);
    SetDispRateFnV(zoom);
    RepParaSetFnV(0, 0, 0, 0);
}

inline TextObjectRec textRecord(const char* face = "ＭＳ ゴシック")
{
    TextObjectRec r{};
    std::strncpy(r.faceName, face, 31);
    r.size = 100;  // 10 point
    r.widthPercent = 100;
    r.heightPercent = 100;
    r.charSet = 128;
    return r;
}

inline ShapeObjectRec shapeRecord(std::uint32_t flags, std::int16_t x, std::int16_t y, std::int16_t dx, std::int16_t dy,
                                  std::uint16_t width = 1)
{
    ShapeObjectRec r{};
    r.flags = flags;
    r.x = x;
    r.y = y;
    r.dx = dx;
    r.dy = dy;
    r.lineWidth = width;
    return r;
}

}  // namespace draw_test
