// The RZ53RSE V2 printer's requests: the same frames as the RZ74 family
// (STX, length digits, payload, ETX; see rz74/frame.h) under the model
// header "53200", with a smaller command set and its own code numbers.
#pragma once

#include "printengine/protocols/rz74/frame.h"
#include "printengine/protocols/rz74/shared_codes.h"

#include <string_view>

namespace printengine::protocols::rz53 {

inline constexpr std::string_view kHeader = "53200";

// The requests by their code numbers: the family's shared ones, then this
// printer's test print (36, where the RZ74 models have the cutter request).
enum class Code : int {
    RZ_SHARED_REQUEST_CODES,
    PTS = 36,
};
inline constexpr int kReportNumber = 17;  // PRE, the finish report

// The family's request row over this printer's numbers; a request
// payload of 0 is 12 + the image rows.
using CodeRow = rz74::CodeRowOf<Code>;
// The row of a request; null for a number that is no request of this printer.
const CodeRow* codeRow(int number);
const CodeRow& codeRow(Code code);

// The number the three code letters at payload offset 5 decode to; -1 for
// letters this printer does not know.
int RzCodeNumber(std::string_view payload);
// True when the reply's number is the request's number plus one.
bool RzReplyMatches(std::string_view requestPayload, std::string_view replyPayload);

}  // namespace printengine::protocols::rz53
