// The one table that says which installed family draws a face name of the
// Windows installations the label formats come from.
#include "font_engine.h"
#include "platform/gdi/font.h"

#include <string>
#include <unordered_map>

namespace platform::gdi {

namespace {

struct FaceRow {
    const char* face;  // as label formats and settings spell it (UTF-8)
    const char* family;
};

// Names are compared after normalising (see normaliseFace), so "ＭＳ ゴシック",
// "MS ゴシック" and "MSゴシック" are one row.
const FaceRow kFaces[] = {
    {"ＭＳ ゴシック", "IPAGothic"},    {"MS Gothic", "IPAGothic"},
    {"ＭＳ 明朝", "IPAMincho"},        {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},
    {"MS UI Gothic", "IPAPGothic"},    {"メイリオ", "IPAPGothic"},
    {"Meiryo", "IPAPGothic"},          {"Meiryo UI", "IPAPGothic"},
    {"HGｺﾞｼｯｸE", "IPAGothic"},         {"HGｺﾞｼｯｸM", "IPAGothic"},
    {"HGPｺﾞｼｯｸE", "IPAPGothic"},       {"HGPｺﾞｼｯｸM", "IPAPGothic"},
    {"HG丸ｺﾞｼｯｸM-PRO", "IPAPGothic"},  {"HG明朝B", "IPAMincho"},
    {"HG明朝E", "IPAMincho"},          {"HGP明朝B", "IPAPMincho"},
    {"HGP明朝E", "IPAPMincho"},        {"HG正楷書体-PRO", "IPAPMincho"},
    {"Arial", "IPAPGothic"},           {"Tahoma", "IPAPGothic"},
    {"Verdana", "IPAPGothic"},         {"MS Sans Serif", "IPAPGothic"},
    {"System", "IPAPGothic"},          {"Courier", "IPAGothic"},
    {"Courier New", "IPAGothic"},      {"Terminal", "IPAGothic"},
    {"FixedSys", "IPAGothic"},         {"OCR-B", "IPAGothic"},
    {"Times New Roman", "IPAPMincho"}, {"Century", "IPAPMincho"},
    {"MS Serif", "IPAPMincho"},
};

// Drawn with when a name is empty, or is neither in the table nor an installed family. realiseFont
// falls back on it as well when the family chosen here has no file.
constexpr const char* kDefaultFamily = "IPAGothic";

// Full-width ASCII (U+FF01..U+FF5E) folded to ASCII, ASCII letters to lower
// case, blanks (ASCII and U+3000) dropped.
std::string normaliseFace(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Full-width ASCII takes three bytes in UTF-8. "Ｍ" is EF BC AD, which gives U+FF2D, then
        // 0x2C + 0x21 = 'M', then 'm'. Half-width katakana share the lead byte EF but lie above
        // U+FF5E, so they fall through and are copied unchanged, as is a sequence cut short at the
        // end.
        if (c == 0xEF && i + 2 < utf8.size()) {
            const auto c1 = static_cast<unsigned char>(utf8[i + 1]), c2 = static_cast<unsigned char>(utf8[i + 2]);
            const unsigned cp = ((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F);
            if (cp >= 0xFF01 && cp <= 0xFF5E) {
                char a = char(cp - 0xFF01 + 0x21);
                if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
                out += a;
                i += 3;
                continue;
            }
        }
        if (c == 0xE3 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
            static_cast<unsigned char>(utf8[i + 2]) == 0x80) {
            i += 3;  // U+3000 ideographic space
            continue;
        }
        if (c == ' ') {
            ++i;
            continue;
        }
        // Bytes of other multi-byte characters are copied one at a time. They are 0x80 or above,
        // so the case folding cannot touch them.
        out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c);
        ++i;
    }
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> faceSubstitutions()
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const FaceRow& r : kFaces) rows.emplace_back(r.face, r.family);
    return rows;
}

std::string defaultFamily()
{
    return kDefaultFamily;
}

// The table is asked before the installed families, so "Arial" gives IPAPGothic even where an
// Arial is installed. An installed family is returned in the caller's own spelling, without its
// '@'.
std::string faceFamily(std::string_view faceUtf8)
{
    // A leading '@' asks for vertical writing and is no part of the name. realiseFont reads it
    // from the full name for itself.
    if (!faceUtf8.empty() && faceUtf8.front() == '@') faceUtf8.remove_prefix(1);
    const std::string key = normaliseFace(faceUtf8);
    if (key.empty()) return kDefaultFamily;
    // Built on the first call and only read afterwards, so lookups need no lock. The keys go
    // through the same normaliseFace as the name asked for; a change there applies to both sides.
    static const std::unordered_map<std::string, std::string> table = [] {
        std::unordered_map<std::string, std::string> t;
        for (const FaceRow& row : kFaces) t.emplace(normaliseFace(row.face), row.family);
        return t;
    }();
    if (auto it = table.find(key); it != table.end()) return it->second;
    if (familyInstalled(std::string(faceUtf8))) return std::string(faceUtf8);
    return kDefaultFamily;
}

}  // namespace platform::gdi
