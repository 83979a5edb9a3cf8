// The serial-port settings word of an object that reads its input from a
// serial port (the split cell, the scale): port, speed, data bits, stop
// bits and parity, each a choice kept in bits of the word. The two kinds
// keep them at different bits; the ports run COM1 to COM4, as the print
// engine opens them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace designer {

enum class PortLayout { Scale, SplitCell };

struct PortField {
    std::uint8_t shift;
    std::uint8_t width;    // bits
    std::uint8_t choices;  // how many the dialog offers
};
// Port, speed, data bits, stop bits, parity.
inline constexpr std::size_t kPortFields = 5;
std::span<const PortField, kPortFields> portFields(PortLayout layout);

// The choice of each field a word holds (one beyond the offered counts as
// the first), and the word the choices make.
std::array<int, kPortFields> portChoices(std::uint16_t word, PortLayout layout);
std::uint16_t portWord(const std::array<int, kPortFields>& choices, PortLayout layout);

}  // namespace designer
