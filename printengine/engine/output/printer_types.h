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

// The model groups whose built-in tuning values SetPrinterTypeParamFnV writes.
enum class ParamGroup : std::uint8_t { None, Rz7, Rz53, Rz8, Rz7_400, Rz53R, Rz7_600 };

struct PrinterType {
    std::uint16_t id;
    std::uint16_t nameText;  // 0: no name
    std::uint16_t density;   // dots per 10 mm of the built-in default; 0 none
    std::uint16_t width;     // largest print width of the default, 0.1 mm; 0 none
    Road road;
    ParamGroup group;
    const char* maintenanceKey;  // [Maintenance] key, "%d" = printer number; null none
};

// The table's row of a type; nothing for a type the engine has no row for.
const PrinterType* findPrinterType(std::uint16_t id);

inline constexpr std::uint16_t kMsgBadBuiltInType = 40100;

YvPrPrintData* SetDefaultPrintDataFnPV(YvPrPrintData* data);
void SetPrinterTypeParamFnV(std::uint16_t type);
int IsPrinterTypeOfferedFnB(std::uint16_t type);
int IsDataObjectKindFnB(std::uint16_t kind);

}  // namespace printengine
