// What a command handler works with: the settings and master tables loaded
// at start, the request and its reply, the terminal, the clock, the
// worker's connection inside the command's transaction, and what the
// command leaves for the worker (trace lines, trigger files). The
// dispatcher and the handlers both stand on it.
#pragma once

#include "dbbridge/odbc_connection.h"
#include "platform/clock.h"
#include "terminalserver/records.h"
#include "terminalserver/reply_frame.h"
#include "terminalserver/request.h"
#include "terminalserver/send_lists.h"
#include "terminalserver/terminals.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace terminalserver {

inline constexpr std::size_t kCaptions = 22;

// What the commands take from KSB.ini, read once at start.
struct CommandSettings {
    // KSB.ini itself, for the settings the terminals' set-up reads anew at
    // every request (empty: the defaults).
    std::string settingsFile;
    // [TitleMachine] TitleMachine01-10: the warehouses each terminal works in.
    std::array<std::string, kTerminals> warehouseLists{"01", "01", "01", "01", "01", "01", "01", "01", "01", "01"};
    std::string orderHead = "HT%s";   // [HTINDEX] ORDERHEAD
    SendLists sendLists;              // [TESSARYTING] SENDOIN ... SENDECHK
    int omg = 0;                      // [OUTSHOWSET] OMG
    int numPrecision = 2;             // [SYSTEM] NUMPRECISION
    std::string operFlag = "111111";  // [TESSARYTING] OPERFLAG
    // [FLOORLINK] SENDADMINPASSWORDS=1: the user list carries the
    // administrators' passwords as well. An administrator works at the
    // office; left out, a terminal on the floor never learns theirs.
    bool sendAdminPasswords = false;
    // [MEMOSET], in the order of the setting-names reply.
    std::array<std::string, kCaptions> captions{
        "部品コード", "部品型式",  "部品名",    "伝票番号",  "グループNo", "有効期間",  "出庫先",    "ロットNo",
        "仕入先",     "部品備考1", "部品備考2", "部品備考3", "部品備考4",  "部品備考5", "入庫備考1", "入庫備考2",
        "入庫備考3",  "入庫備考4", "出庫備考1", "出庫備考2", "出庫備考3",  "出庫備考4"};
};

// What the handlers read that was loaded at start: the settings and the
// three master tables.
struct ServerData : CommandSettings {
    std::vector<WarehouseEntry> warehouses = std::vector<WarehouseEntry>(100);  // by number 0-99
    std::vector<CodeName> suppliers, destinations;                              // at most 200 each
};

// A trace-log line a command wrote: its tag ("ER") and text. The worker
// that ran the command logs it.
struct TraceLine {
    std::string tag, text;
    friend bool operator==(const TraceLine&, const TraceLine&) = default;
};

// A print-trigger file a command asks for: its name, and the KSB.ini switch
// it is made under: [INSHOWSET] INLABEL (goods-in) or [OUTSHOWSET] OUTLABEL
// (goods-out) reading 2, or [SYSTEM] MPLIST (a full box's list) not 0. The
// worker makes it once the command's transaction has committed, so that
// nothing prints for work the database did not keep.
enum class LabelSwitch { InLabel, OutLabel, BoxList };
struct TriggerRequest {
    LabelSwitch label;
    std::string name;
    friend bool operator==(const TriggerRequest&, const TriggerRequest&) = default;
};

struct CommandContext {
    const RequestFrame& request;
    ReplyFrame& reply;
    const ServerData& data;
    const TerminalSlot* slot;  // nothing for a terminal that is not configured
    platform::LocalTime now{};
    std::string requestDate{};  // "%04d%02d%02d" of now
    int itemFlag = 0;
    // The worker's connection, inside the command's transaction; nothing
    // while the database cannot be reached. A handler whose statement fails
    // sets outcome (WorkOutcome::failed) beside its ErrorReply, so that
    // nothing of the command stays booked.
    dbbridge::odbc::Connection* db = nullptr;
    dbbridge::odbc::WorkOutcome outcome{};
    std::vector<TraceLine> trace{};
    // A statement failed without preparing a reply (the select helper): the
    // command is rolled back, so whatever the handler answered after it
    // gives way to ErrorReply 0/302.
    bool unansweredFailure = false;
    // The ErrorReply sub code of the command's first failed statement (301
    // no connection or handle, 302, 303), 0 while none failed.
    int failureSubCode = 0;
    // The trigger files the command asks for, made after its commit.
    std::vector<TriggerRequest> triggerFiles = {};
    // The statements this try has run.
    int statementsRun = 0;
};

// What the send-field code reads from the item master for a command.
inline MasterLookup CommandLookup(CommandContext& context)
{
    // Its lines go with the command's others, which the worker logs.
    return {context.db,
            [&trace = context.trace](std::string_view tag, std::string_view text) {
                trace.push_back({std::string(tag), std::string(text)});
            },
            &context.outcome};
}

// The connection for a handler's statements. Without one (the database
// cannot be reached just now) the reply is ErrorReply 0/301, as for a
// statement handle the driver refused, and the command counts as failed.
dbbridge::odbc::Connection* CommandDatabase(CommandContext& context);

using CommandHandler = void (*)(CommandContext&);

}  // namespace terminalserver
