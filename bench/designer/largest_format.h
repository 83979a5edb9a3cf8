// The largest format of the designer's benchmarks: 999 objects of every
// common kind (fixed texts, Code 128s, QR Codes, boxes, lines) on a
// 100 x 100 mm label.
// No figure of its own: the benchmarks that include it print their goal.
#pragma once

#include "canvas_testing.h"
#include "designer_env.h"
#include "fixed_objects.h"

namespace designer::testing {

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
