// Reading a date and time back out of a label text: the time is split off
// the end by the time layout, the rest is read as a date by the date
// layout. The marker characters (year, month, day, hour, the morning and
// afternoon words) come from the common library's table.
#include "common/yvlib.h"
#include "dates.h"

#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace printengine {
namespace {

constexpr std::size_t kMostFieldChars = 100;
constexpr std::uint8_t kUnitHours = 3;
constexpr int kMarkerRow = 22;

enum Marker { kYear = 0, kMonth = 1, kDay = 2, kHour = 3, kHalfDay = 6, kAfternoon = 8 };

struct Markers {
    std::string row;
    // The two bytes of marker character k; empty when the row lacks it.
    std::string_view at(int k) const
    {
        const std::size_t p = static_cast<std::size_t>(k) * 2;
        return p + 2 <= row.size() ? std::string_view(row).substr(p, 2) : std::string_view();
    }
};

Markers markers()
{
    char buffer[64] = {};
    GetSpecialStringExFnSW(buffer, sizeof buffer, kMarkerRow, GetSystemCharset());
    return Markers{buffer};
}

bool lead(char c)
{
    return iskanji(static_cast<unsigned char>(c)) != 0;
}

// The first place of the double-byte character c, never inside a pair;
// npos when none.
std::size_t findChar(std::string_view s, std::string_view c)
{
    for (std::size_t i = 0; i < s.size(); i += lead(s[i]) && i + 1 < s.size() ? 2 : 1)
        if (s.substr(i, c.size()) == c) return i;
    return std::string_view::npos;
}

bool allDigits(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

int number(std::string_view s)
{
    return yvatoi(std::string(s).c_str());
}

// A field read as a number: blanks before the digits are allowed.
bool numberField(std::string_view s, int& value)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (!allDigits(s) || s.size() >= kMostFieldChars) return false;
    value = number(s);
    return true;
}

std::string_view trimTail(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool hasP(std::string_view s)
{
    return s.find_first_of("pP") != std::string_view::npos;
}

struct Split {
    std::string_view date;
    bool afternoon = false;
};

void setTime(DateTimeRec& t, int hour, int minute, int second)
{
    t.hour = static_cast<std::uint16_t>(hour);
    t.minute = static_cast<std::uint16_t>(minute);
    t.second = static_cast<std::uint16_t>(second);
}

// Codes 1 to 3: the last 2, 4 or 6 characters are digits.
bool digitTime(std::string_view s, int code, DateTimeRec& t, Split& out)
{
    const std::size_t n = static_cast<std::size_t>(code) * 2;
    if (s.size() < n || !allDigits(s.substr(s.size() - n))) return false;
    const std::string_view d = s.substr(s.size() - n);
    setTime(t, number(d.substr(0, 2)), n >= 4 ? number(d.substr(2, 2)) : 0, n >= 6 ? number(d.substr(4, 2)) : 0);
    out.date = s.substr(0, s.size() - n);
    return true;
}

// Code 4: behind the last space.
bool spacedTime(std::string_view s, DateTimeRec& t, Split& out)
{
    const std::size_t space = s.rfind(' ');
    if (space == std::string_view::npos) return false;
    out.date = s.substr(0, space);
    return ParseTimeFnSW(&t, std::string(s.substr(space + 1)).c_str(), 0) == 0;
}

// Code 5: the time, and before it a word that says morning or afternoon.
bool wordedTime(std::string_view s, DateTimeRec& t, Split& out)
{
    std::size_t start = s.size();
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(s[start - 1])) || s[start - 1] == ':')) --start;
    if (start == s.size()) return false;
    if (ParseTimeFnSW(&t, std::string(s.substr(start)).c_str(), 0) != 0) return false;
    const std::size_t timeSpace = start > 0 && s[start - 1] == ' ' ? start - 1 : std::string_view::npos;
    const std::size_t wordSpace =
        timeSpace == std::string_view::npos || timeSpace == 0 ? std::string_view::npos : s.rfind(' ', timeSpace - 1);
    if (wordSpace == std::string_view::npos) {
        out.date = s.substr(0, start);
        out.afternoon = hasP(s);
        return true;
    }
    out.afternoon = hasP(s.substr(wordSpace, timeSpace - wordSpace));
    out.date = s.substr(0, wordSpace);
    return true;
}

// Code 6: from the space before the last digit to that digit.
bool lastDigitsTime(std::string_view s, DateTimeRec& t, Split& out)
{
    std::size_t end = s.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(s[end - 1]))) --end;
    if (end == 0) return false;
    const std::size_t space = s.rfind(' ', end - 1);
    if (space == std::string_view::npos) return false;
    out.afternoon = hasP(s.substr(space));
    out.date = s.substr(0, space);
    return ParseTimeFnSW(&t, std::string(s.substr(space + 1, end - space - 1)).c_str(), 0) == 0;
}

// Codes 7 and 8: digits before the hour marker start a time that runs to
// the end; 8 also reads a morning or afternoon word before it. Markers are
// matched as whole characters: the month, noon and afternoon markers share
// their first byte, so a first-byte match would cut the date at the month
// and read every morning as afternoon.
bool markedTime(std::string_view s, bool halfDay, const Markers& m, DateTimeRec& t, Split& out)
{
    const std::string_view hour = m.at(kHour);
    if (hour.empty()) return false;
    const std::size_t at = findChar(s, hour);
    if (at == std::string_view::npos) return false;
    std::size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(s[start - 1]))) --start;
    if (start == at || start == 0) return false;
    if (ParseTimeFnSW(&t, std::string(s.substr(start)).c_str(), 1) != 0) return false;
    out.date = s.substr(0, start);
    const std::string_view word = m.at(kHalfDay), pm = m.at(kAfternoon);
    if (!halfDay || word.empty()) return true;
    const std::size_t wordAt = findChar(out.date, word);
    if (wordAt == std::string_view::npos) return true;
    out.afternoon = !pm.empty() && findChar(s.substr(wordAt), pm) != std::string_view::npos;
    out.date = out.date.substr(0, wordAt);
    return true;
}

bool splitTime(std::string_view s, int code, const Markers& m, DateTimeRec& t, Split& out)
{
    out.date = s;
    switch (code) {
        case 1:
        case 2:
        case 3:
            return digitTime(s, code, t, out);
        case 4:
            return spacedTime(s, t, out);
        case 5:
            return wordedTime(s, t, out);
        case 6:
            return lastDigitsTime(s, t, out);
        case 7:
        case 8:
            return markedTime(s, code == 8, m, t, out);
        default:
            return true;
    }
}

struct DateLayout {
    std::uint8_t order, separator, western, numerals;
};

// The date layouts by code; a code above 23 is read as code 0.
constexpr std::array<DateLayout, 24> kDateLayouts = {{
    {0, 0, 1, 0}, {0, 1, 1, 0}, {0, 2, 1, 0}, {0, 3, 1, 0}, {0, 4, 1, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {1, 2, 1, 0},
    {1, 3, 1, 0}, {1, 4, 1, 0}, {2, 0, 1, 0}, {2, 1, 1, 0}, {2, 2, 1, 0}, {2, 3, 1, 0}, {2, 4, 1, 0}, {0, 5, 1, 0},
    {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 2, 0, 0}, {0, 3, 0, 0}, {0, 4, 0, 0}, {0, 5, 0, 0}, {0, 5, 1, 1}, {0, 5, 0, 1},
}};

// Year, month and day in the text's order, for each field order.
constexpr std::array<std::array<int, 3>, 3> kFieldOf = {{{0, 1, 2}, {2, 0, 1}, {2, 1, 0}}};

void setDate(DateTimeRec& t, int order, const std::array<int, 3>& fields)
{
    const auto& at = kFieldOf[static_cast<std::size_t>(order)];
    t.year = static_cast<std::uint16_t>(fields[static_cast<std::size_t>(at[0])]);
    t.month = static_cast<std::uint16_t>(fields[static_cast<std::size_t>(at[1])]);
    t.day = static_cast<std::uint16_t>(fields[static_cast<std::size_t>(at[2])]);
}

// Six or eight digits of two-digit fields, the year two or four wide.
std::int16_t parseUnseparated(DateTimeRec& t, std::string_view s, int order)
{
    if ((s.size() != 6 && s.size() != 8) || !allDigits(s)) return -1;
    const std::size_t yearWidth = s.size() - 4;
    const std::size_t yearField = order == 0 ? 0 : 2;
    std::array<int, 3> fields{};
    std::size_t p = 0;
    for (std::size_t f = 0; f < 3; ++f) {
        const std::size_t w = f == yearField ? yearWidth : 2;
        fields[f] = number(s.substr(p, w));
        p += w;
    }
    setDate(t, order, fields);
    return 0;
}

// A western year of two digits lies in 1970 to 2069.
int westernYear(int y)
{
    return y < 70 ? 2000 + y : y < 100 ? 1900 + y : y;
}

}  // namespace

std::int16_t ParseTimeFnSW(DateTimeRec* rec, const char* text, int marked)
{
    if (!rec || !text) return -1;
    setTime(*rec, 0, 0, 0);
    std::array<int, 3> values{};
    std::size_t count = 0, digits = 0;
    auto endNumber = [&] {
        if (digits && count < values.size()) ++count;
        digits = 0;
    };
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (std::isdigit(c)) {
            if (++digits > 2) return -1;
            if (count < values.size()) values[count] = values[count] * 10 + (c - '0');
        } else if (!marked && c == ':') {
            endNumber();
        } else if (marked && c >= 0x80) {
            endNumber();
            if (p[1]) ++p;
        } else {
            return -1;
        }
    }
    endNumber();
    setTime(*rec, values[0], values[1], values[2]);
    return 0;
}

std::int16_t CheckMarkerGapFnSW(int year, int month, int day)
{
    return month - year > 2 && day - month > 2 ? 0 : -1;
}

std::int16_t ParseSeparatedDateFnSW(DateTimeRec* rec, const char* text, int order, int separator)
{
    static constexpr char kSeparators[] = {'/', '-', '.', ' '};
    if (order < 0 || order > 2) return -2;
    if (!rec || !text || separator < 1 || separator > 4) return -1;
    const char sep = kSeparators[separator - 1];
    std::string_view s(text);
    while (!s.empty() && s.front() == sep) s.remove_prefix(1);
    std::array<int, 3> fields{};
    for (std::size_t f = 0; f < 3; ++f) {
        const std::size_t end = f < 2 ? s.find(sep) : s.size();
        if (end == std::string_view::npos || !numberField(s.substr(0, end), fields[f])) return -1;
        s.remove_prefix(f < 2 ? end + 1 : end);
    }
    setDate(*rec, order, fields);
    return 0;
}

std::int16_t ParseKanjiDateFnSW(DateTimeRec* rec, const char* text, int kanjiNumerals)
{
    if (!rec || !text) return -1;
    const Markers m = markers();
    const std::string_view s(text);
    std::array<std::size_t, 3> at{};
    for (int k = kYear; k <= kDay; ++k) {
        const std::string_view c = m.at(k);
        at[static_cast<std::size_t>(k)] = c.empty() ? std::string_view::npos : findChar(s, c);
        if (at[static_cast<std::size_t>(k)] == std::string_view::npos) return -1;
    }
    if (CheckMarkerGapFnSW(static_cast<int>(at[0]), static_cast<int>(at[1]), static_cast<int>(at[2])) != 0) return -1;
    const std::array<std::string_view, 3> parts = {s.substr(0, at[0]), s.substr(at[0] + 2, at[1] - at[0] - 2),
                                                   s.substr(at[1] + 2, at[2] - at[1] - 2)};
    std::array<int, 3> fields{};
    for (std::size_t f = 0; f < 3; ++f) {
        std::string part(parts[f]);
        if (kanjiNumerals) {
            std::string digits(part.size() * 2 + 1, '\0');
            XferKanjiToDigitFnBL(part.c_str(), digits.data());
            part = digits.c_str();
        }
        if (!numberField(part, fields[f])) return -1;
    }
    setDate(*rec, 0, fields);
    return 0;
}

std::int16_t ParseDateFnSW(DateTimeRec* rec, const char* text, int order, int separator, int western, int kanjiNumerals)
{
    if (!rec || !text) return -1;
    if (order < 0 || order > 2 || separator < 0 || separator > 5) return -3;
    // An era year counts in the era of the start date (the print date): a
    // label printed in Reiwa reads "06" as Reiwa 6, not as Heisei 6. A day
    // of the era's first year before the era began is the same day of the
    // western calendar, as the Japanese calendar counts it.
    const int charset = GetSystemCharset();
    const int eraBase = GetEraBaseYearFnSW(charset, rec->year, rec->month, rec->day);
    DateTimeRec t = *rec;
    const std::int16_t result = separator == 0   ? parseUnseparated(t, text, order)
                                : separator == 5 ? ParseKanjiDateFnSW(&t, text, kanjiNumerals)
                                                 : ParseSeparatedDateFnSW(&t, text, order, separator);
    if (result != 0) return -1;
    t.year = static_cast<std::uint16_t>(western ? westernYear(t.year) : std::min(eraBase + t.year, 0xFFFF));
    rec->year = t.year;
    rec->month = t.month;
    rec->day = t.day;
    return 0;
}

std::int16_t ParseDateTimeFnSW(DateTimeRec* rec, const char* text, std::uint8_t dateLayout, std::uint8_t timeLayout)
{
    if (!rec || !text) return -1;
    const Markers m = markers();
    const std::string_view s = trimTail(text);
    if (s.empty()) return -1;
    DateTimeRec t = *rec;
    Split split;
    if (!splitTime(s, timeLayout, m, t, split)) return -1;
    const std::string date(trimTail(split.date));
    if (date.empty()) return -1;
    const DateLayout& d = kDateLayouts[dateLayout < kDateLayouts.size() ? dateLayout : 0];
    if (ParseDateFnSW(&t, date.c_str(), d.order, d.separator, d.western, d.numerals) != 0) return -1;
    if (split.afternoon) ShiftDateTimeFnV(&t, 12, kUnitHours);
    if (!CheckDateTimeFnBL(&t)) return -2;
    *rec = t;
    GetDayOfWeekFnV(rec);
    return 0;
}

}  // namespace printengine
