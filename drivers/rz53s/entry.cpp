// RZ53S as the engine loads it: a library whose DriverEntry makes the
// devices of the machine's parallel ports (through /dev/parportN, the
// standard bases 0x378, 0x278, 0x3BC) in the caller's I/O manager. The
// driver lives as long as the process.
#include "drivers/rz53s.h"
#include "platform/export.h"

#include <array>
#include <memory>
#include <string>

namespace {

namespace dev = platform::device;
constexpr std::array<std::uint32_t, 3> kBases = {0x378, 0x278, 0x3BC};

}  // namespace

extern "C" WMS_EXPORT std::uint32_t DriverEntry(dev::IoManager* io)
{
    if (!io) return dev::kStatusInvalidParameter;
    static std::vector<std::unique_ptr<dev::PpdevPort>> ports;
    static std::unique_ptr<drivers::rz53s::Driver> driver;
    if (driver) return dev::kStatusObjectNameCollision;
    std::vector<drivers::rz53s::PortSlot> slots;
    for (std::size_t n = 0; n < kBases.size(); ++n) {
        auto port = std::make_unique<dev::PpdevPort>(kBases[n], dev::systemIoctl());
        std::string why;
        if (!port->open("/dev/parport" + std::to_string(n), why)) continue;
        slots.push_back({.deviceFound = true, .controller = kBases[n], .span = 3, .io = port.get()});
        ports.push_back(std::move(port));
    }
    if (slots.empty()) return dev::kStatusNoSuchDevice;
    driver = std::make_unique<drivers::rz53s::Driver>(*io, std::move(slots));
    return driver->DriverEntry();
}
