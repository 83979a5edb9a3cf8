#include "designer/arrange.h"
#include "designer/object_list.h"

#include <algorithm>
#include <cctype>

namespace designer {

namespace {

// Whether the inserted label's separator row lies between two rows, so
// that one of them shows the main label and the other the inserted one.
bool crossesInsertedLabel(const labelformat::FormatDocument& doc, std::size_t from, std::size_t to)
{
    const int k = doc.header().insertedLabelRow;
    if (k < 0) return false;
    const auto row = static_cast<std::size_t>(k);
    return (from > row) != (to > row);
}

}  // namespace

bool applyListSelection(Workspace& w, std::vector<std::size_t> rows)
{
    const std::size_t n = w.doc.count();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [n](std::size_t r) { return r > n; }), rows.end());
    if (rows.size() > 1) rows.erase(std::remove(rows.begin(), rows.end(), n), rows.end());
    const std::size_t old = w.doc.currentRow();
    const std::size_t current = rows.empty() ? n : rows.front();
    ClearSelectionFnV(w);
    for (std::size_t r : rows)
        if (r < n && w.doc.entries()[r].kind() != labelformat::kKindSubLabelMember) w.select(r, true);
    w.doc.setCurrentRow(current);
    const bool crossed = crossesInsertedLabel(w.doc, old, current);
    w.doc.UpdateObjectRangeFnV();
    return crossed;
}

std::vector<std::size_t> canvasSelectedRows(const Workspace& w)
{
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r <= w.doc.count(); ++r)
        if (w.selected(r)) rows.push_back(r);
    return rows;
}

bool showsInsertedLabel(const labelformat::FormatDocument& doc)
{
    return doc.header().insertedLabelRow >= 0 && doc.shownFirst() > 0;
}

JumpTarget jumpTarget(const labelformat::FormatDocument& doc, int command, std::optional<long> numberTyped)
{
    const std::size_t n = doc.count();
    if (n == 0) return {.row = 0, .message = kMsgJumpNoObjects, .valid = false};
    const int k = doc.header().insertedLabelRow;
    const std::size_t current = doc.currentRow();
    const bool inserted = k >= 0 && static_cast<std::size_t>(k) < n;
    const auto ku = static_cast<std::size_t>(std::max(k, 0));
    switch (command) {
        case kJumpMainLabel:
            return {.row = 0, .message = 0, .valid = true};
        case kJumpInsertedLabel:
            return {.row = inserted ? std::min(ku + 1, n) : 0, .message = 0, .valid = true};
        case kJumpFirst:
            return {.row = inserted && current > ku ? ku + 1 : 0, .message = 0, .valid = true};
        case kJumpLast:
            return {.row = inserted && current <= ku ? (ku > 0 ? ku - 1 : 0) : n - 1, .message = 0, .valid = true};
        case kJumpByNumber: {
            if (!numberTyped) return {.row = current, .message = 0, .valid = true};
            const long row = *numberTyped - 1;
            if (row < 0) return {.row = current, .message = 0, .valid = true};
            if (static_cast<unsigned long>(row) > n) return {.row = n, .message = kMsgJumpBeyondLast, .valid = true};
            return {.row = static_cast<std::size_t>(row), .message = 0, .valid = true};
        }
        default:
            return {};
    }
}

bool jumpTo(Workspace& w, std::size_t row)
{
    const std::size_t old = w.doc.currentRow();
    SetCurrentObjectFnV(w, std::min(row, w.doc.count()));
    const bool crossed = crossesInsertedLabel(w.doc, old, w.doc.currentRow());
    w.doc.UpdateObjectRangeFnV();
    return crossed;
}

std::optional<long> jumpNumber(const std::string& typed)
{
    std::size_t i = 0, end = typed.size();
    while (i < end && typed[i] == ' ') ++i;
    while (end > i && typed[end - 1] == ' ') --end;
    if (i == end || end - i > 9) return std::nullopt;
    long value = 0;
    for (std::size_t j = i; j < end; ++j) {
        if (!std::isdigit(static_cast<unsigned char>(typed[j]))) return std::nullopt;
        value = value * 10 + (typed[j] - '0');
    }
    if (value <= 0) return std::nullopt;
    return value;
}

}  // namespace designer
