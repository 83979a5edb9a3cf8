// The data-source sub-dialogs of a new text, opened from the string dialog
// and driven by control id from a table of cases: the entry word, flags and
// length and the record with its data-source part are compared with the
// format test builder's; the confirmations and errors with what each case
// must ask.
#include "designer/text_object.h"
#include "dialog_script.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using app::kIdCancel;
using app::kIdOk;

// One row of the table. The defaults describe a new fixed text of length zero that is written
// without any question, so a case names just what differs. The low bits of kindSource hold the
// kind, 1 for a text, and the bits under 0xE0 the source: 0x21 is input, 0x41 refer and 0x61
// combine.
struct SourceCase {
    const char* name;
    Script string;        // the string dialog
    Script sub;           // the sub-dialog it opens
    const char* subName;  // its template
    // Replies for the message boxes in the order they come up: 6 is Yes and goes on, 7 is No and
    // returns to the dialog. InputLengthZeroAsks50016 needs two, since the input dialog and then
    // the string dialog each ask about the same zero length.
    std::deque<int> answers = {};
    // False when the new text must not reach the document; the fields on the entry and the part
    // are then not compared.
    bool written = true;
    std::uint16_t kindSource = 0x01;
    std::uint16_t modeFlags = 0;  // beside the new object's printed bit and character type
    // Expected both in the entry and in the record's own length field, so the two must agree.
    std::uint16_t dataLength = 0;
    // The bytes that follow the fixed-size text record: a NUL-terminated string for a fixed text
    // or an input prompt, two 16-bit words (object, start) for a reference, five object numbers
    // with 0 for an unused place for a combination.
    std::string part = {};
    std::vector<std::uint16_t> asked = {};
    std::vector<std::uint16_t> errors = {};
};
WMS_CASE_PRINTS_NAME(SourceCase)

class SourceDialogs : public ::testing::TestWithParam<SourceCase> {};

// Objects 1-4: texts of data length 5, 7, 1000 and 900.
Spec fourTexts()
{
    // Each text holds the same one letter while its stated length differs, so an expected 5 or 7
    // can come from the stored length but not from counting the characters.
    Spec spec;
    // The sizes serve the combine cases: 5 + 7 = 12 is small, 1000 + 900 = 1900 passes the limit
    // of 1800, and 1000 + 7 + 7 = 1014 stays under it although one object is taken twice.
    for (std::uint16_t length : {5, 7, 1000, 900})
        spec.objects.push_back(
            textObject(0x01, 0x80, length, {.flags = 0x200, .face = kFace, .length = length}, std::string("X") + '\0'));
    return spec;
}

// Runs one case from the menu command to the stored bytes. The string dialog's script presses a
// button that opens the sub-dialog, whose own script runs inside that press; the string dialog's
// OK then follows with whatever source and length the sub-dialog left.
TEST_P(SourceDialogs, WriteTheEntryAndThePart)
{
    const SourceCase& c = GetParam();
    ObjectDialogEnv env;
    env.open(fourTexts());
    // Scripts are looked up by template name, and each name holds a list with one script for each
    // time that dialog opens. Both must be in place before the command below, which runs the
    // dialogs to their end.
    env.runner.scripts["DIALOG_STRING"] = {c.string};
    env.runner.scripts[c.subName] = {c.sub};
    env.messages.answers = c.answers;
    // The command number is 2450 plus the object kind, here kind 1, a new text.
    env.frame.FmtCommandFnV(2451);
    EXPECT_EQ(env.messages.asked, c.asked);
    EXPECT_EQ(env.messages.errors, c.errors);
    // Four objects are there beforehand, so a written text is the fifth. The check is an assertion
    // because the code below reads entry 4, which does not exist if nothing was added.
    ASSERT_EQ(env.doc().count(), c.written ? 5u : 4u);
    if (!c.written) return;
    const auto& e = env.doc().entries()[4];
    EXPECT_EQ(e.kindSource, c.kindSource);
    // Bits from the sub-dialog come on top of those a new object has anyway. For
    // InputSecondLinkFollowed these are 2 for the chosen mode and 0x10 for following the linked
    // table.
    EXPECT_EQ(e.flags, newEntryFlags() | c.modeFlags);
    EXPECT_EQ(e.dataLength, c.dataLength);
    // A fixed text carries its mark in the text flags.
    const std::uint32_t textFlags = (c.kindSource & 0xE0) == 0 ? 0x200 : 0;
    // The whole record is compared at once, so a byte changed outside the source part also fails
    // the case.
    EXPECT_EQ(env.record(4), textRecord({.flags = textFlags, .face = kFace, .length = c.dataLength}) + c.part);
}

// Opens the input dialog. Its mode buttons count up from 19401, so 19403 gives mode 2 in the low
// flag bits, and 19409 takes the follow bit 0x10 away again. A typed length of 700 is stored as
// 600 without a message.
const Script kInputThenOk{{Act::Press, 19306}, {Act::Press, kIdOk}};
// Opens the refer dialog. Button 19503 takes the whole object, so ReferWhole gets object 2's
// length 7 and start 1. Button 19504 sets mode 1 with a typed length and start 1; button 19506
// sets mode 3 with both typed, so length 3 and start 2 of object 1 give the words 1 and 2.
const Script kReferThenOk{{Act::Press, 10106}, {Act::Press, kIdOk}};
// Opens the combine dialog, where the length is the sum of the objects named. A place left empty
// stays a 0 in the list: with 2 in the first place and 1 chosen for the third, the part is 2, 0,
// 1, 0, 0 and the length 7 + 5 = 12.
const Script kCombineThenOk{{Act::Press, 19307}, {Act::Press, kIdOk}};

// Some cases pass through a refusal first. ReferNoObjectAsks50017 presses OK without an object,
// answers No, fills in the number and presses OK again. CombineBeyond1800Shows40193 gets an error,
// the string dialog then still has length zero and asks 50016, and No leaves the format at four
// objects. CombineOf1800Taken names objects 3 and 4 on the way, and that sum of 1900 must raise no
// error because OK is pressed after both have been replaced.
INSTANTIATE_TEST_SUITE_P(
    Sources, SourceDialogs,
    ::testing::Values(
        SourceCase{.name = "InputPromptAtPrintTime",
                   .string = kInputThenOk,
                   .sub = {{Act::Text, 19406, "LOT"}, {Act::Text, 19407, "12"}, {Act::Press, kIdOk}},
                   .subName = "DIALOG_INPUT",
                   .kindSource = 0x21,
                   .dataLength = 12,
                   .part = std::string("LOT") + '\0'},
        SourceCase{.name = "InputLength700StoredAs600",
                   .string = kInputThenOk,
                   .sub = {{Act::Text, 19406, "LOT"}, {Act::Text, 19407, "700"}, {Act::Press, kIdOk}},
                   .subName = "DIALOG_INPUT",
                   .kindSource = 0x21,
                   .dataLength = 600,
                   .part = std::string("LOT") + '\0'},
        SourceCase{.name = "InputEmptyParameterAsks50015",
                   .string = kInputThenOk,
                   .sub = {{Act::Text, 19407, "3"}, {Act::Press, kIdOk}, {Act::Text, 19406, "Q"}, {Act::Press, kIdOk}},
                   .subName = "DIALOG_INPUT",
                   .answers = {7},
                   .kindSource = 0x21,
                   .dataLength = 3,
                   .part = std::string("Q") + '\0',
                   .asked = {50015}},
        SourceCase{.name = "InputLengthZeroAsks50016",
                   .string = kInputThenOk,
                   .sub = {{Act::Text, 19406, "Q"}, {Act::Text, 19407, "0"}, {Act::Press, kIdOk}},
                   .subName = "DIALOG_INPUT",
                   .answers = {6, 6},
                   .kindSource = 0x21,
                   .part = std::string("Q") + '\0',
                   .asked = {50016, 50016}},
        // A new object follows linked tables unless told otherwise.
        SourceCase{
            .name = "InputSecondLinkFollowed",
            .string = kInputThenOk,
            .sub = {{Act::Press, 19403}, {Act::Text, 19406, "CODE"}, {Act::Text, 19407, "8"}, {Act::Press, kIdOk}},
            .subName = "DIALOG_INPUT",
            .kindSource = 0x21,
            .modeFlags = 2 | 0x10,
            .dataLength = 8,
            .part = std::string("CODE") + '\0'},
        SourceCase{.name = "InputFollowSwitchedOff",
                   .string = kInputThenOk,
                   .sub = {{Act::Press, 19403},
                           {Act::Press, 19409},
                           {Act::Text, 19406, "CODE"},
                           {Act::Text, 19407, "8"},
                           {Act::Press, kIdOk}},
                   .subName = "DIALOG_INPUT",
                   .kindSource = 0x21,
                   .modeFlags = 2,
                   .dataLength = 8,
                   .part = std::string("CODE") + '\0'},
        SourceCase{.name = "InputCancelLeavesTheFixedSource",
                   .string = {{Act::Press, 19306}, {Act::Press, kIdOk}},
                   .sub = {{Act::Text, 19406, "LOT"}, {Act::Text, 19407, "12"}, {Act::Press, kIdCancel}},
                   .subName = "DIALOG_INPUT",
                   .answers = {6},
                   .part = std::string(1, '\0'),
                   .asked = {50016}},
        SourceCase{.name = "ReferWholeTakesTheObjectsLengthAndStartOne",
                   .string = kReferThenOk,
                   .sub = {{Act::Text, 19502, "2"}, {Act::Press, 19503}, {Act::Press, kIdOk}},
                   .subName = "DIALOG_REFER",
                   .kindSource = 0x41,
                   .dataLength = 7,
                   .part = u16s({2, 1})},
        SourceCase{.name = "ReferChosenInTheList",
                   .string = kReferThenOk,
                   .sub = {{Act::Press, 19503}, {Act::Choose, 19501, "001"}, {Act::Press, kIdOk}},
                   .subName = "DIALOG_REFER",
                   .kindSource = 0x41,
                   .dataLength = 5,
                   .part = u16s({1, 1})},
        SourceCase{.name = "ReferFromAStart",
                   .string = kReferThenOk,
                   .sub = {{Act::Press, 19506},
                           {Act::Text, 19502, "1"},
                           {Act::Text, 19507, "3"},
                           {Act::Text, 19508, "2"},
                           {Act::Press, kIdOk}},
                   .subName = "DIALOG_REFER",
                   .kindSource = 0x41,
                   .modeFlags = 3,
                   .dataLength = 3,
                   .part = u16s({1, 2})},
        SourceCase{.name = "ReferStartAndLengthHeldAt600",
                   .string = kReferThenOk,
                   .sub = {{Act::Press, 19506},
                           {Act::Text, 19502, "1"},
                           {Act::Text, 19507, "900"},
                           {Act::Text, 19508, "900"},
                           {Act::Press, kIdOk}},
                   .subName = "DIALOG_REFER",
                   .kindSource = 0x41,
                   .modeFlags = 3,
                   .dataLength = 600,
                   .part = u16s({1, 600})},
        SourceCase{.name = "ReferNoObjectAsks50017",
                   .string = kReferThenOk,
                   .sub = {{Act::Press, 19504},
                           {Act::Text, 19507, "3"},
                           {Act::Press, kIdOk},
                           {Act::Text, 19502, "1"},
                           {Act::Press, kIdOk}},
                   .subName = "DIALOG_REFER",
                   .answers = {7},
                   .kindSource = 0x41,
                   .modeFlags = 1,
                   .dataLength = 3,
                   .part = u16s({1, 1}),
                   .asked = {50017}},
        SourceCase{.name = "CombineTwoObjectsOneAsItStands",
                   .string = kCombineThenOk,
                   .sub = {{Act::Text, 19601, "1"}, {Act::Text, 19602, "2"}, {Act::Press, 19607}, {Act::Press, kIdOk}},
                   .subName = "DIALOG_COMBINE",
                   .kindSource = 0x61,
                   .modeFlags = 0x02,
                   .dataLength = 12,
                   .part = u16s({1, 2, 0, 0, 0})},
        SourceCase{
            .name = "CombineListFillsTheFieldLastUsed",
            .string = kCombineThenOk,
            .sub = {{Act::Text, 19601, "2"}, {Act::Text, 19603, ""}, {Act::Choose, 19611, "001"}, {Act::Press, kIdOk}},
            .subName = "DIALOG_COMBINE",
            .kindSource = 0x61,
            .dataLength = 12,
            .part = u16s({2, 0, 1, 0, 0})},
        SourceCase{.name = "CombineBeyond1800Shows40193",
                   .string = {{Act::Press, 19307}, {Act::Press, kIdOk}},
                   .sub = {{Act::Text, 19601, "3"}, {Act::Text, 19602, "4"}, {Act::Press, kIdOk}},
                   .subName = "DIALOG_COMBINE",
                   .answers = {7},
                   .written = false,
                   .asked = {50016},
                   .errors = {40193}},
        SourceCase{.name = "CombineOf1800Taken",
                   .string = kCombineThenOk,
                   .sub = {{Act::Text, 19601, "3"},
                           {Act::Text, 19602, "4"},
                           {Act::Text, 19601, "3"},
                           {Act::Text, 19602, "2"},
                           {Act::Text, 19603, "2"},
                           {Act::Press, kIdOk}},
                   .subName = "DIALOG_COMBINE",
                   .kindSource = 0x61,
                   .dataLength = 1014,
                   .part = u16s({3, 2, 2, 0, 0})}),
    platform::testing::CaseName());

// What the sub-dialogs show of an object's stored source when reopened.
TEST(SourceDialogsShow, TheStoredInput)
{
    // The stored object is an input of mode 3 with the follow bit, so 19401 + 3 = 19404 must be
    // the checked mode button and 19409 must be checked as well.
    ObjectDialogEnv env;
    Spec spec = fourTexts();
    spec.objects.push_back(
        textObject(0x21, 0x80 | 3 | 0x10, 9, {.face = kFace, .length = 9}, std::string("NAME") + '\0'));
    env.open(spec);
    // Stands in for the scripted runner, because this test reads the controls instead of driving
    // them. The same exec serves both dialogs: the click on 19306 in the string dialog opens the
    // input dialog, which comes back into exec before the outer call returns.
    struct Probe : app::DialogRunner {
        std::map<int, std::string> texts;
        std::map<int, bool> checked;
        int exec(QDialog& d) override
        {
            if (d.objectName() == "DIALOG_STRING") {
                for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                    if (b->property(ui::kControlIdProperty).toInt() == 19306) b->click();
                // Both dialogs end as rejected, so the session is left without an accepted edit
                // and the run below must report Cancelled.
                return QDialog::Rejected;
            }
            // A control that is absent reads as "?", which tells it apart from a field that is
            // there but empty.
            for (int id : {19406, 19407}) texts[id] = ui::itemText(&d, id).value_or("?");
            for (int id : {19401, 19404, 19409}) checked[id] = ui::itemChecked(&d, id).value_or(false);
            return QDialog::Rejected;
        }
    } probe;
    // The dialogs are built here around the probe; going through the edit protocol would use the
    // environment's own runner.
    app::ObjectDialogs dialogs{nullptr, probe, env.messages};
    dialogs.attach(env.frame.workspace(), env.frame.edit().fonts());
    // The session is filled by hand with what opening object 5 would give it: row 4, its record,
    // and the source, flags and length of its entry. These must be set before loadStringObject,
    // which is given nothing else to work from.
    EditSession s;
    s.row = 4;
    s.kind = 1;
    s.working = env.record(4);
    s.edit.kindSource = 0x21;
    s.edit.flags = 0x80 | 3 | 0x10;
    s.edit.dataLength = 9;
    loadStringObject(s);
    EXPECT_EQ(dialogs.run(editKind(1), s), DialogResult::Cancelled);
    EXPECT_EQ(probe.texts, (std::map<int, std::string>{{19406, "NAME"}, {19407, "9"}}));
    EXPECT_EQ(probe.checked, (std::map<int, bool>{{19401, false}, {19404, true}, {19409, true}}));
}

}  // namespace
}  // namespace designer::testing
