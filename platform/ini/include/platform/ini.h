// INI files with the semantics of the Windows profile functions, which the
// suite's settings files (KSB.ini, MARQUILL.INI, Tracelet.ini) were written
// for:
//  - section and key names compare without regard to case (ASCII letters
//    outside double-byte characters);
//  - the first matching section and the first matching key in it win;
//  - a value runs to the end of the line, surrounding blanks dropped, and a
//    value wrapped in matching quotes loses them;
//  - a missing file, section or key gives the caller's default;
//  - writing replaces the value in place or adds the key or section, and
//    keeps every other line (comments, unknown lines, other sections).
// Names and values are bytes as they stand in the file (CP932).
//
// Writes are serialised between processes with a lock on the file and
// replace it atomically, so a reader never sees half a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ini {

// The Windows profile buffer most callers use: 1024 bytes with the
// terminator, so a value holds at most 1023 bytes.
constexpr std::size_t kValueBuffer = 1024;

// A parsed file that keeps its lines as they were.
class Document {
public:
    Document() = default;
    static Document parse(std::string_view content);
    // Reads the file; a missing or unreadable file gives an empty document.
    static Document load(const std::string& path);

    bool hasValue(std::string_view section, std::string_view key) const;
    std::string value(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    // Key and value of every key line of the section, in file order.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

    // False when a name or value could not be written as one line.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

    std::string serialize() const;

private:
    struct Line {
        std::string text;  // without its line end
        std::string eol;   // its own line end as read, empty for a last line without one
        enum Kind { Other, Section, Key } kind = Other;
        std::string name;   // section or key name, trimmed
        std::string value;  // key value, trimmed and unquoted
    };
    static Line classify(std::string text, std::string eol);
    // A new line, ended as the file's first line is.
    Line newLine(std::string text) const { return classify(std::move(text), eol_); }
    // Before a line is added after the last one, the last one gets an end.
    void endLastLine();
    // Index range [begin, end) of the first matching section's body, or npos.
    std::pair<std::size_t, std::size_t> findSection(std::string_view section) const;
    std::size_t findKey(std::size_t begin, std::size_t end, std::string_view key) const;

    std::vector<Line> lines_;
    std::string eol_ = "\r\n";
};

std::string readString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view fallback = {}, std::size_t bufferBytes = kValueBuffer);

// The whole number formed by the value's leading characters (optional sign,
// decimal digits); the default when the key is missing, 0 when the value does
// not begin with a number.
std::int32_t readInt(const std::string& path, std::string_view section, std::string_view key, std::int32_t fallback);

// Parses a value as readInt does.
std::int32_t leadingInt(std::string_view value);

bool writeString(const std::string& path, std::string_view section, std::string_view key, std::string_view value);
// One key changed by a read-modify-write that holds the file's lock from
// the read to the write, so that two processes moving the same number
// never both start from the same value. fn gets the key's value (nothing
// when the key is missing) and gives the new one, or nothing to leave the
// file as it is. False when the file cannot be locked, read or written, or
// the new value cannot stand on one line; the file is then unchanged.
using Update = std::function<std::optional<std::string>(const std::optional<std::string>&)>;
bool update(const std::string& path, std::string_view section, std::string_view key, const Update& fn);

bool deleteKey(const std::string& path, std::string_view section, std::string_view key);
bool deleteSection(const std::string& path, std::string_view section);

}  // namespace platform::ini
