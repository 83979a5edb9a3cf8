// The records of a format's database links for one batch row: the row's
// key finds the link's record, whose columns fill the link's input objects
// and whose serial number, units and next link the job takes over.
#include "batch.h"

#include "common/yvlib.h"
#include "composed_values.h"
#include "dbs_access.h"
#include "external_data.h"
#include "format_load.h"
#include "format_select.h"
#include "job_state.h"
#include "side_files.h"
#include "value_pool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace printengine {
namespace {

namespace dbs = dbbridge::dbs;
using namespace labelformat;

constexpr std::uint8_t kRecordNumberColumn = 255;
constexpr std::uint16_t kLookedUpObject = 0x10;
constexpr std::size_t kFirstLinkSlot = 4;

// The input objects database link g fills.
bool fillsFromLink(const FmtObjectEntry& e, std::size_t g)
{
    return e.source() == kSourceInput && (e.flags & 0xF) == g + 1;
}

bool formatHasLinkInput(std::size_t g)
{
    for (const FmtObjectEntry& e : jobState().format.file.entries)
        if (fillsFromLink(e, g)) return true;
    return false;
}

void setValue(std::size_t row, std::string_view bytes)
{
    char* value = GetObjDataFnPCH(row);
    if (!value) return;
    const std::uint16_t width = jobState().format.file.entries[row].dataLength;
    std::memset(value, 0, width + 1u);
    if (!bytes.empty()) std::memcpy(value, bytes.data(), std::min<std::size_t>(bytes.size(), width));
}

std::string fieldOf(const dbs::DbsColumn& c, const std::string& row)
{
    if (std::size_t{c.offset} + c.width > row.size()) return {};
    return dbs::fieldText(row.data() + c.offset, c.width);
}

// A column of the link's record by its number from 1; nullptr for 0 or one
// the file does not have.
const dbs::DbsColumn* columnNo(const DbsFile& file, std::uint16_t number)
{
    return number >= 1 && number <= file.columns().size() ? &file.columns()[number - 1u] : nullptr;
}

// The value of an object filled from column c: the field, or the value the
// column's table holds for it.
std::string linkValue(const dbs::DbsColumn& c, const FmtObjectEntry& e, const std::string& row)
{
    const std::string field = fieldOf(c, row);
    if (!(c.flags & dbs::kColumnLinked) || !(e.flags & kLookedUpObject)) return field;
    char found[dbs::kMaxImportWidth + 1] = {};
    const std::string table = dbs::fieldText(c.linkPath, sizeof c.linkPath);
    const std::string column = dbs::fieldText(c.linkColumn, sizeof c.linkColumn);
    if (LookupDbsValueFnB(table.c_str(), column.c_str(), field.c_str(), found, sizeof found) == 1) return found;
    ErrorMessageBFnV(jobState().hParentWnd, kMsgNoRecord, YvText(field.c_str()));
    return field;
}

void fillLinkObjects(std::size_t g, const DbsFile& file, std::int32_t record, const std::string& row)
{
    const auto& entries = jobState().format.file.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FmtObjectEntry& e = entries[i];
        if (!fillsFromLink(e, g)) continue;
        const std::uint8_t column = static_cast<std::uint8_t>(e.recordSize & 0xFF);
        if (column == kRecordNumberColumn) {
            char number[16];
            std::snprintf(number, sizeof number, "%06d", record + 1);
            setValue(i, number);
        } else if (column < file.columns().size()) {
            setValue(i, linkValue(file.columns()[column], e, row));
        } else {
            setValue(i, {});
        }
    }
}

// The serial number of the link's record, with its step and limits from
// their columns or the header's defaults.
void takeSerial(std::size_t g, const DbsFile& file, const std::string& row)
{
    const DbsHeader& h = file.header();
    const dbs::DbsColumn* serial = columnNo(file, h.recordColumns[0]);
    if (!serial) return;
    const auto number = [&](std::size_t k) {
        const dbs::DbsColumn* c = columnNo(file, h.recordColumns[k]);
        return c ? GetDbsFieldLongFnSL(*c, row) : static_cast<std::int32_t>(h.recordDefaults[k - 1]);
    };
    jobState().counters.setLink(kFirstLinkSlot + g,
                                {GetDbsFieldLongFnSL(*serial, row), number(1), number(2), number(3)}, serial->width);
}

// A next link named by the record: the DBS path of link g + 1, when it may
// be read and the format fills objects from that link.
void takeNextLink(std::size_t g, const DbsFile& file, const std::string& row)
{
    if (g + 1 >= kLinkCount || !formatHasLinkInput(g + 1)) return;
    const dbs::DbsColumn* next = columnNo(file, file.header().nextLinkColumn);
    if (!next) return;
    const std::string path = fieldOf(*next, row);
    if (IsEmptyStrFnB(path.c_str(), static_cast<int>(path.size())) || !dataPath(path)) return;
    FmtHeader& h = jobState().format.file.header;
    DatabaseLink link = decodeLink(h.links[g + 1]);
    link.text = path;
    encodeLink(link, h.links[g + 1]);
}

// The DBS of link g: in database mode link 0 is the database itself, which
// the loaded format's link may name by a side copy.
std::string linkPath(std::size_t g)
{
    const JobState& s = jobState();
    if (g == 0 && (s.CondFlagDW & kDatabaseModeBit) && s.DbsNamePUB[0]) return s.DbsNamePUB;
    return decodeLink(s.format.file.header.links[g]).text;
}

// In database mode the database's record may name its own format: that
// format is loaded over the last, the database its first link, before the
// record fills it. false when the format cannot be loaded.
bool loadRecordFormat(DbsHandle& file, const std::string& row)
{
    JobState& s = jobState();
    // The record's format column is read from the engine's open DBS.
    std::swap(s.batchDbs, file);
    const int named = GetRecordFmtNameFnB(0, s.batchDbs->header(), s.batchDbs->columns());
    std::swap(s.batchDbs, file);
    if (!named) return true;
    const std::string format = s.FmtNamePUB, database = s.DbsNamePUB;
    if (LoadDbsFormatFnSW(format.c_str(), database.c_str()) == -1) return false;
    takeNextLink(0, *file, row);
    return LoadExtDataFnSW(0) == 0;
}

}  // namespace

int LoadLinkRecordFnSW(std::size_t g, const char* key)
{
    JobState& s = jobState();
    if (g >= kLinkCount) return -1;
    const std::string path = linkPath(g);
    if (path.empty()) return -1;
    const std::string text = key ? key : "";
    if (IsEmptyStrFnB(text.c_str(), static_cast<int>(text.size()))) {
        const auto& entries = s.format.file.entries;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (fillsFromLink(entries[i], g)) setValue(i, {});
        s.LinkRecNoSL[g] = -1;
        return 0;
    }
    const auto where = dataPath(path);
    if (!where) return -1;
    DbsHandle file = DbsFile::open(*where, dbs::OpenOptions{.write = IsBpFileFnB(path.c_str()) != 0});
    if (!file) {
        ErrorMessageBFnV(s.hParentWnd, kMsgCannotOpenDbs, YvText(path.c_str()));
        return -1;
    }
    const std::int32_t record = FindDbsRecordFnSL(file, text.c_str(), -1);
    if (record < 0) {
        ErrorMessageBFnV(s.hParentWnd, kMsgNoRecord, YvText(text.c_str()));
        return -1;
    }
    s.LinkRecNoSL[g] = record;
    const std::optional<std::string> row = file->row(static_cast<std::uint32_t>(record));
    if (!row) return -1;
    if (g == 0 && (s.CondFlagDW & kDatabaseModeBit) && !loadRecordFormat(file, *row)) return -1;
    fillLinkObjects(g, *file, record, *row);
    takeSerial(g, *file, *row);
    if (const dbs::DbsColumn* units = columnNo(*file, file->header().unitColumn)) {
        const std::int32_t u = GetDbsFieldLongFnSL(*units, *row);
        s.UnitNumUL = u > 0 ? static_cast<std::uint32_t>(u) : 1;
    }
    takeNextLink(g, *file, *row);
    return 0;
}

std::string SerialFieldFnS(std::int32_t value, std::uint32_t width)
{
    std::string text = std::to_string(value);
    // The terminating NUL goes with the number when the column has room.
    if (text.size() < width) text.push_back('\0');
    text.resize(std::min<std::size_t>(text.size(), width));
    return text;
}

void SaveSerialNumbersFnV()
{
    JobState& s = jobState();
    for (std::size_t g = 0; g < kLinkCount; ++g) {
        const std::string path = decodeLink(s.format.file.header.links[g]).text;
        const std::int32_t record = s.LinkRecNoSL[g];
        if (path.empty() || record < 0 || !s.counters.inUse(kFirstLinkSlot + g)) continue;
        const auto where = dataPath(path);
        if (!where) continue;
        DbsHandle file = DbsFile::open(*where, dbs::OpenOptions{.write = true});
        if (!file) continue;
        const std::uint16_t serial = file->header().recordColumns[0];
        if (serial == 0 || serial > file->columns().size()) continue;
        const dbs::DbsColumn& c = file->columns()[serial - 1u];
        file->writeField(static_cast<std::uint32_t>(record), serial - 1u,
                         SerialFieldFnS(s.counters.slot(kFirstLinkSlot + g).value, c.width));
    }
}

}  // namespace printengine
