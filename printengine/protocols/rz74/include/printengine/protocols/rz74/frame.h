// The RZ74 printers' command frames: STX, the payload length as four
// digits, the payload (model header, three code letters, fixed-width
// fields), ETX. Offsets below are frame offsets, as the printer's
// documentation counts them: the header at 5, the code at 10, fields from
// 13. Pure functions, so that the plug-in and the tests' printer share them.
#pragma once

#include "printengine/protocols/rz74/shared_codes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace printengine::protocols::rz74 {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;
inline constexpr int kMaxPayload = 1390;
inline constexpr std::size_t kHeaderAt = 5, kCodeAt = 10, kFieldsAt = 13;

// The requests by their code numbers: the family's shared ones, then the
// RZ74 models' own.
enum class Code : int {
    RZ_SHARED_REQUEST_CODES,
    CPS = 36,
    PTS = 38,
    HCS = 40,
    RBS = 42,
    HLS = 44,
    ACS = 46,
    CMS = 48,
    RTS = 50,
    DSS = 52,
    DBI = 54,
    USS = 56,
};

// A row of a printer's request table, over that printer's code numbers:
// the request's letters, its reply's letters and both payload lengths
// (characters from the header on).
template <typename CodeT>
struct CodeRowOf {
    CodeT code;
    const char* letters;
    const char* replyLetters;
    int requestPayload;  // 0: 12 + data (image blocks), -1: the model's print-parameter body + 8
    int replyPayload;
};
// The row of a request number; null for a number that is no request.
template <typename CodeT>
const CodeRowOf<CodeT>* findCodeRow(std::span<const CodeRowOf<CodeT>> table, int number)
{
    for (const CodeRowOf<CodeT>& r : table)
        if (static_cast<int>(r.code) == number) return &r;
    return nullptr;
}

using CodeRow = CodeRowOf<Code>;
// The row of a request; null for a number that is no request.
const CodeRow* codeRow(int number);

// A row of a printer's code-letter decoding: the first row that matches
// wins; '*' is any letter.
struct DecodeRow {
    char c1, c2, c3;
    int number;
};
// The number of the three code letters at payload offset 5 by the table;
// -1 when no row matches.
int decodeLetters(std::span<const DecodeRow> table, std::string_view payload);

// Payload (from offset 5) of a frame, or of a bare payload when it does
// not start with STX.
std::string_view payloadOf(std::string_view frame);
// The number three code letters decode to, -1 for none; the letters sit at
// payload offset 5.
int RzCodeNumber(std::string_view payload);
int RzReplyNumber(int requestNumber);
// True when the reply's number is the request's number plus one.
bool RzReplyMatches(std::string_view requestPayload, std::string_view replyPayload);

// Writes STX, the length digits and ETX around n payload bytes already at
// buffer + 5 (room for n + 6 bytes): n + 6, 0 when n > 1390, -1 when n < 1.
int RzFrame(char* buffer, int n);
// The whole frame of a payload; empty when the payload cannot be framed.
std::string frame(std::string_view payload);
// header + letters + fields, framed.
std::string request(std::string_view header, std::string_view letters, std::string_view fields);
std::string request(std::string_view header, Code code, std::string_view fields);

// One frame cut from the front of a byte stream: the frame, and how many
// bytes were taken (bytes before an STX are skipped). Nothing while the
// stream holds no complete frame; a length that is not four digits or
// above 1390 makes the STX a stray byte.
struct Cut {
    std::optional<std::string> frame;
    std::size_t taken = 0;
};
Cut cutFrame(std::string_view stream);

// A fixed-width decimal field of a frame; -1 when it is not a number
// (blanks are skipped, as the printer pads some fields).
long field(std::string_view frame, std::size_t at, std::size_t width);
// A number as a fixed-width field, zero-padded ("%0*d"); a negative value
// keeps its sign in the first place.
std::string digits(long value, int width);

}  // namespace printengine::protocols::rz74
