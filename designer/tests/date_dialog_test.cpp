// The date object's dialog and its format editor on the offscreen platform,
// driven by control id from tables of cases: the record (the builder's text
// record, the rounding fields and the format behind it) and the entry; the
// editor's limits; its preview against Python's datetime.
#include "date_dialog.h"
#include "common/yvlib.h"
#include "designer/date_object.h"
#include "dialog_script.h"
#include "platform/test_cases.h"
#include "platform/text.h"
#include "source_dialogs.h"
#include "string_dialog.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QListWidget>
#include <QProcess>

namespace designer::testing {
namespace {

using app::kIdCancel;
using app::kIdOk;

// Monday 28 December 2026, 13:05:09.
constexpr DateTimeRec kSample{28, 12, 2026, 1, 13, 5, 9};

// The button id is the letter's place in kTimeTags counted from kIdTimeTagFirst, so the first
// letter gives kIdTimeTagFirst itself. The letter must be in kTimeTags: for another one find
// returns npos, the cast makes that -1, and the id is one below the first tag.
int tagButton(char tag)
{
    return app::kIdTimeTagFirst + static_cast<int>(std::string(app::kTimeTags).find(tag));
}
Step pressTag(char tag)
{
    return {Act::Press, tagButton(tag)};
}
std::string tags(const std::string& letters)
{
    std::string body;
    // A tag is two bytes, an escape and its letter, so tags("09") is four bytes long. The braces
    // matter: with parentheses the string would be 0x1B copies of the letter.
    for (char c : letters) body += std::string{'\x1B', c};
    return body;
}
// Cuts count double-byte characters out of string 22, starting at the index-th: units(9, 2) takes
// bytes 18 to 21. The text comes from the system charset, so the expected bytes follow the machine
// the test runs on.
std::string units(std::size_t index, std::size_t count = 1)
{
    char text[128] = {};
    GetSpecialStringExFnSW(text, sizeof text, 22, GetSystemCharset());
    return std::string(text).substr(index * 2, count * 2);
}

// One run of the date dialog: what is pressed there and in the format editor, the answers to
// message boxes, and the record expected. The defaults describe a date left at its initial
// settings, so a case names only what it changes.
struct DateCase {
    const char* name;
    Script date;
    Script time = {};
    std::deque<int> answers = {};
    bool written = true;
    std::string body = {};  // the format's elements
    // Counts the characters of the date as shown, not the bytes of the format. In YearMonthDay the
    // body is 8 bytes, three tags and two slashes, while 2026/12/28 needs 10.
    std::uint16_t length = 0;
    std::uint32_t textFlags = 1 << 2;  // alignment 1
    std::uint8_t step = 1, rounding = 0;
    // Combined with printed into the entry's flags: a printed date with a double-byte unit
    // character expects 0x80 | 0x20, which is 0xA0.
    std::uint16_t charType = 0;
    std::vector<std::uint16_t> asked = {};
    std::uint16_t printed = 0x80;
};
WMS_CASE_PRINTS_NAME(DateCase)

class NewDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(NewDate, WritesTheRecordAndItsFormat)
{
    const DateCase& c = GetParam();
    ObjectDialogEnv env;
    env.dialogs.setSampleTime(kSample);
    const std::string editor = IsMultiByteWindowFnBL() ? "DIALOG_TIME_MB" : "DIALOG_TIME";
    // Scripts are filed under the dialog's name and must be in place before the command below,
    // which runs both dialogs to their end before it returns.
    env.runner.scripts["DIALOG_DATE"] = {c.date};
    env.runner.scripts[editor] = {c.time};
    env.messages.answers = c.answers;
    env.frame.FmtCommandFnV(2454);  // a new date
    EXPECT_EQ(env.messages.asked, c.asked);
    // An ASSERT, since entries()[0] is read below and a missing entry would make that read
    // invalid. A case that writes nothing ends after this count.
    ASSERT_EQ(env.doc().count(), c.written ? 1u : 0u);
    if (!c.written) return;
    const auto& e = env.doc().entries()[0];
    EXPECT_EQ(e.kindSource, 0x84);
    EXPECT_EQ(e.flags, c.printed | c.charType);
    EXPECT_EQ(e.dataLength, c.length);
    std::string expected = textRecord({.flags = c.textFlags, .face = kFace, .length = c.length});
    // Bytes 68 and 69 hold the rounding step and its direction. They are set on top of the plain
    // text record, and the format then follows the record's last byte.
    expected[68] = static_cast<char>(c.step);
    expected[69] = static_cast<char>(c.rounding);
    expected += formatFrom(c.body);
    EXPECT_EQ(env.record(0), expected);
}

// The first press opens the format editor, whose own script plays through before the second press
// confirms the date dialog.
const Script kFormatThenOk{{Act::Press, app::kIdDateFormat}, {Act::Press, kIdOk}};

// Answer 6 is yes and 7 is no, as in the Windows message boxes. A no to 50014 leaves the editor
// open, so the script goes on to add a tag; a no to 50016 leaves the document empty. In
// UnitPairBackTakesBothCharacters two pairs make eight bytes and Back removes four, so N with one
// pair remains, 2 + 4 = 6. In FormatCancelKeepsTheOld the cancelled tag is dropped, so the date
// dialog still finds no format and asks 50016.
INSTANTIATE_TEST_SUITE_P(
    DateDialog, NewDate,
    ::testing::Values(
        DateCase{.name = "YearMonthDay",
                 .date = kFormatThenOk,
                 .time = {pressTag('0'),
                          {Act::Press, 20139},
                          pressTag('9'),
                          {Act::Press, 20139},
                          pressTag('F'),
                          {Act::Press, kIdOk}},
                 .body = tags("0") + "/" + tags("9") + "/" + tags("F"),
                 .length = 10},
        DateCase{.name = "EmptyFormatAsks50014",
                 .date = kFormatThenOk,
                 .time = {{Act::Press, kIdOk}, pressTag('N'), {Act::Press, kIdOk}},
                 .answers = {7},
                 .body = tags("N"),
                 .length = 2,
                 .asked = {50014}},
        DateCase{.name = "NoFormatAsks50016", .date = {{Act::Press, kIdOk}}, .answers = {6}, .asked = {50016}},
        DateCase{.name = "NoFormatAnsweredNoWritesNothing",
                 .date = {{Act::Press, kIdOk}},
                 .answers = {7},
                 .written = false,
                 .asked = {50016}},
        DateCase{.name = "RoundedUpByFifteenMinutes",
                 .date = {{Act::Press, 20007},
                          {Act::Choose, app::kIdDateStep, "15"},
                          {Act::Press, app::kIdDateFormat},
                          {Act::Press, kIdOk}},
                 .time = {pressTag('N'), {Act::Press, 20140}, pressTag('Q'), {Act::Press, kIdOk}},
                 .body = tags("N") + ":" + tags("Q"),
                 .length = 5,
                 .step = 15,
                 .rounding = 1},
        DateCase{.name = "AlignedRightAndNotPrinted",
                 .date = {{Act::Press, 20004},
                          {Act::Press, app::kIdDatePrinted},
                          {Act::Press, app::kIdDateFormat},
                          {Act::Press, kIdOk}},
                 .time = {pressTag('Y'), {Act::Press, kIdOk}},
                 .body = tags("Y"),
                 .length = 2,
                 .textFlags = 3 << 2,
                 .printed = 0},
        DateCase{.name = "BackTakesTheLastTag",
                 .date = kFormatThenOk,
                 .time = {pressTag('0'), pressTag('9'), {Act::Press, app::kIdTimeBack}, {Act::Press, kIdOk}},
                 .body = tags("0"),
                 .length = 4},
        DateCase{
            .name = "TextOfFourCharacters",
            .date = kFormatThenOk,
            .time = {{Act::Text, app::kIdTimeText, "ABCDEF"}, {Act::Press, app::kIdTimeAddText}, {Act::Press, kIdOk}},
            .body = "ABCD",
            .length = 4},
        DateCase{.name = "UnitCharacterIsDoubleByte",
                 .date = kFormatThenOk,
                 .time = {pressTag('0'), {Act::Press, app::kIdTimeUnitFirst}, {Act::Press, kIdOk}},
                 .body = tags("0") + units(0),
                 .length = 6,
                 .charType = 0x20},
        DateCase{.name = "UnitPairBackTakesBothCharacters",
                 .date = kFormatThenOk,
                 .time = {pressTag('N'),
                          {Act::Press, app::kIdTimeUnitPair},
                          {Act::Press, app::kIdTimeUnitPair},
                          {Act::Press, app::kIdTimeBack},
                          {Act::Press, kIdOk}},
                 .body = tags("N") + units(9, 2),
                 .length = 6,
                 .charType = 0x20},
        DateCase{.name = "FormatCancelKeepsTheOld",
                 .date = {{Act::Press, app::kIdDateFormat}, {Act::Press, kIdOk}},
                 .time = {pressTag('0'), {Act::Press, kIdCancel}},
                 .answers = {6},
                 .asked = {50016}}),
    platform::testing::CaseName());

// The editor on a format directly: 200 bytes at the most.
struct ScriptedTime : app::DialogRunner {
    // Must be set before the dialog runs, because calling an empty std::function throws.
    std::function<void(QDialog&)> play;
    // Plays the steps on the dialog directly, with no event loop. A play that never closes the
    // dialog leaves its result at 0 and so counts as Rejected, which the preview tests rely on.
    int exec(QDialog& d) override
    {
        play(d);
        return d.result() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
    }
};
// Searches nested children too, and clicks each button carrying the id. An id that matches no
// button, or a disabled button, does nothing and reports nothing, so the caller has to check the
// outcome.
void press(QDialog& d, int id)
{
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        if (b->property(ui::kControlIdProperty).toInt() == id) b->click();
}

TEST(TimeEditor, TwoHundredBytesAtTheMost)
{
    RecordingMessages messages;
    std::string format = emptyFormat();
    std::string preview;
    ScriptedTime runner;
    // Of the hundred presses 99 take effect. The preview is read before Back, so it shows 99
    // years, and Back then drops one tag, so OK hands over 98.
    runner.play = [&](QDialog& d) {
        for (int i = 0; i < 100; ++i) press(d, tagButton('0'));
        preview = ui::itemText(&d, app::kIdTimePreview).value_or("");
        press(d, app::kIdTimeBack);
        press(d, kIdOk);
    };
    EXPECT_TRUE(app::runTimeDialog(nullptr, runner, format, 128, kSample, messages));
    std::string full;
    for (int i = 0; i < 99; ++i) full += "2026";
    // The preview ends in an underscore after the last element, which is why the tests here append
    // one to the expected text.
    EXPECT_EQ(preview, full + "_") << "the 100th tag would pass 200 bytes";
    EXPECT_EQ(format, formatFrom(tags(std::string(98, '0'))));
}

// Python's own names of the sample's weekday and month, and its 12-hour
// clock.
std::string pythonText(const char* pattern)
{
    // The date in the command repeats kSample by hand, so the two have to change together.
    QProcess p;
    p.start("python3",
            {"-c", QString("import datetime;print(datetime.datetime(2026,12,28,13,5,9).strftime('%1'))").arg(pattern)});
    // Also false when python3 cannot be started. The text returned matches no preview, so the case
    // fails and shows the reason.
    if (!p.waitForFinished(10000)) return "(python3 did not answer)";
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

struct PreviewCase {
    const char* name;
    std::string letters;
    // A function rather than a string, so that python3 runs inside the test and not while the list
    // of cases is being built.
    std::function<std::string()> expected;
};
// GoogleTest finds this by the argument's namespace and prints the case's name in place of its raw
// bytes.
void PrintTo(const PreviewCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimePreview : public ::testing::TestWithParam<PreviewCase> {};

// The editor's controls stand apart: no two shown ones share a pixel, and
// every one lies inside the dialog.
TEST(TimeEditor, NoTwoControlsOverlap)
{
    RecordingMessages messages;
    std::string format = emptyFormat();
    // Names and rectangles are copied out, because the checks run after runTimeDialog has returned
    // and must not touch its widgets.
    std::vector<std::pair<QString, QRect>> controls;
    QRect inside;
    ScriptedTime runner;
    runner.play = [&](QDialog& d) {
        inside = d.rect();
        // Direct children only: their rectangles share the dialog's coordinates, and a widget
        // nested in another would otherwise count as an overlap. isHidden is asked because
        // isVisible is false for every child of a dialog that is not on screen.
        for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden()) {
                const auto* button = qobject_cast<QAbstractButton*>(w);
                controls.emplace_back(button ? button->text() : w->metaObject()->className(), w->geometry());
            }
    };
    app::runTimeDialog(nullptr, runner, format, 128, kSample, messages);
    // Keeps the loops below from passing on an empty or nearly empty list.
    ASSERT_GT(controls.size(), 50u);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(inside.contains(controls[i].second)) << controls[i].first.toStdString();
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
                << controls[i].first.toStdString() << " and " << controls[j].first.toStdString();
    }
}

TEST_P(TimePreview, FollowsPythonsDatetime)
{
    const PreviewCase& c = GetParam();
    RecordingMessages messages;
    std::string format = emptyFormat();
    std::string preview;
    ScriptedTime runner;
    runner.play = [&](QDialog& d) {
        // The dialog is neither confirmed nor cancelled, as only the preview matters. The letters
        // go in order: N then Y must read 01PM for the sample's 13 o'clock.
        for (char t : c.letters) press(d, tagButton(t));
        preview = ui::itemText(&d, app::kIdTimePreview).value_or("");
    };
    app::runTimeDialog(nullptr, runner, format, 128, kSample, messages);
    EXPECT_EQ(preview, c.expected() + "_");
}

// Python writes the short names as Mon and Dec, while the editor shows capitals, so those two are
// raised to MON and DEC before comparing.
INSTANTIATE_TEST_SUITE_P(
    DateDialog, TimePreview,
    ::testing::Values(PreviewCase{"WeekdayName", "J", [] { return pythonText("%A"); }},
                      PreviewCase{"WeekdayThreeLetters", "K",
                                  [] { return QString::fromStdString(pythonText("%a")).toUpper().toStdString(); }},
                      PreviewCase{"MonthName", "A", [] { return pythonText("%B"); }},
                      PreviewCase{"MonthThreeLetters", "B",
                                  [] { return QString::fromStdString(pythonText("%b")).toUpper().toStdString(); }},
                      PreviewCase{"YearMonthDayDigits", "09F", [] { return pythonText("%Y%m%d"); }},
                      PreviewCase{"TwelveHourClock", "NY", [] { return pythonText("%I%p"); }},
                      PreviewCase{"MinutesAndSeconds", "QT", [] { return pythonText("%M%S"); }}),
    platform::testing::CaseName());

// The era of the sample date, at each change of era: the day before an
// era's first day still counts the old era's years.
struct EraCase {
    const char* name;
    // Day, month, year, weekday with Sunday as 0, then hour, minute and second. The weekday is
    // written by hand and has to agree with the date.
    DateTimeRec sample;
    std::string shown;  // UTF-8
};
WMS_CASE_PRINTS_NAME(EraCase)

class EraPreview : public ::testing::TestWithParam<EraCase> {};

TEST_P(EraPreview, FollowsTheEraTable)
{
    const EraCase& c = GetParam();
    RecordingMessages messages;
    std::string format = emptyFormat();
    std::string preview;
    ScriptedTime runner;
    runner.play = [&](QDialog& d) {
        // The two tags give the era's name and then its year without a leading zero. The first
        // year counts as 1, so 2026 in an era begun in 2019 is 2026 - 2019 + 1 = 8.
        for (char t : std::string("[3")) press(d, tagButton(t));
        preview = ui::itemText(&d, app::kIdTimePreview).value_or("");
    };
    app::runTimeDialog(nullptr, runner, format, 128, c.sample, messages);
    EXPECT_EQ(preview, c.shown + "_");
}

INSTANTIATE_TEST_SUITE_P(DateDialog, EraPreview,
                         ::testing::Values(EraCase{"LastDayOfShowa", {7, 1, 1989, 6, 12, 0, 0}, "昭和64"},
                                           EraCase{"FirstDayOfHeisei", {8, 1, 1989, 0, 12, 0, 0}, "平成1"},
                                           EraCase{"LastDayOfHeisei", {30, 4, 2019, 2, 12, 0, 0}, "平成31"},
                                           EraCase{"FirstDayOfReiwa", {1, 5, 2019, 3, 12, 0, 0}, "令和1"},
                                           EraCase{"TheSampleOfTheseTests", kSample, "令和8"}),
                         platform::testing::CaseName());

// The object chooser lists a date as the canvas shows it: at the
// designer's sample time, not at a fixed day.
TEST(DateInTheChooser, IsListedAtTheSampleTime)
{
    ObjectDialogEnv env;
    env.dialogs.setSampleTime(kSample);
    const std::string editor = IsMultiByteWindowFnBL() ? "DIALOG_TIME_MB" : "DIALOG_TIME";
    env.runner.scripts["DIALOG_DATE"] = {kFormatThenOk};
    env.runner.scripts[editor] = {
        {pressTag('0'), {Act::Press, 20139}, pressTag('9'), {Act::Press, 20139}, pressTag('F'), {Act::Press, kIdOk}}};
    env.frame.FmtCommandFnV(2454);  // a new date
    ASSERT_EQ(env.doc().count(), 1u);
    std::vector<std::string> listed;
    // Called for other dialogs as well, hence the test on the name. The second row is read, and a
    // list with fewer rows adds nothing, which the size check below then reports.
    env.runner.shown = [&](QDialog& d) {
        if (!d.objectName().startsWith("DIALOG_REFER")) return;
        if (auto* rows = qobject_cast<QListWidget*>(ui::dialogItem(&d, app::kIdReferList)); rows && rows->count() > 1)
            listed.push_back(rows->item(1)->text().toStdString());
    };
    env.runner.scripts["DIALOG_STRING"] = {{{Act::Press, app::kIdRefer}}};
    // The date has to be in the document already, since the chooser opened from this text is
    // expected to list it.
    env.frame.FmtCommandFnV(2451);  // a new text, its source chosen
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(listed[0].find("2026/12/28"), std::string::npos) << listed[0];
}

}  // namespace
}  // namespace designer::testing
