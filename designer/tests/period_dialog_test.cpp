// The period object's dialog on the offscreen platform, driven by control
// id from tables of cases: the record (the builder's text record with the
// period's fields, the 31-byte source area and the format behind it) and
// the entry; its count through the fixed-number, input and refer-by-number
// sub-dialogs; the base object that rules out rounding.
#include "date_dialog.h"
#include "designer/date_object.h"
#include "designer/period_object.h"
#include "dialog_script.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using app::kIdCancel;
using app::kIdOk;
using labelformat::testing::put16;

constexpr DateTimeRec kSample{28, 12, 2026, 1, 13, 5, 9};
const Step kOk{Act::Press, kIdOk};

// Each letter becomes two bytes, the escape byte and the letter. The braces matter: with
// parentheses std::string would take the escape byte as a count and repeat the letter 27 times.
std::string tags(const std::string& letters)
{
    std::string body;
    for (char c : letters) body += std::string{'\x1B', c};
    return body;
}
// The button's id follows from the letter's place in kTimeTags, so the letter must occur there.
// For an unknown one the cast of npos gives -1 and the step would press the id just before the
// first tag.
Step pressTag(char tag)
{
    return {Act::Press, app::kIdTimeTagFirst + static_cast<int>(std::string(app::kTimeTags).find(tag))};
}
// Year, month and day with slashes: ten characters.
const Script kYearMonthDay{pressTag('0'), {Act::Press, 20139}, pressTag('9'), {Act::Press, 20139}, pressTag('F'), kOk};
// Stored this is 8 bytes, three tags of two bytes and two slashes; the length of ten in the record
// and the entry counts the formatted text.
const std::string kYearMonthDayBody = tags("0") + "/" + tags("9") + "/" + tags("F");
const Step kFormat{Act::Press, app::kIdDateFormat};

// The text followed by zero bytes up to 31. A longer text would make the area grow and push the
// format behind it out of place.
std::string textArea(const std::string& text)
{
    std::string area(31, '\0');
    area.replace(0, text.size(), text);
    return area;
}
// The same 31 bytes for a period that refers to another object: its number in the first two, zeros
// behind.
std::string numberArea(std::uint16_t n)
{
    std::string area(31, '\0');
    put16(area, 0, n);
    return area;
}

// What a case does in the dialogs and what must come of it. The defaults describe a period left as
// the dialog offers it, so a case names only what differs. The cases use designated initializers,
// which must follow the order of the fields here.
struct PeriodCase {
    const char* name;
    Script period;
    // Keyed by dialog name, one script each, so a case can open each sub-dialog once.
    std::map<std::string, Script> sub = {};
    // Replies to the questions in the order they are asked. In the cases 6 lets the empty value
    // stand, and 7 leads back to the sub-dialog, where the script goes on.
    std::deque<int> answers = {};
    bool written = true;
    std::uint16_t source = 0;
    std::string area = textArea("");
    std::uint32_t unit = 0;
    std::uint8_t step = 1, rounding = 0, dateLayout = 0, timeLayout = 0;
    std::uint16_t base = 0;
    // The second link of an input adds 2 to this, giving 0x82.
    std::uint16_t entryFlags = 0x80;
    std::vector<std::uint16_t> errors = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(PeriodCase)

std::string periodRecord(const PeriodCase& c)
{
    // The unit sits from bit 14 upwards beside the fixed bit 2: unit 3 gives 0xC000 | 4 = 0xC004.
    std::string r = textRecord({.flags = (1u << 2) | (c.unit << 14), .face = kFace, .length = 10});
    r[68] = static_cast<char>(c.step);
    r[69] = static_cast<char>(c.rounding);
    r[70] = static_cast<char>(c.dateLayout);
    r[71] = static_cast<char>(c.timeLayout);
    put16(r, 84, c.base);
    // The order is fixed: text record, 31-byte source area, then the format.
    return r + c.area + formatFrom(kYearMonthDayBody);
}

class NewPeriod : public ::testing::TestWithParam<PeriodCase> {};

// Creates the period through the dialogs, compares entry and record, then reopens it and presses
// only OK. The second comparison shows that loading the record into the dialog and writing it back
// loses nothing.
TEST_P(NewPeriod, WritesTheRecordAndReopensTheSame)
{
    const PeriodCase& c = GetParam();
    ObjectDialogEnv env;
    // Two texts stand first, so the object numbers 1 and 2 typed in the cases exist and the new
    // period gets index 2.
    env.open(textsOfLengths({3, 4}));
    env.dialogs.setSampleTime(kSample);
    const std::string editor = IsMultiByteWindowFnBL() ? "DIALOG_TIME_MB" : "DIALOG_TIME";
    Script period = c.period;
    // The format button comes before the case's own steps and opens the editor scripted below; OK
    // comes after them.
    period.insert(period.begin(), kFormat);
    period.push_back(kOk);
    // The first script serves the creation, the second the reopening.
    env.runner.scripts["DIALOG_PERIOD"] = {period, {kOk}};
    env.runner.scripts[editor] = {kYearMonthDay};
    for (const auto& [name, script] : c.sub) env.runner.scripts[name] = {script};
    env.messages.answers = c.answers;
    env.frame.FmtCommandFnV(2455);  // a new period
    // Whole lists are compared, so a message the case does not expect fails it as well.
    EXPECT_EQ(env.messages.errors, c.errors);
    EXPECT_EQ(env.messages.asked, c.asked);
    // This must stop the test on a wrong count, since index 2 is read next.
    ASSERT_EQ(env.doc().count(), c.written ? 3u : 2u);
    if (!c.written) return;
    const auto& e = env.doc().entries()[2];
    // The low bits hold the kind, 0x05, and the source is added to it: 0x25 for an input, 0x45 for
    // another object.
    EXPECT_EQ(e.kindSource, 0x05 | c.source);
    EXPECT_EQ(e.flags, c.entryFlags);
    EXPECT_EQ(e.dataLength, 10);
    EXPECT_EQ(env.record(2), periodRecord(c));
    env.frame.edit().EditObjectFnV(2, 0);
    EXPECT_EQ(env.record(2), periodRecord(c));
    // The entry is fetched anew, so nothing relies on the reference taken before the edit.
    EXPECT_EQ(env.doc().entries()[2].flags, c.entryFlags);
}

Script count(const std::string& text)
{
    return {{Act::Text, app::kIdFixText, text}, kOk};
}
// These lead to DIALOG_FIX1, DIALOG_INPUT1 and DIALOG_REFER1, for which the case must hold a
// script.
const Step kFixed{Act::Press, 19305}, kInput{Act::Press, 19306}, kRefer{Act::Press, 10106};

// A refused value leaves the sub-dialog open, so those scripts type twice: 30001 brings error
// 40419, then 30000 is taken. The field itself cuts 123456 to 12345 without a message. In the base
// object case rounding is chosen first and the base typed after it, and the record must still hold
// rounding 0.
INSTANTIATE_TEST_SUITE_P(
    PeriodDialog, NewPeriod,
    ::testing::Values(
        PeriodCase{.name = "ThirtyDaysFromPrinting",
                   .period = {kFixed},
                   .sub = {{"DIALOG_FIX1", count("30")}},
                   .area = textArea("30")},
        PeriodCase{.name = "LeastCountAccepted",
                   .period = {kFixed},
                   .sub = {{"DIALOG_FIX1", count("-9999")}},
                   .area = textArea("-9999")},
        PeriodCase{.name = "CountAboveTheMostRefused40419",
                   .period = {kFixed},
                   .sub = {{"DIALOG_FIX1",
                            {{Act::Text, app::kIdFixText, "30001"}, kOk, {Act::Text, app::kIdFixText, "30000"}, kOk}}},
                   .area = textArea("30000"),
                   .errors = {40419}},
        PeriodCase{.name = "CountWithTrailingTextRefused40419",
                   .period = {kFixed},
                   .sub = {{"DIALOG_FIX1",
                            {{Act::Text, app::kIdFixText, "12d"}, kOk, {Act::Text, app::kIdFixText, "12"}, kOk}}},
                   .area = textArea("12"),
                   .errors = {40419}},
        PeriodCase{.name = "CountTakesFiveCharacters",
                   .period = {kFixed},
                   .sub = {{"DIALOG_FIX1", count("123456")}},
                   .area = textArea("12345")},
        PeriodCase{.name = "EmptyCountAsks50014",
                   .period = {kFixed},
                   .sub = {{"DIALOG_FIX1", count("")}},
                   .answers = {6},
                   .asked = {50014}},
        PeriodCase{.name = "MonthsFromAnInput",
                   .period = {kInput, {Act::Press, app::kIdPeriodUnitFirst + 1}},
                   .sub = {{"DIALOG_INPUT1", {{Act::Text, 19406, "MONTHS"}, kOk}}},
                   .source = 0x20,
                   .area = textArea("MONTHS"),
                   .unit = 1},
        PeriodCase{.name = "InputOfTheSecondLinkKeepsItsMode",
                   .period = {kInput},
                   .sub = {{"DIALOG_INPUT1", {{Act::Press, 19403}, {Act::Text, 19406, "DAYS"}, kOk}}},
                   .source = 0x20,
                   .area = textArea("DAYS"),
                   .entryFlags = 0x80 | 2},
        PeriodCase{.name = "EmptyInputParameterAsks50015",
                   .period = {kInput},
                   .sub = {{"DIALOG_INPUT1", {kOk, {Act::Text, 19406, "N"}, kOk}}},
                   .answers = {7},
                   .source = 0x20,
                   .area = textArea("N"),
                   .asked = {50015}},
        PeriodCase{.name = "YearsFromAnotherObject",
                   .period = {kRefer, {Act::Press, app::kIdPeriodUnitFirst + 2}},
                   .sub = {{"DIALOG_REFER1", {{Act::Text, 19502, "2"}, kOk}}},
                   .source = 0x40,
                   .area = numberArea(2),
                   .unit = 2},
        PeriodCase{.name = "NoReferredObjectAsks50017",
                   .period = {kRefer},
                   .sub = {{"DIALOG_REFER1", {kOk, {Act::Text, 19502, "1"}, kOk}}},
                   .answers = {7},
                   .source = 0x40,
                   .area = numberArea(1),
                   .asked = {50017}},
        PeriodCase{.name = "HoursRoundedDownByThirty",
                   .period = {{Act::Press, app::kIdPeriodUnitLast},
                              {Act::Press, app::kIdDateRoundLast},
                              {Act::Choose, app::kIdDateStep, "30"}},
                   .unit = 3,
                   .step = 30,
                   .rounding = 2},
        PeriodCase{.name = "BaseObjectRulesOutRounding",
                   .period = {{Act::Press, app::kIdDateRoundFirst + 1},
                              {Act::Text, app::kIdPeriodBase, "1"},
                              {Act::Choose, app::kIdPeriodDateLayout, "YYYY/MM/DD"},
                              {Act::Choose, app::kIdPeriodTimeLayout, "末尾 HHMM"}},
                   .dateLayout = 1,
                   .timeLayout = 2,
                   .base = 1},
        PeriodCase{.name = "BasePickedByNumber",
                   .period = {{Act::Press, app::kIdPeriodBasePick}},
                   .sub = {{"DIALOG_REFER1", {{Act::Text, 19502, "2"}, kOk}}},
                   .base = 2},
        PeriodCase{.name = "BasePickCancelledKeepsNone",
                   .period = {{Act::Press, app::kIdPeriodBasePick}},
                   .sub = {{"DIALOG_REFER1", {{Act::Text, 19502, "2"}, {Act::Press, kIdCancel}}}}}),
    platform::testing::CaseName());

// A stored period with a base object keeps rounding none whatever its
// record held.
TEST(StoredPeriod, WithABaseObjectIsNeverRounded)
{
    ObjectDialogEnv env;
    Spec spec = textsOfLengths({3, 4});
    // Rounding 1 together with base 1 is the combination the dialog itself does not write, so the
    // record is built by hand.
    PeriodCase c{.name = "", .period = {}, .area = textArea("7"), .step = 15, .rounding = 1, .base = 1};
    spec.objects.push_back({.kindSource = 0x05, .flags = 0x80, .dataLength = 10, .record = periodRecord(c)});
    env.open(spec);
    // OK alone, so whatever changes in the record comes from loading and saving it.
    env.runner.scripts["DIALOG_PERIOD"] = {{kOk}};
    env.frame.edit().EditObjectFnV(2, 0);
    ASSERT_EQ(env.doc().count(), 3u);
    // Only the rounding byte may change; the step of 15 and the base stay as stored.
    c.rounding = 0;
    EXPECT_EQ(env.record(2), periodRecord(c));
}

}  // namespace
}  // namespace designer::testing
