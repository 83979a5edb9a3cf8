// The network printers' framing: packets in both forms as the printer reads
// them, the faults a received packet can have, the judgement of reply codes
// and the printer error tables of the network and the SCSI printers.
#include "printengine/protocols/rzlan/frame.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace printengine::protocols::rzlan {
namespace {

// Counts 1, 2, 3 and on, wrapping to 0 after 255, so neighbouring bytes differ and data that is
// shifted, swapped or cut short by one byte fails the comparison.
std::vector<std::uint8_t> bytesOf(std::size_t n)
{
    std::vector<std::uint8_t> d(n);
    std::iota(d.begin(), d.end(), std::uint8_t{1});
    return d;
}

// The wire length counts 7 bytes around the data over TCP and 8 over UDP, where an odd total is
// then made even: 1 data byte gives 9 and goes out as 10, 1373 give 1381 and go out as 1382.
struct PacketCase {
    const char* name;
    bool udp;
    std::size_t n;
    std::size_t wire;
};

class Packets : public ::testing::TestWithParam<PacketCase> {};

TEST_P(Packets, EncodeAndDecodeAgree)
{
    const PacketCase& p = GetParam();
    const std::vector<std::uint8_t> data = bytesOf(p.n);
    const std::vector<std::uint8_t> packet = encode(p.udp, kImageRows, 7, data);
    ASSERT_EQ(packet.size(), p.wire);
    EXPECT_EQ(packet[0], kStartByte);
    // The UDP form has a zero byte behind the start byte, which moves the command and all that
    // follows it one place on.
    const std::size_t body = p.udp ? 2 : 1;
    if (p.udp) {
        EXPECT_EQ(packet[1], 0);
    }
    EXPECT_EQ(packet[body], kImageRows);
    EXPECT_EQ(packet[body + 1], 7);
    EXPECT_EQ(get16(&packet[body + 2]), p.n);
    std::uint8_t x = 0;
    // The check runs from the command through the end byte, which sits at headerSize + n; hence
    // the <= in the loop. The start byte stays outside the sum, and the check byte follows
    // directly.
    for (std::size_t i = body; i <= headerSize(p.udp) + p.n; ++i) x ^= packet[i];
    EXPECT_EQ(packet[headerSize(p.udp) + p.n + 1], x);
    // packetSize leaves the padding out, so a longer packet is a padded one.
    if (packet.size() > packetSize(p.udp, p.n)) {
        EXPECT_EQ(packet.back(), 0);  // the padding byte
    }
    const Decoded d = decode(p.udp, packet);
    ASSERT_EQ(d.fault, FrameFault::None);
    EXPECT_EQ(d.frame.command, kImageRows);
    EXPECT_EQ(d.frame.id, 7);
    EXPECT_EQ(std::vector<std::uint8_t>(d.frame.data.begin(), d.frame.data.end()), data);
    // The reader reports the unpadded size: the 10 bytes sent for one byte of UDP data are read as
    // a frame of 9.
    EXPECT_EQ(d.frame.size, packetSize(p.udp, p.n));
}

INSTANTIATE_TEST_SUITE_P(Forms, Packets,
                         ::testing::Values(PacketCase{"tcpEmpty", false, 0, 7},
                                           PacketCase{"tcpOddNeverPadded", false, 2, 9},
                                           PacketCase{"tcpEven", false, 1, 8}, PacketCase{"udpEmpty", true, 0, 8},
                                           PacketCase{"udpOddPadded", true, 1, 10}, PacketCase{"udpEven", true, 2, 10},
                                           PacketCase{"udpLong", true, 1373, 1382}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Packets, CheckByteOfARequestWithoutData)
{
    const std::vector<std::uint8_t> p = encode(false, kStatus, 0x21);
    // The two zeros stand for the bytes of the empty length field. The TCP form is not padded, so
    // the last byte is the check byte.
    EXPECT_EQ(p.back(), kStatus ^ 0x21 ^ 0 ^ 0 ^ kEndByte);
}

// Each case either changes one byte or shortens the packet; the member for the other way holds its
// neutral value, -100 for at or 0 for cut.
struct FaultCase {
    const char* name;
    bool udp;
    int at;              // byte to change (from the end when negative), or -100 to cut
    std::uint8_t value;  // XORed into the byte
    // The size the packet is cut down to, not the number of bytes taken off; 0 leaves it whole.
    std::size_t cut;
    FrameFault fault;
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, AreFound)
{
    const FaultCase& f = GetParam();
    std::vector<std::uint8_t> p = encode(f.udp, kStatus, 1, bytesOf(6));
    // Takes off any padding, so that places counted from the end start at the check byte. Six data
    // bytes give 13 bytes over TCP and 14 over UDP, neither of them padded.
    p.resize(packetSize(f.udp, 6));
    if (f.cut) p.resize(f.cut);
    if (f.at != -100)
        p[f.at < 0 ? p.size() + static_cast<std::size_t>(f.at) : static_cast<std::size_t>(f.at)] ^= f.value;
    const Decoded d = decode(f.udp, p);
    EXPECT_EQ(d.fault, f.fault);
    EXPECT_EQ(d.frame.size, 0u);
    // All these faults are judged with one message number, the same that the reply codes 114 to
    // 116 get.
    EXPECT_EQ(RZL_VID(f.udp, p.data(), p.size()), 40366);
}

// The short cases differ in where the bytes run out: 10 TCP bytes are the 5-byte header and 5 of
// the 6 data bytes it announces, while 4 UDP bytes do not even fill the 6-byte header.
INSTANTIATE_TEST_SUITE_P(Received, Faults,
                         ::testing::Values(FaultCase{"otherStart", false, 0, 0xFF, 0, FrameFault::NoStart},
                                           FaultCase{"dataShortOfItsLength", false, -100, 0, 10, FrameFault::Short},
                                           FaultCase{"shorterThanAHeader", true, -100, 0, 4, FrameFault::Short},
                                           FaultCase{"udpWithoutTheZero", true, 1, 0x01, 0, FrameFault::BadZero}),
                         [](const auto& info) { return std::string(info.param.name); });

// Behind whole data, an end or check byte that is wrong or missing: the
// packet is read by its length, its data as sent, and the reader tells
// which byte was found where.
struct TrailerCase {
    const char* name;
    bool udp;
    int at;  // byte to change from the end, or 0
    std::uint8_t value;
    std::size_t missing;  // trailer bytes cut off
    Trailer trailer;
    std::string text;
};

class Trailers : public ::testing::TestWithParam<TrailerCase> {};

TEST_P(Trailers, AreReadByTheLength)
{
    const TrailerCase& t = GetParam();
    std::vector<std::uint8_t> p = encode(t.udp, kStatus, 1, bytesOf(6));
    // The trailer bytes are cut from the unpadded size, check byte first, so missing = 1 leaves
    // the end byte in place and missing = 2 leaves bare data.
    p.resize(packetSize(t.udp, 6) - t.missing);
    // From the end, -1 is the check byte, -2 the end byte and -3 the last data byte. Changing that
    // data byte from 0x06 to 0xE8 turns the computed check into 0xEE while the packet still
    // carries 0x00, which is why the text of that case names 0xEE as the byte that belongs there.
    if (t.at) p[p.size() - static_cast<std::size_t>(-t.at)] ^= t.value;
    const Decoded d = decode(t.udp, p);
    ASSERT_EQ(d.fault, FrameFault::None);
    EXPECT_EQ(d.frame.trailer, t.trailer);
    EXPECT_EQ(d.frame.command, kStatus);
    const auto data = p.begin() + static_cast<std::ptrdiff_t>(headerSize(t.udp));
    // Compared with the bytes of the packet and not with bytesOf(6), since one case changes a data
    // byte and the reader has to hand it on as it came.
    EXPECT_EQ(std::vector<std::uint8_t>(d.frame.data.begin(), d.frame.data.end()), std::vector(data, data + 6));
    // The size covers just the trailer bytes that are there; counting a missing one would take the
    // reader past the end of what was received.
    EXPECT_EQ(d.frame.size, p.size());
    EXPECT_EQ(trailerText(d.frame), t.text);
    // A wrong or missing trailer does not make the reply a failure: the command alone decides,
    // unlike the faults above, which give 40366.
    EXPECT_EQ(RZL_VID(t.udp, p.data(), p.size()), 0);
}

// The check byte of the test's packet (command 3, id 1, length 6, data 1
// to 6, end byte 3) is the XOR of those bytes, 0x00.
INSTANTIATE_TEST_SUITE_P(
    Received, Trailers,
    ::testing::Values(
        TrailerCase{"right", false, 0, 0, 0, Trailer::Right, ""},
        TrailerCase{"wrongEnd", false, -2, 0x07, 0, Trailer::WrongEnd, "end byte 0x04 where 0x03 belongs"},
        TrailerCase{"wrongCheck", true, -1, 0xFF, 0, Trailer::WrongCheck, "check byte 0xFF where 0x00 belongs"},
        TrailerCase{"dataChanged", false, -3, 0xEE, 0, Trailer::WrongCheck, "check byte 0x00 where 0xEE belongs"},
        TrailerCase{"noCheckByte", false, 0, 0, 1, Trailer::NoCheck, "no check byte"},
        TrailerCase{"udpNoTrailer", true, 0, 0, 2, Trailer::NoEnd, "no end byte and no check byte"}),
    [](const auto& info) { return std::string(info.param.name); });

// A datagram without a trailer, or without its check byte, still goes
// with an even length: the zero byte behind it is padding, not a trailer.
TEST(Trailers, ThePaddingOfADatagramIsNoTrailerByte)
{
    std::vector<std::uint8_t> p = encode(true, kStatus, 1, bytesOf(5));
    // Leaves 11 bytes, header and data; the zero added next makes 12 and lies just where the end
    // byte would be. The size expected below stays 11, so the zero is not counted either.
    p.resize(headerSize(true) + 5);
    p.push_back(0);
    Decoded d = decode(true, p);
    ASSERT_EQ(d.fault, FrameFault::None);
    EXPECT_EQ(d.frame.trailer, Trailer::NoEnd);
    EXPECT_EQ(d.frame.size, headerSize(true) + 5);

    // Id 2 matters here: with id 1 the check byte would be 0x00, and the zero behind the end byte
    // could not be told from a right one.
    p = encode(true, kStatus, 2, bytesOf(6));  // check byte 0x03, so the zero is none
    p.resize(headerSize(true) + 7);
    p.push_back(0);
    d = decode(true, p);
    ASSERT_EQ(d.fault, FrameFault::None);
    EXPECT_EQ(d.frame.trailer, Trailer::NoCheck);
    EXPECT_EQ(d.frame.size, headerSize(true) + 7);
}

// The command byte of a reply without data, and the message number it is judged to; 0 means no
// error.
struct ReplyCase {
    std::uint8_t code;
    std::uint16_t message;
};

class ReplyCodes : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyCodes, AreJudgedInBothForms)
{
    for (bool udp : {false, true}) {
        const std::vector<std::uint8_t> p = encode(udp, GetParam().code, 1);
        EXPECT_EQ(RZL_VID(udp, p.data(), p.size()), GetParam().message) << int(GetParam().code) << " udp " << udp;
    }
}

// The codes from 113 to 119 have messages of their own, and any other code that is not accepted
// gives 40367. Code 6 lies between accepted codes, so a test for a mere range would let it
// through.
INSTANTIATE_TEST_SUITE_P(Codes, ReplyCodes,
                         ::testing::Values(ReplyCase{3, 0}, ReplyCase{4, 0}, ReplyCase{9, 0}, ReplyCase{10, 0},
                                           ReplyCase{17, 0}, ReplyCase{18, 0}, ReplyCase{25, 0}, ReplyCase{27, 0},
                                           ReplyCase{113, 40368}, ReplyCase{114, 40366}, ReplyCase{115, 40366},
                                           ReplyCase{116, 40366}, ReplyCase{117, 40070}, ReplyCase{118, 40371},
                                           ReplyCase{119, 40372}, ReplyCase{6, 40367}, ReplyCase{120, 40367},
                                           ReplyCase{0, 40367}));

// One printer error code with its message in the network table and in the SCSI table; 0 where a
// table has no message for it.
struct ErrorCase {
    std::uint8_t code;
    std::uint16_t network, scsi;
};

class PrinterErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PrinterErrors, MapToMessages)
{
    EXPECT_EQ(printerErrorMessage(GetParam().code), GetParam().network);
    EXPECT_EQ(scsiSenseMessage(GetParam().code), GetParam().scsi);
}

// The tables part at code 14, which has a different message in each, and at 22 to 24, which only
// the network table knows. 21 and 25 are the unknown codes next to these.
INSTANTIATE_TEST_SUITE_P(Codes, PrinterErrors,
                         ::testing::Values(ErrorCase{0, 0, 0}, ErrorCase{1, 40072, 40072}, ErrorCase{2, 40072, 40072},
                                           ErrorCase{3, 40074, 40074}, ErrorCase{4, 40073, 40073},
                                           ErrorCase{5, 40075, 40075}, ErrorCase{13, 40083, 40083},
                                           ErrorCase{14, 40364, 40091}, ErrorCase{15, 40085, 40085},
                                           ErrorCase{17, 40087, 40087}, ErrorCase{18, 40089, 40089},
                                           ErrorCase{19, 40092, 40092}, ErrorCase{20, 40070, 40070},
                                           ErrorCase{21, 0, 0}, ErrorCase{22, 40365, 0}, ErrorCase{23, 40098, 0},
                                           ErrorCase{24, 40099, 0}, ErrorCase{25, 0, 0}));

TEST(Sense, CountWithBit15IsNoCount)
{
    // The count is the first two bytes, low byte first: 5, 0 is 5, whereas 5, 0x80 has bit 15 set
    // and is read as 0 remaining, not as 5 or 0x8005. The error follows in byte 2 and the printing
    // state in byte 3.
    const std::uint8_t counted[6] = {5, 0, 7, 1, 0, 0}, uncounted[6] = {5, 0x80, 0, 0, 0, 0};
    const auto a = parseSense(counted), b = parseSense(uncounted);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->remaining, 5);
    EXPECT_EQ(a->error, 7);
    EXPECT_TRUE(a->printing);
    EXPECT_EQ(b->remaining, 0);
    EXPECT_FALSE(b->printing);
    // Three bytes end before the printing state, so nothing is returned instead of a partly filled
    // result.
    EXPECT_FALSE(parseSense(std::span<const std::uint8_t>(counted, 3)));
}

// The option word and the three overrides that go in, then the values expected at offsets 15 and
// 17 of the network form and at 16 of the SCSI form.
struct ConditionCase {
    const char* name;
    std::uint16_t option, o1, o2, o3;
    std::uint16_t at15, at17, scsiAt16;
};

class Conditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, OverridesGoLessOne)
{
    const ConditionCase& k = GetParam();
    // Speed and contrast are both above 0xFF, to show which form keeps the high byte: the network
    // form sends speed as 0x1A5, the SCSI form as 0xA5, and contrast is 0x23 in both.
    const Condition c{.copies = 3,
                      .width = 1280,
                      .length = 600,
                      .feedGap = 36,
                      .speed = 0x1A5,
                      .contrast = 0x123,
                      .option = k.option,
                      .cutCount = 2,
                      .override1 = k.o1,
                      .override2 = k.o2,
                      .override3 = k.o3};
    const std::vector<std::uint8_t> n = networkCondition(c), s = scsiCondition(c);
    ASSERT_EQ(n.size(), 19u);
    // One byte less than the network form, because speed takes a single byte; the fields from
    // contrast on therefore lie one place earlier.
    ASSERT_EQ(s.size(), 18u);
    EXPECT_EQ(get16(&n[0]), 3);
    EXPECT_EQ(get16(&n[2]), 1280);
    EXPECT_EQ(get16(&n[4]), 600);
    EXPECT_EQ(get16(&n[6]), 36);
    EXPECT_EQ(get16(&n[8]), 0x1A5);
    EXPECT_EQ(n[10], 0x23);
    EXPECT_EQ(get16(&n[11]), k.option);
    EXPECT_EQ(get16(&n[13]), 2);
    // An override goes as its value less one, 11 as 10, but 0 stays 0 and does not wrap to 65535.
    EXPECT_EQ(get16(&n[15]), k.at15);
    // Option bit 0x2 puts the third override in place of the second, even when the third is 0:
    // with overrides 1, 5, 0 this field is 0 while the SCSI form still sends 4.
    EXPECT_EQ(get16(&n[17]), k.at17);
    EXPECT_EQ(s[8], 0xA5);  // one byte of speed
    EXPECT_EQ(s[9], 0x23);
    EXPECT_EQ(get16(&s[10]), k.option);
    EXPECT_EQ(get16(&s[14]), k.at15);
    EXPECT_EQ(get16(&s[16]), k.scsiAt16);  // never the third override
}

INSTANTIATE_TEST_SUITE_P(Overrides, Conditions,
                         ::testing::Values(ConditionCase{"none", 0, 0, 0, 0, 0, 0, 0},
                                           ConditionCase{"secondUsed", 0, 11, 21, 31, 10, 20, 20},
                                           ConditionCase{"thirdUsed", 0x2, 11, 21, 31, 10, 30, 20},
                                           ConditionCase{"thirdZero", 0x2, 1, 5, 0, 0, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace printengine::protocols::rzlan
