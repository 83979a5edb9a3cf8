// The confirm of new urgent goods-out lines on both databases, read back by
// the fixture's own connection: a line without lots, a lot-managed line
// with chosen, unchosen and empty lots, the lots the checks pass over (no
// place, no stock, expired, short, taken twice in one confirm), a refused
// write at each table, and line numbers taken at the confirm while another
// connection adds lines to the order. On PostgreSQL the stock table refuses
// a quantity below zero, so that a booking past the stock fails loudly.
#include "goodsout_fixture.h"

#include "dbbridge/yvodbc.h"
#include "platform/test_cases.h"
#include "warehouse/frame/database.h"

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace goodsout {
namespace {

using namespace goodsout::testing;
using goodslines::EnteredLine;
using goodslines::EnteredLot;
using goodslines::EnteredResults;
using goodslines::ResultsOutcome;
using Rows = std::vector<std::vector<std::string>>;

// What a progress window is told.
class Told : public goodslines::ResultsProgress {
public:
    void note(const std::string& text) override { notes.push_back(text); }
    std::vector<std::string> notes;
};

template <class Param>
class UrgentTest : public GoodsOutTest<Param> {
protected:
    void SetUp() override
    {
        GoodsOutTest<Param>::SetUp();
        if (!this->db_) return;
        if (dialect() == Dialect::PostgreSQL)
            this->db_->exec("ALTER TABLE t_detail ADD CONSTRAINT t_detail_not_below_zero CHECK (realnum >= 0)");
        // The fixture's stock (L1 10 until 2026-12-31, L2 4 without expiry)
        // and a third lot in another cell.
        this->db_->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, outnum, period) VALUES "
            "('01', '010102', 'P1', 'A', 'L3', 6, 0, '20260701')");
    }
    Dialect dialect() const
    {
        if constexpr (std::is_same_v<Param, Dialect>)
            return this->GetParam();
        else
            return std::get<0>(this->GetParam());
    }
    // A line as the urgent screen hands it: shown as No.no, part P1.
    static EnteredLine plainLine(const std::string& no, const std::string& lot, double qty,
                                 const std::string& cell = "010101")
    {
        return {.no = no,
                .line = 0,
                .itemCode = "P1",
                .itemType = "A",
                .partner = "D1",
                .reasonCode = "201",
                .memo1 = "急ぎ",
                .orderDate = "2026-02-03 09:00:00",
                .lotNo = lot,
                .stockNo = "01",
                .cellNo = cell,
                .mixNo = "1",
                .period = "20261231",
                .real = qty};
    }
    static EnteredLine lotLine(const std::string& no, std::vector<EnteredLot> lots)
    {
        EnteredLine line = plainLine(no, "", 0, "010109");
        line.period = "20270101";
        line.lotRows = true;
        line.lots = std::move(lots);
        return line;
    }
    static EnteredLot lot(const std::string& no, double qty, bool ticked = true, const std::string& cell = "010101")
    {
        return {.lotNo = no, .ticked = ticked, .real = qty, .period = "20261231", .stockNo = "01", .cellNo = cell,
                .mixNo = "2"};
    }
    static EnteredResults order(std::vector<EnteredLine> lines)
    {
        return {.orderNo = "U1", .realDate = "2026-02-03 09:00:00", .lines = std::move(lines)};
    }
    ResultsOutcome confirm(std::vector<EnteredLine> lines)
    {
        return this->out_->ConfirmUrgentLines(order(std::move(lines)), &told_);
    }

    // Quantities in hundredths.
    Rows lineRows() const
    {
        return this->db_->query(
            "SELECT indexno, lotno, CAST(round(realnum * 100) AS integer), CAST(round(denotenum * 100) AS integer), "
            "status, typeflag, stock_no, cell_no, coalesce(mix_no, ''), coalesce(period, ''), dest_code "
            "FROM t_output WHERE orderno = 'U1' ORDER BY indexno, lotno");
    }
    Rows lotRows() const
    {
        return this->db_->query(
            "SELECT indexno, subindex, lotno, CAST(round(realnum * 100) AS integer), status, typeflag, stock_no, "
            "cell_no, coalesce(mix_no, '') FROM t_output_detail WHERE orderno = 'U1' ORDER BY indexno, subindex");
    }
    Rows stockRows() const
    {
        return this->db_->query(
            "SELECT cellno, lotno, CAST(round(realnum * 100) AS integer), CAST(round(outnum * 100) AS integer) "
            "FROM t_detail ORDER BY cellno, lotno");
    }
    Rows tables() const
    {
        Rows all = lineRows();
        for (const Rows& part : {lotRows(), stockRows()}) all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    bool noted(const std::string& text) const
    {
        for (const std::string& n : told_.notes)
            if (n.find(text) != std::string::npos) return true;
        return false;
    }
    Told told_;
};

using Urgent = UrgentTest<Dialect>;

TEST_P(Urgent, APlainLineIsItsRowItsLotRowAndItsBooking)
{
    const ResultsOutcome o = confirm({plainLine("1", "L1", 3)});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written) << o.lineName;
    EXPECT_EQ(lineRows(), (Rows{{"1", "L1", "300", "300", "3", "2", "01", "010101", "1", "20261231", "D1"}}));
    EXPECT_EQ(lotRows(), (Rows{{"1", "1", "L1", "300", "3", "2", "01", "010101", "1"}}));
    EXPECT_EQ(stockRows(), (Rows{{"010101", "L1", "700", "300"}, {"010101", "L2", "400", "100"}, {"010102", "L3", "600", "0"}}));
    EXPECT_EQ(out_->IIndexArray, "1");
    EXPECT_TRUE(told_.notes.empty());
}

// Chosen lots of 3 and 2.5, one unchosen lot that is in no stock (neither
// checked nor written) and a chosen one of 0: two lot rows numbered in the
// order shown, each booked, then the line's row with their sum at the
// line's own place, without lot and slot.
TEST_P(Urgent, ALotManagedLineWritesItsChosenLotsThenItsRow)
{
    const ResultsOutcome o = confirm(
        {lotLine("1", {lot("L1", 3), lot("L9", 4, false), lot("L2", 0), lot("L3", 2.5, true, "010102")})});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written) << o.lineName;
    EXPECT_EQ(lotRows(), (Rows{{"1", "1", "L1", "300", "3", "2", "01", "010101", "2"},
                               {"1", "2", "L3", "250", "3", "2", "01", "010102", "2"}}));
    EXPECT_EQ(lineRows(), (Rows{{"1", "", "550", "550", "3", "2", "01", "010109", "", "20270101", "D1"}}))
        << "the line's own place and expiry, not its last lot's";
    EXPECT_EQ(stockRows(), (Rows{{"010101", "L1", "700", "300"}, {"010101", "L2", "400", "100"}, {"010102", "L3", "350", "250"}}));
    EXPECT_TRUE(told_.notes.empty()) << told_.notes.front();
}

// The first chosen lot is past its expiry: it is named and passed over,
// and the second lot becomes the line's first lot row.
TEST_P(Urgent, AnExpiredFirstLotGivesTheSecondTheFirstNumber)
{
    db_->exec("UPDATE t_detail SET period = '20260202' WHERE lotno = 'L1'");
    const ResultsOutcome o = confirm({lotLine("1", {lot("L1", 3), lot("L3", 2, true, "010102")})});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written);
    EXPECT_EQ(db_->query("SELECT subindex, lotno FROM t_output_detail"), (Rows{{"1", "L3"}}));
    EXPECT_DOUBLE_EQ(stockOfLot("L1"), 10);
    ASSERT_EQ(told_.notes.size(), 1u);
    EXPECT_NE(told_.notes[0].find("[P1]の有効期限が切れましたので，出庫できませんでした。"), std::string::npos)
        << told_.notes[0];
    EXPECT_NE(told_.notes[0].find(":[L1]"), std::string::npos) << told_.notes[0];
}

// Two lines issuing lot L2 (4 in stock) in one confirm: the second would
// take it below zero and is refused, naming what it lacks.
TEST_P(Urgent, TwoLinesOfOneLotCannotTakeItBelowZero)
{
    const ResultsOutcome o = confirm({plainLine("1", "L2", 3), lotLine("2", {lot("L2", 3)}), plainLine("3", "L2", 1)});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written);
    EXPECT_DOUBLE_EQ(stockOfLot("L2"), 0);
    EXPECT_EQ(db_->query("SELECT indexno, lotno FROM t_output ORDER BY indexno"), (Rows{{"1", "L2"}, {"2", "L2"}}));
    ASSERT_EQ(told_.notes.size(), 1u);
    EXPECT_NE(told_.notes[0].find("[P1]の在庫が足りないので，出庫できませんでした。不足数：2"), std::string::npos)
        << told_.notes[0];
    EXPECT_NE(told_.notes[0].find("No.2 P1"), std::string::npos) << told_.notes[0];
    EXPECT_EQ(out_->IIndexArray, "1,2");
}

// A lot-managed line with no chosen lot, or whose lots were all refused,
// writes nothing and takes no number; every line refused leaves nothing
// to label.
TEST_P(Urgent, ALineLeftWithoutLotsWritesNothing)
{
    const ResultsOutcome o = confirm({lotLine("1", {lot("L1", 2, false)}), lotLine("2", {lot("L9", 1)}),
                                      plainLine("3", "L9", 1)});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written);
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(count("t_output_detail"), "0");
    EXPECT_EQ(out_->IIndexArray, "");
    EXPECT_TRUE(noted("ロットが選ばれていないので、次の行は登録されません。\rNo.1 P1"));
    EXPECT_TRUE(noted("[P1]が在庫ないので，出庫できませんでした。一度入庫してください。\rNo.2 P1"));
    EXPECT_TRUE(noted("[P1]が在庫ないので，出庫できませんでした。一度入庫してください。\rNo.3 P1"));
}

INSTANTIATE_TEST_SUITE_P(Dialects, Urgent, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// One lot checked on its own, beside a plain line that is always written:
// what it is told and whether the lot is issued.
struct CheckCase {
    std::string name;
    bool lotManaged;
    std::string lot, stockNo, cell, stockPeriod;  // stockPeriod: L1's expiry in stock, "-" unchanged
    double quantity;
    std::string note;  // empty: issued
};
WMS_CASE_PRINTS_NAME(CheckCase)
const CheckCase kChecks[] = {
    {"ALotWithoutCell", true, "L1", "01", "", "-", 1, "ロットNoを選んでください。"},
    {"ALotWithoutWarehouse", true, "L1", "", "010101", "-", 1, "ロットNoを選んでください。"},
    {"ALotInNoStockRow", true, "L9", "01", "010101", "-", 1, "]が在庫ないので，出庫できませんでした。"},
    {"ALotInAnotherCell", true, "L1", "01", "010102", "-", 1, "]が在庫ないので，出庫できませんでした。"},
    {"APlainLineInNoStockRow", false, "L9", "01", "010101", "-", 1, "]が在庫ないので，出庫できませんでした。"},
    {"APlainLineWithoutCell", false, "L1", "01", "", "-", 1, "]が在庫ないので，出庫できませんでした。"},
    {"ExpiredYesterday", true, "L1", "01", "010101", "20260202", 1, "]の有効期限が切れましたので"},
    {"APlainLineExpiredYesterday", false, "L1", "01", "010101", "20260202", 1, "]の有効期限が切れましたので"},
    {"ExpiresToday", true, "L1", "01", "010101", "20260203", 1, ""},
    {"WithoutExpiry", true, "L2", "01", "010101", "-", 1, ""},
    {"MoreThanInStock", true, "L1", "01", "010101", "-", 10.5, "]の在庫が足りないので，出庫できませんでした。不足数：0.5"},
    {"APlainLineOfMoreThanInStock", false, "L1", "01", "010101", "-", 11, "不足数：1"},
    {"AllThatIsInStock", false, "L1", "01", "010101", "-", 10, ""},
};
class Checks : public UrgentTest<std::tuple<Dialect, CheckCase>> {};

TEST_P(Checks, PassOverTheLotAndNameIt)
{
    const CheckCase& c = std::get<1>(GetParam());
    if (c.stockPeriod != "-") db_->exec("UPDATE t_detail SET period = '" + c.stockPeriod + "' WHERE lotno = 'L1'");
    EnteredLine checked = plainLine("2", c.lot, c.quantity, c.cell);
    checked.stockNo = c.stockNo;
    if (c.lotManaged) {
        EnteredLot one = lot(c.lot, c.quantity, true, c.cell);
        one.stockNo = c.stockNo;
        checked = lotLine("2", {one});
    }
    const double before = stockOfItem("P1");
    const ResultsOutcome o = confirm({plainLine("1", "L3", 1, "010102"), checked});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written) << o.lineName;
    if (c.note.empty()) {
        EXPECT_TRUE(told_.notes.empty()) << told_.notes.front();
        EXPECT_EQ(db_->query("SELECT indexno, subindex, lotno FROM t_output_detail ORDER BY indexno"),
                  (Rows{{"1", "1", "L3"}, {"2", "1", c.lot}}));
        EXPECT_DOUBLE_EQ(stockOfItem("P1"), before - 1 - c.quantity);
        EXPECT_EQ(out_->IIndexArray, "1,2");
    } else {
        ASSERT_EQ(told_.notes.size(), 1u);
        EXPECT_NE(told_.notes[0].find(c.note), std::string::npos) << told_.notes[0];
        EXPECT_NE(told_.notes[0].find("No.2 P1"), std::string::npos) << told_.notes[0];
        EXPECT_EQ(db_->query("SELECT indexno, lotno FROM t_output ORDER BY indexno"), (Rows{{"1", "L3"}}));
        EXPECT_EQ(count("t_output_detail"), "1");
        EXPECT_DOUBLE_EQ(stockOfItem("P1"), before - 1);
        EXPECT_EQ(out_->IIndexArray, "1");
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, Checks, onBothDatabases(kChecks), DialectCaseName());

// A trigger refuses one statement in the middle of a confirm of three
// lines: the lines, lots and stock stay exactly as they were, and the line
// being written is named.
struct RefusedCase {
    std::string name;
    std::string event;
    std::string when;
    std::string line;
};
WMS_CASE_PRINTS_NAME(RefusedCase)
const RefusedCase kRefused[] = {
    {"TheSecondLinesSecondLotsBooking", "UPDATE ON t_detail", "NEW.lotno = 'L3'", "No.2 P1"},
    {"TheSecondLinesSecondLotRow", "INSERT ON t_output_detail", "NEW.lotno = 'L3'", "No.2 P1"},
    {"TheSecondLinesOwnRow", "INSERT ON t_output", "NEW.indexno = 3", "No.2 P1"},
    {"TheLastLinesLotRow", "INSERT ON t_output_detail", "NEW.indexno = 4", "No.3 P1"},
};
class RefusedUrgent : public UrgentTest<std::tuple<Dialect, RefusedCase>> {};

TEST_P(RefusedUrgent, LeavesLinesLotsAndStockAsTheyWere)
{
    const RefusedCase& c = std::get<1>(GetParam());
    ASSERT_EQ(confirm({plainLine("1", "L1", 1)}).ended, ResultsOutcome::Ended::Written);
    const Rows before = tables();
    refuse("refuse_one", c.event, c.when);
    boxes_.then(std::nullopt);
    const ResultsOutcome o = confirm(
        {plainLine("1", "L1", 1), lotLine("2", {lot("L1", 3), lot("L3", 1, true, "010102")}), plainLine("3", "L2", 2)});
    EXPECT_EQ(o.ended, ResultsOutcome::Ended::Failed);
    EXPECT_EQ(o.lineName.rfind(c.line, 0), 0u) << o.lineName;
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(out_->IIndexArray, "");
}

INSTANTIATE_TEST_SUITE_P(Dialects, RefusedUrgent, onBothDatabases(kRefused), DialectCaseName());

// Another connection adds a line to the order after ours was checked: each
// new line takes the next free number as it is written, so none is shared.
class UrgentNumbers : public UrgentTest<Dialect> {
protected:
    void TearDown() override
    {
        if (second_ >= 0) YvDisconnectOdbc(second_);
        UrgentTest<Dialect>::TearDown();
    }
    std::int32_t second_ = -1;
};

TEST_P(UrgentNumbers, AreTakenAtTheConfirm)
{
    ASSERT_EQ(confirm({plainLine("1", "L1", 1)}).ended, ResultsOutcome::Ended::Written);
    const std::int32_t office = frame::program().DbConnection;
    second_ = frame::OpenDb(db_->dsn(), "", "");
    ASSERT_GE(second_, 0);
    frame::program().DbConnection = second_;
    {
        Cls_Output other;
        frame::program().DbConnection = office;
        ASSERT_EQ(other.ConfirmUrgentLines(order({plainLine("2", "L2", 1)})).ended, ResultsOutcome::Ended::Written);
    }
    EnteredLine shown = plainLine("2", "L1", 2);
    shown.line = 2;
    ASSERT_EQ(confirm({shown, lotLine("3", {lot("L3", 1, true, "010102")})}).ended, ResultsOutcome::Ended::Written);
    EXPECT_EQ(db_->query("SELECT indexno, lotno FROM t_output ORDER BY indexno"),
              (Rows{{"1", "L1"}, {"2", "L2"}, {"3", "L1"}, {"4", ""}}));
    EXPECT_EQ(db_->query("SELECT indexno, subindex, lotno FROM t_output_detail ORDER BY indexno"),
              (Rows{{"1", "1", "L1"}, {"2", "1", "L2"}, {"3", "1", "L1"}, {"4", "1", "L3"}}));
    EXPECT_EQ(out_->IIndexArray, "3,4");
}

INSTANTIATE_TEST_SUITE_P(Dialects, UrgentNumbers, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace goodsout
