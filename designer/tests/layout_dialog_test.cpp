// The label layout: limits by printer, OK's checks and what it stores, as a
// table of the header before and after; then the dialog itself through the
// designer's command, with a plug-in printer's limits.
#include "format_dialogs_env.h"
#include "platform/test_cases.h"
#include "platform/text.h"
#include "printengine/builtin.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstring>
#include <map>

namespace designer::testing {
namespace {

using dialogs::LayoutEntry;
using dialogs::LayoutField;
using labelformat::FmtHeader;

// A plug-in's control entry answering from a table, as u16 or as doubles.
struct FakePlugIn {
    // The keys are the codes that the limits ask for. As u16 an answer loses its fraction, so a
    // table with values such as 99.5 must also set doubles.
    std::map<std::uint32_t, double> answers;
    bool doubles = false;
    dialogs::IoControl io() const
    {
        // The lambda holds this and not a copy of the table, so the FakePlugIn must outlive the
        // entry it hands out; the two constants below live as long as the program. A code not in
        // the table returns 0 and leaves the buffer untouched, which is how a limit stays
        // unanswered.
        return [this](std::uint32_t code, void* buffer) -> std::uintptr_t {
            const auto it = answers.find(code);
            if (it == answers.end()) return 0;
            if (doubles) {
                // Eight bytes are written here but two in the other branch, so a case has to pair
                // its table with a printer type whose limits are read in that form: 258 goes with
                // the u16 table, 271 with the doubles.
                std::memcpy(buffer, &it->second, sizeof(double));
            } else {
                const auto v = static_cast<std::uint16_t>(it->second);
                std::memcpy(buffer, &v, sizeof v);
            }
            return 1;
        };
    }
};
// Codes 5 and 6 answer the greatest and least width, 128 and 20 mm, and codes 11 and 12 the same
// for the gap, 20 and 1 mm. The refusal texts in the cases quote these numbers, so a change here
// must be made there too.
const FakePlugIn kNarrowPlugIn{{{5, 128}, {6, 20}, {7, 300}, {8, 5}, {11, 20}, {12, 1}}, false};
// The greatest width is 99.5 mm, which refuses 99.6. The left margin has a least value of 1 mm,
// while no code answers for the right margin, so that one stays without a limit.
const FakePlugIn kDoublePlugIn{
    {{5, 99.5}, {6, 10.5}, {7, 200}, {8, 1}, {11, 10}, {12, 0}, {23, 5}, {24, 0}, {25, 5}, {26, 0}, {27, 3}, {28, 1}},
    true};

// Lengths are in tenths of a millimetre: 800 is shown as 80.0 and the gap of 30 as 3.0. The cases
// count on these values, for fields they do not type are stored back from here.
FmtHeader startHeader()
{
    FmtHeader h;
    h.sheetWidth = 800;
    h.sheetHeight = 400;
    h.labelGap = 30;
    h.rows = 2;
    h.columns = 3;
    // This bit belongs to neither the order nor the orientation; it is set so that a store which
    // overwrites the whole flag word, and not just its own bits, fails the comparison.
    h.formatFlags = 0x1;
    return h;
}

// One row of the table: what is typed over the fields of startHeader(), then either a refusal or
// the header it leads to. A row fills in refused, message and shownText, or else expected; the
// unused side is null, zero or empty.
struct LayoutCase {
    const char* name;
    std::uint16_t printerType;
    const FakePlugIn* plugIn;  // null: no control entry
    // Changes just the fields the case is about; the others keep the texts that layoutEntryOf made
    // from the header.
    void (*typed)(LayoutEntry&);
    // Its being empty is what tells the test that OK must succeed.
    std::optional<LayoutField> refused;
    std::uint16_t message;
    const char* shownText;         // the refusal's text, UTF-8
    void (*expected)(FmtHeader&);  // the header after OK (nothing when refused)
};
WMS_CASE_PRINTS_NAME(LayoutCase)

class LayoutRules : public ::testing::TestWithParam<LayoutCase> {};

// Runs the whole path without a dialog: header to field texts, typing, limits by printer, then
// acceptLayout, which either returns a refusal or writes the header passed to it.
TEST_P(LayoutRules, ChecksEveryFieldThenStoresAtOnce)
{
    const LayoutCase& c = GetParam();
    // The untouched copy serves twice: a refusal must leave the header equal to it, and an
    // accepted entry is compared with this copy plus the changes of the case.
    const FmtHeader before = startHeader();
    FmtHeader h = before;
    LayoutEntry e = dialogs::layoutEntryOf(h);
    c.typed(e);
    // Without a plug-in an empty IoControl is passed, so the limits have nothing to ask and the
    // built-in ones apply, even for type 258.
    const auto limits = dialogs::layoutLimits(c.printerType, c.plugIn ? c.plugIn->io() : dialogs::IoControl{});
    const auto refusal = dialogs::acceptLayout(e, limits, h);
    if (c.refused) {
        // An assertion that ends the test, because the lines after it read through refusal.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->field, *c.refused);
        EXPECT_EQ(refusal->limit.message, c.message);
        // The message's own text goes into refusalText as CP932 and the result is turned back to
        // UTF-8, so that the table can hold readable text. The plug-in's range appears in it, as
        // in 20 mm to 128 mm for the width.
        const std::string own = platform::text::utf8(labelformat::FormatMessages().text(c.message));
        EXPECT_EQ(platform::text::utf8(dialogs::refusalText(*refusal, platform::text::cp932(own))), c.shownText);
        // Comparing the encoded bytes covers the other encoded fields as well, so a field stored
        // before a later one was refused would show up here.
        EXPECT_EQ(labelformat::encodeHeader(h), labelformat::encodeHeader(before)) << "a refusal stores nothing";
        // A refused case has a null expected, which must not be called.
        return;
    }
    // The streamed text is evaluated on failure alone, so refusal is not read through when it is
    // empty.
    ASSERT_FALSE(refusal) << "refused with " << refusal->limit.message;
    // Starting from the old header means that a field the case does not name must have kept its
    // value.
    FmtHeader expected = before;
    c.expected(expected);
    EXPECT_EQ(labelformat::encodeHeader(h), labelformat::encodeHeader(expected));
}

// Typed sheet sizes are cut to tenths, not rounded: 50.37 mm becomes 503. The double nearest to
// 50.3 lies just below it, yet 503 must come out too. Limits are inclusive, so 128 mm passes where
// 130 is refused. Text that is no number is refused for the width with the range message, but for
// the columns, as in 4x, it leaves the old count.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutRules,
    ::testing::Values(LayoutCase{"WidthFractionDropped",
                                 1,
                                 nullptr,
                                 [](LayoutEntry& e) { e.width = "50.37"; },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) { h.sheetWidth = 503; }},
                      LayoutCase{"TenthKeptThoughItsDoubleLiesBelow",
                                 1,
                                 nullptr,
                                 [](LayoutEntry& e) { e.height = "50.3"; },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) { h.sheetHeight = 503; }},
                      LayoutCase{"PlugInWidthAboveItsMost", 258, &kNarrowPlugIn,
                                 [](LayoutEntry& e) { e.width = "130"; }, LayoutField::Width, 40822,
                                 "ラベルの幅は 20 mm から 128 mm の範囲で入力してください。", nullptr},
                      LayoutCase{"PlugInWidthAtItsMost",
                                 258,
                                 &kNarrowPlugIn,
                                 [](LayoutEntry& e) { e.width = "128"; },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) { h.sheetWidth = 1280; }},
                      LayoutCase{"PlugInGapAboveItsMost", 258, &kNarrowPlugIn, [](LayoutEntry& e) { e.gap = "21"; },
                                 LayoutField::Gap, 40835,
                                 "ラベル間のギャップは 1 mm から 20 mm の範囲で入力してください。", nullptr},
                      LayoutCase{"BuiltInHeightBelowLeast", 1, nullptr, [](LayoutEntry& e) { e.height = "0.5"; },
                                 LayoutField::Height, 40823,
                                 "ラベルの長さは 1 mm から 500 mm の範囲で入力してください。", nullptr},
                      LayoutCase{"BuiltInWidthNotANumber", 1, nullptr, [](LayoutEntry& e) { e.width = "abc"; },
                                 LayoutField::Width, 40822, "ラベルの幅は 10 mm から 500 mm の範囲で入力してください。",
                                 nullptr},
                      LayoutCase{"RightMarginGivesWayFirst",
                                 1,
                                 nullptr,
                                 [](LayoutEntry& e) {
                                     // The margins of 200 and 400 tenths together exceed the
                                     // sheet's 500, so one has to shrink, and the left one is kept
                                     // as typed.
                                     e.width = "50";
                                     e.left = "20";
                                     e.right = "40";
                                     e.columns = "1";
                                 },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) {
                                     h.sheetWidth = 500;
                                     h.leftMargin = 200;
                                     // What remains after the left margin and 1 mm of label: 500 -
                                     // 200 - 10 = 290.
                                     h.rightMargin = 290;
                                     h.columns = 1;
                                 }},
                      LayoutCase{"LeftMarginAloneTooWide",
                                 1,
                                 nullptr,
                                 [](LayoutEntry& e) {
                                     e.width = "50";
                                     // The left margin is wider than the sheet by itself, so
                                     // taking away the whole right margin is not enough.
                                     e.left = "60";
                                     e.right = "5";
                                     e.columns = "1";
                                 },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) {
                                     h.sheetWidth = 500;
                                     // The left margin is cut to the sheet less 1 mm, 500 - 10 =
                                     // 490, and the right one drops to 0.
                                     h.leftMargin = 490;
                                     h.rightMargin = 0;
                                     h.columns = 1;
                                 }},
                      LayoutCase{"BottomMarginGivesWay",
                                 1,
                                 nullptr,
                                 [](LayoutEntry& e) {
                                     // The same rule down the sheet: 100 and 250 tenths do not fit
                                     // into 300, and the top margin has precedence over the bottom
                                     // one.
                                     e.height = "30";
                                     e.top = "10";
                                     e.bottom = "25";
                                     e.rows = "1";
                                 },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) {
                                     h.sheetHeight = 300;
                                     h.topMargin = 100;
                                     // 300 - 100 - 10 = 190, which again leaves 1 mm for the
                                     // label.
                                     h.bottomMargin = 190;
                                     h.rows = 1;
                                 }},
                      LayoutCase{"RowsThatLeaveLessThanOneMmKept",
                                 1,
                                 nullptr,
                                 [](LayoutEntry& e) {
                                     // The count is judged by the height and gap typed with it. By
                                     // the old height of 400 the sixteen rows would pass, (400 -
                                     // 15 x 10) / 16 = 15.
                                     e.height = "30";
                                     e.rowGap = "1";
                                     e.rows = "16";  // (300 - 15 x 10) / 16 = 9
                                 },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) {
                                     // The rows are missing here on purpose: the count stays at 2
                                     // without a refusal, while the height and the gap of the same
                                     // entry are stored.
                                     h.sheetHeight = 300;
                                     h.rowGap = 10;
                                 }},
                      LayoutCase{"RowsOfExactlyOneMmTaken",
                                 1,
                                 nullptr,
                                 [](LayoutEntry& e) {
                                     e.height = "30";
                                     e.rowGap = "1";
                                     e.rows = "15";  // (300 - 14 x 10) / 15 = 10
                                 },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) {
                                     h.sheetHeight = 300;
                                     h.rowGap = 10;
                                     // The quotient of 10 tenths is exactly the least label
                                     // height, so the limit itself is allowed.
                                     h.rows = 15;
                                 }},
                      LayoutCase{"ColumnsNotANumberKept",
                                 1,
                                 nullptr,
                                 [](LayoutEntry& e) { e.columns = "4x"; },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader&) {}},
                      LayoutCase{"BuiltInMarginsFree",
                                 1,
                                 nullptr,
                                 [](LayoutEntry& e) {
                                     // No printer limit applies to the margins of a built-in
                                     // printer; they merely have to leave room on the sheet of 80
                                     // x 40 mm, and 70 and 30.55 do.
                                     e.top = "30.55";
                                     e.left = "70";
                                     e.columns = "1";
                                     e.rows = "1";
                                 },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) {
                                     // Margins are cut like the sheet size: 30.55 mm is 305.5
                                     // tenths and is stored as 305.
                                     h.topMargin = 305;
                                     h.leftMargin = 700;
                                     h.columns = 1;
                                     h.rows = 1;
                                 }},
                      LayoutCase{"SheetGapsRoundedAndCut",
                                 1,
                                 nullptr,
                                 [](LayoutEntry& e) {
                                     // Three values outside the plain case: one with hundredths,
                                     // one too large and one negative. None of them is refused.
                                     e.columnGap = "2.46";
                                     e.furtherLength = "1200";
                                     e.rowGap = "-3";
                                 },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) {
                                     // The column gap is rounded, unlike the sheet size: 24.6
                                     // tenths become 25. The further length of 12000 tenths is cut
                                     // to 10000, and the gap of -3 leaves the header's row gap as
                                     // it was.
                                     h.columnGap = 25;
                                     h.layoutLength = 10000;
                                 }},
                      LayoutCase{"OrderOrientationAndPaper",
                                 128,
                                 nullptr,
                                 [](LayoutEntry& e) {
                                     e.order = 3;
                                     e.landscape = true;
                                     e.paper = 4;
                                 },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) {
                                     // The order lies in the flags from bit 2 and landscape in bit
                                     // 9, beside bit 0, which is kept. The sheet stays 800 by 400
                                     // although a paper is chosen, because acceptLayout takes the
                                     // size from the width and height texts.
                                     h.formatFlags = 0x1 | (3u << 2) | (1u << 9);
                                     h.paperSize = 4;
                                 }},
                      LayoutCase{"NoPaperSelectedKeepsTheIndex",
                                 128,
                                 nullptr,
                                 [](LayoutEntry& e) { e.paper = -1; },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader&) {}},
                      LayoutCase{"DoublePlugInWidthAboveItsMost", 271, &kDoublePlugIn,
                                 [](LayoutEntry& e) { e.width = "99.6"; }, LayoutField::Width, 40843,
                                 "ラベルの幅がプリンタの範囲外です。", nullptr},
                      LayoutCase{
                          "DoublePlugInRefusesALaterMarginBeforeAnythingIsStored", 271, &kDoublePlugIn,
                          [](LayoutEntry& e) {
                              // Width, gap and top margin are all within their limits, and the
                              // left margin of 0.5 mm is below its least of 1. Storing field by
                              // field would already have changed the width by then.
                              e.width = "60";
                              e.gap = "2";
                              e.top = "1";
                              e.left = "0.5";
                          },
                          LayoutField::Left, 40841, "左マージンがプリンタの範囲外です。", nullptr},
                      LayoutCase{"DoublePlugInMarginsWithinTaken",
                                 271,
                                 &kDoublePlugIn,
                                 [](LayoutEntry& e) {
                                     e.width = "60";
                                     // The top margin sits at its greatest value and the left one
                                     // at its least, so both ends of a range are shown to be
                                     // allowed.
                                     e.top = "5";
                                     e.left = "1";
                                     e.right = "2";  // unanswered: not limited
                                 },
                                 {},
                                 0,
                                 "",
                                 [](FmtHeader& h) {
                                     h.sheetWidth = 600;
                                     h.topMargin = 50;
                                     h.leftMargin = 10;
                                     h.rightMargin = 20;
                                 }},
                      LayoutCase{"PlugInWithoutAnswersKeepsBuiltInLimits", 258, nullptr,
                                 [](LayoutEntry& e) { e.width = "501"; }, LayoutField::Width, 40822,
                                 "ラベルの幅は 10 mm から 500 mm の範囲で入力してください。", nullptr}),
    platform::testing::CaseName{});

// The other direction, header to fields. Lengths always show one decimal here, even when it is
// zero.
TEST(LayoutRules, FieldsShowTheHeader)
{
    FmtHeader h = startHeader();
    // Order 2 goes in from bit 2 and landscape into bit 9, the places that the table's order case
    // expects after a store.
    h.formatFlags |= (2u << 2) | (1u << 9);
    h.paperSize = 7;  // no paper of the box
    const LayoutEntry e = dialogs::layoutEntryOf(h);
    EXPECT_EQ(e.width, "80.0");
    EXPECT_EQ(e.gap, "3.0");
    EXPECT_EQ(e.rows, "2");
    EXPECT_EQ(e.order, 2);
    EXPECT_TRUE(e.landscape);
    // An index without an entry in the box shows as no selection. The table's case with -1 shows
    // that such an entry keeps the stored index, so an unknown paper is not lost by pressing OK.
    EXPECT_EQ(e.paper, -1);
}

// A plug-in printer from the test plug-ins, limits 20 to 128 mm across.
class LayoutDialog : public ::testing::Test {
protected:
    // Puts the plug-in into the test's own folder and names that folder to the print engine before
    // a test opens its format, since the limits for type 268 come from this library.
    void SetUp() override
    {
        fs::create_directories(env.dir / "Exe");
        fs::copy_file(fs::path(TEST_PLUGIN_DIR) / "libYVPRTEST268.so", env.dir / "Exe" / "libYVPRTEST268.so");
        printengine::setPlugInFolder(env.dir / "Exe");
    }
    FormatDialogEnv env;
};

TEST_F(LayoutDialog, PlugInLimitRefusesThenOkStoresAndRedraws)
{
    Spec spec;
    spec.printerType = 268;
    env.open(spec);
    // The test depends on the plug-in's limits, so it stops if opening did not keep the type.
    ASSERT_EQ(env.header().condition.printerType, 268);
    // Set before the bytes are taken, so that it does not count as a change made by the dialog.
    env.header().condition.printerNumber = 1;
    const std::string before = env.headerBytes();
    // Cleared so that the flag found at the end can come from nothing but the command below.
    env.frame.document().SetChangedFnV(false);

    // 130 mm is refused with the plug-in's limits, and the dialog stays
    // open for a 50.37 mm that it takes.
    env.boxes.then(platform::ui::Button::Ok);
    // One run of the dialog with two presses of OK. The first must leave it open, or the steps
    // after it would have no dialog to act on.
    env.host.runner.scripts["DIALOG_LAYOUT"] = {{{Act::Text, dialogs::kIdLayoutWidth, "130"},
                                                 {Act::Press, app::kIdOk},
                                                 {Act::Text, dialogs::kIdLayoutWidth, "50.37"},
                                                 {Act::Press, app::kIdOk}}};
    env.frame.FmtCommandFnV(2124);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    // The range proves that the limits came from the plug-in, for the built-in ones would read 10
    // mm to 500 mm.
    EXPECT_NE(env.boxes.shown()[0].text.find("20 mm から 128 mm"), std::string::npos) << env.boxes.shown()[0].text;
    // Built from the bytes saved before the dialog, so everything except the width must be
    // unchanged.
    FmtHeader expected = labelformat::decodeHeader(before);
    expected.sheetWidth = 503;
    EXPECT_EQ(env.headerBytes(), labelformat::encodeHeader(expected));
    EXPECT_TRUE(env.frame.document().changed());
    // The canvas must follow the header: its label width in dots is worked out again from the 503
    // tenths at the current density.
    EXPECT_EQ(env.frame.workspace().labelWidthDots, MmToDotFnSW(503, env.frame.workspace().density));
}

TEST_F(LayoutDialog, CancelAfterARefusalLeavesTheHeader)
{
    Spec spec;
    spec.printerType = 268;
    env.open(spec);
    env.header().condition.printerNumber = 1;
    env.frame.document().SetChangedFnV(false);
    const std::string before = env.headerBytes();
    // One answer for the one message box that the refused width brings up.
    env.boxes.then(platform::ui::Button::Ok);
    // A margin and a height typed, then a width the printer refuses.
    env.host.runner.scripts["DIALOG_LAYOUT"] = {{{Act::Text, dialogs::kIdLayoutHeight, "20"},
                                                 {Act::Text, dialogs::kIdLayoutTop, "3"},
                                                 {Act::Text, dialogs::kIdLayoutWidth, "19"},
                                                 {Act::Press, app::kIdOk},
                                                 {Act::Press, app::kIdCancel}}};
    // A different command number from the test above, leading to the same dialog.
    env.frame.FmtCommandFnV(2870);
    EXPECT_EQ(env.boxes.shown().size(), 1u);
    // The height and top margin typed before the refusal must not have reached the header either.
    EXPECT_EQ(env.headerBytes(), before);
    EXPECT_FALSE(env.frame.document().changed());
}

TEST_F(LayoutDialog, PaperSizeShownAndItsFieldsLocked)
{
    Spec spec;
    spec.printerType = 128;
    env.open(spec);
    // Set after opening and before the command, because the dialog reads the header when it opens.
    env.header().paperSize = 3;
    bool lockedAtStart = false;
    // Called for dialogs as they are shown, hence the check of the name. It writes to a local by
    // reference, so it must not be called after this test ends.
    env.host.runner.shown = [&](QDialog& d) {
        if (d.objectName() != "DIALOG_LAYOUT") return;
        // A missing item counts as enabled through value_or(true), so a wrong control id fails the
        // test instead of passing as locked.
        lockedAtStart = !platform::ui::itemEnabled(&d, dialogs::kIdLayoutWidth).value_or(true) &&
                        platform::ui::itemText(&d, dialogs::kIdLayoutWidth) == "210.0";
    };
    env.screenshot("DIALOG_LAYOUT", fs::path(TEST_SCREENSHOT_DIR) / "layout_dialog.png");
    env.host.runner.scripts["DIALOG_LAYOUT"] = {
        {{Act::Choose, dialogs::kIdLayoutPaper, "A3 (297 x 420 mm)"}, {Act::Press, app::kIdOk}}};
    env.header().zoom = 0;  // the format fits its label into the canvas
    // Taken before the command to compare with: A3 is larger than A4, so fitting it into the same
    // canvas needs a smaller zoom.
    const double fitBefore = env.frame.workspace().zoom;
    env.frame.FmtCommandFnV(2124);
    EXPECT_TRUE(lockedAtStart) << "A4 shows 210 x 297 mm in locked fields";
    EXPECT_LT(env.frame.workspace().zoom, fitBefore) << "the larger sheet is fitted again";
    // Choosing the paper sets the size as well, 297 x 420 mm in tenths, though nothing was typed
    // into the fields. The paper is stored by its index, 1.
    EXPECT_EQ(env.header().sheetWidth, 2970);
    EXPECT_EQ(env.header().sheetHeight, 4200);
    EXPECT_EQ(env.header().paperSize, 1);
}

}  // namespace
}  // namespace designer::testing
