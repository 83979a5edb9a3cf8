// The goods-in result labels on both databases: the print query's variants
// and line restrictions, the one record per finished lot that the print
// engine receives (read back by a strict CSV reader, in CP932 checked with
// iconv), and the print's failures.
#include "../../goodslines/tests/label_recorder.h"
#include "goodsin_fixture.h"

#include "platform/test_cases.h"
#include "platform/text.h"

#include <fstream>
#include <functional>

namespace goodsin {
namespace {

using namespace goodsin::testing;

using goodslines::testing::RecordingPrinter;
using goodslines::testing::strictCsv;

// Picks column n, counted from 0, out of a tab-separated line: for "a\tb\tc" and n = 1 the loop
// leaves from at 2 and "b" comes back. The line must hold at least n tabs. The last column has no
// tab behind it, so the length runs past the end and substr cuts it there.
std::string columnsIn(const std::string& line, std::size_t n)
{
    std::size_t from = 0;
    for (std::size_t i = 0; i < n; ++i) from = line.find('\t', from) + 1;
    return line.substr(from, line.find('\t', from) - from);
}

// The common ground of the tests: two captions in the settings, a part and a reason in the master,
// and a format file. The print goes to a recorder, so the tests see both the records and the order
// of the calls.
class Labels : public GoodsInTest<Dialect> {
protected:
    void SetUp() override
    {
        GoodsInTest::SetUp();
        if (!db_) return;
        // These captions come back as fields 1 and 2 of the record; the two after them are not set
        // and print empty.
        platform::testing::writeFile(frame::program().paths.settingsFile,
                                     platform::text::cp932("[MEMOSET]\r\n1INPUTMEMO=備考１\r\n2INPUTMEMO=備考2\r\n"));
        frame::program().settings.load(frame::program().paths.settingsFile);
        // P1 stands here under two types, so a query that matched parts by code alone would give
        // every lot twice.
        db_->exec(
            "INSERT INTO t_item (code, type, name, content, memo1, deleteflag) VALUES "
            "('P1', 'A', '部品一', 12, '品メモ', '0'), ('P1', 'B', '部品一B', 6, '', '0')");
        db_->exec("INSERT INTO t_reason (code, name) VALUES ('101', '入荷')");
        format_ = (root_.rft() / "入庫実績.fmt").string();
        platform::testing::writeFile(format_, "fmt");
    }
    std::vector<std::string> printed(std::int16_t line, const std::string& listed = {})
    {
        in_->IIndex = line;
        in_->IIndexArray = listed;
        const std::int32_t rows = in_->GetPrintList(false, true, false);
        EXPECT_EQ(in_->PrintFact(frame::program().paths.queryResultFile, format_, printer_), false);
        // A negative row count would turn into a huge size in the cast, so it counts as none.
        EXPECT_EQ(printer_.records().size(), static_cast<std::size_t>(std::max(rows, 0)));
        std::vector<std::string> utf8;
        for (const std::string& r : printer_.records())
            utf8.push_back(platform::testing::iconvProgram("CP932", "UTF-8", r));
        return utf8;
    }
    std::string format_;
    RecordingPrinter printer_;
};

TEST_P(Labels, ATriggerPrintOfLineTwelveGivesOneRecordPerFinishedLot)
{
    finishedLine(11, {{"L0", 1, ""}});
    finishedLine(12, {{"L1", 3, "2024/3/5"}, {"L2", 4, ""}});
    const auto records = printed(12);
    ASSERT_EQ(records.size(), 2u);
    const auto f = strictCsv(records[0]);
    ASSERT_EQ(f.size(), 35u) << records[0];
    EXPECT_EQ(records[0],
              "\"IN1\",\"備考１\",\"備考2\",\"\",\"\",\"01\",\"010101\",\"P1\",\"A\",\"部品一 \",\"3\",\"備考1 \","
              "\"作業済 \",\"仕入先一\",\"S1\",\"101\",\"入荷\",\"20240305\",\"\",\"\",\"\",\"1\",\"12\",\"\",\"\","
              "\"20260202\",\"L1\",\"品メモ \",\"\",\"\",\"\",\"\",\"1\",\"10\",\"12\"");
    const auto g = strictCsv(records[1]);
    ASSERT_EQ(g.size(), 35u);
    EXPECT_EQ(g[10], "4");
    EXPECT_EQ(g[17], "");
    EXPECT_EQ(g[26], "L2");
    // the format is selected, then handed over once more, and each lot is a job of its own
    const std::string fmt = "fmt " + platform::text::cp932(format_) + " 0";
    EXPECT_EQ(printer_.calls[0], fmt);
    EXPECT_EQ(printer_.calls[1], fmt);
    EXPECT_EQ(printer_.calls.size(), 6u);
    EXPECT_EQ(printer_.calls[3], "print");
    EXPECT_EQ(printer_.calls[5], "print");
}

// The line's four further memos go in at fields 33 to 36, which moves the 10 from field 33 to 37.
// The two roundings differ: the quantity 3.7 is cut to 3, while memo7's 7.6 becomes 8.
TEST_P(Labels, EditionYqHasThirtyNineFieldsWholeQuantitiesAndTheLinesExpiry)
{
    frame::program().EditionKey = "YQ";
    finishedLine(1, {{"L1", 3.7, "20250101"}});
    db_->exec("UPDATE t_input SET memo5 = '5', memo6 = 'm6', memo7 = '7.6', memo8 = 'x'");
    const auto records = printed(1);
    ASSERT_EQ(records.size(), 1u);
    const auto f = strictCsv(records[0]);
    ASSERT_EQ(f.size(), 39u);
    EXPECT_EQ(f[10], "3");         // cut to a whole number by the query
    EXPECT_EQ(f[17], "20261231");  // the line's expiry, not the lot's
    EXPECT_EQ((std::vector<std::string>{f[33], f[34], f[35], f[36], f[37], f[38]}),
              (std::vector<std::string>{"5", "m6", "8", "x", "10", "5"}));
}

// Lines in status 3, 4 and 5 all print, 1 + 1 + 2 = 4 lots; the status only changes the text in
// field 12. The list "1,3" then leaves out L2.
TEST_P(Labels, OnlyStatusThreeIsWorkedAndTheRestrictionsPickTheLines)
{
    finishedLine(1, {{"L1", 1, ""}});
    finishedLine(2, {{"L2", 1, ""}}, "4");
    finishedLine(3, {{"L3", 1, ""}, {"L4", 2, ""}}, "5");
    EXPECT_EQ(printed(0).size(), 4u);
    printer_.calls.clear();
    const auto listed = printed(-1, "1,3");
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(strictCsv(listed[0])[12], "作業済 ");
    EXPECT_EQ(strictCsv(listed[1])[12], "未作業 ");
    EXPECT_EQ(strictCsv(listed[2])[26], "L4");
}

// A list with anything but line numbers in it gives no rows and one box, instead of reaching the
// query as a condition.
TEST_P(Labels, AListOfLinesThatIsNoListIsAFault)
{
    finishedLine(1, {{"L1", 1, ""}});
    in_->IIndex = -1;
    in_->IIndexArray = "1,1 OR 1=1";
    boxes_.then(std::nullopt);
    EXPECT_EQ(in_->GetPrintList(false, true, false), 0);
    EXPECT_EQ(boxTexts().size(), 1u);
}

TEST_P(Labels, SplitLinesAndTwoTypePartsPrintEachLotOnce)
{
    finishedLine(1, {{"L1", 1, ""}, {"L2", 2, ""}});
    fillLine(*in_, 1, "L2", 3);  // the line split by lot: a second row
    in_->AddNew(false);
    in_->SetStatus("3");
    const auto records = printed(1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(strictCsv(records[0])[9], "部品一 ");
}

TEST_P(Labels, TheWarehousesCallOrderSortsTheLots)
{
    finishedLine(1, {{"L1", 1, ""}});
    finishedLine(2, {{"L2", 1, ""}});
    db_->exec("UPDATE t_input SET cell_no = '010909' WHERE indexno = 1");
    in_->IIndex = 0;
    ASSERT_EQ(in_->GetPrintList(false, true, false), 2);
    EXPECT_EQ(columnsIn(resultLines()[0], 27), "L2");  // by warehouse, then cell
    db_->exec("UPDATE t_stock SET callout = '1'");     // one character: no call order
    ASSERT_EQ(in_->GetPrintList(false, true, false), 2);
}

// The lot L",2 is the hard one: were its quote not doubled, the field would end at the comma and
// every later field would move by one.
TEST_P(Labels, QuotesInsideAFieldKeepEveryLaterField)
{
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[MEMOSET]\r\n1INPUTMEMO=備考\"１\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    finishedLine(1, {{"L\"1", 1, ""}, {"L\",2", 1, ""}, {"ロ\"ト", 1, ""}});
    const auto records = printed(1);
    ASSERT_EQ(records.size(), 3u);
    std::vector<std::string> lots;
    for (const std::string& r : records) {
        const auto f = strictCsv(r);
        ASSERT_EQ(f.size(), 35u) << r;
        EXPECT_EQ(f[1], "備考\"１") << r;  // a caption, in plain quotes
        EXPECT_EQ(f[33], "10") << r;       // the fields after the lot stay in place
        lots.push_back(f[26]);
    }
    // an odd text that is not all single-byte keeps its blank
    EXPECT_EQ(lots, (std::vector<std::string>{"L\"1", "L\",2", "ロ\"ト "}));
    EXPECT_NE(records[0].find("\"L\"\"1\""), std::string::npos) << records[0];
}

// The first print overwrites the result file with a bare header. The second label still comes out
// only because PrintFact holds all rows by then.
TEST_P(Labels, TheRowsAreReadBeforeTheFirstLabel)
{
    finishedLine(1, {{"L1", 1, ""}, {"L2", 1, ""}});
    in_->IIndex = 1;
    ASSERT_EQ(in_->GetPrintList(false, true, false), 2);
    const std::string file = frame::program().paths.queryResultFile;
    printer_.onPrint = [&] { platform::testing::writeFile(file, "header\r\n"); };  // the trigger timer's next query
    EXPECT_FALSE(in_->PrintFact(file, format_, printer_));
    EXPECT_EQ(printer_.records().size(), 2u);
}

// PrintFact returns true when the format cannot be used. A missing file is found before the
// printer is called at all; a refusal by the engine ends the print after the first selection, so
// one call is recorded and not the usual two.
TEST_P(Labels, AMissingFormatWarnsAndPrintsNothing)
{
    finishedLine(1, {{"L1", 1, ""}});
    in_->IIndex = 1;
    in_->GetPrintList(false, true, false);
    boxes_.then(std::nullopt);
    EXPECT_TRUE(in_->PrintFact(frame::program().paths.queryResultFile, format_ + ".none", printer_));
    EXPECT_TRUE(printer_.calls.empty());
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "フォーマットファイルが存在しません！\r" + format_ + ".none");
    printer_.formatResult = -1;  // the engine refuses it
    EXPECT_TRUE(in_->PrintFact(frame::program().paths.queryResultFile, format_, printer_));
    EXPECT_EQ(printer_.calls.size(), 1u);
}

// The two calls are the two selections of the format; no record and no print follow.
TEST_P(Labels, AHeaderOnlyFileSelectsTheFormatAndPrintsNothing)
{
    in_->IIndex = 1;
    EXPECT_EQ(in_->GetPrintList(false, true, false), 0);
    EXPECT_FALSE(in_->PrintFact(frame::program().paths.queryResultFile, format_, printer_));
    EXPECT_EQ(printer_.calls.size(), 2u);
}

// Trouble with the rows is told by a box while the result stays false, unlike trouble with the
// format. The three-column row comes after a good one, whose label has already gone out. A result
// file that is gone is reported the same way.
TEST_P(Labels, ARowShortOfTheLayoutStopsThereAndKeepsWhatWasPrinted)
{
    finishedLine(1, {{"L1", 1, ""}});
    in_->IIndex = 1;
    in_->GetPrintList(false, true, false);
    const std::string file = frame::program().paths.queryResultFile;
    std::string bytes = platform::testing::readFile(file);
    bytes += "P1\tA\tshort\r\n";
    platform::testing::writeFile(file, bytes);
    boxes_.then(std::nullopt);
    EXPECT_FALSE(in_->PrintFact(file, format_, printer_));
    EXPECT_EQ(printer_.records().size(), 1u);
    EXPECT_EQ(boxTexts().size(), 1u);
    boxes_.then(std::nullopt);
    EXPECT_FALSE(in_->PrintFact(file + ".gone", format_, printer_));
    EXPECT_EQ(boxTexts().size(), 2u);
}

TEST_P(Labels, UrgentLotsAndTheLineLayouts)
{
    fillLine(*in_, 1, "U1", 2);
    in_->AddNew_A();
    in_->AddNew_B(true);
    in_->IIndex = 1;
    ASSERT_EQ(in_->GetPrintList(false, true, true), 1);
    EXPECT_EQ(columnsIn(resultLines()[0], 27), "U1");
    finishedLine(2, {{"L1", 1, ""}});
    finishedLine(3, {}, "0");
    ASSERT_EQ(in_->GetPrintList(true, false, false), 1);  // result lines
    // Kept as a copy because the count below needs both its iterators from one string, and each
    // call of resultLines() gives a new list.
    const std::string finished = resultLines()[0];
    ASSERT_EQ(std::count(finished.begin(), finished.end(), '\t'), 26);
    EXPECT_EQ(columnsIn(finished, 16), "2");
    ASSERT_EQ(in_->GetPrintList(false, false, false), 1);  // open lines, dated by the instruction
    EXPECT_EQ(columnsIn(resultLines()[0], 24), "20260201");
}

INSTANTIATE_TEST_SUITE_P(Dialects, Labels, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsin
