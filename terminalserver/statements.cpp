#include "terminalserver/statements.h"

#include "platform/text.h"
#include "statement_run.h"
#include "terminalserver/replies.h"
#include "terminalserver/statement_faults.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

constexpr const char* kNoStatementText = "DB接続失敗：STMT取得に失敗";

bool isAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The first failure of a command decides how it ended: on PostgreSQL every
// statement after it fails too, and its SQLSTATE (a serialisation failure)
// is what lets the command run again.
void noteFailure(CommandContext& c, odbc::WorkOutcome outcome)
{
    outcome.ok = false;
    if (c.outcome.ok) c.outcome = std::move(outcome);
}

void failCommand(CommandContext& c, int subCode, std::string line, odbc::WorkOutcome outcome)
{
    c.trace.push_back({"ER", std::move(line)});
    if (c.failureSubCode == 0) c.failureSubCode = subCode;
    BuildErrorReply(c.reply, 0, subCode);
    noteFailure(c, std::move(outcome));
}

// The command failed as for a refused statement handle.
void noStatement(CommandContext& c, std::string message)
{
    failCommand(c, kNoStatement, kNoStatementText, {false, "", std::move(message)});
}

// A statement on the command's connection; nothing (the command failed as
// for a refused handle) while there is none. Its handle comes when it
// runs: a kept one for most texts on a server.
std::unique_ptr<odbc::Statement> allocate(CommandContext& c, const char* name)
{
    if (c.db) return std::make_unique<odbc::Statement>(c.db->env(), c.db->dbc(), name);
    noStatement(c, "no database connection");
    return nullptr;
}

// The planted fault; armed is read by every statement without the lock.
struct FaultPlan {
    std::mutex mutex;
    std::optional<PlantedFault> fault;
    bool struck = false;
    std::atomic<bool> armed{false};
};
FaultPlan& faultPlan()
{
    static FaultPlan plan;
    return plan;
}

// The planted fault when the statement numbered at is the one it waits for.
std::optional<PlantedFault> faultFor(int at)
{
    FaultPlan& plan = faultPlan();
    if (!plan.armed.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(plan.mutex);
    if (!plan.fault || plan.fault->at != at) return std::nullopt;
    std::optional<PlantedFault> f = plan.fault;
    plan.fault.reset();
    plan.struck = true;
    plan.armed.store(false, std::memory_order_release);
    return f;
}

// The fault as the database gives it: a statement it refuses, or on a
// server the session ended under the command, so that the driver finds
// the link gone.
odbc::WorkOutcome strike(const CommandContext& c, odbc::Statement& s, StatementFault kind)
{
    const bool server = c.db && c.db->dbms() == odbc::Dbms::PostgreSQL;
    try {
        if (kind == StatementFault::LinkLost && server) {
            if (!s.run("SELECT pg_terminate_backend(pg_backend_pid())", {})) return odbc::WorkOutcome::failed(s);
            if (!s.run("SELECT 1", {})) return odbc::WorkOutcome::failed(s);
            return {false, "08006", "the session outlived its end"};
        }
        if (!s.run("SELECT planted FROM planted_statement_fault", {})) return odbc::WorkOutcome::failed(s);
    } catch (const odbc::BridgeError& e) {
        return {false, "", e.what()};
    }
    return {false, "", "the planted refusal was not refused"};
}

// Runs the statement; the driver's refusal (or a value that cannot be
// bound) as a failed outcome. HandleRefused passes: the statement never
// reached the database, which its callers answer apart.
odbc::WorkOutcome execute(CommandContext& c, odbc::Statement& s, const Sql& sql)
{
    // After a refused statement PostgreSQL refuses every further one of the
    // transaction, where the file database would run it: a command that
    // reads on after a failure (a lot page without its lots) would answer
    // otherwise on each. Refused here alike; the transaction rolls back.
    if (!c.outcome.ok) return {false, c.outcome.sqlState, "the command's transaction failed: " + c.outcome.message};
    if (std::optional<PlantedFault> f = faultFor(++c.statementsRun)) return strike(c, s, f->kind);
    try {
        if (s.run(sql.text, sql.params)) return {};
        return odbc::WorkOutcome::failed(s);
    } catch (const odbc::HandleRefused&) {
        throw;
    } catch (const odbc::BridgeError& e) {
        return {false, "", e.what()};
    }
}

// Runs the statement of a reader or a write; false, the command failed,
// when it did not run.
bool runOrFail(CommandContext& c, odbc::Statement& s, const Sql& sql)
{
    try {
        if (odbc::WorkOutcome o = execute(c, s, sql); !o.ok) {
            failCommand(c, kStatementFailed, StatementTrace(sql, o.message), o);
            return false;
        }
    } catch (const odbc::HandleRefused& e) {
        noStatement(c, e.what());
        return false;
    }
    return true;
}

}  // namespace

void PlantStatementFault(PlantedFault fault)
{
    FaultPlan& plan = faultPlan();
    std::lock_guard lock(plan.mutex);
    plan.fault = fault;
    plan.struck = false;
    plan.armed.store(true, std::memory_order_release);
}

void ClearStatementFault()
{
    FaultPlan& plan = faultPlan();
    std::lock_guard lock(plan.mutex);
    plan.fault.reset();
    plan.armed.store(false, std::memory_order_release);
}

bool StatementFaultStruck()
{
    FaultPlan& plan = faultPlan();
    std::lock_guard lock(plan.mutex);
    return plan.struck;
}

odbc::Dialect CommandDialect(const CommandContext& context)
{
    return context.db && context.db->dbms() == odbc::Dbms::PostgreSQL ? odbc::Dialect::Server : odbc::Dialect::File;
}

std::string_view ForDialect(const CommandContext& context, const DialectSql& text)
{
    return text.text(CommandDialect(context));
}

Sql MakeSql(const CommandContext& context, const DialectSql& text, odbc::Parameters params)
{
    return {std::string(ForDialect(context, text)), std::move(params)};
}

odbc::Parameter QuantityParameter(Quantity value)
{
    const bool negative = value.micros < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value.micros) : static_cast<std::uint64_t>(value.micros);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / Quantity::kOne);
    if (std::uint64_t places = magnitude % Quantity::kOne) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%06llu", static_cast<unsigned long long>(places));
        std::string_view d(digits);
        text += '.';
        text += d.substr(0, d.find_last_not_of('0') + 1);
    }
    return odbc::Parameter::decimal(std::move(text));
}

std::string StatementTrace(const Sql& sql, std::string_view driverMessage)
{
    // Built by concatenation: the statement and its values are shown as
    // they stand, never read as a format.
    std::string line = sql.text;
    if (!sql.params.empty()) {
        line += " [値:";
        for (std::size_t i = 0; i < sql.params.size(); ++i) {
            const odbc::Parameter& p = sql.params[i];
            line += i ? ", " : " ";
            if (p.secret)
                line += "****";
            else if (!p.value)
                line += "NULL";
            else if (p.kind == odbc::Parameter::Kind::Decimal)
                line += *p.value;
            else
                line += "'" + *p.value + "'";
        }
        line += "]";
    }
    if (!driverMessage.empty()) line += " " + std::string(driverMessage);
    return line;
}

namespace detail {

bool RunQuery(CommandContext& c, const Sql& sql, std::size_t columns,
              const std::function<bool(const odbc::Statement&)>& row)
{
    std::unique_ptr<odbc::Statement> s = allocate(c, "query");
    if (!s || !runOrFail(c, *s, sql)) return false;
    try {
        const int given = s->columnCount();
        if (given < 0 || std::size_t(given) < columns)
            throw odbc::BridgeError("the query gives " + std::to_string(given) + " columns, the record reads " +
                                    std::to_string(columns));
        while (s->fetch())
            if (!row(*s)) break;
    } catch (const odbc::BridgeError& e) {
        failCommand(c, kFetchFailed, StatementTrace(sql, e.what()), {false, "", e.what()});
        return false;
    }
    return true;
}

std::string ReadText(const odbc::Statement& s, int column, std::size_t width, bool* isNull)
{
    std::optional<std::string> cp932 = s.value(column, width);
    if (isNull) *isNull = !cp932;
    if (!cp932) return {};
    return isAscii(*cp932) ? *cp932 : platform::text::utf8(*cp932);
}

Quantity ReadNumber(const odbc::Statement& s, int column, bool* isNull)
{
    constexpr std::size_t kNumberText = 64;
    std::optional<std::string> text = s.utf8Value(column, kNumberText);
    if (isNull) *isNull = !text;
    if (!text) return {};
    if (std::optional<Quantity> q = Quantity::parse(*text)) return *q;
    // A file database's REAL may come with more places or an exponent: the
    // nearest millionth, which is all a quantity keeps.
    char* end = nullptr;
    const double v = std::strtod(text->c_str(), &end);
    if (end == text->c_str() || !std::isfinite(v) || std::fabs(v) > 9e12)
        throw odbc::BridgeError("column " + std::to_string(column) + " is no number: \"" + *text + "\"");
    return {std::llround(v * double(Quantity::kOne))};
}

std::optional<std::int64_t> IntegerOf(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return n;
    // A number column of a file database may hold 12.0 for 12.
    if (std::optional<Quantity> q = Quantity::parse(text); q && q->micros % Quantity::kOne == 0)
        return q->micros / Quantity::kOne;
    return std::nullopt;
}

std::int64_t ReadInteger(const odbc::Statement& s, int column, bool* isNull)
{
    constexpr std::size_t kIntegerText = 32;
    std::optional<std::string> text = s.utf8Value(column, kIntegerText);
    if (isNull) *isNull = !text;
    if (!text) return 0;
    if (std::optional<std::int64_t> n = IntegerOf(*text)) return *n;
    throw odbc::BridgeError("column " + std::to_string(column) + " is no integer: \"" + *text + "\"");
}

}  // namespace detail

int DoExecSQL(CommandContext& c, const Sql& sql)
{
    std::unique_ptr<odbc::Statement> s = allocate(c, "exec");
    if (!s || !runOrFail(c, *s, sql)) return 0;
    return 1;
}

int ExecCountingRows(CommandContext& c, const Sql& sql, std::int64_t& rows)
{
    rows = 0;
    std::unique_ptr<odbc::Statement> s = allocate(c, "exec");
    if (!s || !runOrFail(c, *s, sql)) return 0;
    SQLLEN count = 0;
    if (!SQL_SUCCEEDED(SQLRowCount(s->handle(), &count))) {
        odbc::WorkOutcome o = odbc::WorkOutcome::failed(*s);
        failCommand(c, kStatementFailed, StatementTrace(sql, o.message), o);
        return 0;
    }
    rows = count;
    return 1;
}

void AppendInList(Sql& sql, const std::vector<std::string>& values)
{
    sql.text += '(';
    for (std::size_t i = 0; i < values.size(); ++i) {
        sql.text += i ? ", ?" : "?";
        sql.params.emplace_back(values[i]);
    }
    if (values.empty()) {
        sql.text += '?';
        sql.params.emplace_back(std::nullopt);
    }
    sql.text += ')';
}

namespace {

// The one-value queries: the first row, read by read.
int queryFirst(CommandContext& c, const Sql& sql, std::size_t columns,
               const std::function<void(const odbc::Statement&)>& read)
{
    bool found = false;
    if (!detail::RunQuery(c, sql, columns, [&](const odbc::Statement& s) {
            read(s);
            found = true;
            return false;
        }))
        return kReadFailed;
    return found ? kReadRow : kReadNoRow;
}

}  // namespace

int QueryText(CommandContext& c, const Sql& sql, std::string& text, std::size_t size)
{
    const std::size_t width = size ? size - 1 : 0;
    int r = queryFirst(c, sql, 1, [&](const odbc::Statement& s) { text = detail::ReadText(s, 1, width); });
    if (r == kReadNoRow) text.clear();
    return r;
}

int QueryShortText(CommandContext& c, const Sql& sql, std::string& text)
{
    constexpr std::size_t kShortText = 2;
    return queryFirst(c, sql, 1, [&](const odbc::Statement& s) { text = detail::ReadText(s, 1, kShortText); });
}

int QueryLong(CommandContext& c, const Sql& sql, std::int64_t& value)
{
    int r = queryFirst(c, sql, 1, [&](const odbc::Statement& s) { value = detail::ReadInteger(s, 1); });
    if (r == kReadNoRow) value = 0;
    return r;
}

int QueryFloat(CommandContext& c, const Sql& sql, Quantity& value)
{
    int r = queryFirst(c, sql, 1, [&](const odbc::Statement& s) { value = detail::ReadNumber(s, 1); });
    if (r == kReadNoRow) value = {};
    return r;
}

int QueryLongPair(CommandContext& c, const Sql& sql, CountPair& pair)
{
    return queryFirst(c, sql, 2, [&](const odbc::Statement& s) {
        pair = {detail::ReadInteger(s, 1), detail::ReadInteger(s, 2)};
    });
}

bool IsBlankText(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

void SetColumnBinding(ColumnBinding& binding, ColumnKind kind, std::size_t width)
{
    binding = ColumnBinding{};
    binding.kind = kind;
    binding.width = width;
}

bool AnswersFailure(CommandContext& c)
{
    if (c.failureSubCode == 0) return false;
    c.unansweredFailure = true;
    return true;
}

void DebugTrace(std::string_view text)
{
    constexpr std::size_t kDebugLine = 998;
    const std::string_view shown = text.substr(0, kDebugLine);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
}

namespace {

// A failure of the select helper: shown on the debug output only, yet the
// command cannot keep what it did (PostgreSQL refuses every statement after
// it in the transaction).
void selectFailed(CommandContext& c, std::string line, odbc::WorkOutcome outcome)
{
    DebugTrace(line + "\n");
    noteFailure(c, std::move(outcome));
    c.unansweredFailure = true;
    if (c.failureSubCode == 0) c.failureSubCode = c.db ? kStatementFailed : kNoStatement;
}

void readBinding(const odbc::Statement& s, int column, ColumnBinding& b)
{
    switch (b.kind) {
        case ColumnKind::Text:
            b.text = detail::ReadText(s, column, b.width, &b.isNull);
            break;
        case ColumnKind::Integer:
            b.integer = detail::ReadInteger(s, column, &b.isNull);
            break;
        case ColumnKind::Number:
            b.number = detail::ReadNumber(s, column, &b.isNull);
            break;
    }
}

}  // namespace

int DoSelectSQL(CommandContext& c, const Sql& sql, std::span<ColumnBinding> bindings, SelectHolder* holder)
{
    SelectHolder local;
    SelectHolder& st = holder ? *holder : local;
    if (!st) {
        if (!c.db) {
            selectFailed(c, "SQLAllocHandle failed: no database connection", {false, "", "no database connection"});
            return -1;
        }
        st = std::make_unique<odbc::Statement>(c.db->env(), c.db->dbc(), "DoSelectSQL");
        odbc::WorkOutcome o;
        try {
            o = execute(c, *st, sql);
        } catch (const odbc::HandleRefused& e) {
            st.reset();
            selectFailed(c, std::string("SQLAllocHandle failed: ") + e.what(), {false, "", e.what()});
            return -1;
        }
        if (!o.ok) {
            st.reset();
            selectFailed(c, "SQLExecDirect failed. >>\"" + StatementTrace(sql, "") + "\". " + o.message, o);
            return -1;
        }
    }
    try {
        const int given = st->columnCount();
        if (given >= 0 && bindings.size() > std::size_t(given)) {
            const std::string line = "DoSelectSQL: SQLBindCol(" + std::to_string(given + 1) + ") failed.";
            selectFailed(c, line, {false, "", line});
            return -1;
        }
        if (!st->fetch()) return -1;
        for (std::size_t i = 0; i < bindings.size(); ++i) readBinding(*st, int(i + 1), bindings[i]);
    } catch (const odbc::BridgeError& e) {
        selectFailed(c, "DoSelectSQL: SQLFetch failed. " + StatementTrace(sql, e.what()), {false, "", e.what()});
        return -1;
    }
    return 0;
}

}  // namespace terminalserver
