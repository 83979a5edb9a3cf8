#include "warehouse/values/ping.h"

#include "platform/net/echo.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <algorithm>
#include <cstring>

namespace values {
namespace {

int starts = 0;
std::uint16_t fallbackPort = 21;

bool allDigits(const std::string& s)
{
    return !s.empty() && s.size() <= 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint32_t resolve(const std::string& host)
{
    if (const std::uint32_t a = AddressOf(host)) return a;
    // A text of digits and dots that is not four numbers is no address; the
    // resolver would read "10.1" as 10.0.0.1.
    if (host.find_first_not_of("0123456789.") == std::string::npos) return 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return 0;
    const std::uint32_t a = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return a;
}

}  // namespace

std::uint32_t AddressOf(const std::string& dotted)
{
    std::uint32_t value = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = dotted.find('.', start);
        if ((part < 3) == (dot == std::string::npos)) return 0;
        const std::string text = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A number above 255 names no host: refused rather than cut to a
        // different address.
        if (!allDigits(text) || std::stoi(text) > 255) return 0;
        value |= static_cast<std::uint32_t>(std::stoi(text)) << (8 * part);
        start = dot + 1;
    }
    return value;
}

int HiByte(std::uint16_t value)
{
    return value >> 8;
}

int LoByte(std::uint16_t value)
{
    return value & 0xFF;
}

bool StartSockets()
{
    ++starts;
    return true;
}

bool StopSockets()
{
    if (starts > 0) --starts;
    return true;
}

int OpenSocketStarts()
{
    return starts;
}

void SetPingFallbackPort(std::uint16_t port)
{
    fallbackPort = port;
}

std::int32_t PingHost(const std::string& host, IcmpEchoReply& reply)
{
    StartSockets();
    // The address value's lowest byte is the first number: network order.
    const std::uint32_t address = resolve(host);
    platform::net::EchoOptions options;
    options.tcpPort = fallbackPort;
    const platform::net::EchoReply r = platform::net::echo(address, kEchoRequestData, options);
    reply.address = address;
    reply.status = static_cast<std::uint32_t>(r.status);
    reply.roundTripTime = static_cast<std::uint32_t>(r.roundTripMs);
    // A host that accepted the TCP probe counts as having echoed the request.
    const std::string data =
        r.method == platform::net::ProbeMethod::TcpConnect && r.answered ? kEchoRequestData : r.data;
    reply.dataSize = static_cast<std::uint16_t>(std::min(data.size(), reply.data.size()));
    std::copy_n(data.begin(), reply.dataSize, reply.data.begin());
    StopSockets();
    return r.answered ? r.roundTripMs : -r.status;
}

}  // namespace values
