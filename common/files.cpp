// Files through POSIX descriptors, with the suite's opening rules, error
// boxes, line reading and folder listing.
#include "catalogue.h"
#include "internal.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>
#include <new>

namespace yvlib {
namespace {

// Upper bound for one round of the copy loops and the size of their stack buffers; each step is
// cut to this value, so the two must stay equal.
constexpr std::size_t kCopyStep = 16384;
constexpr std::uint8_t kEofMark = 0x1A;

// Handles are pointer-sized, descriptors are int. Everything outside 0..0x7FFFFFFF becomes -1, so
// a wide value can't be cut down to the number of some other open descriptor.
int fdOf(YvHANDLE file)
{
    return file < 0 || file > 0x7FFFFFFF ? -1 : static_cast<int>(file);
}

// Opens the path; on failure shows the system's text with the path and
// gives -1.
int openWithBox(const char* path, int flags)
{
    // 0666 matters only when flags hold O_CREAT, and the process umask still reduces it. O_CLOEXEC
    // keeps the descriptor out of programs started later.
    int fd = path ? ::open(osPath(path).c_str(), flags | O_CLOEXEC, 0666) : -1;
    if (fd < 0) {
        // With a null path no open call was made, so errno would be stale and EINVAL stands in.
        // The code is saved before the box runs, since calls made there may change errno.
        int code = path ? errno : EINVAL;
        ShowLastErrorBFnV(nullptr, static_cast<std::uint32_t>(code), path);
    }
    return fd;
}

// Reads up to n bytes, carrying on after interruptions and partial reads;
// the count read, or -1 when a read call fails.
long readFull(int fd, unsigned char* buffer, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd, buffer + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        // End of file is the one way to a short count, so callers can take a count below n as the
        // end of the data.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

// Unlike readFull, a failure after some bytes went out gives the count so far; -1 means that
// nothing was written. If 10000 of 16384 bytes fit and the next write fails, the result is 10000,
// so callers must compare with n and not just test for -1.
long writeFull(int fd, const void* data, std::size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd, p + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return put < 0 && done == 0 ? -1 : static_cast<long>(done);
        done += static_cast<std::size_t>(put);
    }
    return static_cast<long>(done);
}

bool atEnd(int fd, off_t position)
{
    struct stat st {};
    // The position may lie beyond the size after a seek, hence >= and not ==. If fstat fails the
    // answer is "not at the end".
    return ::fstat(fd, &st) == 0 && position >= st.st_size;
}

// Access bits to open flags; -1 for values that grant nothing.
int accessFlags(std::uint32_t access)
{
    // O_RDONLY is 0 on this platform, so "no access asked for" needs its own value, -1, and
    // callers test for below zero.
    bool read = access & YV_GENERIC_READ, write = access & YV_GENERIC_WRITE;
    if (read && write) return O_RDWR;
    if (write) return O_WRONLY;
    if (read) return O_RDONLY;
    return -1;
}

// Gives only the creation part, to be joined with accessFlags. 0 is a valid answer (open what
// exists), so an unknown disposition is -1.
int dispositionFlags(std::uint32_t disposition)
{
    switch (disposition) {
        case YV_CREATE_NEW:
            return O_CREAT | O_EXCL;
        case YV_CREATE_ALWAYS:
            return O_CREAT | O_TRUNC;
        case YV_OPEN_EXISTING:
            return 0;
        case YV_OPEN_ALWAYS:
            return O_CREAT;
        case YV_TRUNCATE_EXISTING:
            return O_TRUNC;
        default:
            return -1;
    }
}

bool hasWildcard(std::string_view s)
{
    return s.find_first_of("*?") != std::string_view::npos;
}

// Folds ASCII letters only. The bytes of other UTF-8 characters are 0x80 and above and pass
// unchanged, so those characters must match exactly.
char foldCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Matches the whole name, not a part of it, by recursion on the rest of both texts. For "AB.TXT"
// and "a*.txt", the A matches, then the star tries "B.TXT" against ".txt", fails, skips one
// character and succeeds with ".TXT".
bool matchHere(std::string_view name, std::string_view pattern)
{
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        // The bound is <= so that the star can also take the whole rest of the name; without it
        // "a*" would not find "a".
        for (std::size_t skip = 0; skip <= name.size(); ++skip)
            if (matchHere(name.substr(skip), pattern.substr(1))) return true;
        return false;
    }
    if (name.empty()) return false;
    if (pattern.front() != '?' && foldCase(pattern.front()) != foldCase(name.front())) return false;
    return matchHere(name.substr(1), pattern.substr(1));
}

YvFileTime fileTime(const struct timespec& t)
{
    // 100-ns intervals from 1601 to 1970.
    constexpr std::uint64_t kEpochDelta = 116444736000000000ull;
    // Seconds become units of 100 ns. 1970-01-01 gives 0x019DB1DED53E8000, split into high
    // 0x019DB1DE and low 0xD53E8000; one second later adds 10000000.
    std::uint64_t v =
        kEpochDelta + static_cast<std::uint64_t>(t.tv_sec) * 10000000ull + static_cast<std::uint64_t>(t.tv_nsec) / 100;
    return {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
}

// stat follows links, so a link without a target, or an entry deleted since it was read, gives
// false and leaves the record untouched.
bool fillRecord(const std::string& folder, const char* name, YvFindRecord& r)
{
    struct stat st {};
    if (::stat((folder + "/" + name).c_str(), &st) != 0) return false;
    // Clearing first gives objectId its 0 and the name its terminator, as only the name's own
    // units are copied below.
    std::memset(&r, 0, sizeof r);
    bool dir = S_ISDIR(st.st_mode);
    r.attributes = dir ? 0x10 : 0x80;
    // "Normal" can't stand beside another attribute: a read-only file changes from 0x80 to 0x01, a
    // read-only folder from 0x10 to 0x11. Only the owner's write bit counts.
    if (!(st.st_mode & S_IWUSR)) r.attributes = (r.attributes & ~0x80u) | 0x01;
    r.creationTime = fileTime(st.st_ctim);
    r.lastAccessTime = fileTime(st.st_atim);
    r.lastWriteTime = fileTime(st.st_mtim);
    auto size = static_cast<std::uint64_t>(dir ? 0 : st.st_size);
    // A file of 5 GiB, 0x140000000 bytes, gives high 1 and low 0x40000000. Folders report 0.
    r.sizeHigh = static_cast<std::uint32_t>(size >> 32);
    r.sizeLow = static_cast<std::uint32_t>(size);
    auto wide = platform::text::toUtf16(name);
    // A name that can't be converted as UTF-8 is read as code page 1252, so that the entry is
    // still listed under some name.
    if (!wide) wide = platform::text::toUtf16(platform::text::fromCodePage(1252, name).text);
    // The field holds 260 units; copying at most 259 keeps the last one as the terminator.
    std::size_t n = std::min<std::size_t>(wide ? wide->size() : 0, 259);
    if (wide) std::memcpy(r.fileName, wide->data(), n * sizeof(char16_t));
    return true;
}

// The system's case-insensitive order of names.
int compareNames(const char16_t* a, const char16_t* b)
{
    // Folding goes to upper case, which decides where the signs between the two alphabets sort:
    // '_' (0x5F) comes after every ASCII letter.
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    // Testing only a for its end is enough: if b ends first, its 0 differs from a's unit and stops
    // the loop.
    for (; *a && fold(*a) == fold(*b); ++a, ++b) {
    }
    return static_cast<int>(fold(*a)) - static_cast<int>(fold(*b));
}

// Calls visit(folder, name) for each entry of the folder whose name matches
// the pattern (both UTF-8, as this machine names files), "." and ".." left
// out, until visit returns false. False when the folder cannot be read.
template <class Visit>
bool forEachMatch(const std::string& folder, std::string_view pattern, Visit visit)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    while (dirent* e = ::readdir(dir)) {
        // Leaving these two out also matters to the callers that list or delete everything they
        // are shown.
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        // A visitor that stops early only ends the loop; the folder is still closed and the result
        // is still true.
        if (matchesPattern(e->d_name, pattern) && !visit(folder, e->d_name)) break;
    }
    ::closedir(dir);
    return true;
}

// Folder (a path of this machine) and name pattern of a search pattern.
std::pair<std::string, std::string> splitPattern(const char* pattern)
{
    const char* sep = lastSeparator(pattern);
    // The separator stays with the folder, so "\*.dbf" gives "\" and not an empty folder, which
    // would mean the current one. "C:\data\*.txt" splits into "C:\data\" and "*.txt".
    std::string folder = sep ? std::string(pattern, static_cast<std::size_t>(sep - pattern) + 1) : "";
    std::string name = toUtf8(sep ? sep + 1 : pattern);
    return {folder.empty() ? "." : osPath(folder.c_str()), name};
}

}  // namespace

std::string osPath(const char* path)
{
    // Separators first, on the system-code-page text where a second byte
    // 0x5C is still recognisable; then the name as this machine writes it.
    std::string local(path ? path : "");
    int cs = GetSystemCharset();
    for (std::size_t i = 0; i < local.size(); ++i) {
        // In Shift-JIS the pair 0x95 0x5C is one character. Skipping its second byte keeps the
        // name whole; replacing it with '/' would split the path in the middle of a character.
        if (isLead(static_cast<std::uint8_t>(local[i]), cs) && i + 1 < local.size())
            ++i;
        else if (local[i] == '\\')
            local[i] = '/';
    }
    std::string utf8 = toUtf8(local);
    // An empty path stays empty, so open and stat fail on it instead of reaching some folder.
    if (utf8.empty()) return utf8;
    std::error_code ec;
    // The error_code form doesn't throw when the current folder is gone; base is then empty.
    std::filesystem::path base = std::filesystem::current_path(ec);
    return platform::paths::localPath(utf8, installRoot(), base).string();
}

std::filesystem::path installRoot()
{
    // The folder of this library stays where it was loaded from; resolving
    // it takes a walk through every link of the path, which every settings
    // read would otherwise repeat.
    static int marker;
    // The address of a static object of this library tells which module to look up. The result is
    // computed at the first call, once even with several threads, and is the folder above the
    // library's own.
    static const std::filesystem::path root = platform::paths::moduleFolder(&marker).parent_path();
    return root;
}

// The pattern "read*.*" fails on "readme" at first, as there is no dot; with ".*" cut off, "read*"
// finds it.
bool matchesPattern(std::string_view name, std::string_view pattern)
{
    if (pattern == "*.*" || pattern == "*") return true;
    if (matchHere(name, pattern)) return true;
    // "name.*" also finds "name", as the system's search does.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return matchHere(name, pattern.substr(0, pattern.size() - 2));
    return false;
}

}  // namespace yvlib

using namespace yvlib;

extern "C" {

YvHFILE OpenFileFnHF(const char* path, std::uint16_t mode)
{
    // Read and write without creation is also what an unlisted mode gets. 0x1000 empties an
    // existing file, while 0x1001 and 0x1002 keep its contents.
    int flags = O_RDWR;
    if (mode == 0)
        flags = O_RDONLY;
    else if (mode == 0x1000)
        flags = O_RDWR | O_CREAT | O_TRUNC;
    else if (mode == 0x1001 || mode == 0x1002)
        flags = O_RDWR | O_CREAT;
    return openWithBox(path, flags);
}

YvHFILE CreateFileFnHF(const char* path)
{
    return openWithBox(path, O_RDWR | O_CREAT | O_TRUNC);
}

YvHANDLE OpenFileFnHL(const char* path, std::uint32_t access)
{
    int flags = accessFlags(access);
    // Missing access bits fail silently, whereas a failed open shows a box.
    if (flags < 0) return -1;
    // Asking for write access creates a missing file but never empties an existing one; read-only
    // access needs the file to exist.
    return openWithBox(path, flags == O_RDONLY ? O_RDONLY : flags | O_CREAT);
}

YvHANDLE OpenFile2FnHL(const char* path, std::uint32_t access, std::uint32_t disposition)
{
    int flags = accessFlags(access);
    if (flags < 0) return -1;
    int how = dispositionFlags(disposition);
    if (how < 0) {
        // No open is tried here, so errno says nothing and EINVAL is passed for the box.
        ShowLastErrorBFnV(nullptr, EINVAL, path);
        return -1;
    }
    return openWithBox(path, flags | how);
}

YvHANDLE CreateFileFnHL(const char* path)
{
    // Write-only, unlike CreateFileFnHF: the handle can't be used to read the data back.
    return openWithBox(path, O_WRONLY | O_CREAT | O_TRUNC);
}

int CloseFileFnB(YvHANDLE file)
{
    int fd = fdOf(file);
    // After this the handle must not be used again, since the system may give the same number to
    // the next file opened.
    return fd >= 0 && ::close(fd) == 0 ? 1 : 0;
}

int IsFileExistFnBL(const char* path)
{
    if (!path || !*path) return 0;
    auto [folder, name] = splitPattern(path);
    // Only the last part of the path is searched for wildcards. A plain name goes to stat, which
    // finds folders as well as files.
    if (!hasWildcard(name)) {
        struct stat st {};
        return ::stat(osPath(path).c_str(), &st) == 0 ? 1 : 0;
    }
    bool found = false;
    forEachMatch(folder, name, [&](const std::string&, const char*) {
        found = true;
        // One match answers the question, so the listing stops here.
        return false;
    });
    return found ? 1 : 0;
}

int IsFileCanReadFnB(const char* path)
{
    if (!path) return 0;
    // Trying a real open lets the system judge permissions; it bypasses openWithBox so that a "no"
    // shows no message.
    int fd = ::open(osPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    ::close(fd);
    return 1;
}

// Copies exactly count bytes from the current positions: 40000 goes in steps of 16384, 16384 and
// 7232. A count of 0 or less copies nothing and succeeds. On failure, the steps already written
// stay in the target and both positions have moved.
std::int16_t CopyFileDataFnSW(YvHANDLE source, YvHANDLE target, std::int32_t count)
{
    unsigned char buffer[kCopyStep];
    for (std::int32_t left = count; left > 0;) {
        std::size_t step = std::min<std::size_t>(static_cast<std::size_t>(left), kCopyStep);
        long got = readFull(fdOf(source), buffer, step);
        // A failed read and a source that ends too early are treated alike, with the same numbered
        // message.
        if (got != static_cast<long>(step)) {
            ErrorMessageBFnV(nullptr, catalogue::kCopyReadFailed, 0);
            return -1;
        }
        if (writeFull(fdOf(target), buffer, step) != static_cast<long>(step)) {
            ErrorMessageBFnV(nullptr, catalogue::kCopyWriteFailed, 0);
            return -1;
        }
        left -= static_cast<std::int32_t>(step);
    }
    return 0;
}

// Differs from CopyFileDataFnSW in taking whatever a single read delivers as one round, and in
// showing the system's own error text when a call fails.
std::int16_t CopyFileDataFn32SW(YvHANDLE source, YvHANDLE target, std::int32_t count)
{
    unsigned char buffer[kCopyStep];
    for (std::int32_t left = count; left > 0;) {
        std::size_t step = std::min<std::size_t>(static_cast<std::size_t>(left), kCopyStep);
        ssize_t got;
        do got = ::read(fdOf(source), buffer, step);
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            ShowLastErrorBFnV(nullptr, static_cast<std::uint32_t>(errno), nullptr);
            return -1;
        }
        // The source ended before the count: without this the loop would
        // read nothing for ever.
        if (got == 0) {
            ErrorMessageBFnV(nullptr, catalogue::kCopyReadFailed, 0);
            return -1;
        }
        long put = writeFull(fdOf(target), buffer, static_cast<std::size_t>(got));
        if (put <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported in that case.
            ShowLastErrorBFnV(nullptr, static_cast<std::uint32_t>(put < 0 ? errno : ENOSPC), nullptr);
            return -1;
        }
        left -= static_cast<std::int32_t>(put);
    }
    return 0;
}

int ChangeFileSizeFnB(YvHANDLE file, std::int32_t size)
{
    int fd = fdOf(file);
    if (fd < 0 || size < 0) return 0;
    // ftruncate doesn't move the position, so the seek is what leaves it at the new end, ready for
    // appending. A file made longer is filled with zero bytes.
    if (::lseek(fd, size, SEEK_SET) < 0) return 0;
    return ::ftruncate(fd, size) == 0 ? 1 : 0;
}

// Reads a whole block ahead, looks for the first line feed and then seeks back to just after it.
// From "AB", CR, LF, "CD" at position 0, the line feed is at j = 3, the text ends at i = 2 and
// next is 4; the result is 2, or 3 with keepNewline. An empty line gives 0 (1 with keepNewline),
// which keeps it apart from the -1 for the end.
std::int32_t ReadStringFnUL(char* buffer, std::uint32_t capacity, YvHANDLE file, int keepNewline)
{
    int fd = fdOf(file);
    if (!buffer || capacity == 0 || fd < 0) return -1;
    off_t start = ::lseek(fd, 0, SEEK_CUR);
    // Going back needs a seekable file, so a pipe is refused before any byte is taken from it.
    if (start < 0) return -1;
    auto* bytes = reinterpret_cast<unsigned char*>(buffer);
    // One byte is held back for the terminator; a capacity of 1 therefore reads nothing and gives
    // -1.
    long n = readFull(fd, bytes, capacity - 1);
    if (n <= 0) {
        buffer[0] = '\0';
        return -1;
    }
    // The mark is dropped only as the very last byte of the file; anywhere else it is ordinary
    // data.
    if (bytes[n - 1] == kEofMark && atEnd(fd, start + n)) --n;
    if (n == 0) return -1;
    const void* lf = std::memchr(bytes, '\n', static_cast<std::size_t>(n));
    if (!lf) {
        // Either the last line has no line feed or the line is longer than the buffer. The
        // position already lies after the bytes read, so the next call carries on from there.
        buffer[n] = '\0';
        return static_cast<std::int32_t>(n);
    }
    long j = static_cast<const unsigned char*>(lf) - bytes;
    bool crlf = j > 0 && bytes[j - 1] == '\r';
    long i = crlf ? j - 1 : j;
    off_t next = start + i + 1 + (crlf ? 1 : 0);
    long result = i;
    if (keepNewline) {
        // CR LF is shortened to a single line feed. Both writes fit, since i + 1 is at most n, and
        // n is at most capacity - 1.
        buffer[i] = '\n';
        buffer[i + 1] = '\0';
        result = i + 1;
    } else {
        buffer[i] = '\0';
    }
    if (::lseek(fd, next, SEEK_SET) < 0) return -1;
    return static_cast<std::int32_t>(result);
}

std::int32_t ReadStringFnSL(char* buffer, std::uint32_t capacity, YvHANDLE file, int keepNewline)
{
    return ReadStringFnUL(buffer, capacity, file, keepNewline);
}

std::int32_t WriteStringFnUL(const char* text, YvHANDLE file, int newline)
{
    int fd = fdOf(file);
    if (!text || fd < 0) return -1;
    std::size_t n = std::strlen(text);
    // A partial write counts as failure, though the bytes that did go out remain in the file.
    if (writeFull(fd, text, n) != static_cast<long>(n)) return -1;
    if (newline && writeFull(fd, "\r\n", 2) != 2) return -1;
    // The two bytes of the line end are not counted, so empty text with newline set gives 0, which
    // is success.
    return static_cast<std::int32_t>(n);
}

int WriteCharFnB(int byte, YvHANDLE file)
{
    int fd = fdOf(file);
    // Only the low 8 bits are written: 0x141 writes 0x41.
    auto c = static_cast<unsigned char>(byte);
    return fd >= 0 && writeFull(fd, &c, 1) == 1 ? 1 : 0;
}

// 0 is also the answer for a bad handle or one that can't seek, so a reading loop must watch the
// read's result too. A final 0x1A still counts as data here, while ReadStringFnUL gives -1 for it.
int IsEndOfFileFnB(YvHANDLE file)
{
    int fd = fdOf(file);
    if (fd < 0) return 0;
    off_t position = ::lseek(fd, 0, SEEK_CUR);
    return position >= 0 && atEnd(fd, position) ? 1 : 0;
}

int YvRenameFileExt(const char* path, const char* extension)
{
    // 259 bytes and the terminator just fill the buffer below, so this test has to come before the
    // strcpy.
    if (!path || std::strlen(path) > 259) return 0;
    char renamed[260];
    std::strcpy(renamed, path);
    PathRemoveExtension(renamed);
    if (!PathAddExtension(renamed, extension)) return 0;
    std::string from = osPath(path), to = osPath(renamed);
    // Deleting "the file of the new name" when it is the file itself would
    // lose it.
    if (from == to) return 1;
    ::unlink(to.c_str());
    return ::rename(from.c_str(), to.c_str()) == 0 ? 1 : 0;
}

int DeltreeFnB(const char* folder, int removeFolder)
{
    // An empty folder must stop here: forEachMatch opens an empty name as the current folder,
    // whose files would then be deleted.
    if (!folder || !*folder) return 0;
    std::string local = osPath(folder);
    forEachMatch(local, "*.*", [](const std::string& dir, const char* name) {
        // Subfolders are not entered; unlink leaves them (and removes a
        // link itself, never what it points at).
        ::unlink((dir + "/" + name).c_str());
        return true;
    });
    // rmdir removes only an empty folder, so a subfolder or a file that couldn't be deleted keeps
    // it in place. The result is 1 either way.
    if (removeFolder) ::rmdir(local.c_str());
    return 1;
}

// Gives the number of records and, through list, one block that the caller releases with
// YvDirFreeMem. 0 with a null list means no match or an unreadable folder; -1 means a null list
// argument or no memory for the block.
std::int32_t YvDirByName(const char* pattern, YvFindRecord** list, int sort, int ascending)
{
    if (!list) return -1;
    *list = nullptr;
    if (!pattern) return 0;
    auto [folder, name] = splitPattern(pattern);
    std::list<YvFindRecord> nodes;
    forEachMatch(folder, name, [&](const std::string& dir, const char* entry) {
        YvFindRecord r;
        // An entry that can't be examined is left out, and the listing goes on.
        if (!fillRecord(dir, entry, r)) return true;
        try {
            auto at = nodes.end();
            if (sort)
                for (auto it = nodes.begin(); it != nodes.end(); ++it) {
                    int c = compareNames(it->fileName, r.fileName);
                    // Each record goes before the first one that must follow it: with A and C in
                    // ascending order, B stops at C. Equal names keep the order they were read in
                    // when ascending and reverse it when descending.
                    if (ascending ? c > 0 : c <= 0) {
                        at = it;
                        break;
                    }
                }
            nodes.insert(at, r);
        } catch (const std::bad_alloc&) {
            // Catching inside the visitor lets forEachMatch still close the folder and keeps the
            // exception from the caller. The records gathered so far are still returned.
            OutputDebugStringEx("new memory failed, err=%i", ENOMEM);
            return false;
        }
        return true;
    });
    if (nodes.empty()) return 0;
    // The count is known only now, so the nodes are copied into one array. It comes from malloc
    // because YvDirFreeMem releases it with free.
    auto* block = static_cast<YvFindRecord*>(std::malloc(nodes.size() * sizeof(YvFindRecord)));
    if (!block) return -1;
    std::size_t i = 0;
    for (const YvFindRecord& r : nodes) block[i++] = r;
    *list = block;
    return static_cast<std::int32_t>(nodes.size());
}

void YvDirFreeMem(YvFindRecord* list)
{
    // A null list, as left by an empty result, is allowed here.
    std::free(list);
}

}  // extern "C"
