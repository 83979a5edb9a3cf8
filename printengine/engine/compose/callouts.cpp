/*
 * Gives callouts their values from rows of a DBS table and conditional references theirs from one
 * of two other objects. ComposeCalloutFnV goes on only when a key value differs from the copy
 * saved behind the callout's own value; it then opens the table, finds one row and fills from it
 * both its object and the later callouts of the range with the same path and keys.
 * ComposeConditionFnV compares two operands and copies the value of the object chosen. Both read
 * other objects' current values, so those must be composed first.
 */
#include "callouts.h"

#include "callout_record.h"
#include "common/yvlib.h"
#include "compose_state.h"
#include "composed_values.h"
#include "item_jump.h"
#include "objects.h"
#include "side_files.h"
#include "value_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace printengine {
namespace {

namespace dbs = dbbridge::dbs;
using labelformat::kKindCallout;
using labelformat::RecordView;

using namespace callout_record;
constexpr std::size_t kMostSumText = 600;

// The conditional reference: four object numbers, two constant numbers,
// then the constant texts.
constexpr std::size_t kLeftRealAt = 8, kRightRealAt = 16, kTextsAt = 24, kMostOperandText = 100;
// The relation takes bits 2 to 5 (0x3C), clear of the two operand bits and the numeric bit.
constexpr std::uint16_t kLeftFromObject = 0x1, kNumeric = 0x2, kRightFromObject = 0x40, kRelationMask = 0x3C;

bool isCallout(std::size_t row)
{
    // The bound is tested first, so any row number may be passed.
    return row < objectCount() && entryAt(row).kind() == kKindCallout;
}

// The saved copies of the key objects' values behind the callout's value.
char* savedKeys(std::size_t object)
{
    char* value = objectValue(object);
    // With a data length of 20 the value and its NUL take bytes 0 to 20 and the copies start at
    // 21. Keys of 8 and 5 bytes then lie at 21 and 30, the layout that keyCopyBytes counts as 9 +
    // 6 bytes.
    return value ? value + entryAt(object).dataLength + 1 : nullptr;
}

std::string calloutNumber(std::size_t object)
{
    // Rows count from 0 and object numbers from 1: row 4 is "No.5".
    return "No." + std::to_string(object + 1);
}

std::string pathOf(std::size_t object)
{
    char path[kPathSize];
    GetCalloutDbsPathFnV(object, path);
    return path;
}

// The value of column c in row bytes, as many bytes as the column is wide.
std::string columnBytes(const DbsColumn& c, std::string_view row)
{
    // Limiting the offset to the row's size keeps substr from throwing on a short row, which gives
    // an empty value. The resize then cuts at the first NUL.
    std::string v(row.substr(std::min<std::size_t>(c.offset, row.size()), c.width));
    v.resize(std::strlen(v.c_str()));
    return v;
}

// The value of a callout from the row found: its own column, its own sum.
void fillFromRow(std::size_t object, DbsFile& file, std::string_view row, bool sideFile, bool reportMissing)
{
    // Clearing first leaves the object empty when its result column is missing.
    ClearObjDataFnV(object);
    CalloutKeyInfo info;
    if (!GetCalloutKeyInfoFnB(object, info)) return;
    const std::int16_t c = FindDbsColumnFnSW(info.resultColumn.c_str(), file.header(), file.columns());
    if (c < 0) {
        if (reportMissing) ReportComposeErrorFnV(kMsgNoColumn, YvText(info.resultColumn.c_str()));
        return;
    }
    std::string value = columnBytes(file.columns()[static_cast<std::size_t>(c)], row);
    const RecordView r = recordAt(object);
    // In sum mode the total replaces the row's own text only if the summing succeeds; otherwise
    // that text stands.
    if (r.u32(0) & kCalloutSumMode) {
        std::string sum;
        if (SumCalloutColumnFnSW(file, file.header(), file.columns(), sideFile, static_cast<std::size_t>(c), object,
                                 sum, r.u8(kSumWidthAt), r.u8(kSumDecimalsAt)) == 0)
            value = sum;
    }
    SetObjDataFnV(object, value.c_str());
}

// Whether a row's key columns equal the keys, as stored: the sum takes no
// trailing blanks away.
bool rowMatches(const std::vector<std::pair<std::size_t, std::string>>& keys, const std::vector<DbsColumn>& columns,
                std::string_view row)
{
    for (const auto& [column, value] : keys)
        if (columnBytes(columns[column], row) != value) return false;
    return true;
}

}  // namespace

int GetCalloutKeyInfoFnB(std::size_t object, CalloutKeyInfo& info)
{
    info = CalloutKeyInfo{};
    if (!isCallout(object)) return 0;
    const RecordView r = recordAt(object);
    const std::size_t keys = keyCount(r);
    // The three-bit count can say 6 or 7, but there is room for five keys, so those are refused.
    // The size tests also keep the subtraction for the key names from going below zero.
    if (keys > kMostKeys || (keys > 0 && r.size() < kLeastKeyedRecord) || r.size() < keys * kKeyNameBytes) return 0;
    info.keyCount = keys;
    for (std::size_t k = 0; k < kMostKeys; ++k) info.keyObjects[k] = r.u16(kKindPart + 2 * k);
    info.resultColumn = r.text(kResultAt, kResultArea);
    info.path = r.text(kPathAt, kPathArea);
    // The look-up's key names: the last keys x 32 bytes of the record.
    for (std::size_t k = 0; k < keys; ++k)
        info.keyColumns.push_back(r.text(r.size() - (keys - k) * kKeyNameBytes, kKeyNameBytes));
    return 1;
}

int SameCalloutKeysFnB(std::size_t a, std::size_t b)
{
    CalloutKeyInfo x, y;
    if (!GetCalloutKeyInfoFnB(a, x) || !GetCalloutKeyInfoFnB(b, y)) return 0;
    // The result column is left out on purpose of the comparison's use: callouts that show
    // different columns of the same row count as the same look-up. Paths are compared as stored,
    // and only the key numbers in use are looked at.
    return x.keyCount == y.keyCount && x.path == y.path &&
           std::equal(x.keyObjects.begin(), x.keyObjects.begin() + x.keyCount, y.keyObjects.begin()) &&
           x.keyColumns == y.keyColumns;
}

int CalloutKeysChangedFnB(std::size_t object)
{
    if (!isCallout(object)) return 0;
    const RecordView r = recordAt(object);
    const std::size_t keys = keyCount(r);
    if (keys > kMostKeys) return 0;
    // All key numbers are checked before any copy is touched, so a bad one leaves the saved values
    // as they were.
    for (std::size_t k = 0; k < keys; ++k) {
        const std::uint16_t number = r.u16(kKindPart + 2 * k);
        if (number < 1 || number > objectCount()) {
            ReportComposeErrorFnV(kMsgNoSuchObject, object);
            return 0;
        }
    }
    char* saved = savedKeys(object);
    if (!saved) return 0;
    bool changed = false;
    for (std::size_t k = 0; k < keys; ++k) {
        const std::size_t key = r.u16(kKindPart + 2 * k) - 1u;
        const std::size_t n = entryAt(key).dataLength;
        const char* value = objectValue(key);
        // The whole data length is compared, including bytes behind a NUL. The loop does not stop
        // at the first difference, because every changed key must be saved for the next call.
        if (value && std::memcmp(saved, value, n) != 0) {
            std::memcpy(saved, value, n);
            changed = true;
        }
        // The step is taken even for a key without a value, so that the following copies stay in
        // their places.
        saved += n + 1;
    }
    return changed ? 1 : 0;
}

void GetCalloutDbsPathFnV(std::size_t object, char* buffer)
{
    if (!buffer) return;
    buffer[0] = '\0';
    if (!isCallout(object)) return;
    std::string path = recordAt(object).text(kPathAt, kPathArea);
    // A single leading backslash stands for the temporary folder: "\ITEMS.DBS" becomes that
    // folder, "/" and "ITEMS.DBS". A path starting with two backslashes is kept, as is a lone
    // backslash.
    if (path.size() > 1 && path[0] == '\\' && path[1] != '\\')
        path = std::string(GetTempPathFnPUB()) + "/" + path.substr(1);
    // The caller's buffer must hold kPathSize bytes; a longer path is cut to leave room for the
    // NUL.
    const std::size_t n = std::min(path.size(), kPathSize - 1);
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
}

int CalloutKeyEmptyFnB(std::size_t object)
{
    CalloutKeyInfo info;
    if (!GetCalloutKeyInfoFnB(object, info)) return 0;
    for (std::size_t k = 0; k < info.keyCount; ++k) {
        const std::optional<std::size_t> key = objectRow(info.keyObjects[k]);
        // A key number that leads to no object is passed over, not counted as empty.
        if (key && IsEmptyStrFnB(objectValue(*key), entryAt(*key).dataLength)) return 1;
    }
    return 0;
}

void ClearSameCalloutsFnV(std::size_t object, std::size_t end, const char* path)
{
    const std::string wanted(path ? path : "");
    // The search starts behind object and stops before end, so object itself is not cleared here.
    for (std::size_t j = object + 1; j < std::min(end, objectCount()); ++j)
        if (isCallout(j) && pathOf(j) == wanted && SameCalloutKeysFnB(object, j)) ClearObjDataFnV(j);
}

std::int16_t SumCalloutColumnFnSW(const DbsFile& file, const DbsHeader& header, const std::vector<DbsColumn>& columns,
                                  bool sideFile, std::size_t column, std::size_t callout, std::string& out, int width,
                                  int decimals)
{
    // Each return of -1 leaves out untouched, and fillFromRow then keeps the row's own text. A
    // side file is summed over all its rows; any other table only over the rows whose key columns
    // match.
    if (column >= columns.size()) return -1;
    std::vector<std::pair<std::size_t, std::string>> keys;
    if (!sideFile) {
        std::int16_t numbers[kMostKeys] = {};
        std::int16_t found[kMostKeys] = {-1, -1, -1, -1, -1};
        if (!CheckLookupKeysFnB(callout, numbers, found, header, columns)) return -1;
        const std::size_t count = recordAt(callout).u8(kKeyCountAt) & kKeyCountMask;
        // Without keys no row can be told from another: nothing to sum.
        if (count == 0) return -1;
        for (std::size_t k = 0; k < count; ++k) {
            const std::optional<std::size_t> row = objectRow(static_cast<std::uint16_t>(numbers[k]));
            if (!row) return -1;
            const std::string_view v = valueText(*row);
            // The key is cut to its object's data length before it is compared with whole column
            // values.
            keys.emplace_back(static_cast<std::size_t>(found[k]),
                              std::string(v.substr(0, std::min<std::size_t>(v.size(), entryAt(*row).dataLength))));
        }
    } else if (header.rowCount < 2) {
        // A side file with a single row gets no sum.
        return -1;
    }
    double sum = 0;
    std::string bytes;
    for (std::uint32_t r = 0; r < header.rowCount; ++r) {
        // One unreadable row gives up the whole sum, so no partial total is shown.
        if (!file.readRows(r, 1, bytes)) return -1;
        // strtod takes the leading number and ignores the rest: "12.5kg" adds 12.5, and text
        // without a number adds 0.
        if (sideFile || rowMatches(keys, columns, bytes))
            sum += std::strtod(columnBytes(columns[column], bytes).c_str(), nullptr);
    }
    char text[kMostSumText + 64];
    // The limits keep the text inside the buffer: the largest double has 309 digits before the
    // point, so with sign, point and 30 decimals it needs 341 characters of the 664.
    std::snprintf(text, sizeof text, "%*.*f", std::min(width, 300), std::min(decimals, 30), sum);
    std::string_view t(text);
    // The padding goes again: 12.5 with width 8 and two decimals is printed as "   12.50" and kept
    // as "12.50".
    t.remove_prefix(std::min(t.find_first_not_of(' '), t.size()));
    out = std::string(t.substr(0, kMostSumText));
    return 0;
}

void ComposeCalloutFnV(std::size_t object, std::size_t first, std::size_t end)
{
    if (first >= objectCount() || end < first || !isCallout(object)) return;
    // This also saves the new key values, so it must run before the search for an earlier callout;
    // otherwise a callout filled by another would keep outdated copies. With no keys there is no
    // change to find and nothing is looked up.
    if (!CalloutKeysChangedFnB(object)) return;
    const std::string path = pathOf(object);
    // An earlier callout of the range with the same table and keys has
    // filled this one with its own look-up.
    for (std::size_t j = object; j-- > first;)
        if (isCallout(j) && pathOf(j) == path && SameCalloutKeysFnB(j, object)) return;

    const bool side = IsBpFileFnB(path.c_str());
    const std::optional<std::filesystem::path> local = dataPath(path);
    // No usable path and a file that does not open both end as a null handle and give the same
    // message.
    DbsHandle file = local ? DbsFile::open(*local, dbs::OpenOptions{.write = side, .noFollow = side}) : nullptr;
    if (!file) {
        ReportComposeErrorFnV(kMsgCannotOpenDbs, YvText(path.c_str()));
        return;
    }
    // Clearing waits until the table is open, so a failed open leaves the former value in place.
    ClearObjDataFnV(object);
    // Later callouts with the same keys return early because this one precedes them, so on a
    // failure their old values have to be cleared from here.
    auto clearSharing = [&] { ClearSameCalloutsFnV(object, end, path.c_str()); };
    if (CalloutKeyEmptyFnB(object)) return clearSharing();
    CalloutKeyInfo info;
    GetCalloutKeyInfoFnB(object, info);
    // The column is tested before the search, so a missing one is reported without looking for a
    // row.
    if (FindDbsColumnFnSW(info.resultColumn.c_str(), file->header(), file->columns()) < 0) {
        ReportComposeErrorFnV(kMsgNoColumn, YvText(info.resultColumn.c_str()));
        return clearSharing();
    }
    const std::int32_t found = FindDbsRecordByKeysFnSL(file, object);
    if (found < 0) {
        const std::string number = calloutNumber(object);
        ReportComposeErrorFnV(kMsgNoRecord, YvText(number.c_str()));
        return clearSharing();
    }
    const std::optional<std::string> row = file->row(static_cast<std::uint32_t>(found));
    if (!row) return;
    // Only this object reports a missing column; the sharing callouts below, which may name other
    // columns, are left empty silently.
    fillFromRow(object, *file, *row, side, true);
    for (std::size_t j = object + 1; j < std::min(end, objectCount()); ++j)
        if (isCallout(j) && pathOf(j) == path && SameCalloutKeysFnB(object, j))
            fillFromRow(j, *file, *row, side, false);
}

void ComposeConditionFnV(std::size_t object)
{
    if (object >= objectCount()) return;
    const RecordView r = recordAt(object);
    const std::uint16_t flags = entryAt(object).flags;
    // Object numbers count from 1: number 5 gives row 4, while 0 and 1 both give row 0. A number
    // beyond the last object gives nothing.
    auto rowOf = [&](std::size_t at) -> std::optional<std::size_t> {
        const std::uint16_t number = r.u16(at);
        const std::size_t row = number > 0 ? number - 1u : 0;
        if (row >= objectCount()) return std::nullopt;
        return row;
    };
    const auto left = rowOf(0), right = rowOf(2), whenTrue = rowOf(4), whenFalse = rowOf(6);
    // An operand's object matters only if its flag says it comes from one, but both result objects
    // must exist. Otherwise the old value stays.
    if (!whenTrue || !whenFalse || ((flags & kLeftFromObject) && !left) || ((flags & kRightFromObject) && !right))
        return;
    double d = 0;
    if (flags & kNumeric) {
        const double a = (flags & kLeftFromObject) ? valueNumber(*left) : recordReal(r, kLeftRealAt);
        const double b = (flags & kRightFromObject) ? valueNumber(*right) : recordReal(r, kRightRealAt);
        d = a - b;
    } else {
        const std::string leftConstant = r.text(kTextsAt, kMostOperandText);
        // The right constant follows the left one's NUL: after "AB" at 24 it starts at 27. When
        // the left side is an object, its constant counts as empty and the right one starts at 25.
        const std::size_t rightAt = (flags & kLeftFromObject) ? kTextsAt + 1 : kTextsAt + leftConstant.size() + 1;
        auto operand = [&](bool fromObject, std::optional<std::size_t> row, const std::string& constant) {
            const std::string text = fromObject ? std::string(valueText(*row)) : constant;
            return text.substr(0, kMostOperandText);
        };
        const std::string a = operand(flags & kLeftFromObject, left, leftConstant);
        const std::string b = operand(flags & kRightFromObject, right, r.text(rightAt, kMostOperandText));
        // Text is compared byte by byte, so "10" comes before "9" and d is negative, where the
        // numeric branch gives 1. relationHolds gets d in either case.
        d = std::strcmp(a.c_str(), b.c_str());
    }
    const bool outcome = relationHolds(flags & kRelationMask, d);
    // The chosen value is copied into a string of its own before the object is written, which also
    // ends it with a NUL.
    const std::string value(valueText(outcome ? *whenTrue : *whenFalse));
    SetObjDataFnV(object, value.c_str());
}

}  // namespace printengine
