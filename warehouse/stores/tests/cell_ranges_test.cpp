// The cells added by hand: the slot counts of a list, the flat-shelf
// ranges and the ordinary-shelf ranges (pure), and storing them on both
// databases.
#include "warehouse/stores/cell_ranges.h"
#include "warehouse/stores/cell.h"

#include "platform/test_cases.h"
#include "stores_fixture.h"

#include <set>

namespace stores {
namespace {

using namespace stores::testing;
using Texts = std::vector<std::string>;

// Runs the range planning as pure functions over tables of named cases, then stores planned ranges
// through a cell record on SQLite and PostgreSQL. Each table row feeds one parameterised test,
// which passes the inputs on and compares the counts, cells or refusal text that come back. In the
// database tests a warehouse row goes in first, the planning functions' output is handed to the
// storing methods, and t_total is read back to see what was kept. An accepted range ends in cells,
// a refused one in a message.
struct SlotCase {
    std::string name;
    Texts cells;
    Texts counts;
};
WMS_CASE_PRINTS_NAME(SlotCase)

const SlotCase kSlots[] = {
    {"OneRowKeepsOne", {"000111"}, {"1"}},
    {"ARunOfThreeSlots", {"000111", "000112", "000113"}, {"3", "", ""}},
    {"TwoPositions", {"000111", "000112", "000121"}, {"2", "", "1"}},
    {"ACellHoldingTwoItems", {"000111", "000111", "000112"}, {"2", "", ""}},
    {"PaddedNumbersAreTrimmed", {" 000111 ", "000113  "}, {"3", ""}},
    {"OrdinaryShelfNumbersEachTheirOwn", {"A1", "A2"}, {"1", "1"}},
    {"NoRows", {}, {}},
};

class SlotCounts : public ::testing::TestWithParam<SlotCase> {};

// The count is the highest sixth digit among the rows sharing the first five characters, not the
// number of rows: 000111 and 000113 give 3 although 000112 is absent. Later rows of the same
// position get an empty text.
TEST_P(SlotCounts, TheFirstRowOfEachPositionTakesItsHighestSlot)
{
    // The qualifier is needed: unqualified, the name means the fixture class, while with stores::
    // it finds the function.
    EXPECT_EQ(stores::SlotCounts(GetParam().cells), GetParam().counts);
}

// Case names become part of the test names, so they must be unique within a table and hold no
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Lists, SlotCounts, ::testing::ValuesIn(kSlots), [](const auto& i) { return i.param.name; });

// The type carries a trailing blank and must still count as a flat shelf. A number is two digits
// of bank, two of level, one of bay and one of slot, so maxBay and maxMix have to fit one digit.
const ShelfLimits kFlatShelf{.type = "9 ", .maxBank = 10, .maxBay = 9, .maxLevel = 10, .maxMix = 3};

// Refusal and cells may both be empty: 010121 to 020111 is in order as a whole, but its bays run
// from 2 down to 1 and so make no cell.
struct FlatCase {
    std::string name;
    std::string begin, end;
    std::optional<ShelfLimits> limits;
    std::set<std::string> existing;  // cells the warehouse has
    std::string refusal;
    Texts cells;
};
WMS_CASE_PRINTS_NAME(FlatCase)

const char* const kZero = "指定した棚番範囲にゼロの棚番が存在しています！";
// Expected for a number of five characters and when both ends are blank. A single blank end is no
// error; the other end then stands for the whole range.
const char* const kBad = "入力した棚番が正しくありません！";

// A gap in the slots gets the same text as a zero: with only 010111 present, starting at 010113
// fails because 010112 is missing. Limits hold for each part of the number, so bank 12 exceeds 10
// and slot 4 exceeds 3.
const FlatCase kFlats[] = {
    {"ThreeSlotsOfOnePosition", "010111", "010113", kFlatShelf, {}, "", {"010111", "010112", "010113"}},
    {"OnlyTheFirstNumber", "010111", "", kFlatShelf, {}, "", {"010111"}},
    {"OnlyTheLastNumber", "  ", "010211", kFlatShelf, {}, "", {"010211"}},
    {"EndsExchanged", "020111", "010111", kFlatShelf, {}, "", {"010111", "020111"}},
    {"BayRunningBackwardsMakesNone", "010121", "020111", kFlatShelf, {}, "", {}},
    {"ZeroSlot", "010111", "010110", kFlatShelf, {}, kZero, {}},
    {"ZeroBank", "000111", "010111", kFlatShelf, {}, kZero, {}},
    {"FiveCharacters", "01011", "010111", kFlatShelf, {}, kBad, {}},
    {"BothBlank", "", "", kFlatShelf, {}, kBad, {}},
    {"SlotGap", "010113", "010113", kFlatShelf, {"010111"}, kZero, {}},
    {"SlotFollowsTheSlotsBelow", "010113", "010113", kFlatShelf, {"010111", "010112"}, "", {"010113"}},
    {"BeyondTheBanks", "010111", "120111", kFlatShelf, {}, "指定した棚番範囲が倉庫の最大棚番を超えました！", {}},
    {"BeyondTheSlots", "010111", "010114", kFlatShelf, {}, "指定した棚番範囲が倉庫の最大棚番を超えました！", {}},
    {"NotAFlatShelf",
     "010111",
     "010111",
     ShelfLimits{.type = "0", .maxBank = 10, .maxBay = 9, .maxLevel = 10, .maxMix = 3},
     {},
     "平置棚以外の倉庫では棚番の追加はできません！",
     {}},
    {"NoWarehouse", "010111", "010111", std::nullopt, {}, "平置棚以外の倉庫では棚番の追加はできません！", {}},
};

class FlatShelfRanges : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatShelfRanges, GiveTheirCellsOrTheirMessage)
{
    const FlatCase& c = GetParam();
    // The lambda stands in for the database look-up, which keeps this test pure; the storing test
    // passes GetDatList3 in the same place.
    const FlatShelfPlan plan = PlanFlatShelfRange(c.begin, c.end, c.limits, [&c](const std::string& first) {
        const int slot = first[5] - '0';
        // Slot 1 needs nothing below it. Any other slot needs its direct predecessor, so 010113
        // asks for 010112.
        return slot == 1 || c.existing.count(first.substr(0, 5) + std::to_string(slot - 1)) > 0;
    });
    EXPECT_EQ(plan.refusal, c.refusal);
    // Compared for refused cases too, so a refusal must not come with a partly filled list.
    EXPECT_EQ(plan.cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FlatShelfRanges, ::testing::ValuesIn(kFlats),
                         [](const auto& i) { return i.param.name; });

// A range given as "begin|end" per position, the last given ending at
// position 8: {"A|B", "1|3"} fills positions 7 and 8.
OrdinaryShelfRange rangeOf(const Texts& tail, std::size_t blanksAfter = 0)
{
    OrdinaryShelfRange r;
    // For {"A|B"} with one blank after it this is 8 - 1 - 1 = 6, the seventh position. The
    // subtraction is unsigned, so the tail and the blanks together must not exceed the size of the
    // range.
    const std::size_t first = r.size() - tail.size() - blanksAfter;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const std::string& t = tail[i];
        // Each text needs its bar: without one, npos + 1 wraps to 0 and both ends would become the
        // whole text. "|1" gives an empty begin and the end 1.
        const std::size_t dash = t.find('|');
        r[first + i] = {t.substr(0, dash), t.substr(dash + 1)};
    }
    return r;
}

struct OrdinaryCase {
    std::string name;
    OrdinaryShelfRange range;
    std::string refusal;
    // Where the cursor should go: a position counted from 0, and true for the end field or false
    // for the begin field. Position -1 points at no field.
    RangeFocus focus;
    // In a refused case 0 means the count is not compared.
    long count;
    Texts firstNumbers;  // the numbers from the first, as many as given
    std::string lastNumber;
};
WMS_CASE_PRINTS_NAME(OrdinaryCase)

const char* const kUnusable = "指定の範囲に棚番に使えない文字（\" や , など）が含まれています！";
// Exactly 20000 passes, as 10 x 20 x 10 x 10. Beyond that the reported count is 20001 whatever the
// real size, be it 21000 or a hundred million.
const char* const kTooMany = "指定の範囲に棚番の数が２万個を超えました! ";

// All eight positions are listed, with both ends empty at index 3, which is where the focus has to
// land.
OrdinaryShelfRange blankInTheMiddle()
{
    OrdinaryShelfRange r = rangeOf({"A|A", "B|B", "C|C", "|", "D|D", "E|E", "F|F", "G|G"});
    return r;
}

// Values run by character code, so A (65) to a (97) makes 33, the signs between Z and a included.
// A range is also refused for what lies between its ends: ! to # passes over the double quote.
const OrdinaryCase kOrdinaries[] = {
    {"A1ToB3InOrder", rangeOf({"A|B", "1|3"}), "", {}, 6, {"A1", "A2", "A3", "B1", "B2", "B3"}, "B3"},
    {"UpperToLowerSpans33", rangeOf({"A|a"}), "", {}, 33, {"A", "B"}, "a"},
    {"Exactly20000", rangeOf({"0|9", "A|T", "0|9", "0|9"}), "", {}, 20000, {"0A00", "0A01"}, "9T99"},
    {"HalfWidthKatakana", rangeOf({"ｱ|ｳ"}), "", {}, 3, {"ｱ", "ｲ", "ｳ"}, "ｳ"},
    {"EqualEndsOneValue", rangeOf({"X|X", "5|5"}), "", {}, 1, {"X5"}, "X5"},
    {"AllBlank", OrdinaryShelfRange{}, "棚番の範囲を入力して下さい。", {0, false}, 0, {}, ""},
    {"ASpaceIsBlank", rangeOf({" | "}), "棚番の範囲を入力して下さい。", {0, false}, 0, {}, ""},
    {"BlankMiddlePosition", blankInTheMiddle(), "真ん中の桁が空白になってはなりません！", {3, false}, 0, {}, ""},
    {"RunNotReachingTheEnd", rangeOf({"A|B"}, 1), "真ん中の桁が空白になってはなりません！", {7, false}, 0, {}, ""},
    {"EndWithoutBegin",
     rangeOf({"|1"}),
     "開始番号が空白の場合、終了番号も空白でなければなりません！",
     {7, true},
     0,
     {},
     ""},
    {"BeginWithoutEnd",
     rangeOf({"1|"}),
     "開始番号が空白でない場合、終了番号も入力しなければなりません！",
     {7, true},
     0,
     {},
     ""},
    {"EndBelowBegin", rangeOf({"B|A"}), "終了番号が開始番号より大きくなければなりません！", {7, true}, 0, {}, ""},
    {"Above20000", rangeOf({"A|U", "0|9", "0|9", "0|9"}), kTooMany, {-1, false}, 20001, {}, ""},
    {"EightWidePositions",
     rangeOf({"0|9", "0|9", "0|9", "0|9", "0|9", "0|9", "0|9", "0|9"}),
     kTooMany,
     {-1, false},
     20001,
     {},
     ""},
    {"ADoubleQuoteInside", rangeOf({"!|#"}), kUnusable, {7, true}, 0, {}, ""},
    {"ACommaInside", rangeOf({"A|A", "+|-"}), kUnusable, {7, true}, 0, {}, ""},
    {"LeadAndUnassignedBytes", rangeOf({"~|ｱ"}), kUnusable, {7, true}, 0, {}, ""},
    {"AFullWidthCharacter", rangeOf({"Ａ|Ｂ"}), kUnusable, {7, false}, 0, {}, ""},
};

class OrdinaryShelfRanges : public ::testing::TestWithParam<OrdinaryCase> {};

TEST_P(OrdinaryShelfRanges, GiveTheirNumbersOrTheirMessage)
{
    const OrdinaryCase& c = GetParam();
    const OrdinaryShelfCheck check = CheckOrdinaryShelfRange(c.range);
    EXPECT_EQ(check.refusal, c.refusal);
    if (!c.refusal.empty()) {
        EXPECT_EQ(check.focus.position, c.focus.position);
        EXPECT_EQ(check.focus.end, c.focus.end);
    }
    if (c.count > 0) {
        EXPECT_EQ(check.count, c.count);
    }
    // The numbers are built for accepted ranges only; a refused one can stand for a hundred
    // million of them.
    if (!c.refusal.empty()) return;
    const Texts numbers = OrdinaryShelfNumbers(c.range);
    // Must stop the test on a mismatch, because the slice and back() below need that many
    // elements.
    ASSERT_EQ(static_cast<long>(numbers.size()), c.count);
    EXPECT_EQ(Texts(numbers.begin(), numbers.begin() + static_cast<long>(c.firstNumbers.size())), c.firstNumbers);
    EXPECT_EQ(numbers.back(), c.lastNumber);
    // The last position runs fastest, so the numbers come out already sorted: A1, A2, A3, then B1.
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
}

INSTANTIATE_TEST_SUITE_P(Ranges, OrdinaryShelfRanges, ::testing::ValuesIn(kOrdinaries),
                         [](const auto& i) { return i.param.name; });

class StoringRanges : public RecordDbTest<Dialect> {
protected:
    void SetUp() override
    {
        RecordDbTest<Dialect>::SetUp();
        // Without a connection there is nothing to insert into, and the record below needs one.
        if (!db_) return;
        db_->exec(stockRow("01", "2", "0", "0", "0"));
        // The member was constructed with the fixture, before SetUp ran, so it is made anew to
        // take the connection now in place.
        cell_ = Cls_Cell();
        cell_.StockNo = "01";
    }
    Texts stored() const
    {
        Texts out;
        for (const auto& r : db_->query("SELECT cellno FROM t_total WHERE stock_no = '01' ORDER BY cellno"))
            out.push_back(r[0]);
        return out;
    }
    Cls_Cell cell_;
};

TEST_P(StoringRanges, ExistingCellsAreSkippedAndTheOthersStoredOnce)
{
    db_->exec(cellRow("01", "A2"));
    std::vector<std::string> added;
    std::vector<long> progress;
    // The range makes 2 x 3 = 6 numbers and A2 is there already, so 5 is the number stored, not
    // the number asked for.
    EXPECT_EQ(cell_.StoreOrdinaryShelfRange(OrdinaryShelfNumbers(rangeOf({"A|B", "1|3"})), &added,
                                            [&](long n, long) { progress.push_back(n); }),
              5);
    EXPECT_EQ(added, (Texts{"A1", "A3", "B1", "B2", "B3"}));
    EXPECT_EQ(stored(), (Texts{"A1", "A2", "A3", "B1", "B2", "B3"}));
    // Below a hundred cells the only progress call is the final one.
    EXPECT_EQ(progress, std::vector<long>{5});
    // Six, since the row inserted by hand matches the same values as the five new ones.
    EXPECT_EQ(one("SELECT count(*) FROM t_total WHERE mixno = '1' AND usage = '0' AND item_code = '' AND memo1 = ''"),
              "6");
    EXPECT_EQ(boxTexts(), Texts{});
}

TEST_P(StoringRanges, ProgressComesEveryHundredCells)
{
    std::vector<long> progress;
    // 25 letters by 10 digits make 250 cells, so the calls come at 100, at 200 and once more at
    // the end. The list of added cells may be null.
    EXPECT_EQ(cell_.StoreOrdinaryShelfRange(OrdinaryShelfNumbers(rangeOf({"A|Y", "0|9"})), nullptr,
                                            [&](long n, long total) {
                                                EXPECT_EQ(total, 250);
                                                progress.push_back(n);
                                            }),
              250);
    EXPECT_EQ(progress, (std::vector<long>{100, 200, 250}));
}

TEST_P(StoringRanges, AFailureMidwayStoresNothing)
{
    // B2 is the fifth of the six numbers, so four inserts have gone through by then and must be
    // undone.
    refuse("refuse_cell", "INSERT ON t_total", "NEW.cellno = 'B2'");
    boxes_.then(std::nullopt);  // the bridge's warning
    // Filled beforehand to show that a failure leaves the caller's list as it was.
    std::vector<std::string> added{"x"};
    EXPECT_EQ(cell_.StoreOrdinaryShelfRange(OrdinaryShelfNumbers(rangeOf({"A|B", "1|3"})), &added), -1);
    EXPECT_EQ(boxTexts().back(), "データ追加中エラーが発生しました！");
    EXPECT_EQ(stored(), Texts{});
    EXPECT_EQ(added, Texts{"x"}) << "nothing reported as stored";
}

TEST_P(StoringRanges, AFlatShelfPlanStoresItsCells)
{
    // 2 banks x 2 bays x 1 level x 2 slots allow 8 cells; one exists already, which leaves 7 to
    // store.
    db_->exec("UPDATE t_stock SET type = '9', maxbank = 2, maxbay = 2, maxlevel = 1, maxmix = 2");
    db_->exec(cellRow("01", "010111"));
    const std::optional<ShelfLimits> limits = cell_.GetShelfLimits();
    ASSERT_TRUE(limits);
    // Only the first character is compared, as the type may come back padded with blanks.
    EXPECT_EQ(limits->type.substr(0, 1), "9");
    EXPECT_EQ(limits->maxBank, 2);
    EXPECT_EQ(limits->maxMix, 2);
    const FlatShelfPlan plan =
        PlanFlatShelfRange("010111", "020122", limits, [&](const std::string& n) { return cell_.GetDatList3(n) == 1; });
    ASSERT_EQ(plan.refusal, "");
    EXPECT_EQ(cell_.StoreFlatShelfRange(plan), 7);
    EXPECT_EQ(stored(), (Texts{"010111", "010112", "010121", "010122", "020111", "020112", "020121", "020122"}));
}

TEST_P(StoringRanges, AnUnknownWarehouseGetsNoCells)
{
    cell_.StockNo = "77";
    boxes_.then(std::nullopt);
    // The same -1 as for a database failure; an unknown warehouse must not gain cells.
    EXPECT_EQ(cell_.StoreOrdinaryShelfRange({"A1"}), -1);
    EXPECT_FALSE(cell_.GetShelfLimits());
    EXPECT_EQ(count("t_total"), "0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, StoringRanges, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace stores
