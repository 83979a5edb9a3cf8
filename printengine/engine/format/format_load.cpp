#include "format_load.h"

#include "file_names.h"
#include "side_files.h"

#include "common/yvlib.h"
#include "dbbridge/dbs_file.h"
#include "format_change.h"
#include "format_state.h"
#include "kept_message.h"
#include "labelformat/kinds.h"
#include "platform/text.h"
#include "settings.h"
#include "write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace printengine {
namespace {

using namespace labelformat;
namespace dbs = dbbridge::dbs;

constexpr std::uint32_t kUnitCountBit = 0x10000000u;  // records carry a unit count
constexpr std::uint32_t kFormatOwnedBits = 0x268F6u;  // CondFlagDW bits the format's print method sets
constexpr std::uint16_t kMsgTempFile = 40044, kMsgWriteFailed = 40016;
constexpr std::uint16_t kTypeAlias = 128, kTypeOfAlias = 266;
constexpr std::uint16_t kMsgUnknownKind = 40118;
constexpr std::size_t kMostUnknownNamed = 8;

YvHwnd owner()
{
    return static_cast<YvHwnd>(formatState().hParentWnd);
}

void showNamed(std::uint16_t number, const std::string& text)
{
    ErrorMessageBFnV(owner(), number, YvText(text.c_str()));
}

// The common library's open shows the system's error with the path.
std::optional<std::string> readWholeFile(const char* path)
{
    const YvHANDLE file = OpenFileFnHL(path, YV_GENERIC_READ);
    if (file == -1) return std::nullopt;
    std::string bytes = readUpTo(static_cast<int>(file));
    CloseFileFnB(file);
    return bytes;
}

std::uint32_t kindPart(const FmtObjectEntry& e)
{
    return GetFixedPartSizeFnUW(e.kind());
}

bool calloutByteSet(const FormatFile& f)
{
    for (const FmtObjectEntry& e : f.entries) {
        if (e.kind() != kKindCallout) continue;
        if (RecordView(f.data, e.recordOffset, e.recordSize).u8(kindPart(e) + 3) != 0) return true;
    }
    return false;
}

// Whether the engine knows what a row is: a kind it draws or uses; the
// inserted-label kind only at the row the header names for it. A row of
// another kind word draws nothing; an empty row (kind word 0) is none of
// these.
bool knownKind(const FormatFile& f, std::size_t row)
{
    const FmtObjectEntry& e = f.entries[row];
    // An all-zero entry is an empty row, which tables hold as padding.
    if (e.kindSource == 0) return true;
    switch (e.kind()) {
        case kKindEmpty:
        case kKindUnused23:
            return false;
        case kKindInsertedLabel:
            return static_cast<std::int16_t>(row) == f.header.insertedLabelRow;
        default:
            return true;
    }
}

// "オブジェクト 3（種類語 0x00FF）" for each row of a kind not known, the
// first few of them.
std::string unknownKinds(const FormatFile& f)
{
    std::string text;
    std::size_t named = 0;
    for (std::size_t i = 0; i < f.entries.size() && named < kMostUnknownNamed; ++i) {
        if (knownKind(f, i)) continue;
        char one[96];
        std::snprintf(one, sizeof one, "%sオブジェクト %zu（種類語 0x%04X）", named ? "、" : "", i + 1,
                      unsigned{f.entries[i].kindSource});
        text += one;
        ++named;
    }
    return text;
}

// The loaded format's rows of kinds the engine does not know, named with
// their kind words in message 40118.
void showUnknownKinds()
{
    const std::string& rows = formatState().format.unknownKinds;
    if (rows.empty()) return;
    const std::string text = platform::text::cp932(rows);
    LogFnV("IF", "objects of unknown kinds left out: %s", text.c_str());
    ShowKeptMessageWithFnV(owner(), kMsgUnknownKind, text);
}

void scanKinds(const FormatFile& f, LoadedFormat& loaded)
{
    loaded.totals.clear();
    loaded.unknownKinds = unknownKinds(f);
    for (std::size_t i = 0; i < f.entries.size(); ++i) {
        const FmtObjectEntry& e = f.entries[i];
        if (e.kind() == kKindIncrement)
            loaded.incrementStart =
                static_cast<std::int32_t>(RecordView(f.data, e.recordOffset, e.recordSize).u32(kindPart(e) + 4));
        if (e.kind() == kKindUnitNumber) formatState().CondFlagDW |= kUnitCountBit;
        if (e.kind() == kKindTotal && loaded.totals.size() < kMostTotals)
            loaded.totals.push_back(static_cast<std::uint16_t>(i));
    }
}

enum class ImageFile { Written, NotCreated, Failed };

ImageFile writeImageFile(const std::string& name, const std::string& bytes)
{
    // A block of 0 bytes makes no file; one an earlier format of this
    // process left under the same name must not stand in for it.
    ::unlink(name.c_str());
    if (bytes.empty()) return ImageFile::Written;
    // The folder is this process's own; never follow a link placed there.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return ImageFile::NotCreated;
    bool ok = writeAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    return ok ? ImageFile::Written : ImageFile::Failed;
}

// The stored images become files the drawing reads by path; an image whose
// file cannot be made is skipped, the later ones still get their own bytes.
bool extractStoredImages(FormatFile& f)
{
    const std::vector<std::size_t> rows = embeddedImageRows(f.entries, f.data);
    for (std::size_t i = 0; i < rows.size() && i < f.images.size(); ++i) {
        const FmtObjectEntry& e = f.entries[rows[i]];
        Record rec(f.data, e.recordOffset, e.recordSize);
        const std::string name = storedImageName(rows[i]);
        switch (name.empty() ? ImageFile::NotCreated : writeImageFile(name, f.images[i])) {
            case ImageFile::Written:
                if (!rec.setText(kImagePathAt, kImagePathArea, name)) showNamed(kMsgTempFile, name);
                break;
            case ImageFile::NotCreated:
                showNamed(kMsgTempFile, name);
                break;
            case ImageFile::Failed:
                ::unlink(name.c_str());
                showNamed(kMsgWriteFailed, name);
                return false;
        }
    }
    f.images.clear();
    return true;
}

PrintCondition conditionOf(const PrintConditionBytes& c)
{
    PrintCondition p{};
    p.type = c.printerType;
    p.speed = c.speed;
    p.contrast = c.contrast;
    p.cutNum = c.cutCount;
    p.printerNo = c.printerNumber;
    p.headDpm = c.headDensity;
    p.slip = c.qkdSlip;
    p.override1 = c.optionValue;
    p.option = c.optionFlags;
    p.override2 = c.secondOptionValue;
    p.override3 = c.zero18;
    return p;
}

// The header's print condition becomes the current one; true when the
// print data's printer changed with it, whose data is then read anew.
bool takeOverCondition(const FmtHeader& h, const char* path)
{
    FormatState& s = formatState();
    if (h.condition.speed == 0) showNamed(kMsgSpeedZero, path);
    if (h.condition.contrast == 0) showNamed(kMsgContrastZero, path);
    s.condition = conditionOf(h.condition);
    const std::uint16_t type = s.condition.type;
    if (s.printData.type == type && s.printData.printerNo == s.condition.printerNo && type != kTypeAlias && type <= 255)
        return false;
    s.printData.type = type;
    s.printData.printerNo = s.condition.printerNo;
    return true;
}

int refuse(std::uint16_t number, const char* path)
{
    showNamed(number, path);
    return -1;
}

}  // namespace

std::string storedImageName(std::size_t row)
{
    const std::string folder = GetTempPathFnPUB();
    if (folder.empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "/BMR%X.TMP", static_cast<unsigned>((row + 1) & 0xFFFF));
    return folder + name;
}

void PublishFmtHeaderFnV()
{
    FormatState& s = formatState();
    const std::string bytes = encodeHeader(s.format.file.header);
    std::memcpy(s.fmtHeader.data(), bytes.data(), s.fmtHeader.size());
}

std::optional<FormatFile> readFormatFileForLoad(const char* path, int printerType)
{
    const std::optional<std::string> bytes = readWholeFile(path);
    return bytes ? readFormatForLoad(*bytes, path, printerType) : std::nullopt;
}

std::optional<FormatFile> readFormatForLoad(std::string_view bytes, const char* path, int printerType)
{
    // The combine-flag upgrade of older files is made in memory, so that
    // a format on a read-only share loads as well.
    ReadResult read = readFormat(bytes);
    if (read.fault != Fault::None) {
        refuse(messageOf(read.fault), faultSubject(read, path).c_str());
        return std::nullopt;
    }
    FormatFile& f = read.file;
    if (calloutByteSet(f)) {
        refuse(kMsgCalloutByte, path);
        return std::nullopt;
    }
    if (static_cast<std::int16_t>(printerType) > 0)
        f.header.condition.printerType = static_cast<std::uint16_t>(printerType);
    if (f.header.condition.printerType == kTypeAlias) f.header.condition.printerType = kTypeOfAlias;
    if (!extractStoredImages(f)) return std::nullopt;
    return std::move(f);
}

LoadedFormat scanFormatKinds(const FormatFile& f)
{
    LoadedFormat scanned;
    scanKinds(f, scanned);
    return scanned;
}

bool takeFormat(FormatFile&& f, LoadedFormat&& scanned, const RepeatLayout& repeat, const char* path)
{
    FormatState& s = formatState();
    LoadedFormat& loaded = s.format;
    loaded.totals = std::move(scanned.totals);
    loaded.incrementStart = scanned.incrementStart;
    loaded.unknownKinds = std::move(scanned.unknownKinds);
    loaded.repeat = repeat;
    const std::uint32_t flags = (s.CondFlagDW & ~kFormatOwnedBits) | f.header.printMethodFlags;
    FmtHeader& h = f.header;
    if (h.rows == 0) h.rows = 1;
    if (h.columns == 0) h.columns = 1;
    loaded.file = std::move(f);
    loaded.first = 0;
    loaded.end = h.objectCount;
    s.CondFlagDW = flags;
    // A damaged header's rows and columns can multiply past what a sheet
    // size holds: it stays at the largest.
    s.SheetSizeUW = static_cast<std::uint16_t>(std::min<std::uint32_t>(std::uint32_t{h.rows} * h.columns, 0xFFFF));
    s.CopyNumUW = h.printMethodNumber1;
    s.InsNumSW = static_cast<std::int16_t>(h.printMethodNumber2);
    PublishFmtHeaderFnV();
    // The rows of kinds not known draw nothing: the user hears which, once
    // for the format as it stands, not at each job that loads it again.
    static std::string warned;
    if (!loaded.unknownKinds.empty() && warned != std::string(path ? path : "") + loaded.unknownKinds) {
        warned = std::string(path ? path : "") + loaded.unknownKinds;
        showUnknownKinds();
    }
    return takeOverCondition(loaded.file.header, path);
}

int takeDatabaseLink(const char* formatPath, const char* dbsPath)
{
    FormatState& s = formatState();
    // The database is the format's first link, whatever the format held
    // there.
    if (!encodeLink(DatabaseLink{dbsPath, "", ""}, s.format.file.header.links[0])) return refuse(kMsgBadPath, dbsPath);
    std::snprintf(s.FmtNamePUB, kPathSize, "%s", formatPath);
    PublishFmtHeaderFnV();
    return 0;
}

int checkDatabaseFile(const char* path)
{
    if (!path || !path[0]) return -1;
    if (!dbs::DbsFile::open(enginePath(path), dbs::OpenOptions{})) return refuse(kMsgCannotOpenDbs, path);
    return 0;
}

bool formatLoaded()
{
    const FmtHeader& h = formatState().format.file.header;
    return h.sheetWidth != 0 && h.sheetHeight != 0;
}

bool insertedLabelObject()
{
    const LoadedFormat& f = formatState().format;
    const std::int16_t row = f.file.header.insertedLabelRow;
    return row >= 0 && static_cast<std::size_t>(row) < f.file.entries.size() &&
           f.file.entries[static_cast<std::size_t>(row)].kind() == kKindInsertedLabel;
}

void clearLoadedFormat()
{
    FormatState& s = formatState();
    const std::uint16_t loadCount = s.format.loadCount;
    s.format = LoadedFormat{};
    s.format.loadCount = loadCount;
    s.format.file.header = FmtHeader{};
    s.format.file.header.signature = 0;
    s.format.file.header.version = 0;
    s.format.file.header.rows = 0;
    s.format.file.header.columns = 0;
    s.format.file.header.layoutMarker = 0;
    s.fmtHeader.fill(0);
    s.SheetSizeUW = 1;
    s.SheetCountUW = 0;
    s.FmtKindFlagDW = 0;
    s.FmtNamePUB[0] = '\0';
    s.DbsNamePUB[0] = '\0';
    s.szBthName[0] = '\0';
}

void refuseFormat(std::uint16_t number, const char* path)
{
    refuse(number, path);
}

void SelectMainPartFnV()
{
    FormatState& s = formatState();
    const FmtHeader& h = s.format.file.header;
    const auto count = static_cast<std::uint16_t>(s.format.file.entries.size());
    s.format.first = 0;
    s.format.end = (h.insertedLabelRow >= 0 && h.insertedLabelRow < count)
                       ? static_cast<std::uint16_t>(h.insertedLabelRow)
                       : count;
    s.InsertModeBL = 0;
}

int SelectInsertPartFnSW()
{
    FormatState& s = formatState();
    const std::int16_t row = s.format.file.header.insertedLabelRow;
    if (!(s.FmtKindFlagDW & kHasInsertedLabel) || row < 0) return 0;
    const auto count = static_cast<std::uint16_t>(s.format.file.entries.size());
    s.format.first = std::min<std::uint16_t>(static_cast<std::uint16_t>(row + 1), count);
    s.format.end = count;
    s.InsertModeBL = 1;
    return 0;
}

void FixSplitCellRecFnV(std::string& data, std::uint32_t recordOffset)
{
    constexpr std::size_t kCountAt = 4, kValuesAt = 92, kEntryBytes = 88, kValueInEntry = 40;
    if (recordOffset >= data.size()) return;
    Record r(data, recordOffset, static_cast<std::uint32_t>(data.size() - recordOffset));
    const std::uint16_t columns = r.u16(kCountAt);
    const std::size_t entries = kValuesAt + 2u * columns;
    for (std::size_t i = 0; i < columns; ++i) {
        const std::size_t at = entries + i * kEntryBytes + kValueInEntry;
        // A record cut short by the data area keeps what it has.
        if (at + 2 > r.size()) return;
        r.setU16(at, r.u16(kValuesAt + 2 * i));
    }
}

}  // namespace printengine
