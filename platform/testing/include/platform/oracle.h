// The databases' own command-line clients as the independent reader of what
// a test wrote: sqlite3 on the test database's file, psql on the test
// database of the run's cluster (pg_virtualenv exports its connection).
#pragma once

#include "platform/testing.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::testing {

inline std::string shellQuoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What a shell command prints on its standard output; false when it could
// not start or did not exit with 0.
inline bool commandOutput(const std::string& cmd, std::string& text)
{
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return false;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
    return ::pclose(p) == 0;
}

// Lines of fields separated by the unit separator (0x1F), as the oracles'
// clients and the tests' Python readers print them; no last empty line.
inline std::vector<std::vector<std::string>> unitSeparatedRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> row;
        for (std::size_t f = start;;) {
            const std::size_t next = text.find('\037', f);
            if (next == std::string::npos || next > end) {
                row.push_back(text.substr(f, end - f));
                break;
            }
            row.push_back(text.substr(f, next - f));
            f = next + 1;
        }
        rows.push_back(std::move(row));
        start = end + 1;
    }
    return rows;
}

// Rows of a query as the client prints them (UTF-8), each value as text and
// NULL as "NULL". The SQLite file is the one TestDatabase::sqlite makes in
// the root's Dat folder; the PostgreSQL database is named as its DSN.
inline std::vector<std::vector<std::string>> oracleQuery(const TempRoot& root, const TestDatabase& db,
                                                         const std::string& sql)
{
    const std::string sep = "\"$(printf '\\037')\"";
    const std::string cmd = db.dialect() == Dialect::SQLite
                                ? "sqlite3 -bail -nullvalue NULL -separator " + sep + " " +
                                      shellQuoted((root.dat() / (db.dsn() + ".db")).string()) + " " + shellQuoted(sql)
                                : "PGCLIENTENCODING=UTF8 psql -X -q -A -t -v ON_ERROR_STOP=1 -P null=NULL -F " + sep +
                                      " -d " + shellQuoted(db.dsn()) + " -c " + shellQuoted(sql);
    std::string text;
    if (!commandOutput(cmd + " 2>&1", text)) throw std::runtime_error(cmd + " failed: " + text);
    return unitSeparatedRows(text);
}

}  // namespace platform::testing
