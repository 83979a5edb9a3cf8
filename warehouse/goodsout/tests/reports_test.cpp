// The goods-out reports on both databases, read back by position: the day
// reports of today (the program clock's day, 2026-02-03), the progress
// counts of the day report and the monitor, and the instruction summary by
// warehouse. The percentages are k x 100 / n rounded half up to two
// decimals: 2/3 66.67, 1/2 50.00.
#include "goodsout_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"

#include <functional>

namespace goodsout {
namespace {

using namespace goodsout::testing;

// Orders R1 (planned lines in two warehouses for two destinations, one
// short), R2 (an urgent and a planned line, this one finished yesterday),
// R3 (lines in a warehouse and of a destination the masters do not know,
// and one without warehouse) and U1 (urgent alone); lots of R1 and R2.
template <class Exec>
void fillReports(Exec exec)
{
    exec("INSERT INTO t_stock (stockno, name, cellflag) VALUES ('02', '製品倉庫', '0')");
    exec("INSERT INTO t_dest (code, name) VALUES ('D2', '出荷先二')");
    exec("INSERT INTO t_item (code, type, name, trackflag) VALUES ('P1', 'A', '部品一', '0')");
    auto line = [&](const std::string& values) {
        exec(
            "INSERT INTO t_output (orderno, indexno, typeflag, stock_no, dest_code, status, denotenum, realnum, "
            "cell_no, realdate, item_code, item_type, orderdate, memo1, memo2, memo3, memo4) VALUES (" +
            values + ", 'P1', 'A', '2026-02-01 00:00:00', 'm1', 'm2', 'm3', 'm4')");
    };
    // order, line, kind, warehouse, destination, status, instructed, shipped, cell, result date
    line("'R1', 1, '0', '01', 'D1', '3', 5, 5, '010101', '2026-02-03 08:00:00'");
    line("'R1', 2, '0', '01', 'D1', '3', 5, 3, '010101', '2026-02-03 08:10:00'");
    line("'R1', 3, '0', '02', 'D2', '0', 2, 0, '020101', NULL");
    line("'R2', 1, '2', '01', 'D1', '3', 1, 1.5, '010102', '2026-02-03 09:00:00'");
    line("'R2', 2, '0', '01', 'D1', '5', 4, 4, '010101', '2026-02-02 17:00:00'");
    line("'R3', 1, '0', '03', 'D9', '4', 2, 2, '', NULL");
    line("'R3', 2, '0', '', 'D9', '0', 2, 0, '', NULL");
    line("'U1', 1, '2', '01', 'D1', '0', 1, 0, '010103', NULL");
    // order, line, lot number, warehouse, cell, destination, shipped, instructed, result date
    const char* lots[] = {
        "'R1', 1, 1, '01', '010101', 'D1', 3, 5, '2026-02-03 08:00:00'",
        "'R1', 1, 2, '01', '010101', 'D1', 2, 5, '2026-02-03 08:00:00'",
        "'R1', 2, 1, '01', '010101', 'D2', 3, 5, '2026-02-03 08:10:00'",
        "'R1', 3, 1, '02', '020101', 'D2', 0, 2, '2026-02-03 08:20:00'",
        "'R2', 1, 1, '01', '010102', 'D1', 1.5, 1, '2026-02-02 17:00:00'",
    };
    for (const char* l : lots)
        exec(
            "INSERT INTO t_output_detail (orderno, indexno, subindex, stock_no, cell_no, dest_code, realnum, "
            "denotenum, realdate, item_code, item_type, orderdate, memo1, memo2, memo3, memo4) VALUES (" +
            std::string(l) + ", 'P1', 'A', '2026-02-01 00:00:00', 'l1', 'l2', 'l3', 'l4')");
}

struct ReportCase {
    std::string name;
    std::function<std::int32_t(Cls_Output&)> call;
    std::size_t columns;
    std::vector<std::string> rows;  // in the report's order
};
WMS_CASE_PRINTS_NAME(ReportCase)

class GoodsOutReports : public GoodsOutTest<std::tuple<Dialect, ReportCase>> {
protected:
    void SetUp() override
    {
        GoodsOutTest::SetUp();
        if (!db_) return;
        fillReports([this](const std::string& sql) { db_->exec(sql); });
    }
};

TEST_P(GoodsOutReports, GiveTheirColumnsInTheirOrder)
{
    const ReportCase& c = std::get<1>(GetParam());
    EXPECT_EQ(c.call(*out_), static_cast<std::int32_t>(c.rows.size()));
    expectRowsByPosition(resultLines(), c.rows, c.columns);
}

std::string dayLine(const std::string& cell, const std::string& quantities, const std::string& order,
                    const std::string& memos, const std::string& warehouseAndDest)
{
    return cell + "|P1|A|部品一|" + quantities + "|" + order + "|20260201|" + memos + "|" + warehouseAndDest;
}

std::string counts(const std::string& head, const std::string& values, const std::string& inspected = {})
{
    return head + "|" + values + (inspected.empty() ? "" : "|" + inspected);
}

const ReportCase kReportCases[] = {
    // Line 2 of R2 finished yesterday: not reported, but in the total.
    {"PlannedLinesOfToday",
     [](Cls_Output& o) { return o.GetOutputRepo(false); },
     16,
     {dayLine("010101", "5|5|0|12", "R1", "m1|m2|m3|m4", "01|出荷先一"),
      dayLine("010101", "3|5|-2|12", "R1", "m1|m2|m3|m4", "01|出荷先一")}},
    // The total's fraction is cut off.
    {"UrgentLinesOfToday",
     [](Cls_Output& o) { return o.GetOutputRepo(true); },
     16,
     {dayLine("010102", "1.5|1|0.5|1", "R2", "m1|m2|m3|m4", "01|出荷先一")}},
    {"TodaysLotsOfAWarehouse",
     [](Cls_Output& o) {
         o.StockNo = "01";
         return o.GetODayRepo(true);
     },
     16,
     {dayLine("010101", "3|5|-2|8", "R1", "l1|l2|l3|l4", "01|出荷先一"),
      dayLine("010101", "2|5|-3|8", "R1", "l1|l2|l3|l4", "01|出荷先一"),
      dayLine("010101", "3|5|-2|8", "R1", "l1|l2|l3|l4", "01|出荷先二")}},
    {"TodaysLotsOfADestination",
     [](Cls_Output& o) {
         o.StockNo = "01";
         o.Dest_Code = "D2";
         return o.GetODayRepo(false);
     },
     16,
     {dayLine("010101", "3|5|-2|8", "R1", "l1|l2|l3|l4", "01|出荷先二")}},
    {"AnEmptyDestinationIsTheEmptyCode",
     [](Cls_Output& o) {
         o.StockNo = "01";
         o.Dest_Code = "";
         return o.GetODayRepo(false);
     },
     16,
     {}},
    {"CountsPerOrder",
     [](Cls_Output& o) { return o.GetODayNumRepo(true, false, true); },
     6,
     {counts("R1", "3|2|1|1|66.67%"), counts("R2", "2|2|0|0|100.00%"), counts("R3", "2|1|1|0|50.00%"),
      counts("U1", "1|0|1|0|0.00%")}},
    // Status '4' counts as finished, only '5' as inspected; warehouses the
    // master does not know form the group without a name.
    {"MonitorPerWarehouse",
     [](Cls_Output& o) { return o.GetODayNumRepo(false, true, true); },
     10,
     {counts("R1|製品倉庫|0", "1|0|1|0|0.00%", "0|0.00%"), counts("R1|部品倉庫|0", "2|2|0|1|100.00%", "0|0.00%"),
      counts("R2|部品倉庫|0", "1|1|0|0|100.00%", "1|100.00%"), counts("R3||0", "2|1|1|0|50.00%", "0|0.00%")}},
    {"MonitorPerDestinationFromAnOrder",
     [](Cls_Output& o) {
         o.StartOrderNo = "R2";
         return o.GetODayNumRepo(false, true, false);
     },
     10,
     {counts("R2|0|出荷先一", "1|1|0|0|100.00%", "1|100.00%"), counts("R3|0|", "2|1|1|0|50.00%", "0|0.00%")}},
    {"MonitorOfUrgentLinesWithinRanges",
     [](Cls_Output& o) {
         o.EndOrderNo = "U1";
         o.StartStockNo = "01";
         o.EndStockNo = "01";
         o.StartDestCode = "D1";
         o.EndDestCode = "D1";
         return o.GetODayNumRepo(true, true, true);
     },
     10,
     {counts("R2|部品倉庫|0", "1|1|0|0|100.00%", "0|0.00%"), counts("U1|部品倉庫|0", "1|0|1|0|0.00%", "0|0.00%")}},
    {"WarehouseNumbers", [](Cls_Output& o) { return o.GetPrintStockNo(); }, 1, {"01", "02"}},
    // Once per order with a planned line; after the two warehouses each
    // column counts the lines without a warehouse.
    {"InstructionSummary",
     [](Cls_Output& o) { return o.GetPrintListForOplan(); },
     12,
     {"R1|2|1|0|0|0|0|0|0|0|0|3", "R2|2|0|0|0|0|0|0|0|0|0|2", "R3|0|0|1|1|1|1|1|1|1|1|2"}},
};

INSTANTIATE_TEST_SUITE_P(BothDatabases, GoodsOutReports, onBothDatabases(kReportCases), DialectCaseName());

// k x 100 / n rounded half up to two decimals, in whole hundredths.
std::string percent(long k, long n)
{
    const long h = (k * 20000 + n) / (2 * n);
    const std::string cents = std::to_string(h % 100);
    return std::to_string(h / 100) + "." + (cents.size() < 2 ? "0" : "") + cents + "%";
}

class GoodsOutCounts : public GoodsOutTest<Dialect> {};

// The counts of the day report and of the monitor against the databases'
// own clients counting the rows one by one, over orders of many lines in
// every state.
TEST_P(GoodsOutCounts, EqualAnIndependentCount)
{
    const int orders = 40;
    db_->exec("INSERT INTO t_stock (stockno, name) VALUES ('02', '龍倉庫')");
    for (int o = 0; o < orders; ++o)
        for (int l = 1; l <= 3 + o % 9; ++l) {
            static const char* kStatuses[] = {"0", "1", "2", "3", "4", "5", "3"};
            const char* status = kStatuses[(o * 7 + l * 3) % 7];
            db_->exec(
                "INSERT INTO t_output (orderno, indexno, typeflag, stock_no, dest_code, status, denotenum, "
                "realnum) VALUES ('C" +
                std::to_string(100 + o) + "', " + std::to_string(l) + ", '0', '0" + std::to_string(1 + l % 2) +
                "', 'D1', '" + status + "', 5, " + std::to_string((o + l) % 6) + ")");
        }
    const auto rows = [this](const std::string& groups) {
        std::vector<std::string> want;
        for (const auto& r : platform::testing::oracleQuery(
                 root_, *db_,
                 "SELECT " + groups +
                     ", count(*), sum(CASE WHEN status IN ('3', '4', '5') THEN 1 ELSE 0 END), sum(CASE WHEN status "
                     "IN ('0', '1', '2') THEN 1 ELSE 0 END), sum(CASE WHEN status IN ('3', '4', '5') AND realnum < "
                     "denotenum THEN 1 ELSE 0 END), sum(CASE WHEN status = '5' THEN 1 ELSE 0 END) FROM t_output "
                     "GROUP BY " +
                     groups + " ORDER BY " + groups)) {
            const bool monitor = r.size() == 7;
            const std::size_t c = monitor ? 2 : 1;
            const long n = std::stol(r[c]);
            std::string line = r[0] + (monitor ? "|" + std::string(r[1] == "01" ? "部品倉庫" : "龍倉庫") + "|0" : "");
            for (std::size_t i = c; i < c + 4; ++i) line += "|" + r[i];
            line += "|" + percent(std::stol(r[c + 1]), n);
            if (monitor) line += "|" + r[c + 4] + "|" + percent(std::stol(r[c + 4]), n);
            want.push_back(line);
        }
        return want;
    };
    const auto day = rows("orderno");
    EXPECT_EQ(out_->GetODayNumRepo(false, false, true), static_cast<std::int32_t>(day.size()));
    expectRowsByPosition(resultLines(), day, 6);
    const auto monitor = rows("orderno, stock_no");
    EXPECT_EQ(out_->GetODayNumRepo(false, true, true), static_cast<std::int32_t>(monitor.size()));
    expectRowsByPosition(resultLines(), monitor, 10);
}

// Warehouses (or destinations) of one name count as one: the monitor's row
// is the name's, whichever codes its lines carry.
TEST_P(GoodsOutCounts, CodesOfOneNameShareTheirRow)
{
    db_->exec("INSERT INTO t_stock (stockno, name) VALUES ('02', '同名倉庫'), ('03', '同名倉庫')");
    db_->exec("INSERT INTO t_dest (code, name) VALUES ('D5', '同名先'), ('D6', '同名先')");
    // line, warehouse, destination, status, shipped of 5
    for (const char* l : {"1, '02', 'D5', '3', 5", "2, '03', 'D6', '0', 0", "3, '03', 'D5', '5', 2"})
        db_->exec(
            "INSERT INTO t_output (orderno, typeflag, denotenum, indexno, stock_no, dest_code, status, realnum) "
            "VALUES ('T1', '0', 5, " +
            std::string(l) + ")");
    EXPECT_EQ(out_->GetODayNumRepo(false, true, true), 1);
    expectRowsByPosition(resultLines(), {"T1|同名倉庫|0|3|2|1|1|66.67%|1|33.33%"}, 10);
    EXPECT_EQ(out_->GetODayNumRepo(false, true, false), 1);
    expectRowsByPosition(resultLines(), {"T1|0|同名先|3|2|1|1|66.67%|1|33.33%"}, 10);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, GoodsOutCounts, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace goodsout
