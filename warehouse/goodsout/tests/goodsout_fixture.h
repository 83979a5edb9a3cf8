// What the goods-out record's tests share: a fresh database of the
// parameter's dialect with a parts warehouse, a destination and stock of
// part P1 in two lots, a goods-out object filled for line 1 of order "OUT1",
// and independent reads of quantities and stock.
#pragma once

#include "../../goodslines/tests/line_rows.h"
#include "record_fixture.h"

#include "warehouse/goodsout/output.h"
#include "warehouse/users/person.h"

#include <cmath>
#include <string>

namespace goodsout::testing {

using records::testing::Dialect;
using records::testing::dialectName;

using records::testing::DialectCaseName;
using records::testing::onBothDatabases;

using goodslines::testing::expectRowsByPosition;
using goodslines::testing::fieldsOf;
using goodslines::testing::row;

template <class Param>
class GoodsOutTest : public records::testing::RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        // When the base leaves db_ null the set-up ends here and out_ stays null, which is why
        // TearDown may not assume either exists.
        if (!this->db_) return;
        // The login is one object shared by the program, so TearDown empties it again. Line writes
        // tested with this fixture expect "clerk" as operateid.
        users::loginUser() = {"clerk", "係員", "1"};
        this->db_->exec(
            "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, callout) "
            "VALUES ('01', '部品倉庫', '2', '0', '0', '0', '31')");
        this->db_->exec("INSERT INTO t_dest (code, name) VALUES ('D1', '出荷先一')");
        this->db_->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, outnum, period) VALUES "
            "('01', '010101', 'P1', 'A', 'L1', 10, 0, '20261231'), ('01', '010101', 'P1', 'A', 'L2', 4, 1, '')");
        // Built after the base set-up, because the object keeps the connection that is current
        // when it is constructed.
        out_ = std::make_unique<Cls_Output>();
        fillLine(*out_, 1, "L1", 5);
    }
    void TearDown() override
    {
        // The goods-out object goes before the base takes down the database it is connected to.
        out_.reset();
        users::loginUser() = {};
        records::testing::RecordDbTest<Param>::TearDown();
    }
    // Fills the fields and writes nothing to the database. The instructed and the real quantity
    // are both qty, and Period stays that of lot L1 whatever lot is passed.
    static void fillLine(Cls_Output& out, std::int16_t line, const std::string& lot, double qty)
    {
        out.OrderNo = "OUT1";
        out.GroupNo = "001";
        out.IIndex = line;
        out.OrderDate = "2026/02/01";
        out.Dest_Code = "D1";
        out.LotNo = lot;
        out.Period = "20261231";
        out.Item_Code = "P1";
        out.Item_Type = "A";
        out.StockNo = "01";
        out.CellNo = "010101";
        out.MixNo = "1";
        out.DenoteNum = qty;
        out.RealNum = qty;
        out.RealDate = "2026-02-02 15:30:00";
        out.Reason_Code = "201";
        out.memo1 = "備考1";
        out.ProcFlag = "1";
        out.Status = "0";
        out.OperateID = "insp";
        out.subindex = 1;
    }
    double stockOfLot(const std::string& lot) const
    {
        // Reads realnum as stored, without taking off outnum: "L2" gives 4 at the start, not 3.
        // The lot is put straight into the SQL, so it must hold no quote.
        return this->qty("SELECT realnum FROM t_detail WHERE item_code = 'P1' AND lotno = '" + lot + "'");
    }

    std::unique_ptr<Cls_Output> out_;
};

}  // namespace goodsout::testing
