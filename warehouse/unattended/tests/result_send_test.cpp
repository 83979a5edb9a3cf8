// The scheduler's result send on both databases: delivered results reach
// the send files, the history copy follows DPITEM1 and the clean-up leaves
// only what an independent query says was not finished; a send that did
// not reach the host leaves every line in place and says so in the task
// log.
#include "warehouse/unattended/result_send.h"

#include "exchange_fixture.h"
#include "platform/oracle.h"
#include "record_fixture.h"
#include "warehouse/exchange/day_close.h"
#include "warehouse/exchange/export.h"
#include "warehouse/exchange/layouts.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stock/total.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace unattended {
namespace {

namespace fs = std::filesystem;
using namespace exchange::testing;
using platform::testing::readFile;
using records::testing::Dialect;

// A kind's path key, column key and layout mode.
struct KindKeys {
    // The kind numbers the local send file, path and columns are keys in KSB.ini, and mode both
    // finds the exchange kind and starts the name of its SETDATA key.
    std::int16_t kind;
    const char* path;
    const char* columns;
    int mode;
};
// Kinds 1 and 2 carry the part lines of goods-in and goods-out, kinds 4 and 5 the goods lines of
// the same two tables, which is why fillDay() gives each table one finished line of either sort.
constexpr KindKeys kKinds[] = {
    {1, "IOPERATE", "INFACT_COL", 3},
    {2, "OOPERATE", "OUTFACT_COL", 4},
    {4, "OIGPATH", "INGFACT_COL", 23},
    {5, "OOGPATH", "OUTGFACT_COL", 24},
};

class ResultSend : public records::testing::RecordDbTest<Dialect> {
protected:
    void SetUp() override
    {
        RecordDbTest<Dialect>::SetUp();
        // Without a database nothing is created. TearDown() still works then, because resetting an
        // empty unique_ptr does nothing.
        if (!db_) return;
        fillDay();
        input_ = std::make_unique<goodsin::Cls_Input>();
        output_ = std::make_unique<goodsout::Cls_Output>();
        total_ = std::make_unique<stock::Cls_Total>();
        // The two bundles are made from the record objects above, so these have to exist first.
        results_ = std::make_unique<exchange::ResultSources>(
            exchange::ResultSources{*input_, *output_, *total_, noMixingResults_});
        close_ = std::make_unique<exchange::DayCloseSources>(
            exchange::DayCloseSources{*input_, *output_, noMixing_, noStocktaking_});
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp(): the bundles before the objects they were
        // built from, and all of them before the base ends its own part.
        close_.reset();
        results_.reset();
        total_.reset();
        output_.reset();
        input_.reset();
        RecordDbTest<Dialect>::TearDown();
    }
    // Per side a finished part line, a finished goods line and an open
    // part line.
    void fillDay()
    {
        db_->exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
        db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'X', '製品一')");
        for (const auto& [table, partner] :
             {std::pair{"t_input", "supply_code"}, std::pair{"t_output", "dest_code"}}) {
            for (const char* row : {"'A', 1, 'P1', 'A', 4, 4, '3'", "'A', 2, 'G1', 'X', 2, 2, '3'",
                                    "'B', 1, 'P1', 'A', 5, 0, '0'"})
                db_->exec(std::string("INSERT INTO ") + table +
                          " (orderno, indexno, item_code, item_type, denotenum, realnum, status, typeflag, lotno, "
                          "stock_no, cell_no, mix_no, orderdate, " +
                          partner + ", realdate, operateid) VALUES (" + row +
                          ", '0', '', '01', '010101', '1', '2026-02-01 00:00:00', 'S1', '2026-02-02 15:30:00', "
                          "'op')");
        }
    }
    std::string sendFile(std::int16_t kind) const
    {
        return (root_.dat() / ("send" + std::to_string(kind) + ".csv")).string();
    }
    // KSB.ini with every goods-line kind sent as CSV of order and item;
    // kind 1 to the location given, when one is.
    void settings(const std::string& dpItem1, const std::string& kind1Location = "", const std::string& more = "")
    {
        // The four sections are built side by side in one loop over the kinds and joined at the
        // end. The columns 1,8 pick order and item, so the finished part line of order A arrives
        // as "A,P1".
        std::string paths = "[PATH]\n", layouts = "[SET]\n", columns = "[CSV_COL]\n", captions;
        for (int i = 1; i <= 30; ++i) captions += (i > 1 ? ",項目" : "項目") + std::to_string(i);
        for (const KindKeys& k : kKinds) {
            const exchange::ExchangeKind& ek = *exchange::ExchangeKindOfMode(k.mode);
            // Only kind 1 can be sent elsewhere; the others stay in local files, which lets a test
            // fail one kind while the rest are delivered.
            paths += std::string(k.path) + "=" +
                     (k.kind == 1 && !kind1Location.empty() ? kind1Location : sendFile(k.kind)) + "\n";
            layouts += exchange::FormatKey(ek) + "=0\n" + std::to_string(k.mode) + "SETDATA=" + captions + "\n";
            columns += std::string(k.columns) + "=1,8\n";
        }
        writeSettings(root_, "[SYSTEM]\nNUMPRECISION=2\nGOODSNUMPRECISION=1\nFACTFROMIODETAIL=0\n[FACTGETSET]\n"
                             "METHODOUT=2\nOIWRMODE=1\nOOWRMODE=1\nOIGWRMODE=1\nOOGWRMODE=1\n[DAYPROCESS]\n1DPITEM=" +
                                 dpItem1 + "\n" + paths + layouts + columns + more);
    }
    SendReport sendNow(const std::string& dpItem1)
    {
        // The history choice is passed as an argument as well as written into the settings, so a
        // test has to give the same value to settings() and sendNow(). The callback keeps the
        // number of each caption reported, in order.
        return SendResults(dpItem1, [this](std::size_t c) { captions_.push_back(c); }, *results_, *close_);
    }
    std::vector<std::vector<std::string>> oracle(const std::string& sql) const
    {
        return platform::testing::oracleQuery(root_, *db_, sql);
    }
    // Everything the send may touch, to compare before and after.
    std::string tables() const
    {
        // The whole rows are joined into one text, sorted by their first three columns so that two
        // readings of unchanged tables are equal. The history is included to show that no copy was
        // made either.
        std::string out;
        for (const char* t : {"t_input", "t_output", "t_history"})
            for (const auto& r : db_->query(std::string("SELECT * FROM ") + t + " ORDER BY 1, 2, 3"))
                for (const std::string& f : r) out += f + "|";
        return out;
    }
    std::vector<std::string> errorLines() const
    {
        std::vector<std::string> out;
        for (const auto& l : log_.lines)
            if (l.category == "ER") out.push_back(l.text);
        return out;
    }

    // These plain members are declared before the pointers and therefore outlive the bundles built
    // from them.
    exchange::NoMixingResultsYet noMixingResults_;
    exchange::NoMixingCloseYet noMixing_;
    exchange::NoStocktakingLinesYet noStocktaking_;
    std::unique_ptr<goodsin::Cls_Input> input_;
    std::unique_ptr<goodsout::Cls_Output> output_;
    std::unique_ptr<stock::Cls_Total> total_;
    std::unique_ptr<exchange::ResultSources> results_;
    std::unique_ptr<exchange::DayCloseSources> close_;
    std::vector<std::size_t> captions_;
};

// Status is compared as text. With the one-digit values used here '0' counts as open and '3' as
// finished.
constexpr const char* kOpenLines =
    "SELECT orderno, indexno FROM t_input WHERE status < '3' UNION ALL "
    "SELECT orderno, indexno FROM t_output WHERE status < '3' ORDER BY 1, 2";
constexpr const char* kFinishedLines =
    "SELECT orderno, indexno, item_code FROM t_input WHERE status >= '3' UNION ALL "
    "SELECT orderno, indexno, item_code FROM t_output WHERE status >= '3' ORDER BY 1, 2, 3";
constexpr const char* kLeftLines =
    "SELECT orderno, indexno FROM t_input UNION ALL SELECT orderno, indexno FROM t_output ORDER BY 1, 2";

TEST_P(ResultSend, DeliveredResultsGoToTheHistoryAndLeaveTheTables)
{
    settings("0");
    // Both lists have to be read before the send, which removes the finished lines from the
    // tables. The four finished ones are two in each table.
    const auto open = oracle(kOpenLines);
    const auto finished = oracle(kFinishedLines);
    ASSERT_EQ(finished.size(), 4u);
    const SendReport r = sendNow("0");
    ASSERT_TRUE(r.delivered) << ::testing::PrintToString(boxTexts()) << ::testing::PrintToString(errorLines());
    EXPECT_TRUE(r.historyCopied);
    EXPECT_TRUE(r.cleanedUp);
    EXPECT_EQ(captions_, (std::vector<std::size_t>{0, 0, 1, 1}));
    EXPECT_EQ(readFile(sendFile(1)), "A,P1\r\n");
    EXPECT_EQ(readFile(sendFile(4)), "A,G1\r\n");
    EXPECT_EQ(readFile(sendFile(2)), "A,P1\r\n");
    EXPECT_EQ(readFile(sendFile(5)), "A,G1\r\n");
    // What is left must be exactly the lines that were open before, and the history exactly those
    // that were finished, so a line lost, kept or copied twice would show.
    EXPECT_EQ(oracle(kLeftLines), open);
    EXPECT_EQ(oracle("SELECT orderno, indexno, item_code FROM t_history ORDER BY 1, 2, 3"), finished);
    EXPECT_TRUE(errorLines().empty());
    // With the history step chosen there is nothing to overrule, so the notice expected in the
    // next test must be absent.
    for (const auto& l : log_.lines) EXPECT_NE(l.text, kHistoryKeptAnyway);
}

// The records delete sent lines only after their history copy: with
// DPITEM1 "1" the copy is made all the same, so that the snapshot ends and
// what is finished later goes out with the next send.
TEST_P(ResultSend, WithoutTheHistoryStepTheNextSendStillSendsNewResults)
{
    settings("1");
    const auto open = oracle(kOpenLines);
    const SendReport r = sendNow("1");
    EXPECT_TRUE(r.delivered);
    EXPECT_TRUE(r.cleanedUp) << ::testing::PrintToString(boxTexts());
    EXPECT_EQ(oracle(kLeftLines), open);
    EXPECT_EQ(count("t_history"), "4");
    // Not in silence: the task log says the history step was overruled.
    const auto said = [&] {
        return std::count_if(log_.lines.begin(), log_.lines.end(),
                             [](const auto& l) { return l.category == "INFO" && l.text == kHistoryKeptAnyway; });
    };
    EXPECT_EQ(said(), 1);
    // Finishing goods-in order B after the first send gives the second one a single new line. The
    // file then holds only "B,P1", t_input is empty and the history grows from 4 to 5, while order
    // B of goods-out is still open.
    db_->exec("UPDATE t_input SET status = '3', realnum = 5 WHERE orderno = 'B'");
    const SendReport next = sendNow("1");
    EXPECT_TRUE(next.cleanedUp);
    EXPECT_EQ(readFile(sendFile(1)), "B,P1\r\n");
    EXPECT_EQ(count("t_input"), "0");
    EXPECT_EQ(count("t_history"), "5");
}

TEST_P(ResultSend, AServerThatRefusesTheSendLeavesEveryLine)
{
    FTP_TEST_OR_SKIP(server);
    FtpFolder ftp;
    ftp.make(*server, "unattended-send");
    // The wrong password makes kind 1 fail at the server while the other three kinds can still
    // reach their local files.
    settings("0", ftp.location("in.csv"), ftp.login("not-the-password", std::to_string(server->port)));
    const std::string before = tables();
    const SendReport r = sendNow("0");
    EXPECT_FALSE(r.delivered);
    EXPECT_FALSE(r.cleanedUp);
    // One failed kind holds back the history copy and the clean-up for all kinds, so even the
    // lines of delivered kinds are still in their tables.
    EXPECT_EQ(tables(), before);
    EXPECT_FALSE(fs::exists(ftp.onServer("in.csv")));
    const auto errors = errorLines();
    EXPECT_NE(std::find(errors.begin(), errors.end(), kResultsKept), errors.end());
    // The kinds that did reach the host are not sent twice by the next send.
    settings("0", ftp.location("in.csv"), ftp.login());
    // With a working login the second send completes the day. All four finished lines are in the
    // history once, including those whose kinds had been delivered the first time.
    const SendReport again = sendNow("0");
    EXPECT_TRUE(again.delivered);
    EXPECT_TRUE(again.cleanedUp);
    EXPECT_EQ(readFile(ftp.onServer("in.csv")), "A,P1\r\n");
    EXPECT_EQ(readFile(sendFile(2)), "A,P1\r\n");
    EXPECT_EQ(count("t_history"), "4");
}

TEST_P(ResultSend, TheFtpSendReachesTheServer)
{
    FTP_TEST_OR_SKIP(server);
    FtpFolder ftp;
    ftp.make(*server, "unattended-send");
    settings("0", ftp.location("in.csv"), ftp.login());
    const SendReport r = sendNow("0");
    EXPECT_TRUE(r.delivered);
    // The file on the server has the same content as the local file of kind 1 in the first test,
    // so the way of delivery changes neither the lines nor the clean-up that follows.
    EXPECT_EQ(readFile(ftp.onServer("in.csv")), "A,P1\r\n");
    EXPECT_EQ(count("t_history"), "4");
}

// Each test runs once per database, and the ones that need an FTP server are skipped when there is
// none.
INSTANTIATE_TEST_SUITE_P(Unattended, ResultSend, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace unattended
