// Moves and bulk deletions on both databases: stock is neither created nor
// lost, a move changes its two cells only, and a statement refused half-way
// leaves everything as it was.
#include "stock_fixture.h"

#include "warehouse/stores/stock.h"

#include <set>

namespace stock {
namespace {

using namespace stock::testing;

// One move of item P/T within warehouse 01: the rows before it, the two cells, and the rows and
// answer expected after it.
struct MoveCase {
    const char* name;
    std::vector<std::string> rows;  // stock rows "cell lot qty" of item P/T in warehouse 01
    // Also the location written into the part's own record before the move.
    const char* from;
    const char* to;
    // A set, since the order of the rows does not matter. A row counted twice would not show here
    // but in the stock total, which the test compares as well.
    std::set<std::string> after;  // the item's rows afterwards, "cell lot qty"
    // The default, an empty text, is UpdateItem's answer for a completed move.
    const char* result = "";      // "0": nothing to move
};

// The sum of the quantities is the same on both sides of each case. In
// ASharedLotJoinsTheDestinationsRow, L1 joins as 1 + 0.5 = 1.5, L2 arrives unchanged with 2 and L3
// stays at 4, so 7.5 before is 7.5 after.
const MoveCase kMoves[] = {
    {"OneRowToAnEmptyCell", {"010111 L1 3"}, "010111", "010112", {"010112 L1 3"}},
    {"TheDestinationsOwnLotsStay",
     {"010111 L1 1", "010112 L2 1", "010112 L3 1.5"},
     "010111",
     "010112",
     {"010112 L1 1", "010112 L2 1", "010112 L3 1.5"}},
    {"ASharedLotJoinsTheDestinationsRow",
     {"010111 L1 1", "010111 L2 2", "010112 L1 0.5", "010112 L3 4"},
     "010111",
     "010112",
     {"010112 L1 1.5", "010112 L2 2", "010112 L3 4"}},
    {"EverySourceLotShared",
     {"010111 L1 1", "010111 L2 2.25", "010112 L1 2", "010112 L2 0.75"},
     "010111",
     "010112",
     {"010112 L1 3", "010112 L2 3"}},
    {"DecimalLots", {"010111 L1 0.001", "010112 L1 2.5"}, "010111", "010112", {"010112 L1 2.501"}},
    {"ToItsOwnCellChangesNothing",
     {"010111 L1 1", "010111 L2 2"},
     "010111",
     "010111",
     {"010111 L1 1", "010111 L2 2"},
     "0"},
    {"FromACellWithoutTheItemChangesNothing", {"010112 L2 1"}, "010111", "010112", {"010112 L2 1"}, "0"},
    {"LotWithoutNumber", {"010111  4", "010112  1", "010112 L2 1"}, "010111", "010112", {"010112  5", "010112 L2 1"}},
};

// Splits at each single space, so two spaces in a row give an empty word: "010111  4" becomes
// "010111", "" and "4", a row whose lot has no number. Reading with >> would swallow the empty
// lot.
std::vector<std::string> words(const std::string& s)
{
    // Starts with one empty word so that back() is valid for the first character.
    std::vector<std::string> w{""};
    for (char c : s) {
        if (c == ' ')
            w.emplace_back();
        else
            w.back() += c;
    }
    return w;
}

class Moves : public StockTest<std::tuple<Dialect, MoveCase>> {
protected:
    // The rows of P/T in every warehouse, as "cell lot qty", the form used in the case table. The
    // warehouse itself is not part of the text.
    std::set<std::string> itemRows() const
    {
        std::set<std::string> out;
        for (const auto& r : db_->query("SELECT cellno,lotno,CAST(realnum AS " + std::string(textType()) +
                                        ") FROM t_detail WHERE item_code = 'P' AND item_type = 'T'")) {
            char qty[32];
            // %g drops trailing zeros, so 3 and 3.000 both read "3" whichever way the database
            // writes the number; its six significant digits are enough for quantities such as
            // 2.501.
            std::snprintf(qty, sizeof qty, "%g", std::stod(r[2]));
            out.insert(r[0] + " " + r[1] + " " + qty);
        }
        return out;
    }
    // The counterpart of itemRows: the rows that a move of P/T must leave untouched, with all
    // their columns. They are sorted because a SELECT without ORDER BY promises no order.
    std::vector<std::vector<std::string>> otherRows() const
    {
        auto rows = db_->query("SELECT * FROM t_detail WHERE NOT (item_code = 'P' AND item_type = 'T')");
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_P(Moves, KeepTheItemsStockAndTouchTheTwoCellsOnly)
{
    const MoveCase& c = std::get<1>(GetParam());
    // The part's record starts at the source cell, as it would for an item stored there.
    db_->exec(partRow("P", "T", "01", c.from));
    for (const std::string& r : c.rows) {
        // A row text needs its two separating spaces even when the lot is empty, since three words
        // are read from it.
        const auto w = words(r);
        db_->exec(detailRow("01", w[0], "P", "T", w[1], w[2]));
    }
    // Beside it: the same code under another type, another item in both cells.
    db_->exec(detailRow("01", c.from, "P", "U", "L1", "7"));
    // Shares the destination cell and the lot number L1 with the moved item, so a merge that
    // matched by cell and lot alone would change it.
    db_->exec(detailRow("01", c.to, "Q", "T", "L1", "9"));
    db_->exec(detailRow("02", "A1", "P", "T", "L1", "6"));
    // Taken from the database before the move. It includes the 6 in warehouse 02, which must still
    // be there afterwards.
    const double before = itemStockNumber("P", "T");
    const auto others = otherRows();
    total_.MatCode = "P";
    total_.MatType = "T";
    // Source and destination warehouse are the same here; MoveRules covers a move between
    // warehouses.
    total_.OldStock_No = total_.Stock_No = "01";
    total_.OldCellNo = c.from;
    total_.CellNo = c.to;
    total_.UpdateDate = "2026-02-03";
    EXPECT_EQ(total_.UpdateItem(), c.result);
    std::set<std::string> after = c.after;
    after.insert("A1 L1 6");  // the item in another warehouse stays where it is
    EXPECT_EQ(itemRows(), after);
    // A merge that overwrote the destination's quantity, or left the source row behind, would show
    // in this total.
    EXPECT_DOUBLE_EQ(itemStockNumber("P", "T"), before);
    EXPECT_EQ(otherRows(), others);
    // The streamed part is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
}

STOCK_CASES_ON_BOTH(Moves, kMoves);

class MoveLots : public StockTest<Dialect> {};

// A lot both cells hold keeps the destination row's expiry and first-in
// date; a lot only the source holds keeps its own.
TEST_P(MoveLots, EachLotKeepsItsExpiryAndFirstInDate)
{
    // The server gets a typed timestamp and the file database plain text, for the same moment.
    const char* ts =
        db_->dialect() == Dialect::PostgreSQL ? "CAST('2025-01-02 00:00:00' AS timestamp)" : "'2025-01-02 00:00:00'";
    const char* ts2 =
        db_->dialect() == Dialect::PostgreSQL ? "CAST('2024-06-07 00:00:00' AS timestamp)" : "'2024-06-07 00:00:00'";
    db_->exec(detailRow("01", "010111", "P", "T", "L1", "1", ",period,firstindate", ",'20260101'," + std::string(ts)));
    db_->exec(detailRow("01", "010111", "P", "T", "L2", "2", ",period,firstindate", ",'20260202'," + std::string(ts)));
    // L1 lies in both cells with different dates. After the move its row must show 20270101 and
    // 2024-06-07 from here, and not the source's 20260101 and 2025-01-02.
    db_->exec(detailRow("01", "010112", "P", "T", "L1", "3", ",period,firstindate", ",'20270101'," + std::string(ts2)));
    total_.MatCode = "P";
    total_.MatType = "T";
    total_.OldStock_No = total_.Stock_No = "01";
    total_.OldCellNo = "010111";
    total_.CellNo = "010112";
    EXPECT_EQ(total_.UpdateItem(), "");
    // Brings both ways of storing the date to the same ten characters, so one expected table
    // serves both databases.
    const std::string day =
        db_->dialect() == Dialect::PostgreSQL ? "to_char(firstindate,'YYYY-MM-DD')" : "substr(firstindate,1,10)";
    EXPECT_EQ(db_->query("SELECT cellno,lotno,period," + day + " FROM t_detail ORDER BY lotno"),
              (std::vector<std::vector<std::string>>{{"010112", "L1", "20270101", "2024-06-07"},
                                                     {"010112", "L2", "20260202", "2025-01-02"}}));
    // 1 + 2 from the source and 3 from the destination: L1 ends with 4 and L2 with 2.
    EXPECT_DOUBLE_EQ(itemStockNumber("P", "T"), 6);
}

INSTANTIATE_TEST_SUITE_P(Dialects, MoveLots, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// One part with stock at 01/010111, and entries in three further tables that name this location.
// The tests differ in CellFlag or in what stands in the way of the move to 02/A1.
class MoveRules : public StockTest<Dialect> {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        if (!db_) return;
        db_->exec(partRow("P", "T", "01", "010111"));
        db_->exec(detailRow("01", "010111", "P", "T", "L1", "3"));
        // Each table gets a row with status 0 and one with status 1. A move rewrites the location
        // of the first and must leave the second alone.
        for (const char* t : {"t_input", "t_output", "t_check"}) {
            db_->exec(std::string("INSERT INTO ") + t +
                      " (item_code,item_type,stock_no,cell_no,status) VALUES ('P','T','01','010111','0')");
            db_->exec(std::string("INSERT INTO ") + t +
                      " (item_code,item_type,stock_no,cell_no,status) VALUES ('P','T','01','010111','1')");
        }
        total_.MatCode = "P";
        total_.MatType = "T";
        total_.OldStock_No = "01";
        total_.OldCellNo = "010111";
        total_.Stock_No = "02";
        total_.CellNo = "A1";
        total_.UpdateDate = "2026-02-03";
    }
    // The locations in the rows of one status, in the fixed order t_input, t_output, t_check, each
    // followed by a space; that is why the expected texts end with one.
    std::string locations(const std::string& status) const
    {
        std::string out;
        for (const char* t : {"t_input", "t_output", "t_check"})
            for (const auto& r :
                 db_->query(std::string("SELECT stock_no,cell_no FROM ") + t + " WHERE status = '" + status + "'"))
                out += r[0] + "/" + r[1] + " ";
        return out;
    }
};

TEST_P(MoveRules, FixedLocationsTakeTheCellAlong)
{
    // With 0, the part's record and the status 0 rows take over both warehouse and cell; with 1,
    // in the next test, they take the warehouse and keep their old cell.
    total_.CellFlag = 0;
    EXPECT_EQ(total_.UpdateItem(), "");
    EXPECT_EQ(one("SELECT stock_no || '/' || cellno FROM t_item"), "02/A1");
    EXPECT_EQ(locations("0"), "02/A1 02/A1 02/A1 ");
    EXPECT_EQ(locations("1"), "01/010111 01/010111 01/010111 ");
    // The move leaves a single stock row, so no condition is needed. An UpdateDate without a time
    // is stored as midnight.
    EXPECT_EQ(one("SELECT " +
                  std::string(db_->dialect() == Dialect::PostgreSQL ? "to_char(updatedate,'YYYY-MM-DD HH24:MI:SS')"
                                                                    : "updatedate") +
                  " FROM t_detail"),
              "2026-02-03 00:00:00");
}

TEST_P(MoveRules, FreeLocationsTakeTheWarehouseOnly)
{
    total_.CellFlag = 1;
    EXPECT_EQ(total_.UpdateItem(), "");
    // The new warehouse 02 joined with the old cell 010111.
    EXPECT_EQ(one("SELECT stock_no || '/' || cellno FROM t_item"), "02/010111");
    EXPECT_EQ(locations("0"), "02/010111 02/010111 02/010111 ");
}

TEST_P(MoveRules, AStatementRefusedHalfWayUndoesTheMove)
{
    db_->exec(detailRow("02", "A1", "P", "T", "L2", "2.5"));
    // The move rewrites t_check, as the location tests show, so refusing that update makes it fail
    // after it has begun.
    refuse("refuse_check", "UPDATE ON t_check");
    // Taken after the extra row and the refusal are in place, so that any difference comes from
    // the move.
    const auto before = snapshot();
    EXPECT_EQ(total_.UpdateItem(), "-1");
    EXPECT_EQ(snapshot(), before);
}

// A destination longer than its column, or with a line break, is refused
// alike on both databases, named in the box, and nothing moves.
TEST_P(MoveRules, ADestinationTheColumnCannotHoldMovesNothing)
{
    const auto before = snapshot();
    // 25 bytes against the 10 that cellno can hold.
    total_.CellNo = std::string(25, 'C');
    EXPECT_EQ(total_.UpdateItem(), "-1");
    // Three bytes, short enough for the column, so the line break alone causes this refusal.
    total_.CellNo = "A\n1";
    EXPECT_EQ(total_.UpdateItem(), "-1");
    // One text per refused call, in the order of the calls. The first names the actual and the
    // permitted length in bytes.
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{
                  "「t_detail.cellno」が長すぎます（25バイト、最大10バイト）。短くしてから保存してください。",
                  "「t_detail.cellno」にタブか改行が含まれています。取り除いてから保存してください。"}));
    EXPECT_EQ(snapshot(), before);
}

TEST_P(MoveRules, NoConnectionIsNoSuccess)
{
    const auto before = snapshot();
    // Comes before the new object, which takes its connection from here.
    frame::program().DbConnection = -1;
    Cls_Total unconnected;
    unconnected.MatCode = "P";
    unconnected.OldCellNo = "010111";
    unconnected.CellNo = "010112";
    // UpdateItem answers with text and DeleteStock with a number; for both, minus one is the
    // failure.
    EXPECT_EQ(unconnected.UpdateItem(), "-1");
    EXPECT_EQ(unconnected.DeleteStock(), -1);
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Dialects, MoveRules, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// Three parts are assigned to warehouse 02 and one to 01. C is the special case, because its stock
// lies in 01 while its record points to 02.
class Deletions : public StockTest<Dialect> {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        if (!db_) return;
        db_->exec(partRow("A", "T", "02", "A1"));
        db_->exec(partRow("B", "T", "02", "A2"));
        db_->exec(partRow("C", "T", "02", "A3"));  // holds stock in warehouse 01
        db_->exec(partRow("D", "T", "01", "010111"));
        db_->exec(detailRow("01", "010111", "C", "T", "L1", "4"));
        for (const char* cell : {"A1", "A2", "A3"}) db_->exec(cellRow("02", cell));
        db_->exec(cellRow("01", "010111"));
        // Selects the warehouse for DeleteStock. DeleteItem goes by code and type and also removes
        // stock in 01.
        total_.Stock_No = "02";
    }
};

TEST_P(Deletions, DeleteStockTakesTheWarehousesPartsAndCells)
{
    EXPECT_EQ(total_.DeleteStock(), 0);
    EXPECT_EQ(one("SELECT count(*) FROM t_total WHERE stock_no = '02'"), "0");
    // The cell of warehouse 01 is the one left.
    EXPECT_EQ(one("SELECT count(*) FROM t_total"), "1");
    // The part with stock elsewhere keeps its record, not the lost location.
    const auto parts = db_->query("SELECT code,stock_no,cellno FROM t_item ORDER BY code");
    // A and B are gone with their warehouse, C stays with an empty location, and D, assigned to
    // 01, is unchanged.
    EXPECT_EQ(parts, (std::vector<std::vector<std::string>>{{"C", "", ""}, {"D", "01", "010111"}}));
    EXPECT_DOUBLE_EQ(itemStockNumber("C", "T"), 4);
}

TEST_P(Deletions, DeleteStockRefusedHalfWayDeletesNothing)
{
    // Refuses the deletion of the cells. The snapshot covers t_item too, so changes to the parts
    // must be undone along with it.
    refuse("refuse_cells", "DELETE ON t_total");
    const auto before = snapshot();
    EXPECT_EQ(total_.DeleteStock(), -1);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(Deletions, DeleteItemAndZeroRows)
{
    // Same code, another type: must survive DeleteItem for C/T.
    db_->exec(detailRow("01", "010112", "C", "U", "L1", "1"));
    // A second C/T row in another warehouse and cell. Both have to go, which leaves the count of 1
    // for type U.
    db_->exec(detailRow("02", "A1", "C", "T", "L2", "2"));
    db_->exec(detailRow("02", "A1", "Z", "", "L0", "0"));
    db_->exec(detailRow("02", "A1", "Z", "", "LM", "-1"));
    db_->exec(detailRow("02", "A1", "Z", "", "LS", "0.001"));
    total_.MatCode = "C";
    total_.MatType = "T";
    EXPECT_EQ(total_.DeleteItem(), 0);
    EXPECT_EQ(one("SELECT count(*) FROM t_detail WHERE item_code = 'C'"), "1");  // type U stays
    // Removes the row whose quantity is exactly 0; -1 and 0.001 both stay, so neither a "less than
    // or equal" nor a rounded comparison would do.
    EXPECT_EQ(total_.DeleteZeroRow(false), 0);
    const auto lots = db_->query("SELECT lotno FROM t_detail WHERE item_code = 'Z' ORDER BY lotno");
    EXPECT_EQ(lots, (std::vector<std::vector<std::string>>{{"LM"}, {"LS"}}));
    EXPECT_EQ(total_.ClearDetailData(), 0);
    EXPECT_EQ(count("t_detail"), "0");
    // Clearing a table that is already empty is a success, unlike the failure below, where the
    // table is missing.
    EXPECT_EQ(total_.ClearDetailData(), 0);
    db_->exec("DROP TABLE t_detail");
    EXPECT_EQ(total_.ClearDetailData(), -1);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Deletions, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stock
