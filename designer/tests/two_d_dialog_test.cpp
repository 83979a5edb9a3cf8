// The 2-D code dialogs (QR Code, PDF417, DataMatrix) on the offscreen
// platform, driven by control id from tables of cases: the code record
// (the builder's, with the symbol options at their offsets), the
// data-source part behind it with the 24-item combine form, and the entry;
// the error-correction level carried to the next object; the older combine
// forms read and written in the newest.
#include "designer/two_d_object.h"
#include "dialog_script.h"
#include "platform/test_cases.h"
#include "source_dialogs.h"
#include "two_d_dialogs.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using app::kIdCancel;
using app::kIdOk;
using labelformat::testing::CodeFields;
using labelformat::testing::codeRecord;
using labelformat::testing::put16;

// One dot is 0.125 mm at this density, and records hold the module in thousandths of a millimetre:
// 1, 2 and 3 dots are stored as 125, 250 and 375.
constexpr int kDensity = 80;  // dots per 10 mm: a module list of 24 entries
// A command less 2450 is the kind of the object it makes: 20, 21 and 26.
constexpr int kQr = 2470, kPdf = 2471, kMatrix = 2476;

// One byte of the code record, given by its offset. The cases list these for settings that they do
// not express through the builder's fields.
struct Option {
    std::size_t at;
    std::uint8_t value;
};
// The builder's code record with the symbol options over it.
std::string codeWith(const CodeFields& f, const std::vector<Option>& options)
{
    // The options are written after the builder has filled the record, so they win over a field
    // that covers the same byte. An offset must lie inside the record, since it is not checked.
    std::string r = codeRecord(f);
    for (const Option& o : options) r[o.at] = static_cast<char>(o.value);
    return r;
}
// The working copy of a new format seen through a 2-D code: module 1 dot,
// ratio 25, bar height 100, text placement 1, no segments.
CodeFields newCode(std::uint8_t level, std::uint16_t length)
{
    // The error-correction level travels in checkMethod, which the tests below read back as byte
    // 17 of the record. The module of 125 is one dot at kDensity, and its count of dots stands
    // apart at offset 39, which is why the cases add {39, 1}.
    return {.flags = 2, .checkMethod = level, .module = 125, .length = length, .textOffset = 0, .segments = 0};
}
// Stored texts end in a zero byte that the entry's length does not count: HELLO takes six bytes
// and has length 5.
std::string cstr(const std::string& text)
{
    return text + '\0';
}
// The 24-item part: numbers, then item bytes.
std::string combine24(const std::vector<std::uint16_t>& numbers, const std::vector<std::uint8_t>& items)
{
    // 24 numbers of two bytes fill the first 48 bytes and 24 item bytes the rest, 72 in all. An
    // item byte holds the separator's code, with 0x20 added when the item is taken as it stands: 2
    // is CR LF, and 3 | 0x20 is a TAB on such an item. Unused places stay zero, and neither list
    // may have more than 24 entries.
    std::string part(72, '\0');
    for (std::size_t i = 0; i < numbers.size(); ++i) put16(part, 2 * i, numbers[i]);
    for (std::size_t i = 0; i < items.size(); ++i) part[48 + i] = static_cast<char>(items[i]);
    return part;
}
std::string moduleText(int dots)
{
    // Has to give the same characters as the entry in the dialog's module list, because the
    // scripts choose by text. 3 dots give 3 * 10 / 80 = 0.375, so "0.375mm ( 3dot)" with the count
    // padded to two places.
    return QString::asprintf("%5.3fmm (%2ddot)", dots * 10.0 / kDensity, dots).trimmed().toStdString();
}

const Step kOk{Act::Press, kIdOk};
// The dialog's button for fixed text, which opens DIALOG_FIX. Its neighbours 19306 and 19307 open
// the input and the combine dialog.
const Step kPressFixed{Act::Press, 19305};
Script fixed(const std::string& text)
{
    return {{Act::Text, app::kIdFixText, text}, {Act::Press, kIdOk}};
}

// The defaults describe a code with the fixed text HELLO, so a case names just what differs. A
// case with another data source has to replace the sub-dialog script, the part, the source and the
// length together. The cases use designated initializers, which must follow the order of these
// members.
struct TwoDCase {
    const char* name;
    int command;
    Script dialog;
    std::map<std::string, Script> sub = {{"DIALOG_FIX", fixed("HELLO")}};
    std::deque<int> answers = {};
    bool written = true;
    CodeFields record = {};
    std::vector<Option> options = {};
    std::string part = cstr("HELLO");
    std::uint16_t source = 0x00;
    std::uint16_t entryFlags = 0x80;
    std::uint16_t entryLength = 5;
    std::vector<std::uint16_t> errors = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(TwoDCase)

class NewTwoD : public ::testing::TestWithParam<TwoDCase> {};

TEST_P(NewTwoD, WritesTheCodeRecordAndReopensTheSame)
{
    const TwoDCase& c = GetParam();
    ObjectDialogEnv env;
    // Two texts of lengths 3 and 4 come first. The new code therefore lands in row 2, and a
    // combine of objects 1 and 2 has known lengths to add up.
    env.open(textsOfLengths({3, 4}));
    // Set before the dialog runs, since the module texts in the scripts are worked out for this
    // density.
    env.frame.workspace().density = kDensity;
    const std::string name = c.command == kQr    ? "DIALOG_QRCODE"
                             : c.command == kPdf ? "DIALOG_PDFCODE"
                                                 : "DIALOG_DATAMATRIX";
    // The first script creates the object and the second confirms it when it is reopened. Each
    // sub-dialog gets a single script, as the reopened dialog is confirmed without pressing a
    // data-source button.
    env.runner.scripts[name] = {c.dialog, {kOk}};
    for (const auto& [sub, script] : c.sub) env.runner.scripts[sub] = {script};
    env.messages.answers = c.answers;
    env.frame.FmtCommandFnV(c.command);
    // The messages are compared before the object is reopened. That is why the case storing no
    // data expects one question but supplies two answers: the second is there for the reopening.
    EXPECT_EQ(env.messages.errors, c.errors);
    EXPECT_EQ(env.messages.asked, c.asked);
    ASSERT_EQ(env.doc().count(), c.written ? 3u : 2u);
    // A refused or abandoned dialog leaves the two texts alone, so there is no third object to
    // compare or reopen.
    if (!c.written) return;
    const auto& e = env.doc().entries()[2];
    // The kind sits in the low bits with the data source over it: 0x20 for an input and 0x60 for a
    // combine. A combined QR Code is 20 | 0x60 = 0x74.
    EXPECT_EQ(e.kindSource, (c.command - 2450) | c.source);
    EXPECT_EQ(e.flags, c.entryFlags);
    EXPECT_EQ(e.dataLength, c.entryLength);
    const std::string expected = codeWith(c.record, c.options) + c.part;
    EXPECT_EQ(env.record(2), expected);
    // Reopened, the dialog shows what was stored: OK alone changes nothing.
    env.frame.edit().EditObjectFnV(2, 0);
    // This catches a setting that is written but not read back into the dialog, for it would be
    // lost or reset by the second OK.
    EXPECT_EQ(env.record(2), expected);
    EXPECT_EQ(env.doc().entries()[2].flags, c.entryFlags);
}

// The last of the four level buttons, stored as 3.
const Step kLevelH{Act::Press, app::kId2dLevelLast};

// The version is stored at offset 36. The dot correction is a signed byte at 34, so -2 becomes
// 0xFE. Its size must stay below the module's dots: 3 dots refuse 3, and one dot refuses even 1. A
// refused OK leaves the dialog open, so a script can go on with a corrected value; where it ends
// there, nothing is written. Answer 6 is yes and 7 is no. In the combine case the length is 3 + 2
// + 4 + 1 = 10.
INSTANTIATE_TEST_SUITE_P(
    QrCode, NewTwoD,
    ::testing::Values(
        // The new format's level 0 gives a first QR Code the level 2.
        TwoDCase{.name = "FixedTextWithTheDefaults",
                 .command = kQr,
                 .dialog = {kPressFixed, kOk},
                 .record = newCode(2, 5),
                 .options = {{39, 1}}},
        TwoDCase{.name = "LevelModelTwoVersionAndTurn",
                 .command = kQr,
                 .dialog = {kPressFixed,
                            kLevelH,
                            {Act::Press, app::kIdQrModelFirst + 1},
                            {Act::Choose, app::kIdQrVersion, "40"},
                            {Act::Press, app::kId2dTurnFirst + 1},
                            {Act::Press, app::kId2dDropBlanks},
                            kOk},
                 .record = {.flags = 2 | 8,
                            .rotation = 1,
                            .checkMethod = 3,
                            .module = 125,
                            .length = 5,
                            .textOffset = 0x0100,
                            .segments = 0},
                 .options = {{36, 40}, {39, 1}}},
        TwoDCase{
            .name = "MicroListsM1ToM4",
            .command = kQr,
            .dialog = {kPressFixed, {Act::Press, app::kIdQrModelLast}, {Act::Choose, app::kIdQrVersion, "M 3"}, kOk},
            .record = newCode(2, 5),
            .options = {{33, 2}, {36, 3}, {39, 1}}},
        TwoDCase{.name = "ModelOneListsFourteenVersions",
                 .command = kQr,
                 .dialog = {kPressFixed, {Act::Choose, app::kIdQrVersion, "14"}, kOk},
                 .record = newCode(2, 5),
                 .options = {{36, 14}, {39, 1}}},
        // A module of 3 dots takes a correction of -2 to 2.
        TwoDCase{.name = "DotCorrectionLeastOfThreeDots",
                 .command = kQr,
                 .dialog = {kPressFixed,
                            {Act::Choose, app::kId2dModule, moduleText(3)},
                            {Act::Text, app::kId2dDotFix, "-2"},
                            kOk},
                 .record = {.flags = 2, .checkMethod = 2, .module = 375, .length = 5, .textOffset = 0, .segments = 0},
                 .options = {{34, 0xFE}, {39, 3}}},
        TwoDCase{.name = "DotCorrectionBeyondThreeDotsRefused40429",
                 .command = kQr,
                 .dialog = {kPressFixed,
                            {Act::Choose, app::kId2dModule, moduleText(3)},
                            {Act::Text, app::kId2dDotFix, "3"},
                            kOk,
                            {Act::Text, app::kId2dDotFix, "2"},
                            kOk},
                 .record = {.flags = 2, .checkMethod = 2, .module = 375, .length = 5, .textOffset = 0, .segments = 0},
                 .options = {{34, 2}, {39, 3}},
                 .errors = {40429}},
        TwoDCase{.name = "DotCorrectionOfOneDotRefused",
                 .command = kQr,
                 .dialog = {kPressFixed, {Act::Text, app::kId2dDotFix, "1"}, kOk},
                 .written = false,
                 .errors = {40429}},
        TwoDCase{.name = "NoDataAsks50016AndStaysOnNo",
                 .command = kQr,
                 .dialog = {kOk},
                 .answers = {7},
                 .written = false,
                 .asked = {50016}},
        TwoDCase{.name = "NoDataStoredOnYes",
                 .command = kQr,
                 .dialog = {kOk},
                 .answers = {6, 6},
                 .record = newCode(2, 0),
                 .options = {{39, 1}},
                 .part = cstr(""),
                 .entryLength = 0,
                 .asked = {50016}},
        TwoDCase{.name = "InputPromptWithItsMode",
                 .command = kQr,
                 .dialog = {{Act::Press, 19306}, kOk},
                 .sub = {{"DIALOG_INPUT", {{Act::Text, 19406, "LOT"}, {Act::Text, 19407, "20"}, kOk}}},
                 .record = newCode(2, 20),
                 .options = {{39, 1}},
                 .part = cstr("LOT"),
                 .source = 0x20,
                 .entryLength = 20},
        // The follow-link bit goes with a database input.
        TwoDCase{
            .name = "InputOfTheFirstLinkFollowed",
            .command = kQr,
            .dialog = {{Act::Press, 19306}, kOk},
            .sub = {{"DIALOG_INPUT", {{Act::Press, 19402}, {Act::Text, 19406, "CODE"}, {Act::Text, 19407, "8"}, kOk}}},
            .record = newCode(2, 8),
            .options = {{39, 1}},
            .part = cstr("CODE"),
            .source = 0x20,
            .entryFlags = 0x80 | 0x10 | 0x1,
            .entryLength = 8},
        // Each named object's length and its separator's: 3 + 2 (CR LF),
        // then 4 + 1 (TAB).
        TwoDCase{.name = "CombineOfTwentyFourWithSeparators",
                 .command = kQr,
                 .dialog = {{Act::Press, 19307}, kOk},
                 .sub = {{"DIALOG_COMBINE2",
                          {{Act::Text, app::kIdCombine24First, "1"},
                           {Act::Choose, app::kIdCombine24SeparatorFirst, "CR LF"},
                           {Act::Text, app::kIdCombine24First + 1, "2"},
                           {Act::Choose, app::kIdCombine24SeparatorFirst + 1, "TAB"},
                           {Act::Press, app::kIdCombine24AsItStandsFirst + 1},
                           kOk}}},
                 .record = newCode(2, 10),
                 .options = {{39, 1}},
                 .part = combine24({1, 2}, {2, 3 | 0x20}),
                 .source = 0x60,
                 .entryLength = 10},
        TwoDCase{.name = "CombineCancelledKeepsTheFixedText",
                 .command = kQr,
                 .dialog = {kPressFixed, {Act::Press, 19307}, kOk},
                 .sub = {{"DIALOG_FIX", fixed("HELLO")},
                         {"DIALOG_COMBINE2", {{Act::Text, app::kIdCombine24First, "1"}, {Act::Press, kIdCancel}}}},
                 .record = newCode(2, 5),
                 .options = {{39, 1}}}),
    platform::testing::CaseName());

// PDF417 starts from its own settings: width 30, aspect and list index 3.
CodeFields newPdf(std::uint8_t level, std::uint16_t length)
{
    // Built on the common code with its own ratio. The level is passed through unchanged, and a
    // first PDF417 is stored with level 0 where a first QR Code gets 2.
    CodeFields f = newCode(level, length);
    f.ratio = 30;
    f.textOffset = 0;
    return f;
}

// Offsets mean other things here than in a QR Code: 33 holds the rows, 34 the columns, and the dot
// correction moves to 38, where -1 is 0xFF. Rows, columns and level are stored as the number
// chosen, but aspect and list as an index from 0: "7(1:8)" gives 6 and "10" gives 9. The default
// index 3 is thus the fourth entry.
INSTANTIATE_TEST_SUITE_P(Pdf417, NewTwoD,
                         ::testing::Values(TwoDCase{.name = "FixedTextWithTheDefaults",
                                                    .command = kPdf,
                                                    .dialog = {kPressFixed, kOk},
                                                    .record = newPdf(0, 5),
                                                    .options = {{36, 3}, {37, 3}, {39, 1}}},
                                           TwoDCase{.name = "RowsThreeColumnsLevelAspectList",
                                                    .command = kPdf,
                                                    .dialog = {kPressFixed,
                                                               {Act::Choose, app::kIdPdfRows, "3"},
                                                               {Act::Choose, app::kIdPdfColumns, "30"},
                                                               {Act::Choose, app::kIdPdfLevel, "9"},
                                                               {Act::Choose, app::kIdPdfAspect, "7(1:8)"},
                                                               {Act::Choose, app::kIdPdfList, "10"},
                                                               kOk},
                                                    .record = newPdf(9, 5),
                                                    .options = {{33, 3}, {34, 30}, {36, 6}, {37, 9}, {39, 1}}},
                                           TwoDCase{.name = "RowsNinetyBinaryAndSecondForm",
                                                    .command = kPdf,
                                                    .dialog = {kPressFixed,
                                                               {Act::Choose, app::kIdPdfRows, "90"},
                                                               {Act::Press, app::kIdPdfMode},
                                                               {Act::Press, app::kIdPdfFormFirst + 1},
                                                               kOk},
                                                    .record = newPdf(0, 5),
                                                    .options = {{32, 4}, {33, 90}, {35, 2}, {36, 3}, {37, 3}, {39, 1}}},
                                           TwoDCase{.name = "ThirdFormAndItsOwnDotCorrection",
                                                    .command = kPdf,
                                                    .dialog = {kPressFixed,
                                                               {Act::Press, app::kIdPdfFormLast},
                                                               {Act::Choose, app::kIdPdfModule, moduleText(2)},
                                                               {Act::Text, app::kId2dDotFix, "-1"},
                                                               kOk},
                                                    .record =
                                                        [] {
                                                            CodeFields f = newPdf(0, 5);
                                                            // Two dots of 125 each. The dot count at offset 39
                                                            // has to agree with it, so that option is 2 here.
                                                            f.module = 250;
                                                            return f;
                                                        }(),
                                                    .options = {{32, 16}, {36, 3}, {37, 3}, {38, 0xFF}, {39, 2}}}),
                         platform::testing::CaseName());

// DataMatrix: shape 1 for a new object.
INSTANTIATE_TEST_SUITE_P(DataMatrix, NewTwoD,
                         ::testing::Values(TwoDCase{.name = "FixedTextWithTheDefaults",
                                                    .command = kMatrix,
                                                    .dialog = {kPressFixed, kOk},
                                                    .record = newCode(2, 5),
                                                    .options = {{33, 1}, {39, 1}}},
                                           TwoDCase{.name = "RectangleAndFirstLevel",
                                                    .command = kMatrix,
                                                    .dialog = {kPressFixed,
                                                               {Act::Press, app::kIdMatrixShapeLast},
                                                               {Act::Press, app::kId2dLevelFirst},
                                                               kOk},
                                                    .record = newCode(0, 5),
                                                    .options = {{33, 2}, {39, 1}}}),
                         platform::testing::CaseName());

// The level the first QR Code kept, and the level the next starts with.
struct LevelCase {
    const char* name;
    // Added to the id of the first level button, so 0 to 3 pick the four buttons in order.
    int firstLevel;  // the radio chosen, 0-3
    // What the next object stores when its own level buttons are left alone.
    std::uint8_t nextLevel;
    int nextCommand = kQr;
};
WMS_CASE_PRINTS_NAME(LevelCase)

class CarriedLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CarriedLevel, ToTheNextNewObject)
{
    const LevelCase& c = GetParam();
    ObjectDialogEnv env;
    env.frame.workspace().density = kDensity;
    // Pressed in the first dialog alone, so the level of the second object can come from nothing
    // but the carried one.
    const Step level{Act::Press, app::kId2dLevelFirst + c.firstLevel};
    // Scripts for one dialog are used up in order. When the next object is a QR Code it takes the
    // second script here; a DataMatrix takes its own below, and the second one here stays unused.
    env.runner.scripts["DIALOG_QRCODE"] = {{kPressFixed, level, kOk}, {kPressFixed, kOk}};
    env.runner.scripts["DIALOG_DATAMATRIX"] = {{kPressFixed, kOk}};
    env.runner.scripts["DIALOG_FIX"] = {fixed("A"), fixed("B")};
    env.frame.FmtCommandFnV(kQr);
    env.frame.FmtCommandFnV(c.nextCommand);
    ASSERT_EQ(env.doc().count(), 2u);
    // Byte 17 holds the level. The first object must keep the level chosen for it; the change
    // between 0 and 2 belongs to the start of the next object.
    EXPECT_EQ(static_cast<std::uint8_t>(env.record(0)[17]), c.firstLevel);
    EXPECT_EQ(static_cast<std::uint8_t>(env.record(1)[17]), c.nextLevel);
}

// A carried 0 starts the next object at 2 and a carried 2 starts it at 0, while 1 and 3 stay as
// they are. The last case shows that the rule crosses from one kind of code to another.
INSTANTIATE_TEST_SUITE_P(TwoDDialogs, CarriedLevel,
                         ::testing::Values(LevelCase{"ZeroGivesTwo", 0, 2}, LevelCase{"OneStays", 1, 1},
                                           LevelCase{"TwoGivesZero", 2, 0}, LevelCase{"ThreeStays", 3, 3},
                                           LevelCase{"DataMatrixFollowsTheQrLevel", 2, 0, kMatrix}),
                         platform::testing::CaseName());

TEST(TwoDWorkingCopy, CancelPutsTheLevelBackAndTheBarcodeSharesIt)
{
    ObjectDialogEnv env;
    env.frame.workspace().density = kDensity;
    // The first run stores level 2 and a module of 4 dots. The second starts a new object from
    // these settings and cancels at once.
    env.runner.scripts["DIALOG_QRCODE"] = {
        {kPressFixed, {Act::Press, app::kId2dLevelFirst + 2}, {Act::Choose, app::kId2dModule, moduleText(4)}, kOk},
        {{Act::Press, kIdCancel}}};
    env.runner.scripts["DIALOG_FIX"] = {fixed("A")};
    env.frame.FmtCommandFnV(kQr);
    env.frame.FmtCommandFnV(kQr);
    // The document began empty and the cancelled dialog adds nothing.
    ASSERT_EQ(env.doc().count(), 1u);
    const std::string& copy = env.frame.edit().workingCopy(labelformat::kKindQrCode);
    // By the rule for carried levels the second dialog starts at 0, so finding 2 here shows that
    // cancelling restored the copy. Otherwise a cancelled dialog would alter the level of the next
    // code.
    EXPECT_EQ(copy[17], 2);
    EXPECT_EQ(copy[39], 4);
    // One working copy for every code kind.
    EXPECT_EQ(env.frame.edit().workingCopy(labelformat::kKindBarcode), copy);
    EXPECT_EQ(env.frame.edit().workingCopy(labelformat::kKindDataMatrix), copy);
    // A new format starts the copy again.
    env.frame.edit().resetWorkingCopies();
    // Back to the level 0 of a new format, from which a first QR Code is given 2.
    EXPECT_EQ(env.frame.edit().workingCopy(labelformat::kKindQrCode)[17], 0);
}

// An existing combined code of each stored form, opened and confirmed.
struct StoredCombine {
    // part and entryFlags are what the file holds before the dialog; written and writtenFlags are
    // what must be there after OK.
    const char* name;
    std::uint16_t entryFlags;
    std::string part;
    std::string written;
    std::uint16_t writtenFlags;
    std::uint16_t length;  // the dialog's: lengths 3 and 4 and the separators
};
WMS_CASE_PRINTS_NAME(StoredCombine)

class OlderCombine : public ::testing::TestWithParam<StoredCombine> {};

TEST_P(OlderCombine, SavedInTheNewestForm)
{
    const StoredCombine& c = GetParam();
    ObjectDialogEnv env;
    // Lengths 3 and 4 belong to objects 1 and 2, which the combine lists refer to by number.
    Spec spec = textsOfLengths({3, 4});
    const CodeFields f = newCode(1, 7);
    // 0x60 | 20 marks a QR Code with a combined data source. The stored length is 7 in each case,
    // so the case that expects 10 also proves that OK computes the length anew.
    spec.objects.push_back(
        {.kindSource = 0x60 | 20, .flags = c.entryFlags, .dataLength = 7, .record = codeWith(f, {{39, 1}}) + c.part});
    env.open(spec);
    env.frame.workspace().density = kDensity;
    env.runner.scripts["DIALOG_QRCODE"] = {{kOk}};
    env.frame.edit().EditObjectFnV(2, 0);
    ASSERT_EQ(env.doc().count(), 3u);
    // The code's own settings must come through unchanged; only the length may differ, in the
    // record and in the entry alike.
    CodeFields g = f;
    g.length = c.length;
    EXPECT_EQ(env.record(2), codeWith(g, {{39, 1}}) + c.written);
    // 64 bytes of code record and 72 of the combine part, whatever form was read.
    EXPECT_EQ(env.record(2).size(), 136u);
    EXPECT_EQ(env.doc().entries()[2].flags, c.writtenFlags);
    EXPECT_EQ(env.doc().entries()[2].dataLength, c.length);
}

// The older list: five numbers of two bytes each, without item bytes. Missing numbers stay 0, and
// more than five would not fit the ten bytes.
std::string fiveNumbers(std::vector<std::uint16_t> n)
{
    std::string part(10, '\0');
    for (std::size_t i = 0; i < n.size(); ++i) put16(part, 2 * i, n[i]);
    return part;
}

// The form is told by the record's size. 64 + 10 = 74 bytes bring bits 0 and 1 of the entry flags
// into the item bytes as 0x20. 64 + 30 = 94 bytes give their numbers alone: the same bits are
// dropped and the x bytes are not taken over. Both end with flags 0x80. In the newest form the
// empty second place is kept, and the length is 3 + 1 + 4 + 2 = 10, with one character for
// separator 4 and two for CR LF.
INSTANTIATE_TEST_SUITE_P(TwoDDialogs, OlderCombine,
                         ::testing::Values(
                             // 74 bytes: the as-it-stands bits of items 1 and 2 in entry flags
                             // bits 0 and 1.
                             StoredCombine{"SeventyFourBytesWithTheirBits", 0x80 | 0x3, fiveNumbers({2, 1}),
                                           combine24({2, 1}, {0x20, 0x20}), 0x80, 7},
                             StoredCombine{"ShorterThanTheNewestHoldsNumbersAlone", 0x80 | 0x3,
                                           fiveNumbers({1, 2}) + std::string(20, 'x'), combine24({1, 2}, {}), 0x80, 7},
                             StoredCombine{"NewestKeptByteForByte", 0x80, combine24({1, 0, 2}, {4, 0, 2 | 0x20}),
                                           combine24({1, 0, 2}, {4, 0, 2 | 0x20}), 0x80, 10}),
                         platform::testing::CaseName());

// What reading a stored five-item list does, apart from the dialog.
TEST(LoadOldCombineList, OnlyTheSeventyFourByteForm)
{
    ObjectEditRec e;
    // 0x15 is 10101 in binary, so items 0, 2 and 4 are to be taken as they stand and items 1 and 3
    // are not.
    e.flags = 0x80 | 0x15;
    // The 64 zero bytes stand in for the code record; with the ten bytes of numbers they make the
    // 74 that the function looks for.
    const std::string old = std::string(64, '\0') + fiveNumbers({5, 4, 3, 2, 1});
    // 0 reports that the list was taken over, 1 that the record has another form.
    EXPECT_EQ(LoadOldCombineListFnBL(e, old), 0);
    EXPECT_EQ(e.combine24[0], 5);
    EXPECT_EQ(e.combine24[4], 1);
    EXPECT_EQ(e.combine24Items[0], 0x20);
    EXPECT_EQ(e.combine24Items[1], 0);
    EXPECT_EQ(e.combine24Items[2], 0x20);
    EXPECT_EQ(e.combine24Items[4], 0x20);
    ObjectEditRec other;
    // A single byte more makes 75, which is refused, and the numbers of the target stay untouched.
    EXPECT_EQ(LoadOldCombineListFnBL(other, old + '\0'), 1);
    EXPECT_EQ(other.combine24[0], 0);
}

}  // namespace
}  // namespace designer::testing
