// Text encodings at the program's boundaries.
//
// Inside the programs text is UTF-8. Files, the database bridges, the print
// engine and the terminal protocol speak CP932 (Shift-JIS with the vendor
// characters), so conversion happens here, once, at that boundary. Byte widths
// are CP932 widths: a double-byte character counts 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// Outcome of a conversion. Characters that have no form in the target (or
// bytes that are not valid in the source) are replaced, counted and the
// first one's byte offset in the source is kept, so a caller can refuse or
// warn instead of losing them silently.
struct Converted {
    std::string text;
    std::size_t invalidCount = 0;
    std::size_t firstInvalid = 0;  // source byte offset; meaningful when invalidCount > 0
    bool ok() const { return invalidCount == 0; }
};

// UTF-8 -> CP932. An unmappable character becomes '?'.
Converted toCp932(std::string_view utf8);
// CP932 -> UTF-8. An invalid byte or pair becomes U+FFFD.
Converted fromCp932(std::string_view cp932);

// Conversions for callers that have already validated their text or accept
// the replacement characters.
std::string cp932(std::string_view utf8);
std::string utf8(std::string_view cp932);

// Other Japanese encodings met in host files and printers.
Converted eucJpToUtf8(std::string_view eucjp);
Converted iso2022JpToUtf8(std::string_view jis);
Converted utf8ToIso2022Jp(std::string_view utf8);

// CP932 byte classes.
constexpr bool isLeadByte(std::uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool isTrailByte(std::uint8_t b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Length in bytes of the character that starts at pos (1 or 2; 1 for a lead
// byte at the end of the text or followed by an invalid second byte).
std::size_t charBytes(std::string_view cp932, std::size_t pos);

// Width in CP932 bytes of a UTF-8 text (unmappable characters count as the
// one '?' they become).
std::size_t byteWidth(std::string_view utf8);

// The longest prefix of at most maxBytes bytes that does not split a
// double-byte character.
std::string_view cutBytes(std::string_view cp932, std::size_t maxBytes);

// Splits a CP932 text into pieces of at most pieceBytes bytes each, never
// splitting a double-byte character (a piece is one byte shorter instead).
// pieceBytes below 2 is taken as 2 so that every character fits.
std::vector<std::string_view> splitBytes(std::string_view cp932, std::size_t pieceBytes);

// Cut to width bytes (without splitting) and pad with blanks to exactly width.
std::string fitBytes(std::string_view cp932, std::size_t width);

// ASCII letters folded to upper case outside double-byte characters, so that
// a second byte in 0x41-0x5A or 0x61-0x7A is left alone.
std::string upperAscii(std::string_view cp932);
// An optional sign, digits and at most one decimal point, at least one
// digit: the numbers a numeric column or field takes as they are.
constexpr bool isPlainNumber(std::string_view s)
{
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    bool digit = false, point = false;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}
bool equalsNoCase(std::string_view a, std::string_view b);

// JIS X 0208 row/cell code (two bytes 0x21-0x7E) to its Shift-JIS pair, and
// back. Returns false for codes outside the JIS range.
bool jisToSjis(std::uint8_t j1, std::uint8_t j2, std::uint8_t& s1, std::uint8_t& s2);
bool sjisToJis(std::uint8_t s1, std::uint8_t s2, std::uint8_t& j1, std::uint8_t& j2);

// Windows code pages of the suite's character sets (932 Japanese, 936
// simplified Chinese, 949 Korean, 950 traditional Chinese, 874 Thai, the
// Western and other single-byte pages 1250-1258, 65001 UTF-8), by number.
// The iconv name of the code page, or nullptr when it is not one of them.
const char* codePageEncoding(unsigned codePage);
bool knownCodePage(unsigned codePage);

// Code-page text -> UTF-8 and back, as fromCp932/toCp932 do for 932. An
// unknown code page converts nothing and reports the whole text invalid.
Converted fromCodePage(unsigned codePage, std::string_view bytes);
Converted toCodePage(unsigned codePage, std::string_view utf8);

// UTF-8 <-> UTF-16, strict: nothing for an invalid sequence (a broken UTF-8
// byte, a lone surrogate), so callers can refuse the text.
std::optional<std::u16string> toUtf16(std::string_view utf8);
std::optional<std::string> fromUtf16(std::u16string_view utf16);

}  // namespace platform::text
