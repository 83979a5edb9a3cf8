// The command handlers, one file per family, that the command table in
// dispatch.cpp points at. Each runs inside its command's transaction (see
// RunCommand) and answers through the context's reply.
#pragma once

#include "terminalserver/dispatch.h"
#include "terminalserver/readers.h"

#include <vector>

namespace terminalserver {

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

// inspection.cpp: inspection requests and results.

// info.cpp: settings, names, slips, the time.
void HandleTimeRequest(CommandContext& context);  // 0091

}  // namespace terminalserver
