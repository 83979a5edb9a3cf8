// Printer-class nodes with the IEEE 1284 device ID their printer gave the
// kernel (class/usbmisc/lpN/device/ieee1284_id in sysfs), and the fields
// of such an ID ("MFG:...;MDL:...;CMD:...;").
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform::usb {

struct DeviceIdNode {
    std::string node;      // devRoot/lpN
    std::string deviceId;  // as the kernel reports it
};

// Every printer-class node whose device ID can be read, by node name.
std::vector<DeviceIdNode> deviceIdNodes(const std::string& sysfsRoot = "/sys", const std::string& devRoot = "/dev/usb");

// The value of the first of the keys present (compared without regard to
// case, "MDL" and "MODEL" being the same field by two names); empty when
// none is.
std::string deviceIdField(std::string_view id, std::initializer_list<std::string_view> keys);
// The printer's model: MDL or MODEL.
std::string deviceIdModel(std::string_view id);

}  // namespace platform::usb
