// The mixing instruction import on both databases, over a host file in
// CP932 made from its UTF-8 fixture: t_combination, t_output and t_lack as
// the databases' own clients read them, with one goods-out order a run or
// one per mixing order as [FACTGETSET] CIPMODE says, the error log word for
// word, the counters, and an order already allocated by case refused.
#include "warehouse/import/combi_import.h"

#include "import_fixture.h"
#include "platform/oracle.h"

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using importtest::hostFile;
using importtest::Texts;
using platform::testing::readFile;
using platform::testing::writeFile;
using records::testing::Dialect;
using Rows = std::vector<Texts>;

const char* const kCombiSettings = R"([SYSTEM]
SKIPSET=1
NUMPRECISION=2
[CSV_COL]
INT_COMBINATION_COL=1,2,3,4,5,6,7,8,9,10,11,12,13
[SET]
SENDSET19=0
)";

class CombiImportTest : public importtest::ImportDbTest {
protected:
    void SetUp() override
    {
        importtest::ImportDbTest::SetUp();
        if (!db_) return;
        db_->exec(
            "INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
            "('01', '2', 3, '1', '0', '0', '0')");
        db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('02', 'Kg')");
        db_->exec("INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('M1', '', '砂糖', '01', '')");
        db_->exec("INSERT INTO t_goods (code, symbol, name, scale_mode) VALUES ('G1', 'S', '製品A', '1')");
        settings("1");
        import_.setCountsDisplay([this](const ImportCounts& c) {
            shown_.push_back(std::to_string(c.errors) + "/" + std::to_string(c.added));
        });
    }
    void settings(const std::string& cipMode)
    {
        writeSettings(std::string(kCombiSettings) + "[FACTGETSET]\nCIPMODE=" + cipMode +
                      "\n[PATH]\nCOMBINATION=" + file("combination.csv") + "\n");
    }
    Rows oracle(const std::string& sql) const { return platform::testing::oracleQuery(root_, *db_, sql); }
    Rows mixingLines() const
    {
        return oracle(
            "SELECT designationid, indexno, artbatch2, artcd, artname, stockcd, stockname, coalesce(stockunit, ''), "
            "CAST(round(designation * 1000) AS integer), CAST(round(tare * 1000) AS integer), destno "
            "FROM t_combination ORDER BY designationid, indexno");
    }
    Rows demand() const
    {
        return oracle(
            "SELECT o.orderno, o.indexno, o.item_code, CAST(round(o.denotenum * 1000) AS integer), "
            "CAST(round(l.denotenum * 1000) AS integer) FROM t_output o JOIN t_lack l ON l.orderno = o.orderno AND "
            "l.indexno = o.indexno ORDER BY o.orderno, o.indexno");
    }
    CombiImport import_;
    Texts shown_;
};

TEST_P(CombiImportTest, MixingLinesFeedOneGoodsOutOrderARunAndEveryRefusalIsLogged)
{
    const std::string bytes = hostFile("combination.csv", true);
    writeFile(host_ / "combination.csv", bytes);
    ASSERT_TRUE(import_.CombiGuideGet());
    EXPECT_EQ(mixingLines(), (Rows{
                                 {"C1", "1", "C1", "G1", "製品A", "M1", "砂糖", "01", "10000", "500", "D1"},
                                 {"C1", "2", "C1", "G1", "製品A", "M1", "砂糖", "01", "5560", "0", "D1"},
                                 {"C1", "3", "C1", "G1", "製品A", "M2", "粉", "", "3000", "0", "D1"},
                                 {"C2", "1", "C1", "G1", "製品A", "M1", "砂糖", "", "2000", "0", "D1"},
                             }));
    // One material of the order is one order line of the summed demand;
    // the case allocation then took the part's line as a terminal's work
    // line and left the one of the material the master lacks.
    EXPECT_EQ(oracle("SELECT orderno, indexno, item_code, CAST(round(denotenum * 1000) AS integer) FROM t_lack "
                     "ORDER BY indexno"),
              (Rows{{"C1", "1", "M1", "17560"}, {"C1", "2", "M2", "3000"}}));
    EXPECT_EQ(oracle("SELECT orderno, indexno, item_code, CAST(round(denotenum * 1000) AS integer), status, procflag "
                     "FROM t_output ORDER BY indexno"),
              (Rows{{"C1", "2", "M2", "3000", "0", "0"}, {"C1", "3", "M1", "17560", "5", "1"}}));
    EXPECT_EQ(errorLog("ErrMsgProduct.Log"), (Texts{
                                                 "WR [#0003]コード[M2]、型式[]の部品がマスタに存在していません！",
                                                 "[#0004]指示数[-1]の長さはオーバーしました！；",
                                                 "[#0006]明細番号[-2]の長さはオーバーしました！；",
                                                 "[#0007]伝票番号[C12345678901234567]の長さはオーバーしました！；",
                                                 "[#0009]データ項目の数は一致していません！",
                                             }));
    EXPECT_EQ(shown_.back(), "4/4");
    EXPECT_FALSE(fs::exists(host_ / "combination.csv"));
    EXPECT_EQ(readFile(host_ / "03combination.csv"), bytes);
}

TEST_P(CombiImportTest, EachMixingOrderFeedsItsOwnGoodsOutOrderUnlessOneIsAlreadyAllocated)
{
    settings("0");
    db_->exec(
        "INSERT INTO t_output (orderno, indexno, item_code, item_type, denotenum, status, procflag) VALUES "
        "('C9', 1, 'M1', '', 1, '0', '1')");
    writeFile(host_ / "combination.csv",
              platform::text::cp932("T\r\nC1,G1,,,,D1,L1,M1,,,1,,1\r\nC2,G1,,,,D1,L1,M1,,,2,,1\r\n"
                                    "C9,G1,,,,D1,L1,M1,,,3,,1\r\n"));
    ASSERT_TRUE(import_.CombiGuideGet());
    EXPECT_EQ(oracle("SELECT designationid, artbatch2 FROM t_combination ORDER BY designationid"),
              (Rows{{"C1", "C1"}, {"C2", "C2"}}));
    EXPECT_EQ(demand(), (Rows{{"C1", "1", "M1", "1000", "1000"}, {"C2", "1", "M1", "2000", "2000"}}));
    EXPECT_EQ(errorLog("ErrMsgProduct.Log"),
              Texts{"[#0003]指定された伝票番号は既に引当しましたので、受信できません！"});
}

TEST_P(CombiImportTest, AFileFetchedOverFtpIsRenamedThereAndNotKeptHere)
{
    FTP_TEST_OR_SKIP(server);
    exchange::testing::FtpFolder ftp;
    ftp.make(*server, std::string("combi-") + (GetParam() == Dialect::PostgreSQL ? "pg" : "sqlite"));
    const std::string bytes = platform::text::cp932("伝票番号\r\nC9,G1,,,,,,M1,,,2,,\r\n");
    writeFile(ftp.onServer("combi.csv"), bytes);
    writeSettings(std::string(kCombiSettings) + "[FACTGETSET]\nCIPMODE=0\n" + ftp.login() +
                  "[PATH]\nCOMBINATION=" + ftp.location("combi.csv") + "\n");
    ASSERT_TRUE(import_.CombiGuideGet());
    EXPECT_EQ(import_.counts().added, 1);
    EXPECT_EQ(demand(), (Rows{{"C9", "1", "M1", "2000", "2000"}}));
    EXPECT_FALSE(fs::exists(ftp.onServer("combi.csv")));
    EXPECT_EQ(readFile(ftp.onServer("combi.csv.20260203090000")), bytes);
    EXPECT_FALSE(fs::exists(root_.tmp() / "03ftp.tmp"));
}

// A block's lines of an order share what they learnt under its lock (the
// next line number, the product, the goods-out order's state): a line the
// database refuses, in its mixing line or in its demand, gives all of it
// back, and its neighbours stand numbered as if it had never come.
TEST_P(CombiImportTest, RefusedLineInTheMiddleOfAnOrderGivesItsNumberBack)
{
    refuse("refuse_bad_lot", "INSERT ON t_combination", "NEW.artbatch = 'bad'");
    refuse("refuse_mx_demand", "INSERT ON t_lack", "NEW.item_code = 'MX'");
    db_->exec("INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('M2', '', '塩', '01', '')");
    writeFile(host_ / "combination.csv",
              platform::text::cp932("T\r\nC1,G1,,,,D1,L1,M1,,,1,,1\r\nC1,G1,,,,D1,bad,M1,,,2,,1\r\n"
                                    "C1,G1,,,,D1,L1,MX,,,3,,1\r\nC1,G1,,,,D1,L1,M2,,,4,,1\r\n"
                                    "C2,G1,,,,D1,L1,M1,,,5,,1\r\nC1,G1,,,,D1,L1,M1,,,6,,1\r\n"));
    ASSERT_TRUE(import_.CombiGuideGet());
    EXPECT_EQ(oracle("SELECT designationid, indexno, stockcd, stockname, artname, currentnum, totalnum, "
                     "CAST(round(designation) AS integer) FROM t_combination ORDER BY designationid, indexno"),
              (Rows{{"C1", "1", "M1", "砂糖", "製品A", "1", "1", "1"},
                    {"C1", "2", "M2", "塩", "製品A", "1", "1", "4"},
                    {"C1", "3", "M1", "砂糖", "製品A", "1", "1", "6"},
                    {"C2", "1", "M1", "砂糖", "製品A", "1", "1", "5"}}));
    EXPECT_EQ(oracle("SELECT item_code, CAST(round(sum(denotenum)) AS integer) FROM t_lack GROUP BY item_code "
                     "ORDER BY item_code"),
              (Rows{{"M1", "12"}, {"M2", "4"}}));
    EXPECT_EQ(errorLog("ErrMsgProduct.Log"),
              (Texts{"[#0002]伝票番号[C1]が既に存在しています！",
                     "[#0003]データを書き込めませんでした。受信ファイルを確認して、もう一度受信してください"}));
}

// An order's lines after the first, of materials the run has read and
// new to the goods-out order, are written together; what each gets is what
// it would get written alone. A line whose check fails writes nothing and
// takes no number, a material the order holds already adds to its line,
// and the database refusing one of the lines written together refuses
// that line alone.
struct GroupedCase {
    std::string name;
    const char* refusedRow;  // a row the database refuses, or none
    const char* refusedIn;   // its table
    Rows mixing, demand;
    Texts log;
};

class CombiGroupedTest : public importtest::ImportDbTestOf<std::tuple<Dialect, GroupedCase>> {};

TEST_P(CombiGroupedTest, GroupedLinesAreNumberedAndRefusedAsLinesWrittenAlone)
{
    const GroupedCase& c = std::get<1>(GetParam());
    writeSettings(std::string(kCombiSettings) +
                  "[FACTGETSET]\nCIPMODE=0\n[PATH]\nCOMBINATION=" + file("combination.csv") + "\n");
    db_->exec(
        "INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
        "('01', '2', 3, '1', '0', '0', '0')");
    db_->exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('M1', '', '砂糖', '01', ''), "
        "('M2', '', '塩', '01', ''), ('M3', '', '粉', '01', ''), ('M4', '', '油', '01', '')");
    db_->exec("INSERT INTO t_goods (code, symbol, name, scale_mode) VALUES ('G1', 'S', '製品A', '1')");
    if (*c.refusedRow) refuse("refuse_grouped_row", std::string("INSERT ON ") + c.refusedIn, c.refusedRow);
    // P1 reads the masters; Q1's lines after its first wait to be written
    // together with the lines around them.
    std::string text = "T\r\n";
    for (const char* line : {"P1,G1,,,,D1,L1,M1,,,1,,1", "P1,G1,,,,D1,L1,M2,,,1,,1", "P1,G1,,,,D1,L1,M3,,,1,,1",
                             "P1,G1,,,,D1,L1,M4,,,1,,1", "Q1,G1,,,,D1,L1,M1,,,1,,1", "Q1,G1,,,,D1,L1,M2,,,2,,1",
                             "Q1,G1,,,,D1,L1,M3,,,-1,,1", "Q1,G1,,,,D1,L1,M3,,,3,,1", "Q1,G1,,,,D1,L1,M4,,,4,,1",
                             "Q1,G1,,,,D1,L1,M2,,,5,,1"})
        text += std::string(line) + "\r\n";
    writeFile(host_ / "combination.csv", platform::text::cp932(text));
    ASSERT_TRUE(CombiImport().CombiGuideGet());
    EXPECT_EQ(
        platform::testing::oracleQuery(root_, *db_,
                                       "SELECT indexno, stockcd, CAST(round(designation) AS integer), currentnum, "
                                       "totalnum FROM t_combination WHERE designationid = 'Q1' ORDER BY indexno"),
        c.mixing);
    EXPECT_EQ(platform::testing::oracleQuery(root_, *db_,
                                             "SELECT indexno, item_code, CAST(round(denotenum) AS integer) FROM t_lack "
                                             "WHERE orderno = 'Q1' AND subindexno = 0 ORDER BY indexno"),
              c.demand);
    EXPECT_EQ(errorLog("ErrMsgProduct.Log"), c.log);
}

const char* const kNegativeQuantity = "[#0007]指示数[-1]の長さはオーバーしました！；";

const GroupedCase kGroupedCases[] = {
    {.name = "RefusedCheck",
     .refusedRow = "",
     .refusedIn = "",
     .mixing = {{"1", "M1", "1", "1", "1"},
                {"2", "M2", "2", "1", "1"},
                {"3", "M3", "3", "1", "1"},
                {"4", "M4", "4", "1", "1"},
                {"5", "M2", "5", "1", "1"}},
     .demand = {{"1", "M1", "1"}, {"2", "M2", "7"}, {"3", "M3", "3"}, {"4", "M4", "4"}},
     .log = {kNegativeQuantity}},
    {.name = "RefusedDemandRow",
     .refusedRow = "NEW.orderno = 'Q1' AND NEW.item_code = 'M3'",
     .refusedIn = "t_lack",
     .mixing = {{"1", "M1", "1", "1", "1"},
                {"2", "M2", "2", "1", "1"},
                {"3", "M4", "4", "1", "1"},
                {"4", "M2", "5", "1", "1"}},
     .demand = {{"1", "M1", "1"}, {"2", "M2", "7"}, {"3", "M4", "4"}},
     .log = {kNegativeQuantity,
             "[#0008]データを書き込めませんでした。受信ファイルを確認して、もう一度受信してください"}},
    {.name = "RefusedMixingRow",
     .refusedRow = "NEW.designationid = 'Q1' AND NEW.stockcd = 'M3'",
     .refusedIn = "t_combination",
     .mixing = {{"1", "M1", "1", "1", "1"},
                {"2", "M2", "2", "1", "1"},
                {"3", "M4", "4", "1", "1"},
                {"4", "M2", "5", "1", "1"}},
     .demand = {{"1", "M1", "1"}, {"2", "M2", "7"}, {"3", "M4", "4"}},
     .log = {kNegativeQuantity, "[#0008]伝票番号[Q1]が既に存在しています！"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CombiGroupedTest, records::testing::onBothDatabases(kGroupedCases),
                         records::testing::DialectCaseName{});

INSTANTIATE_TEST_SUITE_P(Dialects, CombiImportTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace hostimport
