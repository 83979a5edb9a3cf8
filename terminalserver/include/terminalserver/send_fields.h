// The terminal field lists of [TESSARYTING]: which extra fields a terminal
// gets behind a line reply, and where its memo values stand in a result.
#pragma once

#include "terminalserver/records.h"
#include "terminalserver/reply_frame.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminalserver {

struct SendField {
    std::string name;  // as written in the list
    std::size_t width = 0;
};
using SendFieldList = std::vector<SendField>;

inline constexpr std::size_t kMaxSendFields = 60;

// The six lists, by list kind 1-6: SENDOIN, SENDEIN, SENDOOUT, SENDEOUT,
// SENDOCHK, SENDECHK.
struct SendLists {
    std::array<SendFieldList, 6> kinds;
    const SendFieldList* kind(int k) const { return k >= 1 && k <= 6 ? &kinds[std::size_t(k - 1)] : nullptr; }
};
inline constexpr std::array<std::string_view, 6> kSendListKeys{"SENDOIN",  "SENDEIN",  "SENDOOUT",
                                                               "SENDEOUT", "SENDOCHK", "SENDECHK"};

std::size_t SendFieldWidth(std::string_view name);
SendFieldList ParseSendFieldList(std::string_view text);

// How far a field part got: fields left out because the frame had no room
// are counted, so the handler can log the cut.
struct FieldPart {
    std::size_t end = 0;  // data offset behind the last field written
    std::size_t dropped = 0;
};

void FormatLineField(ReplyFrame& reply, const LineRecord& line, const SendField& field, std::size_t offset);
void FormatCheckField(ReplyFrame& reply, const CheckLineRecord& line, const SendField& field, std::size_t offset);
void FormatItemField(ReplyFrame& reply, const ItemRecord& item, const SendField& field, std::size_t offset);

// kind 1 goods-in, any other goods-out. validityDays: the item's days when
// the line has no period of its own (nothing when the look-up failed).
FieldPart AppendLineFields(ReplyFrame& reply, const LineRecord* line, const LotRow* lot, int kind,
                           const SendLists& lists, std::optional<std::int64_t> validityDays = std::nullopt);
FieldPart AppendCheckFields(ReplyFrame& reply, const CheckLineRecord& line, const LotRow* lot, const SendLists& lists);
// kind 1 goods-in (SENDEIN, item.validityDays as expiry), 2 SENDEOUT, any other SENDECHK.
FieldPart AppendUrgentItemFields(ReplyFrame& reply, const ItemRecord& item, const LotRow* lot, int kind,
                                 const SendLists& lists);
FieldPart AppendSendFieldNames(ReplyFrame& reply, int kind, const SendLists& lists);

// The put_memo1-4 fields of a result request's field part (request data
// offset 256 on) into memo, as they stand; returns how many the list holds.
std::size_t ReadPutMemoValues(std::string_view request, std::array<std::optional<std::string>, 4>& memo, int kind,
                              const SendLists& lists);

}  // namespace terminalserver
