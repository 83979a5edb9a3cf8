/*
 * Builds a bind address, opens a non-blocking listening socket on it and drains its queue whenever
 * the event loop finds it readable. Each descriptor taken goes to the accepted handler, which must
 * be set, as it is called without a check. When an accept fails for want of resources, the
 * notifier is switched off and a timer switches it on again. The notifier exists just while the
 * socket is open, and close() returns everything to the state before listen().
 */
#include "terminalserver/listener.h"

#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace terminalserver {

namespace {

// listen() takes any backlog above net.core.somaxconn, -1 included, as that
// maximum.
constexpr int kSystemMaximumBacklog = -1;

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t size = 0;
    int family = AF_INET;
    bool dualStack = false;  // the IPv6 any address, for IPv4 peers as well
};

// ipv6Available matters just for the any address: true gives the IPv6 one with dualStack set,
// false the IPv4 one. A specific address keeps its own family either way.
SocketAddress socketAddress(const QHostAddress& address, quint16 port, bool ipv6Available)
{
    SocketAddress a;
    const bool any = address == QHostAddress::Any;
    if (address.protocol() == QAbstractSocket::IPv6Protocol || (any && ipv6Available)) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&a.storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        Q_IPV6ADDR bytes = any ? QHostAddress(QHostAddress::AnyIPv6).toIPv6Address() : address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, bytes.c, sizeof bytes.c);
        in6->sin6_scope_id = address.scopeId().toUInt();
        a.size = sizeof(sockaddr_in6);
        a.family = AF_INET6;
        a.dualStack = any;
    } else {
        auto* in = reinterpret_cast<sockaddr_in*>(&a.storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        in->sin_addr.s_addr = htonl(any ? INADDR_ANY : address.toIPv4Address());
        a.size = sizeof(sockaddr_in);
    }
    return a;
}

}  // namespace

Listener::Listener(Handlers handlers, int pauseMs, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)), pauseMs_(pauseMs)
{
}

Listener::~Listener()
{
    close();
}

bool Listener::listen(const QHostAddress& address, quint16 port, std::string* step, std::string* reason)
{
    close();
    auto fail = [&](const char* what) {
        *step = what;
        *reason = std::strerror(errno);
        // Comes after strerror, since closing the descriptor may overwrite errno.
        close();
        return false;
    };
    SocketAddress a = socketAddress(address, port, true);
    fd_ = ::socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // A specific IPv6 address is not retried: there is no IPv4 form to fall back to.
    if (fd_ < 0 && a.dualStack) {
        // No IPv6 on this host: IPv4 alone.
        a = socketAddress(address, port, false);
        fd_ = ::socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    }
    if (fd_ < 0) return fail("受信待ちソケットの作成に失敗");
    const int on = 1, off = 0;
    // A restart must not wait for the old connections' TIME_WAIT.
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The system's default may be IPv6 only, which would shut IPv4 peers out.
    if (a.dualStack) ::setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&a.storage), a.size) != 0)
        return fail("ソケットのバインドに失敗");
    if (::listen(fd_, kSystemMaximumBacklog) != 0) return fail("待機状態にできません");
    notifier_ = std::make_unique<QSocketNotifier>(qintptr(fd_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &Listener::readable);
    return true;
}

void Listener::close()
{
    // The notifier goes before its descriptor, so that it never watches a closed or reused number.
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    paused_ = false;
}

// Asked of the socket, so that after listen() with port 0 it gives the port the system chose; 0
// while not listening.
quint16 Listener::port() const
{
    sockaddr_storage s{};
    socklen_t size = sizeof s;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&s), &size) != 0) return 0;
    return ntohs(s.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&s)->sin6_port
                                         : reinterpret_cast<sockaddr_in*>(&s)->sin_port);
}

void Listener::readable()
{
    while (fd_ >= 0) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            if (paused_) {
                paused_ = false;
                if (handlers_.resumed) handlers_.resumed();
            }
            handlers_.accepted(fd);
            continue;
        }
        // A connection that went before it was taken costs only itself.
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // Out of descriptors or memory (EMFILE, ENFILE, ENOBUFS, ENOMEM):
        // the socket stays readable, so trying again at once would spin.
        const std::string reason = std::strerror(errno);
        notifier_->setEnabled(false);
        // paused_ outlasts the timer and is cleared by the next successful accept or by close().
        // With a pause of 1000 ms and three failures in a row, failed is called at the first, the
        // other two are silent, and resumed follows once.
        if (!paused_) {
            paused_ = true;
            if (handlers_.failed) handlers_.failed(reason);
        }
        // close() may have run during the pause, hence the test; with this as context, the timer
        // does not fire once the listener is destroyed.
        QTimer::singleShot(pauseMs_, this, [this] {
            if (notifier_) notifier_->setEnabled(true);
        });
        return;
    }
}

}  // namespace terminalserver
