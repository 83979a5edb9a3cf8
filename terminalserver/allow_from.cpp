/*
 * Reads a setting's text into a list of networks and tells whether a peer's address falls in one
 * of them. Each entry is an address with an optional prefix length, and entries that cannot be
 * read are returned apart from the good ones. IPv4 addresses written in IPv6 form are reduced to
 * plain IPv4 both in the list and for socket peers, because the comparison never matches across
 * families.
 */
#include "terminalserver/allow_from.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace terminalserver {

namespace {

constexpr std::array<std::uint8_t, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

// ::ffff:a.b.c.d is the IPv4 address a.b.c.d.
IpAddress unmapped(const IpAddress& a)
{
    if (!a.ipv6 || !std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), a.bytes.begin())) return a;
    IpAddress v4;
    std::copy_n(a.bytes.begin() + 12, 4, v4.bytes.begin());
    return v4;
}

// Without a slash the entry is a single host, 32 or 128 bits. An empty length, a sign, trailing
// characters or a length beyond the family's maximum rejects the whole entry.
std::optional<AllowedNetwork> entry(std::string_view text)
{
    const std::size_t slash = text.find('/');
    std::optional<IpAddress> address = ParseIpAddress(text.substr(0, slash));
    if (!address) return std::nullopt;
    const bool mapped = address->ipv6 && !unmapped(*address).ipv6;
    int bits = address->ipv6 ? 128 : 32;
    if (slash != std::string_view::npos) {
        const std::string_view digits = text.substr(slash + 1);
        int n = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (digits.empty() || digits.front() < '0' || digits.front() > '9' || ec != std::errc{} ||
            end != digits.data() + digits.size() || n > bits)
            return std::nullopt;
        // A mapped network narrower than the mapped prefix names no IPv4
        // network alone: taking it would let more in than it seems to.
        if (mapped && n < 96) return std::nullopt;
        bits = n;
    }
    if (mapped) bits -= 96;
    return AllowedNetwork{unmapped(*address), bits, std::string(text)};
}

bool within(const AllowedNetwork& n, const IpAddress& peer)
{
    if (n.address.ipv6 != peer.ipv6) return false;
    // For a /20, two whole bytes are compared, then the top 4 bits of the third under mask 0xF0. A
    // full-length prefix leaves no rest and must return before the mask step, which would
    // otherwise index past the address.
    const int whole = n.prefixBits / 8, rest = n.prefixBits % 8;
    if (!std::equal(peer.bytes.begin(), peer.bytes.begin() + whole, n.address.bytes.begin())) return false;
    if (rest == 0) return true;
    const std::uint8_t mask = std::uint8_t(0xff << (8 - rest));
    return (peer.bytes[std::size_t(whole)] & mask) == (n.address.bytes[std::size_t(whole)] & mask);
}

}  // namespace

std::optional<IpAddress> ParseIpAddress(std::string_view text)
{
    // inet_pton wants a terminated text and takes no blanks, scopes or
    // shortened IPv4 forms ("10.1"), which is what a setting should hold.
    if (text.empty() || text.size() > INET6_ADDRSTRLEN) return std::nullopt;
    const std::string t(text);
    IpAddress a;
    if (inet_pton(AF_INET, t.c_str(), a.bytes.data()) == 1) return a;
    a.ipv6 = true;
    if (inet_pton(AF_INET6, t.c_str(), a.bytes.data()) == 1) return a;
    return std::nullopt;
}

AllowList ParseAllowList(std::string_view text)
{
    AllowList list;
    constexpr std::string_view kSeparators = ", \t";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_not_of(kSeparators, at);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(kSeparators, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view one = text.substr(start, end - start);
        if (std::optional<AllowedNetwork> n = entry(one))
            list.networks.push_back(std::move(*n));
        else
            list.malformed.emplace_back(one);
        at = end;
    }
    return list;
}

std::optional<IpAddress> AddressOf(const sockaddr* address)
{
    if (!address) return std::nullopt;
    IpAddress a;
    if (address->sa_family == AF_INET) {
        sockaddr_in in;
        // Copied out instead of cast, so the caller's buffer need not be aligned for the larger
        // type. It must still hold a full address of the family it states.
        std::memcpy(&in, address, sizeof in);
        std::memcpy(a.bytes.data(), &in.sin_addr, 4);
        return a;
    }
    if (address->sa_family == AF_INET6) {
        sockaddr_in6 in6;
        std::memcpy(&in6, address, sizeof in6);
        a.ipv6 = true;
        std::memcpy(a.bytes.data(), &in6.sin6_addr, 16);
        // A socket that serves both families reports an IPv4 peer in mapped form; left so, it
        // would match no IPv4 entry.
        return unmapped(a);
    }
    return std::nullopt;
}

std::string AddressText(const IpAddress& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(address.ipv6 ? AF_INET6 : AF_INET, address.bytes.data(), text, sizeof text);
    return text;
}

// The first match is enough, and an empty list gives false.
bool Allows(const std::vector<AllowedNetwork>& networks, const IpAddress& peer)
{
    for (const AllowedNetwork& n : networks)
        if (within(n, peer)) return true;
    return false;
}

}  // namespace terminalserver
