// The desktop programs' text and array helpers: code digits packed as BCD,
// names made safe for SQL text, full-width and half-width forms, counting
// characters, and searching and ordering arrays.
#include "internal.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <vector>

namespace yvlib {
namespace {

// Half-width katakana 0xA1-0xDF of CP932 and their full-width forms.
constexpr const char* kFullKana =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリル"
    "レロワン゛゜";

std::string fullWidthUtf8(std::uint8_t byte, unsigned codePage)
{
    if (byte == 0x20) return "　";
    if (byte > 0x20 && byte < 0x7F) {
        std::u16string u(1, static_cast<char16_t>(0xFF01 + (byte - 0x21)));
        return platform::text::fromUtf16(u).value_or("");
    }
    if (codePage == 932 && byte >= 0xA1 && byte <= 0xDF) {
        auto kana = platform::text::toUtf16(kFullKana);
        std::u16string u(1, (*kana)[byte - 0xA1]);
        return platform::text::fromUtf16(u).value_or("");
    }
    return {};
}

// Single byte -> full-width pair (first byte high) for the code page, and
// back.
struct WidthTables {
    std::map<std::uint16_t, std::uint16_t> full, half;
};

const WidthTables& widthTables(unsigned codePage)
{
    static std::map<unsigned, WidthTables> cache;
    auto it = cache.find(codePage);
    if (it != cache.end()) return it->second;
    WidthTables t;
    for (unsigned b = 0x20; b <= 0xDF; ++b) {
        std::string utf8 = fullWidthUtf8(static_cast<std::uint8_t>(b), codePage);
        if (utf8.empty()) continue;
        platform::text::Converted c = platform::text::toCodePage(codePage, utf8);
        if (!c.ok() || c.text.size() != 2) continue;
        auto pair = static_cast<std::uint16_t>((static_cast<unsigned char>(c.text[0]) << 8) |
                                               static_cast<unsigned char>(c.text[1]));
        t.full.emplace(static_cast<std::uint16_t>(b), pair);
        t.half.emplace(pair, static_cast<std::uint16_t>(b));
    }
    return cache.emplace(codePage, std::move(t)).first->second;
}

bool isNameByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.' ||
           c == ',' || c == '$' || c == '#';
}

template <class Key>
void sortIndexes(std::int32_t* indexes, const Key* keys, int count, bool descending)
{
    std::stable_sort(indexes, indexes + count, [&](std::int32_t a, std::int32_t b) {
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
}

}  // namespace
}  // namespace yvlib

using namespace yvlib;

extern "C" {

std::int16_t AsciiAndBcdExFnSW(const char* source, char* target, int size, int direction, int)
{
    if (!source || !target || size <= 0) return -1;
    if (direction == 1) {
        // Up to size digits, two to a byte, high nibble first; an odd last
        // digit is closed by the nibble F.
        std::size_t n = strnlen(source, static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < n; ++i)
            if (source[i] < '0' || source[i] > '9') return -1;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < n; i += 2) {
            unsigned hi = static_cast<unsigned>(source[i] - '0');
            unsigned lo = i + 1 < n ? static_cast<unsigned>(source[i + 1] - '0') : 0xF;
            target[bytes++] = static_cast<char>((hi << 4) | lo);
        }
        return static_cast<std::int16_t>(bytes);
    }
    // Back to digits: at most size of them, from (size + 1) / 2 bytes, up to
    // a nibble F, then the NUL; the target holds size + 1 bytes. An odd
    // size ends after the last byte's high nibble.
    const std::size_t limit = static_cast<std::size_t>(size);
    std::size_t digits = 0;
    for (std::size_t nibble = 0; digits < limit; ++nibble) {
        auto b = static_cast<unsigned char>(source[nibble / 2]);
        const unsigned v = nibble % 2 == 0 ? b >> 4 : b & 0xF;
        if (v == 0xF) break;
        if (v > 9) return -1;
        target[digits++] = static_cast<char>('0' + v);
    }
    target[digits] = '\0';
    return static_cast<std::int16_t>(digits);
}

void CheckSqlNameFnV(char* name, int size)
{
    // Names go into statement text. Blanks are dropped; a name that holds
    // anything a plain (or owner-qualified) identifier and a list of them
    // cannot hold is emptied, which the callers refuse, so a name can never
    // end the identifier and start SQL of its own.
    if (!name || size <= 0) return;
    int cs = GetSystemCharset();
    std::string kept;
    std::size_t n = strnlen(name, static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (isLead(c, cs) && i + 1 < n && isTrail(static_cast<unsigned char>(name[i + 1]), cs)) {
            kept.append(name + i, 2);
            ++i;
        } else if (isNameByte(c)) {
            kept += static_cast<char>(c);
        } else if (c != ' ') {
            kept.clear();
            break;
        }
    }
    std::string_view cut = cutText(kept, static_cast<std::size_t>(size) - 1);
    std::memcpy(name, cut.data(), cut.size());
    name[cut.size()] = '\0';
}

std::uint16_t JisSToSJisSFnUW(std::uint16_t jis)
{
    std::uint8_t s1 = 0, s2 = 0;
    if (!platform::text::jisToSjis(static_cast<std::uint8_t>(jis >> 8), static_cast<std::uint8_t>(jis), s1, s2))
        return jis;
    return static_cast<std::uint16_t>((s1 << 8) | s2);
}

std::uint16_t hantozen(std::uint16_t character)
{
    const auto& t = widthTables(ansiCodePage()).full;
    auto it = t.find(character);
    return it != t.end() ? it->second : character;
}

std::uint16_t zentohan(std::uint16_t character)
{
    const auto& t = widthTables(ansiCodePage()).half;
    auto it = t.find(character);
    return it != t.end() ? it->second : character;
}

int btom(const char* text, int length, int charset)
{
    if (!text || length <= 0) return 0;
    int cs = resolveCharset(charset);
    int count = 0;
    for (int i = 0; i < length && text[i]; ++i, ++count)
        if (isLead(static_cast<unsigned char>(text[i]), cs) && i + 1 < length && text[i + 1]) ++i;
    return count;
}

int yv_strncmp(const char* a, const char* b, int count)
{
    if (count <= 0) return 0;
    return std::strncmp(a ? a : "", b ? b : "", static_cast<std::size_t>(count));
}

int FindByteArray(const std::uint8_t* array, int count, std::uint8_t value)
{
    for (int i = 0; array && i < count; ++i)
        if (array[i] == value) return i;
    return -1;
}

std::uint16_t FindWordArray(const std::uint16_t* array, int count, std::uint16_t value)
{
    for (int i = 0; array && i < count && i < 0xFFFF; ++i)
        if (array[i] == value) return static_cast<std::uint16_t>(i);
    return 0xFFFF;
}

void ShellSortFnV(std::int32_t* indexes, const void* keys, int width, int count, int descending)
{
    if (!indexes || !keys || count <= 1) return;
    switch (width) {
        case 8:
            sortIndexes(indexes, static_cast<const double*>(keys), count, descending);
            break;
        case 4:
            sortIndexes(indexes, static_cast<const std::int32_t*>(keys), count, descending);
            break;
        case 2:
            sortIndexes(indexes, static_cast<const std::int16_t*>(keys), count, descending);
            break;
        case 1:
            sortIndexes(indexes, static_cast<const std::int8_t*>(keys), count, descending);
            break;
        default:
            break;
    }
}

}  // extern "C"
