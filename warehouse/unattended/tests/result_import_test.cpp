// The result-file import on both databases: CP932 files made by iconv,
// each line completed from the masters, checked and applied, the refused
// ones named in the task log word for word, the lines read back by query,
// the file moved to the day's backup; and the minute timer's runs.
#include "warehouse/unattended/result_import.h"

#include "exchange_fixture.h"
#include "platform/test_cases.h"
#include "record_fixture.h"
#include "warehouse/users/person.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace unattended {
namespace {

namespace fs = std::filesystem;
using records::testing::Dialect;
using Texts = std::vector<std::string>;

// The flag picks the shape of the answer: with false the fields start at element 1 behind an empty
// element 0, so that they can be indexed by the 1-based column position, and with true the list
// starts at element 0, as the last check shows. An empty line gives no elements at all, while a
// line of blanks gives one empty field behind the unused one, so the two can be told apart by
// size.
TEST(SplitResultLine, QuotesCommasAndBlanks)
{
    const struct {
        const char* line;
        Texts fields;  // 1-based, element 0 unused
    } cases[] = {
        {"", {}},
        {"   ", {"", ""}},
        {"a, b ,c", {"", "a", "b", "c"}},
        {"\"a,b\",c", {"", "a,b", "c"}},
        {"\"say \"\"hi\"\"\",x", {"", "say \"hi\"", "x"}},
        {"\"\",x", {"", "", "x"}},
        {"a,b,", {"", "a", "b", ""}},
        {"a\tb,c", {"", "a\tb", "c"}},
        {"\"open,rest", {"", "open,rest"}},
        {"ab\"\"c", {"", "abc"}},
    };
    // Blanks around a field are cut but a tab inside it stays. Doubled quotes inside a quoted
    // field become one quote, a comma inside quotes does not split, and a quote that is never
    // closed takes the rest of the line: "open,rest comes back as the single field open,rest.
    for (const auto& c : cases) EXPECT_EQ(SplitResultLine(c.line, false), c.fields) << c.line;
    EXPECT_EQ(SplitResultLine("a,b", true), (Texts{"a", "b"}));
}

TEST(ResultBackupPath, TheDayGoesBeforeTheName)
{
    // The day is padded to two digits, 7 becoming 07, and goes in after the last slash or
    // backslash, or at the very front when the path has no folder part.
    EXPECT_EQ(ResultBackupPath("/data/in/INFACT.CSV", 7), "/data/in/07INFACT.CSV");
    EXPECT_EQ(ResultBackupPath("C:\\host\\OUT.CSV", 23), "C:\\host\\23OUT.CSV");
    EXPECT_EQ(ResultBackupPath("INFACT.CSV", 3), "03INFACT.CSV");
}

// Part P-100/A lives in fixed-location warehouse 01 at cell 010101 with
// supplier S1; part Q-200/B in free-location warehouse 02, where its stock
// row lies at 020202; warehouse 09 is a flat shelf.
class ResultImportTest : public records::testing::RecordDbTest<std::tuple<Dialect, bool>> {
protected:
    // The base sets up the database first. Without one db_ is null and nothing below may run. The
    // user id set here is the operator expected in the last field of each imported line.
    void SetUp() override
    {
        RecordDbTest::SetUp();
        if (!db_) return;
        users::loginUser().id = "op1";
        // The cellflag is what separates 01 from 02: with '1' the cell may be taken from the stock
        // row, as the Q-200 case shows. Type '9' marks the flat shelf, whose lines are expected
        // with procflag 0 instead of 1.
        db_->exec("INSERT INTO t_stock (stockno, type, maxmix, cellflag) VALUES ('01', '1', 3, '0'), "
                  "('02', '1', 3, '1'), ('09', '9', 3, '0')");
        // Each part serves one rule: Q-200 has no cell of its own, S-400 has an empty type and a
        // cell of three characters, and T-500 names a cell that its warehouse does not have.
        // Changing a row here changes the expected lines in kImportCases.
        db_->exec("INSERT INTO t_item (code, type, name, stock_no, cellno, supply_code) VALUES "
                  "('P-100', 'A', 'p', '01', '010101', 'S1'), ('Q-200', 'B', 'q', '02', '', 'S2'), "
                  "('R-300', 'C', 'r', '09', '090909', 'S3'), ('S-400', '', 's', '09', 'A02', 'S4'), "
                  "('T-500', 'E', 't', '09', 'B99', 'S5')");
        // The warehouses' cells; B99 of T-500's master is none of them.
        db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '010101', '1'), ('01', '010102', '1'), "
                  "('01', '010109', '1'), ('02', '020202', '1'), ('09', '090909', '1'), ('09', 'A02', '1')");
        // This row is the source of cell 020202 for Q-200, whose master row leaves the cell empty.
        db_->exec("INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
                  "('02', '020202', 'Q-200', 'B', '', 5)");
    }
    // The second test parameter chooses the side, and the helpers below derive the table, partner
    // column, file and expected prefix from it, so each test body is written once for both sides.
    bool goodsOut() const { return std::get<1>(GetParam()); }
    const ResultSide& side() const { return goodsOut() ? kOutResults : kInResults; }
    std::string table() const { return goodsOut() ? "t_output" : "t_input"; }
    std::string partner() const { return goodsOut() ? "dest_code" : "supply_code"; }
    std::string file() const { return (root_.dat() / (goodsOut() ? "OUTFACT.CSV" : "INFACT.CSV")).string(); }
    // KSB.ini with the side's column list and file, captions and prefixes.
    void settings(const std::string& columns, const std::string& timer = "1")
    {
        // Both paths are written on either side, but only the tested side gets a column list. The
        // captions matter because they reappear inside the expected error texts, such as 入庫備考1 and
        // 出庫備考1 being kept apart by side.
        exchange::testing::writeSettings(
            root_, "[SYSTEM]\nTIMER=" + timer + "\n[PATH]\nGIOPERATE=" + (root_.dat() / "INFACT.CSV").string() +
                       "\nGOOPERATE=" + (root_.dat() / "OUTFACT.CSV").string() + "\n[CSV_COL]\n" +
                       (goodsOut() ? "OUTFACT_GET_COL=" : "INFACT_GET_COL=") + columns +
                       "\n[FACTGETSET]\nRKSTR1=RK9\nCKSTR1=C\n[MEMOSET]\nORDERNO=伝票番号\nITEMCODE=品番\n"
                       "ITEMTYPE=品種\n1INPUTMEMO=入庫備考1\n1OUTPUTMEMO=出庫備考1\n");
    }
    // The result file, written in CP932 with CR LF line ends.
    void place(const std::string& utf8Lines)
    {
        std::string crlf;
        // The loop works byte by byte, which is sound for UTF-8 because no byte of a multi-byte
        // character equals a line feed. The line ends are made before the conversion to CP932.
        for (char c : utf8Lines) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        platform::testing::writeFile(file(), platform::testing::iconvProgram("UTF-8", "CP932", crlf));
    }
    bool importNow()
    {
        // A new object for each call means that no timer count and no masters read earlier carry
        // over. Tests about what lasts between runs hold one ResultImport themselves.
        ResultImport import;
        return goodsOut() ? import.ImportOutResults() : import.ImportInResults();
    }
    // The side's lines: "order|index|date|partner|part|type|stock|cell|mix|
    // realnum|status|typeflag|procflag|operator".
    Texts lines() const
    {
        Texts out;
        // The quantity is cast to integer and then to text so that both databases print it alike,
        // 12 and not 12.0. The order by number and index makes the list comparable with a fixed
        // expectation.
        for (const auto& r :
             db_->query("SELECT orderno, indexno, orderdate, " + partner() +
                        ", item_code, item_type, stock_no, cell_no, mix_no, CAST(CAST(realnum AS integer) AS "
                        "varchar(12)), status, typeflag, procflag, operateid FROM " +
                        table() + " ORDER BY orderno, indexno")) {
            std::string line;
            // Element 2 is the order date, cut to its ten date characters so that the time of day
            // does not enter the comparison. An empty date stays empty, since substr(0, 10)
            // accepts a short string.
            for (std::size_t i = 0; i < r.size(); ++i) line += (i ? "|" : "") + (i == 2 ? r[i].substr(0, 10) : r[i]);
            out.push_back(line);
        }
        return out;
    }
    Texts errors() const
    {
        Texts out;
        for (const auto& l : log_.lines)
            if (l.category == "ER") out.push_back(l.text);
        return out;
    }
    Texts firstColumn(const std::string& sql) const
    {
        Texts out;
        for (const auto& r : db_->query(sql)) out.push_back(r.at(0));
        return out;
    }
    // The made order number is the side's prefix followed by the date as eight digits. With
    // RKSTR1=RK9 the goods-in number is expected to begin with RK alone, without the 9.
    std::string prefix() const { return goodsOut() ? "C20260203" : "RK20260203"; }
};

// The columns give, for each field of a file line in turn, the number of the value it holds. In
// these cases 1 is the order, 3 the index, 4 the date, 5 the partner, 8 the part, 9 its type, 10
// the warehouse, 11 the cell, 12 the slot, 13 the quantity and 14 the work reason. So "8,9,13"
// reads P-100,A,12 as part, type and quantity 12.
struct ImportCase {
    std::string name;
    std::string columns;
    std::string file;  // UTF-8, one line a result
    Texts errors;      // the task log's "ER" lines, word for word
    // The lines after the import, as expand() writes them.
    Texts lines;
};
WMS_CASE_PRINTS_NAME(ImportCase)

const ImportCase kImportCases[] = {
    {"ThreeColumnsMakeAWholeLine", "8,9,13", "P-100,A,12\n", {},
     {"~|1|2026-02-03|$S1|P-100|A|01|010101|1|12|2|0|1|op1"}},
    {"FourFieldsAreRefusedAndTheirNeighboursApplied", "8,9,13", "P-100,A,1\nP-100,A,2,9\nP-100,A,3\n",
     {"[#0002]データ項目の数は一致していません！"},
     {"~|1|2026-02-03|$S1|P-100|A|01|010101|1|1|2|0|1|op1", "~|2|2026-02-03|$S1|P-100|A|01|010101|1|3|2|0|1|op1"}},
    {"AnEmptyTypeStaysEmptyAfterARefusedLine", "8,9,13", "P-100,Z,1\nP-100,,2\n",
     {"[#0001]コード[P-100]、型式[Z]の部品がマスタに存在していない",
      "[#0002]コード[P-100]、型式[]の部品がマスタに存在していない"},
     {}},
    {"QuotedFieldsAndATrailingComma", "1,8,9,13,14", "\"O,1\",\"P-100\", A ,4,\nO2,P-100,A,5,\"\"\n", {},
     {"O,1|1|2026-02-03|$S1|P-100|A|01|010101|1|4|2|0|1|op1", "O2|1|2026-02-03|$S1|P-100|A|01|010101|1|5|2|0|1|op1"}},
    {"AnEmptyLineKeepsItsNumber", "8,9,13", "P-100,A,1\n\nP-100,X,1\n",
     {"[#0003]コード[P-100]、型式[X]の部品がマスタに存在していない"},
     {"~|1|2026-02-03|$S1|P-100|A|01|010101|1|1|2|0|1|op1"}},
    {"AWarehouseWithoutACell", "8,9,10,13", "P-100,A,01,1\nP-100,A,02,1\n",
     {"[#0002]コード[P-100]、型式[A]の倉庫か棚番が違います！"},
     {"~|1|2026-02-03|$S1|P-100|A|01|010101|1|1|2|0|1|op1"}},
    {"ACellWithoutAWarehouse", "8,9,11,13", "P-100,A,010101,1\n",
     {"[#0001]コード[P-100]、型式[A]の倉庫番号がありません"}, {}},
    {"AnotherCellIsRefused", "8,9,10,11,13", "P-100,A,01,010102,1\n",
     {"[#0001]コード[P-100]、型式[A]の倉庫か棚番が違います！"}, {}},
    {"AFreeLocationTakesTheStockRowsCell", "8,9,13", "Q-200,B,6\n", {},
     {"~|1|2026-02-03|$S2|Q-200|B|02|020202|1|6|2|0|1|op1"}},
    {"AFlatShelfIsWorkedAtThePC", "8,9,13", "R-300,C,6\n", {},
     {"~|1|2026-02-03|$S3|R-300|C|09|090909|1|6|2|0|0|op1"}},
    {"AWrongSlot", "8,9,12,13", "P-100,A,2,1\n", {"[#0001]混載番号[2]エラー"}, {}},
    {"TwoProblemsInOneMessage", "8,9,13,14", "P-100,A,x,R12345\n",
     {"[#0001]作業理由コード[R12345]の長さはオーバーしました！；@指示数[x]エラー"}, {}},
    {"AnEmptyColumnListRefusesEveryLine", "", "P-100,A,1\n",
     {"[#0001]倉庫番号[]エラー；棚番[]エラー；混載番号[]エラー；@指示数[]エラー"}, {}},
    {"ACellIsOneOfTheWarehousesWhateverItsWidth", "1,3,8,13", "IN009,1,S-400,7\n", {},
     {"IN009|1|2026-02-03|$S4|S-400||09|A02|1|7|2|0|0|op1"}},
    {"ACellTheWarehouseLacksIsRefused", "8,9,13", "T-500,E,7\n", {"[#0001]棚番[B99]エラー"}, {}},
    {"AGivenDateIsNormalised", "1,3,4,8,9,13", "O5,3,2026/1/9,P-100,A,2\nO6,1,not a date,P-100,A,2\n", {},
     {"O5|3|2026-01-09|$S1|P-100|A|01|010101|1|2|2|0|1|op1", "O6|1|2026-02-03|$S1|P-100|A|01|010101|1|2|2|0|1|op1"}},
};

// "~" the made order number, "@" the side's kind word, "$S1" the
// supplier, which goods-out lines do not keep.
std::string expand(std::string s, const std::string& order, const std::string& word, bool goodsOut)
{
    // Each loop searches from the start again after a replacement, so neither the order number nor
    // the word may contain the mark it replaces, or the loop would not end.
    for (std::size_t at; (at = s.find('~')) != std::string::npos;) s.replace(at, 1, order);
    for (std::size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, word);
    for (std::size_t at; (at = s.find('$')) != std::string::npos;) {
        const std::size_t end = s.find('|', at);
        // The text from the mark up to the next bar is replaced, the bar itself staying:
        // "$S1|P-100" becomes "S1|P-100" for goods-in and "|P-100" for goods-out, so the number of
        // fields is the same on both sides.
        s.replace(at, end - at, goodsOut ? "" : s.substr(at + 1, end - at - 1));
    }
    return s;
}

// The suite adds nothing to the fixture; it is the name under which the parameterised tests are
// instantiated for each database and side.
class ResultImportCases : public ResultImportTest {};

TEST_P(ResultImportCases, ImportsTheFile)
{
    for (const ImportCase& c : kImportCases) {
        SCOPED_TRACE(c.name);
        // All cases share one database within a test, so the side's table and the log are emptied
        // first. Left-over lines would show up in lines(), which reads the whole table.
        db_->exec("DELETE FROM " + table());
        log_.lines.clear();
        settings(c.columns);
        place(c.file);
        // The result says that a file was read, not that a line was applied: it is true as well
        // for the cases in which every line is refused.
        ASSERT_TRUE(importNow());
        Texts want, wantErrors;
        for (const std::string& l : c.lines) want.push_back(expand(l, prefix(), side().word, goodsOut()));
        for (const std::string& e : c.errors) wantErrors.push_back(expand(e, prefix(), side().word, goodsOut()));
        EXPECT_EQ(lines(), want);
        EXPECT_EQ(errors(), wantErrors);
        EXPECT_FALSE(fs::exists(file()));
        // The file goes to the backup even when all of its lines were refused. The 3 is the day of
        // the 2026-02-03 seen in the expected lines.
        EXPECT_TRUE(fs::exists(ResultBackupPath(file(), 3)));
    }
}

TEST_P(ResultImportCases, TheSupplierComesFromTheMasterOnGoodsIn)
{
    settings("8,9,5,13");
    place("P-100,A,XX,1\n");
    ASSERT_TRUE(importNow());
    // Column 5 carries XX for both sides. Goods-in replaces it with the master's S1, goods-out
    // keeps what the file says.
    EXPECT_EQ(one("SELECT " + partner() + " FROM " + table()), goodsOut() ? "XX" : "S1");
}

TEST_P(ResultImportCases, AFinishedLineIsRefusedAndAnOpenOneCompleted)
{
    // Two lines of order O1 are already there, index 1 with status 3 and index 2 with status 1,
    // both with quantity 9 and operator x, so that any change by the import is visible.
    for (const auto& [index, status] : {std::pair{1, "3"}, std::pair{2, "1"}})
        db_->exec("INSERT INTO " + table() + " (orderno, indexno, lotno, typeflag, item_code, item_type, stock_no, "
                  "cell_no, mix_no, denotenum, realnum, status, operateid) VALUES ('O1', " +
                  std::to_string(index) + ", '', '0', 'P-100', 'A', '01', '010101', '1', 9, 9, '" + status +
                  "', 'x')");
    settings("1,3,8,9,13");
    place("O1,1,P-100,A,4\nO1,2,P-100,A,5\n");
    ASSERT_TRUE(importNow());
    EXPECT_EQ(errors(), Texts{std::string("[#0001]") + side().refused});
    // The refused line keeps its 9, its status and its operator x. The open one takes quantity 5,
    // status 2 and op1, and goods-in also fills the supplier, while its empty date and its
    // procflag stay as they were. No mark other than "$" occurs here, hence the two empty
    // arguments.
    EXPECT_EQ(lines(), (Texts{"O1|1|||P-100|A|01|010101|1|9|3|0|0|x",
                              expand("O1|2||$S1|P-100|A|01|010101|1|5|2|0|0|op1", "", "", goodsOut())}));
}

// The masters are read once a run: a part moved between two runs is
// looked up afresh by the second.
TEST_P(ResultImportCases, TheNextRunReadsTheMastersAgain)
{
    settings("1,8,9,13");
    // The same object must serve both runs; a new one would have nothing remembered and could not
    // show that the masters are read afresh.
    ResultImport import;
    place("O1,P-100,A,1\nO1,P-100,A,2\n");
    ASSERT_TRUE(goodsOut() ? import.ImportOutResults() : import.ImportInResults());
    // The new cell has to be one of those in t_total for warehouse 01, or the second run would
    // refuse the line instead of using it.
    db_->exec("UPDATE t_item SET cellno = '010109' WHERE code = 'P-100'");
    place("O2,P-100,A,3\n");
    ASSERT_TRUE(goodsOut() ? import.ImportOutResults() : import.ImportInResults());
    EXPECT_EQ(firstColumn("SELECT cell_no FROM " + table() + " ORDER BY orderno, indexno"),
              (Texts{"010101", "010101", "010109"}));
}

TEST_P(ResultImportCases, TheTenThousandthLineHasFiveDigits)
{
    settings("8,9,13");
    std::string text;
    // These 9999 empty lines cause no error but are counted, which makes the last line number
    // 10000. Four digits are a minimum width and not a limit.
    for (int i = 1; i < 10000; ++i) text += "\n";
    place(text + "P-100,X,1\n");
    ASSERT_TRUE(importNow());
    EXPECT_EQ(errors(), Texts{"[#10000]コード[P-100]、型式[X]の部品がマスタに存在していない"});
}

// A lone CR or a lone LF ends a line as CR LF does, and every line keeps
// its number, the empty one between CR LF and CR included.
TEST_P(ResultImportCases, ALoneCrOrLfEndsALine)
{
    settings("8,9,13");
    // The file is written directly because place() would turn each line feed into CR LF. The lines
    // are 1 ended by CR, 2 by LF, 3 by CR LF, 4 empty and ended by CR, and 5, which is read
    // although nothing ends it.
    platform::testing::writeFile(file(), "P-100,A,1\rP-100,A,2\nP-100,X,3\r\n\rP-100,Y,4");
    ASSERT_TRUE(importNow());
    EXPECT_EQ(errors(), (Texts{"[#0003]コード[P-100]、型式[X]の部品がマスタに存在していない",
                               "[#0005]コード[P-100]、型式[Y]の部品がマスタに存在していない"}));
    EXPECT_EQ(firstColumn("SELECT CAST(CAST(realnum AS integer) AS varchar(12)) FROM " + table() +
                          " ORDER BY indexno"),
              (Texts{"1", "2"}));
}

TEST_P(ResultImportCases, NoFileReadsNothing)
{
    settings("8,9,13");
    EXPECT_FALSE(importNow());
    EXPECT_TRUE(errors().empty());
    EXPECT_FALSE(fs::exists(root_.tmp() / "ErrFactOut.Log"));
}

TEST_P(ResultImportCases, TheDaysBackupReplacesLastMonths)
{
    settings("8,9,13");
    const std::string backup = ResultBackupPath(file(), 3);
    platform::testing::writeFile(backup, "last month");
    place("P-100,A,1\n");
    ASSERT_TRUE(importNow());
    EXPECT_EQ(platform::testing::readFile(backup), platform::testing::iconvProgram("UTF-8", "CP932", "P-100,A,1\r\n"));
    // Only a goods-out import leaves this log behind, here even though no line was refused.
    EXPECT_EQ(fs::exists(root_.tmp() / "ErrFactOut.Log"), goodsOut());
}

TEST_P(ResultImportCases, ABackupThatCannotGoKeepsTheFileUnderAWorkName)
{
    settings("8,9,13");
    // A folder in the backup's place cannot be deleted as a file.
    const std::string backup = ResultBackupPath(file(), 3);
    // The inner folder keeps the outer one from being empty, since an empty directory could be
    // removed by the standard library's remove() like a file.
    fs::create_directories(fs::path(backup) / "inside");
    place("P-100,A,1\n");
    ASSERT_TRUE(importNow());
    EXPECT_FALSE(fs::exists(file()));
    // The work name is the backup path with the full date and a suffix, so the import no longer
    // finds the file under its own name and its line is not applied twice.
    EXPECT_TRUE(fs::exists(backup + ".20260203.imported"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("バックアップ"), std::string::npos);
    // It is not read again.
    EXPECT_FALSE(importNow());
    EXPECT_EQ(lines().size(), 1u);
}

// The minute timer: TIMER minutes between runs, counted from the last one;
// a value saved while the program runs counts from the next tick.
TEST_P(ResultImportCases, TheTimerRunsAtItsMinutes)
{
    // The timer text is handed straight to tick(), so the TIMER in the settings file plays no part
    // in the expected runs.
    settings("8,9,13");
    const struct {
        std::vector<const char*> timers;  // per tick
        std::vector<bool> runs;
    } cases[] = {
        {{"1", "1", "1"}, {true, true, true}},
        {{"2.5", "2.5", "2.5", "2.5", "2.5", "2.5"}, {false, false, true, false, false, true}},
        {{"5", "5", "5", "0", "0"}, {false, false, false, true, true}},
        {{"3", "3", "1", "1"}, {false, false, true, true}},
    };
    for (const auto& c : cases) {
        ResultImport import;
        place("P-100,A,1\n");
        std::vector<bool> runs;
        // tick() tells whether a run was due, not whether a file was found: the first case expects
        // three runs though the file is placed once. With 2.5 the first run comes at the third
        // tick, as 2 is too few and 3 enough, and the count then starts again, giving the sixth.
        for (const char* t : c.timers) runs.push_back(import.tick(t));
        EXPECT_EQ(runs, c.runs) << c.timers.front();
        // The file waiting since before the first tick went at the first run.
        EXPECT_EQ(fs::exists(file()), std::find(c.runs.begin(), c.runs.end(), true) == c.runs.end());
    }
}

TEST_P(ResultImportCases, AFileStillGrowingWaits)
{
    settings("8,9,13");
    ResultImport import;
    place("P-100,A,1\n");
    import.tick("9");
    // The first tick, with 9 minutes to wait, only sees the file. It then grows by a line, so the
    // second tick is due but leaves it, and the third finds it unchanged and imports both lines.
    place("P-100,A,1\nP-100,A,2\n");
    import.tick("1");
    EXPECT_TRUE(fs::exists(file()));
    import.tick("1");
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(lines().size(), 2u);
}

TEST_P(ResultImportCases, ATimerThatIsNoNumberSaysSoOnce)
{
    settings("8,9,13");
    ResultImport import;
    place("P-100,A,1\n");
    for (int i = 0; i < 3; ++i) import.tick("abc");
    // A timer that cannot be read starts no run, so the file stays, and three such ticks leave one
    // error between them.
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(errors().size(), 1u);
}

std::string sideName(const ::testing::TestParamInfo<std::tuple<Dialect, bool>>& info)
{
    // GoogleTest accepts only letters, digits and underscores in these names and needs them
    // unique, hence both parameters in the name, as in SQLite_In.
    return std::string(std::get<0>(info.param) == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite") +
           (std::get<1>(info.param) ? "_Out" : "_In");
}

// Combine crosses the two databases with the two sides, so every test of the suite runs four
// times.
INSTANTIATE_TEST_SUITE_P(Sides, ResultImportCases,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::Bool()),
                         sideName);

}  // namespace
}  // namespace unattended
