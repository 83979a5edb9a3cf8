// Date and period objects on formats packed by hand, with the print date
// from a fixed clock: rounding, the limits of a shift, referred offsets,
// base dates read from another object and the first-label carry-on. The
// shifts themselves are checked against python3-dateutil's relativedelta.
#include "loaded_format_fixture.h"

#include "composition.h"
#include "dates.h"
#include "format_load.h"
#include "labelformat/tests/fmt_builder.h"
#include "platform/clock.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "printengine/yvbprdll.h"
#include "settings.h"
#include "value_pool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace printengine::testing {
namespace {

namespace lt = labelformat::testing;

// The placeholders stand, in this order, for year, month, day, hour, minute and second.
constexpr const char* kIsoPattern = "%0-%9-%F %N:%Q:%T";  // 2026-12-27 05:09:37
// Exactly the length of the composed text, so nothing is cut or padded in tests that keep this
// default.
constexpr std::uint16_t kIsoLength = 19;

// A stored date format: the length word (counting itself) and the bytes,
// "%X" standing for ESC X; the pattern is UTF-8 and stored as CP932.
std::string dateFormat(const std::string& pattern)
{
    std::string body;
    const std::string cp932 = platform::text::cp932(pattern);
    // Going byte by byte cannot mistake half a character for a placeholder, because the second
    // byte of a CP932 pair is never '%'. A '%' at the very end has nothing to introduce and is
    // copied as it is.
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        if (cp932[i] == '%' && i + 1 < cp932.size()) {
            body += '\x1B';
            body += cp932[++i];
        } else {
            body += cp932[i];
        }
    }
    // For "%0" the body is ESC and '0', so the total is 4 and the stored word is 04 00, low byte
    // first.
    const std::size_t total = body.size() + 2;
    // Built from single chars because the high byte is usually 0, which would end a C string.
    return std::string{static_cast<char>(total), static_cast<char>(total >> 8)} + body;
}

// The step is in minutes; direction 1 rounds up and 2 rounds down. A step of 0 or another
// direction leaves the time as it is, seconds included.
struct Rounding {
    std::uint8_t step = 0, direction = 0;
};

// Packs a date object whose format text lies at byte 128 of the record, behind the fixed part.
// Step, direction and format go to the positions where periodObject() puts its own, except that a
// period's format starts 31 bytes later.
lt::Object dateObject(Rounding r = {}, const std::string& pattern = kIsoPattern, std::uint16_t length = kIsoLength)
{
    lt::Object o;
    o.kindSource = lt::ks(4, 0x00);
    o.flags = 0x80;
    o.dataLength = length;
    const std::string format = dateFormat(pattern);
    o.record = lt::placed(128 + format.size() + 2, 10, 10);
    o.record[68] = static_cast<char>(r.step);
    o.record[69] = static_cast<char>(r.direction);
    // Holds 128, the position where the data behind the fixed part begins. A period stores the
    // same number, though there the offset field comes first and the format after it.
    o.record[89] = static_cast<char>(128);
    // Replaces as many bytes as it writes, so the record keeps its length and nothing behind the
    // format moves.
    o.record.replace(128, format.size(), format);
    return o;
}

// The leading flags' bits 14-15 of a period: its unit.
enum Unit : std::uint32_t { kDays = 0, kMonths = 1, kYears = 2, kHours = 3 };

// The defaults give a keyed period in days, counted from the print date and without rounding, so a
// test sets only what it is about. The source decides which fields count: 0x40 uses ref, 0x00 uses
// offset, and 0x20 uses neither, its offset being written with key() after loading.
struct Period {
    Unit unit = kDays;
    int source = 0x20;       // keyed in unless said otherwise
    std::uint16_t ref = 0;   // referred source: the offset object
    std::string offset;      // fixed source: the offset text
    std::uint16_t base = 0;  // base-date object
    std::uint8_t dateLayout = 0, timeLayout = 0;
    Rounding rounding;
};

// Behind the fixed 128 bytes come a field of 31 bytes for the offset and then the format at byte
// 159. The format keeps that place for every source, even when the offset field is not filled.
lt::Object periodObject(const Period& p)
{
    lt::Object o;
    o.kindSource = lt::ks(5, p.source);
    o.flags = 0x80;
    o.dataLength = kIsoLength;
    const std::string format = dateFormat(kIsoPattern);
    o.record = lt::placed(128 + 31 + format.size() + 2, 10, 10);
    // Puts the unit into bits 14 and 15: kYears, 2, becomes 0x8000 and kHours, 3, becomes 0xC000.
    // The enum's values therefore must not be renumbered.
    lt::put32(o.record, 0, p.unit << 14);
    o.record[68] = static_cast<char>(p.rounding.step);
    o.record[69] = static_cast<char>(p.rounding.direction);
    o.record[70] = static_cast<char>(p.dateLayout);
    o.record[71] = static_cast<char>(p.timeLayout);
    // 0 means no base date, and the period then starts from the print date. Other numbers count
    // objects from 1, so 1 names row 0.
    lt::put16(o.record, 84, p.base);
    o.record[89] = static_cast<char>(128);
    // The offset field holds either an object number or a text, depending on the source. A keyed
    // period gets neither here.
    if (p.source == 0x40) lt::put16(o.record, 128, p.ref);
    if (p.source == 0x00) lt::putText(o.record, 128, p.offset);
    o.record.replace(128 + 31, format.size(), format);
    return o;
}

// Puts a fixed clock under the print date, so that each expected value can be written out in full.
class DatesTest : public LoadedFormatTest {
protected:
    void SetUp() override
    {
        LoadedFormatTest::SetUp();
        setPrintDateClock(&clock);
    }
    void TearDown() override
    {
        // Taken back before the fixture is destroyed: the clock is a member, and the engine would
        // otherwise be left with a pointer to an object that is gone.
        setPrintDateClock(nullptr);
        LoadedFormatTest::TearDown();
    }
    // The print date of the coming label, as the composition takes it.
    void at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        // Both steps are needed, in this order. Dates and periods are composed from the print date
        // taken last, so moving the clock alone would not change what ComposeDateFnV or
        // ComposePeriodFnV gives.
        clock.set(platform::makeLocalTime(year, month, day, hour, minute, second));
        TakePrintDateFnV();
    }
    static std::string value(std::size_t row) { return objectValue(row); }
    // Writes straight into the object's data, as if the text had been keyed in. It needs a loaded
    // format, so call it after load().
    static void key(std::size_t row, const std::string& text)
    {
        char* target = GetObjDataFnPCH(row);
        ASSERT_NE(target, nullptr);
        // The size allows dataLength characters and the closing NUL; a longer text is cut. An
        // input(6) object just takes "100000" or "-10000", the refused offsets of kReferred.
        std::snprintf(target, state().format.file.entries[row].dataLength + 1u, "%s", text.c_str());
    }
    // The number of the one box shown, as the message service marks it.
    int shownNumber() const
    {
        EXPECT_EQ(boxes.shown().size(), 1u);
        return std::atoi(settings::text("BackPrinting", "Error").c_str());
    }

    platform::FixedClock clock;
};

struct Clock {
    int year, month, day, hour, minute, second;
};

// Dates and periods share the table because they round up differently. A date counts the seconds,
// so 10:15:01 with a step of 15 goes on to 10:30; a period ignores them, so 10:15:30 stays in its
// quarter and becomes 10:15:00.
struct RoundingCase {
    const char* name;
    bool period;
    Rounding rounding;
    Clock now;
    const char* expected;
};
WMS_CASE_PRINTS_NAME(RoundingCase)

const RoundingCase kRounding[] = {
    {"date_up_on_the_step_stays", false, {15, 1}, {2026, 3, 9, 10, 15, 0}, "2026-03-09 10:15:00"},
    {"date_up_a_second_past_takes_the_next_step", false, {15, 1}, {2026, 3, 9, 10, 15, 1}, "2026-03-09 10:30:00"},
    {"date_up_into_the_next_hour", false, {15, 1}, {2026, 3, 9, 10, 50, 30}, "2026-03-09 11:00:00"},
    {"date_up_into_the_next_day", false, {15, 1}, {2026, 3, 9, 23, 50, 30}, "2026-03-10 00:00:00"},
    {"date_up_into_the_next_year", false, {15, 1}, {2031, 12, 31, 23, 59, 59}, "2032-01-01 00:00:00"},
    {"date_down_to_the_step", false, {10, 2}, {2026, 3, 9, 10, 59, 59}, "2026-03-09 10:50:00"},
    // A step of 150 minutes lands 2:30 on: every whole hour carries.
    {"step_above_two_hours_carries_every_hour", false, {150, 1}, {2026, 3, 9, 10, 1, 0}, "2026-03-09 12:30:00"},
    {"date_without_step_keeps_the_seconds", false, {0, 1}, {2026, 3, 9, 10, 59, 59}, "2026-03-09 10:59:59"},
    {"date_other_direction_is_no_rounding", false, {15, 3}, {2026, 3, 9, 10, 59, 59}, "2026-03-09 10:59:59"},
    {"period_up_ignores_the_seconds", true, {15, 1}, {2026, 3, 9, 10, 15, 30}, "2026-03-09 10:15:00"},
    {"period_up_past_the_step", true, {15, 1}, {2026, 3, 9, 10, 16, 0}, "2026-03-09 10:30:00"},
    {"period_up_into_the_next_day", true, {30, 1}, {2028, 2, 28, 23, 31, 0}, "2028-02-29 00:00:00"},
    {"period_down_to_the_step", true, {10, 2}, {2026, 3, 9, 10, 59, 59}, "2026-03-09 10:50:00"},
};

class DateRounding : public DatesTest, public ::testing::WithParamInterface<RoundingCase> {};

// Rounding up may carry through every larger part. For a date at 23:50:30 with a step of 15 the
// next step is minute 60, which gives hour 24 and so 00:00:00 of the next day; from the last
// minute of 2031 the carry reaches 2032.
TEST_P(DateRounding, MovesTheMinuteToTheStep)
{
    const RoundingCase& c = GetParam();
    Period p;
    p.source = 0x00;
    // An offset of 0 moves nothing, so whatever changes in a period comes from its rounding.
    p.offset = "0";
    p.rounding = c.rounding;
    load({c.period ? periodObject(p) : dateObject(c.rounding)});
    at(c.now.year, c.now.month, c.now.day, c.now.hour, c.now.minute, c.now.second);
    // The second argument is 1 for the first label of a set, which makes the value anew.
    c.period ? ComposePeriodFnV(0, 1) : ComposeDateFnV(0, 1);
    EXPECT_EQ(value(0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Dates, DateRounding, ::testing::ValuesIn(kRounding), platform::testing::CaseName{});

struct LimitCase {
    const char* name;
    Unit unit;
    const char* offset;
    const char* expected;
};
WMS_CASE_PRINTS_NAME(LimitCase)

// From 2026-12-27 05:09:37.
const LimitCase kLimits[] = {
    {"offset_0_keeps_the_print_date", kDays, "0", "2026-12-27 05:09:37"},
    {"empty_offset_leaves_the_period_empty", kDays, "", ""},
    {"blank_offset_leaves_the_period_empty", kDays, "   ", ""},
    {"years_back_to_1970", kYears, "-56", "1970-12-27 05:09:37"},
    {"years_above_the_limit_end_the_calendar", kYears, "2001", "3999-12-31 05:09:37"},
    {"years_that_leave_the_calendar_end_it", kYears, "1974", "3999-12-31 05:09:37"},
    {"months_above_the_limit_end_the_calendar", kMonths, "24001", "3999-12-31 05:09:37"},
    {"months_below_the_limit_end_the_calendar", kMonths, "-24001", "3999-12-31 05:09:37"},
    {"days_beyond_16_bits_end_the_calendar", kDays, "40000", "3999-12-31 05:09:37"},
    {"hours_beyond_16_bits_end_the_calendar", kHours, "-32769", "3999-12-31 05:09:37"},
    {"a_signed_offset_text", kDays, "-5", "2026-12-22 05:09:37"},
};

class PeriodLimits : public DatesTest, public ::testing::WithParamInterface<LimitCase> {};

// A shift that cannot be carried out ends on 3999-12-31 and keeps the print time. This holds for
// negative offsets as well: -24001 months and -32769 hours end there too, not at the start of the
// calendar. 1974 years are refused because 2026 + 1974 is 4000.
TEST_P(PeriodLimits, EndOnTheLastDayOfTheCalendar)
{
    Period p;
    p.unit = GetParam().unit;
    load({periodObject(p)});
    at(2026, 12, 27, 5, 9, 37);
    // Must follow load(), since the text goes into the loaded object's data.
    key(0, GetParam().offset);
    ComposePeriodFnV(0, 1);
    EXPECT_EQ(value(0), GetParam().expected);
    // Neither a limit nor an empty offset is reported to the user, unlike a refused offset from
    // another object.
    EXPECT_TRUE(boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Periods, PeriodLimits, ::testing::ValuesIn(kLimits), platform::testing::CaseName{});

// 13 months after 31 January 2027 would be 31 February 2028. The day is pulled back to the month's
// last, the 29th because 2028 is a leap year, and the time stays 08:00.
TEST_F(DatesTest, FixedOffsetOfTheFormatShiftsThePeriod)
{
    Period p;
    p.source = 0x00;
    p.unit = kMonths;
    p.offset = "13";
    load({periodObject(p)});
    at(2027, 1, 31, 8);
    ComposePeriodFnV(0, 1);
    EXPECT_EQ(value(0), "2028-02-29 08:00:00");
    // The fixed text also stands in the object's own data, just as a keyed offset would.
    EXPECT_STREQ(GetObjDataFnPCH(0), "13");
}

// The label's composition takes the print date once and gives dates and
// periods their values; a bad offset object fails the label.
TEST_F(DatesTest, TheLabelsCompositionComposesDatesAndPeriods)
{
    Period p;
    p.source = 0x00;
    p.offset = "3";
    load({dateObject(), periodObject(p)});
    // Only the clock is set, without at(): ComposeLabelDataFnSW has to take the print date itself,
    // and a stale one would show in both values.
    clock.set(platform::makeLocalTime(2026, 3, 9, 10, 0, 0));
    EXPECT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(0), "2026-03-09 10:00:00");
    EXPECT_EQ(value(1), "2026-03-12 10:00:00");
}

TEST_F(DatesTest, AnOffsetObjectOutsideTheTableFailsTheLabel)
{
    Period p;
    p.source = 0x40;
    // The format has two objects, so number 9 refers to nothing.
    p.ref = 9;
    load({input(6), periodObject(p)});
    clock.set(platform::makeLocalTime(2026, 3, 9, 10, 0, 0));
    EXPECT_EQ(ComposeLabelDataFnSW(1), -1);
    EXPECT_EQ(shownNumber(), 40117);
}

// Every shift of this table, composed, against relativedelta on the same
// start and offset. Years stay within 1000 to 3999, where both agree on
// four-digit years.
TEST_F(DatesTest, ShiftsAgreeWithRelativedelta)
{
    struct Start {
        int year, month, day, hour, minute;
    };
    // Starts on the edges of the calendar: a leap day, the end of a 31-day month, the last hour of
    // a year and half past midnight. A month after 2023-01-31, for example, is 2023-02-28, and a
    // year after 2024-02-29 is 2025-02-28.
    const Start starts[] = {{2024, 2, 29, 10, 20}, {2023, 1, 31, 23, 59}, {2026, 12, 31, 23, 0}, {2099, 3, 31, 0, 30}};
    // For days and hours 32767 and -32768 are the ends of a signed 16-bit number, the largest
    // shifts still carried out; kLimits has values beyond them. The largest month shift, 22000, is
    // 1833 years and 4 months and takes 2099 to 3932, still inside the calendar.
    const std::vector<std::pair<Unit, std::vector<int>>> offsets = {
        {kDays, {1, -1, 29, 365, -366, 1000, 32767, -32768}},
        {kMonths, {1, -1, 11, 12, 13, -25, 1200, 22000, -12000}},
        {kYears, {1, -1, 4, -4, 100, 1800, -1000}},
        {kHours, {1, -1, 23, 24, 25, -25, 8760, 32767, -32768}},
    };
    // Indexed by Unit, so the order must follow the enum. The names are passed to relativedelta as
    // keywords and need their plural: "days" shifts a date, while "day" would set its day of the
    // month.
    static constexpr const char* kUnitNames[] = {"days", "months", "years", "hours"};
    std::ostringstream rows;
    struct Row {
        Start start;
        Unit unit;
        int n;
    };
    std::vector<Row> table;
    for (const Start& s : starts)
        for (const auto& [unit, ns] : offsets)
            for (int n : ns) {
                // Table and file grow together, since the answers are matched to the rows by their
                // position alone.
                table.push_back({s, unit, n});
                rows << s.year << ' ' << s.month << ' ' << s.day << ' ' << s.hour << ' ' << s.minute << ' '
                     << kUnitNames[unit] << ' ' << n << '\n';
            }
    platform::testing::writeFile(dir / "shifts.txt", rows.str());
    // The script shifts each line's start and prints it in the shape of kIsoPattern. Its seconds
    // are a fixed 00, which fits because at() is called without seconds below.
    const std::string command =
        "python3 -c \"import sys,datetime;from dateutil.relativedelta import relativedelta as r\n"
        "for l in open(sys.argv[1]):\n"
        " y,m,d,h,mi,u,n=l.split();t=datetime.datetime(int(y),int(m),int(d),int(h),int(mi))+r(**{u:int(n)})\n"
        " print('%04d-%02d-%02d %02d:%02d:00'%(t.year,t.month,t.day,t.hour,t.minute))\" '" +
        (dir / "shifts.txt").string() + "'";
    std::vector<std::string> expected;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[64];
        while (std::fgets(line, sizeof line, pipe)) expected.emplace_back(line, std::strcspn(line, "\n"));
        ::pclose(pipe);
    }
    // Guards the lookup by index below. Without python3 or dateutil the command prints no rows,
    // and the test fails here instead of reading past the end of the answers.
    ASSERT_EQ(expected.size(), table.size()) << "python3 and python3-dateutil are needed (scripts/deps)";

    for (std::size_t i = 0; i < table.size(); ++i) {
        const Row& row = table[i];
        Period p;
        p.unit = row.unit;
        // Loads a new format for every row, so no offset or value is left over from the row
        // before.
        load({periodObject(p)});
        at(row.start.year, row.start.month, row.start.day, row.start.hour, row.start.minute);
        key(0, std::to_string(row.n));
        ComposePeriodFnV(0, 1);
        EXPECT_EQ(value(0), expected[i]) << kUnitNames[row.unit] << ' ' << row.n << " from " << row.start.year << '-'
                                         << row.start.month << '-' << row.start.day;
    }
}

// Here offset is what the period's own data holds afterwards, and a box of 0 means that no message
// is expected.
struct ReferredCase {
    const char* name;
    const char* referred;
    int box;
    const char* offset;
    const char* expected;
};
WMS_CASE_PRINTS_NAME(ReferredCase)

// From 2026-03-09 12:00 by days.
const ReferredCase kReferred[] = {
    {"number_shifts", "12", 0, "12", "2026-03-21 12:00:00"},
    {"highest_offset", "99999", 0, "99999", "3999-12-31 12:00:00"},
    {"lowest_offset", "-9999", 0, "-9999", "1998-10-23 12:00:00"},
    {"above_99999_is_refused", "100000", 40116, "", ""},
    {"below_minus_9999_is_refused", "-10000", 40116, "", ""},
    {"empty_value_leaves_the_period_empty", "", 0, "", ""},
    {"blank_value_leaves_the_period_empty", "    ", 0, "", ""},
};

class ReferredOffsets : public DatesTest, public ::testing::WithParamInterface<ReferredCase> {};

// The period takes over the other object's text as its offset. A number outside -9999 to 99999
// shows a box and leaves both offset and value empty, and a blank one does the same without a box.
// 99999 passes this check but is too many days for the shift, so the value ends on 3999-12-31.
TEST_P(ReferredOffsets, ComeFromTheOffsetObject)
{
    Period p;
    p.source = 0x40;
    // Object numbers count from 1 and rows from 0, so this names the input in row 0; the period
    // itself is row 1.
    p.ref = 1;
    load({input(6), periodObject(p)});
    at(2026, 3, 9, 12);
    key(0, GetParam().referred);
    ComposePeriodFnV(1, 1);
    EXPECT_STREQ(GetObjDataFnPCH(1), GetParam().offset);
    EXPECT_EQ(value(1), GetParam().expected);
    if (GetParam().box)
        EXPECT_EQ(shownNumber(), GetParam().box);
    else
        EXPECT_TRUE(boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Periods, ReferredOffsets, ::testing::ValuesIn(kReferred), platform::testing::CaseName{});

// Composes the period directly, where the test through ComposeLabelDataFnSW only sees that the
// label fails: the value stays empty and the box tells which object is at fault.
TEST_F(DatesTest, OffsetObjectOutsideTheTableShows40117WithThePeriodsIndex)
{
    Period p;
    p.source = 0x40;
    p.ref = 9;
    load({input(6), periodObject(p)});
    at(2026, 3, 9, 12);
    ComposePeriodFnV(1, 1);
    EXPECT_EQ(value(1), "");
    EXPECT_EQ(shownNumber(), 40117);
    // The box names the period by its object number, index + 1.
    EXPECT_NE(boxes.shown()[0].text.find('2'), std::string::npos);
}

struct BaseCase {
    const char* name;
    const char* base;
    std::uint8_t dateLayout, timeLayout;
    const char* expected;
};
WMS_CASE_PRINTS_NAME(BaseCase)

// One day after the base date.
const BaseCase kBases[] = {
    {"slashed_date_and_time", "2031/12/31 23:30", 1, 4, "2032-01-01 23:30:00"},
    {"date_alone_keeps_the_print_time", "20310228", 0, 0, "2031-03-01 07:45:10"},
    {"years_after_2020_read", "12.31.2099", 8, 0, "2100-01-01 07:45:10"},
    {"unreadable_base_date_empties", "tomorrow", 1, 0, ""},
    {"invalid_base_date_empties", "2031/02/30", 1, 0, ""},
    {"empty_base_date_empties", "", 1, 0, ""},
};

class BaseDates : public DatesTest, public ::testing::WithParamInterface<BaseCase> {};

// The base text is read with the period's two layouts and then shifted by one day, so "2031/12/31
// 23:30" becomes 2032-01-01 23:30:00. A text without a time keeps the print date's time:
// "20310228" gives 2031-03-01 07:45:10.
TEST_P(BaseDates, StartThePeriodFromAnotherObject)
{
    Period p;
    p.source = 0x00;
    p.offset = "1";
    p.base = 1;
    p.dateLayout = GetParam().dateLayout;
    p.timeLayout = GetParam().timeLayout;
    load({input(20), periodObject(p)});
    at(2026, 3, 9, 7, 45, 10);
    key(0, GetParam().base);
    ComposePeriodFnV(1, 1);
    EXPECT_EQ(value(1), GetParam().expected);
    // An unreadable, invalid or empty base date only empties the period; no message appears.
    EXPECT_TRUE(boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Periods, BaseDates, ::testing::ValuesIn(kBases), platform::testing::CaseName{});

// With 0 as second argument, a later label of the set keeps the first label's value even though
// the print date has moved on by five minutes.
TEST_F(DatesTest, DatesCarryOnBehindTheFirstLabelOfASet)
{
    load({dateObject()});
    at(2026, 3, 9, 10, 0, 0);
    ComposeDateFnV(0, 1);
    at(2026, 3, 9, 10, 5, 0);
    ComposeDateFnV(0, 0);
    EXPECT_EQ(value(0), "2026-03-09 10:00:00");
    ComposeDateFnV(0, 1);
    EXPECT_EQ(value(0), "2026-03-09 10:05:00");
    // This flag ends the carry-on: later labels are then composed from their own print date, here
    // 10:06.
    state().CondFlagDW |= 0x800;
    at(2026, 3, 9, 10, 6, 0);
    ComposeDateFnV(0, 0);
    EXPECT_EQ(value(0), "2026-03-09 10:06:00");
}

// Row 1 has a keyed offset and keeps its first value. Row 2 refers to row 0 and is made anew on
// each label, so it takes both the new offset 2 and the new print time, giving 2026-03-11
// 11:00:00.
TEST_F(DatesTest, PeriodsCarryOnUnlessTheirOffsetIsReferred)
{
    Period keyed;
    Period referred;
    referred.source = 0x40;
    referred.ref = 1;
    load({input(6), periodObject(keyed), periodObject(referred)});
    key(0, "1");
    key(1, "1");
    at(2026, 3, 9, 10);
    ComposePeriodFnV(1, 1);
    ComposePeriodFnV(2, 1);
    at(2026, 3, 9, 11);
    key(0, "2");
    ComposePeriodFnV(1, 0);
    ComposePeriodFnV(2, 0);
    EXPECT_EQ(value(1), "2026-03-10 10:00:00");
    EXPECT_EQ(value(2), "2026-03-11 11:00:00");
    state().CondFlagDW |= 0x800;
    // With 0x800 the keyed period is composed again as well. Its own offset is still 1, so only
    // the hour changes.
    ComposePeriodFnV(1, 0);
    EXPECT_EQ(value(1), "2026-03-10 11:00:00");
}

// The flag is the bit of CondFlagDW that switches one kind of object off: 0x200 for dates, 0x400
// for periods.
struct SwitchedOffCase {
    const char* name;
    std::uint32_t flag;
    bool period;
};
WMS_CASE_PRINTS_NAME(SwitchedOffCase)

const SwitchedOffCase kSwitchedOff[] = {
    {"dates_stay_empty_with_0x200", 0x200, false},
    {"periods_stay_empty_with_0x400", 0x400, true},
};

class SwitchedOff : public DatesTest, public ::testing::WithParamInterface<SwitchedOffCase> {};

TEST_P(SwitchedOff, EmptyOnEveryLabelOfTheSet)
{
    Period p;
    p.source = 0x00;
    p.offset = "1";
    load({GetParam().period ? periodObject(p) : dateObject()});
    at(2026, 3, 9, 10);
    const auto compose = [&](int first) { GetParam().period ? ComposePeriodFnV(0, first) : ComposeDateFnV(0, first); };
    compose(1);
    // Makes sure there is a value to lose. Otherwise the empty results below could come from an
    // object that was never composed.
    ASSERT_FALSE(value(0).empty());
    // 0x800 is set along with the switch, so that a later label would be composed anew too; the
    // switch wins over it.
    state().CondFlagDW |= GetParam().flag | 0x800;
    compose(1);
    EXPECT_EQ(value(0), "");
    compose(0);
    EXPECT_EQ(value(0), "");
}

INSTANTIATE_TEST_SUITE_P(Dates, SwitchedOff, ::testing::ValuesIn(kSwitchedOff), platform::testing::CaseName{});

struct CutCase {
    const char* name;
    const char* pattern;
    std::uint16_t length;
    // A std::string instead of a pointer, because the CP932 bytes of one case are made at run
    // time.
    std::string expected;  // CP932
};
WMS_CASE_PRINTS_NAME(CutCase)

const CutCase kCuts[] = {
    {"short_text_is_nul_padded", "%0", 8, "2026"},
    {"long_text_keeps_the_data_length", "%0%9%F", 6, "202603"},
    {"a_double_byte_pair_is_never_split", "%0年%9月", 5, "2026"},
    {"a_whole_pair_fits", "%0年%9月", 6, platform::text::cp932("2026年")},
};

class DateCuts : public DatesTest, public ::testing::WithParamInterface<CutCase> {};

// The length counts bytes. "2026年" takes 4 + 2, so a length of 6 keeps it whole, while 5 would
// split the pair and only "2026" is stored.
TEST_P(DateCuts, KeepTheDataLength)
{
    load({dateObject({}, GetParam().pattern, GetParam().length)});
    at(2026, 3, 9);
    ComposeDateFnV(0, 1);
    EXPECT_EQ(value(0), GetParam().expected);
    // Read through the raw pointer, since the bytes behind the first NUL matter here. For "2026"
    // with a length of 8 the loop checks bytes 4 to 8, the last being the one behind the data.
    const char* v = objectValue(0);
    for (std::size_t i = GetParam().expected.size(); i <= GetParam().length; ++i) EXPECT_EQ(v[i], '\0') << i;
}

INSTANTIATE_TEST_SUITE_P(Dates, DateCuts, ::testing::ValuesIn(kCuts), platform::testing::CaseName{});

// A date-time format whose length runs past its record: the record is
// shorter than its layout, and the format is refused before any date is
// made from what follows it.
TEST_F(DatesTest, FormatRunningPastItsRecordIsRefusedAtLoad)
{
    lt::Object o = dateObject({}, "%0");
    // Overwrites only the length word, so the record stays as short as it was while its format
    // claims 32767 bytes.
    lt::put16(o.record, 128, 0x7FFF);
    lt::Spec s;
    s.objects = {o};
    const auto path = dir / "label.fmt";
    platform::testing::writeFile(path, lt::build(s));
    // The file is built and loaded by hand because the return value of the load is what counts:
    // -1, with message 40017 shown.
    EXPECT_EQ(YvSetFmtDbs(path.string().c_str(), 0), -1);
    EXPECT_TRUE(showed(0, 40017));
}

}  // namespace
}  // namespace printengine::testing
