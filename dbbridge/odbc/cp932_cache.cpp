// UTF-8 to CP932 a character at a time through a table of the characters
// met so far, each converted once by the converter: a long result pays the
// converter once per distinct character, not once per value, and a value
// needs no allocation of its own.
#include "dbbridge/odbc.h"

#include "platform/text.h"

#include <array>
#include <cstdint>
#include <memory>

namespace dbbridge::odbc {
namespace {

// What one character of the Basic Multilingual Plane became; size 0: not
// met yet, kWhole: convert the value whole (the character alone came out
// longer than an entry holds).
struct Entry {
    std::uint8_t size = 0;
    char bytes[3] = {};
};
constexpr std::uint8_t kWhole = 0xFF;

using Table = std::array<Entry, 0x10000>;

// One table a thread, so that threads with connections of their own never
// share one.
Table& table()
{
    thread_local std::unique_ptr<Table> t = std::make_unique<Table>();
    return *t;
}

// The code point of the two- or three-byte sequence at text[i], or -1 when
// it is not one well formed (overlong, a surrogate, cut short, or of four
// bytes): such a value goes through the converter whole.
long codePoint(std::string_view text, std::size_t i, std::size_t& length)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    const auto continues = [&](std::size_t k) { return i + k < text.size() && (byte(k) & 0xC0) == 0x80; };
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        if (!continues(1)) return -1;
        const long cp = ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
        return cp < 0x80 ? -1 : cp;
    }
    if ((lead & 0xF0) == 0xE0) {
        length = 3;
        if (!continues(1) || !continues(2)) return -1;
        const long cp = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        return (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) ? -1 : cp;
    }
    return -1;
}

}  // namespace

void appendCp932ByCharacter(std::string& out, std::string_view utf8)
{
    const std::size_t start = out.size();
    Table& t = table();
    bool whole = false;
    for (std::size_t i = 0; i < utf8.size() && !whole;) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            const std::size_t from = i;
            while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
            out.append(utf8.substr(from, i - from));
            continue;
        }
        std::size_t length = 0;
        const long cp = codePoint(utf8, i, length);
        if (cp < 0) {
            whole = true;
            break;
        }
        Entry& e = t[static_cast<std::size_t>(cp)];
        if (e.size == 0) {
            const std::string alone = platform::text::cp932(utf8.substr(i, length));
            if (alone.empty() || alone.size() > sizeof e.bytes) {
                e.size = kWhole;
            } else {
                alone.copy(e.bytes, alone.size());
                e.size = static_cast<std::uint8_t>(alone.size());
            }
        }
        if (e.size == kWhole) {
            whole = true;
            break;
        }
        out.append(e.bytes, e.size);
        i += length;
    }
    if (!whole) return;
    // Reached only when a character needs the converter's view of the
    // whole value: start over with it.
    out.resize(start);
    out.append(platform::text::cp932(utf8));
}

}  // namespace dbbridge::odbc
