// Checking and normalising date and time texts typed into the suite's
// fields. There is no calendar here: parts are numbers of at most two
// digits, whatever month or day they name.
#include "internal.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace yvlib {
namespace {

// Splits a text at separators picked by the flags and sorts its all-digit parts into six number
// slots. The checking function answers 1 or 0 from the range of those slots; the converting one
// prints them in a fixed layout. A date, or a time on its own, fills slots 0 to 2, and a time
// behind a date fills 3 to 5. Both functions work on copies and keep no state between calls.
constexpr std::uint16_t kTimeText = 0x200, kDateText = 0x100, kCompact = 0x400;
constexpr std::size_t kTextMax = 599;
constexpr int kNotGiven = 255;

// With both bits set the time separators win, because that bit is tested first.
const char* separatorsOf(std::uint16_t flags)
{
    if (flags & kTimeText) return ": ";
    if (flags & kDateText) return "/.- ";
    return "/.-: ";
}

std::vector<std::string> partsOf(const char* text, std::uint16_t flags)
{
    std::vector<std::string> parts;
    if (!text) return parts;
    std::string copy(text, strnlen(text, kTextMax));
    const char* seps = separatorsOf(flags);
    std::size_t pos = 0;
    while (pos < copy.size()) {
        std::size_t end = copy.find_first_of(seps, pos);
        if (end == std::string::npos) end = copy.size();
        // Runs of separators give no empty parts: "12//5" yields "12" and "5".
        if (end > pos) parts.push_back(copy.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

bool allDigits(const std::string& s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

bool isCompactLength(const std::string& s)
{
    return s.size() == 8 || s.size() == 6;
}

int number(const std::string& s)
{
    // strtol stops at LONG_MAX on overflow, and the clamp then keeps the narrowing to int from
    // wrapping.
    long v = std::strtol(s.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// 8 digits: yyyymmdd; 6 digits: yymmdd.
void readCompact(const std::string& s, std::array<int, 6>& v)
{
    // "20240315" gives 2024, 3, 15 and "240315" gives 24, 3, 15.
    std::size_t y = s.size() == 8 ? 4 : 2;
    v[0] = number(s.substr(0, y));
    v[1] = number(s.substr(y, 2));
    v[2] = number(s.substr(y + 2, 2));
}

}  // namespace
}  // namespace yvlib

using namespace yvlib;

extern "C" {

int ChkDateTimeFmtFnBL(const char* text, std::uint16_t flags)
{
    std::vector<std::string> parts = partsOf(text, flags);
    if (parts.empty()) return 0;
    std::array<int, 6> v;
    // 255 lies outside the accepted range, so a slot that no part fills fails the test at the end.
    v.fill(kNotGiven);
    std::size_t next = 0;
    for (const std::string& part : parts) {
        if (next >= v.size()) break;
        if (!allDigits(part)) continue;
        // A compact date ends the check at once; its month and day digits are not range-checked.
        if ((flags & kDateText) && isCompactLength(part)) return 1;
        if ((flags & kCompact) && isCompactLength(part)) {
            readCompact(part, v);
            next = 3;
            continue;
        }
        v[next++] = number(part);
    }
    std::size_t last = (flags & (kDateText | kTimeText)) ? 2 : 5;
    // Slot 0 is left out because a year may have four digits.
    for (std::size_t i = 1; i <= last; ++i)
        if (v[i] < 0 || v[i] >= 100) return 0;
    return 1;
}

void ConvertDateTimeFmtFnV(const char* text, char* result, std::uint16_t flags, std::uint16_t form)
{
    if (!result) return;
    std::vector<std::string> parts = partsOf(text, flags);
    if (parts.empty()) return;
    // Missing parts count as 0 here, not as 255 as in the check, so "12:30" in full time form
    // prints "12:30:00".
    std::array<int, 6> v{};
    std::size_t next = 0;
    bool timeText = flags & kTimeText;
    for (const std::string& part : parts) {
        if (next >= v.size()) break;
        if (!allDigits(part)) continue;
        if (isCompactLength(part)) {
            if (timeText) continue;
            if (flags & kCompact) {
                if (next != 0) continue;
            }
            readCompact(part, v);
            next = 3;
            continue;
        }
        v[next++] = number(part);
    }
    char out[128];
    char sep = timeText ? ':' : '/';
    bool wide = v[0] > 100;
    // With form 0x12 the date part uses selector 1 (two numbers) and the appended time uses 2
    // (hour only).
    int selector = timeText ? (form & 0x0F) : (form >> 4);
    if (selector == 1)
        std::snprintf(out, sizeof out, wide ? "%04d%c%02d" : "%02d%c%02d", v[0], sep, v[1]);
    else if (selector == 2)
        std::snprintf(out, sizeof out, wide ? "%04d" : "%02d", v[0]);
    else
        std::snprintf(out, sizeof out, wide ? "%04d%c%02d%c%02d" : "%02d%c%02d%c%02d", v[0], sep, v[1], sep, v[2]);
    if (flags & kCompact) {
        std::size_t n = std::strlen(out);
        int timeForm = form & 0x0F;
        if (timeForm == 1)
            std::snprintf(out + n, sizeof out - n, " %02d:%02d", v[3], v[4]);
        else if (timeForm == 2)
            std::snprintf(out + n, sizeof out - n, " %02d", v[3]);
        else
            std::snprintf(out + n, sizeof out - n, " %02d:%02d:%02d", v[3], v[4], v[5]);
    }
    // The result needs room for 66 bytes: six numbers of up to ten digits, five separators and the
    // NUL. It may be the same buffer as text, which is no longer read here.
    std::strcpy(result, out);
}

}  // extern "C"
