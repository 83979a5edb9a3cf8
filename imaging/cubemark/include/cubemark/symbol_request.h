// The parameter blocks that the drawing library hands to Cubemark's symbol
// entry points: a head that differs per symbology, then a data area and a
// path area of fixed sizes. Integers are little-endian and read and written
// field by field at these offsets, never through a C++ structure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cubemark::request {

inline constexpr std::size_t kDataBytes = 7366;
inline constexpr std::size_t kPathBytes = 301;
// The data is a zero-terminated text, so the area always keeps a zero byte.
inline constexpr std::size_t kMaxDataBytes = kDataBytes - 1;

struct Layout {
    std::size_t head;
    constexpr std::size_t data() const { return head; }
    constexpr std::size_t path() const { return head + kDataBytes; }
    constexpr std::size_t size() const { return head + kDataBytes + kPathBytes; }
};

inline constexpr Layout kQr{27};
inline constexpr Layout kPdf417{29};
inline constexpr Layout kDataMatrix{17};
inline constexpr Layout kMaxiCode{17};
inline constexpr Layout kCode93{19};
static_assert(kQr.path() == 7393 && kPdf417.path() == 7395 && kDataMatrix.path() == 7383 && kCode93.path() == 7385);

// Head fields by offset.
namespace qr {
inline constexpr std::size_t kModel = 0;        // i32: 1 model 1, 2 model 2, 3 micro
inline constexpr std::size_t kRotation = 4;     // i32: quarter turns clockwise
inline constexpr std::size_t kEccValue = 8;     // i32: 0 strongest .. 3 weakest
inline constexpr std::size_t kDpi = 12;         // i16
inline constexpr std::size_t kModuleDots = 16;  // i16
inline constexpr std::size_t kDotAdjust = 18;   // i16, signed dots
inline constexpr std::size_t kVersion = 20;     // i16: 0 automatic
inline constexpr std::size_t kDataMode = 26;    // u8
}  // namespace qr
namespace pdf417 {
inline constexpr std::size_t kVariant = 0;  // i32: 1 full, 2 truncated, 3 micro
inline constexpr std::size_t kRotation = 4;
inline constexpr std::size_t kEccChoice = 8;  // i32: 0 automatic, 1..9 security level 0..8
inline constexpr std::size_t kDpi = 12;
inline constexpr std::size_t kModuleDots = 16;
inline constexpr std::size_t kDotAdjust = 18;
inline constexpr std::size_t kRows = 20;      // i16: 0 automatic, 3..90
inline constexpr std::size_t kColumns = 22;   // i16: 0 automatic, 1..30
inline constexpr std::size_t kRowValue = 24;  // i16: 1..10
inline constexpr std::size_t kAspect = 26;    // i16 (sign-extended): 1..7
inline constexpr std::size_t kDataMode = 28;
}  // namespace pdf417
// DataMatrix and MaxiCode share this head.
namespace matrix {
inline constexpr std::size_t kOption = 0;  // i32
inline constexpr std::size_t kRotation = 4;
inline constexpr std::size_t kDpi = 8;
inline constexpr std::size_t kModuleDots = 12;
inline constexpr std::size_t kDotAdjust = 14;
inline constexpr std::size_t kDataMode = 16;
}  // namespace matrix
namespace code93 {
inline constexpr std::size_t kValue = 0;  // i32: bar height in dots, 0 for the default
inline constexpr std::size_t kRotation = 4;
inline constexpr std::size_t kDpi = 8;
inline constexpr std::size_t kModuleDots = 12;
inline constexpr std::size_t kDotAdjust = 14;
inline constexpr std::size_t kValue16 = 16;
}  // namespace code93

inline void put16(std::uint8_t* block, std::size_t at, std::int32_t v)
{
    block[at] = std::uint8_t(v);
    block[at + 1] = std::uint8_t(v >> 8);
}
inline void put32(std::uint8_t* block, std::size_t at, std::int32_t v)
{
    put16(block, at, v);
    put16(block, at + 2, v >> 16);
}
inline std::int16_t get16(const std::uint8_t* block, std::size_t at)
{
    return std::int16_t(block[at] | (block[at + 1] << 8));
}
inline std::int32_t get32(const std::uint8_t* block, std::size_t at)
{
    return std::int32_t(std::uint32_t(std::uint16_t(get16(block, at))) |
                        (std::uint32_t(std::uint16_t(get16(block, at + 2))) << 16));
}

// The data and path texts end at their first zero byte (or the area's end).
inline std::string_view text(const std::uint8_t* block, std::size_t at, std::size_t size)
{
    const char* p = reinterpret_cast<const char*>(block + at);
    const void* nul = std::memchr(p, 0, size);
    return {p, nul ? std::size_t(static_cast<const char*>(nul) - p) : size};
}
inline std::string_view data(const std::uint8_t* block, const Layout& l)
{
    return text(block, l.data(), kDataBytes);
}
inline std::string_view path(const std::uint8_t* block, const Layout& l)
{
    return text(block, l.path(), kPathBytes);
}

}  // namespace cubemark::request
