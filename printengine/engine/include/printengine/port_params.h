// The 109 tuning values of the maker's card, parallel, SCSI and network
// printers, by position 1-109 as the transports read them.
#pragma once

#include <array>
#include <cstdint>

namespace printengine {

inline constexpr int kPortParamCount = 109;

struct PortPrinterParams {
    std::array<std::int32_t, kPortParamCount + 1> values{};  // [0] unused

    std::int32_t& at(int position) { return values[static_cast<std::size_t>(position)]; }
    std::int32_t at(int position) const { return values[static_cast<std::size_t>(position)]; }
};

// Positions whose role shows outside the transports.
inline constexpr int kParamPosition9 = 9;    // default of print-position override 1
inline constexpr int kParamPosition5 = 5;    // default of override 2
inline constexpr int kParamPosition6 = 6;    // default of override 3
inline constexpr int kParamTypeFlags = 22;   // the printer-type flags word handed to plug-ins
inline constexpr int kParamExtraOfRz8 = 93;  // becomes the extra value for types 5 and 11

}  // namespace printengine
