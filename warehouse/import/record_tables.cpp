/*
 * Cleans the raw fields of an import line, tests them against limits and words the refusals.
 * ConvertedField trims, unquotes and pads a value, PassesCheck decides on one test, and
 * CheckFailureText builds the message around the offending value. The functions keep no state
 * between calls.
 */
#include "warehouse/import/record_tables.h"

#include "platform/vb.h"
#include "warehouse/values/text.h"

#include <cmath>
#include <sstream>

namespace hostimport {

std::string TrimmedField(const std::string& value)
{
    return platform::vb::Trim(value);
}

namespace {

// The characters of a UTF-8 text.
std::size_t characters(const std::string& text)
{
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: 備考1 is 3 + 3 + 1 = 7
    // bytes but 3 characters.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Each ending starts with the bracket that CheckFailureText opens, so a new ending must close it
// too.
const char* tailWords(CheckTail tail)
{
    switch (tail) {
        case CheckTail::Over:
            return "]の長さはオーバーしました！";
        case CheckTail::Error:
            return "]エラー";
        case CheckTail::LengthError:
            return "]の長さエラー";
        case CheckTail::Missing:
            return "]が入力されていません！";
    }
    return "]";
}

}  // namespace

std::string& StripQuotes(std::string& text)
{
    // Searching on from at + 1 makes each doubled quote one quote, so four in a row become two,
    // not one.
    for (std::size_t at = text.find("\"\""); at != std::string::npos; at = text.find("\"\"", at + 1)) text.erase(at, 1);
    if (!text.empty() && text.front() == '"') {
        if (characters(text) < 3)
            text.clear();
        else
            text.erase(0, 1);
    }
    if (!text.empty() && text.back() == '"') {
        if (characters(text) < 2)
            text.clear();
        else
            text.pop_back();
    }
    return text;
}

std::string ConvertedField(std::string value, bool stripQuotes, int padWidth)
{
    // Trimmed on both sides of the unquoting, so that a fixed-width field
    // padded with blanks loses its quotes too.
    value = TrimmedField(value);
    if (stripQuotes) value = TrimmedField(StripQuotes(value));
    // An empty value is not padded, so it stays empty and still fails a Present check instead of
    // turning into zeros.
    return padWidth > 0 && !value.empty() ? values::ZeroPadCode(value, padWidth) : value;
}

bool PassesCheck(CheckTest test, std::int32_t limit, const std::string& value)
{
    switch (test) {
        case CheckTest::MaxBytes:
            return values::ByteLength(value) <= limit;
        case CheckTest::MaxChars:
            return static_cast<std::int32_t>(characters(value)) <= limit;
        case CheckTest::ExactBytes:
            return values::ByteLength(value) == limit;
        case CheckTest::EmptyOrNumeric:
            return value.empty() || platform::vb::IsNumeric(value);
        case CheckTest::Present:
            return !value.empty();
        case CheckTest::WholeUpTo: {
            if (!platform::vb::IsNumeric(value)) return false;
            // The rounded value is compared: with a limit of 9, 9.4 passes as 9 and 9.6 fails as
            // 10.
            const double whole = std::nearbyint(platform::vb::Val(value));
            return whole >= 0 && whole <= limit;
        }
    }
    return false;
}

std::string NumberText(double value)
{
    std::ostringstream out;
    // Fifteen digits hide binary residue, so 0.1 + 0.2 reads 0.3.
    out.precision(15);
    out << value;
    return out.str();
}

std::string CheckFailureText(const std::string& caption, const std::string& value, CheckTail tail,
                             std::int32_t columnBytes)
{
    return caption + "[" + values::MessageValue(value, columnBytes) + tailWords(tail) + "；";
}

std::int32_t ColumnBytes(CheckTest test, std::int32_t limit)
{
    switch (test) {
        case CheckTest::MaxBytes:
        case CheckTest::ExactBytes:
            return limit;
        case CheckTest::MaxChars:
            // Allows two bytes for each character, so a limit of 20 characters gives 40.
            return 2 * limit;
        case CheckTest::EmptyOrNumeric:
        case CheckTest::WholeUpTo:
        case CheckTest::Present:
            break;
    }
    return 0;
}

}  // namespace hostimport
