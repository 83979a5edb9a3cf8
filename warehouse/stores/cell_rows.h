// How the stores write many cell rows at once: groups of rows per
// statement, the rows a new free cell has (the table's defaults do the
// rest).
#pragma once

#include <cstddef>
#include <string>

namespace stores::detail {

// One round trip per group instead of one per cell keeps 20 000 cells
// well under a second on a server database.
inline constexpr std::size_t kCellsPerStatement = 250;

// rows markers pairs (stock_no, cellno) of free cells with mix number 1.
inline std::string InsertCells(std::size_t rows)
{
    std::string sql = "INSERT INTO t_total (stock_no,cellno,mixno,usage) VALUES ";
    for (std::size_t i = 0; i < rows; ++i) sql += i == 0 ? "(?,?,'1','0')" : ",(?,?,'1','0')";
    return sql;
}

}  // namespace stores::detail
