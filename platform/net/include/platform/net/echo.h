// Host reachability: one ICMP echo request with a short time-out.
//
// An unprivileged ICMP datagram socket is used where the system allows it
// (net.ipv4.ping_group_range holds our group), else a raw socket when the
// process may open one; no program is ever made setuid for this. When
// neither is allowed, a TCP connect to the service's port stands in: the
// host counts as answering only when it accepts the connection, since a
// refused port is no use to the transfer that follows.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::net {

// How the probe reached the host.
enum class ProbeMethod { None, IcmpDatagram, IcmpRaw, TcpConnect };

// Reply status values, as ICMP echo functions report them.
enum EchoStatus : std::int32_t {
    kEchoSuccess = 0,
    kEchoTimedOut = 11010,
    kEchoGeneralFailure = 11050,
    kEchoDestinationUnreachable = 11003,
};

struct EchoReply {
    bool answered = false;
    std::int32_t status = kEchoGeneralFailure;
    std::int32_t roundTripMs = 0;
    ProbeMethod method = ProbeMethod::None;
    std::string data;  // the echoed payload (ICMP), empty otherwise
};

struct EchoOptions {
    std::chrono::milliseconds timeout{200};
    bool useIcmp = true;         // false: only the TCP probe (tests, locked-down hosts)
    std::uint16_t tcpPort = 21;  // the FTP control port
};

// address: IPv4 in network byte order (as in in_addr.s_addr).
EchoReply echo(std::uint32_t address, std::string_view payload, const EchoOptions& options = {});

// The ICMP method this process may use, without sending anything.
ProbeMethod icmpMethodAvailable();

}  // namespace platform::net
