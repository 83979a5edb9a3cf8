// Locales, code pages, character sets and the converters with their one
// shared buffer.
#include "internal.h"
#include "platform/text.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace yvlib {
namespace {

// Row order matters: for the ids of the machine's own locale, findLocale takes the first row with
// the current code page, so 1252 means 1033, English, and 936 means 2052.
struct Locale {
    std::uint32_t id;
    const char* language;
    unsigned codePage;
};

// The locales the suite's installations run under, with their default ANSI
// code pages.
constexpr Locale kLocales[] = {
    {1041, "Japanese", 932}, {2052, "Chinese", 936},  {4100, "Chinese", 936},   {1028, "Chinese", 950},
    {3076, "Chinese", 950},  {5124, "Chinese", 950},  {1042, "Korean", 949},    {1054, "Thai", 874},
    {1033, "English", 1252}, {2057, "English", 1252}, {1031, "German", 1252},   {1036, "French", 1252},
    {1040, "Italian", 1252}, {3082, "Spanish", 1252}, {1043, "Dutch", 1252},    {1049, "Russian", 1251},
    {1045, "Polish", 1250},  {1029, "Czech", 1250},   {1032, "Greek", 1253},    {1055, "Turkish", 1254},
    {1037, "Hebrew", 1255},  {1025, "Arabic", 1256},  {1061, "Estonian", 1257}, {1066, "Vietnamese", 1258},
};

// The system's translation between code pages and font character sets.
struct CharsetPage {
    unsigned codePage;
    int charset;
};
// Searched in both directions. Each code page and each charset occurs once, so a pair converts
// there and back unchanged.
constexpr CharsetPage kCharsets[] = {
    {1252, 0},   {932, 128},  {949, 129},  {1361, 130}, {936, 134},  {950, 136}, {1253, 161}, {1254, 162},
    {1258, 163}, {1255, 177}, {1256, 178}, {1257, 186}, {1251, 204}, {874, 222}, {1250, 238},
};

// Locale ids that stand for the machine's own locale.
constexpr std::uint32_t kNeutral = 0, kUserDefault = 0x400, kSystemDefault = 0x800;

// The process-wide ANSI code page. It is read at the time of each call, so a change also moves the
// system locale and system charset derived from it.
unsigned g_ansiCodePage = 932;

const Locale* findLocale(std::uint32_t id)
{
    if (id == kNeutral || id == kUserDefault || id == kSystemDefault) {
        // A code page without a row here, such as 1361, leaves the machine's own locale unknown.
        for (const Locale& l : kLocales)
            if (l.codePage == g_ansiCodePage) return &l;
        return nullptr;
    }
    // Only the low 16 bits hold the language id; the bits above select a sort order. 0x10407 is
    // therefore looked up as 0x407, which is 1031, German.
    for (const Locale& l : kLocales)
        if (l.id == (id & 0xFFFF)) return &l;
    return nullptr;
}

// The shared conversion buffer: one block for the process, grown on demand.
struct SharedBuffer {
    unsigned char* data = nullptr;
    // Zero exactly when data is null; ReserveLangBuffer and ReleaseLangBuffer change the two
    // together.
    std::size_t capacity = 0;  // bytes
};
// Converters hand out pointers straight into this block, so a result placed here lasts only until
// the next conversion into it, a growing reservation or a release.
SharedBuffer g_shared;

// The language table of the UI languages; nothing fills it, so every entry
// reads 0 and the current index stays 0.
std::array<std::uint16_t, 4> g_languages{};
std::size_t g_currentLanguage = 0;

constexpr const char* kIllegalFree = "Illegal call to free common buffer in lang\r\n";

// The target block of a conversion: a new one of `bytes` bytes, or the
// shared buffer reserved for `units` units.
void* resultBlock(std::uint32_t flags, int units, bool wide)
{
    // Both paths leave room for a terminator: the malloc adds one unit here, ReserveLangBuffer
    // adds its own. A new block belongs to the caller, who gives it back through FreeConvBuffer.
    std::size_t unitBytes = wide ? 2 : 1;
    if (flags & YV_CONV_NEW_BLOCK) return std::malloc((static_cast<std::size_t>(units) + 1) * unitBytes);
    if (!ReserveLangBuffer(units, wide ? 1 : 0)) return nullptr;
    return g_shared.data;
}

}  // namespace

unsigned ansiCodePage()
{
    return g_ansiCodePage;
}
void setAnsiCodePage(unsigned codePage)
{
    g_ansiCodePage = codePage;
}

int resolveCharset(int charset)
{
    return charset == 1 ? GetSystemCharset() : charset;
}

unsigned resolveCodePage(unsigned codePage)
{
    // 0, 1 and 3 are the Windows pseudo pages CP_ACP, CP_OEMCP and CP_THREAD_ACP; all three mean
    // the one ANSI page here.
    return codePage == 0 || codePage == 1 || codePage == 3 ? g_ansiCodePage : codePage;
}

std::string toUtf8(std::string_view systemText)
{
    // Takes the text without asking ok(), unlike ConvMultiByte2WideChar, which refuses bytes that
    // are not text of the page.
    return platform::text::fromCodePage(g_ansiCodePage, systemText).text;
}
std::string fromUtf8(std::string_view utf8)
{
    return platform::text::toCodePage(g_ansiCodePage, utf8).text;
}

void resetLangBuffer()
{
    ReleaseLangBuffer();
}

}  // namespace yvlib

using namespace yvlib;

extern "C" {

int GetLocaleName(std::uint32_t locale, char* buffer, int capacity)
{
    const Locale* l = findLocale(locale);
    if (!l || !buffer) return 0;
    int n = static_cast<int>(std::strlen(l->language));
    // The terminator has to fit too: "Japanese" needs a capacity of 9. A name that does not fit is
    // not cut short; the call returns 0 and leaves the buffer alone.
    if (n + 1 > capacity) return 0;
    std::memcpy(buffer, l->language, static_cast<std::size_t>(n) + 1);
    return n;
}

std::uint32_t ConvLocale2Codepage(std::uint32_t locale)
{
    const Locale* l = findLocale(locale);
    return l ? l->codePage : 0;
}

int ConvLocale2Charset(std::uint32_t locale)
{
    return ConvCodePage2Charset(ConvLocale2Codepage(locale));
}

int ConvCodePage2Charset(std::uint32_t codePage)
{
    for (const CharsetPage& c : kCharsets)
        if (c.codePage == codePage) return c.charset;
    // 0 is also the charset of page 1252, so a caller cannot tell an unknown page from that one.
    return 0;
}

std::uint32_t ConvCharset2CodePage(int charset)
{
    for (const CharsetPage& c : kCharsets)
        if (c.charset == charset) return c.codePage;
    return 0;
}

int ConvLangID2Charset(std::uint16_t language)
{
    return ConvLocale2Charset(language);
}

int ReserveLangBuffer(int count, int wide)
{
    if (count < 0) return 0;
    std::size_t need = (static_cast<std::size_t>(count) + 1) * (wide ? 2 : 1);
    // The block never shrinks here, and a request that fits keeps both address and contents.
    if (need <= g_shared.capacity) return g_shared.data ? 1 : 0;
    // Freed before the new allocation, so growing discards the old contents. If malloc fails the
    // buffer is left empty and a later call can try again.
    std::free(g_shared.data);
    g_shared.data = static_cast<unsigned char*>(std::malloc(need));
    g_shared.capacity = g_shared.data ? need : 0;
    return g_shared.data ? 1 : 0;
}

int GetLangBufferLength(int wide)
{
    // Counts the terminator's place: after a first reservation of 9 wide units the capacity is 20
    // bytes, reported as 10 wide or 20 narrow.
    return static_cast<int>(wide ? g_shared.capacity / 2 : g_shared.capacity);
}

void ReleaseLangBuffer(void)
{
    std::free(g_shared.data);
    g_shared = {};
}

char16_t* ConvMultiByte2WideChar(std::uint32_t codePage, std::uint32_t flags, const char* text, int length,
                                 int* resultLength)
{
    // Cleared first, so every failing return below leaves a length of 0.
    if (resultLength) *resultLength = 0;
    if (!text) return nullptr;
    unsigned cp = resolveCodePage(codePage);
    if (!platform::text::knownCodePage(cp)) return nullptr;
    std::size_t bytes = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    // Bytes that are not text of the code page fail the conversion rather
    // than turn into replacement characters the caller cannot tell apart.
    platform::text::Converted utf8 = platform::text::fromCodePage(cp, {text, bytes});
    if (!utf8.ok()) return nullptr;
    auto wide = platform::text::toUtf16(utf8.text);
    if (!wide) return nullptr;
    int n = static_cast<int>(wide->size());
    auto* out = static_cast<char16_t*>(resultBlock(flags, n, true));
    if (!out) return nullptr;
    std::memcpy(out, wide->data(), wide->size() * sizeof(char16_t));
    out[n] = u'\0';
    // The length leaves out the terminator written above.
    if (resultLength) *resultLength = n;
    return out;
}

char* ConvWideChar2MultiByte(std::uint32_t codePage, std::uint32_t flags, const char16_t* text, int length,
                             int* resultLength)
{
    if (resultLength) *resultLength = 0;
    if (!text) return nullptr;
    std::size_t units = 0;
    if (length < 0)
        while (text[units]) ++units;
    else
        units = static_cast<std::size_t>(length);
    auto utf8 = platform::text::fromUtf16({text, units});
    unsigned cp = resolveCodePage(codePage);
    if (!utf8 || !platform::text::knownCodePage(cp)) return nullptr;
    // Characters without a form in the code page become '?', as the
    // system's converter writes its default character.
    std::string bytes = platform::text::toCodePage(cp, *utf8).text;
    int n = static_cast<int>(bytes.size());
    // The result is complete in bytes before the target is reserved, so text may itself lie in the
    // shared buffer that this call can overwrite or free.
    auto* out = static_cast<char*>(resultBlock(flags, n, false));
    if (!out) return nullptr;
    std::memcpy(out, bytes.data(), bytes.size());
    out[n] = '\0';
    if (resultLength) *resultLength = n;
    return out;
}

char* ConvMultiByte2MultiByte(std::uint32_t sourceCodePage, std::uint32_t targetCodePage, std::uint32_t flags,
                              const char* text, int length, int* resultLength)
{
    if (resultLength) *resultLength = 0;
    int units = 0;
    // The UTF-16 step gets a block of its own whatever flags says, so the free below is valid and
    // a caller asking for a new block leaves the shared buffer untouched. Passing units on carries
    // embedded NULs through.
    char16_t* wide = ConvMultiByte2WideChar(sourceCodePage, YV_CONV_NEW_BLOCK, text, length, &units);
    if (!wide) return nullptr;
    char* out = ConvWideChar2MultiByte(targetCodePage, flags, wide, units, resultLength);
    std::free(wide);
    return out;
}

void FreeConvBuffer(void* block)
{
    // Freeing the shared block here would leave g_shared pointing at released memory; only
    // ReleaseLangBuffer may do that. Null is reported in the same way.
    if (!block || block == g_shared.data) {
        debugOutput(kIllegalFree);
        return;
    }
    std::free(block);
}

std::uint16_t GetLanguageId(void)
{
    return g_languages[g_currentLanguage];
}

std::int32_t GetKeyLangFnLG(void)
{
    // The installation is a Japanese one.
    return 1041;
}

int GetSystemCharset(void)
{
    // The language id is 0, the neutral locale, so this follows the ANSI page through kLocales:
    // 932 finds 1041, whose page 932 gives charset 128.
    return ConvLangID2Charset(GetLanguageId()) & 0xFF;
}

int GetDefaultCharset(void)
{
    return 0;
}

int GetActiveCharset(void)
{
    // Goes from the page to its charset without a locale in between, so page 1361 gives 130 here
    // but 0 from GetSystemCharset.
    return ConvCodePage2Charset(g_ansiCodePage) & 0xFF;
}

int IsMBCharsetFnBL(int charset)
{
    // The same three charsets that have a language block of their own in the constant text table;
    // 129, Korean, answers 0.
    return charset == 128 || charset == 134 || charset == 136 ? 1 : 0;
}

int IsMBLanguageFnBL(std::uint16_t language)
{
    return IsMBCharsetFnBL(ConvLangID2Charset(language));
}

int IsMultiByteWindowFnBL(void)
{
    // No window is consulted: the answer depends on the ANSI code page alone.
    return IsMBLanguageFnBL(GetLanguageId());
}

}  // extern "C"
