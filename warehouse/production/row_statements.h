// Rows written a statement at a time: up to kRowsPerStatement rows in one
// multi-row INSERT, within the parameters both databases take.
#pragma once

#include "warehouse/frame/database.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace production {

inline constexpr std::size_t kRowsPerStatement = 32;

// Writes count rows: head ("INSERT INTO t (a, b) VALUES "), then the row's
// placeholder group once per row; bind(i, params) adds row i's values and
// execute(sql, params) runs one statement. False at the first statement
// refused (the rows before it stay for the caller's transaction to undo).
template <class Bind, class Execute>
bool insertRows(std::size_t count, std::string_view head, std::string_view row, Bind bind, Execute execute)
{
    for (std::size_t from = 0; from < count; from += kRowsPerStatement) {
        const std::size_t to = std::min(count, from + kRowsPerStatement);
        std::string sql(head);
        frame::SqlParams params;
        for (std::size_t i = from; i < to; ++i) {
            if (i != from) sql += ", ";
            sql += row;
            bind(i, params);
        }
        if (!execute(sql, params)) return false;
    }
    return true;
}

}  // namespace production
