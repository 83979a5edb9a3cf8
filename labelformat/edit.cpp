// Editing the object table: insert, duplicate, delete and move with the
// renumbering of every stored reference, records in the data area, data
// lengths, the shown range and turning the whole format.
#include "document_internal.h"
#include "labelformat/kinds.h"

#include <algorithm>
#include <cstdio>

namespace labelformat {

int renumbered(int r, int a, int b, int d, bool move)
{
    if (r == 0) return 0;  // no object
    if (a < r && r < b) return r + d;
    if (!move && r == a) return d > 0 ? r + d : 0;
    if (move && d > 0 && r == b) return a + 1;
    if (move && d < 0 && r == a) return b - 1;
    return r;
}

std::optional<std::string> renumberExpression(std::string_view text, int a, int b, int d, bool move)
{
    // '#' and the digits are single-byte characters that never occur as the
    // second byte of a double-byte character, so bytes can be scanned.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] != '#' || i + 1 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9') continue;
        std::size_t end = i + 1;
        long r = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            r = std::min(r * 10 + (text[end] - '0'), 100000L);
            ++end;
        }
        out += std::to_string(r > 65535 ? r : renumbered(static_cast<int>(r), a, b, d, move));
        i = end - 1;
    }
    if (out.size() >= kExpressionArea) return std::nullopt;
    return out;
}

namespace {

bool hasExpression(const FmtObjectEntry& e, const RecordView& r)
{
    return e.kind() == kKindCompute && r.u8(kExpressionModeAt) != 0;
}

}  // namespace

bool FormatDocument::RenumberRefsFnV(int a, int b, int d, bool move)
{
    // Every new expression first: a renumbering that cannot be written
    // whole changes nothing.
    std::vector<std::optional<std::string>> expressions(count());
    for (std::size_t row = 0; row < count(); ++row) {
        RecordView r = record(row);
        if (!hasExpression(file_.entries[row], r)) continue;
        expressions[row] = renumberExpression(r.text(kExpressionAt, kExpressionArea), a, b, d, move);
        if (!expressions[row]) return false;
    }
    for (std::size_t row = 0; row < count(); ++row) {
        Record r = record(row);
        if (hasExpression(file_.entries[row], r)) {
            std::size_t area = std::min<std::size_t>(kExpressionArea, r.size() - kExpressionAt);
            if (expressions[row]->size() < area) r.setText(kExpressionAt, area, *expressions[row]);
            continue;
        }
        Record all(file_.data, 0, static_cast<std::uint32_t>(file_.data.size()));
        for (const std::uint32_t at : referenceOffsets(file_.entries[row], file_.data))
            all.setU16(at, static_cast<std::uint16_t>(renumbered(all.u16(at), a, b, d, move)));
    }
    return true;
}

void FormatDocument::UpdateObjectRangeFnV()
{
    shownFirst_ = 0;
    shownEnd_ = count();
    if (file_.header.insertedLabelRow == -1) return;
    auto it = std::find_if(file_.entries.begin(), file_.entries.end(),
                           [](const FmtObjectEntry& e) { return e.kind() == kKindInsertedLabel; });
    if (it == file_.entries.end()) {
        file_.header.insertedLabelRow = -1;
        return;
    }
    auto k = static_cast<std::size_t>(it - file_.entries.begin());
    file_.header.insertedLabelRow = static_cast<std::int16_t>(k);
    if (currentRow_ > k)
        shownFirst_ = k + 1;
    else
        shownEnd_ = k;
}

int FormatDocument::InsertObjectEntryFnSW(std::size_t row)
{
    if (count() >= kMaxObjects) {
        messages_.error(kMsgTooManyObjects);
        return -1;
    }
    if (row > count()) return -1;
    if (insertMode_ && row < count() && file_.entries[row].kind() == kKindSubLabelMember) {
        messages_.error(kMsgOntoMember);
        return -1;
    }
    // The references first: a renumbering that does not fit changes
    // nothing, and the new row itself holds no references yet.
    if (!RenumberRefsFnV(static_cast<int>(row + 1), static_cast<int>(count() + 1), +1, false)) {
        messages_.error(kMsgExpressionTooLong);
        return -1;
    }
    file_.entries.insert(file_.entries.begin() + static_cast<std::ptrdiff_t>(row), FmtObjectEntry{});
    UpdateObjectRangeFnV();
    observer_.insertedAt(row);
    SetChangedFnV(true);
    return 0;
}

int FormatDocument::appendRecord(std::size_t row, std::string_view bytes)
{
    if (row >= count()) return -1;
    if (file_.data.size() + bytes.size() > kMaxDataSize || bytes.size() > 0xFFFF) {
        messages_.error(kMsgDataTooLarge);
        return -1;
    }
    FmtObjectEntry& e = file_.entries[row];
    e.recordOffset = static_cast<std::uint32_t>(file_.data.size());
    e.recordSize = static_cast<std::uint16_t>(bytes.size());
    file_.data.append(bytes);
    file_.header.dataSize = static_cast<std::uint32_t>(file_.data.size());
    SetChangedFnV(true);
    return 0;
}

int FormatDocument::DuplicateObjectFnSW(std::size_t row, std::size_t sourceRow)
{
    if (sourceRow >= count()) return -1;
    // Checked before anything moves, so a refused copy leaves the document
    // as it was.
    if (file_.data.size() + file_.entries[sourceRow].recordSize > kMaxDataSize) {
        messages_.error(kMsgDataTooLarge);
        return -1;
    }
    if (InsertObjectEntryFnSW(row) != 0) return -1;
    if (sourceRow >= row) ++sourceRow;
    FmtObjectEntry source = file_.entries[sourceRow];
    if (source.empty()) return 0;
    std::string copy(record(sourceRow).bytes());
    file_.entries[row] = source;
    return appendRecord(row, copy);
}

void FormatDocument::removeRecord(std::uint32_t offset, std::uint32_t size)
{
    if (size == 0 || offset >= file_.data.size()) return;
    // A file may let two objects share bytes: while another object still
    // uses some of them, they stay where they are.
    const std::uint64_t end = std::uint64_t{offset} + size;
    for (const FmtObjectEntry& e : file_.entries)
        if (!e.empty() && e.recordSize && e.recordOffset < end && std::uint64_t{e.recordOffset} + e.recordSize > offset)
            return;
    file_.data.erase(offset, size);
    for (FmtObjectEntry& e : file_.entries)
        if (!e.empty() && e.recordOffset > offset) e.recordOffset -= size;
    file_.header.dataSize = static_cast<std::uint32_t>(file_.data.size());
}

void FormatDocument::FreeObjectRecordFnV(std::size_t row)
{
    if (row >= count() || file_.entries[row].kind() == 0) return;
    FmtObjectEntry e = file_.entries[row];
    file_.entries[row] = FmtObjectEntry{};
    // The bytes go even when the record was the last one, so that editing
    // the last object again and again does not fill the data area.
    removeRecord(e.recordOffset, e.recordSize);
    SetChangedFnV(true);
}

std::string FormatDocument::referrers(std::size_t row) const
{
    std::string lines;
    RecordView all(file_.data, 0, static_cast<std::uint32_t>(file_.data.size()));
    for (std::size_t other = 0; other < count(); ++other) {
        if (other == row) continue;
        for (const std::uint32_t at : referenceOffsets(file_.entries[other], file_.data)) {
            if (all.u16(at) != row + 1) continue;
            char line[32];
            std::snprintf(line, sizeof line, "No.%d -> No.%d\n", static_cast<int>(other + 1),
                          static_cast<int>(row + 1));
            lines += line;
            break;
        }
    }
    return lines;
}

int FormatDocument::DeleteObjectFnSW(std::size_t row, bool quiet)
{
    if (row >= count()) return 0;
    const std::uint8_t kind = file_.entries[row].kind();
    if (kind != kKindSubLabelMember) {
        std::string list = referrers(row);
        if (!list.empty() && !quiet && messages_.confirm(kMsgConfirmDelete, list) != kYes) return -1;
    }
    if (kind == kKindSubLabel) {
        std::string list;
        for (std::size_t m = row + 1; m < count() && file_.entries[m].kind() == kKindSubLabelMember; ++m)
            list += referrers(m);
        if (!list.empty() && !quiet && messages_.confirm(kMsgConfirmDelete, list) != kYes) return -1;
        while (row + 1 < count() && file_.entries[row + 1].kind() == kKindSubLabelMember)
            DeleteObjectFnSW(row + 1, true);
    }
    FmtObjectEntry e = file_.entries[row];
    const int b = static_cast<int>(count() + 1);
    file_.entries.erase(file_.entries.begin() + static_cast<std::ptrdiff_t>(row));
    if (!e.empty()) removeRecord(e.recordOffset, e.recordSize);
    UpdateObjectRangeFnV();
    // Numbers only shrink here, so every expression still fits.
    RenumberRefsFnV(static_cast<int>(row + 1), b, -1, false);
    UpdateDataLengthsFnV();
    SetChangedFnV(true);
    return 0;
}

int FormatDocument::moveObject(std::size_t from, std::size_t to)
{
    if (from >= count() || to > count()) return -1;
    if (to == from || to == from + 1) return 0;
    const int i = static_cast<int>(to), j = static_cast<int>(from);
    // References do not depend on the order of the rows, so they are
    // renumbered first and a refusal leaves everything in place.
    bool ok = j > i ? RenumberRefsFnV(i, j + 1, +1, true) : RenumberRefsFnV(j + 1, i + 1, -1, true);
    if (!ok) {
        messages_.error(kMsgExpressionTooLong);
        return -1;
    }
    FmtObjectEntry moved = file_.entries[from];
    file_.entries.erase(file_.entries.begin() + j);
    const std::size_t at = to > from ? to - 1 : to;
    file_.entries.insert(file_.entries.begin() + static_cast<std::ptrdiff_t>(at), moved);
    UpdateObjectRangeFnV();
    SetChangedFnV(true);
    return 0;
}

}  // namespace labelformat
