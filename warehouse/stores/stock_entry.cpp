/*
 * Holds the entry rules for a warehouse form: which rule a type follows, what happens to a box's
 * text when it is left, and how text and numbers convert. The functions keep no state and touch no
 * database, so they can be called in any order.
 */
#include "warehouse/stores/stock_entry.h"

#include "platform/vb.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace stores {
namespace {

constexpr std::array<TypeRule, 5> kTypeRules = {{
    {"", {false, nullptr}, {false, nullptr}, {false, nullptr}, {false, nullptr}, 1, false, nullptr},
    {"0", {false, nullptr}, {false, nullptr}, {false, nullptr}, {false, nullptr}, 1, false, nullptr},
    {"1", {true, "1"}, {false, nullptr}, {false, nullptr}, {false, nullptr}, 2, true, "01"},
    {"2", {true, "0"}, {true, "0"}, {true, "0"}, {true, "0"}, 1, false, nullptr},
    {"9", {false, nullptr}, {false, nullptr}, {false, nullptr}, {false, nullptr}, 1, true, "1"},
}};

bool numeric(const std::string& text)
{
    return platform::vb::IsNumeric(text);
}

}  // namespace

// Returns a pointer into the static table, or nullptr for a type not listed. The empty type is
// listed and has the same rule as "0".
const TypeRule* TypeRuleOf(const std::string& type)
{
    for (const TypeRule& r : kTypeRules)
        if (type == r.type) return &r;
    return nullptr;
}

LeftBox LeaveBox(Leave rule, const std::string& text, bool vertical)
{
    const bool blank = platform::vb::Trim(text).empty();
    switch (rule) {
        case Leave::None:
            return {};
        case Leave::Code:
            if (blank) return {};
            // A negative number such as -5 counts as numeric, so the dash is refused separately.
            if (!numeric(text) || text.find('-') != std::string::npos) return {.stands = false};
            return {.shown = values::ZeroPadCode(text, 2)};
        case Leave::PadIfVertical:
        case Leave::PadThenCheck:
            if (rule == Leave::PadThenCheck || vertical) {
                std::string padded = values::ZeroPadCode(text, 2);
                const bool stands = platform::vb::Trim(padded).empty() || numeric(padded);
                return {.shown = std::move(padded), .stands = stands};
            }
            // PadIfVertical on a store that is not vertical ends up here: the text is checked but
            // not padded.
            [[fallthrough]];
        case Leave::Check:
            return {.stands = blank || numeric(text)};
    }
    return {};
}

std::int16_t WholeOf(const std::string& text)
{
    if (!numeric(text)) return 0;
    const double v = platform::vb::Val(text);
    // Halves round to the even number by default, so 2.5 gives 2. Clamping comes before the cast,
    // because converting an out-of-range double is undefined; 40000 gives 32767.
    return static_cast<std::int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

double NumberOf(const std::string& text)
{
    return numeric(text) ? platform::vb::Val(text) : 0;
}

std::string NumberShown(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // The decimal point stops the stripping, so 100.00 becomes "100." and then "100". A tiny
    // negative such as -0.001 ends as "-0" and is shown as "0".
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace stores
