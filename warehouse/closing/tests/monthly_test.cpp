// The monthly totals: the closing periods and reorder months against the
// worked examples, and the close, the reorder levels and the report
// queries on both databases against independent aggregates run by the
// databases' own clients.
#include "warehouse/closing/monthly.h"

#include "platform/oracle.h"
#include "record_fixture.h"
#include "result_rows.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace closing {
namespace {

using records::testing::Dialect;
using Rows = std::vector<std::vector<std::string>>;

// ---------------------------------------------------------------- periods

struct PeriodCase {
    const char* name;
    int shimeDay;
    Day today;
    Day start, end;
    int year, month;
};
const PeriodCase kPeriods[] = {
    {"Day15RunAfter", 15, {2005, 6, 20}, {2005, 5, 16}, {2005, 6, 15}, 2005, 6},
    {"Day15RunBefore", 15, {2005, 6, 10}, {2005, 4, 16}, {2005, 5, 15}, 2005, 5},
    {"Day15RunOnIt", 15, {2005, 6, 15}, {2005, 5, 16}, {2005, 6, 15}, 2005, 6},
    {"MonthEndOnLastDay", 99, {2005, 6, 30}, {2005, 6, 1}, {2005, 6, 30}, 2005, 6},
    {"MonthEndOnTheFirst", 99, {2005, 7, 1}, {2005, 6, 1}, {2005, 6, 30}, 2005, 6},
    {"MonthEndMidMonth", 99, {2005, 6, 15}, {2005, 5, 1}, {2005, 5, 31}, 2005, 5},
    {"Day28IsMonthEnd", 28, {2005, 6, 15}, {2005, 5, 1}, {2005, 5, 31}, 2005, 5},
    {"Day31IsMonthEnd", 31, {2005, 6, 30}, {2005, 6, 1}, {2005, 6, 30}, 2005, 6},
    {"MonthEndInFebruary", 30, {2004, 2, 29}, {2004, 2, 1}, {2004, 2, 29}, 2004, 2},
    {"MonthEndOverTheYear", 99, {2005, 1, 1}, {2004, 12, 1}, {2004, 12, 31}, 2004, 12},
    {"Day10OverTheYear", 10, {2005, 1, 5}, {2004, 11, 11}, {2004, 12, 10}, 2004, 12},
    {"Day27", 27, {2005, 3, 27}, {2005, 2, 28}, {2005, 3, 27}, 2005, 3},
};

TEST(ClosingPeriods, FollowTheWorkedExamples)
{
    for (const PeriodCase& c : kPeriods) {
        SCOPED_TRACE(c.name);
        const auto p = ClosingPeriodOf(c.shimeDay, c.today);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(DayText(p->start), DayText(c.start));
        EXPECT_EQ(DayText(p->end), DayText(c.end));
        EXPECT_EQ(p->year, c.year);
        EXPECT_EQ(p->month, c.month);
    }
    EXPECT_FALSE(ClosingPeriodOf(0, {2005, 6, 20}).has_value());
    EXPECT_FALSE(ClosingPeriodOf(-3, {2005, 6, 20}).has_value());
}

TEST(ClosingPeriods, ReorderMonthsAreTheNextTwoAYearBack)
{
    EXPECT_EQ(BaseMonths({2005, 12, 20}), (std::array<YearMonth, 2>{{{2005, 1}, {2005, 2}}}));
    EXPECT_EQ(BaseMonths({2005, 12, 1}), (std::array<YearMonth, 2>{{{2004, 12}, {2005, 1}}}));
    EXPECT_EQ(BaseMonths({2005, 3, 1}), (std::array<YearMonth, 2>{{{2004, 3}, {2004, 4}}}));
}

TEST(ClosingPeriods, DaysMoveOverMonthsAndYears)
{
    EXPECT_EQ(AddDays({2004, 12, 31}, 1), (Day{2005, 1, 1}));
    EXPECT_EQ(AddDays({2004, 3, 1}, -1), (Day{2004, 2, 29}));
    EXPECT_EQ(AddDays({2005, 3, 1}, -1), (Day{2005, 2, 28}));
    EXPECT_EQ(ParseDay("2005/06/20"), (Day{2005, 6, 20}));
    EXPECT_EQ(ParseDay("2005-06-20 10:00"), (Day{2005, 6, 20}));
    EXPECT_FALSE(ParseDay("2005-02-30").has_value());
    EXPECT_FALSE(ParseDay("20050620").has_value());
}

// ---------------------------------------------------------------- database

// A number as either database prints it, to three decimals without
// trailing zeros; codes and other texts stay.
std::string normalised(const std::string& field)
{
    if (field == "NULL") return "";
    if (field.empty() || (field.size() > 1 && field[0] == '0' && field[1] != '.')) return field;
    char* end = nullptr;
    const double v = std::strtod(field.c_str(), &end);
    if (end != field.c_str() + field.size()) return field;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string t = text;
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t == "-0" ? "0" : t;
}
Rows normalisedRows(Rows rows)
{
    for (auto& r : rows)
        for (auto& f : r) f = normalised(f);
    return rows;
}
Rows splitLines(const std::vector<std::string>& lines)
{
    return normalisedRows(testing::resultRows(lines));
}

// Supplier S1 closes on the 15th. Its part P1 stands under two types, its
// lot L1 in two cells; its lot L9 of P2 is out of stock although it moved.
// S2 (month end) owns Q1. The history holds every reason on the period's
// first and last day (2005-05-16 and 2005-06-15 for a close run on
// 2005-06-20), on the day before and the day after; each reason's
// quantity is its own power of two, so that any sum shows which rows it
// took.
const char* const kMonthData[] = {
    "INSERT INTO t_supply (code, name, person, postno, address, tel, fax, email, memo) VALUES "
    "('S1', '仕入一', '山田', '1000001', '東京', '03-1', '03-2', 'a@b', '15'), "
    "('S2', '仕入二', '', '', '', '', '', '', '99'), ('S3', '仕入三', '', '', '', '', '', '', 'abc'), "
    "('S4', '仕入四', '', '', '', '', '', '', ' 15'), ('S5', '仕入五', '', '', '', '', '', '', '0'), "
    "('S6', '仕入六', '', '', '', '', '', '', '31')",
    "INSERT INTO t_class (code, name) VALUES ('C1', '分類一'), ('C2', '分類二')",
    "INSERT INTO t_dept (code, name) VALUES ('D1', '部門一'), ('D2', '部門二')",
    "INSERT INTO t_item (code, type, name, supply_code, class_code, dept_code, content, memo1, memo2, baseline) "
    "VALUES ('P1', '', '部品一', 'S1', 'C1', 'D1', 4, 'm1', 'b', 100), "
    "('P1', 'B', '部品一B', 'S1', 'C1', 'D1', 4, 'm1', 'b', 100), "
    "('P2', '', '部品二', 'S1', 'C2', 'D2', 3, '', 'a', 50), "
    "('P3', '', '部品三', 'S1', 'C2', 'D2', 0.5, '', 'c', 70), "
    "('Q1', '', '部品Q', 'S2', 'C1', 'D1', 0, '', 'a', 10)",
    "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
    "('01', 'A-01', 'P1', '', 'L1', 10), ('01', 'A-02', 'P1', '', 'L1', 5), ('02', 'B-01', 'P1', 'B', 'L2', 3.5), "
    "('01', 'A-03', 'P2', '', '', 7), ('01', 'A-04', 'P2', '', 'L9', 0), ('01', 'A-05', 'Q1', '', 'L1', 4)",
    "INSERT INTO t_total (stock_no, cellno, mixno, item_code, realnum, oldnum) VALUES "
    "('01', 'A-01', '1', 'P1', 10, 1), ('01', 'A-02', '1', 'P1', 5, 1), ('02', 'B-01', '1', 'P1', 3.5, 1), "
    "('01', 'A-03', '1', 'P2', 7, 1), ('01', 'A-04', '1', 'P2', 0, 1), ('01', 'A-05', '1', 'Q1', 4, 1), "
    "('01', 'A-06', '1', 'P3', 10, 1)",
};

struct Reason {
    const char* code;
    const char* kind;
    int qty;
};
const Reason kReasons[] = {
    {"11", "1", 1},  {"12", "1", 2},  {"21", "2", 4},   {"22", "2", 8},   {"23", "2", 16},
    {"24", "2", 32}, {"25", "2", 64}, {"26", "2", 128}, {"31", "3", 256},
};
const char* const kMoments[] = {"2005-05-15 23:59:59", "2005-05-16 00:00:00", "2005-06-15 23:59:59",
                                "2005-06-16 00:00:00"};

class Monthly : public records::testing::RecordDbTest<Dialect> {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        if (!db_) return;
        clock_.set(platform::makeLocalTime(2005, 6, 20, 10, 0, 0));
        monthly_.emplace();
        for (const char* sql : kMonthData) db_->exec(sql);
        // One statement: a commit per row would sync the file database
        // several hundred times.
        std::string history =
            "INSERT INTO t_history (orderno, indexno, subindex, item_code, item_type, lotno, realnum, realdate, "
            "reason_code, sag_ku) VALUES ";
        int n = 0;
        for (const char* item : {"P1", "P2", "Q1"})
            for (const char* lot : {"'L1'", "'L2'", "'L9'", "NULL"})
                for (const char* at : kMoments)
                    for (const Reason& r : kReasons) {
                        if (n++) history += ", ";
                        history += "('H" + std::to_string(n) + "', 1, 1, '" + item + "', '', " + lot + ", " +
                                   std::to_string(r.qty) + ".5, '" + at + "', '" + r.code + "', '" + r.kind + "')";
                    }
        db_->exec(history);
    }
    Rows oracle(const std::string& sql) const
    {
        return normalisedRows(platform::testing::oracleQuery(root_, *db_, sql));
    }
    // Everything a close may change, as the clients read it.
    Rows state() const
    {
        Rows all = oracle(
            "SELECT year, month, item_code, lotno, soufusu, henkansu, haikisu, nyukosu, zaikosu, shiyousu "
            "FROM t_monthly ORDER BY year, month, item_code, lotno");
        for (auto& r : oracle("SELECT stock_no, cellno, oldnum FROM t_total ORDER BY stock_no, cellno"))
            all.push_back(r);
        return all;
    }
    // The totals of S1's close in June 2005, one correlated sum per
    // column over the history, for each part and lot in stock.
    Rows expectedJune() const
    {
        auto sum = [](const std::string& reasons) {
            return "(SELECT coalesce(sum(h.realnum), 0) FROM t_history h WHERE h.item_code = d.item_code AND "
                   "coalesce(h.lotno, '') = d.lotno AND h.reason_code IN (" +
                   reasons + ") AND h.realdate >= '2005-05-16 00:00:00' AND h.realdate < '2005-06-16 00:00:00')";
        };
        return oracle("SELECT 2005, 6, d.item_code, d.lotno, " + sum("'22'") + ", " + sum("'23'") + ", " + sum("'24'") +
                      ", " + sum("'11'") + ", sum(d.realnum), " + sum("'21', '25', '26'") + " - " + sum("'12'") +
                      " FROM t_detail d WHERE d.realnum <> 0 AND d.item_code IN ('P1', 'P2') "
                      "GROUP BY d.item_code, d.lotno ORDER BY d.item_code, d.lotno");
    }
    // Made once the program is connected: it copies the connection.
    std::optional<Cls_Monthly> monthly_;
};

TEST_P(Monthly, ACloseWritesEveryPartAndLotOnceWithItsPeriodsMovements)
{
    EXPECT_EQ(monthly_->AddMonthly("S1", 15), kMonthlyDone);
    const Rows written = oracle(
        "SELECT year, month, item_code, lotno, soufusu, henkansu, haikisu, nyukosu, zaikosu, shiyousu "
        "FROM t_monthly ORDER BY year, month, item_code, lotno");
    EXPECT_EQ(written, expectedJune());
    // By hand: P1/L1 in two cells is one row of 15; its period holds the
    // first and last day's rows of each reason (twice each x.5).
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], (std::vector<std::string>{"2005", "6", "P1", "L1", "17", "33", "65", "3", "15",
                                                    std::to_string(2 * (4 + 64 + 128) + 3 - 5)}));
    // P2's lot '' takes the history rows without a lot; L9 (no stock) none.
    EXPECT_EQ(written[2][3], "");
    EXPECT_EQ(written[2][8], "7");
    // Every cell of the supplier's parts keeps its quantity; Q1's stays.
    EXPECT_EQ(oracle("SELECT cellno, oldnum FROM t_total ORDER BY cellno"), (Rows{{"A-01", "10"},
                                                                                  {"A-02", "5"},
                                                                                  {"A-03", "7"},
                                                                                  {"A-04", "0"},
                                                                                  {"A-05", "1"},
                                                                                  {"A-06", "10"},
                                                                                  {"B-01", "3.5"}}));
    EXPECT_TRUE(boxTexts().empty());
}

// A day of known work of every kind for supplier S7: an urgent goods-in
// of 50 and goods-out of 5 of W1 (no lot tracking, lot LN1 on the line and
// its lot row), an instructed goods-in of 50 of the lot-tracked W2 in two
// lots, instructed goods-out lines without lot rows, a goods-in and a
// goods-out of one order and line number, and a stocktaking count. Each
// movement counts once, whichever rows the history keeps of it.
TEST_P(Monthly, ADayOfEveryKindOfWorkCountsEachMovementOnce)
{
    db_->exec("INSERT INTO t_supply (code, name, memo) VALUES ('S7', '仕入七', '15')");
    db_->exec(
        "INSERT INTO t_item (code, type, name, supply_code) VALUES ('W1', '', '部品W1', 'S7'), "
        "('W2', '', '部品W2', 'S7')");
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
        "('01', 'W-01', 'W1', '', 'LN1', 45), ('01', 'W-02', 'W1', '', '', 8), "
        "('01', 'W-03', 'W2', '', 'A', 28), ('01', 'W-04', 'W2', '', 'B', 30)");
    // order, line, sub-number, item, lot, quantity, reason, kind, line kind
    db_->exec(
        "INSERT INTO t_history (orderno, indexno, subindex, item_code, item_type, lotno, realnum, realdate, "
        "reason_code, sag_ku, typeflag) VALUES "
        "('IN-U', 1, 0, 'W1', '', 'LN1', 50, '2005-06-01 10:00:00', '11', '1', '2'), "
        "('IN-U', 1, 1, 'W1', '', 'LN1', 50, '2005-06-01 10:00:00', '11', '1', '2'), "
        "('OUT-U', 1, 0, 'W1', '', 'LN1', 5, '2005-06-01 11:00:00', '21', '2', '2'), "
        "('OUT-U', 1, 1, 'W1', '', 'LN1', 5, '2005-06-01 11:00:00', '21', '2', '2'), "
        "('IN-P', 1, 0, 'W2', '', '', 50, '2005-06-01 12:00:00', '11', '1', '0'), "
        "('IN-P', 1, 1, 'W2', '', 'A', 30, '2005-06-01 12:00:00', '11', '1', '0'), "
        "('IN-P', 1, 2, 'W2', '', 'B', 20, '2005-06-01 12:00:00', '11', '1', '0'), "
        "('OUT-P', 1, 0, 'W1', '', '', 2, '2005-06-01 13:00:00', '21', '2', '0'), "
        "('X1', 1, 0, 'W2', '', '', 10, '2005-06-01 14:00:00', '11', '1', '0'), "
        "('X1', 1, 1, 'W2', '', 'B', 10, '2005-06-01 14:00:00', '11', '1', '0'), "
        "('X1', 1, 0, 'W1', '', '', 3, '2005-06-01 14:00:00', '21', '2', '0'), "
        "('ST1', 1, 1, 'W2', '', 'A', 28, '2005-06-01 15:00:00', '31', '3', '0')");
    ASSERT_EQ(monthly_->AddMonthly("S7", 15), kMonthlyDone);
    EXPECT_EQ(oracle("SELECT item_code, lotno, nyukosu, shiyousu, zaikosu FROM t_monthly "
                     "WHERE item_code IN ('W1', 'W2') ORDER BY item_code, lotno"),
              (Rows{{"W1", "", "0", "5", "8"},
                    {"W1", "LN1", "50", "5", "45"},
                    {"W2", "A", "30", "0", "28"},
                    {"W2", "B", "30", "0", "30"}}));
}

TEST_P(Monthly, ASecondCloseOfTheMonthIsRefusedAndWritesNothing)
{
    ASSERT_EQ(monthly_->AddMonthly("S1", 15), kMonthlyDone);
    const Rows before = state();
    db_->exec("UPDATE t_total SET realnum = realnum + 1");
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
        "('01', 'A-09', 'P2', '', 'NEW', 2)");
    // Run on the closing day itself: the same period.
    clock_.set(platform::makeLocalTime(2005, 6, 15, 8, 0, 0));
    EXPECT_EQ(monthly_->AddMonthly("S1", 15), kMonthlyRefused);
    EXPECT_EQ(state(), before);
    // Another supplier's month is its own.
    EXPECT_EQ(monthly_->AddMonthly("S2", 99), kMonthlyDone);
    EXPECT_EQ(oracle("SELECT year, month, item_code, lotno FROM t_monthly WHERE item_code = 'Q1'"),
              (Rows{{"2005", "5", "Q1", "L1"}}));
}

TEST_P(Monthly, ARefusedStatementLeavesEverythingAsItWas)
{
    const Rows before = state();
    refuse("refuse_oldnum", "UPDATE ON t_total");
    EXPECT_EQ(monthly_->AddMonthly("S1", 15), kMonthlyFailed);
    EXPECT_EQ(state(), before);
    // Nothing half-written stands in the way of the close run again.
    db_->exec(db_->dialect() == Dialect::PostgreSQL ? "DROP TRIGGER refuse_oldnum ON t_total"
                                                    : "DROP TRIGGER refuse_oldnum");
    EXPECT_EQ(monthly_->AddMonthly("S1", 15), kMonthlyDone);
    EXPECT_EQ(oracle("SELECT count(*) FROM t_monthly"), (Rows{{"3"}}));
}

TEST_P(Monthly, AClosingDayBelowOneIsReportedAndWritesNothing)
{
    const Rows before = state();
    EXPECT_EQ(monthly_->AddMonthly("S1", 0), kMonthlyFailed);
    EXPECT_EQ(state(), before);
    ASSERT_EQ(boxTexts().size(), 1u);
}

TEST_P(Monthly, ReorderLevelsComeFromTheTwoMonthsAYearBack)
{
    db_->exec(
        "INSERT INTO t_monthly (year, month, item_code, lotno, shiyousu) VALUES "
        "(2005, 1, 'P1', 'L1', 10.7), (2005, 1, 'P1', 'L2', 2), (2005, 2, 'P1', 'L1', 5), "
        "(2005, 3, 'P1', 'L1', 1000), (2004, 12, 'P2', '', 9), (2005, 1, 'Q1', 'L1', 3)");
    clock_.set(platform::makeLocalTime(2005, 12, 20, 9, 0, 0));
    monthly_->UpdateBase("S1");
    // 17.7 cut to 17 on every type of P1; P2 had nothing then; Q1 is S2's.
    EXPECT_EQ(oracle("SELECT code, type, baseline FROM t_item ORDER BY code, type"),
              (Rows{{"P1", "", "17"}, {"P1", "B", "17"}, {"P2", "", "50"}, {"P3", "", "70"}, {"Q1", "", "10"}}));
    clock_.set(platform::makeLocalTime(2005, 12, 1, 9, 0, 0));
    monthly_->UpdateBase("S1");
    EXPECT_EQ(oracle("SELECT code, baseline FROM t_item WHERE type = '' ORDER BY code"),
              (Rows{{"P1", "12"}, {"P2", "9"}, {"P3", "70"}, {"Q1", "10"}}));
}

TEST_P(Monthly, SuppliersOfAClosingDayReadTheirDayAsAWholeNumber)
{
    const struct {
        std::int16_t day;
        std::vector<std::string> codes;
    } cases[] = {{15, {"S1", "S4"}}, {99, {"S2"}}, {0, {"S3", "S5"}}, {31, {"S6"}}, {28, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(monthly_->GetMonthDatList(c.day), static_cast<std::int32_t>(c.codes.size()));
        std::vector<std::string> codes;
        for (const auto& r : splitLines(resultLines())) codes.push_back(r.at(0));
        EXPECT_EQ(codes, c.codes);
    }
    monthly_->GetMonthDatList(15);
    EXPECT_EQ(splitLines(resultLines()).at(0),
              (std::vector<std::string>{"S1", "仕入一", "山田", "1000001", "東京", "03-1", "03-2", "a@b", "15"}));
}

TEST_P(Monthly, TheUsageReportListsTheMonthWithTheYearsBefore)
{
    ASSERT_EQ(monthly_->AddMonthly("S1", 15), kMonthlyDone);
    db_->exec(
        "INSERT INTO t_monthly (year, month, item_code, lotno, shiyousu) VALUES "
        "(2004, 6, 'P1', 'L0', 41), (2004, 6, 'P1', 'L5', 99), (2003, 6, 'P2', '', 23), (2004, 7, 'P2', '', 5)");
    monthly_->DateStart = {2005, 6, 1};
    const std::string oracleSql =
        "SELECT M.year, M.month, M.item_code, i.name, M.zaikosu - M.nyukosu + M.shiyousu + M.soufusu + M.henkansu + "
        "M.haikisu, s.name, i.supply_code, M.nyukosu, M.soufusu, M.henkansu, M.haikisu, M.shiyousu, M.zaikosu, "
        "i.memo2, coalesce((SELECT min(p.shiyousu) FROM t_monthly p WHERE p.item_code = M.item_code AND p.year = 2004 "
        "AND p.month = 6 AND p.lotno = (SELECT min(lotno) FROM t_monthly WHERE item_code = M.item_code AND year = 2004 "
        "AND month = 6)), 0), coalesce((SELECT sum(p.shiyousu) FROM t_monthly p WHERE p.item_code = M.item_code AND "
        "p.year = 2003 AND p.month = 6), 0), s.memo, M.lotno, i.memo1, i.class_code, c.name, i.dept_code, d.name "
        "FROM t_monthly M JOIN t_item i ON i.code = M.item_code AND i.type = '' JOIN t_supply s ON s.code = "
        "i.supply_code JOIN t_class c ON c.code = i.class_code JOIN t_dept d ON d.code = i.dept_code "
        "WHERE M.year = 2005 AND M.month = 6 ";
    const struct {
        const char* name;
        const char *itemStart, *itemEnd, *supStart, *supEnd, *dept;
        const char* where;
    } cases[] = {
        {"All", "", "", "", "", "", ""},
        {"ItemFrom", "P2", "", "", "", "", "AND M.item_code >= 'P2' "},
        {"ItemTo", "", "P1", "", "", "", "AND M.item_code <= 'P1' "},
        {"Department", "", "", "", "", "D2", "AND i.dept_code = 'D2' "},
        {"SupplierFrom", "", "", "S2", "S9", "", "AND i.supply_code >= 'S2' "},
        {"SupplierTo", "", "", "", "S1", "", "AND i.supply_code <= 'S1' "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        monthly_->ItemCodeStart = c.itemStart;
        monthly_->ItemCodeEnd = c.itemEnd;
        monthly_->SupCodeStart = c.supStart;
        monthly_->SupCodeEnd = c.supEnd;
        monthly_->Deptcode = c.dept;
        const Rows expected = oracle(oracleSql + c.where + "ORDER BY i.memo2, M.item_code, M.lotno");
        EXPECT_EQ(monthly_->DateSearch(), static_cast<std::int32_t>(expected.size()));
        EXPECT_EQ(splitLines(resultLines()), expected);
    }
    monthly_->ItemCodeStart = monthly_->ItemCodeEnd = monthly_->SupCodeStart = monthly_->SupCodeEnd = "";
    monthly_->Deptcode = "";
    monthly_->DateSearch();
    const Rows all = splitLines(resultLines());
    ASSERT_EQ(all.size(), 3u);
    // P2 (memo2 'a') first; a year back its lot '' had no row, two years 23.
    EXPECT_EQ(all[0][2], "P2");
    EXPECT_EQ(all[0][14], "0");
    EXPECT_EQ(all[0][15], "23");
    // P1 a year back: the row of its first lot.
    EXPECT_EQ(all[1][14], "41");
}

TEST_P(Monthly, CaseTotalsCountEachPartRowsMovementsOnceInCases)
{
    db_->exec("UPDATE t_total SET realnum = 10 WHERE cellno = 'A-02'");  // two cells of P1 holding 10
    monthly_->DateStart = {2005, 6, 1};
    // Per part row: its movements of June (realdate in the month), each
    // history row's quantity cut and rounded up to cases by the row's
    // content; one row per distinct cell quantity.
    auto cases = [](const std::string& cond) {
        return "(SELECT coalesce(sum((CAST(h.realnum AS integer) + CAST(i.content AS integer) - 1) / "
               "CAST(i.content AS integer)), 0) FROM t_history h WHERE h.item_code = i.code AND " +
               cond + " AND h.realdate >= '2005-06-01 00:00:00' AND h.realdate < '2005-07-01 00:00:00')";
    };
    auto pieces = [](const std::string& cond) {
        return "(SELECT coalesce(sum(CAST(h.realnum AS integer)), 0) FROM t_history h WHERE h.item_code = i.code AND " +
               cond + " AND h.realdate >= '2005-06-01 00:00:00' AND h.realdate < '2005-07-01 00:00:00')";
    };
    // Only SQLite's client casts by truncation; the history's x.5 is cut
    // on both by writing the oracle over floor().
    std::string sql =
        "SELECT DISTINCT 2005, 6, i.code, i.name, i.content, " + pieces("h.sag_ku = '1'") + ", " +
        cases("h.sag_ku = '1'") + ", " + pieces("h.sag_ku = '2'") + ", " + cases("h.sag_ku = '2'") + ", " +
        cases("h.reason_code = '12'") + ", " + cases("h.reason_code = '22'") + ", " + cases("h.reason_code = '23'") +
        ", " + cases("h.reason_code = '24'") +
        ", CAST(t.realnum AS integer), (CAST(t.realnum AS integer) + CAST(i.content AS integer) - 1) / "
        "CAST(i.content AS integer), " +
        cases("h.sag_ku = '1'") + " + " + cases("h.sag_ku = '2'") +
        ", s.code, s.name, i.class_code, c.name, i.dept_code, d.name FROM t_item i JOIN t_total t ON t.item_code = "
        "i.code AND t.realnum <> 0 JOIN t_supply s ON s.code = i.supply_code JOIN t_class c ON c.code = i.class_code "
        "JOIN t_dept d ON d.code = i.dept_code WHERE i.content >= 1 ORDER BY 17, 19, 3, 14, 4";
    if (db_->dialect() == Dialect::PostgreSQL) {
        // psql's integer cast rounds: cut the history's halves first.
        for (std::string::size_type at; (at = sql.find("CAST(h.realnum AS integer)")) != std::string::npos;)
            sql.replace(at, 26, "CAST(floor(h.realnum) AS integer)");
        for (std::string::size_type at; (at = sql.find("CAST(t.realnum AS integer)")) != std::string::npos;)
            sql.replace(at, 26, "CAST(floor(t.realnum) AS integer)");
        for (std::string::size_type at; (at = sql.find("CAST(i.content AS integer)")) != std::string::npos;)
            sql.replace(at, 26, "CAST(floor(i.content) AS integer)");
    }
    const Rows expected = oracle(sql);
    EXPECT_EQ(monthly_->CaseView(), static_cast<std::int32_t>(expected.size()));
    const Rows got = splitLines(resultLines());
    EXPECT_EQ(got, expected);
    // By hand: P1 '' with cells 3.5 and 10 (twice, merged); its goods-in
    // of June are the rows of the 15th and the 16th of four lots: 8 x
    // (1 + 2) pieces cut from x.5 = 24, in cases 8 x (1 + 1) = 16, once
    // for the part row although its code stands under two types.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0][2], "P1");
    EXPECT_EQ(got[0][3], "部品一");
    EXPECT_EQ(got[0][13], "3");
    EXPECT_EQ(got[0][14], "1");
    EXPECT_EQ(got[0][5], "24");
    EXPECT_EQ(got[0][6], "16");
    // Q1 (content 0) and P3 (half a piece a case) are left out.
    for (const auto& r : got) EXPECT_TRUE(r[2] == "P1" || r[2] == "P2") << r[2];
    EXPECT_EQ(got.size(), 5u);  // P1 '' and B: cells 3.5 and 10 each; P2: 7
}

INSTANTIATE_TEST_SUITE_P(Closing, Monthly, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace closing
