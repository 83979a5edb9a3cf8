// The command vocabulary: one table of the 44 command codes, each with its
// name, the text its log lines begin with and its handler.
#pragma once

#include "dbbridge/odbc_connection.h"
#include "platform/clock.h"
#include "terminalserver/command_context.h"
#include "terminalserver/request.h"
#include "terminalserver/terminals.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace terminalserver {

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
