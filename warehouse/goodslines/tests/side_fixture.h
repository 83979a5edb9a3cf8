// The goods-line tests' two sides, each made and filled as its own suite
// fills its line (line 1 of order IN1 or OUT1, part P1 in lot L1), and a
// fixture over a side with a parts warehouse, a supplier and a
// destination.
#pragma once

#include "goodsin_fixture.h"
#include "goodsout_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace goodslines::testing {

using records::testing::Dialect;

// The two sides' test lines, filled as their own suites fill them (line 1
// of order IN1 or OUT1, part P1 in lot L1).
struct InLine : goodsin::testing::GoodsInTest<Dialect> {
    using GoodsInTest::fillLine;
};
struct OutLine : goodsout::testing::GoodsOutTest<Dialect> {
    using GoodsOutTest::fillLine;
};

struct Side {
    std::string name;
    const GoodsSide* side;
    const char* order;
    // Shared, so that the line is deleted as the side's own class (the base
    // keeps its destructor to the classes).
    std::function<std::shared_ptr<GoodsLine>(double qty)> make;
};

inline const Side kSides[] = {
    {"GoodsIn", &kGoodsInSide, "IN1",
     [](double qty) {
         auto in = std::make_shared<goodsin::Cls_Input>();
         InLine::fillLine(*in, 1, "L1", qty);
         return std::shared_ptr<GoodsLine>(in);
     }},
    {"GoodsOut", &kGoodsOutSide, "OUT1",
     [](double qty) {
         auto out = std::make_shared<goodsout::Cls_Output>();
         OutLine::fillLine(*out, 1, "L1", qty);
         return std::shared_ptr<GoodsLine>(out);
     }},
};

inline std::string sideCaseName(const ::testing::TestParamInfo<std::tuple<Dialect, Side>>& info)
{
    return std::string(std::get<0>(info.param) == Dialect::PostgreSQL ? "PostgreSQL_" : "SQLite_") +
           std::get<1>(info.param).name;
}

template <class Param>
class SideTest : public records::testing::RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        if (this->IsSkipped()) return;
        users::loginUser() = {"clerk", "係員", "1"};
        this->db_->exec(
            "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, callout) "
            "VALUES ('01', '部品倉庫', '2', '0', '0', '0', '31')");
        this->db_->exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先一')");
        this->db_->exec("INSERT INTO t_dest (code, name) VALUES ('D1', '出荷先一')");
        line_ = side().make(5);
    }
    void TearDown() override
    {
        line_.reset();
        users::loginUser() = {};
        records::testing::RecordDbTest<Param>::TearDown();
    }
    const Side& side() const { return std::get<1>(this->GetParam()); }
    std::string lines() const { return side().side->lines; }
    std::string lots() const { return side().side->lots; }

    std::shared_ptr<GoodsLine> line_;
};

}  // namespace goodslines::testing
