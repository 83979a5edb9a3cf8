// The item jump's and the conditional reference's dialogs on the offscreen
// platform, driven by control id from a table of cases: the record and the
// entry OK writes (the operand texts by the f64-as-text rule), each
// refusal with its question and nothing stored, and the stored values the
// dialogs show.
#include "designer/jump_objects.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "jump_dialogs.h"
#include "platform/test_cases.h"
#include "platform/ui/dialog_items.h"
#include "source_dialogs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace designer::testing {
namespace {

namespace lf = labelformat;
using app::kIdOk;

// Runs scripted dialogs that create comparing objects and checks the stored bytes at fixed
// offsets. In the table test a case's script makes one object, and its check is called only when a
// row was stored. Two further tests go other ways: one puts hand-made records into a format and
// reads what the controls show, the other creates both kinds, saves the format and compares the
// file with its reopened copy. Object numbers count from 1 in the order of the texts, while rows
// count from 0.
const Step kOk{Act::Press, kIdOk};
// Answers one opening of the object picker by typing the number and pressing OK; a case queues one
// of these for each pick button it presses.
Script chosen(int n)
{
    return {type(app::kIdReferObject, std::to_string(n)), kOk};
}
// Copies the eight bytes out, because a double inside a string's buffer need not be aligned for
// direct reading. The caller sees to it that rec holds at least at + 8 bytes.
double f64At(const std::string& rec, std::size_t at)
{
    double v = 0;
    std::memcpy(&v, rec.data() + at, sizeof v);
    return v;
}
// None of its eight bytes is zero (0x3FF3C0CA428C59FB), so the text kept for it runs to the full
// eight. 1.5 is the opposite: its lowest byte, stored first, is already zero.
constexpr double kNoZeroByte = 1.2345678901234567;

// The refer scripts are used in the order the pick buttons are pressed. A case with written =
// false needs no check, as there is no record to hand to it.
struct JumpCase {
    const char* name;
    std::uint8_t kind;
    Script script;
    std::deque<int> answers = {};
    std::deque<Script> refer = {};
    bool written = true;
    std::function<void(const std::string& rec, const lf::FmtObjectEntry& e)> check = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(JumpCase)

const JumpCase kCases[] = {
    {.name = "ItemJumpObjectAtLeastConstant",
     .kind = lf::kKindItemJump,
     .script = {press(app::kIdCmpNumeric), press(app::kIdCmpObject1), type(app::kIdCmpOperand1, "2"),
                type(app::kIdCmpOperand2, "1.5"), press(app::kIdCmpCodeFirst + 3), type(app::kIdJumpTarget, "1"),
                kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.kindSource, 0x96);
             EXPECT_EQ(e.flags, 0x40);
             EXPECT_EQ(e.dataLength, 0);
             ASSERT_EQ(rec.size(), 26u);  // 1.5's first byte is zero: both texts empty
             // 0x2 marks a numeric comparison, code 4 sits two bits up as 16, and 0x100 marks
             // operand 1 as an object: 0x112 in all. Codes start at 1, so the button at first + 3
             // gives 4.
             EXPECT_EQ(textU16(rec, 0), 0x2 | (4 << 2) | 0x100);
             EXPECT_EQ(textU16(rec, 2), 1);
             EXPECT_EQ(textU16(rec, 4), 2);
             EXPECT_EQ(f64At(rec, 16), 1.5);
         }},
    {.name = "ItemJumpConstantWithoutZeroByteKeepsAllEightAsText",
     .kind = lf::kKindItemJump,
     .script = {press(app::kIdCmpNumeric), type(app::kIdCmpOperand1, "1.2345678901234567"),
                type(app::kIdCmpOperand2, "0"), type(app::kIdJumpTarget, "2"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry&) {
             // The fixed part with two empty texts is 26 bytes: 24 and two NULs. The first
             // constant adds its eight bytes as text, and the second, 0, begins with a zero byte
             // and adds none.
             ASSERT_EQ(rec.size(), 26u + 8u);
             EXPECT_EQ(f64At(rec, 8), kNoZeroByte);
             // The text at 24 repeats the constant's bytes from 8 and ends with its NUL at 32; the
             // NUL at 33 belongs to the empty second text.
             EXPECT_EQ(rec.substr(24, 9), rec.substr(8, 8) + '\0');
             EXPECT_EQ(rec[33], '\0');
         }},
    {.name = "ItemJumpTextsKeepTheirFirstEightBytes",
     .kind = lf::kKindItemJump,
     .script = {press(app::kIdCmpText), type(app::kIdCmpOperand1, "ABCDEFGHIJ"), type(app::kIdCmpOperand2, "9"),
                press(app::kIdCmpCodeFirst + 4), type(app::kIdJumpTarget, "1000"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry&) {
             EXPECT_EQ(textU16(rec, 0), 5 << 2);
             // The typed 1000 is over the limit and is stored as 999.
             EXPECT_EQ(textU16(rec, 2), 999);
             EXPECT_EQ(rec.substr(8, 8), "ABCDEFGH");
             EXPECT_EQ(rec.substr(16, 8), std::string("9") + std::string(7, '\0'));
             EXPECT_EQ(rec.substr(24), std::string("ABCDEFGHIJ") + '\0' + "9" + '\0');
         }},
    {.name = "UnconditionalAsksNothingAboutOperandZero",
     .kind = lf::kKindItemJump,
     .script = {press(app::kIdCmpObject1), press(app::kIdJumpUnconditional), type(app::kIdJumpTarget, "3"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry&) {
             // The jump being unconditional (0x1) does not wipe the comparison: code 1 and the
             // object mark 0x100 are stored too, even though the object number is 0.
             EXPECT_EQ(textU16(rec, 0), 0x1 | (1 << 2) | 0x100);
             EXPECT_EQ(textU16(rec, 2), 3);
             EXPECT_EQ(textU16(rec, 4), 0);
         }},
    {.name = "ConditionalOperandObjectZeroAsks50017",
     .kind = lf::kKindItemJump,
     .script = {press(app::kIdCmpObject2), type(app::kIdJumpTarget, "1"), kOk},
     .answers = {7},
     .written = false,
     .asked = {50017}},
    {.name = "TargetZeroAsks50017",
     .kind = lf::kKindItemJump,
     .script = {kOk},
     .answers = {7},
     .written = false,
     .asked = {50017}},
    {.name = "CondReferTakesTheLargerChosenLength",
     .kind = lf::kKindConditional,
     .script = {press(app::kIdCmpNumeric), press(app::kIdCmpPick1), type(app::kIdCmpOperand2, "10"),
                press(app::kIdCmpCodeLast), press(app::kIdCondAPick), press(app::kIdCondBPick), kOk},
     .refer = {chosen(2), chosen(1), chosen(2)},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.kindSource, 0x59);
             // This kind keeps its settings in the entry's flags, not in the record's first word,
             // which holds operand 1's object number instead. The last code is 6, so the value is
             // 1 + 2 + 24 = 27.
             EXPECT_EQ(e.flags, 0x1 | 0x2 | (6 << 2));
             // A is object 1 with length 5 and B is object 2 with length 8; the larger one counts.
             EXPECT_EQ(e.dataLength, 8);
             ASSERT_EQ(rec.size(), 26u);
             EXPECT_EQ(textU16(rec, 0), 2);
             EXPECT_EQ(textU16(rec, 4), 1);
             EXPECT_EQ(textU16(rec, 6), 2);
             EXPECT_EQ(f64At(rec, 16), 10.0);
         }},
    {.name = "CondReferTextOperandObject2",
     .kind = lf::kKindConditional,
     .script = {press(app::kIdCmpText), type(app::kIdCmpOperand1, "AB"), press(app::kIdCmpObject2),
                type(app::kIdCmpOperand2, "1"), type(app::kIdCondA, "1"), type(app::kIdCondB, "2"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             // An object as operand 2 is marked by 0x40 here, and code 1 adds 4, giving 0x44. Its
             // number goes to offset 2, and its text stays empty, which leaves two NULs after AB.
             EXPECT_EQ(e.flags, 0x40 | (1 << 2));
             EXPECT_EQ(textU16(rec, 2), 1);
             EXPECT_EQ(rec.substr(24), std::string("AB") + '\0' + '\0');
         }},
    {.name = "CondReferWithoutObjectBAsks50017",
     .kind = lf::kKindConditional,
     .script = {type(app::kIdCondA, "1"), kOk},
     .answers = {7},
     .written = false,
     .asked = {50017}},
};

class CompareObjectDialog : public ::testing::TestWithParam<JumpCase> {};

TEST_P(CompareObjectDialog, StoresOnOkOnly)
{
    const JumpCase& c = GetParam();
    ObjectDialogEnv env;
    env.open(textsOfLengths({5, 8}));
    const std::optional<std::size_t> row = env.newThroughDialog(c.kind, c.script, c.refer, c.answers);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});
    EXPECT_EQ(env.messages.asked, c.asked);
    // Has to be fatal, because the next line reads the row and indexes the entries with it.
    ASSERT_EQ(row.has_value(), c.written);
    if (row) c.check(env.record(*row), env.doc().entries()[*row]);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CompareObjectDialog, ::testing::ValuesIn(kCases), platform::testing::CaseName{});

// A stored comparison code of 0 shows as code 1 and a target of 1000 as
// 999; a numeric constant shows as its number; the comparison controls are
// off while the jump is unconditional.
TEST(ItemJumpDialog, ShowsTheStoredJump)
{
    ObjectDialogEnv env;
    Spec spec = textsOfLengths({3});
    Object jump = smallest(lf::kKindItemJump);
    jump.record.assign(26, '\0');
    // Only the numeric bit is set, so the code bits hold 0, the value that has to show as code 1.
    put16(jump.record, 0, 0x2);
    put16(jump.record, 2, 1000);
    const double value = 2.25;
    std::memcpy(jump.record.data() + 8, &value, sizeof value);
    spec.objects.push_back(jump);
    Object unconditional = jump;
    // Replaces the whole first word, so the copy loses the numeric bit along with becoming
    // unconditional; the target and the constant stay as they were.
    put16(unconditional.record, 0, 0x1);
    spec.objects.push_back(unconditional);
    env.open(spec);
    struct Shown {
        bool codeOne, operandOn;
        std::string target, operand;
    };
    std::vector<Shown> shown;
    // Set before the dialogs open, since the values are read from the live controls. A control
    // that is not found counts as off or empty, so a wrong id fails the expectations of a set
    // value.
    env.runner.shown = [&](QDialog& d) {
        shown.push_back({ui::itemChecked(&d, app::kIdCmpCodeFirst).value_or(false),
                         ui::itemEnabled(&d, app::kIdCmpOperand1).value_or(false),
                         ui::itemText(&d, app::kIdJumpTarget).value_or(""),
                         ui::itemText(&d, app::kIdCmpOperand1).value_or("")});
    };
    env.frame.edit().EditObjectFnV(1, 0);
    env.frame.edit().EditObjectFnV(2, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].codeOne);
    EXPECT_TRUE(shown[0].operandOn);
    EXPECT_EQ(shown[0].target, "999");
    EXPECT_EQ(shown[0].operand, "2.25");
    EXPECT_FALSE(shown[1].operandOn);
}

// A format with both kinds made through the dialogs saves and reopens the
// same.
TEST(JumpObjectsEndToEnd, SavedAndReopenedTheSame)
{
    ObjectDialogEnv env;
    env.open(textsOfLengths({5, 8}));
    // One constant keeps eight bytes of text and the other none, so the saved file covers both
    // forms of the record.
    env.runner.scripts["DIALOG_ITEMJUMP"] = {{press(app::kIdCmpNumeric), type(app::kIdCmpOperand1, "1.2345678901234567"),
                                              type(app::kIdCmpOperand2, "1.5"), type(app::kIdJumpTarget, "2"), kOk}};
    env.runner.scripts["DIALOG_CONDREFER"] = {{type(app::kIdCmpOperand1, "AB"), type(app::kIdCmpOperand2, "CD"),
                                               type(app::kIdCondA, "1"), type(app::kIdCondB, "2"), kOk}};
    // The command for a new object is 2450 plus its kind. The jump takes row 2 and the reference
    // row 3, behind the two texts.
    env.frame.FmtCommandFnV(2450 + lf::kKindItemJump);
    env.frame.FmtCommandFnV(2450 + lf::kKindConditional);
    ASSERT_EQ(env.doc().count(), 4u);
    // The document works the reference's length out from A and B.
    EXPECT_EQ(env.doc().entries()[3].dataLength, 8);
    const fs::path saved = env.dir / "jumps.fmt";
    // The file name is queued first, because the save command asks for it while it runs.
    env.host.saveNames.push_back(saved);
    env.frame.FmtCommandFnV(2025);
    const std::string bytes = platform::testing::readFile(saved);
    // Stops on an empty file, which could otherwise match an equally empty second save.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(reopenedAndSaved(saved, 4), bytes);
}

}  // namespace
}  // namespace designer::testing
