/*
 * Finds rows in DBS tables by key and copies their fields into caller buffers, for the batch
 * table, the tables a format links to and callout objects. A lookup opens the file, maps a column
 * name to an index, turns the key into a row index and reads the field from that row. Row and
 * column indexes run from 0 with -1 for none, while column numbers in a table header run from 1
 * with 0 for none. Ordinary tables are scanned block by block; linked ones go to LinkedLookupFnSL,
 * after which the row wanted is row 0 of the handle. The batch table and the links' current rows
 * come from the shared compose state.
 */
#include "dbs_access.h"

#include "common/yvlib.h"
#include "compose_state.h"
#include "composed_values.h"
#include "dbs_linked.h"
#include "file_names.h"
#include "objects.h"
#include "platform/text.h"
#include "side_files.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace printengine {
namespace {

namespace dbs = dbbridge::dbs;

// Scans read a block of rows at a time, never the whole table.
constexpr std::size_t kScanBytes = 64 * 1024;
// The low three bits of byte 70 count the keys. The object numbers of the keys are 16-bit words
// from byte 128, and the column names fill the end of the record, 32 bytes each.
constexpr std::size_t kCalloutKindPart = 128, kKeyCountAt = 70, kKeyNameBytes = 32, kLeastKeyedRecord = 172;
constexpr std::uint8_t kKeyCountMask = 0x07;
constexpr std::uint32_t kUtf8CodePage = 65001;

// Calls each(row index, row bytes) for the rows in order until it answers
// true; that row, or -1.
template <class Each>
std::int32_t scanRows(const DbsFile& file, Each each)
{
    const dbs::DbsHeader& h = file.header();
    if (h.rowLength == 0) return -1;
    // Rows of 100 bytes are read 655 at a time; a row longer than kScanBytes divides to 0, and the
    // lower bound of 1 keeps the loop moving.
    const std::uint32_t block = static_cast<std::uint32_t>(std::max<std::size_t>(1, kScanBytes / h.rowLength));
    std::string bytes;
    for (std::uint32_t first = 0; first < h.rowCount; first += block) {
        const std::uint32_t n = std::min(block, h.rowCount - first);
        // A failed read ends the scan with the same -1 as a key that is not there.
        if (!file.readRows(first, n, bytes)) return -1;
        for (std::uint32_t i = 0; i < n; ++i)
            if (each(std::string_view(bytes).substr(static_cast<std::size_t>(i) * h.rowLength, h.rowLength)))
                return static_cast<std::int32_t>(first + i);
    }
    return -1;
}

// A field's bytes in a row, up to its first NUL.
std::string_view fieldOf(const DbsColumn& c, std::string_view row)
{
    // substr throws when its start lies past the end, so the offset is clamped to the row first; a
    // field past the end then reads as empty.
    const std::string_view f = row.substr(std::min<std::size_t>(c.offset, row.size()), c.width);
    return f.substr(0, std::min(f.find('\0'), f.size()));
}

std::string_view trimTail(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

void clearBuffer(char* buffer, std::size_t size)
{
    if (buffer && size > 0) buffer[0] = '\0';
}

// A row number from 1 given as decimal digits.
std::int32_t rowByNumber(const dbs::DbsHeader& h, std::string_view key)
{
    // Ten digits at most keep the conversion within 64 bits. "007" gives row index 6; "0" and
    // numbers above the row count give -1.
    if (key.empty() || key.size() > 10 || key.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    const unsigned long long n = std::strtoull(std::string(key).c_str(), nullptr, 10);
    return n >= 1 && n <= h.rowCount ? static_cast<std::int32_t>(n - 1) : -1;
}

std::string calloutNumber(std::size_t object)
{
    return "No." + std::to_string(object + 1);
}

void readOpenField(const DbsFile* file, std::int32_t row, int column, char* buffer, std::size_t size)
{
    // Cleared before the checks and again after a failed read, so the caller finds an empty text
    // instead of old or partial bytes.
    clearBuffer(buffer, size);
    if (!file || row < 0 || column < 0) return;
    if (file->readField(static_cast<std::uint32_t>(row), static_cast<std::size_t>(column), buffer, size) < 0)
        clearBuffer(buffer, size);
}

DbsHandle openDataDbs(const char* path)
{
    // A path that dataPath does not accept gives a null handle, just as a failed open does.
    const std::optional<std::filesystem::path> local = dataPath(path ? path : "");
    // Side files are the engine's own, in its temporary folder.
    return local ? DbsFile::open(*local, dbs::OpenOptions{.noFollow = IsBpFileFnB(path) == 1}) : nullptr;
}

}  // namespace

std::int16_t FindDbsColumnFnSW(const char* name, const DbsHeader&, const std::vector<DbsColumn>& columns)
{
    // The comparison is exact, case included, and the first column of that name wins.
    if (!name) return -1;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (dbs::fieldText(columns[i].fieldName, dbs::kNameField) == name) return static_cast<std::int16_t>(i);
    return -1;
}

std::int32_t FindDbsRecordFnSL(DbsHandle& file, const char* key, int column)
{
    if (!file || !key) return -1;
    // A linked table takes its key column from the header and ignores the column argument. A
    // successful lookup is answered as row 0, not with the lookup's own result.
    if (IsLinkedDbsFnB(file.get())) {
        const dbs::DbsHeader& h = file->header();
        if (h.keyColumn == 0 || h.keyColumn > file->columns().size()) return -1;
        return LinkedLookupFnSL(file, {LinkedKey{h.keyColumn - 1u, key}}, true) >= 0 ? 0 : -1;
    }
    const dbs::DbsHeader& h = file->header();
    // Without a key column the key itself is the row number, counted from 1.
    if (column < 0 && h.keyColumn == 0) return rowByNumber(h, key);
    const std::size_t c = column < 0 ? h.keyColumn - 1u : static_cast<std::size_t>(column);
    if (c >= file->columns().size()) return -1;
    const DbsColumn& col = file->columns()[c];
    const std::string_view wanted(key);
    // Trailing blanks in the field count here, unlike in FindDbsRecordByKeysFnSL: "AB" does not
    // match "AB  ".
    return scanRows(*file, [&](std::string_view row) { return fieldOf(col, row) == wanted; });
}

int LookupDbsValueFnB(const char* path, const char* column, const char* key, char* buffer, std::size_t size)
{
    // An empty key is a success with an empty text, so an unfilled key object is not taken for a
    // missing record.
    if (!key || IsEmptyStrFnB(key, -1)) {
        clearBuffer(buffer, size);
        return 1;
    }
    DbsHandle file = openDataDbs(path);
    if (!file || !column) return 0;
    const std::int16_t c = FindDbsColumnFnSW(column, file->header(), file->columns());
    if (c < 0) return 0;
    // The row must be found before the field is read: for a linked table the lookup is what brings
    // the row in. Column -1 selects the table's key column, or the row number when it has none.
    const std::int32_t row = FindDbsRecordFnSL(file, key, -1);
    if (row < 0) return 0;
    return file->readField(static_cast<std::uint32_t>(row), static_cast<std::size_t>(c), buffer, size) >= 0 ? 1 : 0;
}

void ReadDbsFieldFnV(std::int32_t row, int column, char* buffer, std::size_t size)
{
    readOpenField(composeState().batchDbs.get(), row, column, buffer, size);
}

void ReadDbsFieldExFnV(std::int32_t row, int column, char* buffer, std::size_t size, int charset)
{
    ReadDbsFieldFnV(row, column, buffer, size);
    // Only a table flagged as UTF-8 is converted, on system types 5 and 7 and for a charset that
    // is not negative; otherwise the bytes stay as read.
    const DbsFile* file = composeState().batchDbs.get();
    const std::uint8_t system = GetSystemTypeFnUB();
    if (!file || !(file->header().linkFlags & dbs::kLinkUtf8) || (system != 5 && system != 7) || charset < 0 ||
        size == 0)
        return;
    const std::size_t length = strnlen(buffer, size);
    int converted = 0;
    char* text = ConvMultiByte2MultiByte(kUtf8CodePage, ConvCharset2CodePage(charset), 0, buffer,
                                         static_cast<int>(length), &converted);
    if (!text) return;
    // The converted text can be longer than the source, so it is cut to the buffer. With a size of
    // 10, 6 bytes get a NUL behind them, while 12 are cut to 10 and leave no room for one.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(converted, 0)), size);
    std::memcpy(buffer, text, n);
    if (n < size) buffer[n] = '\0';
    // The converter allocated the text, so it is released here once its bytes are copied.
    FreeConvBuffer(text);
}

void ReadLinkFieldFnV(std::size_t link, std::int32_t row, int column, char* buffer, std::size_t size, int fromBatch)
{
    clearBuffer(buffer, size);
    if (link >= kNoLink) return;
    // The batch table is already open in the compose state; any other link's file is opened for
    // this one read and released on return.
    if (fromBatch) return ReadDbsFieldFnV(row, column, buffer, size);
    const std::string path = labelformat::decodeLink(composeState().format.file.header.links[link]).text;
    if (path.empty()) return;
    const DbsHandle file = openDataDbs(path.c_str());
    readOpenField(file.get(), row, column, buffer, size);
}

std::int32_t GetDbsFieldLongFnSL(const DbsColumn& column, std::string_view row)
{
    // The view has no NUL at its end, so strtol needs a copy: a two-byte field "12" followed by a
    // field "34" would otherwise read as 1234. A blank field gives 0.
    return static_cast<std::int32_t>(std::strtol(std::string(fieldOf(column, row)).c_str(), nullptr, 10));
}

void GetDbsFmtNameFnV(char* buffer, const char* path)
{
    // The buffer must hold kPathSize bytes. It stays empty when the file cannot be opened, and a
    // longer name is cut with a NUL in the last byte.
    clearBuffer(buffer, kPathSize);
    if (!buffer || !path) return;
    const DbsHandle file = DbsFile::open(enginePath(path), dbs::OpenOptions{});
    if (!file) return;
    const std::string name = dbs::fieldText(file->header().formatPath, dbs::kPathField);
    std::memcpy(buffer, name.c_str(), std::min(name.size() + 1, kPathSize));
    buffer[kPathSize - 1] = '\0';
}

// The caller must preset columns to -1, since only matched entries are written and the final check
// relies on it. numbers receives all kMostKeys entries, whatever the key count.
int CheckLookupKeysFnB(std::size_t object, std::int16_t* numbers, std::int16_t* columns, const DbsHeader&,
                       const std::vector<DbsColumn>& dbsColumns)
{
    const std::string number = calloutNumber(object);
    auto refuse = [&](std::uint16_t message) {
        ReportComposeErrorFnV(message, YvText(number.c_str()));
        return 0;
    };
    if (object >= objectCount() || !numbers || !columns) return refuse(kMsgBadLookupKeys);
    const labelformat::RecordView r = recordAt(object);
    const std::size_t keys = r.u8(kKeyCountAt) & kKeyCountMask;
    // The masked count can reach 7, so it is held against kMostKeys before it indexes the caller's
    // arrays.
    if (r.size() < kLeastKeyedRecord || keys > kMostKeys) return refuse(kMsgBadLookupKeys);
    for (std::size_t i = 0; i < kMostKeys; ++i) numbers[i] = r.i16(kCalloutKindPart + 2 * i);
    // The names are found from the end of the record: 236 bytes with 3 keys put them at 140, 172
    // and 204.
    const std::size_t namesAt = r.size() - keys * kKeyNameBytes;
    // The search does not stop at a match, so of two columns with the same name the last one is
    // taken.
    for (std::size_t c = 0; c < dbsColumns.size(); ++c)
        for (std::size_t i = 0; i < keys; ++i)
            if (r.text(namesAt + i * kKeyNameBytes, kKeyNameBytes) ==
                dbs::fieldText(dbsColumns[c].fieldName, dbs::kNameField))
                columns[i] = static_cast<std::int16_t>(c);
    for (std::size_t i = 0; i < keys; ++i) {
        if (columns[i] < 0) return refuse(kMsgNoKeyColumn);
        if (numbers[i] == -1) return refuse(kMsgBadLookupKeys);
    }
    return 1;
}

namespace {

// The callout's keys: columns mapped by name, values as the key objects
// hold them; ok false after the mapping's message.
std::vector<LinkedKey> calloutKeys(std::size_t object, const DbsFile& file, bool* ok)
{
    std::int16_t numbers[kMostKeys] = {};
    std::int16_t columns[kMostKeys] = {-1, -1, -1, -1, -1};
    std::vector<LinkedKey> keys;
    *ok = CheckLookupKeysFnB(object, numbers, columns, file.header(), file.columns()) == 1;
    const std::size_t count = *ok ? recordAt(object).u8(kKeyCountAt) & kKeyCountMask : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A number that belongs to no object fails the whole lookup; dropping just that key would
        // let rows match on the remaining ones.
        const std::optional<std::size_t> row = objectRow(static_cast<std::uint16_t>(numbers[i]));
        if (!row) {
            *ok = false;
            return {};
        }
        const std::string_view value = valueText(*row);
        // The value is cut to the object's width and copied, so the key stays as it was even if
        // the object's value changes.
        keys.push_back(LinkedKey{static_cast<std::size_t>(columns[i]),
                                 std::string(value.substr(0, std::min<std::size_t>(value.size(), valueWidth(*row))))});
    }
    return keys;
}

}  // namespace

std::int32_t FindDbsRecordByKeysFnSL(DbsHandle& file, std::size_t object)
{
    if (!file || object >= objectCount()) return -1;
    bool ok = false;
    const std::vector<LinkedKey> keys = calloutKeys(object, *file, &ok);
    if (!ok) return -1;
    if (IsLinkedDbsFnB(file.get())) return LinkedLookupFnSL(file, keys, false) >= 0 ? 0 : -1;
    const std::vector<DbsColumn>& columns = file->columns();
    return scanRows(*file, [&](std::string_view row) {
        // All keys must match. Blanks are trimmed from the field but not from the key, so key "AB"
        // finds "AB  " while key "AB " finds nothing. With a key count of 0 the first row matches.
        for (const LinkedKey& k : keys)
            if (trimTail(fieldOf(columns[k.column], row)) != k.value) return false;
        return true;
    });
}

int IsLinkedDbsFnB(const DbsFile* file)
{
    if (!file) return 0;
    const dbs::DbsHeader& h = file->header();
    // A table is linked only with the lookup flag set, the refresh flag clear, a data source named
    // and at least one column that names a database column. Any other table is searched by
    // scanning its own rows.
    const bool linked = (h.linkFlags & dbs::kLinkLookup) && !(h.linkFlags & dbs::kLinkRefresh) &&
                        !dbs::fieldText(h.dataSource, dbs::kDataSourceField).empty();
    if (!linked) return 0;
    for (const DbsColumn& c : file->columns())
        if (!dbs::fieldText(c.dbColumnName, dbs::kNameField).empty()) return 1;
    return 0;
}

int GetRecordFmtNameFnB(std::size_t link, const dbbridge::dbs::DbsHeader& header,
                        const std::vector<dbbridge::dbs::DbsColumn>& columns)
{
    ComposeState& s = composeState();
    // Only link 0 may fall back on the format path in the table header; for other links the answer
    // is 0 and FmtNamePUB keeps its value.
    auto ownFormat = [&] {
        if (link != 0) return 0;
        putPath(s.FmtNamePUB, dbbridge::dbs::fieldText(header.formatPath, dbbridge::dbs::kPathField));
        return 1;
    };
    if (link >= kNoLink || header.formatColumn == 0 || header.formatColumn > columns.size()) return ownFormat();
    const std::size_t column = header.formatColumn - 1u;
    char value[kPathSize] = {};
    // LinkRecNoSL must already hold the row found for this link; a row of -1 reads as empty and
    // leads to the fallback.
    ReadLinkFieldFnV(link, s.LinkRecNoSL[link], static_cast<int>(column), value, sizeof value, link == 0);
    if (IsEmptyStrFnB(value, -1)) return ownFormat();
    std::string format = value;
    const dbbridge::dbs::DbsColumn& c = columns[column];
    if (c.flags & dbbridge::dbs::kColumnLinked) {
        // The value is a key into the DBS the column names.
        char found[262] = {};
        const std::string table = dbbridge::dbs::fieldText(c.linkPath, dbbridge::dbs::kPathField);
        const std::string name = dbbridge::dbs::fieldText(c.linkColumn, dbbridge::dbs::kNameField);
        // The size passed is one less than the zeroed array, so the last byte stays NUL even when
        // a value fills the rest.
        if (!LookupDbsValueFnB(table.c_str(), name.c_str(), value, found, sizeof found - 1)) {
            ErrorMessageBFnV(s.hParentWnd, kMsgNoRecord, YvText(value));
            return ownFormat();
        }
        format = found;
    }
    // The format path came from a row: it must lie where data may lie, and
    // is the file the check found.
    const std::optional<std::filesystem::path> found = dataPath(format);
    // A path that is refused ends with 0 even for link 0, without the fallback to the header's
    // format.
    if (!found) {
        ErrorMessageBFnV(s.hParentWnd, kMsgBadPath, YvText(format.c_str()));
        return 0;
    }
    // The path stored is the one dataPath resolved, converted to code page 932, not the text from
    // the row.
    putPath(s.FmtNamePUB, platform::text::cp932(found->string()));
    return 1;
}

}  // namespace printengine
