// Data preparation of the 2-D symbols: blank trimming and the file-insert
// escapes "^T name ^T", "^U name ^U" and "^V name ^V".
//
// Label data reaches a symbol from database rows, host files and handheld
// terminals, so an insert escape must not be able to put any readable file
// of the machine (settings with passwords among them) into a printed
// symbol: names are resolved inside one insert folder only, and a name
// that leads out of it (an absolute path elsewhere, "..", a link) is
// refused like a file that does not open.
#include "draw/symbols.h"

#include "common/yvlib.h"
#include "cubemark/symbol_request.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace draw::symbols {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxFileName = 600;

// cs: the system character set, looked up once per text rather than for
// every byte.
std::size_t charLength(std::string_view t, std::size_t i, int cs)
{
    return i + 1 < t.size() && iskanjiex(static_cast<unsigned char>(t[i]), cs) ? 2 : 1;
}

// A half-width blank, or the system character set's full-width blank.
std::size_t blankAt(std::string_view t, std::size_t i, int cs)
{
    if (t[i] == ' ') return 1;
    if (charLength(t, i, cs) != 2) return 0;
    const std::uint16_t wide = YvGetConstWChar(0, 0);  // first byte in the low byte
    return static_cast<unsigned char>(t[i]) == (wide & 0xFF) && static_cast<unsigned char>(t[i + 1]) == (wide >> 8) ? 2
                                                                                                                    : 0;
}

// The data-length bytes without blanks at either end; nullopt when all of
// them are blank. The record's data length follows.
std::optional<std::string_view> trimmed(std::uint8_t* rec, std::string_view text, int cs)
{
    std::string_view t = text.substr(0, std::min<std::size_t>(record::u16(rec, record::kDataLength), text.size()));
    std::size_t start = 0;
    while (start < t.size()) {
        const std::size_t b = blankAt(t, start, cs);
        if (!b) break;
        start += b;
    }
    if (start >= t.size()) return std::nullopt;
    std::size_t end = start;
    for (std::size_t i = start; i < t.size();) {
        const std::size_t n = charLength(t, i, cs);
        if (!blankAt(t, i, cs)) end = i + n;
        i += n;
    }
    record::put16(rec, record::kDataLength, std::int32_t(end - start));
    return t.substr(start, end - start);
}

std::string cp932Path(const char* p)
{
    return p ? platform::text::utf8(p) : std::string();
}

// The bytes of an insert file inside the insert folder; nullopt when it is
// outside, not a plain file, larger than a symbol request can carry, or
// does not open.
std::optional<std::string> insertFile(std::string_view nameCp932)
{
    std::error_code ec;
    const fs::path folder = fs::canonical(insertFolder(), ec);
    if (ec) return std::nullopt;
    const fs::path root = folder.parent_path();
    const fs::path wanted = platform::paths::localPath(platform::text::utf8(nameCp932), root, folder);
    const fs::path real = fs::canonical(wanted, ec);
    if (ec) return std::nullopt;
    const auto [f, r] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    if (f != folder.end() || r == real.end()) return std::nullopt;
    const int fd = ::open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= cubemark::request::kMaxDataBytes) {
        std::string b(std::size_t(st.st_size), '\0');
        std::size_t got = 0;
        while (got < b.size()) {
            const ssize_t n = ::read(fd, b.data() + got, b.size() - got);
            if (n <= 0) break;
            got += std::size_t(n);
        }
        if (got == b.size()) bytes = std::move(b);
    }
    ::close(fd);
    return bytes;
}

// The position of the first "^" at or after from, stepping by characters.
std::size_t nextCaret(std::string_view t, std::size_t from, int cs)
{
    for (std::size_t i = from; i < t.size(); i += charLength(t, i, cs))
        if (t[i] == '^') return i;
    return std::string_view::npos;
}

int modeOf(char letter)
{
    switch (letter) {
        case 'T':
            return 0;
        case 'U':
            return 1;
        case 'V':
            return 2;
        default:
            return -1;
    }
}

fs::path& insertFolderOverride()
{
    static fs::path folder;
    return folder;
}

}  // namespace

void setInsertFolder(const fs::path& folder)
{
    insertFolderOverride() = folder;
}

fs::path insertFolder()
{
    if (!insertFolderOverride().empty()) return insertFolderOverride();
    const fs::path ini = cp932Path(MQLGetIniFileName());
    const std::string fallback = (ini.parent_path().parent_path() / "Dat").string();
    char value[600] = {};
    GetPrivateProfileString("System Data", "SymbolFileFolder", platform::text::cp932(fallback).c_str(), value,
                            sizeof value, MQLGetIniFileName());
    return cp932Path(value);
}

std::uint32_t PrepareSymbolDataFnDW(std::uint8_t* rec, const char* textIn, std::string& out)
{
    out.clear();
    if (!rec || !textIn) return 0;
    std::string_view t(textIn);
    const int cs = GetSystemCharset();
    if (record::u32(rec, record::kFlags) & record::kTrimFlag) {
        const auto kept = trimmed(rec, t, cs);
        if (!kept) return 0;
        t = *kept;
    }
    if (record::u16(rec, record::kDataLength) == 0 || t.empty()) return 0;

    char opened = 0;
    for (std::size_t i = 0; i < t.size();) {
        if (t[i] != '^') {
            const std::size_t n = charLength(t, i, cs);
            out.append(t.substr(i, n));
            i += n;
            continue;
        }
        if (i + 1 >= t.size()) {  // a caret at the end stays
            out += '^';
            break;
        }
        const char letter = t[i + 1];
        if (modeOf(letter) < 0) {
            out.append(t.substr(i, 2));
            i += 2;
            continue;
        }
        const std::size_t close = nextCaret(t, i + 2, cs);
        if (close == std::string_view::npos || close + 1 >= t.size() || t[close + 1] != letter ||
            (opened && opened != letter))
            return out.clear(), 0;
        opened = letter;
        rec[record::kDataMode] = std::uint8_t(modeOf(letter));
        const std::string_view name = t.substr(i + 2, close - i - 2);
        const auto bytes = name.size() <= kMaxFileName ? insertFile(name) : std::nullopt;
        if (!bytes) {
            ErrorMessageNFnV(nullptr, kErrorInsertFile, 0);
            return out.clear(), 0;
        }
        out += *bytes;
        i = close + 2;
    }
    return std::uint32_t(out.size());
}

}  // namespace draw::symbols
