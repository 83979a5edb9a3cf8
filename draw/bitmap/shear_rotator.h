// Turning DIB pixel rows by any angle: quarter, half and three-quarter
// turns as exact pixel moves, the rest by three shears with blending. One
// class per bit depth supplies pixel access and buffers; the turns are
// written once over that interface.
#pragma once

#include "draw/bitmap.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace draw::bitmap {

// Three 8-bit channels in bits 0-7, 8-15 and 16-23; which colour each is
// depends on the class.
using ColorValue = std::uint32_t;

struct Turned {
    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class ShearRotator {
public:
    explicit ShearRotator(RotateProgressFn progress) : progress_(progress) {}
    virtual ~ShearRotator() = default;
    virtual ColorValue ReadPixel(const std::uint8_t* buffer, std::int32_t width, std::int32_t height, std::int32_t x,
                                 std::int32_t y) const = 0;
    virtual void WritePixel(std::uint8_t* buffer, std::int32_t width, std::int32_t height, std::int32_t x,
                            std::int32_t y, ColorValue color) = 0;
    // A zero-filled buffer of stride x height bytes, or null.
    virtual std::uint8_t* AllocPixels(std::int32_t width, std::int32_t height);
    virtual std::uint8_t* CopyPixels(const std::uint8_t* buffer, std::int32_t width, std::int32_t height);
    virtual void FreePixels(std::uint8_t* buffer, std::int32_t width, std::int32_t height);

    // Bytes of one row of the class's depth.
    virtual std::size_t Stride(std::int32_t width) const = 0;

    // The turned pixels, or none (pixels null) when memory ran out or the
    // progress hook stopped the work.
    Turned Rotate(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, double angle);

private:
    struct Pass;
    Turned PreTurn(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, int quarters);
    Turned Shear(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, double angle, bool preTurned);
    // Skews one row (or column) of src into dst at an integer offset,
    // blending by weight into the next pixel; the rest is background.
    void SkewLine(const std::uint8_t* src, std::int32_t srcW, std::int32_t srcH, std::uint8_t* dst, std::int32_t dstW,
                  std::int32_t dstH, bool column, std::int32_t index, std::int32_t offset, double weight);
    bool Report(double percent) { return progress_(static_cast<int>(percent)) != 0; }

    RotateProgressFn progress_;
};

// The rotator for a depth, or null for a depth that has none.
std::unique_ptr<ShearRotator> makeRotator(int bitsPerPixel, platform::gdi::HPALETTE palette, RotateProgressFn progress);

}  // namespace draw::bitmap
