// The shortage list screen driven as office staff drive it, on both
// databases: each search condition and the whole end day of the date
// range, the grid against aggregates the database's own client computes,
// items opened into their order lines (kept until the next search), the
// list printed through the recording stand-in engine, and a list that
// finds nothing or a database that fails.
#include "instock_fixture.h"
#include "ofact_view.h"

#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "warehouse/goodsout/frm_lfact.h"
#include "warehouse/kit/date_picker.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace goodsout {
namespace {

using namespace stock::testing;
using namespace lfact;
using platform::ui::Button;
using Texts = std::vector<std::string>;

// A number the grid or a database shows ("1,234.500", "7.000", "7") in
// one form; any other text as it is.
std::string numberOf(std::string text)
{
    // The separators go first, since strtod would stop at a comma: "1,234.500" becomes "1234.500"
    // and is read whole.
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text counts as a number when strtod used up every character. "2026-02-02" stops at the first
    // hyphen and comes back as text. An empty text needs its own check, because nothing is left
    // over there either and it would turn into "0.000".
    if (text.empty() || end != text.c_str() + text.size()) return text;
    char buffer[32];
    // Three decimals for whatever was a number, codes included: warehouse "01" becomes "1.000".
    // That does no harm in a comparison where both sides pass through here.
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// Parts P1 under types A and B and P2; finished goods G1. Lines shipped
// short (P1/A on 2 Feb, G1 late on 5 Feb), shipped in full (P2), and open
// demand: P1/A in O2 and O4, P1/B in O3, G1 in O4 (ordered late on 6
// Feb), P2 in O5 (covered by its stock). Stock: P1/A 5, P2 1 500, G1 2.
template <class Param>
class LFactTest : public ScreenTest<Frm_LFact, Param> {
protected:
    void SetUp() override
    {
        ScreenTest<Frm_LFact, Param>::SetUp();
        if (!this->db_) return;
        // ORDERNO supplies the heading of the order column, which the layout test reads back.
        this->setSettings("DEBUG=1", "ORDERNO=伝票番号\r\n");
        this->db_->exec(partRow("P1", "A", "01", "C1"));
        this->db_->exec(partRow("P1", "B", "01", "C1"));
        this->db_->exec(partRow("P2", "A", "02", "C2"));
        this->db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'X', '製一')");
        // Statuses '0' to '2' are open demand, '3' and above are shipped. P1/A therefore needs 7 +
        // 3 = 10 against a stock of 5, P1/B needs 4 against none, G1 needs 9 against 2, and P2
        // needs 1500 against exactly 1500. The late times, 23:30 and 23:00, are there to catch an
        // end day that is cut off at midnight.
        this->db_->exec(
            "INSERT INTO t_output (orderno, indexno, item_code, item_type, stock_no, cell_no, lotno, denotenum, "
            "realnum, status, typeflag, orderdate, realdate) VALUES "
            "('O1', 1, 'P1', 'A', '01', 'C1', 'L1', 10, 6, '3', '0', '2026-02-01 00:00:00', '2026-02-02 10:00:00'), "
            "('O1', 2, 'P2', 'A', '02', 'C2', 'L2', 5, 5, '3', '0', '2026-02-01 00:00:00', '2026-02-02 10:00:00'), "
            "('O2', 1, 'G1', 'X', '02', 'D1', 'L4', 3, 1, '4', '0', '2026-02-04 00:00:00', '2026-02-05 23:30:00'), "
            "('O2', 2, 'P1', 'A', '01', 'C1', '', 7, 0, '2', '0', '2026-02-04 00:00:00', NULL), "
            "('O3', 1, 'P1', 'B', '01', 'C1', '', 4, 0, '0', '0', '2026-02-04 00:00:00', NULL), "
            "('O4', 1, 'G1', 'X', '02', 'D1', '', 9, 0, '0', '0', '2026-02-06 23:00:00', NULL), "
            "('O4', 2, 'P1', 'A', '01', 'C1', '', 3, 0, '1', '0', '2026-02-06 08:00:00', NULL), "
            "('O5', 1, 'P2', 'A', '02', 'C2', '', 1500, 0, '0', '0', '2026-02-06 08:00:00', NULL)");
        // P1/B gets no stock row at all, so the screen has to treat missing stock as zero for it
        // to be listed.
        this->db_->exec(detailRow("01", "C1", "P1", "A", "L1", "5"));
        this->db_->exec(detailRow("02", "C2", "P2", "A", "L2", "1500"));
        this->db_->exec(detailRow("02", "D1", "G1", "X", "L4", "2"));
    }
    Frm_LFact& screen() const { return *this->screen_; }
    void chooseOutOfStock() const { this->template control<QRadioButton>("Opt_Type1")->click(); }
    void chooseShortage() const { this->template control<QRadioButton>("Opt_Type0")->click(); }
    // An empty text leaves that end of the order range open.
    void typeOrders(const char* begin, const char* end) const
    {
        this->template control<QLineEdit>("edt_OrdNoStart")->setText(begin);
        this->template control<QLineEdit>("edt_OrdNoEnd")->setText(end);
    }
    // A picker ticked on the day ("yyyy-mm-dd"), or unticked for "".
    void pickDay(const char* picker, const std::string& day) const
    {
        auto* p = this->template control<kit::DatePicker>(picker);
        // The tick decides whether the day takes part in the search, so an empty day only unticks
        // the picker and leaves its date alone.
        p->setChecked(!day.empty());
        if (!day.empty()) p->setDate(QDate::fromString(QString::fromStdString(day), "yyyy-MM-dd"));
    }
    void search() const { this->template control<QPushButton>("SearchBTN")->click(); }
    void clickExpand(int row) const
    {
        // Row 0 holds the headings, so the first listed item is row 1. The click goes to the
        // viewport, in whose coordinates the cell's rectangle is given.
        const QRect cell = this->grid().cellRect(row, kExpand);
        QTest::mouseClick(this->grid().viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Rows as "code/type count|mark order".
    Texts rows() const
    {
        // An order line has no code, type, count or mark, so O2 under its item reads "/ |O2". This
        // makes item rows and order lines easy to tell apart in the expected lists.
        Texts out;
        const auto& g = this->grid();
        for (int r = 1; r < g.rows(); ++r) {
            out.push_back(g.textMatrix(r, kCode) + "/" + g.textMatrix(r, kType) + " " + g.textMatrix(r, kCount) + "|" +
                          g.textMatrix(r, kExpand) + g.textMatrix(r, kOrder));
        }
        return out;
    }
    // Grid columns of every row, '|' between them, numbers in one form.
    Texts gridColumns(std::initializer_list<int> cols) const
    {
        Texts out;
        for (int r = 1; r < this->grid().rows(); ++r) {
            std::string s;
            // The separator is left out wherever the column equals the first one asked for, so the
            // first column must not be repeated in the list.
            for (int c : cols) s += (c == *cols.begin() ? "" : "|") + numberOf(this->grid().textMatrix(r, c));
            out.push_back(s);
        }
        return out;
    }
    // Gives query rows the same form as gridColumns, so the two can be compared directly. The
    // query must select its columns in the order in which the grid columns are named, and sort its
    // rows as the screen does.
    Texts oracleRows(const std::string& sql) const
    {
        Texts out;
        for (const auto& r : this->oracle(sql)) {
            std::string s;
            for (std::size_t i = 0; i < r.size(); ++i) s += (i == 0 ? "" : "|") + numberOf(r[i]);
            out.push_back(s);
        }
        return out;
    }
    std::string header(int col) const { return this->grid().textMatrix(0, col); }
};

// ---------------------------------------------------------------------------
// The search conditions.

struct SearchCase {
    // Becomes part of the test's name through DialectCaseName.
    std::string name;
    bool outOfStock;
    const char* orderBegin;
    const char* orderEnd;
    // Days are "yyyy-mm-dd"; an empty one leaves its picker unticked.
    std::string dayBegin;
    std::string dayEnd;
    // The expected list in screen order. An empty list also means that the print button must be
    // disabled.
    Texts rows;
};
WMS_CASE_PRINTS_NAME(SearchCase)

class LFactSearch : public LFactTest<std::tuple<Dialect, SearchCase>> {};

TEST_P(LFactSearch, ListsWhatTheConditionsChoose)
{
    const SearchCase& c = std::get<1>(GetParam());
    open();
    // The shortage list is the type the screen opens with, so it needs no click.
    if (c.outOfStock) chooseOutOfStock();
    typeOrders(c.orderBegin, c.orderEnd);
    pickDay("DTP_ZsDateBegin", c.dayBegin);
    pickDay("DTP_ZsDateEnd", c.dayEnd);
    search();
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(enabled("SCmd_Print"), !c.rows.empty());
    // A search that finds nothing is no error: the empty cases must pass without a message box
    // too.
    EXPECT_EQ(boxTexts(), Texts{});
    for (int r = 1; r < grid().rows(); ++r) {
        EXPECT_EQ(grid().textMatrix(r, kNo), std::to_string(r));
        EXPECT_EQ(grid().textMatrix(r, kKey), std::to_string(r)) << "the row key is the row's number";
    }
}

// The ranges choose which items appear and what is counted, but not the demand that makes an item
// short. From O4 on, P1/A has a demand of 3, less than its stock of 5, yet it is listed because
// its open demand over every order is 10. Up to O3, G1 is listed for its shipped line in O2,
// although its open line is in O4. The out-of-stock cases go by the day of the result instead: G1,
// ordered on 4 February and shipped on the 5th, is missing from a range ending on the 4th.
const SearchCase kSearchCases[] = {
    // Per item (code and type) the open demand of every order against the
    // item's stock; P2's stock covers its demand.
    // The count is of the item's lines in the ranges, of any status.
    {"ShortageOfEveryOrder", false, "", "", "", "", {"G1/X 2|+", "P1/A 3|+", "P1/B 1|+"}},
    {"ShortageFromAnOrder", false, "O4", "", "", "", {"G1/X 1|+", "P1/A 1|+"}},
    {"ShortageUpToAnOrder", false, "", "O3", "", "", {"G1/X 1|+", "P1/A 2|+", "P1/B 1|+"}},
    {"ShortageOfOneOrder", false, "O3", "O3", "", "", {"P1/B 1|+"}},
    // The range chooses lines by their order day; the end day is whole,
    // up to G1's order late in the evening.
    {"ShortageOfOrdersOfOneDay", false, "", "", "2026-02-06", "2026-02-06", {"G1/X 1|+", "P1/A 1|+"}},
    {"ShortageOrderedBeforeADay", false, "", "", "", "2026-02-05", {"G1/X 1|+", "P1/A 2|+", "P1/B 1|+"}},
    {"ShortageOfNoDay", false, "", "", "2026-02-07", "", {}},
    {"OutOfStockEverywhere", true, "", "", "", "", {"P1/A O1|", "G1/X O2|"}},
    {"OutOfStockFromAnOrder", true, "O2", "", "", "", {"G1/X O2|"}},
    {"OutOfStockUpToAnOrder", true, "", "O1", "", "", {"P1/A O1|"}},
    // G1 was shipped at 23:30 on the end day.
    {"OutOfStockEndDayWhole", true, "", "", "2026-02-03", "2026-02-05", {"G1/X O2|"}},
    {"OutOfStockBeforeTheEndDay", true, "", "", "2026-02-03", "2026-02-04", {}},
    {"OutOfStockOfOneDay", true, "", "", "2026-02-02", "2026-02-02", {"P1/A O1|"}},
    {"OutOfStockOfNoOrder", true, "O9", "", "", "", {}},
};
// Runs each condition once per database.
INSTANTIATE_TEST_SUITE_P(Conditions, LFactSearch, records::testing::onBothDatabases(kSearchCases),
                         records::testing::DialectCaseName());

// ---------------------------------------------------------------------------
// The list against independent aggregates, the layout of each list type.

class LFact : public LFactTest<Dialect> {};

TEST_P(LFact, ShortageListEqualsTheDemandLessStockPerItem)
{
    open();
    search();
    // Stock is summed in a subquery and not joined, since a join would count it once per order
    // line: P1/A, with two open lines, would show 10 instead of 5. Where t_item has no row for an
    // item, the outer join and coalesce fall back to the warehouse and cell of its order lines.
    EXPECT_EQ(gridColumns({kCode, kType, kDenote, kStock, kShort, kStockNo, kCell}),
              oracleRows("SELECT o.item_code, o.item_type, sum(o.denotenum), (SELECT coalesce(sum(d.realnum), 0) FROM "
                         "t_detail d WHERE d.item_code = o.item_code AND d.item_type = o.item_type), sum(o.denotenum) "
                         "- (SELECT coalesce(sum(d.realnum), 0) FROM t_detail d WHERE d.item_code = o.item_code AND "
                         "d.item_type = o.item_type), max(coalesce(i.stock_no, o.stock_no)), max(coalesce(i.cellno, "
                         "o.cell_no)) FROM t_output o LEFT JOIN t_item i ON i.code = o.item_code AND i.type = "
                         "o.item_type WHERE o.status IN ('0', '1', '2') GROUP BY o.item_code, o.item_type HAVING "
                         "sum(o.denotenum) > (SELECT coalesce(sum(d.realnum), 0) FROM t_detail d WHERE d.item_code = "
                         "o.item_code AND d.item_type = o.item_type) ORDER BY 1, 2"));
    // Thousands separators and the plant's three decimals.
    db_->exec("UPDATE t_output SET denotenum = 2500.5 WHERE orderno = 'O5'");
    // P2 now needs 2500.5 against 1500, so it joins the list as its fourth item, short by 1000.5.
    search();
    // Five rows are the headings and four items; the assertion keeps the reads of row 4 from going
    // past the end.
    ASSERT_EQ(grid().rows(), 5);
    EXPECT_EQ(grid().textMatrix(4, kCode), "P2");
    EXPECT_EQ(grid().textMatrix(4, kDenote), "2,500.500");
    EXPECT_EQ(grid().textMatrix(4, kStock), "1,500.000");
    EXPECT_EQ(grid().textMatrix(4, kShort), "1,000.500");
}

TEST_P(LFact, OutOfStockListEqualsTheLinesShippedShort)
{
    open();
    chooseOutOfStock();
    search();
    // This list reuses the grid's columns: kCount holds the order number and kStock the quantity
    // shipped. The result time is cut to its first ten characters, the day, because the two
    // databases may write the rest differently.
    EXPECT_EQ(gridColumns({kCount, kCode, kType, kDenote, kStock, kShort, kLot, kRealDate}),
              oracleRows("SELECT orderno, item_code, item_type, denotenum, realnum, denotenum - realnum, lotno, "
                         "substr(CAST(realdate AS varchar(30)), 1, 10) FROM t_output WHERE status >= '3' AND realnum "
                         "< denotenum ORDER BY orderno, item_code"));
}

TEST_P(LFact, EachListTypeHasItsHeadersColumnsAndButtons)
{
    open();
    struct Layout {
        const char* count;
        const char* stock;
        const char* shortage;
        bool dateShown;
        bool expandShown;
    };
    // Checks everything that depends on the list type in one place, so that the same expectations
    // can be applied again after switching back.
    const auto expectLayout = [this](const Layout& l) {
        EXPECT_EQ(header(kCount), l.count);
        EXPECT_EQ(header(kStock), l.stock);
        EXPECT_EQ(header(kShort), l.shortage);
        EXPECT_EQ(grid().colHidden(kRealDate), !l.dateShown);
        EXPECT_EQ(grid().colHidden(kExpand), !l.expandShown);
        EXPECT_EQ(grid().colHidden(kOrder), !l.expandShown);
        for (const char* b : {"Cmd_Expand", "cmd_AllExpand"})
            EXPECT_EQ(control<QPushButton>(b)->isVisible(), l.expandShown) << b;
        // These columns stay hidden in both list types, though they are filled and other tests
        // read them.
        for (int c : {kType, kStockName, kLot, kKey}) EXPECT_TRUE(grid().colHidden(c)) << c;
    };
    EXPECT_EQ(header(kOrder), "伝票番号");
    expectLayout({"明細件数", "在庫数", "不足数", false, true});
    // No search is made in this test: the layout has to follow the radio buttons alone, and
    // returning to the first type must restore it completely.
    chooseOutOfStock();
    expectLayout({"伝票番号", "実績数", "欠品数", true, false});
    chooseShortage();
    expectLayout({"明細件数", "在庫数", "不足数", false, true});
}

// ---------------------------------------------------------------------------
// Items opened into their open order lines.

TEST_P(LFact, AnItemOpensIntoItsOpenOrderLinesAndCloses)
{
    open();
    search();
    // Makes sure the click lands on P1/A, which follows G1 in code order.
    ASSERT_EQ(grid().textMatrix(2, kCode), "P1");
    clickExpand(2);
    // The item counts three lines but opens into two, since the line in O1 is already shipped.
    EXPECT_EQ(rows(), (Texts{"G1/X 2|+", "P1/A 3|-", "/ |O2", "/ |O4", "P1/B 1|+"}));
    // The opened lines add up to their item: 7 + 3 = 10.
    EXPECT_EQ(gridColumns({kOrder, kDenote}), (Texts{"|9.000", "|10.000", "O2|7.000", "O4|3.000", "|4.000"}));
    // Once an item is open the key no longer equals the row number: P1/B has moved to row 5 and
    // still has key 3.
    EXPECT_EQ(column(kKey), (Texts{"1", "2", "2", "2", "3"})) << "the order lines carry their item's key";
    // A click on an order line or outside the expand column does nothing.
    clickExpand(3);
    // The second click is on an item row, but in the code column.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(1, kCode).center());
    // The headings, three items and two order lines: neither click opened or closed anything.
    EXPECT_EQ(grid().rows(), 6);
    clickExpand(2);
    EXPECT_EQ(rows(), (Texts{"G1/X 2|+", "P1/A 3|+", "P1/B 1|+"}));
}

TEST_P(LFact, OrderLinesAreKeptUntilTheNextSearch)
{
    open();
    search();
    // Opening and closing once makes the screen fetch the order lines before the table is changed
    // behind its back.
    clickExpand(2);
    clickExpand(2);
    db_->exec("UPDATE t_output SET denotenum = 8 WHERE orderno = 'O2' AND indexno = 2");
    clickExpand(2);
    // Index 2 is the third listed row, the first order line under P1/A.
    EXPECT_EQ(gridColumns({kOrder, kDenote}).at(2), "O2|7.000") << "opened again from the lines fetched before";
    // P1/A keeps its place in row 2, as its demand only rises from 10 to 11.
    search();
    clickExpand(2);
    EXPECT_EQ(gridColumns({kOrder, kDenote}).at(2), "O2|8.000") << "a new search fetches afresh";
}

TEST_P(LFact, TheExpandKeyOpensTheItemOfTheCurrentRow)
{
    open();
    search();
    grid().setFocus();
    // Row 3 is P1/B; the key works on the current row, without a click on the expand column.
    grid().setRow(3);
    QTest::keyClick(&grid(), Qt::Key_F7);
    EXPECT_EQ(rows(), (Texts{"G1/X 2|+", "P1/A 3|+", "P1/B 1|-", "/ |O3"}));
    // Row 4 is now the order line of O3. A click on such a line does nothing, while the key finds
    // the item it belongs to.
    grid().setRow(4);
    QTest::keyClick(&grid(), Qt::Key_F7);
    EXPECT_EQ(rows(), (Texts{"G1/X 2|+", "P1/A 3|+", "P1/B 1|+"})) << "an order line closes its item";
}

TEST_P(LFact, ExpandAllOpensEveryItemThenClosesThem)
{
    open();
    search();
    const Texts closed{"G1/X 2|+", "P1/A 3|+", "P1/B 1|+"};
    const Texts opened{"G1/X 2|-", "/ |O4", "P1/A 3|-", "/ |O2", "/ |O4", "P1/B 1|-", "/ |O3"};
    // The same button does both jobs, and its second click has to take back the first.
    control<QPushButton>("cmd_AllExpand")->click();
    EXPECT_EQ(rows(), opened);
    control<QPushButton>("cmd_AllExpand")->click();
    EXPECT_EQ(rows(), closed);
    // With the first item already open, expand-all closes.
    clickExpand(1);
    // One open item out of three is enough for the button to close rather than open the others.
    control<QPushButton>("cmd_AllExpand")->click();
    EXPECT_EQ(rows(), closed);
    // After closing, the caption must offer expanding again.
    EXPECT_EQ(control<QPushButton>("cmd_AllExpand")->text(), QString("全て展開(F9)"));
}

// Walking down or up, the row beyond the current one stays in sight; rows
// are not striped.
TEST_P(LFact, TheViewMovesOnOneRowAtItsEdges)
{
    open();
    search();
    control<QPushButton>("cmd_AllExpand")->click();
    auto& g = grid();
    // The headings, three items and four order lines.
    ASSERT_EQ(g.rows(), 8);
    testing::showRowsExactly(g, 3);
    // The view must really be this low, or the rows would all fit and the walk would never reach
    // an edge.
    ASSERT_EQ(g.viewport()->height(), 3 * g.rowHeight(0));
    g.setFocus();
    g.setRow(1);
    // Stops at row 6, the last one with a row below it. The strict comparison demands that the
    // next row is in sight before the cursor gets there.
    for (int r = 2; r < 7; ++r) {
        QTest::keyClick(&g, Qt::Key_Down);
        ASSERT_EQ(g.row(), r);
        EXPECT_GT(g.bottomRow(), r) << "row " << r;
    }
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.bottomRow(), 7) << "nothing follows the last row";
    // The same walk upwards, with row 1 left out because nothing but the headings lies above it.
    for (int r = 6; r > 1; --r) {
        QTest::keyClick(&g, Qt::Key_Up);
        ASSERT_EQ(g.row(), r);
        EXPECT_LT(g.topRow(), r) << "row " << r;
    }
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.topRow(), 1);
    EXPECT_EQ(g.gridStyle().backColorAlt, 0xFFFFFFu);
    EXPECT_EQ(g.gridStyle().backColor, g.gridStyle().backColorAlt);
}

TEST_P(LFact, TheOutOfStockListOpensNothing)
{
    open();
    chooseOutOfStock();
    search();
    const Texts listed = rows();
    // Without this, an empty list would pass the final comparison as unchanged.
    ASSERT_EQ(listed.size(), 2u);
    grid().setFocus();
    grid().setRow(1);
    // Both expand buttons are hidden in this list, so the keys and a direct call are the ways left
    // to try.
    QTest::keyClick(&grid(), Qt::Key_F7);
    QTest::keyClick(&grid(), Qt::Key_F9);
    // Calls the method that opens an item directly, past whatever the keys check first.
    screen().ToggleItemRow(1, true);
    EXPECT_EQ(rows(), listed);
}

TEST_P(LFact, ChangingTheTypeEmptiesTheList)
{
    open();
    search();
    ASSERT_EQ(grid().rows(), 4);
    chooseOutOfStock();
    // Only the headings are left, although no new search was made.
    EXPECT_EQ(grid().rows(), 1);
    // The print button stays as the search left it; printing finds nothing.
    EXPECT_TRUE(enabled("SCmd_Print"));
    // The answer is queued before the call that shows the box.
    boxes_.then(Button::Ok);
    screen().SCmd_Print_Click();
    // This is the single box: with no rows to print, the question whether to print must not come
    // first.
    EXPECT_EQ(boxTexts(), Texts{"印刷対象のデータがありません!"});
}

// ---------------------------------------------------------------------------
// Printing through the recording stand-in engine.

class LFactPrint : public LFact {
protected:
    void SetUp() override
    {
        LFact::SetUp();
        // The base may have stopped without a database, and then there is nothing to prepare here
        // either.
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        // The files need only exist for these tests; their content is a placeholder.
        std::ofstream(root_.rft() / "short.fmt") << "format";
        std::ofstream(root_.rft() / "lack.fmt") << "format";
        // The [Format] section names one file per list type, and ORDERNO is given again beside it.
        setSettings("DEBUG=1",
                    "ORDERNO=伝票番号\r\n[Format]\r\nOutputShortList=short.fmt\r\nOutputLackList=lack.fmt\r\n");
    }
    void TearDown() override
    {
        // Closed before the base tears down, since the library was loaded from the test's own
        // folder.
        frame::printEngine().close();
        LFact::TearDown();
    }
    // Answers the question with yes and returns every engine call since the set-up. Call 0 is
    // therefore the opening, call 1 the format and call 2 the first record.
    Texts printed()
    {
        boxes_.then(Button::Yes);
        screen().SCmd_Print_Click();
        return engineCalls();
    }
};

TEST_P(LFactPrint, TheShortageListPrintsEveryRowWithItsOrderLines)
{
    open();
    search();
    // Opens G1 alone. The list prints as it stands in the grid, so O4 under G1 gets a record and
    // the lines of the closed items do not: G1, O4, P1/A and P1/B make four.
    clickExpand(1);
    const Texts c = printed();
    ASSERT_EQ(c.size(), 7u) << "open, format, four records, print";
    // The tail of the path is enough, as the rest is the test's own folder.
    EXPECT_NE(c[1].find("Rft/short.fmt"), std::string::npos) << c[1];
    // Order, line count, no date, code, type, name, warehouse and its
    // name, cell, demand, stock, short.
    EXPECT_EQ(c[2],
              "YvSetPrintData \"\"\",\"2\",\"\",\"G1\",\"X\",\"製一\",\"02\",\"普通\",\"D1\",\"9.000\","
              "\"2.000\",\"7.000\"\", 1");
    // An order line fills two of the twelve fields, its order number and its demand. The closing
    // number is 1 on the first record and 0 on those after it.
    EXPECT_EQ(c[3], "YvSetPrintData \"\"O4\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"9.000\",\"\",\"\"\", 0");
    EXPECT_EQ(c[4].rfind("YvSetPrintData \"\"\",\"3\",\"\",\"P1\",\"A\",\"名P1 \",\"01\",\"平置\",\"C1\",\"10.000\","
                         "\"5.000\",\"5.000\"\", 0",
                         0),
              0u)
        << c[4];
    // The print call follows the last record, so nothing may be sent after it.
    EXPECT_EQ(c[6], "YvPrintLabel");
    EXPECT_EQ(boxTexts(), Texts{"リストを印刷します、よろしいですか？"});
    EXPECT_TRUE(enabled("SCmd_Print"));
}

TEST_P(LFactPrint, TheOutOfStockListPrintsElevenFieldsWithTheResultDay)
{
    open();
    chooseOutOfStock();
    search();
    const Texts c = printed();
    // One record for P1/A of O1 and one for G1 of O2.
    ASSERT_EQ(c.size(), 5u) << "open, format, two records, print";
    EXPECT_NE(c[1].find("Rft/lack.fmt"), std::string::npos) << c[1];
    // The order number leads and there is no line count, hence eleven fields against the shortage
    // list's twelve. The result day is printed with slashes, while the grid shows hyphens; 10
    // ordered less 6 shipped leaves 4.
    EXPECT_EQ(c[2],
              "YvSetPrintData \"\"O1\",\"2026/02/02\",\"P1\",\"A\",\"名P1 \",\"01\",\"平置\",\"C1\",\"10.000\","
              "\"6.000\",\"4.000\"\", 1");
    EXPECT_EQ(c[3],
              "YvSetPrintData \"\"O2\",\"2026/02/05\",\"G1\",\"X\",\"製一\",\"02\",\"普通\",\"D1\",\"3.000\","
              "\"1.000\",\"2.000\"\", 0");
}

TEST_P(LFactPrint, NoIsNothingAndAMissingFormatLeavesPrintingPossible)
{
    open();
    search();
    boxes_.then(Button::No);
    screen().SCmd_Print_Click();
    // That call comes from the set-up, so answering no sent nothing.
    EXPECT_EQ(engineCalls().size(), 1u) << "only the engine's opening";
    setSettings("DEBUG=1", "[Format]\r\nOutputShortList=missing.fmt\r\n");
    // Two answers are needed: yes to the question, then OK to the message about the missing file.
    boxes_.then(Button::Yes).then(Button::Ok);
    screen().SCmd_Print_Click();
    // Texts add up over the test: the question answered no, the question answered yes, and the
    // message.
    ASSERT_EQ(boxTexts().size(), 3u);
    EXPECT_EQ(boxTexts()[2].rfind("フォーマットファイルが存在しません！", 0), 0u) << boxTexts()[2];
    // The missing format is noticed before anything reaches the engine.
    EXPECT_EQ(engineCalls().size(), 1u);
    EXPECT_TRUE(enabled("SCmd_Print"));
}

// ---------------------------------------------------------------------------
// Nothing found, and a database that fails.

TEST_P(LFact, ANewSearchThatFindsNothingEmptiesTheList)
{
    open();
    search();
    ASSERT_EQ(grid().rows(), 4);
    // No order number reaches O9, so the range is valid but empty.
    typeOrders("O9", "");
    search();
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_FALSE(enabled("SCmd_Print"));
    EXPECT_EQ(boxTexts(), Texts{});
    // The search must hand the screen back even when it found nothing.
    EXPECT_TRUE(enabled("SearchBTN"));
    EXPECT_TRUE(screen().isEnabled());
}

TEST_P(LFact, AFailedSearchShowsNoEarlierListAndSaysSo)
{
    open();
    search();
    ASSERT_EQ(grid().rows(), 4);
    // The shortage list needs this table for the stock, so the next search fails in the database
    // while the earlier result is still on screen.
    db_->exec("DROP TABLE t_detail");
    boxes_.then(Button::Ok);
    search();
    EXPECT_EQ(grid().rows(), 1) << "the earlier list in the result file is not this search's";
    EXPECT_FALSE(enabled("SCmd_Print"));
    ASSERT_EQ(boxTexts().size(), 1u) << "the driver's message, once";
    // The table's name is looked for and not the whole text, because each database words the error
    // in its own way.
    EXPECT_NE(boxTexts()[0].find("t_detail"), std::string::npos) << boxTexts()[0];
    EXPECT_TRUE(enabled("SearchBTN"));
    // A failure on the way must not leave the screen or its search button disabled.
    EXPECT_TRUE(screen().isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Dialects, LFact, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);
// A suite of its own: the tests written for LFact are not repeated with the engine loaded,
// although LFactPrint derives from it.
INSTANTIATE_TEST_SUITE_P(Dialects, LFactPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsout
