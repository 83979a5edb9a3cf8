// Helpers for 8-bit multibyte text: byte kinds, searches that never stop
// inside a double-byte character, trimming and small in-place edits.
#include "internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace yvlib {
namespace {

// Classifies bytes as single, first or second half of a double-byte character, from a table of
// ranges built once on first use. isLead and isTrail answer from that table, and the scanning
// functions build on them. Those scans run forward from the start of the text, because the same
// byte value can be a first half, a second half or a character of its own depending on what
// precedes it. The editing functions change the caller's buffer in place and take its capacity on
// trust, so the caller must provide the room.
struct ByteRange {
    std::uint8_t low, high;
};

// Lead and second-byte ranges by character set; sets not listed have no
// double-byte characters.
struct DoubleByteSet {
    int charset;
    std::vector<ByteRange> lead;
    std::vector<ByteRange> trail;
};

const std::vector<DoubleByteSet>& doubleByteSets()
{
    static const std::vector<DoubleByteSet> sets = {
        {128, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}},
        {129, {{0x81, 0xFF}}, {{0x40, 0x7E}, {0x80, 0xFE}}},
        {134, {{0x81, 0xFF}}, {{0x40, 0x7E}, {0x80, 0xFE}}},
        {136, {{0xA1, 0xC6}, {0xC9, 0xF9}}, {{0x40, 0x7E}, {0xA1, 0xFE}}},
    };
    return sets;
}

bool inRanges(std::uint8_t b, const std::vector<ByteRange>& ranges)
{
    return std::any_of(ranges.begin(), ranges.end(), [b](ByteRange r) { return b >= r.low && b <= r.high; });
}

// Null means that the set has no double-byte characters; isLead and isTrail then answer false for
// every byte.
const DoubleByteSet* setOf(int charset)
{
    for (const DoubleByteSet& s : doubleByteSets())
        if (s.charset == charset) return &s;
    return nullptr;
}

// Position kinds.
constexpr int kSingle = 0, kFirst = 1, kSecond = 2, kNone = 255;

// The full-width blank of a character set with its first byte high.
std::uint16_t fullWidthBlank(int charset)
{
    return YvGetConstWCharEx(0, 1, charset);
}

std::uint16_t pairHigh(const char* p)
{
    // The casts to unsigned char stop a byte such as 0x81 from being sign-extended and spoiling
    // the high half. Bytes 0x81 0x40 give 0x8140.
    return static_cast<std::uint16_t>((static_cast<unsigned char>(p[0]) << 8) | static_cast<unsigned char>(p[1]));
}

bool isBlankPair(const char* p, int charset)
{
    return pairHigh(p) == fullWidthBlank(charset);
}

}  // namespace

bool isLead(std::uint8_t byte, int charset)
{
    const DoubleByteSet* s = setOf(resolveCharset(charset));
    return s && inRanges(byte, s->lead);
}

bool isTrail(std::uint8_t byte, int charset)
{
    const DoubleByteSet* s = setOf(resolveCharset(charset));
    return s && inRanges(byte, s->trail);
}

// The result is a view into the caller's memory, so it lives no longer than that text. It can be
// one byte shorter than maxBytes: in set 128, cutting 'A' 0x82 0xA0 to 2 bytes leaves only "A", as
// the pair would end at 3.
std::string_view cutText(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) return text;
    int cs = GetSystemCharset();
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A first byte at the very end has no partner and counts as one byte, which keeps pos
        // within the text.
        std::size_t n = isLead(static_cast<std::uint8_t>(text[pos]), cs) && pos + 1 < text.size() ? 2 : 1;
        if (pos + n > maxBytes) break;
        pos += n;
    }
    return text.substr(0, pos);
}

const char* lastSeparator(const char* path)
{
    // '/' is never a second byte, so a plain search finds it.
    const char* back = mbstrrchr(path, '\\');
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    if (!back) return slash;
    if (!slash) return back;
    return back > slash ? back : slash;
}

}  // namespace yvlib

using namespace yvlib;

extern "C" {

int iskanji(int byte)
{
    return iskanjiex(byte, 1);
}
int iskanjiex(int byte, int charset)
{
    // The cast keeps the low 8 bits, so a byte passed as a negative char is still classified
    // correctly.
    return isLead(static_cast<std::uint8_t>(byte), charset) ? 1 : 0;
}
int iskanji2(int byte)
{
    return iskanji2ex(byte, 1);
}
int iskanji2ex(int byte, int charset)
{
    return isTrail(static_cast<std::uint8_t>(byte), charset) ? 1 : 0;
}

int nthctype(const char* text, std::uint16_t position)
{
    return nthctype_ex(text, position, 1);
}

// Positions count from 0. In set 128 the bytes 'A' 0x82 0xA0 'B' give 0, 1, 2, 0, and position 4,
// the NUL, gives 255. Each call rescans from the start, so calling it for position after position
// gets slow on long texts.
int nthctype_ex(const char* text, std::uint16_t position, int charset)
{
    if (!text) return kNone;
    int cs = resolveCharset(charset);
    int state = kSingle;
    for (std::size_t i = 0; i <= position; ++i) {
        auto b = static_cast<std::uint8_t>(text[i]);
        if (b == 0) return kNone;
        // A byte that cannot follow a first byte is kNone, and the next byte is then judged
        // afresh.
        if (state == kFirst)
            state = isTrail(b, cs) ? kSecond : kNone;
        else
            state = isLead(b, cs) ? kFirst : kSingle;
    }
    return state;
}

// Searching for byte 0 gives null, unlike strchr, because the loop ends before the NUL is
// compared.
char* mbstrchr(const char* text, int byte)
{
    if (!text) return nullptr;
    auto c = static_cast<char>(byte);
    int cs = GetSystemCharset();
    for (const char* p = text; *p; ++p) {
        if (*p == c) return const_cast<char*>(p);
        // Testing p[1] keeps a first byte at the end of the text from carrying the scan past the
        // NUL.
        if (isLead(static_cast<std::uint8_t>(*p), cs) && p[1]) ++p;
    }
    return nullptr;
}

char* mbstrrchr(const char* text, int byte)
{
    if (!text) return nullptr;
    auto c = static_cast<char>(byte);
    int cs = GetSystemCharset();
    const char* found = nullptr;
    // Scanning backwards could not tell a second byte from a single one, so the last match is
    // remembered on a forward pass.
    for (const char* p = text; *p; ++p) {
        if (*p == c) found = p;
        if (isLead(static_cast<std::uint8_t>(*p), cs) && p[1]) ++p;
    }
    return const_cast<char*>(found);
}

char16_t* mbstrchrex(const char16_t* text, char16_t unit)
{
    if (!text) return nullptr;
    for (const char16_t* p = text; *p; ++p)
        if (*p == unit) return const_cast<char16_t*>(p);
    return nullptr;
}

char16_t* mbstrrchrex(const char16_t* text, char16_t unit)
{
    if (!text) return nullptr;
    const char16_t* found = nullptr;
    for (const char16_t* p = text; *p; ++p)
        if (*p == unit) found = p;
    return const_cast<char16_t*>(found);
}

void DeleteSpaceFnV(char* text, int flag)
{
    DeleteSpaceExFnV(text, flag, 1);
}

void DeleteSpaceExFnV(char* text, int flag, int charset)
{
    if (!text) return;
    int cs = resolveCharset(charset);
    int system = GetSystemCharset();
    std::size_t n = std::strlen(text);
    while (n > 0) {
        std::size_t last = n - 1;
        // 0x20 is in none of the second-byte ranges, so a blank at the end can be dropped without
        // looking at the byte before it.
        if (text[last] == ' ') {
            --n;
            continue;
        }
        // With the flag set, a first byte left without its second half is dropped too. In set 128,
        // "AB" followed by 0x82 and a blank becomes "AB": the blank goes first, then the stray
        // half.
        if (flag) {
            int kind = nthctype_ex(text, static_cast<std::uint16_t>(last), system);
            if (kind == kFirst || kind == kNone) {
                --n;
                continue;
            }
        }
        if (last > 0 && isLead(static_cast<std::uint8_t>(text[last - 1]), system) && isBlankPair(text + last - 1, cs)) {
            n -= 2;
            continue;
        }
        break;
    }
    text[n] = '\0';
}

// Null and an empty text count as empty. A negative length means the whole text; otherwise at most
// length bytes are read, so a fixed field needs no NUL.
int IsEmptyStrFnB(const char* text, int length)
{
    if (!text) return 1;
    std::size_t limit = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    int cs = GetSystemCharset();
    for (std::size_t i = 0; i < limit && text[i];) {
        if (isLead(static_cast<std::uint8_t>(text[i]), cs) && i + 1 < limit) {
            if (!isBlankPair(text + i, cs)) return 0;
            i += 2;
            continue;
        }
        if (text[i] != ' ') return 0;
        ++i;
    }
    return 1;
}

void TrimTailFnV(char* text, int length)
{
    if (!text || length <= 0) return;
    std::size_t end = 0;
    while (end < static_cast<std::size_t>(length) && text[end]) ++end;
    const std::size_t kept = end;
    while (end > 0 && text[end - 1] == ' ') --end;
    // Only a cut stores a NUL: a buffer of exactly length bytes with
    // nothing to trim has no byte at [length] to write.
    if (end < kept) text[end] = '\0';
}

// The buffer must hold length + 1 bytes. "AB" with length 5 gets zeros in bytes 2 to 5, while a
// longer text is cut at length.
void AppendNullFnV(char* text, int length)
{
    if (!text || length < 0) return;
    std::size_t n = std::strlen(text);
    if (n < static_cast<std::size_t>(length)) std::memset(text + n, 0, static_cast<std::size_t>(length) - n);
    text[length] = '\0';
}

void YvRTrim(char16_t* text)
{
    if (!text) return;
    std::size_t n = 0;
    while (text[n]) ++n;
    while (n > 0 && (text[n - 1] == u' ' || text[n - 1] == u'\r' || text[n - 1] == u'\n')) --n;
    // The NUL is stored even when nothing was trimmed, so the text must be writable.
    text[n] = u'\0';
}

// Bytes are reversed, not characters, so the halves of a double-byte pair change places.
int lstrrev(char* text)
{
    if (text) std::reverse(text, text + std::strlen(text));
    return 1;
}

// "ABC" shifted by 2 becomes two blanks and "ABC", which needs len + n + 1 bytes; "ABCDE" shifted
// by -2 becomes "CDE". A length shorter than the text drops what lies behind it.
void strshift(char* text, std::int16_t length, std::int16_t shift)
{
    if (!text) return;
    int len = length < 0 ? static_cast<int>(std::strlen(text)) : length;
    int n = shift;
    if (len == 0 || n == 0) return;
    if (n > 0) {
        // The two areas can overlap, hence memmove, and the text must move before the blanks are
        // written over its old place.
        std::memmove(text + n, text, static_cast<std::size_t>(len));
        std::memset(text, ' ', static_cast<std::size_t>(n));
        text[len + n] = '\0';
        return;
    }
    if (-n >= len) {
        text[0] = '\0';
        return;
    }
    std::memmove(text, text - n, static_cast<std::size_t>(len + n));
    text[len + n] = '\0';
}

void strreplace(char* text, const char* oldText, const char* newText)
{
    // A new text that holds the old one would be replaced again and again
    // until the buffer overflows: refused.
    if (!text || !oldText || !newText || !*oldText || std::strstr(newText, oldText)) return;
    std::size_t lo = std::strlen(oldText), ln = std::strlen(newText);
    // The search resumes at the start of the inserted text, so a match formed with what follows is
    // replaced as well: "abb" with "ab" to "a" ends as "a". The buffer must have room for all
    // growth.
    for (char* at = std::strstr(text, oldText); at; at = std::strstr(at, oldText)) {
        // The rest behind the old text moves to start ln bytes after `at`.
        char* rest = at + lo;
        // The rest moves first, since a longer new text would overwrite its beginning. The + 1
        // takes the NUL along.
        std::memmove(at + ln, rest, std::strlen(rest) + 1);
        std::memcpy(at, newText, ln);
    }
}

int isdigit2(int byte)
{
    // Wider than the digits: 0x2A to 0x3F runs from '*' to '?' and so takes in signs, the point,
    // the slash and the colon.
    return (byte >= 0x2A && byte <= 0x3F) || byte == '\r' || byte == 0x1B ? 1 : 0;
}

int isroman2(int byte)
{
    // Negative values turn into large unsigned ones and so answer 0.
    return static_cast<unsigned>(byte) < 0x80 ? 1 : 0;
}

int IsOnlyDigitFnBL(const char* text)
{
    if (!text) return 1;
    for (const char* p = text; *p; ++p)
        if (!isdigit2(static_cast<unsigned char>(*p))) return 0;
    return 1;
}

int IsOnlyRomanFnBL(const char* text)
{
    if (!text) return 1;
    for (const char* p = text; *p; ++p)
        if (!isroman2(static_cast<unsigned char>(*p))) return 0;
    return 1;
}

// Reads at most count bytes, so "12345" with 3 gives 123 and the field needs no NUL. Text without
// a leading number gives 0; -1 stands for a bad argument but can also be a number that was read.
std::int32_t StrToIbyLen(const char* text, int count)
{
    if (!text || count < 0) return -1;
    std::string copy(text, strnlen(text, static_cast<std::size_t>(count)));
    return static_cast<std::int32_t>(std::strtol(copy.c_str(), nullptr, 10));
}

}  // extern "C"
