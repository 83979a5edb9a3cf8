#include "platform/vb.h"

#include "platform/clock.h"
#include "platform/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace platform::vb {
namespace {

struct ErrorRow {
    int number;
    const char* text;
};

// The runtime's own texts, as the Japanese runtime shows them.
constexpr ErrorRow kErrors[] = {
    {kInvalidCall, "プロシージャの呼び出し、または引数が不正です。"},
    {kOverflow, "オーバーフローしました。"},
    {kSubscriptOutOfRange, "インデックスが有効範囲にありません。"},
    {kDivisionByZero, "0 で除算しました。"},
    {kTypeMismatch, "型が一致しません。"},
    {kFileNotFound, "ファイルが見つかりません。"},
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// &H1F, &O17 (or &17): the runtime reads them as 16-bit values when they
// fit, else 32-bit, both signed.
std::optional<double> parseRadix(std::string_view s, bool wholeText)
{
    if (s.size() < 2 || s[0] != '&') return std::nullopt;
    int base = 8;
    std::size_t pos = 1;
    if (s[1] == 'H' || s[1] == 'h') {
        base = 16;
        pos = 2;
    } else if (s[1] == 'O' || s[1] == 'o') {
        pos = 2;
    }
    std::uint64_t v = 0;
    std::size_t digits = 0;
    for (; pos < s.size(); ++pos) {
        char c = s[pos];
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : 99;
        if (d >= base) break;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFull) return std::nullopt;
        ++digits;
    }
    if (digits == 0 || (wholeText && pos != s.size())) return std::nullopt;
    if (v <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

// A decimal number filling the whole text (thousands separators allowed in
// the integer part).
std::optional<double> parseDecimal(std::string_view s)
{
    std::string digits;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) digits += s[i++];
    bool any = false, point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
        } else if (c == ',' && !point && any) {
            continue;
        } else if (c == '.' && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        std::size_t start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp += s[j++];
        if (j == start) return std::nullopt;
        digits += exp;
        i = j;
    }
    if (i != s.size()) return std::nullopt;
    // Read without the program's locale, whose decimal point may not be a
    // point; a number out of range reads as the C library reads it.
    const char* first = digits.data() + (digits.front() == '+' ? 1 : 0);
    double value = 0;
    const auto [end, ec] = std::from_chars(first, digits.data() + digits.size(), value);
    if (ec == std::errc() && end == digits.data() + digits.size()) return value;
    return std::strtod(digits.c_str(), nullptr);
}

std::optional<double> toNumber(std::string_view text)
{
    std::string_view s = trimBlanks(text);
    if (s.empty()) return std::nullopt;
    if (auto r = parseRadix(s, true)) return r;
    return parseDecimal(s);
}

double roundHalfEven(double v)
{
    double r = std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
    return r;
}

// Shortest decimal text of a value ("1.005", "1e+20").
std::string shortest(double v)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Digits of |value| rounded half away from zero at decimals: the integer
// digits (no leading zeros, "" for zero) and exactly decimals fraction
// digits. Works on the shortest decimal text, so that 1.005 is 1.005.
std::pair<std::string, std::string> roundedDigits(double value, int decimals)
{
    std::string s = shortest(std::fabs(value));
    std::string mantissa = s;
    int exponent = 0;
    if (auto e = s.find_first_of("eE"); e != std::string::npos) {
        mantissa = s.substr(0, e);
        exponent = std::atoi(s.c_str() + e + 1);
    }
    std::string digits;
    int pointAt = 0;  // digits before the decimal point
    auto dot = mantissa.find('.');
    digits = mantissa.substr(0, dot) + (dot == std::string::npos ? "" : mantissa.substr(dot + 1));
    pointAt = static_cast<int>(dot == std::string::npos ? mantissa.size() : dot) + exponent;
    // Align: at least one integer digit position and the wanted decimals.
    while (pointAt <= 0) {
        digits.insert(0, "0");
        ++pointAt;
    }
    while (static_cast<int>(digits.size()) < pointAt + decimals + 1) digits += '0';
    int keep = pointAt + decimals;
    bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(0, "1");
            ++pointAt;
        }
    }
    std::string integer = digits.substr(0, static_cast<std::size_t>(pointAt));
    std::string fraction = digits.substr(static_cast<std::size_t>(pointAt));
    std::size_t nz = integer.find_first_not_of('0');
    integer = nz == std::string::npos ? "" : integer.substr(nz);
    return {integer, fraction};
}

std::vector<std::string> splitSections(std::string_view pattern)
{
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) {
            out.emplace_back();
            continue;
        }
        out.back() += c;
        if (c == '\\' && i + 1 < pattern.size()) out.back() += pattern[++i];
    }
    return out;
}

// Literal text of a pattern piece: quotes and backslash escapes resolved.
std::string literal(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') continue;
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

bool isPlaceholder(char c)
{
    return c == '0' || c == '#' || c == '.' || c == ',';
}

// Integer places with literals among them ("000-0000"): digits fill the
// places from the right, literals stay where they are, digits beyond the
// places go in front.
std::string fillIntegerPlaces(const std::string& digits, const std::string& places)
{
    std::string out;
    std::size_t next = digits.size();
    for (std::size_t i = places.size(); i-- > 0;) {
        char p = places[i];
        if (p == '0' || p == '#') {
            if (next > 0)
                out.insert(0, 1, digits[--next]);
            else if (p == '0')
                out.insert(0, 1, '0');
        } else if (p != ',') {
            out.insert(0, 1, p);
        }
    }
    return digits.substr(0, next) + out;
}

// One section of a number pattern taken apart: the literals around the
// placeholders, the integer and fraction places, and what they ask for.
struct NumberSection {
    bool placeholders = false;  // false: the section is its literal text
    std::string prefix, suffix, intPattern, fracPlaces;
    bool point = false, percent = false, thousands = false, literalPlaces = false;
    int decimals = 0;
    std::size_t minInt = 0;
};

NumberSection parseSection(const std::string& section)
{
    NumberSection n;
    // prefix literals, the placeholder body, suffix literals
    std::size_t first = std::string::npos, last = std::string::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '"') quoted = !quoted;
        if (c == '\\') {
            ++i;
            continue;
        }
        if (!quoted && isPlaceholder(c)) {
            if (first == std::string::npos) first = i;
            last = i;
        }
    }
    if (first == std::string::npos) {
        n.prefix = literal(section);
        return n;
    }
    n.placeholders = true;
    n.prefix = literal(section.substr(0, first));
    std::string body = section.substr(first, last - first + 1);
    n.suffix = literal(section.substr(last + 1));
    n.percent = section.find('%') != std::string::npos;

    auto point = body.find('.');
    n.point = point != std::string::npos;
    n.intPattern = body.substr(0, point);
    const std::string fracPattern = point == std::string::npos ? "" : body.substr(point + 1);
    for (char c : fracPattern) n.decimals += (c == '0' || c == '#');
    for (char c : n.intPattern) n.minInt += (c == '0');
    n.thousands = n.intPattern.find(',') != std::string::npos;
    n.literalPlaces = n.intPattern.find_first_not_of("0#,") != std::string::npos;
    if (n.literalPlaces) n.intPattern = literal(n.intPattern);
    for (char c : fracPattern)
        if (c == '0' || c == '#') n.fracPlaces += c;
    return n;
}

std::string formatSection(double value, const NumberSection& n, bool withSign)
{
    if (!n.placeholders) return n.prefix;
    if (n.percent) value *= 100;
    auto [integer, fraction] = roundedDigits(value, n.decimals);
    bool zero = integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (n.literalPlaces) {
        integer = fillIntegerPlaces(integer, n.intPattern);
    } else {
        if (integer.size() < n.minInt) integer.insert(0, n.minInt - integer.size(), '0');
        if (n.thousands)
            for (int i = static_cast<int>(integer.size()) - 3; i > 0; i -= 3)
                integer.insert(static_cast<std::size_t>(i), ",");
    }
    // '#' places at the end of the fraction drop their zeros.
    while (!fraction.empty() && n.fracPlaces[fraction.size() - 1] == '#' && fraction.back() == '0')
        fraction.pop_back();

    std::string out = n.prefix;
    if (withSign && value < 0 && !zero) out += '-';
    out += integer;
    if (n.point) out += "." + fraction;
    return out + n.suffix;
}

// A pattern's sections, taken apart once: a grid formats every row of a
// column with the same pattern.
const std::vector<NumberSection>& sectionsOf(std::string_view pattern)
{
    thread_local std::string last;
    thread_local std::vector<NumberSection> sections;
    if (sections.empty() || pattern != last) {
        sections.clear();
        for (const std::string& s : splitSections(pattern)) sections.push_back(parseSection(s));
        last.assign(pattern);
    }
    return sections;
}

struct DateToken {
    std::string text;  // the token as written, or the literal
    bool literal = false;
};

std::vector<DateToken> dateTokens(std::string_view p)
{
    static const char* const kTokens[] = {"yyyy", "yy", "mmmm", "mmm", "mm", "m",  "dddd", "ddd",  "dd",
                                          "d",    "hh", "h",    "nn",  "n",  "ss", "s",    "aaaa", "aaa"};
    std::vector<DateToken> out;
    for (std::size_t i = 0; i < p.size();) {
        if (p[i] == '"') {
            std::size_t close = p.find('"', i + 1);
            std::size_t end = close == std::string_view::npos ? p.size() : close;
            out.push_back({std::string(p.substr(i + 1, end - i - 1)), true});
            i = end + 1;
            continue;
        }
        if (p[i] == '\\' && i + 1 < p.size()) {
            out.push_back({std::string(1, p[i + 1]), true});
            i += 2;
            continue;
        }
        bool matched = false;
        for (const char* t : kTokens) {
            std::string_view tv(t);
            if (p.size() - i >= tv.size()) {
                std::string lower(p.substr(i, tv.size()));
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (lower == tv) {
                    out.push_back({lower, false});
                    i += tv.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) out.push_back({std::string(1, p[i++]), true});
    }
    return out;
}

std::string two(int v)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Byte offset of the character with the given 0-based index (or the end).
std::size_t offsetOf(std::string_view s, std::size_t index)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < index && pos < s.size(); ++n) pos += utf8Length(static_cast<unsigned char>(s[pos]));
    return pos < s.size() ? pos : s.size();
}

}  // namespace

std::string errorText(int number)
{
    for (const ErrorRow& e : kErrors)
        if (e.number == number) return e.text;
    return "アプリケーション定義またはオブジェクト定義のエラーです。";
}

void raise(int number)
{
    throw VbError(number, errorText(number));
}

bool IsNumeric(std::string_view text)
{
    return toNumber(text).has_value();
}

double Val(std::string_view text)
{
    // Blanks, tabs and line feeds are skipped anywhere; the first other
    // character that cannot continue the number ends it.
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    if (auto r = parseRadix(s, false)) return *r;
    std::size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool point = false, any = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            num += s[i];
            any = true;
        } else if (s[i] == '.' && !point) {
            num += s[i];
            point = true;
        } else {
            break;
        }
    }
    if (!any) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string exp = "e";
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        std::size_t start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp += s[j++];
        if (j > start) num += exp;
    }
    return std::strtod(num.c_str(), nullptr);
}

std::optional<double> NumericValue(std::string_view text)
{
    return toNumber(text);
}

double CDbl(std::string_view text)
{
    auto v = toNumber(text);
    if (!v) raise(kTypeMismatch);
    return *v;
}

std::int16_t CInt(double value)
{
    double r = roundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0)) raise(kOverflow);
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double value)
{
    double r = roundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) raise(kOverflow);
    return static_cast<std::int32_t>(r);
}

std::int16_t CInt(std::string_view text)
{
    return CInt(CDbl(text));
}
std::int32_t CLng(std::string_view text)
{
    return CLng(CDbl(text));
}

double Fix(double value)
{
    return std::trunc(value);
}
double Int(double value)
{
    return std::floor(value);
}

double RoundHalfAway(double value, int decimals)
{
    auto [integer, fraction] = roundedDigits(value, decimals < 0 ? 0 : decimals);
    std::string text = (integer.empty() ? "0" : integer) + (fraction.empty() ? "" : "." + fraction);
    double r = std::strtod(text.c_str(), nullptr);
    return value < 0 ? -r : r;
}

std::string Format(double value, std::string_view pattern)
{
    if (pattern.empty()) return shortest(value);
    const std::vector<NumberSection>& sections = sectionsOf(pattern);
    if (value < 0 && sections.size() >= 2) return formatSection(-value, sections[1], false);
    if (value == 0 && sections.size() >= 3) return formatSection(value, sections[2], false);
    return formatSection(value, sections[0], true);
}

bool isValidDate(int year, int month, int day)
{
    static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 ? (leap ? 29 : 28) : kDays[static_cast<std::size_t>(month - 1)]);
}

std::string Format(const DateTime& v, std::string_view pattern)
{
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    static const char* const kDaysEn[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const kDaysJa[] = {"日", "月", "火", "水", "木", "金", "土"};
    auto tokens = dateTokens(pattern);
    // m and mm are minutes right after an hour or right before a second.
    std::vector<bool> minute(tokens.size(), false);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].literal || (tokens[i].text != "m" && tokens[i].text != "mm")) continue;
        for (std::size_t j = i; j-- > 0;) {
            if (tokens[j].literal) continue;
            minute[i] = tokens[j].text == "h" || tokens[j].text == "hh";
            break;
        }
        for (std::size_t j = i + 1; !minute[i] && j < tokens.size(); ++j) {
            if (tokens[j].literal) continue;
            minute[i] = tokens[j].text == "s" || tokens[j].text == "ss";
            break;
        }
    }
    const bool valid = isValidDate(v.year, v.month, v.day);
    const int wd = valid ? weekdayOf(v.year, v.month, v.day) : 0;
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i].text;
        if (tokens[i].literal)
            out += t;
        else if (t == "yyyy")
            out += std::to_string(v.year);
        else if (t == "yy")
            out += two(v.year % 100);
        else if (t == "mmmm")
            out += kMonths[(v.month + 11) % 12];
        else if (t == "mmm")
            out += std::string(kMonths[(v.month + 11) % 12]).substr(0, 3);
        else if (t == "mm")
            out += two(minute[i] ? v.minute : v.month);
        else if (t == "m")
            out += std::to_string(minute[i] ? v.minute : v.month);
        else if (t == "dddd")
            out += kDaysEn[wd];
        else if (t == "ddd")
            out += std::string(kDaysEn[wd]).substr(0, 3);
        else if (t == "dd")
            out += two(v.day);
        else if (t == "d")
            out += std::to_string(v.day);
        else if (t == "hh")
            out += two(v.hour);
        else if (t == "h")
            out += std::to_string(v.hour);
        else if (t == "nn")
            out += two(v.minute);
        else if (t == "n")
            out += std::to_string(v.minute);
        else if (t == "ss")
            out += two(v.second);
        else if (t == "s")
            out += std::to_string(v.second);
        else if (t == "aaaa")
            out += std::string(kDaysJa[wd]) + "曜日";
        else if (t == "aaa")
            out += kDaysJa[wd];
    }
    return out;
}

std::size_t Len(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += utf8Length(static_cast<unsigned char>(text[pos]))) ++n;
    return n;
}

std::string Left(std::string_view text, std::size_t count)
{
    return std::string(text.substr(0, offsetOf(text, count)));
}

std::string Right(std::string_view text, std::size_t count)
{
    std::size_t len = Len(text);
    return std::string(text.substr(offsetOf(text, count >= len ? 0 : len - count)));
}

std::string Mid(std::string_view text, std::size_t start, std::size_t count)
{
    if (start < 1) raise(kInvalidCall);
    std::size_t from = offsetOf(text, start - 1);
    std::string_view rest = text.substr(from);
    return std::string(count == std::string_view::npos ? rest : rest.substr(0, offsetOf(rest, count)));
}

std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string Trim(std::string_view text)
{
    return std::string(TrimView(text));
}

std::size_t LenB(std::string_view text)
{
    return text::byteWidth(text);
}

}  // namespace platform::vb
