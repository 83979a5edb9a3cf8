/*
 * Lists the printer-class nodes found in sysfs with their serial numbers, and picks one by its
 * two-digit prefix. The list is read anew on each call, so nothing is remembered between lookups.
 */
#include "platform/usb/serial_lookup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform::usb {

namespace fs = std::filesystem;

std::vector<SerialNode> printerNodes(const std::string& sysfsRoot, const std::string& devRoot)
{
    std::vector<SerialNode> out;
    std::error_code ec;
    // A missing folder sets ec and gives an empty list, not an exception.
    const fs::path classDir = fs::path(sysfsRoot) / "class" / "usbmisc";
    for (fs::directory_iterator it(classDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("lp", 0) != 0) continue;
        // An error of its own, so that one unreadable entry is skipped without ending the loop
        // over ec.
        std::error_code e2;
        // The link has to be resolved first: parent_path only cuts the text, and would otherwise
        // lead back to the lpN entry instead of the USB device.
        const fs::path interface = fs::canonical(it->path() / "device", e2);
        if (e2) continue;
        std::ifstream in(interface.parent_path() / "serial");
        std::string serial;
        if (!std::getline(in, serial)) continue;
        while (!serial.empty() && (serial.back() == '\r' || serial.back() == ' ')) serial.pop_back();
        out.push_back({(fs::path(devRoot) / name).string(), serial});
    }
    // Ordered as text, so lp10 comes before lp2; with two equal prefixes the lookup below returns
    // the first in this order.
    std::sort(out.begin(), out.end(), [](const SerialNode& a, const SerialNode& b) { return a.node < b.node; });
    return out;
}

std::optional<std::string> findPrinterBySerial(int serial, const std::string& sysfsRoot, const std::string& devRoot)
{
    if (serial < 1 || serial > 99) return std::nullopt;
    char wanted[4];
    // 7 becomes "07"; the range check keeps the text to two digits, which fit with their
    // terminator.
    std::snprintf(wanted, sizeof wanted, "%02d", serial);
    for (const SerialNode& n : printerNodes(sysfsRoot, devRoot))
        if (n.serial.size() >= 2 && n.serial.compare(0, 2, wanted) == 0) return n.node;
    return std::nullopt;
}

}  // namespace platform::usb
