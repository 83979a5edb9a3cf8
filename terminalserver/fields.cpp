/*
 * Turns texts, counts and decimal quantities into fixed-width reply fields, and decimal text back
 * into a Quantity. Quantities stay whole numbers of millionths, so no floating point takes part;
 * the two quantity writers round them through scaledMagnitude and digits and place them with
 * putRightAligned. The writers fill exactly width bytes and add no terminator, so out must have
 * room for that many.
 */
#include "terminalserver/fields.h"

#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace terminalserver {

namespace {

// Right-aligned in width with pad on the left; a text as long as the width
// or longer keeps its first width characters (the terminals' number rule).
void putRightAligned(char* out, std::size_t width, std::string_view text, char pad)
{
    if (text.size() >= width) {
        std::memcpy(out, text.data(), width);
        return;
    }
    std::size_t lead = width - text.size();
    std::memset(out, pad, lead);
    std::memcpy(out + lead, text.data(), text.size());
}

std::string digits(unsigned __int128 n)
{
    // The loop runs once even for 0, which therefore gives "0" and not an empty text.
    std::string s;
    do {
        s.insert(s.begin(), char('0' + int(n % 10)));
        n /= 10;
    } while (n != 0);
    return s;
}

// |micros| scaled by 10^places and rounded half away from zero.
unsigned __int128 scaledMagnitude(std::int64_t micros, int places)
{
    // Widened before the sign is turned, because the lowest 64-bit value has no positive
    // counterpart in 64 bits.
    unsigned __int128 m = micros < 0 ? static_cast<unsigned __int128>(-static_cast<__int128>(micros))
                                     : static_cast<unsigned __int128>(micros);
    for (int i = 0; i < places; ++i) m *= 10;
    return (m + Quantity::kOne / 2) / Quantity::kOne;
}

}  // namespace

// Nothing for a lone sign or point, an inner space, over six decimals (even zeros) or over twelve
// whole digits; "5." and ".5" pass. Twelve digits times a million still fit 64 bits.
std::optional<Quantity> Quantity::parse(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    if ((whole.empty() && frac.empty()) || frac.size() > 6) return std::nullopt;
    auto allDigits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(whole) || !allDigits(frac) || whole.size() > 12) return std::nullopt;
    std::int64_t w = 0;
    if (!whole.empty()) std::from_chars(whole.data(), whole.data() + whole.size(), w);
    std::int64_t f = 0;
    // Missing decimals count as zeros: "1.5" gives f = 500000 and 1500000 in all.
    for (std::size_t i = 0; i < 6; ++i) f = f * 10 + (i < frac.size() ? frac[i] - '0' : 0);
    std::int64_t micros = w * kOne + f;
    return Quantity{negative ? -micros : micros};
}

std::size_t PutTextField(char* out, std::size_t width, std::string_view utf8)
{
    std::string cp = platform::text::cp932(utf8);
    std::string fitted = platform::text::fitBytes(cp, width);
    std::memcpy(out, fitted.data(), width);
    // The converted length before fitting, so a result above width tells the caller that the text
    // did not fit.
    return cp.size();
}

void PutNumberField(char* out, std::size_t width, std::int64_t value)
{
    putRightAligned(out, width, std::to_string(value), '0');
}

void PutQuantityField(char* out, std::size_t width, Quantity value, int numPrecision)
{
    // With no width, the minus sign would land outside the field and width - 1 would wrap round.
    if (width == 0) return;
    int places = std::clamp(numPrecision, 0, kMaxNumPrecision);
    // The point is implied: 1.5 at two places becomes 150, in six bytes "000150", and -1.5 becomes
    // "-00150".
    std::string magnitude = digits(scaledMagnitude(value.micros, places));
    if (value.micros > 0) {
        putRightAligned(out, width, magnitude, '0');
        return;
    }
    // Zero and below: a minus sign first, even for zero, as the terminals
    // expect; the digits fill the rest.
    out[0] = '-';
    putRightAligned(out + 1, width - 1, magnitude, '0');
}

void PutAmountField(char* out, std::size_t width, Quantity value)
{
    unsigned __int128 cents = scaledMagnitude(value.micros, 2);
    std::string text = digits(cents / 100);
    std::string frac = digits(cents % 100);
    // 1.05 leaves a remainder of 5, which must read "05".
    if (frac.size() < 2) frac.insert(frac.begin(), '0');
    // An amount that rounds to zero, such as -0.004, loses its minus.
    text = (value.micros < 0 && cents != 0 ? "-" : "") + text + "." + frac;
    putRightAligned(out, width, text, '0');
}

void FillSpaces(char* out, std::size_t width)
{
    std::memset(out, ' ', width);
}

// The result points into the caller's text and is valid only as long as that is.
std::string_view TrimRightSpaces(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace terminalserver
