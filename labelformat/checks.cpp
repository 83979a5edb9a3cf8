// The checks before a save. They work on a copy of the format, so a check
// that mends a record (the repeat range) mends only what is written.
#include "document_internal.h"
#include "labelformat/kinds.h"

#include <cstdio>

namespace labelformat {
namespace {

constexpr std::size_t kInputTextArea = 300;
constexpr std::size_t kSplitCellInputAt = 28;
constexpr std::int16_t kBarcodeTopLimit = 250;  // 25 mm below the label origin

RecordView view(const FormatFile& f, std::size_t row)
{
    const FmtObjectEntry& e = f.entries[row];
    return RecordView(f.data, e.recordOffset, e.recordSize);
}

// The prompt ends at its first zero byte, after 300 bytes or at the end of the record, whichever
// comes first, so a short record gives a short or empty text.
std::string inputText(const FormatFile& f, std::size_t row)
{
    const FmtObjectEntry& e = f.entries[row];
    std::size_t at = e.kind() == kKindSplitCell ? kSplitCellInputAt : GetFixedPartSizeFnUW(e.kind());
    return view(f, row).text(at, kInputTextArea);
}

}  // namespace

// Rows in a range count from 1. With 5 entries, 3 to 9 becomes 3 to 5, while 7 to 9 first becomes
// 7 to 7 and then 5 to 5. The mended range is stored before the search for sub-labels, so it stays
// even when the check fails.
bool checkRepeatRanges(FormatFile& f, FormatMessages& m)
{
    const auto count = static_cast<std::uint16_t>(f.entries.size());
    for (const FmtObjectEntry& e : f.entries) {
        if (e.kind() != kKindRepeat) continue;
        Record r(f.data, e.recordOffset, e.recordSize);
        std::uint16_t first = r.u16(2), last = r.u16(4);
        if (last > count) last = std::max(first, count);
        // A range that starts beyond the table would still reach past it.
        if (first > count) first = last = count;
        r.setU16(2, first);
        r.setU16(4, last);
        // Starting at 1 keeps entries[n - 1] inside the table when a range begins at 0.
        for (std::uint16_t n = std::max<std::uint16_t>(first, 1); n <= last; ++n) {
            if (f.entries[n - 1].kind() == kKindSubLabel) {
                m.error(kMsgRepeatHoldsSubLabel);
                return false;
            }
        }
    }
    return true;
}

// The first clash found settles the result: the answer to that one question is returned and later
// clashes are not looked for.
bool checkInputPrompts(FormatFile& f, FormatMessages& m)
{
    std::vector<std::string> reserved;
    for (int n : {11, 12, 13}) reserved.push_back(m.specialString(n));
    for (std::size_t row = 0; row < f.entries.size(); ++row) {
        if (f.entries[row].source() != kSourceInput) continue;
        std::string text = inputText(f, row);
        for (const std::string& name : reserved) {
            // specialString gives an empty text when it finds nothing, and that must not match an
            // input without a prompt.
            if (name.empty() || text != name) continue;
            std::string q = fillIn(m.text(kMsgReservedInputName), {std::to_string(row + 1), name});
            return m.confirm(kMsgReservedConfirm, q) == kYes;
        }
        for (std::size_t later = row + 1; later < f.entries.size(); ++later) {
            if (f.entries[later].source() != kSourceInput || inputText(f, later) != text) continue;
            std::string q = fillIn(m.text(kMsgSameInputName), {std::to_string(row + 1), std::to_string(later + 1)});
            return m.confirm(kMsgConfirmSameName, q) == kYes;
        }
    }
    return true;
}

bool checkBarcodePositions(FormatFile& f, FormatMessages& m)
{
    std::string list;
    for (std::size_t row = 0; row < f.entries.size(); ++row) {
        if (f.entries[row].kind() != kKindBarcode) continue;
        RecordView r = view(f, row);
        if (!(r.u32(0) & 0x20)) continue;
        // The edge that lies on top once the barcode is turned.
        const int y = r.i16(6), width = r.i16(8), height = r.i16(10);
        // With y 300, width 100 and height 40 the four turns give 300, 200, 260 and 300, so only
        // turn 1 falls below the limit and is listed.
        const int tops[4] = {y, y - width, y - height, y};
        if (tops[r.u16(12) & 3] >= kBarcodeTopLimit) continue;
        char item[16];
        std::snprintf(item, sizeof item, "No.%03d ", static_cast<int>(row + 1));
        list += item;
    }
    return list.empty() || m.confirm(kMsgBarcodeNearTop, list) == kYes;
}

// This runs on file_ itself, so here the mended ranges land in the open document and not in a
// copy.
bool FormatDocument::CheckRepeatRangesFnBL()
{
    return checkRepeatRanges(file_, messages_);
}

bool FormatDocument::CheckInputPromptsFnBL()
{
    return checkInputPrompts(file_, messages_);
}

bool FormatDocument::CheckBarcodePositionsFnBL()
{
    return checkBarcodePositions(file_, messages_);
}

}  // namespace labelformat
