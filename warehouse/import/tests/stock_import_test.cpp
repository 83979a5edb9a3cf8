// The stock import on both databases, over a host file in CP932 made from
// its UTF-8 fixture: t_detail as the databases' own clients read it, the
// error log word for word, the counters and the backup; the clearing and
// the file's rows as one, a refused statement taking its record with it,
// the edition ZORE's item codes and the FTP fetch.
#include "warehouse/import/stock_import.h"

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

// Runs TotalGuideGet against a small seeded stock and compares what it leaves behind: the rows of
// t_detail, the error log, the counters and the host file itself. The fixture seeds warehouses,
// cells, items and two stock rows; a test then writes its host file and, where the base settings
// do not fit, its own settings, and both must be in place before the run starts. The bool given to
// the run asks for the old stock to be cleared. Rows are read back through the database's own
// client, so the program's database code does not vouch for itself.
const char* const kStockSettings = R"([SYSTEM]
SKIPSET=1
[MEMOSET]
ITEMCODE=品番
ITEMTYPE=型式
[CSV_COL]
INQUIRY_GET_COL=1,2,3,4,5,7,8,,10,11
[SET]
SENDSET6=0
)";

class StockImportTest : public importtest::ImportDbTest {
protected:
    void SetUp() override
    {
        // The base opens the database and must come first. A return from its SetUp does not end
        // this one, so db_ is tested before the seeding.
        importtest::ImportDbTest::SetUp();
        if (!db_) return;
        // The three warehouses differ in one flag each: 02 sets cellflag, 03 sets mixflag, and 01
        // has neither.
        db_->exec(
            "INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
            "('01', '2', 3, '0', '0', '0', '1'), ('02', '2', 3, '1', '0', '0', '1'), "
            "('03', '2', 3, '0', '1', '0', '1')");
        db_->exec(
            "INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '000001', '1'), ('01', '000002', '1'), "
            "('02', '000010', '1'), ('03', '000005', '1')");
        // The location of an item serves the records that name none: P2 without warehouse and cell
        // is booked at 01, 000002. P3 has no location to fall back on.
        db_->exec(
            "INSERT INTO t_item (code, type, stock_no, cellno) VALUES ('P1', 'T1', '01', '000001'), "
            "('P2', '', '01', '000002'), ('P3', '', '', ''), ('P4', '', '02', '000010')");
        // One row is there to be updated (P1, L1) and one to be left alone or cleared (P2, L9).
        // Neither names updatedate, which therefore reads back as NULL.
        db_->exec(
            "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, realnum, memo1) VALUES "
            "('01', '000001', '1', 'P1', 'T1', 'L1', 5, 'old'), ('01', '000002', '1', 'P2', '', 'L9', 7, '')");
        settings("");
        import_.setCountsDisplay([this](const ImportCounts& c) {
            shown_.push_back(std::to_string(c.errors) + "/" + std::to_string(c.added));
        });
    }
    // The extra text goes last because a key repeated there wins over the base settings, as
    // SKIPSET=0 and the emptied column list rely on.
    void settings(const std::string& extra)
    {
        writeSettings(std::string(kStockSettings) + "[PATH]\nIINQUIRY=" + file("stock.csv") + "\n" + extra);
    }
    // The casts and coalesces make both databases answer with the same text. The cast to integer
    // suits whole quantities only: SQLite cuts a fraction off where PostgreSQL rounds it.
    Rows stockRows() const
    {
        return platform::testing::oracleQuery(
            root_, *db_,
            "SELECT stock_no, cellno, item_code, item_type, lotno, CAST(realnum AS integer), "
            "substr(CAST(updatedate AS text), 1, 10), coalesce(memo1, ''), coalesce(memo2, '') FROM t_detail "
            "ORDER BY stock_no, cellno, item_code, lotno");
    }
    // Errors come first, then added, in the same order as the texts in shown_.
    std::pair<int, int> counts() const { return {import_.counts().errors, import_.counts().added}; }
    StockImport import_;
    Texts shown_;
};

// The rows stand in the order of the query in stockRows, since the whole lists are compared.
const Rows kImported = {
    {"01", "000001", "P1", "T1", "L1", "12", "2026-02-03", "更新", "メモ"},
    {"01", "000002", "P2", "", "L2", "14", "2026-01-05", "", ""},
    {"02", "000010", "P4", "", "L7", "3", "2026-02-03", "", ""},
    {"03", "000005", "P1", "T1", "L3", "0", "2026-02-03", "", ""},
};
const Texts kUntouched = {"01", "000002", "P2", "", "L9", "7", "NULL", "", ""};

TEST_P(StockImportTest, StockFileSetsTheNamedRowsAndLogsEveryRefusal)
{
    const std::string bytes = hostFile("stock.csv", true);
    writeFile(host_ / "stock.csv", bytes);
    ASSERT_TRUE(import_.TotalGuideGet(false));
    EXPECT_EQ(boxTexts(), Texts{});
    Rows expected = kImported;
    // L9 sorts behind L2 in the same cell, so the untouched row belongs at index 2.
    expected.insert(expected.begin() + 2, kUntouched);
    EXPECT_EQ(stockRows(), expected);
    // A record gives one line however many of its fields fail: #0012 lists five failures and still
    // counts as one error, so nine lines match the nine errors.
    EXPECT_EQ(errorLog("ErrMsgTotal.Log"),
              (Texts{
                  "[#0004]倉庫番号[01]棚番[000002]倉庫へ棚番は使います、部品の追加が失敗しました！",
                  "[#0006]倉庫番号[09]棚番[000001]倉庫は存在していません！",
                  "[#0007]倉庫番号[01]棚番[000099]倉庫又棚番は存在していません！",
                  "[#0008]倉庫番号[]棚番[]自動倉庫には棚番を追加できません！",
                  "[#0009]品番[P4]倉庫はﾌﾘｰﾛｹｰｼｮﾝですか、また棚番は指定されていない。",
                  "[#0010]品番[PX]の部品がマスタに存在していません！",
                  "[#0011]品番が入っていません！",
                  "[#0012]倉庫番号[123]の長さエラー；棚番[12345678901]の長さエラー；在庫数[12a]エラー；"
                  "備考１[備備備備備備備備備備備備備備備備x]の長さはオーバーしました！；"
                  "備考２[メメメメメメメメx]の長さはオーバーしました！；",
                  "[#0013]データ項目の数は一致していません！",
              }));
    // Added counts the records that were booked, whether or not their row is new: the L1 row
    // already existed and is one of the four.
    EXPECT_EQ(counts(), (std::pair{9, 4}));
    EXPECT_EQ(shown_.back(), "9/4");
    EXPECT_FALSE(fs::exists(host_ / "stock.csv"));
    EXPECT_EQ(readFile(host_ / "03stock.csv"), bytes);
}

TEST_P(StockImportTest, ClearingGoesWithTheFileAndAMissingFileClearsNothing)
{
    // Clearing is asked for, but the file is looked for first, so both seeded rows survive.
    ASSERT_FALSE(import_.TotalGuideGet(true));
    EXPECT_EQ(count("t_detail"), "2");

    writeFile(host_ / "stock.csv", hostFile("stock.csv", true));
    ASSERT_TRUE(import_.TotalGuideGet(true));
    // Compared with the run that does not clear, only the L9 row is missing; the counters do not
    // change, as cleared rows are not counted.
    EXPECT_EQ(stockRows(), kImported);
    EXPECT_EQ(counts(), (std::pair{9, 4}));

    // A file of no records still clears once it was found.
    writeFile(host_ / "stock.csv", platform::text::cp932("倉庫,棚\r\n"));
    ASSERT_TRUE(import_.TotalGuideGet(true));
    EXPECT_EQ(count("t_detail"), "0");
}

// The clearing and the rows stand or fall as one: a commit the database
// refuses leaves the stock as it was and logs every line.
TEST_P(StockImportTest, RefusedCommitKeepsEveryStockRow)
{
    if (GetParam() == Dialect::PostgreSQL) {
        db_->exec(
            "CREATE FUNCTION refuse_at_commit() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
            "LANGUAGE plpgsql");
        // A deferred constraint trigger lets the INSERT succeed and raises only at the commit. The
        // condition hits just the L2 row, so one bad row has to undo the whole run.
        db_->exec(
            "CREATE CONSTRAINT TRIGGER refuse_at_commit AFTER INSERT ON t_detail DEFERRABLE INITIALLY DEFERRED "
            "FOR EACH ROW WHEN (NEW.lotno = 'L2') EXECUTE FUNCTION refuse_at_commit()");
    } else {
        ASSERT_EQ(frame::RunSql(frame::program().DbConnection, "PRAGMA foreign_keys = ON", {}, frame::kExecuteOnly,
                                frame::kFixedResult),
                  0);
        db_->exec("CREATE TABLE t_known (code varchar(20) PRIMARY KEY)");
        db_->exec(
            "CREATE TABLE t_known_use (code varchar(20) REFERENCES t_known (code) DEFERRABLE INITIALLY DEFERRED)");
        // SQLite has no deferred triggers, so a deferred foreign key does the refusing. t_known
        // stays empty, the reference to 'none' can never be met, and SQLite checks it at the
        // commit.
        db_->exec(
            "CREATE TRIGGER refuse_at_commit AFTER INSERT ON t_detail WHEN NEW.lotno = 'L2' BEGIN INSERT INTO "
            "t_known_use VALUES ('none'); END");
    }
    const Rows before = stockRows();
    writeFile(host_ / "stock.csv", hostFile("stock.csv", true));
    // The run still returns true: the result does not tell whether the rows were stored, the
    // counters and the log do.
    ASSERT_TRUE(import_.TotalGuideGet(true));
    EXPECT_EQ(stockRows(), before);
    // The four records that would have been added join the nine refused ones: 13 errors, none
    // added.
    EXPECT_EQ(counts(), (std::pair{13, 0}));
    EXPECT_EQ(errorLog("ErrMsgTotal.Log").back(), "[#0014]" + std::string(kRecordNotWritten));
}

// A statement refused in the middle of a record takes the record's
// booking with it and counts as an error.
TEST_P(StockImportTest, RefusedFinalUpdateLeavesNoBookedRow)
{
    // Only the UPDATE is refused, so the row for L2 has already been inserted when the record
    // fails. Finding no L2 row afterwards shows that this insert was undone too.
    refuse("refuse_l2", "UPDATE ON t_detail", "NEW.lotno = 'L2'");
    // The column list maps by position: the sixth column goes to field 7, the quantity, the
    // seventh to field 8, the date, and the eighth, whose entry is empty, to no field.
    writeFile(host_ / "stock.csv", platform::text::cp932(",,P2,,L2,13.5,2026/1/5,x,,\n,,P2,,L3,1,,x,,\n"));
    // The file has no title line. With the base's SKIPSET=1 the L2 record would be skipped as one
    // and the refusal never tried.
    settings("[SYSTEM]\nSKIPSET=0\n");
    ASSERT_TRUE(import_.TotalGuideGet(false));
    EXPECT_EQ(count("t_detail WHERE lotno = 'L2'"), "0");
    // The record after the refused one is still booked, so the undoing stops at the single record.
    EXPECT_EQ(count("t_detail WHERE lotno = 'L3'"), "1");
    EXPECT_EQ(errorLog("ErrMsgTotal.Log"),
              Texts{"[#0001]倉庫番号[01]棚番[000002]混載番号[1]品番[P2]" + std::string(kRecordNotWritten)});
    EXPECT_EQ(counts(), (std::pair{1, 1}));
}

// A record that names its warehouse and cell books its new row in one
// statement: that statement refused, the record leaves no row and gives
// the failed booking's location error, and the next record goes on.
TEST_P(StockImportTest, RefusedNewRowOfANamedLocationLeavesNoRow)
{
    refuse("refuse_l2", "INSERT ON t_detail", "NEW.lotno = 'L2'");
    writeFile(host_ / "stock.csv",
              platform::text::cp932("01,000002,P2,,L2,13.5,2026/1/5,x,,\n01,000002,P2,,L3,1,,x,,\n"));
    settings("[SYSTEM]\nSKIPSET=0\n");
    ASSERT_TRUE(import_.TotalGuideGet(false));
    EXPECT_EQ(count("t_detail WHERE lotno = 'L2'"), "0");
    // Location and quantity are part of the condition, so a row booked only halfway would not
    // count.
    EXPECT_EQ(count("t_detail WHERE lotno = 'L3' AND realnum = 1 AND stock_no = '01' AND cellno = '000002'"), "1");
    EXPECT_EQ(errorLog("ErrMsgTotal.Log"),
              Texts{"[#0001]倉庫番号[01]棚番[000002]倉庫へ棚番又は部品の追加が失敗しました！"});
    EXPECT_EQ(counts(), (std::pair{1, 1}));
}

// A quantity keeps the parts' decimals, an exact half to the even
// neighbour; with none it is a whole number. The row updated and the row
// inserted alike.
TEST_P(StockImportTest, QuantitiesKeepThePartsDecimals)
{
    struct Case {
        const char* decimals;
        Rows stored;  // thousandths of the updated row, then the inserted one
    };
    // With no decimals 12.25 becomes 12 and 2.5 becomes 2; with one, 12.25 becomes 12.2 and 2.5
    // stays. Both values are exact in binary, so the halves are true halves.
    const Case cases[] = {
        {"0", {{"L1", "12000"}, {"L3", "2000"}}},
        {"1", {{"L1", "12200"}, {"L3", "2500"}}},
        {"2", {{"L1", "12250"}, {"L3", "2500"}}},
    };
    for (const Case& c : cases) {
        settings(std::string("[SYSTEM]\nSKIPSET=0\nNUMPRECISION=") + c.decimals + "\n");
        // A successful run moves the file away, so each pass writes it again. The rows stay
        // between passes: L3 is new only in the first one.
        writeFile(host_ / "stock.csv", "01,000001,P1,T1,L1,12.25,,,,\r\n03,000005,P1,T1,L3,2.5,,,,\r\n");
        ASSERT_TRUE(import_.TotalGuideGet(false));
        // Thousandths rounded to an integer read the same from both databases, where a printed
        // fraction might not.
        EXPECT_EQ(platform::testing::oracleQuery(root_, *db_,
                                                 "SELECT lotno, CAST(round(realnum * 1000) AS integer) FROM t_detail "
                                                 "WHERE lotno IN ('L1', 'L3') ORDER BY lotno"),
                  c.stored)
            << c.decimals;
    }
}

TEST_P(StockImportTest, EmptyColumnListEndsTheRunWithoutABox)
{
    settings("[CSV_COL]\nINQUIRY_GET_COL=\n");
    writeFile(host_ / "stock.csv", hostFile("stock.csv", true));
    // The file is there and clearing is asked for, yet the run ends before it touches the stock.
    EXPECT_FALSE(import_.TotalGuideGet(true));
    EXPECT_EQ(boxTexts(), Texts{});
    EXPECT_EQ(count("t_detail"), "2");
    // This call writes the base settings anew, so the column list is back and only the path is
    // empty. That case does show a box.
    settings("[PATH]\nIINQUIRY=\n");
    EXPECT_FALSE(import_.TotalGuideGet(true));
    EXPECT_EQ(boxTexts(), Texts{"在庫データ受信ファイルが設定されていません！"});
}

TEST_P(StockImportTest, ZoreDropsTheLeadingZerosOfAnItemCode)
{
    settings("[SYSTEM]\nSKIPSET=0\nVERFLAG=ZORE\n");
    // 00000P1 loses its zeros and matches the item P1. 00000 has nothing else, ends up empty and
    // is refused as a missing code.
    writeFile(host_ / "stock.csv",
              platform::text::cp932("01,000001,00000P1,T1,L8,2,,x,,\n01,000001,00000,,L8,2,,x,,\n"));
    ASSERT_TRUE(import_.TotalGuideGet(false));
    EXPECT_EQ(count("t_detail WHERE item_code = 'P1' AND lotno = 'L8'"), "1");
    EXPECT_EQ(errorLog("ErrMsgTotal.Log"), Texts{"[#0002]品番が入っていません！"});

    settings("[SYSTEM]\nSKIPSET=0\nVERFLAG=\n");
    writeFile(host_ / "stock.csv", platform::text::cp932("01,000001,00000P1,T1,L8,2,,x,,\n"));
    ASSERT_TRUE(import_.TotalGuideGet(false));
    // Without the edition the code is looked up as it stands, zeros included, and no such item
    // exists.
    EXPECT_EQ(errorLog("ErrMsgTotal.Log"), Texts{"[#0001]品番[00000P1]型式[T1]の部品がマスタに存在していません！"});
}

// A fixed-width file's quoted values lose their quotes.
TEST_P(StockImportTest, FixedWidthValuesLoseTheirQuotes)
{
    settings(
        "[SYSTEM]\nSKIPSET=0\n[SET]\nSENDSET6=1\n[CSV_COL]\nINQUIRY_GET_COL=1,2,3,4,5,7,10\nSBYTE6=4,6,5,4,4,3,7\n");
    // The widths count CP932 bytes and take in quotes and blanks: the last field is two quotes,
    // four bytes of 東京 and one blank, which makes 7. The sixth, a quoted 4, fills 3 and goes to
    // field 7.
    writeFile(host_ / "stock.csv", platform::text::cp932("\"01\"000001\"P1\" \"T1\"\"L6\"\"4\"\"東京\" \n"));
    ASSERT_TRUE(import_.TotalGuideGet(false));
    EXPECT_EQ(errorLog("ErrMsgTotal.Log"), Texts{});
    EXPECT_EQ(platform::testing::oracleQuery(root_, *db_,
                                             "SELECT CAST(realnum AS integer), memo1 FROM t_detail WHERE lotno = 'L6'"),
              (Rows{{"4", "東京"}}));
}

TEST_P(StockImportTest, FileFetchedOverFtpIsRenamedThere)
{
    FTP_TEST_OR_SKIP(server);
    exchange::testing::FtpFolder ftp;
    // Each dialect gets its own folder, so the two runs of this test do not meet on the server.
    ftp.make(*server, std::string("stock-") + (GetParam() == Dialect::PostgreSQL ? "pg" : "sqlite"));
    const std::string bytes = hostFile("stock.csv", true);
    writeFile(ftp.onServer("stock.csv"), bytes);
    // The path in the extra text replaces the local one of the base settings.
    settings(ftp.login() + "[PATH]\nIINQUIRY=" + ftp.location("stock.csv") + "\n");
    ASSERT_TRUE(import_.TotalGuideGet(false));
    EXPECT_EQ(counts(), (std::pair{9, 4}));
    EXPECT_FALSE(fs::exists(ftp.onServer("stock.csv")));
    // On the server the file keeps its full name with a time stamp behind it, unlike a local file,
    // which gets 03 in front.
    EXPECT_EQ(readFile(ftp.onServer("stock.csv.20260203090000")), bytes);
    // The work file is backed up in the Tmp folder.
    EXPECT_EQ(readFile(root_.tmp() / "03ftp.tmp"), bytes);
}

// Every test runs once for each database, so SQL outside a dialect branch has to be valid in both.
INSTANTIATE_TEST_SUITE_P(Dialects, StockImportTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace hostimport
