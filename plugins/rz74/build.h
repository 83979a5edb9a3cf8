// The builds of the plug-in tree: the RZ74 printers on LAN and USB, each
// for the 12 and the 24 dot/mm head, and the RZ53RSE V2 on the LAN. One
// row of data per build; the build's CMake target names its row.
#pragma once

#include "transport.h"

#include "printengine/protocols/rz74/model.h"

#include <cstdint>
#include <span>

namespace rz74 {

using printengine::protocols::rz74::HeadModel;

enum class Carrier { Lan, LanSimple, Usb };
// Which printer family's command set, settings and dialogs a build carries.
enum class Family { Rz74, Rz53 };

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
    LanRules lan;
    const char* settingsCaption;  // the printer settings dialog
    const char* dialogKey;        // the model the dialogs' texts are loaded for
    Family family = Family::Rz74;

    bool usb() const { return carrier == Carrier::Usb; }
};

std::span<const Build> buildTable();
// The row this library was built as.
const Build& thisBuild();

}  // namespace rz74
