// The two tables every driver keeps: its device controls (code, the input
// and output lengths it takes, whether it runs bracketed, the member that
// answers) and its event texts. One shape for both drivers, so that the
// length check before any work is written once.
#pragma once

#include "platform/device/io_manager.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace platform::device {

// The lengths a control takes, both ends included.
struct Lengths {
    std::size_t min = 0, max = 0;
    constexpr bool fits(std::size_t n) const { return n >= min && n <= max; }
};
inline constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();
constexpr Lengths exactly(std::size_t n)
{
    return {n, n};
}
constexpr Lengths atLeast(std::size_t n)
{
    return {n, kAnyLength};
}
constexpr Lengths between(std::size_t low, std::size_t high)
{
    return {low, high};
}

template <typename Device>
struct ControlRow {
    std::uint32_t code;
    Lengths in, out;
    // The driver's bracket around the work: its queue with the port taken
    // (RZ53S) or masked interrupts (YVRZPCI).
    bool bracketed;
    Completion (Device::*work)(Request&);
};

// The row of the request's code when its lengths fit the row; null for an
// unknown code or lengths the row does not take (the caller refuses it
// before touching anything).
template <typename Device>
const ControlRow<Device>* findControl(std::span<const ControlRow<Device>> rows, const Request& r)
{
    for (const ControlRow<Device>& row : rows) {
        if (row.code != r.code) continue;
        return row.in.fits(r.in.size()) && row.out.fits(r.out.size()) ? &row : nullptr;
    }
    return nullptr;
}

struct EventRow {
    std::uint32_t code;
    const char* text;
};

// The text of an event code, empty for a code not in the table.
inline std::string eventTextOf(std::span<const EventRow> rows, std::uint32_t code)
{
    for (const EventRow& e : rows)
        if (e.code == code) return e.text;
    return {};
}

}  // namespace platform::device
