/*
 * Moves bytes over TCP under one time limit per call, looking at the stop request between short
 * waits. connectTo makes the descriptor that sendAll and FrameReader can then work on; these wait
 * in waitFor, call the socket without blocking, and take the time spent off one remaining count.
 * FrameReader keeps bytes received beyond the current frame in buffer_, so read and readExactly on
 * one connection must go through the same reader.
 */
#include "handheld/wire.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace handheld::wire {
namespace {

// Waits look at a stop request this often.
constexpr long kSliceMs = 50;
constexpr long kDefaultBoundMs = 10000;

using Clock = std::chrono::steady_clock;

long elapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Waits for the events within remainingMs, in slices; Ok when they came.
Io waitFor(int fd, short events, long& remainingMs, Stop stop)
{
    while (true) {
        if (stop.requested()) return Io::Stopped;
        // A limit that is used up ends the wait before the socket is looked at, even if bytes are
        // ready.
        if (remainingMs <= 0) return Io::Timeout;
        pollfd p{.fd = fd, .events = events, .revents = 0};
        const long slice = std::min(remainingMs, kSliceMs);
        const auto start = Clock::now();
        int n = ::poll(&p, 1, static_cast<int>(slice));
        // A poll that ran its whole slice costs at least that slice, even when the measured time
        // rounds down to less, so the count is sure to run out: 120 ms go as 50, 50 and 20.
        remainingMs -= std::max(elapsedMs(start), n == 0 ? slice : 0L);
        // An error or hang-up on the socket also counts as an event, so Ok only means that the
        // caller's next socket call will not have to guess: its result or SO_ERROR tells.
        if (n > 0) return Io::Ok;
        if (n < 0 && errno != EINTR) return Io::Error;
    }
}

}  // namespace

void Socket::reset(int fd)
{
    // A negative number stands for no descriptor. The new one must differ from the one held, which
    // is closed first.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

const char* ioText(Io io)
{
    switch (io) {
        case Io::Ok:
            return "done";
        case Io::Closed:
            return "the peer closed the connection";
        case Io::Error:
            return "the connection failed";
        case Io::Timeout:
            return "no answer within the time allowed";
        case Io::Stopped:
            return "stopped";
        case Io::Bad:
            return "malformed frame";
    }
    return "unknown";
}

// Zero and negative limits become the default, so 0 gives 10000 ms and not an immediate timeout.
long boundMs(long timeoutMs)
{
    return timeoutMs > 0 ? timeoutMs : kDefaultBoundMs;
}

void applyOptions(int fd, const settings::SocketOptions& o)
{
    linger l{};
    socklen_t len = sizeof l;
    int noDelay = 0;
    socklen_t noDelayLen = sizeof noDelay;
    if (::getsockopt(fd, SOL_SOCKET, SO_LINGER, &l, &len) != 0 ||
        ::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &noDelayLen) != 0)
        return;
    // A linger time of -1 leaves the socket's linger as it is, even with lingering switched on.
    if (o.lingerOn && o.lingerTime != -1) {
        l.l_onoff = 1;
        l.l_linger = static_cast<int>(o.lingerTime);
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    } else if (!o.lingerOn && l.l_onoff) {
        l.l_onoff = 0;
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    const int wanted = o.noDelay ? 1 : 0;
    if ((noDelay != 0) != o.noDelay) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &wanted, sizeof wanted);
    // The waits here are bounded by poll; the socket's own timeouts back
    // them up for any call made without one.
    auto timeout = [](long ms) {
        // A zero timeval would mean waiting without end, which boundMs rules out; 1500 ms becomes
        // 1 s and 500000 us.
        ms = boundMs(ms);
        return timeval{.tv_sec = ms / 1000, .tv_usec = (ms % 1000) * 1000};
    };
    timeval send = timeout(o.sendTimeoutMs), recv = timeout(o.recvTimeoutMs);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &recv, sizeof recv);
}

int connectTo(const std::string& address, std::uint16_t port, long timeoutMs, Stop stop)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) {
        errno = EINVAL;
        return -1;
    }
    // Non-blocking during the attempt, so that waitFor and not the kernel decides how long it may
    // last.
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!s) return -1;
    if (::connect(s.fd(), reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        if (errno != EINPROGRESS) return -1;
        long remaining = timeoutMs;
        Io io = waitFor(s.fd(), POLLOUT, remaining, stop);
        int error = 0;
        socklen_t len = sizeof error;
        // Becoming writable only says that the attempt has ended; SO_ERROR says whether it
        // succeeded.
        if (io != Io::Ok || ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
            // The reason travels in errno: a timeout first, then the socket's own error, and
            // ECONNREFUSED for the rest, a stop included.
            errno = io == Io::Timeout ? ETIMEDOUT : error ? error : ECONNREFUSED;
            return -1;
        }
    }
    int flags = ::fcntl(s.fd(), F_GETFL);
    ::fcntl(s.fd(), F_SETFL, flags & ~O_NONBLOCK);
    return s.release();
}

Io sendAll(int fd, std::string_view bytes, long timeoutMs, Stop stop)
{
    long remaining = boundMs(timeoutMs);
    while (!bytes.empty()) {
        Io io = waitFor(fd, POLLOUT, remaining, stop);
        if (io != Io::Ok) return io;
        // The descriptor may be a blocking one, and a large send could then hang past the limit
        // although poll saw some room. MSG_NOSIGNAL turns a vanished peer into EPIPE instead of a
        // SIGPIPE that ends the process.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return errno == EPIPE || errno == ECONNRESET ? Io::Closed : Io::Error;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Io::Ok;
}

Io FrameReader::fill(int fd, long& remainingMs, Stop stop)
{
    Io io = waitFor(fd, POLLIN, remainingMs, stop);
    if (io != Io::Ok) return io;
    char chunk[4096];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0) return Io::Closed;
    // A wake-up without data is Ok with nothing appended; the callers loop, find too few bytes and
    // wait again on the reduced count.
    if (n < 0) return errno == EINTR || errno == EAGAIN ? Io::Ok : errno == ECONNRESET ? Io::Closed : Io::Error;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return Io::Ok;
}

FrameReader::Result FrameReader::read(int fd, std::size_t maxFrame, long timeoutMs, Stop stop)
{
    long remaining = boundMs(timeoutMs);
    Result r;
    while (true) {
        // Parsing comes before waiting, since an earlier receive may already have brought this
        // whole frame. After a timeout the partial frame stays in buffer_ for the next call.
        protocol::Parsed p = protocol::parseFrame(buffer_, maxFrame);
        if (p.result == protocol::Parsed::Complete) {
            buffer_.erase(0, p.used);
            r.io = Io::Ok;
            r.frame = std::move(p.frame);
            return r;
        }
        if (p.result == protocol::Parsed::Bad) {
            // After a malformed frame there is no known place to resume, so everything received is
            // dropped.
            buffer_.clear();
            r.io = Io::Bad;
            r.fault = p.fault;
            return r;
        }
        Io io = fill(fd, remaining, stop);
        if (io != Io::Ok) {
            r.io = io;
            return r;
        }
    }
}

// Takes raw bytes that follow a frame, using up what read left in buffer_ first. On failure out is
// untouched and the bytes received so far stay buffered.
Io FrameReader::readExactly(int fd, std::size_t n, std::string& out, long timeoutMs, Stop stop)
{
    long remaining = boundMs(timeoutMs);
    while (buffer_.size() < n) {
        Io io = fill(fd, remaining, stop);
        if (io != Io::Ok) return io;
    }
    out = buffer_.substr(0, n);
    buffer_.erase(0, n);
    return Io::Ok;
}

}  // namespace handheld::wire
