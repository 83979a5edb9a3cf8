// A grid laid out from its column table: headers from the table or the
// plant's words, widths from the header, alignments, each hide rule, the
// decimals of quantity columns, and rows copied to a record and back.
#include "warehouse/kit/grid_columns.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"
#include "warehouse/kit/grid_screen.h"

#include <sstream>

namespace kit {
namespace {

using platform::ui::CellAlign;

struct Lot {
    std::string cell, lot;
};

enum : int { kNo, kCell, kLot, kQty, kMemo, kInput, kHidden, kCols };

constexpr GridColumn<Lot> kTable[] = {
    {.id = kNo, .header = "No.", .align = CellAlign::Center},
    {.id = kCell, .header = "棚番  ", .property = &Lot::cell},
    {.id = kLot, .headerKey = "TXT_LOTNO", .headerTail = "   ", .hide = HideRule::WithoutTrack, .property = &Lot::lot},
    {.id = kQty, .header = "数量", .align = CellAlign::Right, .decimals = kQuantityDecimals},
    {.id = kMemo, .header = "memo1", .hide = HideRule::PerEdition, .hideKey = "KAV,ZORE"},
    {.id = kInput, .header = "備考", .hide = HideRule::PerIniKey, .hideKey = "INSHOWSET/1INPUTSHOW", .decimals = 1},
    {.id = kHidden, .header = "index", .hide = HideRule::Always},
};
static_assert(std::size(kTable) == kCols && ColumnsInOrder(kTable));
constexpr GridColumn<Lot> kShuffled[] = {{.id = 1}, {.id = 0}};
static_assert(!ColumnsInOrder(kShuffled), "a table out of order is refused");

TEST(GridColumnsTest, LaysTheGridOutFromTheTable)
{
    testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\nTRACK=1\n[MEMOSET]\nTXT_LOTNO=ロット\n");
    platform::ui::FlexGrid grid;
    const std::vector<GridNumberFormat> formats = BuildGridColumns<Lot>(grid, kTable, {});
    ASSERT_EQ(grid.cols(), kCols);
    EXPECT_EQ(grid.textMatrix(0, kCell), "棚番") << "trailing blanks only widen";
    EXPECT_EQ(grid.colWidth(kCell), 6 * 100 + 120);
    EXPECT_EQ(grid.textMatrix(0, kLot), "ロット") << "the plant's word heads the lot column";
    EXPECT_EQ(grid.colWidth(kLot), 9 * 100 + 120) << "six bytes of word and three blanks";
    grid.setRows(2);
    const auto alignment = [&](int col) {
        return grid.gridModel().index(0, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(kQty), Qt::AlignRight);
    EXPECT_EQ(alignment(kNo), Qt::AlignHCenter);
    EXPECT_FALSE(grid.colHidden(kLot));
    EXPECT_TRUE(grid.colHidden(kMemo)) << "no edition";
    EXPECT_FALSE(grid.colHidden(kInput));
    EXPECT_TRUE(grid.colHidden(kHidden));
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0].field, kQty);
    EXPECT_EQ(formats[0].decimals, 2) << "the plant's quantity decimals";
    EXPECT_EQ(formats[1].field, kInput);
    EXPECT_EQ(formats[1].decimals, 1);
}

struct HideCase {
    std::string name;
    std::string settings;
    std::string edition;
    bool lotHidden, memoHidden, inputHidden;
};
WMS_CASE_PRINTS_NAME(HideCase)

class HideRules : public ::testing::TestWithParam<HideCase> {};

TEST_P(HideRules, FollowTheSettingsAndTheEdition)
{
    const HideCase& c = GetParam();
    testing::KitEnv env(c.settings);
    platform::ui::FlexGrid grid;
    ScreenContext context;
    context.editionKey = c.edition;
    BuildGridColumns<Lot>(grid, kTable, context);
    EXPECT_EQ(grid.colHidden(kLot), c.lotHidden);
    EXPECT_EQ(grid.colHidden(kMemo), c.memoHidden);
    EXPECT_EQ(grid.colHidden(kInput), c.inputHidden);
    EXPECT_TRUE(grid.colHidden(kHidden));
}

INSTANTIATE_TEST_SUITE_P(
    Kit, HideRules,
    ::testing::Values(HideCase{"TrackOff", "[SYSTEM]\nTRACK=0\n", "", true, true, false},
                      HideCase{"TrackMissing", "", "", true, true, false},
                      HideCase{"EditionListed", "[SYSTEM]\nTRACK=1\n", "ZORE", false, false, false},
                      HideCase{"EditionNotListed", "[SYSTEM]\nTRACK=1\n", "KA", false, true, false},
                      HideCase{"IniKeyOne", "[INSHOWSET]\n1INPUTSHOW=1\n", "", true, true, true},
                      HideCase{"IniKeyZero", "[INSHOWSET]\n1INPUTSHOW=0\n", "", true, true, false}),
    platform::testing::CaseName{});

TEST(GridColumnsTest, CopiesARowToTheRecordAndBack)
{
    testing::KitEnv env("[SYSTEM]\nTRACK=1\n");
    platform::ui::FlexGrid grid;
    BuildGridColumns<Lot>(grid, kTable, {});
    grid.setRows(3);
    RecordToRow<Lot>(Lot{"A-01", "L7"}, grid, 2, kTable);
    EXPECT_EQ(grid.textMatrix(2, kCell), "A-01");
    EXPECT_EQ(grid.textMatrix(2, kLot), "L7");
    EXPECT_EQ(grid.cellData(2, kLot), "L7") << "as loaded: the data value too";
    EXPECT_EQ(grid.textMatrix(2, kQty), "") << "an unbound column is left alone";
    grid.setTextMatrix(2, kLot, "L8");
    Lot back;
    RowToRecord<Lot>(grid, 2, kTable, back);
    EXPECT_EQ(back.cell, "A-01");
    EXPECT_EQ(back.lot, "L8");
}

// A record of every kind a column binds: texts as shown, a code, a date,
// a quantity, an amount with one decimal and whole numbers.
struct Line {
    std::string memo, stock, period;
    double qty = 7, amount = 0;
    std::int16_t line = 3;
    std::int32_t count = 0;
};

enum : int { kLMemo, kLStock, kLPeriod, kLQty, kLAmount, kLLine, kLCount, kLCols };

constexpr GridColumn<Line> kLineTable[] = {
    {.id = kLMemo, .header = "備考", .property = &Line::memo},
    {.id = kLStock, .header = "倉庫", .property = &Line::stock, .form = CellForm::Code, .scope = BindScope::Line},
    {.id = kLPeriod, .header = "期限", .property = &Line::period, .form = CellForm::Date},
    {.id = kLQty, .header = "数量", .decimals = kQuantityDecimals, .property = &Line::qty},
    {.id = kLAmount, .header = "金額", .decimals = 1, .property = &Line::amount},
    {.id = kLLine, .header = "明細", .property = &Line::line, .scope = BindScope::Line},
    {.id = kLCount, .header = "件数", .property = &Line::count},
};
static_assert(std::size(kLineTable) == kLCols && ColumnsInOrder(kLineTable));

std::string plain(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

// The bound property as text, to compare whatever its kind.
std::string propertyText(const Line& l, int col)
{
    switch (col) {
        case kLMemo:
            return l.memo;
        case kLStock:
            return l.stock;
        case kLPeriod:
            return l.period;
        case kLQty:
            return plain(l.qty);
        case kLAmount:
            return plain(l.amount);
        case kLLine:
            return std::to_string(l.line);
        default:
            return std::to_string(l.count);
    }
}

struct BindCase {
    std::string name;
    int col;
    std::string cell;   // the cell's text
    std::string kept;   // the property afterwards
    std::string shown;  // the cell the property gives back
    bool refused;
};
WMS_CASE_PRINTS_NAME(BindCase)

class RowBinding : public ::testing::TestWithParam<BindCase> {};

TEST_P(RowBinding, CopiesACellToItsPropertyAndBack)
{
    const BindCase& c = GetParam();
    testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\n");
    platform::ui::FlexGrid grid;
    BuildGridColumns<Line>(grid, kLineTable, {});
    grid.setRows(3);
    grid.setTextMatrix(1, c.col, c.cell);
    Line record;
    const RowRead read = RowToRecord<Line>(grid, 1, kLineTable, record);
    EXPECT_EQ(read.ok(), !c.refused);
    EXPECT_EQ(read.refusedCol, c.refused ? c.col : -1) << "the refusal names its column";
    EXPECT_EQ(propertyText(record, c.col), c.kept);
    RecordToRow<Line>(record, grid, 2, kLineTable);
    EXPECT_EQ(grid.textMatrix(2, c.col), c.shown);
    EXPECT_EQ(grid.cellData(2, c.col), c.shown) << "as loaded: the data value too";
}

const BindCase kBindings[] = {
    {"AText", kLMemo, "棚の奥", "棚の奥", "棚の奥", false},
    {"AnEmptyText", kLMemo, "", "", "", false},
    {"ACodeText", kLStock, "01：第一倉庫", "01", "01", false},
    {"ACodeAlone", kLStock, " 02 ", "02", "02", false},
    {"AnEmptyCode", kLStock, "", "", "", false},
    {"ADateKeptAsItsDigits", kLPeriod, "2026/02/01", "20260201", "2026/02/01", false},
    {"AnEmptyDate", kLPeriod, "", "", "", false},
    {"AQuantityWithThePlantsDecimals", kLQty, "12.5", "12.5", "12.50", false},
    {"AQuantityShownAsTheLinesShowIt", kLQty, "1234.5", "1234.5", "1234.50", false},
    {"AnEmptyQuantityIsZero", kLQty, "", "0", "0.00", false},
    {"ARefusedQuantityKeepsTheProperty", kLQty, "12x", "7", "7.00", true},
    {"AnAmountWithItsOwnDecimals", kLAmount, "1234.56", "1234.56", "1,234.6", false},
    {"AWholeNumber", kLLine, "12", "12", "12", false},
    {"AWholeNumberTooLargeForItsProperty", kLLine, "40000", "3", "3", true},
    {"ANegativeWholeNumber", kLCount, "-4", "-4", "-4", false},
    {"ARefusedWholeNumber", kLCount, "four", "0", "0", true},
};
INSTANTIATE_TEST_SUITE_P(Kit, RowBinding, ::testing::ValuesIn(kBindings), platform::testing::CaseName{});

// Every data row as a record of its own: row 0 (the headers) is no
// record, and a cell its property refuses leaves the property at its
// default rather than at the row before's value.
TEST(GridColumnsTest, ReadsEachDataRowAsAFreshRecord)
{
    testing::KitEnv env;
    platform::ui::FlexGrid grid;
    BuildGridColumns<Line>(grid, kLineTable, {});
    EXPECT_TRUE(RowRecords<Line>(grid, kLineTable).empty()) << "the header row only";
    grid.setRows(3);
    grid.setTextMatrix(1, kLMemo, "first");
    grid.setTextMatrix(1, kLQty, "12.5");
    grid.setTextMatrix(2, kLMemo, "second");
    grid.setTextMatrix(2, kLQty, "many");
    const std::vector<Line> lines = RowRecords<Line>(grid, kLineTable);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].memo, "first");
    EXPECT_EQ(lines[0].qty, 12.5);
    EXPECT_EQ(lines[1].memo, "second");
    EXPECT_EQ(lines[1].qty, 7) << "refused: the record's default";
    EXPECT_EQ(RowRecord<Line>(grid, 2, kLineTable).memo, "second");
}

TEST(GridColumnsTest, AScopeCopiesOnlyItsColumns)
{
    testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\n");
    platform::ui::FlexGrid grid;
    BuildGridColumns<Line>(grid, kLineTable, {});
    grid.setRows(2);
    for (const auto& [col, text] : {std::pair{kLMemo, "m"}, {kLStock, "05：第五"}, {kLQty, "2"}, {kLLine, "9"}})
        grid.setTextMatrix(1, col, text);
    Line head;
    EXPECT_TRUE(RowToRecord<Line>(grid, 1, kLineTable, head, BindScope::Line).ok());
    EXPECT_EQ(head.stock, "05");
    EXPECT_EQ(head.line, 9);
    EXPECT_EQ(head.memo, "") << "a row's own value is not the line's";
    EXPECT_EQ(head.qty, 7);
    Line row;
    EXPECT_TRUE(RowToRecord<Line>(grid, 1, kLineTable, row, BindScope::Row).ok());
    EXPECT_EQ(row.memo, "m");
    EXPECT_EQ(row.qty, 2);
    EXPECT_EQ(row.stock, "") << "the line's value is not the row's";
    EXPECT_EQ(row.line, 3);
}

// A look-up's result line into a record by field number: one field may
// fill two properties, and a number field that is none leaves its
// property as it was.
TEST(GridColumnsTest, AResultLineFillsItsFields)
{
    static constexpr ResultField<Line> kFields[] = {
        {1, &Line::stock}, {2, &Line::memo}, {2, &Line::qty}, {3, &Line::line}, {4, &Line::count}};
    Line record;
    EXPECT_TRUE(ResultToRecord<Line>(ResultRow("01\t12.5\t4\t-2"), kFields, record));
    EXPECT_EQ(record.stock, "01");
    EXPECT_EQ(record.memo, "12.5");
    EXPECT_EQ(record.qty, 12.5);
    EXPECT_EQ(record.line, 4);
    EXPECT_EQ(record.count, -2);
    Line refused;
    EXPECT_FALSE(ResultToRecord<Line>(ResultRow("02\tx\t5\t1"), kFields, refused));
    EXPECT_EQ(refused.memo, "x");
    EXPECT_EQ(refused.qty, 7) << "no number: the property as it was";
    EXPECT_EQ(refused.line, 5) << "the fields after it still count";
}

// A column whose header word comes from elsewhere than a [MEMOSET] key.
TEST(GridColumnsTest, AnOrderGridFreezesItsNumberAndMarkColumns)
{
    testing::KitEnv env("[SYSTEM]\nTRACK=1\n");
    platform::ui::FlexGrid grid;
    grid.setRows(5);
    BuildOrderGrid<Lot>(grid, kTable, {}, kNo, kCell);
    EXPECT_EQ(grid.cols(), kCols) << "the table's columns";
    EXPECT_EQ(grid.textMatrix(0, kCell), "棚番");
    EXPECT_TRUE(grid.colHidden(kHidden));
    EXPECT_EQ(grid.colWidth(kNo), kNumberColumnTwips) << "the number column at its fixed width, not its header's";
    EXPECT_EQ(grid.frozenCols(), kCell + 1) << "up to the mark column";
    EXPECT_EQ(grid.selectionForeColumn(), kCell);
    EXPECT_EQ(grid.rows(), 1) << "only the header row";
    EXPECT_EQ(grid.gridStyle().rowHeightMinTwips, kOrderRowTwips);
    EXPECT_EQ(grid.gridStyle().backColorAlt, grid.gridStyle().backColor) << "no stripes";
}

TEST(GridColumnsTest, AHeaderWordFunctionHeadsItsColumn)
{
    testing::KitEnv env;
    static constexpr GridColumn<Line> kWord[] = {
        {.id = 0, .headerTail = "  ", .headerWord = [] { return std::string("色"); }},
    };
    platform::ui::FlexGrid grid;
    BuildGridColumns<Line>(grid, kWord, {});
    EXPECT_EQ(grid.textMatrix(0, 0), "色");
    EXPECT_EQ(grid.colWidth(0), 4 * 100 + 120) << "two bytes of word and two blanks";
}

}  // namespace
}  // namespace kit
