// The TCP client against a simulated printer on loopback: data written
// arrives whole, answers are read, and every way a printer can fail (no
// listener, no answer, a full buffer, a hang-up) ends in its own status
// within the time-out instead of a hang or a signal.
#include "platform/net/tcp_client.h"
#include "platform/net/simulated_printer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace platform::net {
namespace {

using namespace std::chrono_literals;

std::span<const std::uint8_t> bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A loopback port that is bound but not listening: a connect is refused.
class RefusingPort {
public:
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    std::uint16_t port() const { return port_; }

private:
    int fd_;
    std::uint16_t port_ = 0;
};

TEST(TcpClient, WritesArriveWholeAndAnAnswerIsRead)
{
    SimulatedPrinter printer;
    printer.answer(
        "\x1b"
        "A?",
        "READY\r");
    TcpClient client;
    ASSERT_TRUE(client.connect("127.0.0.1", printer.port(), 1s).ok());
    const std::string job(100000, 'L');
    const IoResult sent = client.write(bytes(job), 2s);
    ASSERT_TRUE(sent.ok()) << sent.why;
    EXPECT_EQ(sent.bytes, job.size());
    ASSERT_TRUE(client
                    .write(bytes("\x1b"
                                 "A?"),
                           1s)
                    .ok());
    EXPECT_EQ(printer.received(job.size() + 3), job +
                                                    "\x1b"
                                                    "A?");
    std::vector<std::uint8_t> answer(64);
    const IoResult got = client.read(answer, 2s);
    ASSERT_TRUE(got.ok()) << got.why;
    EXPECT_EQ(std::string(answer.begin(), answer.begin() + static_cast<long>(got.bytes)), "READY\r");
}

TEST(TcpClient, ConnectsOverIpv6Loopback)
{
    // The simulated printer listens on IPv4 only: ::1 must be refused, not
    // hang, which shows the IPv6 path runs its own connect.
    SimulatedPrinter printer;
    TcpClient client;
    const IoResult r = client.connect("::1", printer.port(), 1s);
    if (r.status == IoStatus::Failed && r.why.find("Address family") != std::string::npos)
        GTEST_SKIP() << "no IPv6 loopback here";
    EXPECT_EQ(r.status, IoStatus::Closed) << r.why;
    EXPECT_FALSE(client.isOpen());
}

TEST(TcpClient, RefusedConnectionSaysSo)
{
    RefusingPort refusing;
    TcpClient client;
    const IoResult r = client.connect("127.0.0.1", refusing.port(), 1s);
    EXPECT_EQ(r.status, IoStatus::Closed);
    EXPECT_NE(r.why.find("connect"), std::string::npos) << r.why;
    EXPECT_FALSE(client.isOpen());
}

TEST(TcpClient, SilentPrinterTimesOutOnRead)
{
    SimulatedPrinter printer;
    TcpClient client;
    ASSERT_TRUE(client.connect("127.0.0.1", printer.port(), 1s).ok());
    std::vector<std::uint8_t> answer(8);
    const auto start = std::chrono::steady_clock::now();
    const IoResult r = client.read(answer, 150ms);
    EXPECT_EQ(r.status, IoStatus::TimedOut);
    EXPECT_EQ(r.bytes, 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 140ms);
}

TEST(TcpClient, FullPrinterBufferTimesOutOnWriteAndSaysHowFar)
{
    SimulatedPrinter printer;
    printer.setReading(false);
    TcpClient client;
    ASSERT_TRUE(client.connect("127.0.0.1", printer.port(), 1s).ok());
    // Far more than both sockets' buffers hold together.
    const std::string job(64 << 20, 'x');
    const IoResult r = client.write(bytes(job), 200ms);
    EXPECT_EQ(r.status, IoStatus::TimedOut);
    EXPECT_GT(r.bytes, 0u);
    EXPECT_LT(r.bytes, job.size());
}

TEST(TcpClient, HangUpEndsReadsAndWritesAsClosed)
{
    SimulatedPrinter printer;
    TcpClient client;
    ASSERT_TRUE(client.connect("127.0.0.1", printer.port(), 1s).ok());
    ASSERT_TRUE(client.write(bytes("hello"), 1s).ok());
    ASSERT_EQ(printer.received(5), "hello");
    printer.hangUp();
    std::vector<std::uint8_t> answer(8);
    EXPECT_EQ(client.read(answer, 2s).status, IoStatus::Closed);
    // The first write after a hang-up may still be taken by the kernel; one
    // of the next ones must fail with Closed and never raise SIGPIPE.
    IoResult r;
    for (int i = 0; i < 50 && r.status != IoStatus::Closed; ++i) r = client.write(bytes("more"), 200ms);
    EXPECT_EQ(r.status, IoStatus::Closed) << r.why;
}

TEST(TcpClient, UseWithoutConnectionFails)
{
    TcpClient client;
    std::vector<std::uint8_t> answer(8);
    EXPECT_EQ(client.write(bytes("x"), 10ms).status, IoStatus::Failed);
    EXPECT_EQ(client.read(answer, 10ms).status, IoStatus::Failed);
}

TEST(TcpClient, ReconnectsAfterHangUp)
{
    SimulatedPrinter printer;
    TcpClient client;
    ASSERT_TRUE(client.connect("127.0.0.1", printer.port(), 1s).ok());
    printer.hangUp();
    std::vector<std::uint8_t> answer(8);
    ASSERT_EQ(client.read(answer, 2s).status, IoStatus::Closed);
    ASSERT_TRUE(client.connect("127.0.0.1", printer.port(), 1s).ok());
    ASSERT_TRUE(client.write(bytes("again"), 1s).ok());
    EXPECT_EQ(printer.received(5), "again");
    EXPECT_EQ(printer.connections(), 2);
}

}  // namespace
}  // namespace platform::net
