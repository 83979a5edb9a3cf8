// The command handlers, one file per family, that the command table in
// dispatch.cpp points at. Each runs inside its command's transaction (see
// RunCommand) and answers through the context's reply.
#pragma once

#include "terminalserver/command_context.h"
#include "terminalserver/readers.h"

#include <string>
#include <string_view>
#include <vector>

namespace terminalserver {

// A request field: its frame position and width, and whether its
// trailing blanks are dropped (a text) or it is taken as it stands.
struct RequestField {
    std::size_t at, width;
    bool trimmed = true;
};
inline std::string FieldText(const RequestFrame& r, RequestField f)
{
    return f.trimmed ? r.text(f.at, f.width) : r.raw(f.at, f.width);
}
inline std::int64_t FieldNumber(const RequestFrame& r, RequestField f)
{
    return r.number(f.at, f.width);
}

// An "ER" line of the command.
inline void LogCommandError(CommandContext& context, std::string text)
{
    context.trace.push_back({"ER", std::move(text)});
}

// The shared parts of the line requests (plans.cpp). A warehouse number
// without an entry (outside 1-99, or not loaded) reads as one with blank
// settings.
const WarehouseEntry& WarehouseOf(const CommandContext& context, std::string_view number);
// The terminal's warehouses: "01,02,05", blanks around a number ignored.
std::vector<std::string> TerminalWarehouses(std::string_view list);
// The sum of realnum over the item's stock rows (0 for none).
int QueryItemTotalStock(CommandContext& context, const std::string& itemCode, const std::string& itemType,
                        Quantity& total);

// lists.cpp: master lists the terminals page through.
void HandleWarehouseList(CommandContext& context);    // 0026
void HandleSupplierList(CommandContext& context);     // 0023
void HandleDestinationList(CommandContext& context);  // 0024
void HandleReasonList(CommandContext& context);       // 0022
void HandleUnitList(CommandContext& context);         // 0025
void HandleUserList(CommandContext& context);         // 0027
void HandleProductInfo(CommandContext& context);      // 0041

// plans.cpp: goods-in and goods-out line requests and inquiries.
void HandleInPlanRequest(CommandContext& context);      // 0001
void HandleOutPlanRequest(CommandContext& context);     // 0002
void HandleBcrInPlanRequest(CommandContext& context);   // 0031, 0003 (item flag)
void HandleBcrOutPlanRequest(CommandContext& context);  // 0032, 0004 (item flag)
void HandleInPlanInquiry(CommandContext& context);      // 0033
void HandleOutPlanInquiry(CommandContext& context);     // 0034
// The line reads with which the line requests look for an untouched line
// in the present warehouses, by their call orders: each text once (the
// values are placeholders for the warm-up).
std::vector<LineChoice> LineRequestReads(const ServerData& data);

// results.cpp: results, lot results and the stock they book (booking.cpp).
void HandleInResult(CommandContext& context);         // 0011
void HandleUrgentInResult(CommandContext& context);   // 0012
void HandleOutResult(CommandContext& context);        // 0013
void HandleUrgentOutResult(CommandContext& context);  // 0014
void HandleLotInResult(CommandContext& context);      // 0043
void HandleLotOutResult(CommandContext& context);     // 0044
// lot_pages.cpp: the lot pages of an item's stock and of a line.
void HandleLotDetailRequest(CommandContext& context);         // 0045
void HandleInspectLotDetailRequest(CommandContext& context);  // 0047

// stocktaking.cpp: stocktaking line requests and count results.
void HandleCheckPlanRequest(CommandContext& context);     // 0005
void HandleBcrCheckPlanRequest(CommandContext& context);  // 0035
void HandleCheckResult(CommandContext& context);          // 0015
void HandleUrgentCheckResult(CommandContext& context);    // 0016

// inspection.cpp: inspection requests and results.
void HandleInspectRequest(CommandContext& context);    // 0008
void HandleInspectResult(CommandContext& context);     // 0017
void HandleLotInspectResult(CommandContext& context);  // 0060

// urgent.cpp: the start of an urgent entry, its order number and index.
void HandleUrgentEntryRequest(CommandContext& context);  // 0021

// production.cpp: a product's materials issued at the terminal, and the
// charge check of a mixing order.
void HandleProductUrgentOutResult(CommandContext& context);  // 0042
void HandleMixInspectRequest(CommandContext& context);       // 0048
void HandleChargeInspectRequest(CommandContext& context);    // 0049

// moves.cpp: stock moved between cells, a full box, a plain answer.
void HandleMoveResult(CommandContext& context);      // 0061
void HandleBoxFullNotice(CommandContext& context);   // 0018
void HandleAckOnlyRequest(CommandContext& context);  // 0019

// info.cpp: settings, names, the time, the item search, slip and
// destination progress.
void HandleSettingsRequest(CommandContext& context);      // 0050
void HandleSettingNamesRequest(CommandContext& context);  // 0053
void HandleTimeRequest(CommandContext& context);          // 0091
void HandleItemSearchRequest(CommandContext& context);           // 0009
void HandleSlipInfoRequest(CommandContext& context);             // 0052
void HandleDestinationProgressRequest(CommandContext& context);  // 0054
// The search's statement: the codes of the warehouses that begin as the
// keypad pattern does, in code order.
Sql KeypadQuery(std::string_view pattern, const std::vector<std::string>& warehouses);
// The few texts every search of the warehouses runs as, each with values
// that match no code: what a connection prepares ahead of the searches.
std::vector<Sql> KeypadQueryShapes(const std::vector<std::string>& warehouses);
// cancel.cpp: a terminal abandoning its work on a line.
void HandleCancelRequest(CommandContext& context);  // 0051

}  // namespace terminalserver
