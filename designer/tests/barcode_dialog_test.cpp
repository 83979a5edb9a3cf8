// The barcode object's dialog on the offscreen platform, driven by control
// id from tables of cases: the code record (the builder's), the data-source
// part and the kind text behind it, and the entry; the Japanese list and
// the other list with its DataBar controls through the language seam; a
// stored type the list lacks kept as it is.
#include "barcode_dialog.h"
#include "designer/barcode_object.h"
#include "dialog_script.h"
#include "platform/test_cases.h"
#include "source_dialogs.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using app::kIdCancel;
using app::kIdOk;
using labelformat::testing::CodeFields;
using labelformat::testing::codeRecord;

// The tests use this as a language that differs from kLanguageJapanese. What matters is that it
// selects the second type list, the one with sixteen entries and the DataBar controls.
constexpr std::int32_t kOtherLanguage = 1033;

// The closing zero byte belongs to the part but not to the code's length: "ABC123" gives 7 bytes
// here while the record says 6. An empty text still gives one byte, which the tables rely on for
// types whose kind text is left out.
std::string fixedPart(const std::string& text)
{
    return text + '\0';
}
// The type is chosen by its visible text, so the string must match an entry of the list that the
// case's language offers.
Step typeStep(const char* text)
{
    return {Act::Choose, app::kIdCodeType, text};
}
// The fixed text typed into the fixed-text sub-dialog.
Script fixed(const std::string& text)
{
    // Runs in the sub-dialog that kPressFixed opens. It ends with that dialog's own OK, separate
    // from the kOk that closes the barcode dialog afterwards.
    return {{Act::Text, app::kIdFixText, text}, {Act::Press, kIdOk}};
}
// Stands for the whole data entry of a case: the press opens DIALOG_FIX, whose script types the
// case's fixedText. A case without this step leaves the barcode without data.
const Step kPressFixed{Act::Press, 19305};
const Step kOk{Act::Press, kIdOk};

// Micrometres of d dots of the test's head, as the module list gives them.
std::uint16_t dots(int d, int density)
{
    // Density is in tenths of a dot per millimetre, so 80 means 8 dots/mm: one dot is 10000 / 80 =
    // 125 and two dots are 250. The integer division drops any fraction before the value goes into
    // the 16-bit module field.
    return static_cast<std::uint16_t>((d * 10000) / density);
}

// The defaults describe a plain barcode in the Japanese list that is written without any message,
// so a case names just what differs. Designated initializers have to follow the order of
// declaration, so a new field's place here decides where cases may set it.
struct CodeCase {
    const char* name;
    std::int32_t language = app::kLanguageJapanese;
    Script barcode;
    std::string fixedText = {};
    // Script for the control-text sub-dialog. It comes into play when the barcode script presses
    // kIdCode128, and stays empty in the other cases.
    Script code128 = {};
    // Replies handed out to the questions listed in asked. In the cases below 6 lets the barcode
    // be written and 7 drops it.
    std::deque<int> answers = {};
    // When false, the document must stay empty and the test ends there, so record, kindText and
    // the entry fields of such a case are not looked at.
    bool written = true;
    // The expected record; the module is given in dots of the head.
    CodeFields record = {};
    // The test overwrites record.module with this number of dots converted at the workspace's
    // density, so a module set directly in record would have no effect.
    int moduleDots = 1;
    std::string kindText = {};  // types 8 and 12: the text behind the part
    // What the document's entry must hold, apart from the flags inside the record. Cases that
    // press the check-digit option expect 0x40 in addition to 0x80 here, and 3 in the record's own
    // flags.
    std::uint16_t entryFlags = 0x80;
    // The length kept in the entry, checked apart from the length inside the record. Both have to
    // be given, since neither is derived from the other.
    std::uint16_t entryLength = 0;
    // The message numbers in the order they appear. The whole list is compared, so an empty one
    // also asserts that no error came up.
    std::vector<std::uint16_t> errors = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(CodeCase)

class NewBarcode : public ::testing::TestWithParam<CodeCase> {};

// Builds the expected bytes from the case and compares them with the complete record, so a change
// in any field, in the text part or in the text behind it shows up, even in cases that are about
// something else.
TEST_P(NewBarcode, WritesTheCodeRecordAndItsEntry)
{
    const CodeCase& c = GetParam();
    ObjectDialogEnv env;
    env.dialogs.setLanguage(c.language);
    const int density = env.frame.workspace().density;
    // Each dialog name takes a list of scripts, one for each time the dialog opens. One is enough
    // here because the barcode dialog opens once; a refused OK leaves it open, and the same script
    // goes on.
    env.runner.scripts["DIALOG_BARCODE"] = {c.barcode};
    env.runner.scripts["DIALOG_FIX"] = {fixed(c.fixedText)};
    env.runner.scripts["DIALOG_CODE128"] = {c.code128};
    env.messages.answers = c.answers;
    // Scripts and answers must be in place before this call: the command runs the dialogs to their
    // end, and the results are read straight after it returns.
    env.frame.FmtCommandFnV(2452);  // a new barcode
    EXPECT_EQ(env.messages.errors, c.errors);
    EXPECT_EQ(env.messages.asked, c.asked);
    // An assertion rather than an expectation, because the lines below read entry 0, which does
    // not exist when nothing was written.
    ASSERT_EQ(env.doc().count(), c.written ? 1u : 0u);
    if (!c.written) return;
    const auto& e = env.doc().entries()[0];
    EXPECT_EQ(e.kindSource, 0x02);
    EXPECT_EQ(e.flags, c.entryFlags);
    EXPECT_EQ(e.dataLength, c.entryLength);
    CodeFields f = c.record;
    f.module = dots(c.moduleDots, density);
    const std::string part = fixedPart(c.fixedText);
    const bool kindText = f.type == 8 || f.type == 12;
    // The kind text follows the 64-byte record and the data part, so its offset depends on the
    // data. For "A1B2" the part is 5 bytes and the offset 64 + 5 = 69. Other types keep the offset
    // of the case's record.
    if (kindText) f.textOffset = static_cast<std::uint16_t>(64 + part.size());
    // For types 8 and 12 even an empty kind text adds its closing zero byte. For all other types
    // nothing may follow the data part.
    EXPECT_EQ(env.record(0), codeRecord(f) + part + (kindText ? fixedPart(c.kindText) : std::string()));
}

// Lengths show what each type adds to the typed text: 12 digits become 13 for EAN-13 with a check
// digit, 14 for the first in-store code with one, and 13 for the second without one, while CODE128
// adds nothing. Ratio and height are stored in tenths and brought within limits without a message:
// 4.0 becomes 30 and 0.5 becomes 10. Options a type does not support must not reach the record,
// even when they were pressed before the type was changed.
INSTANTIATE_TEST_SUITE_P(
    JapaneseList, NewBarcode,
    ::testing::Values(
        CodeCase{.name = "Code39OfAFixedText",
                 .barcode = {kPressFixed, kOk},
                 .fixedText = "ABC123",
                 .record = {.length = 6},
                 .entryLength = 6},
        CodeCase{.name = "Ean13WithCheckDigitCountsIt",
                 .barcode = {typeStep("JAN-13 (EAN-13)"), {Act::Press, app::kIdCodeCheckDigit}, kPressFixed, kOk},
                 .fixedText = "490123456789",
                 .record = {.flags = 3, .type = 3, .length = 13},
                 .entryFlags = 0x80 | 0x40,
                 .entryLength = 13},
        CodeCase{.name = "InStoreFirstWithCheckDigitIsTwoMore",
                 .barcode = {typeStep("インストアコード1"), {Act::Press, app::kIdCodeCheckDigit}, kPressFixed, kOk},
                 .fixedText = "200000000001",
                 .record = {.flags = 3, .type = 6, .length = 14},
                 .entryFlags = 0x80 | 0x40,
                 .entryLength = 14},
        CodeCase{.name = "InStoreSecondWithoutCheckDigitIsOneMore",
                 .barcode = {typeStep("インストアコード2"), kPressFixed, kOk},
                 .fixedText = "210000000001",
                 .record = {.type = 7, .length = 13},
                 .entryLength = 13},
        CodeCase{.name = "Code128KeepsItsKindTextAndNoCheckDigitLength",
                 .barcode = {typeStep("CODE128"), {Act::Press, app::kIdCodeCheckDigit}, kPressFixed, kOk},
                 .fixedText = "A1B2",
                 .record = {.flags = 3, .type = 8, .length = 4},
                 .entryFlags = 0x80 | 0x40,
                 .entryLength = 4},
        CodeCase{.name = "Code128ControlTextFromItsDialog",
                 .barcode = {typeStep("CODE128"), kPressFixed, {Act::Press, app::kIdCode128}, kOk},
                 .fixedText = "A1B2",
                 .code128 = {{Act::Press, app::kIdCode128Plain},
                             {Act::Press, app::kIdCode128PairFirst + 6},
                             {Act::Press, app::kIdCode128Plain},
                             {Act::Press, kIdOk}},
                 .record = {.type = 8, .length = 4},
                 .kindText = " ^C ",
                 .entryLength = 4},
        CodeCase{.name = "Code128ControlTextCancelled",
                 .barcode = {typeStep("CODE128"), kPressFixed, {Act::Press, app::kIdCode128}, kOk},
                 .fixedText = "A1",
                 .code128 = {{Act::Press, app::kIdCode128Plain}, {Act::Press, kIdCancel}},
                 .record = {.type = 8, .length = 2},
                 .entryLength = 2},
        CodeCase{
            .name = "NoDataAsks50016AndYesWrites", .barcode = {kOk}, .answers = {6}, .record = {}, .asked = {50016}},
        CodeCase{.name = "NoDataAnsweredNoWritesNothing",
                 .barcode = {kOk},
                 .answers = {7},
                 .written = false,
                 .asked = {50016}},
        CodeCase{.name = "OptionsTurnModuleRatioHeightAndCheckMethod",
                 .barcode = {{Act::Choose, app::kIdCodeModule, "0.250mm ( 2dot)"},
                             {Act::Text, app::kIdCodeFirstValue, "3.0"},
                             {Act::Text, app::kIdCodeSecondValue, "15.5"},
                             {Act::Choose, app::kIdCodeCheckMethod, "モジュラス7"},
                             {Act::Press, app::kIdCodeReverse},
                             {Act::Press, app::kIdCodeDropBlanks},
                             {Act::Press, app::kIdCodeTextFirst},
                             {Act::Press, app::kIdCodeTurnFirst + 1},
                             kPressFixed,
                             kOk},
                 .fixedText = "12",
                 .record =
                     {.flags = 0x8 | 0x10, .rotation = 1, .checkMethod = 2, .ratio = 30, .barHeight = 155, .length = 2},
                 .moduleDots = 2,
                 .entryLength = 2},
        CodeCase{.name = "RatioAndHeightWithinTheirLimits",
                 .barcode = {{Act::Text, app::kIdCodeFirstValue, "4.0"},
                             {Act::Text, app::kIdCodeSecondValue, "0.5"},
                             kPressFixed,
                             kOk},
                 .fixedText = "1",
                 .record = {.ratio = 30, .barHeight = 10, .length = 1},
                 .entryLength = 1},
        CodeCase{.name = "LeadingZeroOptionOnlyForEan13AndInStore",
                 .barcode = {typeStep("JAN-13 (EAN-13)"),
                             {Act::Press, app::kIdCodeNoLeadingZero},
                             typeStep("CODE39"),
                             kPressFixed,
                             kOk},
                 .fixedText = "X",
                 .record = {.length = 1},
                 .entryLength = 1},
        CodeCase{.name = "LeadingZeroOptionStoredForEan13",
                 .barcode = {typeStep("JAN-13 (EAN-13)"), {Act::Press, app::kIdCodeNoLeadingZero}, kPressFixed, kOk},
                 .fixedText = "490123456789",
                 .record = {.flags = 2 | 0x40, .type = 3, .length = 12},
                 .entryLength = 12},
        CodeCase{.name = "StartStopOptionNotForPostal",
                 .barcode = {{Act::Press, app::kIdCodeOption}, typeStep("カスタマバーコード"), kPressFixed, kOk},
                 .fixedText = "1000001",
                 .record = {.type = 10, .length = 7},
                 .entryLength = 7}),
    platform::testing::CaseName());

// The type list has a single DataBar entry; a second list, kIdCodeDataBar, picks the variant. Left
// alone it gives type 20, while the limited and expanded entries used below give 24 and 25.
const Step kDataBar = typeStep("GS1 データバー");

INSTANTIATE_TEST_SUITE_P(
    OtherList, NewBarcode,
    ::testing::Values(
        CodeCase{.name = "DataBarOmnidirectionalWithOneModuleSeparator",
                 .language = kOtherLanguage,
                 .barcode = {kDataBar, kPressFixed, kOk},
                 .fixedText = "0123456789012",
                 // one dot of 8 per millimetre: separator trunc(12.5 + 1)
                 .record = {.flags = 0, .separator = 13, .type = 20, .length = 13},
                 .entryLength = 13},
        CodeCase{.name = "DataBarThirteenDigitsABarAndMorePass",
                 .language = kOtherLanguage,
                 .barcode = {kDataBar, {Act::Choose, app::kIdCodeDataBar, "GS1 データバー限定型"}, kPressFixed, kOk},
                 .fixedText = "0123456789012|ABC",
                 .record = {.flags = 0, .separator = 13, .type = 24, .length = 17},
                 .entryLength = 17},
        CodeCase{.name = "DataBarFourteenDigitsRefusedWith40404",
                 .language = kOtherLanguage,
                 .barcode = {kDataBar, kPressFixed, kOk},
                 .fixedText = "01234567890123",
                 .written = false,
                 .errors = {40404}},
        CodeCase{.name = "ExpandedOf23SegmentsRefusedWith40408",
                 .language = kOtherLanguage,
                 .barcode = {kDataBar,
                             {Act::Choose, app::kIdCodeDataBar, "GS1 データバー拡張型"},
                             {Act::Text, app::kIdCodeSegments, "23"},
                             kPressFixed,
                             kOk},
                 .fixedText = "(01)12345678901231",
                 .written = false,
                 .errors = {40408}},
        CodeCase{.name = "ExpandedOf22SegmentsAfterARefusal",
                 .language = kOtherLanguage,
                 .barcode = {kDataBar,
                             {Act::Choose, app::kIdCodeDataBar, "GS1 データバー拡張型"},
                             {Act::Text, app::kIdCodeSegments, "1"},
                             kPressFixed,
                             kOk,
                             {Act::Text, app::kIdCodeSegments, "4"},
                             kOk},
                 .fixedText = "(01)12345678901231",
                 .record = {.flags = 0, .separator = 13, .type = 25, .length = 18, .segments = 4},
                 .entryLength = 18,
                 .errors = {40408}},
        CodeCase{.name = "FirstReductionAboveOneModuleLessADot",
                 .language = kOtherLanguage,
                 .barcode = {{Act::Choose, app::kIdCodeModule, "0.250mm ( 2dot)"},
                             kDataBar,
                             {Act::Text, app::kIdCodeFirstValue, "0.14"},
                             kPressFixed,
                             kOk,
                             kOk},
                 .fixedText = "0123456789012",
                 .record = {.flags = 0, .separator = 26, .type = 20, .length = 13},
                 .moduleDots = 2,
                 .entryLength = 13,
                 .errors = {40409}},
        CodeCase{.name = "SecondReductionAboveOneModuleLessADot",
                 .language = kOtherLanguage,
                 .barcode = {{Act::Choose, app::kIdCodeModule, "0.250mm ( 2dot)"},
                             kDataBar,
                             {Act::Text, app::kIdCodeFirstValue, "0.12"},
                             {Act::Text, app::kIdCodeSecondValue, "0.20"},
                             kPressFixed,
                             kOk,
                             kOk},
                 .fixedText = "0123456789012",
                 .record = {.flags = 0, .separator = 26, .type = 20, .length = 13, .reductionFirst = 12},
                 .moduleDots = 2,
                 .entryLength = 13,
                 .errors = {40410}},
        CodeCase{.name = "SeparatorAboveTwoModulesResetToOne",
                 .language = kOtherLanguage,
                 .barcode = {kDataBar, {Act::Text, app::kIdCodeSeparator, "0.30"}, kPressFixed, kOk, kOk},
                 .fixedText = "0123456789012",
                 // reset to round(12.5) hundredths of a millimetre
                 .record = {.flags = 0, .separator = 13, .type = 20, .length = 13},
                 .entryLength = 13,
                 .errors = {40411}},
        CodeCase{.name = "ALargerModuleResetsTheSeparator",
                 .language = kOtherLanguage,
                 .barcode = {kDataBar, {Act::Choose, app::kIdCodeModule, "0.375mm ( 3dot)"}, kPressFixed, kOk},
                 .fixedText = "0123456789012",
                 .record = {.flags = 0, .separator = 38, .type = 20, .length = 13},
                 .moduleDots = 3,
                 .entryLength = 13},
        CodeCase{.name = "OrdinaryTypesOfTheOtherList",
                 .language = kOtherLanguage,
                 .barcode = {typeStep("13桁コード (内部チェックデジット)"), kPressFixed, kOk},
                 .fixedText = "1234567890123",
                 .record = {.type = 13, .length = 13},
                 .entryLength = 13}),
    platform::testing::CaseName());

// The lists each language offers.
TEST(BarcodeLists, JapaneseHasThirteenTypesWithoutDataBarOthersSixteen)
{
    // Each language gets a fresh environment and dialog set, so nothing chosen or loaded in one
    // turn can reach the next.
    for (const auto& [language, count] : {std::pair{app::kLanguageJapanese, 13}, std::pair{kOtherLanguage, 16}}) {
        ObjectDialogEnv env;
        env.dialogs.setLanguage(language);
        std::vector<std::string> types;
        // Takes the place of the script runner: it copies the entries of the type list and rejects
        // the dialog at once, so no session is changed. If the control is missing the list stays
        // empty, and the size assertion reports it.
        struct Reading : ScriptedRunner {
            std::vector<std::string>* out;
            int exec(QDialog& d) override
            {
                auto* box = qobject_cast<QComboBox*>(ui::dialogItem(&d, app::kIdCodeType));
                for (int i = 0; box && i < box->count(); ++i) out->push_back(box->itemText(i).toStdString());
                return QDialog::Rejected;
            }
        };
        Reading reading;
        reading.out = &types;
        // A second dialog set is needed because this one must use the reading runner. It borrows
        // the environment's messages, workspace and fonts, so env has to outlive it.
        app::ObjectDialogs dialogs{nullptr, reading, env.messages};
        dialogs.setLanguage(language);
        dialogs.attach(env.frame.workspace(), env.frame.edit().fonts());
        EditSession s;
        s.isNew = true;
        // A new object starts from an all-zero record of 64 bytes, the length after which the data
        // part begins. loadBarcodeObject has to see it before the dialog runs.
        s.working = std::string(64, '\0');
        loadBarcodeObject(s);
        // Cancelled is the proof that the reading runner was used, since it returns Rejected.
        EXPECT_EQ(dialogs.run(editKind(2), s), DialogResult::Cancelled);
        ASSERT_EQ(types.size(), static_cast<std::size_t>(count)) << language;
        const bool dataBar = std::find(types.begin(), types.end(), "GS1 データバー") != types.end();
        EXPECT_EQ(dataBar, language != app::kLanguageJapanese) << language;
        // Both types belong to the other list alone, so the expected count is 0 or 1. Counting
        // instead of searching also catches an entry listed twice.
        for (const char* absent : {"2 of 5 (マトリックス)", "13桁コード (内部チェックデジット)"})
            EXPECT_EQ(std::count(types.begin(), types.end(), absent), language == app::kLanguageJapanese ? 0 : 1)
                << absent;
    }
}

// An existing object opened and confirmed with OK.
struct StoredCase {
    // The type is given as the stored number, not as a list text, because the point is a number
    // for which the Japanese list has no text.
    const char* name;
    std::int32_t language;
    std::uint8_t type;
    std::vector<std::uint16_t> errors;
};
WMS_CASE_PRINTS_NAME(StoredCase)

class StoredType : public ::testing::TestWithParam<StoredCase> {};

// Opening an object and pressing OK must give back the same bytes. For a type the list lacks, the
// dialog has no entry to select, so the stored number has to survive without one, with a message
// as the only effect.
TEST_P(StoredType, KeptWhenTheListLacksIt)
{
    const StoredCase& c = GetParam();
    ObjectDialogEnv env;
    env.dialogs.setLanguage(c.language);
    // Makes the stored module of 125 exactly one dot (10000 / 80), so the module list has a
    // matching entry and the value comes back unchanged.
    env.frame.workspace().density = 80;
    const std::string part = fixedPart("0123456789012");
    // Position and separator are set to values other than zero so that losing them would show in
    // the comparison. The separator of 13 is the one-dot default from the DataBar cases.
    CodeFields f{.flags = 0, .x = 40, .y = 20, .separator = 13, .type = c.type, .module = 125, .length = 13};
    Spec spec;
    spec.objects.push_back({.kindSource = 0x02, .flags = 0x80, .dataLength = 13, .record = codeRecord(f) + part});
    env.open(spec);
    env.runner.scripts["DIALOG_BARCODE"] = {{kOk}};
    // The first argument is the object's index in the document.
    env.frame.edit().EditObjectFnV(0, 0);
    EXPECT_EQ(env.messages.errors, c.errors);
    ASSERT_EQ(env.doc().count(), 1u);
    EXPECT_EQ(env.record(0), codeRecord(f) + part);
    EXPECT_EQ(env.doc().entries()[0].dataLength, 13);
}

// Types 13, 11 and 22 each bring up 40412 once under the Japanese list. Types 13 and 22 open
// without a message where the list has them, which ties the message to the list and not to the
// type.
INSTANTIATE_TEST_SUITE_P(
    BarcodeDialog, StoredType,
    ::testing::Values(StoredCase{"ThirteenDigitCodeInTheJapaneseList", app::kLanguageJapanese, 13, {40412}},
                      StoredCase{"SecondTwoOfFiveInTheJapaneseList", app::kLanguageJapanese, 11, {40412}},
                      StoredCase{"DataBarStackedInTheJapaneseList", app::kLanguageJapanese, 22, {40412}},
                      StoredCase{"DataBarStackedInTheOtherList", kOtherLanguage, 22, {}},
                      StoredCase{"ThirteenDigitCodeInTheOtherList", kOtherLanguage, 13, {}}),
    platform::testing::CaseName());

// A format whose condition names no head density lists the modules in
// dots of its printer (the raster file prints at 12 dots/mm); a type
// without DataBar ends the dialog above the DataBar area, so that the
// area's captions go with their controls and the dialog stays short, with
// the shared buttons moved up under the rest.
TEST(BarcodeDialogShows, ModulesInThePrintersDotsAndTheDataBarAreaWithDataBarAlone)
{
    // The density must come from the printer type while the file is being loaded, so this test
    // changes the built bytes and opens them through the open command instead of setting the
    // workspace's density by hand.
    ObjectDialogEnv env;
    CodeFields f{.type = 8, .module = 250, .length = 4};
    Spec spec;
    spec.printerType = 170;
    spec.objects.push_back(
        {.kindSource = 0x02, .flags = 0x80, .dataLength = 4, .record = codeRecord(f) + fixedPart("AB12")});
    std::string bytes = labelformat::testing::build(spec);
    bytes[865] = 0;  // the condition's head density
    platform::testing::writeFile(env.dir / "label.fmt", bytes);
    // Queues the file name that the open command will ask for, so it has to be pushed before the
    // command runs.
    env.host.openNames.push_back(env.dir / "label.fmt");
    env.frame.FmtCommandFnV(2023);
    ASSERT_EQ(env.doc().count(), 1u);
    // 120 stands for the printer's 12 dots/mm. The module text checked at the end depends on it.
    EXPECT_EQ(env.frame.workspace().density, 120);
    std::string module;
    std::vector<std::pair<int, int>> heights;  // the dialog's, the area's top
    // Called while a dialog is up. Everything the assertions need is copied out here, because the
    // dialog's controls cannot be read once EditObjectFnV has returned.
    env.runner.shown = [&](QDialog& d) {
        if (d.objectName() != "DIALOG_BARCODE") return;
        const int area = ui::dialogItem(&d, app::kIdCodeDataBarArea)->geometry().top();
        heights.emplace_back(d.height(), area);
        // Direct children only, because a widget's geometry is relative to its parent: the
        // position of a nested control could not be compared with the dialog's height.
        for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && w->geometry().top() >= area && w != ui::dialogItem(&d, app::kIdOk) &&
                w != ui::dialogItem(&d, app::kIdCancel) && w != ui::dialogItem(&d, app::kIdHelp)) {
                // A control of the DataBar area may be hidden or lie below the dialog's lower
                // edge, but must not be visible. OK, Cancel and Help are left out of the check
                // because they are moved up into the row that the shortened dialog still shows.
                EXPECT_GE(w->geometry().top(), d.height()) << "shown beyond the dialog's end";
            }
        if (auto* list = qobject_cast<QComboBox*>(ui::dialogItem(&d, app::kIdCodeModule)))
            module = list->currentText().toStdString();
    };
    env.frame.edit().EditObjectFnV(0, 0);
    // 250 micrometres at 12 dots/mm are 3 dots. At 8 dots/mm the same width would read 2 dots, as
    // in the texts chosen by the cases above.
    EXPECT_EQ(module, "0.250mm ( 3dot)");
    // Also proves that the callback ran, and ran once; without it the height check would have
    // nothing to look at.
    ASSERT_EQ(heights.size(), 1u);
    // The dialog ends one shared button row below the top of the DataBar area. The row's height is
    // in dialog units and is scaled to pixels by kDialogUnit.
    EXPECT_EQ(heights[0].first, heights[0].second + app::kSharedRowHeight * app::kDialogUnit);
}

// A Code 128 object keeps its control text; another type drops it.
struct KindTextCase {
    const char* name;
    Script barcode;
    std::uint8_t type;
    bool kept;
};
WMS_CASE_PRINTS_NAME(KindTextCase)

class Code128Text : public ::testing::TestWithParam<KindTextCase> {};

// The stored object has a control text behind its data. The edit must carry that text along for
// CODE128 and cut the record off after the data part for another type.
TEST_P(Code128Text, FollowsTheType)
{
    const KindTextCase& c = GetParam();
    ObjectDialogEnv env;
    env.frame.workspace().density = 80;
    const std::string part = fixedPart("AB12");
    // Blanks on both sides of the pair make trimming visible: the text must come back with all six
    // characters.
    const std::string control = "  ^C  ";
    CodeFields f{.type = 8, .module = 125, .length = 4, .textOffset = static_cast<std::uint16_t>(64 + part.size())};
    Spec spec;
    spec.objects.push_back(
        {.kindSource = 0x02, .flags = 0x80, .dataLength = 4, .record = codeRecord(f) + part + fixedPart(control)});
    env.open(spec);
    env.runner.scripts["DIALOG_BARCODE"] = {c.barcode};
    env.frame.edit().EditObjectFnV(0, 0);
    ASSERT_EQ(env.doc().count(), 1u);
    // Only the type changes in the expected fields. The offset, 64 + 5 = 69, stays set in f for
    // both cases, even where the text it points to is gone.
    f.type = c.type;
    EXPECT_EQ(env.record(0), codeRecord(f) + part + (c.kept ? fixedPart(control) : std::string()));
}

INSTANTIATE_TEST_SUITE_P(BarcodeDialog, Code128Text,
                         ::testing::Values(KindTextCase{"KeptByCode128", {kOk}, 8, true},
                                           KindTextCase{"DroppedByCode39", {typeStep("CODE39"), kOk}, 0, false}),
                         platform::testing::CaseName());

// The control dialog alone: what it shows while it is edited and what it
// stores.
struct ControlCase {
    // The text has two forms: stored, a plain position is a blank and a control pair is ^ with its
    // letter; shown, the plain positions are numbered. Each case gives both, the shown one without
    // the trailing "_" that the test adds.
    const char* name;
    std::string start;
    std::vector<int> presses;
    std::string shown;  // before the last press
    int last;           // OK or Cancel
    std::string stored;
    bool accepted;
};
WMS_CASE_PRINTS_NAME(ControlCase)

struct PressingRunner : app::DialogRunner {
    // Not owned. It must be set before exec runs, and points at the test's parameter, which lives
    // longer than the runner.
    const ControlCase* c = nullptr;
    std::string shown;
    int exec(QDialog& d) override
    {
        // An id without a button is passed over silently; a wrong id therefore shows up as a
        // different text, not as a crash.
        auto press = [&](int id) {
            if (auto* b = qobject_cast<QAbstractButton*>(ui::dialogItem(&d, id))) b->click();
        };
        for (int id : c->presses) press(id);
        // Read before the last press, since that press ends the dialog. A missing control gives an
        // empty text, which cannot match because the expected one ends in "_".
        shown = ui::itemText(&d, app::kIdCode128Shown).value_or("");
        press(c->last);
        // The dialog's own event loop is not started. The click on OK or Cancel has already set
        // the result, so it can be returned directly.
        return d.result();
    }
};

class Code128Control : public ::testing::TestWithParam<ControlCase> {};

TEST_P(Code128Control, ShowsRunningNumbersAndStoresBlanks)
{
    const ControlCase& c = GetParam();
    PressingRunner runner;
    runner.c = &c;
    // The dialog gets the start text and returns the edited one through the same string, so it
    // needs a copy that can be changed. After Cancel it must still equal the start text.
    std::string text = c.start;
    EXPECT_EQ(app::runCode128Dialog(nullptr, runner, text), c.accepted);
    EXPECT_EQ(runner.shown, c.shown + "_");
    EXPECT_EQ(text, c.stored);
}

constexpr int kPlain = app::kIdCode128Plain, kBack = app::kIdCode128Back;
// The button ids run in the order of kCode128Letters, so a letter's index is its offset: 'C' is at
// 6, the number pressed in the control-text case further up. The letter must occur in that list,
// and upper and lower case are different letters.
constexpr int pair(char letter)
{
    return app::kIdCode128PairFirst + static_cast<int>(std::string_view(app::kCode128Letters).find(letter));
}

// Plain positions show the last digit of their running number, so the tenth shows 0 and the
// eleventh 1. Pairs are not counted: "  ^a ^4" shows as 12^a3^4. The stored text is limited to 300
// characters: from 299 a pair would make 301 and is refused, while one plain position fits and the
// next press changes nothing.
INSTANTIATE_TEST_SUITE_P(
    BarcodeDialog, Code128Control,
    ::testing::Values(
        ControlCase{"StoredTextShownWithRunningNumbers", "  ^C  ", {}, "12^C34", kIdOk, "  ^C  ", true},
        ControlCase{"PlainPositionsAndPairs",
                    "",
                    {kPlain, kPlain, pair('a'), kPlain, pair('4')},
                    "12^a3^4",
                    kIdOk,
                    "  ^a ^4",
                    true},
        ControlCase{"BackTakesAPairWhole", "", {kPlain, pair('S'), kBack}, "1", kIdOk, " ", true},
        ControlCase{"BackStepsTheRunningNumberBack", "", {kPlain, kPlain, kBack, kPlain}, "12", kIdOk, "  ", true},
        ControlCase{"TenthPlainPositionShowsZero", "", std::vector<int>(11, kPlain), "12345678901", kIdOk,
                    std::string(11, ' '), true},
        ControlCase{"PairRefusedBeyondThreeHundred",
                    std::string(299, ' '),
                    {pair('B')},
                    code128Shown(std::string(299, ' ')),
                    kIdOk,
                    std::string(299, ' '),
                    true},
        ControlCase{"PlainUpToThreeHundred",
                    std::string(299, ' '),
                    {kPlain, kPlain},
                    code128Shown(std::string(300, ' ')),
                    kIdOk,
                    std::string(300, ' '),
                    true},
        ControlCase{"CancelKeepsTheText", "^A ", {kPlain, kPlain}, "^A123", kIdCancel, "^A ", false}),
    platform::testing::CaseName());

}  // namespace
}  // namespace designer::testing

namespace designer::testing {
namespace {

// The combine source of a barcode: GS1-128 gives each item its
// application identifier, kept in the kind text, and checks no length.
// Its length counts each identifier printed in parentheses.
struct CombineCase {
    // The defaults fit two texts of 3 and 4 characters combined in a GS1-128 code, giving 7 before
    // any identifiers are counted.
    const char* name;
    const char* type;
    const char* subName;
    Script combine;
    // One text object is created for each length. They come first in the document, so the combine
    // dialog can refer to them as 1 and 2.
    std::vector<std::uint16_t> lengths = {3, 4};
    std::uint8_t code = 12;
    // Five slots, each closed by ^, whether filled or not: "01" and "10" give "01^10^^^^".
    std::string identifiers = {};  // the kind text, for GS1-128
    // The sum of the item lengths plus, for each identifier present, its characters and two
    // parentheses: "01" adds 4 and "7003" adds 6. An empty identifier adds nothing.
    std::uint16_t length = 7;
    std::vector<std::uint16_t> errors = {};
};
WMS_CASE_PRINTS_NAME(CombineCase)

class BarcodeCombine : public ::testing::TestWithParam<CombineCase> {};

// Creates the barcode from two existing texts, then opens it again and confirms it unchanged. The
// second pass checks that items and identifiers are read back from the record as they were
// written.
TEST_P(BarcodeCombine, WritesTheItemsAndTheirIdentifiers)
{
    const CombineCase& c = GetParam();
    ObjectDialogEnv env;
    env.open(textsOfLengths(c.lengths));
    env.frame.workspace().density = 80;
    // Two scripts for two openings: the first creates the barcode, the second is used by
    // EditObjectFnV below. The type has to be chosen before 19307 is pressed, because it decides
    // which combine dialog opens: DIALOG_COMBINE1 for GS1-128, DIALOG_COMBINE for CODE39.
    env.runner.scripts["DIALOG_BARCODE"] = {{typeStep(c.type), {Act::Press, 19307}, kOk}, {kOk}};
    env.runner.scripts[c.subName] = {c.combine};
    env.frame.FmtCommandFnV(2452);
    EXPECT_EQ(env.messages.errors, c.errors);
    // The two texts and the new barcode, which is therefore at index 2.
    ASSERT_EQ(env.doc().count(), 3u);
    const auto& e = env.doc().entries()[2];
    // The combine source gives 0x62, where a barcode with a fixed text has 0x02.
    EXPECT_EQ(e.kindSource, 0x62);
    EXPECT_EQ(e.dataLength, c.length);
    // The part holds five 16-bit item numbers, with zero in the unused places, and takes the
    // position that the fixed text has in other barcodes.
    const std::string part = u16s({1, 2, 0, 0, 0});
    const bool kindText = c.code == 12;
    CodeFields f{.type = c.code, .module = 125, .length = c.length};
    if (kindText) f.textOffset = static_cast<std::uint16_t>(64 + part.size());
    const std::string expected = codeRecord(f) + part + (kindText ? fixedPart(c.identifiers) : std::string());
    EXPECT_EQ(env.record(2), expected);
    env.frame.edit().EditObjectFnV(2, 0);
    EXPECT_EQ(env.record(2), expected);
}

// Fills the first two rows of the combine dialog; the number and identifier fields of a row share
// the same offset from their first ids. An empty string leaves that row without an identifier.
Script numbersAndIdentifiers(const std::string& first, const std::string& second)
{
    return {{Act::Text, app::kIdCombineFirst, "1"},
            {Act::Text, app::kIdCombineIdentifierFirst, first},
            {Act::Text, app::kIdCombineFirst + 1, "2"},
            {Act::Text, app::kIdCombineIdentifierFirst + 1, second},
            kOk};
}
// For the combine dialog without identifier fields, so it fills in the numbers alone.
const Script kTwoNumbers{{Act::Text, app::kIdCombineFirst, "1"}, {Act::Text, app::kIdCombineFirst + 1, "2"}, kOk};

// An identifier is cut to four characters: "12345" is kept as "1234" and counts 6 with its
// parentheses, so the length is 7 + 6 + 6 = 19. Items of 1000 and 900 characters pass without an
// error and give 1904 with one identifier. CODE39 has no kind text at all, so its record ends
// after the item numbers.
INSTANTIATE_TEST_SUITE_P(BarcodeDialog, BarcodeCombine,
                         ::testing::Values(CombineCase{.name = "Gs1WithIdentifiers",
                                                       .type = "GS1-128",
                                                       .subName = "DIALOG_COMBINE1",
                                                       .combine = numbersAndIdentifiers("01", "10"),
                                                       .identifiers = "01^10^^^^",
                                                       .length = 7 + 4 + 4},
                                           CombineCase{.name = "Gs1IdentifierOfFourCharacters",
                                                       .type = "GS1-128",
                                                       .subName = "DIALOG_COMBINE1",
                                                       .combine = numbersAndIdentifiers("12345", "7003"),
                                                       .identifiers = "1234^7003^^^^",
                                                       .length = 7 + 6 + 6},
                                           CombineCase{.name = "Gs1ChecksNoLength",
                                                       .type = "GS1-128",
                                                       .subName = "DIALOG_COMBINE1",
                                                       .combine = numbersAndIdentifiers("01", ""),
                                                       .lengths = {1000, 900},
                                                       .identifiers = "01^^^^^",
                                                       .length = 1900 + 4},
                                           CombineCase{.name = "Code39CombinesWithoutIdentifiers",
                                                       .type = "CODE39",
                                                       .subName = "DIALOG_COMBINE",
                                                       .combine = kTwoNumbers,
                                                       .code = 0}),
                         platform::testing::CaseName());

}  // namespace
}  // namespace designer::testing
