#include "terminalserver/request.h"

#include "platform/text.h"

#include <algorithm>

namespace terminalserver {

std::string RequestFrame::raw(std::size_t offset, std::size_t width) const
{
    std::string out(width, '\0');
    for (std::size_t i = 0; i < width && offset + i < bytes_.size(); ++i) out[i] = bytes_[offset + i];
    return out;
}

std::string RequestFrame::text(std::size_t offset, std::size_t width) const
{
    std::string r = raw(offset, width);
    while (!r.empty() && (r.back() == ' ' || r.back() == '\0')) r.pop_back();
    return platform::text::utf8(r);
}

std::int64_t LeadingNumber(std::string_view r)
{
    std::size_t i = 0;
    while (i < r.size() && r[i] == ' ') ++i;
    bool negative = false;
    if (i < r.size() && (r[i] == '-' || r[i] == '+')) negative = r[i++] == '-';
    std::int64_t n = 0;
    // At most 18 digits fit: wider fields do not occur.
    for (std::size_t digits = 0; i < r.size() && r[i] >= '0' && r[i] <= '9' && digits < 18; ++i, ++digits)
        n = n * 10 + (r[i] - '0');
    return negative ? -n : n;
}

std::int64_t RequestFrame::number(std::size_t offset, std::size_t width) const
{
    return LeadingNumber(raw(offset, width));
}

Quantity RequestFrame::quantity(std::size_t offset, std::size_t width, int numPrecision) const
{
    // Six digits arrive; the cap keeps a forged wide field from overflowing
    // the scaling below.
    constexpr std::int64_t kCap = 9'000'000'000'000;
    std::int64_t micros = std::clamp(number(offset, width), -kCap, kCap);
    for (int i = std::clamp(numPrecision, 0, kMaxNumPrecision); i < kMaxNumPrecision; ++i) micros *= 10;
    return Quantity{micros};
}

std::string_view RequestFrame::code() const
{
    return bytes_.size() >= 12 ? std::string_view(bytes_).substr(8, 4) : std::string_view{};
}

}  // namespace terminalserver
