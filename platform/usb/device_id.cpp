/*
 * Lists the USB printers that the kernel shows under sysfs, with the IEEE 1284 device id of each,
 * and reads single fields from such an id. deviceIdNodes pairs the device node with the id text;
 * deviceIdField takes that text apart at semicolons and colons.
 */
#include "platform/usb/device_id.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::usb {

namespace fs = std::filesystem;

namespace {

std::string trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// Compares without regard to case; the casts are needed because toupper is undefined for negative
// char values.
bool sameKey(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::vector<DeviceIdNode> deviceIdNodes(const std::string& sysfsRoot, const std::string& devRoot)
{
    std::vector<DeviceIdNode> out;
    std::error_code ec;
    // With the error code, a missing directory ends the loop and gives an empty list instead of an
    // exception.
    for (fs::directory_iterator it(fs::path(sysfsRoot) / "class" / "usbmisc", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("lp", 0) != 0) continue;
        std::ifstream in(it->path() / "device" / "ieee1284_id", std::ios::binary);
        std::string id((std::istreambuf_iterator<char>(in)), {});
        // A file that could not be read and one with only white space both end up empty here and
        // are skipped.
        id = trimmed(id);
        if (id.empty()) continue;
        out.push_back({(fs::path(devRoot) / name).string(), id});
    }
    // Directory order is not fixed. The names sort as text, so lp10 comes before lp2.
    std::sort(out.begin(), out.end(), [](const DeviceIdNode& a, const DeviceIdNode& b) { return a.node < b.node; });
    return out;
}

// The order of the keys is the order of preference: for MDL, MODEL the id "MODEL:x;MDL:y;" gives
// "y". A value runs from the first colon to the semicolon and may hold more colons. The result is
// empty if no key is found.
std::string deviceIdField(std::string_view id, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        std::string_view rest = id;
        while (!rest.empty()) {
            const std::size_t end = rest.find(';');
            const std::string_view field = rest.substr(0, end);
            const std::size_t colon = field.find(':');
            if (colon != std::string_view::npos && sameKey(trimmed(field.substr(0, colon)), key))
                return trimmed(field.substr(colon + 1));
            // The last field may lack its semicolon. Going on would add 1 to npos, which wraps to
            // 0, and the loop would never end.
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }
    return {};
}

std::string deviceIdModel(std::string_view id)
{
    return deviceIdField(id, {"MDL", "MODEL"});
}

}  // namespace platform::usb
