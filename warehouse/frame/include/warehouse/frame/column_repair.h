// Columns that tables gained after installations were made. A database made
// earlier gets the ones it lacks at start-up; the file database has no
// ADD COLUMN IF NOT EXISTS, so the step asks the table what it has first.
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

}  // namespace frame
