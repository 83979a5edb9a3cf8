// The printer fonts of the handheld's command builders: the file fonts of
// RZ72.FNT (names and character sizes), the eight built-in kanji fonts,
// the look-up of a face name, and the conversion of lengths from 0.1 mm to
// printer dots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace handheld::fonts {

// Where the font file lies on the device.
constexpr std::string_view kFontFile = "\\PALLEXOII\\RZ72.FNT";
// What the program says when the fonts cannot be loaded.
constexpr std::string_view kLoadFailedText = "フォント初期化は失敗しました。";

constexpr std::size_t kMaxFileFonts = 24;
constexpr std::size_t kKanjiFonts = 8;
constexpr std::size_t kNameBytes = 20;

struct FontSize {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

struct FileFont {
    std::string name;  // ANSI, up to its first NUL
    FontSize alphanumeric;
    FontSize numeric;
};

struct FontTables {
    std::array<FileFont, kMaxFileFonts> files;
    std::size_t fileCount = 0;
    std::array<std::string, kKanjiFonts> kanji;  // ANSI names
    std::size_t kanjiCount = 0;
};

struct LoadResult {
    bool ok = false;
    std::string error;   // kLoadFailedText when the load failed
    std::string reason;  // what was wrong, for the trace
    FontTables tables;
};
// Reads the font file's bytes: the header (0x55, 0xAA, -, 0x0A, count at
// most 24), then each font's name and the size record at its data address
// less 0xA00000, every read inside the file.
LoadResult readFontFile(std::string_view bytes);
// Reads the device's font file (kFontFile).
LoadResult loadFonts();

enum class FontKind { Kanji, File };
struct LookUp {
    std::size_t index = 0;
    FontKind kind = FontKind::File;
    bool found = false;
};
// Exact byte comparison, kanji names first.
LookUp lookUp(const FontTables& t, std::string_view faceName);
// The character height of kanji font index by its name; 24 for a name that
// does not begin with a double-byte character or that the table lacks.
int kanjiHeight(const FontTables& t, std::size_t index);
// Zero sizes for an index beyond the file fonts.
FontSize fileFontSize(const FontTables& t, std::size_t index, bool numeric);

// Head density in dots per 10 mm by the format's printer type.
int headDensity(int printerType);
// v (0.1 mm) x density x 0.01, halves away from zero.
int dots(std::int16_t v, int density);

}  // namespace handheld::fonts
