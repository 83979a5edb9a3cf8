// The shipping screens' database on either dialect: two warehouses, three
// destinations, parts, and two planned orders whose lines stand in every
// status, with box numbers 1, 1, 2 and none.
#pragma once

#include "record_fixture.h"
#include "screen_fixture.h"

#include <string>
#include <vector>

namespace shipping::testing {

using records::testing::Dialect;
using records::testing::dialectName;

// One goods-out line of the fixture.
struct Line {
    const char* order;
    int index;
    const char* dest;
    const char* stock;
    const char* item;
    const char* qty;
    const char* real;
    const char* status;
    const char* box = "";
    const char* typeflag = "0";
    const char* name = "";  // the part's name when it is new
};

template <class Screen, class Param = Dialect>
class ShippingTest : public kit::testing::ScreenFixture<Screen, records::testing::RecordDbTest<Param>> {
protected:
    void SetUp() override
    {
        kit::testing::ScreenFixture<Screen, records::testing::RecordDbTest<Param>>::SetUp();
        if (!this->db_) return;
        this->db_->exec("INSERT INTO t_stock (stockno, name, type) VALUES ('01', '部品倉庫', '2'), ('02', '製品倉庫', '2')");
        this->db_->exec(
            "INSERT INTO t_dest (code, name) VALUES ('D1', '出荷先一'), ('D2', '出荷先, 二'), ('D3', '出荷先三')");
        this->db_->exec(
            "INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('P1', 'A', '部品一', '01', 'C1'), "
            "('P2', 'A', '部品二', '01', 'C2'), ('P3', 'A', '部品\"三', '02', 'C3')");
        for (const Line& l : kLines) add(l);
    }
    static constexpr Line kLines[] = {
        // O1, D1: open, shipped short, shipped; boxes 1, 1, 2 and none.
        {"O1", 1, "D1", "01", "P1", "10", "0", "0", "1"},
        {"O1", 2, "D1", "01", "P2", "10", "4", "3", "1"},
        {"O1", 3, "D1", "01", "P1", "5", "5", "3", "2"},
        {"O1", 4, "D1", "02", "P3", "2", "2", "1", ""},
        // O1, D2: in inspection and inspected.
        {"O1", 5, "D2", "02", "P3", "3", "3", "4", "1"},
        {"O1", 6, "D2", "02", "P1", "1", "1", "5", "2"},
        // O2, D3: sent and saved; an urgent line that the monitor leaves out.
        {"O2", 1, "D3", "01", "P2", "7", "0", "1", "1"},
        {"O2", 2, "D3", "02", "P1", "8", "0", "2", ""},
        {"O2", 3, "D3", "02", "P1", "9", "9", "5", "", "2"},
    };
    void add(const Line& l) const
    {
        this->db_->exec(
            "INSERT INTO t_output (orderno, indexno, groupno, orderdate, dest_code, stock_no, cell_no, "
            "item_code, item_type, lotno, denotenum, realnum, status, typeflag, procflag, operateid, memo1) VALUES ('" +
            std::string(l.order) + "', " + std::to_string(l.index) + ", '" + l.box + "', '2026-02-01 00:00:00', '" +
            l.dest + "', '" + l.stock + "', 'C1', '" + l.item + "', 'A', '', " + l.qty + ", " + l.real + ", '" +
            l.status + "', '" + l.typeflag + "', '0', 'op1', 'm" + std::to_string(l.index) + "')");
    }
    bool server() const { return this->db_->dialect() == Dialect::PostgreSQL; }
};

}  // namespace shipping::testing
