// The exported bridge: five slots over one ODBC environment (version-2
// calls), found again by source, user and password; results as a text
// table or fixed-width rows; every failure a text and -1.
#include "bridge.h"

#include "common/yvlib.h"
#include "dbbridge/dbs.h"
#include "dbbridge/odbc_slots.h"
#include "platform/text.h"

#include <sqlext.h>

#include <array>
#include <cstring>
#include <vector>

namespace yvdrodbc {
namespace {

const char* const kTooManyText = "Too many data sources are connected!";
const char* const kNoSuchSlotText = "The given handle is not exist!";

struct Slot {
    HDBC dbc = SQL_NULL_HDBC;
    bool named = false;                      // connected by name (not by connection string)
    std::string dataSource, user, password;  // CP932, as given
};

struct State;
std::int32_t disconnectAll(State& s);

// The one owner of the connections: whatever is still open when the
// library is unloaded or the program ends is closed here, before the
// slots' names go, and while the driver manager and the drivers are still
// loaded (static objects end before the libraries' own finalisers run).
struct State {
    dbbridge::odbc::SlotTable<Slot, kSlotCount> table;
    dbbridge::odbc::LastError lastError;
    SettingReader savePassword = nullptr;
    TimeoutReader timeouts = nullptr;
    ~State() { disconnectAll(*this); }
};

State& state()
{
    static State s;
    return s;
}

void release(Slot& slot)
{
    SQLDisconnect(slot.dbc);
    SQLFreeConnect(slot.dbc);
    slot = Slot{};
}

int freeSlot()
{
    const int slot = state().table.freeSlot();
    if (slot < 0) throw BridgeError(kTooManyText);
    return slot;
}

bool readSavePasswordSetting()
{
    return GetPrivateProfileInt("ODBC", "SavePassword", 0, MQLGetIniFileName()) == 1;
}

dbbridge::odbc::Timeouts readTimeoutSettings()
{
    const char* file = MQLGetIniFileName();
    return dbbridge::odbc::timeoutsFromSettings(GetPrivateProfileInt("ODBC", "LoginTimeout", 0, file),
                                                GetPrivateProfileInt("ODBC", "QueryTimeout", 0, file));
}

// Allocates the connection of a slot and hands it to connectCall; on a
// refusal the slot is emptied again and the environment freed when idle.
template <class F>
int openSlot(int slot, F&& connectCall)
{
    State& s = state();
    const dbbridge::odbc::Timeouts timeouts = s.timeouts ? s.timeouts() : readTimeoutSettings();
    HENV env = environment();
    HDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocConnect(env, &dbc))) {
        releaseEnvironment();
        throw BridgeError("Cannot allocate an ODBC connection!");
    }
    dbbridge::odbc::beforeConnect(dbc, timeouts);
    if (!SQL_SUCCEEDED(connectCall(dbc))) {
        std::string message = dbbridge::odbc::diagnostic(env, dbc, SQL_NULL_HSTMT, kNoDetailText);
        SQLDisconnect(dbc);
        SQLFreeConnect(dbc);
        releaseEnvironment();
        throw BridgeError(message);
    }
    dbbridge::odbc::afterConnect(dbc, timeouts);
    s.table[std::size_t(slot)].dbc = dbc;
    return slot;
}

// Widths of a result: the described ones (mode 0), or those the caller put
// at the start of the file (mode 1).
struct ResultColumns {
    std::vector<std::string> names;
    std::vector<std::size_t> widths;
};

ResultColumns describeResult(const Statement& st)
{
    ResultColumns out;
    const int count = st.columnCount();
    for (int c = 1; c <= count; ++c) {
        dbbridge::odbc::ColumnInfo info = st.describe(c);
        out.names.emplace_back(platform::text::cutBytes(info.name, 29));
        out.widths.push_back(dbbridge::odbc::columnWidth(info.sqlType, info.columnSize));
    }
    return out;
}

std::int32_t writeTextTable(const Statement& st, std::FILE* f)
{
    ResultColumns cols = describeResult(st);
    const std::size_t n = cols.names.size();
    std::string line;
    for (std::size_t c = 0; c < n; ++c) line += cols.names[c] + (c + 1 == n ? "\r\n" : "\t");
    writeText(f, line);
    std::int32_t rows = 0;
    while (n > 0 && st.fetch()) {
        line.clear();
        for (std::size_t c = 0; c < n; ++c) {
            std::string v = st.value(static_cast<int>(c + 1), kValueMax).value_or(std::string());
            line += platform::text::fitBytes(v, cols.widths[c]) + (c + 1 == n ? "\r\n" : "\t");
        }
        writeText(f, line);
        ++rows;
    }
    return rows;
}

std::int32_t writeFixedRows(const Statement& st, std::FILE* f, const std::string& path)
{
    const int n = st.columnCount();
    std::vector<unsigned char> raw(2 * static_cast<std::size_t>(n));
    if (std::fread(raw.data(), 1, raw.size(), f) != raw.size())
        throw BridgeError("Cannot read the column widths from <" + toUtf8(path) + ">!");
    std::vector<std::size_t> widths;
    for (int c = 0; c < n; ++c) widths.push_back(raw[2 * c] | (raw[2 * c + 1] << 8));
    if (std::fseek(f, 4, SEEK_SET) != 0) throw BridgeError("Cannot write the result file!");
    std::uint32_t rows = 0;
    while (n > 0 && st.fetch()) {
        std::string row;
        for (int c = 0; c < n; ++c)
            row += dbbridge::dbs::fitValue(st.value(c + 1, kValueMax).value_or(std::string()), widths[c], false);
        writeText(f, row);
        ++rows;
    }
    const unsigned char count[4] = {static_cast<unsigned char>(rows), static_cast<unsigned char>(rows >> 8),
                                    static_cast<unsigned char>(rows >> 16), static_cast<unsigned char>(rows >> 24)};
    if (std::fseek(f, 0, SEEK_SET) != 0 || std::fwrite(count, 1, 4, f) != 4)
        throw BridgeError("Cannot write the result file!");
    return static_cast<std::int32_t>(rows);
}

std::int32_t execute(std::int32_t connection, const char* statement, const char* path, std::int32_t mode)
{
    HDBC dbc = slotConnection(connection);
    const std::string sql = toUtf8(statement ? statement : "");
    if (!path || !*path) {
        Statement st(dbc);
        if (!st.run(sql)) {
            std::string message = st.error();
            endTransaction(dbc, false);
            throw BridgeError(message);
        }
        endTransaction(dbc, true);
        return 0;
    }
    File f = openFile(path, mode == 1 ? "r+b" : "wb");
    Statement st(dbc);
    if (!st.run(sql)) throw BridgeError(st.error());
    if (mode == 0) return writeTextTable(st, f.get());
    if (mode == 1) return writeFixedRows(st, f.get(), path);
    std::int32_t rows = 0;
    while (st.fetch()) ++rows;
    return rows;
}

std::int32_t tableList(std::int32_t connection, char* output, std::int32_t mode, std::int32_t bufferSize)
{
    HDBC dbc = slotConnection(connection);
    File f;
    const std::size_t size = bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 0;
    if (mode == 1) {
        if (size > 0) output[0] = '\0';
    } else {
        f = openFile(output, "wb");
    }
    Statement st(dbc);
    if (!st.tables("'TABLE','VIEW'")) throw BridgeError(st.error());
    std::int32_t count = 0;
    std::size_t used = 0;
    while (st.fetch()) {
        std::string name = st.value(3, 255).value_or(std::string());
        if (mode == 0) {
            writeText(f.get(), name + "\r\n");
        } else if (mode == 1) {
            if (used + name.size() + 1 > size) {
                if (used > 0) output[used - 1] = '\0';
                throw BridgeError("Buffer overflow!");
            }
            std::memcpy(output + used, name.data(), name.size());
            used += name.size();
            output[used++] = '\n';
        }
        ++count;
    }
    if (mode == 1 && used > 0) output[used - 1] = '\0';
    return count;
}

std::int32_t disconnectAll(State& s)
{
    for (Slot& slot : s.table.slots())
        if (slot.dbc != SQL_NULL_HDBC) release(slot);
    return s.table.freeEnvironment();
}

}  // namespace

Statement::Statement(HDBC dbc) : dbbridge::odbc::Statement(state().table.env(), dbc, kNoDetailText) {}

std::unique_lock<std::recursive_mutex> callLock()
{
    return state().table.lock();
}

std::string toUtf8(std::string_view cp932)
{
    for (char c : cp932)
        if (static_cast<unsigned char>(c) >= 0x80) return platform::text::utf8(cp932);
    return std::string(cp932);
}

HENV environment(bool* allocated)
{
    auto& table = state().table;
    if (allocated) *allocated = false;
    if (table.env() != SQL_NULL_HENV) return table.env();
    if (table.environment() == SQL_NULL_HENV) throw BridgeError("Cannot allocate the ODBC environment!");
    if (allocated) *allocated = true;
    return table.env();
}

void releaseEnvironment()
{
    state().table.releaseEnvironmentWhenIdle();
}

int connect(const std::string& dataSource, const std::string& user, const std::string& password)
{
    if (dataSource.empty()) throw BridgeError("No data source name!");
    State& s = state();
    // The password is compared too: a caller that does not know it must not
    // be handed a connection that someone else opened with it.
    for (int i = 0; i < kSlotCount; ++i) {
        const Slot& slot = s.table[std::size_t(i)];
        if (slot.dbc != SQL_NULL_HDBC && slot.named && slot.dataSource == dataSource && slot.user == user &&
            slot.password == password)
            return i;
    }
    const int slot = freeSlot();
    const std::string dsn = toUtf8(dataSource), uid = toUtf8(user), pwd = toUtf8(password);
    openSlot(slot, [&](HDBC dbc) {
        return SQLConnect(dbc, (SQLCHAR*)dsn.c_str(), SQL_NTS, (SQLCHAR*)uid.c_str(), SQL_NTS, (SQLCHAR*)pwd.c_str(),
                          SQL_NTS);
    });
    Slot& filled = s.table[std::size_t(slot)];
    filled.named = true;
    filled.dataSource = dataSource;
    filled.user = user;
    filled.password = password;
    return slot;
}

HDBC slotConnection(std::int32_t slot)
{
    const Slot* found = state().table.find(slot);
    if (!found) throw BridgeError(kNoSuchSlotText);
    return found->dbc;
}

void endTransaction(HDBC dbc, bool commit)
{
    SQLTransact(state().table.env(), dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
}

File openFile(const std::string& path, const char* mode)
{
    File f(std::fopen(toUtf8(path).c_str(), mode));
    if (!f) throw BridgeError("Cannot create or open file <" + toUtf8(path) + ">!");
    return f;
}

void writeText(std::FILE* f, std::string_view bytes)
{
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        throw BridgeError("Cannot write the output file!");
}

void storeError(const std::string& utf8)
{
    state().lastError.keep(utf8);
}

bool savePasswordInDbs()
{
    SettingReader r = state().savePassword;
    return r ? r() : readSavePasswordSetting();
}

void setSavePasswordReader(SettingReader reader)
{
    state().savePassword = reader;
}

void setTimeoutReader(TimeoutReader reader)
{
    state().timeouts = reader;
}

}  // namespace yvdrodbc

using namespace yvdrodbc;

extern "C" {

std::int32_t YvConnectOdbc(const char* dataSource, const char* user, const char* password)
{
    return guarded([&] { return connect(dataSource ? dataSource : "", user ? user : "", password ? password : ""); });
}

std::int32_t YvDriverConnectOdbc(void*, const char* connectionString)
{
    return guarded([&] {
        const int slot = freeSlot();
        const std::string text = toUtf8(connectionString ? connectionString : "");
        // No window system dialog stands behind a driver here, so the
        // driver completes nothing it is not given.
        return openSlot(slot, [&](HDBC dbc) {
            SQLCHAR completed[256];
            SQLSMALLINT length = 0;
            return SQLDriverConnect(dbc, nullptr, (SQLCHAR*)text.c_str(), SQL_NTS, completed, sizeof completed, &length,
                                    SQL_DRIVER_NOPROMPT);
        });
    });
}

std::int32_t YvExecSqlCommand(std::int32_t connection, const char* statement, const char* path, std::int32_t mode,
                              std::int32_t)
{
    return guarded([&] { return execute(connection, statement, path, mode); });
}

std::int32_t YvGetTableList(std::int32_t connection, char* output, std::int32_t mode, std::int32_t bufferSize)
{
    return guarded([&] { return tableList(connection, output, mode, bufferSize); });
}

char* YvGetOdbcError(char* buffer)
{
    return state().lastError.take(buffer);
}

std::int32_t YvDisconnectOdbc(void)
{
    return guarded([] { return disconnectAll(state()); });
}

std::int32_t ODBCMain(const char* command, const char* sql)
{
    return odbcMain(command, sql);
}

}  // extern "C"
