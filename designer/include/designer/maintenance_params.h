// The printer maintenance parameters as the settings file keeps them: the
// 109 values of a printer model under a key of section "Maintenance" that
// follows the printer type and number, and the head-resistance value as
// the first number of "ParaEx%d" of section "Printer Data".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace designer {

inline constexpr std::size_t kMaintenanceValues = 109;
// Position n (1 to 109) at index n - 1.
using MaintenanceParams = std::array<std::uint32_t, kMaintenanceValues>;
inline constexpr std::size_t kHeadResistancePosition = 93, kPositionOffsetPosition = 95;

// The key for the type and printer number; empty for the types that keep
// none (14, and any outside 3 to 15).
std::string maintenanceKey(int printerType, int printerNumber);
// The values separated by single blanks, each "%u" except positions 95,
// 98, 99 and 105, which are signed.
std::string maintenanceText(const MaintenanceParams& p);

// SaveMaintenanceParamFnV: "ParaEx%d" gets position 93 as its number (the
// text behind it kept), then the values go under the type's key. False
// when the type keeps none or the file could not be written. ini: the
// suite's settings file when empty.
bool SaveMaintenanceParamFnV(const MaintenanceParams& p, int printerType, int printerNumber,
                             const std::string& ini = {});

}  // namespace designer
