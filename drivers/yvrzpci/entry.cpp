// YVRZPCI as the engine loads it: a library whose DriverEntry makes
// "\\.\YVRZPCI" in the caller's I/O manager and finds the card on the
// machine's PCI bus through sysfs. The driver lives as long as the process.
#include "drivers/yvrzpci.h"
#include "platform/export.h"

#include <memory>

extern "C" WMS_EXPORT std::uint32_t DriverEntry(platform::device::IoManager* io)
{
    namespace dev = platform::device;
    if (!io) return dev::kStatusInvalidParameter;
    static std::unique_ptr<drivers::yvrzpci::Driver> driver;
    if (driver) return dev::kStatusObjectNameCollision;
    driver = std::make_unique<drivers::yvrzpci::Driver>(*io, drivers::yvrzpci::Platform{});
    return driver->DriverEntry();
}
