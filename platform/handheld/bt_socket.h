// The few Bluetooth socket names the printer kit needs, as the kernel's
// socket interface defines them (the BlueZ headers need not be installed).
#pragma once

#include <sys/socket.h>

#include <cstdint>

namespace platform::handheld::bt {

inline constexpr int kAfBluetooth = 31;    // address family
inline constexpr int kProtoRfcomm = 3;     // RFCOMM protocol of that family
inline constexpr std::uint8_t kPrinterChannel = 1;

// The RFCOMM socket address: family, device address least significant byte
// first, channel.
struct RfcommAddress {
    sa_family_t family;
    std::uint8_t device[6];
    std::uint8_t channel;
};
static_assert(sizeof(RfcommAddress) == 10, "the kernel reads a 10-byte RFCOMM address");

// One rfkill event as /dev/rfkill takes it: switch every radio of a type.
struct RfkillEvent {
    std::uint32_t index;
    std::uint8_t type;
    std::uint8_t op;
    std::uint8_t soft;
    std::uint8_t hard;
};
static_assert(sizeof(RfkillEvent) == 8, "the kernel reads an 8-byte rfkill event");
inline constexpr std::uint8_t kRfkillBluetooth = 2;
inline constexpr std::uint8_t kRfkillChangeAll = 3;

}  // namespace platform::handheld::bt
