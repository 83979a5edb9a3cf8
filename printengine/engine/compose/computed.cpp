/*
 * Derives an object's text from other objects' values, guided by the fields of its own record.
 * ComposeComputeFnV runs either evaluate, which expands "#n" references and hands the text to the
 * calculator, or operate, which combines two operands. Both return a Computed whose outcome tells
 * whether a number, an error fill or nothing is still to be written. ComposeFunctionFnV splits on
 * the two low flag bits into text operations, which write straight into the value buffer, and
 * check characters and numeric operations, which build a string that is stored afterwards.
 */
#include "computed.h"

#include "calc/yvcalc.h"
#include "common/yvlib.h"
#include "compose_state.h"
#include "composed_values.h"
#include "objects.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "text_helpers.h"
#include "value_pool.h"

#include <array>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace printengine {
namespace {

using namespace labelformat;

// Offsets into the object's record: two 16-bit object numbers at 128 and 130, two constants at 132
// and 140, the expression from 148.
constexpr std::size_t kComputePart = 128, kExpressionAt = 148;
constexpr std::size_t kMostObjectDigits = 10;
constexpr std::uint8_t kRandomText = 12;

// Cleared tells ComposeComputeFnV to leave the row alone; Fill still makes it write the error
// text.
enum class Outcome { Value, Fill, Cleared };

struct Computed {
    Outcome outcome = Outcome::Value;
    double value = 0;
};

constexpr Computed kFill{Outcome::Fill, 0};
constexpr Computed kCleared{Outcome::Cleared, 0};

// Numbers of the values are read in the user's locale, as the designer
// wrote them.
void useUserLocale()
{
    // The empty name selects the locale of the environment. On failure setlocale changes nothing,
    // so after the message the values are read in the locale that was already set.
    if (std::setlocale(LC_ALL, "")) return;
    platform::ui::MessageRequest box;
    box.title = "ERROR";
    box.text = "Locale not specified.";
    box.buttons = platform::ui::Buttons::Ok;
    platform::ui::showMessage(box);
}

// "#n" becomes object n's value; false after the value was cleared.
bool expand(std::size_t row, const std::string& expression, bool emptyAsZero, std::string& out)
{
    for (std::size_t i = 0; i < expression.size();) {
        if (expression[i] != '#') {
            out += expression[i++];
            continue;
        }
        // Digits are counted apart from the number, so that "#" without digits and an overlong
        // number can both be told from a real reference.
        std::size_t digits = 0;
        std::uint64_t number = 0;
        for (++i; i < expression.size() && std::isdigit(static_cast<unsigned char>(expression[i])); ++i, ++digits)
            if (digits < kMostObjectDigits + 1) number = number * 10 + static_cast<unsigned>(expression[i] - '0');
        // Accumulation stops after eleven digits, which fit 64 bits, so a long run of digits
        // cannot wrap round to a valid number. Whatever does not fit 16 bits is looked up as
        // object 0: "#70000" asks for 0, "#12" for 12.
        const bool valid = digits >= 1 && digits <= kMostObjectDigits && number <= 0xFFFF;
        const auto source = operandRow(row, valid ? static_cast<std::uint16_t>(number) : 0);
        if (!source) return false;
        // An empty operand clears the whole result unless the record lets it count as zero; then
        // "#3*2" with object 3 empty expands to "0*2".
        if (valueEmpty(*source) && !emptyAsZero) {
            ClearObjDataFnV(row);
            return false;
        }
        out += valueEmpty(*source) ? std::string("0") : std::string(valueText(*source));
    }
    return true;
}

Computed evaluate(std::size_t row, const RecordView& r)
{
    useUserLocale();
    const std::string expression = r.text(kExpressionAt, kMostExpression);
    // A trailing "#" has no object number behind it, so the field shows the error fill before any
    // operand is looked up.
    if (!expression.empty() && expression.back() == '#') return kFill;
    std::string expanded;
    // Byte 72 is the switch that lets empty operands count as zero; operate reads the same byte.
    if (!expand(row, expression, r.u8(72) != 0, expanded)) return kCleared;
    // The calculator's buffer holds 250 characters: a longer expansion is
    // refused rather than cut into a different expression.
    double value = 0;
    if (expanded.size() > kMostExpression || TextCal(expanded.c_str(), &value) != 1) return kFill;
    return {Outcome::Value, value};
}

// One operand: an object's value (bit set) or the constant.
std::optional<double> operandValue(std::size_t row, const RecordView& r, int k, bool useLocale)
{
    // Bit k of byte 71 chooses the source of operand k: the object numbered at 128 + 2k, or the
    // constant at 132 + 8k.
    const bool fromObject = (r.u8(71) >> k) & 1;
    if (!fromObject) return recordReal(r, kComputePart + 4 + 8 * static_cast<std::size_t>(k));
    const auto source = operandRow(row, r.u16(kComputePart + 2 * static_cast<std::size_t>(k)));
    if (!source) return std::nullopt;
    // Clearing happens here, so the caller has only to pass the missing operand on as kCleared.
    if (valueEmpty(*source) && r.u8(72) == 0) {
        ClearObjDataFnV(row);
        return std::nullopt;
    }
    if (useLocale) useUserLocale();
    return valueNumber(*source);
}

Computed operate(std::size_t row, const RecordView& r)
{
    // The first operand is settled before the second is looked at, so a missing first one ends the
    // computation at once.
    const auto a = operandValue(row, r, 0, true);
    if (!a) return kCleared;
    const auto b = operandValue(row, r, 1, false);
    if (!b) return kCleared;
    // With empty operands allowed, one empty value counts as zero, but two of them leave nothing
    // to compute: the result is cleared instead of showing 0. This applies only when both operands
    // come from objects.
    if (r.u8(72) != 0 && (r.u8(71) & 0x3) == 0x3) {
        const auto ra = objectRow(r.u16(kComputePart)), rb = objectRow(r.u16(kComputePart + 2));
        if (ra && rb && valueEmpty(*ra) && valueEmpty(*rb)) {
            ClearObjDataFnV(row);
            return kCleared;
        }
    }
    // Bits 13 to 15 of the record's first word select the operation; 6 and 7 have none and give
    // the error fill.
    switch ((r.u32(0) >> 13) & 0x7) {
        case 0:
            return {Outcome::Value, *a + *b};
        case 1:
            return {Outcome::Value, *a - *b};
        case 2:
            return {Outcome::Value, *a * *b};
        case 3:
            // A zero divisor gives 0, here and for the remainder below, rather than an infinity or
            // NaN that would go on to rounding and formatting.
            return {Outcome::Value, *b == 0 ? 0 : *a / *b};
        case 4:
            // fmod takes the sign of the dividend: -7 and 3 give -1.
            return {Outcome::Value, *b == 0 ? 0 : std::fmod(*a, *b)};
        case 5: {
            // yverrno is read straight after the call, since it reports whether this power could
            // be computed.
            const double p = yvpow(*a, *b);
            return yverrno() ? kFill : Computed{Outcome::Value, p};
        }
        default:
            return kFill;
    }
}

// ---- Function objects ----------------------------------------------------

using TextOperation = void (*)(char* destination, const char* text, std::uint16_t n);

// Letters only, so that no byte of a double-byte character changes.
void changeCase(char* destination, const char* text, std::uint16_t n, int (*to)(int))
{
    // Needs n + 1 bytes at destination. strncpy adds no NUL when the text fills all n, so the last
    // zero byte set here is what ends the string.
    std::memset(destination, 0, n + 1u);
    std::strncpy(destination, text, n);
    const std::string_view s(destination, strnlen(destination, n));
    for (std::size_t i = 0; i < s.size(); i += platform::text::charBytes(s, i))
        if (platform::text::charBytes(s, i) == 1)
            destination[i] = static_cast<char>(to(static_cast<unsigned char>(s[i])));
}

// The index is the code stored in the record, so the order is part of the format and must not
// change. Code 12, the random text, follows the table and is handled by ComposeFunctionFnV.
constexpr std::array<TextOperation, 12> kTextOperations{
    TrimLeftFnV,
    TrimRightFnV,
    ZeroPadLeftFnV,
    StripLeadZerosFnV,
    InsertThousandsSepFnV,
    RemoveThousandsSepFnV,
    [](char* d, const char* t, std::uint16_t n) { changeCase(d, t, n, [](int c) { return std::toupper(c); }); },
    [](char* d, const char* t, std::uint16_t n) { changeCase(d, t, n, [](int c) { return std::tolower(c); }); },
    ZenToHanStrFnV,
    HanToZenStrFnV,
    PadLeftFnV,
    PadRightFnV,
};

bool allOf(std::string_view text, int (*test)(int))
{
    // The cast matters because the ctype functions are undefined for negative values, which bytes
    // above 0x7F become where char is signed. An empty text passes.
    for (const char c : text)
        if (!test(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string wholeNumber(double x)
{
    return formatNumber(x, 0);
}

// The numeric operations; nothing leaves the value as it is.
std::optional<std::string> numericOperation(std::size_t row, std::uint8_t code, const std::string& source,
                                            const RecordView& r)
{
    // A refused source shows as many "#" as it has characters, cut to the field's width: "12G"
    // read as hexadecimal gives "###".
    const std::string refused = std::string(std::min<std::size_t>(source.size(), valueWidth(row)), '#');
    char digits[80];
    switch (code) {
        case 0:
            return formatNumber(roundByMode(std::fabs(std::atof(source.c_str())), r.u8(4), r.u8(5)), r.u8(4));
        case 1:
            // Rounds to a whole number first and then prints it with the decimals of byte 4,
            // unlike code 0, which rounds the absolute value to those decimals.
            return formatNumber(roundByMode(std::atof(source.c_str()), 0, r.u8(5)), r.u8(4));
        case 2:
            if (!allOf(source, [](int c) { return std::isdigit(c); })) return refused;
            return NumToHexStrFnPCH(std::atof(source.c_str()), digits);
        case 3:
            if (!allOf(source, [](int c) { return std::isxdigit(c); })) return refused;
            return wholeNumber(HexStrToNumFnDB(source.c_str()));
        case 4:
            return NumToBase36StrFnPCH(std::atof(source.c_str()), digits);
        case 5:
            return wholeNumber(Base36StrToNumFnDB(source.c_str()));
        default:
            return std::nullopt;
    }
}

// ---- Check digits -------------------------------------------------------

bool onlyDigits(std::string_view s)
{
    return allOf(s, [](int c) { return std::isdigit(c); });
}

// Counts from the right end, 0 being the last digit. fromRight must be below the length, which the
// callers' loops ensure.
int digitAt(std::string_view s, std::size_t fromRight)
{
    return s[s.size() - 1 - fromRight] - '0';
}

// The rightmost digit is doubled, as the check digit will stand to its right. For "18", 8 doubles
// to 16 and adds 1 + 6, then 1 adds 1; the sum 8 gives check 2. The outer remainder turns a 10
// into 0.
std::optional<int> luhn(std::string_view s)
{
    if (!onlyDigits(s)) return std::nullopt;
    int sum = 0;
    for (std::size_t k = 0; k < s.size(); ++k) {
        const int d = digitAt(s, k) * (k % 2 == 0 ? 2 : 1);
        sum += d / 10 + d % 10;
    }
    return (10 - sum % 10) % 10;
}

// Weights 3 and 1 alternate from the right: "123" sums to 9 + 2 + 3 = 14 and gives 6.
std::optional<int> weightThree(std::string_view s)
{
    if (!onlyDigits(s)) return std::nullopt;
    int sum = 0;
    for (std::size_t k = 0; k < s.size(); ++k) sum += digitAt(s, k) * (k % 2 == 0 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

// Weights 2 to 7 from the leftmost digit; a check of 10 has no character.
std::optional<std::string> modulus11(std::string_view s)
{
    if (!onlyDigits(s)) return std::nullopt;
    int sum = 0;
    // The weights start again at 2 with the seventh digit. "123" sums to 2 + 6 + 12 = 20,
    // remainder 9, check 2.
    for (std::size_t k = 0; k < s.size(); ++k) sum += (s[k] - '0') * static_cast<int>(2 + k % 6);
    const int r = sum % 11;
    const int check = r == 0 ? 0 : 11 - r;
    // "6" sums to 12, remainder 1, check 10: the result is an empty string, which composeCheck
    // stores without a message, not the empty optional that means refused.
    return check == 10 ? std::string() : std::string(1, static_cast<char>('0' + check));
}

// The character values of a symbology; the check is the first character
// of the table with the value.
std::optional<std::string> tableCheck(std::string_view s, std::string_view table, int (*value)(std::string_view, char),
                                      int (*check)(int sum))
{
    int sum = 0;
    for (const char c : s) {
        const int v = value(table, c);
        // One character outside the table refuses the whole text.
        if (v < 0) return std::nullopt;
        sum += v;
    }
    // check must return an index inside the table; the remainders by 16 and 43 in checkCharacter
    // do.
    return std::string(1, table[static_cast<std::size_t>(check(sum))]);
}

// A character's position is its value. The check characters come from the first 16 and the first
// 43 places, so neither A to D nor "*" is ever produced as a check.
constexpr std::string_view kCodabar = "0123456789-$:/.+ABCD";
constexpr std::string_view kCode39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

// Accepts a to d as A to D. The range test drops other small letters before they are folded to
// capitals.
int codabarValue(std::string_view table, char c)
{
    if (c < '$' || c > 'd') return -1;
    const std::size_t at = table.find(static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int code39Value(std::string_view table, char c)
{
    if (c < ' ' || c > 'z') return -1;
    // A backslash counts as "$", and small letters count as capitals.
    if (c == '\\') c = '$';
    const std::size_t at = table.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::optional<std::string> remainderCheck(std::string_view s, int divisor, bool complement)
{
    const std::int32_t r = yvmod(std::string(s).c_str(), divisor);
    if (yverrno()) return std::nullopt;
    // The complement is not reduced again: 15 by 7 leaves 1 and gives "6", while 14 leaves 0 and
    // gives "7".
    const std::int32_t v = complement ? divisor - r : r;
    return std::string(1, static_cast<char>('0' + v));
}

std::optional<std::string> digit(std::optional<int> v)
{
    if (!v) return std::nullopt;
    return std::string(1, static_cast<char>('0' + *v));
}

void composeCheck(std::size_t row, std::size_t source, std::uint8_t code)
{
    const auto check = checkCharacter(code, valueText(source));
    if (!check) {
        // The row keeps the value it had when the source is refused or the method is unknown.
        ReportComposeErrorFnV(kMsgBadCheckSource, 0);
        return;
    }
    SetObjDataFnV(row, check->c_str());
}

}  // namespace

// "A12B" by method 3 sums to 16 + 1 + 2 + 17 = 36, and 16 - 4 = 12 selects ":". "AB1" by method 4
// sums to 22 and selects "M".
std::optional<std::string> checkCharacter(int method, std::string_view s)
{
    switch (method) {
        case 0:
            return digit(luhn(s));
        case 1:
            return digit(weightThree(s));
        case 2:
            return modulus11(s);
        case 3:
            return tableCheck(s, kCodabar, codabarValue, [](int sum) { return (16 - sum % 16) % 16; });
        case 4:
            return tableCheck(s, kCode39, code39Value, [](int sum) { return sum % 43; });
        case 5:
        case 6:
            return remainderCheck(s, 7, method == 6);
        case 7:
        case 8:
            return remainderCheck(s, 9, method == 8);
        default:
            return std::nullopt;
    }
}

void ComposeComputeFnV(std::size_t row)
{
    const RecordView r = recordAt(row);
    // Byte 74 chooses between the expression and the two-operand form.
    const Computed c = r.u8(74) ? evaluate(row, r) : operate(row, r);
    if (c.outcome == Outcome::Cleared) return;
    // Byte 69 holds the decimals and byte 70 the rounding mode. The value is rounded before it is
    // formatted with the same number of decimals.
    const int decimals = r.u8(69);
    const std::string text = c.outcome == Outcome::Fill
                                 ? errorFill(row)
                                 : numberText(row, roundByMode(c.value, decimals, r.u8(70)), decimals);
    SetObjDataFnV(row, text.c_str());
}

void ComposeFunctionFnV(std::size_t row)
{
    const FmtObjectEntry& e = entryAt(row);
    const RecordView r = recordAt(row);
    const std::uint8_t code = r.u8(2);
    const std::uint16_t classes = (e.flags >> 8) & 0x7;
    char* value = objectValue(row);
    if (!value) return;
    // Random text with character classes set needs no source object, so it is made before the
    // operand lookup could end the call.
    if (classes != 0 && code == kRandomText && (e.flags & 0x3) == 0) {
        RandomStringFnV(value, classes, valueWidth(row));
        return;
    }
    const auto source = operandRow(row, r.u16(0));
    if (!source) return;
    if (valueEmpty(*source)) {
        ClearObjDataFnV(row);
        return;
    }
    // A copy, because the text operations write into this row's buffer while they read the source.
    const std::string text(valueText(*source));
    switch (e.flags & 0x3) {
        case 0:
            if (code < kTextOperations.size())
                kTextOperations[code](value, text.c_str(), valueWidth(row));
            else if (code == kRandomText)
                RandomStringFnV(value, classes, valueWidth(row));
            break;
        case 2:
            composeCheck(row, *source, code);
            break;
        default:
            // An unknown code gives no result, and the row's value stays as it is.
            if (const auto result = numericOperation(row, code, text, r)) SetObjDataFnV(row, result->c_str());
            break;
    }
}

}  // namespace printengine
