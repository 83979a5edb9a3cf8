// A table read through PostgreSQL's own bulk export (COPY ... TO STDOUT)
// rather than row by row through the ODBC driver, whose handling of every
// row and value costs more than the rest of an import together.
//
// The road is taken only where it gives exactly what the driver gives: the
// server is PostgreSQL, the connection commits each statement (so no change
// of the caller's is waiting that a second connection would not see), the
// data source names a server the client library reaches with the same
// login, and every column is of a type whose text is the same both ways.
// Anywhere else the caller reads through ODBC, as it always did.
#pragma once

#include <sql.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yvdrodbc {

struct CopyLogin {
    std::string dataSource, user, password;  // UTF-8, as the call gave them
};

// Whether the road may be taken on dbc's connection at all.
bool mayCopy(HDBC dbc);

class CopyRows {
public:
    // The rows of utf8Select (a plain SELECT of `columns` columns) on the
    // server of dbc, or nullptr when the road cannot be taken.
    static std::unique_ptr<CopyRows> open(HDBC dbc, const CopyLogin& login, const std::string& utf8Select,
                                          std::size_t columns);
    ~CopyRows();
    CopyRows(const CopyRows&) = delete;
    CopyRows& operator=(const CopyRows&) = delete;

    // The next row's values as UTF-8 (nullopt for NULL), valid until the
    // next call; false after the last row. Throws BridgeError when the
    // server stops the export or a row does not have the columns.
    bool next(std::vector<std::optional<std::string_view>>& values);

private:
    struct Link;
    explicit CopyRows(std::unique_ptr<Link> link, std::size_t columns);
    std::unique_ptr<Link> link_;
    std::size_t columns_;
    std::vector<std::string> decoded_;  // values that held escapes
};

// Tests turn the road off to compare it with the ODBC one, and count the
// imports that took it.
void setBulkExport(bool on);
std::size_t bulkExportsTaken();

}  // namespace yvdrodbc
