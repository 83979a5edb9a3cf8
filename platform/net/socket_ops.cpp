#include "platform/net/socket_ops.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform::net {

namespace {

struct ErrnoRow {
    int errnoValue;
    int link;
};

// The link numbers the printer roads know, by errno; a time-out of a
// blocking socket comes back as EAGAIN.
constexpr ErrnoRow kErrnoRows[] = {
    {ECONNRESET, kLinkReset}, {EPIPE, kLinkReset},          {ETIMEDOUT, kLinkTimedOut},
    {EAGAIN, kLinkTimedOut},  {EINPROGRESS, kLinkTimedOut}, {ECONNREFUSED, kLinkRefused},
};

timeval timeval_of(int ms)
{
    return timeval{.tv_sec = ms / 1000, .tv_usec = (ms % 1000) * 1000};
}

}  // namespace

int linkErrorOf(int errnoValue)
{
    for (const ErrnoRow& r : kErrnoRows)
        if (r.errnoValue == errnoValue) return r.link;
    return errnoValue;
}

int LinkSocket::open(Kind kind, std::uint32_t address, std::uint16_t port, int timeoutMs)
{
    abandon();
    kind_ = kind;
    error_ = 0;
    const bool stream = kind == Kind::Stream;
    fd_ = ::socket(AF_INET, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, stream ? IPPROTO_TCP : IPPROTO_UDP);
    if (fd_ < 0) return error_ = linkErrorOf(errno);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    const int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    int result = ::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (result < 0 && errno == EINPROGRESS) {
        pollfd p{.fd = fd_, .events = POLLOUT, .revents = 0};
        int ready;
        do ready = ::poll(&p, 1, timeoutMs);
        while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            error_ = kLinkTimedOut;
        } else {
            int pending = 0;
            socklen_t n = sizeof pending;
            if (ready < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pending, &n) < 0)
                error_ = linkErrorOf(errno);
            else
                error_ = linkErrorOf(pending);
        }
    } else if (result < 0) {
        error_ = linkErrorOf(errno);
    }
    if (error_) {
        const int e = error_;
        abandon();
        return error_ = e;
    }
    ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    // Each packet goes whole and at once: a printer's link has no use for
    // small writes held back to be joined.
    if (stream) {
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return 0;
}

int LinkSocket::setTimeouts(int receiveMs, int sendMs)
{
    const timeval r = timeval_of(receiveMs), s = timeval_of(sendMs);
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &r, sizeof r) < 0 ||
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &s, sizeof s) < 0)
        return error_ = linkErrorOf(errno);
    return 0;
}

long LinkSocket::send(std::span<const std::uint8_t> data)
{
    ssize_t n;
    do n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0) error_ = linkErrorOf(errno);
    return static_cast<long>(n);
}

long LinkSocket::receive(std::span<std::uint8_t> into)
{
    ssize_t n;
    do n = ::recv(fd_, into.data(), into.size(), 0);
    while (n < 0 && errno == EINTR);
    if (n < 0) error_ = linkErrorOf(errno);
    return static_cast<long>(n);
}

long LinkSocket::pendingBytes() const
{
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &n) < 0) return -1;
    return n;
}

void LinkSocket::drain()
{
    std::uint8_t scratch[16];
    while (pendingBytes() > 0)
        if (::recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT) < 0) return;
}

int LinkSocket::closeOrderly()
{
    if (fd_ < 0) return 0;
    if (kind_ == Kind::Stream) {
        ::shutdown(fd_, SHUT_WR);
        std::uint8_t scratch[100];
        while (::recv(fd_, scratch, sizeof scratch, 0) > 0) {
        }
        ::shutdown(fd_, SHUT_RD);
    }
    const int result = ::close(fd_);
    fd_ = -1;
    return result < 0 ? linkErrorOf(errno) : 0;
}

void LinkSocket::abandon()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace platform::net
