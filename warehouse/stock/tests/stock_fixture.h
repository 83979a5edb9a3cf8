// A warehouse database for the stock data class: a flat shelf 01 (5 banks,
// 3 levels, 4 bays, 2 slots), an ordinary shelf 02 and an automated store
// 03, quantities kept to three decimals, and helpers that write and read
// rows directly, beside the class.
#pragma once

#include "stores_fixture.h"
#include "warehouse/stock/total.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace stock::testing {

using namespace stores::testing;

inline std::string q(const std::string& s)
{
    return "'" + s + "'";
}

// A stock row with its five keys and quantity.
inline std::string detailRow(const std::string& stock, const std::string& cell, const std::string& code,
                             const std::string& type, const std::string& lot, const std::string& qty,
                             const std::string& more = "", const std::string& moreValues = "")
{
    return "INSERT INTO t_detail (stock_no,cellno,mixno,item_code,item_type,lotno,realnum" + more + ") VALUES (" +
           q(stock) + "," + q(cell) + ",'1'," + q(code) + "," + q(type) + "," + q(lot) + "," + qty + moreValues + ")";
}

inline std::string partRow(const std::string& code, const std::string& type, const std::string& stock,
                           const std::string& cell, const std::string& track = "1")
{
    return "INSERT INTO t_item (code,type,name,stock_no,cellno,trackflag,deleteflag,price,baseline) VALUES (" +
           q(code) + "," + q(type) + ",'名" + code + "'," + q(stock) + "," + q(cell) + "," + q(track) + ",'0',10,5)";
}

// A table of cases named by their name field, run on both databases.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<std::tuple<Dialect, Case>>& info)
{
    return std::get<1>(info.param).name;
}
#define STOCK_CASES_ON_BOTH(Suite, table)                                                                            \
    INSTANTIATE_TEST_SUITE_P(SQLite, Suite,                                                                          \
                             ::testing::Combine(::testing::Values(Dialect::SQLite), ::testing::ValuesIn(table)),     \
                             caseName<typename std::decay_t<decltype(table[0])>>);                                   \
    INSTANTIATE_TEST_SUITE_P(PostgreSQL, Suite,                                                                      \
                             ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(table)), \
                             caseName<typename std::decay_t<decltype(table[0])>>)

template <class Param>
class StockTest : public RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        std::ofstream(this->root_.ini() / "KSB.ini") << "[SYSTEM]\r\nNUMPRECISION=3\r\n";
        RecordDbTest<Param>::SetUp();
        frame::program().settings.load(frame::program().paths.settingsFile);
        if (!this->db_) return;
        this->db_->exec(
            "INSERT INTO t_stock (stockno,name,type,maxbank,maxbay,maxlevel,maxmix,cellflag,mixflag,flag1) "
            "VALUES ('01','平置','9',5,4,3,2,'0','1','0'),('02','普通','2',0,0,0,0,'1','1','0'),"
            "('03','自動','0',2,3,4,1,'0','0','2')");
        total_ = Cls_Total();  // made once connected: it copies the connection
    }
    // The stock of an item over every cell, from the database itself.
    double itemStockNumber(const std::string& code, const std::string& type = "") const
    {
        return std::stod(this->one("SELECT CAST(coalesce(round(sum(realnum),3),0) AS " + std::string(textType()) +
                                   ") FROM t_detail WHERE item_code = " + q(code) + " AND item_type = " + q(type)));
    }
    // Every row of the tables a stock operation may touch, for comparing
    // before and after.
    std::vector<std::vector<std::string>> snapshot() const
    {
        std::vector<std::vector<std::string>> all;
        for (const char* t : {"t_detail", "t_total", "t_item", "t_input", "t_output", "t_check"}) {
            auto rows = this->db_->query(std::string("SELECT * FROM ") + t);
            std::sort(rows.begin(), rows.end());
            all.push_back({t});
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }
    const char* textType() const { return this->db_->dialect() == Dialect::PostgreSQL ? "varchar" : "TEXT"; }
    Cls_Total total_;
};

}  // namespace stock::testing
