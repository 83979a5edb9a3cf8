// The string object's dialog on the offscreen platform, driven by control
// id from tables of cases through the edit protocol; the records it
// writes are compared with records packed by the format test builder.
#include "designer/text_object.h"
#include "dialog_script.h"
#include "platform/test_cases.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include "common/yvlib.h"

#include <gtest/gtest.h>
#include <QAbstractButton>

#include <map>

namespace designer::testing {
namespace {

// A new text object through the string dialog.
struct NewCase {
    // A case for a new text. As the defaults stand, nothing is written and no question is
    // expected.
    const char* name;
    Script dialog = {};
    std::vector<Script> fix = {};  // the fixed-text dialogs it opens
    std::deque<int> answers = {};
    bool written = false;
    // The face is left out of the cases and filled in by the test, which uses the same one for
    // all.
    TextFields fields = {};  // face, size and scales of a new format
    std::string part = {};
    std::vector<std::uint16_t> asked = {};
    int entryFlags = -1;  // -1: a new object's (printed, the interface's character type)
};
WMS_CASE_PRINTS_NAME(NewCase)

class NewText : public ::testing::TestWithParam<NewCase> {};

// Drives a new text from the menu command to its record. The string dialog may open the fixed-text
// dialog on the way, and a refused OK leaves the object count as it was.
TEST_P(NewText, WritesTheRecordAndItsPart)
{
    const NewCase& c = GetParam();
    ObjectDialogEnv env;
    env.runner.scripts["DIALOG_STRING"] = {c.dialog};
    env.runner.scripts["DIALOG_FIX"] = {c.fix.begin(), c.fix.end()};
    env.messages.answers = c.answers;
    const std::size_t before = env.doc().count();
    env.frame.FmtCommandFnV(2451);  // a new text
    EXPECT_EQ(env.messages.asked, c.asked);
    // Stops the test if the count is wrong, since the entry at index before exists only when the
    // text was written.
    ASSERT_EQ(env.doc().count(), before + (c.written ? 1 : 0));
    if (!c.written) return;
    const auto& e = env.doc().entries()[before];
    EXPECT_EQ(e.kindSource, 1);
    EXPECT_EQ(e.flags, c.entryFlags < 0 ? newEntryFlags() : c.entryFlags);
    EXPECT_EQ(e.dataLength, c.fields.length);
    TextFields f = c.fields;
    f.face = kFace;
    EXPECT_EQ(env.record(before), textRecord(f) + c.part);
    // The text record proper takes 128 bytes, and the source part follows it directly.
    EXPECT_EQ(e.recordSize, 128 + c.part.size());
}

// Button 19305 opens the fixed-text dialog, and id 1 is OK. In these scripts id 2 is Cancel.
const Script kFixThenOk{{Act::Press, 19305}, {Act::Press, 1}};

// A line break is stored as the two characters ^R, so "AB" and "C" on two lines give length 5.
// Line pitch is kept in tenths of a millimetre: 1.5 becomes 15, and -250 is held at -100 mm and
// stored as -1000. In BlankFixedTextAsksFirst the first No returns to the fixed-text dialog, which
// is cancelled; the string dialog then asks about the length, still zero.
INSTANTIATE_TEST_SUITE_P(
    StringDialog, NewText,
    ::testing::Values(
        NewCase{.name = "TwoLinesBecomeCaretR",
                .dialog = kFixThenOk,
                .fix = {{{Act::Text, app::kIdFixText, "AB\nC"}, {Act::Press, 1}}},
                .written = true,
                .fields = {.flags = 0x200, .length = 5},
                .part = std::string("AB^RC") + '\0'},
        NewCase{.name = "LengthZeroNoStaysThenCancel",
                .dialog = {{Act::Press, 1}, {Act::Press, 2}},
                .answers = {7},
                .written = false,
                .asked = {50016}},
        NewCase{.name = "LengthZeroYesWrites",
                .dialog = {{Act::Press, 1}},
                .answers = {6},
                .written = true,
                .fields = {.flags = 0x200},
                .part = std::string(1, '\0'),
                .asked = {50016}},
        NewCase{.name = "BlankFixedTextAsksFirst",
                .dialog = kFixThenOk,
                .fix = {{{Act::Text, app::kIdFixText, "  "}, {Act::Press, 1}, {Act::Press, 2}}},
                .answers = {7, 7},
                .written = false,
                .asked = {50014, 50016}},
        NewCase{.name = "FixCancelKeepsEmptyText",
                .dialog = kFixThenOk,
                .fix = {{{Act::Text, app::kIdFixText, "XYZ"}, {Act::Press, 2}}},
                .answers = {6},
                .written = true,
                .fields = {.flags = 0x200},
                .part = std::string(1, '\0'),
                .asked = {50016}},
        NewCase{.name = "AlignmentLinesStretchEnlarge",
                .dialog = {{Act::Press, 19305},
                           {Act::Press, 19314},
                           {Act::Text, 19319, "4"},
                           {Act::Text, 19320, "1.5"},
                           {Act::Press, 19324},
                           {Act::Press, 19321},
                           {Act::Press, 19334},
                           {Act::Press, 1}},
                .fix = {{{Act::Text, app::kIdFixText, "ABCDEFGH"}, {Act::Press, 1}}},
                .written = true,
                .fields = {.flags = 0x200 | (2 << 2) | (2 << 13) | 0x8000 | 0x2,
                           .linePitch = 15,
                           .charsPerLine = 4,
                           .length = 8},
                .part = std::string("ABCDEFGH") + '\0'},
        NewCase{.name = "LinePitchHeldWithin100Mm",
                .dialog = {{Act::Press, 19305}, {Act::Text, 19319, "2"}, {Act::Text, 19320, "-250"}, {Act::Press, 1}},
                .fix = {{{Act::Text, app::kIdFixText, "AB"}, {Act::Press, 1}}},
                .written = true,
                .fields = {.flags = 0x200, .linePitch = -1000, .charsPerLine = 2, .length = 2},
                .part = std::string("AB") + '\0'},
        NewCase{.name = "NumericCharacterType",
                .dialog = {{Act::Press, 19305}, {Act::Press, 19304}, {Act::Press, 1}},
                .fix = {{{Act::Text, app::kIdFixText, "12"}, {Act::Press, 1}}},
                .written = true,
                .fields = {.flags = 0x200, .length = 2},
                .part = std::string("12") + '\0',
                .entryFlags = 0x80 | 0x40},
        NewCase{.name = "NotPrinted",
                .dialog = {{Act::Press, 19305}, {Act::Press, 19302}, {Act::Press, 19301}, {Act::Press, 1}},
                .fix = {{{Act::Text, app::kIdFixText, "A"}, {Act::Press, 1}}},
                .written = true,
                .fields = {.flags = 0x200, .length = 1},
                .part = std::string("A") + '\0',
                .entryFlags = 0x00}),
    platform::testing::CaseName());

// An existing object of each source, opened and accepted unchanged: its
// record moves to the end of the data area byte for byte.
struct SourceCase {
    // One stored object for each source; all its fields but the text flags must come back as they
    // went in.
    const char* name;
    std::uint16_t kindSource;
    std::uint16_t flags;
    std::uint16_t dataLength;
    std::string part;
    std::uint32_t storedFlags;  // bit 9 as the opener leaves it
};
WMS_CASE_PRINTS_NAME(SourceCase)

class ExistingText : public ::testing::TestWithParam<SourceCase> {};

// Opening and pressing OK must not alter what the dialog does not show as changed. Position,
// rotation, size and width scale are given values other than the defaults, so a field that is
// dropped or reset shows up in the record.
TEST_P(ExistingText, ReopenedAndAcceptedKeepsItsBytes)
{
    const SourceCase& c = GetParam();
    ObjectDialogEnv env;
    Spec spec;
    // Two boxes come first, so the text is object 3, at row 2, and the numbers 1 and 2 in the
    // refer and combine parts name objects that exist.
    spec.objects.push_back(box(0, 0, 10, 10));
    spec.objects.push_back(box(10, 0, 10, 10));
    const TextFields f{.flags = 0x80 | 0x100,
                       .x = 40,
                       .y = 20,
                       .face = kFace,
                       .size = 200,
                       .rotation = 1,
                       .widthScale = 90,
                       .length = c.dataLength};
    spec.objects.push_back(textObject(c.kindSource, c.flags, c.dataLength, f, c.part));
    env.open(spec);
    env.runner.scripts["DIALOG_STRING"] = {{{Act::Press, 1}}};
    // A Yes is ready because the combine case has length zero, which may raise a question; what
    // was asked is not compared here.
    env.messages.answers = {6};
    env.frame.workspace().density = 80;
    env.frame.edit().EditObjectFnV(2, 0);
    ASSERT_EQ(env.doc().count(), 3u);
    const auto& e = env.doc().entries()[2];
    EXPECT_EQ(e.kindSource, c.kindSource);
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(e.dataLength, c.dataLength);
    // The text flags are the one field that may differ: a fixed text stored without bit 9 gets it
    // on opening, 0x180 becoming 0x380, while the other sources keep 0x180.
    TextFields stored = f;
    stored.flags = c.storedFlags;
    EXPECT_EQ(env.record(2), textRecord(stored) + c.part);
    EXPECT_EQ(e.recordOffset + e.recordSize, env.doc().data().size()) << "the record is appended at the end";
}

// The modes in the low bits of the entry flags, 2 for input and 3 for refer, must survive along
// with the follow bit 0x10, although the script never opens the sub-dialog that sets them.
INSTANTIATE_TEST_SUITE_P(
    Sources, ExistingText,
    ::testing::Values(SourceCase{"Fixed", 0x01, 0x80, 5, std::string("HELLO") + '\0', 0x80 | 0x100 | 0x200},
                      SourceCase{"InputModeInLowBits", 0x21, 0x80 | 0x12, 12, std::string("NAME") + '\0', 0x80 | 0x100},
                      SourceCase{"ReferModeInLowBits", 0x41, 0x80 | 0x3, 7, u16s({1, 3}), 0x80 | 0x100},
                      SourceCase{"Combine", 0x61, 0x80, 0, u16s({1, 2, 0, 0, 0}), 0x80 | 0x100}),
    platform::testing::CaseName());

// Double-byte sample data with a face's character set.
struct FaceSetCase {
    // The charset numbers are the Windows ones: 128 is Shift-JIS, 136 Chinese Big5, both with
    // double-byte characters, and 0 the Western set with single bytes.
    const char* name;
    std::uint8_t charset;
    std::deque<int> answers;
    std::vector<std::uint16_t> asked;
    bool written;
};
WMS_CASE_PRINTS_NAME(FaceSetCase)

class DoubleByteData : public ::testing::TestWithParam<FaceSetCase> {};

// Choosing double-byte data changes the entry, not the record. When the question is answered No,
// the entry keeps its flags 0x80; otherwise it gains 0x20.
TEST_P(DoubleByteData, AsksWhenTheFaceHasOnlySingleBytes)
{
    const FaceSetCase& c = GetParam();
    ObjectDialogEnv env;
    Spec spec;
    const TextFields f{.flags = 0x200, .face = kFace, .length = 2, .charset = c.charset};
    const Object o = textObject(0x01, 0x80, 2, f, std::string("AB") + '\0');
    spec.objects.push_back(o);
    env.open(spec);
    // The Cancel at the end is for the case answered No, where OK leaves the dialog open.
    env.runner.scripts["DIALOG_STRING"] = {{{Act::Press, 19303}, {Act::Press, 1}, {Act::Press, 2}}};
    env.messages.answers = c.answers;
    env.frame.edit().EditObjectFnV(0, 0);
    EXPECT_EQ(env.messages.asked, c.asked);
    EXPECT_EQ(env.doc().entries()[0].flags, c.written ? 0x80 | 0x20 : 0x80);
    // Holds for written and refused cases alike: the data type is kept in the entry flags and
    // leaves no trace in the record.
    EXPECT_EQ(env.record(0), o.record);
}

INSTANTIATE_TEST_SUITE_P(StringDialog, DoubleByteData,
                         ::testing::Values(FaceSetCase{"ShiftJisFaceNotAsked", 128, {}, {}, true},
                                           FaceSetCase{"WesternFaceNoStays", 0, {7}, {50052}, false},
                                           FaceSetCase{"WesternFaceYesWrites", 0, {6}, {50052}, true},
                                           FaceSetCase{"Big5FaceNotAsked", 136, {}, {}, true}),
                         platform::testing::CaseName());

// The source is first set to the fixed text "AB". The input dialog is then opened, its column list
// asked for and refused, and the dialog cancelled, after which the fixed text must still be the
// source.
TEST(StringDialogSubDialogs, ColumnListOfAnEmptyLinkAnsweredNoLeavesTheSource)
{
    ObjectDialogEnv env;
    env.runner.scripts["DIALOG_STRING"] = {{{Act::Press, 19305}, {Act::Press, 19306}, {Act::Press, 1}}};
    env.runner.scripts["DIALOG_FIX"] = {{{Act::Text, app::kIdFixText, "AB"}, {Act::Press, 1}}};
    // The input dialog's column list, then the input dialog cancelled.
    env.runner.scripts["DIALOG_INPUT"] = {{{Act::Press, 19402}, {Act::Press, 19408}, {Act::Press, 2}}};
    // The link is empty, so the column list has nothing to show and asks 50001 first. No must end
    // it there: DIALOG_DATANAME is not run and the link stays empty.
    env.messages.answers = {7};
    env.frame.FmtCommandFnV(2451);
    EXPECT_EQ(env.messages.asked, std::vector<std::uint16_t>{50001});
    EXPECT_TRUE(env.dialogs.missing().empty());
    EXPECT_EQ(std::find(env.runner.run.begin(), env.runner.run.end(), "DIALOG_DATANAME"), env.runner.run.end());
    EXPECT_TRUE(labelformat::decodeLink(env.doc().header().links[0]).text.empty());
    ASSERT_EQ(env.doc().count(), 1u);
    EXPECT_EQ(env.doc().entries()[0].kindSource, 0x01);
    EXPECT_EQ(env.record(0), textRecord({.flags = 0x200, .face = kFace, .length = 2}) + "AB" + '\0');
}

// Looks carry over to the next new text, content does not. Face, size, rotation and bold stay,
// while the text, its length, the characters per line and the pattern with its flag 0x800 are
// cleared.
TEST(TextWorkingCopy, NewTextStartsFromTheLastEditedButEmpty)
{
    ObjectDialogEnv env;
    Spec spec;
    const TextFields f{.flags = 0x80 | 0x800 | 0x200,
                       .face = kFace,
                       .size = 200,
                       .rotation = 1,
                       .charsPerLine = 3,
                       .length = 2,
                       .pattern = 5};
    const Object o = textObject(0x01, 0x80, 2, f, std::string("AB") + '\0');
    spec.objects.push_back(o);
    env.open(spec);
    // Two openings, so two scripts: the first cancels the existing text, the second accepts the
    // new one at once.
    env.runner.scripts["DIALOG_STRING"] = {{{Act::Press, 2}}, {{Act::Press, 1}}};
    // The new text is empty, so OK asks about length zero; Yes lets it be written.
    env.messages.answers = {6};
    env.frame.edit().EditObjectFnV(0, 0);  // opened and cancelled: the copy is this object's
    env.frame.FmtCommandFnV(2451);
    ASSERT_EQ(env.doc().count(), 2u);
    TextFields expected = f;
    expected.flags = 0x80 | 0x200;  // bold kept, the pattern's bit cleared
    expected.charsPerLine = 0;
    expected.length = 0;
    expected.pattern = 0;
    EXPECT_EQ(env.record(1), textRecord(expected) + '\0');

    // A new format resets the copy to the defaults.
    env.frame.edit().resetWorkingCopies();
    // After the reset not even the size or bold of the earlier text remains: the copy equals a
    // record with nothing but the default face set.
    EXPECT_EQ(env.frame.edit().workingCopy(1), textRecord({.face = kFace}));
}

// The controls for lines depend on the characters per line and must follow each change while the
// dialog is open, not just its first state.
TEST(StringDialogControls, CharsPerLineZeroDisablesTheLineControls)
{
    ObjectDialogEnv env;
    struct Probe : app::DialogRunner {
        std::vector<std::pair<std::string, bool>> seen;
        int exec(QDialog& d) override
        {
            // The second "0" checks the way back: controls enabled by 3 have to be disabled again.
            for (const char* perLine : {"0", "3", "0"}) {
                ui::setItemText(&d, 19319, perLine);
                for (int id : {19320, 19321, 19322, 19325}) seen.emplace_back(perLine, *ui::itemEnabled(&d, id));
            }
            return QDialog::Rejected;
        }
    } probe;
    app::ObjectDialogs dialogs{nullptr, probe, env.messages};
    dialogs.attach(env.frame.workspace(), env.frame.edit().fonts());
    EditSession s;
    s.isNew = true;
    s.kind = 1;
    s.working = env.frame.edit().workingCopy(1);
    loadStringObject(s);
    EXPECT_EQ(dialogs.run(editKind(1), s), DialogResult::Cancelled);
    // Three values with four controls each make 12 entries. Without this check an empty list would
    // pass the loop below.
    ASSERT_EQ(probe.seen.size(), 12u);
    for (const auto& [perLine, enabled] : probe.seen) EXPECT_EQ(enabled, std::string(perLine) != "0") << perLine;
}

// The limit counts bytes of code page 932, not characters, while the texts are written here in
// UTF-8 and converted by the test.
struct CutCase {
    const char* name;
    std::string utf8;
    std::size_t most;
    std::string expectedUtf8;
};
WMS_CASE_PRINTS_NAME(CutCase)
class Cp932Cut : public ::testing::TestWithParam<CutCase> {};
// A cut that would fall inside a double-byte character goes back to its start. "Aあい" takes 1 + 2 +
// 2 bytes, so a limit of 4 leaves "Aあ" with 3 bytes. Half-width kana take one byte each, and two
// of them fit a limit of 2.
TEST_P(Cp932Cut, NeverSplitsACharacter)
{
    const CutCase& c = GetParam();
    EXPECT_EQ(platform::text::utf8(app::cutCp932(platform::text::cp932(c.utf8), c.most)), c.expectedUtf8);
}
INSTANTIATE_TEST_SUITE_P(FixedText, Cp932Cut,
                         ::testing::Values(CutCase{"SingleBytes", "ABCDE", 3, "ABC"},
                                           CutCase{"DoubleByteWhole", "Aあい", 3, "Aあ"},
                                           CutCase{"DoubleByteWouldSplit", "Aあい", 4, "Aあ"},
                                           CutCase{"HalfWidthKanaOneByte", "ｱｲｳ", 2, "ｱｲ"},
                                           CutCase{"ShortStays", "AB", 300, "AB"}),
                         platform::testing::CaseName());

}  // namespace
}  // namespace designer::testing
