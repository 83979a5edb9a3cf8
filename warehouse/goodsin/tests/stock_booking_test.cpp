// Stock booking of goods-in on both databases: receipts into stock rows,
// the two confirm sequences inside one scope, a refused stock write that
// leaves everything as it was, and a second connection booking the same lot.
#include "goodsin_fixture.h"

#include "platform/test_cases.h"

#include <thread>

namespace goodsin {
namespace {

using namespace goodsin::testing;

using Booking = GoodsInTest<Dialect>;

const std::string kStockRow =
    "SELECT realnum, innum, firstindate, lastindate, coalesce(CAST(updatedate AS varchar(19)), '-'), period "
    "FROM t_detail WHERE lotno = 'L1'";

TEST_P(Booking, TheFirstReceiptMakesTheRowAndTheSecondAddsToIt)
{
    ASSERT_EQ(in_->TotalUpd(), 1);
    auto row = db_->query(kStockRow);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_DOUBLE_EQ(std::stod(row[0][0]), 5);
    EXPECT_DOUBLE_EQ(std::stod(row[0][1]), 5);
    EXPECT_EQ((std::vector<std::string>{row[0][2], row[0][3], row[0][4], row[0][5]}),
              (std::vector<std::string>{"2026-02-02 15:30:00", "2026-02-02 15:30:00", "-", "20261231"}));

    in_->RealNum = 2.5;
    in_->RealDate = "2026/02/03 08:00";
    in_->Period = " ";
    ASSERT_EQ(in_->TotalUpd(), 1);
    row = db_->query(kStockRow);
    EXPECT_DOUBLE_EQ(std::stod(row[0][0]), 7.5);
    EXPECT_DOUBLE_EQ(std::stod(row[0][1]), 7.5);
    EXPECT_EQ(
        (std::vector<std::string>{row[0][2], row[0][3], row[0][4], row[0][5]}),
        (std::vector<std::string>{"2026-02-02 15:30:00", "2026-02-03 08:00:00", "2026-02-03 09:00:00", "20261231"}));
}

TEST_P(Booking, ARowWithoutFirstReceiptGetsTheBookingTimeAndAnExpiryReplacesItsOwn)
{
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, period) "
        "VALUES ('01', '010101', 'P1', 'A', 'L1', 1, 0, '20250101')");
    in_->RealNum = -0.5;  // a correction handed over by a lot row
    ASSERT_EQ(in_->TotalUpd(), 1);
    const auto row = db_->query(kStockRow);
    EXPECT_DOUBLE_EQ(std::stod(row[0][0]), 0.5);
    EXPECT_DOUBLE_EQ(std::stod(row[0][1]), -0.5);
    EXPECT_EQ(row[0][2], "2026-02-03 09:00:00");
    EXPECT_EQ(row[0][5], "20261231");
}

// The file database keeps dates as texts: a blank first receipt (a row
// another program wrote) counts as none there. The server's timestamp
// column holds no blank, so its row has none at all.
TEST_P(Booking, ABlankFirstReceiptCountsAsNone)
{
    const char* none = GetParam() == Dialect::PostgreSQL ? "NULL" : "' '";
    db_->exec(std::string("INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, "
                          "firstindate) VALUES ('01', '010101', 'P1', 'A', 'L1', 1, 0, ") +
              none + ")");
    ASSERT_EQ(in_->TotalUpd(), 1);
    EXPECT_EQ(db_->query(kStockRow)[0][2], "2026-02-03 09:00:00");
}

TEST_P(Booking, AnotherLotInTheSameCellIsASecondRow)
{
    in_->TotalUpd();
    in_->LotNo = "L2";
    in_->TotalUpd();
    EXPECT_EQ(count("t_detail"), "2");
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), 10);
}

// The confirm of a planned line at the PC: the line's quantity and status,
// then per received lot its row and its stock; every booking adds exactly
// what the lots add, and a lot confirmed again books only its difference.
TEST_P(Booking, AResultConfirmInOneScopeBooksWhatTheLotsAdd)
{
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) "
        "VALUES ('02', '020101', 'P1', 'A', 'OLD', 7)");
    in_->AddNew(false);
    const double before = stockOfItem("P1");
    auto confirm = [&](std::initializer_list<std::pair<const char*, double>> lots) {
        frame::TransactionScope scope(in_->connection());
        in_->Status = "3";
        EXPECT_EQ(in_->Update(3), 1);
        EXPECT_EQ(in_->SetStatus("3"), 1);
        std::int16_t n = 0;
        for (const auto& [lot, q] : lots) {
            in_->LotNo = lot;
            in_->sub_index = ++n;
            in_->RealNum = q;
            EXPECT_EQ(in_->AddNew_B(false), 1);
            EXPECT_EQ(in_->TotalUpd(), 1);
        }
        return scope.Commit();
    };
    ASSERT_TRUE(confirm({{"L1", 3}, {"L2", 4}}));
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), before + 7);
    ASSERT_TRUE(confirm({{"L1", 5}, {"L2", 4}}));  // lot 1 corrected upwards
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), before + 9);
    EXPECT_DOUBLE_EQ(qty("SELECT sum(realnum) FROM t_input_detail"), stockOfItem("P1") - before);
    EXPECT_EQ(one("SELECT status FROM t_input"), "3");
}

// A refused stock write: the caller sees -1 and nothing of the confirm
// stays, on the line, the lots or the stock.
struct RefusedCase {
    std::string name;
    bool urgent;
};
WMS_CASE_PRINTS_NAME(RefusedCase)

class RefusedBooking : public GoodsInTest<std::tuple<Dialect, RefusedCase>> {};

TEST_P(RefusedBooking, LeavesLinesLotsAndStockAsTheyWere)
{
    const bool urgent = std::get<1>(GetParam()).urgent;
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) "
        "VALUES ('01', '010101', 'P1', 'A', 'L1', 2)");
    if (!urgent) in_->AddNew(false);
    const std::string lines = count("t_input"), status = one("SELECT status FROM t_input");
    refuseWrites("t_detail");
    boxes_.then(std::nullopt);
    bool committed = true;
    {
        frame::TransactionScope scope(in_->connection());
        if (urgent) {
            EXPECT_EQ(in_->AddNew_A(), 1);
            EXPECT_EQ(in_->TotalUpd(), -1);
            EXPECT_EQ(in_->AddNew_B(true), -1);  // refused after the failure
        } else {
            in_->Status = "3";
            EXPECT_EQ(in_->Update(3), 1);
            EXPECT_EQ(in_->SetStatus("3"), 1);
            EXPECT_EQ(in_->AddNew_B(false), 1);
            EXPECT_EQ(in_->TotalUpd(), -1);
        }
        committed = scope.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(count("t_input"), lines);
    EXPECT_EQ(one("SELECT status FROM t_input"), status);
    EXPECT_EQ(count("t_input_detail"), "0");
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), 2);
}

const RefusedCase kRefused[] = {{"ResultConfirm", false}, {"UrgentResult", true}};
INSTANTIATE_TEST_SUITE_P(Dialects, RefusedBooking, onBothDatabases(kRefused), DialectCaseName());

// The terminal server books the same lot through its own connection while
// our confirm is open; it waits for the row and both receipts count.
TEST_P(Booking, ASecondConnectionBookingTheSameLotLosesNothing)
{
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum) "
        "VALUES ('01', '010101', 'P1', 'A', 'L1', 1, 1)");
    std::thread terminal;
    {
        frame::TransactionScope scope(in_->connection());
        ASSERT_EQ(in_->TotalUpd(), 1);
        terminal = std::thread([this] {
            db_->exec(
                "UPDATE t_detail SET realnum = realnum + 7, innum = innum + 7 WHERE stock_no = '01' "
                "AND cellno = '010101' AND item_code = 'P1' AND item_type = 'A' AND lotno = 'L1'");
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(scope.Commit());
    }
    terminal.join();
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail"), 13);
    EXPECT_DOUBLE_EQ(qty("SELECT innum FROM t_detail"), 13);
    EXPECT_EQ(count("t_detail"), "1");
}

TEST_P(Booking, AQuantityBookingAndALotChange)
{
    EXPECT_EQ(in_->DetailAdd(), 1);
    EXPECT_EQ(in_->DetailAdd(), 1);
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), 10);
    EXPECT_EQ(one("SELECT period || '/' || CAST(updatedate AS varchar(19)) FROM t_detail"),
              "20261231/2026-02-03 09:00:00");
    in_->OldLotNo = "L1";
    in_->LotNo = "L7";
    EXPECT_EQ(in_->DetailUpd(), 1);
    EXPECT_EQ(one("SELECT lotno FROM t_detail"), "L7");
}

TEST_P(Booking, AStockRowIsDeletedOnlyWhenItHoldsNothing)
{
    in_->AddNew(false);
    in_->TotalUpd();
    boxes_.then(std::nullopt);
    EXPECT_EQ(in_->DetailDel(), -1);
    EXPECT_EQ(count("t_input"), "1");
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), 5);
    db_->exec("UPDATE t_detail SET realnum = 0");
    EXPECT_EQ(in_->DetailDel(), 1);
    EXPECT_EQ(count("t_input"), "0");
    EXPECT_EQ(count("t_detail"), "0");
}

TEST_P(Booking, CompletionsOfATypedPrefix)
{
    db_->exec(
        "INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', 'x', '0'), "
        "('P2', 'A', 'y', '1'), ('Q_1', 'A', 'z', '0')");
    db_->exec("INSERT INTO t_reason (code, name) VALUES ('101', '入荷')");
    in_->CompStr = "P";
    EXPECT_EQ(in_->GetCompStr(2), "P1");
    in_->CompStr = "_";
    EXPECT_EQ(in_->GetCompStr(2), "");  // the wildcard matches only itself
    in_->CompStr = "S";
    EXPECT_EQ(in_->GetCompStr(8), "S1：仕入先一");
    in_->CompStr = "Z";
    EXPECT_EQ(in_->GetCompStr(8), "");
    in_->CompStr = "1";
    EXPECT_EQ(in_->GetCompStr(12), "101：入荷");
    EXPECT_EQ(in_->GetCompStr(5), "");
    EXPECT_EQ(in_->GetStockType(), "2");
}

// The confirm as one call, without a scope of the caller's: every lot
// books what it adds, and a lot confirmed again only its difference.
TEST_P(Booking, AConfirmCallWithoutACallersScopeBooksWhatTheLotsAdd)
{
    in_->AddNew(false);
    in_->Status = "3";
    ASSERT_EQ(in_->ConfirmResult({{"L1", 1, 3}, {"L2", 2, 4}}), 1);
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), 7);
    ASSERT_EQ(in_->ConfirmResult({{"L1", 1, 5}, {"L2", 2, 4}, {"L3", 3, 0}}), 1);
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), 9);
    EXPECT_DOUBLE_EQ(qty("SELECT sum(realnum) FROM t_input_detail"), 9);
    EXPECT_EQ(count("t_input_detail"), "2");
    EXPECT_EQ(one("SELECT status FROM t_input"), "3");
}

// Saved lots on their own planned rows, confirmed where each lies: every
// planned row keeps its own lot's quantity, and each lot its own place.
TEST_P(Booking, AConfirmKeepsEachLotsQuantityOnItsOwnPlannedRow)
{
    for (const char* lot : {"L1", "L2"}) {
        in_->LotNo = lot;
        ASSERT_EQ(in_->AddNew(false), 1);
    }
    in_->Status = "3";
    ASSERT_EQ(in_->ConfirmResult({{.lotNo = "L1", .subIndex = 1, .quantity = 3},
                                  {.lotNo = "L2",
                                   .subIndex = 2,
                                   .quantity = 4,
                                   .stockNo = "01",
                                   .cellNo = "010202",
                                   .mixNo = "2",
                                   .period = "20270101",
                                   .denote = 6}}),
              1);
    EXPECT_EQ(db_->query("SELECT lotno, status, CAST(realnum AS integer) FROM t_input ORDER BY lotno"),
              (std::vector<std::vector<std::string>>{{"L1", "3", "3"}, {"L2", "3", "4"}}));
    EXPECT_EQ(db_->query("SELECT lotno, cell_no, mix_no, period, CAST(denotenum AS integer), subindex FROM "
                         "t_input_detail ORDER BY lotno"),
              (std::vector<std::vector<std::string>>{{"L1", "010101", "1", "20261231", "5", "1"},
                                                     {"L2", "010202", "2", "20270101", "6", "2"}}));
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L2' AND cellno = '010202'"), 4);
}

// The second lot's stock booking refused: the first lot's row and stock,
// and the line's status, go with it.
TEST_P(Booking, AConfirmCallRefusedAtItsSecondLotLeavesNothing)
{
    in_->AddNew(false);
    refuse("refuse_second_lot", "INSERT ON t_detail", "NEW.lotno = 'L2'");
    boxes_.then(std::nullopt);
    in_->Status = "3";
    EXPECT_EQ(in_->ConfirmResult({{"L1", 1, 3}, {"L2", 2, 4}}), -1);
    EXPECT_EQ(count("t_input_detail"), "0");
    EXPECT_EQ(count("t_detail"), "0");
    EXPECT_EQ(one("SELECT status FROM t_input"), "0");
}

// Inside a caller's scope the confirm joins it: the caller's rollback takes
// the confirm back.
TEST_P(Booking, AConfirmCallJoinsTheCallersScope)
{
    in_->AddNew(false);
    {
        frame::TransactionScope scope(in_->connection());
        in_->Status = "3";
        EXPECT_EQ(in_->ConfirmResult({{"L1", 1, 3}}), 1);
    }
    EXPECT_EQ(count("t_input_detail"), "0");
    EXPECT_EQ(count("t_detail"), "0");
    EXPECT_EQ(one("SELECT status FROM t_input"), "0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, Booking, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// The server ends the session while the confirm books its stock: the lot
// row written before is not left committed without its stock.
using LostConfirm = GoodsInTest<Dialect>;

TEST_P(LostConfirm, LeavesNoLotRowWithoutItsStock)
{
    in_->AddNew(false);
    in_->Status = "3";
    std::int32_t confirmed = 0;
    endSessionWhileWriting("t_detail", [&] { confirmed = in_->ConfirmResult({{"L1", 1, 3}}); });
    EXPECT_EQ(confirmed, -1);
    EXPECT_EQ(count("t_input_detail"), "0");
    EXPECT_EQ(count("t_detail"), "0");
    EXPECT_EQ(one("SELECT status FROM t_input"), "0");
    // The next confirm works on a new link.
    EXPECT_EQ(in_->ConfirmResult({{"L1", 1, 3}}), 1);
    EXPECT_DOUBLE_EQ(stockOfItem("P1"), 3);
}

INSTANTIATE_TEST_SUITE_P(Server, LostConfirm, ::testing::Values(Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsin
