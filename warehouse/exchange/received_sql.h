// What the writers of received lines and results share inside the module:
// the trimmed text of a field, a column with the value it receives, the
// statements over a list of them and the columns a received line and a
// received result both write.
#pragma once

#include "warehouse/exchange/get_data.h"
#include "warehouse/frame/database.h"

#include <string>
#include <vector>

namespace exchange::received {

// Without leading and trailing spaces.
inline std::string trimmed(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A column and the value it receives.
struct Column {
    const char* name;
    frame::SqlValue value;
};

// absentWhile: a query that, giving a row, keeps the row out.
inline std::string insertSql(const std::string& table, const std::vector<Column>& columns, frame::SqlParams& params,
                             const std::string& absentWhile = {})
{
    std::string names, markers;
    for (const Column& c : columns) {
        names += names.empty() ? "" : ", ";
        names += c.name;
        markers += markers.empty() ? "?" : ", ?";
        params.push_back(c.value);
    }
    const std::string head = "INSERT INTO " + table + " (" + names + ") ";
    if (absentWhile.empty()) return head + "VALUES (" + markers + ")";
    return head + "SELECT " + markers + " WHERE NOT EXISTS (" + absentWhile + ")";
}

inline std::string updateSql(const std::string& table, const std::vector<Column>& columns, frame::SqlParams& params)
{
    std::string sets;
    for (const Column& c : columns) {
        sets += sets.empty() ? "" : ", ";
        sets += std::string(c.name) + " = ?";
        params.push_back(c.value);
    }
    return "UPDATE " + table + " SET " + sets;
}

// The columns of a new line from the received fields, in the lines'
// order: order, group, index, date, partner, lot, expiry, part, place,
// quantity (instructed or result), reason and remarks 1 to 4.
inline std::vector<Column> lineColumns(const ReceivedLineFields& f, const Column& partner,
                                       const frame::SqlValue& orderDate, const Column& quantity)
{
    return {{"orderno", f.OrderNo},
            {"groupno", f.GroupNo},
            {"indexno", frame::SqlValue::integer(trimmed(f.Index))},
            {"orderdate", orderDate},
            partner,
            {"lotno", f.LotNo},
            {"period", f.Period},
            {"item_code", f.Item_Code},
            {"item_type", f.Item_Type},
            {"stock_no", f.Stock_No},
            {"cell_no", f.Cell_No},
            {"mix_no", f.Mix_No},
            quantity,
            {"reason_code", f.Reason_Code},
            {"memo1", f.memo1},
            {"memo2", f.Memo2},
            {"memo3", f.Memo3},
            {"memo4", f.Memo4}};
}

}  // namespace exchange::received
