// The two databases a program talks to and a statement written for both.
// Both programs (the warehouse office and the terminal server) keep their
// statements in this one form, so that a statement shared between them is
// one text.
#pragma once

#include <string_view>

namespace dbbridge::odbc {

// The server dialect is PostgreSQL; the file dialect is SQLite.
enum class Dialect { Server, File };

// One statement in both dialects, kept together at its one place of use.
// A pair stands only where the databases really differ; same() for the
// rest.
struct DialectSql {
    const char* server;  // PostgreSQL
    const char* file;    // SQLite
    constexpr const char* text(Dialect d) const { return d == Dialect::Server ? server : file; }
};

// A statement both databases take as it is.
constexpr DialectSql same(const char* sql)
{
    return {sql, sql};
}

// A statement whose rows only the server holds until the transaction ends
// (the text followed by FOR UPDATE there); the file database takes the
// whole database's write lock with the transaction and reads the text as
// it is. The server's text is made once, when the constant is made, and
// kept for the program's life.
DialectSql forUpdate(const char* sql);

// A statement (or a statement's part) only the server runs: the file
// database's text is empty, and its callers run nothing or add nothing.
constexpr DialectSql serverOnly(const char* sql)
{
    return {sql, ""};
}

// Whether a name is one the schema gives its tables, columns and indexes
// (lower-case letters, digits and '_'), checked before a name the program
// set becomes statement text.
constexpr bool IsSchemaName(std::string_view name)
{
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace dbbridge::odbc
