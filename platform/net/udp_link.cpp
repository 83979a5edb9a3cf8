/*
 * Exchanges datagrams with one peer over a non-blocking UDP socket. A successful open must come
 * first, since write and read return Failed while fd_ is negative. Both try the system call before
 * they wait, and go to waitFor only when the call would block. Their deadline is fixed once at
 * entry, so repeated attempts do not stretch the time-out.
 */
#include "platform/net/udp_link.h"

#include "platform/fd_wait.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

namespace platform::net {
namespace {

constexpr auto failure = &IoResult::failure;

sockaddr_in ipv4(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}

}  // namespace

IoResult UdpLink::open(std::uint32_t address, std::uint16_t port, std::uint16_t localPort)
{
    close();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return failure(IoStatus::Failed, 0, errnoText("socket", errno));
    // With localPort 0 the system chooses a free port.
    const sockaddr_in local = ipv4(INADDR_ANY, localPort);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // Saved first, because ::close may overwrite errno.
        const int e = errno;
        ::close(fd);
        return failure(IoStatus::Failed, 0, errnoText("bind", e));
    }
    // Connecting a UDP socket sends nothing. It fixes the peer, so send needs no address and
    // datagrams from other senders are not delivered.
    const sockaddr_in peer = ipv4(address, port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        const int e = errno;
        ::close(fd);
        return failure(IoStatus::Failed, 0, errnoText("connect", e));
    }
    // Set only after every step has succeeded, so a failed open leaves the link closed.
    fd_ = fd;
    return IoResult::success();
}

IoResult UdpLink::write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout)
{
    if (fd_ < 0) return failure(IoStatus::Failed, 0, "write: not open");
    const auto deadline = IoClock::now() + timeout;
    for (;;) {
        const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        // A datagram is taken whole or not at all, so there is no remainder to send.
        if (n >= 0) return IoResult::success(static_cast<std::size_t>(n));
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return failure(IoStatus::Failed, 0, errnoText("send", errno));
        const int ready = waitFor(fd_, POLLOUT, deadline);
        if (ready == 0) return failure(IoStatus::TimedOut, 0, "send: no room within the time-out");
        if (ready < 0) return failure(IoStatus::Failed, 0, errnoText("send", errno));
    }
}

IoResult UdpLink::read(std::span<std::uint8_t> into, std::chrono::milliseconds timeout)
{
    if (fd_ < 0) return failure(IoStatus::Failed, 0, "read: not open");
    const auto deadline = IoClock::now() + timeout;
    for (;;) {
        const ssize_t n = ::recv(fd_, into.data(), into.size(), 0);
        // Zero is an empty datagram, not the end of a stream. A datagram longer than into is cut
        // to fit and its rest is lost.
        if (n >= 0) return IoResult::success(static_cast<std::size_t>(n));
        if (errno == EINTR) continue;
        // A refused datagram shows as ECONNREFUSED on a connected socket.
        if (errno == ECONNREFUSED) return failure(IoStatus::Closed, 0, errnoText("recv", errno));
        if (errno != EAGAIN && errno != EWOULDBLOCK) return failure(IoStatus::Failed, 0, errnoText("recv", errno));
        const int ready = waitFor(fd_, POLLIN, deadline);
        if (ready == 0) return failure(IoStatus::TimedOut, 0, "recv: no answer within the time-out");
        if (ready < 0) return failure(IoStatus::Failed, 0, errnoText("recv", errno));
    }
}

void UdpLink::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace platform::net
