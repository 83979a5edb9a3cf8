// Printer-class device nodes by the USB serial number of their device, as
// sysfs shows them: class/usbmisc/lpN/device is the printer interface, the
// folder above it the USB device with its "serial" attribute. The printers
// that several computers share on one desk are told apart by a two-digit
// serial number at the start of that attribute.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::usb {

struct SerialNode {
    std::string node;    // devRoot/lpN
    std::string serial;  // the attribute as sysfs gives it, without the line end
};

// Every printer-class node with a readable serial number.
std::vector<SerialNode> printerNodes(const std::string& sysfsRoot = "/sys", const std::string& devRoot = "/dev/usb");
// The node whose serial number begins with the number as two digits
// ("%02d"); nothing when none does or the number is outside 1-99. A
// serial number shorter than two characters never matches.
std::optional<std::string> findPrinterBySerial(int serial, const std::string& sysfsRoot = "/sys",
                                               const std::string& devRoot = "/dev/usb");

}  // namespace platform::usb
