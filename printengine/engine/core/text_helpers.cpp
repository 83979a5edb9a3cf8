#include "text_helpers.h"

#include "common/yvlib.h"
#include "platform/text.h"
#include "imaging/random.h"
#include "shared_state.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace printengine {
namespace {

constexpr char kSigns[] = "-+\\#";

std::uint16_t fullWidthBlank()
{
    return YvGetConstWChar(0, 0);  // first byte in the low half
}

// Length of the blank at p: 1 single-byte, 2 full-width, 0 none.
std::size_t blankAt(std::string_view s, std::size_t i)
{
    if (i >= s.size()) return 0;
    if (s[i] == ' ') return 1;
    const std::uint16_t wide = fullWidthBlank();
    if (i + 1 < s.size() && static_cast<std::uint8_t>(s[i]) == (wide & 0xFF) &&
        static_cast<std::uint8_t>(s[i + 1]) == (wide >> 8))
        return 2;
    return 0;
}

bool isLead(char c)
{
    return iskanji(static_cast<std::uint8_t>(c)) != 0;
}

std::string_view skipLeadingBlanks(std::string_view s)
{
    std::size_t i = 0;
    while (std::size_t b = blankAt(s, i)) i += b;
    return s.substr(i);
}

// Where the run of trailing blanks begins, walking characters from the
// front so that a second byte is never taken for a blank.
std::string_view cutTrailingBlanks(std::string_view s)
{
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t b = blankAt(s, i);
        const std::size_t step = b ? b : (isLead(s[i]) && i + 1 < s.size() ? 2 : 1);
        if (!b) end = i + step;
        i += step;
    }
    return s.substr(0, end);
}

std::string_view trimmed(const char* text)
{
    return cutTrailingBlanks(skipLeadingBlanks(text ? text : ""));
}

// Writes the bytes and pads to n with the filler, then the terminator.
void putPadded(char* destination, std::string_view bytes, std::uint16_t n, char filler)
{
    const std::size_t k = std::min<std::size_t>(bytes.size(), n);
    std::memcpy(destination, bytes.data(), k);
    std::memset(destination + k, filler, n - k);
    destination[n] = '\0';
}

char* writeInBase(double number, char* destination, int base)
{
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    double value = std::floor(number);
    if (value < 0) {
        destination[0] = '\0';
        return destination;
    }
    char reversed[64];
    int n = 0;
    do {
        reversed[n++] = kDigits[static_cast<int>(std::fmod(value, base))];
        value = std::floor(value / base);
    } while (value > 0 && n < static_cast<int>(sizeof reversed));
    for (int i = 0; i < n; ++i) destination[i] = reversed[n - 1 - i];
    destination[n] = '\0';
    return destination;
}

double readInBase(const char* text, int base)
{
    double value = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'A' && *p <= 'Z')
            digit = *p - 'A' + 10;
        else if (*p >= 'a' && *p <= 'z')
            digit = *p - 'a' + 10;
        else
            break;
        if (digit >= base) break;
        value = value * base + digit;
    }
    return value;
}

// Copies character by character through convert, into n bytes. A
// double-byte character that would not fit whole is left out: a lone lead
// byte at the end would swallow whatever the field is joined to.
template <typename Convert>
std::size_t convertInto(char* destination, const char* text, std::uint16_t n, Convert convert)
{
    std::size_t out = 0;
    const std::string_view s = text ? text : "";
    for (std::size_t i = 0; i < s.size() && out < n;) {
        std::uint16_t c = static_cast<std::uint8_t>(s[i]);
        std::size_t step = 1;
        if (isLead(s[i]) && i + 1 < s.size()) {
            c = static_cast<std::uint16_t>(c << 8 | static_cast<std::uint8_t>(s[i + 1]));
            step = 2;
        }
        const std::uint16_t r = convert(c, step == 2);
        if (r > 0xFF) {
            if (out + 2 > n) break;
            destination[out++] = static_cast<char>(r >> 8);
            destination[out++] = static_cast<char>(r & 0xFF);
        } else {
            destination[out++] = static_cast<char>(r);
        }
        i += step;
    }
    return out;
}

// A rounded length that does not fit a short (a damaged size, a coarse
// density) stops at the nearest end of its range.
std::int16_t toShort(double rounded)
{
    return static_cast<std::int16_t>(std::clamp(rounded, -32768.0, 32767.0));
}

}  // namespace

std::int16_t PrtMmToDotFnSW(std::int16_t v)
{
    const double dots = double(v) * sharedState().printData.density / 100.0;
    return toShort(v < 0 ? dots - 0.5 : dots + 0.5);
}

std::int16_t PrtDotToMmFnSW(std::int16_t d)
{
    const std::uint16_t density = sharedState().printData.density;
    if (density == 0) return 0;  // no printer yet: no length
    const double mm = double(d) * 10.0 / density;
    return toShort((d < 0 ? mm - 0.05 : mm + 0.05) * 10.0);
}

char* CopyStrNFnPCH(char* destination, const char* source, std::uint16_t n)
{
    std::memcpy(destination, source, n);
    destination[n] = '\0';
    return destination + n;
}

std::uint16_t FillStrNFnUW(char* buffer, char character, std::uint16_t n)
{
    std::memset(buffer, character, n);
    buffer[n] = '\0';
    return n;
}

void ZeroPadLeftFnV(char* destination, const char* text, std::uint16_t n)
{
    const std::string_view rest = trimmed(text);
    if (rest.size() >= n) {
        // A double-byte character that does not fit is left out.
        putPadded(destination, platform::text::cutBytes(rest, n), n, ' ');
        return;
    }
    std::string out;
    std::string_view digits = rest;
    if (!rest.empty() && std::strchr(kSigns, rest[0])) {
        out += rest[0];
        digits.remove_prefix(1);
    }
    out.append(n - out.size() - digits.size(), '0');
    out += digits;
    putPadded(destination, out, n, '0');
}

void StripLeadZerosFnV(char* destination, const char* text, std::uint16_t n)
{
    if (n == 0) return;
    std::string_view rest = skipLeadingBlanks(text ? text : "");
    std::string out;
    if (rest.empty()) {
        putPadded(destination, "", n, '\0');
        return;
    }
    if (std::strchr(kSigns, rest[0])) {
        out += rest[0];
        rest.remove_prefix(1);
    }
    if (out.size() < n) {
        while (!rest.empty() && rest[0] == '0') rest.remove_prefix(1);
        out += rest.empty() ? std::string_view("0") : rest;
    }
    putPadded(destination, out, n, '\0');
}

void TrimLeftFnV(char* destination, const char* text, std::uint16_t n)
{
    putPadded(destination, skipLeadingBlanks(text ? text : ""), n, '\0');
}

void TrimRightFnV(char* destination, const char* text, std::uint16_t n)
{
    const std::string_view rest = cutTrailingBlanks(text ? text : "");
    putPadded(destination, rest.size() < n ? rest : rest.substr(rest.size() - n), n, '\0');
}

void PadLeftFnV(char* destination, const char* text, std::uint16_t n)
{
    const std::string_view s = text ? text : "";
    if (s.size() >= n) {
        putPadded(destination, s.substr(0, n), n, ' ');
        return;
    }
    std::memset(destination, ' ', n - s.size());
    std::memcpy(destination + (n - s.size()), s.data(), s.size());
    destination[n] = '\0';
}

void PadRightFnV(char* destination, const char* text, std::uint16_t n)
{
    const std::string_view s = text ? text : "";
    putPadded(destination, s.size() > n ? s.substr(s.size() - n) : s, n, ' ');
}

char thousandsSeparator()
{
    const std::lconv* lc = std::localeconv();
    return (lc && lc->thousands_sep && lc->thousands_sep[0]) ? lc->thousands_sep[0] : ',';
}

void InsertThousandsSepFnV(char* destination, const char* text, std::uint16_t n)
{
    const std::string_view rest = trimmed(text);
    if (rest.empty()) return;
    FillStrNFnUW(destination, ' ', n);
    const std::size_t c = rest.size();
    const std::size_t grouped = c + (c - 1) / 3;
    const char separator = thousandsSeparator();
    // Written from the last character back; what lands at n or beyond drops.
    std::size_t position = grouped;
    for (std::size_t k = 0; k < c; ++k) {
        if (k > 0 && k % 3 == 0) {
            --position;
            if (position < n) destination[position] = separator;
        }
        --position;
        if (position < n) destination[position] = rest[c - 1 - k];
    }
}

void RemoveThousandsSepFnV(char* destination, const char* text, std::uint16_t n)
{
    const std::string_view rest = skipLeadingBlanks(text ? text : "");
    const char separator = thousandsSeparator();
    std::string out;
    for (char ch : rest)
        if (ch != separator && out.size() < n) out += ch;
    putPadded(destination, out, n, '\0');
}

void RandomStringFnV(char* destination, std::uint16_t classes, std::uint16_t n)
{
    std::string pool;
    if (classes & 0x1) pool += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (classes & 0x2) pool += "abcdefghijklmnopqrstuvwxyz";
    if (classes & 0x4) pool += "0123456789";
    if (pool.empty()) {
        putPadded(destination, "", n, '\0');
        return;
    }
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (std::uint16_t i = 0; i < n; ++i) destination[i] = pool[pick(imaging::dib::randomGenerator())];
    destination[n] = '\0';
}

char* NumToHexStrFnPCH(double number, char* destination)
{
    return writeInBase(number, destination, 16);
}

char* NumToBase36StrFnPCH(double number, char* destination)
{
    return writeInBase(number, destination, 36);
}

double HexStrToNumFnDB(const char* text)
{
    return readInBase(text, 16);
}

double Base36StrToNumFnDB(const char* text)
{
    return readInBase(text, 36);
}

void ZenToHanStrFnV(char* destination, const char* text, std::uint16_t n)
{
    const std::size_t k =
        convertInto(destination, text, n, [](std::uint16_t c, bool wide) { return wide ? zentohan(c) : c; });
    std::memset(destination + k, '\0', n - k);
    destination[n] = '\0';
}

void HanToZenStrFnV(char* destination, const char* text, std::uint16_t n)
{
    const std::size_t k =
        convertInto(destination, text, n, [](std::uint16_t c, bool wide) { return wide ? c : hantozen(c); });
    std::memset(destination + k, ' ', n - k);
    destination[n] = '\0';
}

}  // namespace printengine
