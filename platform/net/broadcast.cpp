/*
 * Broadcasts one UDP query and passes the answers to a callback until it returns true, the time is
 * up or the socket fails; it also lists the machine's IPv4 addresses. The query runs entirely in
 * the calling thread, callback included, so a slow callback uses up the time-out. Addresses are
 * turned into host order before they leave these functions.
 */
#include "platform/net/broadcast.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace platform::net {

namespace {

// Closes the search socket on every path.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
};

constexpr int kShortestWaitMs = 50;  // a nearly spent time-out does not spin
constexpr std::size_t kAnswerBytes = 256;

long msSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

int broadcastQuery(const BroadcastQuery& q, const std::function<bool(const BroadcastAnswer&)>& take)
{
    Fd s{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP)};
    if (s.fd < 0) return kNoSocket;
    const int on = 1;
    if (::setsockopt(s.fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) return kNoBroadcast;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(q.localPort);
    local.sin_addr.s_addr = htonl(q.localAddress);
    if (::bind(s.fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return kBindFailed;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(q.port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    char scratch[kAnswerBytes + 1];
    // Empties the queue before the query goes out, so that datagrams which reached the port since
    // the bind are not taken for answers.
    while (::recv(s.fd, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
    }
    if (::sendto(s.fd, q.bytes.data(), q.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
        static_cast<ssize_t>(q.bytes.size()))
        return kSendFailed;
    const auto start = std::chrono::steady_clock::now();
    while (msSince(start) <= static_cast<long>(q.timeoutMs)) {
        pollfd p{.fd = s.fd, .events = POLLIN, .revents = 0};
        // With a time-out of 1000 ms and 980 spent, this waits 50 ms rather than 20, so the call
        // can end slightly late. A time-out of 0 still gets one such wait.
        const int wait =
            static_cast<int>(std::max<long>(static_cast<long>(q.timeoutMs) - msSince(start), kShortestWaitMs));
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0 || (p.revents & (POLLERR | POLLNVAL))) break;
        if (ready == 0) continue;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        // Does not block even after poll reported data, since the kernel may still drop a datagram
        // with a bad checksum; EAGAIN then leads back to the poll. Longer answers are cut to 256
        // bytes.
        const ssize_t n =
            ::recvfrom(s.fd, scratch, kAnswerBytes, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
        if (n == 0) continue;  // an empty datagram says nothing
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            break;
        }
        // The text is built from the received length, so zero bytes inside an answer are kept.
        if (take(BroadcastAnswer{.address = ntohl(from.sin_addr.s_addr), .text = std::string(scratch, std::size_t(n))}))
            break;
    }
    return 0;
}

std::vector<InterfaceAddress> interfaceAddresses(bool sorted)
{
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return out;
    // Yields 0 for a missing or non-IPv4 address, which is how an interface without a netmask gets
    // mask 0.
    const auto v4 = [](const sockaddr* a) {
        return a && a->sa_family == AF_INET ? ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr) : 0u;
    };
    for (const ifaddrs* i = list; i; i = i->ifa_next)
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET)
            out.push_back(InterfaceAddress{.address = v4(i->ifa_addr), .mask = v4(i->ifa_netmask)});
    ::freeifaddrs(list);
    if (sorted)
        std::stable_sort(out.begin(), out.end(),
                         [](const InterfaceAddress& a, const InterfaceAddress& b) { return a.address < b.address; });
    return out;
}

std::vector<std::uint32_t> localAddresses(bool sorted)
{
    std::vector<std::uint32_t> out;
    for (const InterfaceAddress& a : interfaceAddresses(sorted)) out.push_back(a.address);
    return out;
}

}  // namespace platform::net
