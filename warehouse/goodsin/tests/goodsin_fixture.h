// What the goods-in record's tests share: a fresh database of the
// parameter's dialect with a parts warehouse, two parts and a supplier, a
// goods-in object filled for line 1 of order "IN1", and independent reads
// of quantities and stock.
#pragma once

#include "../../goodslines/tests/line_rows.h"
#include "record_fixture.h"

#include "warehouse/goodsin/input.h"
#include "warehouse/users/person.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace goodsin::testing {

using records::testing::Dialect;
using records::testing::dialectName;

using records::testing::DialectCaseName;
using records::testing::onBothDatabases;

using goodslines::testing::expectRowsByPosition;
using goodslines::testing::fieldsOf;
using goodslines::testing::row;

// A second program connection, as another workstation's: the goods-in
// objects made through it work on it.
class OtherWorkstation {
public:
    explicit OtherWorkstation(const platform::testing::TestDatabase& db)
    {
        const std::int32_t mine = frame::program().DbConnection;
        frame::program().DbConnection = frame::OpenDb(db.dsn(), "", "");
        connection_ = frame::program().DbConnection;
        in = std::make_unique<Cls_Input>();
        frame::program().DbConnection = mine;
    }
    ~OtherWorkstation()
    {
        in.reset();
        const std::int32_t mine = frame::program().DbConnection;
        frame::program().DbConnection = connection_;
        frame::CloseDb();
        frame::program().DbConnection = mine;
    }
    bool connected() const { return connection_ >= 0; }
    std::unique_ptr<Cls_Input> in;

private:
    std::int32_t connection_ = -1;
};

template <class Param>
class GoodsInTest : public records::testing::RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        if (!this->db_) return;
        users::loginUser() = {"clerk", "係員", "1"};
        this->db_->exec(
            "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, callout) "
            "VALUES ('01', '部品倉庫', '2', '0', '0', '0', '31')");
        this->db_->exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先一')");
        in_ = std::make_unique<Cls_Input>();
        fillLine(*in_, 1, "L1", 5);
    }
    void TearDown() override
    {
        in_.reset();
        users::loginUser() = {};
        records::testing::RecordDbTest<Param>::TearDown();
    }
    static void fillLine(Cls_Input& in, std::int16_t line, const std::string& lot, double qty)
    {
        in.OrderNo = "IN1";
        in.IIndex = line;
        in.OrderDate = "2026/02/01";
        in.Supply_Code = "S1";
        in.LotNo = lot;
        in.Period = "20261231";
        in.Item_Code = "P1";
        in.Item_Type = "A";
        in.StockNo = "01";
        in.CellNo = "010101";
        in.MixNo = "1";
        in.DenoteNum = qty;
        in.RealNum = qty;
        in.RealDate = "2026-02-02 15:30:00";
        in.Reason_Code = "101";
        in.memo1 = "備考1";
        in.ProcFlag = "1";
        in.Status = "0";
        in.sub_index = 1;
    }

    // A planned line with its finished lots (lot number, quantity, expiry).
    void finishedLine(std::int16_t line, std::vector<std::tuple<std::string, double, std::string>> lots,
                      const std::string& status = "3")
    {
        fillLine(*in_, line, "", 10);
        ASSERT_EQ(in_->AddNew(false), 1);
        std::int16_t n = 0;
        for (const auto& [lot, q, period] : lots) {
            in_->LotNo = lot;
            in_->RealNum = q;
            in_->Period = period;
            in_->sub_index = ++n;
            ASSERT_EQ(in_->AddNew_B(false), 1);
        }
        in_->Status = status;  // confirmed with its result time, on its planned row
        in_->LotNo.clear();
        ASSERT_EQ(in_->Update(3), 1);
    }

    std::unique_ptr<Cls_Input> in_;
};

}  // namespace goodsin::testing
