// A small DBS table file the column lists are read from: CODE 8
// alphanumeric, QTY 5 numeric, NAME 20 double-byte.
#pragma once

#include "dbbridge/dbs_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace designer::testing {

// Builds a three-column table on disk, with one helper that describes a column and one that
// creates the file from the descriptions. A column's name serves as both its field name and its
// database column name. The offsets are given by hand and must agree with the widths.
inline dbbridge::dbs::DbsColumn column(const std::string& name, std::uint32_t width, std::uint32_t offset,
                                       std::uint16_t flags)
{
    dbbridge::dbs::DbsColumn c;
    c.width = width;
    c.offset = offset;
    c.flags = flags;
    dbbridge::dbs::setField(c.fieldName, dbbridge::dbs::kNameField, name);
    dbbridge::dbs::setField(c.dbColumnName, dbbridge::dbs::kNameField, name);
    return c;
}

inline void makeTable(const std::filesystem::path& path)
{
    namespace dbs = dbbridge::dbs;
    dbs::DbsHeader h;
    // The sum of the widths, 8 + 5 + 20; the columns follow each other without gaps at 0, 8 and
    // 13, so a changed width moves the later offsets and this total.
    h.rowLength = 33;
    h.columnCount = 3;
    h.setTableName("t_items");
    auto f = dbs::DbsFile::create(path, h,
                                  {column("CODE", 8, 0, 0), column("QTY", 5, 8, dbs::kColumnNumeric),
                                   column("NAME", 20, 13, dbs::kColumnDoubleByte)});
    ASSERT_TRUE(f);
}

}  // namespace designer::testing
