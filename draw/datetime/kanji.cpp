// Kanji numerals of date texts: digits to numerals through the common
// library's numeral row of the character set, and Shift-JIS numerals back
// to digits.
#include "common/yvlib.h"
#include "draw/datetime.h"

#include <cstring>
#include <string>

namespace {

// The numerals text of the common library: eleven two-byte numerals, the
// digits 0 to 9 and then ten.
constexpr int kNumeralsText = 10;
constexpr std::uint16_t kNumeralsRoom = 23;
constexpr int kTen = 10;

// 〇 一 二 三 四 五 六 七 八 九 十 in Shift-JIS.
constexpr unsigned char kSjisNumerals[11][2] = {{0x81, 0x5A}, {0x88, 0xEA}, {0x93, 0xF1}, {0x8E, 0x4F},
                                                {0x8E, 0x6C}, {0x8C, 0xDC}, {0x98, 0x5A}, {0x8E, 0xB5},
                                                {0x94, 0xAA}, {0x8B, 0xE3}, {0x8F, 0x5C}};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The numeral of 0-10 at the end of out; a byte that is no digit is kept.
void appendNumeral(std::string& out, const char* numerals, int value)
{
    out.append(numerals + value * 2, 2);
}

void appendDigit(std::string& out, const char* numerals, char c)
{
    if (isDigit(c))
        appendNumeral(out, numerals, c - '0');
    else
        out += c;
}

// The numeral (0-10) whose two bytes start text, or -1.
int sjisNumeralAt(const unsigned char* text)
{
    for (int n = 0; n <= kTen; ++n)
        if (text[0] == kSjisNumerals[n][0] && text[1] == kSjisNumerals[n][1]) return n;
    return -1;
}

bool sjisLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace

extern "C" {

std::uint16_t XferDigitToKanjiExFnUW(char* out, const char* digits, std::uint8_t charset)
{
    if (!out) return 0;
    char numerals[kNumeralsRoom + 1] = {};
    std::string text;
    if (digits && YvGetConstStringEx(kNumeralsText, numerals, kNumeralsRoom, charset)) {
        const std::size_t n = std::strlen(digits);
        if (n == 2 && isDigit(digits[0]) && isDigit(digits[1])) {
            // Tens form: 24 二十四, 30 三十, 15 十五, 10 十, 05 五, 00 〇.
            const int tens = digits[0] - '0';
            const int units = digits[1] - '0';
            if (tens >= 2) appendNumeral(text, numerals, tens);
            if (tens >= 1) appendNumeral(text, numerals, kTen);
            if (tens == 0 || units != 0) appendNumeral(text, numerals, units);
        } else {
            for (std::size_t i = 0; i < n; ++i) appendDigit(text, numerals, digits[i]);
        }
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<std::uint16_t>(text.size());
}

std::uint16_t XferDigitToKanjiFnUW(char* out, const char* digits)
{
    return XferDigitToKanjiExFnUW(out, digits, static_cast<std::uint8_t>(GetSystemCharset()));
}

int XferKanjiToDigitFnBL(const char* text, char* out)
{
    if (!text || !out || !*text) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const std::size_t n = std::strlen(text);
    std::string digits;
    bool converted = false;
    for (std::size_t i = 0; i < n;) {
        const int numeral = i + 1 < n ? sjisNumeralAt(p + i) : -1;
        if (numeral >= 0) {
            converted = true;
            const bool more = i + 2 < n;
            if (numeral < kTen)
                digits += char('0' + numeral);
            else if (i == 0)
                digits += more ? "1" : "10";
            else if (!more)
                digits += '0';
            i += 2;
        } else if (sjisLead(p[i]) && i + 1 < n) {
            // Another double-byte character: its second byte never starts a
            // numeral of its own.
            digits.append(text + i, 2);
            i += 2;
        } else {
            digits += text[i++];
        }
    }
    std::memcpy(out, digits.c_str(), digits.size() + 1);
    return converted ? 1 : 0;
}

}  // extern "C"
