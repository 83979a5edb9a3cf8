// What a barcode object is drawn from, alike for composition (which lets
// the drawing library prepare the value without drawing) and for drawing:
// the composed value becomes the drawn value, the record copy gets its
// length, a GS1-128 its separator escapes, Code 128 and GS1-128 their
// extra part.
#pragma once

#include "objects.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace printengine {

inline constexpr std::uint8_t kGs1_128 = 12, kCode128 = 8;  // symbologies at kSymbologyAt
inline constexpr std::size_t kBarcodeRecord = 64;
inline constexpr std::size_t kSymbologyAt = 16, kExtraPartAt = 32;  // kBarcodeLengthAt: objects.h

struct BarcodeCall {
    std::string record;  // kBarcodeRecord bytes, moved by the drawing origin
    std::string text;
    std::optional<std::string> extra;
    const char* extraOrNull() const { return extra ? extra->c_str() : nullptr; }
};

// A record copy of size bytes (zero beyond what the format holds), moved
// by the drawing origin.
std::string movedCopy(std::size_t row, std::size_t size);
// Nothing when the object has no value buffer.
std::optional<BarcodeCall> prepareBarcodeCall(std::size_t row);

}  // namespace printengine
