// The exported bridge: ten slots over one ODBC environment (version-2
// calls), statements with bound character parameters, and one failure path
// that keeps the text, tells the warning handler and returns -1.
#include "dbbridge/yvodbc.h"

#include "dbbridge/odbc_slots.h"
#include "odbc_cursor.h"
#include "platform/text.h"
#include "result_layout.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace yvodbc {
namespace {

const char* const kTooManyText = "接続されているﾃﾞｰﾀｿｰｽの数が多すぎました！";
const char* const kNoSuchSlotText = "存在しないﾃﾞｰﾀｿｰｽのﾊﾝﾄﾞﾙが渡されました！";
const char* const kUnknownFailureText = "yvodbc: 原因不明のｴﾗｰが発生しました！";

// Transactions and changed rows, per slot. A slot outside a transaction
// commits each statement; inside one nothing is committed until it ends,
// and the first failure rolls the whole of it back, unless a savepoint is
// open: then the failure waits for the savepoint's end, which undoes the
// part after it.
struct SlotTransaction {
    bool open = false;
    bool failed = false;
    bool savepoint = false;
    // An ended savepoint not released yet: the next one releases it in
    // the same round trip, the transaction's end with everything else.
    bool releasePending = false;
    std::int32_t changedRows = -1;
};

// What a slot logged in with, so that it can log in again after the
// server dropped its link.
struct Login {
    std::string dataSource, user, password;  // UTF-8
};

struct Slot {
    HDBC dbc = SQL_NULL_HDBC;
    SlotTransaction transaction;
    Login login;
    // A statement failed for the link: the slot logs in again before the
    // next one.
    bool linkLost = false;
    // TABs and line ends inside the values of the last statement, written
    // as blanks.
    std::size_t blankedBreaks = 0;
};

using SlotTable = dbbridge::odbc::SlotTable<Slot, kSlotCount>;

// The handler and the timeouts are read and set under the table's lock.
struct State {
    SlotTable table;
    dbbridge::odbc::LastError lastError;
    YvWarningHandler handler = nullptr;
    void* handlerContext = nullptr;
    dbbridge::odbc::Timeouts timeouts;  // for the next connects
};

State& state()
{
    static State s;
    return s;
}

HENV env()
{
    return state().table.env();
}

// A call's hold on the slot of a handed-out number, for the call's length.
SlotTable::Held holdSlot(std::int32_t connection)
{
    SlotTable::Held held = state().table.hold(connection);
    if (!held) throw BridgeError(kNoSuchSlotText);
    return held;
}

constexpr const char* kFailedTransactionText = "トランザクションが取り消されたため、実行しません！";
constexpr const char* kNestedTransactionText = "トランザクションは既に開始されています！";

void setAutocommit(HDBC dbc, bool on)
{
    SQLSetConnectOption(dbc, SQL_AUTOCOMMIT, on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
}

void refuseAfterFailure(const Slot& slot)
{
    if (slot.transaction.failed) throw BridgeError(kFailedTransactionText);
}

void recordChangedRows(Slot& slot, HSTMT stmt)
{
    SQLLEN rows = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(stmt, &rows))) rows = -1;
    slot.transaction.changedRows = rows < 0 || rows > INT32_MAX ? -1 : static_cast<std::int32_t>(rows);
}

// A new link logged in as login, or a BridgeError with the driver's text.
HDBC logIn(const Login& login, const dbbridge::odbc::Timeouts& timeouts)
{
    HDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocConnect(env(), &dbc))) throw BridgeError("ODBC接続を確保できません！");
    dbbridge::odbc::beforeConnect(dbc, timeouts);
    SQLRETURN rc = dbbridge::odbc::connectToSource(dbc, login.dataSource, login.user, login.password);
    if (!SQL_SUCCEEDED(rc)) {
        std::string message = diagnostic(env(), dbc, SQL_NULL_HSTMT);
        SQLDisconnect(dbc);
        SQLFreeConnect(dbc);
        throw BridgeError(message);
    }
    dbbridge::odbc::afterConnect(dbc, timeouts);
    dbbridge::odbc::keepPreparedStatements(dbc);
    return dbc;
}

// What the host is told once after a slot logged in again: the statement
// that found the link gone failed, and whether the server kept it before
// the link went cannot be known, so it is not run again.
constexpr const char* kLoggedInAgainText =
    "データベースとの接続が切れていたため、接続し直しました。切断の直前の処理は反映されていない可能性があります。"
    "結果を確認してください。";

// The notice of a new login, told by the call after its locks are gone.
thread_local bool loggedInAgain = false;

// The SQLSTATE of the thread's last call that the database refused, empty
// when the last call failed otherwise or did not fail.
std::string& failureState()
{
    thread_local std::string state;
    return state;
}

// A slot whose link the driver reports dead (the server restarted, the
// session was ended) logs in again before its next statement or
// transaction. A file database has no link to lose and never reports one.
void logInAgainIfLost(Slot& slot)
{
    SQLUINTEGER deadFlag = SQL_CD_FALSE;
    // The driver may not count the link dead after a statement alone
    // found it gone; the statement's state code says so.
    const bool dead =
        slot.linkLost || (SQL_SUCCEEDED(SQLGetConnectAttr(slot.dbc, SQL_ATTR_CONNECTION_DEAD, &deadFlag, 0, nullptr)) &&
                          deadFlag == SQL_CD_TRUE);
    if (!dead) return;
    dbbridge::odbc::Timeouts timeouts;
    {
        auto tableLock = state().table.lock();
        timeouts = state().timeouts;
    }
    HDBC fresh = SQL_NULL_HDBC;
    try {
        fresh = logIn(slot.login, timeouts);
    } catch (const BridgeError& e) {
        throw BridgeError(std::string("データベースとの接続が切れています。接続し直せませんでした。") + e.what());
    }
    dbbridge::odbc::dropPreparedStatements(slot.dbc);
    SQLDisconnect(slot.dbc);
    SQLFreeConnect(slot.dbc);
    slot.dbc = fresh;
    slot.linkLost = false;
    loggedInAgain = true;
}

std::int32_t beginTransaction(std::int32_t connection)
{
    const SlotTable::Held slot = holdSlot(connection);
    SlotTransaction& t = slot->transaction;
    if (t.open) throw BridgeError(kNestedTransactionText);
    logInAgainIfLost(*slot.get());
    setAutocommit(slot->dbc, false);
    t.open = true;
    t.failed = false;
    return 0;
}

std::int32_t endOpenTransaction(Slot& slot, bool commit)
{
    HDBC dbc = slot.dbc;
    SlotTransaction& t = slot.transaction;
    if (!t.open) return commit ? -1 : 0;
    const bool failed = t.failed;
    t.open = false;
    t.failed = false;
    t.savepoint = false;
    t.releasePending = false;
    std::string refusal;
    if (commit && !failed && !SQL_SUCCEEDED(SQLTransact(env(), dbc, SQL_COMMIT))) {
        const dbbridge::odbc::Diagnosis d = dbbridge::odbc::diagnose(env(), dbc, SQL_NULL_HSTMT, kNoDetailText);
        failureState() = d.state;
        refusal = d.text;
    }
    if (!commit || failed || !refusal.empty()) SQLTransact(env(), dbc, SQL_ROLLBACK);
    setAutocommit(dbc, true);
    if (!refusal.empty()) throw BridgeError(refusal);
    return commit && failed ? -1 : 0;
}

// Paths and texts arrive in CP932; the file system and the drivers take
// UTF-8.
std::string fromInterface(const char* cp932)
{
    return cp932 ? platform::text::utf8(cp932) : std::string();
}

// An output file is written over in place and cut to what was written
// when it is done. Opening it cut to nothing would make the file system
// write the new bytes out at every close (ext4 does so for a file cut to
// zero and written again), which costs a look-up that writes its one row a
// disk flush.
class FileCloser {
public:
    explicit FileCloser(std::FILE* f) : f_(f) {}
    ~FileCloser()
    {
        if (!f_) return;
        if (!finished_) cut();
        std::fclose(f_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    std::FILE* get() const { return f_; }
    // Ends the file at what was written; a failure leaves no old bytes
    // behind the new ones unreported.
    void finish()
    {
        finished_ = true;
        if (!cut()) throw BridgeError("結果ファイルに書き込めません！");
    }

private:
    bool cut()
    {
        if (std::fflush(f_) != 0) return false;
        const off_t end = ::ftello(f_);
        return end >= 0 && ::ftruncate(::fileno(f_), end) == 0;
    }
    std::FILE* f_;
    bool finished_ = false;
};

std::FILE* createFile(const char* path)
{
    const std::string name = fromInterface(path);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        if (fd >= 0) ::close(fd);
        char text[1100];
        std::snprintf(text, sizeof text, "ﾌｧｲﾙ<<%s>>をｸﾘｴｰﾄ又はｵｰﾌﾟﾝできません！", name.c_str());
        throw BridgeError(text);
    }
    return f;
}

void endTransaction(Slot& slot, SQLUSMALLINT how)
{
    HDBC dbc = slot.dbc;
    SlotTransaction& t = slot.transaction;
    if (t.open) {
        // Within a transaction a statement commits nothing; a failed one
        // takes the whole transaction with it, or, inside a savepoint on a
        // link still up, what the savepoint's end undoes.
        if (how == SQL_ROLLBACK) {
            if (!t.savepoint || slot.linkLost) {
                SQLTransact(env(), dbc, SQL_ROLLBACK);
                t.savepoint = false;
                t.releasePending = false;
            }
            t.failed = true;
        }
        return;
    }
    SQLTransact(env(), dbc, how);
}

// Shows a text through the host's handler; a handler that throws changes
// nothing of the result.
void tell(const char* text)
{
    State& s = state();
    YvWarningHandler handler = nullptr;
    void* context = nullptr;
    {
        auto tableLock = s.table.lock();
        handler = s.handler;
        context = s.handlerContext;
    }
    try {
        if (handler)
            handler(kWarningTitle, text, context);
        else
            std::fprintf(stderr, "[%s] %s\n", kWarningTitle, text);
    } catch (...) {
    }
}

// Keeps the text of a failure and shows it.
void reportFailure(const std::string& text)
{
    state().lastError.keep(text);
    tell(text.c_str());
}

// A new login of the call's slot is told once, before anything else the
// call tells.
void tellLoggedInAgain()
{
    if (!loggedInAgain) return;
    loggedInAgain = false;
    tell(kLoggedInAgainText);
}

// Runs a call of the bridge: whatever it throws keeps its text, is shown
// through the handler and becomes -1, and nothing leaves the C interface.
// The call's locks are the body's own and are gone by the time the handler
// runs, so that a handler calling the bridge again waits for no one.
template <class F>
std::int32_t guarded(F&& body)
{
    failureState().clear();
    try {
        try {
            const std::int32_t result = body();
            tellLoggedInAgain();
            return result;
        } catch (...) {
            tellLoggedInAgain();
            reportFailure(dbbridge::odbc::currentFailureText("yvodbc", kUnknownFailureText));
        }
    } catch (...) {
        // Not even the text could be kept (no memory left).
    }
    return -1;
}

std::int32_t connect(const char* dataSource, const char* user, const char* password)
{
    State& s = state();
    dbbridge::odbc::Timeouts timeouts;
    int slot = -1;
    {
        auto tableLock = s.table.lock();
        if (s.table.freeSlot() < 0) throw BridgeError(kTooManyText);
        slot = s.table.reserve();
        if (slot < 0) throw BridgeError("ODBC環境を確保できません！");
        timeouts = s.timeouts;
    }
    // The reservation keeps the slot and the environment while the login
    // runs without a lock: other connections go on meanwhile.
    SlotTable::Reservation reservation(s.table, std::size_t(slot));
    Login login{fromInterface(dataSource), fromInterface(user), fromInterface(password)};
    HDBC dbc = logIn(login, timeouts);
    return reservation.fill({dbc, {}, std::move(login)});
}

// A statement the driver refused: rolled back (a transaction with it),
// and a link found gone noted for the next call.
[[noreturn]] void refused(Slot& slot, const Statement& st)
{
    const dbbridge::odbc::Diagnosis d = st.diagnosis();
    failureState() = d.state;
    if (dbbridge::odbc::linkFailed(d.state)) slot.linkLost = true;
    endTransaction(slot, SQL_ROLLBACK);
    throw BridgeError(d.text);
}

std::int32_t executeOnly(Slot& slot, const char* statement, const Parameters& params)
{
    Statement st(env(), slot.dbc);
    if (!st.run(fromInterface(statement), params)) refused(slot, st);
    recordChangedRows(slot, st.handle());
    endTransaction(slot, SQL_COMMIT);
    return 0;
}

std::int32_t executeWithOutput(Slot& slot, const char* statement, const Parameters& params, char* output,
                               std::int32_t type, std::int32_t bufferSize)
{
    Target target;
    std::unique_ptr<FileCloser> file;
    if (isBufferType(type)) {
        target.buffer = output;
        target.bufferSize = bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 0;
        if (target.bufferSize > 0) output[0] = '\0';
    } else {
        file = std::make_unique<FileCloser>(createFile(output));
        target.file = file->get();
    }
    Statement st(env(), slot.dbc);
    if (!st.run(fromInterface(statement), params)) refused(slot, st);
    StatementCursor cursor(st);
    const std::int32_t rows = writeResult(cursor, type, target, &slot.blankedBreaks);
    if (file) file->finish();
    return rows;
}

// The values as the interface hands them over: texts in CP932 up to their
// NUL, bytes of kind 4 as they are, by their length.
Parameters valuesOf(std::int32_t paramCount, const char* const* params, const std::int32_t* kinds,
                    const std::int32_t* lengths)
{
    Parameters values;
    for (std::int32_t i = 0; params && i < paramCount; ++i) {
        const auto kind = kinds ? dbbridge::odbc::Parameter::kindOf(kinds[i]) : dbbridge::odbc::Parameter::Kind::Text;
        if (!params[i]) {
            values.emplace_back(std::nullopt);
        } else if (kind == dbbridge::odbc::Parameter::Kind::Bytes) {
            if (!lengths || lengths[i] < 0) throw BridgeError("parameter " + std::to_string(i + 1) + " has no length");
            values.emplace_back(std::string(params[i], static_cast<std::size_t>(lengths[i])));
        } else {
            values.emplace_back(fromInterface(params[i]));
        }
        values.back().kind = kind;
    }
    return values;
}

// A slot held for one statement, logged in again when its link was lost.
SlotTable::Held slotForStatement(std::int32_t connection)
{
    SlotTable::Held slot = holdSlot(connection);
    refuseAfterFailure(*slot.get());
    slot->blankedBreaks = 0;
    if (!slot->transaction.open) logInAgainIfLost(*slot.get());
    return slot;
}

std::int32_t exec(std::int32_t connection, const char* statement, const Parameters& values, char* output,
                  std::int32_t type, std::int32_t bufferSize)
{
    const SlotTable::Held slot = slotForStatement(connection);
    if (!output || output[0] == '0') return executeOnly(*slot.get(), statement, values);
    return executeWithOutput(*slot.get(), statement, values, output, type, bufferSize);
}

// One name serves: a slot holds at most one savepoint at a time.
constexpr const char* kSavepointName = "yv_part";
constexpr const char* kNoTransactionText = "トランザクションが開始されていません！";

// A savepoint statement of the open transaction; refused like any other.
void runSavepointStatement(Slot& slot, const std::string& sql)
{
    Statement st(env(), slot.dbc);
    if (!st.run(sql)) refused(slot, st);
}

std::int32_t beginSavepoint(std::int32_t connection)
{
    const SlotTable::Held slot = slotForStatement(connection);
    SlotTransaction& t = slot->transaction;
    if (!t.open) throw BridgeError(kNoTransactionText);
    if (t.savepoint) throw BridgeError(kNestedTransactionText);
    const std::string begin = std::string("SAVEPOINT ") + kSavepointName;
    runSavepointStatement(*slot.get(),
                          t.releasePending ? std::string("RELEASE SAVEPOINT ") + kSavepointName + "; " + begin : begin);
    t.releasePending = false;
    t.savepoint = true;
    return 0;
}

std::int32_t endSavepoint(std::int32_t connection, bool keep)
{
    const SlotTable::Held slot = holdSlot(connection);
    SlotTransaction& t = slot->transaction;
    if (!t.open || !t.savepoint) throw BridgeError(kNoTransactionText);
    // From here a refusal takes the whole transaction.
    t.savepoint = false;
    const bool undo = !keep || t.failed;
    if (undo) {
        t.failed = false;
        runSavepointStatement(*slot.get(), std::string("ROLLBACK TO SAVEPOINT ") + kSavepointName);
    }
    // Rolled back to or kept, the savepoint stays until the next one or
    // the transaction's end releases it: nothing can return to it.
    t.releasePending = true;
    return undo ? 1 : 0;
}

std::int32_t readBinary(std::int32_t connection, const char* statement, const Parameters& values, std::int32_t column,
                        char* buffer, std::int32_t bufferSize)
{
    const SlotTable::Held slot = slotForStatement(connection);
    Statement st(env(), slot->dbc);
    if (!st.run(fromInterface(statement), values)) refused(*slot.get(), st);
    if (!st.fetch()) return 0;
    const std::size_t room = bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 0;
    std::optional<std::string> bytes = st.bytesValue(column, room);
    if (!bytes) return 0;
    std::memcpy(buffer, bytes->data(), std::min(room, bytes->size()));
    return static_cast<std::int32_t>(bytes->size());
}

std::int32_t disconnect(std::int32_t connection)
{
    // Waits for a call running on the slot; a call that comes after finds
    // the slot free.
    const SlotTable::Held slot = holdSlot(connection);
    if (slot->transaction.open) endOpenTransaction(*slot.get(), false);
    dbbridge::odbc::dropPreparedStatements(slot->dbc);
    SQLDisconnect(slot->dbc);
    SQLFreeConnect(slot->dbc);
    state().table.release(std::size_t(connection));
    return 0;
}

std::int32_t tableList(std::int32_t connection, char* output, std::int32_t mode, std::int32_t bufferSize)
{
    const SlotTable::Held slot = holdSlot(connection);
    HDBC dbc = slot->dbc;
    std::unique_ptr<FileCloser> file;
    const std::size_t size = bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 0;
    if (mode == 1) {
        if (size > 0) output[0] = '\0';
    } else {
        file = std::make_unique<FileCloser>(createFile(output));
    }
    Statement st(env(), dbc);
    if (!st.tables()) throw BridgeError(st.error());
    StatementCursor cursor(st);
    std::int32_t count = 0;
    std::size_t used = 0;
    while (cursor.fetch()) {
        std::string name = cursor.value(3, 255).value_or(std::string());
        if (mode == 0) {
            name += "\r\n";
            if (std::fwrite(name.data(), 1, name.size(), file->get()) != name.size())
                throw BridgeError("結果ファイルに書き込めません！");
        } else if (mode == 1) {
            if (used + name.size() + 1 > size) {
                if (used > 0) output[used - 1] = '\0';
                throw BridgeError(kBufferFullText);
            }
            std::memcpy(output + used, name.data(), name.size());
            used += name.size();
            output[used++] = '\n';
        }
        ++count;
    }
    if (mode == 1 && used > 0) output[used - 1] = '\0';
    if (file) file->finish();
    return count;
}

std::int32_t columnList(std::int32_t connection, const char* table, char* output, std::int32_t mode,
                        std::int32_t bufferSize)
{
    const SlotTable::Held slot = holdSlot(connection);
    HDBC dbc = slot->dbc;
    std::unique_ptr<FileCloser> file;
    if (mode == 1) {
        if (bufferSize > 0) output[0] = '\0';
    } else {
        file = std::make_unique<FileCloser>(createFile(output));
    }
    Statement st(env(), dbc);
    if (!st.columns(fromInterface(table))) throw BridgeError(st.error());
    StatementCursor cursor(st);
    std::vector<ColumnRecord> records;
    std::uint32_t offset = 0;
    while (cursor.fetch()) {
        if (records.size() == kMaxColumns) throw BridgeError("結果の列の数が256を超えました！");
        std::string name = cursor.value(4, 255).value_or(std::string());
        std::uint64_t precision = std::strtoull(cursor.value(7, 32).value_or("0").c_str(), nullptr, 10);
        std::uint16_t width = static_cast<std::uint16_t>(precision > 0xFFFF ? 0xFFFF : precision);
        if (offset > 0xFFFF) throw BridgeError("結果の行の長さが65535ﾊﾞｲﾄを超えました！");
        records.push_back(makeColumn(name, width, static_cast<std::uint16_t>(offset)));
        offset += width;
    }
    if (offset > 0xFFFF) throw BridgeError("結果の行の長さが65535ﾊﾞｲﾄを超えました！");
    ResultHeader header;
    header.columnCount = static_cast<std::uint16_t>(records.size());
    header.rowLength = static_cast<std::uint16_t>(offset);
    std::string bytes(kHeaderBytes + kColumnBytes * records.size(), '\0');
    encodeHeader(header, reinterpret_cast<unsigned char*>(bytes.data()));
    for (std::size_t i = 0; i < records.size(); ++i)
        encodeColumn(records[i], reinterpret_cast<unsigned char*>(bytes.data() + kHeaderBytes + kColumnBytes * i));
    if (mode == 1) {
        if (bytes.size() > static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 0))
            throw BridgeError(kBufferFullText);
        std::memcpy(output, bytes.data(), bytes.size());
    } else {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file->get()) != bytes.size())
            throw BridgeError("結果ファイルに書き込めません！");
        file->finish();
    }
    return static_cast<std::int32_t>(records.size());
}

}  // namespace
}  // namespace yvodbc

using namespace yvodbc;

extern "C" {

std::int32_t YvConnectOdbc(const char* dataSource, const char* user, const char* password)
{
    return guarded([&] { return connect(dataSource, user, password); });
}

std::int32_t YvExecSqlCommand(std::int32_t connection, const char* statement, std::int32_t paramCount,
                              const char* const* params, char* output, std::int32_t outputType, std::int32_t bufferSize)
{
    return guarded([&] {
        return exec(connection, statement, valuesOf(paramCount, params, nullptr, nullptr), output, outputType,
                    bufferSize);
    });
}

std::int32_t YvExecSqlTyped(std::int32_t connection, const char* statement, std::int32_t paramCount,
                            const char* const* params, const std::int32_t* kinds, char* output, std::int32_t outputType,
                            std::int32_t bufferSize)
{
    return guarded([&] {
        // Bytes need their length, which this call does not give.
        for (std::int32_t i = 0; kinds && params && i < paramCount; ++i)
            if (kinds[i] == kBytesValue) throw BridgeError("bytes need YvExecSqlBinary");
        return exec(connection, statement, valuesOf(paramCount, params, kinds, nullptr), output, outputType,
                    bufferSize);
    });
}

std::int32_t YvExecSqlBinary(std::int32_t connection, const char* statement, std::int32_t paramCount,
                             const char* const* params, const std::int32_t* kinds, const std::int32_t* lengths,
                             char* output, std::int32_t outputType, std::int32_t bufferSize)
{
    return guarded([&] {
        return exec(connection, statement, valuesOf(paramCount, params, kinds, lengths), output, outputType,
                    bufferSize);
    });
}

std::int32_t YvGetBinary(std::int32_t connection, const char* statement, std::int32_t paramCount,
                         const char* const* params, const std::int32_t* kinds, std::int32_t column, char* buffer,
                         std::int32_t bufferSize)
{
    return guarded([&] {
        return readBinary(connection, statement, valuesOf(paramCount, params, kinds, nullptr), column, buffer,
                          bufferSize);
    });
}

std::int32_t YvDisconnectOdbc(std::int32_t connection)
{
    return guarded([&] { return disconnect(connection); });
}

std::int32_t YvGetTableList(std::int32_t connection, char* output, std::int32_t mode, std::int32_t bufferSize)
{
    return guarded([&] { return tableList(connection, output, mode, bufferSize); });
}

std::int32_t YvGetColumnList(std::int32_t connection, const char* table, char* output, std::int32_t mode,
                             std::int32_t bufferSize)
{
    return guarded([&] { return columnList(connection, table, output, mode, bufferSize); });
}

char* YvGetOdbcError(char* buffer)
{
    return state().lastError.take(buffer);
}

char* YvGetOdbcState(char* buffer)
{
    const std::string& s = failureState();
    const std::size_t n = std::min<std::size_t>(s.size(), kStateBuffer - 1);
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return buffer;
}

void YvSetOdbcTimeouts(std::int32_t loginSeconds, std::int32_t querySeconds)
{
    auto lock = state().table.lock();
    state().timeouts = dbbridge::odbc::timeoutsFromSettings(loginSeconds, querySeconds);
}

void YvSetWarningHandler(YvWarningHandler handler, void* context)
{
    auto lock = state().table.lock();
    state().handler = handler;
    state().handlerContext = context;
}

// Transactions and changed rows.

std::int32_t YvBeginTransaction(std::int32_t connection)
{
    return guarded([&] { return beginTransaction(connection); });
}

std::int32_t YvEndTransaction(std::int32_t connection, std::int32_t commit)
{
    return guarded([&] {
        const SlotTable::Held slot = holdSlot(connection);
        return endOpenTransaction(*slot.get(), commit != 0);
    });
}

std::int32_t YvBeginSavepoint(std::int32_t connection)
{
    return guarded([&] { return beginSavepoint(connection); });
}

std::int32_t YvEndSavepoint(std::int32_t connection, std::int32_t keep)
{
    return guarded([&] { return endSavepoint(connection, keep != 0); });
}

std::int32_t YvGetChangedRows(std::int32_t connection)
{
    const SlotTable::Held slot = state().table.hold(connection);
    return slot ? slot->transaction.changedRows : -1;
}

std::int32_t YvGetBlankedBreaks(std::int32_t connection)
{
    const SlotTable::Held slot = state().table.hold(connection);
    if (!slot) return -1;
    return static_cast<std::int32_t>(std::min<std::size_t>(slot->blankedBreaks, INT32_MAX));
}

}  // extern "C"
