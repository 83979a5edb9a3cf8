// The goods-in and goods-out instruction imports on both databases, over
// real host files in CP932 (made by iconv from the UTF-8 fixtures): the
// lines in t_input and t_output as an independent query reads them, the
// error log word for word, counters and backups; write modes, the
// editions YQ and ZORE, a silent run and a second writer on the same
// order.
#include "warehouse/import/guide_import.h"

#include "dbbridge/yvodbc.h"
#include "import_fixture.h"
#include "platform/test_cases.h"
#include "warehouse/exchange/get_data.h"
#include "warehouse/goodsin/input.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using namespace records::testing;
using importtest::hostFile;
using platform::testing::readFile;
using platform::testing::writeFile;
using Texts = importtest::Texts;

const char* const kBaseSettings = R"([SYSTEM]
SKIPSET=0
[MEMOSET]
ORDERNO=伝票No
ITEMCODE=品番
ITEMTYPE=型式
1INPUTMEMO=入メモ1
2INPUTMEMO=入メモ2
3INPUTMEMO=入メモ3
4INPUTMEMO=入メモ4
1OUTPUTMEMO=出メモ1
2OUTPUTMEMO=出メモ2
3OUTPUTMEMO=出メモ3
4OUTPUTMEMO=出メモ4
[FACTGETSET]
IIPMODE=0
IOPMODE=0
IIGPMODE=1
IOGPMODE=0
[CSV_COL]
INPLAN_COL=1,3,8,9,10,11,13,17
OUTPLAN_COL=1,8,9,10,11,12,13,5
SBYTE5=4,4,4,2,4,2,4,4
INGPLAN_COL=8,9,10,11,13,5,1
OUTGPLAN_COL=1,8,9,13,5
[SET]
SENDSET4=0
SENDSET5=1
SENDSET23=0
SENDSET24=0
)";

class GuideImportTest : public importtest::ImportDbTest {
protected:
    void SetUp() override
    {
        importtest::ImportDbTest::SetUp();
        if (!db_) return;
        db_->exec(
            "INSERT INTO t_item (code, type, supply_code, stock_no, cellno) VALUES "
            "('P1', 'T1', 'S1', '01', 'A1'), ('P2', 'T1', '', '02', '')");
        db_->exec(
            "INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
            "('01', '2', 3, '0', '1', '0', '1'), ('02', '1', 9, '1', '1', '0', '1')");
        db_->exec("INSERT INTO t_goods (code, symbol, stock_no, cellno) VALUES ('G1', 'M1', '01', 'A2')");
        settings("");
    }
    // The base settings with the extra lines' keys put in or over them.
    void settings(const std::string& extra)
    {
        const std::string all = std::string(kBaseSettings) + "[PATH]\nIDESIGNATION=" + file("in.csv") +
                                "\nODESIGNATION=" + file("out.txt") + "\nIIGPATH=" + file("ing.csv") +
                                "\nIOGPATH=" + file("outg.csv") + "\n" + extra;
        writeSettings(all);
    }
    // The commit of a transaction that wrote a goods-in line of the memo is
    // refused by a check the database defers to the commit.
    void refuseAtCommit(const std::string& memo)
    {
        if (this->GetParam() == Dialect::PostgreSQL) {
            db_->exec(
                "CREATE FUNCTION refuse_at_commit() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                "LANGUAGE plpgsql");
            db_->exec(
                "CREATE CONSTRAINT TRIGGER refuse_at_commit AFTER INSERT ON t_input DEFERRABLE INITIALLY DEFERRED "
                "FOR EACH ROW WHEN (NEW.memo3 = '" +
                memo + "') EXECUTE FUNCTION refuse_at_commit()");
        } else {
            // A foreign key SQLite checks at the commit, broken by a trigger.
            ASSERT_EQ(frame::RunSql(frame::program().DbConnection, "PRAGMA foreign_keys = ON", {}, frame::kExecuteOnly,
                                    frame::kFixedResult),
                      0);
            db_->exec("CREATE TABLE t_known (code varchar(20) PRIMARY KEY)");
            db_->exec(
                "CREATE TABLE t_known_use (code varchar(20) REFERENCES t_known (code) DEFERRABLE INITIALLY "
                "DEFERRED)");
            db_->exec("CREATE TRIGGER refuse_at_commit AFTER INSERT ON t_input WHEN NEW.memo3 = '" + memo +
                      "' BEGIN INSERT INTO t_known_use VALUES ('none'); END");
        }
    }
    GuideImport import_;
};

TEST_P(GuideImportTest, GoodsInPartsFileBecomesNumberedLinesAndLogsEveryRefusal)
{
    settings("[SYSTEM]\nSKIPSET=1\n");
    const std::string bytes = hostFile("in_parts.csv", true);
    writeFile(host_ / "in.csv", bytes);
    std::vector<std::string> shown;
    import_.setCountsDisplay([&](ResultFrame f, const ImportCounts& c) {
        shown.push_back((f == ResultFrame::In ? "in " : "out ") + std::to_string(c.received()));
    });
    ASSERT_TRUE(import_.InGuideGet(false, kPartsData));
    EXPECT_EQ(boxTexts(), Texts{});

    const auto rows = db_->query(
        "SELECT orderno, indexno, item_code, stock_no, coalesce(cell_no, ''), CAST(denotenum AS integer), "
        "supply_code, memo3, procflag, status FROM t_input ORDER BY orderno, indexno");
    const std::vector<Texts> expected = {
        {"O1", "1", "P1", "01", "A1", "10", "S1", "東京", "1", "0"},
        {"O1", "2", "P2", "02", "", "3", "", "", "1", "0"},
        {"O2", "1", "P2", "02", "", "4", "", "二", "1", "0"},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(errorLog("ErrMsgIn.Log"), (Texts{
                                            "[#0002]入庫指示数[abc]エラー；",
                                            "[#0003]コード[P9]、型式[T1]部品が倉庫にありません！",
                                            "[#0004]データ項目の数は一致していません！",
                                            "[#0006]コード[P1]、型式[T1]の倉庫か棚番が違います！",
                                            "[#0007]入メモ3[長い備考です長い備考]の長さはオーバーしました！；",
                                        }));
    EXPECT_EQ((std::tuple{import_.inCounts().received(), import_.inCounts().errors, import_.inCounts().added}),
              (std::tuple{8, 5, 3}));
    // The processed file is kept under the day of the program's clock.
    EXPECT_FALSE(fs::exists(host_ / "in.csv"));
    EXPECT_EQ(readFile(host_ / "03in.csv"), bytes);
    EXPECT_EQ(one("SELECT count(*) FROM t_supply WHERE code = 'S1'"), "1");
    EXPECT_EQ(shown.front(), "in 0");
    EXPECT_EQ(shown.back(), "in 8");
    EXPECT_TRUE(boxes_.shown().empty());
    int er = 0;
    for (const auto& l : log_.lines) er += l.category == "ER" && l.text.rfind("[#", 0) == 0;
    EXPECT_EQ(er, 5);
}

TEST_P(GuideImportTest, GoodsOutFixedWidthPartsFileChecksWarehouseCellAndMixSlot)
{
    writeFile(host_ / "out.txt", hostFile("out_parts.txt", false));
    ASSERT_TRUE(import_.OutGuideGet(false, kPartsData));
    const auto rows = db_->query(
        "SELECT orderno, indexno, item_code, stock_no, coalesce(cell_no, ''), mix_no, CAST(denotenum * 10 AS integer), "
        "dest_code, procflag FROM t_output ORDER BY indexno");
    const std::vector<Texts> expected = {
        {"OUT1", "1", "P1", "01", "A1", "1", "60", "D1", "1"},
        {"OUT1", "2", "P2", "02", "", "1", "15", "", "1"},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(errorLog("ErrMsgOut.Log"), (Texts{
                                             "[#0002]混載番号[3]エラー",
                                             "[#0003]コード[P1]、型式[T1]の倉庫か棚番が違います！",
                                             "[#0004]コード[東京]、型式[T1]部品が倉庫にありません！",
                                             "[#0005]データ項目の数は一致していません！",
                                         }));
    EXPECT_EQ((std::tuple{import_.outCounts().errors, import_.outCounts().added}), (std::tuple{4, 2}));
    EXPECT_EQ(one("SELECT count(*) FROM t_dest WHERE code = 'D1'"), "1");
}

TEST_P(GuideImportTest, ProductsFilesKeepTheirLocationAndNeedTheProductsMaster)
{
    writeFile(host_ / "ing.csv", hostFile("in_products.csv", true));
    writeFile(host_ / "outg.csv", hostFile("out_products.csv", false));
    ASSERT_TRUE(import_.InGuideGet(false, kProductsData));
    ASSERT_TRUE(import_.OutGuideGet(false, kProductsData));
    EXPECT_EQ(db_->query("SELECT orderno, indexno, item_code, stock_no, cell_no, supply_code FROM t_input"),
              (std::vector<Texts>{{"PO1", "1", "G1", "01", "Z1", "S7"}}));
    EXPECT_EQ(errorLog("ErrMsgIn.Log"),
              (Texts{"[#0002]コード[G9]、型式[M1]の部品がマスタに存在していません！", "[#0003]入庫指示数[x]エラー；"}));
    EXPECT_EQ(db_->query("SELECT orderno, indexno, item_code, stock_no, cell_no, dest_code FROM t_output"),
              (std::vector<Texts>{{"PO2", "1", "G1", "01", "A2", "D2"}}));
    EXPECT_EQ(errorLog("ErrMsgOut.Log"), (Texts{"[#0002]コード[G1]、型式[M9]部品が倉庫にありません！"}));
}

struct ModeCase {
    std::string name;
    std::string edition;
    std::string mode;  // IIPMODE
    std::string file;  // order,index,item,type,lot,number,memo7,memo8
    Texts before;      // t_input rows: order,index,lot,status,number
    Texts after;       // order|index|lot|number|status, by order, index and lot
    std::int32_t added;
    std::int32_t errors;
};
WMS_CASE_PRINTS_NAME(ModeCase)

const ModeCase kModeCases[] = {
    {"AppendModeNumbersAfterTheOrdersLines",
     "",
     "0",
     "O1,1,P1,T1,L1,5,0,0\nO1,2,P1,T1,L1,6,0,0\n",
     {"O1,1,L1,0,1", "O1,2,L1,0,2", "O1,3,L1,0,3"},
     {"O1|1|L1|1|0", "O1|2|L1|2|0", "O1|3|L1|3|0", "O1|4|L1|5|0", "O1|5|L1|6|0"},
     2,
     0},
    {"AppendModeImportsAResentFileTwice",
     "",
     "0",
     "O1,1,P1,T1,L1,5,0,0\n",
     {"O1,1,L1,0,5"},
     {"O1|1|L1|5|0", "O1|2|L1|5|0"},
     1,
     0},
    {"OverwriteModeReplacesTheLineOfOrderIndexAndLot",
     "",
     "1",
     "O1,2,P1,T1,L1,9,0,0\n",
     {"O1,1,L1,0,1", "O1,2,L1,0,2"},
     {"O1|1|L1|1|0", "O1|2|L1|9|0"},
     1,
     0},
    {"OverwriteModeWithoutIndexAddsANewLine",
     "",
     "1",
     "O1,,P1,T1,L1,9,0,0\n",
     {"O1,1,L1,0,1", "O1,2,L1,0,2"},
     {"O1|1|L1|1|0", "O1|2|L1|2|0", "O1|3|L1|9|0"},
     1,
     0},
    {"OverwriteModeNumbersAfterALineOfItsOwnNumber",
     "",
     "1",
     "O1,,P1,T1,L1,9,0,0\nO1,7,P1,T1,L2,4,0,0\nO1,,P1,T1,L3,5,0,0\n",
     {"O1,1,L1,0,1"},
     {"O1|1|L1|1|0", "O1|2|L1|9|0", "O1|7|L2|4|0", "O1|8|L3|5|0"},
     3,
     0},
    {"OtherModeKeepsTheFilesIndexAndRefusesAnExistingLine",
     "",
     "2",
     "O1,2,P1,T1,L1,9,0,0\nO1,7,P1,T1,L1,4,0,0\n",
     {"O1,2,L1,0,2"},
     {"O1|2|L1|2|0", "O1|7|L1|4|0"},
     1,
     1},
    {"OrderThatCannotNameAFileIsRefused",
     "",
     "0",
     "A/B,1,P1,T1,L1,5,0,0\nO1,1,P1,T1,L1,5,0,0\n",
     {},
     {"O1|1|L1|5|0"},
     1,
     1},
    {"YqOrderWithoutItemDeletesOnlyItsUnprocessedLines",
     "YQ",
     "0",
     "O1,,,,,,0,0\nO1,,P1,T1,L2,8,0,0\n",
     {"O1,1,L1,0,1", "O1,2,L1,1,2", "O1,3,L1,3,3", "O2,1,L1,0,1"},
     {"O1|2|L1|2|1", "O1|3|L1|3|3", "O1|4|L2|8|0", "O2|1|L1|1|0"},
     2,
     0},
};

TEST_P(GuideImportTest, WriteModesAndEditionYq)
{
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.name);
        db_->exec("DELETE FROM t_input");
        for (const std::string& b : c.before) {
            const Texts f = [&] {
                Texts parts;
                std::string cur;
                for (char ch : b + ",") {
                    if (ch == ',') {
                        parts.push_back(cur);
                        cur.clear();
                    } else {
                        cur += ch;
                    }
                }
                return parts;
            }();
            db_->exec(
                "INSERT INTO t_input (orderno, indexno, lotno, status, denotenum, item_code, item_type, "
                "stock_no) VALUES ('" +
                f[0] + "', " + f[1] + ", '" + f[2] + "', '" + f[3] + "', " + f[4] + ", 'P1', 'T1', '01')");
        }
        frame::program().EditionKey = c.edition;
        settings("[SYSTEM]\nVERFLAG=" + c.edition + "\n[FACTGETSET]\nIIPMODE=" + c.mode +
                 "\n[CSV_COL]\nINPLAN_COL=1,3,8,9,6,13,21,22\n");
        writeFile(host_ / "in.csv", platform::text::cp932(c.file));
        ASSERT_TRUE(import_.InGuideGet(true, kPartsData));
        Texts after;
        for (const auto& r : db_->query("SELECT orderno || '|' || indexno || '|' || lotno || '|' || "
                                        "CAST(denotenum AS integer) || '|' || status FROM t_input "
                                        "ORDER BY orderno, indexno, lotno"))
            after.push_back(r[0]);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(import_.inCounts().added, c.added);
        EXPECT_EQ(import_.inCounts().errors, c.errors);
    }
    // The YQ deletion logged the lines it kept.
    bool kept = false;
    for (const auto& l : log_.lines) kept |= l.category == "WR" && l.text.find("O1") != std::string::npos;
    EXPECT_TRUE(kept);
}

// One goods-in line in CP932 whose bytes or values the checks must refuse
// with the field's name (or, last rows, take), the line's own bytes put
// between converted texts. The file keeps its indexes (mode 2).
struct RefusalCase {
    std::string name;
    std::string widths;  // [CSV_COL] SBYTE4; empty for a comma-separated file
    std::string line;    // CP932
    Texts log;           // the error log's texts
    Texts written;       // orderno|indexno|denotenum of t_input
};
WMS_CASE_PRINTS_NAME(RefusalCase)

std::string sj(const std::string& utf8)
{
    return platform::text::cp932(utf8);
}

const std::string kBadText = "に不正な文字が含まれています！；";
const std::string kNotSingleByte = "に半角文字以外の文字があります！；";

const RefusalCase kRefusalCases[] = {
    {"PairThatIsNoCharacter", "", sj("O1,1,P1,T1,,,5,a") + "\x85\x40" + "b", {"[#0001]入メモ3[a?b]" + kBadText}, {}},
    {"LeadByteWithoutItsTrail", "", sj("O1,1,P1,T1,,,5,a") + "\x81", {"[#0001]入メモ3[a?]" + kBadText}, {}},
    {"LeadByteBeforeASeparator",
     "",
     sj("O1,1,P1,T1,,,5,") + "\x81" + sj(",x"),
     {"[#0001]データ項目の数は一致していません！"},
     {}},
    {"LoneTrailByte", "", sj("O1,1,P1,T1,,,5,") + "\x80", {"[#0001]入メモ3[?]" + kBadText}, {}},
    {"ByteThatStartsNoCharacter",
     "",
     sj("O1,1,P1,T1,,,5,") + "\xFD" + sj("東"),
     {"[#0001]入メモ3[?東]" + kBadText},
     {}},
    {"NulInsideAField",
     "",
     sj("O1,1,P1,T1,,,5,ab") + std::string(1, '\0') + "cd",
     {"[#0001]入メモ3[ab?cd]" + kBadText},
     {}},
    {"BadBytesInTwoFieldsNameBoth",
     "",
     sj("O") + "\xFF" + sj(",1,P1,T1,,,5,") + std::string(1, '\0'),
     {"[#0001]伝票No[O?]" + kBadText + "入メモ3[?]" + kBadText},
     {}},
    {"FixedWidthFieldWithALoneTrailByte",
     "2,1,2,2,2,2,1,4",
     sj("O11P1T1    5") + "\xA0" + sj("abc"),
     {"[#0001]入メモ3[?abc]" + kBadText},
     {}},
    {"FixedWidthFieldWithANul",
     "2,1,2,2,2,2,1,4",
     sj("O11P1T1    5ab") + std::string(1, '\0') + "c",
     {"[#0001]入メモ3[ab?c]" + kBadText},
     {}},
    {"QuantityBeyondEveryNumber", "", sj("O1,1,P1,T1,,,1e400,m"), {"[#0001]入庫指示数[1e400]エラー；"}, {}},
    {"QuantityOfTenWholeDigits", "", sj("O1,1,P1,T1,,,1e9,m"), {"[#0001]入庫指示数[1e9]エラー；"}, {}},
    {"QuantityOfFourDecimals", "", sj("O1,1,P1,T1,,,1.2345,m"), {"[#0001]入庫指示数[1.2345]エラー；"}, {}},
    {"QuantityWithAThousandsSeparator", "", sj("O1,1,P1,T1,,,\"1,000\",m"), {"[#0001]入庫指示数[1,000]エラー；"}, {}},
    {"IndexBeyondALineNumber", "", sj("O1,1e5,P1,T1,,,5,m"), {"[#0001]明細番号[1e5]エラー；"}, {}},
    {"IndexWithDecimals", "", sj("O1,1.5,P1,T1,,,5,m"), {"[#0001]明細番号[1.5]エラー；"}, {}},
    {"OrderOfEightDoubleByteCharacters",
     "",
     sj("東京東京東京東京,1,P1,T1,,,5,m"),
     {"[#0001]伝票No[東京東京東京東京]" + kNotSingleByte},
     {}},
    {"OrderOfNineBytesWithDoubleByteCharacters",
     "",
     sj("東京東京A,1,P1,T1,,,5,m"),
     {"[#0001]伝票No[東京東京A]" + kNotSingleByte},
     {}},
    {"OrderOfSeventeenBytes",
     "",
     sj("ABCDEFGHIJKLMNOPQ,1,P1,T1,,,5,m"),
     {"[#0001]伝票No[ABCDEFGHIJKLMNOPQ]の長さはオーバーしました！；"},
     {}},
    {"QuantityInExponentFormIsWrittenAsItsValue", "", sj("O1,2,P1,T1,,,1.5e2,m"), {}, {"O1|2|150"}},
    {"LargestQuantityAndLineNumberFit", "", sj("O1,32767,P1,T1,,,999999999.999,m"), {}, {"O1|32767|999999999.999"}},
    // The quantity and the line number have no sign: -5 would be a goods-in
    // line that takes stock away.
    {"NegativeQuantity", "", sj("O1,1,P1,T1,,,-5,m"), {"[#0001]入庫指示数[-5]エラー；"}, {}},
    {"NegativeIndex", "", sj("O1,-2,P1,T1,,,5,m"), {"[#0001]明細番号[-2]エラー；"}, {}},
    {"OrderOfSixteenSingleByteCharactersWithKana",
     "",
     sj("ABCDEFGHIJKLMｱｲｳ,1,P1,T1,,,5,m"),
     {},
     {"ABCDEFGHIJKLMｱｲｳ|1|5"}},
};

TEST_P(GuideImportTest, RefusedBytesAndNumbersNameTheirFieldAndWriteNothing)
{
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.name);
        db_->exec("DELETE FROM t_input");
        settings("[FACTGETSET]\nIIPMODE=2\n[SET]\nSENDSET4=" + std::string(c.widths.empty() ? "0" : "1") +
                 "\n[CSV_COL]\nSBYTE4=" + c.widths + "\n");
        writeFile(host_ / "in.csv", c.line + "\r\n");
        ASSERT_TRUE(import_.InGuideGet(true, kPartsData));
        EXPECT_EQ(errorLog("ErrMsgIn.Log"), c.log);
        Texts written;
        for (const auto& r : db_->query("SELECT orderno || '|' || indexno || '|' || "
                                        "CAST(CAST(ROUND(denotenum * 1000) AS bigint) AS varchar(20)) FROM t_input"))
            written.push_back(r[0]);
        Texts expected;
        for (const std::string& w : c.written) {
            // The quantity as thousandths, which both databases print alike.
            const std::size_t bar = w.rfind('|');
            std::string q = w.substr(bar + 1);
            const std::size_t point = q.find('.');
            std::string places = point == std::string::npos ? "" : q.substr(point + 1);
            if (point != std::string::npos) q.erase(point);
            places.resize(3, '0');
            expected.push_back(w.substr(0, bar + 1) + std::to_string(std::stoll(q + places)));
        }
        EXPECT_EQ(written, expected);
        EXPECT_EQ(import_.inCounts().errors, static_cast<std::int32_t>(c.log.size() ? 1 : 0));
    }
}

// A goods-out line's case quantity goes into the parts master's numeric
// (6,2) column: one it cannot hold is the line's refusal, named, on both
// databases alike; one it holds is written as its value.
TEST_P(GuideImportTest, GoodsOutCaseQuantityIsTakenAsThePartsMasterHoldsIt)
{
    settings("[CSV_COL]\nOUTPLAN_COL=1,8,9,13,15\n[SET]\nSENDSET5=0\n");
    writeFile(host_ / "out.txt", sj("O1,P1,T1,5,1e400\r\nO1,P1,T1,5,12345\r\nO1,P1,T1,5,1.25e1\r\n"));
    ASSERT_TRUE(import_.OutGuideGet(true, kPartsData));
    EXPECT_EQ(errorLog("ErrMsgOut.Log"),
              (Texts{"[#0001]ケース入数[1e400]エラー；", "[#0002]ケース入数[12345]エラー；"}));
    EXPECT_EQ(count("t_output"), "1");
    EXPECT_EQ(one("SELECT CAST(CAST(ROUND(content * 100) AS bigint) AS varchar(20)) FROM t_item WHERE code = 'P1'"),
              "1250");
}

// The goods-out side of the edition YQ's order deletion: only the order's
// unprocessed goods-out lines go, goods-in lines of the same number stay.
TEST_P(GuideImportTest, YqGoodsOutOrderWithoutItemDeletesOnlyItsUnprocessedLines)
{
    db_->exec(
        "INSERT INTO t_output (orderno, indexno, status, denotenum, item_code, item_type, stock_no) VALUES "
        "('O1', 1, '0', 1, 'P1', 'T1', '01'), ('O1', 2, '1', 1, 'P1', 'T1', '01'), "
        "('O2', 1, '0', 1, 'P1', 'T1', '01')");
    db_->exec(
        "INSERT INTO t_input (orderno, indexno, status, denotenum, item_code, item_type, stock_no) VALUES "
        "('O1', 1, '0', 1, 'P1', 'T1', '01')");
    frame::program().EditionKey = "YQ";
    settings("[SYSTEM]\nVERFLAG=YQ\n[CSV_COL]\nOUTPLAN_COL=1,3,8,9\n[SET]\nSENDSET5=0\n");
    writeFile(host_ / "out.txt", platform::text::cp932("O1,,,\r\n"));
    ASSERT_TRUE(import_.OutGuideGet(true, kPartsData));
    EXPECT_EQ((std::tuple{import_.outCounts().added, import_.outCounts().errors}), (std::tuple{1, 0}));
    EXPECT_EQ(db_->query("SELECT orderno, indexno, status FROM t_output ORDER BY orderno, indexno"),
              (std::vector<Texts>{{"O1", "2", "1"}, {"O2", "1", "0"}}));
    EXPECT_EQ(count("t_input"), "1");
}

TEST_P(GuideImportTest, EmptyFileIsProcessedAndRemovesTheErrorLog)
{
    writeFile(root_.tmp() / "ErrMsgIn.Log", "old\r\n");
    writeFile(host_ / "in.csv", "");
    EXPECT_TRUE(import_.InGuideGet(false, kPartsData));
    EXPECT_FALSE(fs::exists(root_.tmp() / "ErrMsgIn.Log"));
    EXPECT_TRUE(fs::exists(host_ / "in.csv")) << "an empty file is not backed up";
}

TEST_P(GuideImportTest, MissingFileOrSettingsSayWhyUnlessSilent)
{
    EXPECT_FALSE(import_.InGuideGet(false, kPartsData));
    ASSERT_EQ(boxTexts(), (Texts{"ファイル" + file("in.csv") + "が存在していません！"}));
    const std::size_t logged = log_.lines.size();
    EXPECT_FALSE(import_.OutGuideGet(true, kPartsData));
    EXPECT_EQ(boxTexts().size(), 1u) << "a silent run shows no box";
    ASSERT_GT(log_.lines.size(), logged);
    EXPECT_EQ(log_.lines.back().text, "ファイル" + file("out.txt") + "が存在していません！");

    exchange::testing::writeSettings(root_, "[CSV_COL]\nINPLAN_COL=1\n");
    EXPECT_FALSE(import_.InGuideGet(false, kPartsData));
    EXPECT_EQ(boxTexts().back(), "入庫データ受信ファイルが設定されていません！");
    exchange::testing::writeSettings(root_, "[PATH]\nODESIGNATION=" + file("out.txt") + "\n");
    EXPECT_FALSE(import_.OutGuideGet(false, kPartsData));
    EXPECT_EQ(boxTexts().back(), "出庫データの受信項目が設定されていません！");
}

// A fault that ends a run (here a line format the imports cannot split)
// is a box from the screen; a silent run, which nobody watches, only logs
// it, so the scheduler never waits on a box. The file stays unprocessed.
TEST_P(GuideImportTest, FaultOfASilentRunGoesToTheTaskLogAlone)
{
    settings("[SET]\nSENDSET4=2\n");
    const std::string bytes = hostFile("in_parts.csv", true);
    writeFile(host_ / "in.csv", bytes);
    boxes_.then(platform::ui::Button::Ok);
    EXPECT_TRUE(import_.InGuideGet(false, kPartsData));
    const Texts shown = boxTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("[No.0]", 0), 0u) << shown[0];
    EXPECT_EQ(readFile(host_ / "in.csv"), bytes) << "a run a fault ended keeps its file";

    const std::size_t logged = log_.lines.size();
    EXPECT_TRUE(import_.InGuideGet(true, kPartsData));
    EXPECT_EQ(boxTexts().size(), 1u) << "a silent run shows no box";
    bool reported = false;
    for (std::size_t i = logged; i < log_.lines.size(); ++i)
        reported |= log_.lines[i].category == "ER" && log_.lines[i].text.find(shown[0]) != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(count("t_input"), "0");
    EXPECT_EQ(readFile(host_ / "in.csv"), bytes);
    EXPECT_FALSE(fs::exists(host_ / "03in.csv"));
}

TEST_P(GuideImportTest, ZoreGoodsOutFileIsConvertedFromItsFixedRecords)
{
    // A 128-byte record with its fields at their positions (from 1).
    auto record = [](std::vector<std::pair<int, std::string>> fields) {
        std::string r(128, ' ');
        for (const auto& [at, text] : fields) r.replace(at - 1, text.size(), text);
        return r;
    };
    // A header (H1 at 4, H2 at 19, date at 34) and two details (D1 at 4,
    // D2 at 6, D3 at 19, D4 at 29).
    const std::string line = record({{1, "B"}, {4, " ORDER123"}, {19, "SH1"}, {34, "260203"}}) +
                             record({{1, "D"}, {4, "01"}, {6, "ITEM-A"}, {19, "T1"}, {29, "5"}}) + record({{1, "X"}}) +
                             record({{1, "D"}, {4, "02"}, {6, "ITEM-B"}, {19, "T2"}, {29, "12"}});
    writeFile(host_ / "out.txt", line + "\r\n");
    frame::program().EditionKey = "ZORE";
    settings("[SYSTEM]\nVERFLAG=ZORE\n[CSV_COL]\nOUTPLAN_COL=1,16,8,9,13,4,17,18\n[SET]\nSENDSET5=0\n");
    db_->exec(
        "INSERT INTO t_item (code, type, stock_no, cellno) VALUES ('ITEM-A', 'T1', '02', ''), "
        "('ITEM-B', 'T2', '02', '')");
    ASSERT_TRUE(import_.OutGuideGet(true, kPartsData));
    EXPECT_EQ(platform::testing::readFile(GuideImport::OutGuideWorkFile()),
              "SH1,SH1,ITEM-A,T1  ,5    ,26/02/03,ORDER123,01\r\nSH1,SH1,ITEM-B,T2  ,12   ,26/02/03,ORDER123,02\r\n");
    EXPECT_EQ(db_->query("SELECT orderno, indexno, item_code, CAST(denotenum AS integer), memo1, memo2 FROM "
                         "t_output ORDER BY indexno"),
              (std::vector<Texts>{{"SH1", "1", "ITEM-A", "5", "SH1", "ORDER123"},
                                  {"SH1", "2", "ITEM-B", "12", "SH1", "ORDER123"}}));
    // The received file itself is kept, not the work file.
    EXPECT_EQ(readFile(host_ / "03out.txt"), line + "\r\n");
    // No new file: the run finds no work file and imports nothing again.
    EXPECT_FALSE(import_.OutGuideGet(true, kPartsData));
    EXPECT_EQ(count("t_output"), "2");
}

TEST_P(GuideImportTest, ASecondWriterOnTheSameOrderLeavesLineNumbersUnique)
{
    constexpr int kLines = 120;
    std::string file;
    for (int i = 0; i < kLines; ++i) file += "O1,,P1,T1,,,1,imp\r\n";
    writeFile(host_ / "in.csv", platform::text::cp932(file));

    const std::int32_t office = frame::program().DbConnection;
    const std::int32_t second = frame::OpenDb(db_->dsn(), "", "");
    ASSERT_GE(second, 0);
    frame::program().DbConnection = second;
    auto other = std::make_unique<exchange::Cls_GetData>();
    auto otherLine = std::make_unique<goodsin::Cls_Input>();
    frame::program().DbConnection = office;
    int byOther = 0;
    std::thread terminal([&] {
        for (int i = 0; i < kLines; ++i) {
            frame::TransactionScope scope(other->connection(), frame::Claim::Write);
            otherLine->OrderNo = "O1";
            const std::int16_t next = otherLine->GetMaxIndex();
            other->OrderNo = "O1";
            other->Index = std::to_string(next);
            other->Item_Code = "P1";
            other->Item_Type = "T1";
            other->Stock_No = "01";
            other->Number = "1";
            other->Memo3 = "other";
            other->OrderDate = "2026-02-03";
            if (next > 0 && other->AddNew("0", false) == 1 && scope.Commit()) ++byOther;
        }
    });
    const bool done = import_.InGuideGet(true, kPartsData);
    terminal.join();
    YvDisconnectOdbc(second);
    ASSERT_TRUE(done);
    EXPECT_EQ(import_.inCounts().added, kLines);
    EXPECT_EQ(byOther, kLines);
    const auto rows = db_->query("SELECT indexno FROM t_input WHERE orderno = 'O1' ORDER BY indexno");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(2 * kLines));
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], std::to_string(i + 1));
}

// The lines of a run share one commit a block: a line the database refuses
// in the middle of one takes nothing else with it, and the lines after it
// are numbered as if it had never come.
TEST_P(GuideImportTest, LineRefusedInsideABlockWritesNothingAndItsNeighboursStand)
{
    refuse("refuse_bad_memo", "INSERT ON t_input", "NEW.memo3 = 'bad'");
    writeFile(host_ / "in.csv", sj("O1,,P1,T1,,,1,a\r\nO1,,P1,T1,,,2,b\r\nO1,,P1,T1,,,3,bad\r\nO1,,P2,T1,,,4,c\r\n"));
    ASSERT_TRUE(import_.InGuideGet(true, kPartsData));
    EXPECT_EQ(db_->query("SELECT indexno, memo3, CAST(denotenum AS integer) FROM t_input ORDER BY indexno"),
              (std::vector<Texts>{{"1", "a", "1"}, {"2", "b", "2"}, {"3", "c", "4"}}));
    const Texts log = errorLog("ErrMsgIn.Log");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, 7), "[#0003]");
    EXPECT_EQ((std::tuple{import_.inCounts().added, import_.inCounts().errors}), (std::tuple{3, 1}));
}

// Lines of an order the block has locked wait to be written together. A
// line the database refuses among them takes nothing else with it and
// gives its number back; a line refused by its checks, and one the checks
// cannot judge from what the run has read (a period too long for its
// column, an unknown part), is reported after the waiting lines before it,
// in the file's order.
TEST_P(GuideImportTest, RefusedLinesAmongLinesWrittenTogetherKeepNumbersAndOrder)
{
    settings("[CSV_COL]\nINPLAN_COL=1,3,8,9,10,11,13,17,7\n");
    refuse("refuse_bad_memo", "INSERT ON t_input", "NEW.memo3 = 'bad'");
    writeFile(host_ / "in.csv", sj("O1,,P1,T1,,,1,a,\r\n"
                                   "O1,,P1,T1,,,2,b,\r\n"
                                   "O1,,P1,T1,,,3,bad,\r\n"
                                   "O1,,P1,T1,,,4,c,\r\n"
                                   "O1,,P1,T1,,,abc,x,\r\n"
                                   "O1,,P1,T1,,,5,d,\r\n"
                                   "O2,,P1,T1,,,6,e,\r\n"
                                   "O1,,P1,T1,,,7,long,123456789\r\n"
                                   "O1,,P1,T1,,,8,f,\r\n"
                                   "O1,,P9,T1,,,9,g,\r\n"
                                   "O1,,P1,T1,,,10,h,\r\n"));
    ASSERT_TRUE(import_.InGuideGet(true, kPartsData));
    EXPECT_EQ(db_->query("SELECT orderno, indexno, memo3, CAST(denotenum AS integer) FROM t_input ORDER BY orderno, "
                         "indexno"),
              (std::vector<Texts>{{"O1", "1", "a", "1"},
                                  {"O1", "2", "b", "2"},
                                  {"O1", "3", "c", "4"},
                                  {"O1", "4", "d", "5"},
                                  {"O1", "5", "f", "8"},
                                  {"O1", "6", "h", "10"},
                                  {"O2", "1", "e", "6"}}));
    EXPECT_EQ(errorLog("ErrMsgIn.Log"), (Texts{
                                            "[#0003]が既に存在しています！",
                                            "[#0005]入庫指示数[abc]エラー；",
                                            "[#0008]が既に存在しています！",
                                            "[#0010]コード[P9]、型式[T1]部品が倉庫にありません！",
                                        }));
    EXPECT_EQ((std::tuple{import_.inCounts().added, import_.inCounts().errors}), (std::tuple{7, 4}));
}

// Goods-out lines wait and are written together the same way.
TEST_P(GuideImportTest, GoodsOutLineRefusedAmongLinesWrittenTogetherGivesItsNumberBack)
{
    refuse("refuse_three", "INSERT ON t_output", "NEW.denotenum = 3");
    writeFile(host_ / "outg.csv",
              sj("PO2,G1,M1,1,D2\r\nPO2,G1,M1,2,D2\r\nPO2,G1,M1,3,D2\r\nPO2,G1,M1,4,D2\r\nPO2,G1,M1,5,D2\r\n"));
    ASSERT_TRUE(import_.OutGuideGet(true, kProductsData));
    EXPECT_EQ(db_->query("SELECT indexno, CAST(denotenum AS integer), dest_code, stock_no, cell_no FROM t_output "
                         "ORDER BY indexno"),
              (std::vector<Texts>{{"1", "1", "D2", "01", "A2"},
                                  {"2", "2", "D2", "01", "A2"},
                                  {"3", "4", "D2", "01", "A2"},
                                  {"4", "5", "D2", "01", "A2"}}));
    EXPECT_EQ(errorLog("ErrMsgOut.Log"), (Texts{"[#0003]データが既に存在しています！"}));
    EXPECT_EQ((std::tuple{import_.outCounts().added, import_.outCounts().errors}), (std::tuple{4, 1}));
}

// A block whose commit the database keeps refusing (a check it defers to
// the commit) is read again, then written a line at a time: the line the
// database refuses is refused alone, never as "exists", and the others
// stand.
TEST_P(GuideImportTest, BlockWhoseCommitFailsRefusesOnlyTheLineTheDatabaseRefuses)
{
    refuseAtCommit("late");
    writeFile(host_ / "in.csv", sj("O1,,P1,T1,,,1,a\r\nO1,,P9,T1,,,2,b\r\nO1,,P1,T1,,,3,late\r\n"));
    ASSERT_TRUE(import_.InGuideGet(true, kPartsData));
    EXPECT_EQ(db_->query("SELECT indexno, memo3 FROM t_input"), (std::vector<Texts>{{"1", "a"}}));
    const Texts log = errorLog("ErrMsgIn.Log");
    ASSERT_EQ(log.size(), 2u);
    // The line refused by its own check, once, then the one the commit
    // refuses.
    EXPECT_EQ(log[0].substr(0, 7), "[#0002]");
    EXPECT_EQ(log[1], "[#0003]データを書き込めませんでした。受信ファイルを確認して、もう一度受信してください");
    EXPECT_EQ((std::tuple{import_.inCounts().added, import_.inCounts().updated, import_.inCounts().errors}),
              (std::tuple{1, 0, 2}));
    EXPECT_TRUE(fs::exists(host_ / "03in.csv"));
}

// A block whose transaction is lost midway (the server ended the session)
// is read again on the connection logged in again; a line that loses it
// every time is refused alone, and the lines around it stand.
TEST_P(GuideImportTest, ALostBlockIsReadAgainAndOnlyTheLineThatLosesItIsRefused)
{
    if (GetParam() != Dialect::PostgreSQL) GTEST_SKIP() << "a file database has no session to lose";
    db_->exec(
        "CREATE FUNCTION sleep_on_cut() RETURNS trigger AS $$ BEGIN PERFORM pg_sleep(30); RETURN NEW; END $$ "
        "LANGUAGE plpgsql");
    db_->exec(
        "CREATE TRIGGER sleep_on_cut BEFORE INSERT ON t_input FOR EACH ROW WHEN (NEW.memo3 = 'cut') "
        "EXECUTE FUNCTION sleep_on_cut()");
    std::atomic<bool> done = false;
    std::atomic<int> ended = 0;
    std::thread server([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ended +=
                std::stoi(one("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = "
                              "current_database() AND pid <> pg_backend_pid() AND wait_event = 'PgSleep'"));
        }
    });
    writeFile(host_ / "in.csv", sj("O1,,P1,T1,,,1,a\r\nO1,,P1,T1,,,2,cut\r\nO1,,P1,T1,,,3,b\r\n"));
    const bool read = import_.InGuideGet(true, kPartsData);
    done = true;
    server.join();
    ASSERT_GT(ended, 1) << "no write reached the server twice";
    ASSERT_TRUE(read);
    EXPECT_EQ(db_->query("SELECT indexno, memo3 FROM t_input ORDER BY indexno"),
              (std::vector<Texts>{{"1", "a"}, {"2", "b"}}));
    EXPECT_EQ(errorLog("ErrMsgIn.Log"),
              Texts{"[#0002]データを書き込めませんでした。受信ファイルを確認して、もう一度受信してください"});
    EXPECT_EQ((std::tuple{import_.inCounts().added, import_.inCounts().errors}), (std::tuple{2, 1}));
}

// A supplier added in a block whose commit failed is added again when its
// line is written again.
TEST_P(GuideImportTest, SupplierOfALostBlockIsAddedWhenItsLineIsWrittenAgain)
{
    refuseAtCommit("late");
    std::string file = "O1,,P1,T1,,,1,late\r\n";
    for (std::size_t i = 1; i < kImportBlockLines; ++i) file += "O1,,P2,T1,,,1,a\r\n";
    file += "O2,,P1,T1,,,1,a\r\n";
    writeFile(host_ / "in.csv", sj(file));
    ASSERT_TRUE(import_.InGuideGet(true, kPartsData));
    EXPECT_EQ((std::tuple{import_.inCounts().added, import_.inCounts().errors}),
              (std::tuple{static_cast<std::int32_t>(kImportBlockLines), 1}));
    EXPECT_EQ(one("SELECT orderno || '/' || supply_code FROM t_input WHERE item_code = 'P1'"), "O2/S1");
    EXPECT_EQ(one("SELECT count(*) FROM t_supply WHERE code = 'S1'"), "1");
}

// What a killed program leaves: nothing after the stop runs, and the open
// transaction is rolled back.
struct Stopped {};

std::string numberedLines(int count, int from = 0)
{
    std::string file;
    for (int i = from; i < from + count; ++i) {
        char line[48];
        std::snprintf(line, sizeof line, "H%06d,,P1,T1,,,1,x\r\n", i);
        file += line;
    }
    return file;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A run stopped just after its second block's commit left its file under
// its work name; the next run (the program started again) reads on after
// the committed lines, so every line is written once, and the file's
// backup is the file.
TEST_P(GuideImportTest, AStoppedRunIsResumedAfterItsCommittedLines)
{
    const int lines = 3 * static_cast<int>(kImportBlockLines) + 7;
    const std::string file = sj(numberedLines(lines));
    writeFile(host_ / "in.csv", file);
    {
        GuideImport stopped;
        stopped.setCountsDisplay([](ResultFrame, const ImportCounts& c) {
            if (c.added >= 2 * static_cast<std::int32_t>(kImportBlockLines)) throw Stopped{};
        });
        EXPECT_THROW(stopped.InGuideGet(false, kPartsData), Stopped);
    }
    EXPECT_EQ(count("t_input"), std::to_string(2 * kImportBlockLines));
    // Claimed before the first commit: the host's name is free again.
    const std::vector<std::string> left = namesIn(host_);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(IsOwnWorkName(left[0])) << left[0];

    GuideImport restarted;
    ASSERT_TRUE(restarted.InGuideGet(true, kPartsData));
    EXPECT_EQ(count("t_input"), std::to_string(lines));
    EXPECT_EQ(one("SELECT count(DISTINCT orderno) FROM t_input"), std::to_string(lines));
    EXPECT_EQ(one("SELECT max(indexno) FROM t_input"), "1");
    EXPECT_EQ(restarted.inCounts().added, lines - 2 * static_cast<std::int32_t>(kImportBlockLines));
    EXPECT_EQ(namesIn(host_), std::vector<std::string>{"03in.csv"});
    EXPECT_EQ(readFile(host_ / "03in.csv"), file);
    EXPECT_EQ(errorLog("ErrMsgIn.Log", true),
              Texts{"INFO 中断した受信ファイル「in.csv」を" + std::to_string(2 * kImportBlockLines + 1) +
                    "行目から取り込みます。"});
}

// One workstation's claim is its own: another installation's work file is
// never read (it may be reading it right now), and a file one claimed is
// gone for the other.
TEST_P(GuideImportTest, AFileIsTakenByOneWorkstationOnly)
{
    writeFile(host_ / "in.csv.0badc0de-00000001.importing", sj(numberedLines(3)));
    EXPECT_FALSE(import_.InGuideGet(true, kPartsData));
    EXPECT_EQ(count("t_input"), "0");
    EXPECT_TRUE(fs::exists(host_ / "in.csv.0badc0de-00000001.importing"));

    writeFile(host_ / "in.csv", sj(numberedLines(3, 10)));
    const std::optional<ClaimedFile> first = ClaimHostFile((host_ / "in.csv").string());
    ASSERT_TRUE(first);
    EXPECT_FALSE(ClaimHostFile((host_ / "in.csv").string()));
    // The claim's own installation resumes it; nothing else is read twice.
    ASSERT_TRUE(import_.InGuideGet(true, kPartsData));
    EXPECT_EQ(db_->query("SELECT orderno FROM t_input ORDER BY orderno"),
              (std::vector<Texts>{{"H000010"}, {"H000011"}, {"H000012"}}));
    EXPECT_TRUE(fs::exists(host_ / "in.csv.0badc0de-00000001.importing"));
}

// The watch takes a file only once its size and time stood still since its
// previous run; lines the host adds while a run reads stay unread in the
// claimed file and are read by the next run, and the backup holds what was
// read.
TEST_P(GuideImportTest, TheWatchTakesAFileThatStoodStillAndReadsOnWhatWasAdded)
{
    const std::string first = sj(numberedLines(3));
    writeFile(host_ / "in.csv", first);
    GuideImport watch;
    watch.watchFiles(true);
    EXPECT_FALSE(watch.InGuideGet(true, kPartsData));
    EXPECT_EQ(count("t_input"), "0");
    writeFile(host_ / "in.csv", first + sj(numberedLines(1, 3)));
    EXPECT_FALSE(watch.InGuideGet(true, kPartsData)) << "changed since the previous look";
    EXPECT_EQ(count("t_input"), "0");
    ASSERT_TRUE(watch.InGuideGet(true, kPartsData));
    EXPECT_EQ(count("t_input"), "4");
    EXPECT_EQ(readFile(host_ / "03in.csv"), first + sj(numberedLines(1, 3)));
    fs::remove(host_ / "03in.csv");

    // Lines appended while the screen's run reads: they are not backed up
    // unread; the next run takes them.
    const std::string second = sj(numberedLines(2, 100));
    writeFile(host_ / "in.csv", second);
    std::string work;
    import_.setCountsDisplay([&](ResultFrame, const ImportCounts&) {
        if (!work.empty()) return;
        for (const std::string& name : namesIn(host_))
            if (IsOwnWorkName(name)) work = (host_ / name).string();
        std::ofstream(work, std::ios::binary | std::ios::app) << sj(numberedLines(1, 200));
    });
    ASSERT_TRUE(import_.InGuideGet(false, kPartsData));
    ASSERT_FALSE(work.empty());
    EXPECT_EQ(count("t_input"), "6");
    EXPECT_TRUE(fs::exists(work)) << "grew while read: kept for the next run";
    EXPECT_FALSE(fs::exists(host_ / "03in.csv"));
    import_.setCountsDisplay({});
    ASSERT_TRUE(import_.InGuideGet(false, kPartsData));
    EXPECT_EQ(count("t_input"), "7");
    EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE orderno = 'H000200'"), "1");
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(readFile(host_ / "03in.csv"), second + sj(numberedLines(1, 200)));
}

// Another writer holds SQLite's write lock past the busy wait: the block
// that waited tells nothing ("[#0001]が既に存在しています！" for a line that is
// nowhere, "部品が倉庫にありません！" for a part that is there) and is read again
// once the lock is free, so every line is written once.
TEST_P(GuideImportTest, ALockedDatabaseRefusesNoLineAndTheBlockIsReadAgain)
{
    if (GetParam() != Dialect::SQLite) GTEST_SKIP() << "the server waits for its locks as long as they are held";
    writeFile(host_ / "in.csv", sj(numberedLines(3)));
    std::optional<platform::testing::TestDatabase::Session> other(std::in_place, *db_);
    other->exec("BEGIN IMMEDIATE");
    int readAgain = 0;
    frame::SetLogSink([&](const std::string&, const std::string& text) {
        if (platform::text::utf8(text).find("やり直します") == std::string::npos) return 0;
        ++readAgain;
        if (other) {
            other->exec("COMMIT");
            other.reset();
        }
        return 0;
    });
    const bool read = import_.InGuideGet(true, kPartsData);
    frame::SetLogSink({});
    ASSERT_TRUE(read);
    EXPECT_EQ(readAgain, 1);
    EXPECT_EQ(errorLog("ErrMsgIn.Log"), Texts{});
    EXPECT_EQ(db_->query("SELECT orderno, indexno FROM t_input ORDER BY orderno"),
              (std::vector<Texts>{{"H000000", "1"}, {"H000001", "1"}, {"H000002", "1"}}));
    EXPECT_EQ((std::tuple{import_.inCounts().added, import_.inCounts().errors}), (std::tuple{3, 0}));
}

TEST_P(GuideImportTest, FileFetchedOverFtpIsRenamedThereAndNotFetchedTwice)
{
    FTP_TEST_OR_SKIP(server);
    exchange::testing::FtpFolder ftp;
    ftp.make(*server, std::string("import-") + (GetParam() == Dialect::PostgreSQL ? "pg" : "sqlite"));
    const std::string bytes = hostFile("in_parts.csv", true);
    writeFile(ftp.onServer("in.csv"), bytes);
    settings("[SYSTEM]\nSKIPSET=1\n" + ftp.login() + "[PATH]\nIDESIGNATION=" + ftp.location("in.csv") + "\n");

    ASSERT_TRUE(import_.InGuideGet(true, kPartsData));
    EXPECT_EQ(count("t_input"), "3");
    EXPECT_EQ(import_.inCounts().errors, 5);
    EXPECT_FALSE(fs::exists(ftp.onServer("in.csv")));
    EXPECT_EQ(readFile(ftp.onServer("in.csv.20260203090000")), bytes);
    // The work file is read, never backed up or removed.
    EXPECT_EQ(readFile(root_.tmp() / "ftp.tmp"), bytes);
    EXPECT_FALSE(fs::exists(root_.tmp() / "03ftp.tmp"));

    // Nothing new on the server: not processed, and a silent run shows no box.
    EXPECT_FALSE(import_.InGuideGet(true, kPartsData));
    EXPECT_EQ(count("t_input"), "3");
    EXPECT_TRUE(boxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, GuideImportTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace hostimport
