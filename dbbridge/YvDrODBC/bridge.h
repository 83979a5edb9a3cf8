// What the exports and the command interpreter share: the slots, the
// environment, the last-error text and the file and text helpers.
#pragma once

#include "dbbridge/YvDrODBC.h"
#include "dbbridge/odbc.h"

#include <sql.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace yvdrodbc {

using dbbridge::odbc::BridgeError;

constexpr const char* kNoDetailText = "The database returned an error without a message!";
constexpr std::size_t kValueMax = 3071;  // bytes of one value as read

// The statement of one call on a slot's connection.
class Statement : public dbbridge::odbc::Statement {
public:
    explicit Statement(HDBC dbc);
};

std::string toUtf8(std::string_view cp932);

// Connects (CP932 texts) or finds the slot; throws BridgeError.
int connect(const std::string& dataSource, const std::string& user, const std::string& password);
// A call's use of a slot's connection: the slot's lock, held until the use
// goes, so that a disconnect waits for the call. Calls on other slots run
// meanwhile.
class SlotUse {
public:
    SlotUse(std::unique_lock<std::recursive_mutex> lock, HDBC dbc);
    HDBC dbc() const { return dbc_; }

private:
    std::unique_lock<std::recursive_mutex> lock_;
    HDBC dbc_;
};
SlotUse useSlot(std::int32_t slot);  // throws "The given handle is not exist!"
// The environment, allocated when missing; whether this call allocated it.
HENV environment(bool* allocated = nullptr);
void releaseEnvironment();  // frees it when no slot is in use
void endTransaction(HDBC dbc, bool commit);

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
// Opens a file at a CP932 path; throws "Cannot create or open file <%s>!".
File openFile(const std::string& path, const char* mode);
void writeText(std::FILE* f, std::string_view bytes);
// The result file of a statement with a path, opened as its mode needs it
// (mode 1 reads the caller's widths first), and the rows written into it as
// YvExecSqlCommand writes them: their number.
File openResultFile(const std::string& path, std::int32_t mode);
std::int32_t writeResult(const Statement& st, std::FILE* f, const std::string& path, std::int32_t mode);

// Runs a call, with the locks its body takes: whatever it throws becomes -1, and nothing leaves the C
// interface; a failure's text is kept for YvGetOdbcError, except for a
// SilentFailure, which keeps the old one (the failures the callers expect
// to be silent).
template <class F>
std::int32_t guarded(F&& body);
void storeError(const std::string& utf8);
struct SilentFailure {};
// The lock of what the slots share (the environment, the choice of a slot),
// for a few steps and never while a statement runs; a call on a slot holds
// that slot (useSlot) and may take this lock after it, never the other way.
std::unique_lock<std::recursive_mutex> tableLock();

// Whether command 3 keeps the data source's password in the DBS header:
// only when the settings ask for it ([ODBC] SavePassword=1 in the label
// suite's settings file); otherwise the field stays empty and the password
// comes from the ODBC configuration when the file is rebuilt.
bool savePasswordInDbs();
using SettingReader = bool (*)();
void setSavePasswordReader(SettingReader reader);  // tests; null restores the settings file

// How long each connection waits for its database: [ODBC] LoginTimeout and
// QueryTimeout in seconds in the label suite's settings file, read at each
// connect (0 or missing: the defaults, 15 s and 60 s).
using TimeoutReader = dbbridge::odbc::Timeouts (*)();
void setTimeoutReader(TimeoutReader reader);  // tests; null restores the settings file

std::int32_t odbcMain(const char* command, const char* sql);

template <class F>
std::int32_t guarded(F&& body)
{
    try {
        try {
            return body();
        } catch (const SilentFailure&) {
        } catch (const std::bad_alloc&) {
            storeError("No enough memory!");
        } catch (...) {
            storeError(dbbridge::odbc::currentFailureText("YvDrODBC", "YvDrODBC: unknown failure!"));
        }
    } catch (...) {
        // Not even the text could be kept (no memory left).
    }
    return -1;
}

}  // namespace yvdrodbc
