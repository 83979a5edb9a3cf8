// An ODBC-3 connection of its own environment that runs work as
// transactions: what a server with several database workers needs, each
// worker holding one of these. The bridges' statement layer (odbc.h) runs
// on its handles unchanged.
#pragma once

#include "dbbridge/odbc.h"

#include <functional>
#include <memory>
#include <string>

namespace dbbridge::odbc {

enum class Dbms { SQLite, PostgreSQL, Other };

// How one try of a unit of work ended: the SQLSTATE of the statement that
// failed tells a serialisation failure (40001) from any other.
struct WorkOutcome {
    bool ok = true;
    std::string sqlState;
    std::string message;
    static WorkOutcome failed(const Statement& s);
};

enum class TransactionResult { Committed, RolledBack };

// How a PostgreSQL connection isolates its transactions. Serializable is
// what every program runs at: the database orders concurrent work and
// refuses (40001) the one that cannot be ordered. ReadCommitted is for
// work that guards each of its decisions itself, with row locks, advisory
// locks and writes conditioned on what they decide on, so that only work
// that really writes the same rows waits, and none is refused. The file
// database has one writer at a time and ignores the choice.
enum class Isolation { Serializable, ReadCommitted };

struct TransactionReport {
    TransactionResult result = TransactionResult::RolledBack;
    int attempts = 0;
    WorkOutcome last;  // the failure that rolled back, if any
    // The work ended well but its commit was refused: unlike a failed
    // statement, the outcome on the server may be unknown (the link lost
    // while committing), so the caller must not simply run it again.
    bool atCommit = false;
};

class Connection {
public:
    struct Login {
        std::string dsn, uid, pwd;
        Timeouts timeouts;
    };
    // The steps of opening, to tell which one failed.
    enum class Step {
        Environment,       // the ODBC environment handle
        OdbcVersion,       // asking for ODBC 3
        ConnectionHandle,  // the connection handle
        Connect,           // the data source refused or is down
        Transactions,      // the driver refused auto-commit off or SERIALIZABLE
    };
    // Nothing after a failure, whose text stands in error and whose step in
    // failedAt.
    static std::unique_ptr<Connection> open(const Login& login, std::string* error, Step* failedAt = nullptr);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    HENV env() const { return env_; }
    HDBC dbc() const { return dbc_; }
    Dbms dbms() const { return dbms_; }
    // False once the driver reports the link to the server lost.
    bool alive() const;
    Isolation isolation() const { return isolation_; }
    // Isolates the transactions that follow as asked; between transactions
    // only. False, with the driver's text in error and the isolation kept,
    // when the driver refuses.
    bool isolate(Isolation isolation, std::string* error = nullptr);

    // Runs work as one transaction: committed when it ends well, rolled
    // back when a statement failed. On PostgreSQL the transactions are
    // SERIALIZABLE unless the connection was isolated otherwise, and a
    // serialisation failure (or a deadlock) re-runs the work, up to
    // maxAttempts times, so parallel work gives the result of some order.
    // Work that throws is rolled back and the exception passed on.
    TransactionReport transaction(const std::function<WorkOutcome(Connection&)>& work, int maxAttempts = 5);

private:
    Connection() = default;
    bool endTransaction(bool commit);

    HENV env_ = SQL_NULL_HENV;
    HDBC dbc_ = SQL_NULL_HDBC;
    Dbms dbms_ = Dbms::Other;
    Isolation isolation_ = Isolation::Serializable;
};

// Whether a failure's SQLSTATE says the work met concurrent work and may
// simply run again: a serialisation failure, or a deadlock the server
// broke by rolling this side back.
bool IsConcurrencyFailure(const std::string& sqlState);

// The SQLSTATE of a handle's first diagnostic, "" when there is none.
std::string sqlState(HENV env, HDBC dbc, HSTMT stmt);

}  // namespace dbbridge::odbc
