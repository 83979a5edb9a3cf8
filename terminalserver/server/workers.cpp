#include "terminalserver/workers.h"

#include "dbbridge/odbc.h"
#include "platform/ini.h"
#include "terminalserver/replies.h"
#include "wmscore/triggers/trigger_names.h"

#include <array>
#include <exception>

namespace terminalserver {

namespace {

// The switch a file waits for, read when the command is in: KSB.ini may
// have changed since the start. A box list also logs what it made.
struct SwitchRule {
    LabelSwitch label;
    const char *section, *key;
    bool (*wanted)(std::int32_t);
    const char *made, *notMade;  // nullptr: the path alone
};
constexpr std::int32_t kPrintLabel = 2;
constexpr std::array<SwitchRule, 3> kSwitches{{
    {LabelSwitch::InLabel, "INSHOWSET", "INLABEL", [](std::int32_t v) { return v == kPrintLabel; }, nullptr, nullptr},
    {LabelSwitch::OutLabel, "OUTSHOWSET", "OUTLABEL", [](std::int32_t v) { return v == kPrintLabel; }, nullptr,
     nullptr},
    {LabelSwitch::BoxList, "SYSTEM", "MPLIST", [](std::int32_t v) { return v != 0; },
     "通常満杯受信、ファイルの作成成功", "通常満杯受信、ファイルの作成失敗"},
}};

const SwitchRule& ruleOf(LabelSwitch label)
{
    for (const SwitchRule& r : kSwitches)
        if (r.label == label) return r;
    return kSwitches.front();
}

// Whether the file database's schema is empty; a file that cannot be
// asked counts as empty. Asked in a transaction of its own, so that no
// read stays open on the file between commands.
bool holdsNoTables(dbbridge::odbc::Connection& db)
{
    bool empty = true;
    try {
        db.transaction(
            [&empty](dbbridge::odbc::Connection& c) {
                dbbridge::odbc::Statement s(c.env(), c.dbc(), "schema probe");
                if (!s.run("SELECT count(*) FROM sqlite_master", {}) || !s.fetch())
                    return dbbridge::odbc::WorkOutcome::failed(s);
                empty = s.utf8Value(1, 20).value_or("0") == "0";
                return dbbridge::odbc::WorkOutcome{};
            },
            1);
    } catch (const std::exception&) {
        return true;
    }
    return empty;
}

}  // namespace

void WriteTriggerFiles(const TriggerFolder& folder, std::span<const TriggerRequest> files, const LogSink& log)
{
    if (folder.ini.empty()) return;
    for (const TriggerRequest& f : files) {
        const SwitchRule& rule = ruleOf(f.label);
        if (!rule.wanted(platform::ini::readInt(folder.settingsFile, rule.section, rule.key, 0))) continue;
        const triggers::Created made = triggers::createTriggerFile(folder.ini, f.name);
        if (!log) continue;
        if (made.ok) {
            if (rule.made) log("FP", rule.made);
            log("FP", made.path.string());
        } else {
            if (rule.notMade) log("ER", rule.notMade);
            log("ER", (folder.ini / f.name).string() + ": " + made.error);
        }
    }
}

int defaultPoolSize(dbbridge::odbc::Dbms dbms)
{
    return dbms == dbbridge::odbc::Dbms::PostgreSQL ? kPostgresWorkers : kSQLiteWorkers;
}

WorkerPool::WorkerPool(int size, ConnectionOpener open, RequestWork work, LogSink log, TriggerFolder triggers,
                       ConnectionWarmer warm, QObject* parent)
    : QObject(parent),
      open_(std::move(open)),
      work_(std::move(work)),
      log_(std::move(log)),
      triggers_(std::move(triggers)),
      warm_(std::move(warm))
{
    for (int i = 0; i < std::max(size, 1); ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::submit(quint64 ticket, std::string frame, const TerminalSlot* slot)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({ticket, std::move(frame), slot});
    }
    wake_.notify_one();
}

bool WorkerPool::waitUntilReady(std::chrono::milliseconds most)
{
    std::unique_lock lock(mutex_);
    return readied_.wait_for(lock, most, [this] { return ready_ >= int(threads_.size()); });
}

void WorkerPool::log(std::string_view tag, std::string_view text) const
{
    if (log_) log_(tag, text);
}

void WorkerPool::run()
{
    Link db;
    if (open_) reopen(db);
    {
        std::lock_guard lock(mutex_);
        ++ready_;
    }
    readied_.notify_all();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // A worker without a link tries again before each command: one
        // that ran without would answer it with no database at all.
        if (open_ && (!db || !db->alive())) reopen(db);
        CommandRun r = serve(db, job);
        // Only now is the command's work kept: a label for it may print.
        if (!r.failed) WriteTriggerFiles(triggers_, r.triggerFiles, log_);
        emit done(job.ticket, QByteArray(r.reply.data(), qsizetype(r.reply.size())), r.cut, !r.failed);
    }
}

// The work, with whatever it throws (a value the driver could not give)
// answered as a failed statement: a worker thread must not end.
CommandRun WorkerPool::attempt(const RequestFrame& request, const Job& job, dbbridge::odbc::Connection* db)
{
    try {
        CommandRun r = work_(request, job.slot, db);
        for (const TraceLine& line : r.trace) log(line.tag, line.text);
        if (!r.reply.empty()) return r;
        log("ER", "応答を作成できませんでした: " + std::string(request.code()));
    } catch (const std::exception& e) {
        log("ER", std::string(request.code()) + ": " + e.what());
    } catch (...) {
        log("ER", std::string(request.code()) + ": 原因不明のエラー");
    }
    ReplyFrame reply(request.bytes(), 0);
    BuildErrorReply(reply, 0, kStatementFailed);
    CommandRun failed;
    failed.reply = std::string(reply.wire());
    failed.failed = true;
    return failed;
}

CommandRun WorkerPool::serve(Link& db, const Job& job)
{
    RequestFrame request(job.frame);
    CommandRun r = attempt(request, job, db.get());
    if (db && !db->alive()) {
        // The link went during the command (the server restarted, the
        // session was ended): a new one, and the command once more when
        // nothing of it can have been kept.
        log("ER", "DB接続が切断されました。再接続します");
        reopen(db);
        if (db && r.mayRerun) r = attempt(request, job, db.get());
    } else if (db && r.failed && db->dbms() == dbbridge::odbc::Dbms::SQLite && holdsNoTables(*db)) {
        // A file database never reports its link lost, yet the file under
        // the connection may be the wrong one: an empty file the driver
        // made while the real one was away. Only then is the path opened
        // again; a command that was refused keeps its connection.
        log("ER", "DB接続のファイルにテーブルがありません。開き直します");
        reopen(db);
    }
    return r;
}

void WorkerPool::reopen(Link& db)
{
    db.reset();
    std::string error;
    db = open_(&error);
    if (!db) {
        log("ER", "DB接続失敗：接続エラー " + error);
        return;
    }
    // Every command guards what it decides on itself (see the command
    // handlers): at read committed only commands that write the same rows
    // wait for each other, and none is refused for having read what
    // another wrote. A connection that stays serialisable is as correct,
    // its commands only re-run more often.
    if (!db->isolate(dbbridge::odbc::Isolation::ReadCommitted, &error))
        log("ER", "DB接続の分離レベルを設定できません: " + error);
    // A connection that could not be warmed still serves: its first
    // commands are only slower.
    if (warm_ && !warm_(*db, &error)) log("ER", "DB接続の準備に失敗しました: " + error);
}

}  // namespace terminalserver
