#include "terminalserver/dispatch.h"

#include "commands/commands.h"

#include "terminalserver/replies.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>

namespace terminalserver {

namespace {

constexpr Effect kReads = Effect::Reads, kChanges = Effect::Changes;

// The order is the terminals' table order; codes are compared as four
// characters. 0003/0031 and 0004/0032 share a handler, told apart by the
// item flag. Changing: the line requests and inquiries mark the line they
// hand out and clear its lots, the results book, 0018 leaves a trigger
// file, 0021 advances the urgent counter, 0049 marks a material charged,
// 0051 deletes lots and resets the line. Reading: searches, lists (0022
// only refills the reason table from the database), product data, lot
// pages, settings, slip and destination state, the time.
constexpr std::array<CommandEntry, 44> kCommands{{
    {"0001", "InPlanRequest", "入庫指示受信", kChanges, &HandleInPlanRequest},
    {"0002", "OutPlanRequest", "出庫指示受信", kChanges, &HandleOutPlanRequest},
    {"0003", "BcrInPlanItemRequest", "BCR入庫指示受信", kChanges, &HandleBcrInPlanRequest, 1},
    {"0004", "BcrOutPlanItemRequest", "BCR出庫指示受信", kChanges, &HandleBcrOutPlanRequest, 1},
    {"0005", "CheckPlanRequest", "棚卸指示受信", kChanges, &HandleCheckPlanRequest},
    {"0008", "InspectRequest", "検品要求受信", kChanges, &HandleInspectRequest},
    {"0009", "ItemSearchRequest", "検索要求受信", kReads, &HandleItemSearchRequest},
    {"0011", "InResult", "入庫実績受信", kChanges, &HandleInResult},
    {"0012", "UrgentInResult", "緊急入庫実績受信", kChanges, &HandleUrgentInResult},
    {"0013", "OutResult", "出庫実績受信", kChanges, &HandleOutResult},
    {"0014", "UrgentOutResult", "緊急出庫実績受信", kChanges, &HandleUrgentOutResult},
    {"0015", "CheckResult", "棚卸実績受信", kChanges, &HandleCheckResult},
    {"0016", "UrgentCheckResult", "緊急棚卸実績受信", kChanges, &HandleUrgentCheckResult},
    {"0017", "InspectResult", "検品実績受信", kChanges, &HandleInspectResult},
    {"0018", "BoxFullNotice", "通常満杯受信", kChanges, &HandleBoxFullNotice},
    {"0019", "AckOnlyRequest", "", kReads, &HandleAckOnlyRequest},
    {"0021", "UrgentEntryRequest", "アイテム請求受信", kChanges, &HandleUrgentEntryRequest},
    {"0022", "ReasonListRequest", "", kReads, &HandleReasonList},
    {"0023", "SupplierRequest", "", kReads, &HandleSupplierList},
    {"0024", "DestinationRequest", "", kReads, &HandleDestinationList},
    {"0025", "UnitListRequest", "", kReads, &HandleUnitList},
    {"0026", "WarehouseListRequest", "", kReads, &HandleWarehouseList},
    {"0027", "UserListRequest", "", kReads, &HandleUserList},
    {"0031", "BcrInPlanRequest", "BCR入庫指示受信", kChanges, &HandleBcrInPlanRequest, 0},
    {"0032", "BcrOutPlanRequest", "BCR出庫指示受信", kChanges, &HandleBcrOutPlanRequest, 0},
    {"0033", "InPlanInquiry", "入庫指示照会要求受信", kChanges, &HandleInPlanInquiry},
    {"0034", "OutPlanInquiry", "出庫指示照会要求受信", kChanges, &HandleOutPlanInquiry},
    {"0035", "BcrCheckPlanRequest", "BCR棚卸指示受信", kChanges, &HandleBcrCheckPlanRequest},
    {"0041", "ProductInfoRequest", "製品アイテム請求受信", kReads, &HandleProductInfo},
    {"0042", "ProductUrgentOutResult", "製品緊急出庫実績受信", kChanges, &HandleProductUrgentOutResult},
    {"0043", "LotInResult", "ロット入庫実績受信", kChanges, &HandleLotInResult},
    {"0044", "LotOutResult", "ロット出庫実績受信", kChanges, &HandleLotOutResult},
    {"0045", "LotDetailRequest", "ロット明細要求受信", kReads, &HandleLotDetailRequest},
    {"0047", "InspectLotDetailRequest", "検品ロット明細要求受信", kReads, &HandleInspectLotDetailRequest},
    {"0048", "MixInspectRequest", "配合検品要求受信", kReads, &HandleMixInspectRequest},
    {"0049", "ChargeInspectRequest", "投入検品要求受信", kChanges, &HandleChargeInspectRequest},
    {"0050", "SettingsRequest", "システム設定受信", kReads, &HandleSettingsRequest},
    {"0051", "CancelRequest", "中断要求受信", kChanges, &HandleCancelRequest},
    {"0052", "SlipInfoRequest", "伝票情報要求受信", kReads, &HandleSlipInfoRequest},
    {"0053", "SettingNamesRequest", "設定名称要求受信", kReads, &HandleSettingNamesRequest},
    {"0054", "DestinationProgressRequest", "出庫先情報要求受信", kReads, &HandleDestinationProgressRequest},
    {"0060", "LotInspectResult", "ロット検品実績受信", kChanges, &HandleLotInspectResult},
    {"0061", "MoveResult", "移動実績受信", kChanges, &HandleMoveResult},
    {"0091", "TimeRequest", "", kReads, &HandleTimeRequest},
}};

constexpr bool codesAreFourDigitsAndUnique()
{
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (kCommands[i].code.size() != 4) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kCommands[i].code == kCommands[j].code) return false;
    }
    return true;
}
static_assert(codesAreFourDigitsAndUnique());

std::string dateText(const platform::LocalTime& t)
{
    char s[16];
    std::snprintf(s, sizeof s, "%04d%02d%02d", t.year, t.month, t.day);
    return s;
}

}  // namespace

std::span<const CommandEntry> CommandTable()
{
    return kCommands;
}

const CommandEntry* FindCommand(std::string_view code, std::span<const CommandEntry> table)
{
    for (const CommandEntry& e : table)
        if (e.code == code) return &e;
    return nullptr;
}

dbbridge::odbc::Connection* CommandDatabase(CommandContext& c)
{
    if (!c.db) {
        BuildErrorReply(c.reply, 0, kNoStatement);
        c.outcome = {false, "", "no database connection"};
    }
    return c.db;
}

namespace {

// One try of a command: its reply, and whether its statements all ran.
dbbridge::odbc::WorkOutcome dispatchOnce(const RequestFrame& request, const ServerData& data, const TerminalSlot* slot,
                                         const platform::Clock& clock, dbbridge::odbc::Connection* db,
                                         ReplyFrame& reply, std::vector<TraceLine>& trace,
                                         std::vector<TriggerRequest>& triggerFiles, std::span<const CommandEntry> table)
{
    const CommandEntry* entry = FindCommand(request.code(), table);
    if (!entry || !entry->handler) {
        BuildErrorReply(reply, 0, kUnknownCommand);
        return {};
    }
    platform::LocalTime now = clock.now();
    CommandContext context{.request = request,
                           .reply = reply,
                           .data = data,
                           .slot = slot,
                           .now = now,
                           .requestDate = dateText(now),
                           .itemFlag = entry->itemFlag,
                           .db = db};
    entry->handler(context);
    // Without a connection no answer of the command's own is true: every
    // such command says the database cannot be reached.
    if (context.unansweredFailure || context.failureSubCode == kNoStatement)
        BuildErrorReply(reply, 0, context.failureSubCode ? context.failureSubCode : kStatementFailed);
    else if (reply.wire().empty())
        BuildNoDataReply(reply, kNothingToSend);
    trace.insert(trace.end(), context.trace.begin(), context.trace.end());
    triggerFiles = std::move(context.triggerFiles);
    return context.outcome;
}

// Commands that meet in the same rows conflict: under serialisable
// isolation one of them is refused with a serialisation failure; at read
// committed a line request whose line another terminal took a moment
// earlier gives the same state of its own, and either isolation may break
// a deadlock. Run again at once, both would meet again in step; a pause of
// random length that grows with each try lets one go first.
constexpr int kConflictAttempts = 12;

bool conflicted(const dbbridge::odbc::TransactionReport& r)
{
    return dbbridge::odbc::IsConcurrencyFailure(r.last.sqlState);
}

void pauseAfterConflict(int attempt)
{
    thread_local std::minstd_rand random{std::random_device{}()};
    // Doubling from half a millisecond up to 32: many commands that meet
    // at once spread out within a few tries.
    const unsigned most = 250u << std::min(attempt, 7);
    std::this_thread::sleep_for(std::chrono::microseconds(most / 2 + random() % (most / 2)));
}

}  // namespace

std::string DispatchRequest(const RequestFrame& request, const ServerData& data, const TerminalTable& terminals,
                            const platform::Clock& clock)
{
    return RunCommand(request, data, terminals.slot(request.terminal()), clock, nullptr).reply;
}

CommandRun RunCommand(const RequestFrame& request, const ServerData& data, const TerminalSlot* slot,
                      const platform::Clock& clock, dbbridge::odbc::Connection* db, std::span<const CommandEntry> table)
{
    std::unique_ptr<ReplyFrame> reply;
    CommandRun run;
    std::vector<TriggerRequest> triggerFiles;
    auto once = [&](dbbridge::odbc::Connection* c) {
        // A fresh reply for every try: a re-run must not see the last one.
        reply = std::make_unique<ReplyFrame>(request.bytes(), data.numPrecision);
        return dispatchOnce(request, data, slot, clock, c, *reply, run.trace, triggerFiles, table);
    };
    if (db) {
        dbbridge::odbc::TransactionReport r;
        for (int attempt = 1;; ++attempt) {
            r = db->transaction([&](dbbridge::odbc::Connection& c) { return once(&c); }, 1);
            if (r.result == dbbridge::odbc::TransactionResult::Committed || !conflicted(r) ||
                attempt == kConflictAttempts)
                break;
            pauseAfterConflict(attempt);
        }
        // The handler's own ErrorReply stands; a refused commit has none.
        if (r.result != dbbridge::odbc::TransactionResult::Committed && r.atCommit)
            BuildErrorReply(*reply, 0, kCommitFailed);
        run.mayRerun = !r.atCommit;
        run.failed = r.result != dbbridge::odbc::TransactionResult::Committed;
        // Only the try that committed asks for files; each try starts afresh.
        if (!run.failed) run.triggerFiles = std::move(triggerFiles);
    } else {
        // Without a database nothing was kept: a failure here is as a
        // rollback.
        run.failed = !once(nullptr).ok;
    }
    run.reply = std::string(reply->wire());
    run.cut = reply->cut();
    return run;
}

const std::string* StoredReply(const RequestFrame& request, const TerminalTable& terminals)
{
    const CommandEntry* entry = FindCommand(request.code());
    return entry && entry->effect == Effect::Changes ? terminals.repeatedReply(request) : nullptr;
}

Served ServeFrame(const RequestFrame& request, const ServerData& data, TerminalTable& terminals,
                  const platform::Clock& clock)
{
    if (const std::string* stored = StoredReply(request, terminals)) return {*stored, true};
    terminals.noteRequest(request);
    Served served{DispatchRequest(request, data, terminals, clock), false};
    terminals.noteReply(served.reply);
    return served;
}

}  // namespace terminalserver
