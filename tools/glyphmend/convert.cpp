#include "glyphmend/convert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace glyphmend {

namespace {

constexpr unsigned kLineRoom = 4096;  // the field ends within a line of this many bytes
constexpr unsigned kMostBytes = 1024;
constexpr std::size_t kChunk = 1 << 20;
constexpr char kEndOfFile = 0x1A;
constexpr char kBlank = 0x20;

// A file descriptor closed when it goes.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Converts the lines of buf[0, size) in place; returns the bytes done (up
// to the end of the last whole line). At the end of the file the rest is
// the last line, without its end: it gains CR LF (in place of a closing
// 0x1A), noted in addLineEnd.
std::size_t convertLines(std::vector<char>& buf, std::size_t size, bool atEnd, unsigned start, unsigned count,
                         bool& addLineEnd)
{
    std::size_t pos = 0;
    auto convertLine = [&](std::size_t from, std::size_t end) {
        // An empty line, or one that starts with a NUL, is passed over.
        if (end > from && buf[from] != 0) ConvertField({buf.data() + from, end - from}, start, count);
    };
    while (pos < size) {
        const char* lf = static_cast<const char*>(std::memchr(buf.data() + pos, '\n', size - pos));
        if (!lf) break;
        const std::size_t lfAt = std::size_t(lf - buf.data());
        const std::size_t end = lfAt > pos && buf[lfAt - 1] == '\r' ? lfAt - 1 : lfAt;
        convertLine(pos, end);
        pos = lfAt + 1;
    }
    if (!atEnd || pos == size) return pos;
    // The last line has no end of its own. A closing 0x1A is no part of it:
    // alone it stays, after a line it gives way to the CR LF.
    std::size_t end = size;
    if (buf[end - 1] == kEndOfFile) --end;
    if (end == pos || buf[pos] == 0) return size;
    convertLine(pos, end);
    addLineEnd = true;
    return end;
}

}  // namespace

Pair ConvertPair(std::uint8_t high, std::uint8_t low)
{
    if (high == 0x20 && low == 0x20) return {0x81, 0x40};
    if (high == 0x20 || low < 0x20) return {std::uint8_t(high + 0x60), low};
    // The lead byte's offset halves as a signed byte, so lead bytes above
    // the JIS range wrap as they always have.
    const auto half = std::int8_t(std::uint8_t(high - 0x21)) >> 1;
    std::uint8_t first = std::uint8_t(half + 0x81);
    if (first >= 0xA0) first = std::uint8_t(first + 0x40);
    std::uint8_t second = std::uint8_t(low + ((high & 1) ? 0x1F : 0x7D));
    if (second >= 0x7F) second = std::uint8_t(second + 1);
    return {first, second};
}

void ConvertField(std::span<char> line, unsigned start, unsigned count)
{
    if (start < 1) return;
    const std::size_t from = start - 1;
    auto at = [&](std::size_t i) { return i < line.size() ? std::uint8_t(line[i]) : std::uint8_t(0); };
    std::vector<char> field(count, kBlank);
    for (std::size_t off = 0; off < count; off += 2) {
        const std::uint8_t high = at(from + off), low = at(from + off + 1);
        if (high == 0 || low == 0) break;
        const Pair p = ConvertPair(high, low);
        field[off] = char(p.first);
        // With an odd count the last pair reaches one byte past the field:
        // only its first byte is the field's.
        if (off + 1 < count) field[off + 1] = char(p.second);
    }
    for (std::size_t i = 0; i < count && from + i < line.size(); ++i) line[from + i] = field[i];
}

bool FieldAllowed(unsigned start, unsigned count)
{
    return start >= 1 && count <= kMostBytes && std::uint64_t(start) + count <= kLineRoom;
}

int ConvertFile(const std::string& path, unsigned start, unsigned count, const Progress& progress)
{
    std::error_code ec;
    if (!FieldAllowed(start, count) || !std::filesystem::is_regular_file(path, ec)) return -1;
    // Beside the file itself, not beside a link to it.
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec) return -1;
    Fd in(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) return -1;

    std::string tmpName = target.string() + ".XXXXXX";
    Fd out(::mkostemp(tmpName.data(), O_CLOEXEC));
    if (out.fd < 0) return -1;
    bool done = false;
    struct Remove {
        const std::string& name;
        const bool& done;
        ~Remove()
        {
            if (!done) ::unlink(name.c_str());
        }
    } removeUnlessDone{tmpName, done};
    ::fchmod(out.fd, st.st_mode & 07777);
    if (::fchown(out.fd, st.st_uid, st.st_gid) != 0) {
        // Someone else's file: it becomes the converter's, with its mode.
    }

    std::vector<char> buf(kChunk);
    std::size_t held = 0;
    std::uint64_t read = 0;
    bool anyLine = false;
    for (;;) {
        if (held == buf.size()) buf.resize(buf.size() * 2);  // a line longer than the buffer
        const ssize_t n = ::read(in.fd, buf.data() + held, buf.size() - held);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        const bool atEnd = n == 0;
        held += std::size_t(n);
        read += std::uint64_t(n);
        if (!anyLine) {
            // An empty file, or one of a 0x1A alone, has no first line.
            anyLine = held > 1 || (held == 1 && buf[0] != kEndOfFile);
            if (!anyLine && atEnd) return -1;
        }
        bool addLineEnd = false;
        const std::size_t doneBytes = convertLines(buf, held, atEnd, start, count, addLineEnd);
        if (!writeAll(out.fd, buf.data(), doneBytes)) return -1;
        if (addLineEnd && !writeAll(out.fd, "\r\n", 2)) return -1;
        if (atEnd) break;
        std::memmove(buf.data(), buf.data() + doneBytes, held - doneBytes);
        held -= doneBytes;
        if (progress) progress(read, std::uint64_t(st.st_size));
    }
    if (::fsync(out.fd) != 0 || ::rename(tmpName.c_str(), target.c_str()) != 0) return -1;
    done = true;
    if (progress) progress(read, read);
    return 0;
}

}  // namespace glyphmend
