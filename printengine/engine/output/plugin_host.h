// The host side of the printer plug-ins: finding the library that serves a
// printer type, binding its entries, releasing it, and the look-ups of the
// printer choice.
// What a program with the engine built into it calls of these stands in
// printengine/builtin.h.
#pragma once

#include "printengine/builtin.h"
#include "printengine/plugin_entries.h"
#include "printengine/records.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace printengine {

std::int32_t FindPlugInByItemFnSL(std::int32_t item, std::int32_t count, const PrinterPlugIn* records);
std::int32_t FindModelByItemFnSL(std::int32_t item, std::int32_t count, const PrinterPlugIn* records);
std::int32_t FindPlugInByTypeFnSL(std::uint32_t type, std::int32_t count, const PrinterPlugIn* records);
// Before each set of a job: whether to cut, and whether the job ends, after
// the labels now sent (mode 1 label by label, 0 all at once).
void SetLastLabelFlagsFnV(std::uint16_t setIndex, std::uint16_t setCount, std::uint32_t mode);
// 1 when an inserted label still follows the main label.
int HasInsertedLabelFnB();

}  // namespace printengine
