/*
 * Answers questions about the loaded format from the shared format state: its objects and their
 * records, its size, a copy of its parts, and the input fields inside its repeat block. The row
 * accessors at the top serve the field search further down. Rows count from 0 here, while the
 * object numbers stored in records count from 1. The format state itself is only read.
 */
#include "format_queries.h"

#include "format_state.h"

#include "labelformat/fmt.h"
#include "platform/bytes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace printengine {
namespace {

using namespace labelformat;

constexpr std::size_t kReferredNameBytes = 32;
// A keyed-in object's field name begins its kind part.
constexpr std::size_t kFieldNameAt = 128;

}  // namespace

std::size_t objectCount()
{
    return formatState().format.file.entries.size();
}

const FmtObjectEntry& entryAt(std::size_t row)
{
    // No range check: row must be below objectCount(), and the reference lasts only until the
    // loaded format is replaced.
    return formatState().format.file.entries[row];
}

RecordView recordAt(std::size_t row)
{
    const FmtObjectEntry& e = entryAt(row);
    return RecordView(formatState().format.file.data, e.recordOffset, e.recordSize);
}

void GetFormatSizeFnV(std::int16_t* width, std::int16_t* height)
{
    const FmtHeader& h = formatState().format.file.header;
    if (width) *width = static_cast<std::int16_t>(h.sheetWidth);
    if (height) *height = static_cast<std::int16_t>(h.sheetHeight);
}

void GetInsertLabelStructFnV(void* header, void* data, void* table)
{
    if (!header) return;
    const FormatState& s = formatState();
    auto* out = static_cast<unsigned char*>(header);
    const platform::bytes::Reader room({static_cast<const char*>(header), labelformat::kHeaderBytes});
    // On entry the caller's header states the room: its object count for table, its data size for
    // data. Both must be read before the last copy overwrites them.
    const std::size_t tableRoom = room.u16(offsetof(FmtHeader, objectCount));
    const std::size_t dataRoom = room.u32(offsetof(FmtHeader, dataSize));
    const FormatFile& f = s.format.file;
    if (table) {
        auto* entries = static_cast<unsigned char*>(table);
        // Clearing the whole room first leaves unused entries zero: with room for 10 and 4 loaded,
        // 4 are copied and 6 stay zero; with room for 3, only 3 are copied.
        std::memset(entries, 0, tableRoom * kEntryBytes);
        // No format holds no table (and no table's bytes to copy from).
        if (const std::size_t n = std::min(tableRoom, f.entries.size()); n > 0)
            std::memcpy(entries, f.entries.data(), n * kEntryBytes);
    }
    if (data) {
        auto* bytes = static_cast<unsigned char*>(data);
        std::memset(bytes, 0, dataRoom);
        std::memcpy(bytes, f.data.data(), std::min(dataRoom, f.data.size()));
    }
    // From here the header holds the loaded format's counts, which can exceed the room given, so a
    // caller must remember its own sizes.
    std::memcpy(out, s.fmtHeader.data(), s.fmtHeader.size());
}

std::int32_t GetReferredNameFnSW(std::int32_t index, char* buffer, std::uint16_t* count)
{
    // The count is set even when -1 is returned, so a negative index with a null buffer just
    // counts the fields.
    if (count) *count = 0;
    // The object count stands for "none found"; with several repeat objects the last one wins.
    std::size_t repeat = objectCount();
    for (std::size_t i = 0; i < objectCount(); ++i)
        if (entryAt(i).kind() == kKindRepeat) repeat = i;
    if (repeat == objectCount()) return -1;
    const RecordView r = recordAt(repeat);
    // Object numbers count from 1; a block past the table ends with it.
    const std::size_t first = std::max<std::size_t>(r.u16(2), 1) - 1;
    // The stored last number is inclusive, so it serves as the exclusive end row: numbers 3 to 5
    // give rows 2, 3 and 4. A last number below the first leaves the loop empty and the count 0.
    const std::size_t last = std::min<std::size_t>(r.u16(4), objectCount());
    std::string wanted;
    std::uint16_t found = 0;
    for (std::size_t i = first; i < last; ++i) {
        const FmtObjectEntry& e = entryAt(i);
        if (e.kind() != kKindText || e.source() != kSourceInput) continue;
        // index counts matching fields from 0, and the loop runs on after a hit because the total
        // is still needed.
        if (index >= 0 && found == index) wanted = recordAt(i).text(kFieldNameAt, kReferredNameBytes);
        ++found;
    }
    if (count) *count = found;
    if (index < 0 || index >= found || !buffer) return -1;
    std::memcpy(buffer, wanted.data(), wanted.size());
    // The buffer needs 32 bytes; a name filling all of them gets no terminator.
    if (wanted.size() < kReferredNameBytes) buffer[wanted.size()] = '\0';
    return 0;
}

}  // namespace printengine
