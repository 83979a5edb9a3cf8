// The value semantics the warehouse screens were written in, in one place:
// numeric tests and conversions with their rounding and overflow, Format
// patterns for numbers and dates, and character functions beside CP932 byte
// functions. Texts are UTF-8; a "character" is one Unicode character.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::vb {

// A run-time error with the number and text the original runtime gave, so
// that failure reports show the numbers users know.
class VbError : public std::runtime_error {
public:
    VbError(int number, const std::string& description) : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

enum ErrorNumber : int {
    kInvalidCall = 5,
    kOverflow = 6,
    kSubscriptOutOfRange = 9,
    kDivisionByZero = 11,
    kTypeMismatch = 13,
    kFileNotFound = 53,
};
// The runtime's text for an error number.
std::string errorText(int number);
[[noreturn]] void raise(int number);

// True for texts that convert to a number: blanks around, a sign, digits
// with thousands separators, one decimal point, an exponent, or &H / &O
// forms.
bool IsNumeric(std::string_view text);

// The number formed by the text's leading characters, blanks ignored;
// 0 when there is none. Hex (&H) and octal (&O) as the runtime reads them.
double Val(std::string_view text);

// A text as a number, as CDbl does: raises kTypeMismatch when it is not
// numeric.
double CDbl(std::string_view text);
// The number a text converts to, read once: CDbl's value for a text that
// IsNumeric accepts, nothing for any other.
std::optional<double> NumericValue(std::string_view text);

// Round half to even into the type's range, raising kOverflow outside it.
std::int16_t CInt(double value);
std::int32_t CLng(double value);
std::int16_t CInt(std::string_view text);
std::int32_t CLng(std::string_view text);

// Fix truncates toward zero; Int rounds toward minus infinity.
double Fix(double value);
double Int(double value);

// Rounds half away from zero at the given decimals, on the number as it is
// written (1.005 rounds to 1.01), as Format does.
double RoundHalfAway(double value, int decimals);

// Number formats: 0 and # digit places, ',' thousands, '.' decimals,
// literal characters, and up to three ';' sections (positive; negative;
// zero). Rounds half away from zero.
std::string Format(double value, std::string_view pattern);

struct DateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};
bool isValidDate(int year, int month, int day);
// Date formats: yyyy yy m mm d dd h hh n nn s ss (m and mm after h or
// before s are minutes), aaa/aaaa (Japanese weekday), ddd/dddd (English),
// and literal characters.
std::string Format(const DateTime& value, std::string_view pattern);

// Character functions (characters, not bytes).
std::size_t Len(std::string_view text);
std::string Left(std::string_view text, std::size_t count);
std::string Right(std::string_view text, std::size_t count);
// Mid from a 1-based start; count npos runs to the end.
std::string Mid(std::string_view text, std::size_t start, std::size_t count = std::string_view::npos);
std::string Trim(std::string_view text);
// What Trim keeps, as a view into the text.
std::string_view TrimView(std::string_view text);
// Byte length of the text in the ANSI code page (CP932).
std::size_t LenB(std::string_view text);

}  // namespace platform::vb
