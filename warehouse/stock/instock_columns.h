// What the parts of the stock inquiry screen share beside its class: the
// amount arithmetic and texts.
#pragma once

#include "platform/vb.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace stock::instock {

// Amounts add up in ten-thousandths, so that a page total is exact.
inline std::int64_t tenThousandths(double amount)
{
    return std::llround(amount * 10000.0);
}

inline std::string amountText(double amount)
{
    return platform::vb::Format(amount, "#,###,###,##0");
}

// A quantity as plain number text: 12.5, not 12.50.
inline std::string plainNumber(double value)
{
    std::string t = platform::vb::Format(value, "0.##########");
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

// The text without its trailing blanks.
inline std::string rightTrimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace stock::instock
