// The font dialog on the offscreen platform, opened from the string dialog
// of a new text and driven by control id from a table of cases; the text
// record it leaves is compared with the format test builder's, and the
// recent faces with what the dialog's OK must make of them.
#include "font_dialog.h"
#include "designer/font_preview.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "pattern_popup_window.h"
#include "platform/gdi/font_lists.h"
#include "platform/test_cases.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using app::kIdCancel;
using app::kIdOk;

// fields needs only what differs from the builder's defaults, because the test itself adds flag
// 0x200, length 2 and, for an empty face, kFace. A row that leaves fields at {} therefore expects
// the same record as UnchangedOk.
struct FontCase {
    const char* name;
    Script font;
    TextFields fields = {};  // the new text's record after the dialog
    // The expected start of the recent faces, newest first. Only as many slots as the row names
    // are compared, so {kFace, ""} also states that the second slot is empty, while the default
    // {kFace} says nothing about the slots behind the first.
    std::vector<std::string> recent = {kFace};
    // A single-byte face for double-byte data asks 50052 first.
    std::deque<int> answers = {};
    // The rows that open the pattern popup need this: without it button 19215 is disabled, and
    // pressing it leaves the record as it was (PatternNeedsColourOutput).
    bool colour = false;  // the format prints in colour
};
WMS_CASE_PRINTS_NAME(FontCase)

class FontDialogCases : public ::testing::TestWithParam<FontCase> {};

// Command 2451 runs the string dialog, and the fixed text and font dialogs are run from within it,
// each fed by the script filed under its resource name. The command returns only when all of them
// have closed, so everything after it looks at the finished object.
TEST_P(FontDialogCases, LeaveTheRecordAndTheRecentFaces)
{
    const FontCase& c = GetParam();
    ObjectDialogEnv env;
    // Scripts, answers and the colour setting must be in place before the command, since there is
    // no chance to step in while the dialogs run.
    env.runner.scripts["DIALOG_STRING"] = {{{Act::Press, 19305}, {Act::Press, 19317}, {Act::Press, kIdOk}}};
    env.runner.scripts["DIALOG_FIX"] = {{{Act::Text, app::kIdFixText, "AB"}, {Act::Press, kIdOk}}};
    env.runner.scripts["DIALOG_FONT"] = {c.font};
    env.messages.answers = c.answers;
    env.frame.workspace().colourOutput = c.colour;
    // The count before the command is also the index of the new object, which is appended;
    // env.record(before) relies on that.
    const std::size_t before = env.doc().count();
    env.frame.FmtCommandFnV(2451);
    ASSERT_EQ(env.doc().count(), before + 1);
    TextFields f = c.fields;
    // Flag 0x200 is in each expected record and is added to the row's own bits: 0x80 | 0x100 of
    // BoldItalicTurnedOnce becomes 0x380. The length 2 is that of "AB", typed by the DIALOG_FIX
    // script.
    f.flags |= 0x200;
    f.length = 2;
    if (f.face.empty()) f.face = kFace;
    // The comparison covers the whole record with its text and closing zero, so a field that the
    // dialog changes by mistake fails the case even if the row does not mention it.
    EXPECT_EQ(env.record(before), textRecord(f) + "AB" + '\0');
    const auto& recent = env.frame.edit().fonts().recent();
    EXPECT_EQ(std::vector<std::string>(recent.begin(), recent.begin() + c.recent.size()), c.recent);
    // The expected list is either empty or a single 50052. Rows without answers thus also check
    // that no question was asked, and rows with one check that it was asked exactly once.
    EXPECT_EQ(env.messages.asked, std::vector<std::uint16_t>(c.answers.empty() ? 0 : 1, 50052));
}

const std::string kSeparator = kFaceSeparator;
const std::string kPopup = app::kPatternPopupClass;

// Typed values are stored in tenths: "10.5" gives size 105 and "1.5" gives pitch 15. "-250" would
// be -2500 and is held at -1000. The flag for vertical writing (0x40) is set even if the face has
// no "@" form; only the name then stays plain. The recent list takes the name without "@". In
// PopupStaysOpenBesideTheCells the release at {221, 5} chooses nothing, and the second one can
// pick pattern 1 only because the popup is still there. Closing the popup from outside leaves
// 0x800 set with no pattern chosen.
INSTANTIATE_TEST_SUITE_P(
    FontDialog, FontDialogCases,
    ::testing::Values(
        FontCase{"UnchangedOk", {{Act::Press, kIdOk}}},
        FontCase{"BoldItalicTurnedOnce",
                 {{Act::Press, 19207}, {Act::Press, 19208}, {Act::Press, 19203}, {Act::Press, kIdOk}},
                 {.flags = 0x80 | 0x100, .rotation = 1}},
        FontCase{"TurnedThreeTimes", {{Act::Press, 19205}, {Act::Press, kIdOk}}, {.rotation = 3}},
        FontCase{"SizeTypedTenAndAHalf", {{Act::Text, 19213, "10.5"}, {Act::Press, kIdOk}}, {.size = 105}},
        FontCase{"SizeZeroAndNegativeIgnored",
                 {{Act::Text, 19213, "0"}, {Act::Text, 19213, "-3"}, {Act::Press, kIdOk}},
                 {.size = 120}},
        FontCase{"SizeChosenFromTheList", {{Act::Choose, 19213, "24"}, {Act::Press, kIdOk}}, {.size = 240}},
        FontCase{"ScalesAndPitch",
                 {{Act::Text, 19210, "150"}, {Act::Text, 19211, "80"}, {Act::Text, 19212, "1.5"}, {Act::Press, kIdOk}},
                 {.widthScale = 150, .heightScale = 80, .charPitch = 15}},
        FontCase{"ZeroScaleIgnored", {{Act::Text, 19210, "0"}, {Act::Text, 19211, "x"}, {Act::Press, kIdOk}}},
        FontCase{"PitchHeldWithin100Mm", {{Act::Text, 19212, "-250"}, {Act::Press, kIdOk}}, {.charPitch = -1000}},
        FontCase{"MarksFrameStrikeUnderline",
                 {{Act::Press, 19220}, {Act::Press, 19221}, {Act::Press, 19222}, {Act::Press, kIdOk}},
                 {.flags = 0x40000 | 0x80000 | 0x1000}},
        FontCase{"Reverse", {{Act::Press, 19206}, {Act::Press, kIdOk}}, {.flags = 0x20}},
        FontCase{"PatternNeedsColourOutput", {{Act::Press, 19215}, {Act::Press, kIdOk}}},
        FontCase{
            "VerticalTakesTheAtFace", {{Act::Press, 19209}, {Act::Press, kIdOk}}, {.flags = 0x40, .face = "@" + kFace}},
        FontCase{"VerticalOffDropsTheAt", {{Act::Press, 19209}, {Act::Press, 19209}, {Act::Press, kIdOk}}},
        FontCase{"VerticalWithoutAVerticalFaceKeepsTheName",
                 {{Act::Choose, 19201, "DejaVu Sans"}, {Act::Press, 19209}, {Act::Press, kIdOk}},
                 {.flags = 0x40, .face = "DejaVu Sans", .charset = 0},
                 {"DejaVu Sans", kFace},
                 {6}},
        FontCase{"ChosenFaceTakesItsSetAndTheTop",
                 {{Act::Choose, 19201, "DejaVu Sans"}, {Act::Press, kIdOk}},
                 {.face = "DejaVu Sans", .charset = 0},
                 {"DejaVu Sans", kFace},
                 {6}},
        FontCase{"ChosenFaceWhileVerticalTakesItsAtFace",
                 {{Act::Press, 19209}, {Act::Choose, 19201, "IPAMincho"}, {Act::Press, kIdOk}},
                 {.flags = 0x40, .face = "@IPAMincho"},
                 {"IPAMincho", kFace}},
        // The separator lists no sets: the record keeps its own.
        FontCase{"SeparatorStaysTheFaceAndIsNotRecent",
                 {{Act::Choose, 19201, kSeparator}, {Act::Press, kIdOk}},
                 {.face = kSeparator},
                 {kFace, ""}},
        FontCase{.name = "PatternChosenInThePopup",
                 .font = {{Act::Press, 19215},
                          {Act::Press, 18312},
                          {Act::Release, 0, kPopup, {50, 50}},
                          {Act::Press, kIdOk}},
                 .fields = {.flags = 0x800, .pattern = 7},
                 .colour = true},
        FontCase{.name = "PatternOfTheColourBlock",
                 .font = {{Act::Press, 19215},
                          {Act::Press, 18312},
                          {Act::Release, 0, kPopup, {200, 290}},
                          {Act::Press, kIdOk}},
                 .fields = {.flags = 0x800, .pattern = 47},
                 .colour = true},
        FontCase{.name = "PopupStaysOpenBesideTheCells",
                 .font = {{Act::Press, 19215},
                          {Act::Press, 18312},
                          {Act::Release, 0, kPopup, {221, 5}},
                          {Act::Release, 0, kPopup, {50, 10}},
                          {Act::Press, kIdOk}},
                 .fields = {.flags = 0x800, .pattern = 1},
                 .colour = true},
        FontCase{.name = "PopupClosedOutsideChoosesNothing",
                 .font = {{Act::Press, 19215},
                          {Act::Press, 18312},
                          {Act::Release, 0, kPopup, {-20, 5}},
                          {Act::Press, kIdOk}},
                 .fields = {.flags = 0x800},
                 .colour = true},
        FontCase{"CancelPutsTheRecordBack", {{Act::Press, 19207}, {Act::Text, 19213, "30"}, {Act::Press, kIdCancel}}}),
    platform::testing::CaseName());

// The controls the dialog offers for a format and a caller.
struct StateCase {
    const char* name;
    bool colour;
    // Bits 0x10000 and 0x20000 select the text renderer; either of them switches 19220, 19221 and
    // 19222 off.
    std::uint32_t formatFlags;
    bool textLike;
    std::uint8_t turnLock;  // byte 85 of the record
    // Puts 0x800 into the record before the dialog opens, so the state tested is the one the
    // dialog derives on opening, not one reached by a click.
    bool patternChecked;
    // Serves both as the list of controls to look at and as the expected result; a control that a
    // row does not name is not checked.
    std::map<int, bool> enabled;
};
WMS_CASE_PRINTS_NAME(StateCase)

class FontDialogControls : public ::testing::TestWithParam<StateCase> {};

// No control is operated here. The runner receives the finished dialog, reads the enabled states
// and rejects it, so runFontDialog must return false.
TEST_P(FontDialogControls, EnabledByFormatAndCaller)
{
    const StateCase& c = GetParam();
    ObjectDialogEnv env;
    env.frame.workspace().colourOutput = c.colour;
    env.doc().header().formatFlags = c.formatFlags;
    std::string working = textRecord({.flags = c.patternChecked ? 0x800u : 0u, .face = kFace});
    working[85] = static_cast<char>(c.turnLock);
    // A local struct cannot use the local variables of the test around it, so the case is handed
    // over through a pointer, which must be set before the dialog runs.
    struct Probe : app::DialogRunner {
        std::map<int, bool> seen;
        const StateCase* c = nullptr;
        int exec(QDialog& d) override
        {
            // A control that is missing counts as the opposite of what is expected, so it fails
            // the case whichever state the row asks for: for {19215, false} a missing button is
            // recorded as true.
            for (const auto& [id, on] : c->enabled) seen[id] = ui::itemEnabled(&d, id).value_or(!on);
            return QDialog::Rejected;
        }
    } probe;
    probe.c = &c;
    EXPECT_FALSE(
        app::runFontDialog(nullptr, probe, env.frame.edit().fonts(), env.frame.workspace(), working, c.textLike, {}));
    EXPECT_EQ(probe.seen, c.enabled);
}

// Button 18312 needs both colour output and 0x800 in the record, whereas 18314 and 19215 follow
// colour alone for a text. The Caption row differs from ColourTextPatternOn in textLike: 19215 and
// 18312 go off, but 18314 stays on.
INSTANTIATE_TEST_SUITE_P(
    FontDialog, FontDialogControls,
    ::testing::Values(
        StateCase{"MonochromeText",
                  false,
                  0,
                  true,
                  0,
                  true,
                  {{18314, false}, {18312, false}, {19215, false}, {19220, true}, {19202, true}, {19209, true}}},
        StateCase{"ColourTextPatternOn", true, 0, true, 0, true, {{18314, true}, {18312, true}, {19215, true}}},
        StateCase{"ColourTextPatternOff", true, 0, true, 0, false, {{18312, false}, {19215, true}}},
        StateCase{"SecondRenderer", false, 0x20000, true, 0, false, {{19220, false}, {19221, false}, {19222, false}}},
        StateCase{"ThirdRenderer", false, 0x10000, true, 0, false, {{19220, false}, {19221, false}, {19222, false}}},
        StateCase{"Caption",
                  true,
                  0,
                  false,
                  0,
                  true,
                  {{19206, false}, {19215, false}, {18312, false}, {19209, false}, {19220, false}, {18314, true}}},
        StateCase{"TurnLocked", false, 0, true, 255, false, {{19202, false}, {19203, false}, {19205, false}}}),
    platform::testing::CaseName());

// What the dialog shows of a record: the stored face even where no font
// provides it, the size, scales, pitch and the face's character sets.
TEST(FontDialogShows, TheStoredRecord)
{
    ObjectDialogEnv env;
    const std::string stored = platform::text::cp932("ＭＳ ゴシック");
    // The record holds the face in code page 932 and the numbers in tenths, except for the scales:
    // 105 must show as "10.5" and -15 as "-1.5", but 90 as "90".
    std::string working = textRecord(
        {.face = stored, .size = 105, .widthScale = 90, .heightScale = 110, .charPitch = -15, .charset = 128});
    const std::string before = working;
    struct Probe : app::DialogRunner {
        std::map<int, std::string> texts;
        int exec(QDialog& d) override
        {
            // "?" is none of the expected texts, so a missing control cannot pass for the empty
            // character set box.
            for (int id : {19201, 19213, 19210, 19211, 19212, 19216}) texts[id] = ui::itemText(&d, id).value_or("?");
            // OK is clicked rather than Accepted returned, so that the dialog's own handling of OK
            // runs; d.result() then reports what that handling decided.
            for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                if (b->property(ui::kControlIdProperty).toInt() == kIdOk) b->click();
            return d.result();
        }
    } probe;
    EXPECT_TRUE(app::runFontDialog(nullptr, probe, env.frame.edit().fonts(), env.frame.workspace(), working, true, {}));
    const std::map<int, std::string> expected{{19201, "ＭＳ ゴシック"}, {19213, "10.5"}, {19210, "90"},
                                              {19211, "110"},           {19212, "-1.5"}, {19216, ""}};
    EXPECT_EQ(probe.texts, expected);
    // A face no font provides has no sets to list; the record keeps its own.
    EXPECT_EQ(working, before);
    // The face enters the recent list in the record's bytes, not in the UTF-8 text that the dialog
    // shows.
    EXPECT_EQ(env.frame.edit().fonts().recent()[0], stored);
}

TEST(FontDialogShows, TheSetsOfAnInstalledFace)
{
    ObjectDialogEnv env;
    std::string working = textRecord({.face = kFace, .charset = 0});
    struct Probe : app::DialogRunner {
        std::vector<std::string> sets;
        int exec(QDialog& d) override
        {
            auto* box = qobject_cast<QComboBox*>(ui::dialogItem(&d, 19216));
            for (int i = 0; box && i < box->count(); ++i) sets.push_back(box->itemText(i).toStdString());
            return QDialog::Rejected;
        }
    } probe;
    app::runFontDialog(nullptr, probe, env.frame.edit().fonts(), env.frame.workspace(), working, true, {});
    // The expected names come from the same charsetName that the dialog's language uses, so this
    // comparison checks which sets are listed and in what order. The spelled-out names below check
    // the wording on its own.
    std::vector<std::string> expected;
    for (std::uint8_t set : env.frame.edit().fonts().EnumFaceCharsetsFnV(kFace))
        expected.push_back(charsetName(set, 1041));
    EXPECT_EQ(probe.sets, expected);
    // The Japanese interface names the sets in Japanese.
    EXPECT_NE(std::find(probe.sets.begin(), probe.sets.end(), "日本語"), probe.sets.end());
    EXPECT_NE(std::find(probe.sets.begin(), probe.sets.end(), "欧文"), probe.sets.end());
    EXPECT_EQ(charsetName(0, 1033), "Western");
    // The set the record asked for is listed, so it stays.
    EXPECT_EQ(static_cast<std::uint8_t>(working[89]), 0);
}

// Choosing a Japanese face in the dialog brings its own script, not the
// Western set the record had from its former face.
TEST(FontDialogShows, AChosenJapaneseFaceTakesItsOwnScript)
{
    ObjectDialogEnv env;
    // Starts from the single-byte face with set 0, so a set carried over from it would show in the
    // box and in byte 89.
    std::string working = textRecord({.face = "DejaVu Sans", .charset = 0});
    struct Probe : app::DialogRunner {
        std::string shown;
        int exec(QDialog& d) override
        {
            auto* faces = qobject_cast<QComboBox*>(ui::dialogItem(&d, 19201));
            const int at = faces ? faces->findText(QString::fromStdString(kFace)) : -1;
            EXPECT_GE(at, 0);
            ui::setComboSelection(&d, 19201, at);
            // Read only after the face was chosen, because the choice is what changes the selected
            // set.
            auto* sets = qobject_cast<QComboBox*>(ui::dialogItem(&d, 19216));
            shown = sets ? sets->currentText().toStdString() : "";
            for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                if (b->property(ui::kControlIdProperty).toInt() == kIdOk) b->click();
            return d.result();
        }
    } probe;
    EXPECT_TRUE(app::runFontDialog(nullptr, probe, env.frame.edit().fonts(), env.frame.workspace(), working, true, {}));
    EXPECT_EQ(probe.shown, "日本語");
    // Byte 89 holds the character set. Where char is signed, 128 is stored as -128, so without the
    // cast the comparison would fail.
    EXPECT_EQ(static_cast<std::uint8_t>(working[89]), 128);
}

}  // namespace
}  // namespace designer::testing
