// The serial ports of scale objects. Each scale object names a port, COM1
// to COM4, and its line settings; a print run opens the port of every scale
// object at its start and closes it at its end. No reading is ever taken:
// a scale object prints what composition gives it, like a text.
#pragma once

#include "platform/serial.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace printengine {

inline constexpr std::uint16_t kMsgScalePortFailed = 40049;
inline constexpr std::size_t kScalePortCount = 4;  // COM1-COM4, as the designer offers them

// One slot per port; a closed slot holds no descriptor. Two scale objects
// on one port share its slot.
struct ScalePorts {
    std::array<platform::serial::Port, kScalePortCount> ports;
};

// A scale object's serial settings word (the u16 at 70 of its record):
// bits 0-1 port, 2-3 speed, 4-5 eight minus the data bits, 6-7 stop bits,
// 8-9 parity.
struct ScaleLine {
    unsigned port = 0;  // 0 COM1 .. 3 COM4
    platform::serial::LineSettings line;
};
// Nothing, with why, for stop-bit or parity value 3, which name no line.
std::optional<ScaleLine> decodeScaleLine(std::uint16_t settings, std::string& why);

// The device of a port: [Serial Port] "COM1" to "COM4" of the settings
// file, else /dev/ttyS0 to /dev/ttyS3.
std::string scaleDevice(unsigned port);

// Opens and sets the port of the scale object at objectIndex, closing its
// slot first: 0, or -1 after message 40049 naming the port, its device and
// the reason (the slot then stays closed).
std::int16_t OpenScalePortFnSW(std::size_t objectIndex);
// Closes the slot of a port (0 COM1 .. 3 COM4) when it is open.
void CloseScalePortFnV(unsigned port);

// The run's start: for a format with scale objects, every scale object's
// port opened in table order, then the input waiting on each open slot
// thrown away. A port that fails does not stop the run.
void openScalePorts();
// The run's end: the port of every scale object closed.
void closeScalePorts();

}  // namespace printengine
