// The day work reports offscreen on both databases, each opened from the
// main window's table of screens: today's lots of the chosen warehouse
// (and destination), the warehouse chosen from its list or typed with
// Enter, and the print through the recording stand-in engine, its records
// read back byte for byte.
#include "warehouse/closing/screens/frm_dayrepo.h"

#include "record_fixture.h"
#include "screen_fixture.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/mainwindow/screens.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace closing {
namespace {

using platform::ui::Button;
using records::testing::Dialect;
using Texts = std::vector<std::string>;

// Warehouse 12 has a name but no lots, so it gives an empty report and is the one entry a typed
// "1" can begin. Stock is held for lot L1 alone, which leaves lot LX without a stock figure.
const char* const kReportData[] = {
    "INSERT INTO t_stock (stockno, name) VALUES ('01', '第一倉庫'), ('02', '第二倉庫'), ('12', '十二倉庫')",
    "INSERT INTO t_dest (code, name) VALUES ('D1', '出庫先一'), ('D2', '出庫先二')",
    "INSERT INTO t_item (code, type, name) VALUES ('P1', 'A', '部品一')",
    "INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先一')",
    "INSERT INTO t_reason (code, name) VALUES ('101', '入荷')",
    "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
    "('01', '010101', 'P1', 'A', 'L1', 1300)",
};

// order, line, lot number, warehouse, lot, received, instructed, result date
const char* const kInputLots[] = {
    "'D1', 1, 1, '01', 'L1', 1234, 1000, '2026-02-03 08:00:00'",
    "'D1', 1, 2, '01', 'LX', 2, 5, '2026-02-03 08:30:00'",
    "'D1', 1, 3, '01', 'L1', 1, 5, '2026-02-02 17:00:00'",
    "'D2', 1, 1, '02', 'L1', 4, 4, '2026-02-03 08:10:00'",
};

// order, line, lot number, warehouse, cell, destination, shipped, instructed, result date
const char* const kOutputLots[] = {
    "'R1', 1, 1, '01', '010101', 'D1', 3, 5, '2026-02-03 08:00:00'",
    "'R1', 1, 2, '01', '010101', 'D1', 2, 5, '2026-02-03 08:00:00'",
    "'R1', 2, 1, '01', '010101', 'D2', 1234, 1000, '2026-02-03 08:10:00'",
    "'R2', 1, 1, '01', '010102', 'D1', 1, 1, '2026-02-02 17:00:00'",
    "'R3', 1, 1, '02', '020101', 'D2', 4, 4, '2026-02-03 09:00:00'",
};

// One fixture serves both forms: openForm() picks goods in or goods out by its form name, and the
// test parameter picks the database.
class DayReport : public kit::testing::ScreenFixture<DayReportScreen, records::testing::RecordDbTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Without a database the setup ends here, since the steps below go through db_.
        if (!db_) return;
        // With the clock fixed here, the rows dated 2026-02-03 are today's and those of 2026-02-02
        // yesterday's. Moving it changes the rows every report test expects.
        clock_.set(platform::makeLocalTime(2026, 2, 3, 10, 0, 0));
        for (const char* sql : kReportData) db_->exec(sql);
        // Each text of kInputLots fills the first eight columns, orderno to realdate, and the
        // fixed tail fills the other eleven from cell_no on. The order of both must follow the
        // column list.
        for (const char* l : kInputLots)
            db_->exec("INSERT INTO t_input_detail (orderno, indexno, subindex, stock_no, lotno, realnum, denotenum, "
                      "realdate, cell_no, item_code, item_type, supply_code, reason_code, orderdate, groupno, memo1, "
                      "memo2, memo3, memo4) VALUES (" +
                      std::string(l) +
                      ", '010101', 'P1', 'A', 'S1', '101', '2026-02-01 00:00:00', 'G1', 'm1', 'm2', 'm3', 'm4')");
        // Here the lot's text fills nine columns, orderno to realdate, and the tail the remaining
        // seven. The goods-out rows carry memos l1 to l4, the goods-in rows m1 to m4, so a mix-up
        // of the two tables shows.
        for (const char* l : kOutputLots)
            db_->exec("INSERT INTO t_output_detail (orderno, indexno, subindex, stock_no, cell_no, dest_code, realnum, "
                      "denotenum, realdate, item_code, item_type, orderdate, memo1, memo2, memo3, memo4) VALUES (" +
                      std::string(l) + ", 'P1', 'A', '2026-02-01 00:00:00', 'l1', 'l2', 'l3', 'l4')");
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        // A failed ASSERT in SetUp keeps the test body from running, while TearDown still runs.
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "in.fmt") << "format";
        std::ofstream(root_.rft() / "out.fmt") << "format";
        // The memo captions are expected twice later: as column headings in the grid and as the
        // first four fields of the print head. The two format names must match the files written
        // just above.
        setSettings("", "1INPUTMEMO=入一\r\n2INPUTMEMO=入二\r\n3INPUTMEMO=入三\r\n4INPUTMEMO=入四\r\n"
                        "1OUTPUTMEMO=出一\r\n2OUTPUTMEMO=出二\r\n3OUTPUTMEMO=出三\r\n4OUTPUTMEMO=出四\r\n"
                        "[Format]\r\nInputDayReport=in.fmt\r\nOutputDayReport=out.fmt\r\n");
    }
    void TearDown() override
    {
        // The engine is reached through a free function and does not belong to the fixture, so it
        // is closed here rather than left open for the next test.
        frame::printEngine().close();
        ScreenFixture::TearDown();
    }
    // The screen as the main window's menu entry of that form makes it.
    DayReportScreen& openForm(const char* form)
    {
        const mainwindow::ScreenFactory* make = mainwindow::findScreen(form);
        EXPECT_NE(make, nullptr) << form;
        QWidget* made = make ? (*make)(kit::ScreenContext{}) : nullptr;
        EXPECT_EQ(made ? made->objectName().toStdString() : "", form);
        // The cast yields null if the table made a widget of some other class under this name.
        return show(dynamic_cast<DayReportScreen*>(made));
    }
    void pick(const char* list, int index)
    {
        auto* box = control<QComboBox>(list);
        box->setCurrentIndex(index);
        // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the signal is
        // sent by hand to imitate the user.
        emit box->activated(index);
    }
    void typeAndEnter(const char* name, const std::string& text)
    {
        auto* box = control<QLineEdit>(name);
        box->setFocus();
        box->setText(QString::fromStdString(text));
        QTest::keyClick(box, Qt::Key_Return);
    }
    std::vector<Texts> rows(int columns) const
    {
        std::vector<Texts> out;
        // Grid row 0 holds the headings and column 0 is skipped, so grid column c ends up at index
        // c - 1 of the row's texts. Hidden columns are read like the shown ones.
        for (int r = 1; r < grid().rows(); ++r) {
            Texts row;
            for (int c = 1; c <= columns; ++c) row.push_back(grid().textMatrix(r, c));
            out.push_back(row);
        }
        return out;
    }
    void print()
    {
        QWidget* focus = QApplication::focusWidget();
        // F4 goes to the control with the focus, as a real key press would, and to the screen
        // itself when nothing has the focus.
        QTest::keyClick(focus ? focus : screen_.get(), Qt::Key_F4);
    }
    // The engine's calls after its opening, the format's load included.
    Texts printCalls() const
    {
        Texts calls = engineCalls();
        // The first recorded call is the opening made in SetUp. The min() leaves an empty record
        // as it is instead of erasing past its end.
        calls.erase(calls.begin(), calls.begin() + std::min<std::size_t>(calls.size(), 1));
        return calls;
    }
};

// The fields of the print head are quoted as they are. Those of the data records go through
// padded(), which uses the program's own QuotePrintField().
std::string plain(const std::string& t)
{
    return "\"" + t + "\"";
}
std::string padded(const std::string& t)
{
    return values::QuotePrintField(t);
}
std::string joined(const Texts& fields)
{
    std::string r;
    // An empty r is what holds back the comma, so the first field must not be empty text. Later
    // ones may be: "-3", "" and "x" join to -3,,x.
    for (const std::string& f : fields) r += (r.empty() ? "" : ",") + f;
    return r;
}

TEST_P(DayReport, GoodsInShowsTodaysLotsOfTheChosenWarehouse)
{
    // Column 7 is received less instructed, 1234 - 1000 = 234 and 2 - 5 = -3. Column 8 is the
    // lot's stock, 1300 for L1 and blank for LX.
    openForm(Frm_IDayRepo::kFormName);
    EXPECT_EQ(control<QLineEdit>("txt_Stockno1")->text().toStdString(), "01：第一倉庫");
    // Yesterday's lot of the same line is not in today's report.
    EXPECT_EQ(rows(19), (std::vector<Texts>{{"D1", "P1", "A", "部品一", "1234", "1000", "234", "1300", "20260201",
                                             "仕入先一", "入荷", "G1", "010101", "L1", "m1", "m2", "m3", "m4", "01"},
                                            {"D1", "P1", "A", "部品一", "2", "5", "-3", "", "20260201", "仕入先一",
                                             "入荷", "G1", "010101", "LX", "m1", "m2", "m3", "m4", "01"}}));
    // The item type in column 3 and the warehouse in column 19 are hidden but keep their text,
    // which is how the rows above could be compared in full.
    for (int c = 0; c < 20; ++c) EXPECT_EQ(grid().colHidden(c), c == 0 || c == 3 || c == 19) << c;
    EXPECT_EQ(grid().textMatrix(0, 4), "部品名称");
    EXPECT_EQ(grid().textMatrix(0, 15), "入一");

    pick("cmb_stock", 1);
    EXPECT_EQ(control<QLineEdit>("txt_Stockno1")->text().toStdString(), "02：第二倉庫");
    EXPECT_EQ(column(1), Texts{"D2"});

    struct Typed {
        const char* text;
        const char* chosen;
        Texts orders;
    };
    // A prefix chooses the first entry beginning with it; a text that no
    // entry begins with, the first entry.
    const Typed typed[] = {
        {"1", "12：十二倉庫", {}},
        {"02  ", "02：第二倉庫", {"D2"}},
        {"9", "01：第一倉庫", {"D1", "D1"}},
    };
    // "1" gives 12 and not 01 because the match is at the beginning of the entry, and blanks after
    // "02" do not spoil it. "9" comes last, while 02 is chosen, so that falling back to the first
    // entry differs from staying put.
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        typeAndEnter("txt_Stockno1", t.text);
        EXPECT_EQ(control<QComboBox>("cmb_stock")->currentText().toStdString(), t.chosen);
        EXPECT_EQ(control<QLineEdit>("txt_Stockno1")->text().toStdString(), t.chosen);
        EXPECT_EQ(column(1), t.orders);
    }
}

TEST_P(DayReport, GoodsInPrintsItsRowsWithBareQuantities)
{
    openForm(Frm_IDayRepo::kFormName);
    // Typed but not confirmed: the report still names the warehouse shown.
    control<QLineEdit>("txt_Stockno1")->setText("02");
    // The answer is queued before F4, because the question comes up while the key is being
    // handled.
    boxes_.then(Button::Yes);
    print();
    EXPECT_EQ(boxTexts(), Texts{"リストを印刷します、よろしいですか？"});
    // The warehouse shown as one text on the screen goes into the head as two fields, code and
    // name. An empty quoted field closes the head.
    const std::string head = joined({plain("入一"), plain("入二"), plain("入三"), plain("入四"), plain("01"),
                                     plain("第一倉庫"), plain("")});
    // Quantities stand without quotes, and the hidden type and warehouse are printed too. In the
    // second record the blank stock becomes an empty field between two commas.
    const std::string first =
        joined({padded("D1"), padded("P1"), padded("A"), padded("部品一"), "1234", "1000", "234", "1300",
                padded("20260201"), padded("仕入先一"), padded("入荷"), padded("G1"), padded("010101"), padded("L1"),
                padded("m1"), padded("m2"), padded("m3"), padded("m4"), padded("01")});
    const std::string second =
        joined({padded("D1"), padded("P1"), padded("A"), padded("部品一"), "2", "5", "-3", "", padded("20260201"),
                padded("仕入先一"), padded("入荷"), padded("G1"), padded("010101"), padded("LX"), padded("m1"),
                padded("m2"), padded("m3"), padded("m4"), padded("01")});
    const Texts calls = printCalls();
    // The checks below read calls[0] and start from begin() + 1, so an empty list has to stop the
    // test here.
    ASSERT_GE(calls.size(), 1u);
    EXPECT_NE(calls[0].find("in.fmt"), std::string::npos) << calls[0];
    // The number after a record is 1 for the first row and 0 for the one after it. The whole list
    // is compared, so an extra or reordered call fails too.
    EXPECT_EQ(Texts(calls.begin() + 1, calls.end()),
              (Texts{"YvSetPrintHeadData \"" + head + "\"", "YvSetPrintData \"" + first + "\", 1",
                     "YvSetPrintData \"" + second + "\", 0", "YvPrintLabel"}));
    EXPECT_TRUE(enabled("SCmd_Print"));
}

TEST_P(DayReport, NothingIsPrintedWithoutRowsOrConsent)
{
    struct Case {
        const char* form;
        int warehouse;
        std::vector<Button> answers;
        Texts boxes;
    };
    // List index 2 is warehouse 12, which has no lots, and each form has its own wording for that.
    // Index 0 has rows, so the question is asked and answered with No.
    const Case cases[] = {
        {Frm_IDayRepo::kFormName, 2, {Button::Ok}, {"印刷するデータがありません!"}},
        {Frm_ODayRepo::kFormName, 2, {Button::Ok}, {"印刷対象のデータがありません！"}},
        {Frm_IDayRepo::kFormName, 0, {Button::No}, {"リストを印刷します、よろしいですか？"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // Counted before the screen opens, so a call to the engine while opening or choosing the
        // warehouse would fail the case as well.
        const std::size_t before = engineCalls().size();
        openForm(c.form);
        pick("cmb_stock", c.warehouse);
        // The box texts pile up over the cases, so the ones shown so far are counted and just
        // those that print() adds are compared.
        const std::size_t shown = boxTexts().size();
        for (Button b : c.answers) boxes_.then(b);
        print();
        const Texts texts = boxTexts();
        EXPECT_EQ(Texts(texts.begin() + static_cast<std::ptrdiff_t>(std::min(shown, texts.size())), texts.end()),
                  c.boxes);
        EXPECT_EQ(engineCalls().size(), before) << "nothing reached the engine";
        EXPECT_TRUE(enabled("SCmd_Print"));
    }
}

TEST_P(DayReport, GoodsOutShowsADestinationOrAllAndPrintsThem)
{
    // Column 8 is expected as 3 + 2 + 1234 = 1239 on each row. Yesterday's lot R2 and warehouse
    // 02's R3 are in neither the rows nor the total.
    openForm(Frm_ODayRepo::kFormName);
    EXPECT_EQ(control<QComboBox>("cmb_dest")->currentText().toStdString(), "----------");
    EXPECT_EQ(control<QLineEdit>("txt_dest")->text().toStdString(), "----------");
    // The three lots shipped today from warehouse 01, with the totals of
    // the cell and part.
    EXPECT_EQ(rows(16), (std::vector<Texts>{
                            {"010101", "P1", "A", "部品一", "3", "5", "-2", "1239", "R1", "20260201", "l1", "l2", "l3",
                             "l4", "01", "出庫先一"},
                            {"010101", "P1", "A", "部品一", "2", "5", "-3", "1239", "R1", "20260201", "l1", "l2", "l3",
                             "l4", "01", "出庫先一"},
                            {"010101", "P1", "A", "部品一", "1234", "1000", "234", "1239", "R1", "20260201", "l1", "l2",
                             "l3", "l4", "01", "出庫先二"},
                        }));
    for (int c = 0; c < 17; ++c) EXPECT_EQ(grid().colHidden(c), c == 0 || c == 15 || c == 16) << c;
    EXPECT_EQ(grid().textMatrix(0, 14), "出四");

    const auto headOf = [](const std::string& dest) {
        return "YvSetPrintHeadData \"" +
               joined({plain("出一"), plain("出二"), plain("出三"), plain("出四"), plain("01"), plain("第一倉庫"),
                       plain(dest), plain("")}) +
               "\"";
    };
    boxes_.then(Button::Yes);
    print();
    Texts calls = printCalls();
    // Six calls: the format's load, the head, three records and the label.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_NE(calls[0].find("out.fmt"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1], headOf("----------"));

    // A destination typed with Enter.
    typeAndEnter("txt_dest", "D2");
    EXPECT_EQ(control<QLineEdit>("txt_dest")->text().toStdString(), "D2：出庫先二");
    // Column 5 is the shipped quantity, so one text means one row is left, the lot of 1234 for D2.
    EXPECT_EQ(column(5), Texts{"1234"});
    boxes_.then(Button::Yes);
    print();
    calls = printCalls();
    // The second print adds four calls to the six: format, head, one record and label.
    ASSERT_EQ(calls.size(), 10u);
    // Index 7 skips the first print's six calls and the second load of the format. The record
    // still says 1239, so the total covers all destinations even when one is chosen.
    EXPECT_EQ(Texts(calls.begin() + 7, calls.end()),
              (Texts{headOf("出庫先二"),
                     "YvSetPrintData \"" +
                         joined({padded("010101"), padded("P1"), padded("A"), padded("部品一"), "1234", "1000", "234",
                                 "1239", padded("R1"), padded("20260201"), padded("l1"), padded("l2"), padded("l3"),
                                 padded("l4"), padded("01"), padded("出庫先二")}) +
                         "\", 1",
                     "YvPrintLabel"}));
}

// Each test above runs once per database, with the database named in the test's name.
INSTANTIATE_TEST_SUITE_P(Closing, DayReport, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace closing
