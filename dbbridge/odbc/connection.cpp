/*
 * Opens an ODBC connection, runs units of work on it as transactions and closes it again. A
 * connection is handed out only once auto-commit is off and, on PostgreSQL, SERIALIZABLE is
 * accepted. Work then goes through transaction(), which commits, or rolls back and repeats the
 * unit when the SQLSTATE names a concurrency conflict. The state and message therefore have to be
 * read from a handle before the next call on it replaces them.
 */
#include "dbbridge/odbc_connection.h"

#include <sqlext.h>

#include <cstring>

namespace dbbridge::odbc {

namespace {

constexpr const char* kSerializationFailure = "40001";
constexpr const char* kDeadlockDetected = "40P01";

// Matches by substring. A driver that gives no name counts as Other, for which no isolation level
// is ever requested.
Dbms dbmsOf(HDBC dbc)
{
    char name[64] = {0};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length))) return Dbms::Other;
    if (std::strstr(name, "PostgreSQL")) return Dbms::PostgreSQL;
    if (std::strstr(name, "SQLite")) return Dbms::SQLite;
    return Dbms::Other;
}

}  // namespace

std::string sqlState(HENV env, HDBC dbc, HSTMT stmt)
{
    // Five characters and a NUL.
    SQLCHAR state[6] = {0};
    // Too short for most messages on purpose: a cut message returns SQL_SUCCESS_WITH_INFO, which
    // still counts as success, and the state is complete.
    SQLCHAR text[8] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // The record is read, not taken (as SQLError would): the message is
    // read from the same record afterwards.
    SQLSMALLINT type = stmt ? SQL_HANDLE_STMT : dbc ? SQL_HANDLE_DBC : SQL_HANDLE_ENV;
    // The most specific handle given wins, statement before connection before environment, since a
    // diagnostic sits on the handle whose call failed.
    SQLHANDLE handle = stmt ? SQLHANDLE(stmt) : dbc ? SQLHANDLE(dbc) : SQLHANDLE(env);
    SQLRETURN rc = SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length);
    return SQL_SUCCEEDED(rc) ? reinterpret_cast<char*>(state) : "";
}

WorkOutcome WorkOutcome::failed(const Statement& s)
{
    // The state first: reading the message consumes the diagnostic.
    std::string state = odbc::sqlState(SQL_NULL_HENV, SQL_NULL_HDBC, s.handle());
    return {false, state, s.error()};
}

// On each early return the destructor of c releases whatever was obtained so far, so a handle that
// was refused is set back to null first.
std::unique_ptr<Connection> Connection::open(const Login& login, std::string* error, Step* failedAt)
{
    std::unique_ptr<Connection> c(new Connection);
    auto fail = [&](Step step, const char* what) {
        if (error) *error = c->dbc_ ? diagnostic(c->env_, c->dbc_, SQL_NULL_HSTMT, what) : what;
        if (failedAt) *failedAt = step;
        return nullptr;
    };
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &c->env_))) {
        c->env_ = SQL_NULL_HENV;
        return fail(Step::Environment, "no ODBC environment handle");
    }
    if (!SQL_SUCCEEDED(SQLSetEnvAttr(c->env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
        return fail(Step::OdbcVersion, "the driver manager refused ODBC 3");
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, c->env_, &c->dbc_))) {
        c->dbc_ = SQL_NULL_HDBC;
        return fail(Step::ConnectionHandle, "no ODBC connection handle");
    }
    beforeConnect(c->dbc_, login.timeouts);
    SQLRETURN rc = connectToSource(c->dbc_, login.dsn, login.uid, login.pwd);
    if (!SQL_SUCCEEDED(rc)) {
        // The message is read before its handle is freed. Freeing it here leaves dbc_ null, so the
        // destructor does not roll back or disconnect a link that was never made.
        std::string text = diagnostic(c->env_, c->dbc_, SQL_NULL_HSTMT, "connect");
        SQLFreeHandle(SQL_HANDLE_DBC, c->dbc_);
        c->dbc_ = SQL_NULL_HDBC;
        if (error) *error = text;
        if (failedAt) *failedAt = Step::Connect;
        return nullptr;
    }
    // Has to precede the auto-commit change below, because this set-up turns auto-commit on.
    afterConnect(c->dbc_, login.timeouts);
    c->dbms_ = dbmsOf(c->dbc_);
    // Work runs in transactions of its own: auto-commit stays off, and every
    // unit ends with a commit or a roll-back. A driver that refuses would
    // commit every statement alone, so that a failed command kept half of
    // its work: such a connection is not used.
    if (!SQL_SUCCEEDED(
            SQLSetConnectAttr(c->dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        return fail(Step::Transactions, "the driver refused to turn auto-commit off");
    if (c->dbms_ == Dbms::PostgreSQL &&
        !SQL_SUCCEEDED(
            SQLSetConnectAttr(c->dbc_, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(SQL_TXN_SERIALIZABLE), 0)))
        return fail(Step::Transactions, "the driver refused SERIALIZABLE transactions");
    keepPreparedStatements(c->dbc_);
    return c;
}

Connection::~Connection()
{
    if (dbc_ != SQL_NULL_HDBC) {
        // ODBC refuses to disconnect while a transaction is open, so unfinished work is rolled
        // back first.
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        dropPreparedStatements(dbc_);
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

bool IsConcurrencyFailure(const std::string& state)
{
    return state == kSerializationFailure || state == kDeadlockDetected;
}

// Other databases only record the level. On PostgreSQL isolation_ changes after the driver
// accepts, so a refused level is requested again next time.
bool Connection::isolate(Isolation isolation, std::string* error)
{
    if (dbms_ != Dbms::PostgreSQL || isolation == isolation_) {
        isolation_ = isolation;
        return true;
    }
    const SQLULEN level = isolation == Isolation::ReadCommitted ? SQL_TXN_READ_COMMITTED : SQL_TXN_SERIALIZABLE;
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(dbc_, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(level), 0))) {
        if (error) *error = diagnostic(env_, dbc_, SQL_NULL_HSTMT, "isolation level");
        return false;
    }
    isolation_ = isolation;
    return true;
}

bool Connection::alive() const
{
    SQLUINTEGER dead = SQL_CD_FALSE;
    // A driver that cannot answer counts as alive; only a definite report of a dead link gives
    // false.
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr))) return true;
    return dead != SQL_CD_TRUE;
}

bool Connection::endTransaction(bool commit)
{
    return SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_, commit ? SQL_COMMIT : SQL_ROLLBACK));
}

// The work may run up to maxAttempts times, so its effects outside the database must bear
// repeating. With maxAttempts 3, two failures with 40001 and then a commit give attempts 3 and
// Committed; with 0 the work never runs and the result is RolledBack.
TransactionReport Connection::transaction(const std::function<WorkOutcome(Connection&)>& work, int maxAttempts)
{
    TransactionReport report;
    while (report.attempts < maxAttempts) {
        ++report.attempts;
        WorkOutcome outcome;
        try {
            outcome = work(*this);
        } catch (...) {
            // Nothing of a unit that did not end may stay for the next.
            endTransaction(false);
            throw;
        }
        if (outcome.ok && endTransaction(true)) {
            report.result = TransactionResult::Committed;
            report.last = {};
            report.atCommit = false;
            return report;
        }
        // Taken before outcome is overwritten below: true means the work succeeded and its commit
        // failed.
        report.atCommit = outcome.ok;
        if (outcome.ok) {
            // The commit itself failed (a serialisation conflict found at
            // the end, or the link lost).
            outcome = {false, sqlState(env_, dbc_, SQL_NULL_HSTMT), diagnostic(env_, dbc_, SQL_NULL_HSTMT, "commit")};
        }
        // Comes after the diagnostics are read, as this call would replace them on the connection.
        endTransaction(false);
        report.last = outcome;
        // Any other state, an empty one included, ends the loop, since the same work would
        // probably fail again.
        if (!IsConcurrencyFailure(outcome.sqlState)) break;
    }
    report.result = TransactionResult::RolledBack;
    return report;
}

}  // namespace dbbridge::odbc
