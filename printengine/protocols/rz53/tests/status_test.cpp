/*
 * Checks the parsing of status replies and of print reports on frames that the tests build
 * themselves. Payloads are put together from fixed-width text and wrapped by rz74::frame, so the
 * parsers see the same framing as in real traffic. Both tests also pass cut input, which must be
 * refused.
 */
#include "printengine/protocols/rz53/status.h"

#include "printengine/protocols/rz53/codes.h"
#include "printengine/protocols/rz74/frame.h"

#include <gtest/gtest.h>

#include <string>

namespace printengine::protocols::rz53 {
namespace {

// A status reply as the printer lays it out, from its parts.
std::string statusReply(const std::string& temperatures, char failed, char stop)
{
    // The widths matter more than the values: eight fields of three, two of one, eight temperature
    // characters, then 1 + 2 + 1 make 38, and the header and STR bring the payload to 46.
    const std::string fields = std::string("095") + "101" + "202" + "123" + "010" + "020" + "030" + "040" + "5" + "1" +
                               temperatures + failed + "00" + stop;
    return rz74::frame(std::string(kHeader) + "STR" + fields);
}

TEST(Rz53Status, TheReplyIsReadAtThisPrintersPlaces)
{
    // The two literals join into one argument of eight characters. In each group of four the first
    // character is the sign: 0253 reads as 253, 1105 as -105.
    const std::string f = statusReply(
        "0253"
        "1105",
        '0', '4');
    ASSERT_EQ(f.size(), std::size_t(46 + 6)) << "payload 46";
    const StatusBlock s = RzParseStatus(f);
    EXPECT_TRUE(s.valid);
    EXPECT_EQ(s.modelChar, '3');
    EXPECT_EQ(s.controller, 95);
    EXPECT_EQ(s.program, 202);
    EXPECT_EQ(s.printerError, 123);
    EXPECT_EQ(s.gap, 10);
    EXPECT_EQ(s.peel, 30);
    EXPECT_EQ(s.ribbon, 40);
    EXPECT_EQ(s.rank, 5);
    EXPECT_TRUE(s.headOpen);
    EXPECT_FALSE(s.coverOpen) << "this printer has no cover byte";
    EXPECT_EQ(s.headTemp, 253);
    EXPECT_EQ(s.ambientTemp, -105);
    EXPECT_EQ(s.stopPosition, 4);
    EXPECT_FALSE(s.failed);
    EXPECT_TRUE(RzParseStatus(statusReply("02531105", '1', '0')).failed);
    EXPECT_FALSE(RzParseStatus(f.substr(0, 40)).valid) << "a cut reply";
}

TEST(Rz53Status, TheLastWholeReportCounts)
{
    const auto report = [](const std::string& code, const std::string& remaining) {
        return rz74::frame(std::string(kHeader) + "PRE" + "0" + code + remaining);
    };
    // Different codes and counts show which of the two reports was picked.
    const std::string first = report("000", "0005"), second = report("998", "0003");
    ASSERT_EQ(first.size(), kReportLength);
    // The ten-byte tail starts like a report but is incomplete, so the result must come from the
    // whole one before it.
    const auto r = lastReport(first + second + second.substr(0, 10));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 998);
    EXPECT_EQ(r->remaining, 3);
    EXPECT_FALSE(lastReport(first.substr(0, 21)));
}

}  // namespace
}  // namespace printengine::protocols::rz53
