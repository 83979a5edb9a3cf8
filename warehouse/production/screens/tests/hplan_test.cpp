// The mixing instruction screen on both databases: an order's lines by
// batch with their looks, a quantity and a status edited and saved, lines
// and orders deleted, while the weighing side works the same lines over a
// connection of its own.
#include "combination_fixture.h"
#include "screen_fixture.h"

#include "platform/ui/message.h"
#include "warehouse/production/screens/frm_hplan.h"

#include "hplan_tables.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/parts/item_pictures.h"
#include "warehouse/users/person.h"

#include <QBuffer>
#include <QImage>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace production {
namespace {

using platform::ui::Button;
using testing::Dialect;

class HPlan : public kit::testing::ScreenFixture<Frm_HPlan, testing::CombinationTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        setSettings("GOODSNUMPRECISION=2");
    }
    // Order A: two batches of materials M1 and M2 (the recipe place
    // repeating in each batch), all open.
    void orderA() const
    {
        line("A", 1, 1, "M1", 100);
        line("A", 2, 1, "M2", 1234.5);
        line("A", 3, 2, "M1", 100);
        line("A", 4, 2, "M2", 1234.5);
        db_->exec("UPDATE t_combination SET status = '0', workflg = '0', orderflg = CASE WHEN stockcd = 'M1' THEN 1 "
                  "ELSE 2 END");
    }
    Frm_HPlan& openOrder(const std::string& number)
    {
        Frm_HPlan& s = open();
        enterOrder(number);
        return s;
    }
    void enterOrder(const std::string& number)
    {
        auto* box = control<QComboBox>("cmb_DJ");
        box->setFocus();
        box->setEditText(QString::fromStdString(number));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    void openCell(int row, int col)
    {
        grid().setFocus();
        grid().setCurrentIndex(grid().gridModel().index(row - 1, col));
        QTest::keyClick(&grid(), Qt::Key_Space);
    }
    QLineEdit* text() const { return control<QLineEdit>("edt_List"); }
    QComboBox* status() const { return control<QComboBox>("cmb_Status"); }
    void typeQuantity(int row, const char* typed)
    {
        openCell(row, kHTarget);
        ASSERT_TRUE(text()->isVisible()) << "row " << row;
        text()->selectAll();
        QTest::keyClicks(text(), typed);
        QTest::keyClick(text(), Qt::Key_Return);
    }
    void leaveEditor()
    {
        if (QWidget* w = QApplication::focusWidget(); w && w != &grid()) QTest::keyClick(w, Qt::Key_Escape);
    }
    void chooseStatus(int row, int item)
    {
        openCell(row, kHStatusWord);
        ASSERT_TRUE(status()->isVisible()) << "row " << row;
        status()->setCurrentIndex(item);
        status()->activated(item);
        QTest::keyClick(status(), Qt::Key_Return);
    }
    // "line:target:status" of order A.
    std::vector<std::string> stored(const std::string& order = "A") const
    {
        std::vector<std::string> rows;
        for (const auto& r : oracle("SELECT indexno, CAST(designation * 100 AS integer), status FROM t_combination "
                                    "WHERE designationid = '" +
                                    order + "' ORDER BY indexno"))
            rows.push_back(r[0] + ":" + r[1] + ":" + r[2]);
        return rows;
    }
    std::string firstBox() const { return boxes_.shown().empty() ? "" : boxes_.shown()[0].text; }
};
INSTANTIATE_TEST_SUITE_P(Dialects, HPlan, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

TEST_P(HPlan, AnOrderIsListedByBatchWithEachLinesLook)
{
    orderA();
    line("B", 1, 1);
    db_->exec("UPDATE t_combination SET status = '1' WHERE designationid = 'A' AND indexno = 2");
    db_->exec("UPDATE t_combination SET status = '2' WHERE designationid = 'A' AND indexno = 3");
    db_->exec("UPDATE t_combination SET status = '2', workflg = '3' WHERE designationid = 'A' AND indexno = 4");
    openOrder("A");
    ASSERT_EQ(grid().rows(), 6) << "four lines and the entry row";
    EXPECT_EQ(column(kHBatch), (std::vector<std::string>{"1", "1", "2", "2", ""}));
    EXPECT_EQ(column(kHLine), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(kHStatusWord), (std::vector<std::string>{"未処理", "処理中", "処理済", "欠品", ""}));
    EXPECT_EQ(column(kHTarget), (std::vector<std::string>{"100.00", "1,234.50", "100.00", "1,234.50", ""}));
    EXPECT_EQ(grid().textMatrix(1, kHDate), "2026/02/03");
    EXPECT_EQ(control<QLabel>("Lbl_Status")->text(), "【修正】");
    EXPECT_FALSE(control<QWidget>("DTP_ZsDate")->isEnabled());
    EXPECT_TRUE(enabled("SCmd_DelOrd"));
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    auto* box = control<QComboBox>("cmb_DJ");
    EXPECT_EQ(box->count(), 2);

    // Only an open line's quantity and a held line's status open.
    openCell(2, kHTarget);
    EXPECT_FALSE(text()->isVisible());
    openCell(3, kHStatusWord);
    EXPECT_FALSE(status()->isVisible());
    openCell(1, kHMaterial);
    EXPECT_FALSE(text()->isVisible());
    openCell(5, kHTarget);
    EXPECT_FALSE(text()->isVisible()) << "the entry row takes nothing";

    // An order without lines is new; its date is to be chosen.
    enterOrder("NEW1");
    EXPECT_EQ(control<QLabel>("Lbl_Status")->text(), "【新規】");
    EXPECT_EQ(grid().rows(), 2);
    EXPECT_EQ(grid().textMatrix(1, kHLine), "1");
    EXPECT_TRUE(control<QWidget>("DTP_ZsDate")->isEnabled());
}

// A quantity and a status edited, saved as one whole by line number: the
// second batch's line is written, never the first batch's line of the same
// recipe place.
TEST_P(HPlan, AQuantityAndASentLineBackToOpenAreSaved)
{
    orderA();
    db_->exec("UPDATE t_combination SET status = '1' WHERE designationid = 'A' AND indexno = 2");
    openOrder("A");
    typeQuantity(3, "7.5");
    EXPECT_EQ(grid().textMatrix(3, kHTarget), "7.50");
    EXPECT_TRUE(text()->isVisible()) << "the editor opens again on its cell";
    leaveEditor();
    EXPECT_TRUE(enabled("SCmd_Confirm"));
    EXPECT_EQ(kit::RowState(grid(), 3), kit::GridRowState::Changed);

    // The choice left as it opened writes nothing and marks nothing.
    openCell(2, kHStatusWord);
    ASSERT_TRUE(status()->isVisible());
    ASSERT_EQ(status()->count(), 2);
    EXPECT_EQ(status()->itemText(0), "0：未処理");
    EXPECT_EQ(status()->itemText(1), "1：送信済");
    QTest::keyClick(status(), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(2, kHStatusWord), "処理中");
    EXPECT_EQ(kit::RowState(grid(), 2), kit::GridRowState::Unchanged);
    chooseStatus(2, 0);
    EXPECT_EQ(grid().textMatrix(2, kHStatus), "0");
    EXPECT_EQ(grid().textMatrix(2, kHStatusWord), "未処理");
    EXPECT_EQ(kit::RowState(grid(), 2), kit::GridRowState::Changed);

    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_EQ(firstBox(), "");
    EXPECT_EQ(stored(), (std::vector<std::string>{"1:10000:0", "2:123450:0", "3:750:0", "4:123450:0"}));
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    EXPECT_EQ(grid().textMatrix(3, kHTarget), "7.50") << "the order is read again";
}

// A refused quantity keeps the editor open, and the line marked.
TEST_P(HPlan, ARefusedQuantityKeepsItsEditorAndNothingIsWritten)
{
    orderA();
    openOrder("A");
    typeQuantity(1, "12x");
    EXPECT_TRUE(text()->isVisible());
    EXPECT_EQ(firstBox(), "半角数字を入力してください。");
    EXPECT_EQ(grid().textMatrix(1, kHTarget), "100.00");
    EXPECT_TRUE(enabled("SCmd_Confirm"));
    text()->selectAll();
    QTest::keyClicks(text(), "-3");
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_TRUE(text()->isVisible());
    EXPECT_EQ(text()->text(), "0");
    EXPECT_EQ(stored()[0], "1:10000:0");
}

// The weighing side takes a line after the screen read it: the save names
// it and writes the others; the taken line keeps the user's edit and its
// mark over the order read again, and a second save leaves it out again.
TEST_P(HPlan, ALineTheWeighingSideTookMeanwhileIsNamedAndKeptWhileTheOthersStand)
{
    orderA();
    openOrder("A");
    typeQuantity(1, "5");
    leaveEditor();
    typeQuantity(3, "6");
    leaveEditor();
    weigh("A", 3, 10, "1");
    EXPECT_FALSE(screen_->SCmd_Confirm_Click());
    EXPECT_NE(firstBox().find("No.3 M1 は読み込んだ後に秤量側で変更されました。"), std::string::npos) << firstBox();
    EXPECT_EQ(stored(), (std::vector<std::string>{"1:500:0", "2:123450:0", "3:10000:1", "4:123450:0"}));
    EXPECT_EQ(grid().textMatrix(1, kHTarget), "5.00") << "the order is read again";
    EXPECT_EQ(kit::RowState(grid(), 1), kit::GridRowState::Unchanged);
    EXPECT_EQ(grid().textMatrix(3, kHTarget), "6.00");
    EXPECT_EQ(kit::RowState(grid(), 3), kit::GridRowState::Changed);
    EXPECT_TRUE(enabled("SCmd_Confirm"));

    EXPECT_FALSE(screen_->SCmd_Confirm_Click());
    EXPECT_EQ(boxes_.shown().size(), 2u);
    EXPECT_NE(boxes_.shown().back().text.find("No.3 M1"), std::string::npos) << boxes_.shown().back().text;
    EXPECT_EQ(stored()[2], "3:10000:1");
    EXPECT_EQ(kit::RowState(grid(), 3), kit::GridRowState::Changed);
}

// An open line marked for deletion that the weighing side starts stays in
// the database and stays marked on the screen; the other lines are written.
TEST_P(HPlan, ADeletedLineTheWeighingSideTookStaysAndTheOthersStand)
{
    orderA();
    openOrder("A");
    typeQuantity(1, "7");
    leaveEditor();
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(1, kHMaterial));
    grid().setSelected(2, true);
    ASSERT_EQ(grid().selectedRowsInOrder(), (std::vector<int>{2}));
    boxes_.then(Button::Yes);
    screen_->SCmd_Del_Click();
    ASSERT_TRUE(grid().rowHidden(2));
    weigh("A", 2, 10, "1");
    EXPECT_FALSE(screen_->SCmd_Confirm_Click());
    EXPECT_NE(boxes_.shown().back().text.find("No.2 M2 は読み込んだ後に秤量側で変更されました。"), std::string::npos)
        << boxes_.shown().back().text;
    EXPECT_EQ(stored(), (std::vector<std::string>{"1:700:0", "2:123450:1", "3:10000:0", "4:123450:0"}));
    EXPECT_EQ(kit::RowState(grid(), 2), kit::GridRowState::Deleted);
    EXPECT_TRUE(grid().rowHidden(2));
    EXPECT_TRUE(enabled("SCmd_Confirm"));
}

// Chosen open lines go with the save; a started one stays, and the user is
// told so.
TEST_P(HPlan, RowDeleteTakesOpenLinesWithTheSave)
{
    orderA();
    db_->exec("UPDATE t_combination SET status = '1' WHERE designationid = 'A' AND indexno = 4");
    openOrder("A");
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(1, kHMaterial));
    grid().setSelected(4, true);
    ASSERT_EQ(grid().selectedRowsInOrder(), (std::vector<int>{2, 4}));
    screen_->UpdateDeleteButton();
    EXPECT_TRUE(enabled("SCmd_Del"));
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Del_Click();
    EXPECT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown().back().text, "処理が始まった行は削除できません。未処理の行だけを削除しました。");
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_EQ(stored(), (std::vector<std::string>{"1:10000:0", "3:10000:0", "4:123450:1"}));
}

// The order goes only while every line is open; once the weighing side
// started one, it is refused and every line stays.
TEST_P(HPlan, AnOrderIsDeletedOnlyWhileNoLineStarted)
{
    orderA();
    line("B", 1, 1);
    db_->exec("UPDATE t_combination SET status = '0' WHERE designationid = 'B'");
    openOrder("A");
    weigh("A", 2, 10, "1");
    boxes_.then(Button::Yes);
    screen_->SCmd_DelOrd_Click();
    EXPECT_EQ(boxes_.shown().back().text, "削除できません。");
    EXPECT_EQ(stored().size(), 4u);

    enterOrder("B");
    boxes_.then(Button::Yes);
    screen_->SCmd_DelOrd_Click();
    EXPECT_TRUE(stored("B").empty());
    EXPECT_FALSE(enabled("SCmd_DelOrd"));
    EXPECT_EQ(control<QComboBox>("cmb_DJ")->count(), 1);
}

// ---------------------------------------------------------------------------
// Printing through the recording stand-in engine.

class HPlanPrint : public HPlan {
protected:
    void SetUp() override
    {
        HPlan::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "label.fmt") << "format";
        std::ofstream(root_.rft() / "sheet.fmt") << "format";
        setSettings("GOODSNUMPRECISION=2\r\nDEBUG=1",
                    "[Format]\r\nComiOrderLabelRZ=label.fmt\r\nCombiRequestList=sheet.fmt\r\n");
    }
    void TearDown() override
    {
        frame::printEngine().close();
        HPlan::TearDown();
    }
    std::vector<std::string> printCalls() const
    {
        std::vector<std::string> out;
        for (const std::string& line : engineCalls())
            if (line.rfind("YvSetPrint", 0) == 0 || line.rfind("YvPrintLabel", 0) == 0) out.push_back(line);
        return out;
    }
};
INSTANTIATE_TEST_SUITE_P(Dialects, HPlanPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

// One label per open batch: its open lines counted, the destination named,
// the standard value from whichever product table holds the product; a
// batch whose lines all started has none.
TEST_P(HPlanPrint, F10PrintsOneLabelPerOpenBatchOfEveryOrder)
{
    orderA();
    line("B", 1, 1, "M1");
    line("C", 1, 1, "M1");
    db_->exec("UPDATE t_combination SET status = '1' WHERE designationid = 'B'");
    db_->exec("UPDATE t_combination SET status = '0', artcd = 'S1', artname = '半製品S1' WHERE designationid = 'C'");
    db_->exec("UPDATE t_combination SET destno = 'D1'");
    db_->exec("UPDATE t_combination SET status = '2' WHERE designationid = 'A' AND indexno = 4");
    db_->exec("INSERT INTO t_dest (code, name) VALUES ('D1', '第一工場')");
    db_->exec("INSERT INTO t_goods (code, symbol, name, std_value) VALUES ('G1', 'S', '製品G1', 2.5)");
    db_->exec("INSERT INTO t_semigoods (code, symbol, name, std_value) VALUES ('S1', 'S', '半製品S1', 4)");
    openOrder("A");
    ASSERT_TRUE(enabled("SCmd_DpLblPrt"));
    boxes_.then(Button::Yes).then(Button::Ok);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F10);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().back().text, "伝票ラベルの発行は完了しました。");
    EXPECT_EQ(printCalls(),
              (std::vector<std::string>{
                  "YvSetPrintData \"\"A\",\"D1\",\"第一工場\",\"2026/02/03\",\"2\",\"1\",\"2\",\"製品G1\",\"L100-1\","
                  "\"2.50\"\", 1",
                  "YvPrintLabel",
                  "YvSetPrintData \"\"A\",\"D1\",\"第一工場\",\"2026/02/03\",\"1\",\"2\",\"2\",\"製品G1\",\"L100-2\","
                  "\"2.50\"\", 1",
                  "YvPrintLabel",
                  "YvSetPrintData \"\"C\",\"D1\",\"第一工場\",\"2026/02/03\",\"1\",\"1\",\"2\",\"半製品S1 \",\"L100-1\","
                  "\"4.00\"\", 1",
                  "YvPrintLabel"}));
}

// F11 takes the order in the order box: none typed is refused first, an
// order without open batches is said after the question.
TEST_P(HPlanPrint, F11PrintsTheTypedOrdersLabelsOnly)
{
    orderA();
    line("B", 1, 1, "M1");
    db_->exec("UPDATE t_combination SET status = '1' WHERE designationid = 'B'");
    open();
    boxes_.then(Button::Ok);
    screen_->SCmd_reprint_Click();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "伝票を選択してください。");

    enterOrder("B");
    boxes_.then(Button::Yes).then(Button::Ok);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F11);
    ASSERT_EQ(boxes_.shown().size(), 3u);
    EXPECT_EQ(boxes_.shown().back().text, "発行対象のデータがありません。");
    EXPECT_TRUE(printCalls().empty());

    enterOrder("A");
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_reprint_Click();
    const std::vector<std::string> calls = printCalls();
    ASSERT_EQ(calls.size(), 4u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0].rfind("YvSetPrintData \"\"A\",", 0), 0u) << calls[0];
    EXPECT_EQ(calls[2].rfind("YvSetPrintData \"\"A\",", 0), 0u) << calls[2];
}

// A picture of that size stored for product G1 of type S under name.
void storePicture(int width, int height, const std::string& name)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    parts::ItemPictures pictures;
    ASSERT_EQ(pictures.StoreItemPictures("G1", "S", {parts::ItemPicture{name, png, image}, std::nullopt}), 1);
}

// What ImageMagick's identify says of a file: its format and size.
std::string identified(const std::string& path)
{
    std::string out;
    if (FILE* p = popen(("identify -format '%m %wx%h' '" + path + "'").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// The picture fits 100 x 100 with its proportions, as a BMP in the Tmp
// folder under a name of its own, and goes with its file.
TEST_P(HPlanPrint, TheSheetsPictureIsScaledIntoABmpOfItsOwnName)
{
    EXPECT_EQ(hplan::SheetPicture("G1", "S"), nullptr) << "no picture stored";
    const struct {
        int width, height;
        const char* shown;
    } cases[] = {{400, 200, "BMP3 100x50"}, {50, 20, "BMP3 100x40"}};
    for (const auto& c : cases) {
        storePicture(c.width, c.height, "..\\x.bmp");
        std::string path;
        {
            const std::unique_ptr<QTemporaryFile> picture = hplan::SheetPicture("G1", "S");
            ASSERT_NE(picture, nullptr);
            path = picture->fileName().toStdString();
            EXPECT_EQ(std::filesystem::path(path).parent_path(),
                      std::filesystem::path(frame::program().paths.tmp).parent_path());
            // A name of its own, never the stored one: the generated part
            // may end in any letter, "x" too.
            EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("sheet", 0), 0u) << path;
            EXPECT_EQ(path.find(".."), std::string::npos) << path;
            EXPECT_EQ(identified(path), c.shown);
        }
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// A sheet per open batch: the head quoted with the product's picture, the
// materials of the batch, one job each; CombineList 1 stops after the first.
TEST_P(HPlanPrint, F4PrintsASheetPerOpenBatchWithItsPicture)
{
    orderA();
    db_->exec("INSERT INTO t_goods_class (code, name) VALUES ('C1', '甲')");
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'kg')");
    db_->exec("INSERT INTO t_goods (code, symbol, name, std_value, class_code, unit_code, tare, memo1, scale_mode) "
              "VALUES ('G1', 'S', '製品,G1', 2.5, 'C1', '01', 0.5, 'メモ', '1')");
    db_->exec("INSERT INTO t_product (orderno, indexno, product_code, denotenum, status) VALUES ('A', 0, 'G1', 2, '0')");
    storePicture(400, 200, "p.png");
    struct LoggedIn {
        LoggedIn() { users::loginUser().name = "配合者"; }
        ~LoggedIn() { users::loginUser().name.clear(); }
    } loggedIn;
    openOrder("A");
    ASSERT_TRUE(enabled("SCmd_Print"));
    boxes_.then(Button::Yes);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F4);
    std::vector<std::string> calls = printCalls();
    ASSERT_EQ(calls.size(), 8u) << ::testing::PrintToString(calls);
    const std::string head = calls[0];
    EXPECT_EQ(head.rfind("YvSetPrintHeadData \"\"A\",\"2026/02/03\",\"甲 \",\"G1\",\"S\",\"製品,G1 \",\"2.5\",\"kg\","
                         "\"0.5\",\"メモ\",\"1\",\"2\",\"L100-1\",\"1\",\"配合者 \",\"",
                         0),
              0u)
        << head;
    EXPECT_NE(head.find(".png.bmp\",\"5\"\""), std::string::npos) << head;
    // No recipe row: the recipe quantity stays empty.
    EXPECT_EQ(calls[1], "YvSetPrintData \"M1,原料M1,\"\",0,kg,,100\", 1");
    EXPECT_EQ(calls[2], "YvSetPrintData \"M2,原料M2,\"\",0,kg,,1234.5\", 0");
    EXPECT_EQ(calls[3], "YvPrintLabel");
    EXPECT_NE(calls[4].find("\"L100-2\",\"2\""), std::string::npos) << calls[4];
    for (const auto& e : std::filesystem::directory_iterator(root_.tmp()))
        EXPECT_NE(e.path().extension(), ".bmp") << "the pictures go with the run: " << e.path();
    EXPECT_TRUE(enabled("SCmd_Print"));

    setSettings("GOODSNUMPRECISION=2\r\nDEBUG=1\r\nCombineList=1",
                "[Format]\r\nCombiRequestList=sheet.fmt\r\n");
    const std::size_t before = printCalls().size();
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    EXPECT_EQ(printCalls().size() - before, 4u);
}

}  // namespace
}  // namespace production
