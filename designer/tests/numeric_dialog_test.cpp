// The numeric objects' dialogs on the offscreen platform, driven by control
// id from tables of cases: what OK stores in the record and the entry, each
// refusal with its message and nothing stored, the object-selection button
// setting its check box, and the single link of the print numbers.
#include "designer/numeric_objects.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "numeric_dialogs.h"
#include "platform/test_cases.h"
#include "structure_dialogs.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

namespace lf = labelformat;
using app::kIdOk;

const Step kOk{Act::Press, kIdOk};
// The object-selection dialog answering object n.
Script chosen(int n)
{
    // Plays the chooser only. The dialog that opened it goes on with its own script afterwards.
    return {type(app::kIdReferObject, std::to_string(n)), kOk};
}

// One dialog played from opening to closing. The main script drives the object's dialog, refer
// drives the object chooser if a button opens it, and answers reply to the questions asked by
// message boxes.
struct DialogCase {
    const char* name;
    std::uint8_t kind;
    Script script;  // OK at its end unless the case refuses
    // 7 is the No button of a message box. In these cases it declines the question, so nothing is
    // stored.
    std::deque<int> answers = {};
    Script refer = {};
    // What was stored; nothing when written is false.
    bool written = true;
    // Has to be given whenever written stays true: the test calls it without looking, and an empty
    // std::function throws.
    std::function<void(const std::string& rec, const lf::FmtObjectEntry& e)> check = {};
    // Empty by default and compared in every case, so a message that nobody expected fails the
    // case as well.
    std::vector<std::uint16_t> errors = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(DialogCase)

const DialogCase kCases[] = {
    {.name = "CounterFormatTwoOfTen",
     .kind = lf::kKindCounter,
     .script = {press(app::kIdCounterFirst + 3), press(app::kIdNumAlignFirst), type(app::kIdNumLength, "10"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.kindSource, 0x87);
             EXPECT_EQ(e.flags, 0xC3);
             EXPECT_EQ(e.dataLength, 10);
             EXPECT_EQ(rec.size(), 128u);
             // The first alignment button stands for value 0, so the whole field under the mask
             // has to be clear.
             EXPECT_EQ(textU32(rec, kTextFlags) & kTextAlignMask, 0u);
         }},
    {.name = "CounterOfNoCharactersAsksAndNoKeepsItOpen",
     .kind = lf::kKindCounter,
     .script = {type(app::kIdNumLength, "0"), kOk},
     .answers = {7},
     .written = false,
     .asked = {50016}},
    {.name = "ComputeExpression",
     .kind = lf::kKindCompute,
     .script = {press(app::kIdCalcExpressionMode), type(app::kIdCalcExpression, "#1*(#2-1.5)"),
                type(app::kIdNumDecimals, "2"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.kindSource, 0x48);
             // Six integer digits, the point and two decimals make 9. The two-operand case below,
             // without decimals, stays at 6.
             EXPECT_EQ(e.dataLength, 9);
             // Stops before the single bytes are read, since they would lie outside a record that
             // came out too short.
             ASSERT_EQ(rec.size(), 398u);
             EXPECT_EQ(calcExpression(rec), "#1*(#2-1.5)");
             EXPECT_EQ(rec[73], 1);
             EXPECT_EQ(rec[74], 1);
         }},
    {.name = "ComputeHashLastRefused40280",
     .kind = lf::kKindCompute,
     .script = {press(app::kIdCalcExpressionMode), type(app::kIdCalcExpression, "#1+#"), kOk},
     .written = false,
     .errors = {40280}},
    {.name = "ComputeBeyondTheObjectsRefused40117",
     .kind = lf::kKindCompute,
     .script = {press(app::kIdCalcExpressionMode), type(app::kIdCalcExpression, "#3"), kOk},
     .written = false,
     .errors = {40117}},
    {.name = "ComputeTwoOperandsDivideByObject2",
     .kind = lf::kKindCompute,
     .script = {type(app::kIdCalcOperand1, "12.5"), press(app::kIdCalcPick2), press(app::kIdCalcOperatorFirst + 3),
                press(app::kIdCalcEmptyZero), type(app::kIdCalcExpression, "#1"), kOk},
     .refer = chosen(2),
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.dataLength, 6);
             // The expression typed in the script is ignored because its mode was never switched
             // on. The record keeps the shorter two-operand form, against 398 bytes with an
             // expression.
             ASSERT_EQ(rec.size(), 148u);
             // The low two bits tell which operands are objects. Only the second one is, and the
             // script never touched its check box: the chooser button set it.
             EXPECT_EQ(rec[71] & 3, kSecondIsObject);
             EXPECT_EQ(rec[72], 1);
             // 12.5 has an exact binary form, so it can be compared without a tolerance.
             EXPECT_EQ(calcConstant(rec, kCalcConst1), 12.5);
             EXPECT_EQ(textU16(rec, kCalcObject2), 2);
             // The fourth operator button gives 3. The bits above the shift are compared unmasked,
             // so nothing else may be set there.
             EXPECT_EQ(textU32(rec, kTextFlags) >> kCalcOperatorShift, 3u);
         }},
    {.name = "ComputeOperandObjectZeroAsks50017",
     .kind = lf::kKindCompute,
     .script = {press(app::kIdCalcObject1), type(app::kIdCalcOperand1, "0"), kOk},
     .answers = {7},
     .written = false,
     .asked = {50017}},
    {.name = "ComputeNoDigitsAsks50016",
     .kind = lf::kKindCompute,
     .script = {type(app::kIdNumIntDigits, "0"), kOk},
     .answers = {7},
     .written = false,
     .asked = {50016}},
    {.name = "IncrementChooseButtonSetsTheBox",
     .kind = lf::kKindIncrement,
     .script = {type(app::kIdIncStart, "7"), press(app::kIdIncStartPick), press(app::kIdIncDown),
                type(app::kIdIncStep, "-3"), kOk},
     .refer = chosen(1),
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.kindSource, 0x49);
             ASSERT_EQ(rec.size(), 140u);
             EXPECT_EQ(rec[71] & 3, kFirstIsObject);
             EXPECT_EQ(textU16(rec, kIncStartObject), 1);
             // The 7 typed before the chooser was opened is not stored, because the start value
             // now comes from object 1.
             EXPECT_EQ(textU32(rec, kIncStartConst), 0u);  // left as it was
             // The step keeps its own sign in an unsigned field: -3 is stored as 4294967293.
             // Counting down is a separate flag, checked next.
             EXPECT_EQ(static_cast<std::int32_t>(textU32(rec, kIncStepConst)), -3);
             EXPECT_TRUE(textU32(rec, kTextFlags) & kIncDecrement);
         }},
    {.name = "TotalSixAndTwoDecimalsIsNine",
     .kind = lf::kKindTotal,
     .script = {type(app::kIdTotalObject, "2"), type(app::kIdNumDecimals, "2"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.kindSource, 0x4A);
             EXPECT_EQ(e.dataLength, 9);
             // The length of 9 stands both in the entry and in the record, and the two have to
             // agree.
             EXPECT_EQ(textU16(rec, kTextLength), 9);
             EXPECT_EQ(textU16(rec, kTotalObject), 2);
         }},
    {.name = "TotalWithoutObjectAsks50017",
     .kind = lf::kKindTotal,
     .script = {kOk},
     .answers = {7},
     .written = false,
     .asked = {50017}},
    {.name = "PrintNumberLinkedThroughTheChooser",
     .kind = lf::kKindPrintNumber,
     .script = {press(app::kIdNumLinkPick), press(app::kIdNumOption), kOk},
     .refer = chosen(2),
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.kindSource, 0x8B);
             EXPECT_EQ(e.flags, 0xC1);
             EXPECT_EQ(e.dataLength, 4);
             // The script never presses the link's check box, so the flag comes from choosing an
             // object.
             EXPECT_EQ(rec[kLinkFlag], 1);
             EXPECT_EQ(textU16(rec, kLinkObject), 2);
         }},
    {.name = "UnitNumberChooserCancelledStaysUnlinked",
     .kind = lf::kKindUnitNumber,
     .script = {press(app::kIdNumLinkPick), kOk},
     .refer = {type(app::kIdReferObject, "2"), press(app::kIdCancel)},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.kindSource, 0x8C);
             // A number was typed in the chooser before Cancel. Neither the flag nor the object
             // number may take anything from it.
             EXPECT_EQ(rec[kLinkFlag], 0);
             EXPECT_EQ(textU16(rec, kLinkObject), 0);
         }},
};

class NumericDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(NumericDialog, StoresOnOkOnly)
{
    const DialogCase& c = GetParam();
    ObjectDialogEnv env;
    // Two texts become objects 1 and 2. That is why the expression "#3" is refused while the cases
    // referring to 1 or 2 succeed.
    env.open(textsOfLengths({3, 4}));
    // Gives the row of the new object, or nothing when the dialog closed without storing one.
    const std::optional<std::size_t> row = env.newThroughDialog(c.kind, c.script, referAnswers(c.refer), c.answers);
    EXPECT_EQ(env.messages.errors, c.errors);
    EXPECT_EQ(env.messages.asked, c.asked);
    // Must stop the test on a mismatch: a case that expects no record has no check to call, and a
    // missing row has nothing to look at.
    ASSERT_EQ(row.has_value(), c.written);
    if (row) c.check(env.record(*row), env.doc().entries()[*row]);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, NumericDialog, ::testing::ValuesIn(kCases), platform::testing::CaseName{});

// One linked print number per format: a second one opens with its link
// controls off and is saved unlinked; the linked one keeps its own on.
TEST(PrintNumberDialog, SecondObjectCannotLink)
{
    ObjectDialogEnv env;
    Spec spec = textsOfLengths({3});
    Object linked = smallest(lf::kKindPrintNumber);
    // The same value that the dialog stores for a linked print number, so the object looks as if
    // it had been made there.
    linked.kindSource = 0x8B;
    linked.record[kLinkFlag] = 1;
    // Refers to the text, object 1. Objects are numbered from 1 and rows from 0, so this linked
    // one is row 1 and the new one below will be row 2.
    put16(linked.record, kLinkObject, 1);
    spec.objects.push_back(linked);
    env.open(spec);
    std::vector<bool> enabled;
    // Called as each dialog appears, so the state is noted before the script touches anything. A
    // control that cannot be found counts as enabled, so the false expected below can only come
    // from a control that is really off.
    env.runner.shown = [&](QDialog& d) {
        if (d.objectName() == "DIALOG_PRINTNO")
            enabled.push_back(ui::itemEnabled(&d, app::kIdNumLinked).value_or(true) &&
                              ui::itemEnabled(&d, app::kIdNumLinkPick).value_or(true));
    };
    // One script for each opening. The first tries to press the link box although it is off, and
    // the second only confirms.
    env.runner.scripts["DIALOG_PRINTNO"] = {{press(app::kIdNumLinked), kOk}, {kOk}};
    // 2461 is 2450 plus 11, the kind of the print number.
    env.frame.FmtCommandFnV(2461);
    ASSERT_EQ(env.doc().count(), 3u);
    EXPECT_EQ(env.doc().record(2).u8(kLinkFlag), 0);
    EXPECT_EQ(env.doc().record(2).u16(kLinkObject), 0);
    env.frame.edit().EditObjectFnV(1, 0);
    // In order of opening: the new object cannot link, while the one that holds the link can still
    // change it.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(env.doc().record(1).u8(kLinkFlag), 1);
    // Confirming the linked object without a change must not drop its link.
    EXPECT_EQ(env.doc().record(1).u16(kLinkObject), 1);
}

// A total placed on a format whose print method does not add up totals
// (a new format's) says that it will print empty; with the method's bit
// set it says nothing.
TEST(TotalDialog, SaysWhenThePrintMethodLeavesTheTotalEmpty)
{
    // Only bit 0x1 decides. 0x4000 is there to show that another bit neither removes the note nor
    // brings it back.
    for (const std::uint32_t method : {0x0u, 0x1u, 0x4000u, 0x4001u}) {
        SCOPED_TRACE(method);
        ObjectDialogEnv env;
        env.open(textsOfLengths({3}));
        // Set before the command opens the dialog, so that the dialog finds this method when it
        // appears.
        env.doc().header().printMethodFlags = method;
        // Stays empty if the total's dialog never opens, and then equals neither true nor false,
        // so the check below fails.
        std::optional<bool> shown;
        std::string text;
        env.runner.shown = [&](QDialog& d) {
            if (d.objectName() != "DIALOG_TOTAL") return;
            shown = ui::itemShown(&d, app::kIdTotalNote);
            text = ui::itemText(&d, app::kIdTotalNote).value_or("");
        };
        env.runner.scripts["DIALOG_TOTAL"] = {{type(app::kIdTotalObject, "1"), kOk}};
        env.frame.FmtCommandFnV(2450 + lf::kKindTotal);
        const bool summed = method & 0x1;
        EXPECT_EQ(shown, !summed);
        EXPECT_EQ(text.empty(), summed) << text;
        if (!summed) {
            EXPECT_NE(text.find("合計は空になります"), std::string::npos) << text;
        }
        // The note is only information: the total is added to the one text whether or not it will
        // be summed.
        EXPECT_EQ(env.doc().count(), 2u) << "placed either way";
    }
}

// A format made through the dialogs: two texts, a computed expression, a
// counter, an increment, a total, a print number and a sub-label with its
// members; saved, and reopened and saved again byte for byte.
TEST(DataItemsEndToEnd, MadeThroughTheDialogsSavedAndReopenedTheSame)
{
    ObjectDialogEnv env;
    env.open(textsOfLengths({3, 4}));
    // The sub-label's own file, with two objects that become members of the format it is placed
    // on.
    Spec subSpec;
    subSpec.objects = {smallest(lf::kKindReturnData), smallest(lf::kKindReturnData)};
    const fs::path sub = env.dir / "sub.fmt";
    platform::testing::writeFile(sub, labelformat::testing::build(subSpec));
    auto& scripts = env.runner.scripts;
    // One script per dialog, all laid ready before the first command. The expression refers to the
    // two texts that are already there.
    scripts["DIALOG_COMPUTE"] = {{press(app::kIdCalcExpressionMode), type(app::kIdCalcExpression, "#1*(#2-1.5)"),
                                  type(app::kIdNumDecimals, "2"), kOk}};
    scripts["DIALOG_COUNTER"] = {{press(app::kIdCounterFirst + 2), kOk}};
    scripts["DIALOG_INCDEC"] = {
        {type(app::kIdIncStart, "10"), type(app::kIdIncStep, "1"), press(app::kIdIncDown), kOk}};
    scripts["DIALOG_TOTAL"] = {{type(app::kIdTotalObject, "1"), kOk}};
    scripts["DIALOG_PRINTNO"] = {{kOk}};
    scripts["DIALOG_SUBLABEL"] = {{press(app::kIdSubBrowse), kOk}};
    // Answers the file selection that the sub-label's browse button opens.
    env.runner.files = {sub.string()};
    // The order fixes the rows: the texts are 0 and 1, the new objects 2 to 7, and the sub-label's
    // members follow it as 8 and 9.
    for (std::uint8_t kind : {lf::kKindCompute, lf::kKindCounter, lf::kKindIncrement, lf::kKindTotal,
                              lf::kKindPrintNumber, lf::kKindSubLabel})
        env.frame.FmtCommandFnV(2450 + kind);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});
    EXPECT_TRUE(env.dialogs.missing().empty());
    ASSERT_EQ(env.doc().count(), 2u + 6u + 2u);
    // Row 8 is the first member, directly after the sub-label itself.
    EXPECT_EQ(env.doc().entries()[8].kindSource, 0x9E);
    const fs::path saved = env.dir / "items.fmt";
    // The name has to be waiting before the save command below asks for it.
    env.host.saveNames.push_back(saved);
    env.frame.FmtCommandFnV(2025);
    const std::string bytes = platform::testing::readFile(saved);
    // Without this, two empty files would count as equal and the comparison would prove nothing.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(reopenedAndSaved(saved, 10), bytes);
}

}  // namespace
}  // namespace designer::testing
