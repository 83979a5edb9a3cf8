// YVRZPCI: the printer-card driver, in the caller's process over the device
// layer. Loading (DriverEntry) makes "\\.\YVRZPCI", finds the card
// (0x136C:0x0001) by a scan of sysfs, takes its two I/O ranges and measures
// how fast its ports answer; unloading removes the device. Every device
// control is answered in the caller's thread; the printer operations run
// inside the interrupt bracket, each wait bounded by the poll limit.
//
// Only the card's own I/O ranges are ever touched: raw port requests and a
// printer initialisation base outside them, and ECP requests at a port the
// settings do not name, are refused with STATUS_INVALID_PARAMETER.
#pragma once

#include "platform/device/io_manager.h"
#include "platform/device/ports.h"
#include "printengine/protocols/portprn/driver_requests.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace drivers::yvrzpci {

namespace dev = platform::device;
// The driver's requests and their records.
using namespace printengine::protocols::portprn::yvrzpci;

enum CardError : std::uint32_t {
    kNoCard = 0xF0000001,
    kNoConfig = 0xF0000002,
    kBadRange1 = 0xF0000003,
    kBadRange2 = 0xF0000004,
    kNoResources = 0xF000000A,
};

enum Event : std::uint32_t {
    kEventLoaded = 0x60070001,
    kEventUnloaded = 0x60070002,
    kEventNoDevice = 0xE0070003,
    kEventNoLink = 0xE0070004,
};
std::string eventText(std::uint32_t code);

// InitPrinter's failures name their stage in the top byte (0xE1 the
// command, 0xE2 the value byte, 0xE3 the parameter read) over the low 24
// bits of the stage's code, so that no failure reads as 0.
inline constexpr std::uint32_t initStageCode(int stage, std::uint32_t code)
{
    return (0xE0u + static_cast<std::uint32_t>(stage)) << 24 | (code & 0x00FFFFFF);
}

struct Platform {
    std::filesystem::path sysfsRoot = "/sys";
    // The ports to use; null: the card's own sysfs resource files.
    dev::PortIo* ports = nullptr;
    // ECP ports the settings name; no other is served.
    std::vector<std::uint16_t> ecpPorts;
};

class Driver {
public:
    Driver(dev::IoManager& io, Platform platform);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    dev::NtStatus DriverEntry();
    void DriverUnload();

    // For tests and the caller's set-up: what loading found.
    std::uint32_t cardError() const;
    std::uint32_t pollLimit() const;

private:
    class Device;
    dev::IoManager& io_;
    Platform platform_;
    std::unique_ptr<dev::PciResourcePorts> ownPorts_;
    std::shared_ptr<Device> device_;
};

}  // namespace drivers::yvrzpci
