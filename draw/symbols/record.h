// Fields of the 64-byte barcode object record that barcode and symbol
// drawing read and write, at their offsets in the record, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cubemark/symbol_request.h"

namespace draw::symbols::record {

inline constexpr std::size_t kSize = 64;

inline constexpr std::size_t kFlags = 0;  // u32
inline constexpr std::size_t kX = 4;      // i16
inline constexpr std::size_t kY = 6;
inline constexpr std::size_t kWidth = 8;
inline constexpr std::size_t kHeight = 10;
inline constexpr std::size_t kRotation = 12;           // u16, quarter turns counter-clockwise
inline constexpr std::size_t kDataBarDimension1 = 14;  // i16, 0.01 mm
inline constexpr std::size_t kType = 16;               // u8
inline constexpr std::size_t kByte17 = 17;             // QR: error-correction choice; PDF417: its choice
inline constexpr std::size_t kCheckMode = 17;          // u8, 1-D barcodes: the check-digit rule
inline constexpr std::size_t kRatio = 18;              // u16, tenths; 1-D barcodes: wide element dots out
inline constexpr std::size_t kModuleWidth = 20;        // u16, micrometres
inline constexpr std::size_t kBarHeight = 22;          // i16
inline constexpr std::size_t kDataLength = 24;         // u16
inline constexpr std::size_t kByte32 = 32;
inline constexpr std::size_t kByte33 = 33;
inline constexpr std::size_t kByte34 = 34;
inline constexpr std::size_t kDataMode = 35;
inline constexpr std::size_t kByte36 = 36;
inline constexpr std::size_t kByte37 = 37;
inline constexpr std::size_t kByte38 = 38;
inline constexpr std::size_t kDataBarDimension2 = 48;
inline constexpr std::size_t kDataBarDimension3 = 50;

inline constexpr std::uint32_t kTrimFlag = 0x08;

inline std::uint16_t u16(const std::uint8_t* r, std::size_t at)
{
    return std::uint16_t(cubemark::request::get16(r, at));
}
inline std::int16_t i16(const std::uint8_t* r, std::size_t at)
{
    return std::int16_t(u16(r, at));
}
inline std::uint32_t u32(const std::uint8_t* r, std::size_t at)
{
    return std::uint32_t(u16(r, at)) | (std::uint32_t(u16(r, at + 2)) << 16);
}
using cubemark::request::put16;
inline std::int8_t s8(const std::uint8_t* r, std::size_t at)
{
    return std::int8_t(r[at]);
}

}  // namespace draw::symbols::record
