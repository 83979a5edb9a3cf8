// The goods-in result inquiry driven as office staff drive it, on both
// databases: the columns and captions, searches by the boxes against the
// lines the tables hold, lines opened into their received lots, memo
// corrections of 16 characters with their marks, the save read back, the
// unsaved question and the list printed through the recording stand-in
// engine and through the real engine to the test printer plug-in.
#include "instock_fixture.h"
#include "iresults_fixture.h"
#include "../../goodslines/screens/tests/result_list_print.h"

#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "warehouse/goodsin/frm_isearch.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>

namespace goodsin {
namespace {

using namespace stock::testing;
using namespace goodslines;
using platform::ui::Button;
using Texts = std::vector<std::string>;

// The third memo's caption is configured empty.
constexpr const char* kSections =
    "ORDERNO=伝票番号\r\nTXT_SUP=仕入元\r\n1INPUTMEMO=備考一\r\n2INPUTMEMO=備考二\r\n3INPUTMEMO=\r\n"
    "4INPUTMEMO=備考四\r\n[Format]\r\nInputResultReport=iresult.fmt\r\n";

class ISearchTest : public ScreenTest<Frm_ISearch> {
protected:
    void SetUp() override
    {
        ScreenTest<Frm_ISearch>::SetUp();
        if (!db_) return;
        setSettings("DEBUG=1", kSections);
        db_->exec("DELETE FROM t_stock");
        db_->exec(
            "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('01', '部品倉庫', '2', '0', "
            "'0', '0')");
        db_->exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先一')");
        goodsin::testing::fillInputResults([this](const std::string& sql) { db_->exec(sql); });
    }
    Frm_ISearch& screen() const { return *screen_; }
    void setDays(int first, int last)
    {
        control<kit::DatePicker>("DTP_ZsDate")->setDate(QDate(2026, 2, first));
        control<kit::DatePicker>("DTP_zsDate2")->setDate(QDate(2026, 2, last));
    }
    // A search of one order over February.
    void searchOrder(const std::string& order)
    {
        control<QLineEdit>("OrderNo_txt")->setText(kit::qs(order));
        setDays(1, 28);
        screen().SearchBTN_Click();
    }
    // Each row as order-line-kind and its mark ("I1-1-0+"), lot rows as
    // their lot.
    Texts rowsShown() const
    {
        Texts rows;
        for (int r = 1; r < grid().rows(); ++r)
            rows.push_back(grid().textMatrix(r, kRcCode).empty()
                               ? "lot " + grid().textMatrix(r, kRcLot)
                               : grid().cellData(r, kRcOrder) + "-" + grid().textMatrix(r, kRcLine) + "-" +
                                     grid().textMatrix(r, kRcTypeFlag) + grid().textMatrix(r, kRcExpand));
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
        QTest::keyClicks(&editor(), text);
        QTest::keyClick(&editor(), key);
    }
};

TEST_P(ISearchTest, ShowsItsColumnsAndWordsWithTheConfiguredCaptions)
{
    open();
    ASSERT_EQ(grid().cols(), kRcCols);
    EXPECT_EQ(grid().frozenCols(), 2);
    const std::map<int, std::string> captions = {
        {kRcOrder, "伝票番号"}, {kRcPartnerName, "仕入元"}, {kRcRealDate, "実績入庫日"},
        {kRcMemo1, "備考一"},   {kRcMemo4, "備考四"},       {kRcOperator, "作業者"}};
    for (const auto& [col, caption] : captions)
        EXPECT_EQ(QString::fromStdString(grid().textMatrix(0, col)).trimmed().toStdString(), caption) << col;
    std::vector<int> hidden;
    for (int c = 0; c < grid().cols(); ++c)
        if (grid().colHidden(c)) hidden.push_back(c);
    EXPECT_EQ(hidden, (std::vector<int>{4, 6, 11, 13, 17, 22, 23, 24, 25, 26}));
    EXPECT_EQ(control<QLabel>("SSPanel1")->text(), "入庫実績照会");
    EXPECT_EQ(control<QLabel>("Lbl_ZsDate")->text(), "入庫日：");
    EXPECT_EQ(control<QLabel>("Label7")->text(), "入庫倉庫：");
    EXPECT_FALSE(control<QLineEdit>("MatType_txt")->isVisible());
    EXPECT_EQ(grid().rows(), 1) << "nothing listed before a search";
}

struct BoxSearch {
    std::string name;
    std::string order;
    int supplier = 0, stock = 0, kind = 0;  // combo items; 0 the dash
    int first = 1, last = 28;
    std::string where;  // the same search as a condition on t_input
};
WMS_CASE_PRINTS_NAME(BoxSearch)

const BoxSearch kBoxSearches[] = {
    {.name = "EverythingEmpty", .order = "", .where = "1 = 1"},
    {.name = "APercentTyped", .order = "%", .where = "orderno LIKE 'I!%%' ESCAPE '!'"},
    {.name = "ASupplier", .order = "", .supplier = 2, .where = "supply_code = 'S2'"},
    {.name = "AWarehouse", .order = "", .stock = 2, .where = "stock_no = '02'"},
    {.name = "FinishedGoodsWarehouses", .order = "", .kind = 3, .where = "stock_no = '02'"},
    {.name = "OneDay", .order = "", .first = 3, .last = 3, .where = "realdate < '2026-02-04'"},
    {.name = "TheDayAfter", .order = "", .first = 4, .last = 4, .where = "realdate >= '2026-02-04'"},
};

class ISearchBoxes : public kit::testing::ScreenFixture<Frm_ISearch, StockTest<std::tuple<Dialect, BoxSearch>>> {};

// A search set through the boxes lists exactly the confirmed lines the
// tables hold for it, each line's row with the day of its result alone.
TEST_P(ISearchBoxes, ListsTheLinesOfTheSearch)
{
    const BoxSearch& c = std::get<1>(GetParam());
    setSettings("DEBUG=1", kSections);
    db_->exec("DELETE FROM t_stock");
    db_->exec("INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('01', '部品倉庫', '2', '0', "
              "'0', '0')");
    db_->exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先一')");
    goodsin::testing::fillInputResults([this](const std::string& sql) { db_->exec(sql); });
    Frm_ISearch& s = open();
    control<QLineEdit>("OrderNo_txt")->setText(kit::qs(c.order));
    for (const auto& [name, item] : {std::pair{"cmb_sup", c.supplier}, {"cmb_Stock", c.stock}, {"cmbPlanType", c.kind}}) {
        auto* combo = control<QComboBox>(name);
        ASSERT_GT(combo->count(), item) << name;
        combo->setCurrentIndex(item);
        emit combo->activated(item);
    }
    control<kit::DatePicker>("DTP_ZsDate")->setDate(QDate(2026, 2, c.first));
    control<kit::DatePicker>("DTP_zsDate2")->setDate(QDate(2026, 2, c.last));
    s.SearchBTN_Click();
    std::set<std::string> got;
    for (int r = 1; r < grid().rows(); ++r) {
        got.insert(grid().cellData(r, kRcOrder) + "-" + grid().textMatrix(r, kRcLine) + "-" +
                   grid().textMatrix(r, kRcTypeFlag));
        EXPECT_EQ(grid().textMatrix(r, kRcRealDate).size(), 10u) << grid().textMatrix(r, kRcRealDate);
    }
    std::set<std::string> want;
    for (const auto& r : oracle("SELECT orderno, indexno, typeflag FROM t_input WHERE status >= '3' AND realdate >= "
                                "'2026-02-0" + std::to_string(c.first) + "' AND " + c.where))
        want.insert(r[0] + "-" + r[1] + "-" + r[2]);
    EXPECT_EQ(got, want);
    EXPECT_FALSE(want.empty());
}

INSTANTIATE_TEST_SUITE_P(Boxes, ISearchBoxes, records::testing::onBothDatabases(kBoxSearches),
                         records::testing::DialectCaseName{});

// A line opens into its confirmed lots, shown once however often it
// opens; two rows of one line close together; F9 from a mix closes all,
// then opens all.
TEST_P(ISearchTest, OpensLinesIntoTheirLotsOnce)
{
    open();
    searchOrder("I1");
    EXPECT_EQ(rowsShown(), (Texts{"I1-1-0+", "I1-2-0+", "I1-2-0+", "I1-2-2+", "I1-2-2+"}));
    clickCell(1, kRcExpand);
    clickCell(1, kRcExpand);
    clickCell(1, kRcExpand);
    EXPECT_EQ(rowsShown(), (Texts{"I1-1-0-", "lot L1", "lot L2", "I1-2-0+", "I1-2-0+", "I1-2-2+", "I1-2-2+"}));
    EXPECT_EQ(grid().textMatrix(3, kRcRealDate), "2026-02-03 08:00");
    clickCell(6, kRcExpand);
    EXPECT_EQ(rowsShown(),
              (Texts{"I1-1-0-", "lot L1", "lot L2", "I1-2-0+", "I1-2-0+", "I1-2-2-", "lot LU", "I1-2-2+"}));
    // Closing the urgent line's first row takes its second row with it.
    screen().cmd_AllExpand_Click();
    EXPECT_EQ(rowsShown(), (Texts{"I1-1-0+", "I1-2-0+", "I1-2-0+", "I1-2-2+"}));
    screen().cmd_AllExpand_Click();
    EXPECT_EQ(rowsShown(), (Texts{"I1-1-0-", "lot L1", "lot L2", "I1-2-0-", "I1-2-0-", "I1-2-2-", "lot LU"}));
}

// Each memo takes 16 characters; a TAB is refused naming its field; Enter
// after memo 4 of the last line row goes to memo 1 of the first.
TEST_P(ISearchTest, MemosTakeSixteenCharactersEach)
{
    open();
    searchOrder("I%2");
    ASSERT_EQ(grid().rows(), 3);
    for (const int col : {kRcMemo1, kRcMemo2, kRcMemo3, kRcMemo4}) {
        typeMemo(1, col, QString(17, 'x'), Qt::Key_Escape);
        typeMemo(1, col, QString(17, 'y'), Qt::Key_Return);
        EXPECT_EQ(grid().textMatrix(1, col), std::string(16, 'y')) << col;
        QTest::keyClick(&editor(), Qt::Key_Escape);
    }
    EXPECT_TRUE(enabled("cmd_save"));
    typeMemo(2, kRcMemo4, "end", Qt::Key_Return);
    EXPECT_EQ(screen().EditRow, 1);
    EXPECT_EQ(screen().EditCol, kRcMemo1);
    QTest::keyClick(&editor(), Qt::Key_Escape);
    boxes_.then(Button::Ok);
    grid().setCurrentIndex(grid().gridModel().index(1, kRcMemo3));
    QTest::keyClick(&grid(), Qt::Key_Space);
    editor().setText("a\tb");
    emit editor().textEdited(editor().text());
    QTest::keyClick(&editor(), Qt::Key_Return);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("memo3"), std::string::npos) << boxTexts().back();
    EXPECT_EQ(grid().textMatrix(2, kRcMemo3), "");
}

// The save writes the corrected goods-in line, read back by query; the
// question before a search saves on Yes and drops on No.
TEST_P(ISearchTest, TheSaveWritesTheCorrectedLinesOnly)
{
    open();
    for (const Button answer : {Button::No, Button::Yes}) {
        searchOrder("I%2");
        typeMemo(2, kRcMemo2, answer == Button::Yes ? "yes" : "no", Qt::Key_Return);
        QTest::keyClick(&editor(), Qt::Key_Escape);
        boxes_.then(answer);
        screen().SearchBTN_Click();
        EXPECT_EQ(boxTexts().back(), kit::kUnsavedQuestion);
        EXPECT_EQ(one("SELECT memo2 FROM t_input WHERE orderno = 'I%2' AND indexno = 2"),
                  answer == Button::Yes ? "yes" : "");
    }
    typeMemo(1, kRcMemo1, "fresh", Qt::Key_Return);
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_TRUE(screen().cmd_save_Click());
    EXPECT_FALSE(enabled("cmd_save"));
    EXPECT_EQ(oracle("SELECT indexno, memo1, memo2 FROM t_input WHERE orderno = 'I%2' ORDER BY indexno"),
              (std::vector<std::vector<std::string>>{{"1", "fresh", ""}, {"2", "h", "yes"}}));
}

class ISearchPrint : public ISearchTest {
protected:
    void SetUp() override
    {
        ISearchTest::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "iresult.fmt") << "format";
    }
    void TearDown() override
    {
        frame::printEngine().close();
        ISearchTest::TearDown();
    }
};

// The head record of the four captions, the empty one as two quotes; a
// tracked line one record per confirmed lot with the line's total and
// day; an untracked line one record with its lot fields empty; a line of
// two rows printed once.
TEST_P(ISearchPrint, PrintsTheRecordsOfTheList)
{
    open();
    searchOrder("I1");
    clickCell(1, kRcExpand);
    boxes_.then(Button::Yes);
    screen().SCmd_Print_Click();
    // As the engine got them, turned to UTF-8 by iconv.
    const Texts c = goodslines::testing::engineCallsByIconv(root_);
    ASSERT_EQ(c.size(), 8u) << ::testing::PrintToString(c);
    EXPECT_EQ(c[1], "YvSetFmtDbs \"" + (root_.rft() / "iresult.fmt").string() + "\", 0");
    EXPECT_EQ(c[2], "YvSetPrintHeadData \"\"備考一\",\"備考二\",\"\",\"備考四\"\"");
    const std::string tracked = "\"I1\",\"P1\",\"A\",\"部品一 \",\"仕入先一\",\"01\",\"\",\"入荷\",\"5.500\","
                                "\"2026-02-03\",\"m1\",\"m2\",\"m3\",\"m4\",";
    EXPECT_EQ(c[3], "YvSetPrintData \"" + tracked + "\"L1\",\"3.000\"\", 1");
    EXPECT_EQ(c[4], "YvSetPrintData \"" + tracked + "\"L2\",\"2.500\"\", 0");
    EXPECT_EQ(c[5], "YvSetPrintData \"\"I1\",\"P2\",\"B\",\"部品二 \",\"仕入先一\",\"\",\"\",\"入荷\",\"\","
                    "\"2026-02-03\",\"a\",\"\",\"\",\"\",\"\",\"\"\", 0");
    // The urgent line of the same number, untracked too, once for its two
    // rows, with its own total.
    EXPECT_EQ(c[6], "YvSetPrintData \"\"I1\",\"P2\",\"B\",\"部品二 \",\"仕入先一\",\"\",\"\",\"入荷\",\"1.000\","
                    "\"2026-02-03\",\"a\",\"\",\"\",\"\",\"\",\"\"\", 0");
    EXPECT_EQ(c.back().rfind("YvPrintLabel", 0), 0u) << c.back();
}

// The list through the real print engine to the test printer plug-in:
// one label per record, each reading back its line's item code and its
// lot number as the engine took them from the record.
class ISearchRealPrint : public ISearchTest {
protected:
    void SetUp() override
    {
        ISearchTest::SetUp();
        if (!db_) return;
        engine_.open(root_.exe(), root_.path() / "labels");
        std::filesystem::create_directories(root_.rft());
        platform::testing::writeFile(root_.rft() / "iresult.fmt", goodslines::testing::listLabelFormat());
    }
    void TearDown() override
    {
        engine_.close();
        ISearchTest::TearDown();
    }

    frame::testing::RealEngine engine_;
};

TEST_P(ISearchRealPrint, EachLotOfTheListReadsBackFromItsLabel)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    open();
    // The tracked line alone: its two confirmed lots.
    for (const char* table : {"t_input", "t_input_detail"})
        db_->exec(std::string("DELETE FROM ") + table + " WHERE orderno = 'I1' AND indexno = 2");
    searchOrder("I1");
    boxes_.then(Button::Yes);
    screen().SCmd_Print_Click();
    EXPECT_EQ(boxTexts(), Texts{kit::kPrintList});
    goodslines::testing::expectListLabels(engine_.labels(), "P1", {"L1", "L2"});
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, ISearchTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);
INSTANTIATE_TEST_SUITE_P(BothDatabases, ISearchPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);
INSTANTIATE_TEST_SUITE_P(BothDatabases, ISearchRealPrint,
                         ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), frame::testing::dialectName);

}  // namespace
}  // namespace goodsin
