// The database workers: a fixed number of threads, each with one ODBC
// connection of its own, run the requests that the event loop hands them
// and hand the replies back to it as queued signals. The database is the
// bottleneck: a few connections serve every terminal, and a statement that
// waits holds up only the requests behind it on its worker.
#pragma once

#include "terminalserver/dispatch.h"

#include <QByteArray>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace terminalserver {

// One trace-log entry: a tag ("IF", "RX", "TX", "ER") and its text. The
// workers log from their own threads, so a sink must take calls from any.
using LogSink = std::function<void(std::string_view tag, std::string_view text)>;

// Opens a worker's connection; nothing, with the driver's text in error,
// while the database cannot be reached.
using ConnectionOpener = std::function<std::unique_ptr<dbbridge::odbc::Connection>(std::string* error)>;
// What a worker does with one request on its connection (nothing while
// none is open).
using RequestWork = std::function<CommandRun(const RequestFrame&, const TerminalSlot*, dbbridge::odbc::Connection* db)>;
// Readies a worker's newly opened connection before it takes requests
// (WarmUpConnection); false, with the reason in error, when that failed.
// The worker serves on the connection either way.
using ConnectionWarmer = std::function<bool(dbbridge::odbc::Connection& db, std::string* error)>;

// Where the print-trigger files of committed results go: the
// installation's Ini folder, and the KSB.ini whose [INSHOWSET] INLABEL and
// [OUTSHOWSET] OUTLABEL say, when each file is due, whether it is wanted
// (2). An empty folder makes no files.
struct TriggerFolder {
    std::filesystem::path ini;
    std::string settingsFile;
};

// Makes the files a committed command asked for: each empty, made anew,
// its path logged under "FP"; one that cannot be made is logged under "ER"
// with its path and does not change the reply.
void WriteTriggerFiles(const TriggerFolder& folder, std::span<const TriggerRequest> files, const LogSink& log);

// The worker count by database: PostgreSQL runs transactions side by side;
// SQLite takes one writer at a time, so more workers would only wait on
// its lock.
inline constexpr int kPostgresWorkers = 8;
inline constexpr int kSQLiteWorkers = 1;
int defaultPoolSize(dbbridge::odbc::Dbms dbms);

class WorkerPool : public QObject {
    Q_OBJECT
public:
    // Starts size workers (at least one); each opens its connection at once
    // when open is given, and runs without a database when it is not. Every
    // connection a worker opens is warmed first, when warm is given; a
    // failed warm-up is logged.
    WorkerPool(int size, ConnectionOpener open, RequestWork work, LogSink log, TriggerFolder triggers = {},
               ConnectionWarmer warm = {}, QObject* parent = nullptr);
    // Lets the running requests end, drops the waiting ones.
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int size() const { return int(threads_.size()); }
    // Waits until every worker has opened (and warmed) its first connection
    // or found the database away, for at most the given time; false when
    // some were still at it.
    bool waitUntilReady(std::chrono::milliseconds most);
    // Hands a request to the next free worker. slot is its terminal's (or
    // nothing): the caller lets no other request of that terminal run until
    // this one is done, so the worker may use it alone.
    void submit(quint64 ticket, std::string frame, const TerminalSlot* slot);

signals:
    // kept: the command committed, or had nothing to keep; its reply may
    // answer a resend. A rolled-back command's may not: the resend runs.
    void done(quint64 ticket, QByteArray reply, qulonglong cut, bool kept);

private:
    struct Job {
        quint64 ticket = 0;
        std::string frame;
        const TerminalSlot* slot = nullptr;
    };
    using Link = std::unique_ptr<dbbridge::odbc::Connection>;
    void run();
    CommandRun serve(Link& db, const Job& job);
    CommandRun attempt(const RequestFrame& request, const Job& job, dbbridge::odbc::Connection* db);
    void reopen(Link& db);
    void log(std::string_view tag, std::string_view text) const;

    ConnectionOpener open_;
    RequestWork work_;
    LogSink log_;
    TriggerFolder triggers_;
    ConnectionWarmer warm_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable readied_;
    int ready_ = 0;  // workers past their first opening
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace terminalserver
