// A DBS file open for reading and writing in place: the print engine's
// batch, history and side files grow row by row while a job runs, and
// several processes may append to one of them at once.
//
// Every write takes an fcntl write lock on the whole file (an open-file-
// description lock, so that two objects of one process exclude each other
// as two processes do), rereads the header under it and lets it go when
// done; lock() keeps it for longer, for a whole job. An append writes the
// row bytes first and the header's count and size after them: a file that
// is longer than its size field by at most one row is a torn append, which
// no reader counts and which is cut back when the file is opened for
// writing.
#pragma once

#include "dbbridge/dbs.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbbridge::dbs {

struct OpenOptions {
    bool write = false;
    // Files the engine makes in its own temporary folder: a symbolic link
    // planted under their name is refused instead of followed.
    bool noFollow = false;
    bool acceptOld = true;  // versions '1' and '2' as well as '3'
};

// What copyLayout did.
enum class CopyResult { Failed, Written, Unchanged };

class DbsFile {
public:
    // How long a single write waits for another writer's lock.
    static constexpr std::chrono::milliseconds kWriteWait{30000};

    // Opens and checks an existing file (checkHeader, then checkColumns);
    // nullptr and the fault when it is refused. Opened for writing, a torn
    // append at its end is cut back first.
    static std::unique_ptr<DbsFile> open(const std::filesystem::path& path, const OpenOptions& options,
                                         Fault* fault = nullptr);
    // Makes a new file (an old one is emptied) of the header's layout with
    // no rows; a header or columns that would not pass the checks are
    // refused with their fault.
    static std::unique_ptr<DbsFile> create(const std::filesystem::path& path, const DbsHeader& header,
                                           const std::vector<DbsColumn>& columns, bool noFollow = false,
                                           Fault* fault = nullptr);
    // Opens the file for writing with its lock held (as after lock()),
    // waiting at most limit for another holder; a file that is missing,
    // empty or no DBS is given the header's layout with no rows under that
    // lock, so that programs making one file at once make it once and none
    // sees it half made. nullptr when the file cannot be made or the limit
    // passed (busy, when given, says which).
    static std::unique_ptr<DbsFile> openOrCreateLocked(const std::filesystem::path& path, const DbsHeader& header,
                                                       const std::vector<DbsColumn>& columns,
                                                       std::chrono::milliseconds limit, bool* busy = nullptr);
    // Gives target the layout of source: source's header with 0 rows and
    // its columns. A target that already has exactly that header and those
    // columns is left as it is.
    static CopyResult copyLayout(const DbsFile& source, const std::filesystem::path& target, bool noFollow = false);

    ~DbsFile();
    DbsFile(const DbsFile&) = delete;
    DbsFile& operator=(const DbsFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const DbsHeader& header() const { return header_; }
    const std::vector<DbsColumn>& columns() const { return columns_; }
    // What the last failed call could not do, for the caller's message.
    const std::string& error() const { return error_; }

    // Reads field (row, column) into buffer: its width, but no more than
    // size bytes; terminated after the width when the buffer has room for
    // it. The count of bytes read, or -1 beyond the rows or columns.
    long readField(std::uint32_t row, std::size_t column, char* buffer, std::size_t size) const;
    // The raw bytes of a row; nullopt beyond the rows.
    std::optional<std::string> row(std::uint32_t index) const;
    // The bytes of count rows from first, in one read: scans go through a
    // table a block at a time. False when they are not all there.
    bool readRows(std::uint32_t first, std::uint32_t count, std::string& out) const;
    // Rereads the header from the file: another process may have added rows.
    bool refresh();

    // Writes a field: the bytes, at most its width, padded with NUL bytes.
    bool writeField(std::uint32_t row, std::size_t column, std::string_view bytes);
    // Writes a whole row in place: exactly the row length.
    bool writeRow(std::uint32_t index, std::string_view bytes);
    // Replaces the header's fields; the layout (version, columns, row
    // length), the row count and the size stay those of the file.
    bool writeHeader(const DbsHeader& header);
    // Adds a row at the end (exactly the row length); its index, or nullopt.
    std::optional<std::uint32_t> appendRow(std::string_view bytes);
    // Keeps the first rows rows (fewer than there are: nothing changes).
    bool cutRows(std::uint32_t rows);
    // Empties the file and gives it the header's layout, while lock()
    // holds the lock: nobody sees the file between its two layouts.
    bool remake(const DbsHeader& header, const std::vector<DbsColumn>& columns);

    // Takes the write lock until unlock(), waiting at most limit for
    // another holder; false when the limit passed. Calls nest.
    bool lock(std::chrono::milliseconds limit);
    void unlock();
    bool locked() const { return lockDepth_ > 0; }

private:
    DbsFile() = default;
    bool fail(const std::string& what);
    bool takeLock(std::chrono::milliseconds limit);
    void dropLock();
    bool readLayout(Fault* fault, bool repair);
    bool writeLayout(const DbsHeader& header, const std::vector<DbsColumn>& columns);
    bool putAt(std::uint64_t at, std::string_view bytes);
    bool putCount(std::uint32_t rows);
    // Runs a write under the lock (taken here unless lock() holds it) with
    // the header reread first.
    template <class Write>
    bool underLock(Write write);

    int fd_ = -1;
    bool writable_ = false;
    bool acceptOld_ = true;
    int lockDepth_ = 0;
    bool lockTimedOut_ = false;
    std::filesystem::path path_;
    DbsHeader header_;
    std::vector<DbsColumn> columns_;
    std::string error_;
};

// RAII form of DbsFile::lock for a job.
class DbsLock {
public:
    DbsLock(DbsFile& file, std::chrono::milliseconds limit) : file_(file), held_(file.lock(limit)) {}
    ~DbsLock()
    {
        if (held_) file_.unlock();
    }
    DbsLock(const DbsLock&) = delete;
    DbsLock& operator=(const DbsLock&) = delete;
    explicit operator bool() const { return held_; }

private:
    DbsFile& file_;
    bool held_;
};

}  // namespace dbbridge::dbs
