/*
 * Checks how printers that answer a network search are named, gathered and addressed. answerName
 * takes the name from an answer's text, and FoundTable uses the sender's address and that name to
 * decide whether the answer is a new printer. The dotted address functions turn addresses into
 * text and back.
 */
#include "printengine/protocols/qkd/search.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace printengine::protocols::qkd {
namespace {

struct NameCase {
    const char* name;
    std::string answer;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(NameCase)

class QkdAnswerName : public ::testing::TestWithParam<NameCase> {};

TEST_P(QkdAnswerName, IsTheWordAfterNameOrTheWholeText)
{
    EXPECT_EQ(answerName(GetParam().answer), GetParam().expected);
}

// Names are cut to 63 characters with or without the \"Name:\" mark. The last case gives its
// length of 9 because a plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(Cases, QkdAnswerName,
                         ::testing::Values(NameCase{"NameAndAWord", "QKD3100 Name:  Dock-3 ready", "Dock-3"},
                                           NameCase{"NoName", "plain answer", "plain answer"},
                                           NameCase{"LongWithoutName", std::string(80, 'x'), std::string(63, 'x')},
                                           NameCase{"LongName", "Name:" + std::string(70, 'y'), std::string(63, 'y')},
                                           NameCase{"StopsAtTheZero", std::string("Name: a\0b", 9), "a"}),
                         platform::testing::CaseName{});

TEST(QkdFoundTable, SameNameTwoSendersTwiceSameSenderOnce)
{
    FoundTable t;
    EXPECT_TRUE(t.take(0x0A000002, "Name: Dock"));
    EXPECT_TRUE(t.take(0x0A000003, "Name: Dock"));
    // Sender and name both match an entry once case is ignored, so nothing is added.
    EXPECT_FALSE(t.take(0x0A000002, "Name: DOCK"));
    ASSERT_EQ(t.printers().size(), 2u);
    EXPECT_EQ(t.printers()[1].address, 0x0A000003u);
}

TEST(QkdFoundTable, AnIdentityKeepsItsNameWhateverTheCase)
{
    FoundTable t("dock");
    // The identity must match the whole name, so a longer name that starts with it is refused.
    EXPECT_FALSE(t.take(1, "Name: Docks"));
    EXPECT_TRUE(t.take(2, "Name: DOCK"));
    EXPECT_EQ(t.printers().size(), 1u);
}

TEST(QkdFoundTable, StopsGrowingAt128)
{
    FoundTable t;
    for (std::uint32_t a = 1; a <= 200; ++a) t.take(a, "Name: p");
    EXPECT_EQ(t.printers().size(), kMaxFound);
    EXPECT_TRUE(t.full());
}

TEST(QkdDottedAddress, BothWays)
{
    EXPECT_EQ(dottedAddress(0x0A4B0002), "10.75.0.2");
    EXPECT_EQ(parseDottedAddress("10.75.0.2"), 0x0A4B0002u);
    // 0 is the answer for text that does not parse, so it cannot be told from the address 0.0.0.0.
    for (const char* bad : {"Auto", "1.2.3", "1.2.3.256", "1.2.3.4.", "", "1..2.3"})
        EXPECT_EQ(parseDottedAddress(bad), 0u) << bad;
}

}  // namespace
}  // namespace printengine::protocols::qkd
