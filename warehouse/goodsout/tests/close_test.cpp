// The goods-out result send and daily close on both databases: per method
// the rows sent (read back strictly, against the databases' own clients),
// archived with line numbers after the order's goods-out history, deleted
// and left; the history's columns by position; quantities conserved; a
// line finished after the send; a close refused midway; an unknown method.
#include "goodsout_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"

#include <algorithm>

namespace goodsout {
namespace {

using namespace goodsout::testing;

// Orders A (a finished and an open line), B (finished, one short today),
// C (a line out on a terminal) and D (inspected), with lots; order B's
// goods-out history holds lines up to 7, its goods-in history up to 20.
template <class Exec>
void fillClose(Exec exec)
{
    exec(
        "INSERT INTO t_item (code, type, name, weight, trackflag, memo1, memo2, memo3, memo4, memo5) VALUES "
        "('P1', 'A', '部品一', 1.5, '0', 'i1', 'i2', 'i3', 'i4', 'i5')");
    // order, line, instructed, shipped, status, result date
    const char* lines[] = {
        "'A', 1, 5, 5, '3', '2026-02-02 15:30:00'",
        "'A', 2, 3, 0, '0', NULL",
        "'B', 1, 4, 4, '3', '2026-02-02 15:30:00'",
        "'B', 2, 10, 4, '4', '2026-02-03 08:00:00'",
        "'C', 1, 2, 0, '1', NULL",
        "'D', 1, 10, 10, '5', '2026-02-02 10:00:00'",
    };
    for (const char* l : lines)
        exec(
            "INSERT INTO t_output (orderno, indexno, denotenum, realnum, status, realdate, typeflag, item_code, "
            "item_type, lotno, stock_no, cell_no, mix_no, orderdate, dest_code, reason_code, period, groupno, "
            "memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8, procflag, operateid) VALUES (" +
            std::string(l) +
            ", '0', 'P1', 'A', 'L1', '01', '010101', '1', '2026-02-01 00:00:00', 'D1', '201', '20261231', 'G1', "
            "'m1', 'm2', 'm3', 'm4', 'y5', 'y6', 'y7', 'y8', '1', 'op')");
    // order, line, lot number, instructed (the line's), shipped, status
    const char* lots[] = {
        "'A', 1, 1, 5, 3, '3'", "'A', 1, 2, 5, 2, '3'",  "'A', 2, 1, 3, 0, '2'",
        "'B', 1, 1, 4, 4, '3'", "'B', 2, 1, 10, 4, '3'", "'D', 1, 1, 10, 10, '3'",
    };
    for (const char* l : lots)
        exec(
            "INSERT INTO t_output_detail (orderno, indexno, subindex, denotenum, realnum, status, typeflag, "
            "item_code, item_type, lotno, stock_no, cell_no, mix_no, orderdate, dest_code, reason_code, period, "
            "groupno, memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8, procflag, operateid, realdate) "
            "VALUES (" +
            std::string(l) +
            ", '0', 'P1', 'A', 'K1', '01', '010102', '1', '2026-02-01 00:00:00', 'DX', '201', '20261231', 'G1', "
            "'d1', 'd2', 'd3', 'd4', 'z5', 'z6', 'z7', 'z8', '1', 'op', '2026-02-02 15:30:00')");
    exec(
        "INSERT INTO t_history (orderno, indexno, subindex, sag_ku, realnum) VALUES ('B', 7, 0, '2', 0), "
        "('B', 20, 0, '1', 0)");
}

// A number without the trailing zeros some databases print ("4.000").
std::string plainNumber(std::string n)
{
    if (n.find('.') == std::string::npos) return n;
    n.erase(n.find_last_not_of('0') + 1);
    if (n.back() == '.') n.pop_back();
    return n;
}

template <class Param>
class CloseTest : public GoodsOutTest<Param> {
protected:
    void SetUp() override
    {
        GoodsOutTest<Param>::SetUp();
        if (!this->db_) return;
        fillClose([this](const std::string& sql) { this->db_->exec(sql); });
    }
    // The rows' keys, sorted: "order line" or "order line.lot".
    std::vector<std::string> keys(const std::string& sql) const
    {
        std::vector<std::string> out;
        for (const auto& r : this->db_->query(sql))
            out.push_back(r.size() > 2 ? r[0] + r[1] + "." + r[2] : r[0] + r[1]);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> archived() const
    {
        return keys("SELECT orderno, indexno, subindex FROM t_history WHERE sag_ku = '2'");
    }
    std::vector<std::string> lines() const { return keys("SELECT orderno, indexno FROM t_output"); }
    std::vector<std::string> lots() const { return keys("SELECT orderno, indexno, subindex FROM t_output_detail"); }
    // Everything the close may touch, as text, to compare before and after.
    std::string tables() const
    {
        std::string out;
        for (const char* t : {"t_output", "t_output_detail", "t_history"})
            for (const auto& r : this->db_->query(std::string("SELECT * FROM ") + t + " ORDER BY 1, 2, 3"))
                for (const std::string& f : r) out += f + "|";
        return out;
    }
    // The send file's rows, each split at its tabs, every one of exactly
    // columns fields: the header first, as the host file's writer reads it.
    std::vector<std::vector<std::string>> sentRows(std::size_t columns) const
    {
        std::vector<std::vector<std::string>> rows;
        const std::string bytes = this->resultBytes();
        std::size_t from = 0, lineNo = 0;
        for (std::size_t to; (to = bytes.find('\n', from)) != std::string::npos; from = to + 1, ++lineNo) {
            std::string line = bytes.substr(from, to - from);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto f = fieldsOf(line);
            EXPECT_EQ(f.size(), columns) << "line " << lineNo << ": " << line;
            if (lineNo > 0) rows.push_back(f);
        }
        EXPECT_EQ(from, bytes.size()) << "the file ends with a whole line";
        return rows;
    }
    // Order, line (with the lot: "line.lot"), instructed and shipped.
    static std::string sentKey(const std::vector<std::string>& f)
    {
        return f.at(0) + "|" + f.at(2) + "|" + plainNumber(f.at(12)) + "|" + plainNumber(f.at(13));
    }
    std::vector<std::string> oracleKeys(const std::string& sql) const
    {
        std::vector<std::string> out;
        for (const auto& r : platform::testing::oracleQuery(this->root_, *this->db_, sql))
            out.push_back(r.at(0) + "|" + r.at(1) + "|" + plainNumber(r.at(2)) + "|" + plainNumber(r.at(3)));
        std::sort(out.begin(), out.end());
        return out;
    }
};

struct MethodCase {
    std::string name;
    std::int16_t Method;
    // The rows the method takes, written for the databases' own clients.
    std::string linesTaken, lotsTaken;
    std::vector<std::string> archived, linesLeft, lotsLeft;
};
WMS_CASE_PRINTS_NAME(MethodCase)
class GoodsOutCloseMethods : public CloseTest<std::tuple<Dialect, MethodCase>> {};

TEST_P(GoodsOutCloseMethods, SendArchiveAndDeleteTheChosenRows)
{
    const MethodCase& c = std::get<1>(GetParam());
    const double linesBefore = qty("SELECT sum(realnum) FROM t_output"),
                 lotsBefore = qty("SELECT sum(realnum) FROM t_output_detail");
    const std::string lineOracle =
                          "SELECT a.orderno, a.indexno, a.denotenum, a.realnum FROM t_output a WHERE " + c.linesTaken,
                      lotOracle =
                          "SELECT a.orderno, a.indexno || '.' || a.subindex, a.denotenum, a.realnum FROM "
                          "t_output_detail a WHERE " +
                          c.lotsTaken;
    const std::vector<std::string> wantLines = oracleKeys(lineOracle), wantLots = oracleKeys(lotOracle);

    ASSERT_EQ(out_->GetDataForExport(c.Method, 0, 0, 0), static_cast<std::int32_t>(wantLines.size()));
    std::vector<std::string> sent;
    for (const auto& f : sentRows(29)) sent.push_back(sentKey(f));
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, wantLines);
    ASSERT_EQ(out_->GetDataForExport(c.Method, 1, 0, 0), static_cast<std::int32_t>(wantLots.size()));
    sent.clear();
    for (const auto& f : sentRows(29)) sent.push_back(sentKey(f));
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, wantLots);

    const goodslines::DailyClose done = out_->closeDay(c.Method);
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(archived(), c.archived);
    EXPECT_EQ(lines(), c.linesLeft);
    EXPECT_EQ(lots(), c.lotsLeft);
    EXPECT_EQ(done.history, static_cast<std::int32_t>(c.archived.size()) - 1);
    // What was shipped is in the history or still in the working tables.
    EXPECT_DOUBLE_EQ(qty("SELECT sum(realnum) FROM t_history WHERE sag_ku = '2' AND subindex = 0") +
                         qty("SELECT coalesce(sum(realnum), 0) FROM t_output"),
                     linesBefore);
    EXPECT_DOUBLE_EQ(qty("SELECT coalesce(sum(realnum), 0) FROM t_history WHERE sag_ku = '2' AND subindex > 0") +
                         qty("SELECT coalesce(sum(realnum), 0) FROM t_output_detail"),
                     lotsBefore);
    EXPECT_EQ(count("t_output_snapshot"), "0");
    EXPECT_TRUE(boxTexts().empty());
}

// The members one by one, as the scheduler calls them, do what the whole
// close does.
TEST_P(GoodsOutCloseMethods, StepByStepChooseAsTheWholeClose)
{
    const MethodCase& c = std::get<1>(GetParam());
    ASSERT_GE(out_->GetDataForExport(c.Method, 1, 0, 0), 0);
    EXPECT_EQ(out_->BackToHistory(c.Method), static_cast<std::int32_t>(c.archived.size()) - 1);
    EXPECT_GE(out_->DeleteDataForReport(c.Method), 0);
    EXPECT_GE(out_->DeleteDetailDataForReport(c.Method), 0);
    EXPECT_EQ(archived(), c.archived);
    EXPECT_EQ(lines(), c.linesLeft);
    EXPECT_EQ(lots(), c.lotsLeft);
    EXPECT_TRUE(boxTexts().empty());
}

constexpr const char* kOpenOrders = "(SELECT o.orderno FROM t_output o WHERE o.status < '3')";
constexpr const char* kFinishedOrders = "(SELECT o.orderno FROM t_output o WHERE o.status >= '3')";

const MethodCase kMethodCases[] = {
    {"EveryRowNotOnATerminal",
     1,
     "a.status <> '1'",
     "a.status <> '1'",
     {"A1.0", "A1.1", "A1.2", "A2.0", "A2.1", "B7.0", "B8.0", "B8.1", "B9.0", "B9.1", "D1.0", "D1.1"},
     {"C1"},
     {}},
    {"RowsWithAResult",
     2,
     "a.status >= '3'",
     "a.status >= '3'",
     {"A1.0", "A1.1", "A1.2", "B7.0", "B8.0", "B8.1", "B9.0", "B9.1", "D1.0", "D1.1"},
     {"A2", "C1"},
     {"A2.1"}},
    {"OrdersWithoutOpenLines",
     3,
     std::string("a.orderno NOT IN ") + kOpenOrders,
     std::string("a.orderno NOT IN ") + kOpenOrders,
     {"B7.0", "B8.0", "B8.1", "B9.0", "B9.1", "D1.0", "D1.1"},
     {"A1", "A2", "C1"},
     {"A1.1", "A1.2", "A2.1"}},
    {"OrdersWithAFinishedLine",
     4,
     std::string("a.orderno IN ") + kFinishedOrders,
     std::string("a.orderno IN ") + kFinishedOrders,
     {"A1.0", "A1.1", "A1.2", "A2.0", "A2.1", "B7.0", "B8.0", "B8.1", "B9.0", "B9.1", "D1.0", "D1.1"},
     {"C1"},
     {}},
    // The short line B2 goes with what it shipped and its lot, then comes
    // back open for the rest.
    {"CompleteLinesAndTheShippedPartOfShortOnes",
     5,
     "a.status >= '3'",
     "a.status >= '3' AND EXISTS (SELECT 1 FROM t_output o WHERE o.orderno = a.orderno AND o.indexno = a.indexno "
     "AND o.status >= '3')",
     {"A1.0", "A1.1", "A1.2", "B7.0", "B8.0", "B8.1", "B9.0", "B9.1", "D1.0", "D1.1"},
     {"A2", "B2", "C1"},
     {"A2.1"}},
};
INSTANTIATE_TEST_SUITE_P(Methods, GoodsOutCloseMethods, onBothDatabases(kMethodCases), DialectCaseName());

class GoodsOutDailyClose : public CloseTest<Dialect> {};

// Every column in its place, read back by position: a line, then its lot
// with the line's instructed quantity and destination, the time of the
// close, the goods-out kind and the blanks of the mixing history; edition
// YQ keeps memo5-8 and the lot's own destination.
TEST_P(GoodsOutDailyClose, WritesTheHistoryColumnsInTheirOrder)
{
    for (const char* edition : {"", "YQ"}) {
        SCOPED_TRACE(edition);
        db_->exec("DELETE FROM t_history");
        db_->exec("DELETE FROM t_output WHERE orderno <> 'B' OR indexno <> 1");
        db_->exec("DELETE FROM t_output_detail WHERE orderno <> 'B' OR indexno <> 1");
        frame::program().EditionKey = edition;
        ASSERT_GE(out_->GetDataForExport(2, 0, 0, 0), 0);
        ASSERT_TRUE(out_->closeDay(2).ok);
        frame::program().EditionKey.clear();
        const bool pg = db_->dialect() == Dialect::PostgreSQL;
        const std::string when = pg ? "2026-02-03 09:00:00" : "2026-02-03";
        const std::string yq = edition[0] ? "y" : "", memos = yq.empty() ? "|||" : "y5|y6|y7|y8",
                          lotMemos = yq.empty() ? "|||" : "z5|z6|z7|z8", lotDest = yq.empty() ? "D1" : "DX";
        const std::vector<std::string> want = {
            "B|1|0|" + when +
                "|P1|A|01|010101|1|L1|4|4|2026-02-01 00:00:00|2026-02-02 15:30:00|D1|201|20261231|G1|m1|m2|m3|m4|" +
                memos + "|1|3|0|2|op|||0",
            "B|1|1|" + when + "|P1|A|01|010102|1|K1|4|4|2026-02-01 00:00:00|2026-02-02 15:30:00|" + lotDest +
                "|201|20261231|G1|d1|d2|d3|d4|" + lotMemos + "|1|3|0|2|op|||0",
        };
        const auto rows = db_->query("SELECT * FROM t_history ORDER BY subindex");
        ASSERT_EQ(rows.size(), want.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto w = fieldsOf(row(want[r]));
            ASSERT_EQ(rows[r].size(), w.size());
            for (std::size_t i = 0; i < w.size(); ++i) {
                std::string got = rows[r][i];
                if (i == 10 || i == 11) got = plainNumber(got);
                EXPECT_EQ(got, w[i]) << "row " << r << ", column " << i + 1;
            }
        }
        db_->exec("DELETE FROM t_item");
        fillClose([this](const std::string& sql) { db_->exec(sql); });
    }
}

// The send file's columns by position: a line of a part not kept per lot
// with its lot and cell, the weight in the database's form, the master's
// memos; a lot with its line's memos and its own lot and cell.
TEST_P(GoodsOutDailyClose, SendsTheColumnsInTheirOrder)
{
    db_->exec("DELETE FROM t_output WHERE orderno <> 'B' OR indexno <> 1");
    db_->exec("DELETE FROM t_output_detail WHERE orderno <> 'B' OR indexno <> 1");
    const std::string weight = db_->dialect() == Dialect::PostgreSQL ? "1.50" : "1.5";
    ASSERT_EQ(out_->GetDataForExport(2, 0, 0, 0), 1);
    ASSERT_EQ(sentRows(29).size(), 1u);
    expectRowsByPosition(resultLines(),
                         {"B|G1|1|20260201|D1|L1|20261231|P1|A|01|010101|1|4|4|部品一|" + weight +
                          "|201|op|20260202|m1|m2|m3|m4|i1|i2|i3|i4|i5|"},
                         29);
    ASSERT_EQ(out_->GetDataForExport(2, 1, 0, 0), 1);
    expectRowsByPosition(resultLines(),
                         {"B|G1|1.1|20260201|D1|K1|20261231|P1|A|01|010102|1|4|4|部品一|" + weight +
                          "|201|op|20260202|m1|m2|m3|m4|i1|i2|i3|i4|i5|"},
                         29);
}

// A terminal finishes line A2 through its own connection after the send:
// this close leaves it; the next takes it.
TEST_P(GoodsOutDailyClose, LeavesALineFinishedAfterTheSendToTheNextClose)
{
    ASSERT_GE(out_->GetDataForExport(2, 1, 0, 0), 0);
    {
        platform::testing::TestDatabase::Session terminal(*db_);
        terminal.exec(
            "UPDATE t_output SET status = '3', realnum = 3, realdate = '2026-02-03 08:30:00' WHERE "
            "orderno = 'A' AND indexno = 2");
        terminal.exec("UPDATE t_output_detail SET status = '3', realnum = 3 WHERE orderno = 'A' AND indexno = 2");
    }
    ASSERT_TRUE(out_->closeDay(2).ok);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A2", "C1"}));
    EXPECT_EQ(lots(), (std::vector<std::string>{"A2.1"}));
    ASSERT_EQ(out_->GetDataForExport(2, 0, 0, 0), 1);
    ASSERT_TRUE(out_->closeDay(2).ok);
    EXPECT_EQ(lines(), (std::vector<std::string>{"C1"}));
    EXPECT_EQ(keys("SELECT orderno, indexno, subindex FROM t_history WHERE orderno = 'A'"),
              (std::vector<std::string>{"A1.0", "A1.1", "A1.2", "A3.0", "A3.1"}));
}

// Method 5 on the edge cases: a complete line goes; a line of 10 shipped
// 4 goes to the history with its 4 and comes back open for 6.
TEST_P(GoodsOutDailyClose, ReopensAShortLineAfterArchivingWhatWasShipped)
{
    ASSERT_GE(out_->GetDataForExport(5, 0, 0, 0), 0);
    ASSERT_TRUE(out_->closeDay(5).ok);
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE orderno = 'D'"), "0");
    EXPECT_DOUBLE_EQ(qty("SELECT denotenum FROM t_output WHERE orderno = 'B' AND indexno = 2"), 6);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_output WHERE orderno = 'B' AND indexno = 2"), 0);
    EXPECT_EQ(one("SELECT status || operateid FROM t_output WHERE orderno = 'B' AND indexno = 2"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE orderno = 'B' AND indexno = 2 AND realdate IS NULL"), "1");
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_history WHERE orderno = 'B' AND indexno = 9 AND subindex = 0"), 4);
    EXPECT_DOUBLE_EQ(qty("SELECT denotenum FROM t_history WHERE orderno = 'B' AND indexno = 9 AND subindex = 0"), 10);
}

// A failure between the history insert and the clean-up (the line delete
// refused) leaves the three tables as they were.
TEST_P(GoodsOutDailyClose, RefusedMidwayLeavesEverythingAsItWas)
{
    ASSERT_GE(out_->GetDataForExport(2, 1, 0, 0), 0);
    refuse("refuse_delete_t_output", "DELETE ON t_output");
    const std::string before = tables();
    EXPECT_FALSE(out_->closeDay(2).ok);
    EXPECT_EQ(tables(), before);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("出庫データと履歴は締めの前のまま"), std::string::npos) << boxTexts().back();
    // The steps one by one: the history copy stands, the refused delete
    // does not, and the next step waits for it.
    EXPECT_GT(out_->BackToHistory(2), 0);
    EXPECT_EQ(out_->DeleteDataForReport(2), records::kFailed);
    EXPECT_EQ(lines().size(), 6u);
    EXPECT_EQ(out_->DeleteDetailDataForReport(2), 0);
    EXPECT_EQ(lots().size(), 6u);
}

// A snapshot that cannot be taken whole is no snapshot: the send sends
// nothing, not even what an earlier snapshot held, and the close, which
// would take one itself, stops.
TEST_P(GoodsOutDailyClose, WithoutAWholeSnapshotSendsAndClosesNothing)
{
    ASSERT_GE(out_->GetDataForExport(2, 0, 0, 0), 1);
    ASSERT_TRUE(out_->closeDay(2).ok);
    db_->exec("UPDATE t_output SET status = '3', realnum = 3 WHERE orderno = 'A'");
    std::filesystem::remove(frame::program().paths.queryResultFile);
    refuseWrites("t_output_detail_tmp");
    const std::string before = tables();
    EXPECT_EQ(out_->GetDataForExport(2, 0, 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(frame::program().paths.queryResultFile));
    EXPECT_FALSE(out_->closeDay(2).ok);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(count("t_output_snapshot"), "0");
    EXPECT_EQ(count("t_output_tmp"), "0");
}

// A method outside 1 to 5 is refused before any statement runs.
TEST_P(GoodsOutDailyClose, RefusesAnUnknownMethod)
{
    const std::string before = tables();
    for (std::int16_t m : {0, 6}) {
        EXPECT_EQ(out_->GetDataForExport(m, 0, 0, 0), 0);
        EXPECT_FALSE(out_->closeDay(m).ok);
        EXPECT_EQ(out_->BackToHistory(m), 0);
        EXPECT_EQ(out_->DeleteDataForReport(m), 0);
        EXPECT_EQ(out_->DeleteDetailDataForReport(m), 0);
    }
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(count("t_output_tmp"), "0");
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("METHODOUT"), std::string::npos) << boxTexts().back();
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, GoodsOutDailyClose, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace goodsout
