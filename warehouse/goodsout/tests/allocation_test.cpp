// Allocation runs on both databases: which stock rows serve the demand in
// the picking order, what is short, how the case allocation rewrites the
// orders' lines, that a failed run leaves everything as it was, and that two
// runs and a stock booking meanwhile take turns.
#include "allocation_fixture.h"

#include "dbbridge/yvodbc.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace goodsout {
namespace {

using namespace goodsout::testing;

struct StockSpec {
    const char* stockNo;
    const char* cell;
    const char* code;
    const char* lot;
    const char* qty;
    const char* firstIn;
};
struct DemandSpec {
    int index;
    const char* code;
    const char* qty;
};

// The parts every case may use: P1 and P5 in warehouse 01 (P5 in cases of
// 10), P2 in 02 without stock, P4 in no warehouse; P3 is no part.
template <class Param>
class AllocationCases : public AllocationTest<Param> {
protected:
    void SetUp() override
    {
        AllocationTest<Param>::SetUp();
        if (!this->db_) return;
        this->part("P1", "01");
        this->part("P2", "02");
        this->part("P4", "");
        this->part("P5", "01", "10");
        this->part("P6", "01");
    }
    void fill(const std::vector<StockSpec>& rows) const
    {
        for (const StockSpec& s : rows) this->stock(s.stockNo, s.cell, s.code, s.lot, s.qty, s.firstIn);
    }
};

const std::vector<StockSpec> kSixAndTen{{"01", "C1", "P1", "L1", "6", "2026-01-01"},
                                        {"01", "C2", "P1", "L2", "10", "2026-01-05"}};

struct ShortageCase {
    std::string name;
    const char* fifo;
    std::vector<StockSpec> stock;
    std::vector<DemandSpec> demand;
    const char* issued;  // quantity already issued for line 1, or nullptr
    std::vector<std::string> rows;
    std::vector<std::string> orderLines;
};

class ShortageAllocation : public AllocationCases<std::tuple<Dialect, ShortageCase>> {};

// Mode 0: one t_lack row per grant or shortage beside its order line, "line.sub
// warehouse/cell/lot quantity stock-left lack status date"; every order
// line "line total-stock difference status".
TEST_P(ShortageAllocation, RecordsGrantsAndShortagesBesideTheOrderLines)
{
    const ShortageCase& c = std::get<1>(GetParam());
    db_->exec(std::string("UPDATE t_stock SET fifoflag = '") + c.fifo + "' WHERE stockno = '01'");
    fill(c.stock);
    for (const DemandSpec& d : c.demand) shortageDemand("O1", d.index, d.code, d.qty);
    if (c.issued)
        db_->exec(
            std::string("INSERT INTO t_output_detail (orderno, indexno, subindex, realnum) VALUES ('O1', 1, 1, ") +
            c.issued + ")");
    const auto stockBefore = texts("SELECT stock_no, cellno, lotno, realnum FROM t_detail ORDER BY 1, 2, 3");
    std::int16_t mode = kShortageAllocation;
    Cls_FactLack lack;
    EXPECT_EQ(lack.AllowanceMake(mode), static_cast<std::int32_t>(c.demand.size()));
    EXPECT_EQ(allocationRows(), c.rows);
    EXPECT_EQ(orderLines(), c.orderLines);
    EXPECT_EQ(texts("SELECT stock_no, cellno, lotno, realnum FROM t_detail ORDER BY 1, 2, 3"), stockBefore)
        << "an allocation books no stock";
    EXPECT_TRUE(boxTexts().empty());
}

const ShortageCase kShortageCases[] = {
    {"TwelveTakesTheOlderRowFirst",
     "0",
     kSixAndTen,
     {{1, "P1", "12"}},
     nullptr,
     {"1.1 01/C1/L1 6 16 -10 2 2026/02/03", "1.2 01/C2/L2 6 10 -4 2 2026/02/03"},
     {"1 16 -4 2"}},
    {"TwentyOverSixAndTenIsFourShort",
     "0",
     kSixAndTen,
     {{1, "P1", "20"}},
     nullptr,
     {"1.1 01/C1/L1 6 16 -10 2 2026/02/03", "1.2 01/C2/L2 10 10 0 2 2026/02/03", "1.3 // 4 0 4 2 2026/02/03"},
     {"1 16 4 2"}},
    {"NewestFirst",
     "1",
     kSixAndTen,
     {{1, "P1", "12"}},
     nullptr,
     {"1.1 01/C2/L2 10 16 -6 2 2026/02/03", "1.2 01/C1/L1 2 6 -4 2 2026/02/03"},
     {"1 16 -4 2"}},
    {"ByCell",
     "2",
     {{"01", "C2", "P1", "L1", "6", "2026-01-01"}, {"01", "C1", "P1", "L2", "10", "2026-01-05"}},
     {{1, "P1", "12"}},
     nullptr,
     {"1.1 01/C1/L2 10 16 -6 2 2026/02/03", "1.2 01/C2/L1 2 6 -4 2 2026/02/03"},
     {"1 16 -4 2"}},
    {"TwoLinesShareARow",
     "0",
     kSixAndTen,
     {{1, "P1", "5"}, {2, "P1", "4"}},
     nullptr,
     {"1.1 01/C1/L1 5 16 -11 2 2026/02/03", "2.1 01/C1/L1 1 11 -10 2 2026/02/03", "2.2 01/C2/L2 3 10 -7 2 2026/02/03"},
     {"1 16 -11 2", "2 16 -12 2"}},
    {"NoStock", "0", {}, {{1, "P2", "10"}}, nullptr, {"1.1 // 10 0 10 2 2026/02/03"}, {"1 0 10 2"}},
    // Every warehouse's stock, in the picking order of the part's own.
    {"MixedWarehouses",
     "0",
     {{"02", "B1", "P1", "L1", "4", "2026-01-01"}, {"01", "C1", "P1", "L2", "5", "2026-01-02"}},
     {{1, "P1", "7"}},
     nullptr,
     {"1.1 02/B1/L1 4 9 -5 2 2026/02/03", "1.2 01/C1/L2 3 5 -2 2 2026/02/03"},
     {"1 9 -2 2"}},
    // Lots of one cell received together go by lot number.
    {"LotsOfOneDay",
     "0",
     {{"01", "C1", "P1", "L2", "5", "2026-01-01"}, {"01", "C1", "P1", "L1", "2", "2026-01-01"}},
     {{1, "P1", "3"}},
     nullptr,
     {"1.1 01/C1/L1 2 7 -5 2 2026/02/03", "1.2 01/C1/L2 1 5 -4 2 2026/02/03"},
     {"1 7 -4 2"}},
    {"RowsWithoutStockAreNoCandidates",
     "0",
     {{"01", "C1", "P1", "L1", "0", "2026-01-01"},
      {"01", "C2", "P1", "L2", "-2", "2026-01-02"},
      {"01", "C3", "P1", "L3", "5", "2026-01-03"}},
     {{1, "P1", "3"}},
     nullptr,
     {"1.1 01/C3/L3 3 5 -2 2 2026/02/03"},
     {"1 5 -2 2"}},
    {"NoPartRow", "0", {{"01", "C1", "P3", "L1", "5", "2026-01-01"}}, {{1, "P3", "3"}}, nullptr, {}, {"1 5 -2 2"}},
    {"CoveredByIssuedLots", "0", kSixAndTen, {{1, "P1", "5"}}, "5", {}, {"1 16 -11 2"}},
    {"PartlyIssued",
     "0",
     kSixAndTen,
     {{1, "P1", "9"}},
     "2",
     {"1.1 01/C1/L1 6 16 -10 2 2026/02/03", "1.2 01/C2/L2 1 10 -9 2 2026/02/03"},
     {"1 16 -7 2"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ShortageAllocation, onBothDatabases(kShortageCases), DialectCaseName());

// A part whose default warehouse gives no picking order (none, one the
// masters do not hold, one whose order is not set) stops the run in either
// mode before anything is written: one box names the part and its
// warehouse, and every demand line, the other parts' too, stays open for
// the run that follows once the warehouse is set.
struct UnpickableCase {
    std::string name;
    std::int16_t mode;
    const char* stockNo;
    const char* fifo;  // of that warehouse, made for the case; nullptr: no such warehouse
};

class UnpickableParts : public AllocationCases<std::tuple<Dialect, UnpickableCase>> {};

TEST_P(UnpickableParts, StopTheRunBeforeAnythingIsWritten)
{
    const UnpickableCase& c = std::get<1>(GetParam());
    if (c.fifo) warehouse(c.stockNo, c.fifo, "1");
    part("P7", c.stockNo);
    fill(kSixAndTen);
    stock("01", "C9", "P7", "L1", "5", "2026-01-01");
    const auto demand = [&](int index, const char* code, const char* qty) {
        if (c.mode == kShortageAllocation)
            shortageDemand("O1", index, code, qty);
        else
            caseDemand("O1", index, code, qty);
    };
    demand(1, "P1", "2");
    demand(2, "P7", "3");
    demand(3, "P7", "1");
    const std::string before = tables();
    EXPECT_EQ(allocate(c.mode), -1);
    EXPECT_EQ(tables(), before) << "no line leaves the open list";
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"倉庫に出庫順がありません。部品の倉庫と倉庫の出庫順を設定してから、"
                                                   "もう一度引き当ててください。何も引き当てていません。\n\n"
                                                   "部品:[P7] 型式:[A] 倉庫:[" +
                                                   std::string(c.stockNo) + "]"});
    db_->exec("UPDATE t_item SET stock_no = '01' WHERE code = 'P7'");
    EXPECT_EQ(allocate(c.mode), 3);
    EXPECT_EQ(boxTexts().size(), 1u);
    if (c.mode == kShortageAllocation)
        EXPECT_EQ(orderLines(), (std::vector<std::string>{"1 16 -14 2", "2 5 -2 2", "3 5 -4 2"}));
    else
        EXPECT_EQ(outputLines("O1"),
                  (std::vector<std::string>{"1 P1 01/C1/L1 2 2 01", "2 P7 01/C9/L1 3 3 01", "3 P7 01/C9/L1 1 1 01"}));
}

const UnpickableCase kUnpickableCases[] = {
    {"NoWarehouseShortages", kShortageAllocation, "", nullptr},
    {"UnknownWarehouseShortages", kShortageAllocation, "09", nullptr},
    {"WarehouseWithoutOrderShortages", kShortageAllocation, "03", ""},
    {"NoWarehouseCases", kCaseAllocation, "", nullptr},
    {"UnknownWarehouseCases", kCaseAllocation, "09", nullptr},
    {"WarehouseWithoutOrderCases", kCaseAllocation, "03", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, UnpickableParts, onBothDatabases(kUnpickableCases), DialectCaseName());

struct CaseLinesCase {
    std::string name;
    int decimals;
    std::vector<StockSpec> stock;
    const char* reserved;  // of row 01/C1/L1 by a terminal's line, or nullptr
    std::vector<DemandSpec> demand;
    bool finishedLine;  // line 2 of the order, shipped, stays
    std::vector<std::string> lines;
};

class CaseAllocation : public AllocationCases<std::tuple<Dialect, CaseLinesCase>> {};

// Mode 1: the demand lines of the order replaced by one line per grant,
// "line item warehouse/cell/lot instructed real status procflag"; an
// opened case and a line without a location are marked '5'.
TEST_P(CaseAllocation, RewritesTheOrdersLinesPerGrant)
{
    const CaseLinesCase& c = std::get<1>(GetParam());
    setDecimals(c.decimals);
    fill(c.stock);
    if (c.reserved)
        db_->exec(std::string("INSERT INTO t_output (orderno, indexno, item_code, item_type, stock_no, cell_no, "
                              "lotno, denotenum, status, typeflag, procflag) VALUES ('R1', 1, 'P6', 'A', '01', "
                              "'C1', 'L1', ") +
                  c.reserved + ", '0', '0', '1')");
    for (const DemandSpec& d : c.demand) caseDemand("O1", d.index, d.code, d.qty);
    if (c.finishedLine)
        db_->exec(
            "INSERT INTO t_output (orderno, indexno, item_code, item_type, denotenum, realnum, status, typeflag, "
            "procflag) VALUES ('O1', 2, 'P2', 'A', 5, 5, '3', '0', '0')");
    const auto reservedBefore = outputLines("R1");
    EXPECT_EQ(allocate(kCaseAllocation), static_cast<std::int32_t>(c.demand.size()));
    EXPECT_EQ(outputLines("O1"), c.lines);
    EXPECT_EQ(outputLines("R1"), reservedBefore);
    // What the order said of each line stays on the lines that replace it.
    std::vector<std::string> memos;
    for (const DemandSpec& d : c.demand) memos.push_back("G1 D1 memo" + std::to_string(d.index));
    EXPECT_EQ(texts("SELECT DISTINCT groupno, dest_code, memo1 FROM t_output WHERE orderno = 'O1' AND procflag = '1' "
                    "ORDER BY memo1"),
              memos);
    EXPECT_TRUE(boxTexts().empty());
}

const std::vector<StockSpec> kCaseRow{{"01", "C1", "P5", "L1", "25", "2026-01-01"}};
const std::vector<StockSpec> kRowOfTen{{"01", "C1", "P6", "L1", "10", "2026-01-01"}};

const CaseLinesCase kCaseLinesCases[] = {
    {"CasesOfTenNeedThirteen",
     0,
     kCaseRow,
     nullptr,
     {{1, "P5", "13"}},
     false,
     {"1 P5 01/C1/L1 3 3 51", "2 P5 01/C1/L1 10 10 01"}},
    {"CasesOfTenNeedSeventeen",
     0,
     kCaseRow,
     nullptr,
     {{1, "P5", "17"}},
     false,
     {"1 P5 01/C1/L1 5 5 51", "2 P5 01/C1/L1 20 20 01"}},
    {"CasesOfTenNeedTwenty",
     0,
     kCaseRow,
     nullptr,
     {{1, "P5", "20"}},
     false,
     {"1 P5 01/C1/L1 5 5 51", "2 P5 01/C1/L1 20 20 01"}},
    {"CasesOfTenNeedSeven", 0, kCaseRow, nullptr, {{1, "P5", "7"}}, false, {"1 P5 01/C1/L1 5 5 51", "2 P5 // 2 2 51"}},
    {"NoStockNoCases", 0, {}, nullptr, {{1, "P2", "10"}}, false, {"1 P2 // 10 10 51"}},
    {"ThreeLinesRenumbered",
     0,
     kSixAndTen,
     nullptr,
     {{3, "P1", "2"}, {5, "P1", "3"}, {9, "P1", "4"}},
     false,
     {"1 P1 01/C1/L1 2 2 01", "2 P1 01/C1/L1 3 3 01", "3 P1 01/C1/L1 1 1 01", "4 P1 01/C2/L2 3 3 01"}},
    {"KeepsAShippedLine", 0, kSixAndTen, nullptr, {{1, "P1", "2"}}, true, {"2 P2 // 5 5 30", "3 P1 01/C1/L1 2 2 01"}},
    {"AllReserved", 2, kRowOfTen, "10", {{1, "P6", "5"}}, false, {"1 P6 // 5 5 51"}},
    {"ReservedToBelowTheLastDecimal", 2, kRowOfTen, "9.995", {{1, "P6", "5"}}, false, {"1 P6 // 5 5 51"}},
    {"ReservedToOne", 2, kRowOfTen, "9", {{1, "P6", "5"}}, false, {"1 P6 01/C1/L1 1 1 01", "2 P6 // 4 4 51"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, CaseAllocation, onBothDatabases(kCaseLinesCases), DialectCaseName());

class AllocationRuns : public AllocationCases<Dialect> {
protected:
    void TearDown() override
    {
        if (second_ >= 0) YvDisconnectOdbc(second_);
        AllocationCases<Dialect>::TearDown();
    }
    // A connection of another workstation.
    std::int32_t secondConnection()
    {
        second_ = frame::OpenDb(db_->dsn(), "", "");
        return second_;
    }
    std::int32_t second_ = -1;
};

TEST_P(AllocationRuns, NoOpenDemandWritesNothing)
{
    fill(kSixAndTen);
    db_->exec(
        "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum, status) VALUES "
        "('O1', 1, 0, 'P1', 'A', 5, '2')");
    const std::string before = tables();
    EXPECT_EQ(allocate(kShortageAllocation), 0);
    EXPECT_EQ(allocate(kCaseAllocation), 0);
    EXPECT_EQ(tables(), before);
}

// The rows of an earlier run that were not cleared stay, and a new run's
// rows follow them.
TEST_P(AllocationRuns, SubNumbersContinueAfterRowsOfAnEarlierRun)
{
    fill(kSixAndTen);
    shortageDemand("O1", 1, "P1", "3");
    db_->exec(
        "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum, status) VALUES "
        "('O1', 1, 4, 'P1', 'A', 1, '2')");
    EXPECT_EQ(allocate(kShortageAllocation), 1);
    EXPECT_EQ(texts("SELECT subindexno, lotno FROM t_lack WHERE orderno = 'O1' ORDER BY subindexno"),
              (std::vector<std::string>{"0 ", "4 ", "5 L1"}));
}

// A lot number holding the character the server's one-statement write
// separates values by is written whole all the same.
TEST_P(AllocationRuns, ALotHoldingTheValueSeparatorIsWrittenWhole)
{
    fill({{"01", "C1", "P1",
           "L\x1f"
           "1",
           "5", "2026-01-01"}});
    shortageDemand("O1", 1, "P1", "7");
    EXPECT_EQ(allocate(kShortageAllocation), 1);
    EXPECT_EQ(allocationRows(), (std::vector<std::string>{"1.1 01/C1/L\x1f"
                                                          "1 5 5 0 2 2026/02/03",
                                                          "1.2 // 2 0 2 2 2026/02/03"}));
}

// The edition that takes the line's own lot first, the largest row first,
// then the warehouse's goods-out mode, whatever the picking order.
TEST_P(AllocationRuns, TheEditionTakesTheLinesLotFirstLargestRowFirst)
{
    frame::program().EditionKey = "VORTAN";
    fill({{"01", "C1", "P1", "L1", "30", "2026-01-01"},
          {"01", "C2", "P1", "L2", "12", "2026-01-05"},
          {"02", "C3", "P1", "L2", "12", "2026-01-06"}});
    db_->exec(
        "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, lotno, denotenum, status) "
        "VALUES ('O1', 1, 0, 'P1', 'A', 'L2', 25, '0')");
    EXPECT_EQ(allocate(kShortageAllocation), 1);
    EXPECT_EQ(allocationRows(),
              (std::vector<std::string>{"1.1 02/C3/L2 12 54 -42 2 2026/02/03", "1.2 01/C2/L2 12 42 -30 2 2026/02/03",
                                        "1.3 01/C1/L1 1 30 -29 2 2026/02/03"}));
}

TEST_P(AllocationRuns, TheEditionRoundsALoosePartUpToAWholeCase)
{
    frame::program().EditionKey = "VORTAN";
    fill({{"01", "C1", "P5", "L1", "30", "2026-01-01"}});
    caseDemand("O1", 1, "P5", "15");
    EXPECT_EQ(allocate(kCaseAllocation), 1);
    EXPECT_EQ(outputLines("O1"), (std::vector<std::string>{"1 P5 01/C1/L1 20 20 01"}));
}

struct Injected {
    std::string name;
    std::int16_t mode;
    const char* event;
    const char* when;
};

class FailedRuns : public AllocationCases<std::tuple<Dialect, Injected>> {};

// A statement refused halfway through the writes: the run says so and
// nothing of it stands.
TEST_P(FailedRuns, LeaveEveryTableAsItWas)
{
    const Injected& c = std::get<1>(GetParam());
    fill(kSixAndTen);
    shortageDemand("O1", 1, "P1", "12");
    shortageDemand("O1", 2, "P1", "20");
    caseDemand("O1", 1, "P1", "12");
    caseDemand("O1", 2, "P1", "20");
    refuse("refuse_midway", c.event, c.when);
    const std::string before = tables();
    EXPECT_EQ(allocate(c.mode), -1);
    EXPECT_EQ(tables(), before);
}

const Injected kInjected[] = {
    {"SecondAllocationRow", kShortageAllocation, "INSERT ON t_lack", "NEW.subindexno = 2"},
    {"OrderLineUpdate", kShortageAllocation, "UPDATE ON t_lack", "NEW.indexno = 2"},
    {"SecondCaseLine", kCaseAllocation, "INSERT ON t_output", "NEW.indexno = 2"},
    {"ReplacedLineDelete", kCaseAllocation, "DELETE ON t_output", "OLD.indexno = 2"},
};
INSTANTIATE_TEST_SUITE_P(Injected, FailedRuns, onBothDatabases(kInjected), DialectCaseName());

// Two workstations allocating at once: one run takes the demand, the other
// finds it allocated, and no line is allocated twice.
TEST_P(AllocationRuns, TwoRunsAtOnceAllocateEachLineOnce)
{
    constexpr int kLines = 150;
    fill({{"01", "C1", "P1", "L1", "100000", "2026-01-01"}});
    std::string values;
    for (int i = 1; i <= kLines; ++i)
        values += (i > 1 ? ", " : "") + std::string("('O1', ") + std::to_string(i) + ", 0, 'P1', 'A', 3, '0')";
    db_->exec("INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum, status) VALUES " +
              values);
    const std::int32_t office = frame::program().DbConnection;
    frame::program().DbConnection = secondConnection();
    ASSERT_GE(second_, 0);
    auto other = std::make_unique<Cls_FactLack>();
    frame::program().DbConnection = office;
    Cls_FactLack mine;
    std::int32_t byOther = -2;
    std::thread run([&] {
        std::int16_t mode = kShortageAllocation;
        byOther = other->AllowanceMake(mode);
    });
    std::int16_t mode = kShortageAllocation;
    const std::int32_t byMine = mine.AllowanceMake(mode);
    run.join();
    EXPECT_EQ(byMine + byOther, kLines) << byMine << " and " << byOther;
    EXPECT_TRUE(byMine == 0 || byOther == 0) << byMine << " and " << byOther;
    EXPECT_EQ(one("SELECT count(*) FROM t_lack WHERE subindexno = 1"), std::to_string(kLines));
    EXPECT_EQ(one("SELECT count(*) FROM t_lack WHERE subindexno > 1"), "0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, AllocationRuns, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

class StockMeanwhile : public AllocationCases<Dialect> {};

// A terminal books stock out of a row the run decided on while the run is
// still writing: the booking waits for the run's commit, so that the
// grants stand on the stock they were decided on.
TEST_P(StockMeanwhile, ABookingOfARowTheRunReadWaitsForItsEnd)
{
    fill(kSixAndTen);
    shortageDemand("O1", 1, "P1", "12");
    db_->exec(
        "CREATE FUNCTION slow_allocation() RETURNS trigger AS $$ BEGIN PERFORM pg_sleep(1.5); RETURN NEW; END $$ "
        "LANGUAGE plpgsql");
    db_->exec(
        "CREATE TRIGGER slow_allocation BEFORE INSERT ON t_lack FOR EACH ROW WHEN (NEW.subindexno = 1) "
        "EXECUTE FUNCTION slow_allocation()");
    std::atomic<bool> booked{false}, bookedWhileRunning{false};
    std::thread terminal([&] {
        for (int i = 0; i < 200; ++i) {
            if (one("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event = "
                    "'PgSleep'") != "0")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::thread booking([&] {
            platform::testing::TestDatabase::Session session(*db_);
            session.exec("UPDATE t_detail SET realnum = realnum - 6 WHERE lotno = 'L1'");
            booked = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        bookedWhileRunning = booked.load();
        booking.join();
    });
    EXPECT_EQ(allocate(kShortageAllocation), 1);
    terminal.join();
    EXPECT_FALSE(bookedWhileRunning) << "the booking did not wait for the run";
    EXPECT_TRUE(booked);
    EXPECT_EQ(allocationRows(),
              (std::vector<std::string>{"1.1 01/C1/L1 6 16 -10 2 2026/02/03", "1.2 01/C2/L2 6 10 -4 2 2026/02/03"}));
    EXPECT_EQ(numberOf(one("SELECT realnum FROM t_detail WHERE lotno = 'L1'")), "0");
}

INSTANTIATE_TEST_SUITE_P(Server, StockMeanwhile, ::testing::Values(Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsout
