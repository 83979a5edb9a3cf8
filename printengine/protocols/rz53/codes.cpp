/*
 * Turns the three code letters of a payload into a number and finds a request's row by that
 * number. kDecode goes from letters to number and kCodes from number to letters and payload
 * lengths, so the two must agree. A reply is paired with its request by number alone.
 */
#include "printengine/protocols/rz53/codes.h"

#include "printengine/protocols/rz74/frame.h"

namespace printengine::protocols::rz53 {
namespace {

// The decoding of the three code letters: no second-letter branches for
// A, C and D, no H or R codes, the test print at 36.
constexpr rz74::DecodeRow kDecode[] = {
    {'A', '*', 'S', 6},  {'A', '*', '*', 7},  {'B', '*', 'S', 22}, {'B', '*', '*', 23}, {'C', '*', 'S', 26},
    {'C', '*', '*', 27}, {'D', '*', 'I', 13}, {'D', '*', '*', 14}, {'F', '*', 'S', 8},  {'F', '*', 'R', 9},
    {'F', '*', '*', 10}, {'G', '*', 'S', 20}, {'G', '*', '*', 21}, {'I', 'D', 'S', 2},  {'I', 'D', '*', 3},
    {'I', 'E', '*', 5},  {'I', 'N', 'E', 4},  {'I', 'N', 'R', 1},  {'I', 'N', '*', 0},  {'L', 'E', 'S', 24},
    {'L', 'E', '*', 25}, {'L', '*', 'S', 28}, {'L', '*', '*', 29}, {'M', 'E', 'S', 34}, {'M', 'E', '*', 35},
    {'M', 'I', 'S', 30}, {'M', 'I', '*', 31}, {'M', 'T', 'S', 32}, {'M', 'T', '*', 33}, {'P', 'R', 'R', 12},
    {'P', 'R', 'E', 17}, {'P', 'R', '*', 11}, {'P', 'S', 'P', 15}, {'P', 'S', '*', 16}, {'P', 'T', 'S', 36},
    {'P', 'T', '*', 37}, {'S', '*', 'S', 18}, {'S', '*', '*', 19},
};

// Each row gives the request letters, the reply letters and the two payload lengths, header and
// letters included: PRS has 5 + 3 + 28 + 4 + 140 = 180.
constexpr CodeRow kCodes[] = {
    {Code::INS, "INS", "INR", 8, 11},  {Code::IDS, "IDS", "IDR", 524, 9},  {Code::INE, "INE", "IER", 8, 9},
    {Code::ADS, "ADS", "ADR", 59, 62}, {Code::FES, "FES", "FER", 180, 15}, {Code::PRS, "PRS", "PRR", 180, 15},
    {Code::DTI, "DTI", "DTR", 0, 10},  {Code::PSP, "PSP", "PSR", 8, 9},    {Code::STS, "STS", "STR", 8, 46},
    {Code::GMS, "GMS", "GMR", 18, 21}, {Code::BZS, "BZS", "BZR", 8, 9},    {Code::LES, "LES", "LER", 8, 9},
    {Code::CDS, "CDS", "CDR", 9, 41},  {Code::LRS, "LRS", "LRR", 22, 32},  {Code::MIS, "MIS", "MIR", 8, 9},
    {Code::MTS, "MTS", "MTR", 10, 9},  {Code::MES, "MES", "MER", 8, 9},    {Code::PTS, "PTS", "PTR", 15, 15},
};

}  // namespace

const CodeRow* codeRow(int number)
{
    return rz74::findCodeRow<Code>(kCodes, number);
}

// The lookup gives null for a Code without a row, so each enumerator needs one in kCodes.
const CodeRow& codeRow(Code code)
{
    return *codeRow(static_cast<int>(code));
}

int RzCodeNumber(std::string_view payload)
{
    return rz74::decodeLetters(kDecode, payload);
}

bool RzReplyMatches(std::string_view requestPayload, std::string_view replyPayload)
{
    const int request = RzCodeNumber(requestPayload);
    // An unknown request decodes to -1, and -1 + 1 is 0, the number of INS; without the first test
    // INS would pass as its reply.
    return request >= 0 && RzCodeNumber(replyPayload) == request + 1;
}

}  // namespace printengine::protocols::rz53
