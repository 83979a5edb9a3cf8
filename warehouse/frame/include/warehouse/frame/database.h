// Database access of the warehouse program: every statement goes through
// RunSql, every connection through OpenDb and CloseDb, and they alone call
// the bridge. Texts here are UTF-8; the bridge's CP932 is met inside.
#pragma once

#include "dbbridge/odbc.h"
#include "dbbridge/sql_forms.h"
#include "warehouse/frame/messages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace frame {

// A value bound to a '?' marker; nullopt binds NULL. Plain text is taken
// by the server for what stands beside the marker; where nothing does
// (COALESCE(?, 0), x + ?, a time compared with a time), the value says its
// kind, so that one statement text serves both databases without casts.
// The bridge's own parameter: the statements the terminal server shares
// bind the same values.
using SqlValue = dbbridge::odbc::Parameter;
// Values bound in order to the statement's '?' markers.
using SqlParams = dbbridge::odbc::Parameters;

// Output types of RunSql as the program uses them.
enum ExecOutputType : std::int32_t {
    kFixedResult = 0,  // "0": execute only; a path: fixed-width result file
    kFixedBuffer = 1,  // padded rows in the result buffer
    kResultFile = 3,   // the query result file (SQLTemp.txt form)
    kPlainBuffer = 4,  // plain rows in the result buffer
};

constexpr std::int32_t kResultBufferBytes = 15000;
// The output text that selects the execute mode.
inline const std::string kExecuteOnly = "0";

// Statements in both dialects (dbbridge/dialect.h); sqlText gives the one
// of the program's database, forms() the expressions written for both.
using dbbridge::odbc::DialectSql;
using dbbridge::odbc::forUpdate;
using dbbridge::odbc::same;
using dbbridge::odbc::serverOnly;
dbbridge::odbc::Dialect dialect();
const char* sqlText(const DialectSql& sql);
dbbridge::odbc::SqlForms forms();

std::int32_t OpenDb(const std::string& dataSource, const std::string& user, const std::string& password);
void CloseDb();

// Runs one statement. For types 0 and 3 the output is the caller's "0" or
// file path and is left as given; for types 1 and 4 it receives the result
// text. Returns the row count, 0 in the execute mode, -1 on failure (shown
// by the bridge, logged here under "ER"), also without a connection.
std::int32_t RunSql(std::int32_t connection, std::string_view statement, const SqlParams& params, std::string& output,
                    std::int32_t type);
// The same with a literal output ("0" or a path) that the caller keeps.
std::int32_t RunSql(std::int32_t connection, std::string_view statement, const SqlParams& params,
                    const std::string& output, std::int32_t type);

// The bytes of a binary column (1-based) of the query's first row into
// bytes: their count, 0 for no row, NULL or no bytes (bytes then empty),
// -1 when the query failed or the value holds more than maxBytes (logged
// under "ER" as RunSql's failures are).
std::int32_t ReadBytes(std::int32_t connection, std::string_view statement, const SqlParams& params, int column,
                       std::size_t maxBytes, std::string& bytes);

bool SqlHasRows(std::int32_t connection, std::string_view statement, const SqlParams& params);
std::string SqlQuote(std::string_view text);
// A date text as the program binds it, "yyyy-mm-dd hh:mm:ss": a date with
// '-' or '/' between its parts, with or without a time of hours and
// minutes (and seconds). Empty (blank) gives nullopt, which binds NULL; a
// text that is no date throws std::invalid_argument.
std::optional<std::string> BoundDateTime(std::string_view text);
// The program clock's "now" in that form.
std::string NowText();
// Removes carriage returns, then line feeds, from a column of every row.
// Table and column are the program's own names (letters, digits, '_').
void StripLineBreaks(std::string_view table, std::string_view column);

// Runs a statement that changes rows (the execute mode) and answers how many
// it changed, or -1 when it failed or the driver could not tell.
std::int32_t RunSqlCounted(std::int32_t connection, std::string_view statement, const SqlParams& params);

// Rows written a statement of many at a time: head, then row's marker
// group once per row (", " between), then tail, at most perStatement rows a
// statement, within the markers both databases take.
struct RowStatements {
    std::string_view head;
    std::string_view row;
    std::string_view tail = {};
    std::size_t perStatement;
};

// Writes count rows: each statement binds lead's values, then bind(i,
// params) adds row i's, and execute(sql, params) runs it. False at the
// first statement refused (the ones before it stay for the caller's
// transaction to undo).
template <class Bind, class Execute>
bool RunRowStatements(const RowStatements& form, std::size_t count, const SqlParams& lead, Bind bind, Execute execute)
{
    for (std::size_t from = 0; from < count; from += form.perStatement) {
        const std::size_t to = std::min(count, from + form.perStatement);
        std::string sql(form.head);
        SqlParams params = lead;
        for (std::size_t i = from; i < to; ++i) {
            if (i != from) sql += ", ";
            sql += form.row;
            bind(i, params);
        }
        sql += form.tail;
        if (!execute(sql, params)) return false;
    }
    return true;
}

// Statements of one connection that stand or fall together. While a scope
// is open nothing is committed statement by statement; the first statement
// that fails rolls everything back, and the statements after it are
// refused (-1, nothing runs) until the scope ends. A scope that ends
// without Commit rolls back. A scope opened while another is open on the
// same connection joins it: only the outermost commits, and a failure or a
// rollback inside fails the whole.
//
// Claim::Write is for work that reads and then writes what it read: on
// SQLite, which takes the database's write lock only at a transaction's
// first write, a snapshot read first could be overtaken by another writer
// (the terminal server) and the write after it refused; the claim takes the
// write lock at once, so that a second writer waits for the commit (up to
// the busy timeout) and what was read stays what is written. PostgreSQL
// locks the rows it reads (FOR UPDATE, advisory locks) and gets nothing. A
// claiming scope that joins one that did not claim takes the lock there.
enum class Claim { None, Write };

class TransactionScope {
public:
    explicit TransactionScope(std::int32_t connection, Claim claim = Claim::None);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // False once a statement failed (or the transaction could not begin).
    bool ok() const;
    // True when everything stands: committed by the outermost scope, or
    // nothing failed so far in a joined one.
    bool Commit();

private:
    std::int32_t connection_;
    bool outermost_ = false;
    bool ended_ = false;
};

// A part of the open transaction scope on a connection that can fail
// alone: when a statement inside it fails (or it ends without Release),
// what it did is undone and the scope goes on as it was before the part,
// so that many parts share one commit and a refused one takes nothing else
// with it. Opened where no scope is open, or in one that already failed,
// it guards nothing: a failure is the scope's, as without it.
class Savepoint {
public:
    explicit Savepoint(std::int32_t connection);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // True when the part's work stands in the scope (for its commit to
    // keep); false when it was undone, or when the scope itself failed.
    bool Release();

private:
    bool end(bool keep);
    std::int32_t connection_;
    bool open_ = false;
};

// Whether a transaction scope is open on the connection on this thread.
bool TransactionOpen(std::int32_t connection);

// The tries of work whose transaction the database may refuse for meeting
// concurrent work (PostgreSQL's serialisation failure 40001 or a deadlock
// 40P01): the terminals book the same rows meanwhile, and the same work run
// again a moment later goes through. A try runs again, up to kTries in all
// and after a short pause of random length, only when nothing of it stood:
// the transaction it opened was rolled back by such a refusal, no
// transaction of it was committed and no statement of it ran outside one,
// and it asked the user nothing. The boxes of a try that runs again are
// never shown (they are held, BoxHold); those of the last try show after
// it. Tries opened inside an open transaction, or inside other tries on
// the connection, are the outer work's: they run once and the outer work
// runs again.
class ConflictTries {
public:
    static constexpr int kTries = 8;
    explicit ConflictTries(std::int32_t connection);
    ~ConflictTries();
    ConflictTries(const ConflictTries&) = delete;
    ConflictTries& operator=(const ConflictTries&) = delete;
    // After a try: true when it is to run again (its boxes forgotten, the
    // pause taken), false when its result stands as the work's.
    bool again();

private:
    std::int32_t connection_;
    bool own_ = false;
    int tries_ = 1;
    BoxHold hold_;
};

// Runs once (which opens its transaction on connection itself) under
// ConflictTries until a try stands.
void RunTries(std::int32_t connection, const std::function<void()>& once);

// The same for work with a result: the result of the try that stands.
template <class Work>
auto RetryConflicts(std::int32_t connection, Work&& work) -> decltype(work())
{
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
        RunTries(connection, [&] { work(); });
    } else {
        std::optional<Result> result;
        RunTries(connection, [&] { result.emplace(work()); });
        return std::move(*result);
    }
}

// Fields from index 1; fields[0] is unused. The upper bound is
// fields.size() - 1. Returns the number stored, or -1.
int SplitFields(std::string_view line, std::vector<std::string>& fields, bool tabOnly);
std::string NthField(std::string_view text, int n, std::string_view separator);
std::string NthCsvField(std::string_view text, int n);

// The data lines of a query result file (its header skipped), as UTF-8,
// without their line ends. Empty when the file cannot be read.
std::vector<std::string> QueryResultLines(const std::string& path);

// The bridge's warning box goes through the ui layer's message box.
void InstallBridgeMessages();

}  // namespace frame
