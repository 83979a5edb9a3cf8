// The batch file's layout and its rows: how the loaded format's input
// objects become columns, when an existing file is kept, and how a data
// record becomes the next row under the file's lock.
#include "batch.h"

#include "common/yvlib.h"
#include "composed_values.h"
#include "dbbridge/dbs_file.h"
#include "file_names.h"
#include "format_load.h"
#include "format_select.h"
#include "job_state.h"
#include "kept_message.h"
#include "objects.h"
#include "print_data.h"
#include "print_lock.h"
#include "record_split.h"
#include "settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

namespace printengine {
namespace {

namespace dbs = dbbridge::dbs;
using namespace labelformat;

constexpr std::uint32_t kKeyColumnsBit = 0x20000000u, kUnitColumnBit = 0x10000000u;
constexpr std::size_t kMostObjectColumns = 247;
constexpr std::uint16_t kIgnoredFlag = 0x08;
constexpr std::uint32_t kDefaultKeyWidth = 6, kFormatNameWidth = 80, kUnitWidth = 6, kStatusWidth = 1;
// The common library's texts of the control columns' names.
constexpr int kKeyName = 9, kFormatName = 10, kUnitName = 11, kQuantityName = 12, kStatusName = 13;
constexpr std::uint32_t kRecordSizeFlag = 0x2000;
constexpr std::uint32_t kNumberStyleBits = 0x1C;

std::chrono::milliseconds g_lockWait = kBatchLockWait;
// How often a waiting first row looks whether the file is free, and how
// long a program that has just printed lets a waiting one look before it
// takes the file again for its next job: without the pause a program
// printing job after job would keep the file to itself.
constexpr std::chrono::milliseconds kLockPoll{5}, kTurnPause{50};

// A program that waits for a batch file says so with a shared lock on a
// marker file of the path, held while it waits.
std::filesystem::path waitMarker(const std::string& path)
{
    std::error_code ec;
    return lockFileFor(std::filesystem::absolute(path, ec).string(), "wait");
}

struct flock markerLock(short type)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    return l;
}

class Waiting {
public:
    explicit Waiting(const std::string& path)
        : fd_(::open(waitMarker(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        struct flock l = markerLock(F_RDLCK);
        if (fd_ >= 0) ::fcntl(fd_, F_OFD_SETLK, &l);
    }
    ~Waiting()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    int fd_;
};

void showNamed(std::uint16_t number, const std::string& text)
{
    ErrorMessageBFnV(jobState().hParentWnd, number, YvText(text.c_str()));
}

dbs::DbsColumn column(std::uint16_t kind, std::uint16_t flags, std::uint32_t width, const std::string& name)
{
    dbs::DbsColumn c;
    c.kind = kind;
    c.flags = flags;
    c.width = width;
    dbs::setField(c.fieldName, sizeof c.fieldName, name);
    return c;
}

std::string constName(int row, std::uint8_t charset)
{
    const char* text = GetStaticStringExFnPUB(row, charset);
    return text ? text : "";
}

// The width of a link's key column, from its DBS header; nullopt when the
// DBS cannot be read.
std::optional<std::uint32_t> linkKeyWidth(const std::string& path)
{
    dbs::Fault fault = dbs::Fault::None;
    const auto reader = dbs::DbsReader::open(path, &fault);
    if (!reader) return std::nullopt;
    const std::uint16_t key = reader->header().keyColumn;
    if (key == 0 || key > reader->columns().size()) return kDefaultKeyWidth;
    return reader->columns()[key - 1u].width;
}

std::uint16_t inputFlags(const FmtObjectEntry& e)
{
    std::uint16_t flags = 0;
    if (e.flags & 0x20) flags |= dbs::kColumnDoubleByte;
    if (e.flags & 0x40) flags |= dbs::kColumnNumeric;
    if (e.recordSize & kRecordSizeFlag) flags |= 0x20;
    const std::size_t row = static_cast<std::size_t>(&e - jobState().format.file.entries.data());
    const std::uint32_t style = recordAt(row).u32(0) & kNumberStyleBits;
    if (style == 8) flags |= 0x01;
    if (style == 12) flags |= 0x02;
    return flags;
}

std::string inputName(std::size_t row)
{
    const std::string_view part = objParamBytes(row);
    if (part.empty()) return {};
    return dbs::fieldText(part.data(), std::min(part.size(), dbs::kNameField - 1));
}

// Control columns match by kind, object columns by name and kind; the
// width must be the same either way.
bool sameColumn(const dbs::DbsColumn& a, const dbs::DbsColumn& b)
{
    if (a.kind != b.kind || a.width != b.width) return false;
    if (a.kind != kBatchInput) return true;
    return dbs::fieldText(a.fieldName, sizeof a.fieldName) == dbs::fieldText(b.fieldName, sizeof b.fieldName);
}

// How an existing file's columns stand to the layout: the object of each
// file column, and the file column of each layout column.
struct Match {
    std::vector<int> objects;
    std::vector<std::size_t> recordColumns;
};

// When the existing file fits the layout.
std::optional<Match> matching(const dbs::DbsFile& file, const BatchLayout& layout)
{
    const dbs::DbsHeader& h = file.header();
    const dbs::DbsHeader& want = layout.header;
    if (h.version != want.version || h.columnCount != want.columnCount || h.rowLength != want.rowLength ||
        h.formatColumn != want.formatColumn || (h.listFlags | kIgnoredFlag) != (want.listFlags | kIgnoredFlag))
        return std::nullopt;
    Match m;
    m.recordColumns.assign(layout.columns.size(), 0);
    std::vector<bool> taken(layout.columns.size(), false);
    for (std::size_t i = 0; i < file.columns().size(); ++i) {
        std::size_t k = 0;
        while (k < layout.columns.size() && (taken[k] || !sameColumn(file.columns()[i], layout.columns[k]))) ++k;
        if (k == layout.columns.size()) return std::nullopt;
        taken[k] = true;
        m.objects.push_back(layout.objects[k]);
        m.recordColumns[k] = i;
    }
    return m;
}

BatchState& batch()
{
    return jobState().batch;
}

// Whether another program keeps the file locked, asked without waiting.
bool lockedElsewhere(int fd)
{
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

// Waits until no other program keeps the file locked, at most until the
// deadline: opening a file for writing waits its own, longer while.
bool waitUntilFree(const std::string& path, std::chrono::steady_clock::time_point deadline)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    bool free = !lockedElsewhere(fd);
    while (!free && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kLockPoll);
        free = !lockedElsewhere(fd);
    }
    ::close(fd);
    return free;
}

// The rows the file holds now, with the lock held by this process; nullptr
// when the deadline passed or the file is no DBS.
std::unique_ptr<dbs::DbsFile> openLocked(const std::string& path, std::chrono::steady_clock::time_point deadline)
{
    if (!waitUntilFree(path, deadline)) return nullptr;
    auto file = dbs::DbsFile::open(path, dbs::OpenOptions{.write = true});
    if (!file) return nullptr;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!file->lock(std::max(left, std::chrono::milliseconds(1)))) return nullptr;
    return file;
}

// The same within the wait; a file that another program is just making
// (still empty, or its lock not yet taken) is tried again until then.
std::unique_ptr<dbs::DbsFile> openLocked(const std::string& path)
{
    if (OthersWaitForBatchFileFnBL(path)) std::this_thread::sleep_until(batch().released + kTurnPause);
    const Waiting waiting(path);
    const auto deadline = std::chrono::steady_clock::now() + g_lockWait;
    for (;;) {
        if (auto file = openLocked(path, deadline)) return file;
        if (std::chrono::steady_clock::now() >= deadline || !dbs::DbsFile::open(path, dbs::OpenOptions{}))
            return nullptr;
        std::this_thread::sleep_for(kLockPoll);
    }
}

// The batch file opened with its lock, or made under that lock when it is
// missing or no DBS, within the wait; a program that waits to make it is
// seen waiting as one that waits to open it. busy: the wait passed.
std::unique_ptr<dbs::DbsFile> openOrMakeLocked(const std::string& path, const BatchLayout& layout, bool* busy)
{
    if (OthersWaitForBatchFileFnBL(path)) std::this_thread::sleep_until(batch().released + kTurnPause);
    const Waiting waiting(path);
    return dbs::DbsFile::openOrCreateLocked(path, layout.header, layout.columns, g_lockWait, busy);
}

// The file of a job's first row: kept when it fits the format, else made
// anew; the lock is this process's from here until the job has printed.
int takeBatchFile(const std::string& path)
{
    BatchLayout layout;
    if (BatchLayoutFnSW(layout) == -1) return -1;
    BatchState& b = batch();
    std::shared_ptr<dbs::DbsFile> file;
    if (b.held && b.held->path() == path) file = b.held;
    if (!file) {
        bool busy = false;
        file = openOrMakeLocked(path, layout, &busy);
        // A program that keeps the file for its own job blocks this one.
        if (!file && busy) {
            ErrorMessageBFnV(jobState().hParentWnd, kMsgAnotherPrinting, 0);
            return -1;
        }
    }
    std::optional<Match> match;
    if (file) match = matching(*file, layout);
    if (!match) {
        // Made anew without letting the lock go, so that no other program
        // takes the file between its old layout and its new one.
        if (!file || !file->remake(layout.header, layout.columns)) {
            b.held.reset();
            showNamed(kMsgBatchNotCreated, path);
            return -1;
        }
        match = Match{layout.objects, {}};
        for (std::size_t k = 0; k < layout.columns.size(); ++k) match->recordColumns.push_back(k);
    }
    b.held = file;
    b.columnObjects = std::move(match->objects);
    b.recordColumns = std::move(match->recordColumns);
    b.resume = false;
    return 0;
}

// Whether the rows carry a unit count: the file's flags say.
bool unitCountIn(const dbs::DbsFile& file)
{
    return (file.header().listFlags & dbs::kListUnitColumn) != 0;
}

// The record split over the row's columns, its fields in the order of the
// format's objects whatever order a kept file has: the row, or nullopt
// when the record is malformed.
std::optional<std::string> rowOf(const dbs::DbsFile& file, const std::vector<std::size_t>& order,
                                 std::string_view record, const RecordForm& form)
{
    std::string row(file.header().rowLength + 1u, '\0');
    if (record.empty()) {
        row.pop_back();
        return row;
    }
    std::vector<FieldPair> pairs;
    for (std::size_t k : order) {
        if (k >= file.columns().size()) return std::nullopt;
        const dbs::DbsColumn& c = file.columns()[k];
        pairs.push_back({c.offset, static_cast<std::uint16_t>(c.width)});
    }
    SplitOptions o;
    o.unitCount = unitCountIn(file);
    o.activeUnitNumber = HasUnitNoFnB() != 0;
    o.activePrintNumber = HasPrintNoFnB() != 0;
    o.writeFlag = true;
    o.flagDefault = '1';
    o.batchQuotes = true;
    if (SplitPrintDataFnSW(pairs, record, row.data(), form, o) != 1) return std::nullopt;
    row.pop_back();
    return row;
}

// A batch file whose rows could not be written (a full disk): -1, after
// saying which file and why.
int rowsNotWritten(const dbs::DbsFile& file)
{
    const std::string why =
        file.error().empty() ? file.path().string() + ": " + std::strerror(errno ? errno : EIO) : file.error();
    ErrorMessageBFnV(jobState().hParentWnd, kMsgRowsNotWritten, YvText(why.c_str()));
    return -1;
}

// A delimited record loses one line end: its line feed, then its
// carriage return, and one leading carriage return.
std::string_view trimmedRecord(std::string_view record, const RecordForm& form)
{
    if (form.fixedWidth()) return record;
    if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
    if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
    if (!record.empty() && record.front() == '\r') record.remove_prefix(1);
    return record;
}

}  // namespace

bool OthersWaitForBatchFileFnBL(const std::string& path)
{
    const int fd = ::open(waitMarker(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock l = markerLock(F_WRLCK);
    const bool waiting = ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    ::close(fd);
    return waiting;
}

void setBatchLockWait(std::chrono::milliseconds wait)
{
    g_lockWait = wait.count() > 0 ? wait : kBatchLockWait;
}

std::string BatchPathOfFnS(const std::string& formatPath)
{
    std::filesystem::path p(formatPath);
    p.replace_extension(".bt#");
    return p.string();
}

int IsBatchFileNameFnB(const char* path)
{
    const std::size_t n = path ? std::strlen(path) : 0;
    if (n <= 4) return 0;
    const char* end = path + n - 4;
    const char last = end[3];
    return end[0] == '.' && (end[1] | 0x20) == 'b' && (end[2] | 0x20) == 't' &&
                   ((last | 0x20) == 'h' || last == '#' || last == '$')
               ? 1
               : 0;
}

int BatchLayoutFnSW(BatchLayout& layout)
{
    const JobState& s = jobState();
    layout = {};
    dbs::DbsHeader& h = layout.header;
    h.listFlags = dbs::kListOwnFile;
    if (s.CondFlagDW & kDatabaseModeBit) h.listFlags |= dbs::kListDatabaseMode;
    if (s.CondFlagDW & kKeyColumnsBit) h.listFlags |= dbs::kListKeyColumns;
    if (s.CondFlagDW & kUnitColumnBit) h.listFlags |= dbs::kListUnitColumn;
    dbs::setField(h.formatPath, sizeof h.formatPath, GetFmtDbsNameFnPCH());
    // The suite's font settings, which the designer shows the rows in.
    // (The font alone: the system flags are three settings reads more.)
    YvLogFont font{};
    GetSystemFlagFnV(&font, nullptr);
    SetDBSFontFnV(&font, &h);
    const auto add = [&](const dbs::DbsColumn& c, int object) {
        layout.columns.push_back(c);
        layout.objects.push_back(object);
        return static_cast<std::uint16_t>(layout.columns.size());
    };
    const FormatFile& f = s.format.file;
    const bool keys = (h.listFlags & dbs::kListKeyColumns) != 0;
    if (keys) {
        for (std::size_t g = 0; g < kLinkCount; ++g) {
            const std::string path = decodeLink(f.header.links[g]).text;
            if (path.empty()) continue;
            const auto width = linkKeyWidth(path);
            if (!width) return -1;
            add(column(static_cast<std::uint16_t>(kBatchLinkKey + g), 0, *width,
                       constName(kKeyName, font.charSet) + std::to_string(g + 1)),
                -1);
        }
    }
    for (std::size_t row = 0; row < f.entries.size() && layout.columns.size() < kMostObjectColumns; ++row) {
        const FmtObjectEntry& e = f.entries[row];
        if (e.source() != kSourceInput || (keys && (e.flags & 0xF) != 0)) continue;
        dbs::DbsColumn c = column(kBatchInput, inputFlags(e), e.dataLength, inputName(row));
        c.sourceMode = static_cast<std::uint8_t>(e.flags & 0xF);
        add(c, static_cast<int>(row));
    }
    if ((h.listFlags & dbs::kListDatabaseMode) && !keys)
        h.formatColumn = add(column(kBatchFormatName, 0, kFormatNameWidth, constName(kFormatName, font.charSet)), -1);
    const bool units = (h.listFlags & dbs::kListUnitColumn) != 0;
    if (units) h.unitColumn = add(column(kBatchUnits, 2, kUnitWidth, constName(kUnitName, font.charSet)), -1);
    h.quantityColumn = add(column(kBatchQuantity, 2, units ? 8 : 4, constName(kQuantityName, font.charSet)), -1);
    add(column(kBatchStatus, 1, kStatusWidth, constName(kStatusName, font.charSet)), -1);
    dbs::layOut(h, layout.columns);
    return 0;
}

int BuildBatchFileFnSW(int, int)
{
    JobState& s = jobState();
    const std::string path = BatchPathOfFnS(GetFmtDbsNameFnPCH());
    if (takeBatchFile(path) == -1) return -1;
    std::snprintf(s.szBthName, kPathSize, "%s", path.c_str());
    return 0;
}

int HoldBatchFileFnSW(const char* path)
{
    BatchState& b = batch();
    if (b.held && b.held->path() == path) return 0;
    b.held.reset();
    std::shared_ptr<dbs::DbsFile> file = openLocked(path);
    if (!file) {
        ErrorMessageBFnV(jobState().hParentWnd, kMsgAnotherPrinting, 0);
        return -1;
    }
    b.held = std::move(file);
    return 0;
}

int SetPrintDataExFnSW(const char* record, int method)
{
    JobState& s = jobState();
    s.DataMethodUB = static_cast<std::uint8_t>((s.DataMethodUB & ~3u) | 1u | ((method & 1) << 1));
    LogFnV("IF", "YvSetPrintDataEX");
    if (!formatLoaded()) {
        const std::string autoLoad = settings::text("BackPrinting", "AutoLoad", "", 256);
        if (autoLoad.empty() || SetFmtDbsPathFnSW(autoLoad.c_str()) == -1 ||
            SelectFmtDbsFnSW(autoLoad.c_str(), 0) == -1)
            return -1;
    }
    BatchState& b = batch();
    // A batch of another format that never printed lets its file go.
    if (!s.szBthName[0] && b.held) b.held.reset();
    if (!s.szBthName[0] && BuildBatchFileFnSW(1, 1) == -1) return -1;
    if (!b.held && takeBatchFile(s.szBthName) == -1) return -1;
    dbs::DbsFile& file = *b.held;
    // While the job holds the file no other program adds rows: the header
    // this process last wrote is the file's.
    if (!file.locked() && !file.refresh()) return -1;
    const bool anew = (s.DataMethodUB & 2) != 0;
    const std::uint32_t rows = anew ? 0 : file.header().rowCount;
    if (rows >= kMostBatchRows) {
        ErrorMessageBFnV(s.hParentWnd, kMsgBatchFull, 0);
        return -1;
    }
    // One read of the record form serves the trimming and the split.
    const RecordForm form = LoadRecordFormFnV(unitCountIn(file));
    const std::optional<std::string> row =
        rowOf(file, b.recordColumns, trimmedRecord(record ? record : "", form), form);
    if (!row) {
        // A job whose first record is refused prints nothing: not the rows
        // an earlier job left in the file either.
        if (anew) {
            file.cutRows(0);
            b.resume = false;
            b.refused = true;
        }
        ShowKeptMessageFnV(s.hParentWnd, kMsgBatchMalformed);
        return -1;
    }
    if (anew) b.refused = false;
    if (anew && !file.cutRows(0)) return rowsNotWritten(file);
    // New rows: the next job starts at the first row.
    b.resume = false;
    return file.appendRow(*row) ? 0 : rowsNotWritten(file);
}

}  // namespace printengine
