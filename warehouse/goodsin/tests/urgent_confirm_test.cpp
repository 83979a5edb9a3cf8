// The confirm of new urgent goods-in lines on both databases, read back by
// the fixture's own connection: a line without lots, a lot-managed line with
// lots taken, left untaken and of 0, a lot without a cell that stops every
// line, a refused write at each table, a caller's scope, and line numbers
// taken at the confirm while another workstation adds lines to the order.
#include "goodsin_fixture.h"

#include "platform/test_cases.h"
#include "warehouse/frame/database.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace goodsin {
namespace {

using namespace goodsin::testing;
using goodslines::EnteredLine;
using goodslines::EnteredLot;
using goodslines::EnteredResults;
using goodslines::ResultsOutcome;
using Rows = std::vector<std::vector<std::string>>;

// What a progress window is told.
class Told : public goodslines::ResultsProgress {
public:
    void note(const std::string& text) override { notes.push_back(text); }
    void written(std::size_t line) override { lines.push_back(line); }
    std::vector<std::string> notes;
    std::vector<std::size_t> lines;
};

template <class Param>
class UrgentTest : public GoodsInTest<Param> {
protected:
    void SetUp() override
    {
        GoodsInTest<Param>::SetUp();
        if (!this->db_) return;
        this->db_->exec(
            "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, callout) "
            "VALUES ('02', '自由倉庫', '2', '1', '1', '0', '31')");
    }
    // A line as the urgent screen hands it: shown as No.no, part P1.
    static EnteredLine plainLine(const std::string& no, const std::string& lot, double qty,
                                 const std::string& cell = "010101")
    {
        return {.no = no,
                .line = 0,
                .itemCode = "P1",
                .itemType = "A",
                .partner = "S1",
                .reasonCode = "101",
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
        EnteredLine line = plainLine(no, "", 0, "C9");
        line.stockNo = "02";
        line.mixNo = "";
        line.period = "20270101";
        line.lotRows = true;
        line.lots = std::move(lots);
        return line;
    }
    static EnteredLot lot(const std::string& no, double qty, bool ticked = true, const std::string& cell = "C1")
    {
        return {.lotNo = no,
                .ticked = ticked,
                .real = qty,
                .period = "20260630",
                .stockNo = "02",
                .cellNo = cell,
                .mixNo = "2"};
    }
    static EnteredResults order(std::vector<EnteredLine> lines)
    {
        return {.orderNo = "U1", .realDate = "2026-02-03 09:00:00", .lines = std::move(lines)};
    }
    ResultsOutcome confirm(std::vector<EnteredLine> lines)
    {
        return this->in_->ConfirmUrgentLines(order(std::move(lines)), &told_);
    }

    Rows lineRows() const
    {
        return this->db_->query(
            "SELECT indexno, lotno, CAST(round(realnum * 100) AS integer), CAST(round(denotenum * 100) AS integer), status, typeflag, "
            "stock_no, cell_no, coalesce(mix_no, ''), coalesce(period, '') FROM t_input WHERE orderno = 'U1' "
            "ORDER BY indexno, lotno");
    }
    Rows lotRows() const
    {
        return this->db_->query(
            "SELECT indexno, subindex, lotno, CAST(round(realnum * 100) AS integer), status, typeflag, stock_no, cell_no, "
            "period FROM t_input_detail WHERE orderno = 'U1' ORDER BY indexno, subindex");
    }
    Rows stockRows() const
    {
        return this->db_->query(
            "SELECT stock_no, cellno, lotno, CAST(round(realnum * 100) AS integer) FROM t_detail ORDER BY stock_no, cellno, "
            "lotno");
    }
    Rows tables() const
    {
        Rows all = lineRows();
        for (const Rows& part : {lotRows(), stockRows()}) all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    Told told_;
};

using Urgent = UrgentTest<Dialect>;

TEST_P(Urgent, APlainLineIsItsRowItsLotRowAndItsStock)
{
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) "
        "VALUES ('01', '010101', 'P1', 'A', 'A1', 2)");
    const ResultsOutcome o = confirm({plainLine("1", "A1", 12.5)});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written);
    const std::string q = "1250";  // quantities in hundredths
    EXPECT_EQ(lineRows(), (Rows{{"1", "A1", q, q, "3", "2", "01", "010101", "1", "20261231"}}));
    EXPECT_EQ(lotRows(), (Rows{{"1", "1", "A1", q, "3", "2", "01", "010101", "20261231"}}));
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'A1'"), 14.5);
    EXPECT_EQ(in_->IIndex, 1);
    EXPECT_EQ(told_.lines, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(told_.notes.empty());
}

// Two of three lots taken, one taken lot of 0: two lot rows numbered in the
// order shown, each booked at its own place; the line's row after them
// with their sum at the line's own place. The untaken lot and the lot of 0
// leave no row and no stock row, not even an empty one.
TEST_P(Urgent, ALotManagedLineWritesItsTakenLotsThenItsRow)
{
    const ResultsOutcome o = confirm({lotLine(
        "1", {lot("L1", 3), lot("L2", 4, false), lot("L0", 0), lot("L3", 2.5, true, "C2")})});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written);
    const std::string three = "300", half = "250", sum = "550";
    EXPECT_EQ(lotRows(), (Rows{{"1", "1", "L1", three, "3", "2", "02", "C1", "20260630"},
                               {"1", "2", "L3", half, "3", "2", "02", "C2", "20260630"}}));
    EXPECT_EQ(lineRows(), (Rows{{"1", "", sum, sum, "3", "2", "02", "C9", "", "20270101"}}))
        << "the line's own place, not its last lot's";
    EXPECT_EQ(stockRows(), (Rows{{"02", "C1", "L1", three}, {"02", "C2", "L3", half}}));
}

TEST_P(Urgent, ALineOfLotsAllOfZeroWritesNothing)
{
    const ResultsOutcome o = confirm({lotLine("1", {lot("L1", 0), lot("L2", 0)}), plainLine("2", "A1", 1)});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written);
    EXPECT_EQ(count("t_detail"), "1");
    EXPECT_EQ(db_->query("SELECT indexno, lotno FROM t_input ORDER BY indexno"), (Rows{{"1", "A1"}}))
        << "the line of zeros took no line number";
    ASSERT_EQ(told_.notes.size(), 1u) << "a line that writes nothing is named";
    EXPECT_NE(told_.notes[0].find("ロットが入力されていないので"), std::string::npos) << told_.notes[0];
    EXPECT_NE(told_.notes[0].find("\rNo.1 P1"), std::string::npos) << told_.notes[0];
}

// A lot-managed line typed without any lot writes nothing, and is named so
// that it does not vanish from the screen unseen.
TEST_P(Urgent, ALotManagedLineWithoutLotsIsNamedAndWritesNothing)
{
    const ResultsOutcome o = confirm({lotLine("1", {}), lotLine("2", {lot("L1", 2, false)}), plainLine("3", "A1", 1)});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written);
    ASSERT_EQ(told_.notes.size(), 1u);
    EXPECT_NE(told_.notes[0].find("No.1 P1\rNo.2 P1"), std::string::npos) << told_.notes[0];
    EXPECT_EQ(db_->query("SELECT indexno, lotno FROM t_input ORDER BY indexno"), (Rows{{"1", "A1"}}));
}

// A lot without a cell on the second of three lines refuses the confirm
// before anything is written, the first line's included, and names the
// line and the lot; even an untaken lot needs one.
TEST_P(Urgent, ALotWithoutACellStopsEveryLine)
{
    for (bool ticked : {true, false}) {
        const ResultsOutcome o = confirm({plainLine("1", "A1", 1), lotLine("2", {lot("L1", 3), lot("L2", 1, ticked, "")}),
                                          plainLine("3", "A3", 1)});
        EXPECT_EQ(o.ended, ResultsOutcome::Ended::Refused);
        EXPECT_EQ(o.line, 1u);
        EXPECT_EQ(o.lineName, "No.2 P1");
        EXPECT_NE(o.refusal.find("棚番号が入力されていなので、実績登録は出来ません。"), std::string::npos);
        EXPECT_NE(o.refusal.find("\rNo.2 P1 "), std::string::npos) << o.refusal;
        EXPECT_NE(o.refusal.find(":[L2]"), std::string::npos) << "the lot's caption and number: " << o.refusal;
        EXPECT_EQ(tables(), Rows{});
    }
}

// A line without lots and without a cell is passed over, and the lines
// passed over are named together in one note; the others are written.
TEST_P(Urgent, PlainLinesWithoutACellArePassedOverAndNamedOnce)
{
    const ResultsOutcome o =
        confirm({plainLine("1", "A1", 1, ""), plainLine("2", "A2", 2), plainLine("3", "A3", 3, "")});
    ASSERT_EQ(o.ended, ResultsOutcome::Ended::Written);
    ASSERT_EQ(told_.notes.size(), 1u);
    EXPECT_NE(told_.notes[0].find("No.1 P1\rNo.3 P1"), std::string::npos) << told_.notes[0];
    EXPECT_EQ(db_->query("SELECT indexno, lotno FROM t_input"), (Rows{{"1", "A2"}}));
}

// Lines another workstation adds to the order after the screen read it
// keep their numbers: each new line takes the next free one as it is
// written, whatever number the screen showed.
TEST_P(Urgent, LineNumbersAreTakenAtTheConfirm)
{
    ASSERT_EQ(confirm({plainLine("1", "A1", 1)}).ended, ResultsOutcome::Ended::Written);
    OtherWorkstation other(*db_);
    ASSERT_TRUE(other.connected());
    EnteredLine shown = plainLine("2", "A2", 2);
    shown.line = 2;
    EXPECT_EQ(other.in->ConfirmUrgentLines(order({plainLine("2", "B2", 5)})).ended, ResultsOutcome::Ended::Written);
    ASSERT_EQ(confirm({shown, lotLine("3", {lot("L1", 1)})}).ended, ResultsOutcome::Ended::Written);
    EXPECT_EQ(db_->query("SELECT indexno, lotno FROM t_input ORDER BY indexno"),
              (Rows{{"1", "A1"}, {"2", "B2"}, {"3", "A2"}, {"4", ""}}));
    EXPECT_EQ(db_->query("SELECT indexno, subindex, lotno FROM t_input_detail ORDER BY indexno"),
              (Rows{{"1", "1", "A1"}, {"2", "1", "B2"}, {"3", "1", "A2"}, {"4", "1", "L1"}}));
}

// The terminal server adds a line to the same order while our confirm's
// scope is still open: it waits for the order our line holds, then reads
// our line and takes the number after it.
TEST_P(Urgent, ATerminalAddingALineMeanwhileWaitsForTheNumberTaken)
{
    const bool server = GetParam() == Dialect::PostgreSQL;
    std::thread terminal;
    {
        frame::TransactionScope scope(in_->connection());
        in_->OrderNo = "U1";
        in_->Item_Code = "P1";
        in_->Item_Type = "A";
        in_->LotNo = "A1";
        in_->RealNum = 1;
        ASSERT_EQ(in_->ConfirmUrgentLine({}, false), 1);
        ASSERT_EQ(in_->IIndex, 1);
        terminal = std::thread([this, server] {
            platform::testing::TestDatabase::Session session(*db_);
            session.exec(server ? "BEGIN" : "BEGIN IMMEDIATE");
            if (server) session.exec("SELECT pg_advisory_xact_lock(hashtext('t_input'), hashtext('U1'))");
            session.exec(
                "INSERT INTO t_input (orderno, indexno, lotno, item_code, item_type, status, typeflag, realnum) "
                "SELECT 'U1', coalesce(max(indexno), 0) + 1, 'T1', 'P1', 'A', '3', '2', 1 FROM t_input "
                "WHERE orderno = 'U1'");
            session.exec("COMMIT");
        });
        // Time for the terminal to reach the order; it waits there.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(scope.Commit());
    }
    terminal.join();
    EXPECT_EQ(db_->query("SELECT indexno, lotno FROM t_input ORDER BY indexno"), (Rows{{"1", "A1"}, {"2", "T1"}}));
}

// Inside a caller's scope the line stands or falls with it: a refused
// booking fails the caller's scope, and nothing of the line stays.
TEST_P(Urgent, ALineJoinsTheCallersScope)
{
    refuseWrites("t_detail");
    bool committed = true;
    {
        frame::TransactionScope scope(in_->connection());
        in_->OrderNo = "U1";
        in_->LotNo = "A1";
        in_->RealNum = 2;
        EXPECT_EQ(in_->ConfirmUrgentLine({}, false), -1);
        committed = scope.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(tables(), Rows{});
}

INSTANTIATE_TEST_SUITE_P(Dialects, Urgent, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// A trigger refuses one statement in the middle of a confirm of three
// lines: the lines, lots and stock stay exactly as they were, and the line
// being written is named.
struct RefusedCase {
    std::string name;
    std::string event;
    std::string when;
    std::string line;  // the line named, and its lot where a lot's write failed
    std::string lot;
};
WMS_CASE_PRINTS_NAME(RefusedCase)
const RefusedCase kRefused[] = {
    {"TheSecondLinesSecondLotRow", "INSERT ON t_input_detail", "NEW.lotno = 'L2'", "No.2 P1", "L2"},
    {"TheSecondLinesSecondLotsStock", "INSERT ON t_detail", "NEW.lotno = 'L2'", "No.2 P1", "L2"},
    {"TheSecondLinesOwnRow", "INSERT ON t_input", "NEW.indexno = 3", "No.2 P1", ""},
    {"TheLastLinesLotRow", "INSERT ON t_input_detail", "NEW.lotno = 'A3'", "No.3 P1", "A3"},
};
class RefusedUrgent : public UrgentTest<std::tuple<Dialect, RefusedCase>> {};

TEST_P(RefusedUrgent, LeavesLinesLotsAndStockAsTheyWere)
{
    const RefusedCase& c = std::get<1>(GetParam());
    ASSERT_EQ(confirm({plainLine("1", "A0", 1)}).ended, ResultsOutcome::Ended::Written);
    const Rows before = tables();
    refuse("refuse_one", c.event, c.when);
    boxes_.then(std::nullopt);
    const ResultsOutcome o =
        confirm({plainLine("1", "A1", 1), lotLine("2", {lot("L1", 3), lot("L2", 1)}), plainLine("3", "A3", 4)});
    EXPECT_EQ(o.ended, ResultsOutcome::Ended::Failed);
    if (c.lot.empty()) {
        EXPECT_EQ(o.lineName, c.line);
    } else {
        EXPECT_EQ(o.lineName.rfind(c.line + " ", 0), 0u) << o.lineName;
        EXPECT_TRUE(o.lineName.ends_with(":[" + c.lot + "]")) << o.lineName;
    }
    EXPECT_EQ(tables(), before);
}

INSTANTIATE_TEST_SUITE_P(Dialects, RefusedUrgent, onBothDatabases(kRefused), DialectCaseName());

}  // namespace
}  // namespace goodsin
