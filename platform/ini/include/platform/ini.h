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
// replace it atomically (or, for a change within one disk sector, write it
// in place while readers wait on the lock), so a reader never sees half a
// file; a write that returns true is on the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
    // Whether set() would take these names and value, and whether the key
    // already reads as that value (a write that would change nothing).
    static bool canSet(std::string_view section, std::string_view key, std::string_view value);
    bool holds(std::string_view section, std::string_view key, std::string_view value) const;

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

// The file as last read by this process, parsed once and shared, for
// callers that read a key at a time: a program reads the same settings
// file for every key of its start and every object it draws. The copy is
// used again only while the file is provably the one it was read from:
// same device, inode, size, modification and change times, and read more
// than kSettledSeconds after its last change, because a file system stamps
// times coarsely (a tick of the kernel's clock, two seconds on FAT) and a
// change within the same tick would keep the same times. Otherwise the
// file is read again, and parsed again only when its bytes differ from the
// copy's; a write through this layer keeps what it wrote as the copy. A
// missing file gives an empty document.
constexpr int kSettledSeconds = 3;
std::shared_ptr<const Document> cachedDocument(const std::string& path);

std::string readString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view fallback = {}, std::size_t bufferBytes = kValueBuffer);

// The whole number formed by the value's leading characters (optional sign,
// decimal digits); the default when the key is missing, 0 when the value does
// not begin with a number.
std::int32_t readInt(const std::string& path, std::string_view section, std::string_view key, std::int32_t fallback);

// Parses a value as readInt does.
std::int32_t leadingInt(std::string_view value);

// How a write reaches the disk. Durable: on it when the call returns.
// Lazy: a change of the same length within one sector is written in place
// and left to the system to write back (a value that only shows a state,
// which a crash may leave at its old value); any other change is durable,
// so that a crash never leaves a file half replaced.
enum class Flush { Durable, Lazy };

// A key that already reads as the value leaves the file untouched (no
// rewrite, no flush to disk).
bool writeString(const std::string& path, std::string_view section, std::string_view key, std::string_view value,
                 Flush flush = Flush::Durable);

// How many changes this process's writes have flushed to the disk (each
// in-place flush or replacement once): what a caller that must keep its
// writes cheap counts them by.
std::uint64_t commitCount();
// One key changed by a read-modify-write that holds the file's lock from
// the read to the write, so that two processes moving the same number
// never both start from the same value. fn gets the key's value (nothing
// when the key is missing) and gives the new one, or nothing to leave the
// file as it is. False when the file cannot be locked, read or written, or
// the new value cannot stand on one line; the file is then unchanged. fn
// runs under the lock: it must not read the same file through this layer.
using Update = std::function<std::optional<std::string>(const std::optional<std::string>&)>;
bool update(const std::string& path, std::string_view section, std::string_view key, const Update& fn);

// The section form: several keys of one section read and written under one
// hold of the file's lock, so that keys that belong together (a counter and
// the order it counts under) are never seen or written half moved by
// another writer. fn gets the keys' values in the order of keys (nothing
// for a missing key) and gives one new value per key (nothing leaves that
// key as it is), or nothing at all to leave the file. A result of another
// count, or a value that cannot stand on one line, is refused: false, and
// the file is unchanged, as it is when it cannot be locked, read or
// written. fn runs under the lock: it must not read the same file through
// this layer.
using Values = std::vector<std::optional<std::string>>;
using SectionUpdate = std::function<std::optional<Values>(const Values&)>;
bool update(const std::string& path, std::string_view section, const std::vector<std::string>& keys,
            const SectionUpdate& fn);

// Keys of any sections set under one hold of the file's lock and written
// once, the whole file beside itself and renamed into place, so that a
// reader sees either none of them or all. Keys that already read as their
// values are left; when none changes the file is untouched. A value that
// cannot stand on one line is refused: false, and the file is unchanged,
// as it is when it cannot be locked, read or written.
struct KeyWrite {
    std::string section, key, value;
};
bool writeStrings(const std::string& path, const std::vector<KeyWrite>& writes);

bool deleteKey(const std::string& path, std::string_view section, std::string_view key);
bool deleteSection(const std::string& path, std::string_view section);

}  // namespace platform::ini
