#include "prepared.h"

#include "dbbridge/odbc.h"

#include <sqlext.h>

#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>

namespace dbbridge::odbc {
namespace prepared {
namespace {

// Enough for every text a screen, an import or a terminal command runs in
// its loops; the least recently used one makes room for a new one.
constexpr std::size_t kMostStatements = 256;

struct Kept {
    HSTMT handle = SQL_NULL_HSTMT;
    bool prepared = false;
    bool busy = false;
    std::list<std::string>::iterator age;
};

struct Set {
    // PostgreSQL fixes a prepared text's value types when it parses it: its
    // markers carry them (see typedText). A file database takes each value's
    // type as it is bound, run after run.
    bool typesMarkers = false;
    std::unordered_map<std::string, Kept> byKey;
    std::list<std::string> ages;  // the most recently leased first
};

// A connection runs one call at a time, but the terminal server's workers
// run theirs side by side: one lock guards every connection's set.
std::mutex& setsLock()
{
    static std::mutex m;
    return m;
}

std::unordered_map<HDBC, Set>& sets()
{
    static auto* s = new std::unordered_map<HDBC, Set>;
    return *s;
}

void drop(HSTMT h)
{
    if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h);
}

// Makes room for one more by dropping the oldest handles not in use.
void trim(Set& set)
{
    for (auto it = set.ages.end(); set.byKey.size() >= kMostStatements && it != set.ages.begin();) {
        --it;
        auto kept = set.byKey.find(*it);
        if (kept->second.busy) continue;
        drop(kept->second.handle);
        set.byKey.erase(kept);
        it = set.ages.erase(it);
    }
}

// Whether a text reads a table's columns without naming them (a star
// outside quotes other than count(*)).
bool readsUnnamedColumns(const std::string& sql)
{
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = sql.find(c, i + 1);
            if (end == std::string::npos) return true;
            i = end;
        } else if (c == '*' && !(i > 0 && sql[i - 1] == '(' && i + 1 < sql.size() && sql[i + 1] == ')')) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> typedText(const std::string& sql, const Parameters& params)
{
    std::string out;
    out.reserve(sql.size() + params.size() * 10);
    std::size_t marker = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        if (c == '\'' || c == '"') {
            // A quoted text or name, its quote doubled inside.
            const std::size_t end = sql.find(c, i + 1);
            if (end == std::string::npos) return std::nullopt;
            out.append(sql, i, end + 1 - i);
            i = end;
        } else if ((c == '-' && next == '-') || (c == '/' && next == '*')) {
            return std::nullopt;  // comments are rare in these texts: left to the plain road
        } else if (c == '?') {
            if (marker == params.size()) return std::nullopt;
            out += c;
            switch (params[marker++].kind) {
                case Parameter::Kind::Decimal:
                    out += "::numeric";
                    break;
                case Parameter::Kind::Integer:
                    out += "::bigint";
                    break;
                case Parameter::Kind::Timestamp:
                    out += "::timestamp";
                    break;
                case Parameter::Kind::Bytes:
                    out += "::bytea";
                    break;
                case Parameter::Kind::Text:
                    break;
            }
        } else {
            out += c;
        }
    }
    if (marker != params.size()) return std::nullopt;
    return out;
}

std::optional<std::string> keyOf(HDBC dbc, const std::string& sql, const Parameters& params)
{
    if (params.empty()) return std::nullopt;
    bool typesMarkers = false;
    {
        std::lock_guard<std::mutex> hold(setsLock());
        auto found = sets().find(dbc);
        if (found == sets().end()) return std::nullopt;
        typesMarkers = found->second.typesMarkers;
    }
    if (typesMarkers) return typedText(sql, params);
    // The file database's driver describes a kept text's columns once, when
    // it prepares it, and keeps that description when the table changes: a
    // text that does not name its columns runs afresh, so that it reads a
    // changed table's columns as they are now.
    if (readsUnnamedColumns(sql)) return std::nullopt;
    return sql;
}

Lease lease(HDBC dbc, const std::string& key)
{
    std::lock_guard<std::mutex> hold(setsLock());
    auto found = sets().find(dbc);
    if (found == sets().end()) return {};
    Set& set = found->second;
    if (auto kept = set.byKey.find(key); kept != set.byKey.end()) {
        if (kept->second.busy) return {};
        kept->second.busy = true;
        set.ages.splice(set.ages.begin(), set.ages, kept->second.age);
        return {kept->second.handle, kept->second.prepared};
    }
    trim(set);
    HSTMT h = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) return {};
    set.ages.push_front(key);
    set.byKey.emplace(key, Kept{.handle = h, .prepared = false, .busy = true, .age = set.ages.begin()});
    return {h, false};
}

void giveBack(HDBC dbc, const std::string& key, HSTMT handle, bool isPrepared)
{
    SQLFreeStmt(handle, SQL_CLOSE);
    SQLFreeStmt(handle, SQL_UNBIND);
    SQLFreeStmt(handle, SQL_RESET_PARAMS);
    std::lock_guard<std::mutex> hold(setsLock());
    auto found = sets().find(dbc);
    if (found != sets().end()) {
        auto kept = found->second.byKey.find(key);
        if (kept != found->second.byKey.end() && kept->second.handle == handle) {
            kept->second.busy = false;
            kept->second.prepared = isPrepared;
            return;
        }
    }
    drop(handle);
}

void forget(HDBC dbc, const std::string& key, HSTMT handle)
{
    std::lock_guard<std::mutex> hold(setsLock());
    auto found = sets().find(dbc);
    if (found == sets().end()) return;
    Set& set = found->second;
    auto kept = set.byKey.find(key);
    if (kept == set.byKey.end() || kept->second.handle != handle) return;
    set.ages.erase(kept->second.age);
    set.byKey.erase(kept);
}

}  // namespace prepared

bool keepPreparedStatements(HDBC dbc)
{
    char name[64] = {0};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length))) return false;
    const bool postgres = std::strstr(name, "PostgreSQL") != nullptr;
    if (!postgres && !std::strstr(name, "SQLite")) return false;
    std::lock_guard<std::mutex> hold(prepared::setsLock());
    prepared::sets().try_emplace(dbc).first->second.typesMarkers = postgres;
    return true;
}

void dropPreparedStatements(HDBC dbc)
{
    std::lock_guard<std::mutex> hold(prepared::setsLock());
    auto found = prepared::sets().find(dbc);
    if (found == prepared::sets().end()) return;
    // A handle still leased is dropped when it comes back.
    for (auto& [key, kept] : found->second.byKey)
        if (!kept.busy) prepared::drop(kept.handle);
    prepared::sets().erase(found);
}

}  // namespace dbbridge::odbc
