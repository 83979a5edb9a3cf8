// The goods-in and goods-out line requests on SQLite and PostgreSQL: which
// line each picking order hands out, what it marks and clears, what the
// terminal is told, and that a failure or a second terminal changes
// nothing it should not.
#include "databases.h"
#include "sim/terminal_sim.h"

#include "terminalserver/dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>

namespace terminalserver {
namespace {

using platform::testing::Dialect;
namespace odbc = dbbridge::odbc;

// Three lines of slip SLIP1 in warehouse 01, each order putting another
// first: by line number 1 (item B), by item 3 (A), by cell 2 (C1).
constexpr const char* kLines[] = {
    "('SLIP1', 1, 'B', 'T', '01', 'C3', '0', '1', 10)",
    "('SLIP1', 2, 'C', 'T', '01', 'C1', '0', '1', 20)",
    "('SLIP1', 3, 'A', 'T', '01', 'C2', '0', '1', 30)",
};
constexpr const char* kLineColumns =
    " (orderno, indexno, item_code, item_type, stock_no, cell_no, status, procflag, denotenum) VALUES ";

// Stock in which each fifoflag puts another item first. Earliest day per
// item: A 01-01 at K4, B 02-15 at K8, C 01-10 at K5, so the oldest rows
// start with K4 (A); latest: A 03-01 at K6, B 02-20 at K9, C 04-01 at K3,
// so K3 (C); by cell alone K1 (B). B lies in another warehouse: the pick
// looks at every warehouse.
constexpr const char* kStock[] = {
    "('01', 'K4', 'A', 'T', 'LA1', 5, '2026-01-01 08:00:00')",
    "('01', 'K6', 'A', 'T', 'LA2', 5, '2026-03-01 08:00:00')",
    "('02', 'K1', 'B', 'T', 'LB1', 5, '2026-02-17 08:00:00')",
    "('02', 'K8', 'B', 'T', 'LB2', 5, '2026-02-15 08:00:00')",
    "('02', 'K9', 'B', 'T', 'LB3', 5, '2026-02-20 08:00:00')",
    "('01', 'K5', 'C', 'T', 'LC1', 5, '2026-01-10 08:00:00')",
    "('01', 'K3', 'C', 'T', 'LC2', 5, '2026-04-01 08:00:00')",
};

// A warehouse entry as start-up loads it.
WarehouseEntry warehouse(const char* callout, const char* cellflag, const char* fifoflag)
{
    WarehouseEntry w;
    w.name = "倉庫";
    w.callout = callout;
    w.cellflag = cellflag;
    w.fifoflag = fifoflag;
    w.mixflag = "1";
    w.present = true;
    return w;
}

struct Asked {
    CommandRun run;
    sim::Reply reply;
    std::optional<sim::LineShown> line;
    bool logged(std::string_view text) const
    {
        for (const TraceLine& l : run.trace)
            if (l.tag == "ER" && l.text == text) return true;
        return false;
    }
};

// The items A to D, warehouses 01 and 02 by line number with fixed cells,
// and terminal 3 on slip SLIP1 of both kinds.
template <class Param>
class LineFixture : public testing_db::OnBothDatabasesOf<Param> {
protected:
    void SetUp() override
    {
        testing_db::OnBothDatabasesOf<Param>::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        this->db->exec(
            "INSERT INTO t_item (code, type, name) VALUES ('A', 'T', '部品A'), ('B', 'T', '部品B'), "
            "('C', 'T', '部品C'), ('D', 'T', '部品D')");
        data.warehouses[1] = warehouse("11", "0", "0");
        data.warehouses[2] = warehouse("11", "0", "0");
        terminals.slot(3)->inOrder = terminals.slot(3)->outOrder = "SLIP1";
    }
    // The three lines of kLines and the rows given.
    void addSlip(const char* table, std::initializer_list<const char*> more = {}, bool three = true)
    {
        std::string sql = std::string("INSERT INTO ") + table + kLineColumns;
        bool first = true;
        auto add = [&](const char* row) {
            sql += std::string(first ? "" : ", ") + row;
            first = false;
        };
        if (three)
            for (const char* r : kLines) add(r);
        for (const char* r : more) add(r);
        this->db->exec(sql);
    }
    void addStock()
    {
        std::string sql =
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) VALUES ";
        for (std::size_t i = 0; i < std::size(kStock); ++i) sql += std::string(i ? ", " : "") + kStock[i];
        this->db->exec(sql);
    }
    Asked ask(const std::string& frame, int terminal = 3)
    {
        RequestFrame request(frame);
        Asked a{RunCommand(request, data, terminals.slot(terminal), clock, this->connection.get()), {}, {}};
        a.reply.bytes = a.run.reply;
        a.line = sim::readLine(a.reply);
        return a;
    }
    // The status of each line of the table, by line number.
    std::map<long, std::string> statuses(const char* table)
    {
        std::map<long, std::string> s;
        for (const auto& row : this->db->query(std::string("SELECT indexno, status FROM ") + table))
            s[std::stol(row[0])] = row[1];
        return s;
    }
    // The line numbers whose recorded lots are there.
    std::set<long> linesWithLots(const char* lotTable)
    {
        std::set<long> s;
        for (const auto& row : this->db->query(std::string("SELECT indexno FROM ") + lotTable))
            s.insert(std::stol(row[0]));
        return s;
    }

    ServerData data;
    TerminalTable terminals;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 0)};
};

bool isGoodsIn(std::string_view code)
{
    return code == "0001" || code == "0031" || code == "0003";
}

// Which line each picking order hands out.
struct PickCase {
    const char* name;
    const char* code;
    const char* callout;   // of warehouse 01: goods-in, goods-out
    const char* cellflag;  // '0' fixed cells
    const char* fifoflag;
    bool itemWithoutStock;  // a fourth line, of item D, which has no stock
    const char* item;       // the item forms' scanned item
    long index;             // 0: the call-order answer, no line
};

const PickCase kPickCases[] = {
    {"InByLineNumber", "0001", "11", "0", "0", false, "", 1},
    {"InByItemCode", "0001", "21", "0", "0", false, "", 3},
    {"InByCell", "0001", "31", "0", "0", false, "", 2},
    {"InHandheldOrderGoesByCell", "0001", "91", "0", "0", false, "", 2},
    {"InSlipByItemCode", "0031", "21", "0", "0", false, "", 3},
    {"InSlipInHandheldOrderAnswersWithoutALine", "0031", "91", "0", "0", false, "", 0},
    {"InItemInHandheldOrderTakesThatItem", "0003", "91", "0", "0", false, "C", 2},
    {"InItemByLineNumberIsNotRestricted", "0003", "11", "0", "0", false, "C", 1},
    {"OutByLineNumber", "0002", "11", "0", "0", false, "", 1},
    {"OutByItemCode", "0002", "12", "0", "0", false, "", 3},
    {"OutFixedCellsByCell", "0002", "13", "0", "0", false, "", 2},
    {"OutFreeCellsItemWithoutStockFirst", "0002", "13", "1", "0", true, "", 4},
    {"OutFreeCellsOldestStockFirst", "0002", "13", "1", "0", false, "", 3},
    {"OutFreeCellsNewestStockFirst", "0002", "13", "1", "1", false, "", 2},
    {"OutFreeCellsStockByCell", "0002", "13", "1", "2", false, "", 1},
    {"OutHandheldOrderFollowsTheLocationRule", "0002", "19", "1", "0", false, "", 3},
    {"OutSlipFollowsTheLocationRule", "0032", "13", "1", "1", false, "", 2},
    {"OutSlipInHandheldOrderAnswersWithoutALine", "0032", "19", "1", "0", false, "", 0},
    {"OutItemInHandheldOrderTakesThatItem", "0004", "19", "1", "0", false, "A", 3},
    {"OutItemLocationRuleIsNotRestricted", "0004", "13", "1", "2", false, "A", 1},
};

void PrintTo(const PickCase& c, std::ostream* os)
{
    *os << c.name;
}

class PickingOrders : public LineFixture<std::tuple<Dialect, PickCase>> {};

TEST_P(PickingOrders, HandOutTheLineTheOrderPutsFirst)
{
    const PickCase& c = std::get<1>(GetParam());
    const bool goodsIn = isGoodsIn(c.code);
    const char* table = goodsIn ? "t_input" : "t_output";
    const std::string lots = std::string(table) + "_detail";
    data.warehouses[1] = warehouse(c.callout, c.cellflag, c.fifoflag);
    if (c.itemWithoutStock)
        addSlip(table, {"('SLIP1', 4, 'D', 'T', '01', 'C0', '0', '1', 40)"});
    else
        addSlip(table);
    addStock();
    // A recorded lot of every line: only the one handed out loses it.
    db->exec("INSERT INTO " + lots +
             " (orderno, indexno, subindex, stock_no, lotno, realnum) VALUES ('SLIP1', 1, 1, '01', 'X', 1), "
             "('SLIP1', 2, 1, '01', 'X', 1), ('SLIP1', 3, 1, '01', 'X', 1)");

    Asked a = ask(sim::lineRequest(3, c.code, {"SLIP1", c.item, "00", false}));
    ASSERT_EQ(sim::check(a.reply), "") << a.run.reply;
    ASSERT_EQ(a.reply.code(), goodsIn ? "1041" : "1042");
    ASSERT_TRUE(a.line);
    EXPECT_EQ(a.line->warehouse, "01");
    EXPECT_EQ(a.line->total, c.itemWithoutStock ? 4 : 3);
    EXPECT_EQ(a.line->finished, 0);

    // Every line's status and which lines kept their lot.
    std::map<long, std::string> expected;
    for (long i = 1; i <= (c.itemWithoutStock ? 4 : 3); ++i) expected[i] = i == c.index ? "1" : "0";
    EXPECT_EQ(statuses(table), expected);
    std::set<long> keptExpected{1, 2, 3};
    keptExpected.erase(c.index);
    EXPECT_EQ(linesWithLots(lots.c_str()), keptExpected);

    if (c.index == 0) {
        EXPECT_EQ(a.line->index, -1) << "the call-order answer names no line";
        EXPECT_EQ(a.line->itemCode, "");
        return;
    }
    EXPECT_EQ(a.line->index, c.index);
    EXPECT_EQ(a.line->orderNo, "SLIP1");
    const auto item = db->query(std::string("SELECT item_code, cell_no FROM ") + table +
                                " WHERE indexno = " + std::to_string(c.index));
    EXPECT_EQ(a.line->itemCode, item[0][0]);
    if (goodsIn) {
        EXPECT_EQ(a.line->cell, item[0][1]);
    }
}

ON_BOTH_DATABASES_WITH(PickingOrders, kPickCases);

// With ordinary work an inspected line ('5') comes before an untouched one
// under every order that picks a line; an inspection pass takes only
// untouched lines and marks them '4'.
struct InspectedCase {
    const char* name;
    const char* code;
    const char* callout;
    const char* cellflag;
    bool inspection;
    long index;
    const char* mark;
    long finished;
};

const InspectedCase kInspectedCases[] = {
    {"InByLineNumber", "0001", "11", "0", false, 3, "1", 0},
    {"InByItemCode", "0001", "21", "0", false, 3, "1", 0},
    {"InByCell", "0001", "31", "0", false, 3, "1", 0},
    {"InHandheldOrder", "0001", "91", "0", false, 3, "1", 0},
    {"OutByLineNumber", "0002", "11", "0", false, 3, "1", 0},
    {"OutByItemCode", "0002", "12", "0", false, 3, "1", 0},
    {"OutFixedCells", "0002", "13", "0", false, 3, "1", 0},
    {"InInspectionPassSkipsTheInspectedLine", "0001", "11", "0", true, 1, "4", 1},
    {"OutInspectionPassSkipsTheInspectedLine", "0002", "13", "0", true, 2, "4", 1},
};

void PrintTo(const InspectedCase& c, std::ostream* os)
{
    *os << c.name;
}

class InspectedLines : public LineFixture<std::tuple<Dialect, InspectedCase>> {};

TEST_P(InspectedLines, ComeFirstInOrdinaryWorkAndNeverInAnInspectionPass)
{
    const InspectedCase& c = std::get<1>(GetParam());
    const char* table = isGoodsIn(c.code) ? "t_input" : "t_output";
    data.warehouses[1] = warehouse(c.callout, c.cellflag, "2");
    // Line 3 (item A, cell C2, last by line and by cell) has been inspected.
    addSlip(table, {kLines[0], kLines[1], "('SLIP1', 3, 'A', 'T', '01', 'C2', '5', '1', 30)"}, false);
    db->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
        "('01', 'K1', 'A', 'T', 'L', 1), ('01', 'K2', 'B', 'T', 'L', 1), ('01', 'K3', 'C', 'T', 'L', 1)");
    Asked a = ask(sim::lineRequest(3, c.code, {"", "", "01", c.inspection}));
    ASSERT_TRUE(a.line) << a.run.reply;
    EXPECT_EQ(a.line->index, c.index);
    EXPECT_EQ(a.line->finished, c.finished);
    EXPECT_EQ(statuses(table)[c.index], c.mark);
}

ON_BOTH_DATABASES_WITH(InspectedLines, kInspectedCases);

using LineRequests = LineFixture<Dialect>;

TEST_P(LineRequests, ASentLineIsNoCandidateSoEachRequestTakesTheNext)
{
    addSlip("t_input");
    std::vector<long> handed;
    for (int i = 0; i < 3; ++i) {
        Asked a = ask(sim::lineRequest(3, "0001", {"", "", "01", false}));
        ASSERT_TRUE(a.line) << a.run.reply;
        handed.push_back(a.line->index);
    }
    EXPECT_EQ(handed, (std::vector<long>{1, 2, 3}));
    Asked last = ask(sim::lineRequest(3, "0001", {"", "", "01", false}));
    EXPECT_EQ(last.reply.code(), "1049");
    EXPECT_TRUE(last.logged("指示明細なし"));
    EXPECT_EQ(statuses("t_input"), (std::map<long, std::string>{{1, "1"}, {2, "1"}, {3, "1"}}));
}

// The failures before a line is chosen, each with its log line; none
// changes a line.
struct RefusalCase {
    const char* name;
    std::string frame;
    int terminal;
    const char* slip;  // the terminal's current slip before the request
    const char* statusOfEveryLine;
    const char* reply;
    const char* logged;
};

const RefusalCase kRefusals[] = {
    {"FinishedSlipWithoutWarehouse", sim::lineRequest(3, "0031", {"SLIP1", "", "00", false}), 3, "", "3", "1049",
     "指示倉庫なし"},
    {"FinishedSlipInAGivenWarehouse", sim::lineRequest(3, "0031", {"SLIP1", "", "01", false}), 3, "", "3", "1049",
     "指示明細なし"},
    {"FinishedGoodsOutSlip", sim::lineRequest(3, "0032", {"SLIP1", "", "01", false}), 3, "", "3", "1048",
     "指示明細なし"},
    {"EmptySlipScanned", sim::lineRequest(3, "0031", {"", "", "00", false}), 3, "SLIP1", "0", "1049", "指示倉庫なし"},
    {"NoSlipScannedYet", sim::lineRequest(3, "0001", {"", "", "00", false}), 3, "", "0", "1049", "伝票なし。"},
    {"NoGoodsOutSlipScannedYet", sim::lineRequest(3, "0002", {"", "", "00", false}), 3, "", "0", "1048", "伝票なし。"},
    {"TerminalNotConfigured", sim::lineRequest(11, "0001", {"", "", "00", false}), 11, "SLIP1", "0", "1049",
     "入庫指示受信、HT機械号設定エラー"},
    {"SlipTerminalNotConfigured", sim::lineRequest(11, "0032", {"SLIP1", "", "00", false}), 11, "SLIP1", "0", "1048",
     "BCR出庫指示受信、HT機械号設定エラー"},
    {"ItemNotOnTheSlip", sim::lineRequest(3, "0003", {"SLIP1", "Z", "00", false}), 3, "", "0", "1049", "指示倉庫なし"},
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class Refusals : public LineFixture<std::tuple<Dialect, RefusalCase>> {};

TEST_P(Refusals, AnswerWithoutALineAndChangeNothing)
{
    const RefusalCase& c = std::get<1>(GetParam());
    for (const char* table : {"t_input", "t_output"}) {
        addSlip(table);
        db->exec(std::string("UPDATE ") + table + " SET status = '" + c.statusOfEveryLine + "'");
    }
    terminals.slot(3)->inOrder = terminals.slot(3)->outOrder = c.slip;
    Asked a = ask(c.frame, c.terminal);
    EXPECT_EQ(sim::check(a.reply), "") << a.run.reply;
    EXPECT_EQ(a.reply.code(), c.reply);
    EXPECT_TRUE(a.logged(c.logged)) << a.run.reply;
    for (const char* table : {"t_input", "t_output"})
        for (const auto& [index, status] : statuses(table)) EXPECT_EQ(status, c.statusOfEveryLine) << table << index;
}

ON_BOTH_DATABASES_WITH(Refusals, kRefusals);

TEST_P(LineRequests, AScannedSlipBecomesTheTerminalsCurrentOne)
{
    addSlip("t_input");
    terminals.slot(3)->inOrder = "";
    Asked first = ask(sim::lineRequest(3, "0031", {"SLIP1", "", "00", false}));
    ASSERT_TRUE(first.line) << first.run.reply;
    EXPECT_EQ(terminals.slot(3)->inOrder, "SLIP1");
    EXPECT_EQ(terminals.slot(3)->outOrder, "SLIP1") << "the goods-out slip is the fixture's";
    Asked next = ask(sim::lineRequest(3, "0001", {"", "", "00", false}));
    ASSERT_TRUE(next.line) << next.run.reply;
    EXPECT_EQ(next.line->index, 2);
}

TEST_P(LineRequests, AWarehouseOutsideTheTerminalsListStillGivesItsLineButNoProgress)
{
    addSlip("t_input", {"('SLIP1', 7, 'A', 'T', '05', 'C9', '0', '1', 5)"});
    data.warehouses[5] = warehouse("11", "0", "0");
    Asked a = ask(sim::lineRequest(3, "0001", {"", "", "05", false}));
    ASSERT_TRUE(a.line) << a.run.reply;
    EXPECT_EQ(a.line->index, 7);
    EXPECT_EQ(a.line->warehouse, "05");
    EXPECT_EQ(a.line->total, 0);
    EXPECT_EQ(a.line->finished, 0);
}

TEST_P(LineRequests, WithoutAWarehouseTheOneHoldingAnInspectedLineIsChosen)
{
    terminals = TerminalTable(std::array<std::string, kTerminals>{"", "", "01,02", "", "", "", "", "", "", ""});
    terminals.slot(3)->inOrder = "SLIP1";
    addSlip("t_input",
            {"('SLIP1', 8, 'B', 'T', '02', 'C9', '5', '1', 5)", "('SLIP1', 9, 'B', 'T', '02', 'C8', '3', '1', 5)"});
    Asked a = ask(sim::lineRequest(3, "0001", {"", "", "00", false}));
    ASSERT_TRUE(a.line) << a.run.reply;
    EXPECT_EQ(a.line->warehouse, "02");
    EXPECT_EQ(a.line->index, 8);
    // Without a warehouse asked for, the count takes every warehouse of the
    // terminal's list.
    EXPECT_EQ(a.line->total, 5);
    EXPECT_EQ(a.line->finished, 1);
}

// The item's case unit and unit go out with its line, as the line record
// reads them from the item master; an item without them shows blanks.
TEST_P(LineRequests, BothKindsOfLineCarryTheItemsUnits)
{
    db->exec("UPDATE t_item SET caseunit_code = 'CS', unit_code = 'PC' WHERE code = 'B'");
    for (const char* table : {"t_input", "t_output"}) addSlip(table);
    for (const char* code : {"0001", "0002"}) {
        for (long index : {1L, 2L}) {
            Asked a = ask(sim::lineRequest(3, code, {"", "", "01", false}, char('a' + index)));
            ASSERT_EQ(sim::check(a.reply), "") << a.run.reply;
            ASSERT_TRUE(a.line) << a.run.reply;
            ASSERT_EQ(a.line->index, index);
            const bool b = a.line->itemCode == "B";
            EXPECT_EQ(a.reply.data().substr(141, 8), b ? "CS  PC  " : "        ") << code << " line " << index;
            EXPECT_EQ(a.line->caseUnit, b ? "CS" : "");
            EXPECT_EQ(a.line->unit, b ? "PC" : "");
        }
    }
}

TEST_P(LineRequests, TheTotalStockCountsEveryWarehouseAndCellOfTheItem)
{
    addSlip("t_input");
    addStock();
    Asked a = ask(sim::lineRequest(3, "0001", {"", "", "01", false}));
    ASSERT_TRUE(a.line) << a.run.reply;
    ASSERT_EQ(a.line->itemCode, "B");
    // The independent sum, written as the reply writes a quantity of 8
    // digits with NUMPRECISION 2.
    const auto sum = db->query("SELECT SUM(realnum) FROM t_detail WHERE item_code = 'B' AND item_type = 'T'");
    char expected[16];
    std::snprintf(expected, sizeof expected, "%08ld", std::lround(std::stod(sum[0][0]) * 100));
    EXPECT_EQ(a.line->totalStock, expected);
    EXPECT_EQ(a.line->totalStock, "00001500") << "three rows of 5, two warehouses";
}

// The lot a goods-out line is proposed.
TEST_P(LineRequests, AGoodsOutLineIsProposedItsOwnLotOrTheFirstByTheWarehousesRule)
{
    data.warehouses[1] = warehouse("11", "0", "0");
    addSlip("t_output", {"('SLIP2', 1, 'A', 'T', '01', 'C1', '0', '1', 1)"}, false);
    db->exec("UPDATE t_output SET lotno = 'LA2' WHERE orderno = 'SLIP2'");
    addSlip("t_output");
    addStock();
    Asked own = ask(sim::lineRequest(3, "0032", {"SLIP2", "", "01", false}));
    ASSERT_TRUE(own.line) << own.run.reply;
    EXPECT_EQ(own.line->lotNo, "LA2");
    EXPECT_EQ(own.line->cell, "K6") << "the cell stock shows for the line's lot";
    EXPECT_EQ(own.line->lotQuantity, "00000500");
    // Line 3 of SLIP1 is of item A too, without a lot: the oldest first-in.
    db->exec("UPDATE t_output SET status = '1' WHERE orderno = 'SLIP1' AND indexno <> 3");
    Asked oldest = ask(sim::lineRequest(3, "0032", {"SLIP1", "", "01", false}));
    ASSERT_TRUE(oldest.line) << oldest.run.reply;
    EXPECT_EQ(oldest.line->index, 3);
    EXPECT_EQ(oldest.line->lotNo, "LA1");
    EXPECT_EQ(oldest.line->cell, "K4");
}

TEST_P(LineRequests, ALineLotWithoutStockIsProposedAsNamed)
{
    addSlip("t_output", {"('SLIP2', 1, 'A', 'T', '01', 'C1', '0', '1', 1)"}, false);
    db->exec("UPDATE t_output SET lotno = 'NOSUCH'");
    Asked a = ask(sim::lineRequest(3, "0032", {"SLIP2", "", "01", false}));
    ASSERT_TRUE(a.line) << a.run.reply;
    EXPECT_EQ(a.line->lotNo, "NOSUCH");
    EXPECT_TRUE(a.logged("ロット情報なし。"));
}

// A statement that fails after the line was chosen: the terminal gets the
// failed statement's ErrorReply (302), not "no line", and the mark and the
// lots are as they were.
struct SeamCase {
    const char* name;
    const char* code;
    const char* failingTable;
    const char* failingEvent;
    const char* reply;
    const char* logged;
};

const SeamCase kSeams[] = {
    {"GoodsInLotsCannotBeCleared", "0001", "t_input_detail", "DELETE", "1099", "indetail削除エラー"},
    {"GoodsOutLotsCannotBeCleared", "0002", "t_output_detail", "DELETE", "1099", "outdetail削除エラー"},
    {"GoodsInLineCannotBeMarked", "0001", "t_input", "UPDATE", "1099", "明細更新失敗"},
    {"GoodsOutLineCannotBeMarked", "0002", "t_output", "UPDATE", "1099", "明細更新失敗"},
};

void PrintTo(const SeamCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailingStatements : public LineFixture<std::tuple<Dialect, SeamCase>> {
protected:
    // The database refuses the event on the table from now on.
    void refuse(const char* table, const char* event)
    {
        const std::string name = std::string("refuse_") + table;
        if (std::get<0>(GetParam()) == Dialect::SQLite) {
            db->exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table +
                     " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
        } else {
            db->exec(
                "CREATE FUNCTION refuse_now() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$");
            db->exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table +
                     " FOR EACH STATEMENT EXECUTE FUNCTION refuse_now()");
        }
    }
};

TEST_P(FailingStatements, LeaveTheLineAndItsLotsAsTheyWere)
{
    const SeamCase& c = std::get<1>(GetParam());
    const char* table = isGoodsIn(c.code) ? "t_input" : "t_output";
    const std::string lots = std::string(table) + "_detail";
    addSlip(table);
    db->exec("INSERT INTO " + lots + " (orderno, indexno, subindex, stock_no, lotno, realnum) VALUES " +
             "('SLIP1', 1, 1, '01', 'X', 1)");
    refuse(c.failingTable, c.failingEvent);
    Asked a = ask(sim::lineRequest(3, c.code, {"", "", "01", false}));
    EXPECT_EQ(a.reply.code(), c.reply) << a.run.reply;
    EXPECT_EQ(a.reply.bytes.substr(19, 3), "302") << a.run.reply;
    EXPECT_TRUE(a.logged(c.logged));
    EXPECT_TRUE(a.run.failed) << "the command must be rolled back";
    EXPECT_EQ(statuses(table), (std::map<long, std::string>{{1, "0"}, {2, "0"}, {3, "0"}}));
    EXPECT_EQ(linesWithLots(lots.c_str()), std::set<long>{1});
}

ON_BOTH_DATABASES_WITH(FailingStatements, kSeams);

// Terminals on connections of their own take lines of one slip at the
// same time: no line goes to two of them, and every line goes out, at
// either isolation of the server's connections.
TEST_P(LineRequests, TwoTerminalsNeverGetOneLine)
{
    constexpr int kLinesOnSlip = 24;
    for (const odbc::Isolation isolation : {odbc::Isolation::ReadCommitted, odbc::Isolation::Serializable}) {
        SCOPED_TRACE(isolation == odbc::Isolation::ReadCommitted ? "read committed" : "serializable");
        db->exec("DELETE FROM t_output");
        std::string sql = std::string("INSERT INTO t_output") + kLineColumns;
        for (int i = 1; i <= kLinesOnSlip; ++i)
            sql += (i > 1 ? ", " : "") + std::string("('SLIP1', ") + std::to_string(i) + ", 'A', 'T', '01', 'C" +
                   std::to_string(100 + i) + "', '0', '1', 1)";
        db->exec(sql);
        std::mutex mutex;
        std::vector<long> handed;
        std::atomic<int> errors{0};
        auto terminal = [&](int number) {
            std::string error;
            auto own = odbc::Connection::open({db->dsn(), "", "", {}}, &error);
            ASSERT_TRUE(own) << error;
            ASSERT_TRUE(own->isolate(isolation, &error)) << error;
            for (int tries = 0; tries < 400; ++tries) {
                RequestFrame request(sim::lineRequest(number, "0002", {"", "", "01", false}));
                sim::Reply reply{RunCommand(request, data, terminals.slot(number), clock, own.get()).reply};
                if (reply.code() == "1048") return;
                if (std::optional<sim::LineShown> line = sim::readLine(reply)) {
                    std::lock_guard lock(mutex);
                    handed.push_back(line->index);
                } else {
                    // A file database may refuse a writer that waited too
                    // long: the terminal asks again.
                    ++errors;
                }
            }
        };
        terminals.slot(4)->outOrder = "SLIP1";
        std::thread one(terminal, 3), two(terminal, 4);
        one.join();
        two.join();
        std::sort(handed.begin(), handed.end());
        std::vector<long> each(kLinesOnSlip);
        std::iota(each.begin(), each.end(), 1L);
        EXPECT_EQ(handed, each) << errors << " requests were refused";
        for (const auto& [index, status] : statuses("t_output")) EXPECT_EQ(status, "1") << index;
    }
}

// The inquiries: the candidate line before or after the one on screen,
// round at either end, inspected lines first.
struct InquiryCase {
    const char* name;
    const char* code;
    long onScreen;
    bool previous;
    bool inspection;
    long index;
    const char* mark;
};

// Lines 1 to 3 of kLines and line 4, inspected ('5').
const InquiryCase kInquiries[] = {
    {"NextFromTheMiddle", "0033", 1, false, true, 2, "4"},
    {"PreviousFromTheMiddle", "0033", 3, true, true, 2, "4"},
    {"NextFromTheHighestGoesRoundToTheLowest", "0033", 3, false, true, 1, "4"},
    {"PreviousFromTheLowestGoesRoundToTheHighest", "0034", 1, true, true, 3, "4"},
    {"NextFromNothingIsTheFirst", "0034", 0, false, true, 1, "4"},
    {"PreviousFromNothingIsTheLast", "0034", 0, true, true, 3, "4"},
    {"InspectedLineFirstGoingOn", "0033", 1, false, false, 4, "1"},
    {"InspectedLineFirstGoingBack", "0034", 5, true, false, 4, "1"},
};

void PrintTo(const InquiryCase& c, std::ostream* os)
{
    *os << c.name;
}

class Inquiries : public LineFixture<std::tuple<Dialect, InquiryCase>> {};

TEST_P(Inquiries, ShowTheNeighbouringCandidateLineAndKeepItsLots)
{
    const InquiryCase& c = std::get<1>(GetParam());
    const char* table = c.code == std::string("0033") ? "t_input" : "t_output";
    const std::string lots = std::string(table) + "_detail";
    addSlip(table, {"('SLIP1', 4, 'D', 'T', '01', 'C4', '5', '1', 40)"});
    db->exec("INSERT INTO " + lots + " (orderno, indexno, subindex, stock_no, lotno, realnum) VALUES " + "('SLIP1', " +
             std::to_string(c.index) + ", 1, '01', 'X', 1)");
    // The current slips are neither read nor changed.
    terminals.slot(3)->inOrder = terminals.slot(3)->outOrder = "OTHER";
    Asked a = ask(sim::inquiryRequest(3, c.code, {"SLIP1", c.onScreen, c.previous, "00", c.inspection}));
    ASSERT_EQ(sim::check(a.reply), "") << a.run.reply;
    ASSERT_TRUE(a.line) << a.run.reply;
    EXPECT_EQ(a.line->index, c.index);
    EXPECT_EQ(a.line->total, 4);
    EXPECT_EQ(a.line->finished, c.inspection ? 1 : 0);
    std::map<long, std::string> expected{{1, "0"}, {2, "0"}, {3, "0"}, {4, "5"}};
    expected[c.index] = c.mark;
    EXPECT_EQ(statuses(table), expected);
    EXPECT_EQ(linesWithLots(lots.c_str()), std::set<long>{c.index}) << "an inquiry keeps the recorded lots";
    EXPECT_EQ(terminals.slot(3)->inOrder, "OTHER");
}

ON_BOTH_DATABASES_WITH(Inquiries, kInquiries);

TEST_P(LineRequests, AnInquiryOfAWarehouseOutsideTheListFindsItsLinesWithoutProgress)
{
    addSlip("t_output", {"('SLIP1', 7, 'A', 'T', '05', 'C9', '0', '1', 5)"});
    Asked a = ask(sim::inquiryRequest(3, "0034", {"SLIP1", 0, false, "05", false}));
    ASSERT_TRUE(a.line) << a.run.reply;
    EXPECT_EQ(a.line->index, 7);
    EXPECT_EQ(a.line->total, 0);
    Asked none = ask(sim::inquiryRequest(3, "0034", {"SLIP1", 0, false, "05", false}));
    EXPECT_EQ(none.reply.code(), "1048");
    EXPECT_TRUE(none.logged("指示明細なし"));
    Asked unconfigured = ask(sim::inquiryRequest(11, "0033", {"SLIP1", 0, false, "00", false}), 11);
    EXPECT_EQ(unconfigured.reply.code(), "1049");
    EXPECT_TRUE(unconfigured.logged("入庫指示照会要求受信、HT機械号設定エラー"));
}

// A line an inquiry showed is out at that terminal: no line request hands
// it out again, whichever line the slip's order would give first.
TEST_P(LineRequests, ALineAnInquiryShowedIsNoLongerHandedOut)
{
    addSlip("t_output");
    std::set<long> shown;
    for (long onScreen : {0L, 1L}) {
        Asked a = ask(sim::inquiryRequest(3, "0034", {"SLIP1", onScreen, false, "00", false}));
        ASSERT_TRUE(a.line) << a.run.reply;
        shown.insert(a.line->index);
    }
    EXPECT_EQ(shown, (std::set<long>{1, 2}));
    Asked handed = ask(sim::lineRequest(3, "0032", {"SLIP1", "", "00", false}));
    ASSERT_TRUE(handed.line) << handed.run.reply;
    EXPECT_EQ(handed.line->index, 3);
    EXPECT_EQ(ask(sim::lineRequest(3, "0032", {"SLIP1", "", "00", false})).reply.code(), "1048");
}

ON_BOTH_DATABASES(LineRequests);

}  // namespace
}  // namespace terminalserver
