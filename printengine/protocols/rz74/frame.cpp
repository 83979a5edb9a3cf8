/*
 * Builds and takes apart the printers' command frames and the fixed-width decimal fields inside
 * them. Outgoing text goes through request to frame, which places the payload and has RzFrame
 * write the bytes around it. Incoming bytes go through cutFrame, which yields one frame at a time;
 * payloadOf and RzCodeNumber then tell what it is, and RzReplyMatches pairs it with a request.
 * Nothing here keeps state, so a caller of cutFrame holds the unread bytes itself.
 */
#include "printengine/protocols/rz74/frame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace printengine::protocols::rz74 {
namespace {

// The decoding of the three code letters. Requests end in S (or I, P, E
// where their names do); replies are the letters a printer answers with.
constexpr DecodeRow kDecode[] = {
    {'A', 'C', 'S', 46}, {'A', 'C', '*', 47}, {'A', '*', 'S', 6},  {'A', '*', '*', 7},  {'B', '*', 'S', 22},
    {'B', '*', '*', 23}, {'C', 'P', 'S', 36}, {'C', 'P', '*', 37}, {'C', 'M', 'S', 48}, {'C', 'M', '*', 49},
    {'C', '*', 'S', 26}, {'C', '*', '*', 27}, {'D', 'T', 'I', 13}, {'D', '*', 'I', 54}, {'D', '*', 'S', 52},
    {'D', 'T', '*', 14}, {'D', 'S', '*', 53}, {'D', '*', '*', 55}, {'F', '*', 'S', 8},  {'F', '*', 'R', 9},
    {'F', '*', '*', 10}, {'G', '*', 'S', 20}, {'G', '*', '*', 21}, {'H', 'C', 'S', 40}, {'H', 'C', '*', 41},
    {'H', '*', 'S', 44}, {'H', '*', '*', 45}, {'I', 'D', 'S', 2},  {'I', 'D', '*', 3},  {'I', 'E', '*', 5},
    {'I', 'N', 'E', 4},  {'I', 'N', 'R', 1},  {'I', 'N', '*', 0},  {'L', 'E', 'S', 24}, {'L', 'E', '*', 25},
    {'L', '*', 'S', 28}, {'L', '*', '*', 29}, {'M', 'E', 'S', 34}, {'M', 'E', '*', 35}, {'M', 'I', 'S', 30},
    {'M', 'I', '*', 31}, {'M', 'T', 'S', 32}, {'M', 'T', '*', 33}, {'P', 'R', 'R', 12}, {'P', 'R', 'E', 17},
    {'P', 'R', '*', 11}, {'P', 'S', 'P', 15}, {'P', 'S', '*', 16}, {'P', 'T', 'S', 38}, {'P', 'T', '*', 39},
    {'R', 'T', 'S', 50}, {'R', 'T', '*', 51}, {'R', '*', 'S', 42}, {'R', '*', '*', 43}, {'S', '*', 'S', 18},
    {'S', '*', '*', 19}, {'U', 'S', 'S', 56}, {'U', 'S', '*', 57},
};

// Holds requests only, so looking up a reply's number gives null.
constexpr CodeRow kCodes[] = {
    {Code::INS, "INS", "INR", 8, 11},  {Code::IDS, "IDS", "IDR", 524, 9},  {Code::INE, "INE", "IER", 8, 9},
    {Code::ADS, "ADS", "ADR", 59, 62}, {Code::FES, "FES", "FER", -1, 15},  {Code::PRS, "PRS", "PRR", -1, 15},
    {Code::DTI, "DTI", "DTR", 0, 10},  {Code::PSP, "PSP", "PSR", 8, 9},    {Code::STS, "STS", "STR", 8, 47},
    {Code::GMS, "GMS", "GMR", 18, 21}, {Code::BZS, "BZS", "BZR", 8, 9},    {Code::LES, "LES", "LER", 8, 9},
    {Code::CDS, "CDS", "CDR", 9, 41},  {Code::LRS, "LRS", "LRR", 22, 32},  {Code::MIS, "MIS", "MIR", 8, 9},
    {Code::MTS, "MTS", "MTR", 10, 9},  {Code::MES, "MES", "MER", 8, 9},    {Code::CPS, "CPS", "CPR", 10, 35},
    {Code::PTS, "PTS", "PTR", 15, 15}, {Code::HCS, "HCS", "HCR", 20, 217}, {Code::RBS, "RBS", "RBR", 8, 21},
    {Code::HLS, "HLS", "HLR", 8, 9},   {Code::ACS, "ACS", "ACR", 8, 9},    {Code::CMS, "CMS", "CMR", 8, 10},
    {Code::RTS, "RTS", "RTR", 8, 10},  {Code::DSS, "DSS", "DSR", 26, 15},  {Code::DBI, "DBI", "DBR", 0, 10},
    {Code::USS, "USS", "USR", 12, 12},
};

}  // namespace

const CodeRow* codeRow(int number)
{
    return findCodeRow<Code>(kCodes, number);
}

// The result is a view into the caller's bytes and runs to their end, so a whole frame's ETX is
// still its last character.
std::string_view payloadOf(std::string_view frame)
{
    if (frame.empty() || frame[0] != kStx) return frame;
    return frame.size() > kHeaderAt ? frame.substr(kHeaderAt) : std::string_view();
}

// Row order decides: PRR must meet its own row (12) before the wildcard row P, R, * (11), which
// takes PRS. A specific row placed after a wildcard that covers it would never be reached.
int decodeLetters(std::span<const DecodeRow> table, std::string_view payload)
{
    constexpr std::size_t at = kCodeAt - kHeaderAt;
    if (payload.size() < at + 3) return -1;
    const char c1 = payload[at], c2 = payload[at + 1], c3 = payload[at + 2];
    for (const DecodeRow& r : table)
        if (r.c1 == c1 && (r.c2 == '*' || r.c2 == c2) && (r.c3 == '*' || r.c3 == c3)) return r.number;
    return -1;
}

int RzCodeNumber(std::string_view payload)
{
    return decodeLetters(kDecode, payload);
}

int RzReplyNumber(int requestNumber)
{
    return requestNumber + 1;
}

bool RzReplyMatches(std::string_view requestPayload, std::string_view replyPayload)
{
    const int request = RzCodeNumber(requestPayload);
    // The check on request is needed because an undecodable one is -1, and -1 + 1 is 0, the number
    // INS decodes to; without it any INS payload would pass as the reply.
    return request >= 0 && RzCodeNumber(replyPayload) == RzReplyNumber(request);
}

int RzFrame(char* buffer, int n)
{
    if (n < 1) return -1;
    if (n > kMaxPayload) return 0;
    // snprintf also writes a terminating null, which would overwrite the first payload byte if it
    // printed straight into the buffer.
    char length[8];
    std::snprintf(length, sizeof length, "%04d", n);
    buffer[0] = kStx;
    std::memcpy(buffer + 1, length, 4);
    // For n = 16 the ETX lands at index 21 and the frame is 22 bytes long.
    buffer[kHeaderAt + static_cast<std::size_t>(n)] = kEtx;
    return n + 6;
}

std::string frame(std::string_view payload)
{
    const int n = static_cast<int>(payload.size());
    if (n < 1 || n > kMaxPayload) return {};
    std::string out(payload.size() + 6, '\0');
    std::memcpy(out.data() + kHeaderAt, payload.data(), payload.size());
    RzFrame(out.data(), n);
    return out;
}

std::string request(std::string_view header, std::string_view letters, std::string_view fields)
{
    std::string payload;
    payload.reserve(header.size() + letters.size() + fields.size());
    payload.append(header).append(letters).append(fields);
    return frame(payload);
}

// Every Code passed here needs a row in kCodes, as the lookup result is dereferenced directly.
std::string request(std::string_view header, Code code, std::string_view fields)
{
    return request(header, codeRow(static_cast<int>(code))->letters, fields);
}

// The caller drops the taken bytes and calls again once more have arrived. An incomplete frame is
// left in place from its STX on, while a stream without an STX is taken whole.
Cut cutFrame(std::string_view stream)
{
    std::size_t at = 0;
    for (;;) {
        at = stream.find(kStx, at);
        if (at == std::string_view::npos) return {std::nullopt, stream.size()};
        if (stream.size() - at < 5) return {std::nullopt, at};
        const long n = field(stream, at + 1, 4);
        // field alone is too lenient for a length: it would read "+012" or a blank-padded "  12"
        // as 12.
        const bool digitsOnly = std::all_of(stream.begin() + long(at) + 1, stream.begin() + long(at) + 5,
                                            [](char c) { return c >= '0' && c <= '9'; });
        if (!digitsOnly || n < 1 || n > kMaxPayload) {
            ++at;  // a stray STX
            continue;
        }
        const std::size_t end = at + 5 + static_cast<std::size_t>(n);
        // end is the index of the ETX, so a stream of exactly end bytes still lacks it.
        if (stream.size() <= end) return {std::nullopt, at};
        // The search resumes one byte after this STX, not after the supposed frame, so a real
        // frame that begins inside the span is still found.
        if (stream[end] != kEtx) {
            ++at;
            continue;
        }
        return {std::string(stream.substr(at, end + 1 - at)), end + 1};
    }
}

// Blanks are skipped wherever they stand, and a sign counts only before the first digit: "  12"
// gives 12, "-012" gives -12, "1-2" gives -1. A field reaching past the end of the frame gives -1
// without being read.
long field(std::string_view frame, std::size_t at, std::size_t width)
{
    if (at + width > frame.size()) return -1;
    long value = 0;
    bool any = false, negative = false;
    for (std::size_t i = at; i < at + width; ++i) {
        const char c = frame[i];
        if (c == ' ') continue;
        if (!any && (c == '-' || c == '+')) {
            negative = c == '-';
            continue;
        }
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        any = true;
    }
    // A field of blanks, or a sign alone, is not a number rather than zero.
    if (!any) return -1;
    return negative ? -value : value;
}

// The sign uses up one place, so -5 at width 3 is "-05". The width is a minimum: 12345 at width 4
// comes out as five characters and would shift the fields after it, so callers must keep values in
// range.
std::string digits(long value, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*ld", width, value);
    return text;
}

}  // namespace printengine::protocols::rz74
