// The probe against loopback only: 127.0.0.1 answers ICMP; a loopback port
// with nothing listening is the unreachable host for the TCP probe.
#include "platform/net/echo.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {
namespace {

std::uint32_t loopback()
{
    return htonl(INADDR_LOOPBACK);
}

// A listening loopback socket on a free port, and a port that nobody holds.
struct Listener {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    std::uint16_t port = 0;
    Listener()
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = loopback();
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 1);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd); }
};

std::uint16_t closedPort()
{
    Listener l;
    return l.port;  // closed when l goes
}

TEST(Echo, LoopbackAnswersWithTheEchoedPayload)
{
    if (icmpMethodAvailable() == ProbeMethod::None) GTEST_SKIP() << "this process may not send ICMP";
    const EchoReply r = echo(loopback(), "My Request");
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.status, kEchoSuccess);
    EXPECT_GE(r.roundTripMs, 0);
    EXPECT_EQ(r.data, "My Request");
}

TEST(Echo, TcpProbeAcceptsAListeningPort)
{
    Listener l;
    const EchoReply r = echo(loopback(), "x", {std::chrono::milliseconds(200), false, l.port});
    EXPECT_EQ(r.method, ProbeMethod::TcpConnect);
    EXPECT_TRUE(r.answered);
    EXPECT_TRUE(r.data.empty());
}

TEST(Echo, TcpProbeOfAClosedPortIsNotAnswered)
{
    const EchoReply r = echo(loopback(), "x", {std::chrono::milliseconds(200), false, closedPort()});
    EXPECT_FALSE(r.answered);
    EXPECT_NE(r.status, kEchoSuccess);
}

TEST(Echo, AddressZeroSendsNothing)
{
    const EchoReply r = echo(0, "My Request");
    EXPECT_FALSE(r.answered);
    EXPECT_EQ(r.method, ProbeMethod::None);
}

}  // namespace
}  // namespace platform::net
