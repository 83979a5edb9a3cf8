/*
 * Checks the parameter string, the print-condition block and the whole feed and print bodies
 * against literal characters and offsets. The tests start from RzDefaultPortSettings and change
 * only what they need. Some look at the port after the call as well as at the result, because
 * building a request also writes to the port.
 */
#include "printengine/protocols/rz53/params.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace printengine::protocols::rz53 {
namespace {

// A field's number with the start and default text it must have; the default's length also stands
// for the width.
struct Place {
    const char* name;
    int number, position;
    const char* fallback;
};
void PrintTo(const Place& p, std::ostream* os)
{
    *os << p.name;
}

class Parameters : public ::testing::TestWithParam<Place> {};

TEST_P(Parameters, SitAtTheirPositionWithTheirDefault)
{
    const Place& p = GetParam();
    EXPECT_EQ(paramPosition(p.number), p.position);
    const Rz53Settings s = RzDefaultPortSettings();
    // Stops here on a string of the wrong length, since substr throws when it starts past the end.
    ASSERT_EQ(s.params.size(), kSentLength);
    // Read once by the literal offset and once through param, so a wrong position and a wrong
    // accessor show up separately.
    EXPECT_EQ(s.params.substr(std::size_t(p.position), std::string(p.fallback).size()), p.fallback);
    EXPECT_EQ(s.param(p.number), p.fallback);
}

// The starts are written out, not computed, so a changed width shows. HeadWidth starts at 132 and,
// with 4 characters, ends at 136, where the length slot begins.
INSTANTIATE_TEST_SUITE_P(
    Rz53, Parameters,
    ::testing::Values(Place{"HistoryControl", 0, 0, "1"}, Place{"GapSensorDistance", 4, 10, "0365"},
                      Place{"ThermalTransferRate", 9, 27, "-05"}, Place{"OptionDigit", 10, 30, "1"},
                      Place{"PeelCorrection80", 17, 43, "-002"}, Place{"PeelCorrection40", 18, 47, "-004"},
                      Place{"PreFeedWide", 21, 55, "0000"}, Place{"PeelLevel", 24, 66, "075"},
                      Place{"ErrorDisplay", 27, 75, "1"}, Place{"GapReference", 31, 82, "070"},
                      Place{"MeasuringSpeed", 38, 100, "70"}, Place{"LengthMargin", 40, 105, "0200"},
                      Place{"SentAsZero", 45, 121, "0"}, Place{"ForcedIssue", 46, 122, "0"},
                      Place{"DirectThermalRate", 47, 123, "010"}, Place{"Reserved", 48, 126, "000000"},
                      Place{"HeadWidth", 49, 132, "0640"}),
    platform::testing::CaseName());

TEST(Rz53Parameters, SignedValuesPadAfterTheSignAndNoValueMovesTheNext)
{
    Rz53Settings s = RzDefaultPortSettings();
    ASSERT_TRUE(s.setParam(17, -7));
    EXPECT_EQ(s.param(17), "-007");
    EXPECT_EQ(s.paramValue(17), -7);
    // Field 9 is 3 wide and starts at 27, so a longer text would run into field 10 at 30.
    ASSERT_TRUE(s.setParam(9, 123456));
    EXPECT_EQ(s.param(9), "999") << "held to what the field holds";
    EXPECT_EQ(s.param(10), "1") << "the next field untouched";
    // The numbers end at 49, so 50 is the first one refused.
    EXPECT_FALSE(s.setParam(50, 1));
    EXPECT_EQ(s.params.size(), kSentLength);
}

// A job of a 100 x 50 mm label.
JobFields job(std::uint16_t option, std::uint16_t speed = 150, std::uint16_t contrast = 5)
{
    // At 80 dots per 100 units the width 800 gives 640 dots, the length 500 gives 400 and 25 gives
    // 20.
    JobFields j;
    j.labelWidth = 800;
    j.labelLength = 500;
    j.length84 = 25;
    j.condition.speed = speed;
    j.condition.contrast = contrast;
    j.condition.option = option;
    return j;
}

// An option bit and the one block position it must change.
struct Bit {
    const char* name;
    int bit;
    std::size_t at;  // in the condition block; npos: none
};
void PrintTo(const Bit& b, std::ostream* os)
{
    *os << b.name;
}

class ConditionBits : public ::testing::TestWithParam<Bit> {};

TEST_P(ConditionBits, EachOptionBitHasItsPlace)
{
    Rz53Settings port = RzDefaultPortSettings();
    const std::string none = RzBuildPrintParams(job(0), port);
    const std::string one = RzBuildPrintParams(job(std::uint16_t(1u << GetParam().bit)), port);
    ASSERT_EQ(one.size(), kConditionLength);
    // For a case with npos no index is equal, so the two blocks must be the same throughout.
    for (std::size_t i = 0; i < kConditionLength; ++i)
        EXPECT_EQ(one[i] != none[i], i == GetParam().at) << "position " << i;
}

// Bit 8 goes to parameter 10 instead of the block, and RzBuildPrintParams does not read bit 5.
INSTANTIATE_TEST_SUITE_P(Rz53, ConditionBits,
                         ::testing::Values(Bit{"BackFeed", 0, 17}, Bit{"Rewind", 3, 18}, Bit{"Peel", 4, 19},
                                           Bit{"CutAfter", 2, 20}, Bit{"Sensor", 1, 21},
                                           Bit{"ForcedOnlyInTheParameters", 8, std::string::npos},
                                           Bit{"CutEveryNotSent", 5, std::string::npos}),
                         platform::testing::CaseName());

TEST(Rz53Condition, TheBlockCarriesTheLabelInDotsAndTheAdjustments)
{
    Rz53Settings port = RzDefaultPortSettings();
    port.x = -5;
    port.y = 16;
    const std::string b = RzBuildPrintParams(job(1u << 8, 250, 0), port);
    EXPECT_EQ(b.substr(0, 4), "0640");
    EXPECT_EQ(b.substr(4, 4), "0400");
    EXPECT_EQ(b.substr(8, 3), "020");
    EXPECT_EQ(b.substr(11, 3), "250") << "not held to the printer's speeds";
    EXPECT_EQ(b.substr(14, 3), "000");
    EXPECT_EQ(b.substr(22, 3), "-05");
    EXPECT_EQ(b.substr(25, 3), "016");
    EXPECT_EQ(port.param(10), "1") << "option bit 8 kept in the port";
    JobFields wide = job(0);
    // 20000 gives 16000 dots, too many for four digits, so 9999 is written and the block stays 28
    // long.
    wide.labelWidth = 20000;
    const std::string held = RzBuildPrintParams(wide, port);
    EXPECT_EQ(held.size(), kConditionLength);
    EXPECT_EQ(held.substr(0, 4), "9999");
    // The same port held '1' after the first job; a job without bit 8 sets it back.
    EXPECT_EQ(port.param(10), "0");
}

struct BodyCase {
    const char* name;
    Body kind;
    std::uint32_t copies;
    bool cutAfter;
    std::uint16_t option;
    const char* count;
    char optionDigit;  // parameter 10 as sent
};
void PrintTo(const BodyCase& c, std::ostream* os)
{
    *os << c.name;
}

class RequestBodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(RequestBodies, CarryTheBlockTheCountAndTheParameters)
{
    const BodyCase& c = GetParam();
    Rz53Settings port = RzDefaultPortSettings();
    // The default is already 0, so a 1 is needed to tell the sent value from the port's.
    port.setParam(45, 1);
    const std::string f = requestFields(c.kind, job(c.option), c.copies, c.cutAfter, port);
    // 28 for the block, 4 for the count and 140 for the parameters make 172.
    ASSERT_EQ(f.size(), std::size_t(180 - 8)) << "the payload less header and code";
    EXPECT_EQ(f.substr(28, 4), c.count);
    const std::string params = f.substr(32);
    EXPECT_EQ(params.substr(136, 4), "0400") << "the label length in its slot";
    EXPECT_EQ(port.params.substr(136, 4), "0400") << "and in the port's";
    EXPECT_EQ(params[std::size_t(paramPosition(45))], '0') << "always sent as zero";
    EXPECT_EQ(port.param(45), "1") << "the port keeps its own";
    EXPECT_EQ(params[std::size_t(paramPosition(10))], c.optionDigit);
}

// Parameter 10 is 1 by default, so each '0' shows that it was written. The 7 copies in the feed
// cases must be ignored.
INSTANTIATE_TEST_SUITE_P(
    Rz53, RequestBodies,
    ::testing::Values(BodyCase{"FeedSendsOne", Body::Feed, 7, false, 0, "0001", '0'},
                      BodyCase{"FeedKeepsTheForcedBit", Body::Feed, 7, false, 1u << 8, "0001", '1'},
                      BodyCase{"PrintSendsTheCopies", Body::Print, 12, false, 0, "0012", '0'},
                      BodyCase{"PrintHoldsTenThousand", Body::Print, 10000, false, 0, "9999", '0'},
                      BodyCase{"ForcedWithoutCutIsOff", Body::Print, 1, false, 1u << 8, "0001", '0'},
                      BodyCase{"ForcedWithCutIsOn", Body::Print, 1, true, 1u << 8, "0001", '1'},
                      BodyCase{"CutWithoutForcedIsOff", Body::Print, 1, true, 0, "0001", '0'}),
    platform::testing::CaseName());

}  // namespace
}  // namespace printengine::protocols::rz53
