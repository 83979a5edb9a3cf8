// Filling the grid from a result file of 2 500 lines: pages, code tables,
// number formats, then rows selected with the mouse and the keyboard; the
// model is checked by Qt's tester throughout. Column widths under
// [GridWidth] and the row colours.
#include "warehouse/kit/grid.h"
#include "warehouse/kit/list_print.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <QWidget>
#include <array>

namespace kit {
namespace {

std::string resultLines(int lines)
{
    std::string text = "code\tname\tqty\tflag\n";
    for (int i = 1; i <= lines; ++i) {
        text += "C" + std::to_string(i) + "  \t部品" + std::to_string(i) + "\t" +
                (i == 1   ? "1234567.25"
                 : i == 2 ? "abc"
                          : std::to_string(i) + ".5") +
                "\t" + std::to_string(i % 3) + "\r\n";
    }
    return text;
}

class Fill : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.writeResult(resultLines(2500));
        ApplyGridStyle(grid);
        grid.resize(500, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // The key 4 is the grid column of the flag, column 0 being the row number. Codes 0 and 1
        // get names here and 2 gets none, which leaves a third of the lines to show the bare code.
        tables[0].ImportElement(4, "0：しない,1：する");
    }
    // Raises GridFillActive before every call, because what becomes of it is part of the result: a
    // fill that shows rows lowers it, while one with no rows or a failure leaves it up. The result
    // is 0 for success and -1 for failure.
    int fill(int page, int rows = 2500)
    {
        GridFillActive = true;
        return FillGridFromResult(grid, 4, tables, rows, formats, page);
    }
    testing::KitEnv env{"[SYSTEM]\nGridColor=1\n"};
    FlexGrid grid;
    // Declared after grid so that it is destroyed first and never watches a dead model. In Fatal
    // mode an inconsistent model signal or index ends the whole test program, not only the test at
    // hand.
    QAbstractItemModelTester tester{&grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::vector<values::CHashArray> tables =
        std::vector<values::CHashArray>(2);  // one spare, as the screens build them
    // Each pair is a column and its number of decimals, so {3, 2} turns 3.5 in the quantity column
    // into 3.50. The row numbers in column 0 stay ungrouped in spite of {0, 0}: row 2500 shows
    // 2500.
    std::vector<GridNumberFormat> formats{{0, 0}, {3, 2}};
};

TEST_F(Fill, WholeFileWithFormatsAndCodeTables)
{
    EXPECT_EQ(fill(0), 0);
    EXPECT_FALSE(GridFillActive);
    // Page 0 takes the file whole, without the limit of 1 000 lines a page: 2 500 lines and the
    // header row.
    EXPECT_EQ(grid.rows(), 2501);
    EXPECT_EQ(grid.cols(), 5);
    EXPECT_EQ(grid.colWidth(0), 800);
    EXPECT_EQ(grid.textMatrix(1, 1), "C1");  // trimmed
    EXPECT_EQ(grid.cellData(1, 1), "C1");
    EXPECT_EQ(grid.textMatrix(1, 2), "部品1");
    EXPECT_EQ(grid.textMatrix(1, 3), "1,234,567.25");
    // A quantity that is no number passes through the number format unchanged.
    EXPECT_EQ(grid.textMatrix(2, 3), "abc");
    EXPECT_EQ(grid.textMatrix(3, 3), "3.50");
    EXPECT_EQ(grid.textMatrix(3, 4), "しない");
    EXPECT_EQ(grid.textMatrix(1, 4), "する");
    EXPECT_EQ(grid.textMatrix(2, 4), "2");  // not in the table: the code
    // The cell data holds the name too, so the code 1 can't be read back from either the text or
    // the data of this cell.
    EXPECT_EQ(grid.cellData(1, 4), "する");
    EXPECT_EQ(grid.textMatrix(2500, 0), "2500");
    EXPECT_EQ(grid.row(), 1);
}

// Fields that repeat down the list, change and come back: every row shows
// its own field's text, formatted and named as a field met once.
TEST_F(Fill, RepeatedFieldsShowTheirOwnTexts)
{
    // The name 1 and the flag 1 stand in the same line, and only the flag may turn into する. The
    // quantities 2.5 and 2.50 differ in the file but show alike, " A" and "A " both trim to A, and
    // the empty name after a filled one must not keep the earlier text.
    env.writeResult("code\tname\tqty\tflag\n"
                    "A \t1\t2.5\t1\r\n"
                    "A \t1\t2.5\t1\r\n"
                    "B\t1\t2.50\t0\r\n"
                    " A\t2\tabc\t1\r\n"
                    "A \t\t2.5\t5\r\n");
    ASSERT_EQ(fill(0, 5), 0);
    ASSERT_EQ(grid.rows(), 6);
    const std::vector<std::array<std::string, 5>> expected = {
        {"1", "A", "1", "2.50", "する"},   {"2", "A", "1", "2.50", "する"}, {"3", "B", "1", "2.50", "しない"},
        {"4", "A", "2", "abc", "する"},    {"5", "A", "", "2.50", "5"},
    };
    for (int r = 1; r <= 5; ++r)
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(grid.textMatrix(r, c), expected[r - 1][c]) << "row " << r << " column " << c;
            // Column 0 is the row's number and not a field of the file, so only its text is
            // compared.
            if (c > 0) {
                EXPECT_EQ(grid.cellData(r, c), expected[r - 1][c]) << "row " << r << " column " << c;
            }
        }
}

TEST_F(Fill, PagesHoldAThousandLinesNumberedFromOne)
{
    fill(2);
    EXPECT_EQ(grid.rows(), 1001);
    EXPECT_EQ(grid.textMatrix(1, 1), "C1001");
    EXPECT_EQ(grid.textMatrix(1, 0), "1");
    EXPECT_EQ(grid.textMatrix(1000, 1), "C2000");
    EXPECT_EQ(grid.textMatrix(1000, 0), "1000");
    fill(3);
    EXPECT_EQ(grid.rows(), 501);
    EXPECT_EQ(grid.textMatrix(500, 1), "C2500");
}

TEST_F(Fill, NoDecimalsGroupsTheWholeNumber)
{
    // The same quantity, 1234567.25, showed two decimals in the whole-file test; with 0 decimals
    // it drops them and keeps the grouping.
    formats = {{3, 0}};
    fill(1);
    EXPECT_EQ(grid.textMatrix(1, 3), "1,234,567");
}

TEST_F(Fill, NoRowsLeavesTheHeaderAndTheFlag)
{
    // A full fill comes first, so the empty one has 2 500 old rows to clear away.
    fill(0);
    EXPECT_EQ(fill(0, 0), 0);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.cols(), 5);
    EXPECT_EQ(grid.colWidth(0), 800);
    EXPECT_TRUE(GridFillActive);
    const auto align = grid.gridModel().headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_EQ(align, Qt::AlignCenter);
    // The flag is shared by the whole program, so a test that ends with it raised lowers it by
    // hand, or it would leak into the next test.
    GridFillActive = false;
}

// Selected rows show in the selection colour only while highlighting is on.
bool highlighting(const FlexGrid& grid)
{
    // Both sides are brought to the platform's colour number before they are compared, since the
    // palette holds a QColor.
    return platform::ui::fromQColor(grid.palette().color(QPalette::Highlight)) == grid.gridStyle().backColorSel;
}

TEST_F(Fill, MissingResultFileIsReported)
{
    std::filesystem::remove(frame::program().paths.queryResultFile);
    EXPECT_EQ(fill(0, 3), -1);
    // The three rows asked for are there beside the header although nothing was read, so the row
    // count alone doesn't tell that a fill worked; the -1 does.
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_TRUE(GridFillActive);
    EXPECT_EQ(env.boxes.shown().size(), 1u);
    // A failed fill must leave the selection visible again, just as a good one does.
    EXPECT_TRUE(highlighting(grid));
    GridFillActive = false;
}

// A line the splitter refuses (beyond 32 767 characters) ends the fill as a
// failure; the lines before it stay.
TEST_F(Fill, LineThatCannotBeSplitIsReported)
{
    // The overlong line is the second data line and the third of the file. The message counts data
    // lines, hence 2行目, and the grid is cut back to the header and C1 although three rows were
    // asked for; C3 is never reached.
    env.writeResult("code\tname\nC1\t部品1\nC2\t" + std::string(40000, 'x') + "\nC3\t部品3\n");
    EXPECT_EQ(fill(0, 3), -1);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.textMatrix(1, 1), "C1");
    EXPECT_TRUE(GridFillActive);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_NE(env.boxes.shown()[0].text.find("2行目"), std::string::npos) << env.boxes.shown()[0].text;
    EXPECT_TRUE(highlighting(grid));
    GridFillActive = false;
}

// The name takes 36 000 bytes, more than 32 767, so a limit counted in bytes would refuse this
// line.
TEST_F(Fill, LongJapaneseLineWithinTheCharacterLimitIsShown)
{
    std::string name;
    for (int i = 0; i < 12000; ++i) name += "部";  // 36 000 bytes of UTF-8, 12 000 characters
    env.writeResult("code\tname\nC1\t" + name + "\n");
    EXPECT_EQ(fill(0, 1), 0);
    EXPECT_EQ(grid.textMatrix(1, 2), name);
    EXPECT_TRUE(highlighting(grid));
}

TEST_F(Fill, RowsAreSelectedWithTheMouseAndTheKeyboard)
{
    fill(1);
    grid.setFocus();
    // The clicks go to the viewport because a scroll area receives its mouse events there, and the
    // cell rectangles are used as positions in it. The fixture has shown the grid at 500 x 300, so
    // rows 2 and 5 have a place to be clicked.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(2, 1).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, grid.cellRect(5, 1).center());
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{2, 5}));
    // Shift extends from row 5, the last one clicked, so two steps down add rows 6 and 7 and make
    // 7 the current row.
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid.row(), 7);
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{2, 5, 6, 7}));  // Shift extends, Ctrl's row stays
    EXPECT_EQ(grid.textMatrix(grid.row(), 1), "C7");
}

TEST_F(Fill, AlternateRowsFollowGridColor)
{
    EXPECT_EQ(grid.gridStyle().backColorAlt, 0xFFFFC0u);
    // The new environment puts GridColor=0 in force while the fixture's own is still alive. The
    // style has to be applied again, as SetUp applied it under GridColor=1.
    testing::KitEnv plain("[SYSTEM]\nGridColor=0\n");
    ApplyGridStyle(grid);
    EXPECT_EQ(grid.gridStyle().backColorAlt, 0xFFFFFFu);
}

// A grid whose rows take colours by their state keeps every row plain,
// stripes or not, and may ask for higher rows.
TEST_F(Fill, AnUnstripedGridKeepsEveryRowPlain)
{
    // Taken from the style SetUp applied, so the first call, which names no height, can be checked
    // for leaving it alone.
    const int rowHeight = grid.gridStyle().rowHeightMinTwips;
    ApplyUnstripedGridStyle(grid);
    EXPECT_EQ(grid.gridStyle().backColorAlt, grid.gridStyle().backColor) << "GridColor=1 asks for stripes";
    EXPECT_EQ(grid.gridStyle().rowHeightMinTwips, rowHeight) << "the look's own height";
    ApplyUnstripedGridStyle(grid, 315);
    EXPECT_EQ(grid.gridStyle().rowHeightMinTwips, 315);
    EXPECT_EQ(grid.gridStyle().backColorAlt, grid.gridStyle().backColor);
}

class Widths : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The object name is the key the widths are stored under; two windows of the same name
        // would share one entry.
        window.setObjectName("Frm_SupplyGrid");
        grid.setCols(3);
    }
    testing::KitEnv env;
    QWidget window;
    FlexGrid grid;
};

TEST_F(Widths, SavedAndRestoredUnderTheWindowName)
{
    grid.setColWidth(0, 800);
    grid.setColWidth(1, 1500);
    grid.setColWidth(2, 2250);
    SaveGridWidths(window, grid);
    EXPECT_NE(env.settingsText().find("[GridWidth]"), std::string::npos);
    EXPECT_NE(env.settingsText().find("Frm_SupplyGrid=800,1500,2250"), std::string::npos);
    // A second grid with the same number of columns is needed, because stored widths are taken
    // only when their count matches.
    FlexGrid other;
    other.setCols(3);
    LoadGridWidths(window, other);
    EXPECT_EQ(other.colWidth(1), 1500);
    EXPECT_EQ(other.colWidth(2), 2250);
}

struct WidthCase {
    std::string name;
    std::string stored;
    std::vector<int> expected;
};
WMS_CASE_PRINTS_NAME(WidthCase)

class StoredWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(StoredWidths, AppliedOnlyWhenEveryColumnHasOne)
{
    testing::KitEnv env("[GridWidth]\nFrm_UnitGrid=" + GetParam().stored + "\n");
    FlexGrid grid;
    grid.setCols(3);
    // 1000 appears in none of the stored lists, so any column still at 1000 was left untouched.
    for (int c = 0; c < 3; ++c) grid.setColWidth(c, 1000);
    LoadGridWidths("Frm_UnitGrid", grid);
    EXPECT_EQ((std::vector<int>{grid.colWidth(0), grid.colWidth(1), grid.colWidth(2)}), GetParam().expected);
}

// A list of the wrong length is dropped as a whole: 1,2,3,4 for three columns does not set the
// first three. A fraction is rounded and not cut, so 1200.6 gives 1201.
INSTANTIATE_TEST_SUITE_P(GridWidth, StoredWidths,
                         ::testing::Values(WidthCase{"OnePerColumn", "800,1200,3000", {800, 1200, 3000}},
                                           WidthCase{"DecimalsRound", "800,1200.6,3000", {800, 1201, 3000}},
                                           WidthCase{"OneFewerIsIgnored", "800,1200", {1000, 1000, 1000}},
                                           WidthCase{"OneMoreIsIgnored", "1,2,3,4", {1000, 1000, 1000}},
                                           WidthCase{"BlankIsIgnored", "  ", {1000, 1000, 1000}}),
                         platform::testing::CaseName{});

class Colours : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setCols(3);
        grid.setRows(7);
    }
    testing::KitEnv env{"[SYSTEM]\nGridColor=1\n"};
    FlexGrid grid;
};

TEST_F(Colours, MarksAndStatusColours)
{
    MarkGridRow(grid, 2, 1);
    EXPECT_EQ(grid.cellForeColor(2, 0), 0xFF0000u);
    MarkGridRow(grid, 2, 2);
    EXPECT_EQ(grid.cellForeColor(2, 0), 0xFFu);
    // 9 is no known mark and leaves the colour of mark 2 in place, while 0 below does change the
    // colour.
    MarkGridRow(grid, 2, 9);
    EXPECT_EQ(grid.cellForeColor(2, 0), 0xFFu);
    MarkGridRow(grid, 2, 0);
    EXPECT_EQ(grid.cellForeColor(2, 0), platform::ui::kWindowFrame);
    ColorGridRowByStatus(grid, 3, 1);
    EXPECT_EQ(grid.cellForeColor(3, 1), 0xB58D06u);
    EXPECT_EQ(grid.cellForeColor(3, 2), 0xB58D06u);
    // The status colour starts at column 1; the row number's column keeps no colour of its own.
    EXPECT_EQ(grid.cellForeColor(3, 0), platform::ui::kNoColor);
    ColorGridRowByStatus(grid, 3, 7);
    EXPECT_EQ(grid.cellForeColor(3, 1), 0x80FFu);
    // Neither 8 nor 0 has a status colour, so the row still shows the one for 7. Unlike mark 0,
    // status 0 does not reset a row.
    ColorGridRowByStatus(grid, 3, 8);
    ColorGridRowByStatus(grid, 3, 0);
    EXPECT_EQ(grid.cellForeColor(3, 1), 0x80FFu);
}

TEST_F(Colours, StripesOnEvenRowsWhenGridColorIsOne)
{
    // Columns 1 and 2 are painted and column 0 stays without a colour. The last argument, when
    // true, paints every row plain even though GridColor is 1.
    StripeGridRows(grid, 1, 2, false);
    for (int r = 1; r < 7; ++r) EXPECT_EQ(grid.cellBackColor(r, 1), r % 2 == 0 ? 0xFFFFC0u : 0xFFFFFFu) << r;
    EXPECT_EQ(grid.cellBackColor(2, 0), platform::ui::kNoColor);
    StripeGridRows(grid, 1, 2, true);
    for (int r = 1; r < 7; ++r) EXPECT_EQ(grid.cellBackColor(r, 2), 0xFFFFFFu) << r;
}

// A row's print record: the named columns in their order, each quoted (a
// double-byte text of odd length padded, a quote before a comma changed),
// and each as the screen's field rule gives it.
TEST(GridRowRecordTest, QuotesTheNamedColumnsInTheirOrder)
{
    testing::KitEnv env;
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(2);
    grid.setTextMatrix(1, 0, "1");
    grid.setTextMatrix(1, 1, "C01");
    grid.setTextMatrix(1, 2, "部品");
    grid.setTextMatrix(1, 3, "在庫\",数");
    constexpr int columns[] = {3, 1, 2};
    // The columns come in the order of the list, not of the grid. In column 3 the quote before the
    // comma becomes ”, as a plain quote and comma would look like the end of the field. The text
    // then has 5 characters, an odd number, and gets a blank; 部品 has 2 and gets none, nor does
    // C01, which has no double-byte character.
    EXPECT_EQ(GridRowRecord(grid, 1, columns), "\"在庫\xE2\x80\x9D,数 \",\"C01\",\"部品\"");
    // The rule gets the column number and the shown text, and the quotes are put around what it
    // returns.
    const auto prefixed = [](int col, const std::string& shown) { return col == 1 ? std::string("c") + shown : shown; };
    constexpr int one[] = {1};
    EXPECT_EQ(GridRowRecord(grid, 1, one, prefixed), "\"cC01\"");
    EXPECT_EQ(GridRowRecord(grid, 1, {}), "") << "no columns, no fields";
}

TEST(TotalRecordTest, BlankFieldsThenTheCaptionAndTheTotal)
{
    testing::KitEnv env;
    EXPECT_EQ(TotalRecord(3, "合計金額", "1,234"), "\"\",\"\",\"\",\"合計金額\",\"1,234\"");
    // With no blank fields the record starts at the caption. 計 is a single character and is
    // padded.
    EXPECT_EQ(TotalRecord(0, "計", "\","), "\"計 \",\"\xE2\x80\x9D,\"") << "quoted as every field";
}

}  // namespace
}  // namespace kit
