/*
 * Checks the packets exchanged with the printer as exact bytes, in both directions. Requests,
 * image headers and job buffer data are built and compared byte by byte. Replies are judged whole,
 * searched for in a stream with stray bytes, and their status bytes turned into message numbers,
 * where 0 means nothing to report. The firmware version check and the cutting of messages into UDP
 * blocks are covered at the end. Small helpers build a good status packet and then damage it in
 * one way per case.
 */
#include "printengine/protocols/qkd/packet.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace printengine::protocols::qkd {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

TEST(QkdPacket, AStatusRequestIsElevenBytesWithTheXorOfItsCommand)
{
    const auto r = request(kRead, cmd::Status);
    ASSERT_TRUE(r);
    // Bytes 0 and 1 tell a read (0) from a write (1), 2 and 3 hold the type, 4 to 7 the data
    // length, 8 and 9 the command, and the check comes last: 'S' ^ 'T' is 0x53 ^ 0x54 = 0x07.
    EXPECT_EQ(*r, (Bytes{0x00, 0x00, 'C', 'P', 0x00, 0x00, 0x00, 0x00, 'S', 'T', 0x07}));
}

TEST(QkdPacket, AWriteCarriesItsDataBigEndianLengthAndCheckOverCommandAndData)
{
    const Bytes copies{0x01, 0x02};
    const auto r = request(kWrite, cmd::Print, copies);
    ASSERT_TRUE(r);
    // The length counts the two data bytes alone, not the command or the check. 'P' ^ 'R' is 0x02,
    // so with 0x01 and 0x02 the check comes to 0x01.
    EXPECT_EQ(*r, (Bytes{0x00, 0x01, 'C', 'P', 0x00, 0x00, 0x00, 0x02, 'P', 'R', 0x01, 0x02,
                         static_cast<std::uint8_t>('P' ^ 'R' ^ 0x01 ^ 0x02)}));
}

TEST(QkdPacket, ControlDataOfMoreThan1013BytesIsRefused)
{
    EXPECT_TRUE(request(kWrite, cmd::CommSpec, Bytes(1013, 0x55)));
    // Ten bytes before the data, 1013 of data and one check byte make 1024, the largest request.
    EXPECT_EQ(request(kWrite, cmd::CommSpec, Bytes(1013, 0x55))->size(), kMaxRequest);
    EXPECT_FALSE(request(kWrite, cmd::CommSpec, Bytes(1014, 0x55)));
}

// The two verdicts are separate, since the same bytes can pass as a control reply and fail as a
// status packet.
struct ReplyCase {
    const char* name;
    Bytes bytes;
    bool control;  // a valid control reply
    bool status;   // a valid status packet taken whole
};
WMS_CASE_PRINTS_NAME(ReplyCase)

Bytes statusOf(Bytes data, std::uint16_t printed = 0)
{
    return packet(kWrite, type::Status, printed, data);
}
Bytes withTail(Bytes b, Bytes tail)
{
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}
Bytes withCheck(Bytes b, std::uint8_t check)
{
    // The check is the last byte, so this must run before any tail is added, and b must not be
    // empty.
    b.back() = check;
    return b;
}
Bytes shortened(Bytes b, std::size_t by)
{
    // by must not exceed the size of b, or the unsigned subtraction wraps round to a huge size.
    b.resize(b.size() - by);
    return b;
}

class QkdReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(QkdReplies, AreJudgedByLengthCheckAndType)
{
    const ReplyCase& c = GetParam();
    EXPECT_EQ(controlPacket(c.bytes).has_value(), c.control);
    EXPECT_EQ(statusPacket(c.bytes).has_value(), c.status);
}

// A packet without data has 11 bytes, so ten are refused whatever they hold. In WrongCheck the
// true check is 1 ^ 2 ^ 3 = 0, which 0x77 cannot match by chance.
INSTANTIATE_TEST_SUITE_P(
    Cases, QkdReplies,
    ::testing::Values(ReplyCase{"ControlReply", packet(kWrite, type::Control, cmd::Firmware, text("3.10")), true,
                                false},
                      ReplyCase{"StatusReply", statusOf({0, 6}), true, true},
                      ReplyCase{"EmptyStatus", statusOf({}), true, true},
                      ReplyCase{"TenBytesOnly", Bytes(10, 0), false, false},
                      ReplyCase{"LengthBeyondTheBytes", shortened(statusOf({1, 2, 3}), 1), false, false},
                      ReplyCase{"WrongCheck", withCheck(statusOf({1, 2, 3}), 0x77), false, false},
                      // A control reply may carry bytes behind it; a status packet is taken whole.
                      ReplyCase{"StatusWithATail", withTail(statusOf({4}), {0xEE}), true, false},
                      ReplyCase{"StatusFromTheHostSide", packet(kRead, type::Status, 0, Bytes{4}), true, false}),
    platform::testing::CaseName{});

TEST(QkdStatusSearch, StrayBytesBeforeAStatusAreSkipped)
{
    const Bytes status = statusOf({0, 9}, 3);
    const Bytes received = withTail(Bytes{0xAA, 0xBB}, status);
    const auto f = findStatus(received, 128);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->offset, 2u);
    EXPECT_EQ(f->size, status.size());
    // statusPacket refuses bytes before or behind the packet, so the received bytes are first
    // narrowed to the offset and size that were found.
    const auto p = statusPacket(std::span(received).subspan(f->offset, f->size));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->word, 3);
    EXPECT_EQ(Bytes(p->data.begin(), p->data.end()), (Bytes{0, 9}));
}

TEST(QkdStatusSearch, ACutPacketOrNoPacketIsNotFound)
{
    // With two data bytes the packet needs 13 bytes and only 12 are there, so the start is
    // recognisable but the packet is not complete.
    EXPECT_FALSE(findStatus(shortened(statusOf({0, 9}), 1), 128));
    EXPECT_FALSE(findStatus(text("no status in here at all"), 128));
    EXPECT_FALSE(findStatus(Bytes{}, 128));
}

TEST(QkdStatusSearch, ALengthBeyondTheCapacityIsNoPacketStart)
{
    // A false start whose length no buffer holds, then the real packet.
    Bytes bogus{0x00, 0x01, 'S', 'P', 0x7F, 0x00, 0x00, 0x00};
    const Bytes status = statusOf({6});
    // The false start claims 0x7F000000 data bytes, far above the capacity of 128. The search has
    // to step over it and go on, not stop there, to reach the real packet at offset 8.
    const auto f = findStatus(withTail(bogus, status), 128);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->offset, bogus.size());
}

// main and sub are the type and command of the packet being answered, and bytes are the status
// bytes that came back. The same bytes can mean different things after different commands.
struct StatusCase {
    const char* name;
    std::uint16_t main;
    std::uint16_t sub;
    Bytes bytes;
    std::uint16_t message;
};
WMS_CASE_PRINTS_NAME(StatusCase)

class QkdStatusRules : public ::testing::TestWithParam<StatusCase> {};

TEST_P(QkdStatusRules, GiveTheMessageOfTheCommandTheyAnswer)
{
    const StatusCase& c = GetParam();
    EXPECT_EQ(errorFromStatus(c.main, c.sub, c.bytes), c.message);
}

// The cases come in pairs that differ in one thing. After a label {0, 6, 10} is fine, but {0, 10}
// lacks the 6 and gives 40317. {0, 9} is accepted after PrintCond and refused after Feed. For an
// image header a 0 anywhere outweighs the 3 in {3, 0}, while {3, 5} reports its first byte. For
// JobBuffer the first byte alone decides, so {0, 9} passes and {9, 0} does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, QkdStatusRules,
    ::testing::Values(StatusCase{"EmptyIsNone", type::Control, cmd::Feed, {}, 0},
                      StatusCase{"BusyAfterPrintIsNone", type::Control, cmd::Print, {6}, 0},
                      StatusCase{"BusyAfterLabelIsNone", type::Status, cmd::Print, {0, 6, 10}, 0},
                      StatusCase{"NoAcknowledgeAfterLabel", type::Status, cmd::Print, {0, 10}, 40317},
                      StatusCase{"ErrorAfterBusyOnLabel", type::ImageEnd, cmd::Print, {6, 4}, 40312},
                      StatusCase{"ImageEndFirstCode", type::ImageEnd, 0, {0, 0, 3}, 40311},
                      StatusCase{"ZeroAndNineAfterCondition", type::Control, cmd::PrintCond, {0, 9}, 0},
                      StatusCase{"ZeroAndNineAfterFeed", type::Control, cmd::Feed, {0, 9}, 40317},
                      StatusCase{"NineAloneAfterCondition", type::Control, cmd::PrintCond, {9}, 40317},
                      StatusCase{"GapSensorPassesOnBlank", type::Control, code('G', 'P'), {10, 7}, 0},
                      StatusCase{"ImageHeaderPassesOnBlank", type::Image, 0, {3, 0}, 0},
                      StatusCase{"ImageHeaderFirstByte", type::Image, 0, {3, 5}, 40311},
                      StatusCase{"Code13", type::Control, cmd::Cut, {13}, 40321},
                      StatusCase{"Code255", type::Control, cmd::Cut, {255}, 40321},
                      StatusCase{"OtherCommandTakesTheFirstByteEvenBlank", type::Control, cmd::JobBuffer, {0, 9}, 0},
                      StatusCase{"OtherCommandFirstByte", type::Control, cmd::JobBuffer, {9, 0}, 40317},
                      StatusCase{"OtherMainCode", code('X', 'X'), 0, {1}, 40309}),
    platform::testing::CaseName{});

TEST(QkdStatusBytes, EachCodeAsAMessage)
{
    // Codes 1, 4, 13 and 254 give 40308 plus the code, as 4 gives 40312. 255 breaks the pattern
    // and shares the message of 13, and 0, 6 and 10 give no message.
    struct {
        std::uint8_t code;
        std::uint16_t message;
    } const rows[] = {{0, 0}, {10, 0}, {6, 0}, {1, 40309}, {4, 40312}, {13, 40321}, {254, 40562}, {255, 40321}};
    for (const auto& r : rows) EXPECT_EQ(statusByteToMessage(r.code), r.message) << int(r.code);
}

// Stands for an empty optional. It has to lie outside the 16-bit message range, because a refusal
// with message 0 is a real result and must not look like a clear status.
constexpr int kClear = -1;
struct ClearCase {
    const char* name;
    Bytes bytes;
    int strict;  // the refusal's message, or kClear
    int loose;
};
WMS_CASE_PRINTS_NAME(ClearCase)

class QkdStatusClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(QkdStatusClear, RefusesTheFirstByteOutsideTheAllowedSet)
{
    const ClearCase& c = GetParam();
    const auto asInt = [](std::optional<std::uint16_t> m) { return m ? int(*m) : kClear; };
    EXPECT_EQ(asInt(statusRefusal(c.bytes, false)), c.strict);
    EXPECT_EQ(asInt(statusRefusal(c.bytes, true)), c.loose);
}

// The strict form lets 0, 4 and 10 pass, and the loose form also 2, 3 and 5. So {0, 5, 7} is
// refused at the 5 when strict (40313) and only at the 7 when loose (40315).
INSTANTIATE_TEST_SUITE_P(Cases, QkdStatusClear,
                         ::testing::Values(ClearCase{"Empty", {}, kClear, kClear},
                                           ClearCase{"Allowed", {0, 4, 10}, kClear, kClear},
                                           ClearCase{"LooseOnes", {2, 3, 5}, 40310, kClear},
                                           ClearCase{"BusyRefusesWithoutAMessage", {0, 6}, 0, 0},
                                           ClearCase{"FirstOfTwo", {0, 5, 7}, 40313, 40315},
                                           ClearCase{"Error", {1}, 40309, 40309}),
                         platform::testing::CaseName{});

TEST(QkdImagePackets, AHeaderNamesItsRegionAndReadsBack)
{
    const ImageHeader h{.sequence = 0x01020304, .bytesPerRow = 13, .x = 16, .y = 560, .rows = 40, .copies = 3};
    const Bytes b = imageHeader(h);
    // The header does not carry the row count itself. Its length field holds the size of the
    // region's data, 13 bytes times 40 rows = 520 = 0x0208.
    EXPECT_EQ(b, (Bytes{0x00, 0x01, 'B',  'P',  0x00, 0x00, 0x02, 0x08, 0x01, 0x02,
                        0x03, 0x04, 0x00, 0x0D, 0x00, 0x10, 0x02, 0x30, 0x00, 0x03}));
    const auto back = parseImageHeader(b);
    ASSERT_TRUE(back);
    // The rows are worked out again from the length and the bytes per row, 520 / 13 = 40.
    EXPECT_EQ(back->rows, 40);
    EXPECT_EQ(back->y, 560);
    EXPECT_EQ(back->sequence, 0x01020304u);
    // The header takes 20 bytes, and one byte fewer must be refused.
    EXPECT_FALSE(parseImageHeader(std::span(b).first(19)));
}

TEST(QkdImagePackets, TheEndOfImageIsNineFixedBytes)
{
    // At nine bytes it is shorter than the smallest control packet, so it has a form of its own.
    EXPECT_EQ(imageEnd(), (Bytes{0x00, 0x01, 'E', 'P', 0x00, 0x00, 0x00, 0x06, 0x06}));
}

TEST(QkdJobBuffer, OpenDataAndGrant)
{
    EXPECT_EQ(jobBufferOpen(kBufferBeforePrint, 0x11223344), (Bytes{10, 0, 0x11, 0x22, 0x33, 0x44}));
    // The first two bytes are the state and the next four the handle, both big-endian. Three bytes
    // cannot hold them and give no grant.
    const auto g = parseJobBufferGrant(Bytes{0x00, 0x02, 0xDE, 0xAD, 0xBE, 0xEF});
    ASSERT_TRUE(g);
    EXPECT_EQ(g->state, 2);
    EXPECT_EQ(g->handle, 0xDEADBEEFu);
    EXPECT_FALSE(parseJobBufferGrant(Bytes{0, 0, 1}));
}

struct FirmwareCase {
    const char* name;
    std::string version;
    std::uint16_t expected;
    std::uint16_t type;
    std::uint16_t message;
};
WMS_CASE_PRINTS_NAME(FirmwareCase)

class QkdFirmware : public ::testing::TestWithParam<FirmwareCase> {};

TEST_P(QkdFirmware, TellsThePrinterType)
{
    const FirmwareCase& c = GetParam();
    const FirmwareCheck f = checkFirmware(c.version, c.expected);
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.message, c.message);
}

// The digit before the full stop tells the type: 3 gives 16 and 2 gives 14. On a mismatch the type
// found is still returned beside message 40815, while text that cannot be placed gives type 0.
INSTANTIATE_TEST_SUITE_P(Cases, QkdFirmware,
                         ::testing::Values(FirmwareCase{"Qkd3100", "3.02", 16, 16, 0},
                                           FirmwareCase{"Qkd3100OnAQkd3000", "3.02", 14, 16, 40815},
                                           FirmwareCase{"Qkd3000", "2.5b", 14, 14, 0},
                                           FirmwareCase{"NoFullStop", "302", 16, 0, 40816},
                                           FirmwareCase{"Empty", "", 16, 0, 40816},
                                           FirmwareCase{"OtherDigit", "4.00", 16, 0, 40817}),
                         platform::testing::CaseName{});

struct CutCase {
    const char* name;
    std::size_t length;
    std::vector<std::size_t> blocks;
};
WMS_CASE_PRINTS_NAME(CutCase)

class QkdBlockCuts : public ::testing::TestWithParam<CutCase> {};

TEST_P(QkdBlockCuts, EndAMessageWithAShortBlock)
{
    EXPECT_EQ(udp::blockCuts(GetParam().length), GetParam().blocks);
}

// A message whose length is a multiple of 1024 gets an empty block at its end, so the last block
// is always shorter than a full one. Even an empty message is one block of length 0.
INSTANTIATE_TEST_SUITE_P(Cases, QkdBlockCuts,
                         ::testing::Values(CutCase{"Twenty", 20, {20}}, CutCase{"Empty", 0, {0}},
                                           CutCase{"OneBlock", 1024, {1024, 0}},
                                           CutCase{"TwoBlocks", 2048, {1024, 1024, 0}},
                                           CutCase{"TwoAndABit", 2049, {1024, 1024, 1}}),
                         platform::testing::CaseName{});

TEST(QkdBlockCuts, ImageRowsNeverEndABlockMidRowWhenShorterThanHalfABlock)
{
    // 156-byte rows (104 mm at 12 dots/mm): six fit, the seventh would not.
    std::size_t before = 0, rowsInBlock = 0;
    // The loop counts the rows that leave the block open, those starting at 0, 156, 312, 468 and
    // 624. It stops with before at 780: that row fills the block to 936, and another would need
    // 1092.
    for (; !udp::endsBlockAfterRow(before, 156, false); before += 156) ++rowsInBlock;
    EXPECT_EQ(rowsInBlock, 5u);  // after the sixth row 936 + 312 >= 1024
    EXPECT_LE(before + 156, udp::kBlockData);
    // With the last argument true the block ends even after a row of ten bytes.
    EXPECT_TRUE(udp::endsBlockAfterRow(0, 10, true));
}

}  // namespace
}  // namespace printengine::protocols::qkd
