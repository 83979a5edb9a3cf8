// Goods-out stock booking on both databases: shipped quantities out of the
// lot's stock row, a lot confirmed again that books only its change, a lot
// without stock at the place that is confirmed and logged, a refused stock
// write, a second connection booking the same row, and the lot checks.
#include "goodsout_fixture.h"

#include "platform/test_cases.h"

#include <thread>

namespace goodsout {
namespace {

using namespace goodsout::testing;

using Booking = GoodsOutTest<Dialect>;

// One booking on the fixture's stock (L1 holds 10, outnum 0; L2 holds 4,
// outnum 1): the result and the lot's quantities after it.
struct BookCase {
    std::string name;
    std::string lot;
    double quantity;
    std::int32_t result;
    double realAfter, outAfter;
};
WMS_CASE_PRINTS_NAME(BookCase)

class Issues : public GoodsOutTest<std::tuple<Dialect, BookCase>> {};

TEST_P(Issues, TakeTheQuantityOutOfTheLotsRow)
{
    const BookCase& c = std::get<1>(GetParam());
    const double before = stockOfItem("P1");
    out_->LotNo = c.lot;
    out_->RealNum = c.quantity;
    EXPECT_EQ(out_->TotalUpd(), c.result);
    EXPECT_DOUBLE_EQ(stockOfLot(c.lot), c.realAfter);
    EXPECT_DOUBLE_EQ(qty("SELECT outnum FROM t_detail WHERE lotno = '" + c.lot + "'"), c.outAfter);
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), before - (c.result == 1 ? c.quantity : 0));
    if (c.result == 1 && c.quantity != 0) {
        EXPECT_EQ(one("SELECT CAST(lastoutdate AS varchar(19)) || '/' || CAST(updatedate AS varchar(19)) FROM "
                      "t_detail WHERE lotno = '" +
                      c.lot + "'"),
                  "2026-02-02 15:30:00/2026-02-03 09:00:00");
    }
    EXPECT_TRUE(boxTexts().empty());
}

const BookCase kIssues[] = {
    {"PartOfALot", "L1", 3, 1, 7, 3},
    {"BelowZeroAsShipped", "L2", 6, 1, -2, 7},
    {"ALoweredResultGoesBack", "L2", -2, 1, 6, -1},
    {"NothingToBook", "L1", 0, 1, 10, 0},
};
INSTANTIATE_TEST_SUITE_P(Dialects, Issues, onBothDatabases(kIssues), DialectCaseName());

// A lot that has no stock row where it was picked: the confirm stands
// (lot row and line), the stock is as it was, and the log names the lot
// and the quantity that no stock row gave.
struct LostCase {
    std::string name;
    std::string cell, lot;
};
WMS_CASE_PRINTS_NAME(LostCase)

class NoStockRow : public GoodsOutTest<std::tuple<Dialect, LostCase>> {};

TEST_P(NoStockRow, ConfirmsWithoutTouchingTheStockAndLogsIt)
{
    const LostCase& c = std::get<1>(GetParam());
    out_->AddNew(false);
    const auto stockBefore = db_->query("SELECT * FROM t_detail ORDER BY lotno, cellno");
    out_->CellNo = c.cell;
    out_->LotNo = c.lot;
    out_->RealNum = 3;
    bool committed = false;
    {
        frame::TransactionScope scope(out_->connection());
        EXPECT_EQ(out_->AddNew_B(false), 1);
        out_->Status = "3";
        EXPECT_EQ(out_->Update(2), 1);
        EXPECT_EQ(out_->TotalUpd(), 1);
        committed = scope.Commit();
    }
    EXPECT_TRUE(committed);
    EXPECT_EQ(count("t_output_detail"), "1");
    EXPECT_EQ(one("SELECT status FROM t_output"), "3");
    EXPECT_EQ(db_->query("SELECT * FROM t_detail ORDER BY lotno, cellno"), stockBefore);
    std::vector<std::string> warnings;
    for (const auto& l : log_.lines)
        if (l.category == frame::kLogWarning) warnings.push_back(l.text);
    EXPECT_EQ(warnings, (std::vector<std::string>{"【Cls_Output.TotalUpd】在庫データがないため在庫を減らしていません: "
                                                  "倉庫[01] 棚[" +
                                                  c.cell + "] 品目[P1] 種別[A] ロット[" + c.lot + "] 数量[3]"}));
    EXPECT_TRUE(boxTexts().empty());
}

const LostCase kLost[] = {
    {"AnotherLotOfTheItemIsThere", "010101", "L9"},
    {"NoRowOfTheItemAtTheCell", "010202", "L1"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, NoStockRow, onBothDatabases(kLost), DialectCaseName());

// The confirm of a planned line lot by lot, each lot in its own scope as
// the result entry does it: the stock falls by exactly what the lot rows
// hold, and a lot confirmed again with a changed total books the change.
TEST_P(Booking, AConfirmAgainBooksOnlyTheChange)
{
    out_->AddNew(false);
    const double before = stockOfItem("P1");
    auto confirm = [&](std::int16_t sub, const char* lot, double total) {
        frame::TransactionScope scope(out_->connection());
        out_->subindex = sub;
        out_->LotNo = lot;
        out_->RealNum = total;
        out_->Status = "3";
        EXPECT_EQ(out_->AddNew_B(false), 1);
        EXPECT_EQ(out_->Update(2), 1);
        EXPECT_EQ(out_->TotalUpd(), 1);
        return scope.Commit();
    };
    ASSERT_TRUE(confirm(1, "L1", 3));
    ASSERT_TRUE(confirm(2, "L2", 2));
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), before - 5);
    ASSERT_TRUE(confirm(1, "L1", 6));  // lot 1 raised
    ASSERT_TRUE(confirm(2, "L2", 1));  // lot 2 lowered
    const double issued = qty("SELECT sum(realnum) FROM t_output_detail");
    EXPECT_DOUBLE_EQ(issued, 7);
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), before - issued);
    EXPECT_DOUBLE_EQ(stockOfLot("L1"), 4);
    EXPECT_DOUBLE_EQ(stockOfLot("L2"), 3);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_output"), issued);
    EXPECT_DOUBLE_EQ(qty("SELECT sum(outnum) FROM t_detail"), 1 + issued);
}

// A trigger that raises on the stock row between the lot row and the stock
// update: the caller gets -1 and lot rows, line and stock stay as they were.
TEST_P(Booking, ARefusedStockWriteLeavesEverythingAsItWas)
{
    out_->AddNew(false);
    const double before = stockOfItem("P1");
    refuseWrites("t_detail");
    boxes_.then(std::nullopt);
    bool committed = true;
    {
        frame::TransactionScope scope(out_->connection());
        EXPECT_EQ(out_->AddNew_B(false), 1);
        out_->Status = "3";
        EXPECT_EQ(out_->Update(2), 1);
        EXPECT_EQ(out_->TotalUpd(), -1);
        committed = scope.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(count("t_output_detail"), "0");
    EXPECT_EQ(one("SELECT status FROM t_output"), "0");
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), before);
}

// The terminal server books the same stock row through its own connection
// while our confirm is open; it waits for the row and both issues count.
TEST_P(Booking, ASecondConnectionBookingTheSameRowLosesNothing)
{
    std::thread terminal;
    {
        frame::TransactionScope scope(out_->connection());
        ASSERT_EQ(out_->TotalUpd(), 1);
        terminal = std::thread([this] {
            db_->exec(
                "UPDATE t_detail SET realnum = realnum - 2, outnum = outnum + 2 WHERE stock_no = '01' "
                "AND cellno = '010101' AND item_code = 'P1' AND item_type = 'A' AND lotno = 'L1'");
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(scope.Commit());
    }
    terminal.join();
    EXPECT_DOUBLE_EQ(stockOfLot("L1"), 3);
    EXPECT_DOUBLE_EQ(qty("SELECT outnum FROM t_detail WHERE lotno = 'L1'"), 7);
}

// DetailDel: an emptied row goes, a partly issued one stays smaller and is
// stamped; the item's stock falls by what was taken, read apart.
struct DelCase {
    std::string name;
    std::string lot;
    double quantity;
    std::int32_t result;
    std::string rows;  // lot:realnum of what stays
    double taken;      // from the item's stock
    bool stamped;      // updatedate set to the clock's now
};
WMS_CASE_PRINTS_NAME(DelCase)

class DetailDel : public GoodsOutTest<std::tuple<Dialect, DelCase>> {};

TEST_P(DetailDel, DeletesAnEmptiedRowAndTakesFromTheRest)
{
    const DelCase& c = std::get<1>(GetParam());
    db_->exec("UPDATE t_detail SET realnum = 2.5 WHERE lotno = 'L2'");
    const double before = stockOfItem("P1");
    out_->LotNo = c.lot;
    out_->RealNum = c.quantity;
    EXPECT_EQ(out_->DetailDel(), c.result);
    std::string rows;
    for (const auto& r : db_->query("SELECT lotno, CAST(realnum AS varchar(16)) FROM t_detail ORDER BY lotno"))
        rows += r[0] + ":" + std::to_string(std::stod(r[1])).substr(0, 3) + " ";
    EXPECT_EQ(rows, c.rows);
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), before - c.taken);
    if (c.stamped) {
        EXPECT_DOUBLE_EQ(stockOfLot(c.lot), 1);
        EXPECT_EQ(one("SELECT CAST(updatedate AS varchar(19)) FROM t_detail WHERE lotno = '" + c.lot + "'"),
                  "2026-02-03 09:00:00");
    }
    EXPECT_TRUE(boxTexts().empty());
}

const DelCase kDels[] = {
    {"AllOfItDeletesTheRow", "L1", 10, 1, "L2:2.5 ", 10, false},
    {"MoreThanThereDeletesTheRow", "L1", 11, 1, "L2:2.5 ", 10, false},
    {"PartLeavesTheRest", "L2", 1.5, 1, "L1:10. L2:1.0 ", 1.5, true},
    {"NoSuchRow", "L9", 1, 0, "L1:10. L2:2.5 ", 0, false},
};
INSTANTIATE_TEST_SUITE_P(Dialects, DetailDel, onBothDatabases(kDels), DialectCaseName());

// A refused delete or update of the stock row: -1, and the stock stays.
struct RefusedDelCase {
    std::string name;
    std::string lot;
    double quantity;
};
WMS_CASE_PRINTS_NAME(RefusedDelCase)

class RefusedDetailDel : public GoodsOutTest<std::tuple<Dialect, RefusedDelCase>> {};

TEST_P(RefusedDetailDel, ReportsTheRefusalAndKeepsTheStock)
{
    const RefusedDelCase& c = std::get<1>(GetParam());
    refuseWrites("t_detail");
    refuse("refuse_delete_t_detail", "DELETE ON t_detail");
    const double before = stockOfLot(c.lot);
    boxes_.then(std::nullopt);
    out_->LotNo = c.lot;
    out_->RealNum = c.quantity;
    EXPECT_EQ(out_->DetailDel(), -1);
    EXPECT_DOUBLE_EQ(stockOfLot(c.lot), before);
    EXPECT_EQ(count("t_detail"), "2");
}

const RefusedDelCase kRefusedDels[] = {
    {"DeleteOfAnEmptiedRow", "L1", 10},
    {"UpdateOfAPartlyIssuedRow", "L1", 3},
};
INSTANTIATE_TEST_SUITE_P(Dialects, RefusedDetailDel, onBothDatabases(kRefusedDels), DialectCaseName());

// The checks before an urgent result issues a lot, against the fixed
// clock's day 2026-02-03.
struct LotCheckCase {
    std::string name;
    std::string lot, cell, period;
    bool exists, outdated;
};
WMS_CASE_PRINTS_NAME(LotCheckCase)

class LotChecks : public GoodsOutTest<std::tuple<Dialect, LotCheckCase>> {};

TEST_P(LotChecks, ExistenceAndExpiry)
{
    const LotCheckCase& c = std::get<1>(GetParam());
    db_->exec("UPDATE t_detail SET period = '" + c.period + "' WHERE lotno = 'L1'");
    out_->LotNo = c.lot;
    out_->CellNo = c.cell;
    EXPECT_EQ(out_->LotNoExistInDetail(), c.exists);
    EXPECT_EQ(out_->IsPeriodOutdate(), c.outdated);
    // The confirmation's one look-up answers as the three do: 12 asked of
    // L1's 10 lacks 2, of no stock row all 12.
    out_->RealNum = 12;
    const auto state = out_->LotIssueCheck();
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->inStock, c.exists);
    EXPECT_EQ(state->expired, c.outdated);
    EXPECT_DOUBLE_EQ(state->lacking, c.exists ? 2 : 12);
    EXPECT_DOUBLE_EQ(state->lacking, out_->StockShortage().value_or(-1));
}

const LotCheckCase kChecks[] = {
    {"ExpiredYesterday", "L1", "010101", "20260202", true, true},
    {"ExpiresToday", "L1", "010101", "20260203", true, false},
    {"ExpiresNextYear", "L1", "010101", "20270101", true, false},
    {"NoExpiry", "L1", "010101", "", true, false},
    {"AnotherCell", "L1", "010202", "20200101", false, false},
    {"AnotherLot", "L9", "010101", "20200101", false, false},
};
INSTANTIATE_TEST_SUITE_P(Dialects, LotChecks, onBothDatabases(kChecks), DialectCaseName());

TEST_P(Booking, AfterSetSqlFileNameLotChecksWriteToTheGivenFile)
{
    const std::string own = (root_.tmp() / "own.txt").string();
    out_->SetSqlFileName(own);
    EXPECT_TRUE(out_->LotNoExistInDetail());
    EXPECT_NE(platform::testing::readFile(own).find("L1"), std::string::npos);
    out_->RestoreSqlFileName();
    out_->LotNo = "L2";
    EXPECT_TRUE(out_->LotNoExistInDetail());
    EXPECT_NE(resultBytes().find("L2"), std::string::npos);
}

// The confirm of a lot as one call, without a scope of the caller's.
TEST_P(Booking, AConfirmCallWithoutACallersScopeBooksTheLot)
{
    out_->AddNew(false);
    const double before = stockOfItem("P1");
    out_->subindex = 1;
    out_->LotNo = "L1";
    out_->RealNum = 3;
    out_->Status = "3";
    ASSERT_EQ(out_->ConfirmLot(), 1);
    out_->RealNum = 4;  // raised
    ASSERT_EQ(out_->ConfirmLot(), 1);
    out_->RealNum = 0;
    EXPECT_EQ(out_->ConfirmLot(), 0);
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), before - 4);
    EXPECT_DOUBLE_EQ(qty("SELECT sum(realnum) FROM t_output_detail"), 4);
    EXPECT_EQ(one("SELECT status FROM t_output"), "3");
}

// The stock write refused after the lot row and the line: neither stays.
TEST_P(Booking, AConfirmCallRefusedAtTheStockLeavesNothing)
{
    out_->AddNew(false);
    const double before = stockOfItem("P1");
    refuseWrites("t_detail");
    boxes_.then(std::nullopt);
    out_->RealNum = 3;
    out_->Status = "3";
    EXPECT_EQ(out_->ConfirmLot(), -1);
    EXPECT_EQ(count("t_output_detail"), "0");
    EXPECT_EQ(one("SELECT status FROM t_output"), "0");
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), before);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Booking, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// The server ends the session while the confirm books the stock: the lot
// row and the line written before it are not left committed alone.
using LostConfirm = GoodsOutTest<Dialect>;

TEST_P(LostConfirm, LeavesNoLotRowWithoutItsStock)
{
    out_->AddNew(false);
    const double before = stockOfItem("P1");
    out_->RealNum = 3;
    out_->Status = "3";
    std::int32_t confirmed = 0;
    endSessionWhileWriting("t_detail", [&] { confirmed = out_->ConfirmLot(); });
    EXPECT_EQ(confirmed, -1);
    EXPECT_EQ(count("t_output_detail"), "0");
    EXPECT_EQ(one("SELECT status FROM t_output"), "0");
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), before);
}

INSTANTIATE_TEST_SUITE_P(Server, LostConfirm, ::testing::Values(Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsout
