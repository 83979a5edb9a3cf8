/*
 * Records what was printed in a history, a DBS file with one row per print whose path is the
 * format's with the extension hst. Selecting a format either builds that file and its column map
 * or, in batch printing, maps the objects onto the file already there. The paths, the column map
 * and the row count are kept in the job state and shared by everything here, so preparing comes
 * before writing. A single-label job writes its row straight to the history; a multi-up sheet
 * writes to a temporary file of the same layout. When a sheet has gone out, the rows of printed
 * labels move from the temporary file to the history and those of waiting labels stay behind.
 */
#include "history.h"

#include "common/yvlib.h"
#include "dbbridge/YvDrODBC.h"
#include "dbbridge/dbs_file.h"
#include "draw/datetime.h"
#include "job_state.h"
#include "labelformat/kinds.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "value_pool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

namespace printengine {
namespace {

namespace dbs = dbbridge::dbs;
namespace fs = std::filesystem;
using namespace labelformat;

// The three fixed columns follow the object columns, so a layout built here has at most 250
// columns.
constexpr std::size_t kMostObjectColumns = 247;
constexpr std::size_t kMaxWidth = 600;
// WritePrintHistoryFnV adds no row to a file that already holds this many.
constexpr std::uint32_t kMostRows = 1000000;
constexpr std::size_t kQuantityWidth = 8, kDateWidth = 30, kRunningWidth = 6;
constexpr std::uint32_t kQuantityMost = 99999999;  // what the 8-digit column holds
constexpr std::uint16_t kLinkColumnKind = 2;       // a database link's column a history may record
constexpr int kYes = 6;

// Not owned: whoever sets a clock keeps it alive while it is in place. While this is null, the
// drawing library's time is used.
const platform::Clock* g_clock = nullptr;

YvHwnd owner()
{
    return static_cast<YvHwnd>(jobState().hParentWnd);
}

void showNamed(std::uint16_t number, const std::string& cp932)
{
    ErrorMessageBFnV(owner(), number, YvText(cp932.c_str()));
}

// Both conditions count: the format has history objects, and recording is switched on.
// PrepareHistoryFnSW looks at the first alone, so the files are made ready even while recording is
// off.
bool historyOn()
{
    const JobState& s = jobState();
    return (s.FmtKindFlagDW & kHasHistory) && (s.CondFlagDW & kHistoryOnBit);
}

// The engine's paths are CP932 paths of this machine.
fs::path localFile(const std::string& cp932)
{
    return fs::path(platform::text::utf8(cp932));
}

// The three key kinds are consecutive numbers, so key n has the kind kHistKey0 + n with n from 0
// to 2. The link kinds below are built the same way.
bool isKeyKind(std::uint16_t kind)
{
    return kind >= kHistKey0 && kind < kHistKey0 + 3;
}

bool isLinkKind(std::uint16_t kind)
{
    return kind >= kHistLink0 && kind < kHistLink0 + 3;
}

// Tells addObjectColumn for which objects the style bits of the record are read; for other kinds
// those bits set no column flag.
bool isDataObjectKind(std::uint8_t kind)
{
    return kind == kKindText || kind == kKindDateTime || kind == kKindPeriod ||
           (kind >= kKindCounter && kind <= kKindCallout) || kind == kKindScale;
}

// Where a recorded object keeps the name of the database column it shows.
std::size_t sourceColumnAt(std::uint8_t kind)
{
    switch (kind) {
        case kKindText:
        case kKindPeriod:
        case kKindScale:
            return 128;
        case kKindBarcode:
        case kKindQrCode:
        case kKindPdf417:
        case kKindDataMatrix:
            return 64;
        case kKindImage:
            return 32;
        default:
            return 0;
    }
}

// The objects a history looks at: those before an inserted label that has
// a record, else all.
std::size_t historyObjectEnd(const FormatFile& f)
{
    const std::int16_t inserted = f.header.insertedLabelRow;
    // The row number comes from the format file, so its range is checked before it is used as an
    // index. With an inserted label at row 5 that has a record, rows 0 to 4 are looked at.
    if (inserted >= 0 && static_cast<std::size_t>(inserted) < f.entries.size() &&
        f.entries[static_cast<std::size_t>(inserted)].recordSize > 0)
        return static_cast<std::size_t>(inserted);
    return f.entries.size();
}

RecordView recordOf(const FormatFile& f, std::size_t i)
{
    return RecordView(f.data, f.entries[i].recordOffset, f.entries[i].recordSize);
}

// The path of a prepared database link, when it names a DBS file.
std::string linkPath(const FormatFile& f, int link)
{
    const std::string text = decodeLink(f.header.links[static_cast<std::size_t>(link)]).text;
    // A link text that starts with '[' is no file path and counts here as no link, as an empty
    // text does.
    return text.empty() || text.front() == '[' ? std::string() : text;
}

// The link whose DBS provides the column a recorded object shows: its
// number 0-2, or -1.
int FindHistoryLinkFnSW(const FmtObjectEntry& recorded, const std::string& columnName)
{
    // The low four bits hold the link number plus one, with 0 for no link. Flags of 0x22 give 2 -
    // 1 = link 1; values above 3 are refused along with 0.
    const int link = static_cast<int>(recorded.flags & 0xF) - 1;
    if (link < 0 || link > 2 || columnName.empty()) return -1;
    const std::string path = linkPath(jobState().format.file, link);
    if (path.empty()) return -1;
    const auto file = dbs::DbsFile::open(localFile(path), {});
    if (!file) return -1;
    // The first column with the name decides. If its kind is not the one a history may record, the
    // answer is -1 and no later column is tried.
    for (const dbs::DbsColumn& c : file->columns())
        if (dbs::fieldText(c.fieldName, dbs::kNameField) == columnName) return c.kind == kLinkColumnKind ? link : -1;
    return -1;
}

// In database mode the current file is a DBS, and the format's path is read from its header. The
// result is empty when that DBS cannot be opened, which buildHistory reports to the operator.
std::string formatPath()
{
    JobState& s = jobState();
    if (!(s.CondFlagDW & kDatabaseModeBit)) return s.FmtNamePUB;
    const auto file = dbs::DbsFile::open(localFile(s.DbsNamePUB), {});
    if (!file) return {};
    return dbs::fieldText(file->header().formatPath, dbs::kPathField);
}

std::string historyPathOf(const std::string& format)
{
    char name[kPathSize] = {};
    ChangeExtendFnPUB(name, format.c_str(), "hst");
    return name;
}

// The columns and the map grow together: map[c] is the format row of the history object that fills
// column c, or -1 for a fixed column whose value makeRow works out itself.
struct Layout {
    dbs::DbsHeader header;
    std::vector<dbs::DbsColumn> columns;
    std::vector<std::int16_t> map;
};

dbs::DbsColumn historyColumn(std::uint16_t kind, std::uint32_t width, std::uint32_t offset, const std::string& name)
{
    dbs::DbsColumn c;
    c.kind = kind;
    c.width = width;
    c.offset = offset;
    dbs::setField(c.fieldName, dbs::kNameField, name);
    return c;
}

// The history object gives the column its name and width, while the object it records decides
// whether the column is a key, a link or a plain value. The parameter keys counts the key columns
// found so far over all calls for one layout.
void addObjectColumn(Layout& l, std::size_t i, int& keys)
{
    const FormatFile& f = jobState().format.file;
    const FmtObjectEntry& e = f.entries[i];
    const RecordView r = recordOf(f, i);
    // The offset is the row length so far, which grows only at the end of this method. Two objects
    // with data lengths 20 and 700 get the widths 20 and 600 and the offsets 0 and 20, and the row
    // is then 620 bytes long.
    dbs::DbsColumn c =
        historyColumn(kHistValue, std::min<std::uint32_t>(e.dataLength, kMaxWidth), l.header.rowLength, r.text(2, 31));
    c.sourceMode = static_cast<std::uint8_t>(e.flags & 0xF);
    if (e.flags & kEntryNumeric) c.flags |= dbs::kColumnNumeric;
    // The header numbers columns from 1, and this column is not in the list yet, hence the size
    // plus one.
    const std::size_t number = l.columns.size() + 1;
    // The record's first word is the recorded object's row counted from 1. With 0 or a number past
    // the table, the column stays a plain value without key or link.
    const std::size_t recordedRow = r.u16(0);
    if (recordedRow >= 1 && recordedRow <= f.entries.size()) {
        const FmtObjectEntry& rec = f.entries[recordedRow - 1];
        const RecordView rr = recordOf(f, recordedRow - 1);
        if (rec.flags & 0x20) c.flags |= dbs::kColumnDoubleByte;
        // The mask leaves bits 2 to 4, and only two of the possible results set a flag: 8 sets 0x1
        // and 12 sets 0x2. A value of 0x0D is masked to 12 and sets 0x2.
        const std::uint32_t style = rr.u32(0) & 0x1C;
        if (isDataObjectKind(rec.kind()) && (style == 8 || style == 12)) c.flags |= style == 8 ? 0x1 : 0x2;
        // A text object whose byte 73 has its top bit set becomes a key. The first three take the
        // key kinds in table order; a fourth one is not made a key.
        if (rec.kind() == kKindText && (rr.u8(73) & 0x80) && keys < 3) {
            c.kind = static_cast<std::uint16_t>(kHistKey0 + keys);
            l.header.historyKeyColumns[keys++] = static_cast<std::uint16_t>(number);
        }
        const int link = FindHistoryLinkFnSW(rec, rr.text(sourceColumnAt(rec.kind()), 31));
        if (link >= 0) {
            // A column that is already a key keeps that kind, yet the header still lists it as the
            // link's column. When several columns show the same link, the header names the last of
            // them.
            if (!isKeyKind(c.kind)) c.kind = static_cast<std::uint16_t>(kHistLink0 + link);
            l.header.historyLinkColumns[link] = static_cast<std::uint16_t>(number);
        }
    }
    l.columns.push_back(c);
    l.map.push_back(static_cast<std::int16_t>(i));
    l.header.rowLength += c.width;
}

// The name is fetched for the system's charset and becomes part of the layout that sameLayout
// compares. The map gets -1, as no object supplies the value.
void addFixedColumn(Layout& l, std::uint16_t kind, std::uint32_t width, int textRow)
{
    char name[dbs::kNameField] = {};
    GetSpecialStringExFnSW(name, sizeof name, textRow, GetSystemCharset());
    l.columns.push_back(historyColumn(kind, width, l.header.rowLength, name));
    l.map.push_back(-1);
    l.header.rowLength += width;
}

// Works out the header, columns and map from the loaded format without touching the history file.
// The fixed columns come last, in the order quantity, date, running number; columnOfKind counts
// from the end on the strength of that order, so a change here must be matched there.
Layout buildLayout(const std::string& format)
{
    const JobState& s = jobState();
    Layout l;
    l.header.listFlags = dbs::kListOwnFile;
    dbs::setField(l.header.formatPath, dbs::kPathField, format);
    // The font settings go into the header's file form at their place.
    YvLogFont font{};
    GetSystemFlagFnV(&font, nullptr);
    std::string bytes = dbs::encodeHeader(l.header);
    SetDBSFontFnV(&font, bytes.data());
    l.header = dbs::decodeHeader(bytes);
    const FormatFile& f = s.format.file;
    int keys = 0;
    const std::size_t end = historyObjectEnd(f);
    for (std::size_t i = 0; i < end && l.columns.size() < kMostObjectColumns; ++i)
        if (f.entries[i].kind() == kKindHistory) addObjectColumn(l, i, keys);
    // Counted from 1 like the other column numbers. With four object columns the quantity is
    // column 5, the date 6, the running number 7, and the column count becomes 7.
    l.header.quantityColumn = static_cast<std::uint16_t>(l.columns.size() + 1);
    addFixedColumn(l, kHistQuantity, kQuantityWidth, 12);
    addFixedColumn(l, kHistDateTime, kDateWidth, 28);
    addFixedColumn(l, kHistRunning, kRunningWidth, 29);
    l.header.columnCount = static_cast<std::uint16_t>(l.columns.size());
    if (s.CondFlagDW & kDatabaseModeBit) l.header.listFlags |= dbs::kListDatabaseMode;
    return l;
}

// Decides whether an existing history can be carried on. The column counts are compared before the
// loop, so that one index serves both lists.
bool sameLayout(const dbs::DbsFile& file, const Layout& l)
{
    const dbs::DbsHeader& h = file.header();
    if (h.version != '3' || h.columnCount != l.header.columnCount || h.rowLength != l.header.rowLength) return false;
    for (std::size_t c = 0; c < l.columns.size(); ++c) {
        const dbs::DbsColumn& a = file.columns()[c];
        const dbs::DbsColumn& b = l.columns[c];
        if (dbs::fieldText(a.fieldName, dbs::kNameField) != dbs::fieldText(b.fieldName, dbs::kNameField) ||
            a.width != b.width)
            return false;
        // A difference in kind matters only when either side is a key or a link. Two other kinds
        // under the same name and width still count as the same layout.
        const bool typed = isLinkKind(a.kind) || isKeyKind(a.kind) || isLinkKind(b.kind) || isKeyKind(b.kind);
        if (typed && a.kind != b.kind) return false;
    }
    return true;
}

bool createFile(const std::string& path, const Layout& l, bool ownTemporary)
{
    if (dbs::DbsFile::create(localFile(path), l.header, l.columns, ownTemporary)) return true;
    showNamed(kMsgHistoryNotCreated, path);
    return false;
}

}  // namespace

// The temporary file is deleted with whatever rows it still holds. The history itself stays on
// disk and only its name is dropped.
void ForgetHistoryFilesFnV()
{
    JobState& s = jobState();
    if (s.HstTmpNamePUB[0]) ::unlink(localFile(s.HstTmpNamePUB).c_str());
    s.HstTmpNamePUB[0] = '\0';
    s.HstNamePUB[0] = '\0';
}

namespace {

// Used when a format is selected or a batch file opened. A history with the same layout is kept
// with its rows; otherwise a new one is created, after a question if a file is already there. A
// result of -1 makes LoadExtDataFnSW fail, and with it the selection.
std::int16_t buildHistory()
{
    JobState& s = jobState();
    const std::string format = formatPath();
    if (format.empty()) {
        showNamed(kMsgNoFormatInDbs, s.DbsNamePUB);
        return -1;
    }
    Layout l = buildLayout(format);
    const std::string path = historyPathOf(format);
    std::snprintf(s.HstNamePUB, kPathSize, "%s", path.c_str());
    bool keep = false;
    if (fs::exists(localFile(path))) {
        const auto existing = dbs::DbsFile::open(localFile(path), {});
        // A file that cannot be opened as a DBS is treated like one with another layout, so the
        // operator is asked before it is replaced.
        keep = existing && sameLayout(*existing, l);
        if (keep) s.history.rowCount = existing->header().rowCount;
        if (!keep && ConfirmMessageFnSW(owner(), kMsgHistoryLayoutChanged, path.c_str(), 0) != kYes) return -1;
    }
    if (!keep && !createFile(path, l, false)) return -1;
    s.history.columnMap = l.map;
    // Rows of a multi-up sheet must be held back until the sheet goes out, so they need a file of
    // their own; database mode gets one as well. A temporary file from an earlier preparation is
    // deleted before its name is overwritten, or it would be left on disk.
    if (s.SheetSizeUW > 1 || (s.CondFlagDW & kDatabaseModeBit)) {
        if (s.HstTmpNamePUB[0]) ::unlink(localFile(s.HstTmpNamePUB).c_str());
        s.HstTmpNamePUB[0] = '\0';
        char name[kPathSize] = {};
        if (!GetTempFileNameFnPUB(name)) {
            showNamed(kMsgHistoryNotCreated, GetTempPathFnPUB());
            return -1;
        }
        // The running number goes on from the history's.
        if (!createFile(name, l, true)) return -1;
        std::snprintf(s.HstTmpNamePUB, kPathSize, "%s", name);
    }
    return 0;
}

// Used when batch printing loads the format that a record names. The existing file sets the
// columns here, and the objects are matched to them by name. An object without a column is
// reported but does not fail the load, and no file is created.
std::int16_t mapHistory()
{
    JobState& s = jobState();
    const std::string path = historyPathOf(formatPath());
    std::snprintf(s.HstNamePUB, kPathSize, "%s", path.c_str());
    const auto file = dbs::DbsFile::open(localFile(path), {});
    if (!file) return -1;
    const FormatFile& f = s.format.file;
    // Starting from -1 leaves every unmatched column without an object. The fixed columns keep
    // that value too, since makeRow fills them by their kind.
    s.history.columnMap.assign(file->columns().size(), -1);
    s.history.rowCount = file->header().rowCount;
    const std::size_t end = historyObjectEnd(f);
    for (std::size_t i = 0; i < end; ++i) {
        if (f.entries[i].kind() != kKindHistory) continue;
        const std::string name = recordOf(f, i).text(2, 31);
        bool found = false;
        for (std::size_t c = 0; c < file->columns().size() && !found; ++c) {
            if (dbs::fieldText(file->columns()[c].fieldName, dbs::kNameField) != name) continue;
            s.history.columnMap[c] = static_cast<std::int16_t>(i);
            found = true;
        }
        if (!found) showNamed(kMsgHistoryNoColumn, name);
    }
    return 0;
}

// One history row as the columns want it: the row bytes and each value.
struct HistoryRow {
    // The values at full column width, one after the other in column order, as appendRow takes
    // them.
    std::string bytes;
    std::vector<std::string> values;  // CP932, as written (without padding)
};

// The time as the drawing library reads it, the clock every date of the
// engine comes from.
platform::LocalTime drawingLibraryTime()
{
    DateTimeRec d{};
    GetRealTimeFnV(&d);
    platform::LocalTime t;
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    t.weekday = d.weekday;
    t.hour = d.hour;
    t.minute = d.minute;
    t.second = d.second;
    return t;
}

// A row of -1 or an object without a value gives an empty text, which leaves the column blank.
std::string objectText(std::int16_t row, std::size_t width)
{
    const char* v = row >= 0 ? objectValue(static_cast<std::size_t>(row)) : nullptr;
    if (!v) return {};
    const std::size_t length = jobState().format.file.entries[static_cast<std::size_t>(row)].dataLength;
    return std::string(v, strnlen(v, std::max(length, width)));
}

// Raises the running number in the header passed in, which is the caller's copy, so the caller has
// to write that header after the row. With a counter of 41, the row shows 42 and the header then
// holds 42.
HistoryRow makeRow(dbs::DbsHeader& h, const std::vector<dbs::DbsColumn>& columns, std::uint16_t quantity)
{
    const platform::LocalTime now = g_clock ? g_clock->now() : drawingLibraryTime();
    const auto& map = jobState().history.columnMap;
    HistoryRow row;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::string v;
        switch (columns[c].kind) {
            case kHistQuantity:
                v = std::to_string(quantity);
                break;
            case kHistDateTime:
                v = historyDateText(now);
                break;
            case kHistRunning:
                v = std::to_string(++h.historyCounter);
                break;
            default:
                // A column past the end of the map is treated like one without an object.
                v = objectText(c < map.size() ? map[c] : -1, columns[c].width);
        }
        dbs::appendValue(row.bytes, v, columns[c].width, false);
        row.values.push_back(std::string(platform::text::cutBytes(v, columns[c].width)));
    }
    return row;
}

// A mirror named by the history file itself may only lie beside it (or
// below), or in the engine's own temporary folder.
std::optional<fs::path> mirrorFile(const std::string& historyPath, const std::string& mirror)
{
    // Only its address is used, to find the folder of the module this code belongs to.
    static int marker;
    const fs::path folder = localFile(historyPath).parent_path();
    const fs::path local = platform::paths::localPath(platform::text::utf8(mirror),
                                                      platform::paths::moduleFolder(&marker).parent_path(), folder)
                               .lexically_normal();
    for (const fs::path& root : {folder, fs::path(GetTempPathFnPUB())}) {
        if (root.empty()) continue;
        const fs::path base = fs::absolute(root).lexically_normal();
        const fs::path rel = fs::absolute(local).lexically_normal().lexically_relative(base);
        // The first part of the relative path tells whether the file lies under the root. Under
        // /data/h, the file /data/h/sub/x.csv gives sub/x.csv and is accepted; /data/x.csv gives
        // ../../x.csv or ../x.csv by depth, begins with "..", and is refused. A path equal to the
        // root gives "." and is refused as well.
        if (!rel.empty() && *rel.begin() != ".." && rel != ".") return local;
    }
    return std::nullopt;
}

// An empty value is written as one blank. With the quote character ", the value 5" pipe becomes
// "5"" pipe"; a quote of 0 writes the value as it is.
std::string quotedField(const std::string& value, std::uint8_t quote)
{
    // A quote inside a value is doubled, so that every reader of quoted
    // fields takes the value back whole.
    std::string out;
    if (quote) out += static_cast<char>(quote);
    for (char ch : value.empty() ? std::string(" ") : value) {
        out += ch;
        if (quote && static_cast<std::uint8_t>(ch) == quote) out += ch;
    }
    if (quote) out += static_cast<char>(quote);
    return out;
}

std::string mirrorLine(const std::vector<std::string>& fields, std::uint8_t separator, std::uint8_t quote)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A separator of 0 or 1 puts nothing between the fields.
        if (i > 0 && separator > 1) line += static_cast<char>(separator);
        line += quotedField(fields[i], quote);
    }
    return line + "\r\n";
}

bool writeMirror(const std::string& historyPath, const dbs::DbsFile& file, const HistoryRow& row)
{
    const std::string mirror = file.header().mirrorPath();
    const std::optional<fs::path> local = mirrorFile(historyPath, mirror);
    if (!local) {
        showNamed(kMsgJoinNotOpened, mirror);
        return false;
    }
    // An existing file only, as the history names it, never through a link.
    const int fd = ::open(local->c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        showNamed(kMsgJoinNotOpened, mirror);
        return false;
    }
    // These values stand unless LoadStopParamFnV replaces them.
    std::uint8_t separator = ',', quote = '"', names = 0;
    LoadStopParamFnV(&separator, &quote, &names);
    std::string text;
    struct stat st {};
    // The heading goes in only while the mirror is still empty, so it is written once however many
    // rows follow. A column Lot of width 20 is headed Lot[20B].
    if (separator && names && ::fstat(fd, &st) == 0 && st.st_size == 0) {
        std::vector<std::string> heads;
        for (const dbs::DbsColumn& c : file.columns())
            heads.push_back(dbs::fieldText(c.fieldName, dbs::kNameField) + "[" + std::to_string(c.width) + "B]");
        text += mirrorLine(heads, separator, quote);
    }
    text += mirrorLine(row.values, separator, quote);
    // Heading and row go out in a single write to a file opened for appending. A short write
    // counts as a failure, and the caller then leaves the row out of the history too.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

bool linked(const dbs::DbsHeader& h)
{
    return h.dataSource[0] != '\0' && !h.tableName().empty();
}

// A name from the history file for a statement: prepared as the common
// library prepares names, then quoted for the slot's database. Empty after
// a message naming it when it cannot be used.
std::string sqlName(std::int32_t slot, const std::string& name, int size)
{
    // One byte more than the size and filled with NULs, so a name cut to the size still ends in a
    // NUL.
    std::vector<char> prepared(static_cast<std::size_t>(size) + 1, '\0');
    std::memcpy(prepared.data(), name.data(), std::min(name.size(), prepared.size() - 1));
    CheckSqlNameFnV(prepared.data(), size);
    char quoted[3 * dbs::kNameField + 8] = {};
    if (prepared[0] && YvQuoteSqlName(slot, prepared.data(), quoted, sizeof quoted) == 1) return quoted;
    const std::string text = "The history's database name <" + name +
                             "> cannot be used in a statement; correct it in the history file. Nothing was inserted.";
    ErrorMessageBFnV(owner(), 0, YvText(text.c_str()));
    return {};
}

bool blankText(const std::string& v)
{
    return IsEmptyStrFnB(v.c_str(), static_cast<int>(v.size())) == 1;
}

// The row into the history's table and the table's index into
// system_table, in one transaction: both land or neither. The same text
// serves both databases; every value is bound. An empty value is one blank
// in a text column and NULL in a number column.
enum class Linked { Done, NameRefused, BridgeFailed };

Linked insertLinkedRow(std::int32_t slot, const dbs::DbsHeader& h, const std::vector<dbs::DbsColumn>& columns,
                       const HistoryRow& row)
{
    const std::string table = sqlName(slot, h.tableName(), static_cast<int>(dbs::kNameField));
    if (table.empty()) return Linked::NameRefused;
    std::string names, markers;
    // These entries point into the row's strings rather than holding text, so the row must outlive
    // the call that executes the statements.
    std::vector<YvSqlValue> values;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string name = sqlName(slot, columns[c].databaseName(), 64);
        if (name.empty()) return Linked::NameRefused;
        // Names and markers grow in step with the values, so their positions agree. Two columns A
        // and B give "A,B" and "?,?", apart from the quoting of the names.
        names += (c ? "," : "") + name;
        markers += c ? ",?" : "?";
        const bool number = (columns[c].flags & dbs::kColumnNumeric) || columns[c].kind == kHistQuantity ||
                            columns[c].kind == kHistRunning;
        const bool empty = blankText(row.values[c]);
        values.push_back({empty ? " " : row.values[c].c_str(), number ? 1 : 0, empty && number ? 1 : 0});
    }
    const std::string insert = "insert into " + table + " (" + names + ") values (" + markers + ")";
    // The running number of the row just made is stored under the table's name with _index added.
    // For a table HIST and a counter of 42, the entry HIST_index is set to 42.
    const std::string running = std::to_string(h.historyCounter), index = h.tableName() + "_index";
    const YvSqlValue indexValues[] = {{running.c_str(), 0, 0}, {index.c_str(), 0, 0}};
    const YvSqlStatement statements[] = {
        {insert.c_str(), static_cast<std::int32_t>(values.size()), values.data()},
        {"update system_table set table_value = ? where table_id = ?", 2, indexValues}};
    return YvExecSqlBound(slot, statements, 2, nullptr, 0) == 0 ? Linked::Done : Linked::BridgeFailed;
}

void writeLinkedRow(const dbs::DbsHeader& h, const std::vector<dbs::DbsColumn>& columns, const HistoryRow& row)
{
    // The credentials go to the bridge and nowhere else.
    const std::string ds = dbs::fieldText(h.dataSource, dbs::kDataSourceField);
    const std::int32_t slot = YvConnectOdbc(ds.c_str(), dbs::fieldText(h.user, dbs::kUserField).c_str(),
                                            dbs::fieldText(h.password, dbs::kPasswordField).c_str());
    // A refused name has already had its own message in sqlName, so the bridge's error is shown
    // only when the connection or the execution failed.
    if (slot < 0 || insertLinkedRow(slot, h, columns, row) == Linked::BridgeFailed) ShowODBCErrorFnBL();
}

dbs::Fault openFault(const std::string& path, std::unique_ptr<dbs::DbsFile>& file)
{
    dbs::Fault fault = dbs::Fault::None;
    file = dbs::DbsFile::open(localFile(path), {.write = true, .noFollow = false, .acceptOld = false}, &fault);
    return file ? dbs::Fault::None : fault;
}

// Opens a file to join: its message and nullptr when it cannot be used.
std::unique_ptr<dbs::DbsFile> openToJoin(const std::string& path)
{
    std::unique_ptr<dbs::DbsFile> file;
    if (!fs::exists(localFile(path))) {
        showNamed(kMsgJoinNotOpened, path);
        return nullptr;
    }
    const dbs::Fault fault = openFault(path, file);
    if (fault == dbs::Fault::None) return file;
    showNamed(fault == dbs::Fault::OldVersion ? kMsgJoinOldVersion : kMsgJoinNotDbs, path);
    return nullptr;
}

// Rows are moved between the files as raw bytes, so the version, row length and column widths have
// to agree. Names and kinds are not compared.
bool sameRows(const dbs::DbsFile& a, const dbs::DbsFile& b)
{
    const dbs::DbsHeader &x = a.header(), &y = b.header();
    if (x.columnCount != y.columnCount || x.rowLength != y.rowLength || x.version != y.version) return false;
    for (std::size_t c = 0; c < a.columns().size(); ++c)
        if (a.columns()[c].width != b.columns()[c].width) return false;
    return true;
}

// Falls back on the place from the end when no column has the kind. In a file of 7 columns without
// a date kind, a fromEnd of 2 gives index 5, the last but one.
std::size_t columnOfKind(const dbs::DbsFile& f, std::uint16_t kind, std::size_t fromEnd)
{
    for (std::size_t c = 0; c < f.columns().size(); ++c)
        if (f.columns()[c].kind == kind) return c;
    return f.columns().size() >= fromEnd ? f.columns().size() - fromEnd : 0;
}

std::string fieldOf(const dbs::DbsFile& f, const std::string& row, std::size_t column)
{
    const dbs::DbsColumn& c = f.columns()[column];
    return row.substr(c.offset, c.width);
}

std::uint32_t quantityOf(const dbs::DbsFile& f, const std::string& row)
{
    const std::string q = fieldOf(f, row, columnOfKind(f, kHistQuantity, 3));
    // The conversion stops at the padding behind the digits, and a field without digits counts as
    // 0.
    return static_cast<std::uint32_t>(std::strtoul(std::string(q.c_str()).c_str(), nullptr, 10));
}

void setQuantity(const dbs::DbsFile& f, std::string& row, std::uint32_t q)
{
    const dbs::DbsColumn& c = f.columns()[columnOfKind(f, kHistQuantity, 3)];
    // The number is capped at what the column can hold and fitted to the full width, so the row
    // keeps its length and the columns behind it stay in place.
    row.replace(c.offset, c.width, dbs::fitValue(std::to_string(std::min(q, kQuantityMost)), c.width, false));
}

bool emptyDate(const dbs::DbsFile& f, const std::string& row)
{
    const std::string d = fieldOf(f, row, columnOfKind(f, kHistDateTime, 2));
    // The length is given because the set holds a NUL, at which a plain literal would end. Blanks
    // and NULs both count as empty.
    return d.find_first_not_of(std::string(" \0", 2)) == std::string::npos;
}

// An empty date marks a row as the rest of a set whose first part is already in the history; join
// adds such a row to the last one instead of appending it.
void clearDate(const dbs::DbsFile& f, std::string& row)
{
    const dbs::DbsColumn& c = f.columns()[columnOfKind(f, kHistDateTime, 2)];
    row.replace(c.offset, c.width, std::string(c.width, '\0'));
}

std::vector<std::string> allRows(const dbs::DbsFile& f)
{
    std::vector<std::string> rows;
    rows.reserve(f.header().rowCount);
    for (std::uint32_t i = 0; i < f.header().rowCount; ++i) rows.push_back(f.row(i).value_or(std::string()));
    return rows;
}

// Moves every row of the temporary file into the history; the caller holds the locks of both.
// Returns 1 when done and 0 on a failure.
std::int32_t join(dbs::DbsFile& history, dbs::DbsFile& temporary, const std::string& temporaryPath)
{
    if (!sameRows(history, temporary)) {
        showNamed(kMsgHistoryDamaged, temporaryPath);
        return 0;
    }
    std::vector<std::string> rows;
    try {
        // All rows are read before the history is changed, so running out of memory leaves both
        // files as they were.
        rows = allRows(temporary);
    } catch (const std::bad_alloc&) {
        ErrorMessageBFnV(owner(), kMsgJoinNoMemory, 0);
        return 0;
    }
    std::size_t first = 0;
    const std::uint32_t had = history.header().rowCount;
    if (!rows.empty() && emptyDate(temporary, rows[0]) && had > 0) {
        // The labels of this row went on the sheet after the history's
        // last row was written: they belong to that row. The sum is kept
        // in 32 bits, as far as the quantity column holds digits.
        std::string last = history.row(had - 1).value_or(std::string());
        // The addition is done in 64 bits before the cap. A last row of 30 and a rest of 5 become
        // 35; 99999990 and 20 would make 100000010 and are stored as 99999999.
        const std::uint64_t sum = std::uint64_t{quantityOf(history, last)} + quantityOf(temporary, rows[0]);
        setQuantity(history, last, static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, kQuantityMost)));
        if (!history.writeRow(had - 1, last)) return 0;
        first = 1;
    }
    for (std::size_t i = first; i < rows.size(); ++i)
        if (!history.appendRow(rows[i])) return 0;
    dbs::DbsHeader h = history.header();
    h.historyCounter = temporary.header().historyCounter;
    // The temporary file is emptied last, so a failure in an earlier write leaves its rows in
    // place.
    if (!history.writeHeader(h) || !temporary.cutRows(0)) return 0;
    return 1;
}

}  // namespace

std::string historyDateText(const platform::LocalTime& t)
{
    char text[40];
    // Month, day and hour are padded with a blank, minute and second with a zero: month 3, day 7
    // at 9:05:02 ends in "- 3- 7  9:05:02". The text has 19 characters for a four-digit year and
    // fits the 30-byte column.
    std::snprintf(text, sizeof text, "%4d-%2d-%2d %2d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

void setHistoryClock(const platform::Clock* clock)
{
    g_clock = clock;
}

std::int16_t PrepareHistoryFnSW(int flag)
{
    JobState& s = jobState();
    // Cleared before anything else, so a format without history does not keep the column map of
    // the one before it.
    s.history = HistoryState{};
    if (!(s.FmtKindFlagDW & kHasHistory)) return 0;
    return flag == 1 ? buildHistory() : mapHistory();
}

// Adds one row to the file at the path, which may be the history or the temporary file. Nothing is
// returned: failures are shown to the operator or end the call.
void WritePrintHistoryFnV(const char* path, std::uint16_t quantity)
{
    if (!historyOn() || !path || !*path) return;
    std::unique_ptr<dbs::DbsFile> file;
    openFault(path, file);
    if (!file) {
        ErrorMessageBFnV(owner(), kMsgHistoryDamaged, 0);
        return;
    }
    // The whole row under the file's lock: another process writing the
    // same history waits, and the running numbers stay one each.
    const dbs::DbsLock lock(*file, dbs::DbsFile::kWriteWait);
    // The file was opened before the lock was held, so its header is read again; another process
    // may have added rows in between.
    if (!lock || !file->refresh() || file->header().columnCount > dbs::kMaxColumns ||
        file->header().rowCount >= kMostRows) {
        ErrorMessageBFnV(owner(), kMsgHistoryDamaged, 0);
        return;
    }
    dbs::DbsHeader h = file->header();
    const HistoryRow row = makeRow(h, file->columns(), quantity);
    // The mirror is written before the history row, and a failure there stops the row. The
    // database is written after it, so a failure there does not.
    const bool toDatabase = linked(h);
    // A history that names a database and a mirror goes to the database.
    if (!toDatabase && !h.mirrorPath().empty() && !writeMirror(path, *file, row)) return;
    if (!file->appendRow(row.bytes) || !file->writeHeader(h)) {
        showNamed(kMsgHistoryNotCreated, path);
        return;
    }
    jobState().history.rowCount = file->header().rowCount;
    // The row stays counted in the file whatever the database answers.
    if (toDatabase) writeLinkedRow(h, file->columns(), row);
}

std::int32_t AppendDbsRowsFnSL(const char* historyPath, const char* temporaryPath)
{
    // With recording off there is nothing to move, and that counts as success.
    if (!historyOn()) return 1;
    if (!historyPath || !*historyPath || !temporaryPath || !*temporaryPath) {
        ErrorMessageBFnV(owner(), kMsgNoPathToJoin, 0);
        return 0;
    }
    const auto temporary = openToJoin(temporaryPath);
    if (!temporary) return 0;
    // The temporary file is locked before the history. Keep this order in any other code that
    // takes both, or two processes could wait for each other.
    const dbs::DbsLock tempLock(*temporary, dbs::DbsFile::kWriteWait);
    if (!tempLock || !temporary->refresh()) return 0;
    if (temporary->header().rowCount == 0) return 1;
    const auto history = openToJoin(historyPath);
    if (!history) return 0;
    const dbs::DbsLock historyLock(*history, dbs::DbsFile::kWriteWait);
    if (!historyLock || !history->refresh()) return 0;
    const std::int32_t done = join(*history, *temporary, temporaryPath);
    if (done) jobState().history.rowCount = history->header().rowCount;
    return done;
}

// Sets aside the rows of the labels still waiting, joins the rest, then puts them back. With rows
// of 5, 3 and 4 and 6 waiting, the last row waits whole and leaves 2; the middle row is split into
// 1 printed and 2 waiting. The history receives 5 and 1, the temporary file keeps 2 and 4, and the
// 2 has no date, so the next join makes the 1 a 3.
std::int32_t AppendDbsRowsExFnSL(const char* historyPath, const char* temporaryPath, std::uint16_t waiting)
{
    if (waiting == 0 || !historyOn()) return AppendDbsRowsFnSL(historyPath, temporaryPath);
    if (!temporaryPath || !*temporaryPath || !historyPath || !*historyPath) {
        ErrorMessageBFnV(owner(), kMsgNoPathToJoin, 0);
        return 0;
    }
    std::vector<std::string> waitingRows;
    {
        // The block ends the lock and closes the file before AppendDbsRowsFnSL opens and locks the
        // same file again.
        const auto temporary = openToJoin(temporaryPath);
        if (!temporary) return 0;
        const dbs::DbsLock lock(*temporary, dbs::DbsFile::kWriteWait);
        if (!lock || !temporary->refresh()) return 0;
        std::vector<std::string> rows = allRows(*temporary);
        if (rows.empty()) return 1;
        // From the last row back: the labels still waiting are the last
        // ones put on the sheet.
        std::size_t keep = 0;
        std::uint32_t left = waiting;
        for (std::size_t i = rows.size(); i-- > 0;) {
            const std::uint32_t q = quantityOf(*temporary, rows[i]);
            if (q > left) {
                std::string part = rows[i];
                setQuantity(*temporary, part, left);
                clearDate(*temporary, part);
                setQuantity(*temporary, rows[i], q - left);
                if (!temporary->writeRow(static_cast<std::uint32_t>(i), rows[i])) return 0;
                waitingRows.push_back(part);
                // The printed part stays in the file at i, and its waiting part is already in
                // waitingRows, so the whole rows to set aside begin one further on.
                keep = i + 1;
                break;
            }
            // The count ends exactly at a row's edge, so nothing is split. With rows of 5, 3 and 4
            // and 7 waiting, the last two are set aside and the first is joined.
            if (q == left) {
                keep = i;
                break;
            }
            // When more are waiting than the rows hold, the loop runs out with keep at 0: all rows
            // are set aside and the join finds nothing to move.
            left -= q;
        }
        waitingRows.insert(waitingRows.end(), rows.begin() + static_cast<std::ptrdiff_t>(keep), rows.end());
        if (!temporary->cutRows(static_cast<std::uint32_t>(keep))) return 0;
    }
    const std::int32_t done = AppendDbsRowsFnSL(historyPath, temporaryPath);
    // The waiting rows go back in every case: nothing printed or waiting is
    // lost when the join failed.
    const auto temporary = openToJoin(temporaryPath);
    if (!temporary) return 0;
    for (const std::string& r : waitingRows)
        if (!temporary->appendRow(r)) return 0;
    return done;
}

void WriteSetHistoryFnV(std::uint16_t quantity)
{
    const JobState& s = jobState();
    if (!historyOn() || quantity == 0) return;
    // On a multi-up sheet the row waits in the temporary file until MoveSheetHistoryFnV finds that
    // a sheet has gone out.
    WritePrintHistoryFnV(s.SheetSizeUW > 1 ? s.HstTmpNamePUB : s.HstNamePUB, quantity);
}

void MoveSheetHistoryFnV(bool sheetSent)
{
    const JobState& s = jobState();
    // No sheet went out: every row still belongs to a waiting label.
    if (!historyOn() || s.SheetSizeUW <= 1 || !sheetSent) return;
    // After a sheet went out the labels still waiting are this run's, and
    // a row counts sets of CopyNumUW + 1 labels: a set's row waits until
    // its last copy has left.
    const unsigned copies = s.CopyNumUW + 1u;
    // Rounded up, so a set that is partly printed still waits. With CopyNumUW at 2 a set is 3
    // labels, and 7 waiting labels give (7 + 2) / 3 = 3 sets; with none waiting the result is 0
    // and every row moves.
    const auto waitingSets = static_cast<std::uint16_t>((s.SheetCountUW + copies - 1) / copies);
    AppendDbsRowsExFnSL(s.HstNamePUB, s.HstTmpNamePUB, waitingSets);
}

void ClearInputGroupFnV(int group)
{
    JobState& s = jobState();
    const auto& entries = s.format.file.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FmtObjectEntry& e = entries[i];
        // For an object filled by input, the low four bits of the flags are its group number;
        // objects with another source keep their values.
        if (e.source() != kSourceInput || static_cast<int>(e.flags & 0xF) != group) continue;
        // The object's data and its prepared value are separate pointers and either may be null.
        // Both are cleared so that no old input is left in one of them.
        for (char* v : {GetObjDataFnPCH(i), objectValue(i)})
            if (v) std::memset(v, 0, e.dataLength);
    }
    // The links' current rows are dropped as well, for all links and not just this group.
    s.LinkRecNoSL.fill(-1);
}

}  // namespace printengine
