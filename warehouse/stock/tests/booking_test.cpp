// Bookings of single stock rows on both databases: the codes of each
// refusal, nothing written on a refusal, and the stock afterwards equal to
// the stock before plus what was booked.
#include "stock_fixture.h"

#include "platform/test_cases.h"

#include <functional>

namespace stock {
namespace {

using namespace stock::testing;

struct InsertCase {
    const char* name;
    const char* stockNo;
    const char* cell;
    const char* quantity;
    std::int32_t code;
    const char* stored;  // the row's quantity afterwards, "" for no row
};

// Warehouse 01 is a flat shelf of 5 banks, 3 levels, 4 bays and 2 slots;
// 02 an ordinary shelf; 03 an automated store; 77 does not exist. Each
// case starts from one row of the item in 03 at cell 010101.
const InsertCase kInserts[] = {
    {"ExistingRowOverwrittenInAnyWarehouse", "03", "010101", "2.5", 1, "2.5"},
    {"NewRowInAnAutomatedStore", "03", "010102", "1", -1, ""},
    {"UnknownWarehouse", "77", "010101", "1", -1, ""},
    {"FlatShelfLargestCell", "01", "050342", "0.001", 1, "0.001"},
    {"FlatShelfBankAbove", "01", "060342", "1", -2, ""},
    {"FlatShelfBankZero", "01", "000342", "1", -2, ""},
    {"FlatShelfLevelAbove", "01", "050442", "1", -2, ""},
    {"FlatShelfBayAbove", "01", "050352", "1", -2, ""},
    {"FlatShelfFiveCharactersBayAsSlot", "01", "05034", "1", -2, ""},
    {"OrdinaryShelfAnyCell", "02", "ANY-1", "3", 1, "3"},
    {"RoundedToThePrecision", "02", "A1", "2.5004", 1, "2.5"},
    {"QuantityNoNumber", "02", "A1", "abc", 0, ""},
};

class Inserts : public StockTest<std::tuple<Dialect, InsertCase>> {};

TEST_P(Inserts, CodeAndRow)
{
    const InsertCase& c = std::get<1>(GetParam());
    db_->exec(detailRow("03", "010101", "P", "T", "L1", "7"));
    const double before = itemStockNumber("P", "T");
    total_.Stock_No = c.stockNo;
    total_.CellNo = c.cell;
    total_.MatCode = "P";
    total_.MatType = "T";
    total_.LotNo = "L1";
    total_.RealNum = c.quantity;
    total_.MixNo = "1";
    EXPECT_EQ(total_.InsertItem(), c.code);
    const auto rows = db_->query("SELECT realnum FROM t_detail WHERE stock_no = " + q(c.stockNo) +
                                 " AND cellno = " + q(c.cell) + " AND item_code = 'P'");
    if (*c.stored) {
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_DOUBLE_EQ(std::stod(rows[0][0]), std::stod(c.stored));
        const double replaced = std::string(c.stockNo) == "03" ? 7 : 0;
        EXPECT_NEAR(itemStockNumber("P", "T"), before - replaced + std::stod(c.stored), 1e-9);
    } else {
        EXPECT_EQ(rows.size(), std::string(c.stockNo) == "03" && std::string(c.cell) == "010101" ? 1u : 0u);
        EXPECT_DOUBLE_EQ(itemStockNumber("P", "T"), before);
    }
    EXPECT_EQ(boxTexts().empty(), c.code != 0);
}

STOCK_CASES_ON_BOTH(Inserts, kInserts);

class Bookings : public StockTest<Dialect> {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        if (!db_) return;
        db_->exec(detailRow("02", "A1", "P", "T", "L1", "4", ",period,memo1", ",'20260101','old'"));
        keys();
    }
    void keys()
    {
        total_.Stock_No = "02";
        total_.CellNo = "A1";
        total_.MatCode = "P";
        total_.MatType = "T";
        total_.LotNo = "L1";
    }
    std::string row(const std::string& columns) const
    {
        const auto rows =
            db_->query("SELECT " + columns + " FROM t_detail WHERE item_code = 'P' AND lotno = " + q(total_.LotNo) +
                       " AND cellno = " + q(total_.CellNo));
        if (rows.empty()) return "<none>";
        std::string out;
        for (const auto& v : rows[0]) out += (out.empty() ? "" : "|") + v;
        return out;
    }
    std::string dateText(const char* column) const
    {
        return db_->dialect() == Dialect::PostgreSQL ? std::string("to_char(") + column + ",'YYYY-MM-DD HH24:MI:SS')"
                                                     : column;
    }
};

TEST_P(Bookings, InsertItemWithoutFirstInDateStampsNow)
{
    total_.LotNo = "L2";
    total_.RealNum = "1";
    EXPECT_EQ(total_.InsertItem(), 1);
    EXPECT_EQ(row(dateText("firstindate") + "," + dateText("updatedate")), "2026-02-03 09:00:00|2026-02-03 09:00:00");
    EXPECT_DOUBLE_EQ(itemStockNumber("P", "T"), 5);
}

TEST_P(Bookings, ResetFieldsLeaveNothingOfAnEarlierCall)
{
    total_.FirstInDate = "2025-01-01";
    total_.Period = "20991231";
    total_.MixNo = "2";
    total_.ResetBookingFields();
    total_.LotNo = "L2";
    total_.RealNum = "1";
    EXPECT_EQ(total_.InsertItem(), 1);
    EXPECT_EQ(row(dateText("firstindate") + ",coalesce(period,''),coalesce(mixno,'')"), "2026-02-03 09:00:00||");
}

TEST_P(Bookings, ChecksCountTheRowAndItsPart)
{
    db_->exec(partRow("P", "T", "02", "A1"));
    db_->exec(partRow("P", "U", "02", "A1"));
    std::string stockNo = "x", cell = "y";
    EXPECT_EQ(total_.ChkItemInTotal(stockNo, cell), 1);
    EXPECT_EQ(stockNo + "/" + cell, "02/A1");
    EXPECT_EQ(total_.CheckIfMatch(), 1);
    total_.LotNo = "L9";
    EXPECT_EQ(total_.ChkItemInTotal(stockNo, cell), 0);
    EXPECT_EQ(stockNo + "/" + cell, "/");
    EXPECT_EQ(total_.ChkItemInMaster(), 1);
    total_.MatType = "";
    EXPECT_EQ(total_.ChkItemInMaster(), 2);
}

TEST_P(Bookings, ImportOverwriteWritesTheRowWithoutACellOnly)
{
    // The import's look-up of a line without a cell finds the row without
    // one; the same lot in the warehouse's cells stays as it was.
    db_->exec(detailRow("02", "", "P", "T", "L1", "6"));
    total_.CellNo = "";
    std::string stockNo, cell = "x";
    ASSERT_EQ(total_.ChkItemInTotal(stockNo, cell), 1);
    EXPECT_EQ(stockNo + "/" + cell, "02/");
    total_.RealNum = "9";
    total_.memo1 = "new";
    total_.UpdateDate = "2026-02-02 10:00:00";
    EXPECT_EQ(total_.UpdateTotalAndDetail(), 1);
    EXPECT_EQ(row("memo1"), "new");
    total_.CellNo = "A1";
    EXPECT_EQ(row("memo1"), "old");
    EXPECT_DOUBLE_EQ(itemStockNumber("P", "T"), 13);  // 9 without a cell, 4 kept in A1
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(Bookings, ImportOverwriteOfNoNumberWritesNothing)
{
    const auto before = snapshot();
    total_.RealNum = "nine";
    EXPECT_EQ(total_.UpdateTotalAndDetail(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(boxTexts().size(), 1u);
}

// A line whose row is gone since its look-up (a terminal emptied it, or
// another lot stands there) is not reported as taken.
TEST_P(Bookings, ImportOverwriteOfARowNotThereAnswersNothingTaken)
{
    const auto before = snapshot();
    total_.LotNo = "L2";
    total_.RealNum = "9";
    EXPECT_EQ(total_.UpdateTotalAndDetail(), 0);
    EXPECT_EQ(snapshot(), before);
    total_.LotNo = "L1";
    EXPECT_EQ(total_.UpdateTotalAndDetail(), 1);
    EXPECT_DOUBLE_EQ(itemStockNumber("P", "T"), 9);
    EXPECT_TRUE(boxTexts().empty());
}

struct WholeCase {
    const char* name;
    const char* quantity;
    double stored;
};

// With no parts decimals the import books whole units: halves go to the
// even neighbour.
const WholeCase kWholes[] = {
    {"Whole", "7", 7},
    {"HalfDownToEven", "2.5", 2},
    {"HalfUpToEven", "3.5", 4},
    {"BelowHalf", "2.4999", 2},
    {"AboveHalf", "0.501", 1},
    {"NegativeHalfToEven", "-2.5", -2},
    {"BlanksAround", " 5.5 ", 6},
    {"EmptyIsZero", "", 0},
};

class ImportWholes : public StockTest<std::tuple<Dialect, WholeCase>> {};

TEST_P(ImportWholes, RoundedToAWholeNumber)
{
    const WholeCase& c = std::get<1>(GetParam());
    std::ofstream(root_.ini() / "KSB.ini") << "[SYSTEM]\r\nNUMPRECISION=0\r\n";
    frame::program().settings.load(frame::program().paths.settingsFile);
    db_->exec(detailRow("02", "A1", "P", "T", "L1", "4"));
    total_.Stock_No = "02";
    total_.CellNo = "A1";
    total_.MatCode = "P";
    total_.MatType = "T";
    total_.LotNo = "L1";
    total_.RealNum = c.quantity;
    EXPECT_EQ(total_.UpdateTotalAndDetail(), 1);
    EXPECT_DOUBLE_EQ(itemStockNumber("P", "T"), c.stored);
    EXPECT_TRUE(boxTexts().empty());
}

STOCK_CASES_ON_BOTH(ImportWholes, kWholes);

struct UpdCase {
    const char* name;
    const char* lot;
    std::int16_t del;
    const char* quantity;
    const char* stored;  // afterwards, "<none>" when gone
    double change;       // of the item's stock
};

const UpdCase kUpds[] = {
    {"SetsTheQuantity", "L1", 0, "2.5", "2.5", -1.5},
    {"DeleteWithZero", "L1", -1, "0", "<none>", -4},
    {"KeepWithZero", "L1", 0, "0", "0", -4},
    {"DeleteAskedButNotZero", "L1", -1, "0.001", "0.001", -3.999},
    {"InsertsAMissingRow", "L2", 0, "1.5", "1.5", 1.5},
};

class Upds : public StockTest<std::tuple<Dialect, UpdCase>> {};

TEST_P(Upds, BookTheChange)
{
    const UpdCase& c = std::get<1>(GetParam());
    db_->exec(detailRow("02", "A1", "P", "T", "L1", "4"));
    const double before = itemStockNumber("P", "T");
    total_.Stock_No = "02";
    total_.CellNo = "A1";
    total_.MatCode = "P";
    total_.MatType = "T";
    total_.LotNo = c.lot;
    total_.RealNum = c.quantity;
    std::int16_t del = c.del;
    EXPECT_EQ(total_.UpdDetail(del), "");
    const auto rows = db_->query("SELECT realnum FROM t_detail WHERE lotno = " + q(c.lot));
    if (std::string(c.stored) == "<none>")
        EXPECT_TRUE(rows.empty());
    else
        EXPECT_DOUBLE_EQ(std::stod(rows.at(0).at(0)), std::stod(c.stored));
    EXPECT_NEAR(itemStockNumber("P", "T"), before + c.change, 1e-9);
}

STOCK_CASES_ON_BOTH(Upds, kUpds);

TEST_P(Bookings, UpdDetailRefusesARowChangedMeanwhile)
{
    total_.RealNum = "10";
    std::int16_t del = 0;
    const auto before = snapshot();
    EXPECT_EQ(total_.UpdDetail(del, "3"), "-2");  // the screen read 3; the row holds 4 now
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(total_.UpdDetail(del, "4.000"), "");
    EXPECT_DOUBLE_EQ(itemStockNumber("P", "T"), 10);
    total_.LotNo = "L7";
    EXPECT_EQ(total_.UpdDetail(del, "1"), "-2");  // gone meanwhile
    EXPECT_EQ(total_.UpdDetail(del, "0"), "");
}

TEST_P(Bookings, FailedWritesAreToldAndWriteNothing)
{
    refuse("refuse_detail", "UPDATE ON t_detail");
    const auto before = snapshot();
    total_.RealNum = "1";
    std::int16_t del = 0;
    EXPECT_EQ(total_.UpdDetail(del), "-1");
    EXPECT_EQ(total_.InsertItem(), -3);
    total_.RealNum = "x";
    EXPECT_EQ(total_.UpdDetail(del), "");  // reported as a fault, with its box
    EXPECT_EQ(snapshot(), before);
    frame::program().DbConnection = -1;
    Cls_Total unconnected;
    unconnected.RealNum = "1";
    EXPECT_EQ(unconnected.UpdDetail(del), "-1");
    EXPECT_EQ(unconnected.InsertItem(), -3);
}

// An item's lots saved as one whole: lots L1 (4 at A1) and L2 (2 at A2)
// corrected to 6 and 1; a lot that cannot be written stops the save, and
// nothing of it stands, the lots before it included.
struct ItemLotsCase {
    const char* name;
    const char* secondRead;      // what the screen read of L2
    const char* secondQuantity;  // what it writes there
    bool refuseUpdates;
    const char* result;
    std::size_t stoppedAt;
};
const ItemLotsCase kItemLots[] = {
    {"EveryLotStands", "2", "1", false, "", 2},
    {"SecondLotChangedSinceItWasRead", "3", "1", false, "-2", 1},
    {"UpdatesRefusedFromTheFirstLot", "2", "1", true, "-1", 0},
    {"SecondLotsQuantityNoNumber", "2", "x", false, "-1", 1},
};

class ItemLots : public StockTest<std::tuple<Dialect, ItemLotsCase>> {};

TEST_P(ItemLots, StandOrFallTogether)
{
    const ItemLotsCase& c = std::get<1>(GetParam());
    db_->exec(detailRow("02", "A1", "P", "T", "L1", "4"));
    db_->exec(detailRow("02", "A2", "P", "T", "L2", "2"));
    if (c.refuseUpdates) refuse("refuse_detail", "UPDATE ON t_detail");
    const auto before = db_->query("SELECT lotno, realnum FROM t_detail ORDER BY lotno");
    total_.MatCode = "P";
    total_.MatType = "T";
    const Cls_Total::LotsSaved saved = total_.UpdItemLots({
        {.stockNo = "02",
         .cellNo = "A1",
         .lotNo = "L1",
         .period = "",
         .realNum = "6",
         .quantityRead = "4",
         .deleted = false},
        {.stockNo = "02",
         .cellNo = "A2",
         .lotNo = "L2",
         .period = "",
         .realNum = c.secondQuantity,
         .quantityRead = c.secondRead,
         .deleted = false},
    });
    EXPECT_EQ(saved.result, c.result);
    EXPECT_EQ(saved.stoppedAt, c.stoppedAt);
    if (saved.result.empty()) {
        EXPECT_DOUBLE_EQ(itemStockNumber("P", "T"), 7);
    } else {
        EXPECT_EQ(db_->query("SELECT lotno, realnum FROM t_detail ORDER BY lotno"), before);
    }
}

STOCK_CASES_ON_BOTH(ItemLots, kItemLots);

// Inside a caller's scope the lots join it: the caller's rollback takes
// them back.
TEST_P(Bookings, ItemLotsJoinTheCallersScope)
{
    const auto before = snapshot();
    {
        frame::TransactionScope scope(total_.connection());
        EXPECT_EQ(total_
                      .UpdItemLots({{.stockNo = "02",
                                     .cellNo = "A1",
                                     .lotNo = "L1",
                                     .period = "",
                                     .realNum = "9",
                                     .quantityRead = "4",
                                     .deleted = false}})
                      .result,
                  "");
    }
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Bookings, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// A text a stock row cannot hold: longer than its column in CP932 bytes
// (PostgreSQL would refuse it, SQLite would keep it), or with a TAB or a
// line break that would split the rows of the query result file. Each
// booking refuses it alike on both databases, with the box naming the
// field, and writes nothing.
struct RowTextCase {
    std::string name;
    std::string Cls_Total::*field;
    std::string value;
    std::string box;
};
WMS_CASE_PRINTS_NAME(RowTextCase)

const RowTextCase kRowTexts[] = {
    {"FortyCharacterLot", &Cls_Total::LotNo, std::string(40, 'L'),
     "「t_detail.lotno」が長すぎます（40バイト、最大32バイト）。短くしてから保存してください。"},
    {"TwentyFiveCharacterCell", &Cls_Total::CellNo, std::string(25, 'C'),
     "「t_detail.cellno」が長すぎます（25バイト、最大10バイト）。短くしてから保存してください。"},
    {"SixKanjiCell", &Cls_Total::CellNo, "棚棚棚棚棚棚",
     "「t_detail.cellno」が長すぎます（12バイト、最大10バイト）。短くしてから保存してください。"},
    {"TabInTheLot", &Cls_Total::LotNo, "L\t9",
     "「t_detail.lotno」にタブか改行が含まれています。取り除いてから保存してください。"},
    {"LineFeedInTheCell", &Cls_Total::CellNo, "A\n2",
     "「t_detail.cellno」にタブか改行が含まれています。取り除いてから保存してください。"},
    {"CarriageReturnInTheExpiry", &Cls_Total::Period, "2026\r0101",
     "「t_detail.period」にタブか改行が含まれています。取り除いてから保存してください。"},
};

class RowTexts : public StockTest<std::tuple<Dialect, RowTextCase>> {};

TEST_P(RowTexts, AreRefusedByEveryBookingAndWriteNothing)
{
    const RowTextCase& c = std::get<1>(GetParam());
    const auto before = snapshot();
    const auto prepare = [&] {
        total_.Stock_No = "02";
        total_.CellNo = "A9";
        total_.MatCode = "P";
        total_.MatType = "T";
        total_.LotNo = "L9";
        total_.Period = "20260101";
        total_.RealNum = "3";
        total_.*c.field = c.value;
    };
    prepare();
    EXPECT_EQ(total_.InsertItem(), -3);
    prepare();
    std::int16_t del = 0;
    EXPECT_EQ(total_.UpdDetail(del), "-1");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{c.box, c.box}));
    EXPECT_EQ(snapshot(), before);
}

STOCK_CASES_ON_BOTH(RowTexts, kRowTexts);

}  // namespace
}  // namespace stock
