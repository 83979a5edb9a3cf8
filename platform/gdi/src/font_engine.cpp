/*
 * Turns a font record into a drawable font: the face name is resolved to a font file, the file is
 * opened once as a shared face, and a sized font over that face renders glyphs to one-bit masks.
 * realiseFont is the entry point and keeps finished fonts by the fields that shape them; families,
 * faces, advances and glyphs are cached below it. Work on the font libraries and on the maps is
 * done under one recursive lock, and functions ending in Locked expect the caller to hold it.
 * Characters arrive as CP932 bytes and are decoded through a table that needs no lock.
 */
#include "font_engine.h"

#include "platform/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace platform::gdi {

namespace {

// FreeType and fontconfig objects are shared by every context; one lock
// guards them all.
// Recursive, because dropping a cached font takes the lock again.
std::recursive_mutex& engineLock()
{
    static std::recursive_mutex m;
    return m;
}

FT_Library library()
{
    // Stays null when FreeType fails to start. openFaceLocked then opens nothing and realiseFont
    // ends with a blank font.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Folds ASCII letters only; other bytes, such as those of Japanese family names, must agree
// exactly.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

struct FontFile {
    std::string path;
    int index = 0;
};

// The file of an installed family, or nothing when fontconfig would only
// offer a stand-in.
std::optional<FontFile> findFamilyLocked(const std::string& family)
{
    // Misses are remembered too, so a family installed while the program runs is not noticed once
    // it has been asked for.
    static std::map<std::string, std::optional<FontFile>> cache;
    if (auto it = cache.find(family); it != cache.end()) return it->second;
    std::optional<FontFile> found;
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8* name = nullptr;
            bool familyMatches = false;
            // fontconfig answers with its nearest font even when the family is absent, so the
            // answer counts only if one of its names is the one asked for. A font may carry
            // several names, for instance one per language, and the loop tries them in turn.
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
                if (sameName(reinterpret_cast<const char*>(name), family)) familyMatches = true;
            FcChar8* file = nullptr;
            int index = 0;
            if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                // The strings belong to the match pattern, so the path is copied before the
                // pattern is destroyed.
                found = FontFile{reinterpret_cast<const char*>(file), index};
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    cache[family] = found;
    return found;
}

std::uint16_t be16(const std::uint8_t* p)
{
    return std::uint16_t((p[0] << 8) | p[1]);
}
std::uint32_t be32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The vertical forms of a face: the single substitutions of its 'vert' and
// 'vrt2' features, read from the GSUB table with every offset checked.
class VerticalForms {
public:
    // An empty table is valid input: parse finds no header, the map stays empty and map() returns
    // glyphs unchanged.
    explicit VerticalForms(std::vector<std::uint8_t> gsub) : t_(std::move(gsub)) { parse(); }
    std::uint32_t map(std::uint32_t glyph) const
    {
        auto it = map_.find(glyph);
        return it == map_.end() ? glyph : it->second;
    }

private:
    // The subtraction comes after off is known to be in range, so neither comparison can wrap.
    bool has(std::size_t off, std::size_t n) const { return off <= t_.size() && n <= t_.size() - off; }
    // A read past the end gives 0. A damaged count therefore becomes 0 or leads to more zero
    // reads, but not to memory outside the table.
    std::uint16_t u16(std::size_t off) const { return has(off, 2) ? be16(&t_[off]) : 0; }
    std::uint32_t u32(std::size_t off) const { return has(off, 4) ? be32(&t_[off]) : 0; }

    void parse()
    {
        // The ten header bytes are the version and three 16-bit offsets: scripts at 4, features at
        // 6, lookups at 8. Scripts are not consulted, so the vertical features of the whole table
        // are merged.
        if (!has(0, 10)) return;
        const std::size_t features = u16(6), lookups = u16(8);
        const unsigned featureCount = u16(features);
        for (unsigned i = 0; i < featureCount; ++i) {
            // A feature record is six bytes, a four-byte tag and a two-byte offset counted from
            // the start of the feature list.
            const std::size_t rec = features + 2 + i * 6;
            const std::uint32_t tag = u32(rec);
            if (tag != FT_MAKE_TAG('v', 'e', 'r', 't') && tag != FT_MAKE_TAG('v', 'r', 't', '2')) continue;
            const std::size_t feature = features + u16(rec + 4);
            const unsigned count = u16(feature + 2);
            for (unsigned k = 0; k < count; ++k) readLookup(lookups, u16(feature + 4 + k * 2));
        }
    }

    void readLookup(std::size_t lookups, unsigned index)
    {
        if (index >= u16(lookups)) return;
        // Offsets in GSUB are relative to the structure that holds them: the lookup's to the
        // lookup list, the subtables' to the lookup.
        const std::size_t lookup = lookups + u16(lookups + 2 + index * 2);
        const unsigned type = u16(lookup);
        const unsigned subtables = u16(lookup + 4);
        for (unsigned s = 0; s < subtables; ++s) {
            std::size_t sub = lookup + u16(lookup + 6 + s * 2);
            unsigned subType = type;
            if (type == 7 && u16(sub) == 1) {  // extension: the real subtable lies further on
                // The type has to be read before sub moves, since both fields are relative to the
                // extension subtable. Its offset is 32 bits wide, so it can reach beyond 64 KB.
                subType = u16(sub + 2);
                sub += u32(sub + 4);
            }
            if (subType == 1) readSingle(sub);
        }
    }

    // Format 1 adds one delta to the covered glyphs, modulo 65536: glyph 10 with delta 0xFFFE
    // becomes 8. Format 2 lists the substitutes, the i-th for the i-th covered glyph, so the order
    // that coverage returns matters.
    void readSingle(std::size_t sub)
    {
        const unsigned format = u16(sub);
        const std::vector<std::uint32_t> covered = coverage(sub + u16(sub + 2));
        for (std::size_t i = 0; i < covered.size(); ++i) {
            std::uint32_t to;
            if (format == 1)
                to = std::uint16_t(covered[i] + u16(sub + 4));
            else if (format == 2 && i < u16(sub + 4))
                to = u16(sub + 6 + i * 2);
            else
                continue;
            // emplace keeps the first entry, so where two lookups cover the same glyph the one
            // read first wins.
            map_.emplace(covered[i], to);
        }
    }

    // Lists the covered glyphs in coverage order. Format 1 names them singly; format 2 gives
    // six-byte ranges, so a range of 5 to 7 adds 5, 6 and 7.
    std::vector<std::uint32_t> coverage(std::size_t off) const
    {
        std::vector<std::uint32_t> glyphs;
        const unsigned format = u16(off), count = u16(off + 2);
        for (unsigned i = 0; i < count; ++i) {
            if (format == 1) {
                glyphs.push_back(u16(off + 4 + i * 2));
            } else if (format == 2) {
                const std::size_t r = off + 4 + i * 6;
                // Glyph numbers have 16 bits, so a sound table needs no more than 65536 entries;
                // the cap stops overlapping ranges from growing the list without bound. The wider
                // counter lets a range that ends at 65535 finish.
                for (unsigned g = u16(r); g <= u16(r + 2) && glyphs.size() < 65536; ++g) glyphs.push_back(g);
            }
        }
        return glyphs;
    }

    std::vector<std::uint8_t> t_;
    std::unordered_map<std::uint32_t, std::uint32_t> map_;
};

// An opened font file and its measures in font units, upem of them to the em. The defaults serve
// the font without glyphs, whose face stays null.
struct Face {
    FT_Face face = nullptr;
    double upem = 1000;
    double winAscent = 880, winDescent = 120;
    double avgWidth = 500;
    double xMin = 0, xMax = 1000;
    double lineGap = 0;
    double underlinePos = -100, underlineThickness = 50;
    double strikePos = 250, strikeSize = 50;
    std::unique_ptr<VerticalForms> vertical;
};

// Entries are not removed, so the pointer returned stays good for the life of the program. A file
// that fails to open is remembered as null and not tried again.
Face* openFaceLocked(const FontFile& file)
{
    static std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
    const auto key = std::make_pair(file.path, file.index);
    if (auto it = faces.find(key); it != faces.end()) return it->second.get();
    auto f = std::make_unique<Face>();
    if (!library() || FT_New_Face(library(), file.path.c_str(), file.index, &f->face) != 0) {
        faces[key] = nullptr;
        return nullptr;
    }
    FT_Face ft = f->face;
    // Fonts that are not scalable report 0 here, and upem is a divisor later on.
    f->upem = ft->units_per_EM ? ft->units_per_EM : 1000;
    f->winAscent = ft->ascender;
    // FreeType gives the descender as a negative number below the baseline; here descent is a
    // positive distance.
    f->winDescent = -ft->descender;
    f->avgWidth = f->upem / 2;
    f->xMin = double(ft->bbox.xMin);
    f->xMax = double(ft->bbox.xMax);
    f->underlinePos = ft->underline_position;
    f->underlineThickness = ft->underline_thickness;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        // The Windows metrics replace the general ones when the table fills them in, because
        // sizeFont measures the cell by them.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            f->winAscent = os2->usWinAscent;
            f->winDescent = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0) f->avgWidth = os2->xAvgCharWidth;
        f->strikePos = os2->yStrikeoutPosition;
        f->strikeSize = os2->yStrikeoutSize;
    }
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA))) {
        const double typo = double(hhea->Ascender) - hhea->Descender;
        // External leading is the part of the line gap that the Windows cell has not already taken
        // up. With a gap of 90, a Windows cell of 1100 and an hhea height of 1050, 90 - 50 = 40
        // remains.
        f->lineGap = std::max(0.0, hhea->Line_Gap - ((f->winAscent + f->winDescent) - typo));
    }
    FT_ULong length = 0;
    std::vector<std::uint8_t> gsub;
    // The first call, with no buffer, asks for the length and the second reads the bytes. If the
    // read fails the table is dropped, and vertical text then uses the upright forms.
    if (FT_Load_Sfnt_Table(ft, TTAG_GSUB, 0, nullptr, &length) == 0 && length > 0) {
        gsub.resize(length);
        if (FT_Load_Sfnt_Table(ft, TTAG_GSUB, 0, gsub.data(), &length) != 0) gsub.clear();
    }
    f->vertical = std::make_unique<VerticalForms>(std::move(gsub));
    Face* raw = f.get();
    faces[key] = std::move(f);
    return raw;
}

// FreeType's 16.16 fixed point: 0.5 becomes 32768.
FT_Fixed fixed(double v)
{
    return FT_Fixed(std::lround(v * 65536.0));
}

// The settings of one realised font, worked out by sizeFont. Ascent and descent are in dots and
// the escapement is in radians; realiseFont sets vertical afterwards.
struct Params {
    Face* face = nullptr;
    std::string family;
    double ppemX = 16, ppemY = 16;
    std::int32_t ascent = 14, descent = 2;
    std::int32_t bold = 0;  // emboldening, dots
    bool italic = false;
    bool vertical = false;
    double escapement = 0;
    TextMetric metric;
};

// One size of a shared face. Several of these may use the same FT_Face, so each has its own
// FT_Size and makes it active before loading. Results are kept in maps under the engine's lock,
// and those for code points below 256 also in atomic arrays that are read without it.
class FtFont final : public RealFont {
public:
    explicit FtFont(Params p) : p_(std::move(p))
    {
        // The advances need a marker of their own because 0 is a real result, namely that of a
        // glyph that could not be loaded.
        for (auto& a : narrowAdvances_) a.store(kUnknown, std::memory_order_relaxed);
        std::lock_guard lock(engineLock());
        if (FT_New_Size(p_.face->face, &size_) != 0) size_ = nullptr;
        if (size_) {
            // FT_Set_Char_Size changes the face's active size, so without this line it would
            // resize another font. At 72 dpi a point is a dot, and the sizes are in 1/64: 16 dots
            // are passed as 1024.
            FT_Activate_Size(size_);
            FT_Set_Char_Size(p_.face->face, FT_F26Dot6(std::lround(p_.ppemX * 64)),
                             FT_F26Dot6(std::lround(p_.ppemY * 64)), 72, 72);
        }
    }
    ~FtFont() override
    {
        std::lock_guard lock(engineLock());
        if (size_) FT_Done_Size(size_);
    }

    const TextMetric& metrics() const override { return p_.metric; }
    double escapement() const override { return p_.escapement; }
    const std::string& family() const override { return p_.family; }

    // The font counts upwards from the baseline and the result downwards. At 20 dots to an em of
    // 1000, a position of -100 and a thickness of 50 give an offset of 2 and a thickness of 1.
    // Both are kept to at least one dot so that the line shows at small sizes.
    LineGeometry underline() const override
    {
        const double k = p_.ppemY / p_.face->upem;
        return {std::max(1, int(std::lround(-p_.face->underlinePos * k))),
                std::max(1, int(std::lround(p_.face->underlineThickness * k)))};
    }
    LineGeometry strikeOut() const override
    {
        const double k = p_.ppemY / p_.face->upem;
        return {-int(std::lround(p_.face->strikePos * k)), std::max(1, int(std::lround(p_.face->strikeSize * k)))};
    }

    std::int32_t advance(const TextChar& c) override
    {
        // A turned character moves the pen by the height of the cell, whatever its own width.
        if (turned(c)) return p_.ascent + p_.descent;
        // The single-byte characters, which most texts are made of, are read
        // without the engine's lock once they are known.
        const bool narrow = c.cp < kNarrow;
        if (narrow)
            if (const std::int32_t a = narrowAdvances_[c.cp].load(std::memory_order_relaxed); a != kUnknown) return a;
        std::lock_guard lock(engineLock());
        const std::uint32_t key = std::uint32_t(c.cp);
        if (auto it = advances_.find(key); it != advances_.end()) return it->second;
        std::int32_t a = 0;
        // The advance is in 1/64 dots and is rounded to the nearest dot: 672, or 10.5 dots, gives
        // (672 + 32) >> 6 = 11. Emboldening widens the glyph, so its dots are added.
        if (load(glyphIndex(c))) a = std::int32_t((p_.face->face->glyph->advance.x + 32) >> 6) + p_.bold;
        advances_[key] = a;
        if (narrow) narrowAdvances_[c.cp].store(a, std::memory_order_relaxed);
        return a;
    }

    // The reference stays valid as long as the font does, since masks are not dropped from the
    // map. A glyph that could not be rendered is kept as an empty mask.
    const GlyphMask& glyph(const TextChar& c) override
    {
        const bool narrow = c.cp < kNarrow && !turned(c);
        // The acquire pairs with the release store below: a thread that sees the pointer also sees
        // the finished mask behind it.
        if (narrow)
            if (const GlyphMask* g = narrowGlyphs_[c.cp].load(std::memory_order_acquire)) return *g;
        std::lock_guard lock(engineLock());
        // Bit 32 holds whether the character is turned, so the upright and the turned mask of one
        // code point do not collide.
        const std::uint64_t key = std::uint64_t(c.cp) | (std::uint64_t(turned(c)) << 32);
        auto it = glyphs_.find(key);
        if (it == glyphs_.end()) it = glyphs_.emplace(key, render(c)).first;
        // A map's elements stay where they are while others are added.
        if (narrow) narrowGlyphs_[c.cp].store(&it->second, std::memory_order_release);
        return it->second;
    }

private:
    // Double-byte characters are turned in a vertical font; single-byte ones are drawn and
    // measured as in horizontal text.
    bool turned(const TextChar& c) const { return p_.vertical && c.fullWidth; }

    FT_UInt glyphIndex(const TextChar& c) const
    {
        FT_UInt g = FT_Get_Char_Index(p_.face->face, FT_ULong(c.cp));
        if (turned(c) && p_.face->vertical) g = FT_UInt(p_.face->vertical->map(g));
        return g;
    }

    // Leaves the glyph in the face's slot, which the next load on that face overwrites, so callers
    // keep the lock until they are done with it. Bitmaps embedded in the font are skipped because
    // render needs an outline to transform.
    bool load(FT_UInt g)
    {
        if (!size_) return false;
        FT_Activate_Size(size_);
        return FT_Load_Glyph(p_.face->face, g, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) == 0 &&
               p_.face->face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
    }

    // The order of the transformations matters: emboldening and slant apply to the upright glyph,
    // then comes the turn within the cell, and last the rotation of the whole line. Outlines have
    // y upwards, the finished mask has y downwards.
    GlyphMask render(const TextChar& c)
    {
        GlyphMask mask;
        if (!load(glyphIndex(c))) return mask;
        FT_Outline& o = p_.face->face->glyph->outline;
        if (p_.bold > 0) FT_Outline_EmboldenXY(&o, p_.bold * 64, 0);
        if (p_.italic) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
            FT_Outline_Transform(&o, &shear);
        }
        if (turned(c)) {
            // A quarter turn counter-clockwise inside the character cell:
            // (x, y) -> (ascent - y, x - descent), y up.
            FT_Matrix quarter{0, -0x10000, 0x10000, 0};
            FT_Outline_Transform(&o, &quarter);
            // With ascent 14 and descent 2, the corner (0, 14) goes to (0, -2) and (16, -2) goes
            // to (16, 14), so a 16-dot cell fills the same space after the turn.
            FT_Outline_Translate(&o, p_.ascent * 64, -p_.descent * 64);
        }
        // Turns about the origin, the pen's position on the baseline, so the glyphs of a slanted
        // line still meet their pen positions.
        if (p_.escapement != 0) {
            const double cs = std::cos(p_.escapement), sn = std::sin(p_.escapement);
            FT_Matrix turn{fixed(cs), fixed(-sn), fixed(sn), fixed(cs)};
            FT_Outline_Transform(&o, &turn);
        }
        FT_BBox box;
        FT_Outline_Get_CBox(&o, &box);
        // The box is widened to whole dots. Shifting right rounds down for negative values too:
        // from -10 to 70 in 1/64 dots gives the columns -1 to 2, a width of 3.
        const FT_Pos x0 = box.xMin >> 6, y0 = box.yMin >> 6;
        const FT_Pos x1 = (box.xMax + 63) >> 6, y1 = (box.yMax + 63) >> 6;
        // A blank has no outline and ends here with an empty mask.
        if (x1 <= x0 || y1 <= y0) return mask;
        FT_Bitmap bm;
        FT_Bitmap_Init(&bm);
        bm.width = unsigned(x1 - x0);
        bm.rows = unsigned(y1 - y0);
        bm.pitch = int((bm.width + 7) / 8);
        bm.pixel_mode = FT_PIXEL_MODE_MONO;
        bm.num_grays = 2;
        std::vector<unsigned char> buffer(std::size_t(bm.pitch) * bm.rows, 0);
        bm.buffer = buffer.data();
        // Brings the corner of the box to the bitmap's origin. The shift is in whole dots, so the
        // shapes stay as they are.
        FT_Outline_Translate(&o, -x0 * 64, -y0 * 64);
        if (FT_Outline_Get_Bitmap(library(), &o, &bm) != 0) return mask;
        mask.left = std::int32_t(x0);
        // The first row's distance from the baseline, counted downwards: a glyph that reaches 12
        // dots up has top -12.
        mask.top = -std::int32_t(y1);
        mask.rows.resize(bm.rows);
        for (unsigned r = 0; r < bm.rows; ++r) {
            const unsigned char* row = buffer.data() + std::size_t(r) * std::size_t(bm.pitch);
            int start = -1;
            // Goes one step past the last column so that a run touching the right edge is closed.
            // Both ends of a run are inclusive: the dots 01101 give {1, 2} and {4, 4}.
            for (unsigned x = 0; x <= bm.width; ++x) {
                const bool on = x < bm.width && (row[x >> 3] & (0x80 >> (x & 7)));
                if (on && start < 0) start = int(x);
                if (!on && start >= 0) {
                    mask.rows[r].push_back({start, std::int32_t(x) - 1});
                    start = -1;
                }
            }
        }
        mask.width = std::int32_t(bm.width);
        mask.pitch = std::size_t(bm.pitch);
        // Clears the padding bits at the end of the rows. A width of 13 takes two bytes with 3
        // spare bits, and the last byte is masked with 0xF8.
        if (const unsigned spare = unsigned(bm.pitch) * 8 - bm.width)
            for (unsigned r = 0; r < bm.rows; ++r)
                buffer[std::size_t(r + 1) * mask.pitch - 1] &= std::uint8_t(0xFFu << spare);
        mask.bits = std::move(buffer);
        return mask;
    }

    static constexpr char32_t kNarrow = 256;
    static constexpr std::int32_t kUnknown = INT32_MIN;

    Params p_;
    FT_Size size_ = nullptr;
    std::unordered_map<std::uint32_t, std::int32_t> advances_;
    std::unordered_map<std::uint64_t, GlyphMask> glyphs_;
    std::array<std::atomic<std::int32_t>, kNarrow> narrowAdvances_;
    // These point into glyphs_, which owns the masks.
    std::array<std::atomic<const GlyphMask*>, kNarrow> narrowGlyphs_{};
};

// Sizes the font as GDI does: a positive height is the cell (ascent +
// descent of the face's Windows metrics), a negative one the em; a width is
// the average character width and stretches the glyphs across.
Params sizeFont(Face* face, const std::string& family, const LogFont& log, double height, double width)
{
    Params p;
    p.face = face;
    p.family = family;
    const double cell = face->winAscent + face->winDescent;
    if (std::lround(height) == 0) height = 16;
    if (height > 0) {
        // With Windows metrics of 900 and 300 on an em of 1000, a height of 24 gives 24 * 1000 /
        // 1200 = 20 dots per em, ascent 18 and descent 6. A height of -20 leads to the same font.
        p.ppemY = height * face->upem / cell;
        p.ascent = std::int32_t(std::lround(face->winAscent * height / cell));
        // Taken as the remainder, so that rounding cannot make the cell differ from the height
        // asked for.
        p.descent = std::int32_t(std::lround(height)) - p.ascent;
    } else {
        p.ppemY = -height;
        p.ascent = std::int32_t(std::lround(face->winAscent * p.ppemY / face->upem));
        p.descent = std::int32_t(std::lround(face->winDescent * p.ppemY / face->upem));
    }
    p.ppemY = std::max(p.ppemY, 1.0);
    const double naturalAverage = face->avgWidth * p.ppemY / face->upem;
    const double w = std::fabs(width);
    // The glyphs are stretched by the ratio of the width asked for to the natural one. If the
    // average is 10 dots at 20 per em, a width of 15 gives 30 across. A width that rounds to 0
    // keeps the proportions.
    p.ppemX = (std::lround(w) > 0 && naturalAverage > 0) ? p.ppemY * w / naturalAverage : p.ppemY;
    // One dot of emboldening for about 24 dots of em, and at least one: 48 dots per em give 2.
    p.bold = log.weight >= 600 ? std::max(1, int(std::lround(p.ppemY / 24.0))) : 0;
    p.italic = log.italic;
    // The record counts in tenths of a degree, so 900 becomes a quarter turn.
    p.escapement = log.escapement * 3.14159265358979323846 / 1800.0;

    TextMetric& m = p.metric;
    m.ascent = p.ascent;
    m.descent = p.descent;
    m.height = p.ascent + p.descent;
    m.internalLeading = std::max(0, m.height - std::int32_t(std::lround(p.ppemY)));
    m.externalLeading = std::int32_t(std::lround(face->lineGap * p.ppemY / face->upem));
    m.aveCharWidth =
        (std::lround(w) > 0 ? std::int32_t(std::lround(w)) : std::int32_t(std::lround(naturalAverage))) + p.bold;
    m.maxCharWidth = std::int32_t(std::lround((face->xMax - face->xMin) * p.ppemX / face->upem)) + p.bold;
    m.weight = log.weight == FW_DONTCARE ? FW_NORMAL : log.weight;
    m.italic = log.italic;
    m.underlined = log.underline;
    m.struckOut = log.strikeOut;
    m.charSet = log.charSet;
    m.pitchAndFamily = log.pitchAndFamily;
    m.digitizedAspectX = 96;
    m.digitizedAspectY = 96;
    return p;
}

}  // namespace

bool familyInstalled(const std::string& family)
{
    std::lock_guard lock(engineLock());
    return findFamilyLocked(family).has_value();
}

// The caller passes an i inside the text and moves on by length.
TextChar decodeCp932At(std::string_view bytes, std::size_t i, std::size_t& length)
{
    // Code points by CP932 code, filled as characters are met, each entry
    // the code point plus one (0: not met yet). Two threads that meet the
    // same character store the same value.
    static std::array<std::atomic<std::uint32_t>, 65536> table{};
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    // No byte of the ASCII range leads a double-byte character.
    const std::size_t n = b0 < 0x80 ? 1 : platform::text::charBytes(bytes, i);
    length = n;
    const std::uint16_t code = n == 2 ? std::uint16_t((b0 << 8) | static_cast<std::uint8_t>(bytes[i + 1])) : b0;
    std::atomic<std::uint32_t>& entry = table[code];
    std::uint32_t stored = entry.load(std::memory_order_relaxed);
    if (stored == 0) {
        char32_t cp;
        const std::string u = platform::text::utf8(bytes.substr(i, n));
        const auto* s = reinterpret_cast<const unsigned char*>(u.data());
        // Puts the code point together from the UTF-8 bytes. The CP932 character 82 A0 converts to
        // E3 81 82, giving 0x3000 | 0x40 | 0x02 = U+3042. An empty conversion is stored as code
        // point 0, so it is not tried again.
        if (u.empty())
            cp = 0;
        else if (s[0] < 0x80)
            cp = s[0];
        else if (s[0] < 0xE0 && u.size() >= 2)
            cp = char32_t(((s[0] & 0x1F) << 6) | (s[1] & 0x3F));
        else if (s[0] < 0xF0 && u.size() >= 3)
            cp = char32_t(((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
        else if (u.size() >= 4)
            cp = char32_t(((s[0] & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F));
        else
            cp = 0xFFFD;
        stored = std::uint32_t(cp) + 1;
        entry.store(stored, std::memory_order_relaxed);
    }
    // Full width means two bytes in CP932, so half-width katakana count as narrow although their
    // code points are high.
    return {char32_t(stored - 1), n == 2};
}

void decodeCp932(std::string_view bytes, std::vector<TextChar>& out)
{
    out.clear();
    forEachChar(bytes, [&](const TextChar& c) { out.push_back(c); });
}

namespace {

// A realised font by the fields of the record that shape it.
struct FontKey {
    std::string face;
    long height, width;
    std::int32_t escapement;
    bool bold, italic;
    bool operator==(const FontKey&) const = default;
};

// Combines the fields that operator== compares, so equal keys have equal hashes.
struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const
    {
        std::size_t h = std::hash<std::string>{}(k.face);
        for (long v : {k.height, k.width, long(k.escapement), long(k.bold) << 1 | long(k.italic)})
            h = h * 1000003u ^ std::hash<long>{}(v);
        return h;
    }
};

}  // namespace

std::shared_ptr<RealFont> realiseFont(const LogFont& log, double height, double width)
{
    // Glyphs larger than this would only be wild records; they are drawn at
    // this size rather than exhausting memory.
    constexpr double kLargest = 8192;
    height = std::clamp(height, -kLargest, kLargest);
    width = std::clamp(width, -kLargest, kLargest);
    // Looked up by what the record says, before any name is converted:
    // the drawers make and measure a font for every character, so the key
    // is built without text of its own and compared field by field.
    const FontKey key{log.faceName,   std::lround(height * 64), std::lround(width * 64),
                      log.escapement, log.weight >= 600,        log.italic};
    static std::unordered_map<FontKey, std::shared_ptr<RealFont>, FontKeyHash> fonts;
    {
        // The lock is released while the name is resolved. Two threads may therefore both miss and
        // build the same font; the later one replaces the entry, and the earlier font lives on
        // with its holders.
        std::lock_guard lock(engineLock());
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    }
    const std::string faceUtf8 = platform::text::utf8(log.faceName);
    const bool vertical = !faceUtf8.empty() && faceUtf8.front() == '@';
    std::string family = faceFamily(faceUtf8);

    std::lock_guard lock(engineLock());
    std::optional<FontFile> file = findFamilyLocked(family);
    // The face table may name a family that is not installed here; the default family is then
    // tried.
    if (!file) {
        family = defaultFamily();
        file = findFamilyLocked(family);
    }
    Face* face = file ? openFaceLocked(*file) : nullptr;
    if (!face) {
        // Nothing to draw with: a font without glyphs keeps the metrics sane.
        static Face none;
        face = &none;
    }
    Params p = sizeFont(face, family, log, height, width);
    p.vertical = vertical;
    // The whole cache is dropped when it grows past 512 fonts. Fonts still held by callers survive
    // through their shared pointers.
    if (fonts.size() > 512) fonts.clear();
    std::shared_ptr<RealFont> font;
    if (face->face) {
        font = std::make_shared<FtFont>(std::move(p));
    } else {
        // Stands in when no font file can be opened: text takes up its average width but shows no
        // dots.
        struct Blank final : RealFont {
            explicit Blank(Params q) : p(std::move(q)) {}
            const TextMetric& metrics() const override { return p.metric; }
            std::int32_t advance(const TextChar&) override { return p.metric.aveCharWidth; }
            const GlyphMask& glyph(const TextChar&) override { return empty; }
            double escapement() const override { return p.escapement; }
            LineGeometry underline() const override { return {}; }
            LineGeometry strikeOut() const override { return {}; }
            const std::string& family() const override { return p.family; }
            Params p;
            GlyphMask empty;
        };
        font = std::make_shared<Blank>(std::move(p));
    }
    fonts[key] = font;
    return font;
}

}  // namespace platform::gdi
