// The command vocabulary: one table of the 44 command codes, each with its
// name, the text its log lines begin with and its handler.
#pragma once

#include "terminalserver/records.h"
#include "terminalserver/reply_frame.h"
#include "terminalserver/request.h"
#include "terminalserver/send_fields.h"
#include "terminalserver/terminals.h"

#include <dbbridge/odbc_connection.h>
#include <platform/clock.h>

#include <array>
#include <span>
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

// What a command does to the data: stock, lines, lots, counters, files.
// A terminal that lost a reply sends its request again; the repeat store
// answers it with the reply it lost only where running it again would
// change something twice (book a result twice, hand out the next line,
// issue another urgent index). A command that only reads is run anew and
// answers with the data and the time of now.
enum class Effect : bool { Reads, Changes };

struct CommandEntry {
    std::string_view code;
    std::string_view command;
    std::string_view requestName;  // empty where the command logs nothing
    Effect effect;
    CommandHandler handler;  // nothing where the handler comes later
    int itemFlag = 0;
};

std::span<const CommandEntry> CommandTable();
const CommandEntry* FindCommand(std::string_view code, std::span<const CommandEntry> table = CommandTable());

// Runs the request's handler and returns the reply bytes. An unknown code
// and a command whose handler is not built are answered with ErrorReply
// 0/201; a handler that leaves no reply gets NoDataReply 120 rather than
// whatever the previous request left behind.
std::string DispatchRequest(const RequestFrame& request, const ServerData& data, const TerminalTable& terminals,
                            const platform::Clock& clock);

// What a database worker made of one dispatched request.
struct CommandRun {
    std::string reply;
    std::size_t cut = 0;  // entries or fields left out for want of room
    // False when the transaction failed at its commit: whether it was kept
    // cannot be known, so the command must not run again on a new link.
    bool mayRerun = true;
    bool failed = false;           // rolled back
    std::vector<TraceLine> trace;  // of every try, in order
    // What the committed try asked for; nothing after a rollback.
    std::vector<TriggerRequest> triggerFiles;
};

// DispatchRequest as one unit of work: on db the handler runs in one
// transaction, committed when it ends without a failed statement and rolled
// back otherwise; a serialisation failure runs the command again (its reply
// built afresh). Without db the handler runs alone, and a handler that
// needs the database answers as for a missing statement handle. The trace
// lines the statements wrote come back for the caller to log. table: the
// commands, another only in tests of handlers still to come.
CommandRun RunCommand(const RequestFrame& request, const ServerData& data, const TerminalSlot* slot,
                      const platform::Clock& clock, dbbridge::odbc::Connection* db,
                      std::span<const CommandEntry> table = CommandTable());

// The stored reply when the request repeats its terminal's last dispatched
// request byte for byte and its command changes data; nothing otherwise
// (the request is dispatched).
const std::string* StoredReply(const RequestFrame& request, const TerminalTable& terminals);

// One request frame from the reassembler: a repeat of a command that
// changes data is answered from the store, anything else dispatched and
// its reply stored.
struct Served {
    std::string reply;
    bool repeated = false;
};
Served ServeFrame(const RequestFrame& request, const ServerData& data, TerminalTable& terminals,
                  const platform::Clock& clock);

}  // namespace terminalserver
