// The month reports offscreen on both databases, opened from the main
// window's table of screens: the usage report's rows against an
// independent query, its pages by supplier and section; the case totals'
// hidden subtotals (movements once per part, stock per row), the cyan
// grand total and a page per supplier and class; the CSV files read back
// by Python's csv after iconv; and the dates the pages are headed with.
#include "warehouse/closing/screens/month_report.h"

#include "record_fixture.h"
#include "screen_fixture.h"
#include "platform/ui/prompt.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/mainwindow/screens.h"
#include "warehouse/values/text.h"

#include "platform/ini.h"
#include "real_engine.h"
#include "symbol_testing.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace closing {
namespace {

using platform::ui::Button;
using records::testing::Dialect;
using Texts = std::vector<std::string>;

// The expected texts are written out by hand, so this test needs no database, screen or clock.
TEST(MonthReportDates, ClosingDaysAsOfTextsAndCsvFields)
{
    // A day past the month's end falls back to its last day, so "99" gives 29 for February 2012
    // and 28 for 2010 and 2100, which is no leap year, and "31" gives 30 in April. An empty day
    // comes out as 0, and month 0 gives day 0 even though "15" was asked for.
    const struct {
        int year, month;
        const char* day;
        const char* text;
    } days[] = {
        {2012, 2, "99", "2012年2月29日"}, {2010, 2, "99", "2010年2月28日"}, {2010, 4, "20", "2010年4月20日"},
        {2010, 4, "", "2010年4月0日"},    {2010, 4, "31", "2010年4月30日"}, {2010, 2, "29", "2010年2月28日"},
        {2100, 2, "99", "2100年2月28日"}, {2010, 0, "15", "2010年0月0日"},
    };
    for (const auto& d : days) EXPECT_EQ(ClosingDateText(d.year, d.month, d.day), d.text) << d.day;
    // The second argument is today. When year and month both match it, the text carries today's
    // day, here 07; otherwise it says month end (末日) instead of a day number.
    EXPECT_EQ(AsOfText({2010, 4, 1}, {2010, 4, 7}), "2010年04月07日");
    EXPECT_EQ(AsOfText({2009, 4, 1}, {2010, 4, 7}), "2009年04月末日") << "the year counts";
    EXPECT_EQ(AsOfText({2010, 3, 1}, {2010, 4, 7}), "2010年03月末日");
    // A plain value stays bare. A comma, a quote or a line break puts the field in quotes, and a
    // quote inside is doubled, so say "hi" ends in three quotes: two for the inner one and one
    // that closes the field.
    EXPECT_EQ(CsvField("abc"), "abc");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
}

// Feb 2026, run on 2026-03-10. S1 (closing day 99) owns P1 (class C1,
// section a, two lots; its stock in two cells of different quantities),
// P2 (C1, section b) and P4 (C2, no case quantity); S2 (closing day 20)
// owns P3 (C2, section a).
const char* const kData[] = {
    "INSERT INTO t_supply (code, name, memo) VALUES ('S1', '仕入一', '99'), ('S2', '仕入二', '20')",
    "INSERT INTO t_class (code, name) VALUES ('C1', '分類一'), ('C2', '分類二')",
    "INSERT INTO t_dept (code, name) VALUES ('D1', '部門一'), ('D2', '部門二')",
    "INSERT INTO t_item (code, type, name, supply_code, class_code, dept_code, content, memo1, memo2) VALUES "
    "('P1', '', '部品一', 'S1', 'C1', 'D1', 4, '10', 'a'), ('P2', '', '部品,二', 'S1', 'C1', 'D2', 3, '5', 'b'), "
    "('P3', '', '部品三', 'S2', 'C2', 'D1', 2, '1', 'a'), ('P4', '', '部品四', 'S1', 'C2', 'D1', 0, '1', 'a')",
    "INSERT INTO t_monthly (year, month, item_code, lotno, nyukosu, soufusu, henkansu, haikisu, zaikosu, shiyousu) "
    "VALUES (2026, 2, 'P1', 'L1', 8, 1, 0, 0, 12, 3), (2026, 2, 'P1', 'L2', 0, 0, 1, 0, 4, 2), "
    "(2026, 2, 'P2', '', 3, 0, 0, 1, 9, 0), (2026, 2, 'P3', '', 0, 0, 0, 2, 4, 1), "
    "(2025, 2, 'P1', 'L1', 0, 0, 0, 0, 0, 7), (2026, 1, 'P1', 'L1', 0, 0, 0, 0, 0, 50)",
    "INSERT INTO t_total (stock_no, cellno, mixno, item_code, realnum) VALUES ('01', 'A-01', '1', 'P1', 10), "
    "('01', 'A-02', '1', 'P1', 6), ('01', 'A-03', '1', 'P2', 9), ('02', 'B-01', '1', 'P3', 4), "
    "('01', 'A-04', '1', 'P4', 5)",
    "INSERT INTO t_history (orderno, indexno, subindex, item_code, item_type, lotno, realnum, realdate, reason_code, "
    "sag_ku) VALUES ('H1', 1, 1, 'P1', '', 'L1', 8, '2026-02-03 10:00:00', '11', '1'), "
    "('H2', 1, 1, 'P1', '', 'L1', 5, '2026-02-04 10:00:00', '22', '2'), "
    "('H3', 1, 1, 'P2', '', '', 3, '2026-02-05 10:00:00', '11', '1'), "
    "('H4', 1, 1, 'P3', '', '', 2, '2026-02-28 23:00:00', '24', '2'), "
    "('H5', 1, 1, 'P3', '', '', 2, '2026-03-01 00:00:00', '24', '2')",
};

// Shared by both report screens. The base class depends on the template parameter, so inherited
// members have to be reached through this->, or the compiler would not look them up there.
template <class Screen>
class MonthReport : public kit::testing::ScreenFixture<Screen, records::testing::RecordDbTest<Dialect>> {
protected:
    void SetUp() override
    {
        // The base has to run first, because db_, clock_ and root_ are used right after it.
        kit::testing::ScreenFixture<Screen, records::testing::RecordDbTest<Dialect>>::SetUp();
        if (!this->db_) return;
        // With today on 10 March 2026 the seeded February is a finished month and March is the
        // current one, which the dates on the pages depend on.
        this->clock_.set(platform::makeLocalTime(2026, 3, 10, 9, 0, 0));
        for (const char* sql : kData) this->db_->exec(sql);
        // openEngine puts the format file into this directory, so it must exist before the call.
        std::filesystem::create_directories(this->root_.rft());
        // An ASSERT inside openEngine leaves that function alone; this wrapper makes its failure
        // end SetUp too, so that no test body runs without an engine.
        ASSERT_NO_FATAL_FAILURE(openEngine());
    }
    void TearDown() override
    {
        // The engine is closed before the base tears down what it was opened on. GoogleTest calls
        // TearDown even after SetUp stopped early, so closeEngine can be reached with no engine
        // open.
        closeEngine();
        kit::testing::ScreenFixture<Screen, records::testing::RecordDbTest<Dialect>>::TearDown();
    }
    // The recording stand-in, printing on a format of the test's.
    virtual void openEngine()
    {
        // The library has to lie in the exe directory under the name the print engine uses before
        // open is called on that directory.
        std::filesystem::copy_file(RECORDING_ENGINE, this->root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(this->root_.exe()));
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(this->root_.rft() / "report.fmt") << "format";
        // Both screens' keys name the same file, so this one set-up serves either instantiation of
        // the fixture.
        this->setSettings("", "[Format]\r\nZaikoSu_Report=report.fmt\r\nCaseTotal=report.fmt\r\n");
    }
    virtual void closeEngine() { frame::printEngine().close(); }
    Screen& openFromMenu()
    {
        // The screen is made through the main window's table, so a missing or wrongly registered
        // form name fails here instead of being hidden by a direct constructor call.
        const mainwindow::ScreenFactory* make = mainwindow::findScreen(Screen::kFormName);
        EXPECT_NE(make, nullptr);
        QWidget* made = make ? (*make)(kit::ScreenContext{}) : nullptr;
        EXPECT_EQ(made ? made->objectName().toStdString() : "", Screen::kFormName);
        // The factory returns a plain QWidget; the cast gives null if the table made a screen of
        // another class.
        Screen& s = this->show(dynamic_cast<Screen*>(made));
        // February 2026 is the month that kData fills. The word template is needed because control
        // is a member template of a dependent base.
        this->template control<kit::DatePicker>("Dtp_Date1")->setDate(QDate(2026, 2, 1));
        return s;
    }
    void key(Qt::Key k)
    {
        // Keys go to the widget that has the focus, as they would for a user, and to the screen
        // itself when nothing has it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : this->screen_.get(), k);
    }
    Texts columnsOf(int row, std::initializer_list<int> cols) const
    {
        Texts out;
        for (int c : cols) out.push_back(this->grid().textMatrix(row, c));
        return out;
    }
    // The print calls since before: head records, data records, prints.
    Texts printed(std::size_t before) const
    {
        // Comparing with position 0 makes rfind a prefix test, so "YvSetPrint" catches both the
        // head and the data calls with their arguments, while "YvPrintLabel" must match whole.
        // Other engine calls are dropped, and the order is kept.
        Texts out;
        const Texts calls = this->engineCalls();
        for (std::size_t i = before; i < calls.size(); ++i)
            if (calls[i].rfind("YvSetPrint", 0) == 0 || calls[i] == "YvPrintLabel") out.push_back(calls[i]);
        return out;
    }
    std::string record(int row, std::initializer_list<int> cols) const
    {
        std::string r;
        // A quoted field is at least two quote characters long, so r is empty before the first
        // field alone, and the comma comes out right even when cells are blank. The fields follow
        // the order of cols, not the grid's.
        for (int c : cols) r += (r.empty() ? "" : ",") + values::QuotePrintField(this->grid().textMatrix(row, c));
        return r;
    }
    // The CSV file written through the file box, as Python's csv reads it
    // after iconv from CP932.
    std::vector<Texts> csvOut()
    {
        platform::ui::ScriptedPrompts prompts;
        const std::filesystem::path file = this->root_.tmp() / "report.csv";
        // The answer is queued before the click, since the handler asks for the file name while it
        // runs.
        prompts.then(file.string());
        this->screen_->SCmd_Output_Click();
        EXPECT_EQ(prompts.shown().size(), 1u);
        // A save chooser, so that a new name is taken, with a name to start from.
        if (!prompts.shown().empty()) {
            EXPECT_EQ(prompts.shown()[0].kind, platform::ui::PromptKind::SaveFile);
            EXPECT_EQ(prompts.shown()[0].initial.rfind(frame::program().paths.root, 0), 0u);
            EXPECT_TRUE(prompts.shown()[0].initial.ends_with(".csv")) << prompts.shown()[0].initial;
        }
        const std::filesystem::path read = this->root_.tmp() / "read.txt";
        // The Python source holds a real line break, because a for statement cannot follow an
        // import on the same line. Fields are joined with the control character 0x1f instead of a
        // comma, so commas inside a field survive the way back.
        const std::string cmd = "iconv -f CP932 -t UTF-8 '" + file.string() +
                                "' | python3 -c 'import csv,sys\nfor r in csv.reader(sys.stdin): "
                                "print(\"\\x1f\".join(r))' > '" +
                                read.string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::vector<Texts> rows;
        std::ifstream in(read);
        for (std::string line; std::getline(in, line);) {
            // Starting with one empty field keeps blanks at either end: a line with n separators
            // always gives n + 1 fields.
            Texts fields(1);
            for (char ch : line) {
                if (ch == '\x1f')
                    fields.emplace_back();
                else
                    fields.back() += ch;
            }
            rows.push_back(fields);
        }
        // The csv reader hides how lines end, so the file is read again as raw bytes to check it.
        // The size test keeps substr from starting before the beginning of a very short file.
        std::ifstream raw(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.size() >= 2 ? bytes.substr(bytes.size() - 2) : "", "\r\n") << "lines end in CR LF";
        return rows;
    }
    Texts gridCells(int row, int last) const
    {
        Texts out;
        // Column 0 holds the row number and is left out, so CSV field n matches grid column n + 1.
        for (int c = 1; c <= last; ++c) out.push_back(this->grid().textMatrix(row, c));
        return out;
    }
};

using UsageReport = MonthReport<Frm_ZaikoSu_Report>;
using CaseReport = MonthReport<Frm_CaseTotal>;

constexpr int kUsageCode = 3, kUsageLot = 18;

TEST_P(UsageReport, ListsTheMonthAsAnIndependentQueryAndPrintsAPagePerSupplierAndSection)
{
    openFromMenu();
    EXPECT_EQ(control<kit::DatePicker>("Dtp_Date1")->dateBox()->displayFormat(), "yyyy年MM月");
    EXPECT_EQ(control<QComboBox>("cmb_Dept")->itemText(0), "----------");
    // Hidden columns still hold values: 6 and 14 are read below for the page headings.
    for (int c : {1, 2, 6, 7, 14, 17, 20, 22}) EXPECT_TRUE(grid().colHidden(c)) << c;
    key(Qt::Key_F3);
    // Row 0 is the heading, so the data starts at 1. Code and lot together tell P1's two lots
    // apart.
    Texts shown;
    for (int r = 1; r < grid().rows(); ++r) shown.push_back(grid().textMatrix(r, kUsageCode) + "/" +
                                                               grid().textMatrix(r, kUsageLot));
    Texts expected;
    // This order keeps the rows of one supplier and section together, which the page breaks
    // further down rely on. The seeded rows of February 2025 and January 2026 must not appear.
    for (const auto& row : oracle("SELECT m.item_code || '/' || m.lotno FROM t_monthly m JOIN t_item i ON i.code = "
                                  "m.item_code WHERE m.year = 2026 AND m.month = 2 ORDER BY i.supply_code, i.memo2, "
                                  "m.item_code, m.lotno"))
        expected.push_back(row.at(0));
    ASSERT_EQ(shown, expected);
    // The literal list guards against the grid and the query being wrong in the same way, for
    // example both empty.
    ASSERT_EQ(shown, (Texts{"P1/L1", "P1/L2", "P2/", "P3/"}));
    // The 7 is the shiyousu seeded for P1, lot L1, in February 2025; the 50 of January 2026 must
    // not be mixed into it. Nothing is seeded for 2024, which gives 0.
    EXPECT_EQ(columnsOf(1, {15, 16}), (Texts{"7", "0"})) << "last year's usage, none the year before";

    // A department chosen lists its parts only.
    auto* dept = control<QComboBox>("cmb_Dept");
    dept->setCurrentIndex(dept->findText("D2：部門二"));
    // findText gives -1 for an unknown text and 0 is the dashed entry for all departments, so
    // anything above 0 is a real department.
    ASSERT_GT(dept->currentIndex(), 0);
    key(Qt::Key_F3);
    ASSERT_EQ(grid().rows(), 2);
    EXPECT_EQ(grid().textMatrix(1, kUsageCode), "P2");
    // Back to all departments, so that the print below covers all four rows.
    dept->setCurrentIndex(0);
    key(Qt::Key_F3);
    ASSERT_EQ(grid().rows(), 5);

    // Calls recorded up to here belong to opening the engine and the screen; counting them first
    // lets printed() skip them.
    const std::size_t before = engineCalls().size();
    boxes_.then(Button::Yes);
    key(Qt::Key_F4);
    EXPECT_EQ(boxTexts(), Texts{"リストを印刷します、よろしいですか？"});
    // Each page is headed by its supplier name and section as the grid shows
    // them, with the closing date of its supplier's closing day.
    const auto head = [this](int row, const char* date) {
        // The recorded call shows its argument between quotes, and the fields carry quotes of
        // their own, which is why the text ends in two.
        return "YvSetPrintHeadData \"" + values::QuotePrintField(grid().textMatrix(row, 6) + grid().textMatrix(row, 14)) +
               ",\"" + date + "\"\"";
    };
    // The trailing number is 1 for the first row of a page and 0 for the rows that follow on it.
    const auto data = [this](int row, int method) {
        return "YvSetPrintData \"" + record(row, {3, 4, 5, 8, 9, 10, 11, 12, 13, 18, 19}) + "\", " +
               std::to_string(method);
    };
    // Rows 1 and 2 share supplier S1 and section a, row 3 is S1 with section b, and row 4 is S2,
    // which makes three pages. Closing day 99 becomes 28 February for S1, and 20 stays 20 for S2.
    EXPECT_EQ(printed(before), (Texts{head(1, "2026年2月28日"), data(1, 1), data(2, 0), "YvPrintLabel",
                                      head(3, "2026年2月28日"), data(3, 1), "YvPrintLabel", head(4, "2026年2月20日"),
                                      data(4, 1), "YvPrintLabel"}));
    // The helpers take their expected text from the grid itself, so blank cells would agree with a
    // blank print. These two checks tie them to seeded values.
    EXPECT_NE(head(1, "").find("仕入一"), std::string::npos);
    EXPECT_EQ(record(1, {3, 5, 8, 9, 10, 11, 12, 13, 18, 19}), "\"P1\",\"8\",\"8\",\"1\",\"0\",\"0\",\"3\",\"12\",\"L1\",\"10\"")
        << "bare quantities, in the order of the record";
}

TEST_P(UsageReport, SavesTheRowsAsCsvAndViewsAgain)
{
    openFromMenu();
    key(Qt::Key_F3);
    ASSERT_EQ(grid().rows(), 5);
    // Rows changed since the View come back with the View after the file.
    db_->exec("DELETE FROM t_monthly WHERE item_code = 'P3'");
    // The answer to the file box, the click and the reading back all happen in here, after the
    // delete above.
    const std::vector<Texts> rows = csvOut();
    // The header and four rows: P3 is still in the file although its record is gone, so the file
    // comes from the grid as it was viewed, before the new View.
    ASSERT_EQ(rows.size(), 5u);
    // Hidden columns are saved too: the 23 fields are grid columns 1 to 23.
    EXPECT_EQ(rows[0].size(), 23u);
    EXPECT_EQ(rows[0][0], "年");
    EXPECT_EQ(rows[0][22], "部門名称");
    EXPECT_EQ(rows[3], gridCells(3, 23)) << "the part name with a comma stays one field";
    EXPECT_EQ(rows[3][3], "部品,二");
    EXPECT_EQ(grid().rows(), 4) << "View ran again after the file";
}

TEST_P(UsageReport, NothingToPrintSaysSo)
{
    openFromMenu();
    // No t_monthly row is seeded for 2020, so the View leaves the heading row alone.
    control<kit::DatePicker>("Dtp_Date1")->setDate(QDate(2020, 1, 1));
    key(Qt::Key_F3);
    ASSERT_EQ(grid().rows(), 1);
    const std::size_t before = engineCalls().size();
    // The answer is Ok and not Yes, because a notice is expected here in place of the print
    // question.
    boxes_.then(Button::Ok);
    key(Qt::Key_F4);
    EXPECT_EQ(boxTexts(), Texts{"印刷対象のデータがありません!"});
    EXPECT_EQ(printed(before), Texts{});
    EXPECT_EQ(csvOut().size(), 1u) << "the header line alone";
}

constexpr int kCaseCode = 3, kCaseStockCases = 15;
// The columns a total row adds up. Column 14, the stock in pieces, is not among them; its count in
// cases, column 15, is.
constexpr int kSummed[] = {7, 9, 10, 11, 12, 13, 15, 16};

TEST_P(CaseReport, GroupsCloseWithHiddenSubtotalsAndTheListWithACyanGrandTotal)
{
    openFromMenu();
    for (int c : {1, 2, 6, 8, 14, 17, 19, 21}) EXPECT_TRUE(grid().colHidden(c)) << c;
    key(Qt::Key_F3);
    Texts codes;
    for (int r = 1; r < grid().rows(); ++r) codes.push_back(grid().textMatrix(r, kCaseCode));
    // P1 has two rows because its cells hold 6 and 10 pieces. P4 is missing despite its stock of
    // 5, as its case quantity is 0. The total rows carry their label in the code column.
    ASSERT_EQ(codes, (Texts{"P1", "P1", "P2", " 合計 ", "P3", " 合計 ", " 合計 "}));
    EXPECT_EQ(columnsOf(1, {0}), Texts{"1"});
    // Total rows do not use up a number: after data rows 1 to 3 the subtotal shows 4, and the
    // grand total shows 5 after four data rows.
    EXPECT_EQ(columnsOf(4, {0}), Texts{"4"}) << "a subtotal takes the next row's number";
    EXPECT_EQ(columnsOf(7, {0}), Texts{"5"});
    EXPECT_TRUE(grid().rowHidden(4));
    EXPECT_TRUE(grid().rowHidden(6));
    EXPECT_FALSE(grid().rowHidden(7));
    for (int c = 0; c <= 22; ++c) EXPECT_EQ(grid().cellBackColor(7, c), Frm_CaseTotal::kGrandTotalColour) << c;
    // A data cell is checked as well, so colouring the whole grid would not pass.
    EXPECT_NE(grid().cellBackColor(1, 3), Frm_CaseTotal::kGrandTotalColour);

    // The data rows are those of an independent query of the parts with a
    // case quantity and stock, a row per cell quantity.
    Texts stock;
    // Rows 4, 6 and 7 are totals, so they are stepped over.
    for (int r : {1, 2, 3, 5}) stock.push_back(grid().textMatrix(r, kCaseCode) + "/" + grid().textMatrix(r, 14));
    Texts expected;
    // DISTINCT folds cells of equal quantity for a part into one row. PostgreSQL wants the sort
    // columns of such a query in its select list, hence the extra ones. Sorting on the number puts
    // 6 before 10, which sorting on the text would turn round.
    for (const auto& row :
         oracle("SELECT DISTINCT t.item_code || '/' || CAST(CAST(t.realnum AS integer) AS varchar(12)), i.supply_code, "
                "i.class_code, t.item_code, t.realnum FROM t_total t JOIN t_item i ON i.code = t.item_code WHERE "
                "i.content > 0 AND t.realnum <> 0 ORDER BY 2, 3, 4, 5"))
        expected.push_back(row.at(0));
    EXPECT_EQ(stock, expected);

    // The subtotals: a part's movements once, its stock cases per row.
    const auto value = [this](int row, int col) { return std::stoll(grid().textMatrix(row, col)); };
    const struct {
        int subtotal;
        std::vector<int> rows;
    } groups[] = {{4, {1, 2, 3}}, {6, {5}}};
    std::map<int, long long> grand;
    for (const auto& g : groups) {
        std::set<std::string> parts;
        std::map<int, long long> sums;
        for (int r : g.rows) {
            // insert reports true the first time a part code is seen in the group. P1's second row
            // gives false, so its movements, repeated on both rows, are not counted twice.
            const bool first = parts.insert(grid().textMatrix(r, kCaseCode)).second;
            for (int c : kSummed)
                if (c == kCaseStockCases || first) sums[c] += value(r, c);
        }
        for (int c : kSummed) {
            EXPECT_EQ(value(g.subtotal, c), sums[c]) << "row " << g.subtotal << " col " << c;
            // The grand total is built from the groups' sums, so it follows the same once-per-part
            // rule.
            grand[c] += sums[c];
        }
    }
    for (int c : kSummed) EXPECT_EQ(value(7, c), grand[c]) << c;
    EXPECT_EQ(value(4, 7), 3) << "P1's 8 pieces in (2 cases) once, P2's 3 (1 case)";
    // Each row is turned into cases by itself: 10 / 4 = 2.5 counts as 3, 6 / 4 = 1.5 as 2 and 9 /
    // 3 as 3, together 8. Adding P1's 16 pieces first would give 4 + 3 = 7.
    EXPECT_EQ(value(4, kCaseStockCases), 3 + 2 + 3) << "10 and 6 pieces of 4 a case, 9 of 3";
}

TEST_P(CaseReport, PrintsAPagePerGroupEndingWithItsSubtotal)
{
    openFromMenu();
    key(Qt::Key_F3);
    // The heading, four data rows, two subtotals and the grand total.
    ASSERT_EQ(grid().rows(), 8);
    const std::size_t before = engineCalls().size();
    boxes_.then(Button::Yes);
    key(Qt::Key_F4);
    EXPECT_EQ(boxTexts(), Texts{"リストを印刷します、よろしいですか？"});
    // These dates are the same on both pages and do not depend on a supplier's closing day.
    // February is over on the test's clock, hence the month-end text.
    const std::string date = "\"2026年02月\",\"2026年02月末日\"";
    const auto head = [this, &date](int row) {
        // Columns 19 and 20 share one field, joined by a colon, as in C2:分類二.
        return "YvSetPrintHeadData \"" + date + "," + values::QuotePrintField(grid().textMatrix(row, 18)) + "," +
               values::QuotePrintField(grid().textMatrix(row, 19) + ":" + grid().textMatrix(row, 20)) + "\"";
    };
    const auto data = [this](int row, int method) {
        return "YvSetPrintData \"" + record(row, {3, 4, 5, 7, 9, 10, 11, 12, 13, 15, 16, 21, 22}) + "\", " +
               std::to_string(method);
    };
    // The subtotals in rows 4 and 6 are hidden on screen but printed last on their page, with 0
    // since they continue it. The grand total in row 7 is not sent at all.
    EXPECT_EQ(printed(before), (Texts{head(1), data(1, 1), data(2, 0), data(3, 0), data(4, 0), "YvPrintLabel",
                                      head(5), data(5, 1), data(6, 0), "YvPrintLabel"}));
    EXPECT_NE(head(5).find("C2:分類二"), std::string::npos);
    // A subtotal prints its label and sums; the name and the column after it stay empty.
    EXPECT_EQ(record(4, {3, 4, 5, 7}), "\" 合計 \",\"\",\"\",\"3\"");

    // The current month stands at today.
    control<kit::DatePicker>("Dtp_Date1")->setDate(QDate(2026, 3, 1));
    key(Qt::Key_F3);
    // The chosen month now matches the clock's, so the text names the day, the 10th.
    EXPECT_EQ(AsOfText(screen_->month(), {2026, 3, 10}), "2026年03月10日");
}

TEST_P(CaseReport, SavesTheDataRowsOnlyAsCsv)
{
    openFromMenu();
    key(Qt::Key_F3);
    const std::vector<Texts> rows = csvOut();
    ASSERT_EQ(rows.size(), 5u) << "the header and the four data rows";
    // Grid columns 1 to 22, the hidden ones included.
    EXPECT_EQ(rows[0].size(), 22u);
    EXPECT_EQ(rows[0][21], "部門名称");
    // The fourth data row of the file is grid row 5, because the first group's subtotal sits in
    // row 4.
    const int dataRows[] = {1, 2, 3, 5};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(rows[i + 1], gridCells(dataRows[i], 22)) << i;
}

// The usage report through the engine the build made to the test printer
// plug-in, on the format a new installation gets (made for the plug-in's
// printer type) under the name its settings give: a label a page, each
// row's part code and usage read back from its QR Codes.
class UsageReportOnTheEngine : public UsageReport {
protected:
    void openEngine() override
    {
        // The name is read from the shipped defaults and not repeated here, so the test fails if
        // the defaults and the formats that are made stop agreeing.
        const std::string name =
            platform::ini::readString((platform::testing::sourceDir() / "scripts" / "lib" / "ksb-defaults.ini").string(),
                                      "Format", "ZaikoSu_Report");
        ASSERT_FALSE(name.empty()) << "a new installation names the report's format";
        // The formats are written into the directory SetUp has just created, and before the engine
        // is opened or a setting names one of them.
        const std::string make = "'" + (platform::testing::buildExeDir() / "make-formats").string() + "' '" +
                                 root_.rft().string() + "' " + std::to_string(frame::testing::kTestPrinterType) +
                                 " > /dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        engine_.open(root_.exe(), root_.path() / "labels");
        setSettings("", "[Format]\r\nZaikoSu_Report=" + name + "\r\n");
    }
    void closeEngine() override { engine_.close(); }
    frame::testing::RealEngine engine_;
};

TEST_P(UsageReportOnTheEngine, EachPagesCodesAndUsageReadBackFromItsLabel)
{
    // Without the tools that read the codes nothing could be compared, so the test fails at once
    // and does not pass unread.
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    openFromMenu();
    key(Qt::Key_F3);
    ASSERT_EQ(grid().rows(), 5);
    boxes_.then(Button::Yes);
    key(Qt::Key_F4);
    EXPECT_EQ(boxTexts(), Texts{"リストを印刷します、よろしいですか？"});
    const std::vector<std::filesystem::path> labels = engine_.labels();
    ASSERT_EQ(labels.size(), 3u) << "a page per supplier and section";
    // The grid rows expected on each label, in page order: the same split as in the test on the
    // recorded calls.
    const std::vector<std::vector<int>> pages = {{1, 2}, {3}, {4}};
    for (std::size_t p = 0; p < pages.size(); ++p) {
        Texts expected;
        for (int r : pages[p]) {
            expected.push_back(grid().textMatrix(r, kUsageCode));
            // Column 12 is the month's usage. Page 1 expects P1 and 3 for lot L1, then P1 and 2
            // for lot L2.
            expected.push_back(grid().textMatrix(r, 12));
        }
        // The codes are compared as a sorted list, so their place on the label does not matter
        // while repeats still count: page 1 becomes 2, 3, P1, P1.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(cubemark::testing::zbarTexts(labels[p].string()), expected) << labels[p];
    }
}

// A TEST_P body runs only through an instantiation of its own suite, so each of the three suites
// needs one. Deriving from UsageReport does not bring its tests along.
INSTANTIATE_TEST_SUITE_P(Closing, UsageReportOnTheEngine, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);
INSTANTIATE_TEST_SUITE_P(Closing, UsageReport, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);
INSTANTIATE_TEST_SUITE_P(Closing, CaseReport, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace closing
