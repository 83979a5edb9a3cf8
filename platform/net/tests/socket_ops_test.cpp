// The printer links' socket on loopback: what each failure is told as, a
// connect left hanging by a listener whose queue is full, connected UDP,
// the bytes waiting, draining them and the orderly close a peer sees.
#include "platform/net/socket_ops.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace platform::net {
namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

struct ErrnoCase {
    const char* name;
    int errnoValue;
    int link;
};

class ErrnoTable : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoTable, MapsToTheLinkNumber)
{
    EXPECT_EQ(linkErrorOf(GetParam().errnoValue), GetParam().link);
}

INSTANTIATE_TEST_SUITE_P(Errnos, ErrnoTable,
                         ::testing::Values(ErrnoCase{"reset", ECONNRESET, kLinkReset},
                                           ErrnoCase{"brokenPipe", EPIPE, kLinkReset},
                                           ErrnoCase{"timedOut", ETIMEDOUT, kLinkTimedOut},
                                           ErrnoCase{"blockingTimeOut", EAGAIN, kLinkTimedOut},
                                           ErrnoCase{"refused", ECONNREFUSED, kLinkRefused}, ErrnoCase{"none", 0, 0},
                                           ErrnoCase{"otherKeepsItsValue", EHOSTUNREACH, EHOSTUNREACH}),
                         [](const auto& info) { return std::string(info.param.name); });

// A socket of the test's own on a loopback port the system chose.
struct Peer {
    int fd = -1;
    std::uint16_t port = 0;
    explicit Peer(int type)
    {
        fd = ::socket(AF_INET, type, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(kLoopback);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~Peer() { ::close(fd); }
};

// A port with nothing listening: bound once, then freed.
std::uint16_t deadPort()
{
    Peer p(SOCK_STREAM);
    return p.port;
}

TEST(LinkSocket, RefusedPortIsToldAsRefused)
{
    LinkSocket s;
    EXPECT_EQ(s.open(LinkSocket::Kind::Stream, kLoopback, deadPort(), 2000), kLinkRefused);
    EXPECT_FALSE(s.isOpen());
}

TEST(LinkSocket, ConnectHangingOnAFullListenQueueEndsAsATimeOut)
{
    Peer listener(SOCK_STREAM);
    ASSERT_EQ(::listen(listener.fd, 0), 0);
    // Fill the queue that nobody accepts from.
    std::vector<LinkSocket> queued(4);
    int hung = 0;
    for (LinkSocket& q : queued)
        if (q.open(LinkSocket::Kind::Stream, kLoopback, listener.port, 200) == kLinkTimedOut) ++hung;
    EXPECT_GE(hung, 1);
}

TEST(LinkSocket, ConnectedUdpToNothingReportsRefusedOnReceive)
{
    LinkSocket s;
    ASSERT_EQ(s.open(LinkSocket::Kind::Datagram, kLoopback, deadPort(), 1000), 0);
    ASSERT_EQ(s.setTimeouts(1000, 1000), 0);
    const std::uint8_t ping[2] = {1, 2};
    ASSERT_EQ(s.send(ping), 2);
    std::uint8_t in[8];
    EXPECT_EQ(s.receive(in), -1);
    EXPECT_EQ(s.lastError(), kLinkRefused);
}

TEST(LinkSocket, ReceiveWithNothingComingIsATimeOut)
{
    Peer printer(SOCK_DGRAM);
    LinkSocket s;
    ASSERT_EQ(s.open(LinkSocket::Kind::Datagram, kLoopback, printer.port, 1000), 0);
    ASSERT_EQ(s.setTimeouts(20, 20), 0);
    std::uint8_t in[8];
    EXPECT_EQ(s.receive(in), -1);
    EXPECT_EQ(s.lastError(), kLinkTimedOut);
}

TEST(LinkSocket, PendingBytesAndDrainOverConnectedUdp)
{
    Peer printer(SOCK_DGRAM);
    LinkSocket s;
    ASSERT_EQ(s.open(LinkSocket::Kind::Datagram, kLoopback, printer.port, 1000), 0);
    ASSERT_EQ(s.setTimeouts(1000, 1000), 0);
    const std::uint8_t hello[1] = {7};
    ASSERT_EQ(s.send(hello), 1);
    sockaddr_in from{};
    socklen_t n = sizeof from;
    std::uint8_t got[4];
    ASSERT_EQ(::recvfrom(printer.fd, got, sizeof got, 0, reinterpret_cast<sockaddr*>(&from), &n), 1);
    const std::vector<std::uint8_t> big(40, 0x55), small{1, 2, 3};
    ASSERT_EQ(::sendto(printer.fd, big.data(), big.size(), 0, reinterpret_cast<sockaddr*>(&from), n), 40);
    ASSERT_EQ(::sendto(printer.fd, small.data(), small.size(), 0, reinterpret_cast<sockaddr*>(&from), n), 3);
    // Both datagrams are there before the first is read.
    std::uint8_t probe;
    ASSERT_EQ(::recv(s.fd(), &probe, 1, MSG_PEEK), 1);
    EXPECT_EQ(s.pendingBytes(), 40);  // the next datagram's length
    s.drain();
    EXPECT_EQ(s.pendingBytes(), 0);
    EXPECT_EQ(s.setTimeouts(20, 20), 0);
    std::uint8_t in[64];
    EXPECT_EQ(s.receive(in), -1);  // nothing left behind: both were dropped
}

TEST(LinkSocket, OrderlyCloseLetsThePeerSeeTheEnd)
{
    Peer listener(SOCK_STREAM);
    ASSERT_EQ(::listen(listener.fd, 1), 0);
    LinkSocket s;
    ASSERT_EQ(s.open(LinkSocket::Kind::Stream, kLoopback, listener.port, 1000), 0);
    ASSERT_EQ(s.setTimeouts(1000, 1000), 0);
    const int peer = ::accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    const std::uint8_t bytes[3] = {9, 8, 7};
    ASSERT_EQ(s.send(bytes), 3);
    // The peer answers and closes once it has seen the end of sending.
    ASSERT_EQ(::write(peer, "late", 4), 4);
    ::shutdown(peer, SHUT_WR);
    EXPECT_EQ(s.closeOrderly(), 0);
    EXPECT_FALSE(s.isOpen());
    std::uint8_t in[8];
    EXPECT_EQ(::read(peer, in, sizeof in), 3);
    EXPECT_EQ(::read(peer, in, sizeof in), 0);
    ::close(peer);
}

}  // namespace
}  // namespace platform::net
