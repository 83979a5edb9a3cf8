// A grid laid out from its column table: headers from the table or the
// plant's words, widths from the header, alignments, each hide rule, the
// decimals of quantity columns, and rows copied to a record and back.
#include "warehouse/kit/grid_columns.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"
#include "warehouse/kit/grid_screen.h"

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

}  // namespace
}  // namespace kit
