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
#include <atomic>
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

using SlotTable = dbbridge::odbc::SlotTable<Slot, kSlotCount>;

struct State;
std::int32_t disconnectAll(State& s);

// The one owner of the connections: whatever is still open when the
// library is unloaded or the program ends is closed here, before the
// slots' names go, and while the driver manager and the drivers are still
// loaded (static objects end before the libraries' own finalisers run).
struct State {
    SlotTable table;
    dbbridge::odbc::LastError lastError;
    std::atomic<SettingReader> savePassword = nullptr;
    std::atomic<TimeoutReader> timeouts = nullptr;
    ~State() { disconnectAll(*this); }
};

State& state()
{
    static State s;
    return s;
}

// A free slot kept for a connect until it is filled or given back.
int reserveSlot()
{
    auto& table = state().table;
    auto tableLock = table.lock();
    if (table.freeSlot() < 0) throw BridgeError(kTooManyText);
    const int slot = table.reserve();
    if (slot < 0) throw BridgeError("Cannot allocate the ODBC environment!");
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

// Reserves a slot, allocates its connection and hands it to connectCall,
// with no lock held meanwhile: a login that waits for its server holds up
// no other connection. The connected slot takes filled's names; on a
// refusal the slot is free again and the environment freed when idle.
template <class F>
int openSlot(Slot filled, F&& connectCall)
{
    State& s = state();
    const int slot = reserveSlot();
    SlotTable::Reservation reservation(s.table, std::size_t(slot));
    const TimeoutReader reader = s.timeouts;
    const dbbridge::odbc::Timeouts timeouts = reader ? reader() : readTimeoutSettings();
    HENV env = s.table.env();
    HDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocConnect(env, &dbc))) throw BridgeError("Cannot allocate an ODBC connection!");
    dbbridge::odbc::beforeConnect(dbc, timeouts);
    if (!SQL_SUCCEEDED(connectCall(dbc))) {
        std::string message = dbbridge::odbc::diagnostic(env, dbc, SQL_NULL_HSTMT, kNoDetailText);
        SQLDisconnect(dbc);
        SQLFreeConnect(dbc);
        throw BridgeError(message);
    }
    dbbridge::odbc::afterConnect(dbc, timeouts);
    filled.dbc = dbc;
    return reservation.fill(std::move(filled));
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
    const SlotUse use = useSlot(connection);
    HDBC dbc = use.dbc();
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
    File f = openResultFile(path, mode);
    Statement st(dbc);
    if (!st.run(sql)) throw BridgeError(st.error());
    return writeResult(st, f.get(), path, mode);
}

std::int32_t tableList(std::int32_t connection, char* output, std::int32_t mode, std::int32_t bufferSize)
{
    const SlotUse use = useSlot(connection);
    HDBC dbc = use.dbc();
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

// Closes the slots one at a time, each after the call running on it; a
// slot that another thread connects meanwhile stays, and so does the
// environment it needs.
std::int32_t disconnectAll(State& s)
{
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotTable::Held slot = s.table.hold(i);
        if (!slot) continue;
        SQLDisconnect(slot->dbc);
        SQLFreeConnect(slot->dbc);
        s.table.release(std::size_t(i));
    }
    return s.table.releaseEnvironmentWhenIdle();
}

}  // namespace

File openResultFile(const std::string& path, std::int32_t mode)
{
    return openFile(path, mode == 1 ? "r+b" : "wb");
}

std::int32_t writeResult(const Statement& st, std::FILE* f, const std::string& path, std::int32_t mode)
{
    if (mode == 0) return writeTextTable(st, f);
    if (mode == 1) return writeFixedRows(st, f, path);
    std::int32_t rows = 0;
    while (st.fetch()) ++rows;
    return rows;
}

Statement::Statement(HDBC dbc) : dbbridge::odbc::Statement(state().table.env(), dbc, kNoDetailText) {}

std::unique_lock<std::recursive_mutex> tableLock()
{
    return state().table.lock();
}

SlotUse::SlotUse(std::unique_lock<std::recursive_mutex> lock, HDBC dbc) : lock_(std::move(lock)), dbc_(dbc) {}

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
    {
        // The names are the table's to read: a slot gets them when it is
        // filled and loses them when it is released. The password is
        // compared too: a caller that does not know it must not be handed
        // a connection that someone else opened with it.
        auto lock = s.table.lock();
        for (int i = 0; i < kSlotCount; ++i) {
            const Slot& slot = s.table[std::size_t(i)];
            if (slot.dbc != SQL_NULL_HDBC && slot.named && slot.dataSource == dataSource && slot.user == user &&
                slot.password == password)
                return i;
        }
    }
    const std::string dsn = toUtf8(dataSource), uid = toUtf8(user), pwd = toUtf8(password);
    return openSlot(Slot{SQL_NULL_HDBC, true, dataSource, user, password}, [&](HDBC dbc) {
        return SQLConnect(dbc, (SQLCHAR*)dsn.c_str(), SQL_NTS, (SQLCHAR*)uid.c_str(), SQL_NTS, (SQLCHAR*)pwd.c_str(),
                          SQL_NTS);
    });
}

SlotUse useSlot(std::int32_t slot)
{
    SlotTable::Held held = state().table.hold(slot);
    if (!held) throw BridgeError(kNoSuchSlotText);
    HDBC dbc = held->dbc;
    return SlotUse(held.takeLock(), dbc);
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
    const SettingReader r = state().savePassword;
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
        const std::string text = toUtf8(connectionString ? connectionString : "");
        // No window system dialog stands behind a driver here, so the
        // driver completes nothing it is not given.
        return openSlot(Slot{}, [&](HDBC dbc) {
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
