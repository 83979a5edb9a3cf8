// Combo boxes: "code：name" items from the result file, exact-code search
// before the prefix, type-ahead.
#include "warehouse/kit/combo.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"
#include "warehouse/kit/messages.h"

#include <QComboBox>
#include <QTest>

namespace kit {
namespace {

// A combo text and the two parts expected from it.
struct PartsCase {
    std::string name;
    std::string text, code, itemName;
};
WMS_CASE_PRINTS_NAME(PartsCase)

class Parts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(Parts, CodeAndName)
{
    EXPECT_EQ(values::ComboCode(GetParam().text), GetParam().code);
    EXPECT_EQ(values::ComboName(GetParam().text), GetParam().itemName);
}

// Only the full-width colon separates, and only the first one. Without it the code is the trimmed
// text, while the name is the whole text with its blanks, as \" 01 \" shows.
INSTANTIATE_TEST_SUITE_P(Items, Parts,
                         ::testing::Values(PartsCase{"Plain", "01：個", "01", "個"},
                                           PartsCase{"BlanksAround", "  01 ： 箱入り  ", "01", "箱入り"},
                                           PartsCase{"NoColon", " 01 ", "01", " 01 "},
                                           PartsCase{"HalfWidthColonIsNoSeparator", "01:個", "01:個", "01:個"},
                                           PartsCase{"Blank", "   ", "", ""},
                                           PartsCase{"SecondColonStaysInTheName", "1：a：b", "1", "a：b"}),
                         platform::testing::CaseName{});

class Combo : public ::testing::Test {
protected:
    testing::KitEnv env;
    QComboBox combo;
};

TEST_F(Combo, FillsCodeAndNameItemsWithTheDashItem)
{
    // The first line holds the column names and is no item. The blanks after \"10\" and around the
    // second name are there to show that both parts are trimmed.
    env.writeResult("code\tname\n10 \t十\r\n1\t一\r\n2\t 二 \r\n");
    // The return value counts the rows filled, not the dash item, so it is 3 with four items in
    // the box. The last argument is the number of dashes.
    EXPECT_EQ(FillComboFromResult(combo, 3, true, true, 4), 3);
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), QString("----"));
    EXPECT_EQ(combo.itemText(1), QString("10：十"));
    EXPECT_EQ(combo.itemText(3), QString("2：二"));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(SelectedComboCode(combo), "");
    EXPECT_EQ(FillComboFromResult(combo, 3, false, false, 0), 3);
    EXPECT_EQ(combo.itemText(0), QString("10"));
    // A sixth argument of 2 brings the result down from 3 to 2, though the file still has three
    // rows.
    EXPECT_EQ(FillComboFromResult(combo, 3, false, false, 0, 2), 2);
}

TEST_F(Combo, NoRowsLeavesTheDashesSelected)
{
    // A count of 0 needs no result file: none is written here, and no message box appears.
    EXPECT_EQ(FillComboFromResult(combo, 0, true, true, 3), 0);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentText(), QString("---"));
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(Combo, MissingResultFileGivesNothing)
{
    // The count promises two rows but no file was written, so one message box is shown and the
    // list stays empty.
    EXPECT_EQ(FillComboFromResult(combo, 2, true, false, 0), 0);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(env.boxes.shown().size(), 1u);
}

TEST_F(Combo, FindsTheExactCodeBeforeALongerOne)
{
    // \"10\" stands before \"1\" on purpose: a search by beginning alone would stop at index 0.
    combo.addItems({"10：十", "1：一", "2：二"});
    combo.setCurrentIndex(2);
    EXPECT_EQ(FindComboItem(combo, "1", true), 1);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(FindComboItem(combo, "1：一  ", true), 1);
    // With false as the last argument the item is found but not selected, so the current index
    // stays 1.
    EXPECT_EQ(FindComboItem(combo, "2：", false), 2);  // a beginning still finds
    EXPECT_EQ(combo.currentIndex(), 1);
    // Empty text matches the first item and selects it. The failed search for \"9\" then leaves
    // that selection alone.
    EXPECT_EQ(FindComboItem(combo, "", true), 0);
    EXPECT_EQ(FindComboItem(combo, "9", true), -1);
    EXPECT_EQ(combo.currentIndex(), 0);
    QComboBox empty;
    EXPECT_EQ(FindComboItem(empty, "1", true), -1);
}

TEST_F(Combo, ABlankFirstListOffersNoChoiceAboveItsItems)
{
    env.writeResult("code\tname\nS1\t仕入一\r\nS2\t仕入二\r\n");
    // The old item must be gone after the fill, so three items are expected and not four.
    combo.addItems({"old"});
    FillComboBlankFirst(combo, 2);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QString());
    EXPECT_EQ(combo.itemText(1), QString("S1：仕入一"));
    EXPECT_EQ(combo.itemText(2), QString("S2：仕入二"));
    FillComboBlankFirst(combo, 0);
    ASSERT_EQ(combo.count(), 1) << "a look-up that found nothing leaves the blank alone";
    EXPECT_EQ(combo.itemText(0), QString());
}

// otherwise is the index to fall back on when the text is not found, with -1 for no choice at all.
struct ChooseCase {
    std::string name;
    std::string text;
    int otherwise;
    int chosen;
};
WMS_CASE_PRINTS_NAME(ChooseCase)

class ChooseItem : public ::testing::TestWithParam<ChooseCase> {
protected:
    testing::KitEnv env;
};

TEST_P(ChooseItem, ChoosesTheTextsItemOrTheFallback)
{
    QComboBox combo;
    combo.addItems({"10：十", "1：一", "2：二"});
    // Starting from index 2 makes a call that does nothing fail in every case but the one that
    // expects 2.
    combo.setCurrentIndex(2);
    ChooseComboItem(combo, GetParam().text, GetParam().otherwise);
    EXPECT_EQ(combo.currentIndex(), GetParam().chosen);
}

const ChooseCase kChooses[] = {
    {"ExactCode", "1", -1, 1},          {"WholeText", "2：二", 0, 2},
    {"ABeginningFinds", "10：", -1, 0}, {"NoneChosenWhenMissing", "9", -1, -1},
    {"FirstWhenMissing", "9", 0, 0},    {"EmptyTextFindsTheFirst", "", -1, 0},
};
INSTANTIATE_TEST_SUITE_P(Kit, ChooseItem, ::testing::ValuesIn(kChooses), platform::testing::CaseName{});

TEST_F(Combo, ChoosingOnAnEmptyListChoosesNothing)
{
    // The fallback index 0 does not exist in an empty list, so nothing is chosen.
    ChooseComboItem(combo, "1", 0);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(Combo, ARefillKeepsTheIndexWithoutSignals)
{
    env.writeResult("code\tname\n1\t一\r\n2\t二\r\n3\t三\r\n");
    FillComboFromResult(combo, 3, true, true, 4);
    // The dashes take index 0, so index 2 is \"2：二\" before the refill and \"4：四\" after it.
    combo.setCurrentIndex(2);
    int changes = 0;
    // Connected after the first fill and choice, so only later changes are counted.
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
    env.writeResult("code\tname\n1\t一\r\n4\t四\r\n5\t五\r\n");
    RefillComboKeepingIndex(combo, 3, true, true, 4);
    EXPECT_EQ(combo.currentText(), QString("4：四")) << "the same place, with the new list's entry";
    EXPECT_EQ(changes, 0);
    env.writeResult("code\tname\n1\t一\r\n");
    combo.setCurrentIndex(3);
    // Choosing index 3 has just raised the counter itself, so it starts again before the next
    // refill. That refill leaves two entries, and index 3 falls back to 1.
    changes = 0;
    RefillComboKeepingIndex(combo, 1, true, true, 4);
    EXPECT_EQ(combo.currentIndex(), 1) << "a shorter list: its last entry";
    RefillComboKeepingIndex(combo, 0, true, true, 4);
    EXPECT_EQ(combo.currentIndex(), 0) << "nothing found: the dash entry";
    EXPECT_EQ(changes, 0);
}

TEST_F(Combo, AListedEntryIsFoundByItsWholeTextOrItsCode)
{
    combo.addItems({"10：十", "1：一", "2：二"});
    EXPECT_EQ(ListedEntry(combo, "1"), "1：一") << "the exact code, not the longer one before it";
    EXPECT_EQ(ListedEntry(combo, " 2 ：何でも"), "2：二") << "by the text's code, whatever its name";
    EXPECT_EQ(ListedEntry(combo, "10：十"), "10：十");
    EXPECT_EQ(ListedEntry(combo, "3"), "") << "not listed";
    EXPECT_EQ(ListedEntry(combo, "1："), "1：一");
    EXPECT_EQ(ListedEntry(combo, "  "), "") << "no code";
    // The new entry has a name but no code. Its exact text is in the list, yet the search goes by
    // code and gives up when that is empty.
    combo.addItem("：名だけ");
    EXPECT_EQ(ListedEntry(combo, "：名だけ"), "") << "a text without a code finds nothing, its own entry neither";
}

TEST(FilterCodeTest, TheDashEntryMeansAll)
{
    // The dash entry gives an empty code, the same as empty text, so a filter without a choice
    // needs no case of its own.
    EXPECT_EQ(FilterCode(kDash), "");
    EXPECT_EQ(FilterCode("01：第一倉庫"), "01");
    EXPECT_EQ(FilterCode("07"), "07") << "a bare code";
    EXPECT_EQ(FilterCode(""), "");
}

TEST_F(Combo, TypeAheadSelectsByTheTypedBeginning)
{
    combo.addItems({"01：個", "10：箱", "11：袋"});
    EnableComboTypeAhead(combo);
    // The first \"1\" fits both \"10\" and \"11\"; only the two keys taken together lead to index
    // 2.
    QTest::keyClicks(&combo, "11");
    EXPECT_EQ(combo.currentIndex(), 2);
}

// A filter list runs its choice only when the user picks another entry
// than the one picked last, the starting one included.
TEST_F(Combo, RunsANewChoiceOnlyWhenTheEntryChanges)
{
    combo.addItems({"----", "01：本社", "02：倉庫"});
    int runs = 0;
    // The 0 names the entry that counts as already chosen, so picking it first runs nothing.
    OnNewChoice(combo, 0, [&] { ++runs; });
    // A user's choice changes the index and emits activated; setting the index in code does only
    // the former, so the signal is added here.
    const auto choose = [&](int index) {
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    };
    choose(0);
    EXPECT_EQ(runs, 0) << "the starting entry again";
    choose(2);
    choose(2);
    EXPECT_EQ(runs, 1);
    choose(1);
    choose(0);
    // Going back to entry 0 counts, as entry 1 was picked last: one run for 2, one for 1 and one
    // for 0.
    EXPECT_EQ(runs, 3);
    combo.setCurrentIndex(2);
    EXPECT_EQ(runs, 3) << "only the user's choice counts";
    QComboBox other;
    other.addItem("----");
    int otherRuns = 0;
    // With -1 no entry counts as chosen, so even picking the only one runs the action.
    OnNewChoice(other, -1, [&] { ++otherRuns; });
    other.setCurrentIndex(0);
    emit other.activated(0);
    EXPECT_EQ(otherRuns, 1) << "nothing counted as chosen before the first choice";
}

}  // namespace
}  // namespace kit
