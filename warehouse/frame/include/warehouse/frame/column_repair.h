// Columns, widths and indexes that tables gained after installations were
// made. A database made earlier gets the ones it lacks at start-up; the
// file database has no ADD COLUMN IF NOT EXISTS, so the step asks the table
// what it has first.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace frame {

struct AddedColumn {
    std::string_view table;
    std::string_view column;
    // The column's declaration after its name, as the table definition has
    // it for the database at hand ("varchar(8)", "timestamp").
    std::string_view serverType;
    std::string_view fileType;
};

// The columns the program relies on that older tables lack.
std::span<const AddedColumn> AddedColumns();

// Adds each listed column its table lacks; a table that does not exist is
// left alone. The number of columns added, or -1 when a look-up or an
// addition failed (logged by RunSql; the columns added before it stay).
std::int32_t AddMissingColumns(std::int32_t connection, std::span<const AddedColumn> columns);

// A text column declared wider than older tables have it (varchar(n)).
struct WidenedColumn {
    std::string_view table;
    std::string_view column;
    int characters;
};

// The columns the program writes wider values into than older tables take.
std::span<const WidenedColumn> WidenedColumns();

// Widens each listed column its table declares narrower, keeping the rows:
// the server changes the column's type; the file database, which cannot,
// has the table rebuilt by its own statement with the declarations widened
// (rows, key counter, indexes and triggers kept), in one transaction per
// table. A missing table or column is left alone. The number of columns
// widened, or -1 when a look-up or a change failed (logged by RunSql; a
// table whose rebuild failed stays as it was).
std::int32_t WidenColumns(std::int32_t connection, std::span<const WidenedColumn> columns);

struct SchemaIndex {
    std::string_view name;
    std::string_view table;
    // Each database's CREATE INDEX IF NOT EXISTS statement; empty where that
    // database has no such index.
    std::string_view fileStatement;
    std::string_view serverStatement;
};

// The indexes the program relies on, each read by the build from the table
// definitions themselves (warehouse/schema), where it is defined once.
std::span<const SchemaIndex> SchemaIndexes();

// Makes each listed index of the database at hand that its table lacks; a
// table that does not exist is left alone. The number of indexes made, or
// -1 when a look-up or a statement failed (logged by RunSql; the others are
// still made) or a statement is not the listed index's own.
std::int32_t AddMissingIndexes(std::int32_t connection, std::span<const SchemaIndex> indexes);

}  // namespace frame
