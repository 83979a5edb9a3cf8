// A terminal's road through a slip over loopback TCP, as on the floor: it
// scans the slip, takes line after line until none is left, and the lines
// come in the order that an independent query of the slip gives; a request
// it repeats (its reply lost) is answered with the same line, not the next.
#include "databases.h"
#include "harness.h"
#include "platform/oracle.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include <gtest/gtest.h>

namespace terminalserver {
namespace {

using harness::Harness;
using harness::SharedClock;
using platform::testing::Dialect;
namespace odbc = dbbridge::odbc;

// The server with its workers on the test database.
struct ServerOn {
    static PoolOptions pool(const std::string& dsn, int workers)
    {
        PoolOptions p;
        p.size = workers;
        p.open = [dsn](std::string* e) { return odbc::Connection::open({dsn, "", "", {}}, e); };
        return p;
    }
    ServerOn(const std::string& dsn, ServerData data, int workers)
        : server(clock, 300, pool(dsn, workers), ServerOptions{}.sendQueueBytes, std::move(data))
    {
    }
    SharedClock clock;
    Harness server;
};

struct RoadCase {
    const char* name;
    const char* table;
    const char* callout;
    const char* cellflag;
    const char *slipCode, *nextCode;
    const char* noLine;
    // The order of the lines, as plain SQL over the slip.
    const char* oracleOrder;
};

const RoadCase kRoads[] = {
    {"GoodsInByLineNumber", "t_input", "11", "0", "0031", "0001", "1049", "status DESC, indexno"},
    {"GoodsInByItemCode", "t_input", "21", "0", "0031", "0001", "1049", "status DESC, item_code, indexno"},
    {"GoodsInByCell", "t_input", "31", "0", "0031", "0001", "1049", "status DESC, cell_no, indexno"},
    {"GoodsOutByLineNumber", "t_output", "11", "0", "0032", "0002", "1048", "status DESC, indexno"},
    {"GoodsOutByItemCode", "t_output", "12", "0", "0032", "0002", "1048", "status DESC, item_code, indexno"},
    {"GoodsOutFixedCells", "t_output", "13", "0", "0032", "0002", "1048", "status DESC, cell_no, indexno"},
};

void PrintTo(const RoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineRoads : public testing_db::OnBothDatabasesOf<std::tuple<Dialect, RoadCase>> {};

TEST_P(LineRoads, TakeEveryLineOnceInTheSlipsOrder)
{
    const RoadCase& c = std::get<1>(GetParam());
    db->exec("INSERT INTO t_item (code, type, name) VALUES ('A', 'T', 'a'), ('B', 'T', 'b'), ('C', 'T', 'c')");
    // Six lines, one already inspected, one of another slip, one finished.
    db->exec(std::string("INSERT INTO ") + c.table +
             " (orderno, indexno, item_code, item_type, stock_no, cell_no, status, procflag, denotenum) VALUES "
             "('R1', 1, 'C', 'T', '01', 'X2', '0', '1', 1), ('R1', 2, 'A', 'T', '01', 'X5', '0', '1', 1), "
             "('R1', 3, 'B', 'T', '01', 'X1', '0', '1', 1), ('R1', 4, 'A', 'T', '01', 'X4', '5', '1', 1), "
             "('R1', 5, 'C', 'T', '01', 'X3', '0', '1', 1), ('R1', 6, 'B', 'T', '01', 'X0', '3', '1', 1), "
             "('R2', 1, 'A', 'T', '01', 'X0', '0', '1', 1)");
    std::vector<long> expected;
    for (const auto& row : db->query(std::string("SELECT indexno FROM ") + c.table +
                                     " WHERE orderno = 'R1' AND status IN ('0', '5') ORDER BY " + c.oracleOrder))
        expected.push_back(std::stol(row[0]));
    ASSERT_EQ(expected.size(), 5u);

    ServerData data = harness::harnessData();
    data.warehouses[1].callout = c.callout;
    data.warehouses[1].cellflag = c.cellflag;
    ServerOn on(db->dsn(), std::move(data), 2);
    ASSERT_TRUE(on.server.started());
    sim::Terminal t(on.server.port(), "127.0.0.3");

    std::vector<long> taken;
    auto take = [&](const std::string& frame) -> std::optional<sim::LineShown> {
        if (!t.send(frame)) return std::nullopt;
        std::optional<sim::Reply> r = t.reply();
        if (!r) return std::nullopt;
        EXPECT_EQ(sim::check(*r), "") << r->bytes;
        return sim::readLine(*r);
    };
    const std::string slip = sim::lineRequest(3, c.slipCode, {"R1", "", "00", false}, 'a');
    std::optional<sim::LineShown> line = take(slip);
    ASSERT_TRUE(line);
    taken.push_back(line->index);
    EXPECT_EQ(line->total, 6);
    EXPECT_EQ(line->finished, 1);
    // The same bytes again: the reply was lost, the terminal asks again and
    // must get the same line.
    std::optional<sim::LineShown> again = take(slip);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->index, line->index);
    for (char own = 'b'; own < 'k'; ++own) {
        ASSERT_TRUE(t.send(sim::lineRequest(3, c.nextCode, {"", "", "00", false}, own)));
        std::optional<sim::Reply> r = t.reply();
        ASSERT_TRUE(r);
        if (r->code() == c.noLine) break;
        std::optional<sim::LineShown> next = sim::readLine(*r);
        ASSERT_TRUE(next) << r->bytes;
        taken.push_back(next->index);
    }
    EXPECT_EQ(taken, expected);
    const auto other = db->query(std::string("SELECT status FROM ") + c.table + " WHERE orderno = 'R2'");
    EXPECT_EQ(other[0][0], "0") << "a line of another slip was taken";
}

ON_BOTH_DATABASES_WITH(LineRoads, kRoads);

// The item road: in a warehouse where the terminal calls its items, the
// scanned slip answers without a line and each scanned item gets its own
// lines, the inspected one first.
class LineRoadsByItem : public testing_db::OnBothDatabases {};

TEST_P(LineRoadsByItem, TheSlipNamesNoLineAndEachItemGetsItsLines)
{
    db->exec("INSERT INTO t_item (code, type, name) VALUES ('A', 'T', 'a'), ('C', 'T', 'c')");
    db->exec(
        "INSERT INTO t_output (orderno, indexno, item_code, item_type, stock_no, cell_no, status, procflag, "
        "denotenum) VALUES ('R1', 1, 'C', 'T', '01', 'X2', '0', '1', 1), "
        "('R1', 2, 'A', 'T', '01', 'X5', '0', '1', 1), ('R1', 3, 'A', 'T', '01', 'X1', '5', '1', 1), "
        "('R1', 4, 'C', 'T', '01', 'X3', '0', '1', 1)");
    ServerData data = harness::harnessData();
    data.warehouses[1].callout = "09";
    ServerOn on(db->dsn(), std::move(data), 1);
    ASSERT_TRUE(on.server.started());
    sim::Terminal t(on.server.port(), "127.0.0.4");
    char own = 'a';
    auto ask = [&](const char* code, const char* item) {
        EXPECT_TRUE(t.send(sim::lineRequest(4, code, {"R1", item, "00", false}, own++)));
        std::optional<sim::Reply> r = t.reply();
        return r ? *r : sim::Reply{};
    };
    sim::Reply slip = ask("0032", "");
    ASSERT_EQ(sim::check(slip), "") << slip.bytes;
    std::optional<sim::LineShown> none = sim::readLine(slip);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->warehouse, "01");
    EXPECT_EQ(none->index, -1);
    EXPECT_EQ(none->total, 4);
    struct Step {
        const char* item;
        long index;  // 0: nothing left of the item
    };
    for (Step s : {Step{"A", 3}, Step{"A", 2}, Step{"A", 0}, Step{"C", 1}, Step{"C", 4}, Step{"C", 0}}) {
        sim::Reply r = ask("0004", s.item);
        ASSERT_EQ(sim::check(r), "") << r.bytes;
        if (s.index == 0) {
            EXPECT_EQ(r.code(), "1048") << s.item;
            continue;
        }
        std::optional<sim::LineShown> line = sim::readLine(r);
        ASSERT_TRUE(line) << r.bytes;
        EXPECT_EQ(line->index, s.index) << s.item;
        EXPECT_EQ(line->itemCode, s.item);
    }
}

ON_BOTH_DATABASES(LineRoadsByItem);

// A stocktaking order counted over loopback, as on the floor: the terminal
// scans the order, counts the line it is handed, asks for the next until
// none is left; each stock row then holds its count and each line the
// count and the quantity its row held, as an independent query of the
// order and the seeded rows gives.
class CheckRoad : public testing_db::OnBothDatabases {};

TEST_P(CheckRoad, CountEveryLineOfTheOrderOnce)
{
    db->exec("INSERT INTO t_item (code, type, name) VALUES ('A', 'T', 'a'), ('B', 'T', 'b')");
    db->exec(
        "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, lotno, status, procflag) "
        "VALUES ('CK1', 1, 'A', 'T', '01', 'X3', 'L1', '0', '1'), ('CK1', 2, 'B', 'T', '01', 'X1', 'L2', '0', '1'), "
        "('CK1', 3, 'A', 'T', '01', 'X2', 'L3', '0', '1'), ('CK1', 4, 'B', 'T', '01', 'X4', 'L4', '3', '1')");
    db->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, outnum) VALUES "
        "('01', 'X3', 'A', 'T', 'L1', 4, 1, 1), ('01', 'X1', 'B', 'T', 'L2', 9, 0, 2), "
        "('01', 'X2', 'A', 'T', 'L3', 1.5, 0, 0)");
    db->exec("CREATE TABLE seed_detail AS SELECT * FROM t_detail");
    ServerOn on(db->dsn(), harness::harnessData(), 2);
    ASSERT_TRUE(on.server.started());
    sim::Terminal t(on.server.port(), "127.0.0.5");
    std::vector<long> counted;
    char own = 'a';
    std::string ask = sim::request(5, "0035", sim::checkLineFields("CK1"), own++);
    for (;;) {
        ASSERT_TRUE(t.send(ask));
        std::optional<sim::Reply> r = t.reply();
        ASSERT_TRUE(r);
        ASSERT_EQ(sim::check(*r), "") << r->bytes;
        if (r->code() == "1047") break;
        const std::optional<sim::CheckLineShown> line = sim::readCheckLine(*r);
        ASSERT_TRUE(line) << r->bytes;
        ASSERT_LT(counted.size(), 3u) << "a line came twice";
        sim::CountFields f;
        f.stockNo = line->warehouse;
        f.cellNo = line->cell;
        f.itemCode = line->itemCode;
        f.itemType = "T";
        f.lotNo = line->lotNo;
        f.indexNo = line->index;
        f.orderNo = line->orderNo;
        f.quantity = line->index * 125;  // 1.25 per line number
        ASSERT_TRUE(t.send(sim::request(5, "0015", sim::countFields(f), own++)));
        std::optional<sim::Reply> result = t.reply();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->bytes, std::string("\x02") + "05" + std::string(1, char(own - 1)) + "00301055" + "05000" +
                                     "01" + std::string(19, ' ') + "\x03");
        counted.push_back(line->index);
        ask = sim::request(5, "0005", "", own++);
    }
    EXPECT_EQ(counted, (std::vector<long>{1, 2, 3}));
    auto query = [&](const std::string& sql) { return platform::testing::oracleQuery(root, *db, sql); };
    // Each counted line: its count (1.25 per line number), the quantity
    // its seeded row held; each row: the count, its moves reset.
    EXPECT_EQ(query("SELECT c.indexno, c.status, CAST(round(c.realnum * 100) AS INTEGER), "
                    "CAST(round(c.oldnum * 100) AS INTEGER) FROM t_check c ORDER BY 1"),
              query("SELECT c.indexno, CASE WHEN c.indexno < 4 THEN '3' ELSE c.status END, "
                    "CASE WHEN c.indexno < 4 THEN c.indexno * 125 END, CASE WHEN c.indexno < 4 THEN "
                    "CAST(round(s.realnum * 100) AS INTEGER) END FROM t_check c LEFT JOIN seed_detail s ON "
                    "s.cellno = c.cell_no AND s.lotno = c.lotno ORDER BY 1"));
    EXPECT_EQ(query("SELECT cellno, CAST(round(realnum * 100) AS INTEGER), CAST(round(oldnum * 100) AS INTEGER), "
                    "CAST(round(innum * 100) AS INTEGER), CAST(round(outnum * 100) AS INTEGER) FROM t_detail "
                    "ORDER BY 1"),
              query("SELECT s.cellno, c.indexno * 125, c.indexno * 125, 0, 0 FROM seed_detail s JOIN t_check c ON "
                    "c.cell_no = s.cellno AND c.lotno = s.lotno ORDER BY 1"));
}

ON_BOTH_DATABASES(CheckRoad);

}  // namespace
}  // namespace terminalserver
