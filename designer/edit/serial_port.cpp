/*
 * Packs five serial port choices into one 16-bit word and unpacks them, guided by a table of
 * shift, width and number of choices for each layout.
 */
#include "designer/serial_port.h"

namespace designer {

namespace {

// COM1-COM4; 4800-38400 baud; 8 or 7 data bits; 1, 1.5 or 2 stop bits;
// no, odd or even parity.
constexpr std::array<PortField, kPortFields> kScale{{{0, 2, 4}, {2, 2, 4}, {4, 2, 2}, {6, 2, 3}, {8, 2, 3}}};
// The data bits take one bit here, so the two fields after them start one bit lower.
constexpr std::array<PortField, kPortFields> kSplitCell{{{0, 2, 4}, {2, 2, 4}, {4, 1, 2}, {5, 2, 3}, {7, 2, 3}}};

}  // namespace

std::span<const PortField, kPortFields> portFields(PortLayout layout)
{
    return layout == PortLayout::Scale ? kScale : kSplitCell;
}

// A word of 6 gives choices 2 and 1 for the first two fields. A value beyond a field's choices
// reads as 0.
std::array<int, kPortFields> portChoices(std::uint16_t word, PortLayout layout)
{
    std::array<int, kPortFields> out{};
    const auto fields = portFields(layout);
    for (std::size_t i = 0; i < kPortFields; ++i) {
        const int v = (word >> fields[i].shift) & ((1 << fields[i].width) - 1);
        out[i] = v < fields[i].choices ? v : 0;
    }
    return out;
}

// An invalid choice is written as 0, so it cannot spill into neighbouring fields.
std::uint16_t portWord(const std::array<int, kPortFields>& choices, PortLayout layout)
{
    std::uint16_t word = 0;
    const auto fields = portFields(layout);
    for (std::size_t i = 0; i < kPortFields; ++i) {
        const int v = choices[i] >= 0 && choices[i] < fields[i].choices ? choices[i] : 0;
        word = static_cast<std::uint16_t>(word | (v << fields[i].shift));
    }
    return word;
}

}  // namespace designer
