// The goods-in reports on both databases, read back by position: the daily
// work report and line list of today (the program clock's day), the
// progress counts of the monitor and the summary, and the instruction
// summary by warehouse. The percentages were worked out with Python's
// decimal module, Decimal(k) * 100 / Decimal(n) quantized to 0.01 with
// ROUND_HALF_UP: 3/4 75.00, 1/4 25.00, 1/3 33.33, 2/4 50.00, 1/32 3.13.
#include "goodsin_fixture.h"

#include "platform/test_cases.h"
#include "python_answers.h"

#include <functional>

namespace goodsin {
namespace {

using namespace goodsin::testing;

// Orders M1 to M3 (planned lines of every state in three warehouses and
// two suppliers; M3 has 32 lines, one finished), U1 (urgent), E1 (a line
// without warehouse), and D1 with lines and lots received today.
template <class Exec>
void fillReports(Exec exec)
{
    exec("INSERT INTO t_stock (stockno, name, cellflag) VALUES ('02', '製品倉庫', '0'), ('03', '予備倉庫', '0')");
    exec("INSERT INTO t_supply (code, name) VALUES ('S2', '仕入先二')");
    exec("INSERT INTO t_item (code, type, name, trackflag) VALUES ('P1', 'A', '部品一', '0')");
    exec("INSERT INTO t_reason (code, name) VALUES ('101', '入荷')");
    exec(
        "INSERT INTO t_total (stock_no, cellno, item_code, item_type, mixno, realnum) VALUES "
        "('01', '010101', 'P1', 'A', '1', 9)");
    exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
        "('01', '010101', 'P1', 'A', 'L1', 5)");
    auto line = [&](const std::string& values) {
        exec(
            "INSERT INTO t_input (orderno, indexno, typeflag, stock_no, supply_code, status, denotenum, realnum, "
            "cell_no, lotno, realdate, item_code, item_type, mix_no, orderdate, groupno, reason_code, memo1, memo2, "
            "memo3, memo4) VALUES (" +
            values + ", 'P1', 'A', '1', '2026-02-01 00:00:00', 'G1', '101', 'm1', 'm2', 'm3', 'm4')");
    };
    // order, line, kind, warehouse, supplier, status, instructed, received, cell, lot, result date
    line("'M1', 1, '0', '01', 'S1', '3', 5, 5, '', '', NULL");
    line("'M1', 2, '0', '01', 'S1', '3', 5, 3, '', '', NULL");
    line("'M1', 3, '0', '01', 'S1', '5', 2, 2, '', '', NULL");
    line("'M1', 4, '0', '01', 'S1', '0', 2, 0, '', '', NULL");
    line("'M2', 1, '0', '01', 'S1', '3', 1, 1, '', '', NULL");
    line("'M2', 2, '0', '01', 'S1', '0', 1, 0, '', '', NULL");
    line("'M2', 3, '0', '01', 'S1', '1', 1, 0, '', '', NULL");
    line("'M2', 4, '0', '02', 'S2', '3', 1, 1, '', '', NULL");
    for (int i = 1; i <= 32; ++i)
        line("'M3', " + std::to_string(i) + ", '0', '03', 'S1', " + (i == 1 ? "'3', 1, 1" : "'0', 1, 0") +
             ", '', '', NULL");
    line("'U1', 1, '2', '01', 'S1', '3', 1, 1, '', '', NULL");
    line("'E1', 1, '1', '', 'S1', '0', 1, 0, '', '', NULL");
    line("'D1', 1, '0', '01', 'S1', '3', 5, 5, '010101', 'L1', '2026-02-03 08:00:00'");
    line("'D1', 2, '0', '01', 'S1', '3', 4, 4, '010102', '', '2026-02-03 08:10:00'");
    line("'D1', 3, '2', '01', 'S1', '3', 1, 1, '010103', '', '2026-02-03 08:20:00'");
    // line, lot number, warehouse, lot, received, result date
    const char* lots[] = {
        "1, 1, '01', 'L1', 3, '2026-02-03 08:00:00'",
        "1, 2, '01', 'LX', 2, '2026-02-03 08:00:00'",
        "1, 3, '01', 'L1', 1, '2026-02-02 17:00:00'",
        "2, 1, '02', 'L1', 4, '2026-02-03 08:10:00'",
    };
    for (const char* l : lots)
        exec(
            "INSERT INTO t_input_detail (orderno, indexno, subindex, stock_no, lotno, realnum, realdate, "
            "denotenum, cell_no, item_code, item_type, supply_code, reason_code, orderdate, groupno, memo1, memo2, "
            "memo3, memo4) VALUES ('D1', " +
            std::string(l) +
            ", 5, '010101', 'P1', 'A', 'S1', '101', '2026-02-01 00:00:00', 'G1', 'm1', 'm2', 'm3', 'm4')");
}

struct ReportCase {
    std::string name;
    std::function<std::int32_t(Cls_Input&)> call;
    std::size_t columns;
    std::vector<std::string> rows;  // in the report's order
};
WMS_CASE_PRINTS_NAME(ReportCase)

class Reports : public GoodsInTest<std::tuple<Dialect, ReportCase>> {
protected:
    void SetUp() override
    {
        GoodsInTest::SetUp();
        if (!db_) return;
        fillReports([this](const std::string& sql) { db_->exec(sql); });
        in_->StockNo = "01";
    }
};

TEST_P(Reports, GiveTheirColumnsInTheirOrder)
{
    const ReportCase& c = std::get<1>(GetParam());
    EXPECT_EQ(c.call(*in_), static_cast<std::int32_t>(c.rows.size()));
    expectRowsByPosition(resultLines(), c.rows, c.columns);
}

// The monitor within orders from..to (empty: open).
std::function<std::int32_t(Cls_Input&)> monitor(std::int16_t kind, bool byStock, std::string from, std::string to,
                                                std::string stockTo = {})
{
    return [=](Cls_Input& i) {
        i.StartOrderNo = from;
        i.EndOrderNo = to;
        i.EndStockNo = stockTo;
        return i.GetIDayNumRepo(kind, true, byStock);
    };
}

// The monitor by supplier within suppliers from..to (empty: open).
std::function<std::int32_t(Cls_Input&)> suppliers(std::string from, std::string to)
{
    return [=](Cls_Input& i) {
        i.StartSupplyCode = from;
        i.EndSupplyCode = to;
        return i.GetIDayNumRepo(0, true, false);
    };
}

const ReportCase kReportCases[] = {
    // Today's lots of warehouse 01 with the stock of their lot in their
    // cell; a lot without stock row shows none.
    {"DailyWorkReport",
     [](Cls_Input& i) { return i.GetIDayRepo(); },
     19,
     {"D1|P1|A|部品一|3|5|-2|5|20260201|仕入先一|入荷|G1|010101|L1|m1|m2|m3|m4|01",
      "D1|P1|A|部品一|2|5|-3||20260201|仕入先一|入荷|G1|010101|LX|m1|m2|m3|m4|01"}},
    {"DailyPlannedLines",
     [](Cls_Input& i) { return i.GetInputRepo(0); },
     19,
     {"D1|P1|A|部品一|5|5|0|9|20260201|仕入先一|入荷|G1|010101|L1|m1|m2|m3|m4|01",
      "D1|P1|A|部品一|4|4|0||20260201|仕入先一|入荷|G1|010102||m1|m2|m3|m4|01"}},
    {"DailyUrgentLines",
     [](Cls_Input& i) { return i.GetInputRepo(1); },
     19,
     {"D1|P1|A|部品一|1|1|0||20260201|仕入先一|入荷|G1|010103||m1|m2|m3|m4|01"}},
    // Status 5 is finished and inspected; an order in two warehouses gives
    // two rows; 1 of 32 is 3.125, rounded half up.
    {"MonitorByWarehouse",
     monitor(0, true, "M1", "M3"),
     10,
     {"M1|部品倉庫|0|4|3|1|1|75.00%|1|25.00%", "M2|製品倉庫|0|1|1|0|0|100.00%|0|0.00%",
      "M2|部品倉庫|0|3|1|2|0|33.33%|0|0.00%", "M3|予備倉庫|0|32|1|31|0|3.13%|0|0.00%"}},
    {"MonitorBySupplierFromAnOrder",
     monitor(0, false, "M2", ""),
     10,
     {"M2|0|仕入先一|3|1|2|0|33.33%|0|0.00%", "M2|0|仕入先二|1|1|0|0|100.00%|0|0.00%",
      "M3|0|仕入先一|32|1|31|0|3.13%|0|0.00%"}},
    {"MonitorOfUrgentLines",
     monitor(1, true, "", ""),
     10,
     {"D1|部品倉庫|0|1|1|0|0|100.00%|0|0.00%", "U1|部品倉庫|0|1|1|0|0|100.00%|0|0.00%"}},
    {"MonitorWithinWarehouses", monitor(0, true, "M2", "M2", "01"), 10, {"M2|部品倉庫|0|3|1|2|0|33.33%|0|0.00%"}},
    // The supplier range, bound like the others: both ends, or one.
    {"MonitorWithinSuppliers", suppliers("S2", "S2"), 10, {"M2|0|仕入先二|1|1|0|0|100.00%|0|0.00%"}},
    {"MonitorUpToASupplier",
     suppliers("", "S1"),
     10,
     {"D1|0|仕入先一|2|2|0|0|100.00%|0|0.00%", "M1|0|仕入先一|4|3|1|1|75.00%|1|25.00%",
      "M2|0|仕入先一|3|1|2|0|33.33%|0|0.00%", "M3|0|仕入先一|32|1|31|0|3.13%|0|0.00%"}},
    // Every order once, of every kind; open is below status 3.
    {"SummaryOfEveryOrder",
     [](Cls_Input& i) { return i.GetIDayNumRepo(0, false, true); },
     6,
     {"D1|3|3|0|0|100.00%", "E1|1|0|1|0|0.00%", "M1|4|3|1|1|75.00%", "M2|4|2|2|0|50.00%", "M3|32|1|31|0|3.13%",
      "U1|1|1|0|0|100.00%"}},
    {"WarehouseColumns",
     [](Cls_Input& i) { return static_cast<std::int32_t>(i.GetPrintStockNo()); },
     1,
     {"01", "02", "03"}},
    // Three warehouses: columns 4 to 10 count the lines without one.
    {"InstructionSummary",
     [](Cls_Input& i) { return i.GetPrintListForIplan(); },
     12,
     {"D1|3|0|0|0|0|0|0|0|0|0|3", "E1|0|0|0|1|1|1|1|1|1|1|1", "M1|4|0|0|0|0|0|0|0|0|0|4", "M2|3|1|0|0|0|0|0|0|0|0|4",
      "M3|0|0|32|0|0|0|0|0|0|0|32", "U1|1|0|0|0|0|0|0|0|0|0|1"}},
};
INSTANTIATE_TEST_SUITE_P(Layouts, Reports, onBothDatabases(kReportCases), DialectCaseName());

// Finished lines of an order's lines, for the percentages: exact halves
// of the last place (1/32, 5/32, 1/160, 3/160, 1/800), repeating fractions,
// none and all.
struct Ratio {
    int finished, lines;
};
constexpr Ratio kRatios[] = {{0, 5},  {1, 3},  {2, 3},   {1, 6},   {5, 6},   {1, 7},   {3, 7},   {1, 8},   {3, 8},
                             {5, 8},  {1, 9},  {1, 11},  {1, 16},  {3, 16},  {1, 32},  {5, 32},  {7, 32},  {1, 40},
                             {1, 64}, {1, 80}, {1, 160}, {3, 160}, {1, 200}, {3, 400}, {1, 800}, {3, 800}, {7, 7}};

// k n per line in, the percentage per line out, as Python's decimal
// rounds it half up to hundredths.
constexpr const char* kPythonPercent = R"(import sys
from decimal import Decimal, ROUND_HALF_UP
for line in sys.stdin:
    k, n = line.split()
    print(str((Decimal(k) * 100 / Decimal(n)).quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)) + '%')
)";

class ReportPercentages : public GoodsInTest<Dialect> {};

// The summary (column 6) and the monitor (column 8) give each order's
// finished share as Python's decimal does.
TEST_P(ReportPercentages, RoundHalfUpAsPythonsDecimal)
{
    std::vector<std::string> input;
    for (std::size_t r = 0; r < std::size(kRatios); ++r) {
        const Ratio& q = kRatios[r];
        const std::string order = std::string("R") + (r < 10 ? "0" : "") + std::to_string(r);
        std::string values;
        for (int i = 1; i <= q.lines; ++i)
            values += std::string(i > 1 ? ", " : "") + "('" + order + "', " + std::to_string(i) +
                      ", '0', '01', 'S1', '" + (i <= q.finished ? "3" : "0") + "', 1, 0)";
        db_->exec(
            "INSERT INTO t_input (orderno, indexno, typeflag, stock_no, supply_code, status, denotenum, realnum) "
            "VALUES " +
            values);
        input.push_back(std::to_string(q.finished) + " " + std::to_string(q.lines));
    }
    const std::vector<std::string> want = frame::testing::pythonAnswers(kPythonPercent, input);
    ASSERT_EQ(want.size(), std::size(kRatios)) << (want.empty() ? "no python3" : want[0]);
    const std::pair<bool, std::size_t> reports[] = {{false, 5}, {true, 7}};
    for (const auto& [monitor, column] : reports) {
        SCOPED_TRACE(monitor ? "monitor" : "summary");
        ASSERT_EQ(in_->GetIDayNumRepo(0, monitor, true), static_cast<std::int32_t>(std::size(kRatios)));
        const std::vector<std::string> got = resultLines();
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t r = 0; r < got.size(); ++r) EXPECT_EQ(fieldsOf(got[r]).at(column), want[r]) << input[r];
    }
}
INSTANTIATE_TEST_SUITE_P(BothDatabases, ReportPercentages, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace goodsin
