// The handheld's RZ text link: the packet around a command file and the
// parts of the printer's answer, read whole or as they come.
#include "printengine/protocols/rztext/rztext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace printengine::protocols::rztext {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RzTextPacket, TwoDataBytes)
{
    const Bytes data = {0x41, 0x42};
    EXPECT_EQ(packet(data), (Bytes{0x02, 0x90, 0x00, 0x02, 0x00, 0x41, 0x42, 0x03, 0x92}));
}

TEST(RzTextPacket, LengthFieldBoundsTheData)
{
    EXPECT_EQ(packet({}), (Bytes{0x02, 0x90, 0x00, 0x00, 0x00, 0x03, 0x93}));
    const Bytes most(kMaxPacketData, 0x20);
    const auto p = packet(most);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->size(), kMaxPacketData + kPacketOverhead);
    EXPECT_EQ((*p)[3], 0xFF);
    EXPECT_EQ((*p)[4], 0xFF);
    EXPECT_EQ(p->back(), blockCheck(std::span(*p).subspan(1, p->size() - 2)));
    EXPECT_FALSE(packet(Bytes(kMaxPacketData + 1, 0x20)));
}

struct PartCase {
    const char* name;
    Bytes bytes;  // one whole part
    std::size_t payload;
};

class Parts : public ::testing::TestWithParam<PartCase> {};

// Every part is taken whole when all of it is there, and at every shorter
// cut the reader asks for more than it was given, never for less.
TEST_P(Parts, SizesByTypeAndCut)
{
    const PartCase& c = GetParam();
    const ParsedPart whole = parsePart(c.bytes);
    ASSERT_EQ(whole.result, ParsedPart::Complete);
    EXPECT_EQ(whole.used, c.bytes.size());
    EXPECT_EQ(whole.part.type, c.bytes[1]);
    EXPECT_EQ(whole.part.payload.size(), c.payload);
    Bytes longer = c.bytes;
    longer.push_back(0x55);
    EXPECT_EQ(parsePart(longer).used, c.bytes.size());
    for (std::size_t n = 0; n < c.bytes.size(); ++n) {
        const ParsedPart p = parsePart(std::span(c.bytes).first(n));
        ASSERT_EQ(p.result, ParsedPart::NeedMore) << n;
        EXPECT_GT(p.wanted, n);
        EXPECT_LE(p.wanted, c.bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    RzTextAnswer, Parts,
    ::testing::Values(PartCase{"job0", {0, 0x92, 0, 0x02, 0x00, 'a', 'b', 0, 0}, 0},
                      PartCase{"job2", {0, 0x92, 2, 9, 9, 9, 9, 0x01, 0x00, 'a', 0, 0}, 0},
                      PartCase{"state1", {0, 0x93, 1, 1, 2, 3, 4}, 0},
                      PartCase{"state3", {0, 0x93, 3, 1, 2, 3, 4, 5, 6}, 0},
                      PartCase{"resultEmpty", {0, 0x94, 0, 0, 0, 0, 0}, 0},
                      PartCase{"resultText", {0, 0x94, 0, 3, 0, 'E', 'r', 'r', 0, 0}, 3},
                      PartCase{"data", {0, 0x95, 0, 2, 0, 7, 8, 0, 0}, 2},
                      PartCase{"notice", {0, 0xE1, 0, 1, 2}, 0}, PartCase{"other", {0, 0x42, 7, 1, 2}, 0}),
    [](const auto& info) { return info.param.name; });

TEST(RzTextAnswer, PartsBeforeTheResultAreReadPast)
{
    const Bytes answer = {0, 0x92, 0, 1, 0, 'x', 0, 0, 0, 0x93, 0, 1, 2, 3, 4, 0, 0x95, 0, 1, 0, 'd', 0, 0,
                          0, 0xE1, 0, 1, 2, 0, 0x94, 0, 0, 0, 0, 0, 0xAA};
    const auto a = parseAnswer(answer);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->result.success);
    EXPECT_EQ(a->partsBefore, 4u);
    EXPECT_EQ(a->used, answer.size() - 1);
    EXPECT_FALSE(parseAnswer(std::span(answer).first(answer.size() - 2)));
}

TEST(RzTextAnswer, PrinterMessageFailsAndIsCutOnACharacter)
{
    const Bytes answer = {0, 0x94, 0, 5, 0, 'H', 'e', 'a', 'd', '!', 0, 0};
    const auto a = parseAnswer(answer);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->result.success);
    EXPECT_EQ(a->result.message, "Head!");

    // 253 single bytes and a double-byte character: the character would
    // end past the 254 bytes kept, so it is left out whole.
    Bytes longText = {0, 0x94, 0, 0, 1};
    longText.insert(longText.end(), 253, 'a');
    longText.push_back(0x82);
    longText.push_back(0xA0);
    longText.resize(5 + 256 + 2, 'b');
    const auto cut = parseAnswer(longText);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->result.message, std::string(253, 'a'));
}

}  // namespace
}  // namespace printengine::protocols::rztext
