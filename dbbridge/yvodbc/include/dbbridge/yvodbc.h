// yvodbc: the warehouse program's bridge to its database.
//
// Ten connection slots over the ODBC driver manager; one statement at a time
// whose rows go to a text file, a binary file or the caller's buffer in one
// of eight layouts; table and column lists; the text of the last failure.
// Every text crossing this interface is CP932 (the databases hold UTF-8; the
// bridge converts on the way in and out). Failures return -1 after the
// warning handler has been told.
#pragma once

#include "platform/export.h"

#include <cstdint>

extern "C" {

// Connects to a data source; the slot number 0-9, or -1.
WMS_EXPORT std::int32_t YvConnectOdbc(const char* dataSource, const char* user, const char* password);

// Runs one statement. params holds paramCount texts bound in order to the
// statement's '?' markers (a null pointer binds NULL). An output that is
// null or begins with '0' only executes and commits; otherwise it is a file
// path (types 0, 2, 3, 5, 7 and the others) or the caller's buffer of
// bufferSize bytes (types 1, 4, 6). Returns the number of rows, 0 when only
// executed, or -1. A statement that finds the server's link gone fails and
// is never run again (whether the server kept it cannot be known); the
// slot's next statement or transaction logs in again, keeps its number,
// and tells the warning handler once.
WMS_EXPORT std::int32_t YvExecSqlCommand(std::int32_t connection, const char* statement, std::int32_t paramCount,
                                         const char* const* params, char* output, std::int32_t outputType,
                                         std::int32_t bufferSize);

// The same with a kind for each value (kinds may be null: all text):
// 0 text, 1 a decimal number from its exact text, 2 an integer, 3 a date
// and time "yyyy-mm-dd hh:mm:ss". A value bound with its type needs no cast
// around its marker for the server to take it as a number or a time; a
// value that is no number of its kind fails the statement.
WMS_EXPORT std::int32_t YvExecSqlTyped(std::int32_t connection, const char* statement, std::int32_t paramCount,
                                       const char* const* params, const std::int32_t* kinds, char* output,
                                       std::int32_t outputType, std::int32_t bufferSize);

// The same with values of kind 4, bytes taken as they are (a picture):
// lengths gives each value's byte count (NUL bytes included); values of
// the other kinds end at their NUL and their length is not read.
WMS_EXPORT std::int32_t YvExecSqlBinary(std::int32_t connection, const char* statement, std::int32_t paramCount,
                                        const char* const* params, const std::int32_t* kinds,
                                        const std::int32_t* lengths, char* output, std::int32_t outputType,
                                        std::int32_t bufferSize);
// Runs a query and copies the bytes of the first row's column (1-based)
// into buffer, at most bufferSize of them. Returns the value's size, or
// bufferSize + 1 for a value that does not fit (read no further than
// that); 0 for no row, NULL or an empty value; -1 on failure.
WMS_EXPORT std::int32_t YvGetBinary(std::int32_t connection, const char* statement, std::int32_t paramCount,
                                    const char* const* params, const std::int32_t* kinds, std::int32_t column,
                                    char* buffer, std::int32_t bufferSize);
// Closes and releases a slot: 0, or -1.
WMS_EXPORT std::int32_t YvDisconnectOdbc(std::int32_t connection);

// Names of the tables and views: mode 0 into the text file named by output,
// mode 1 into the caller's buffer. The number of names, or -1.
WMS_EXPORT std::int32_t YvGetTableList(std::int32_t connection, char* output, std::int32_t mode,
                                       std::int32_t bufferSize);

// A table's columns as a result header and one column record each: mode 1
// into the caller's buffer, any other mode into the binary file named by
// output. The number of columns, or -1.
WMS_EXPORT std::int32_t YvGetColumnList(std::int32_t connection, const char* table, char* output, std::int32_t mode,
                                        std::int32_t bufferSize);

// Copies the last failure's text (at most 255 bytes and a NUL) into buffer,
// which must hold 256 bytes, and empties it. Returns buffer.
WMS_EXPORT char* YvGetOdbcError(char* buffer);

// Copies the SQLSTATE (five characters and a NUL) of this thread's last
// call into buffer, which must hold 6 bytes: the database's code when the
// call failed for a statement or a commit it refused, empty when the call
// succeeded or failed otherwise. Returns buffer. The program tells by it a
// transaction that met concurrent work (40001, 40P01) and may run again.
WMS_EXPORT char* YvGetOdbcState(char* buffer);

// How long the next connections wait for the database, in seconds: for
// the login and for each statement. A value of 0 or less keeps the default
// (15 s login, 60 s statement). A call that times out fails as any other,
// with the driver's text.
WMS_EXPORT void YvSetOdbcTimeouts(std::int32_t loginSeconds, std::int32_t querySeconds);

// Who shows the bridge's warning box: the host program installs a handler
// (the warehouse program shows a message box, tests record). The texts are
// UTF-8, for the host's user interface. Without a handler the warning goes
// to standard error. A null handler restores that.
typedef void (*YvWarningHandler)(const char* title, const char* text, void* context);
WMS_EXPORT void YvSetWarningHandler(YvWarningHandler handler, void* context);

// Transactions of a slot. While one is open, statements of the slot are not
// committed one by one; the first one that fails rolls everything back and
// the slot refuses further statements until the transaction is ended.
// Begin: 0, or -1 when the slot is unknown or already in a transaction.
WMS_EXPORT std::int32_t YvBeginTransaction(std::int32_t connection);
// Ends the open transaction, committing when commit is non-zero and nothing
// failed, else rolling back; the slot commits each statement again. 0 when
// committed (or rolled back as asked), -1 when the commit was refused or
// failed (everything is then rolled back).
WMS_EXPORT std::int32_t YvEndTransaction(std::int32_t connection, std::int32_t commit);
// A savepoint in the open transaction, so that a part of it can fail
// alone: while it is open a refused statement undoes nothing yet and the
// statements after it are refused until the savepoint ends. 0, or -1 when
// no transaction is open, one is already open or the transaction failed.
WMS_EXPORT std::int32_t YvBeginSavepoint(std::int32_t connection);
// Ends the open savepoint: keeps its work when keep is non-zero and nothing
// inside failed (0), else undoes it and the transaction goes on as it was
// before (1). -1 when the savepoint could not be ended; the whole
// transaction is then rolled back.
WMS_EXPORT std::int32_t YvEndSavepoint(std::int32_t connection, std::int32_t keep);
// The rows the slot's last execute-only statement changed, or -1 when the
// driver could not tell (or the slot is unknown).
WMS_EXPORT std::int32_t YvGetChangedRows(std::int32_t connection);

// How many TAB, CR and LF characters inside the values of the slot's last
// statement were written as blanks: the layouts that separate values by
// TAB and rows by line ends (types 0, 1, 3 and 4) write them so, that a
// stored text cannot shift or split their rows. 0 for a statement without
// rows, -1 for an unknown slot.
WMS_EXPORT std::int32_t YvGetBlankedBreaks(std::int32_t connection);

}  // extern "C"

namespace yvodbc {

// Output types of YvExecSqlCommand.
// Kinds of YvExecSqlTyped's values.
enum ValueKind : std::int32_t {
    kTextValue = 0,
    kDecimalValue = 1,
    kIntegerValue = 2,
    kTimestampValue = 3,
    kBytesValue = 4,
};

enum OutputType : std::int32_t {
    kFixedTextFile = 0,
    kFixedBuffer = 1,
    kFixedBinaryFile = 2,
    kPlainTextFile = 3,
    kPlainBuffer = 4,
    kNulBinaryFile = 5,
    kNulBuffer = 6,
    kNulRowsFile = 7,
};

constexpr int kSlotCount = 10;
constexpr int kErrorBuffer = 256;
constexpr int kStateBuffer = 6;
constexpr const char* kWarningTitle = "SQLコマンド実行エラー";

}  // namespace yvodbc
