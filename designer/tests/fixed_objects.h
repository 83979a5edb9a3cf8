// Objects with fixed values for the tests and benchmarks: a text, a
// Code 128 and a QR Code, each placed at x, y (0.1 mm) and printed; an
// input object.
#pragma once

#include "designer_env.h"

namespace designer::testing {

using labelformat::testing::put16;

inline Object text(std::int16_t x, std::int16_t y)
{
    Object o = smallest(labelformat::kKindText);
    const std::string value = "LOT 4711";
    o.record = labelformat::testing::textRecord({.flags = 0x200, .x = x, .y = y, .length = 8}) + value + '\0';
    o.dataLength = 8;
    return o;
}

inline Object code128(std::int16_t x, std::int16_t y)
{
    Object o = smallest(labelformat::kKindBarcode);
    const std::string value = "WMS-0042";
    o.record = labelformat::testing::placed(64, x, y) + value + '\0' + '\0';
    o.record[16] = 8;
    put16(o.record, 20, 250);
    put16(o.record, 22, 50);
    put16(o.record, 24, 8);
    put16(o.record, 32, 64 + 9);
    o.dataLength = 8;
    return o;
}

inline Object qr(std::int16_t x, std::int16_t y)
{
    Object o = smallest(labelformat::kKindQrCode);
    const std::string value = "PALLET-7";
    o.record = labelformat::testing::placed(64, x, y) + value + '\0';
    put16(o.record, 20, 250);
    put16(o.record, 24, 8);
    o.record[33] = 1;
    o.dataLength = 8;
    return o;
}

// An input object of the mode (entry flags bits 0-3) with its prompt.
inline Object inputObject(std::uint16_t mode, const std::string& prompt)
{
    Object o = smallest(labelformat::kKindText);
    o.kindSource = labelformat::kKindText | 0x20;
    o.flags = static_cast<std::uint16_t>(0x80 | mode);
    o.record = labelformat::testing::textRecord({.length = 4}) + prompt + '\0';
    o.dataLength = 4;
    return o;
}

}  // namespace designer::testing
