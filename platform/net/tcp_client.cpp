#include "platform/net/tcp_client.h"

#include "platform/fd_wait.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform::net {
namespace {

using Clock = IoClock;
using platform::msLeft;
constexpr auto failure = &IoResult::failure;

// One non-blocking connect within the deadline; the descriptor or -1.
int connectOne(const addrinfo& a, Clock::time_point deadline, IoResult& result, std::mutex* creation)
{
    std::unique_lock<std::mutex> held;
    if (creation) held = std::unique_lock(*creation);
    const int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (held) held.unlock();
    if (fd < 0) {
        result = failure(IoStatus::Failed, 0, errnoText("socket", errno));
        return -1;
    }
    if (::connect(fd, a.ai_addr, a.ai_addrlen) == 0) return fd;
    if (errno != EINPROGRESS) {
        result = failure(errno == ECONNREFUSED ? IoStatus::Closed : IoStatus::Failed, 0, errnoText("connect", errno));
        ::close(fd);
        return -1;
    }
    const int ready = waitFor(fd, POLLOUT, deadline);
    int error = 0;
    socklen_t len = sizeof error;
    if (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0) return fd;
    if (ready == 0)
        result = failure(IoStatus::TimedOut, 0, "connect: no answer within the time-out");
    else
        result = failure(error == ECONNREFUSED ? IoStatus::Closed : IoStatus::Failed, 0,
                         errnoText("connect", ready < 0 ? errno : error));
    ::close(fd);
    return -1;
}

}  // namespace

TcpClient& TcpClient::operator=(TcpClient&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

IoResult TcpClient::connect(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout)
{
    return connect(host, port, timeout, nullptr);
}

IoResult TcpClient::connect(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                            std::mutex* creation)
{
    close();
    const auto deadline = Clock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        return failure(IoStatus::Failed, 0, "address " + host + ": " + ::gai_strerror(rc));
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    IoResult result = failure(IoStatus::Failed, 0, "address " + host + ": nothing to connect to");
    for (const addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
        if (msLeft(deadline) == 0 && a != found) break;
        fd_ = connectOne(*a, deadline, result, creation);
    }
    if (fd_ < 0) return result;
    return IoResult::success();
}

IoResult TcpClient::write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout)
{
    if (fd_ < 0) return failure(IoStatus::Failed, 0, "write: not connected");
    const auto deadline = Clock::now() + timeout;
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL: a printer that drops the connection gives EPIPE
        // here instead of killing the process with SIGPIPE.
        const ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int ready = waitFor(fd_, POLLOUT, deadline);
            if (ready == 0) return failure(IoStatus::TimedOut, done, "write: the peer takes no more data");
            if (ready < 0) return failure(IoStatus::Failed, done, errnoText("write", errno));
            continue;
        }
        if (errno == EPIPE || errno == ECONNRESET) return failure(IoStatus::Closed, done, errnoText("write", errno));
        return failure(IoStatus::Failed, done, errnoText("write", errno));
    }
    return IoResult::success(done);
}

IoResult TcpClient::read(std::span<std::uint8_t> into, std::chrono::milliseconds timeout)
{
    if (fd_ < 0) return failure(IoStatus::Failed, 0, "read: not connected");
    if (into.empty()) return IoResult::success();
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const ssize_t n = ::recv(fd_, into.data(), into.size(), 0);
        if (n > 0) return IoResult::success(static_cast<std::size_t>(n));
        if (n == 0) return failure(IoStatus::Closed, 0, "read: the peer closed the connection");
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return failure(errno == ECONNRESET ? IoStatus::Closed : IoStatus::Failed, 0, errnoText("read", errno));
        const int ready = waitFor(fd_, POLLIN, deadline);
        if (ready == 0) return failure(IoStatus::TimedOut, 0, "read: no answer within the time-out");
        if (ready < 0) return failure(IoStatus::Failed, 0, errnoText("read", errno));
    }
}

void TcpClient::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace platform::net
