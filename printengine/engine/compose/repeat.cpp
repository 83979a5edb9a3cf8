/*
 * Turns a repeat object into real objects by appending copies of its block to the format's entries
 * and data. The original block serves as the first slot, so a count of 4 adds three copies. Each
 * copy is moved by the pitch and its references are redirected into its own slot. The same pass
 * counts input objects before, in and after the repeat for the layout, and the header is brought
 * up to date once all copies are made.
 */
#include "repeat.h"

#include "labelformat/kinds.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace printengine {
namespace {

using namespace labelformat;

constexpr std::size_t kVertexCountAt = 16, kVerticesAt = 64;
constexpr std::uint32_t kDataReserve = 30;

struct RepeatRecord {
    std::uint16_t first, last, pitch, count;
    std::uint8_t direction;
};

RepeatRecord readRepeat(const FormatFile& f, const FmtObjectEntry& e)
{
    const RecordView r(f.data, e.recordOffset, e.recordSize);
    return {r.u16(2), r.u16(4), r.u16(6), r.u16(8), r.u8(10)};
}

bool isInput(const FmtObjectEntry& e)
{
    return e.source() == kSourceInput;
}

// The pitch times the copy number along the direction: 1 right, 2 up,
// 3 left, anything else down.
void moveBy(Record& r, std::size_t at, const RepeatRecord& rep, int j)
{
    // Copy 2 with a pitch of 200 to the left takes x from 900 to 500. Upward is subtracted because
    // y grows downward.
    const int step = rep.pitch * j;
    if (rep.direction == 1 || rep.direction == 3)
        r.setI16(at, static_cast<std::int16_t>(r.i16(at) + (rep.direction == 1 ? step : -step)));
    else
        r.setI16(at + 2, static_cast<std::int16_t>(r.i16(at + 2) + (rep.direction == 2 ? -step : step)));
}

void place(FormatFile& f, const FmtObjectEntry& e, const RepeatRecord& rep, int j)
{
    // Data items lie nowhere on the label: their first bytes are fields of
    // their own, no position to move.
    if (e.kind() == kKindSubLabel || kindInfo(e.kind()).turn == TurnStyle::None) return;
    Record r(f.data, e.recordOffset, e.recordSize);
    moveBy(r, 4, rep, j);
    if (e.kind() != kKindPolygon) return;
    const std::uint16_t vertices = r.u16(kVertexCountAt);
    // The vertex count comes from the record and may exceed what it holds, so each vertex of 4
    // bytes must also end within the record.
    for (std::size_t v = 0; v < vertices && kVerticesAt + 4 * v + 4 <= r.size(); ++v)
        moveBy(r, kVerticesAt + 4 * v, rep, j);
}

// References of a referred or combined copy that name an object of the
// block move to the copy in the same slot; those outside stay.
void moveReferences(FormatFile& f, const FmtObjectEntry& e, const RepeatRecord& rep, int shift)
{
    if (e.source() != kSourceRefer && e.source() != kSourceCombine) return;
    for (const std::uint32_t at : referenceOffsets(e, f.data)) {
        Record r(f.data, at, 2);
        const std::uint16_t n = r.u16(0);
        // The numbers count from 1 and both ends belong to the block. With ten objects and a block
        // of 3 to 5, the first copy has a shift of 8: a reference to 3 becomes 11, the number of
        // row 10.
        if (n >= rep.first && n <= rep.last) r.setU16(0, static_cast<std::uint16_t>(n + shift));
    }
}

class Expansion {
public:
    Expansion(FormatFile& f, RepeatLayout& layout) : f_(f), layout_(layout) {}

    std::uint16_t run()
    {
        layout_ = RepeatLayout{};
        const std::size_t before = f_.entries.size();
        bool stopped = false;
        for (std::size_t i = 0; i < before; ++i) {
            // A copy, not a reference: expand appends to entries, which may move them in memory.
            const FmtObjectEntry e = f_.entries[i];
            if (isInput(e)) ++running_;
            if (e.kind() == kKindRepeat && !stopped) {
                // A refusal returns before the header is updated, while copies made so far stay in
                // entries and data; the file is not usable as a whole then.
                if (const std::uint16_t refused = expand(i, before, stopped)) return refused;
            }
            // The copies' inputs are counted as they are made, the block's own when the loop
            // passes them. With 2 leading inputs, 3 per slot and a count of 4, running_ is 2, then
            // 11 after the copies, and 14 at the block's last input, which equals 2 + 12.
            if (layout_.repeatIndex >= 0 && running_ == layout_.leadingInputs + target_)
                layout_.RepInputNumUW = static_cast<std::uint16_t>(target_);
        }
        if (layout_.repeatIndex >= 0)
            layout_.FootInputNumUW =
                static_cast<std::uint16_t>(running_ - layout_.RepInputNumUW - layout_.leadingInputs);
        f_.header.objectCount = static_cast<std::uint16_t>(f_.entries.size());
        f_.header.dataSize = static_cast<std::uint32_t>(f_.data.size());
        f_.header.totalSize = static_cast<std::uint32_t>(f_.header.expectedTotal());
        return 0;
    }

private:
    std::uint16_t expand(std::size_t index, std::size_t before, bool& stopped)
    {
        const RepeatRecord rep = readRepeat(f_, f_.entries[index]);
        layout_.RepSlotSizeSW = static_cast<std::int16_t>(rep.last - rep.first + 1);
        layout_.repeatIndex = static_cast<std::int16_t>(index);
        layout_.FootTopUW = static_cast<std::uint16_t>(rep.last + 1);
        // Copies go to the end of the table, so the second slot starts at the old object count.
        layout_.RepSlot2TopUW = static_cast<std::uint16_t>(before);
        layout_.RepHeadTopUW = static_cast<std::uint16_t>(rep.first ? rep.first - 1 : 0);
        layout_.Num_Rep = rep.count;
        // The inputs met so far, this object not being one.
        layout_.leadingInputs = static_cast<std::uint16_t>(running_);
        // A count of 0 makes no copies and also keeps later repeat objects from being expanded.
        if (rep.count == 0) {
            stopped = true;
            return 0;
        }
        // Numbers from 1 become a half-open range of rows: 3 to 5 gives rows 2, 3 and 4. The end
        // is held to the original objects, so copies are never copied.
        const std::size_t first = rep.first ? rep.first - 1u : 0u;
        const std::size_t last = std::min<std::size_t>(rep.last, before);
        std::size_t perSlot = 0;
        for (std::size_t b = first; b < last; ++b) perSlot += isInput(f_.entries[b]) ? 1 : 0;
        target_ = rep.count * perSlot;
        for (int j = 1; j < rep.count; ++j)
            for (std::size_t b = first; b < last; ++b)
                if (const std::uint16_t refused = copy(b, rep, j)) return refused;
        return 0;
    }

    std::uint16_t copy(std::size_t b, const RepeatRecord& rep, int j)
    {
        const FmtObjectEntry original = f_.entries[b];
        // A repeat object inside the block is not copied.
        if (original.kind() == kKindRepeat) return 0;
        // Both limits are tested before anything is appended, so a refused object leaves no entry
        // without its record.
        if (f_.entries.size() >= kMaxObjects) return kMsgTooManyObjects;
        // An empty entry's offset and size are not checked by the reader;
        // the view gives no bytes for a place outside the data area.
        std::string record(RecordView(f_.data, original.recordOffset, original.recordSize).bytes());
        if (isInput(original)) {
            // An input copy is named anew, so that the caller's records
            // reach each slot's objects by their own names.
            char name[16];
            // The longest name, "t__" with ten digits and the zero byte, takes 14 of the 16 bytes.
            const int n = std::snprintf(name, sizeof name, "t__%u", ++inputCopies_);
            // Cuts off what follows the fixed part, so the new name and its zero byte replace the
            // old variable part.
            record.resize(std::min<std::size_t>(record.size(), GetFixedPartSizeFnUW(original.kind())));
            record.append(name, static_cast<std::size_t>(n) + 1);
        }
        if (f_.data.size() + record.size() + kDataReserve >= kMaxDataSize) return kMsgDataTooLarge;
        FmtObjectEntry e = original;
        // Taken before the record is appended: the old end of the data is where the copy begins.
        e.recordOffset = static_cast<std::uint32_t>(f_.data.size());
        e.recordSize = static_cast<std::uint16_t>(record.size());
        e.option = 0;
        std::fill(std::begin(e.reserved), std::end(e.reserved), 0);
        f_.data += record;
        // Taken before push_back, while the size still equals the new entry's row.
        const int shift = static_cast<int>(f_.entries.size()) - static_cast<int>(b);
        f_.entries.push_back(e);
        // Works on the appended bytes through the new entry, so the original keeps its position.
        place(f_, e, rep, j);
        moveReferences(f_, e, rep, shift);
        if (isInput(e)) ++running_;
        return 0;
    }

    FormatFile& f_;
    RepeatLayout& layout_;
    std::size_t running_ = 0, target_ = 0;
    unsigned inputCopies_ = 0;
};

}  // namespace

std::uint16_t ExpandRepeatObjectsFnSW(FormatFile& file, RepeatLayout& layout)
{
    return Expansion(file, layout).run();
}

}  // namespace printengine
