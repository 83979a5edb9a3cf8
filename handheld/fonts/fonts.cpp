/*
 * Turns the bytes of the printer font file into FontTables, adds the built-in kanji names, and
 * answers look-ups, character heights and dot lengths from them. loadFonts fetches the bytes from
 * the device and hands them to readFontFile, which touches no file itself; both report a fault
 * through LoadResult. lookUp yields a kind and an index, and the kind decides whether the index
 * belongs to kanjiHeight or to fileFontSize. The tables are passed in by the caller, so nothing is
 * shared between calls.
 */
#include "handheld/fonts.h"

#include "platform/bytes.h"
#include "platform/handheld/device.h"
#include "platform/text.h"

#include <fstream>
#include <iterator>

namespace handheld::fonts {
namespace {

constexpr std::size_t kHeaderBytes = 24;
// 20 bytes of name and a 32-bit data address.
constexpr std::size_t kEntryBytes = 24;
// One 16-bit word that is not read, then width and height of the alphanumeric and of the numeric
// characters, 16 bits each.
constexpr std::size_t kSizeRecordBytes = 10;
// Addresses in the file count from here: 0xA00030 means offset 48.
constexpr std::uint32_t kDataBase = 0xA00000;
// Larger than any font file the printers carry; a bigger one is no font file.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// The built-in kanji fonts in their index order.
constexpr std::array<std::string_view, kKanjiFonts> kKanjiNames = {
    "標準２４×２４", "標準１６×１６", "外部フォント２", "外部フォント３",
    "標準３２×３２", "標準１５×１５", "標準１８×２１",  "標準２３×２３",
};

struct KanjiHeight {
    std::string_view name;
    int height;
};
// The height is the number after the ×. The two external fonts are not listed and so get the
// default.
constexpr KanjiHeight kKanjiHeights[] = {
    {"標準１５×１５", 15}, {"標準１６×１６", 16}, {"標準１８×２１", 21}, {"標準２３×２３", 23},
    {"標準２４×２４", 24}, {"標準３２×３２", 32}, {"標準３５×３６", 36},
};
constexpr int kDefaultKanjiHeight = 24;

LoadResult failure(std::string reason)
{
    LoadResult r;
    r.error = std::string(kLoadFailedText);
    r.reason = std::move(reason);
    return r;
}

}  // namespace

LoadResult readFontFile(std::string_view bytes)
{
    if (bytes.size() < kHeaderBytes) return failure("the font file is shorter than its 24-byte header");
    platform::bytes::Reader r(bytes);
    if (r.u8(0) != 0x55 || r.u8(1) != 0xAA || r.u8(3) != 0x0A)
        return failure("the font file does not begin with 55 AA .. 0A");
    const std::size_t count = r.u8(4);
    // The count byte can say up to 255; this check keeps the index into the 24 table places in
    // range.
    if (count > kMaxFileFonts) return failure("the font file names " + std::to_string(count) + " fonts, above 24");
    LoadResult out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderBytes + kEntryBytes * i;
        if (at + kEntryBytes > bytes.size())
            return failure("the font file ends inside the entry of font " + std::to_string(i));
        std::string_view name = bytes.substr(at, kNameBytes);
        const std::uint32_t address = r.u32(at + kNameBytes);
        // The order keeps the unsigned subtractions from wrapping: first the address is at or
        // above the base, then the offset is within the file, then ten bytes are left. In a file
        // of 58 bytes offset 48 passes and 49, with nine left, fails.
        if (address < kDataBase || address - kDataBase > bytes.size() ||
            bytes.size() - (address - kDataBase) < kSizeRecordBytes)
            return failure("the data address of font " + std::to_string(i) + " lies outside the font file");
        const std::size_t data = address - kDataBase;
        FileFont& f = out.tables.files[i];
        // Without a NUL find gives npos, and substr keeps all 20 bytes.
        f.name.assign(name.substr(0, name.find('\0')));
        f.alphanumeric = {r.u16(data + 2), r.u16(data + 4)};
        f.numeric = {r.u16(data + 6), r.u16(data + 8)};
    }
    out.tables.fileCount = count;
    // Stored in code page 932, because lookUp compares bytes.
    for (std::size_t i = 0; i < kKanjiFonts; ++i) out.tables.kanji[i] = platform::text::cp932(kKanjiNames[i]);
    out.tables.kanjiCount = kKanjiFonts;
    out.ok = true;
    return out;
}

LoadResult loadFonts()
{
    const std::filesystem::path path = platform::handheld::devicePathIgnoringCase(kFontFile);
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure("cannot open " + path.string());
    std::string bytes;
    // Room for one byte above the limit, so that a file too large shows by its length instead of
    // being cut to fit unnoticed.
    bytes.resize(kMaxFileBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxFileBytes) return failure(path.string() + " is too large for a font file");
    return readFontFile(bytes);
}

LookUp lookUp(const FontTables& t, std::string_view faceName)
{
    for (std::size_t i = 0; i < t.kanjiCount; ++i)
        if (t.kanji[i] == faceName) return {.index = i, .kind = FontKind::Kanji, .found = true};
    // Among equal names the lowest index wins, and a file font that bears a kanji font's name is
    // not reached.
    for (std::size_t i = 0; i < t.fileCount; ++i)
        if (t.files[i].name == faceName) return {.index = i, .kind = FontKind::File, .found = true};
    // Index 0 and kind File: a caller that ignores found ends up with the first file font.
    return {};
}

int kanjiHeight(const FontTables& t, std::size_t index)
{
    if (index >= t.kanjiCount) return kDefaultKanjiHeight;
    const std::string& name = t.kanji[index];
    if (name.empty() || !platform::text::isLeadByte(static_cast<std::uint8_t>(name[0]))) return kDefaultKanjiHeight;
    // This table is UTF-8 and the stored name code page 932, hence the conversion before
    // comparing.
    for (const KanjiHeight& h : kKanjiHeights)
        if (platform::text::cp932(h.name) == name) return h.height;
    return kDefaultKanjiHeight;
}

FontSize fileFontSize(const FontTables& t, std::size_t index, bool numeric)
{
    if (index >= t.fileCount) return {};
    return numeric ? t.files[index].numeric : t.files[index].alphanumeric;
}

int headDensity(int printerType)
{
    return printerType == 1 ? 120 : 80;
}

int dots(std::int16_t v, int density)
{
    double d = static_cast<double>(v) * density * 0.01;
    // The cast cuts towards zero, so the half must carry the sign of v: -3 at 120 gives -3.6, then
    // -4.1, then -4.
    d += v >= 0 ? 0.5 : -0.5;
    return static_cast<int>(d);
}

}  // namespace handheld::fonts
