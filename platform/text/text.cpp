#include "platform/text.h"

#include <iconv.h>
#include <cerrno>
#include <cstring>

namespace platform::text {
namespace {

// Length of the UTF-8 sequence that starts with b (1 for a stray byte).
std::size_t utf8SequenceLength(unsigned char b)
{
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

enum class Source { Utf8, Cp932, Other };

// Opening a converter costs more than most conversions (a bridge row, a
// settings value), so each thread keeps the few it uses. Conversions that
// run while the thread's cache is being torn down (destructors of statics
// at exit) get a converter of their own, which the caller closes.
struct ConverterRef {
    iconv_t cd;
    bool owned;
    bool shifts;  // the target has shift states to close at the end
};

thread_local bool cacheGone = false;  // trivially destructible: valid to the end

bool shiftingTarget(const char* to)
{
    return std::strcmp(to, "ISO-2022-JP") == 0;
}

ConverterRef converter(const char* to, const char* from)
{
    struct Entry {
        const char* toName;  // as the callers pass them: the same literals
        const char* fromName;
        std::string to;
        std::string from;
        iconv_t cd;
        bool shifts;
    };
    struct Cache {
        std::vector<Entry> entries;
        ~Cache()
        {
            cacheGone = true;
            for (Entry& e : entries)
                if (e.cd != reinterpret_cast<iconv_t>(-1)) iconv_close(e.cd);
        }
    };
    if (cacheGone) return {iconv_open(to, from), true, shiftingTarget(to)};
    thread_local Cache cache;
    // Names are compared as pointers first: a value of a result row should
    // not pay for comparing texts.
    auto found = [](Entry& e) -> ConverterRef {
        if (e.cd != reinterpret_cast<iconv_t>(-1)) iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
        return {e.cd, false, e.shifts};
    };
    for (Entry& e : cache.entries)
        if (e.toName == to && e.fromName == from) return found(e);
    for (Entry& e : cache.entries)
        if (e.to == to && e.from == from) return found(e);
    iconv_t cd = iconv_open(to, from);
    cache.entries.push_back({to, from, to, from, cd, shiftingTarget(to)});
    return {cd, false, cache.entries.back().shifts};
}

// The output grows in place: iconv writes straight into the result, so
// each byte is written once and long texts take one call, not one per
// small buffer (which cost half the speed of a bare iconv loop). A short
// text (one value of a row) is converted on the stack and copied once, so
// a result that fits the string's own room needs no allocation at all.
class Output {
public:
    Output(std::string& out, std::size_t inBytes) : out_(out)
    {
        const std::size_t wanted = inBytes + inBytes / 2 + 16;
        if (wanted > sizeof local_) {
            out_.resize(wanted);
            at_ = out_.data();
            room_ = out_.size();
        }
    }
    ~Output()
    {
        if (at_ == local_)
            out_.assign(local_, used_);
        else
            out_.resize(used_);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // One iconv call into the free room; the bytes it wrote are kept.
    std::size_t convert(iconv_t cd, char** in, std::size_t* inLeft)
    {
        char* next = at_ + used_;
        std::size_t left = room_ - used_;
        const std::size_t rc = iconv(cd, in, inLeft, &next, &left);
        const int saved = errno;
        used_ = static_cast<std::size_t>(next - at_);
        errno = saved;
        return rc;
    }
    void grow()
    {
        if (at_ == local_) out_.assign(local_, used_);
        out_.resize(room_ * 2 + 16);
        at_ = out_.data();
        room_ = out_.size();
    }
    void append(std::string_view s)
    {
        while (room_ - used_ < s.size()) grow();
        s.copy(at_ + used_, s.size());
        used_ += s.size();
    }

private:
    std::string& out_;
    char local_[256];
    char* at_ = local_;
    std::size_t room_ = sizeof local_;
    std::size_t used_ = 0;
};

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

// Bytes to step over at a character that cannot be taken over.
std::size_t badCharacterBytes(const char* at, std::size_t left, Source source)
{
    std::size_t skip = 1;
    auto b = static_cast<unsigned char>(*at);
    if (source == Source::Utf8) {
        skip = utf8SequenceLength(b);
    } else if (source == Source::Cp932 && isLeadByte(b) && left >= 2 &&
               isTrailByte(static_cast<unsigned char>(at[1]))) {
        skip = 2;  // a well-formed pair that has no character
    }
    return skip > left ? left : skip;
}

// Runs iconv over the whole input; at each byte that cannot be converted the
// replacement is appended and the offending character is skipped.
Converted convert(const char* to, const char* from, std::string_view in, std::string_view replacement, Source source)
{
    Converted result;
    ConverterRef ref = converter(to, from);
    iconv_t cd = ref.cd;
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without the converter nothing can be trusted: report all of it.
        result.invalidCount = in.empty() ? 0 : 1;
        return result;
    }
    {
        Output out(result.text, in.size());
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        while (inLeft > 0) {
            if (out.convert(cd, &inPtr, &inLeft) != kFailed) break;
            if (errno == E2BIG) {
                out.grow();
                continue;
            }
            // EILSEQ or EINVAL: one character that cannot be taken over.
            const std::size_t offset = in.size() - inLeft;
            if (result.invalidCount++ == 0) result.firstInvalid = offset;
            out.append(replacement);
            const std::size_t skip = badCharacterBytes(inPtr, inLeft, source);
            inPtr += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        // Shift sequences back to the initial state (ISO-2022-JP output).
        while (ref.shifts && out.convert(cd, nullptr, nullptr) == kFailed && errno == E2BIG) out.grow();
    }
    if (ref.owned) iconv_close(cd);
    return result;
}

// CP932 and UTF-8 agree on every byte below 0x80, so such a text (codes,
// numbers, most database values) needs no converter at all. Eight bytes at
// a time, stopping at the first high bit: a Japanese text costs one look.
bool isAscii(std::string_view s)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, sizeof word);
        if (word & kHighBits) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

}  // namespace

Converted toCp932(std::string_view utf8)
{
    if (isAscii(utf8)) return {std::string(utf8)};
    return convert("CP932", "UTF-8", utf8, "?", Source::Utf8);
}
Converted fromCp932(std::string_view cp932)
{
    if (isAscii(cp932)) return {std::string(cp932)};
    return convert("UTF-8", "CP932", cp932, kReplacementUtf8, Source::Cp932);
}
std::string cp932(std::string_view utf8)
{
    return toCp932(utf8).text;
}
std::string utf8(std::string_view cp932)
{
    return fromCp932(cp932).text;
}

Converted eucJpToUtf8(std::string_view eucjp)
{
    return convert("UTF-8", "EUC-JP", eucjp, kReplacementUtf8, Source::Other);
}
Converted iso2022JpToUtf8(std::string_view jis)
{
    return convert("UTF-8", "ISO-2022-JP", jis, kReplacementUtf8, Source::Other);
}
Converted utf8ToIso2022Jp(std::string_view utf8)
{
    return convert("ISO-2022-JP", "UTF-8", utf8, "?", Source::Utf8);
}

namespace {

struct CodePage {
    unsigned number;
    const char* encoding;
};

// The Windows code pages by their iconv names. CP936, CP949 and CP950 are
// the Windows forms (GBK, Unified Hangul, Big5 with the Microsoft rows), not
// plain GB2312, EUC-KR or Big5.
constexpr CodePage kCodePages[] = {
    {874, "CP874"},   {932, "CP932"},   {936, "CP936"},   {949, "CP949"},   {950, "CP950"},
    {1250, "CP1250"}, {1251, "CP1251"}, {1252, "CP1252"}, {1253, "CP1253"}, {1254, "CP1254"},
    {1255, "CP1255"}, {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"}, {65001, "UTF-8"},
};

}  // namespace

const char* codePageEncoding(unsigned codePage)
{
    for (const CodePage& cp : kCodePages)
        if (cp.number == codePage) return cp.encoding;
    return nullptr;
}

bool knownCodePage(unsigned codePage)
{
    return codePageEncoding(codePage) != nullptr;
}

Converted fromCodePage(unsigned codePage, std::string_view bytes)
{
    if (codePage == 932) return fromCp932(bytes);
    const char* encoding = codePageEncoding(codePage);
    if (!encoding) return Converted{{}, bytes.empty() ? 0u : 1u, 0};
    return convert("UTF-8", encoding, bytes, kReplacementUtf8, Source::Other);
}

Converted toCodePage(unsigned codePage, std::string_view utf8)
{
    if (codePage == 932) return toCp932(utf8);
    const char* encoding = codePageEncoding(codePage);
    if (!encoding) return Converted{{}, utf8.empty() ? 0u : 1u, 0};
    return convert(encoding, "UTF-8", utf8, "?", Source::Utf8);
}

std::optional<std::u16string> toUtf16(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        auto b = static_cast<unsigned char>(s[pos]);
        std::size_t n = utf8SequenceLength(b);
        if (n == 1 && b >= 0x80) return std::nullopt;
        if (pos + n > s.size()) return std::nullopt;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t i = 1; i < n; ++i) {
            auto t = static_cast<unsigned char>(s[pos + i]);
            if ((t & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not text.
        constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kMinimum[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        pos += n;
    }
    return out;
}

std::optional<std::string> fromUtf16(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size() * 3);
    for (std::size_t pos = 0; pos < s.size(); ++pos) {
        char32_t c = s[pos];
        if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (pos + 1 >= s.size() || s[pos + 1] < 0xDC00 || s[pos + 1] > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++pos] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::size_t charBytes(std::string_view s, std::size_t pos)
{
    if (pos + 1 < s.size() && isLeadByte(static_cast<unsigned char>(s[pos])) &&
        isTrailByte(static_cast<unsigned char>(s[pos + 1])))
        return 2;
    return 1;
}

std::size_t byteWidth(std::string_view utf8)
{
    return toCp932(utf8).text.size();
}

std::string_view cutBytes(std::string_view s, std::size_t maxBytes)
{
    if (s.size() <= maxBytes) return s;
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t n = charBytes(s, pos);
        if (pos + n > maxBytes) break;
        pos += n;
    }
    return s.substr(0, pos);
}

std::vector<std::string_view> splitBytes(std::string_view s, std::size_t pieceBytes)
{
    if (pieceBytes < 2) pieceBytes = 2;
    std::vector<std::string_view> pieces;
    while (!s.empty()) {
        std::string_view piece = cutBytes(s, pieceBytes);
        pieces.push_back(piece);
        s.remove_prefix(piece.size());
    }
    return pieces;
}

std::string fitBytes(std::string_view s, std::size_t width)
{
    std::string out(cutBytes(s, width));
    out.append(width - out.size(), ' ');
    return out;
}

std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (std::size_t pos = 0; pos < out.size();) {
        std::size_t n = charBytes(out, pos);
        if (n == 1 && out[pos] >= 'a' && out[pos] <= 'z') out[pos] = static_cast<char>(out[pos] - 'a' + 'A');
        pos += n;
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && upperAscii(a) == upperAscii(b);
}

bool jisToSjis(std::uint8_t j1, std::uint8_t j2, std::uint8_t& s1, std::uint8_t& s2)
{
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return false;
    s1 = static_cast<std::uint8_t>(((j1 + 1) >> 1) + (j1 < 0x5F ? 0x70 : 0xB0));
    if (j1 & 1)
        s2 = static_cast<std::uint8_t>(j2 + (j2 < 0x60 ? 0x1F : 0x20));
    else
        s2 = static_cast<std::uint8_t>(j2 + 0x7E);
    return true;
}

bool sjisToJis(std::uint8_t s1, std::uint8_t s2, std::uint8_t& j1, std::uint8_t& j2)
{
    if (!((s1 >= 0x81 && s1 <= 0x9F) || (s1 >= 0xE0 && s1 <= 0xEF)) || !isTrailByte(s2) || s2 == 0x7F) return false;
    int row = (s1 <= 0x9F ? s1 - 0x70 : s1 - 0xB0) * 2;
    if (s2 >= 0x9F) {
        j1 = static_cast<std::uint8_t>(row);
        j2 = static_cast<std::uint8_t>(s2 - 0x7E);
    } else {
        j1 = static_cast<std::uint8_t>(row - 1);
        j2 = static_cast<std::uint8_t>(s2 - (s2 >= 0x80 ? 0x20 : 0x1F));
    }
    return true;
}

}  // namespace platform::text
