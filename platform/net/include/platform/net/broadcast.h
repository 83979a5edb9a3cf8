// A query broadcast to 255.255.255.255 over UDP and the answers collected
// for a time; and the machine's own IPv4 addresses (getifaddrs).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::net {

struct BroadcastQuery {
    std::uint32_t localAddress = 0;  // host order; 0 any
    std::uint16_t localPort = 0;
    std::uint16_t port = 0;  // where the query goes
    std::uint32_t timeoutMs = 0;
    std::string bytes;  // sent as they are
};
struct BroadcastAnswer {
    std::uint32_t address = 0;  // host order
    std::string text;           // at most 256 bytes
};
// The results below 0: no socket, broadcasts refused, bind failed, send
// failed.
inline constexpr int kNoSocket = -1, kNoBroadcast = -2, kBindFailed = -3, kSendFailed = -4;
// Sends the query and hands every answer to take until it says enough or
// the time is up; 0, or one of the results above. The socket is closed
// on every path.
int broadcastQuery(const BroadcastQuery& q, const std::function<bool(const BroadcastAnswer&)>& take);

// The IPv4 addresses of the machine's interfaces, host order, in the
// order getifaddrs gives them (sorted when asked).
std::vector<std::uint32_t> localAddresses(bool sorted = false);
// The same with each address's network mask (0 when the interface gives none).
struct InterfaceAddress {
    std::uint32_t address = 0;  // host order
    std::uint32_t mask = 0;
};
std::vector<InterfaceAddress> interfaceAddresses(bool sorted = false);

}  // namespace platform::net
