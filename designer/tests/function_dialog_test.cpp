// The function object's dialog on the offscreen platform, driven by control
// id from a table of cases: what OK stores in the 6-byte record and the
// entry for each group, the refusals with their questions, and how a new
// object opens.
#include "designer/function_object.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "function_dialog.h"
#include "platform/test_cases.h"
#include "platform/ui/dialog_items.h"
#include "source_dialogs.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

namespace lf = labelformat;
using app::kIdOk;

const Step kOk{Act::Press, kIdOk};
// Picks a list row by its text, so the cases do not depend on row numbers.
Step choose(int id, const char* text)
{
    return {Act::Choose, id, text};
}

// One run of the dialog. refer is the script for the source chooser that the dialog can open,
// answers are the replies to message boxes, and asked holds the questions expected, in order.
// check runs on the stored row, so a case that leaves written true needs one: calling an empty
// std::function throws.
struct FunctionCase {
    const char* name;
    Script script;
    std::deque<int> answers = {};
    Script refer = {};
    bool written = true;
    std::function<void(const std::string& rec, const lf::FmtObjectEntry& e)> check = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(FunctionCase)

const FunctionCase kCases[] = {
    {.name = "RandomDigitsOfSixNeedNoSource",
     .script = {choose(app::kIdFnTextList, "ランダムな文字列"), press(app::kIdFnCapitals), press(app::kIdFnSmall),
                type(app::kIdFnLength, "6"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             // Both letter classes are pressed off, which leaves the digits flag alone. The record
             // holds code 12 (0x0C) in its third byte, and its source stays 0, which this function
             // accepts without asking 50017. The length 6 is passed to std::string because the
             // literal would otherwise end at its first zero byte.
             EXPECT_EQ(e.kindSource, 0x50);
             EXPECT_EQ(e.flags, kFnDigits);
             EXPECT_EQ(e.dataLength, 6);
             EXPECT_EQ(rec, std::string("\0\0\x0C\0\0\0", 6));
         }},
    {.name = "LastCharacterClassStaysChecked",
     .script = {choose(app::kIdFnTextList, "ランダムな文字列"), press(app::kIdFnCapitals), press(app::kIdFnSmall),
                press(app::kIdFnDigits), type(app::kIdFnLength, "4"), kOk},
     .check = [](const std::string&, const lf::FmtObjectEntry& e) { EXPECT_EQ(e.flags, kFnDigits); }},
    {.name = "HexToDecimalKeepsNoDecimals",
     .script = {press(app::kIdFnGroupNumeric), choose(app::kIdFnNumericList, "16進から10進"),
                type(app::kIdFnIntDigits, "4"), type(app::kIdFnDecimals, "2"), type(app::kIdFnSource, "1"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             // The 2 decimals typed are dropped for this function: the length is the 4 integer
             // digits, and the record's fifth byte is 0. The bytes before it are source 1, code 3
             // and the 4 digits.
             EXPECT_EQ(e.flags & kFnGroupMask, 1);
             EXPECT_EQ(e.dataLength, 4);
             EXPECT_EQ(rec, std::string("\x01\0\x03\x04\0\0", 6));
         }},
    {.name = "AbsoluteValueFiveAndTwoIsEight",
     .script = {press(app::kIdFnGroupNumeric), press(app::kIdFnRoundFirst + 2), type(app::kIdFnIntDigits, "5"),
                type(app::kIdFnDecimals, "2"), type(app::kIdFnSource, "2"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             // Five integer digits and two decimals, plus one more position that decimals bring,
             // make 8. The last byte, 2, comes from the rounding control kIdFnRoundFirst + 2.
             EXPECT_EQ(e.dataLength, 8);
             EXPECT_EQ(rec, std::string("\x02\0\0\x05\x02\x02", 6));
         }},
    {.name = "CheckCharacterIsOneLong",
     .script = {press(app::kIdFnGroupCheck), choose(app::kIdFnCheckList, "モジュラス10 ウェイト3・1"),
                type(app::kIdFnSource, "2"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             // The length is 1 although source 2 is 8 characters long.
             EXPECT_EQ(e.flags & kFnGroupMask, 2);
             EXPECT_EQ(e.dataLength, 1);
             EXPECT_EQ(rec, std::string("\x02\0\x01\x01\0\0", 6));
         }},
    {.name = "ChooserPutsTheSourcesLength",
     .script = {press(app::kIdFnSourcePick), kOk},
     .refer = {type(app::kIdReferObject, "2"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             // No length is typed: object 2 is picked in the chooser, and its 8 characters become
             // the length. Typing the source number straight into the dialog does not do this, as
             // TextLengthZeroAsks50016 shows with source 1.
             EXPECT_EQ(e.dataLength, 8);
             EXPECT_EQ(textU16(rec, kFnSource), 2);
         }},
    {.name = "TextLengthZeroAsks50016",
     .script = {type(app::kIdFnSource, "1"), kOk},
     .answers = {7},
     .written = false,
     .asked = {50016}},
    {.name = "NumericDigitsZeroAsks50016",
     .script = {press(app::kIdFnGroupNumeric), type(app::kIdFnSource, "1"), kOk},
     .answers = {7},
     .written = false,
     .asked = {50016}},
    {.name = "SourceZeroAsks50017",
     .script = {type(app::kIdFnLength, "5"), kOk},
     .answers = {7},
     .written = false,
     .asked = {50017}},
};

class FunctionDialog : public ::testing::TestWithParam<FunctionCase> {};

// The scene has text objects of lengths 5 and 8, to which the sources 1 and 2 refer.
// newThroughDialog gives the new object's row, or nothing when none was stored. In the refusal
// cases the answer 7, No, turns the question down, and no object may appear.
TEST_P(FunctionDialog, StoresOnOkOnly)
{
    const FunctionCase& c = GetParam();
    ObjectDialogEnv env;
    env.open(textsOfLengths({5, 8}));
    const std::optional<std::size_t> row =
        env.newThroughDialog(lf::kKindFunction, c.script, referAnswers(c.refer), c.answers);
    EXPECT_EQ(env.messages.asked, c.asked);
    // Fatal, so that an unexpected row does not lead to a call of check, which is empty in the
    // refusal cases.
    ASSERT_EQ(row.has_value(), c.written);
    if (row) c.check(env.record(*row), env.doc().entries()[*row]);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FunctionDialog, ::testing::ValuesIn(kCases), platform::testing::CaseName{});

// A new function object opens in the text group at code 0 with every
// character class checked (and off, as only random text takes them), the
// lists holding 13, 6 and 9 functions.
TEST(FunctionDialogOpening, NewObjectInTheTextGroup)
{
    ObjectDialogEnv env;
    env.open(textsOfLengths({3}));
    bool seen = false;
    // The hook is not tied to one dialog, hence the name test. seen is needed because the checks
    // sit inside the hook: if the dialog did not open, they would be skipped without a failure.
    env.runner.shown = [&](QDialog& d) {
        if (d.objectName() != "DIALOG_FUNCTION") return;
        seen = true;
        EXPECT_TRUE(ui::itemChecked(&d, app::kIdFnGroupText).value_or(false));
        EXPECT_EQ(ui::comboSelection(&d, app::kIdFnTextList), 0);
        for (int id : {app::kIdFnCapitals, app::kIdFnSmall, app::kIdFnDigits}) {
            // value_or supplies the value that fails the check, so a control that is missing
            // counts as a failure here and in the lines that follow.
            EXPECT_TRUE(ui::itemChecked(&d, id).value_or(false)) << id;
            EXPECT_FALSE(ui::itemEnabled(&d, id).value_or(true)) << id;
        }
        EXPECT_FALSE(ui::itemEnabled(&d, app::kIdFnIntDigits).value_or(true));
        EXPECT_TRUE(ui::itemEnabled(&d, app::kIdFnSource).value_or(false));
        const std::pair<int, int> lists[] = {{app::kIdFnTextList, 13}, {app::kIdFnNumericList, 6}, {app::kIdFnCheckList, 9}};
        for (const auto& [id, count] : lists)
            EXPECT_EQ(qobject_cast<QComboBox*>(ui::dialogItem(&d, id))->count(), count) << id;
    };
    // The command that inserts a function object is 2450 plus its kind. No script is queued for
    // the dialog, so nothing is stored and the count stays at the one text object.
    env.frame.FmtCommandFnV(2450 + lf::kKindFunction);
    EXPECT_TRUE(seen);
    EXPECT_EQ(env.doc().count(), 1u);
}

}  // namespace
}  // namespace designer::testing
