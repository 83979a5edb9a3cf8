// Whether an FTP host answers at all, before a transfer is tried: one echo
// request with a 200 ms time-out (platform/net).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace values {

// The echo reply as the exchange code reads it: it takes the host as
// reachable when the first byte of the data area is not 0.
struct IcmpEchoReply {
    std::uint32_t address = 0;
    std::uint32_t status = 0;
    std::uint32_t roundTripTime = 0;
    std::uint16_t dataSize = 0;
    std::array<char, 250> data{};
};

inline constexpr const char* kEchoRequestData = "My Request";

// The round-trip time in ms when an echo came back, else minus the reply
// status. Dotted IPv4 addresses are used as they are; other texts are
// resolved as host names.
std::int32_t PingHost(const std::string& host, IcmpEchoReply& reply);
// The FTP control port that stands in where ICMP is not allowed.
void SetPingFallbackPort(std::uint16_t port);

bool StartSockets();
bool StopSockets();
// Starts not yet balanced by a stop (0 when balanced).
int OpenSocketStarts();

// The dotted address as a 32-bit value whose lowest byte is the first
// number; 0 for a text that is not four numbers 0 to 255.
std::uint32_t AddressOf(const std::string& dotted);
int HiByte(std::uint16_t value);
int LoByte(std::uint16_t value);

}  // namespace values
