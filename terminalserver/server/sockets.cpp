#include "terminalserver/sockets.h"

#include <QSocketNotifier>

#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace terminalserver {

namespace {

// A frame is at most a few kilobytes; a peer that sends more is read on
// the next turns, after the others.
constexpr std::size_t kReadBuffer = 64 * 1024;
// Ready descriptors handled per turn of the loop; the rest stay ready.
constexpr int kEventsPerTurn = 256;

// The errors that mean the peer has gone rather than that something failed.
constexpr int kPeerGone[] = {ECONNRESET, EPIPE};

Stream::Outcome outcomeOf(int error, std::string* reason)
{
    if (std::find(std::begin(kPeerGone), std::end(kPeerGone), error) != std::end(kPeerGone))
        return Stream::Outcome::Closed;
    *reason = std::strerror(error);
    return Stream::Outcome::Failed;
}

}  // namespace

Stream::Stream(Stream&& other) noexcept : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}

Stream& Stream::operator=(Stream&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        pending_ = std::move(other.pending_);
    }
    return *this;
}

void Stream::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pending_.clear();
}

Stream::Outcome Stream::read(std::string& bytes, std::string* reason)
{
    bytes.resize(kReadBuffer);
    for (;;) {
        const ssize_t n = ::recv(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT);
        bytes.resize(n > 0 ? std::size_t(n) : 0);
        if (n > 0) return Outcome::Open;
        if (n == 0) return Outcome::Closed;
        if (errno == EINTR) {
            bytes.resize(kReadBuffer);
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) return Outcome::Open;
        return outcomeOf(errno, reason);
    }
}

Stream::Outcome Stream::write(std::string_view bytes, std::string* reason)
{
    pending_.append(bytes);
    return flush(reason);
}

Stream::Outcome Stream::flush(std::string* reason)
{
    std::size_t sent = 0;
    Outcome outcome = Outcome::Open;
    while (sent < pending_.size()) {
        const ssize_t n = ::send(fd_, pending_.data() + sent, pending_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) outcome = outcomeOf(errno, reason);
            break;
        }
    }
    pending_.erase(0, sent);
    return outcome;
}

SocketSet::SocketSet(Handlers handlers, QObject* parent) : QObject(parent), handlers_(std::move(handlers)) {}

SocketSet::~SocketSet()
{
    notifier_.reset();
    if (epoll_ >= 0) ::close(epoll_);
}

bool SocketSet::open(std::string* reason)
{
    if (epoll_ >= 0) return true;
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(qintptr(epoll_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SocketSet::ready);
    return true;
}

bool SocketSet::add(int descriptor, quint64 id, std::string* reason)
{
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP;
    e.data.u64 = id;
    if (epoll_ >= 0 && ::epoll_ctl(epoll_, EPOLL_CTL_ADD, descriptor, &e) == 0) return true;
    *reason = std::strerror(epoll_ < 0 ? EBADF : errno);
    return false;
}

void SocketSet::watchWrites(int descriptor, quint64 id, bool on)
{
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP | (on ? EPOLLOUT : 0u);
    e.data.u64 = id;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, descriptor, &e);
}

void SocketSet::remove(int descriptor)
{
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, descriptor, nullptr);
}

// Level-triggered: what a turn leaves unread is ready again on the next.
// A handler may close any connection, so each event names its connection
// by id, never by descriptor (a new connection may have the number already).
void SocketSet::ready()
{
    epoll_event events[kEventsPerTurn];
    const int n = ::epoll_wait(epoll_, events, kEventsPerTurn, 0);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t e = events[i].events;
        const quint64 id = events[i].data.u64;
        if (e & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) handlers_.readable(id);
        if (e & EPOLLOUT) handlers_.writable(id);
    }
}

}  // namespace terminalserver
