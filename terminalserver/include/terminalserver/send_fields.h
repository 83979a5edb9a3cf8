// The terminal field lists of [TESSARYTING]: which extra fields a terminal
// gets behind a line reply, and where its memo values stand in a result.
#pragma once

#include "dbbridge/odbc_connection.h"
#include "terminalserver/records.h"
#include "terminalserver/reply_frame.h"
#include "terminalserver/send_field_names.h"
#include "terminalserver/send_lists.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminalserver {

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


// The item's validity days: period of the t_item row of the code in the
// warehouse (NULL as 0). A missing row or a failed read is logged ("ER"
// "マスタ存在しません。") and gives nothing.
std::optional<std::int64_t> ReadValidityDays(const MasterLookup& lookup, std::string_view itemCode,
                                             std::string_view stockNo);

// kind 1 goods-in, any other goods-out. A goods-in line without a period of
// its own shows its item's validity days, read through lookup (0 when they
// cannot be read).
FieldPart AppendLineFields(ReplyFrame& reply, const LineRecord* line, const LotRow* lot, int kind,
                           const SendLists& lists, const MasterLookup& lookup);
FieldPart AppendCheckFields(ReplyFrame& reply, const CheckLineRecord& line, const LotRow* lot, const SendLists& lists);
// kind 1 goods-in (SENDEIN, the item's validity days in its default
// warehouse, read through lookup, as expiry), 2 SENDEOUT, any other SENDECHK.
FieldPart AppendUrgentItemFields(ReplyFrame& reply, ItemRecord& item, const LotRow* lot, int kind,
                                 const SendLists& lists, const MasterLookup& lookup);
FieldPart AppendSendFieldNames(ReplyFrame& reply, int kind, const SendLists& lists);

// The put_memo1-4 fields of a result request's field part (request data
// offset 256 on) into memo, as they stand; returns how many the list holds.
std::size_t ReadPutMemoValues(std::string_view request, std::array<std::optional<std::string>, 4>& memo, int kind,
                              const SendLists& lists);

}  // namespace terminalserver
