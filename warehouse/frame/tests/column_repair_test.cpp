// Tables made before their newer columns: the start-up repair gives them
// exactly the columns a fresh table has (names, order, declared kinds), on
// both databases, and a repaired table takes the program's writes.
#include "frame_fixture.h"

#include "warehouse/frame/column_repair.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

using namespace frame::testing;

// The tables as installations made them before the added columns.
constexpr const char* kOldTables[] = {
    "CREATE TABLE t_check (orderno varchar(20), indexno integer, item_code varchar(32), item_type varchar(32), "
    "stock_no varchar(2), cell_no varchar(10), mix_no varchar(2), lotno varchar(32), denotenum numeric(12,3), "
    "realnum numeric(12,3), status varchar(1))",
    "CREATE TABLE t_goods (code varchar(32) NOT NULL, symbol varchar(32) NOT NULL, name varchar(100), "
    "class_code varchar(4), memo1 varchar(64), stock_no varchar(2), cellno varchar(10), PRIMARY KEY (code, symbol))",
    "CREATE TABLE t_semigoods (code varchar(32) NOT NULL, symbol varchar(32) NOT NULL, name varchar(100), "
    "class_code varchar(4), memo1 varchar(64), stock_no varchar(2), cellno varchar(10), PRIMARY KEY (code, symbol))",
};
constexpr const char* kRepairedTables[] = {"t_check", "t_goods", "t_semigoods"};

class ColumnRepair : public FrameDbTest<Dialect> {
protected:
    // name and declared kind of each column of the table, in order.
    std::vector<std::string> columns(const std::string& table) const
    {
        std::vector<std::string> out;
        const std::string sql =
            db_->dialect() == Dialect::PostgreSQL
                ? "SELECT column_name, data_type || coalesce(character_maximum_length::text, '') || "
                  "coalesce(numeric_precision::text || ',' || numeric_scale::text, '') FROM information_schema.columns "
                  "WHERE table_schema = current_schema() AND table_name = '" +
                      table + "' ORDER BY ordinal_position"
                : "SELECT name, lower(type) FROM pragma_table_info('" + table + "') ORDER BY cid";
        for (const auto& r : db_->query(sql)) out.push_back(r[0] + " " + r[1]);
        return out;
    }
    void makeOldTables() const
    {
        for (const char* t : kRepairedTables) db_->exec(std::string("DROP TABLE ") + t);
        for (const char* sql : kOldTables) db_->exec(sql);
    }
};

TEST_P(ColumnRepair, OldTablesGetTheColumnsOfFreshOnesAndASecondRunAddsNothing)
{
    std::vector<std::vector<std::string>> fresh;
    for (const char* t : kRepairedTables) fresh.push_back(columns(t));
    makeOldTables();
    connect();
    EXPECT_EQ(AddMissingColumns(program().DbConnection, AddedColumns()), 15);
    for (std::size_t i = 0; i < std::size(kRepairedTables); ++i)
        EXPECT_EQ(columns(kRepairedTables[i]), fresh[i]) << kRepairedTables[i];
    EXPECT_EQ(AddMissingColumns(program().DbConnection, AddedColumns()), 0);
}

TEST_P(ColumnRepair, RepairedTablesTakeTheNewColumns)
{
    makeOldTables();
    connect();
    ASSERT_EQ(AddMissingColumns(program().DbConnection, AddedColumns()), 15);
    db_->exec(
        "INSERT INTO t_check (orderno, indexno, period, reason_code, orderdate, oldnum, realdate, procflag, operateid) "
        "VALUES ('S1', 1, '20260301', '3001', '20260203', 4.5, '2026-02-03 10:11:12', '1', 'u1')");
    db_->exec(
        "INSERT INTO t_goods (code, symbol, std_value, tare, unit_code, scale_mode) VALUES ('G', '', 2, 0.5, "
        "'01', '1')");
    EXPECT_EQ(one("SELECT period || reason_code || orderdate || procflag || operateid FROM t_check"),
              "202603013001202602031u1");
    EXPECT_EQ(one("SELECT unit_code || scale_mode FROM t_goods"), "011");
}

TEST_P(ColumnRepair, MissingTableIsLeftAloneAndAnUnsafeNameIsRefused)
{
    db_->exec("DROP TABLE t_semigoods");
    connect();
    const AddedColumn absent[] = {{"t_semigoods", "tare", "numeric(8,3)", "numeric(8,3)"}};
    EXPECT_EQ(AddMissingColumns(program().DbConnection, absent), 0);
    EXPECT_EQ(one("SELECT count(*) FROM t_goods"), "0");
    const AddedColumn unsafe[] = {{"t_goods", "x; DROP TABLE t_goods", "integer", "integer"}};
    EXPECT_EQ(AddMissingColumns(program().DbConnection, unsafe), -1);
    EXPECT_EQ(one("SELECT count(*) FROM t_goods"), "0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, ColumnRepair, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace frame
