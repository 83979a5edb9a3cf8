// A month of confirmed results for the result inquiries of either side: 20
// 000 lines of 1 000 orders (line n of every order on day n of February,
// twenty days) and five lots a line, all of one lot-tracked part in one
// warehouse, with the side's partner and reason. The side row names the
// tables and the partner.
// No figure of its own: the benchmarks that include it print their goal.
#pragma once

#include "warehouse_db.h"

#include <cstdio>
#include <string>

namespace bench_db {

struct ResultSide {
    const char* lines;         // t_input or t_output
    const char* details;       // their lot rows
    const char* partnerCol;    // the lines' partner column
    const char* partnerTable;  // the partners' master
    const char* reason;        // the reason's code
};

inline constexpr ResultSide kGoodsInResults{.lines = "t_input", .details = "t_input_detail",
                                            .partnerCol = "supply_code", .partnerTable = "t_supply", .reason = "101"};
inline constexpr ResultSide kGoodsOutResults{.lines = "t_output", .details = "t_output_detail",
                                             .partnerCol = "dest_code", .partnerTable = "t_dest", .reason = "201"};

inline constexpr int kResultLines = 20000;
inline constexpr int kResultLotsPerLine = 5;
inline constexpr int kResultDays = 20;

inline void fillResultMonth(TestDatabase& db, const ResultSide& side)
{
    const std::string lines = side.lines, details = side.details, reason = side.reason;
    db.exec("INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('01', '部品倉庫', '2', '0', "
            "'1', '0')");
    db.exec("INSERT INTO t_item (code, type, name, trackflag, deleteflag) VALUES ('P1', '', 'lot part', '1', '0')");
    db.exec("INSERT INTO " + std::string(side.partnerTable) + " (code, name) VALUES ('C1', 'partner')");
    db.exec("INSERT INTO t_reason (code, name) VALUES ('" + reason + "', 'reason')");
    // Order i / 20, line i % 20 + 1.
    db.exec(numbers(kResultLines) + "INSERT INTO " + lines +
            " (orderno, indexno, typeflag, status, item_code, item_type, stock_no, " + side.partnerCol +
            ", reason_code, memo1, memo2, memo3, memo4, operateid, denotenum, realnum) SELECT 'B' || (i / 20), i % 20 "
            "+ 1, '0', '3', 'P1', '', '01', 'C1', '" +
            reason + "', 'm', '', '', '', '', 5, 5 FROM n");
    // Line n of every order on day n.
    for (int day = 1; day <= kResultDays; ++day) {
        char date[32];
        std::snprintf(date, sizeof date, "2026-02-%02d 10:00:00", day);
        db.exec("UPDATE " + lines + " SET realdate = '" + date + "' WHERE indexno = " + std::to_string(day));
    }
    db.exec(numbers(kResultLines * kResultLotsPerLine) + "INSERT INTO " + details +
            " (orderno, indexno, subindex, typeflag, status, lotno, stock_no, cell_no, denotenum, realnum, realdate, "
            "item_code, item_type) SELECT 'B' || ((i - 1) / 5 / 20), (i - 1) / 5 % 20 + 1, (i - 1) % 5 + 1, '0', '3', "
            "'L' || i, '01', 'A1', 1, 1, '2026-02-01 10:00:00', 'P1', '' FROM n");
    db.exec("ANALYZE");
}

}  // namespace bench_db
