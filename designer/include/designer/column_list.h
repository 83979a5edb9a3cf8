// The column list of a database link, as the input dialogs offer it: the
// record-number column first, then the columns of a table file read from its
// header, or those the label-suite bridge reports for an ODBC table. Lines
// are CP932: "name [widthB,letter,type]" for table files (letter R, D or
// K), "name [widthB,type]" for ODBC columns.
#pragma once

#include "labelformat/fmt.h"

#include <cstdint>
#include <string>
#include <vector>

namespace designer {

struct ColumnListing {
    std::vector<std::string> lines;
    // 0 when listed; else the message to show (40294, 40018 with the path,
    // or 0 with bridgeError for a bridge failure).
    std::uint16_t message = 0;
    std::string messageExtra;
    bool failed = false;
    std::string bridgeError;  // never holds the password
};

// followLinks: a linked column is listed with the linked table's column.
ColumnListing GetColumnListFnSW(const labelformat::DatabaseLink& link, bool followLinks);

// What a chosen line says: the name before the last blank, the width
// between "[" and "B", and the character type (0x40 numeric, 0x20
// double-byte) from the letter two places after "B" (0 for any other; none
// for an ODBC line, whose letter is no type letter).
struct ColumnLine {
    std::string name;
    std::uint16_t width = 0;
    std::uint16_t charType = 0;
    bool unknownLink = false;  // the linked column could not be found
};
ColumnLine parseColumnLine(const std::string& line);

// The record number's line: "%06d" of the found row, 6 bytes, numeric.
std::string recordNumberLine();

}  // namespace designer
