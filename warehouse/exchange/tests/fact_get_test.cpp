// The result applier on both databases and both sides: a result completes
// its line where it stands (quantity replaced, status "2", the record's
// non-empty texts), another cell or a finished line is refused with
// nothing written, and a line the order lacks is inserted as a result line.
#include "warehouse/exchange/fact_get.h"

#include "platform/test_cases.h"
#include "record_fixture.h"
#include "warehouse/users/person.h"

namespace exchange {
namespace {

using namespace records::testing;
using Texts = std::vector<std::string>;

// One result record applied to at most one earlier line. In the first case the line has quantity
// 3, partner OLD and operator op; afterwards it has 7, P9 and u1, and its status went from 0 to 2.
struct ApplyCase {
    std::string name;
    // Put into the earlier line as its status; "3" is the finished line that a result may not
    // touch.
    std::string existingStatus;  // empty: no line before
    std::string orderNo, index, cell;
    bool emptyTexts;  // the record's partner, reason and remarks empty
    // With two applications the quantity must still be 7: added up it would be 10 or 14.
    int times;        // applications of the same record
    // What the last AddNew answers: 1 for applied, -1 for refused.
    std::int32_t result;
    // The side's rows by index: "index|lot|partner|realnum|status|typeflag|
    // memo1|reason|cell|operator".
    Texts rows;
};
WMS_CASE_PRINTS_NAME(ApplyCase)

const ApplyCase kApplyCases[] = {
    {"CompletesTheLineWhereItStands", "0", "O1", "1", "C0", false, 1, 1, {"1|L1|P9|7|2|0|m1|R9|C0|u1"}},
    {"EmptyTextsKeepTheLines", "1", "O1", "1", "C0", true, 1, 1, {"1|L1|OLD|7|2|0|old|R0|C0|u1"}},
    {"TwiceReplacesTheQuantity", "0", "O1", "1", "C0", false, 2, 1, {"1|L1|P9|7|2|0|m1|R9|C0|u1"}},
    {"AnotherCellIsRefused", "0", "O1", "1", "C9", false, 1, -1, {"1|L1|OLD|3|0|0|old|R0|C0|op"}},
    {"AFinishedLineIsNotReopened", "3", "O1", "1", "C0", false, 1, -1, {"1|L1|OLD|3|3|0|old|R0|C0|op"}},
    {"ALineTheOrderLacksIsInserted",
     "0",
     "O1",
     "2",
     "C0",
     false,
     1,
     1,
     {"1|L1|OLD|3|0|0|old|R0|C0|op", "2|L1|P9|7|2|0|m1|R9|C0|u1"}},
    {"ANewLineTakesEmptyTextsAsTheyAre", "", "O1", "1", "C0", true, 1, 1, {"1|L1||7|2|0|||C0|u1"}},
    {"AnOrderOfSpacesWritesNothing", "", "   ", "1", "C0", false, 1, -1, {}},
};

using Side = bool;  // true: goods-out
// The same cases run for goods-in and goods-out. The helpers pick the table and the partner
// column, the two places in which the sides differ here.
class FactGet : public RecordDbTest<std::tuple<Dialect, ApplyCase, Side>> {
protected:
    const ApplyCase& row() const { return std::get<1>(GetParam()); }
    bool goodsOut() const { return std::get<2>(GetParam()); }
    std::string table() const { return goodsOut() ? "t_output" : "t_input"; }
    std::string partner() const { return goodsOut() ? "dest_code" : "supply_code"; }
};

TEST_P(FactGet, AppliesTheResult)
{
    const ApplyCase& c = row();
    // The applier takes the operator from the logged-in user, which is shared by the whole
    // program. Lines it completes or inserts show u1, lines it refuses keep op.
    users::loginUser().id = "u1";
    // The earlier line is always order O1, index 1, cell C0. Cases that ask for index 2 or cell C9
    // miss it on purpose.
    if (!c.existingStatus.empty())
        db_->exec("INSERT INTO " + table() + " (orderno, indexno, " + partner() +
                  ", lotno, item_code, item_type, stock_no, cell_no, denotenum, realnum, memo1, reason_code, status, "
                  "typeflag, procflag, operateid) VALUES ('O1', 1, 'OLD', 'L1', 'P1', 'T1', '01', 'C0', 3, 3, 'old', "
                  "'R0', '" +
                  c.existingStatus + "', '0', '0', 'op')");
    Cls_FactGet f;
    std::int32_t result = 0;
    // The fields are filled anew before each application, so the test does not depend on what
    // AddNew leaves in them.
    for (int i = 0; i < c.times; ++i) {
        f.OrderNo = c.orderNo;
        f.Index = c.index;
        f.LotNo = "L1";
        f.TypeFlag = "0";
        f.OrderDate = "2026/02/03";
        f.Item_Code = "P1";
        f.Item_Type = "T1";
        f.Stock_No = "01";
        f.Cell_No = c.cell;
        f.RealNum = "7";
        f.ProcFlag = "1";
        (goodsOut() ? f.Dest_Code : f.Supply_Code) = c.emptyTexts ? "" : "P9";
        f.Reason_Code = c.emptyTexts ? "" : "R9";
        f.memo1 = c.emptyTexts ? "" : "m1";
        // The flag chooses the side, so partner field and flag have to agree: Dest_Code with true,
        // Supply_Code with false.
        result = f.AddNew(goodsOut());
    }
    EXPECT_EQ(result, c.result);
    Texts rows;
    // The inner cast drops the decimals and the outer one makes text, so both databases give "7"
    // and not two spellings of one number. The ordering keeps two rows comparable with the
    // expected list.
    for (const auto& r : db_->query("SELECT indexno, lotno, " + partner() +
                                    ", CAST(CAST(realnum AS integer) AS varchar(12)), status, typeflag, memo1, "
                                    "reason_code, cell_no, operateid FROM " +
                                    table() + " ORDER BY indexno")) {
        std::string line;
        for (std::size_t i = 0; i < r.size(); ++i) line += (i ? "|" : "") + r[i];
        rows.push_back(line);
    }
    // Compares all rows of the side's table, so a refused record that still added a line would
    // fail here.
    EXPECT_EQ(rows, c.rows);
    // No stock is booked by a result.
    EXPECT_EQ(count("t_detail"), "0");
    EXPECT_EQ(count("t_total"), "0");
}

// Two databases, eight cases and two sides give 32 tests.
std::vector<std::tuple<Dialect, ApplyCase, Side>> applyCases()
{
    std::vector<std::tuple<Dialect, ApplyCase, Side>> out;
    for (const Dialect d : {Dialect::SQLite, Dialect::PostgreSQL})
        for (const ApplyCase& c : kApplyCases)
            for (const Side s : {false, true}) out.emplace_back(d, c, s);
    return out;
}

// The name ends in _Out or _In after the side, which keeps the two runs of one case apart.
INSTANTIATE_TEST_SUITE_P(Results, FactGet, ::testing::ValuesIn(applyCases()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Dialect::PostgreSQL ? "PostgreSQL_"
                                                                                                : "SQLite_") +
                                    std::get<1>(info.param).name + (std::get<2>(info.param) ? "_Out" : "_In");
                         });

// The bookings on a cell that holds 10 of part P1 (goods-in 4, goods-out
// 1, first goods-in 2026-01-05 unless the case empties it) and a stock row
// of lot L1 and of lot L2.
struct BookingCase {
    std::string name;
    // C0 is the cell being booked, so the part is at home there; C9 makes it another part's cell
    // and the two quantity bookings refuse.
    std::string defaultCell;  // the part's own cell in t_item
    bool firstInKnown;
    // A pointer to the member to call, so one test body serves goods-in, goods-out and the
    // deletion of stock rows.
    std::int32_t (Cls_FactGet::*booking)();
    std::int32_t result;
    // Worked from 10 in stock, 4 in and 1 out with a booking of 7: goods-in gives 17, 11 and 1,
    // goods-out gives 3, 4 and 8. Just the last date of the booked side is set; a date without a
    // value reads as empty.
    std::string cell;  // "realnum|innum|outnum|firstin|lastin|lastout"
    std::string lots;  // the stock rows' lots left
};
WMS_CASE_PRINTS_NAME(BookingCase)

const BookingCase kBookingCases[] = {
    {"GoodsInAddsAndKeepsTheFirstDate", "C0", true, &Cls_FactGet::ITotalUpd, 1,
     "17|11|1|2026-01-05|2026-02-03|", "L1,L2"},
    {"GoodsInIntoACellWithoutAFirstDateSetsIt", "C0", false, &Cls_FactGet::ITotalUpd, 1,
     "17|11|1|2026-02-03|2026-02-03|", "L1,L2"},
    {"GoodsInIntoAnotherPartsCellIsRefused", "C9", true, &Cls_FactGet::ITotalUpd, -1, "10|4|1|2026-01-05||",
     "L1,L2"},
    {"GoodsOutTakesOff", "C0", true, &Cls_FactGet::OTotalUpd, 1, "3|4|8|2026-01-05||2026-02-03", "L1,L2"},
    {"GoodsOutFromAnotherPartsCellIsRefused", "C9", true, &Cls_FactGet::OTotalUpd, -1, "10|4|1|2026-01-05||",
     "L1,L2"},
    {"TheLotsStockRowsGo", "C9", true, &Cls_FactGet::DetailDel, 1, "10|4|1|2026-01-05||", "L2"},
};

// Each test starts from a single cell row and two stock rows, so a changed row can be told from an
// added one.
class FactGetBooking : public RecordDbTest<std::tuple<Dialect, BookingCase>> {};

TEST_P(FactGetBooking, BooksTheCell)
{
    const BookingCase& c = std::get<1>(GetParam());
    db_->exec("INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('P1', 'T1', 'x', '01', '" +
              c.defaultCell + "')");
    // A first date that is not known is stored as NULL, the state in which a goods-in booking has
    // to fill it.
    db_->exec(std::string("INSERT INTO t_total (stock_no, cellno, mixno, item_code, item_type, realnum, innum, "
                          "outnum, firstindate) VALUES ('01', 'C0', '1', 'P1', 'T1', 10, 4, 1, ") +
              (c.firstInKnown ? "'2026-01-05 00:00:00'" : "NULL") + ")");
    // Two lots in the same cell show that the deletion goes by lot: L1 is removed and L2 stays.
    for (const char* lot : {"L1", "L2"})
        db_->exec(std::string("INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) "
                              "VALUES ('01', 'C0', 'P1', 'T1', '") +
                  lot + "', 5)");
    Cls_FactGet f;
    f.Stock_No = "01";
    f.Cell_No = "C0";
    f.Item_Code = "P1";
    f.Item_Type = "T1";
    f.LotNo = "L1";
    f.RealNum = "7";
    // None of the bookings is told the part's own cell; they have to find it through item code and
    // type.
    EXPECT_EQ((f.*c.booking)(), c.result);
    const auto r = db_->query(
        "SELECT CAST(CAST(realnum AS integer) AS varchar(12)), CAST(CAST(innum AS integer) AS varchar(12)), "
        "CAST(CAST(outnum AS integer) AS varchar(12)), firstindate, lastindate, lastoutdate FROM t_total");
    // A booking changes the cell's row and must not add a second one.
    ASSERT_EQ(r.size(), 1u);
    std::string cell;
    // Ten characters keep the day of a date and drop its time; the quantities are shorter and pass
    // uncut.
    for (std::size_t i = 0; i < r[0].size(); ++i) cell += (i ? "|" : "") + r[0][i].substr(0, 10);
    EXPECT_EQ(cell, c.cell);
    std::string lots;
    // The two quantity bookings leave both lots, and the deletion leaves the cell's quantities as
    // they were.
    for (const auto& l : db_->query("SELECT lotno FROM t_detail ORDER BY lotno")) lots += (lots.empty() ? "" : ",") + l[0];
    EXPECT_EQ(lots, c.lots);
}

INSTANTIATE_TEST_SUITE_P(Bookings, FactGetBooking, onBothDatabases(kBookingCases), DialectCaseName());

// GetMaxNo tells an order that the side's table already holds.
class FactGetOrders : public RecordDbTest<Dialect> {};

// The answer is a yes or no and not a number from the table: -1 for an order already there, 1 for
// a new one. O1 stands in t_output alone, so the goods-in side takes it as new.
TEST_P(FactGetOrders, GetMaxNoTellsAKnownOrder)
{
    db_->exec("INSERT INTO t_output (orderno, indexno, lotno, typeflag, status) VALUES ('O1', 1, '', '0', '0')");
    Cls_FactGet f;
    f.OrderNo = "O1";
    EXPECT_EQ(f.GetMaxNo(true), -1);
    EXPECT_EQ(f.GetMaxNo(false), 1);
    f.OrderNo = "O2";
    EXPECT_EQ(f.GetMaxNo(true), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialects, FactGetOrders, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace exchange
