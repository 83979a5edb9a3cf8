// The goods-out result inquiry driven as office staff drive it, on both
// databases: the columns and captions, a search, lines opened into their
// lots and closed, all lines at once, memo corrections typed into the
// grid with their marks, the unsaved question, the save read back by
// query, and the list printed through the recording stand-in engine and
// through the real engine to the test printer plug-in.
#include "instock_fixture.h"
#include "results_fixture.h"
#include "../../goodslines/screens/tests/result_list_print.h"

#include "platform/test_cases.h"
#include "warehouse/kit/messages.h"
#include "platform/ui/message.h"
#include "warehouse/goodsout/frm_osearch.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

namespace goodsout {
namespace {

using namespace stock::testing;
using platform::ui::Button;
using Texts = std::vector<std::string>;

constexpr const char* kSections =
    "ORDERNO=伝票番号\r\nTXT_DEST=出荷先\r\n1OUTPUTMEMO=備考一\r\n2OUTPUTMEMO=備考二\r\n3OUTPUTMEMO=備考三\r\n"
    "4OUTPUTMEMO=備考四\r\n[Format]\r\nOutputResultReport=result.fmt\r\n";

class OSearchTest : public ScreenTest<Frm_OSearch> {
protected:
    void SetUp() override
    {
        ScreenTest<Frm_OSearch>::SetUp();
        if (!db_) return;
        setSettings("DEBUG=1", kSections);
        db_->exec("DELETE FROM t_stock");
        db_->exec(
            "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('01', '部品倉庫', '2', '0', "
            "'0', '0')");
        db_->exec("INSERT INTO t_dest (code, name) VALUES ('D1', '出荷先一')");
        goodsout::testing::fillResults([this](const std::string& sql) { db_->exec(sql); });
        // An urgent line beside the tracked planned line, of the same
        // number and memos.
        db_->exec(
            "INSERT INTO t_output (orderno, indexno, typeflag, status, item_code, item_type, stock_no, dest_code, "
            "reason_code, realdate, memo1, memo2, memo3, memo4, operateid) VALUES ('O1', 1, '2', '3', 'P1', 'A', "
            "'01', 'D1', '201', '2026-02-03 08:30:00', 'm1', 'm2', 'm3', 'm4', 'insp')");
    }
    Frm_OSearch& screen() const { return *screen_; }
    // A search of one order over the fixture's days.
    void searchOrder(const std::string& order)
    {
        control<QLineEdit>("OrderNo_txt")->setText(kit::qs(order));
        for (const char* name : {"DTP_ZsDate", "DTP_zsDate2"}) {
            auto* picker = control<kit::DatePicker>(name);
            picker->setDate(QDate(2026, 2, name[4] == 'Z' ? 1 : 28));
        }
        screen().SearchBTN_Click();
    }
    // Each row as order-line-kind and its mark ("O1-1-0+"), lot rows as
    // their lot.
    Texts rowsShown() const
    {
        Texts rows;
        for (int r = 1; r < grid().rows(); ++r)
            rows.push_back(grid().textMatrix(r, kOsCode).empty()
                               ? "lot " + grid().textMatrix(r, kOsLot)
                               : grid().textMatrix(r, kOsOrder) + "-" + grid().textMatrix(r, kOsLine) + "-" +
                                     grid().textMatrix(r, kOsTypeFlag) + grid().textMatrix(r, kOsExpand));
        return rows;
    }
    void clickCell(int row, int col)
    {
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(row, col).center());
    }
    QLineEdit& editor() const { return *control<QLineEdit>("edt_List"); }
    // The memo cell opened with Space, the text typed and the key pressed.
    void typeMemo(int row, int col, const QString& text, Qt::Key key)
    {
        grid().setCurrentIndex(grid().gridModel().index(row - 1, col));
        grid().setFocus();
        QTest::keyClick(&grid(), Qt::Key_Space);
        ASSERT_TRUE(editor().isVisible()) << "no editor on " << row << "," << col;
        editor().selectAll();
        // Text beyond ASCII comes as an input method gives it.
        bool ascii = true;
        for (const QChar ch : text) ascii = ascii && ch.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(&editor(), text);
        } else {
            editor().insert(text);
            emit editor().textEdited(editor().text());
        }
        QTest::keyClick(&editor(), key);
    }
};

TEST_P(OSearchTest, ShowsItsColumnsWithTheConfiguredCaptions)
{
    open();
    ASSERT_EQ(grid().cols(), kOsCols);
    EXPECT_EQ(grid().frozenCols(), 2);
    const std::map<int, std::string> captions = {
        {kOsNo, "No."},           {kOsExpand, "展開"},  {kOsOrder, "伝票番号"},   {kOsCode, "コード"},
        {kOsDestName, "出荷先"},  {kOsKind, "対象"},    {kOsMemo1, "備考一"},     {kOsMemo4, "備考四"},
        {kOsLine, "明細番号"},    {kOsOperator, "作業者"}, {kOsTypeFlag, "typeflag"}};
    for (const auto& [col, caption] : captions)
        EXPECT_EQ(QString::fromStdString(grid().textMatrix(0, col)).trimmed().toStdString(), caption)
            << col << " " << grid().textMatrix(0, col - 1) << "|" << grid().textMatrix(0, col + 1);
    std::vector<int> hidden;
    for (int c = 0; c < grid().cols(); ++c)
        if (grid().colHidden(c)) hidden.push_back(c);
    EXPECT_EQ(hidden, (std::vector<int>{kOsType, kOsDestCode, kOsReasonCode, kOsDenote, kOsPeriod, kOsMix, kOsStatus,
                                        kOsTrack, kOsTypeFlag}));
}

// A search lists every line it finds, past a thousand too: the list has
// no pages.
TEST_P(OSearchTest, ListsEveryLineWithoutPages)
{
    db_->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1005) INSERT INTO t_output "
              "(orderno, indexno, typeflag, status, item_code, item_type, stock_no, dest_code, reason_code, realdate) "
              "SELECT 'M', i, '0', '3', 'P2', 'B', '01', 'D1', '201', '2026-02-10 10:00:00' FROM n");
    open();
    searchOrder("M");
    EXPECT_EQ(grid().rows(), 1006);
    EXPECT_EQ(grid().textMatrix(1005, kOsLine), "1005");
}

// The search lists the lines closed; a line opens into its confirmed
// lots, read again when it opens again, and closes up to the next line of
// the same number and another kind.
TEST_P(OSearchTest, OpensALineIntoItsLotsAndClosesItExactly)
{
    open();
    searchOrder("O1");
    EXPECT_EQ(rowsShown(), (Texts{"O1-1-0+", "O1-1-2+", "O1-2-0+", "O1-2-0+", "O1-2-2+", "O1-2-2+"}));
    clickCell(1, kOsCode);
    EXPECT_EQ(rowsShown()[0], "O1-1-0+") << "a click outside the mark opens nothing";
    clickCell(1, kOsExpand);
    EXPECT_EQ(rowsShown(), (Texts{"O1-1-0-", "lot L1", "lot L2", "O1-1-2+", "O1-2-0+", "O1-2-0+", "O1-2-2+",
                                  "O1-2-2+"}));
    EXPECT_EQ(grid().textMatrix(3, kOsReal), "2.500");
    EXPECT_EQ(grid().textMatrix(3, kOsStock), "01");
    clickCell(1, kOsExpand);
    EXPECT_EQ(rowsShown(), (Texts{"O1-1-0+", "O1-1-2+", "O1-2-0+", "O1-2-0+", "O1-2-2+", "O1-2-2+"}));
    clickCell(1, kOsExpand);
    clickCell(1, kOsExpand);
    clickCell(1, kOsExpand);
    EXPECT_EQ(rowsShown()[1], "lot L1");
    EXPECT_EQ(rowsShown()[3], "O1-1-2+") << "opened twice shows its lots once";
    // F7 from a lot row closes its line.
    grid().setCurrentIndex(grid().gridModel().index(2 - 1, kOsCode));
    screen().Cmd_Expand_Click();
    EXPECT_EQ(rowsShown()[0], "O1-1-0+");
}

// F9 with one line open closes it; again it opens every line, each with
// its own lots.
TEST_P(OSearchTest, AllLinesCloseFromAMixAndThenOpen)
{
    open();
    searchOrder("O1");
    clickCell(1, kOsExpand);
    screen().cmd_AllExpand_Click();
    EXPECT_EQ(rowsShown(), (Texts{"O1-1-0+", "O1-1-2+", "O1-2-0+", "O1-2-0+", "O1-2-2+", "O1-2-2+"}));
    screen().cmd_AllExpand_Click();
    EXPECT_EQ(rowsShown(), (Texts{"O1-1-0-", "lot L1", "lot L2", "O1-1-2-", "lot LU", "O1-2-0-", "O1-2-0-",
                                  "O1-2-2-", "O1-2-2-"}));
}

// Memo edits: the length limit, Esc, the same text again, a refused TAB,
// Enter after memo 4 of the last line, a line not editable.
TEST_P(OSearchTest, MemoEditsMarkTheirLineAndTheSaveButton)
{
    open();
    searchOrder("O%2");
    ASSERT_EQ(grid().rows(), 4) << "two rows of line 1, one of line 2";
    typeMemo(1, kOsMemo1, QString(33, 'x'), Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(1, kOsMemo1), "");
    EXPECT_FALSE(enabled("cmd_save")) << "Esc keeps the cell and the save off";
    typeMemo(1, kOsMemo1, QString(33, 'x'), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(1, kOsMemo1), std::string(32, 'x'));
    EXPECT_TRUE(enabled("cmd_save"));
    EXPECT_TRUE(editor().isVisible()) << "Enter goes on to the next memo";
    EXPECT_EQ(screen().EditCol, kOsMemo2);
    QTest::keyClick(&editor(), Qt::Key_Escape);
    typeMemo(3, kOsMemo1, "s", Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(3, kOsMemo1), "s") << "the same text leaves the cell as it was";
    EXPECT_EQ(grid().cellForeColor(3, kOsCode), grid().cellForeColor(1, kOsCode)) << "and marks the line";
    QTest::keyClick(&editor(), Qt::Key_Escape);
    typeMemo(3, kOsMemo4, "end", Qt::Key_Return);
    EXPECT_EQ(screen().EditRow, 1) << "after memo 4 of the last line, memo 1 of the first";
    EXPECT_EQ(screen().EditCol, kOsMemo1);
    QTest::keyClick(&editor(), Qt::Key_Escape);
    // A TAB pasted into a memo is refused, naming its field.
    boxes_.then(Button::Ok);
    grid().setCurrentIndex(grid().gridModel().index(2, kOsMemo2));
    QTest::keyClick(&grid(), Qt::Key_Space);
    editor().setText("a\tb");
    emit editor().textEdited(editor().text());
    QTest::keyClick(&editor(), Qt::Key_Return);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("memo2"), std::string::npos) << boxTexts().back();
    EXPECT_EQ(grid().textMatrix(3, kOsMemo2), "");
}

TEST_P(OSearchTest, AClosedLineAndALotRowOpenNoEditor)
{
    open();
    searchOrder("O1");
    // Line 2 of kind 0 is at status 4.
    grid().setCurrentIndex(grid().gridModel().index(2, kOsMemo1));
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_FALSE(editor().isVisible());
    clickCell(1, kOsExpand);
    grid().setCurrentIndex(grid().gridModel().index(1, kOsMemo1));
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_FALSE(editor().isVisible()) << "a lot row";
    grid().setCurrentIndex(grid().gridModel().index(0, kOsName));
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_FALSE(editor().isVisible()) << "another column";
}

// The save writes the corrected lines, read back by query, and turns
// them black; a line changed meanwhile keeps what was written there.
TEST_P(OSearchTest, TheSaveWritesTheCorrectedLines)
{
    open();
    searchOrder("O%2");
    typeMemo(3, kOsMemo1, "新しい", Qt::Key_Return);
    QTest::keyClick(&editor(), Qt::Key_Escape);
    ASSERT_TRUE(enabled("cmd_save"));
    EXPECT_TRUE(screen().cmd_save_Click());
    EXPECT_FALSE(enabled("cmd_save"));
    EXPECT_EQ(oracle("SELECT memo1 FROM t_output WHERE orderno = 'O%2' AND indexno = 2"),
              (std::vector<std::vector<std::string>>{{"新しい"}}));
    EXPECT_EQ(oracle("SELECT DISTINCT memo1 FROM t_output WHERE orderno = 'O%2' AND indexno = 1"),
              (std::vector<std::vector<std::string>>{{""}}))
        << "an unchanged line is not written";
    EXPECT_EQ(grid().cellForeColor(3, kOsCode), grid().cellForeColor(1, kOsCode));
    typeMemo(3, kOsMemo1, "後から", Qt::Key_Return);
    QTest::keyClick(&editor(), Qt::Key_Escape);
    db_->exec("UPDATE t_output SET memo1 = '端末' WHERE orderno = 'O%2' AND indexno = 2");
    boxes_.then(Button::Ok);
    EXPECT_FALSE(screen().cmd_save_Click());
    EXPECT_EQ(one("SELECT memo1 FROM t_output WHERE orderno = 'O%2' AND indexno = 2"), "端末");
    EXPECT_NE(boxTexts().back().find("O%2-2"), std::string::npos) << boxTexts().back();
    EXPECT_EQ(grid().textMatrix(3, kOsMemo1), "端末") << "searched again";
}

// The unsaved question before a search: Yes saves first, No drops them.
TEST_P(OSearchTest, ASearchAsksAboutUnsavedCorrections)
{
    open();
    for (const Button answer : {Button::No, Button::Yes}) {
        searchOrder("O%2");
        typeMemo(3, kOsMemo3, answer == Button::Yes ? "yes" : "no", Qt::Key_Return);
        QTest::keyClick(&editor(), Qt::Key_Escape);
        boxes_.then(answer);
        screen().SearchBTN_Click();
        EXPECT_EQ(boxTexts().back(), kit::kUnsavedQuestion);
        EXPECT_EQ(one("SELECT memo3 FROM t_output WHERE orderno = 'O%2' AND indexno = 2"),
                  answer == Button::Yes ? "yes" : "");
        EXPECT_FALSE(enabled("cmd_save"));
    }
}

class OSearchPrint : public OSearchTest {
protected:
    void SetUp() override
    {
        OSearchTest::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "result.fmt") << "format";
    }
    void TearDown() override
    {
        frame::printEngine().close();
        OSearchTest::TearDown();
    }
};

// One record per confirmed lot of a tracked line, read afresh, only the
// first with method 1; an untracked line one record with empty lot
// fields; a three-character memo quoted with its blank. The records are
// compared as the engine got them, turned to UTF-8 by iconv.
TEST_P(OSearchPrint, PrintsARecordPerLotOfATrackedLine)
{
    open();
    db_->exec("UPDATE t_output SET memo2 = '三文字' WHERE orderno = 'O1'");
    searchOrder("O1");
    boxes_.then(Button::Yes);
    screen().SCmd_Print_Click();
    const Texts c = goodslines::testing::engineCallsByIconv(root_);
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[1], "YvSetFmtDbs \"" + (root_.rft() / "result.fmt").string() + "\", 0");
    EXPECT_EQ(c.back().rfind("YvPrintLabel", 0), 0u) << c.back();
    const std::string line1 = "\"O1\",\"P1\",\"A\",\"部品一 \",\"出荷先一\",";
    const std::string untracked = "YvSetPrintData \"\"O1\",\"P2\",\"B\",\"部品二 \",\"出荷先一\",\"\",\"\",\"出荷\",\"\",\"\","
                                  "\"a\",\"三文字 \",\"\",\"\",\"\",\"\"\", 0";
    const Texts expected = {
        "YvSetPrintHeadData \"\"備考一\",\"備考二\",\"備考三\",\"備考四\"\"",
        "YvSetPrintData \"" + line1 +
            "\"01\",\"\",\"出荷\",\"5.500\",\"2026-02-03 08:00\",\"m1\",\"三文字 \",\"m3\",\"m4\",\"L1\",\"3.000\"\", 1",
        "YvSetPrintData \"" + line1 +
            "\"01\",\"\",\"出荷\",\"5.500\",\"2026-02-03 08:00\",\"m1\",\"三文字 \",\"m3\",\"m4\",\"L2\",\"2.500\"\", 0",
        "YvSetPrintData \"" + line1 +
            "\"01\",\"\",\"出荷\",\"9.000\",\"2026-02-03 08:30\",\"m1\",\"三文字 \",\"m3\",\"m4\",\"LU\",\"9.000\"\", 0",
        untracked,
        // The urgent line of the same number, listed once per memo set of
        // the number's lines, prints the first of its rows.
        untracked,
    };
    EXPECT_EQ(Texts(c.begin() + 2, c.end() - 1), expected);
}

TEST_P(OSearchPrint, AnEmptyGridPrintsNothing)
{
    open();
    boxes_.then(Button::Ok);
    screen().SCmd_Print_Click();
    EXPECT_EQ(boxTexts().back(), "印刷対象のデータがありません！");
    EXPECT_EQ(engineCalls().size(), 1u) << "only the engine's opening";
}

// The list through the real print engine to the test printer plug-in:
// one label per record, each reading back its line's item code and its
// lot number as the engine took them from the record.
class OSearchRealPrint : public OSearchTest {
protected:
    void SetUp() override
    {
        OSearchTest::SetUp();
        if (!db_) return;
        engine_.open(root_.exe(), root_.path() / "labels");
        std::filesystem::create_directories(root_.rft());
        platform::testing::writeFile(root_.rft() / "result.fmt", goodslines::testing::listLabelFormat());
    }
    void TearDown() override
    {
        engine_.close();
        OSearchTest::TearDown();
    }

    frame::testing::RealEngine engine_;
};

TEST_P(OSearchRealPrint, EachLotOfTheListReadsBackFromItsLabel)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    open();
    // The tracked line and its urgent twin: three confirmed lots.
    db_->exec("DELETE FROM t_output WHERE orderno = 'O1' AND indexno = 2");
    searchOrder("O1");
    boxes_.then(Button::Yes);
    screen().SCmd_Print_Click();
    EXPECT_EQ(boxTexts(), Texts{kit::kPrintList});
    goodslines::testing::expectListLabels(engine_.labels(), "P1", {"L1", "L2", "LU"});
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, OSearchTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);
INSTANTIATE_TEST_SUITE_P(BothDatabases, OSearchPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);
INSTANTIATE_TEST_SUITE_P(BothDatabases, OSearchRealPrint,
                         ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), frame::testing::dialectName);

}  // namespace
}  // namespace goodsout
