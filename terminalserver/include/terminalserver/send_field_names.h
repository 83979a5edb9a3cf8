// The fields a terminal can be sent behind its line replies: their names,
// as the terminal field-settings tool writes them into [TESSARYTING], and
// the widths and encodings the server sends them in. The server and the
// tool link this one table, so every name the tool offers is one the
// server sends.
#pragma once

#include "terminalserver/fields.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace terminalserver {

struct SendFieldName {
    std::string_view name;  // the tool's spelling; the server compares without regard to case
    std::size_t width;
    ReplyFieldEncoding enc;
};

inline constexpr std::array<SendFieldName, 32> kSendFieldNames{{
    {"Class_Code", 4, ReplyFieldEncoding::A},     {"Dept_Code", 4, ReplyFieldEncoding::A},
    {"QM740", 16, ReplyFieldEncoding::A},         {"Price", 8, ReplyFieldEncoding::D},
    {"Tare", 8, ReplyFieldEncoding::D},           {"Item_Memo1", 32, ReplyFieldEncoding::A},
    {"Item_Memo2", 16, ReplyFieldEncoding::A},    {"Item_Memo3", 16, ReplyFieldEncoding::A},
    {"Item_Memo4", 16, ReplyFieldEncoding::A},    {"Item_Memo5", 16, ReplyFieldEncoding::A},
    {"Person_Name", 12, ReplyFieldEncoding::A},   {"PostNo", 7, ReplyFieldEncoding::A},
    {"Address", 50, ReplyFieldEncoding::A},       {"Tel", 12, ReplyFieldEncoding::A},
    {"Fax", 12, ReplyFieldEncoding::A},           {"OrderDate", 24, ReplyFieldEncoding::A},
    {"Supply_Code", 4, ReplyFieldEncoding::A},    {"Supply_Name", 40, ReplyFieldEncoding::A},
    {"GroupNo", 16, ReplyFieldEncoding::A},       {"Put_Memo1", 32, ReplyFieldEncoding::A},
    {"Put_Memo2", 16, ReplyFieldEncoding::A},     {"Put_Memo3", 16, ReplyFieldEncoding::A},
    {"Put_Memo4", 16, ReplyFieldEncoding::A},     {"Item_ClassName", 20, ReplyFieldEncoding::A},
    {"Item_DeptName", 20, ReplyFieldEncoding::A}, {"Unit_Code", 2, ReplyFieldEncoding::A},
    {"Length", 8, ReplyFieldEncoding::D},         {"Height", 8, ReplyFieldEncoding::D},
    {"Width", 8, ReplyFieldEncoding::D},          {"CheckFlag", 1, ReplyFieldEncoding::A},
    {"TrackFlag", 1, ReplyFieldEncoding::A},      {"DeleteFlag", 1, ReplyFieldEncoding::A},
}};

// The most fields one list holds: the server reads no more of a list, and
// the tool lets no more be chosen.
inline constexpr std::size_t kMaxSendFields = 60;

// The entry of the name compared without regard to ASCII case; nullptr for
// a name the server does not send.
const SendFieldName* FindSendFieldName(std::string_view name);

// A stored list as the server reads it: names between ",", CR and LF, each
// compared as FindSendFieldName does, the ones it does not send left out,
// no more than kMaxSendFields kept. leftOut: whether a non-empty name was
// left out, or names past the most. Each kept name as written and its entry.
struct StoredSendList {
    std::vector<std::pair<std::string_view, const SendFieldName*>> fields;
    bool leftOut = false;
};
StoredSendList ReadStoredSendList(std::string_view text);

}  // namespace terminalserver
