// The mixing instruction screen's tables: the status looks, which cells
// open which editor, the status choices, Enter's next column and the
// quantity check.
#include "hplan_tables.h"
#include "values_fixture.h"

#include "warehouse/kit/messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace production::hplan {
namespace {

// One status and work flag given to LookOf, with the look it has to answer. Statuses 0 and 1 keep
// their look when the flag is 3, while status 2 turns from 処理済 to 欠品 with it and has no look at
// all for flag 1 or x.
struct LookCase {
    const char* status;
    const char* workFlag;
    const char* word;  // null: the line keeps its word and colours
    int colour;
};

// clang-format off
const LookCase kLooks[] = {
    {"0", "", "未処理", 6},   {"", "", "未処理", 6},    {"x", "0", "未処理", 6},  {"0", "3", "未処理", 6},
    {"1", "", "処理中", 1},   {"1", "3", "処理中", 1},
    {"2", "0", "処理済", 3},  {"2", "", "処理済", 3},   {"2", "3", "欠品", 2},
    {"2", "1", nullptr, 0},   {"2", "x", nullptr, 0},  {"3", "0", nullptr, 0},  {"4", "", nullptr, 0},
};
// clang-format on

TEST(HPlanTables, StatusLooksFollowStatusAndWorkFlag)
{
    for (const LookCase& c : kLooks) {
        const StatusLook* look = LookOf(c.status, c.workFlag);
        const std::string name = std::string(c.status) + "/" + c.workFlag;
        // A null word expects a null look, so the loop moves on before anything below dereferences
        // it.
        if (!c.word) {
            EXPECT_EQ(look, nullptr) << name;
            continue;
        }
        ASSERT_NE(look, nullptr) << name;
        EXPECT_STREQ(look->word, c.word) << name;
        EXPECT_EQ(look->colour, c.colour) << name;
    }
}

// One cell and the editor it has to open. With entryRow set, even a status 0 quantity stays shut,
// because the blank last line holds no order line to edit.
struct EditorCase {
    int col;
    const char* status;
    bool entryRow;
    EditorKind kind;
};

// clang-format off
const EditorCase kEditorCases[] = {
    {kHTarget, "0", false, EditorKind::Text},    {kHTarget, "0", true, EditorKind::None},
    {kHTarget, "", false, EditorKind::None},     {kHTarget, "1", false, EditorKind::None},
    {kHTarget, "2", false, EditorKind::None},    {kHTarget, "3", false, EditorKind::None},
    {kHTarget, "4", false, EditorKind::None},
    {kHStatusWord, "1", false, EditorKind::Status}, {kHStatusWord, "4", false, EditorKind::Status},
    {kHStatusWord, "0", false, EditorKind::None}, {kHStatusWord, "2", false, EditorKind::None},
    {kHStatusWord, " 1", false, EditorKind::None}, {kHStatusWord, "", false, EditorKind::None},
    {kHMaterial, "0", false, EditorKind::None},  {kHMaterialLot, "0", false, EditorKind::None},
    {kHActual, "0", false, EditorKind::None},    {kHStatus, "1", false, EditorKind::None},
};
// clang-format on

TEST(HPlanTables, OnlyAnOpenLinesQuantityAndAHeldLinesStatusOpen)
{
    // The status is matched as exact text: "1" opens the choice, " 1" with a leading space does
    // not. The choice hangs on the kHStatusWord column; kHStatus, which holds the code itself,
    // opens nothing.
    for (const EditorCase& c : kEditorCases)
        EXPECT_EQ(CellEditor(c.col, c.status, c.entryRow), c.kind) << c.col << " '" << c.status << "'";
    // The begin and end come from two separate calls, so they form a range only while
    // StatusChoices hands out the same lasting storage each time.
    EXPECT_EQ(std::vector<std::string>(StatusChoices("1").begin(), StatusChoices("1").end()),
              (std::vector<std::string>{"0：未処理", "1：送信済"}));
    // As with status 1, the line's present status is the second choice and the one it can go back
    // to is the first.
    EXPECT_EQ(std::vector<std::string>(StatusChoices("4").begin(), StatusChoices("4").end()),
              (std::vector<std::string>{"3：出庫済", "4：検品中"}));
    // Status 2 has no choices, in step with CellEditor opening no editor for it.
    EXPECT_TRUE(StatusChoices("2").empty());
}

TEST(HPlanTables, EnterWalksTheMaterialToTheQuantityAndOnToTheNextLine)
{
    const struct {
        int from, to;
        bool nextRow;
    } cases[] = {{kHMaterial, kHMaterialType, false},
                 {kHMaterialType, kHMaterialName, false},
                 {kHMaterialName, kHTarget, false},
                 {kHTarget, kHMaterialLot, false},
                 {kHStatusWord, kHProduct, true}};
    for (const auto& c : cases) {
        // Points into kEnterSteps itself, which works after the loop because the entries are taken
        // by reference; it stays null when the column has no step.
        const kit::GridStep* step = nullptr;
        for (const kit::GridStep& s : kEnterSteps)
            if (s.col == c.from) step = &s;
        ASSERT_NE(step, nullptr) << c.from;
        EXPECT_EQ(step->next, c.to) << c.from;
        EXPECT_EQ(step->nextRow, c.nextRow) << c.from;
    }
    // Any other column goes back to the row number: not in the table.
    for (const kit::GridStep& s : kEnterSteps) EXPECT_NE(s.col, kHProductName);
}

TEST(HPlanTables, TheQuantityCheckTakesGoodsDecimalsAndRefusesWithItsMessage)
{
    // The two precisions differ on purpose of the check: 7 has to become 7.00 by
    // GOODSNUMPRECISION, where NUMPRECISION would give 7.000.
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=3\nGOODSNUMPRECISION=2\n");
    const struct {
        const char* typed;
        bool refused;
        const char* message;
        const char* value;
        const char* editorText;
    } cases[] = {
        {"", false, "", "0", ""},
        {"  ", false, "", "0", ""},
        {"1234.5", false, "", "1234.50", ""},
        {"7", false, "", "7.00", ""},
        {"99999999", false, "", "99999999.00", ""},
        {"99999999.5", true, kit::kTooLarge, "", ""},
        {"12a", true, kit::kDigitsOnly, "", ""},
        {"-1", true, "", "", "0"},
    };
    // Blank input counts as a plain 0 without decimals. The limit lies between 99999999, which
    // passes, and 99999999.5, which is refused. A negative number is refused without a message,
    // and the editor gets 0 in its place.
    for (const auto& c : cases) {
        const kit::TextCheck check = CheckQuantity(c.typed);
        EXPECT_EQ(check.refused, c.refused) << c.typed;
        EXPECT_EQ(check.message, c.message) << c.typed;
        // A refused entry has no value to compare; the empty strings in those cases only fill the
        // field.
        if (!c.refused) {
            EXPECT_EQ(check.value, c.value) << c.typed;
        }
        EXPECT_EQ(check.editorText, c.editorText) << c.typed;
        // The editor reopens after accepted input as well as refused, so reopen alone does not
        // tell the two apart.
        EXPECT_TRUE(check.reopen) << c.typed;
    }
    // The list groups thousands and the editor does not, so a listed quantity has to lose its
    // comma before it is edited.
    EXPECT_EQ(ListedQuantity("1234.5"), "1,234.50");
    EXPECT_EQ(EditedQuantity("1,234.50"), "1234.50");
}

}  // namespace
}  // namespace production::hplan

namespace production::hplan {
namespace {

// Fills SheetMaterial by position. The closing 1.5 is the figure that the records print third, as
// "1.50", while the target only shows through the last column.
SheetMaterial material(const char* code, const char* target, const char* comment)
{
    return {code, std::string("原料") + code, target, "0", "kg", comment, "1.5"};
}

// The grouped layout's example: five materials, the third and fourth the
// centre group, production quantity 2.
TEST(HPlanSheets, TheGroupedLayoutSumsTheCentreGroupInKilograms)
{
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=3\nGOODSNUMPRECISION=2\n");
    const SheetMaterial materials[] = {material("M1", "10", ""), material("M2", "20", ""),
                                       material("M3", "30", "センター"), material("M4", "40", " センター "),
                                       material("M5", "50", "")};
    // The last column is target times production quantity over 1000: M1 gives 10 * 2 / 1000 =
    // 0.02. The centre group sums to 30 + 40 = 70, so its subtotal line shows 70.00 and 0.14, with
    // an empty record after it. M4's padded comment still joins the group, but only the group's
    // first line prints the name.
    const SheetRecords grouped = GroupedSheet(materials, 2);
    EXPECT_EQ(grouped.data, (std::vector<std::string>{
                                "M1,原料M1,\"1.50\",0,kg,,\"0.02\"",
                                "M2,原料M2,\"1.50\",0,kg,,\"0.04\"",
                                "M3,原料M3,\"1.50\",0,kg,センター,\"0.06\"",
                                "M4,原料M4,\"1.50\",0,kg,,\"0.08\"",
                                ",,\"70.00\",,kg,,\"0.14\"",
                                ",,,,,,",
                                "M5,原料M5,\"1.50\",0,kg,,\"0.10\"",
                            }));
    // The foot is the centre group's sum in kilograms without the production quantity: 70 / 1000 =
    // 0.07, not 0.14.
    EXPECT_EQ(grouped.foot, "\"0.07\"");

    // The standard layout: the comment as it stands and the target plain.
    const SheetRecords standard = StandardSheet(materials);
    ASSERT_EQ(standard.data.size(), 5u);
    EXPECT_EQ(standard.data[3], "M4,原料M4,\"1.50\",0,kg, センター ,40");
    // The standard layout leaves the foot unset, which differs from the grouped layout's "0.00"
    // for a zero sum.
    EXPECT_FALSE(standard.foot);
}

// A centre group that ends the batch gets no subtotal; a group other than
// the centre's is remembered, so a later centre group is neither named
// nor summed.
TEST(HPlanSheets, AGroupEndingTheBatchOrAfterAnotherGroupGetsNoSubtotal)
{
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=3\nGOODSNUMPRECISION=2\n");
    const SheetMaterial last[] = {material("M1", "10", ""), material("M2", "20", "センター")};
    const SheetRecords atEnd = GroupedSheet(last, 1);
    EXPECT_EQ(atEnd.data.size(), 2u);
    // Ending the batch costs the group its subtotal line only; its 20 / 1000 = 0.02 still reaches
    // the foot.
    EXPECT_EQ(atEnd.foot, "\"0.02\"");
    const SheetMaterial other[] = {material("M1", "10", "上"), material("M2", "20", "センター")};
    const SheetRecords afterOther = GroupedSheet(other, 1);
    EXPECT_EQ(afterOther.data[0], "M1,原料M1,\"1.50\",0,kg,上,\"0.01\"");
    EXPECT_EQ(afterOther.data[1], "M2,原料M2,\"1.50\",0,kg,,\"0.02\"");
    // M2's 20 is left out of the foot because 上 came first, although its own line still prints
    // 0.02.
    EXPECT_EQ(afterOther.foot, "\"0.00\"");
}

}  // namespace
}  // namespace production::hplan
