// A result label format for the print tests of both sides: an input object
// for every field of the record, so that no field falls to the batch row's
// quantity, the texts in a strip of their own on the right, the lot number
// as a Code 128 and the item name as a QR Code on the left; printed to the
// test printer plug-in unless another printer type is given.
#pragma once

#include "labelformat/tests/fmt_builder.h"
#include "printengine/engine/tests/label_objects.h"
#include "real_engine.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace goodslines::testing {

inline std::string resultLabelFormat(std::size_t fields, std::size_t nameField, std::size_t lotField,
                                     std::uint16_t printerType = frame::testing::kTestPrinterType)
{
    namespace lt = labelformat::testing;
    namespace pt = printengine::testing;
    constexpr std::uint8_t kCode128 = 8;
    constexpr int kQrCode = 20;
    constexpr std::uint16_t kWidth = 24;
    lt::Spec spec;
    for (std::size_t f = 1; f <= fields; ++f) {
        if (f == lotField)
            spec.objects.push_back(pt::barcodeObject(kCode128, 40, 40, kWidth, 375));
        else if (f == nameField)
            spec.objects.push_back(pt::symbolObject(kQrCode, 40, 260, kWidth));
        else
            spec.objects.push_back(
                pt::textObject(pt::kKeyedIn, 700, 20 + 15 * static_cast<int>(f), kWidth, "F" + std::to_string(f)));
    }
    spec.sheetWidth = 1000;
    spec.sheetHeight = 600;
    spec.printerType = printerType;
    return lt::build(spec);
}

}  // namespace goodslines::testing
