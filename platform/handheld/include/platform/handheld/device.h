// The handheld's file system as its programs name it: paths from the
// device's root with backslashes ("\PallexoII\MARQUILL.INI"). Here the
// device's root is a folder of this machine, "/" on the handheld itself and
// any folder elsewhere (a test, a desktop that runs the handheld programs).
#pragma once

#include <filesystem>
#include <string_view>

namespace platform::handheld {

// The folder of the label suite's files on the device.
inline constexpr std::string_view kSuiteFolder = "\\PallexoII\\";

// Where the device's "\" lies: set by setDeviceRoot, else the environment
// variable WMS_DEVICE_ROOT, else "/".
std::filesystem::path deviceRoot();
// An empty path goes back to the environment's choice.
void setDeviceRoot(const std::filesystem::path& root);

// A device path made into a path of this machine: one that begins with a
// backslash lies below deviceRoot(), with every backslash a folder
// separator (a 0x5C that is the second byte of a double-byte character
// stays); any other path is taken as it stands.
std::filesystem::path devicePath(std::string_view path);

// devicePath, with every part that exists below the root in another case
// taken as it exists: the device's file system compares names without
// regard to case, so "\PALLEXOII\RZFMT" and "\PallexoII\RzFmt" are one
// folder. Parts that do not exist yet stay as written.
std::filesystem::path devicePathIgnoringCase(std::string_view path);

}  // namespace platform::handheld
