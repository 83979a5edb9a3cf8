// The printer types the engine knows: one table by type id with each type's
// name text, built-in defaults, output road and maintenance key, and the
// printer data of the current printer read from [Printer Data] or from its
// plug-in.
// What a program with the engine built into it calls of these stands in
// printengine/builtin.h.
#pragma once

#include "printengine/builtin.h"
#include "printengine/records.h"

#include <cstdint>
#include <optional>

namespace printengine {

inline constexpr std::uint16_t kMsgBadBuiltInType = 40100;

YvPrPrintData* SetDefaultPrintDataFnPV(YvPrPrintData* data);
void SetPrinterTypeParamFnV(std::uint16_t type);
int IsPrinterTypeOfferedFnB(std::uint16_t type);
int IsDataObjectKindFnB(std::uint16_t kind);

}  // namespace printengine
