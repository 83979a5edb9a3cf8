// Frames, code numbers and the reply check, against frames written out by
// hand from the protocol's description.
#include "printengine/protocols/rz74/frame.h"
#include "printengine/protocols/rz74/status.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace printengine::protocols::rz74 {
namespace {

// One row of the decoding table: a case name, the three code letters and the number expected for
// them, -1 where they stand for nothing.
struct Letters {
    const char* name;
    const char* letters;
    int number;
};
WMS_CASE_PRINTS_NAME(Letters)

class CodeNumbers : public ::testing::TestWithParam<Letters> {};

TEST_P(CodeNumbers, DecodeByTheLetterRules)
{
    const std::string payload = std::string("74200") + GetParam().letters;
    EXPECT_EQ(RzCodeNumber(payload), GetParam().number);
}

// FEX at 10 and PRE at 17 are extra replies, which is why Print starts at the odd 11 and Status at
// the even 18. STR and SXR both give 19, so a status reply's second letter may differ, while IXS,
// PXS and UXS give -1.
INSTANTIATE_TEST_SUITE_P(
    Rz74, CodeNumbers,
    ::testing::Values(
        Letters{"InstallStart", "INS", 0}, Letters{"InstallReply", "INR", 1}, Letters{"InstallData", "IDS", 2},
        Letters{"InstallDataReply", "IDR", 3}, Letters{"InstallEnd", "INE", 4}, Letters{"InstallEndReply", "IER", 5},
        Letters{"Address", "ADS", 6}, Letters{"AddressReply", "ADR", 7}, Letters{"Feed", "FES", 8},
        Letters{"FeedReply", "FER", 9}, Letters{"FeedOther", "FEX", 10}, Letters{"Print", "PRS", 11},
        Letters{"PrintReply", "PRR", 12}, Letters{"PrintOther", "PRE", 17}, Letters{"ImageRows", "DTI", 13},
        Letters{"ImageRowsReply", "DTR", 14}, Letters{"Stop", "PSP", 15}, Letters{"StopReply", "PSR", 16},
        Letters{"Status", "STS", 18}, Letters{"StatusReply", "STR", 19}, Letters{"StatusReplyAnySecond", "SXR", 19},
        Letters{"Sensor", "GMS", 20}, Letters{"SensorReply", "GMR", 21}, Letters{"Buzzer", "BZS", 22},
        Letters{"BuzzerReply", "BZR", 23}, Letters{"Led", "LES", 24}, Letters{"LedReply", "LER", 25},
        Letters{"Card", "CDS", 26}, Letters{"CardReply", "CDR", 27}, Letters{"Distances", "LRS", 28},
        Letters{"DistancesReply", "LRR", 29}, Letters{"MotorStart", "MIS", 30}, Letters{"MotorStartReply", "MIR", 31},
        Letters{"Motor", "MTS", 32}, Letters{"MotorReply", "MTR", 33}, Letters{"MotorEnd", "MES", 34},
        Letters{"MotorEndReply", "MER", 35}, Letters{"Cutter", "CPS", 36}, Letters{"CutterReply", "CPR", 37},
        Letters{"TestPrint", "PTS", 38}, Letters{"TestPrintReply", "PTR", 39}, Letters{"HeadCheck", "HCS", 40},
        Letters{"HeadCheckReply", "HCR", 41}, Letters{"Ribbon", "RBS", 42}, Letters{"RibbonReply", "RBR", 43},
        Letters{"HeadLift", "HLS", 44}, Letters{"HeadLiftReply", "HLR", 45}, Letters{"AutoCut", "ACS", 46},
        Letters{"AutoCutReply", "ACR", 47}, Letters{"Serial", "CMS", 48}, Letters{"SerialReply", "CMR", 49},
        Letters{"Rotary", "RTS", 50}, Letters{"RotaryReply", "RTR", 51}, Letters{"BandStart", "DSS", 52},
        Letters{"BandStartReply", "DSR", 53}, Letters{"BandImage", "DBI", 54}, Letters{"BandImageReply", "DBR", 55},
        Letters{"UsbSerial", "USS", 56}, Letters{"UsbSerialReply", "USR", 57}, Letters{"UnknownFirst", "XYZ", -1},
        Letters{"InstallUnknownSecond", "IXS", -1}, Letters{"MotorUnknownSecond", "MAS", -1},
        Letters{"PrintUnknownSecond", "PXS", -1}, Letters{"UsbUnknownSecond", "UXS", -1}),
    platform::testing::CaseName());

TEST(CodeTable, EveryRequestDecodesToItsNumberAndItsReplyToTheNext)
{
    for (int n = 0; n < 60; ++n) {
        const CodeRow* r = codeRow(n);
        // Numbers without a row are skipped, so the bound of 60 only has to lie above the highest
        // number in the table above, 57.
        if (!r) continue;
        SCOPED_TRACE(r->letters);
        const std::string req = std::string("74200") + r->letters, rep = std::string("74200") + r->replyLetters;
        EXPECT_EQ(RzCodeNumber(req), n);
        EXPECT_TRUE(RzReplyMatches(req, rep));
        EXPECT_FALSE(RzReplyMatches(rep, req));
    }
}

TEST(ReplyCheck, InrDoesNotAnswerInstallEndButIerDoes)
{
    // INE is 4 and its reply 5, while INR is 1, the reply to INS; sharing the letters IN is not
    // enough. Letters that no request has match nothing, not even themselves.
    EXPECT_FALSE(RzReplyMatches("74200INE", "74200INR"));
    EXPECT_TRUE(RzReplyMatches("74200INE", "74200IER"));
    EXPECT_FALSE(RzReplyMatches("74200XXX", "74200XXX"));
}

TEST(Framing, LengthDigitsAndEtxAroundThePayload)
{
    // The payload is 5 header and 3 code characters, so the length reads 0008; two characters of
    // data make it 0010 below. The literal is split after the STX because a hex escape would run
    // on through the hex digits that follow.
    EXPECT_EQ(request("74200", Code::STS, ""), std::string("\x02"
                                                           "000874200STS\x03"));
    EXPECT_EQ(request("7F200", Code::CPS, "1+"), std::string("\x02"
                                                             "00107F200CPS1+\x03"));
}

TEST(Framing, PayloadOf1390FramesTo1396AndLongerIsNotFramed)
{
    // RzFrame works in the caller's buffer, which needs 6 bytes beyond the payload for STX, four
    // length digits and ETX.
    std::string buffer(1400, 'x');
    EXPECT_EQ(RzFrame(buffer.data(), 1390), 1396);
    EXPECT_EQ(buffer.substr(0, 5),
              "\x02"
              "1390");
    EXPECT_EQ(buffer[1395], kEtx);
    // Two kinds of refusal: 0 for a payload that is too long, -1 for an empty one.
    EXPECT_EQ(RzFrame(buffer.data(), 1391), 0);
    EXPECT_EQ(RzFrame(buffer.data(), 0), -1);
    EXPECT_TRUE(frame(std::string(1391, 'x')).empty());
    EXPECT_EQ(frame(std::string(1390, 'x')).size(), 1396u);
}

TEST(Framing, StreamsGiveWholeFramesAndSkipStrayBytes)
{
    const std::string a = request("74200", Code::STS, ""), b = request("74200", Code::PSP, "");
    // Two bytes without STX, an STX not followed by four digits, a whole frame, and the first 6 of
    // b's 14 bytes.
    const std::string stream =
        "zz\x02"
        "12x" +
        a + b.substr(0, 6);
    Cut first = cutFrame(stream);
    ASSERT_TRUE(first.frame.has_value());
    EXPECT_EQ(*first.frame, a);
    // taken covers the stray bytes and the frame, so the next cut starts after them. For the
    // partial frame it is 0: the caller keeps those bytes until more arrive.
    Cut rest = cutFrame(std::string_view(stream).substr(first.taken));
    EXPECT_FALSE(rest.frame.has_value()) << "a partial frame waits for more";
    EXPECT_EQ(rest.taken, 0u);
    // A wrong ETX makes the STX stray.
    std::string bad = a;
    bad.back() = 'x';
    EXPECT_FALSE(cutFrame(bad).frame.has_value());
}

TEST(Fields, DigitsWithBlanksAndSigns)
{
    EXPECT_EQ(field("xx 12", 2, 3), 12);
    EXPECT_EQ(field("-05", 0, 3), -5);
    // -1 stands both for text that is not a number and for a field past the end.
    EXPECT_EQ(field("1a2", 0, 3), -1);
    EXPECT_EQ(field("12", 0, 3), -1) << "past the end";
    EXPECT_EQ(digits(-5, 3), "-05");
    EXPECT_EQ(digits(7, 4), "0007");
}

// A status reply written out field by field.
std::string statusReply()
{
    std::string f =
        "\x02"
        "0047"
        "74200STR";
    f += "095"
         "101"
         "202"
         "000";  // 13-24: controller 0.95, boot 1.01, program 2.02, unused
    f += "012"
         "034"
         "056"
         "078";  // 25-36: gap, mark, peel, ribbon
    f += "3"
         "1"
         "0";  // 37 rank, 38 head open, 39 cover closed
    f += "0253"
         "1041";  // 40-47: +25.3, -4.1
    f += "yx"
         "2"
         "0";  // 48-49 unused, 50 stop position, 51 no failure
    f += '\x03';
    return f;
}

TEST(Status, TheReplyFieldsAtTheirOffsets)
{
    const std::string f = statusReply();
    // 47 is the 8 characters of header and code plus 39 bytes of fields; the other 6 are STX, the
    // length digits and ETX.
    ASSERT_EQ(f.size(), 47u + 6);
    const StatusBlock s = RzParseStatus(f);
    EXPECT_TRUE(s.valid);
    EXPECT_EQ(s.controller, 95);
    EXPECT_EQ(s.program, 202);
    EXPECT_EQ(s.gap, 12);
    EXPECT_EQ(s.mark, 34);
    EXPECT_EQ(s.peel, 56);
    EXPECT_EQ(s.ribbon, 78);
    EXPECT_EQ(s.rank, 3);
    EXPECT_TRUE(s.headOpen);
    EXPECT_FALSE(s.coverOpen);
    EXPECT_EQ(s.headTemp, 253);
    EXPECT_EQ(s.ambientTemp, -41);
    EXPECT_EQ(s.stopPosition, 2);
    EXPECT_FALSE(s.failed);
}

// Header and fields take 21 bytes; zeros then fill up to the ETX, 6 of them in mode 0 and none in
// mode 1. The length digits leave out the 6 framing bytes and so read 0022 or 0016.
std::string report(int code, int remaining, int mode)
{
    std::string r = "\x02" + digits(static_cast<long>(reportLength(mode)) - 6, 4) + "74200PRE";
    r += "0" + digits(code, 3) + digits(remaining, 4);
    r.resize(reportLength(mode) - 1, '0');
    return r + '\x03';
}

TEST(Reports, TheLaterCompleteReportCountsAndATruncatedOneDoesNotHideIt)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        const std::string two = report(0, 5, mode) + report(0, 4, mode);
        ASSERT_TRUE(lastReport(two, mode));
        EXPECT_EQ(lastReport(two, mode)->remaining, 4);
        // The 10 bytes hold an STX but end before the place of the ETX, so the scan stops there
        // and the first report still counts.
        const std::string cut = report(12, 3, mode) + report(0, 2, mode).substr(0, 10);
        ASSERT_TRUE(lastReport(cut, mode));
        EXPECT_EQ(lastReport(cut, mode)->code, 12);
        EXPECT_EQ(lastReport(cut, mode)->remaining, 3);
        EXPECT_FALSE(lastReport(report(0, 1, mode).substr(0, 12), mode));
    }
    // The mode-1 report has 22 bytes, while mode 0 looks for the ETX at index 27.
    EXPECT_FALSE(lastReport(report(0, 1, 1), 0)) << "a mode-1 report is too short for mode 0";
}

}  // namespace
}  // namespace printengine::protocols::rz74
