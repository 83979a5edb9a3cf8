#include "warehouse/values/dates.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace values {
namespace {

namespace vb = platform::vb;

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isSeparator(char c)
{
    return c == '/' || c == '-';
}

// A part read as a whole number; a part that is not digits is a fault.
int number(std::string_view part)
{
    if (!allDigits(part)) throw vb::VbError(vb::kTypeMismatch, vb::errorText(vb::kTypeMismatch));
    return std::stoi(std::string(part));
}

// Two-digit years as the system's date settings read them.
int fullYear(int year, std::size_t digits)
{
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

std::string dateText(int year, int month, int day)
{
    return vb::Format(vb::DateTime{year, month, day, 0, 0, 0}, "yyyy/mm/dd");
}

// year/month/day with "/" or "-", a two- or four-digit year.
std::optional<vb::DateTime> readDate(std::string_view s)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t sep = start;
        while (sep < s.size() && !isSeparator(s[sep])) ++sep;
        parts.push_back(s.substr(start, sep - start));
        if (sep >= s.size()) break;
        start = sep + 1;
    }
    if (parts.size() != 3 || !allDigits(parts[0]) || !allDigits(parts[1]) || !allDigits(parts[2])) return std::nullopt;
    if (parts[0].size() > 4 || parts[1].size() > 2 || parts[2].size() > 2) return std::nullopt;
    const int y = fullYear(number(parts[0]), parts[0].size()), m = number(parts[1]), d = number(parts[2]);
    if (!vb::isValidDate(y, m, d)) return std::nullopt;
    return vb::DateTime{y, m, d, 0, 0, 0};
}

std::string two(std::string_view part)
{
    const std::size_t b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
    return vb::Format(number(b == std::string_view::npos ? part : part.substr(b, e - b + 1)), "00");
}

// The rules by the typed length; the result still has to read as a date.
std::string completed(const std::string& t, const platform::LocalTime& today)
{
    const std::string year = std::to_string(today.year);
    const std::size_t len = vb::Len(t);
    if (len == 1 || len == 2) return year + "/" + vb::Format(today.month, "00") + "/" + two(t);
    if (len == 3 && allDigits(t))
        return t[0] == '0' ? year + "/" + two(t.substr(0, 2)) + "/" + two(t.substr(2))
                           : year + "/" + two(t.substr(0, 1)) + "/" + two(t.substr(1));
    if (len == 3 && isSeparator(t[1])) return year + "/" + two(t.substr(0, 1)) + "/" + two(t.substr(2));
    if (len == 4 && allDigits(t)) return year + "/" + two(t.substr(0, 2)) + "/" + two(t.substr(2));
    if (len == 4 && isSeparator(t[1])) return year + "/" + two(t.substr(0, 1)) + "/" + two(t.substr(2));
    if (len == 4 && isSeparator(t[2])) return year + "/" + two(t.substr(0, 2)) + "/" + two(t.substr(3));
    if (len == 3 || len == 4) return t;
    if (len == 5) return year + "/" + two(t.substr(0, 2)) + "/" + two(t.substr(3));
    // Six digits are yymmdd; the year is written in full like every other
    // form, so that dates compare as texts.
    if (len == 6 && allDigits(t))
        return std::to_string(fullYear(number(t.substr(0, 2)), 2)) + "/" + t.substr(2, 2) + "/" + t.substr(4);
    if (len == 8 && allDigits(t)) return t.substr(0, 4) + "/" + t.substr(4, 2) + "/" + t.substr(6);
    if (auto d = readDate(t)) return dateText(d->year, d->month, d->day);
    return {};
}

}  // namespace

bool NormalizeDateText(std::string& text, bool warn)
{
    if (text.find_first_not_of(' ') == std::string::npos) return true;
    std::optional<vb::DateTime> date;
    try {
        date = readDate(completed(text, frame::program().clock->now()));
    } catch (const std::exception&) {
        date.reset();
    }
    if (date) {
        text = dateText(date->year, date->month, date->day);
        return true;
    }
    text.clear();
    if (warn) frame::WarningBox("日付に不正な文字が含まれています！");
    return false;
}

}  // namespace values
