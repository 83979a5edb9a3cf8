// Frames whole, split, merged, cut and garbled, as TCP may deliver them.
#include "terminalserver/framing.h"
#include "terminalserver/request.h"

#include <gtest/gtest.h>

namespace terminalserver {
namespace {

std::string frame(std::string_view terminal, std::string_view code, std::string_view fields = "")
{
    // Room for four digits and the terminating zero. L counts the four bytes of the code plus the
    // fields, so 26 bytes of fields give 0030; an L above 9999 would be cut to its first four
    // digits.
    char l[5];
    std::snprintf(l, sizeof l, "%04zu", fields.size() + 4);
    return std::string("\x02") + std::string(terminal) + "h" + l + std::string(code) + std::string(fields) + "\x03";
}

const std::string kA = frame("03", "0091");
const std::string kB = frame("04", "0026", std::string(26, ' '));
// 0030 with ETX at byte 38: the frame check's own example.
const std::string k30 = frame("03", "0011", std::string(26, '1'));

// An L below four with its ETX where that L puts it: a frame, whose code
// the dispatcher does not know.
const std::string kShort = std::string("\x02") + "03h0003009\x03";
// Blanks where L stands read as zero, so the ETX is looked for right after them, at byte 8: a
// frame of nine bytes without a code. STX is a literal of its own because a hex escape would take
// the digits after it as well.
const std::string kEmpty = std::string("\x02") + "03h    \x03";

// What happened, in order: F<terminal> for a frame, N100/N101 for a refusal.
std::string events(const std::vector<FrameEvent>& ev)
{
    std::string s;
    for (const FrameEvent& e : ev) {
        if (!s.empty()) s += ' ';
        s += e.kind == FrameEvent::Kind::Frame ? "F" + e.bytes.substr(1, 2) : "N" + std::to_string(int(e.nak));
    }
    return s;
}

// One case: each string of reads goes to the reassembler in a feed of its own, and expected is the
// line events() makes of everything that came out.
struct FrameCase {
    const char* name;
    std::vector<std::string> reads;
    bool expire;  // the partial frame's time ran out after the last read
    std::string expected;
};

class Framing : public testing::TestWithParam<FrameCase> {};

TEST_P(Framing, AnswersEachFrameOnce)
{
    // One reassembler takes all the reads of a case, so the start of a frame left by one read is
    // completed by the next.
    FrameReassembler r;
    std::vector<FrameEvent> ev;
    for (const std::string& read : GetParam().reads) r.feed(read, ev);
    // As the server's timer does: each expiry refuses one unfinished frame.
    for (int round = 0; GetParam().expire && r.pending() && round < 10; ++round) r.expire(ev);
    EXPECT_EQ(events(ev), GetParam().expected);
    // A frame passes as it was sent, byte for byte.
    std::string stream;
    for (const std::string& read : GetParam().reads) stream += read;
    for (const FrameEvent& e : ev) {
        if (e.kind == FrameEvent::Kind::Frame) {
            EXPECT_NE(stream.find(e.bytes), std::string::npos);
            // As long as its own L says.
            EXPECT_EQ(std::size_t(LeadingNumber(e.bytes.substr(4, 4))) + 9, e.bytes.size());
        }
    }
    // The expiry loop gives up after ten rounds, so a reassembler that never let go of its bytes
    // fails here instead of hanging the test.
    EXPECT_FALSE(r.pending() && GetParam().expire);
}

// Overwrites bytes in place and keeps the frame's length, so a changed L disagrees with where the
// ETX really is. The frame comes by value, which leaves the shared constants as they are.
std::string with(std::string f, std::size_t at, std::string_view bytes)
{
    f.replace(at, bytes.size(), bytes);
    return f;
}

std::vector<std::string> byteByByte(const std::string& s)
{
    std::vector<std::string> v;
    for (char c : s) v.push_back(std::string(1, c));
    return v;
}

// Whether a bad frame is refused at once or waits depends on its L. Nine bytes of kA followed by
// kB put an 'h' at byte 12, where L 0004 wants the ETX: refused at once, and kB is still found. L
// 0100 asks for 109 bytes where only 52 came, so nothing is answered until the expiry refuses the
// first frame and frees kB.
INSTANTIATE_TEST_SUITE_P(
    Cases, Framing,
    testing::Values(FrameCase{"Whole", {k30}, false, "F03"},
                    FrameCase{"EtxReplaced", {with(k30, 38, "X")}, false, "N101"},
                    FrameCase{"SplitAnsweredOnce", {k30.substr(0, 20), k30.substr(20)}, false, "F03"},
                    FrameCase{"ByteByByte", byteByByte(kB), false, "F04"},
                    FrameCase{"TwoInOneRead", {kA + kB}, false, "F03 F04"},
                    FrameCase{"SecondSplitAcrossReads", {kA + kB.substr(0, 5), kB.substr(5)}, false, "F03 F04"},
                    FrameCase{"GarbageBefore", {"xyz" + kA}, false, "N100 F03"},
                    FrameCase{"GarbageBetween", {kA + "\r\n" + kB}, false, "F03 N100 F04"},
                    FrameCase{"LengthNegative", {with(kA, 4, "-005") + kB}, false, "N101 F04"},
                    FrameCase{"LengthWithLetter", {with(kA, 4, "12a4") + kB}, false, "N101 F04"},
                    FrameCase{"LengthTooLarge", {with(kA, 4, "2039") + kB}, false, "N101 F04"},
                    FrameCase{"LengthBelowFourWithoutEtxThere", {with(kA, 4, "0003") + kB}, false, "N101 F04"},
                    // L is read from its leading digits, as every number
                    // of the terminals is.
                    FrameCase{"LengthWithBlank", {with(kA, 4, " 004") + kB}, false, "F03 F04"},
                    FrameCase{"LengthWithPlus", {with(kA, 4, "+004") + kB}, false, "F03 F04"},
                    FrameCase{"LengthDigitThenBlanks", {with(kA, 4, "4   ") + kB}, false, "F03 F04"},
                    FrameCase{"LengthBelowFourWithEtxThere", {kShort + kB}, false, "F03 F04"},
                    FrameCase{"LengthWithoutDigitIsZero", {kEmpty + kB}, false, "F03 F04"},
                    FrameCase{"CutThenTimeOut", {kA.substr(0, 9)}, true, "N101"},
                    FrameCase{"CutFrameThenNext", {kA.substr(0, 9) + kB}, false, "N101 F04"},
                    FrameCase{"WrongLengthWaitsThenFreesTheNext", {with(kA, 4, "0100") + kB}, true, "N101 F04"},
                    FrameCase{"CutFrameThenAnotherLeftWaiting", {kA.substr(0, 9) + kB.substr(0, 9)}, true, "N101 N101"},
                    FrameCase{"PartialHeadWaits", {kA.substr(0, 5)}, false, ""},
                    FrameCase{"TerminalNotConfiguredStillAFrame", {frame("99", "0091")}, false, "F99"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NakReply, IsTheThirtyNineByteErrorLayout)
{
    EXPECT_EQ(NakReply(NakCode::NoEtx, 'h'), std::string("\x02") +
                                                 "00h"
                                                 "0030"
                                                 "1099"
                                                 "00"
                                                 "00000"
                                                 "101" +
                                                 std::string(16, ' ') + "\x03");
    std::vector<FrameEvent> ev;
    FrameReassembler r;
    // No STX among these bytes, so they are refused at once, without an expiry.
    r.feed("ab", ev);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].bytes.size(), 39u);
    EXPECT_EQ(ev[0].bytes[3], '\0');  // fewer than four bytes arrived
    // The refusal code follows STX, the seven bytes of head, the four of 1099, two zeros and five
    // more, which puts it at byte 19.
    EXPECT_EQ(ev[0].bytes.substr(19, 3), "100");
}

TEST(RequestFrame, FieldsPastTheEndReadAsZeroBytes)
{
    RequestFrame f(kA);
    EXPECT_EQ(f.terminal(), 3);
    EXPECT_TRUE(f.configured());
    EXPECT_EQ(f.code(), "0091");
    // kA ends at byte 12 with its ETX, so the fourth byte asked for lies past the end. The length
    // is given because the expected text holds a zero byte.
    EXPECT_EQ(f.raw(10, 4), std::string("91\x03\0", 4));
    EXPECT_EQ(f.text(12, 16), "\x03");
    EXPECT_EQ(f.number(100, 6), 0);
}

TEST(RequestFrame, NumbersAndQuantitiesAsTheTerminalsWriteThem)
{
    RequestFrame f(std::string("\x02") +
                   "11h0020"
                   "0011"
                   " -12x"
                   "001235"
                   "\x95\x94  "
                   "\x03");
    EXPECT_EQ(f.terminal(), 11);
    EXPECT_FALSE(f.configured());
    // The leading blank is skipped, the sign counts, and reading stops at the x.
    EXPECT_EQ(f.number(12, 5), -12);
    // The last argument is the number of decimals: the same six digits are 12.35 with two and 1235
    // with none.
    EXPECT_EQ(f.quantity(17, 6, 2), *Quantity::parse("12.35"));
    EXPECT_EQ(f.quantity(17, 6, 0), Quantity::whole(1235));
    // Two bytes of Shift-JIS become one character, and the blanks that fill the field are dropped.
    EXPECT_EQ(f.text(23, 4), "部");
}

}  // namespace
}  // namespace terminalserver
