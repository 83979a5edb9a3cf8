// What the RZ53RSE V2 reports: its status reply, without a cover byte and
// with the failure flag before the paper stop position, and the finish
// reports of the status connection, 22 bytes in both report modes.
#pragma once

#include "printengine/protocols/rz74/status.h"

#include <optional>
#include <string_view>

namespace printengine::protocols::rz53 {

using rz74::StatusBlock;
using rz74::StatusReport;

inline constexpr rz74::StatusLayout kStatusLayout{
    .size = 51, .coverAt = -1, .headTempAt = 39, .ambientTempAt = 43, .stopAt = 50, .failedAt = 47};
inline constexpr std::size_t kReportLength = 22;

inline StatusBlock RzParseStatus(std::string_view strFrame)
{
    return rz74::parseStatus(strFrame, kStatusLayout);
}
// The last complete report of the bytes received.
inline std::optional<StatusReport> lastReport(std::string_view data)
{
    static_assert(rz74::reportLength(1) == kReportLength);
    return rz74::lastReport(data, 1);
}

}  // namespace printengine::protocols::rz53
