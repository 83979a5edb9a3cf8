/*
 * Brings quantity texts into one plain decimal form and builds dates from the program's clock. The
 * quantity functions here all go through quantityText, which trims, checks, rounds and drops
 * trailing zeros; they differ in how many decimals they ask for and in how they answer a text that
 * is no number. Since numbers that round alike give the same text, quantities can be compared as
 * strings.
 */
#include "stock_sql.h"

#include "platform/vb.h"
#include "warehouse/frame/program.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace stock::detail {
namespace {

// The quantity columns keep three decimals.
constexpr int kColumnDecimals = 3;

// Stricter than strtod, which would also take "1e3" or the front of "12abc". ".5" and "5." pass;
// "-" and "." fail for want of a digit.
bool isDecimalText(const std::string& t)
{
    std::size_t i = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

std::string ymd(const std::chrono::year_month_day& d)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return buf;
}

}  // namespace

namespace {

// The text rounded to a number of decimals, without trailing zeros.
bool quantityText(const std::string& text, int decimals, std::string& out)
{
    const std::string t = platform::vb::Trim(text);
    if (t.empty()) {
        out = "0";
        return true;
    }
    if (!isDecimalText(t)) return false;
    const double scale = std::pow(10.0, decimals);
    // std::round sends halves away from zero. At three decimals "2.5004" becomes 2500.4, then
    // 2500, and prints as "2.500".
    const double value = std::round(std::strtod(t.c_str(), nullptr) * scale) / scale;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::size_t n = std::strlen(buf);
    // With no decimals there is no point, and the zeros of "100" must stay.
    if (std::strchr(buf, '.')) {
        while (buf[n - 1] == '0') --n;
        if (buf[n - 1] == '.') --n;
    }
    out.assign(buf, n);
    // "-0.0001" at three decimals prints as "-0.000" and is stripped to "-0".
    if (out == "-0") out = "0";
    return true;
}

}  // namespace

bool roundedQuantity(const std::string& text, std::string& out)
{
    return quantityText(text, std::clamp<int>(frame::program().settings.numPrecision(), 0, kColumnDecimals), out);
}

std::string quantityOrFault(const std::string& text)
{
    std::string q;
    if (!roundedQuantity(text, q)) throw std::runtime_error("数量が数値ではありません: [" + text + "]");
    return q;
}

bool sameStoredQuantity(const std::string& a, const std::string& b)
{
    std::string x, y;
    // "4" and "4.000" both become "4". A text that is no number equals nothing, not even itself.
    return quantityText(a, kColumnDecimals, x) && quantityText(b, kColumnDecimals, y) && x == y;
}

std::string ymdAfterDays(int days)
{
    const platform::LocalTime t = frame::program().clock->now();
    const std::chrono::sys_days today =
        std::chrono::year_month_day(std::chrono::year(t.year), std::chrono::month(static_cast<unsigned>(t.month)),
                                    std::chrono::day(static_cast<unsigned>(t.day)));
    // Counting in sys_days carries over month and year ends: 20260131 plus 1 day gives 20260201.
    return ymd(std::chrono::year_month_day(today + std::chrono::days(days)));
}

}  // namespace stock::detail
