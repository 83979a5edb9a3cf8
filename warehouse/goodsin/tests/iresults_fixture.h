// Confirmed goods-in results the result inquiry's tests share; the parts
// warehouse '01' and the supplier 'S1' are the caller's.
#pragma once

#include <functional>
#include <string>

namespace goodsin::testing {

// Confirmed goods-in lines of every kind: I1 a tracked part whose lots
// differ in status (one not yet confirmed) and an untracked part whose
// line number also holds an urgent line with other memos; I%2 finished and
// semi-finished goods in the goods warehouse; I3 not yet confirmed; I4
// just after midnight of the day after.
inline void fillInputResults(const std::function<void(const std::string&)>& exec)
{
    exec("INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('02', '製品倉庫', '1', '0', '0', "
         "'2')");
    exec("INSERT INTO t_supply (code, name) VALUES ('S2', '仕入先二')");
    exec("INSERT INTO t_reason (code, name) VALUES ('101', '入荷'), ('102', '返品入庫')");
    exec("INSERT INTO t_person (id, name) VALUES ('insp', '検品者')");
    exec("INSERT INTO t_item (code, type, name, trackflag) VALUES ('P1', 'A', '部品一', '1'), ('P2', 'B', '部品二', "
         "'0')");
    exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', '', '製品一')");
    exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('H1', '', '半製品一')");
    const auto line = [&](const std::string& values) {
        exec("INSERT INTO t_input (orderno, indexno, typeflag, status, item_code, item_type, stock_no, cell_no, "
             "supply_code, reason_code, realdate, memo1, memo2, memo3, memo4, operateid, lotno, denotenum, realnum) "
             "VALUES (" +
             values + ")");
    };
    line("'I1', 1, '0', '3', 'P1', 'A', '01', '', 'S1', '101', '2026-02-03 08:00:00', 'm1', 'm2', 'm3', 'm4', "
         "'insp', '', 6, 6");
    line("'I1', 2, '0', '4', 'P2', 'B', '01', '010101', 'S1', '101', '2026-02-03 23:59:30', 'a', '', '', '', "
         "'insp', 'L9', 2, 2");
    line("'I1', 2, '2', '3', 'P2', 'B', '01', '010101', 'S1', '101', '2026-02-03 12:00:00', 'u', 'v', '', '', "
         "'insp', '', 1, 1");
    line("'I%2', 1, '0', '3', 'G1', '', '02', '', 'S2', '102', '2026-02-03 10:00:00', '', '', '', '', 'insp', '', 4, "
         "4");
    line("'I%2', 2, '0', '3', 'H1', '', '02', '', 'S2', '102', '2026-02-03 11:00:00', 'h', '', '', '', 'insp', '', "
         "2, 2");
    line("'I3', 1, '0', '2', 'P1', 'A', '01', '', 'S1', '101', '2026-02-03 09:00:00', '', '', '', '', 'insp', '', "
         "1, 0");
    line("'I4', 1, '0', '3', 'P1', 'A', '01', '', 'S1', '101', '2026-02-04 00:00:00', '', '', '', '', 'insp', '', "
         "1, 1");
    const auto lot = [&](const std::string& values) {
        exec("INSERT INTO t_input_detail (orderno, indexno, typeflag, subindex, lotno, status, stock_no, cell_no, "
             "mix_no, denotenum, realnum, realdate, item_code, item_type, supply_code, reason_code, period) VALUES (" +
             values + ")");
    };
    lot("'I1', 1, '0', 2, 'L2', '5', '01', '010102', '1', 2, 2.5, '2026-02-03 08:00:00', 'P1', 'A', 'S1', '101', "
        "'20261231'");
    lot("'I1', 1, '0', 1, 'L1', '3', '01', '010101', '', 3, 3, '2026-02-03 07:59:00', 'P1', 'A', 'S1', '101', "
        "'20261231'");
    lot("'I1', 1, '0', 3, 'L3', '2', '01', '010103', '', 1, 0, NULL, 'P1', 'A', 'S1', '101', '20261231'");
    lot("'I1', 2, '2', 1, 'LU', '3', '01', '010101', '', 1, 1, '2026-02-03 12:00:00', 'P2', 'B', 'S1', '101', ''");
    lot("'I%2', 1, '0', 1, 'G-1', '3', '02', '020101', '', 4, 4, '2026-02-03 10:00:00', 'G1', '', 'S2', '102', ''");
    lot("'I%2', 2, '0', 1, 'H-1', '3', '02', '020102', '', 2, 2, '2026-02-03 11:00:00', 'H1', '', 'S2', '102', ''");
    lot("'I4', 1, '0', 1, 'L4', '3', '01', '010101', '', 1, 1, '2026-02-04 00:00:00', 'P1', 'A', 'S1', '101', "
        "'20261231'");
}

}  // namespace goodsin::testing
