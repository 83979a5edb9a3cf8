// Cell generation: the checks as tables of cases, the numbering against
// PostgreSQL's generate_series, and the warehouse with its cells stored as
// one on both databases.
#include "warehouse/stores/cell_generation.h"

#include "platform/test_cases.h"
#include "stores_fixture.h"

namespace stores {
namespace {

using namespace stores::testing;

using Texts = std::vector<std::string>;

// The texts stand in the order bank, bay, level, mix. An empty expected means that the dimensions
// pass.
struct DimensionCase {
    std::string name;
    std::string type;
    DimensionTexts texts;
    std::optional<CheckFailure> expected;
};
WMS_CASE_PRINTS_NAME(DimensionCase)

constexpr const char* kRequired = "必須なデータを入力してください。";
constexpr const char* kDigits = "半角数字を入力してください。";
constexpr const char* kTwo = "入力データが範囲01-99を超えました！";
constexpr const char* kOne = "入力データが範囲1-9を超えました！";
constexpr const char* kTooMany = "棚番の数が20000を超えました！";
using F = DimensionField;
// Short name for the case tables; text that is not a number expects a Warning box instead.
const CheckBox E = CheckBox::Error;

class Dimensions : public ::testing::TestWithParam<DimensionCase> {};

// Compares the whole failure, so message, kind of box and field to return to must all match.
TEST_P(Dimensions, StopAtTheFirstFailure)
{
    const DimensionCase& c = GetParam();
    EXPECT_EQ(CheckDimensions(c.type, c.texts), c.expected);
}

// BankEmpty leaves all four texts empty and expects the bank alone, which pins the order of
// checking. The bay limit depends on the type: 10 bays fail for type 0, while 99 pass for type 1.
// Type 2 passes even with nothing entered.
INSTANTIATE_TEST_SUITE_P(
    Checks, Dimensions,
    ::testing::Values(
        DimensionCase{"AllGiven", "0", {"2", "3", "4", "1"}, std::nullopt},
        DimensionCase{"BankEmpty", "0", {"", "", "", ""}, CheckFailure{kRequired, E, F::MaxBank}},
        DimensionCase{
            "BankNotANumber", "0", {"x", "3", "4", "1"}, CheckFailure{kDigits, CheckBox::Warning, F::MaxBank}},
        DimensionCase{"BankZero", "9", {"0", "3", "4", "1"}, CheckFailure{kTwo, E, F::MaxBank}},
        DimensionCase{"BanksBeyondTwoDigits",
                      "0",
                      {"100", "3", "4", "1"},
                      CheckFailure{"【開始棚番号＋最大棚数】入力データが範囲1-99を超えました！", E, F::MaxBank}},
        DimensionCase{"BayEmpty", "0", {"2", "", "4", "1"}, CheckFailure{kRequired, E, F::MaxBay}},
        DimensionCase{"BayNotANumber", "0", {"2", "-", "4", "1"}, CheckFailure{kDigits, CheckBox::Warning, F::MaxBay}},
        DimensionCase{"BayZeroOfAVerticalStore", "1", {"1", "0", "4", "1"}, CheckFailure{kOne, E, F::MaxBay}},
        DimensionCase{"TenBaysOfAHorizontalStore", "0", {"2", "10", "4", "1"}, CheckFailure{kOne, E, F::MaxBay}},
        DimensionCase{"NinetyNineBaysOfAVerticalStore", "1", {"1", "99", "4", "1"}, std::nullopt},
        DimensionCase{"LevelEmpty", "0", {"2", "3", "", "1"}, CheckFailure{kRequired, E, F::MaxLevel}},
        DimensionCase{
            "LevelNotANumber", "0", {"2", "3", "a", "1"}, CheckFailure{kDigits, CheckBox::Warning, F::MaxLevel}},
        DimensionCase{"LevelZero", "0", {"2", "3", "00", "1"}, CheckFailure{kTwo, E, F::MaxLevel}},
        DimensionCase{"MixEmpty", "0", {"2", "3", "4", ""}, CheckFailure{kRequired, E, F::MaxMix}},
        DimensionCase{"MixNotANumber", "0", {"2", "3", "4", "?"}, CheckFailure{kDigits, CheckBox::Warning, F::MaxMix}},
        DimensionCase{"MixZero", "0", {"2", "3", "4", "0"}, CheckFailure{kOne, E, F::MaxMix}},
        DimensionCase{"OrdinaryShelfIsNotChecked", "2", {"", "", "", ""}, std::nullopt}),
    [](const auto& i) { return i.param.name; });

// refusedAt names the field that the refusal points to; left empty, the count must be accepted.
struct CountCase {
    std::string name;
    std::string type;
    DimensionTexts texts;
    long cells;
    std::optional<DimensionField> refusedAt;
};
WMS_CASE_PRINTS_NAME(CountCase)

class CellCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(CellCounts, AtMostTwentyThousand)
{
    const CountCase& c = GetParam();
    EXPECT_EQ(CellCount(c.type, c.texts), c.cells);
    const auto failure = CheckCellCount(c.type, c.texts);
    if (!c.refusedAt) {
        EXPECT_FALSE(failure);
        return;
    }
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, (CheckFailure{kTooMany, E, *c.refusedAt}));
}

// The count is the product of the dimensions: 50 x 8 x 50 x 1 is exactly 20000 and passes, while
// 20001 is refused. The field blamed differs by type: mix for 0, bay for 1 and weight for 9. Type
// 2 counts as 0 cells.
INSTANTIATE_TEST_SUITE_P(
    Limits, CellCounts,
    ::testing::Values(CountCase{"HorizontalExactly20000", "0", {"50", "8", "50", "1"}, 20000, {}},
                      CountCase{"Horizontal22500", "0", {"50", "9", "50", "1"}, 22500, F::MaxMix},
                      CountCase{"Horizontal20001IsRefused", "0", {"1", "1", "20001", "1"}, 20001, F::MaxMix},
                      CountCase{"Vertical19602", "1", {"1", "99", "99", "2"}, 19602, {}},
                      CountCase{"Vertical29403", "1", {"1", "99", "99", "3"}, 29403, F::MaxBay},
                      CountCase{"FlatShelf", "9", {"50", "9", "50", "1"}, 22500, F::MaxWeight},
                      CountCase{"OrdinaryShelfNotCounted", "2", {"99", "9", "99", "9"}, 0, {}}),
    [](const auto& i) { return i.param.name; });

// The numbers run start bank, banks, levels, bays, slots, so levels come before bays here, unlike
// in DimensionTexts.
struct GenerationCase {
    std::string name;
    std::string type;
    int startBank, banks, levels, bays, slots;
    std::string seriesQuery;  // the same numbers made by PostgreSQL
};
WMS_CASE_PRINTS_NAME(GenerationCase)

std::string horizontalSeries(int start, int banks, int levels, int bays, int slots)
{
    auto s = [](int a, int b) { return "generate_series(" + std::to_string(a) + "," + std::to_string(b) + ")"; };
    // A number is two digits of bank, two of level, one of bay and one of slot. Start 0 with 2
    // banks, 1 level, 2 bays and 1 slot gives 000111, 000121, 010111, 010121. The series includes
    // its end, hence the minus 1.
    return "SELECT lpad(b::text,2,'0') || lpad(l::text,2,'0') || y::text || m::text FROM " +
           s(start, start + banks - 1) + " b, " + s(1, levels) + " l, " + s(1, bays) + " y, " + s(1, slots) +
           " m ORDER BY b, l, y, m";
}
std::string verticalSeries(int levels, int bays, int slots)
{
    // The vertical form has no bank: level, bay and slot take two digits each. Two levels, 1 bay
    // and 2 slots give 010101, 010102, 020101, 020102.
    auto s = [](int b) { return "generate_series(1," + std::to_string(b) + ")"; };
    return "SELECT lpad(l::text,2,'0') || lpad(y::text,2,'0') || lpad(m::text,2,'0') FROM " + s(levels) + " l, " +
           s(bays) + " y, " + s(slots) + " m ORDER BY l, y, m";
}

// Ninety-nine banks end at 98 when they start from 0 and at 99 when they start from 1, so both
// still fit two digits. The last two types expect a query without rows, that is, a warehouse
// stored with no cells.
const GenerationCase kGenerations[] = {
    {"HorizontalFromBank0", "0", 0, 2, 1, 2, 1, horizontalSeries(0, 2, 1, 2, 1)},
    {"HorizontalFromBank1WithSlots", "0", 1, 1, 2, 1, 2, horizontalSeries(1, 1, 2, 1, 2)},
    {"Vertical", "1", 0, 1, 2, 1, 2, verticalSeries(2, 1, 2)},
    {"NinetyNineBanksFrom0", "0", 0, 99, 1, 1, 1, horizontalSeries(0, 99, 1, 1, 1)},
    {"NinetyNineBanksFrom1", "0", 1, 99, 1, 1, 1, horizontalSeries(1, 99, 1, 1, 1)},
    {"Horizontal20000", "0", 1, 50, 50, 8, 1, horizontalSeries(1, 50, 50, 8, 1)},
    {"Vertical19602", "1", 1, 1, 99, 99, 2, verticalSeries(99, 99, 2)},
    {"OrdinaryShelfGetsNone", "2", 0, 0, 0, 0, 0, "SELECT 'x' WHERE 1 = 0"},
    {"FlatShelfGetsNone", "9", 1, 2, 2, 2, 2, "SELECT 'x' WHERE 1 = 0"},
};

// The number is fixed at "01", which the test of an existing number relies on to collide with its
// prepared row.
Cls_Stock stockOf(const GenerationCase& c)
{
    Cls_Stock s;
    s.StockNo = "01";
    s.Name = "自動倉庫";
    s.StockType = c.type;
    s.StartNo = c.startBank;
    s.MaxBank = static_cast<std::int16_t>(c.banks);
    s.MaxLevel = static_cast<std::int16_t>(c.levels);
    s.MaxBay = static_cast<std::int16_t>(c.bays);
    s.Maxmix = static_cast<std::int16_t>(c.slots);
    return s;
}

Texts column(const std::vector<std::vector<std::string>>& rows)
{
    Texts out;
    for (const auto& r : rows) out.push_back(r[0]);
    return out;
}

class Generation : public ::testing::TestWithParam<GenerationCase> {};

// Written in the order PostgreSQL's series gives, on both databases (SQLite
// keeps the order of writing in its row ids), and nothing else.
TEST_P(Generation, CellsEqualTheSeriesInOrderOnBothDatabases)
{
    BOTH_DATABASES_OR_SKIP(both);
    platform::ui::ScriptedResponder boxes;
    const GenerationCase& c = GetParam();
    // The expected numbers come from the database's own series, so the generator is not compared
    // with itself.
    const Texts expected = column(both.pg->query(c.seriesQuery));
    Cls_Stock probe = stockOf(c);
    EXPECT_EQ(GeneratedCellNumbers(probe), expected);
    for (auto* db : {both.lite.get(), both.pg.get()}) {
        std::vector<int> progress;
        onDatabase(*db, [&] {
            // Each database gets a newly built object, so nothing set during the first run carries
            // over to the second.
            Cls_Stock s = stockOf(c);
            EXPECT_EQ(AddStockWithCells(s, [&](int p) { progress.push_back(p); }), 1);
        });
        // In PostgreSQL the sort is by cellno; the numbers are zero-padded to one width, so text
        // order equals the order of the series.
        const char* order = db == both.lite.get() ? "rowid" : "cellno";
        EXPECT_EQ(column(db->query(std::string("SELECT cellno FROM t_total ORDER BY ") + order)), expected);
        // Filtering on the starting values and still expecting the full count proves that every
        // cell has them, including cells of a warehouse with several slots.
        EXPECT_EQ(db->query("SELECT count(*) FROM t_total WHERE mixno = '1' AND usage = '0' AND item_code = ''")[0][0],
                  std::to_string(expected.size()));
        EXPECT_EQ(db->query("SELECT count(*) FROM t_stock")[0][0], "1");
        // Progress is reported once per cell and ends at 100. Types without cells report nothing,
        // so back() may be called only on a list that is not empty.
        ASSERT_EQ(progress.size(), expected.size());
        if (!progress.empty()) {
            EXPECT_EQ(progress.back(), 100);
        }
    }
    EXPECT_TRUE(boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Numbering, Generation, ::testing::ValuesIn(kGenerations),
                         [](const auto& i) { return i.param.name; });

using Storing = RecordDbTest<Dialect>;

TEST_P(Storing, AFailureMidwayLeavesNeitherWarehouseNorCells)
{
    // With 2 banks, levels, bays and slots from bank 1, the numbers run 010111, 010112, 010121,
    // 010122, 010211. The refused cell is thus the fifth of sixteen, and the failure falls after
    // the first cells.
    refuse("refuse_cell", "INSERT ON t_total", "NEW.cellno = '010211'");
    boxes_.then(std::nullopt);  // the bridge's warning
    Cls_Stock s = stockOf({"", "0", 1, 2, 2, 2, 2, ""});
    EXPECT_EQ(AddStockWithCells(s), -1);
    // Only the last box is compared, because the warning answered above comes before it.
    EXPECT_EQ(boxTexts().back(), "データ追加中エラーが発生しました！");
    EXPECT_EQ(count("t_stock"), "0");
    EXPECT_EQ(count("t_total"), "0");
}

// The prepared row has type 2 and the new warehouse type 0, so reading back "2" shows that the old
// row was not overwritten.
TEST_P(Storing, AnExistingNumberMakesNoCell)
{
    db_->exec(stockRow("01", "2", "0", "0", "0"));
    Cls_Stock s = stockOf({"", "0", 1, 2, 2, 2, 2, ""});
    EXPECT_EQ(AddStockWithCells(s), -1);
    EXPECT_EQ(boxTexts(), (Texts{"データが既に存在しています。確認してください。"}));
    EXPECT_EQ(count("t_total"), "0");
    EXPECT_EQ(one("SELECT type FROM t_stock"), "2");
}

// The new bank count, slot count and type would all give other cell numbers if Update generated
// them again.
TEST_P(Storing, ModifyingAWarehouseLeavesItsCellsAlone)
{
    Cls_Stock s = stockOf({"", "0", 1, 2, 2, 2, 2, ""});
    ASSERT_EQ(AddStockWithCells(s), 1);
    const auto before = db_->query("SELECT cellno, mixno FROM t_total ORDER BY cellno");
    s.MaxBank = 5;
    s.Maxmix = 9;
    s.StockType = "1";
    EXPECT_EQ(s.Update(), 1);
    EXPECT_EQ(db_->query("SELECT cellno, mixno FROM t_total ORDER BY cellno"), before);
    // 2 x 2 x 2 x 2 cells; without this check, two empty results would also compare as equal.
    EXPECT_EQ(before.size(), 16u);
}

// These tests run once per dialect, while Generation needs both databases within a single test.
INSTANTIATE_TEST_SUITE_P(Dialects, Storing, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stores
