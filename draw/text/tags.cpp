// Inline tags (a caret and an upper-case letter) and the splitting of the
// tag-free text into lines: by a count of bytes per line with the rules on
// characters that may not begin a line, and by width with word wrapping.
#include "text/text_state.h"

#include "common/yvlib.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace yvdrw::text {

// One table serves the whole program: each parse overwrites the last, and the splitting, wrapping
// and drawing steps rely on the attributes of the text parsed most recently.
TagState& tags()
{
    static TagState s;
    return s;
}

CaptionMode& captionMode()
{
    static CaptionMode m;
    return m;
}

bool isLead(std::uint8_t byte, int charSet)
{
    // No double-byte character set leads with a byte of the ASCII range;
    // the lines' loops ask for every byte, most of them ASCII.
    return byte >= 0x80 && iskanjiex(byte, charSet) != 0;
}

// Works on fields that may lack a terminator: 31 bytes without a NUL give 31. Null text or a limit
// of zero or less gives 0.
int boundedLength(const char* text, int limit)
{
    if (!text || limit <= 0) return 0;
    const void* nul = std::memchr(text, 0, std::size_t(limit));
    return nul ? int(static_cast<const char*>(nul) - text) : limit;
}

int charCount(const char* text, int length, int charSet)
{
    return length > 0 ? btom(text, length, charSet) : 0;
}

std::uint16_t fullWidthBlank(int charSet)
{
    return YvGetConstWCharEx(0, 1, charSet);
}

namespace {

bool isTagLetter(char c, std::string_view letters)
{
    // The NUL test lets callers pass the byte after a final caret, which is the terminator.
    return c != 0 && letters.find(c) != std::string_view::npos;
}

// An attribute that the whole object has cannot be switched off by a tag.
void toggleUnlessObject(std::uint16_t& a, std::uint16_t bit, bool objectHasIt)
{
    if ((a & bit) && !objectHasIt)
        a &= std::uint16_t(~bit);
    else
        a |= bit;
}

void applyBaseTag(std::uint16_t& a, char letter, std::uint32_t flags)
{
    switch (letter) {
        case 'B':
            a ^= kAttrBold;
            break;
        case 'I':
            a ^= kAttrItalic;
            break;
        case 'S':
            a ^= kAttrHalf;
            break;
        case 'D':
            a ^= kAttrDouble;
            break;
        // H and F exclude each other: F after H clears the raised bit and sets the lowered one,
        // and a second F returns to the normal line.
        case 'H':
            if (a & kAttrRaised)
                a &= std::uint16_t(~kAttrRaised);
            else
                a = std::uint16_t((a & ~kAttrLowered) | kAttrRaised);
            break;
        case 'F':
            if (a & kAttrLowered)
                a &= std::uint16_t(~kAttrLowered);
            else
                a = std::uint16_t((a & ~kAttrRaised) | kAttrLowered);
            break;
        case 'U':
            toggleUnlessObject(a, kAttrUnderline, flags & kTextUnderline);
            break;
        case 'M':
            toggleUnlessObject(a, kAttrStrike, flags & kTextStrike);
            break;
        case 'K':
            toggleUnlessObject(a, kAttrBox, flags & kTextBox);
            break;
        case 'X':
            toggleUnlessObject(a, kAttrInverse, flags & kTextInverse);
            break;
        // The first R sets the break and each further one adds 1 to the top four bits, so three in
        // a row mean a break with two empty lines.
        case 'R':
            // The count of extra empty lines wraps from 15 to 0, as 4 bits do.
            if (a & kAttrBreak)
                a = std::uint16_t(a + 0x1000);
            else
                a |= kAttrBreak;
            break;
        default:
            break;
    }
}

// The six tags of the later generations each toggle one bit, raised and
// lowered independently.
void applySixTag(std::uint16_t& a, char letter, std::uint32_t)
{
    // These letters must match those of kSixTags: one listed there but not here would vanish from
    // the text without effect.
    static constexpr std::pair<char, std::uint16_t> kBits[] = {
        {'B', kAttrBold},   {'I', kAttrItalic},  {'U', kAttrUnderline},
        {'H', kAttrRaised}, {'F', kAttrLowered}, {'R', kAttrBreak},
    };
    for (const auto& [l, bit] : kBits)
        if (l == letter) a ^= bit;
}

// Bold and italic of the object are not carried into the attributes; the measuring font takes them
// from the flags directly.
std::uint16_t objectAttributes(std::uint32_t flags)
{
    std::uint16_t a = 0;
    if (flags & kTextBox) a |= kAttrBox;
    if (flags & kTextStrike) a |= kAttrStrike;
    if (flags & kTextUnderline) a |= kAttrUnderline;
    if (flags & kTextInverse) a |= kAttrInverse;
    return a;
}

// One walk of a tagged text for both tag removal and its length: put(byte,
// attributes) receives every byte that stays.
template <class Put>
void walkTags(const char* text, std::size_t size, int charSet, std::uint32_t flags, const TagRules& rules, Put put)
{
    // A caret is held back until the next byte decides whether it opens a tag. The attributes in a
    // carry on from byte to byte, and only the break may be dropped after the first byte that
    // receives it.
    std::uint16_t a = rules.objectAttributes ? objectAttributes(flags) : 0;
    auto emit = [&](char c) {
        put(c, a);
        if (rules.breakAppliesOnce) a &= std::uint16_t(~(kAttrBreak | kAttrBreakCount));
    };
    bool caret = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (caret) {
            caret = false;
            if (isTagLetter(c, rules.letters)) {
                rules.apply(a, c, flags);
                continue;
            }
            // The caret held back was plain text, so it goes out before the byte that followed it.
            emit('^');
            if (c == '^') {
                // With doubledCaretIsOne, "^^B" leaves "^B" as text. Otherwise the second caret is
                // held back in turn and may still open the tag, leaving "^" and switching B.
                caret = !rules.doubledCaretIsOne;
                continue;
            }
        } else if (c == '^') {
            caret = true;
            continue;
        }
        emit(c);
        // The trail byte takes the attributes without the break, and a trail
        // byte that happens to be a caret opens no tag.
        if (isLead(std::uint8_t(c), charSet) && i + 1 < size) put(text[++i], a);
    }
    // A caret at the very end has no letter to join and stays as text.
    if (caret) put('^', a);
}

}  // namespace

const TagRules kBaseTags{"BDFHIKMRSUX", applyBaseTag, true, true, true};
// With these rules a doubled caret stays two, the object's own attributes are not mixed in, and a
// break bit stays on the following bytes until the next R.
const TagRules kSixTags{"BFHIRU", applySixTag, false, false, false};

namespace {

bool hasTagOf(const char* text, int charSet, std::string_view letters)
{
    if (!text) return false;
    for (std::size_t i = 0; text[i]; ++i) {
        if (isLead(std::uint8_t(text[i]), charSet)) {
            // A lead byte right before the terminator ends the search; stepping over its trail
            // would pass the end of the text.
            if (!text[i + 1]) break;
            ++i;
            continue;
        }
        if (text[i] == '^' && isTagLetter(text[i + 1], letters)) return true;
    }
    return false;
}

}  // namespace

bool hasTag(const char* text, int charSet, bool boldItalicOnly)
{
    return hasTagOf(text, charSet, boldItalicOnly ? "BI" : kBaseTags.letters);
}

// Rewrites text in place and fills the shared table so that entry k describes byte k of the
// result: "A^BC" becomes "AC", with bold at index 1. Each byte written comes from one byte read,
// so the text never grows. The searches for tags must come first, since the walk removes them.
int parseTags(char* text, const TextObjectRec& rec, const TagRules& rules)
{
    TagState& st = tags();
    st.hasTags = hasTagOf(text, rec.charSet, rules.letters);
    st.hasBoldItalic = hasTag(text, rec.charSet, true);
    st.indexBase = 0;
    st.table.fill(0);
    const std::string copy(text);
    std::size_t out = 0;
    walkTags(copy.data(), copy.size(), rec.charSet, rec.flags, rules, [&](char c, std::uint16_t a) {
        st.set(int(out), a);
        text[out++] = c;
    });
    text[out] = 0;
    return int(out);
}

void parseTagString(char* text, TextObjectRec& rec)
{
    rec.length = std::uint16_t(parseTags(text, rec, kBaseTags));
}

// Uses the same walk as parseTags, so both give the same length for the same rules. Passing 0 as
// flags affects only the attributes, which are ignored here.
std::uint16_t tagFreeLength(const char* text, int charSet, const TagRules& rules)
{
    if (!text) return 0;
    std::uint16_t n = 0;
    walkTags(text, std::strlen(text), charSet, 0, rules, [&](char, std::uint16_t) { ++n; });
    return n;
}

std::uint16_t breakCount(int index)
{
    return std::uint16_t(tags().at(tags().indexBase + index) >> 12);
}

bool isBreakBefore(int index)
{
    return (tags().at(tags().indexBase + index) & kAttrBreak) != 0;
}

// Gives the length without blanks at the end, single-byte or full-width, and leaves the text as it
// is: "AB" with two blanks gives 2, blanks alone give 0.
int trimLength(const char* text, int charSet)
{
    int i = int(std::strlen(text)) - 1;
    const std::uint16_t blank = fullWidthBlank(charSet);
    while (i >= 0) {
        const auto b = std::uint8_t(text[i]);
        if (b == ' ') {
            --i;
        } else if (i > 0 && isLead(std::uint8_t(text[i - 1]), charSet) &&
                   ((std::uint8_t(text[i - 1]) << 8) | b) == blank) {
            i -= 2;
        } else {
            break;
        }
    }
    return i + 1;
}

bool isDoubleByteText(const char* text, int charSet)
{
    for (const char* p = text; *p; ++p)
        if (isLead(std::uint8_t(*p), charSet)) return true;
    return false;
}

bool isNoEndChar(std::uint8_t c)
{
    return std::string_view("$([\\{").find(char(c)) != std::string_view::npos;
}

bool isVowel(std::uint8_t c)
{
    return std::string_view("aeiou").find(char(c)) != std::string_view::npos;
}

namespace {

// The first byte becomes the low one: 0x81 0x41 gives 0x4181, the form in which
// IsNoReturnKanjiCharFnBL is called here.
std::uint16_t littleEndianPair(const char* p)
{
    return std::uint16_t(std::uint8_t(p[0]) | (std::uint8_t(p[1]) << 8));
}

// Appends line lengths to an array that the caller owns. Entries past the capacity are dropped, so
// count() is also the number of valid entries.
class LineTable {
public:
    LineTable(std::uint16_t* table, int capacity) : table_(table), capacity_(capacity) {}
    void add(int length)
    {
        if (count_ < capacity_) table_[count_++] = std::uint16_t(length);
    }
    void addEmpty(int count)
    {
        for (int k = 0; k < count; ++k) add(0);
    }
    bool full() const { return count_ >= capacity_; }
    int count() const { return count_; }

private:
    std::uint16_t* table_;
    int capacity_;
    int count_ = 0;
};

}  // namespace

// c is the count of bytes in the current line including byte i, start is the line's first byte,
// and f is the last break cleared. The record changes as well: charsPerLine may be set, and length
// grows to whole lines.
std::uint16_t splitLinesByCount(TextObjectRec& rec, const char* text, std::uint16_t* table, int capacity)
{
    const int n = trimLength(text, GetSystemCharset());
    const int cpl = rec.charsPerLine;
    LineTable lines(table, capacity);
    int c = 1, start = 0, f = 0;
    bool skip = false;
    for (int i = 0; i < n && !lines.full(); ++i) {
        if (skip) {
            skip = false;
        } else if (isBreakBefore(i)) {
            // A break where a full line has just ended is already fulfilled, so its bit is cleared
            // instead of adding an empty line. At the start of the text i equals f, and the break
            // does add one.
            if (c == 1 && i != f) {
                tags().set(tags().indexBase + i, std::uint16_t(tags().at(tags().indexBase + i) & ~kAttrBreak));
                f = i;
            } else {
                lines.add(c - 1);
            }
            c = 1;
            start = i;
            lines.addEmpty(breakCount(i));
        }
        if (cpl != 0 && c >= cpl) {
            if (nthctype_ex(text + start, std::uint16_t(c - 1), rec.charSet) == 1) {
                // The line's last place holds a lead byte. Its character is kept whole: at 5 per
                // line the line takes 6 bytes if the character may not begin a line, otherwise 4.
                if (IsNoReturnKanjiCharFnBL(littleEndianPair(text + i), rec.charSet)) {
                    ++c;
                    ++i;
                } else if (c > 1) {
                    --c;
                    --i;
                    // The loop comes back to this lead byte, whose break has already been handled,
                    // so the test is skipped once.
                    skip = true;
                }
            } else if (!isBreakBefore(i + 1) && text[i + 1] &&
                       IsNoReturnKanjiCharFnBL(littleEndianPair(text + i + 1), rec.charSet)) {
                // The next character may not begin a line, so the full line takes it in as well: 4
                // per line becomes 6 bytes.
                c += 2;
                i += 2;
            }
            lines.add(c);
            c = 0;
            start = i + 1;
        }
        ++c;
    }
    if (c > 1) lines.add(c - 1);
    int longest = 0;
    for (int k = 0; k < lines.count(); ++k) longest = std::max<int>(longest, table[k]);
    // Lines made only by breaks get the longest as their nominal length: 2 and 3 bytes set
    // charsPerLine to 3, and a length of 5 becomes 6 below.
    if (rec.charsPerLine == 0 && lines.count() > 1) rec.charsPerLine = std::uint16_t(longest);
    if (rec.charsPerLine != 0) {
        const int k = rec.charsPerLine;
        rec.length = std::uint16_t(k * std::max((rec.length + k - 1) / k, lines.count()));
    }
    return std::uint16_t(lines.count());
}

// Breaks and characters barred from a line's start are ignored here. Ten bytes of double-byte text
// at 5 per line give 4, 4, 2; zero characters per line give no lines.
std::uint16_t splitLinesEvenly(TextObjectRec& rec, const char* text, int length, std::uint16_t* table, int capacity)
{
    const int k = rec.charsPerLine;
    int lines = 0;
    for (int start = 0; k > 0 && start < length && lines < capacity;) {
        int n = std::min(k, length - start);
        // A lead byte at the end goes to the next line with its trail byte.
        if (n > 1 && nthctype_ex(text, std::uint16_t(start + n - 1), rec.charSet) == 1) --n;
        table[lines++] = std::uint16_t(n);
        start += n;
    }
    // Kept within 16 bits, so that the lines the frame holds never come to 0.
    if (k > 0) rec.length = std::uint16_t(std::min(k * ((rec.length + k - 1) / k), 0xFFFF));
    return std::uint16_t(lines);
}

// Returns 1 at a byte that is not alphanumeric, 2 at a break, 3 at the end of the text and -1
// beyond it. The byte at position is not tested, so a blank goes with the word after it. At the
// exact end, end is left alone and the caller must have set it.
int findWordEnd(const char* text, int position, int& end)
{
    const int len = int(std::strlen(text));
    if (position > len) return -1;
    if (position == len) return 3;
    for (int i = position + 1; i < len; ++i) {
        const auto b = std::uint8_t(text[i]);
        if (isBreakBefore(i)) {
            end = i;
            return 2;
        }
        if (!std::isalnum(b)) {
            end = i;
            return 1;
        }
    }
    end = len;
    return 3;
}

namespace {

std::int32_t measureWidth(YvHDC dc, const char* bytes, int count, const TextObjectRec& rec)
{
    std::int32_t w = 0, h = 0;
    GetCharCellFnV(dc, bytes, count, &w, &h, &rec);
    return w;
}

}  // namespace

// Returns how many bytes fit, at least 1, or length + 1 if the whole word does. A part longer than
// 2 bytes is cut back to end in a vowel where it has one after its first byte: "print" with room
// for 4 gives 3, "pri".
int fitWordPart(YvHDC dc, const TextObjectRec& rec, const char* word, int length, std::int32_t limit)
{
    if (length <= 0) return 0;
    const bool stacked = isVerticalWriting(rec) && !isVerticalFace(rec);
    for (int p = 1; p <= length; ++p) {
        std::int32_t w = 0, h = 0;
        GetCharCellFnV(dc, word, p, &w, &h, &rec);
        // Upright characters in a column take one cell height each; otherwise the width of the
        // bytes measured together counts.
        const std::int32_t measure = stacked ? p * h : w;
        if (measure <= limit) continue;
        int fit = std::max(p - 1, 1);
        if (fit > 2)
            for (int k = fit - 1; k >= 1; --k)
                if (isVowel(std::uint8_t(word[k]))) {
                    fit = k + 1;
                    break;
                }
        return fit;
    }
    return length + 1;
}

// Adds word after word while the line, measured anew from start, stays within limit. Returns 3
// when a break ends the line, 2 at the end of the text or after the last word that fits, 1 when
// the first word must be divided, and -1 on failure.
int findLineEnd(YvHDC dc, const char* text, const TextObjectRec& rec, int start, int& lineEnd, std::int32_t limit)
{
    if (start > rec.length) return -1;
    int pos = start, fitted = -1;
    for (;;) {
        int end = int(std::strlen(text));
        const int r = findWordEnd(text, pos, end);
        if (r < 0) return -1;
        if (measureWidth(dc, text + start, end - start, rec) <= limit) {
            if (r == 2) {
                lineEnd = end;
                return 3;
            }
            if (r == 3) {
                lineEnd = end;
                return 2;
            }
            fitted = end;
            pos = end;
            continue;
        }
        if (fitted < 0) {
            lineEnd = start + fitWordPart(dc, rec, text + start, end - start, limit);
            return 1;
        }
        lineEnd = fitted;
        return 2;
    }
}

// On -1 the text, the table and the tag attributes are as they were, so the caller can go on with
// its split by count. On success the table holds the new lines, and text and attributes may have
// been rewritten with hyphens.
std::int16_t wrapLinesByWidth(YvHDC dc, const TextObjectRec& record, char* text, std::size_t textCapacity,
                              std::uint16_t* table, int capacity)
{
    TextObjectRec rec = record;
    if (rec.rotation & 1) std::swap(rec.width, rec.height);
    const int n = trimLength(text, GetSystemCharset());
    LineTable lines(table, capacity);
    if (rec.charsPerLine == 1) {
        for (int i = 0; i < n; ++i) lines.add(1);
        return std::int16_t(lines.count());
    }
    if (measureWidth(dc, text, 1, rec) > rec.width) return -1;
    const std::vector<std::uint16_t> saved(table, table + capacity);
    std::fill(table, table + capacity, std::uint16_t(0));
    std::string out;
    std::vector<std::uint16_t> outAttrs;
    const std::int32_t limit = isVerticalWriting(rec) ? rec.height : rec.width;
    bool movedOpening = false;
    int pos = 0;
    while (pos < n) {
        if (!movedOpening && isBreakBefore(pos)) {
            // A break at the very start leaves an empty line. Later breaks have already ended the
            // line before them, so only their extra empty lines are added.
            if (pos == 0) lines.add(0);
            lines.addEmpty(breakCount(pos));
        }
        int e = pos;
        const int k = findLineEnd(dc, text, rec, pos, e, limit);
        if (k < 0) {
            std::copy(saved.begin(), saved.end(), table);
            return -1;
        }
        if (k == 2) {
            // An opening character is not left at the end of a line and moves to the next.
            // Otherwise a mark that may not begin a line is pulled in: "ab, cd" cut after "ab"
            // keeps the comma.
            if (e > 0 && isNoEndChar(std::uint8_t(text[e - 1]))) {
                --e;
                movedOpening = true;
            } else if (!isBreakBefore(e) && IsNoReturnCharFnBL(std::uint8_t(text[e]))) {
                ++e;
            }
        }
        // A line always takes at least one byte, so that the wrap ends.
        e = std::min(std::max(e, pos + 1), int(std::strlen(text)));
        for (int i = pos; i < e; ++i) {
            out += text[i];
            outAttrs.push_back(tags().at(i));
        }
        // The hyphen takes the attributes of the byte before it and counts in the line's length,
        // though it has no byte in the source text.
        if (k == 1) {
            out += '-';
            outAttrs.push_back(tags().at(e - 1));
            lines.add(e - pos + 1);
        } else {
            lines.add(e - pos);
        }
        pos = e;
    }
    // Equal lengths mean that nothing was inserted and the text can stay. Otherwise the text is
    // replaced, cut to its buffer, and the attributes are stored again so that each index matches
    // its byte.
    if (int(out.size()) != n) {
        const std::size_t m = std::min(out.size(), textCapacity - 1);
        std::memcpy(text, out.data(), m);
        text[m] = 0;
        for (std::size_t i = 0; i < outAttrs.size(); ++i) tags().set(int(i), outAttrs[i]);
    }
    return std::int16_t(lines.count());
}

}  // namespace yvdrw::text

using namespace yvdrw::text;

extern "C" {

// Null attributes leave the table unchanged, yet lineOffset is still reset and count returned.
int SetStrTagFlagFnV(const std::uint16_t* attributes, int count)
{
    TagState& st = tags();
    for (int i = 0; i < count && attributes; ++i) st.set(i, attributes[i]);
    st.lineOffset = 0;
    return count;
}

std::uint16_t GetTagStringLengthFnUW(const char* text, int charSet)
{
    return tagFreeLength(text, charSet, kBaseTags);
}

int IsNoReturnCharFnBL(std::uint32_t character)
{
    // The setting is read once, at the first call, so a later change in the ini file has no effect
    // while the program runs. A value of 0 turns the rule off.
    static const bool doReturn = GetPrivateProfileInt("System Data", "DoReturn", 1, MQLGetIniFileName()) != 0;
    if (!doReturn) return 0;
    const auto c = std::uint16_t(character);
    // The list starts with a blank, so a blank may not begin a line either. The range test keeps
    // larger codes from matching after the cast to char.
    return c < 0x80 && std::string_view(" !\"'),.;>?]").find(char(c)) != std::string_view::npos;
}

}  // extern "C"
