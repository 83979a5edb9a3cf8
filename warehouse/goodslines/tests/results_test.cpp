// Results saved and confirmed by the record on both sides and both
// databases, without any screen: lines without lots and lines written from
// their lots, a line the check refuses or a terminal took, and a database
// that refuses any one write of the command. Whatever stops a command
// leaves every table as it was.
#include "side_fixture.h"

#include "platform/test_cases.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace goodslines {
namespace {

using records::testing::Dialect;
using testing::kSides;
using testing::Side;
using testing::sideCaseName;
using testing::SideTest;
using Ended = ResultsOutcome::Ended;

// Every row of every table, each table's rows in one order.
using Tables = std::map<std::string, std::vector<std::string>>;

class Results : public SideTest<std::tuple<Dialect, Side>> {
protected:
    void SetUp() override
    {
        SideTest::SetUp();
        if (IsSkipped()) return;
        // Stock of every lot the tests name, enough for any issue.
        for (const char* lot : {"L1", "L2", "L3", "L4"})
            db_->exec(std::string("INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, "
                                  "period, realnum) VALUES ('01', '010101', '1', 'P1', 'A', '") +
                      lot + "', '20261231', 100)");
        // Planned lines 1 to 3, open.
        for (std::int16_t n = 1; n <= 3; ++n) {
            line_->IIndex = n;
            line_->LotNo = n == 3 ? "" : "L" + std::to_string(n);
            ASSERT_EQ(line_->AddNew(false), 1);
        }
    }
    bool goodsIn() const { return side().side == &kGoodsInSide; }
    // What a booking of quantity does to the stock on this side.
    double booked(double quantity) const { return goodsIn() ? quantity : -quantity; }
    EnteredLine plainLine(std::int16_t n, const std::string& lot, double real) const
    {
        return {.no = std::to_string(n),
                .line = n,
                .itemCode = "P1",
                .itemType = "A",
                .partner = goodsIn() ? "S1" : "D1",
                .reasonCode = "101",
                .orderDate = "2026/02/01",
                .lotNo = lot,
                .stockNo = "01",
                .cellNo = "010101",
                .mixNo = "1",
                .period = "20261231",
                .procFlag = "1",
                .denote = 5,
                .real = real,
                .status = "0"};
    }
    static EnteredLot lot(const std::string& number, double real, const std::string& cell = "010101")
    {
        return {.lotNo = number,
                .ticked = true,
                .denote = real,
                .real = real,
                .period = "20261231",
                .status = "0",
                .stockNo = "01",
                .cellNo = cell,
                .mixNo = "1",
                .procFlag = "1"};
    }
    // Lines 1 and 2 without lots, line 3 from lots L3 and L4.
    EnteredResults order() const
    {
        EnteredLine byLots = plainLine(3, "", 3);
        byLots.lotRows = true;
        byLots.lots = {lot("L3", 2), lot("L4", 1)};
        return {.orderNo = side().order,
                .realDate = "2026-02-03 00:00:00",
                .lines = {plainLine(1, "L1", 5), plainLine(2, "L2", 3), byLots}};
    }
    double stockOf(const std::string& lot) const
    {
        return qty("SELECT sum(realnum) FROM t_detail WHERE lotno = '" + lot + "'");
    }
    std::vector<std::string> statuses() const
    {
        std::vector<std::string> s;
        for (const auto& r : db_->query("SELECT status FROM " + lines() + " ORDER BY indexno, lotno"))
            s.push_back(r[0]);
        return s;
    }
    std::vector<std::string> tableNames() const
    {
        const bool pg = db_->dialect() == Dialect::PostgreSQL;
        std::vector<std::string> names;
        for (const auto& r :
             db_->query(pg ? "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY 1"
                           : "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY 1"))
            if (r[0] != "test_writes") names.push_back(r[0]);
        return names;
    }
    Tables tables() const
    {
        Tables all;
        for (const std::string& t : tableNames()) {
            std::vector<std::string>& rows = all[t];
            for (const auto& r : db_->query("SELECT * FROM " + t)) {
                std::string joined;
                for (const auto& f : r) joined += f + "\t";
                rows.push_back(joined);
            }
            std::sort(rows.begin(), rows.end());
        }
        return all;
    }
    // Every row write of every table counted within its transaction; the
    // write numbered test_writes.refused_at is refused (0: none is).
    void countWrites() const
    {
        const bool pg = db_->dialect() == Dialect::PostgreSQL;
        const std::vector<std::string> names = tableNames();
        db_->exec("CREATE TABLE test_writes (n INTEGER, refused_at INTEGER)");
        db_->exec("INSERT INTO test_writes VALUES (0, 0)");
        if (pg)
            db_->exec(
                "CREATE FUNCTION count_write() RETURNS trigger AS $$ DECLARE c integer; BEGIN UPDATE test_writes SET "
                "n = n + 1 RETURNING n INTO c; IF c = (SELECT refused_at FROM test_writes) THEN RAISE EXCEPTION "
                "'refused'; END IF; RETURN coalesce(NEW, OLD); END $$ LANGUAGE plpgsql");
        for (const std::string& t : names) {
            if (pg) {
                db_->exec("CREATE TRIGGER count_" + t + " BEFORE INSERT OR UPDATE OR DELETE ON " + t +
                          " FOR EACH ROW EXECUTE FUNCTION count_write()");
                continue;
            }
            for (const char* event : {"INSERT", "UPDATE", "DELETE"})
                db_->exec("CREATE TRIGGER count_" + t + "_" + event + " BEFORE " + event + " ON " + t +
                          " FOR EACH ROW BEGIN UPDATE test_writes SET n = n + 1; SELECT RAISE(ABORT, 'refused') "
                          "WHERE (SELECT n FROM test_writes) = (SELECT refused_at FROM test_writes); END");
        }
    }
    void refuseWrite(int n) const { db_->exec("UPDATE test_writes SET n = 0, refused_at = " + std::to_string(n)); }
};

TEST_P(Results, ASaveAndAConfirmationWriteEveryLine)
{
    const EnteredResults results = order();
    const ResultsOutcome saved = line_->SaveResults(results);
    ASSERT_EQ(saved.ended, Ended::Written) << saved.lineName;
    EXPECT_EQ(statuses(), (std::vector<std::string>{"2", "2", "2", "2"}));
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM " + lines() + " WHERE indexno = 1"), 5);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM " + lines() + " WHERE indexno = 3 AND lotno = 'L4'"), 1);
    EXPECT_DOUBLE_EQ(stockOf("L1"), 100) << "a save books nothing";

    const ResultsOutcome confirmed = line_->ConfirmResults(results);
    ASSERT_EQ(confirmed.ended, Ended::Written) << confirmed.lineName << confirmed.refusal;
    EXPECT_EQ(statuses(), (std::vector<std::string>{"3", "3", "3", "3"}));
    EXPECT_DOUBLE_EQ(stockOf("L1"), 100 + booked(5));
    EXPECT_DOUBLE_EQ(stockOf("L2"), 100 + booked(3));
    EXPECT_DOUBLE_EQ(stockOf("L3"), 100 + booked(2));
    EXPECT_DOUBLE_EQ(stockOf("L4"), 100 + booked(1));
    EXPECT_DOUBLE_EQ(qty("SELECT sum(realnum) FROM " + lots()), 11);
}

// A lot the check refuses stops the confirmation before anything is
// written, and the outcome names its line and why.
TEST_P(Results, ARefusedLineWritesNothing)
{
    EnteredResults results = order();
    ASSERT_EQ(line_->SaveResults(results).ended, Ended::Written);
    results.lines[1].lotRows = true;
    results.lines[1].lots = {lot("L2", 3), lot("L9", 1, "")};
    const Tables before = tables();
    const ResultsOutcome outcome = line_->ConfirmResults(results);
    EXPECT_EQ(outcome.ended, Ended::Refused);
    EXPECT_EQ(outcome.line, 1u);
    EXPECT_EQ(outcome.lineName, "No.2 P1");
    EXPECT_NE(outcome.refusal.find("[L9]"), std::string::npos) << outcome.refusal;
    EXPECT_EQ(tables(), before);
}

// A line a terminal sent on since it was read is left to the terminal:
// nothing of the save stands, and the outcome names the line and its lot.
TEST_P(Results, ALineTakenMeanwhileUndoesTheLinesBefore)
{
    db_->exec("UPDATE " + lines() + " SET status = '1' WHERE indexno = 2");
    const Tables before = tables();
    const ResultsOutcome outcome = line_->SaveResults(order());
    EXPECT_EQ(outcome.ended, Ended::Taken);
    EXPECT_EQ(outcome.line, 1u);
    EXPECT_EQ(outcome.lineName.substr(0, 8), "No.2 P1 ");
    EXPECT_NE(outcome.lineName.find("[L2]"), std::string::npos) << outcome.lineName;
    EXPECT_EQ(tables(), before);
}

INSTANTIATE_TEST_SUITE_P(Sides, Results,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kSides)),
                         sideCaseName);

// The database refuses the first write of a command, then the second, and
// so on until the command has no write left to refuse: each refusal fails
// the command and leaves every table as it was. The save, then the
// confirmation of the lines it saved.
using RefusedWrites = Results;

TEST_P(RefusedWrites, AnyRefusedWriteLeavesEveryTableAsItWas)
{
    const EnteredResults results = order();
    countWrites();
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmation" : "save");
        const Tables before = tables();
        int refused = 0;
        for (int n = 1; n < 200; ++n) {
            refuseWrite(n);
            const ResultsOutcome outcome = confirm ? line_->ConfirmResults(results) : line_->SaveResults(results);
            if (outcome.ended == Ended::Written) break;
            ++refused;
            EXPECT_EQ(outcome.ended, Ended::Failed) << "write " << n;
            EXPECT_FALSE(outcome.lineName.empty());
            EXPECT_EQ(tables(), before) << "write " << n << " refused";
            EXPECT_EQ(one("SELECT n FROM test_writes"), "0") << "the count of writes went back with them";
        }
        EXPECT_GT(refused, 5) << "the command writes more rows than that";
        EXPECT_NE(tables(), before);
        refuseWrite(0);
    }
    EXPECT_EQ(statuses(), (std::vector<std::string>{"3", "3", "3", "3"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, RefusedWrites,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kSides)),
                         sideCaseName);

}  // namespace
}  // namespace goodslines
