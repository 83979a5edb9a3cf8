// Confirmed goods-out results the result inquiry's tests share.
#pragma once

#include <functional>
#include <string>

namespace goodsout::testing {

// Confirmed goods-out lines of every kind: O1 a tracked part with three
// lots (one not yet confirmed) and an untracked part whose line number
// also holds an urgent line with other memos; O%2 finished goods with two
// finished rows of their line on two days and semi-finished goods in the
// goods warehouse; O3 a code that is a part and a finished good; O4 not
// yet confirmed; O5 just after midnight of the day after; O6 a line whose
// reason is NULL.
inline void fillResults(const std::function<void(const std::string&)>& exec)
{
    exec("INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('02', '製品倉庫', '1', '0', '0', "
         "'2')");
    exec("INSERT INTO t_dest (code, name) VALUES ('D2', '出荷先二')");
    exec("INSERT INTO t_reason (code, name) VALUES ('201', '出荷'), ('202', '返品')");
    exec("INSERT INTO t_person (id, name) VALUES ('insp', '検品者')");
    exec("INSERT INTO t_item (code, type, name, trackflag) VALUES ('P1', 'A', '部品一', '1'), ('P2', 'B', '部品二', "
         "'0'), ('X1', 'A', '両方', '0')");
    exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', '', '製品一'), ('X1', '', '両方製品')");
    exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('S1', '', '半製品一')");
    const auto line = [&](const std::string& values) {
        exec("INSERT INTO t_output (orderno, indexno, typeflag, status, item_code, item_type, stock_no, cell_no, "
             "dest_code, reason_code, realdate, memo1, memo2, memo3, memo4, operateid, lotno, denotenum, realnum) "
             "VALUES (" +
             values + ")");
    };
    line("'O1', 1, '0', '3', 'P1', 'A', '01', '', 'D1', '201', '2026-02-03 08:00:00', 'm1', 'm2', 'm3', 'm4', "
         "'insp', '', 6, 6");
    line("'O1', 2, '0', '4', 'P2', 'B', '01', '010101', 'D1', '201', '2026-02-03 23:59:30', 'a', '', '', '', "
         "'insp', 'L9', 2, 2");
    line("'O1', 2, '2', '3', 'P2', 'B', '01', '010101', 'D1', '201', '2026-02-03 12:00:00', 'u', 'v', '', '', "
         "'insp', '', 1, 1");
    line("'O%2', 1, '0', '3', 'G1', '', '02', '', 'D2', '202', '2026-02-02 10:00:00', '', '', '', '', '', '', 1, "
         "1");
    line("'O%2', 1, '0', '3', 'G1', '', '02', '', 'D2', '202', '2026-02-03 10:00:00', '', '', '', '', '', '', 1, "
         "1");
    line("'O%2', 2, '0', '3', 'S1', '', '02', '', 'D2', '202', '2026-02-03 11:00:00', 's', '', '', '', 'insp', '', "
         "2, 2");
    line("'O3', 1, '0', '5', 'X1', 'A', '01', '', 'D1', '201', '2026-02-03 09:00:00', '', '', '', '', 'insp', '', "
         "1, 1");
    line("'O4', 1, '0', '2', 'P1', 'A', '01', '', 'D1', '201', '2026-02-03 09:00:00', '', '', '', '', 'insp', '', "
         "1, 0");
    line("'O5', 1, '0', '3', 'P1', 'A', '01', '', 'D1', '201', '2026-02-04 00:00:00', '', '', '', '', 'insp', '', "
         "1, 1");
    line("'O6', 1, '0', '3', 'P2', 'B', '01', '', 'D1', NULL, '2026-02-03 09:00:00', '', '', '', '', 'insp', '', "
         "1, 1");
    const auto lot = [&](const std::string& values) {
        exec("INSERT INTO t_output_detail (orderno, indexno, typeflag, subindex, lotno, status, stock_no, cell_no, "
             "mix_no, denotenum, realnum, realdate, item_code, item_type) VALUES (" +
             values + ")");
    };
    lot("'O1', 1, '0', 2, 'L2', '3', '01', '010102', '1', 2, 2.5, '2026-02-03 08:00:00', 'P1', 'A'");
    lot("'O1', 1, '0', 1, 'L1', '3', '01', '010101', '', 3, 3, '2026-02-03 07:59:00', 'P1', 'A'");
    lot("'O1', 1, '0', 3, 'L3', '2', '01', '010103', '', 1, 0, NULL, 'P1', 'A'");
    lot("'O1', 1, '2', 1, 'LU', '3', '01', '010101', '', 9, 9, '2026-02-03 08:00:00', 'P1', 'A'");
    lot("'O%2', 2, '0', 1, 'S-1', '3', '02', '020101', '', 2, 2, '2026-02-03 11:00:00', 'S1', ''");
    lot("'O5', 1, '0', 1, 'L5', '3', '01', '010101', '', 1, 1, '2026-02-04 00:00:00', 'P1', 'A'");
}

}  // namespace goodsout::testing
