// Sample texts for objects whose value comes from outside the format, so
// that each shows at the width its data length gives.
#include "common/yvlib.h"
#include "designer/paint.h"

#include <algorithm>
#include <cstring>

namespace designer {

std::string letterSample(std::size_t length)
{
    std::string s(length, 'A');
    for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char>('A' + i % 26);
    return s;
}

std::string digitSample(std::size_t length)
{
    std::string s(length, '0');
    for (std::size_t i = 0; i < length; ++i) s[i] = i % 10 == 9 ? '0' : static_cast<char>('1' + i % 10);
    return s;
}

std::string decimalSample(std::size_t length, std::size_t integerDigits)
{
    std::string s = digitSample(length);
    if (integerDigits < length) s[integerDigits] = '.';
    return s;
}

std::string doubleByteSample(std::size_t length, std::uint8_t charSet)
{
    // The font sample gives at most five double-byte characters; they are
    // taken as pairs, so the sample never splits one before its end.
    const char* row = GetStaticStringExFnPUB(0, charSet);
    const std::string font(row ? row : "", row ? std::min<std::size_t>(10, std::strlen(row)) : 0);
    const std::size_t pairs = font.size() / 2;
    if (pairs == 0) return letterSample(length);
    std::string s;
    s.reserve(length + 1);
    for (std::size_t i = 0; s.size() < length; ++i) s += font.substr(2 * (i % pairs), 2);
    s.resize(length);
    return s;
}

std::string twoDSample(std::size_t length)
{
    static constexpr char kA[] = "\x82\xA0";  // "あ" in CP932
    std::string s;
    s.reserve(length);
    for (std::size_t i = 0; i < length / 2; ++i) s += kA;
    if (length % 2) s += 'A';
    return s;
}

std::string sampleOfCharType(std::uint16_t entryFlags, std::size_t length, std::uint8_t charSet)
{
    switch (entryFlags & 0x60) {
        case 0x20:
            return doubleByteSample(length, charSet);
        case 0x40:
            return digitSample(length);
        default:
            return letterSample(length);
    }
}

int MakeFileNamePartFnSW(std::string& text)
{
    std::string kept;
    for (char c : text) {
        if (kept.size() == 5) break;
        if (c == '\0') break;
        if (IsCharValidInFileNameFnBL(static_cast<unsigned char>(c))) kept += c;
    }
    text = kept;
    return kept.empty() ? 0 : static_cast<int>(kept.size()) - 1;
}

}  // namespace designer
