// The addresses and networks a terminal connection may come from.
#include "terminalserver/allow_from.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

namespace terminalserver {
namespace {

// The name becomes the test's name suffix, so it has to be unique in the table and made of letters
// and digits.
struct PeerCase {
    const char* name;
    const char* list;
    const char* peer;
    bool allowed;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name on a
// failure instead of the struct's raw bytes.
void PrintTo(const PeerCase& c, std::ostream* os)
{
    *os << c.name;
}

class AllowFrom : public testing::TestWithParam<PeerCase> {};

TEST_P(AllowFrom, LetsInOnlyTheListsAddresses)
{
    const AllowList list = ParseAllowList(GetParam().list);
    const std::optional<IpAddress> peer = ParseIpAddress(GetParam().peer);
    // A peer that does not parse ends the test here, before the empty optional would be
    // dereferenced.
    ASSERT_TRUE(peer) << GetParam().peer;
    EXPECT_EQ(Allows(list.networks, *peer), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(Peers, AllowFrom,
                         testing::Values(PeerCase{"TheAddressItself", "127.0.0.1", "127.0.0.1", true},
                                         PeerCase{"ItsNeighbour", "127.0.0.1", "127.0.0.2", false},
                                         PeerCase{"InsideANetwork", "127.0.0.1, 10.1.0.0/16, ::1", "10.1.255.3", true},
                                         PeerCase{"BesideTheNetwork", "127.0.0.1, 10.1.0.0/16, ::1", "10.2.0.1", false},
                                         PeerCase{"AnOddPrefix", "192.168.4.0/23", "192.168.5.200", true},
                                         PeerCase{"PastAnOddPrefix", "192.168.4.0/23", "192.168.6.1", false},
                                         PeerCase{"IPv6Loopback", "127.0.0.1, 10.1.0.0/16, ::1", "::1", true},
                                         PeerCase{"IPv6LoopbackIsNotIPv4Loopback", "::1", "127.0.0.1", false},
                                         PeerCase{"IPv6Network", "fd00:1::/32", "fd00:1:2::9", true},
                                         PeerCase{"OutsideTheIPv6Network", "fd00:1::/32", "fd00:2::9", false},
                                         PeerCase{"AMappedEntryIsItsIPv4Address", "::ffff:10.0.0.0/104", "10.9.8.7",
                                                  true},
                                         PeerCase{"BlankSeparated", "10.0.0.1 10.0.0.2\t10.0.0.3", "10.0.0.3", true},
                                         PeerCase{"EveryAddress", "0.0.0.0/0", "203.0.113.9", true},
                                         PeerCase{"AnEmptyListLetsNobodyIn", "", "127.0.0.1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A malformed entry is reported and admits nobody; the others stand.
TEST(AllowFromList, MalformedEntriesAreLeftOutAndNamed)
{
    // Prefixes may not exceed the address width, 32 or 128 bits. The mapped /8 is refused too, as
    // it would end inside the 96 bits that mark a mapped address.
    const AllowList list = ParseAllowList(
        "10.1.0.0/33, 300.1.1.1, host.example, 10.0.0.0/, /8, 10.0.0.0/8x, ::1/129, 10.1, ::ffff:10.0.0.0/8, "
        "10.1.2.0/24, -1, 127.0.0.1/-0");
    // The comparison is exact: the rejected entries keep their order in the list and their own
    // spelling, without the blanks around them.
    EXPECT_EQ(list.malformed,
              (std::vector<std::string>{"10.1.0.0/33", "300.1.1.1", "host.example", "10.0.0.0/", "/8", "10.0.0.0/8x",
                                        "::1/129", "10.1", "::ffff:10.0.0.0/8", "-1", "127.0.0.1/-0"}));
    ASSERT_EQ(list.networks.size(), 1u);
    EXPECT_EQ(list.networks[0].text, "10.1.2.0/24");
    for (const char* peer : {"10.1.0.1", "10.0.0.1", "127.0.0.1", "::1", "10.1.3.1"})
        EXPECT_FALSE(Allows(list.networks, *ParseIpAddress(peer))) << peer;
    EXPECT_TRUE(Allows(list.networks, *ParseIpAddress("10.1.2.77")));
}

TEST(AllowFromList, AnIPv4PeerOfAnIPv6SocketIsItsIPv4Address)
{
    // A dual-stack IPv6 socket reports an IPv4 peer as ::ffff:a.b.c.d. AddressOf has to unwrap it,
    // or an IPv4 entry in the list would not match.
    sockaddr_in6 six{};
    six.sin6_family = AF_INET6;
    ASSERT_EQ(inet_pton(AF_INET6, "::ffff:127.0.0.2", &six.sin6_addr), 1);
    const std::optional<IpAddress> peer = AddressOf(reinterpret_cast<const sockaddr*>(&six));
    ASSERT_TRUE(peer);
    EXPECT_EQ(AddressText(*peer), "127.0.0.2");
    EXPECT_TRUE(Allows(ParseAllowList("127.0.0.2").networks, *peer));
    EXPECT_FALSE(Allows(ParseAllowList("127.0.0.1").networks, *peer));
    sockaddr_in four{};
    four.sin_family = AF_INET;
    ASSERT_EQ(inet_pton(AF_INET, "10.0.0.5", &four.sin_addr), 1);
    EXPECT_EQ(AddressText(*AddressOf(reinterpret_cast<const sockaddr*>(&four))), "10.0.0.5");
    // A Unix socket address holds no IP address, so the result is an empty optional.
    sockaddr other{};
    other.sa_family = AF_UNIX;
    EXPECT_FALSE(AddressOf(&other));
}

}  // namespace
}  // namespace terminalserver
