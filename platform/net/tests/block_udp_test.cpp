// The block exchange against a scripted printer on loopback: its main
// port, the port it answers from, its status port 2000, and a stranger on
// another loopback address.
#include "platform/net/block_udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace platform::net {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kLoopback = 0x7F000001, kStranger = 0x7F000002;

class TestClock final : public BlockClock {
public:
    std::uint32_t ticks() override { return now; }
    void sleep(std::uint32_t ms) override
    {
        sleeps.push_back(ms);
        now += ms;
    }
    std::uint32_t now = 0xFFFFFFC0u;  // the tick count turns over during the tests
    std::vector<std::uint32_t> sleeps;
};

struct Socket {
    int fd = -1;
    std::uint16_t port = 0;
    Socket(std::uint32_t address, std::uint16_t wanted)
    {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(wanted);
        a.sin_addr.s_addr = htonl(address);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
            return;
        }
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~Socket()
    {
        if (fd >= 0) ::close(fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
};

std::uint16_t freePort()
{
    Socket s(kLoopback, 0);
    return s.port;
}

struct Datagram {
    std::uint16_t fromPort = 0;
    Bytes bytes;
    std::uint16_t op() const { return std::uint16_t(bytes[0] << 8 | bytes[1]); }
    std::uint16_t block() const { return std::uint16_t(bytes[2] << 8 | bytes[3]); }
};

std::optional<Datagram> receive(const Socket& s, int timeoutMs = 2000)
{
    pollfd p{.fd = s.fd, .events = POLLIN, .revents = 0};
    if (::poll(&p, 1, timeoutMs) != 1) return std::nullopt;
    std::uint8_t buffer[1100];
    sockaddr_in from{};
    socklen_t n = sizeof from;
    const ssize_t got = ::recvfrom(s.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n);
    if (got < 4) return std::nullopt;
    return Datagram{.fromPort = ntohs(from.sin_port), .bytes = Bytes(buffer, buffer + got)};
}

void sendTo(const Socket& s, std::uint16_t port, std::uint16_t op, std::uint16_t block, const Bytes& data = {})
{
    Bytes d{std::uint8_t(op >> 8), std::uint8_t(op), std::uint8_t(block >> 8), std::uint8_t(block)};
    d.insert(d.end(), data.begin(), data.end());
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(kLoopback);
    ::sendto(s.fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

class BlockUdpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(printer.fd, 0);
        ASSERT_GE(answering.fd, 0);
        link.configure(
            BlockPeer{.address = kLoopback, .port = printer.port, .localAddress = kLoopback, .localPort = freePort()});
        link.setReceiveTimeout(1000);
    }
    // The printer's side runs beside the call under test.
    long withPrinter(const std::function<void()>& side, const std::function<long()>& call)
    {
        std::thread t(side);
        const long r = call();
        t.join();
        return r;
    }
    long sendMessage(const Bytes& data)
    {
        link.setOpcode(BlockUdp::kData);
        return link.transfer(data, BlockUdp::NewMessage | BlockUdp::LastPiece);
    }

    TestClock clock;
    BlockUdp link{clock};
    Socket printer{kLoopback, 0};
    Socket answering{kLoopback, 0};
};

struct CutRow {
    const char* name;
    std::size_t length;
    std::vector<std::size_t> blocks;
};

class BlockCuts : public BlockUdpTest, public ::testing::WithParamInterface<CutRow> {};

TEST_P(BlockCuts, EachBlockIsAcknowledgedBeforeTheNextGoes)
{
    const CutRow& c = GetParam();
    Bytes data(c.length);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i * 7);
    std::vector<std::size_t> seen;
    Bytes joined;
    std::vector<std::uint16_t> numbers;
    const long r = withPrinter(
        [&] {
            for (std::size_t i = 0; i < c.blocks.size(); ++i) {
                const auto d = receive(printer);
                if (!d) return;
                seen.push_back(d->bytes.size() - 4);
                numbers.push_back(d->block());
                joined.insert(joined.end(), d->bytes.begin() + 4, d->bytes.end());
                sendTo(printer, d->fromPort, BlockUdp::kAck, d->block());
            }
        },
        [&] { return sendMessage(data); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(seen, c.blocks);
    EXPECT_EQ(joined, data);
    for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], std::uint16_t(numbers[0] + i));
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockCuts,
                         ::testing::Values(CutRow{"Twenty", 20, {20}}, CutRow{"OneBlock", 1024, {1024, 0}},
                                           CutRow{"TwoBlocks", 2048, {1024, 1024, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockUdpTest, PiecesWaitUntilTheBlockIsFullOrTheLastComes)
{
    std::optional<Datagram> got;
    const long r = withPrinter(
        [&] {
            got = receive(printer);
            if (got) sendTo(printer, got->fromPort, BlockUdp::kAck, got->block());
        },
        [&] {
            link.setOpcode(BlockUdp::kData);
            const Bytes a(10, 1), b(5, 2);
            if (link.transfer(a, BlockUdp::NewMessage) != 1) return -2L;
            return link.transfer(b, BlockUdp::LastPiece);
        });
    EXPECT_EQ(r, 0);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes.size(), 4u + 15u);
}

TEST_F(BlockUdpTest, AStrangerIsRefusedAndTheWaitGoesOn)
{
    Socket stranger(kStranger, 0);
    ASSERT_GE(stranger.fd, 0);
    std::optional<Datagram> refusal;
    const long r = withPrinter(
        [&] {
            const auto d = receive(printer);
            if (!d) return;
            sendTo(stranger, link.peer().localPort, BlockUdp::kAck, d->block());
            refusal = receive(stranger);
            sendTo(printer, d->fromPort, BlockUdp::kAck, d->block());
        },
        [&] { return sendMessage(Bytes(20, 9)); });
    EXPECT_EQ(r, 0);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->op(), BlockUdp::kError);
    EXPECT_EQ(refusal->block(), link.blockNumber());
}

TEST_F(BlockUdpTest, StatusDatagramsAreAcknowledgedAndTakenOnlyInTheFastStatusWait)
{
    Socket status(kLoopback, BlockUdp::kStatusPort);
    if (status.fd < 0) GTEST_SKIP() << "port 2000 is taken on this machine";
    std::optional<Datagram> ack1, ack2;
    const long r = withPrinter(
        [&] {
            const auto d = receive(printer);
            if (!d) return;
            sendTo(status, link.peer().localPort, BlockUdp::kData, 77, Bytes{1, 2, 3});
            ack1 = receive(status);
            sendTo(printer, d->fromPort, BlockUdp::kAck, d->block());
        },
        [&] { return sendMessage(Bytes(20, 9)); });
    EXPECT_EQ(r, 0);
    ASSERT_TRUE(ack1);
    EXPECT_EQ(ack1->op(), BlockUdp::kAck);
    EXPECT_EQ(ack1->block(), 77);

    Bytes reply(64);
    std::span<std::uint8_t> into(reply);
    link.setFastStatusWait(true);
    const long n = withPrinter(
        [&] {
            sendTo(status, link.peer().localPort, BlockUdp::kData, 78, Bytes{4, 5});
            ack2 = receive(status);
        },
        [&] { return link.transfer({}, BlockUdp::ReceiveOnly, &into); });
    link.setFastStatusWait(false);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(reply[0], 4);
    ASSERT_TRUE(ack2);
    EXPECT_EQ(ack2->block(), 78);
    EXPECT_EQ(link.destinationPort(), printer.port);  // the status port is never adopted
}

TEST_F(BlockUdpTest, TheAnsweringPortIsAdoptedUntilTheNextMessage)
{
    std::vector<std::uint16_t> arrivedAt;
    Bytes reply(64);
    std::span<std::uint8_t> into(reply);
    const long r = withPrinter(
        [&] {
            const auto first = receive(printer);
            if (!first) return;
            arrivedAt.push_back(printer.port);
            sendTo(answering, first->fromPort, BlockUdp::kData, first->block(), Bytes{'o', 'k'});
            const auto ack = receive(answering);  // the host acknowledges the reply where it came from
            if (!ack) return;
            arrivedAt.push_back(answering.port);
            const auto again = receive(printer);  // a new message starts at the printer's port
            if (!again) return;
            arrivedAt.push_back(printer.port);
            sendTo(printer, again->fromPort, BlockUdp::kAck, again->block());
        },
        [&] {
            link.setOpcode(BlockUdp::kData);
            const long n = link.transfer(Bytes(11, 1), BlockUdp::NewMessage | BlockUdp::LastPiece, &into);
            if (n != 2) return -10L;
            link.setOpcode(BlockUdp::kAck);
            if (link.transfer({}, BlockUdp::LastPiece | BlockUdp::NoReply) != 0) return -11L;
            return sendMessage(Bytes(3, 3));
        });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(arrivedAt, (std::vector<std::uint16_t>{printer.port, answering.port, printer.port}));
    EXPECT_EQ(reply[1], 'k');
}

TEST_F(BlockUdpTest, LateAnswersToEarlierBlocksAreSkipped)
{
    const long r = withPrinter(
        [&] {
            const auto d = receive(printer);
            if (!d) return;
            sendTo(printer, d->fromPort, BlockUdp::kAck, std::uint16_t(d->block() - 1));
            sendTo(printer, d->fromPort, BlockUdp::kAck, d->block());
        },
        [&] { return sendMessage(Bytes(20, 9)); });
    EXPECT_EQ(r, 0);
}

TEST_F(BlockUdpTest, DataWhereAnAcknowledgementWasDueIsABadReply)
{
    const long r = withPrinter(
        [&] {
            const auto d = receive(printer);
            if (d) sendTo(printer, d->fromPort, BlockUdp::kData, d->block(), Bytes{1});
        },
        [&] { return sendMessage(Bytes(20, 9)); });
    EXPECT_LT(r, 0);
    EXPECT_EQ(link.fault(), BlockFault::BadReply);
}

TEST_F(BlockUdpTest, SilenceIsAReceiveTimeOut)
{
    link.setReceiveTimeout(100);
    EXPECT_LT(sendMessage(Bytes(20, 9)), 0);
    EXPECT_EQ(link.fault(), BlockFault::Receive);
    EXPECT_EQ(link.systemError(), 10060);
}

TEST_F(BlockUdpTest, AMissingPortOrAddressIsNotConfigured)
{
    BlockUdp bare{clock};
    bare.configure(BlockPeer{.address = kLoopback, .port = 0, .localAddress = 0, .localPort = 5000});
    EXPECT_LT(bare.transfer(Bytes(1), BlockUdp::NewMessage | BlockUdp::LastPiece), 0);
    EXPECT_EQ(bare.fault(), BlockFault::NotConfigured);
    EXPECT_FALSE(bare.isOpen());
}

TEST_F(BlockUdpTest, ASocketMadeAgainSoonAfterClosingWaitsFirst)
{
    ASSERT_TRUE(link.open());
    link.close();
    clock.now += 99;
    ASSERT_TRUE(link.open());
    EXPECT_EQ(clock.sleeps, (std::vector<std::uint32_t>{50}));
    link.close();
    clock.now += 100;
    ASSERT_TRUE(link.open());
    EXPECT_EQ(clock.sleeps.size(), 1u);
}

}  // namespace
}  // namespace platform::net
