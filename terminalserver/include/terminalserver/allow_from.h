// Which peers may open a terminal connection: the addresses and networks
// of [FLOORLINK] ALLOWFROM ("127.0.0.1, 10.1.0.0/16, ::1"). The terminal
// protocol has no login of its own and carries the users' passwords, so a
// site keeps it to the handhelds' own network.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sockaddr;

namespace terminalserver {

// An IPv4 or IPv6 address as its bytes (an IPv4 one in the first four).
struct IpAddress {
    std::array<std::uint8_t, 16> bytes{};
    bool ipv6 = false;
    friend bool operator==(const IpAddress&, const IpAddress&) = default;
};

// One entry of the list: an address and the leading bits a peer must share
// with it (32 or 128 for a single address).
struct AllowedNetwork {
    IpAddress address;
    int prefixBits = 0;
    std::string text;  // as written, for the log
};

struct AllowList {
    std::vector<AllowedNetwork> networks;
    // Entries that are no address or network: left out, so they admit
    // nobody, and reported at start.
    std::vector<std::string> malformed;
};

// Entries are separated by commas or blanks; "a.b.c.d", "a.b.c.d/n"
// (n 0-32), an IPv6 address, "x::y/n" (n 0-128). An IPv4 address written
// in IPv6 form (::ffff:a.b.c.d) is that IPv4 address.
AllowList ParseAllowList(std::string_view text);

// The address of a text ("127.0.0.1", "::1"); nothing for anything else.
std::optional<IpAddress> ParseIpAddress(std::string_view text);
// A socket's address (sockaddr_in or sockaddr_in6); an IPv4 peer seen
// through an IPv6 socket is its IPv4 address. Nothing for other families.
std::optional<IpAddress> AddressOf(const sockaddr* address);
std::string AddressText(const IpAddress& address);

bool Allows(const std::vector<AllowedNetwork>& networks, const IpAddress& peer);

}  // namespace terminalserver
