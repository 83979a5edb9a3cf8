// YvDrODBC: the label suite's bridge to ODBC data sources.
//
// Five connection slots, found again by data-source name, user and
// password; statements whose rows go to a text table or into fixed-width
// rows of a prepared file; the table list; and the command interpreter
// ODBCMain that lists sources, tables and columns, imports a table into a
// DBS file, rebuilds one with the current rows and runs statements.
// Every text crossing this interface is CP932 (the databases hold UTF-8).
// Nothing is ever shown: a failure keeps an English text for YvGetOdbcError
// and returns -1.
#pragma once

#include "platform/export.h"

#include <cstdint>

extern "C" {

// Connects, or finds the slot already connected for the same source, user
// and password: the slot number 0-4, or -1.
WMS_EXPORT std::int32_t YvConnectOdbc(const char* dataSource, const char* user, const char* password);

// Connects with a connection string; the slot, which is never found again
// by YvConnectOdbc, or -1. No dialog completes missing values here.
WMS_EXPORT std::int32_t YvDriverConnectOdbc(void* parentWindow, const char* connectionString);

// Without a path (null or empty) executes and commits: 0 or -1. With one,
// writes the rows in the mode's layout (0 text table, 1 fixed-width rows
// into a prepared file, others nothing) and returns their number, or -1.
WMS_EXPORT std::int32_t YvExecSqlCommand(std::int32_t connection, const char* statement, const char* path,
                                         std::int32_t mode, std::int32_t unused);

// Names of the tables and views: mode 0 one a line into the text file named
// by output, mode 1 into the caller's buffer of bufferSize bytes. The number
// of names, or -1.
WMS_EXPORT std::int32_t YvGetTableList(std::int32_t connection, char* output, std::int32_t mode,
                                       std::int32_t bufferSize);

// Copies the last failure's text (at most 255 bytes and a NUL) into buffer,
// which must hold 256 bytes, and empties it. Returns buffer.
WMS_EXPORT char* YvGetOdbcError(char* buffer);

// Disconnects every slot and frees the environment: 0 when freed.
WMS_EXPORT std::int32_t YvDisconnectOdbc(void);

// The command interpreter: a command digit and double-quoted arguments,
// and the SQL text of commands 4 and 6 (or null).
WMS_EXPORT std::int32_t ODBCMain(const char* command, const char* sql);

// One value of a bound statement.
typedef struct YvSqlValue {
    const char* text;       // CP932 text, bound without trailing blanks; ignored when isNull
    std::int32_t isNumber;  // bound as a number (column flagged 0x40); text must be a plain number
    std::int32_t isNull;    // bound as NULL
} YvSqlValue;

// A statement whose values are bound to its ? markers in order.
typedef struct YvSqlStatement {
    const char* sql;  // CP932, with one ? marker per value; no value is ever spliced
    std::int32_t valueCount;
    const YvSqlValue* values;
} YvSqlStatement;

// Runs count statements on a connection slot in one transaction: all
// commit or none (rolled back, the failure's text kept for YvGetOdbcError).
// Without path (null or empty): 0 or -1. With path: the rows of the last
// statement (a query) are written as YvExecSqlCommand writes them in that
// mode (0 text table, 1 fixed-width rows into the prepared file whose u16
// widths it holds) and their number is returned, or -1. A numeric value
// that is not a plain number (optional sign, digits, one decimal point)
// fails before anything is sent.
WMS_EXPORT std::int32_t YvExecSqlBound(std::int32_t connection, const YvSqlStatement* statements, std::int32_t count,
                                       const char* path, std::int32_t mode);

// An identifier (table or column name) quoted for the slot's database, into
// out (size bytes): 1, or 0 when the name is empty, too long or holds a
// character no identifier may hold.
WMS_EXPORT std::int32_t YvQuoteSqlName(std::int32_t connection, const char* name, char* out, std::int32_t size);

}  // extern "C"

namespace yvdrodbc {

constexpr int kSlotCount = 5;
constexpr int kErrorBuffer = 256;

}  // namespace yvdrodbc
