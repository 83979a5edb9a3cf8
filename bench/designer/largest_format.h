// The largest format of the designer's benchmarks: 999 objects of every
// common kind (fixed texts, Code 128s, QR Codes, boxes, lines) on a
// 100 x 100 mm label.
#pragma once

#include "canvas_testing.h"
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

inline Spec largest()
{
    Spec spec;
    spec.sheetWidth = spec.sheetHeight = 1000;
    for (int i = 0; i < 999; ++i) {
        const auto x = static_cast<std::int16_t>((i % 10) * 95), y = static_cast<std::int16_t>((i / 10) % 10 * 95);
        switch (i % 5) {
            case 0:
                spec.objects.push_back(text(x, y));
                break;
            case 1:
                spec.objects.push_back(code128(x, y));
                break;
            case 2:
                spec.objects.push_back(qr(x, y));
                break;
            case 3:
                spec.objects.push_back(shapeObject(labelformat::kKindBox, 1, x, y, 80, 60, 3, true));
                break;
            default:
                spec.objects.push_back(shapeObject(labelformat::kKindLine, 2, x, y, 80, 0, 3, true));
        }
    }
    return spec;
}

}  // namespace designer::testing
