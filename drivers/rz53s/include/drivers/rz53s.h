// RZ53S: the parallel-port label printer driver, in the caller's process
// over the device layer. Loading (DriverEntry) makes one device per
// parallel port with its link ("\\.\RZ53S1" for the first), unloading
// removes them. The port's three registers are reached through the port
// back end the slot gives (simulated, or ppdev); every handshake polls the
// status register with the counting delay between polls.
#pragma once

#include "platform/device/io_manager.h"
#include "platform/device/ports.h"
#include "printengine/protocols/portprn/driver_requests.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace drivers::rz53s {

namespace dev = platform::device;
// The driver's requests and their records.
using namespace printengine::protocols::portprn::rz53s;

// Event codes of the driver's message table.
enum Event : std::uint32_t {
    kEventLoaded = 0x60070007,
    kEventUnloaded = 0x60070008,
    kEventNoDevice = 0xE0070002,
    kEventNoPortDevice = 0xE0070003,
    kEventNoLink = 0xA0070004,
    kEventNoInit = 0xE007000A,
    kEventNoAllocate = 0xE0070009,
};
// The text of an event code, empty for a code not in the table.
std::string eventText(std::uint32_t code);

// What the system's parallel-port driver reports of port n.
struct PortSlot {
    bool deviceFound = true;                  // its port device could be got
    std::optional<std::uint32_t> controller;  // base register address; nothing: the information request failed
    std::uint32_t span = 3;
    dev::PortIo* io = nullptr;  // the port's registers and its allocation
};

struct Options {
    // Polls of the waits; the defaults are the printers' own.
    std::uint32_t shortPolls = 100'000;
    std::uint32_t longPolls = 1'000'000;
};

class Driver {
public:
    Driver(dev::IoManager& io, std::vector<PortSlot> ports, Options options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    dev::NtStatus DriverEntry();
    void DriverUnload();

private:
    class Device;
    dev::IoManager& io_;
    std::vector<PortSlot> ports_;
    Options options_;
    std::vector<std::string> made_;  // device names, for unloading
};

}  // namespace drivers::rz53s
