// The date expressions and date parameters of the goods lines' queries.
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <cstdio>
#include <stdexcept>

namespace frame {
namespace {

bool leapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool validDay(int y, int m, int d)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it serves as an index into kDays below.
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    return d <= kDays[m - 1] + (m == 2 && leapYear(y) ? 1 : 0);
}

std::string_view trimmed(std::string_view t)
{
    const std::size_t b = t.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

}  // namespace

// Turns typed text into the form the queries bind: "2024/2/9 8:05" becomes "2024-02-09 08:05:00",
// and a date alone gets midnight. Blank text gives nullopt; anything else that is not a real date
// or time throws std::invalid_argument, so callers must be ready for it.
std::optional<std::string> BoundDateTime(std::string_view text)
{
    const std::string t(trimmed(text));
    if (t.empty()) return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    char sep1 = 0, sep2 = 0;
    const int n = std::sscanf(t.c_str(), "%4d%c%2d%c%2d%n", &y, &sep1, &mo, &sep2, &d, &used);
    const bool dateOk = n == 5 && sep1 == sep2 && (sep1 == '-' || sep1 == '/') && validDay(y, mo, d);
    if (!dateOk) throw std::invalid_argument("日付ではありません: [" + t + "]");
    const std::string rest(trimmed(std::string_view(t).substr(static_cast<std::size_t>(used))));
    if (!rest.empty()) {
        int tail = 0;
        // The end position is recorded after the minutes and again after the seconds, and sscanf
        // does not count these in its result. Comparing it with the length rejects leftovers:
        // "8:05:" ends at 4 of 5 characters.
        const int k = std::sscanf(rest.c_str(), "%2d:%2d%n:%2d%n", &h, &mi, &tail, &s, &tail);
        if (k < 2 || static_cast<std::size_t>(tail) != rest.size() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 ||
            s < 0)
            throw std::invalid_argument("時刻ではありません: [" + t + "]");
    }
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return std::string(out);
}

std::string NowText()
{
    return DateTimeText(program().clock->now());
}

}  // namespace frame
