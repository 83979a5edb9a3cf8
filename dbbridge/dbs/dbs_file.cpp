/*
 * Reads and changes DBS table files in place through one descriptor, with a lock on the whole file
 * to keep cooperating programs apart. readLayout() checks the header and column records and keeps
 * them in header_ and columns_, from which the row and field methods work out their file
 * positions. The row, field and header writers run inside underLock(), which takes the lock if the
 * caller has not, and then reads the layout again before anything is changed. An append writes its
 * row before the header that counts it, so an interrupted append leaves a tail that the next
 * locked opening cuts off.
 */
#include "dbbridge/dbs_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <thread>

namespace dbbridge::dbs {
namespace {

// The header's row count (76) and size (4) are rewritten together as the
// one stretch 4 to 79, so that no reader sees one without the other.
constexpr std::size_t kCountsFrom = 4, kCountsTo = 80;
// The lock call used here returns at once instead of waiting, so takeLock() sleeps this long
// between tries.
constexpr std::chrono::milliseconds kLockPoll{5};

// pread may deliver less than asked, so the loop goes on from where it stopped. A return of 0
// means the file ends early and counts as failure; n = 0 succeeds without reading.
bool readExactlyAt(int fd, std::uint64_t at, char* out, std::size_t n)
{
    for (std::size_t done = 0; done < n;) {
        const ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool writeExactlyAt(int fd, std::uint64_t at, const char* in, std::size_t n)
{
    for (std::size_t done = 0; done < n;) {
        const ssize_t put = ::pwrite(fd, in + done, n - done, static_cast<off_t>(at + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Version '3' with 2 columns: 2272 + 2 x 656 = 3584. The 64-bit cast keeps the product from being
// worked out in a narrower type.
std::uint64_t rowsStart(const DbsHeader& h)
{
    return h.headerBytes() + static_cast<std::uint64_t>(h.columnCount) * kColumnBytes;
}

// A file that the size field would end at most one row earlier holds a
// torn append: its tail is no row of the file.
bool tornTail(const DbsHeader& h, std::uint64_t length)
{
    // With rows of 40 bytes and an expected size of 3984, lengths 3985 to 4024 count as torn; 4024
    // is a row written whole whose header update never came. At 4025 the excess is more than one
    // append can leave, and checkHeader() gets the real length.
    const std::uint64_t expected = h.expectedSize();
    return h.signature == 'D' && h.fileSize == expected && length > expected && length - expected <= h.rowLength;
}

// With noFollow the open fails if the last part of the path is a symbolic link, and a file created
// that way is for its owner alone. The mode matters only together with O_CREAT and is further
// narrowed by the umask.
int openFd(const std::filesystem::path& path, int flags, bool noFollow)
{
    flags |= O_CLOEXEC;
    if (noFollow) flags |= O_NOFOLLOW;
    int fd;
    do fd = ::open(path.c_str(), flags, noFollow ? 0600 : 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::string encodeColumns(const std::vector<DbsColumn>& columns)
{
    std::string out;
    for (const DbsColumn& c : columns) out += encodeColumn(c);
    return out;
}

// The header of a new file of that layout, without rows; nullopt (and the
// fault) when it would not pass the checks.
std::optional<DbsHeader> emptyHeader(const DbsHeader& header, const std::vector<DbsColumn>& columns, Fault* fault)
{
    DbsHeader h = header;
    h.rowCount = 0;
    // The cast loses nothing: without rows, even 65535 columns of 656 bytes stay near 43 MB.
    h.fileSize = static_cast<std::uint32_t>(h.expectedSize());
    Fault why = h.columnCount == columns.size() ? checkHeader(h, h.expectedSize()) : Fault::Structure;
    if (why == Fault::None) why = checkColumns(h, columns);
    if (fault) *fault = why;
    if (why != Fault::None) return std::nullopt;
    return h;
}

}  // namespace

DbsFile::~DbsFile()
{
    // A lock still held ends here too, since it belongs to the open file description and goes with
    // its last descriptor.
    if (fd_ >= 0) ::close(fd_);
}

// Returns false in all cases, so callers can write "return fail(...)" or "ok || fail(...)". The
// system's reason is added whenever errno is not 0, so a caller whose failure is no system error
// must clear errno first.
bool DbsFile::fail(const std::string& what)
{
    error_ = what + ": " + path_.string() + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
    return false;
}

bool DbsFile::takeLock(std::chrono::milliseconds limit)
{
    // The zeroed fields matter: start 0 and length 0 cover the whole file however far it grows,
    // and open-file-description locks require l_pid to be 0.
    struct flock l {};
    // Readers share the lock with each other; a writer excludes both readers and other writers.
    l.l_type = writable_ ? F_WRLCK : F_RDLCK;
    l.l_whence = SEEK_SET;
    const auto until = std::chrono::steady_clock::now() + limit;
    lockTimedOut_ = false;
    for (;;) {
        if (::fcntl(fd_, F_OFD_SETLK, &l) == 0) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return fail("cannot lock the DBS file");
        // Checked after the attempt, so a limit of 0 still tries once.
        if (std::chrono::steady_clock::now() >= until) {
            // Lets openOrCreateLocked() tell a busy file from a lock call that failed.
            lockTimedOut_ = true;
            errno = 0;
            return fail("another program keeps the DBS file locked");
        }
        std::this_thread::sleep_for(kLockPoll);
    }
}

void DbsFile::dropLock()
{
    struct flock l {};
    l.l_type = F_UNLCK;
    l.l_whence = SEEK_SET;
    ::fcntl(fd_, F_OFD_SETLK, &l);
}

// Calls nest: only the outermost takes the lock and reads the layout again, as other programs may
// have changed the file since. The depth rises only after both succeed, so a failed lock() must
// not be paired with unlock().
bool DbsFile::lock(std::chrono::milliseconds limit)
{
    if (lockDepth_ > 0) {
        ++lockDepth_;
        return true;
    }
    if (!takeLock(limit)) return false;
    if (!readLayout(nullptr, writable_)) {
        dropLock();
        return false;
    }
    lockDepth_ = 1;
    return true;
}

void DbsFile::unlock()
{
    if (lockDepth_ > 0 && --lockDepth_ == 0) dropLock();
}

// Works on local copies and stores them only at the end, so a refused file leaves header_ and
// columns_ as they were. With repair the caller must hold the write lock, or the tail of an append
// still under way could be cut off.
bool DbsFile::readLayout(Fault* fault, bool repair)
{
    auto refuse = [&](Fault why, const char* what) {
        if (fault) *fault = why;
        errno = 0;
        return fail(what);
    };
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return refuse(Fault::NotDbs, "cannot read the DBS file");
    std::uint64_t length = static_cast<std::uint64_t>(st.st_size);
    std::string bytes(std::min<std::uint64_t>(length, kHeaderBytes), '\0');
    if (bytes.size() < 2 || !readExactlyAt(fd_, 0, bytes.data(), bytes.size()))
        return refuse(Fault::NotDbs, "not a DBS file");
    DbsHeader h = decodeHeader(bytes);
    if (h.signature == 'D' && (h.version == '1' || h.version == '2') && !acceptOld_)
        return refuse(Fault::OldVersion, "a DBS file of an older version");
    // Without repair the tail stays in the file and only the length used for the checks is
    // shortened, so a reader simply does not see it.
    if (tornTail(h, length)) {
        if (repair && ::ftruncate(fd_, static_cast<off_t>(h.expectedSize())) != 0)
            return fail("cannot cut back the torn end of the DBS file");
        length = h.expectedSize();
    }
    if (Fault f = checkHeader(h, length); f != Fault::None) return refuse(f, "a damaged DBS file");
    // Must follow checkHeader(): its limit of 250 columns keeps this buffer to 164000 bytes at
    // most.
    std::string records(static_cast<std::size_t>(h.columnCount) * kColumnBytes, '\0');
    if (!readExactlyAt(fd_, h.headerBytes(), records.data(), records.size()))
        return refuse(Fault::Structure, "a damaged DBS file");
    std::vector<DbsColumn> columns;
    for (std::size_t i = 0; i < h.columnCount; ++i)
        columns.push_back(decodeColumn(std::string_view(records).substr(i * kColumnBytes, kColumnBytes)));
    if (Fault f = checkColumns(h, columns); f != Fault::None) return refuse(f, "a damaged DBS file");
    header_ = h;
    columns_ = std::move(columns);
    if (fault) *fault = Fault::None;
    return true;
}

// The file is returned unlocked, so the layout read here may be out of date by the time it is
// used; lock() or refresh() reads it again.
std::unique_ptr<DbsFile> DbsFile::open(const std::filesystem::path& path, const OpenOptions& options, Fault* fault)
{
    std::unique_ptr<DbsFile> f(new DbsFile);
    f->path_ = path;
    f->writable_ = options.write;
    f->acceptOld_ = options.acceptOld;
    f->fd_ = openFd(path, options.write ? O_RDWR : O_RDONLY, options.noFollow);
    if (f->fd_ < 0) {
        if (fault) *fault = Fault::NotDbs;
        return nullptr;
    }
    // The repair of a torn append needs the lock: an appender may be just
    // between its row and its header.
    if (options.write) {
        if (!f->takeLock(kWriteWait)) {
            if (fault) *fault = Fault::Structure;
            return nullptr;
        }
        const bool ok = f->readLayout(fault, true);
        f->dropLock();
        if (!ok) return nullptr;
    } else if (!f->readLayout(fault, false)) {
        return nullptr;
    }
    return f;
}

std::unique_ptr<DbsFile> DbsFile::create(const std::filesystem::path& path, const DbsHeader& header,
                                         const std::vector<DbsColumn>& columns, bool noFollow, Fault* fault)
{
    const std::optional<DbsHeader> h = emptyHeader(header, columns, fault);
    if (!h) return nullptr;

    std::unique_ptr<DbsFile> f(new DbsFile);
    f->path_ = path;
    f->writable_ = true;
    // No O_TRUNC here: an existing file keeps its content until writeLayout() empties it under the
    // lock, so another program's work is not cut off midway.
    f->fd_ = openFd(path, O_RDWR | O_CREAT, noFollow);
    if (f->fd_ < 0) {
        if (fault) *fault = Fault::NotDbs;
        return nullptr;
    }
    bool ok = f->takeLock(kWriteWait);
    if (ok) {
        ok = f->writeLayout(*h, columns);
        f->dropLock();
    }
    if (!ok) {
        if (fault) *fault = Fault::Structure;
        return nullptr;
    }
    return f;
}

// On success the lock is already held at depth 1, and the caller must release it with unlock(). A
// file that reads well is kept as it is, even if its layout differs from the one passed in. busy
// becomes true only when the wait for the lock ran out.
std::unique_ptr<DbsFile> DbsFile::openOrCreateLocked(const std::filesystem::path& path, const DbsHeader& header,
                                                     const std::vector<DbsColumn>& columns,
                                                     std::chrono::milliseconds limit, bool* busy)
{
    if (busy) *busy = false;
    const std::optional<DbsHeader> h = emptyHeader(header, columns, nullptr);
    if (!h) return nullptr;
    std::unique_ptr<DbsFile> f(new DbsFile);
    f->path_ = path;
    f->writable_ = true;
    f->fd_ = openFd(path, O_RDWR | O_CREAT, false);
    if (f->fd_ < 0) return nullptr;
    if (!f->takeLock(limit)) {
        if (busy) *busy = f->lockTimedOut_;
        return nullptr;
    }
    // Whoever took the lock first has made the file; only a file that is
    // still empty (its maker's lock not yet taken) or damaged is made here.
    if (!f->readLayout(nullptr, true) && !f->writeLayout(*h, columns)) {
        f->dropLock();
        return nullptr;
    }
    f->lockDepth_ = 1;
    return f;
}

// The caller holds the write lock and passes a header from emptyHeader(), whose count and size fit
// a file without rows. Cutting to 0 first removes old rows that would otherwise remain behind the
// new layout.
bool DbsFile::writeLayout(const DbsHeader& header, const std::vector<DbsColumn>& columns)
{
    const std::string bytes = encodeHeader(header) + encodeColumns(columns);
    if (::ftruncate(fd_, 0) != 0 || !writeExactlyAt(fd_, 0, bytes.data(), bytes.size()))
        return fail("cannot write the DBS file's layout");
    header_ = header;
    columns_ = columns;
    return true;
}

// Drops all rows. Unlike the row and field writers it does not take the lock itself: the caller
// must already be inside lock().
bool DbsFile::remake(const DbsHeader& header, const std::vector<DbsColumn>& columns)
{
    const std::optional<DbsHeader> h = emptyHeader(header, columns, nullptr);
    if (!h) {
        errno = 0;
        return fail("a layout that would not open");
    }
    if (!writable_ || lockDepth_ == 0) {
        errno = 0;
        return fail("the DBS file is not locked for writing");
    }
    return writeLayout(*h, columns);
}

CopyResult DbsFile::copyLayout(const DbsFile& source, const std::filesystem::path& target, bool noFollow)
{
    DbsHeader h = source.header_;
    h.rowCount = 0;
    h.fileSize = static_cast<std::uint32_t>(h.expectedSize());
    if (auto existing = open(target, OpenOptions{.write = false, .noFollow = noFollow})) {
        // The comparison covers the whole encoded header, row count included, so a target with the
        // same columns but 3 rows does not match and is replaced by an empty file.
        if (encodeHeader(existing->header_) == encodeHeader(h) &&
            encodeColumns(existing->columns_) == encodeColumns(source.columns_))
            return CopyResult::Unchanged;
    }
    return create(target, h, source.columns_, noFollow) ? CopyResult::Written : CopyResult::Failed;
}

bool DbsFile::refresh()
{
    return readLayout(nullptr, false);
}

// Returns the bytes copied, padding included, or -1. A NUL is added only if there is room: width
// 10 into a buffer of 20 gives 10 and a NUL at buffer[10], while a buffer of 8 gives 8 bytes and
// no NUL.
long DbsFile::readField(std::uint32_t row, std::size_t column, char* buffer, std::size_t size) const
{
    if (row >= header_.rowCount || column >= columns_.size() || !buffer) return -1;
    const DbsColumn& c = columns_[column];
    const std::size_t n = std::min<std::size_t>(c.width, size);
    if (!readExactlyAt(fd_, valuePosition(header_, c, row), buffer, n)) return -1;
    if (c.width < size) buffer[c.width] = '\0';
    return static_cast<long>(n);
}

std::optional<std::string> DbsFile::row(std::uint32_t index) const
{
    if (index >= header_.rowCount) return std::nullopt;
    std::string out(header_.rowLength, '\0');
    if (!readExactlyAt(fd_, rowsStart(header_) + static_cast<std::uint64_t>(index) * header_.rowLength, out.data(),
                       out.size()))
        return std::nullopt;
    return out;
}

bool DbsFile::readRows(std::uint32_t first, std::uint32_t count, std::string& out) const
{
    // Compared by subtraction, as first + count could wrap around in 32 bits. With 10 rows, first
    // 8 and count 3 is refused (3 > 2), while first 10 and count 0 succeeds with an empty result.
    if (first > header_.rowCount || count > header_.rowCount - first) return false;
    out.resize(static_cast<std::size_t>(count) * header_.rowLength);
    return readExactlyAt(fd_, rowsStart(header_) + static_cast<std::uint64_t>(first) * header_.rowLength, out.data(),
                         out.size());
}

bool DbsFile::putAt(std::uint64_t at, std::string_view bytes)
{
    errno = 0;
    return writeExactlyAt(fd_, at, bytes.data(), bytes.size()) || fail("cannot write the DBS file");
}

// Only bytes 4 to 79 reach the file, and header_ follows once they are written, so a failed write
// leaves the count in memory unchanged.
bool DbsFile::putCount(std::uint32_t rows)
{
    DbsHeader h = header_;
    h.rowCount = rows;
    const std::uint64_t size = h.expectedSize();
    errno = 0;
    if (size > 0xFFFFFFFFu) return fail("the DBS file would grow beyond 4 GiB");
    h.fileSize = static_cast<std::uint32_t>(size);
    if (!putAt(kCountsFrom, std::string_view(encodeHeader(h)).substr(kCountsFrom, kCountsTo - kCountsFrom)))
        return false;
    header_ = h;
    return true;
}

template <class Write>
bool DbsFile::underLock(Write write)
{
    errno = 0;
    if (!writable_) return fail("the DBS file is open for reading only");
    const bool own = lockDepth_ == 0;
    if (own && !takeLock(kWriteWait)) return false;
    // Under the caller's own lock() the layout is already current and is not read again. Otherwise
    // it is read before write() runs, which is why the callers check rows and widths inside their
    // lambdas and not before.
    bool ok = !own || readLayout(nullptr, true);
    ok = ok && write();
    if (own) dropLock();
    return ok;
}

bool DbsFile::writeField(std::uint32_t row, std::size_t column, std::string_view bytes)
{
    return underLock([&] {
        errno = 0;
        if (row >= header_.rowCount || column >= columns_.size()) return fail("no such field in the DBS file");
        const DbsColumn& c = columns_[column];
        if (bytes.size() > c.width) return fail("a value wider than its DBS column");
        std::string field(bytes);
        // Padding to the full width wipes out the old value: "AB" in a column of 8 is written with
        // 6 NUL bytes after it.
        field.resize(c.width, '\0');
        return putAt(valuePosition(header_, c, row), field);
    });
}

bool DbsFile::writeRow(std::uint32_t index, std::string_view bytes)
{
    return underLock([&] {
        errno = 0;
        if (index >= header_.rowCount || bytes.size() != header_.rowLength)
            return fail("no such row, or a row of another length, in the DBS file");
        return putAt(rowsStart(header_) + static_cast<std::uint64_t>(index) * header_.rowLength, bytes);
    });
}

bool DbsFile::writeHeader(const DbsHeader& header)
{
    return underLock([&] {
        errno = 0;
        // These fields decide where columns and rows lie, so changing them would shift the meaning
        // of the bytes already stored.
        if (header.signature != 'D' || header.version != header_.version || header.columnCount != header_.columnCount ||
            header.rowLength != header_.rowLength)
            return fail("a header of another layout for the DBS file");
        DbsHeader h = header;
        // Count and size come from the file, not the caller: a header copied at 5 rows and written
        // back after someone appended a sixth still leaves 6.
        h.rowCount = header_.rowCount;
        h.fileSize = header_.fileSize;
        if (!putAt(0, encodeHeader(h))) return false;
        header_ = h;
        return true;
    });
}

std::optional<std::uint32_t> DbsFile::appendRow(std::string_view bytes)
{
    std::uint32_t index = 0;
    const bool ok = underLock([&] {
        errno = 0;
        if (bytes.size() != header_.rowLength) return fail("a row of another length for the DBS file");
        index = header_.rowCount;
        // The order matters: counting first could leave a header that promises a row not yet
        // there. With 10 rows the new one goes to the current end, gets index 10, and the count
        // becomes 11. If putCount() refuses, the uncounted row is a torn tail that the next repair
        // removes.
        return putAt(header_.expectedSize(), bytes) && putCount(index + 1);
    });
    if (!ok) return std::nullopt;
    return index;
}

bool DbsFile::cutRows(std::uint32_t rows)
{
    return underLock([&] {
        // Asking for as many rows as there are, or more, succeeds and changes nothing; the file
        // never grows here.
        if (rows >= header_.rowCount) return true;
        if (!putCount(rows)) return false;
        errno = 0;
        // putCount() has already updated header_, so expectedSize() is the new end: from 10 rows
        // of 40 bytes to 7, with rows starting at 3584, that is 3864.
        return ::ftruncate(fd_, static_cast<off_t>(header_.expectedSize())) == 0 || fail("cannot cut the DBS file");
    });
}

}  // namespace dbbridge::dbs
