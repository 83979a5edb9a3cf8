/*
 * Probes a host once and reports whether, how and how fast it answered. echo picks the first ICMP
 * socket type the process can open and goes through icmpEcho and awaitReply, or falls back to
 * tcpProbe when there is none. The choice depends on opening a socket, not on the outcome: an
 * unanswered ICMP request is not followed by a TCP try. Time-outs are deadlines on the steady
 * clock, so changes of the system time do not affect them.
 */
#include "platform/net/echo.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform::net {
namespace {

using Clock = std::chrono::steady_clock;

// Owns one descriptor and closes it on every return path. Copying is disabled because two owners
// would close the same number twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

constexpr std::size_t kIcmpHeader = 8;

// The Internet checksum: big-endian 16-bit words are added, carries above 16 bits are folded back
// in, and the result is inverted. For 08 00 00 00 00 01 00 02 the sum is 0x0803 and the result
// 0xF7FC.
std::uint16_t checksum(const unsigned char* p, std::size_t n)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2) sum += static_cast<std::uint32_t>(p[i] << 8 | p[i + 1]);
    // An odd last byte counts as the high half of a word padded with zero: a final 0x61 adds
    // 0x6100.
    if (n % 2) sum += static_cast<std::uint32_t>(p[n - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::string echoRequest(std::uint16_t id, std::uint16_t sequence, std::string_view payload)
{
    std::string packet(kIcmpHeader, '\0');
    packet[0] = static_cast<char>(ICMP_ECHO);
    packet[4] = static_cast<char>(id >> 8);
    packet[5] = static_cast<char>(id & 0xFF);
    packet[6] = static_cast<char>(sequence >> 8);
    packet[7] = static_cast<char>(sequence & 0xFF);
    packet.append(payload);
    // The checksum field, bytes 2 and 3, must still be zero while the sum is taken; it is filled
    // in afterwards.
    const std::uint16_t sum = checksum(reinterpret_cast<const unsigned char*>(packet.data()), packet.size());
    packet[2] = static_cast<char>(sum >> 8);
    packet[3] = static_cast<char>(sum & 0xFF);
    return packet;
}

// The address is already in network order and is stored unchanged, while the port comes in host
// order and is converted.
sockaddr_in target(std::uint32_t address, std::uint16_t port = 0)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = htons(port);
    return to;
}

// Never negative, because poll takes a negative time-out as "wait forever"; a passed deadline
// gives 0, a mere look at the queue.
int msLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Waits for the echo reply of our sequence; a raw socket also sees other
// ICMP traffic (on loopback even our own request), which is skipped.
EchoReply awaitReply(int fd, bool raw, std::uint16_t sequence, Clock::time_point start, Clock::time_point deadline)
{
    EchoReply reply;
    reply.status = kEchoTimedOut;
    unsigned char buffer[1500];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0) return reply;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return reply;
        // A raw socket delivers the IP header too. The low four bits of its first byte give the
        // length in 32-bit words: 0x45 means 5 * 4 = 20 bytes. A datagram socket starts at the
        // ICMP header.
        std::size_t offset = raw ? static_cast<std::size_t>(buffer[0] & 0x0F) * 4 : 0;
        // This also keeps the payload length computed below from wrapping under zero.
        if (static_cast<std::size_t>(n) < offset + kIcmpHeader) continue;
        const unsigned char* icmp = buffer + offset;
        const std::uint16_t seq = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
        if (icmp[0] == ICMP_DEST_UNREACH) {
            reply.status = kEchoDestinationUnreachable;
            return reply;
        }
        if (icmp[0] != ICMP_ECHOREPLY || seq != sequence) continue;
        reply.answered = true;
        reply.status = kEchoSuccess;
        reply.roundTripMs = static_cast<std::int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        // A raw reply of 60 bytes with a 20-byte IP header leaves 60 - 20 - 8 = 32 bytes of
        // payload.
        reply.data.assign(reinterpret_cast<const char*>(icmp + kIcmpHeader),
                          static_cast<std::size_t>(n) - offset - kIcmpHeader);
        return reply;
    }
}

int openIcmp(ProbeMethod method)
{
    return ::socket(AF_INET, (method == ProbeMethod::IcmpDatagram ? SOCK_DGRAM : SOCK_RAW) | SOCK_CLOEXEC,
                    IPPROTO_ICMP);
}

EchoReply icmpEcho(ProbeMethod method, std::uint32_t address, std::string_view payload, const EchoOptions& options)
{
    Socket s(openIcmp(method));
    EchoReply reply;
    reply.method = method;
    // Without a socket, or when the send fails, the status stays kEchoGeneralFailure with only the
    // method filled in.
    if (!s.ok()) return reply;
    // The kernel puts its own identifier into datagram requests; for raw ones
    // ours is the process id.
    const auto id = static_cast<std::uint16_t>(::getpid());
    // The low 16 bits of the clock make the number differ between most probes, so that a late
    // reply to an earlier one is normally skipped.
    const auto sequence = static_cast<std::uint16_t>(Clock::now().time_since_epoch().count() & 0xFFFF);
    const std::string packet = echoRequest(id, sequence, payload);
    const sockaddr_in to = target(address);
    const auto start = Clock::now();
    if (::sendto(s.fd(), packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return reply;
    reply = awaitReply(s.fd(), method == ProbeMethod::IcmpRaw, sequence, start, start + options.timeout);
    // awaitReply returns a fresh EchoReply whose method is None, so it has to be set again.
    reply.method = method;
    return reply;
}

EchoReply tcpProbe(std::uint32_t address, const EchoOptions& options)
{
    EchoReply reply;
    reply.method = ProbeMethod::TcpConnect;
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.ok()) return reply;
    const sockaddr_in to = target(address, options.tcpPort);
    const auto start = Clock::now();
    int rc = ::connect(s.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // The socket is non-blocking, so connect usually returns at once with EINPROGRESS, and poll
    // puts the time limit on the handshake.
    if (rc < 0 && errno == EINPROGRESS) {
        pollfd p{s.fd(), POLLOUT, 0};
        if (::poll(&p, 1, msLeft(start + options.timeout)) <= 0) {
            reply.status = kEchoTimedOut;
            return reply;
        }
        // The socket turns writable on failure as well as on success; SO_ERROR tells which. A
        // refused connection ends up as kEchoDestinationUnreachable.
        int error = 0;
        socklen_t len = sizeof error;
        ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &len);
        rc = error == 0 ? 0 : -1;
    }
    if (rc != 0) {
        reply.status = kEchoDestinationUnreachable;
        return reply;
    }
    reply.answered = true;
    reply.status = kEchoSuccess;
    reply.roundTripMs =
        static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    return reply;
}

}  // namespace

// Opens a socket of each type in turn and closes it again, so the answer reflects what the process
// may do at this moment; icmpEcho then opens its own.
ProbeMethod icmpMethodAvailable()
{
    for (ProbeMethod m : {ProbeMethod::IcmpDatagram, ProbeMethod::IcmpRaw}) {
        Socket s(openIcmp(m));
        if (s.ok()) return m;
    }
    return ProbeMethod::None;
}

EchoReply echo(std::uint32_t address, std::string_view payload, const EchoOptions& options)
{
    // Address 0 is not probed: the default reply says unanswered, general failure, method None.
    if (address == 0) return {};
    const ProbeMethod icmp = options.useIcmp ? icmpMethodAvailable() : ProbeMethod::None;
    if (icmp != ProbeMethod::None) return icmpEcho(icmp, address, payload, options);
    return tcpProbe(address, options);
}

}  // namespace platform::net
