// Tables made before their newer columns or indexes: the start-up repair
// gives them exactly the columns a fresh table has (names, order, declared
// kinds) and the indexes it has, on both databases, and a repaired table
// takes the program's writes.
#include "frame_fixture.h"

#include "warehouse/frame/column_repair.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    "CREATE TABLE t_input_snapshot (taken varchar(19), stage varchar(1) DEFAULT '0')",
    "CREATE TABLE t_output_snapshot (taken varchar(19), stage varchar(1) DEFAULT '0')",
};
// The loops pair these names with the fresh column lists by position, so both passes of a test
// must walk this same array.
constexpr const char* kRepairedTables[] = {"t_check", "t_goods", "t_semigoods", "t_input_snapshot",
                                           "t_output_snapshot"};

// The old layout is made and inspected through db_, the test's own connection, while the repair
// runs on program().DbConnection. What a test reads back is therefore what another session sees
// after the repair.
class ColumnRepair : public FrameDbTest<Dialect> {
protected:
    // Each entry is a name and its declared kind. On PostgreSQL the length or precision is
    // appended without brackets, so a varchar(32) column code reads "code character varying32";
    // SQLite gives "code varchar(32)". Lists are comparable only within one database.
    std::vector<std::string> columns(const std::string& table) const { return declaredColumns(*db_, table); }
    // Expects the fixture's database to hold the current tables, since the DROP has no IF EXISTS.
    // The tables come back empty and without any index beyond their primary keys.
    void makeOldTables() const
    {
        for (const char* t : kRepairedTables) db_->exec(std::string("DROP TABLE ") + t);
        for (const char* sql : kOldTables) db_->exec(sql);
    }
};

TEST_P(ColumnRepair, OldTablesGetTheColumnsOfFreshOnesAndASecondRunAddsNothing)
{
    // Has to be read before makeOldTables, which drops the fresh tables that serve as the
    // standard.
    std::vector<std::vector<std::string>> fresh;
    for (const char* t : kRepairedTables) fresh.push_back(columns(t));
    makeOldTables();
    connect();
    // The result counts columns added over all five tables, so a new entry in AddedColumns()
    // changes this number here and in the next test.
    EXPECT_EQ(AddMissingColumns(program().DbConnection, AddedColumns()), 17);
    for (std::size_t i = 0; i < std::size(kRepairedTables); ++i)
        EXPECT_EQ(columns(kRepairedTables[i]), fresh[i]) << kRepairedTables[i];
    // Zero means that the repair found each listed column present, which lets it run at every
    // start.
    EXPECT_EQ(AddMissingColumns(program().DbConnection, AddedColumns()), 0);
}

TEST_P(ColumnRepair, RepairedTablesTakeTheNewColumns)
{
    makeOldTables();
    connect();
    ASSERT_EQ(AddMissingColumns(program().DbConnection, AddedColumns()), 17);
    // Names seven columns that the old t_check lacks, from period to operateid. The insert fails
    // if the repair left one out.
    db_->exec(
        "INSERT INTO t_check (orderno, indexno, period, reason_code, orderdate, oldnum, realdate, procflag, operateid) "
        "VALUES ('S1', 1, '20260301', '3001', '20260203', 4.5, '2026-02-03 10:11:12', '1', 'u1')");
    db_->exec(
        "INSERT INTO t_goods (code, symbol, std_value, tare, unit_code, scale_mode) VALUES ('G', '', 2, 0.5, "
        "'01', '1')");
    // In both databases || yields NULL as soon as one operand is NULL, so a single lost value
    // spoils the whole text. The pieces are 20260301, 3001, 20260203, 1 and u1.
    EXPECT_EQ(one("SELECT period || reason_code || orderdate || procflag || operateid FROM t_check"),
              "202603013001202602031u1");
    EXPECT_EQ(one("SELECT unit_code || scale_mode FROM t_goods"), "011");
    db_->exec("INSERT INTO t_input_snapshot (taken, stage, sent) VALUES ('2026-02-03 09:00:00', '0', '1D4S')");
    EXPECT_EQ(one("SELECT sent FROM t_input_snapshot"), "1D4S");
}

TEST_P(ColumnRepair, MissingTableIsLeftAloneAndAnUnsafeNameIsRefused)
{
    db_->exec("DROP TABLE t_semigoods");
    connect();
    // The same kind stands in both kind fields, so the entry serves whichever database the test
    // runs on.
    const AddedColumn absent[] = {{"t_semigoods", "tare", "numeric(8,3)", "numeric(8,3)"}};
    EXPECT_EQ(AddMissingColumns(program().DbConnection, absent), 0);
    EXPECT_EQ(one("SELECT count(*) FROM t_goods"), "0");
    // The table exists here, so the -1 comes from the column name and not from a missing table,
    // which gives 0.
    const AddedColumn unsafe[] = {{"t_goods", "x; DROP TABLE t_goods", "integer", "integer"}};
    EXPECT_EQ(AddMissingColumns(program().DbConnection, unsafe), -1);
    // Had the DROP inside the name been run, this count would find no table to read.
    EXPECT_EQ(one("SELECT count(*) FROM t_goods"), "0");
}

class IndexRepair : public FrameDbTest<Dialect> {
protected:
    // Each index of the database (the server's keys among them) with its
    // definition as the database states it, in name order.
    std::vector<std::string> indexes() const
    {
        std::vector<std::string> out;
        // SQLite keeps a NULL statement for the indexes it makes itself for keys, hence the
        // coalesce. The fixed order lets two lists be compared directly.
        const char* sql = db_->dialect() == Dialect::PostgreSQL
                              ? "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() "
                                "ORDER BY indexname"
                              : "SELECT name, coalesce(sql, '') FROM sqlite_master WHERE type = 'index' ORDER BY name";
        for (const auto& r : db_->query(sql)) out.push_back(r[0] + ": " + r[1]);
        return out;
    }
    // The names of the listed indexes that this database has.
    std::vector<std::string> listed() const
    {
        std::vector<std::string> out;
        // An entry with an empty statement for one database does not apply there, so the expected
        // number of indexes can differ between the two.
        for (const SchemaIndex& i : SchemaIndexes())
            if (!(db_->dialect() == Dialect::PostgreSQL ? i.serverStatement : i.fileStatement).empty())
                out.emplace_back(i.name);
        return out;
    }
    void dropListed() const
    {
        for (const std::string& name : listed()) db_->exec("DROP INDEX " + name);
    }
};

// The list holds every index the table definitions make, and only those:
// a fresh database has each, and without them it has no index the
// definitions name.
TEST_P(IndexRepair, ListsEveryIndexOfTheTableDefinitions)
{
    // With an empty list the loops would check nothing and the size comparison would hold as 0 ==
    // 0.
    ASSERT_FALSE(listed().empty());
    std::vector<std::string> before = indexes(), after;
    // The ": " after the name makes the match exact: t_goods_x does not pass for t_goods.
    for (const std::string& name : listed())
        EXPECT_NE(std::find_if(before.begin(), before.end(),
                               [&](const std::string& i) { return i.starts_with(name + ": "); }),
                  before.end())
            << name;
    dropListed();
    after = indexes();
    EXPECT_EQ(before.size() - after.size(), listed().size());
    for (const std::string& i : after) EXPECT_TRUE(i.find("CREATE INDEX IF NOT EXISTS") == std::string::npos) << i;
}

TEST_P(IndexRepair, OldDatabaseGetsTheIndexesOfAFreshOneAndASecondRunMakesNothing)
{
    const std::vector<std::string> fresh = indexes();
    connect();
    EXPECT_EQ(AddMissingIndexes(program().DbConnection, SchemaIndexes()), 0);
    dropListed();
    // Shows that the drop took effect, so the equality after the repair is earned by the repair.
    ASSERT_NE(indexes(), fresh);
    EXPECT_EQ(AddMissingIndexes(program().DbConnection, SchemaIndexes()), static_cast<std::int32_t>(listed().size()));
    // Compares definitions as well as names, so an index rebuilt over other columns would fail
    // here.
    EXPECT_EQ(indexes(), fresh);
    EXPECT_EQ(AddMissingIndexes(program().DbConnection, SchemaIndexes()), 0);
    EXPECT_EQ(indexes(), fresh);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(IndexRepair, MissingTableIsLeftAloneAndAForeignStatementIsRefused)
{
    db_->exec("DROP TABLE t_output_tmp");
    connect();
    const std::string_view statement = "CREATE INDEX IF NOT EXISTS t_output_tmp_line ON t_output_tmp (orderno)";
    const SchemaIndex absent[] = {{"t_output_tmp_line", "t_output_tmp", statement, statement}};
    EXPECT_EQ(AddMissingIndexes(program().DbConnection, absent), 0);
    EXPECT_EQ(one("SELECT count(*) FROM t_goods"), "0");
    // Another index's statement, or more than one statement, under a name.
    const std::string_view other = "CREATE INDEX IF NOT EXISTS t_goods_other ON t_goods (code)";
    const std::string_view more = "CREATE INDEX IF NOT EXISTS t_goods_x ON t_goods (code); DROP TABLE t_goods";
    // The statement is valid by itself but makes t_goods_other, not the t_goods_x it is listed
    // under.
    const SchemaIndex foreign[] = {{"t_goods_x", "t_goods", other, other}};
    // The first statement matches the listed name, so only a check of the whole text can refuse
    // this entry.
    const SchemaIndex unsafe[] = {{"t_goods_x", "t_goods", more, more}};
    const std::vector<std::string> before = indexes();
    EXPECT_EQ(AddMissingIndexes(program().DbConnection, foreign), -1);
    EXPECT_EQ(AddMissingIndexes(program().DbConnection, unsafe), -1);
    // Neither t_goods_x nor t_goods_other may appear; the acceptable first half of the double
    // statement is not run either.
    EXPECT_EQ(indexes(), before);
    EXPECT_EQ(one("SELECT count(*) FROM t_goods"), "0");
}

// An index over a column the table lacks fails, is reported, and the
// others are still made.
TEST_P(IndexRepair, AFailedIndexLeavesTheOthersMade)
{
    // Leaves the run one real index to make, so its presence afterwards can only come from the
    // repair.
    db_->exec("DROP INDEX t_output_line");
    connect();
    const std::string_view broken = "CREATE INDEX IF NOT EXISTS t_goods_x ON t_goods (no_such_column)";
    const SchemaIndex* line = nullptr;
    for (const SchemaIndex& i : SchemaIndexes())
        if (i.name == "t_output_line") line = &i;
    ASSERT_NE(line, nullptr);
    // The broken entry stands first on purpose: the good one is made only if the run goes on after
    // a failure. On PostgreSQL that also requires that the failed statement leaves no aborted
    // transaction behind, as the next statement would be rejected in it.
    const SchemaIndex both[] = {{"t_goods_x", "t_goods", broken, broken}, *line};
    // One failure makes the whole result -1, even though an index was made; the count is not
    // reported then.
    EXPECT_EQ(AddMissingIndexes(program().DbConnection, both), -1);
    EXPECT_EQ(
        one(db_->dialect() == Dialect::PostgreSQL ? "SELECT count(*) FROM pg_indexes WHERE indexname = 't_output_line'"
                                                  : "SELECT count(*) FROM sqlite_master WHERE name = 't_output_line'"),
        "1");
}

INSTANTIATE_TEST_SUITE_P(Dialects, IndexRepair, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// SetUp can skip the PostgreSQL half, so a passing run may have covered SQLite alone.
INSTANTIATE_TEST_SUITE_P(Dialects, ColumnRepair, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace frame
