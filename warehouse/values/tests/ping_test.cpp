// The FTP host test against loopback only.
#include "warehouse/values/ping.h"
#include "platform/test_cases.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace values {
namespace {

// An expected value of 0 means that the text is no address.
struct AddressCase {
    std::string name;
    std::string text;
    std::uint32_t value;
};
WMS_CASE_PRINTS_NAME(AddressCase)

class Address : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Address, FirstNumberIsTheLowestByte)
{
    EXPECT_EQ(AddressOf(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Dotted, Address,
                         ::testing::Values(AddressCase{"FourNumbers", "192.168.0.1", 0x0100A8C0u},
                                           AddressCase{"Loopback", "127.0.0.1", 0x0100007Fu},
                                           AddressCase{"ThreeNumbers", "192.168.0", 0},
                                           AddressCase{"FiveNumbers", "1.2.3.4.5", 0},
                                           AddressCase{"HostName", "ftpserver", 0},
                                           AddressCase{"PartAbove255", "256.0.0.1", 0},
                                           AddressCase{"EmptyPart", "1..2.3", 0}, AddressCase{"Letters", "1.a.2.3", 0}),
                         platform::testing::CaseName{});

TEST(Bytes, HighAndLow)
{
    EXPECT_EQ(HiByte(0x1234), 0x12);
    EXPECT_EQ(LoByte(0x1234), 0x34);
}

TEST(Ping, LoopbackAnswersAndStartsAreBalanced)
{
    // Where ICMP is not allowed the probe connects to this listener instead.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one, which getsockname reads back below.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::listen(fd, 1);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    // sockaddr_in holds the port in network order, while the setter takes a plain number.
    SetPingFallbackPort(ntohs(a.sin_port));
    IcmpEchoReply reply;
    // A loopback round trip may take 0 ms, so 0 is an answer; only negative results mean none.
    EXPECT_GE(PingHost("127.0.0.1", reply), 0);
    EXPECT_EQ(reply.data[0], 'M');
    // The same text is expected by either probe: after a TCP connection PingHost fills in the
    // request data itself.
    EXPECT_EQ(std::string(reply.data.data(), reply.dataSize), "My Request");
    EXPECT_EQ(OpenSocketStarts(), 0);
    ::close(fd);
}

TEST(Ping, NoAddressNoAnswer)
{
    IcmpEchoReply reply;
    // Digits and dots that are not four numbers never reach the resolver, so the probe gets
    // address 0 and the negated status comes back.
    EXPECT_LT(PingHost("192.168.0", reply), 0);
    EXPECT_EQ(reply.data[0], 0);
    EXPECT_EQ(OpenSocketStarts(), 0);
}

}  // namespace
}  // namespace values
