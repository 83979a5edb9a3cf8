// The statement handles a connection keeps prepared between calls (see
// keepPreparedStatements in odbc.h); the statement layer leases one for a
// text and gives it back when it is done with it.
#pragma once

#include "dbbridge/odbc.h"

#include <sql.h>

#include <optional>

#include <string>

namespace dbbridge::odbc::prepared {

struct Lease {
    HSTMT handle = SQL_NULL_HSTMT;
    bool prepared = false;  // false: a new handle, the text still to prepare
};

// The text as it is prepared: each marker of a number, a date and time or
// bytes carries its type as a cast (?::numeric), since the driver leaves
// the types of a prepared text's markers to the server, which would take
// COALESCE(?, 0) for an integer; text markers stay as they are, typed by
// where they stand as when run afresh. Nothing when the markers outside
// quotes and comments do not match the values one to one: such a text
// runs afresh.
std::optional<std::string> typedText(const std::string& utf8Statement, const Parameters& params);

// The key under which the connection keeps the text's prepared handle: on
// PostgreSQL the text as typedText gives it, which names the kinds of its
// values too, since the server fixes a prepared statement's value types
// when it parses it; on a file database the text itself. Nothing when the
// connection keeps no statements, the text has no values or typedText
// gives none, and on a file database for a text that reads columns it
// does not name (SELECT *).
std::optional<std::string> keyOf(HDBC dbc, const std::string& utf8Statement, const Parameters& params);

// The handle kept under a key, which is also the text it prepares. Nothing
// when the connection keeps no statements or the key's handle is in use (a
// statement run again while its last result is being read).
Lease lease(HDBC dbc, const std::string& key);
// The handle back into the connection's set, its result closed and its
// values and columns unbound, to be run again (prepared: whether it now
// holds the key's text). A handle the set no longer holds is dropped.
void giveBack(HDBC dbc, const std::string& key, HSTMT handle, bool prepared);
// The handle leaves the set for good (its text was refused); the caller
// drops it.
void forget(HDBC dbc, const std::string& key, HSTMT handle);

}  // namespace dbbridge::odbc::prepared
