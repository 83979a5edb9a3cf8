// The four builds of the RZ74 plug-in from one tree: LAN and USB, each
// for the 12 and the 24 dot/mm head. One row of data per build; the
// build's CMake target names its row.
#pragma once

#include "printengine/protocols/rz74/model.h"

#include <cstdint>
#include <span>

namespace rz74 {

using printengine::protocols::rz74::HeadModel;

enum class Carrier { Lan, LanSimple, Usb };

struct Build {
    const char* library;  // the file's name without "lib" and ".so"
    std::uint32_t typeId;
    const char* displayName;       // text 60013
    const char* registrationName;  // RegisterDLLPrinterFnV
    const char* section;           // MARQUILL.INI
    std::uint16_t dpi;
    std::uint16_t density;  // dots per 10 mm
    std::uint16_t lowestSpeed, highestSpeed;
    std::uint16_t largestWidth, largestLength;  // 0.1 mm
    std::uint16_t defaultSpeed;                 // YvPrIoControl 13
    const HeadModel& head;
    Carrier carrier;
    // The 12 dot/mm LAN build serialises socket creation process-wide.
    bool creationLock;
    const char* settingsCaption;  // the printer settings dialog

    bool usb() const { return carrier == Carrier::Usb; }
};

std::span<const Build> buildTable();
// The row this library was built as.
const Build& thisBuild();

}  // namespace rz74
