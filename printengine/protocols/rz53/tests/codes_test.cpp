/*
 * Checks the code tables from outside: letters to number, request to reply, and payload lengths.
 * The parameterised suites take one named case at a time, while the pairing test crosses 18
 * requests with 18 replies. Payloads are built as kHeader plus letters, which puts the letters at
 * offset 5 where the decoder reads them.
 */
#include "printengine/protocols/rz53/codes.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace printengine::protocols::rz53 {
namespace {

struct Letters {
    const char* name;
    const char* letters;
    int number;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of Letters.
void PrintTo(const Letters& l, std::ostream* os)
{
    *os << l.name;
}

class Decoding : public ::testing::TestWithParam<Letters> {};

TEST_P(Decoding, TheLettersGiveTheirNumber)
{
    // The trailing "000" stands for data after the letters and must not change the number.
    EXPECT_EQ(RzCodeNumber(std::string(kHeader) + GetParam().letters + "000"), GetParam().number);
}

// FEX has no row of its own and falls to F** with 10. I, M and P have no such general row, so IXS,
// MXS and PXS give -1.
INSTANTIATE_TEST_SUITE_P(
    Rz53, Decoding,
    ::testing::Values(
        Letters{"InstallStart", "INS", 0}, Letters{"InstallReply", "INR", 1}, Letters{"InstallData", "IDS", 2},
        Letters{"InstallDataReply", "IDR", 3}, Letters{"InstallEnd", "INE", 4}, Letters{"InstallEndReply", "IER", 5},
        Letters{"Address", "ADS", 6}, Letters{"AddressReply", "ADR", 7}, Letters{"Feed", "FES", 8},
        Letters{"FeedReply", "FER", 9}, Letters{"OtherF", "FEX", 10}, Letters{"Print", "PRS", 11},
        Letters{"PrintReply", "PRR", 12}, Letters{"Image", "DTI", 13}, Letters{"ImageReply", "DTR", 14},
        Letters{"Stop", "PSP", 15}, Letters{"StopReply", "PSR", 16}, Letters{"Report", "PRE", 17},
        Letters{"Status", "STS", 18}, Letters{"StatusReply", "STR", 19}, Letters{"Sensors", "GMS", 20},
        Letters{"SensorsReply", "GMR", 21}, Letters{"Buzzer", "BZS", 22}, Letters{"BuzzerReply", "BZR", 23},
        Letters{"Led", "LES", 24}, Letters{"LedReply", "LER", 25}, Letters{"Card", "CDS", 26},
        Letters{"CardReply", "CDR", 27}, Letters{"Distances", "LRS", 28}, Letters{"DistancesReply", "LRR", 29},
        Letters{"MotorStart", "MIS", 30}, Letters{"MotorStartReply", "MIR", 31}, Letters{"Motor", "MTS", 32},
        Letters{"MotorReply", "MTR", 33}, Letters{"MotorEnd", "MES", 34}, Letters{"MotorEndReply", "MER", 35},
        Letters{"TestPrint", "PTS", 36}, Letters{"TestPrintReply", "PTR", 37},
        // The RZ74's own requests: some fall into this printer's letters, others are unknown.
        Letters{"CutterIsACardRequest", "CPS", 26}, Letters{"AutoCutIsAnAddress", "ACS", 6},
        Letters{"BandsAreAnImageReply", "DSS", 14}, Letters{"HeadCheckUnknown", "HCS", -1},
        Letters{"RotarySwitchUnknown", "RTS", -1}, Letters{"UnknownI", "IXS", -1}, Letters{"UnknownM", "MXS", -1},
        Letters{"UnknownP", "PXS", -1}, Letters{"UnknownLetter", "XYZ", -1}),
    platform::testing::CaseName());

TEST(Rz53Codes, EveryRequestIsAnsweredByItsReplyAlone)
{
    // Kept by hand: a new Code must be added here to be covered.
    const Code all[] = {Code::INS, Code::IDS, Code::INE, Code::ADS, Code::FES, Code::PRS,
                        Code::DTI, Code::PSP, Code::STS, Code::GMS, Code::BZS, Code::LES,
                        Code::CDS, Code::LRS, Code::MIS, Code::MTS, Code::MES, Code::PTS};
    for (Code request : all) {
        const CodeRow& r = codeRow(request);
        SCOPED_TRACE(r.letters);
        EXPECT_EQ(RzCodeNumber(std::string(kHeader) + r.letters), static_cast<int>(request));
        // INS, number 0, may match INR, number 1, and none of the other 17 replies.
        for (Code other : all) {
            const std::string reply = std::string(kHeader) + codeRow(other).replyLetters;
            EXPECT_EQ(RzReplyMatches(std::string(kHeader) + r.letters, reply), other == request) << reply;
        }
    }
    // Letters can decode to 10, as FEX does, but no row of the request table has that number.
    EXPECT_EQ(codeRow(10), nullptr) << "no request has number 10";
    // Both sides decode to -1 here, and two equal numbers are no match.
    EXPECT_FALSE(RzReplyMatches(std::string(kHeader) + "HCS", std::string(kHeader) + "HCR"));
}

// Expected payload lengths of one request and its reply, in characters, with header and letters
// counted.
struct Lengths {
    const char* name;
    Code code;
    int request, reply;
};
void PrintTo(const Lengths& l, std::ostream* os)
{
    *os << l.name;
}

class PayloadLengths : public ::testing::TestWithParam<Lengths> {};

TEST_P(PayloadLengths, AsThePrinterCountsThem)
{
    const CodeRow& r = codeRow(GetParam().code);
    EXPECT_EQ(r.requestPayload, GetParam().request);
    EXPECT_EQ(r.replyPayload, GetParam().reply);
}

// INE, PSP, BZS, LES, MIS and MES are not listed; each has 8, the bare header and letters, and a
// reply of 9. DTI has 0 because its length depends on the image.
INSTANTIATE_TEST_SUITE_P(Rz53, PayloadLengths,
                         ::testing::Values(Lengths{"Install", Code::INS, 8, 11}, Lengths{"Data", Code::IDS, 524, 9},
                                           Lengths{"Address", Code::ADS, 59, 62}, Lengths{"Feed", Code::FES, 180, 15},
                                           Lengths{"Print", Code::PRS, 180, 15}, Lengths{"Image", Code::DTI, 0, 10},
                                           Lengths{"Status", Code::STS, 8, 46}, Lengths{"Sensors", Code::GMS, 18, 21},
                                           Lengths{"Card", Code::CDS, 9, 41}, Lengths{"Distances", Code::LRS, 22, 32},
                                           Lengths{"Motor", Code::MTS, 10, 9}, Lengths{"TestPrint", Code::PTS, 15, 15}),
                         platform::testing::CaseName());

}  // namespace
}  // namespace printengine::protocols::rz53
