// The warm-up of a worker's new connection, on SQLite and PostgreSQL: it
// leaves the database as it found it, leaves the line reads of the
// configured warehouses planned for any value, and a failure says where it
// failed without spoiling the connection. And which line reads the
// warehouses' call orders make the line requests run.
#include "terminalserver/warm_up.h"
#include "commands/commands.h"
#include "terminalserver/readers.h"
#include "databases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

namespace terminalserver {
namespace {

using platform::testing::Dialect;
using testing_db::OnBothDatabases;
namespace odbc = dbbridge::odbc;

ServerData oneWarehouse(const char* callout, const char* cellflag)
{
    ServerData data;
    data.warehouses[1] = {"倉庫一", callout, "1", "1", cellflag, "1", "0", true};
    return data;
}

class WarmUp : public OnBothDatabases {
protected:
    void SetUp() override
    {
        OnBothDatabases::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db->exec(
            "INSERT INTO t_output (orderno, indexno, item_code, item_type, stock_no, cell_no, status, procflag, "
            "denotenum) VALUES ('B1', 1, 'A', 'T', '01', 'C1', '0', '1', 3), ('B1', 2, 'A', 'T', '01', 'C2', '1', "
            "'1', 4)");
        db->exec(
            "INSERT INTO t_input (orderno, indexno, item_code, item_type, stock_no, status, procflag, denotenum) "
            "VALUES ('I1', 1, 'A', 'T', '01', '0', '1', 5)");
        db->exec(
            "INSERT INTO t_output_detail (orderno, indexno, subindex, stock_no, cell_no, item_code, item_type, "
            "lotno, realnum) VALUES ('B1', 2, 1, '01', 'C2', 'A', 'T', 'L1', 2)");
        db->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES ('01', 'C1', "
            "'A', 'T', 'L1', 10)");
    }
    // Every row of every table the warm-up reads, in a fixed order.
    std::vector<std::vector<std::vector<std::string>>> everyRow() const
    {
        std::vector<std::vector<std::vector<std::string>>> all;
        for (const char* table : WarmUpTables()) {
            std::vector<std::vector<std::string>> rows = db->query(std::string("SELECT * FROM ") + table);
            std::sort(rows.begin(), rows.end());
            all.push_back(std::move(rows));
        }
        return all;
    }
    // The statement's single value, read on the warmed connection.
    std::string onConnection(const std::string& sql)
    {
        std::string value;
        connection->transaction([&](odbc::Connection& c) {
            odbc::Statement s(c.env(), c.dbc(), "test");
            if (!s.run(sql)) return odbc::WorkOutcome::failed(s);
            if (s.fetch()) value = s.utf8Value(1, 64).value_or("");
            return odbc::WorkOutcome{};
        });
        return value;
    }
};

TEST_P(WarmUp, LeavesEveryTableAsItWasAndNoTransactionOpen)
{
    const auto before = everyRow();
    std::string error;
    ASSERT_TRUE(WarmUpConnection(*connection, oneWarehouse("33", "1"), &error)) << error;
    EXPECT_EQ(everyRow(), before);
    // A writer on another connection is not held up by anything it kept.
    db->exec("UPDATE t_output SET status = '1' WHERE orderno = 'B1' AND indexno = 1");
    EXPECT_EQ(db->query("SELECT status FROM t_output WHERE orderno = 'B1' AND indexno = 1")[0][0], "1");
    if (GetParam() == Dialect::PostgreSQL) {
        EXPECT_EQ(db->query("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                            "AND state LIKE 'idle in transaction%'")[0][0],
                  "0");
    }
}

TEST_P(WarmUp, PlansTheConfiguredLineReadsForAnyValueAndNoOthers)
{
    if (GetParam() != Dialect::PostgreSQL) GTEST_SKIP() << "only the server keeps plans";
    // Goods-in by line, goods-out by location in free cells: one goods-in
    // read and the location rule's two.
    std::string error;
    ASSERT_TRUE(WarmUpConnection(*connection, oneWarehouse("13", "1"), &error)) << error;
    EXPECT_EQ(onConnection("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%FROM t_input l %'"),
              "1");
    EXPECT_EQ(onConnection("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%FROM t_output l %'"),
              "2");
    // Each planned once for all values, none for its values alone.
    EXPECT_EQ(onConnection("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '% l LEFT JOIN %' "
                           "AND (generic_plans = 0 OR custom_plans > 0)"),
              "0");
    // And so is every statement the connection keeps after it.
    EXPECT_EQ(onConnection("SHOW plan_cache_mode"), "force_generic_plan");
    // The tables were looked at without a statement kept for it.
    EXPECT_EQ(onConnection("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%LIMIT 0%'"), "0");
}

// A cold worker's first searches would each wait for their text's
// planning, several times the search itself: the warm-up prepares the
// search's few texts for each size of the terminals' lists, and a search
// then runs on one of them without planning anew.
TEST_P(WarmUp, PreparesTheItemSearchSoASearchPlansNothingNew)
{
    if (GetParam() != Dialect::PostgreSQL) GTEST_SKIP() << "only the server keeps plans";
    db->exec("INSERT INTO t_item (code, type, stock_no) VALUES ('2A', 'T', '01'), ('3B', 'T', '01'), "
             "('BX', 'T', '02')");
    ServerData data = oneWarehouse("11", "1");
    // Nine terminals in 01, one in three warehouses: two sizes of list.
    data.warehouseLists[4] = "01, 02,03";
    std::string error;
    ASSERT_TRUE(WarmUpConnection(*connection, data, &error)) << error;
    const std::string searches =
        "SELECT count(*), sum(generic_plans), sum(custom_plans) FROM pg_prepared_statements "
        "WHERE statement LIKE '%FROM t_item WHERE code >= $1 AND code < $2 UNION ALL %'";
    auto kept = [&] {
        std::vector<std::string> row;
        connection->transaction([&](odbc::Connection& c) {
            odbc::Statement s(c.env(), c.dbc(), "test");
            if (!s.run(searches)) return odbc::WorkOutcome::failed(s);
            if (s.fetch())
                for (int column = 1; column <= 3; ++column) row.push_back(s.utf8Value(column, 64).value_or(""));
            return odbc::WorkOutcome{};
        });
        return row;
    };
    EXPECT_EQ(kept(), (std::vector<std::string>{"24", "24", "0"}));
    // Patterns of one range, of nine and of 21, in both lists.
    std::vector<std::vector<std::string>> found;
    connection->transaction([&](odbc::Connection& db) {
        const RequestFrame request{std::string()};
        ReplyFrame reply(request.bytes(), 0);
        CommandContext c{.request = request, .reply = reply, .data = data, .slot = nullptr, .db = &db};
        for (const std::vector<std::string>& list : {TerminalWarehouses("01"), TerminalWarehouses("01,02,03")})
            for (const char* pattern : {"B", "77", "32"}) {
                std::vector<std::string> codes;
                ReadCodeList(c, KeypadQuery(pattern, list), codes);
                EXPECT_TRUE(c.outcome.ok) << pattern << ": " << c.outcome.message;
                found.push_back(codes);
            }
        return odbc::WorkOutcome{};
    });
    EXPECT_EQ(found, (std::vector<std::vector<std::string>>{{}, {}, {"3B"}, {"BX"}, {}, {"3B"}}));
    EXPECT_EQ(kept(), (std::vector<std::string>{"24", "30", "0"}));
    // A search's ranges, weighed for all values, would start helper
    // processes at every run.
    EXPECT_EQ(onConnection("SHOW max_parallel_workers_per_gather"), "0");
}

TEST_P(WarmUp, AFailedReadNamesItsTableAndLeavesTheConnectionUsable)
{
    const std::array<const char*, 3> tables{"t_input", "t_nosuch", "t_output"};
    std::string error;
    EXPECT_FALSE(WarmUpConnection(*connection, oneWarehouse("11", "1"), &error, tables));
    EXPECT_EQ(error.rfind("t_nosuch: ", 0), 0u) << error;
    // The failed transaction is over: the next one commits.
    const odbc::TransactionReport r = connection->transaction([](odbc::Connection& c) {
        odbc::Statement s(c.env(), c.dbc(), "test");
        if (!s.run("UPDATE t_input SET status = ? WHERE orderno = ?", {std::string("1"), std::string("I1")}))
            return odbc::WorkOutcome::failed(s);
        return odbc::WorkOutcome{};
    });
    EXPECT_EQ(r.result, odbc::TransactionResult::Committed) << r.last.message;
    EXPECT_EQ(db->query("SELECT status FROM t_input WHERE orderno = 'I1'")[0][0], "1");
}

TEST_P(WarmUp, RunsNoTextForATableNameThatIsNone)
{
    const std::array<const char*, 1> tables{"t_item; DELETE FROM t_output"};
    std::string error;
    EXPECT_FALSE(WarmUpConnection(*connection, oneWarehouse("11", "1"), &error, tables));
    EXPECT_NE(error.find("not a table name"), std::string::npos) << error;
    EXPECT_EQ(db->query("SELECT count(*) FROM t_output")[0][0], "2");
}

ON_BOTH_DATABASES(WarmUp);

// The line reads by the warehouses' settings: each as its side, order,
// whether only items without stock and whether of one item.
using Read = std::tuple<LineSide, LineOrder, bool, bool>;
constexpr LineSide kIn = LineSide::GoodsIn, kOut = LineSide::GoodsOut;

struct ReadsCase {
    const char* name;
    const char* callout;  // goods-in's character, then goods-out's
    const char* cellflag;
    std::vector<Read> reads;
};

const ReadsCase kReadsCases[] = {
    {"by_line_both_sides",
     "11",
     "1",
     {{kIn, LineOrder::LineCellItem, false, false}, {kOut, LineOrder::LineCellItem, false, false}}},
    {"by_item_in_by_location_out_free_cells",
     "23",
     "1",
     {{kIn, LineOrder::ItemLineCell, false, false},
      {kOut, LineOrder::Line, true, false},
      {kOut, LineOrder::Line, false, true}}},
    {"by_cell_in_by_location_out_fixed_cells",
     "33",
     "0",
     {{kIn, LineOrder::CellLineItem, false, false}, {kOut, LineOrder::CellLineItem, false, false}}},
    // Left to the terminal: the plain form's rule, the item form's lines
    // of the item; the slip form reads no line.
    {"handheld_call_order",
     "00",
     "1",
     {{kIn, LineOrder::CellLineItem, false, false},
      {kIn, LineOrder::LineCellItem, false, true},
      {kOut, LineOrder::Line, true, false},
      {kOut, LineOrder::Line, false, true},
      {kOut, LineOrder::LineCellItem, false, true}}},
};

void PrintTo(const ReadsCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineReadsOfWarehouses : public testing::TestWithParam<ReadsCase> {};

TEST_P(LineReadsOfWarehouses, AreEachLineRequestsReadOnce)
{
    const ReadsCase& c = GetParam();
    ServerData data = oneWarehouse(c.callout, c.cellflag);
    // A second warehouse alike adds no read.
    data.warehouses[2] = data.warehouses[1];
    std::vector<Read> reads;
    for (const LineChoice& r : LineRequestReads(data)) {
        EXPECT_EQ(r.statuses, (std::vector<std::string>{"0", "5"}));
        EXPECT_EQ(r.stockNos.size(), 1u);
        EXPECT_FALSE(r.bound);
        reads.emplace_back(r.side, r.order, r.withoutStock, r.itemCode.has_value());
    }
    std::vector<Read> expected = c.reads;
    std::sort(reads.begin(), reads.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reads, expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, LineReadsOfWarehouses, testing::ValuesIn(kReadsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineReadsOfNoWarehouse, AreNone)
{
    EXPECT_TRUE(LineRequestReads(ServerData{}).empty());
}

}  // namespace
}  // namespace terminalserver
