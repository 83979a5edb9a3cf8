// Printing the batch file: the format its header names is loaded, then
// each row's values, quantity and units go into the objects and the job's
// counts and the row's labels are printed, until the rows end, a stop, or
// a failure.
#include "batch.h"

#include "common/yvlib.h"
#include "composition.h"
#include "counters.h"
#include "dbbridge/dbs_file.h"
#include "dbs_access.h"
#include "dispatch.h"
#include "external_data.h"
#include "file_names.h"
#include "format_change.h"
#include "format_load.h"
#include "format_select.h"
#include "job_run.h"
#include "job_state.h"
#include "job_window.h"
#include "kept_message.h"
#include "later_steps.h"
#include "platform/text.h"
#include "print_data.h"
#include "sheets.h"
#include "side_files.h"
#include "value_pool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace printengine {
namespace {

namespace dbs = dbbridge::dbs;

using labelformat::FmtHeader;
using labelformat::kLinkCount;
constexpr std::uint32_t kBatchCondBits = 0x70000000u;
constexpr std::uint16_t kOptionFlushAtEnd = 0x200;
constexpr std::uint16_t kAskSizeChange = 50024, kSizeChangeText = 30330;
constexpr int kYes = 6;
// The first format of a job is the database's: a size change between the
// records' formats is asked from the second format a record loads on.
constexpr std::uint16_t kFormatsBeforeAsking = 2;

void showNamed(std::uint16_t number, const std::string& text)
{
    ErrorMessageBFnV(jobState().hParentWnd, number, YvText(text.c_str()));
}

// CondFlagDW's database-mode, key-column and unit-column bits as the
// batch file's flags say.
std::uint32_t condBitsOf(std::uint16_t listFlags)
{
    std::uint32_t bits = 0;
    if (listFlags & dbs::kListDatabaseMode) bits |= kDatabaseModeBit;
    if (listFlags & dbs::kListKeyColumns) bits |= 0x20000000u;
    if (listFlags & dbs::kListUnitColumn) bits |= 0x10000000u;
    return bits;
}

// The format a batch file prints: the one its header names, whatever the
// spelling of that path by the program that made the file (relative from
// another working folder, absolute through another folder), so that two
// programs printing one format from different folders share its batch
// file. The header's path is taken as it stands, else as the file of its
// name beside the batch file; either must be the format whose batch file
// this very file is (the same file on the disk). Spelt as this program
// names the format when it is the same file. nullopt: the batch file is
// no format's.
std::optional<std::string> ownFormatOf(const std::string& batchPath, const std::string& headerPath)
{
    namespace fs = std::filesystem;
    const auto same = [](const fs::path& a, const fs::path& b) {
        std::error_code ec;
        return fs::equivalent(a, b, ec) && !ec;
    };
    const std::string candidates[] = {headerPath,
                                      (fs::path(batchPath).parent_path() / fs::path(headerPath).filename()).string()};
    // The engine's paths are CP932; a format on the disk is found under the
    // name the file system holds.
    const auto onDisk = [](const std::string& cp932) { return fs::path(platform::text::utf8(cp932)); };
    for (const std::string& format : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(onDisk(format), ec) || !same(batchPath, BatchPathOfFnS(format))) continue;
        const std::string mine = GetFmtDbsNameFnPCH();
        return !mine.empty() && same(onDisk(mine), onDisk(format)) ? mine : format;
    }
    return std::nullopt;
}

// The file's rows read a block at a time: a job goes through them twice
// (the fingerprint, then the print), each time in order, and a read per
// row would be one system call per row each time.
class RowBlocks {
public:
    explicit RowBlocks(const dbs::DbsFile& file) : file_(file) {}

    // Row i, or nullopt beyond the rows or when it cannot be read.
    std::optional<std::string> row(std::uint32_t i)
    {
        const std::uint32_t length = file_.header().rowLength;
        if (i >= file_.header().rowCount) return std::nullopt;
        if (i < first_ || i >= first_ + count_) {
            // As many rows as fit 256 KiB, one at least (a row of 250
            // columns of 600 bytes is 150 000 bytes).
            const std::uint32_t fit = std::max<std::uint32_t>(kBlockBytes / std::max<std::uint32_t>(length, 1), 1);
            const std::uint32_t n = std::min(fit, file_.header().rowCount - i);
            count_ = 0;
            if (!file_.readRows(i, n, block_)) return std::nullopt;
            first_ = i;
            count_ = n;
        }
        return block_.substr(std::size_t{i - first_} * length, length);
    }

private:
    static constexpr std::uint32_t kBlockBytes = 256 * 1024;
    const dbs::DbsFile& file_;
    std::string block_;
    std::uint32_t first_ = 0, count_ = 0;
};

// The rows as they stand: a failed job goes on only over the same rows.
std::uint64_t fingerprint(const dbs::DbsFile& file)
{
    std::uint64_t h = 0xcbf29ce484222325ull ^ file.header().rowCount;
    RowBlocks rows(file);
    for (std::uint32_t i = 0; i < file.header().rowCount; ++i) {
        const std::optional<std::string> row = rows.row(i);
        if (!row) break;
        for (char c : *row) h = (h ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ull;
    }
    return h;
}

// One row's values into their objects, its quantity and units into the
// job's counts.
struct RowCounts {
    std::int32_t quantity = 1;
    std::uint32_t units = 0;
    bool blankQuantity = false;
};

// The records of the row's link keys: false when one is not found and the
// row is skipped.
bool loadLinks(const dbs::DbsFile& file, const std::string& row)
{
    for (std::uint16_t kind = kBatchLinkKey; kind < kBatchLinkKey + kLinkCount; ++kind) {
        const auto& columns = file.columns();
        const auto c = std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.kind == kind; });
        if (c == columns.end()) continue;
        const std::string key = dbs::fieldText(row.data() + c->offset, c->width);
        if (LoadLinkRecordFnSW(kind - kBatchLinkKey, key.c_str()) == -1) return false;
    }
    return true;
}

RowCounts applyRow(const dbs::DbsFile& file, const std::string& row)
{
    RowCounts counts;
    const auto& columns = file.columns();
    const auto& objects = jobState().batch.columnObjects;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const dbs::DbsColumn& c = columns[k];
        // The control columns' text; an input column is copied as it stands.
        const auto field = [&] { return dbs::fieldText(row.data() + c.offset, c.width); };
        switch (c.kind) {
            case kBatchQuantity: {
                const std::string quantity = field();
                counts.blankQuantity = IsEmptyStrFnB(quantity.c_str(), static_cast<int>(quantity.size())) != 0;
                counts.quantity = counts.blankQuantity ? 0 : static_cast<std::int32_t>(std::atol(quantity.c_str()));
                break;
            }
            case kBatchUnits:
                counts.units = static_cast<std::uint32_t>(std::strtoul(field().c_str(), nullptr, 10));
                break;
            case kBatchInput: {
                const int object = k < objects.size() ? objects[k] : -1;
                char* value = object >= 0 ? GetObjDataFnPCH(static_cast<std::size_t>(object)) : nullptr;
                if (!value) break;
                const std::uint16_t width = jobState().format.file.entries[static_cast<std::size_t>(object)].dataLength;
                std::memset(value, 0, width + 1u);
                std::memcpy(value, row.data() + c.offset, std::min<std::size_t>(c.width, width));
                break;
            }
            default:
                break;
        }
    }
    return counts;
}

// The quantity and units of a row, where the row leaves them to the
// format's print-number and unit-number objects.
void takeCounts(const RowCounts& counts)
{
    JobState& s = jobState();
    if (counts.quantity != 0) {
        s.PrintNumSL = counts.quantity;
    } else if (HasPrintNoFnB()) {
        s.PrintNumSL = 0;
        ComposePrintNoFnSW();
    } else {
        s.PrintNumSL = counts.blankQuantity ? 1 : 0;
    }
    if (counts.units != 0) {
        s.UnitNumUL = counts.units;
    } else {
        s.UnitNumUL = 0;
        ComposeUnitNoFnV();
    }
    if (s.UnitNumUL == 0) s.UnitNumUL = 1;
}

// What of the loaded format a record's new format is compared with.
struct Layout {
    std::uint16_t width, height, gap, type;
    std::uint8_t number;
    bool operator==(const Layout&) const = default;
};

Layout layoutNow()
{
    const FmtHeader& h = jobState().format.file.header;
    return {h.sheetWidth, h.sheetHeight, h.labelGap, h.condition.printerType, h.condition.printerNumber};
}

// On the same printer a label of another size goes on only when the user
// says so: the labels loaded may not fit.
bool sizeChangeAllowed(const Layout& before)
{
    const Layout now = layoutNow();
    if (now == before || now.type != before.type || now.number != before.number ||
        jobState().format.loadCount <= kFormatsBeforeAsking)
        return true;
    char format[128] = {}, text[160] = {};
    LoadStringFnI(kSizeChangeText, format, sizeof format);
    std::snprintf(text, sizeof text, format, now.width / 10.0, now.height / 10.0);
    return ConfirmMessageFnSW(static_cast<YvHwnd>(jobState().hParentWnd), kAskSizeChange, text, 0) == kYes;
}

// The format a record of a database batch prints with: the one its
// format-name column names, else the database's own. Empty after the
// message when there is none, or the named path lies where data may not
// come from; a path from a row is loaded as the check found it.
std::string rowFormat(const dbs::DbsFile& file, const std::string& row)
{
    JobState& s = jobState();
    const std::uint16_t n = file.header().formatColumn;
    const dbs::DbsColumn* c = n >= 1 && n <= file.columns().size() ? &file.columns()[n - 1u] : nullptr;
    const std::string named = c ? dbs::fieldText(row.data() + c->offset, c->width) : "";
    if (IsEmptyStrFnB(named.c_str(), static_cast<int>(named.size()))) {
        char own[kPathSize] = {};
        GetDbsFmtNameFnV(own, s.DbsNamePUB);
        if (!own[0]) showNamed(kMsgDbsNamesNoFormat, s.DbsNamePUB);
        return own;
    }
    const std::optional<std::filesystem::path> found = dataPath(named);
    if (!found) showNamed(kMsgBadPath, named);
    return found ? platform::text::cp932(found->string()) : std::string();
}

// A database batch without key columns: the record's format loaded over
// the last, the buffered labels printed first when its sheet differs.
bool loadRowFormat(const dbs::DbsFile& file, const std::string& row)
{
    JobState& s = jobState();
    if (!(s.CondFlagDW & kDatabaseModeBit) || (file.header().listFlags & dbs::kListKeyColumns)) return true;
    const std::string format = rowFormat(file, row);
    if (format.empty()) return false;
    const int changed = IsLayoutChangedFnSW(format.c_str());
    if (changed == -1 || (changed == 1 && FlushSheetFnSW() == -1)) return false;
    const std::string database = s.DbsNamePUB;
    return LoadDbsFormatFnSW(format.c_str(), database.c_str()) == 0 && LoadExtDataFnSW(0) == 0;
}

// The rows from where the last job left off; false when the job must end
// without its closing steps.
bool printRows(const dbs::DbsFile& file)
{
    JobState& s = jobState();
    BatchState& b = s.batch;
    const std::uint64_t rows = fingerprint(file);
    const bool resuming = b.resume && b.resumeRows == rows;
    b.resume = false;
    const std::uint32_t count = file.header().rowCount;
    RowBlocks blocks(file);
    for (std::uint32_t i = resuming ? b.resumeRow : 0; i < count; ++i) {
        const std::optional<std::string> row = blocks.row(i);
        if (!row) return false;
        const Layout before = layoutNow();
        if (!loadRowFormat(file, *row)) return false;
        if (!loadLinks(file, *row)) continue;
        takeCounts(applyRow(file, *row));
        if (resuming && i == b.resumeRow) s.PrintNumSL = b.resumeLeft;
        if (s.PrintNumSL <= 0) continue;
        if (!sizeChangeAllowed(before)) return false;
        s.BatchRecNoSL = static_cast<std::int32_t>(i);
        const std::int32_t quantity = s.PrintNumSL;
        s.PrintNumSL -= static_cast<std::int32_t>(MainPrintProcFnUL());
        if (!GetStopReqFnBL() && s.PrintNumSL <= 0) continue;
        // What of the row did not go out prints first next time.
        const auto sent = static_cast<std::int32_t>(std::uint32_t{s.SetDoneUW} * s.UnitNumUL);
        b.resume = true;
        b.resumeRow = i;
        b.resumeLeft = std::max(quantity - sent, 1);
        b.resumeRows = rows;
        break;
    }
    return true;
}

}  // namespace

int OpenBatchFileFnSW(const char* path, int mode)
{
    JobState& s = jobState();
    // Choosing a batch file in a dialog is the designer's; a job always
    // names its own.
    if (!path || !path[0]) return -1;
    const std::string batchPath = path;
    dbs::Fault fault = dbs::Fault::None;
    const auto file = dbs::DbsFile::open(batchPath, dbs::OpenOptions{}, &fault);
    const std::string headerPath = file ? dbs::fieldText(file->header().formatPath, dbs::kPathField) : "";
    const std::optional<std::string> own =
        !file || headerPath.empty() || !(file->header().listFlags & dbs::kListOwnFile)
            ? std::nullopt
            : ownFormatOf(batchPath, headerPath);
    if (!own) {
        // Kept as well: a caller that has turned the boxes off reads why.
        ShowKeptMessageFnV(s.hParentWnd, kMsgNotBatchFile, YvText(batchPath.c_str()));
        return -1;
    }
    const std::string& formatPath = *own;
    const std::uint32_t oldFlags = s.CondFlagDW;
    ResetJobFnV();
    s.format.loadCount = 0;
    s.CondFlagDW = (s.CondFlagDW & ~kBatchCondBits) | condBitsOf(file->header().listFlags);
    if (LoadFmtDbsFnSW(formatPath.c_str(), mode) == -1) {
        s.CondFlagDW = oldFlags;
        return -1;
    }
    std::snprintf(s.szBthName, kPathSize, "%s", batchPath.c_str());
    char* current = (s.CondFlagDW & kDatabaseModeBit) ? s.DbsNamePUB : s.FmtNamePUB;
    std::snprintf(current, kPathSize, "%s", formatPath.c_str());
    s.batch.loading = true;
    s.format.databaseLink = (s.CondFlagDW & kDatabaseModeBit) != 0;
    const bool prepared = LoadExtDataFnSW(1) == 0;
    s.batch.loading = false;
    if (!prepared) {
        // Without its external data the format cannot be composed: the job
        // prints nothing.
        ResetJobFnV();
        return -1;
    }
    SelectMainPartFnV();
    s.LinkRecNoSL = {-1, -1, -1};
    return 0;
}

void PrintDirectBatchFnV(const char* path)
{
    JobState& s = jobState();
    BatchState& b = s.batch;
    std::shared_ptr<dbs::DbsFile> file = b.held && b.held->path() == path ? b.held : nullptr;
    if (!file) file = dbs::DbsFile::open(path, dbs::OpenOptions{});
    if (file && file->refresh()) {
        s.UnitNumUL = 1;
        s.InsertModeBL = 0;
        s.BatchRecNoSL = 0;
        s.format.databaseLink = (s.CondFlagDW & kDatabaseModeBit) != 0;
        job_window::open();
        const bool ended = printRows(*file);
        if (ended && (s.condition.option & kOptionFlushAtEnd)) FlushSheetFnSW();
        job_window::close();
        SelectMainPartFnV();
        s.BatchRecNoSL = -1;
        if (s.PrintNumSL < 1) s.PrintNumSL = 1;
    }
    ClosePrintDeviceFnV(s.condition.type);
}

void ReleaseBatchFileFnV()
{
    BatchState& b = jobState().batch;
    if (b.held) b.released = std::chrono::steady_clock::now();
    b.held.reset();
}

void CopyFormatCountersFnV()
{
    ReloadFormatCountersFnSW();
}

}  // namespace printengine
