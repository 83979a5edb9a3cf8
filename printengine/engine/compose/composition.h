// Label composition: the current value of every object of the current
// range, computed right before the label is drawn or read back. Objects
// see each other only through their values, so an object composed earlier
// in the walk passes its new value on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace printengine {

// 0, or -1 when an error was reported while the label was composed.
int ComposeLabelDataFnSW(int firstLabel);

void ComposeReferFnV(std::size_t row);
void ComposeCombineFnV(std::size_t row);
void ComposeSymbolCombineFnV(std::size_t row);
// 0 with the value taken from the kind-29 object of the same name, -1
// when there is none (the value stays).
int ComposeReturnDataFnSW(std::size_t row);
// The value of the first kind-29 object named name, or null.
const char* FindReturnDataFnPCH(std::string_view name);

// Composes once for each print-number (unit-number) object that counts.
int ComposePrintNoFnSW();
void ComposeUnitNoFnV();
// Copies a barcode's composed value into its drawn value and lets the
// drawing library prepare it without drawing.
void EncodeBarcodeValueFnV(std::size_t row);

}  // namespace printengine
