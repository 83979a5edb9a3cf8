// The reply builders: each starts a reply afresh and places the values a
// handler gives into its layout (reply_layouts.h).
#pragma once

#include "platform/clock.h"
#include "terminalserver/records.h"
#include "terminalserver/reply_frame.h"

#include <span>
#include <string>

namespace terminalserver {

// NoDataReply reasons and ErrorReply sub codes the server sends.
enum NoDataReason : int { kNothingToSend = 120, kUrgentCannotStart = 121 };
enum ErrorSubCode : int {
    kUnknownCommand = 201,
    kNoStatement = 301,
    kStatementFailed = 302,
    kFetchFailed = 303,
    kCommitFailed = 304,
};

void BuildTimeReply(ReplyFrame& reply, const platform::LocalTime& at);
void BuildErrorReply(ReplyFrame& reply, int errorNumber, int subCode);
void BuildNoDataReply(ReplyFrame& reply, int reason);
void BuildNoInLineReply(ReplyFrame& reply);
void BuildNoOutLineReply(ReplyFrame& reply);
void BuildNoCheckLineReply(ReplyFrame& reply);
void BuildAckReply(ReplyFrame& reply);
void BuildCancelReply(ReplyFrame& reply);
void BuildInResultReply(ReplyFrame& reply, int resultCode, int count);
void BuildOutResultReply(ReplyFrame& reply, int resultCode, int count);
void BuildCheckResultReply(ReplyFrame& reply, int resultCode, int count);
void BuildDestinationProgressReply(ReplyFrame& reply, const CountPair& counts);
void BuildProductInfoReply(ReplyFrame& reply, const ProductRecord& product);
void BuildOrderListReply(ReplyFrame& reply, std::span<const std::string> orders, int count);
// 0020: count -1 (too many) sends "-1", 0 "00", else the codes.
void BuildItemSearchReply(ReplyFrame& reply, std::span<const std::string> codes, int count);
void BuildMixCheckReply(ReplyFrame& reply, std::string_view designation, std::string_view productCode,
                        std::string_view productName, std::int64_t rows, std::int64_t charged, std::int64_t firstBatch);
void BuildChargeCheckReply(ReplyFrame& reply, int result);

// The line replies' fixed part; the send-list routines close them.
void BuildInLineReply(ReplyFrame& reply, const LineRecord* line, const CountPair& progress);
void BuildOutLineReply(ReplyFrame& reply, const LineRecord* line, const CountPair& progress);
void BuildCheckLineReply(ReplyFrame& reply, const CheckLineRecord& line, const CountPair& progress);
void BuildUrgentItemReply(ReplyFrame& reply, const ItemRecord& item, std::string_view orderno, std::int64_t nextIndex);
void BuildSettingsReply(ReplyFrame& reply, const TerminalSettings& settings, int kind);

// The lists stop at the first entry with an empty code and at the frame's
// room; each returns the entries written (NoDataReply 120 when none).
std::size_t BuildReasonListReply(ReplyFrame& reply, std::span<const CodeName> reasons);
std::size_t BuildUnitListReply(ReplyFrame& reply, std::span<const CodeName> units);
std::size_t BuildUserListReply(ReplyFrame& reply, std::span<const UserEntry> users);
std::size_t BuildSupplierListReply(ReplyFrame& reply, std::span<const CodeName> suppliers, std::size_t start);
std::size_t BuildDestinationListReply(ReplyFrame& reply, std::span<const CodeName> destinations, std::size_t start);
// warehouses: index 0-99 by number; warehouseList: the terminal's
// [TitleMachine] text, nothing for a terminal that is not configured.
std::size_t BuildWarehouseListReply(ReplyFrame& reply, std::span<const WarehouseEntry> warehouses,
                                    const std::string* warehouseList);
std::size_t BuildSlipInfoReply(ReplyFrame& reply, std::span<const CountPair> pairs);
void BuildSettingNamesReply(ReplyFrame& reply, std::span<const std::string, 22> captions);

// The reply as its "TX" trace line shows it: the user list's passwords
// travel to the terminal, which checks logins itself, but the log gets
// blanks in their place.
std::string TraceText(std::string_view reply);

}  // namespace terminalserver
