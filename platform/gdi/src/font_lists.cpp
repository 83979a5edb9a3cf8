/*
 * Asks fontconfig for the installed fonts and turns the answer into sorted, length-limited lists
 * of face names. installedFamilies folds the styles of a family into one entry with its character
 * sets, and buildFaceLists sorts those entries into upright and vertical names. The charset table
 * feeds both the scan and the script names, so a charset without a row there is neither found nor
 * named.
 */
#include "platform/gdi/font_lists.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <algorithm>
#include <memory>
#include <set>

namespace platform::gdi {

namespace {

// Windows character sets by the language whose coverage stands for them.
struct CharsetRow {
    std::uint8_t charset;
    const char* lang;  // fontconfig language tag
    const char* script;
};
// Row order matters: a font's charsets are collected in this order, so when the limit is reached
// the later rows are the ones left out.
constexpr CharsetRow kCharsets[] = {
    {0, "en", "Western"},
    {128, "ja", "Japanese"},
    {129, "ko", "Hangul"},
    {134, "zh-cn", "CHINESE_GB2312"},
    {136, "zh-tw", "CHINESE_BIG5"},
    {161, "el", "Greek"},
    {162, "tr", "Turkish"},
    {163, "vi", "Vietnamese"},
    {177, "he", "Hebrew"},
    {178, "ar", "Arabic"},
    {186, "lt", "Baltic"},
    {204, "ru", "Cyrillic"},
    {222, "th", "Thai"},
    {238, "pl", "Central European"},
};

bool lessNoCase(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// In front of the first entry that compares greater.
void insertSorted(std::vector<std::string>& list, const std::string& name)
{
    // The search needs a list already sorted by lessNoCase. Names that differ only in case count
    // as equal, and the newcomer goes behind them.
    list.insert(std::upper_bound(list.begin(), list.end(), name, lessNoCase), name);
}

bool coversJapanese(const InstalledFamily& f)
{
    return std::find(f.charsets.begin(), f.charsets.end(), kShiftJisCharset) != f.charsets.end();
}

}  // namespace

std::vector<InstalledFamily> installedFamilies()
{
    std::vector<InstalledFamily> out;
    if (!FcInit()) return out;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_SCALABLE, FC_LANG, nullptr), FcObjectSetDestroy);
    // The empty pattern matches every font of the current configuration; the object set limits
    // which properties come back.
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(nullptr, pattern.get(), objects.get()),
                                                                  FcFontSetDestroy);
    if (!fonts) return out;
    std::set<std::string> seen;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* family = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
        // The name is copied because the string belongs to the font set, which is freed on return.
        // A font that does not state its scalability counts as scalable.
        InstalledFamily f{.name = reinterpret_cast<const char*>(family), .scalable = true, .charsets = {}};
        FcBool scalable = FcTrue;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch) f.scalable = scalable;
        FcLangSet* langs = nullptr;
        // Only an exact match counts, so coverage of zh-cn does not stand for zh-tw.
        if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs)
            for (const CharsetRow& row : kCharsets)
                if (f.charsets.size() < kMostCharsets &&
                    FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(row.lang)) == FcLangEqual)
                    f.charsets.push_back(row.charset);
        // One row per family: the styles of a family share its name.
        if (!seen.insert(f.name).second) {
            // Always found: a name enters seen only in a pass that also appends its entry to out.
            auto same =
                std::find_if(out.begin(), out.end(), [&](const InstalledFamily& o) { return o.name == f.name; });
            // New charsets go at the end, so {128} followed by a style with {0, 128} gives {128,
            // 0}, not table order.
            for (std::uint8_t c : f.charsets)
                if (std::find(same->charsets.begin(), same->charsets.end(), c) == same->charsets.end() &&
                    same->charsets.size() < kMostCharsets)
                    same->charsets.push_back(c);
            same->scalable = same->scalable || f.scalable;
            continue;
        }
        out.push_back(std::move(f));
    }
    return out;
}

FaceLists buildFaceLists(const std::vector<InstalledFamily>& families)
{
    FaceLists lists;
    for (const InstalledFamily& f : families) {
        // Families without any scalable style appear in neither list.
        if (!f.scalable) continue;
        // The limit applies in input order, before sorting: once the list is full, later families
        // are dropped even if their names would sort first.
        if (lists.faces.size() < kMostFaces) insertSorted(lists.faces, f.name);
        if (coversJapanese(f) && lists.vertical.size() < kMostVerticalFaces) insertSorted(lists.vertical, "@" + f.name);
    }
    return lists;
}

std::string charsetScript(std::uint8_t charset)
{
    for (const CharsetRow& row : kCharsets)
        if (row.charset == charset) return row.script;
    return {};
}

std::uint8_t faceCharset(const std::vector<std::uint8_t>& charsets)
{
    // The first of these three in list order wins over anything before it: {0, 136, 128} gives
    // 136, while {0, 129} falls through to 0.
    for (std::uint8_t c : charsets)
        if (c == 128 || c == 134 || c == 136) return c;
    return charsets.empty() ? kDefaultCharset : charsets.front();
}

}  // namespace platform::gdi
