/*
 * Reads an object's current value as text or number and turns numbers into text that fits the
 * object's length. The number and emptiness tests both go through valueText, which never reads
 * past the entry's data length. Rows index the table unchecked, so an object number from a record
 * goes through objectRow first.
 */
#include "composed_values.h"

#include "common/yvlib.h"
#include "compose_state.h"
#include "platform/text.h"
#include "value_pool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace printengine {

using namespace labelformat;

namespace {

constexpr std::uint32_t kNumberStyleBits = 0x1C;
constexpr std::size_t kMostNumberText = 30;
// The format's digit is '0' + places: beyond 9 it would not be a digit.
constexpr int kMostDecimals = 9;

}  // namespace

void fillText(char* target, std::size_t n, std::string_view text, char filler)
{
    const std::string_view cut = platform::text::cutBytes(text, n);
    std::memcpy(target, cut.data(), cut.size());
    // A double-byte character that would straddle byte n is left out whole, and filler takes its
    // place; target needs n + 1 bytes.
    std::memset(target + cut.size(), filler, n - cut.size());
    target[n] = '\0';
}

std::string_view valueText(std::size_t row)
{
    const char* value = objectValue(row);
    if (!value) return {};
    return {value, strnlen(value, entryAt(row).dataLength)};
}

std::uint16_t valueWidth(std::size_t row)
{
    return std::min(entryAt(row).dataLength, kMostValueLength);
}

std::uint16_t dataWidth(std::size_t row)
{
    return entryAt(row).kind() == kKindPeriod ? kPeriodOffsetLength : valueWidth(row);
}

bool zeroFilled(std::size_t row)
{
    const std::uint8_t kind = entryAt(row).kind();
    // The range test relies on the kind codes from counter to unit number being consecutive.
    return kind >= kKindCounter && kind <= kKindUnitNumber && (recordAt(row).u32(0) & kNumberStyleBits) == 0;
}

double valueNumber(std::size_t row)
{
    // The copy supplies the NUL that atof needs, since a view may end at the data length without
    // one.
    return std::atof(std::string(valueText(row)).c_str());
}

bool valueEmpty(std::size_t row)
{
    const std::string_view v = valueText(row);
    return IsEmptyStrFnB(std::string(v).c_str(), static_cast<int>(v.size())) != 0;
}

std::optional<std::size_t> objectRow(std::uint16_t number)
{
    if (number < 1 || number > objectCount()) return std::nullopt;
    return number - 1u;
}

double roundByMode(double x, int decimals, int mode)
{
    const double scale = std::pow(10.0, std::clamp(decimals, 0, kMostDecimals));
    double scaled = x * scale;
    switch (mode) {
        case 0:
            // Negative values mirror positive ones: -1.25 at one place scales to -12.5, becomes
            // -13 and returns -1.3.
            scaled = scaled >= 0 ? std::floor(scaled + 0.5) : std::ceil(scaled - 0.5);
            break;
        case 1:
            scaled = std::trunc(scaled);
            break;
        case 2:
            scaled = scaled >= 0 ? std::ceil(scaled) : std::floor(scaled);
            break;
        default:
            break;
    }
    return scaled / scale;
}

std::string errorFill(std::size_t row)
{
    return std::string(valueWidth(row), '#');
}

double recordReal(const RecordView& r, std::size_t at)
{
    const std::uint64_t bits = r.u32(at) | (static_cast<std::uint64_t>(r.u32(at + 4)) << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::string formatNumber(double x, int decimals)
{
    // Even the largest double with 9 places fits.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, kMostDecimals), x);
    return text;
}

std::string numberText(std::size_t row, double x, int decimals)
{
    const std::string text = formatNumber(x, decimals);
    // Digits are never cut off, as a shortened number would read as another value: 1234.5 at two
    // places needs 7 characters, so a width of 6 gives "######".
    if (text.size() > std::min<std::size_t>(kMostNumberText, valueWidth(row))) return errorFill(row);
    return text;
}

}  // namespace printengine
