// Data lengths: how many characters each object's data holds, taken from
// the objects it refers to or joins.
#include "document_internal.h"
#include "labelformat/kinds.h"

#include <algorithm>

namespace labelformat {
namespace {

constexpr std::uint8_t kGs1_128 = 12;
constexpr std::size_t kItems24 = 24, kItems5 = 5;
constexpr std::uint16_t kRecord24Items = 136;

bool is2d(std::uint8_t kind)
{
    return kind == kKindQrCode || kind == kKindPdf417 || kind == kKindDataMatrix;
}

// Where a kind keeps its own length in its record; 0 for kinds whose length
// is only the entry's.
std::size_t lengthField(const FmtObjectEntry& e, const RecordView& r)
{
    switch (e.kind()) {
        case kKindText:
            return 66;
        case kKindBarcode:
        case kKindQrCode:
        case kKindPdf417:
        case kKindDataMatrix:
            return 24;
        case kKindLine:
        case kKindCircle:
            return (r.u32(0) & 0x10) ? 118 : 0;  // only with a caption
        default:
            return 0;
    }
}

// The application identifiers of a GS1-128 barcode, one per item, each
// ended by '^'.
std::vector<std::string> identifiers(const RecordView& r)
{
    std::vector<std::string> out;
    std::string text = r.text(r.u16(32), r.size());
    std::size_t start = 0;
    while (out.size() < kItems5 && start < text.size()) {
        std::size_t end = text.find('^', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

std::uint16_t FormatDocument::lengthOf(int number) const
{
    if (number < 1 || static_cast<std::size_t>(number) > count()) return 0;
    return file_.entries[static_cast<std::size_t>(number - 1)].dataLength;
}

void FormatDocument::updateLength(std::size_t row)
{
    FmtObjectEntry& e = file_.entries[row];
    Record r = record(row);
    // A record that does not hold its kind's layout (one an edit has not
    // written yet) has no length fields to read.
    if (r.size() < smallestRecord(e, file_.data)) return;
    switch (e.kind()) {
        case kKindImage:
            if (e.source() == kSourceRefer) e.dataLength = lengthOf(r.u16(32));
            return;
        case kKindHistory:
            e.dataLength = lengthOf(r.u16(0));
            return;
        case kKindConditional:
            e.dataLength = std::max(lengthOf(r.u16(4)), lengthOf(r.u16(6)));
            return;
        default:
            break;
    }
    const std::size_t field = lengthField(e, r);
    if (field == 0) return;
    const std::size_t part = GetFixedPartSizeFnUW(e.kind());
    unsigned length = r.u16(field);
    bool computed = false, items24 = false;
    if (e.source() == kSourceRefer && (e.flags & 0x0F) == 0) {
        length = lengthOf(r.u16(part));
        computed = true;
    } else if (e.source() == kSourceCombine) {
        computed = true;
        length = 0;
        items24 = is2d(e.kind()) && e.recordSize >= kRecord24Items;
        if (items24) {
            for (std::size_t i = 0; i < kItems24; ++i) {
                int n = r.u16(part + 2 * i);
                if (n < 1 || static_cast<std::size_t>(n) > count()) continue;
                const unsigned separator = r.u8(part + 2 * kItems24 + i) & 0x0F;
                length += lengthOf(n) + (separator == 0 ? 0 : separator == 2 ? 2 : 1);
            }
        } else {
            std::vector<std::string> ids;
            if (e.kind() == kKindBarcode && r.u8(16) == kGs1_128) ids = identifiers(r);
            for (std::size_t i = 0; i < kItems5; ++i) {
                const int n = r.u16(part + 2 * i);
                length += lengthOf(n);
                // "(" identifier ")" in front of the item's data.
                if (n != 0 && i < ids.size() && !ids[i].empty()) length += static_cast<unsigned>(ids[i].size()) + 2;
            }
        }
    }
    const bool code = e.kind() == kKindBarcode || is2d(e.kind());
    if (computed && code && !items24 && (e.flags & kEntryCharTypeMask) == kEntryNumeric) ++length;
    const auto value = static_cast<std::uint16_t>(std::min(length, 0xFFFFu));
    r.setU16(field, value);
    // A record too short for its length field keeps the entry's own length.
    if (field + 2 <= r.size()) e.dataLength = value;
}

void FormatDocument::UpdateDataLengthsFnV()
{
    for (std::size_t row = 0; row < count(); ++row)
        if (!file_.entries[row].empty()) updateLength(row);
}

}  // namespace labelformat
