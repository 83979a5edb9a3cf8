// A warehouse with something to count: a parts warehouse 01 (picking by
// cell), a finished-goods warehouse 02 with free locations and a
// semi-finished one 03; a tracked part P1, an untracked part P2, a part
// without a name PX, a finished good G1 and a semi-finished good S1; two
// work reasons and one user. Lines and stock rows are written directly,
// beside the class under test.
#pragma once

#include "platform/oracle.h"
#include "record_fixture.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/users/person.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace stocktaking::testing {

using namespace records::testing;

inline std::string q(const std::string& s)
{
    return "'" + s + "'";
}

// A number as the lists write it: up to three decimals, no trailing zeros.
// Texts that are no number stay as they are, so that rows from either
// database and from an independent client compare field by field.
inline std::string normalised(const std::string& field)
{
    if (field.empty()) return field;
    char* end = nullptr;
    const double v = std::strtod(field.c_str(), &end);
    // Codes with leading zeros ("01") are texts, not numbers.
    const bool code = field.size() > 1 && field[0] == '0' && field[1] != '.';
    if (end != field.c_str() + field.size() || code) return field;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string t = text;
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t == "-0" ? "0" : t;
}

using Rows = std::vector<std::vector<std::string>>;

inline Rows normalisedRows(Rows rows)
{
    for (auto& r : rows)
        for (auto& f : r) f = normalised(f == "NULL" ? "" : f);
    return rows;
}

// The query result file's data lines split at TAB.
inline Rows resultRows(const std::vector<std::string>& lines)
{
    Rows rows;
    for (const std::string& l : lines) {
        std::vector<std::string> r;
        std::size_t at = 0;
        for (;;) {
            const std::size_t tab = l.find('\t', at);
            std::string f = l.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
            f.erase(f.find_last_not_of(' ') + 1);
            r.push_back(f);
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        rows.push_back(r);
    }
    return normalisedRows(rows);
}

inline const char* kMasterData[] = {
    "INSERT INTO t_stock (stockno, name, cellflag, fifoflag, flag1) VALUES ('01', '部品倉庫', '0', '2', '0'), "
    "('02', '製品倉庫', '1', '0', '2'), ('03', '半製品倉庫', '0', '1', '1')",
    "INSERT INTO t_item (code, type, name, price, trackflag, checkflag, deleteflag, stock_no, cellno, class_code, "
    "dept_code) VALUES ('P1', 'T', '部品一', 10, '1', '1', '0', '01', 'A-01', 'C1', 'D1'), "
    "('P2', 'T', '部品二', 2.5, '0', '1', '0', '01', 'A-02', 'C2', 'D1'), "
    "('PX', 'T', '', 1, '0', '1', '0', '01', 'A-03', 'C1', 'D1'), "
    "('P_1', 'T', '下線', 1, '0', '0', '0', '01', 'A-04', 'C1', 'D1')",
    "INSERT INTO t_goods (code, symbol, name, stock_no, cellno) VALUES ('G1', '', '製品一', '02', 'B-01')",
    "INSERT INTO t_semigoods (code, symbol, name, stock_no, cellno) VALUES ('S1', '', '半製品一', '03', 'C-01'), "
    "('BS', '', '半製品B', '03', 'C-02'), ('AS', '', '半製品A', '03', 'C-03')",
    "INSERT INTO t_reason (code, name) VALUES ('3001', '定期棚卸'), ('3002', '臨時棚卸'), ('1001', '入庫')",
    "INSERT INTO t_person (id, name, userlevel) VALUES ('u1', '山田', '1')",
};

// One stocktaking line; status, counts and dates NULL where given as "NULL".
struct Line {
    std::string orderno = "S1";
    int indexno = 1;
    std::string item = "P1", type = "T", stock = "01", cell = "A-01", lot = "L1";
    std::string status = "'0'";
    std::string realnum = "NULL", oldnum = "NULL", realdate = "NULL";
    std::string reason = "3001", period = "20270101", mix = "1", operateid = "u1";
};

inline std::string lineRow(const Line& l)
{
    return "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, mix_no, lotno, status, "
           "realnum, oldnum, realdate, reason_code, period, procflag, operateid, orderdate) VALUES (" +
           q(l.orderno) + ", " + std::to_string(l.indexno) + ", " + q(l.item) + ", " + q(l.type) + ", " + q(l.stock) +
           ", " + q(l.cell) + ", " + q(l.mix) + ", " + q(l.lot) + ", " + l.status + ", " + l.realnum + ", " + l.oldnum +
           ", " + l.realdate + ", " + q(l.reason) + ", " + q(l.period) + ", '1', " + q(l.operateid) + ", '20260203')";
}

inline std::string stockRow(const std::string& stock, const std::string& cell, const std::string& item,
                            const std::string& type, const std::string& lot, const std::string& qty,
                            const std::string& firstIn = "NULL")
{
    return "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, period, realnum, innum, "
           "outnum, firstindate) VALUES (" +
           q(stock) + ", " + q(cell) + ", '1', " + q(item) + ", " + q(type) + ", " + q(lot) + ", '20270101', " + qty +
           ", 4, 2, " + firstIn + ")";
}

template <class Param>
class CheckTest : public RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        RecordDbTest<Param>::SetUp();
        if (!this->db_) return;
        for (const char* sql : kMasterData) this->db_->exec(sql);
        users::loginUser() = {"u1", "山田", "1"};
        check_ = Cls_Check();  // made once connected: it copies the connection
    }
    void TearDown() override
    {
        users::loginUser() = {};
        RecordDbTest<Param>::TearDown();
    }
    void add(const Line& l) const { this->db_->exec(lineRow(l)); }
    // The database refuses the insert of any line numbered indexno.
    void refuseLineInsert(int indexno) const
    {
        const std::string n = std::to_string(indexno);
        if (server()) {
            this->db_->exec("CREATE FUNCTION refuse_line() RETURNS trigger AS $$ BEGIN IF NEW.indexno = " + n +
                            " THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
            this->db_->exec(
                "CREATE TRIGGER refuse_line BEFORE INSERT ON t_check FOR EACH ROW EXECUTE FUNCTION refuse_line()");
        } else {
            this->db_->exec("CREATE TRIGGER refuse_line BEFORE INSERT ON t_check FOR EACH ROW WHEN NEW.indexno = " + n +
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
    }
    Rows result() const { return resultRows(this->resultLines()); }
    Rows oracle(const std::string& sql) const
    {
        return normalisedRows(platform::testing::oracleQuery(this->root_, *this->db_, sql));
    }
    Rows rows(const std::string& sql) const { return normalisedRows(this->db_->query(sql)); }
    bool server() const { return this->db_->dialect() == Dialect::PostgreSQL; }
    // A line's stored values as one text, for before-and-after checks.
    std::string lineState(const std::string& orderno, int indexno) const
    {
        const auto r = rows(
            "SELECT coalesce(status, ''), coalesce(realnum, -1), coalesce(oldnum, -1), "
            "coalesce(stock_no, '') FROM t_check WHERE orderno = " +
            q(orderno) + " AND indexno = " + std::to_string(indexno) + " ORDER BY lotno");
        std::string s;
        for (const auto& row : r)
            for (const auto& f : row) s += f + "|";
        return s;
    }
    std::string stockState(const std::string& item, const std::string& lot) const
    {
        const auto r = rows("SELECT realnum, coalesce(oldnum, -1), innum, outnum, coalesce(" +
                            std::string(server() ? "to_char(checkdate, 'YYYY-MM-DD HH24:MI:SS')" : "checkdate") +
                            ", '') FROM t_detail WHERE item_code = " + q(item) + " AND lotno = " + q(lot));
        std::string s;
        for (const auto& row : r)
            for (const auto& f : row) s += f + "|";
        return s;
    }
    Cls_Check check_;
};

}  // namespace stocktaking::testing
