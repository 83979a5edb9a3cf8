// What the printer reports: the status reply (STR) and the progress
// reports of the status connection.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace printengine::protocols::rz74 {

struct StatusBlock {
    bool valid = false;
    char modelChar = 0;                                     // second header character of the reply
    int controller = 0, boot = 0, program = 0;              // versions x 100
    int printerError = 0;                                   // three digits at 22
    std::uint16_t gap = 0, mark = 0, peel = 0, ribbon = 0;  // sensor outputs, percent
    int rank = 0;                                           // head resistance rank '0'..'7'
    bool headOpen = false, coverOpen = false;
    int headTemp = 0, ambientTemp = 0;  // tenths of a degree
    int stopPosition = 0;               // '0'..'6'
    bool failed = false;                // byte 51
};
// Where a printer's status reply differs: the frame's least size, the
// cover byte (-1 none), the two temperatures, the paper stop position and
// the failure flag. The versions, the error and the sensors sit alike.
struct StatusLayout {
    std::size_t size;
    int coverAt;
    std::size_t headTempAt, ambientTempAt, stopAt, failedAt;
};
inline constexpr StatusLayout kRz74Status{
    .size = 52, .coverAt = 39, .headTempAt = 40, .ambientTempAt = 44, .stopAt = 50, .failedAt = 51};
// A field that is not a number is left 0; a frame shorter than the layout
// gives a block that is not valid.
StatusBlock parseStatus(std::string_view strFrame, const StatusLayout& layout);
StatusBlock RzParseStatus(std::string_view strFrame);

struct StatusReport {
    int code = 0;        // three digits at 14
    long remaining = 0;  // four digits at 17
};
// Report length: 28 bytes in report mode 0, 22 in mode 1.
inline constexpr std::size_t reportLength(int mode)
{
    return mode == 1 ? 22 : 28;
}
// The last complete report of the received bytes: the scan takes each STX
// whose report end holds ETX and stops at the first one without.
std::optional<StatusReport> lastReport(std::string_view data, int mode);

}  // namespace printengine::protocols::rz74
