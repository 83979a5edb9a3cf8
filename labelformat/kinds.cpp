#include "labelformat/kinds.h"

#include <algorithm>
#include <array>

namespace labelformat {
namespace {

using T = TurnStyle;
using R = RefRule;

// Text-like kinds start with the 128-byte text record (rotation at 46),
// barcodes and 2-D symbols with the 64-byte code record (rotation at 12),
// lines and circles with a caption add 128 bytes to the 64-byte shape.
constexpr std::array<KindInfo, 32> kKinds{{
    {0, 0, -1, T::None, R::None},
    {1, 128, 46, T::Point, R::None},
    {2, 64, 12, T::Point, R::None},
    {3, 0, -1, T::Shape, R::None},
    {4, 128, 46, T::Point, R::None},
    {5, 128, 46, T::Point, R::Period},
    {6, 32, 20, T::Swapped, R::None},
    {7, 0, 46, T::Point, R::None},
    {8, 128, 46, T::Point, R::CalcOperands},
    {9, 128, 46, T::Point, R::CalcOperands},
    {10, 128, 46, T::Point, R::None},
    {11, 0, 46, T::Point, R::PrintNumber},
    {12, 0, 46, T::Point, R::PrintNumber},
    {13, 128, 46, T::Point, R::Callout},
    {14, 0, -1, T::None, R::None},
    {15, 192, -1, T::Shape, R::None},
    {16, 0, -1, T::None, R::None},
    {17, 192, -1, T::Shape, R::None},
    {18, 0, -1, T::Polygon, R::None},
    {19, 128, 46, T::Point, R::None},
    {20, 64, 12, T::Point, R::None},
    {21, 64, 12, T::Point, R::None},
    {22, 2, -1, T::None, R::ItemJump},
    {23, 0, -1, T::None, R::None},
    {24, 18, 16, T::Swapped, R::SubLabel},
    {25, 0, -1, T::None, R::Conditional},
    {26, 64, 12, T::Point, R::None},
    {27, 92, -1, T::None, R::SplitCell},
    {28, 14, -1, T::Repeat, R::Repeat},
    {29, 0, -1, T::None, R::None},
    {30, 0, -1, T::None, R::None},
    {31, 0, -1, T::None, R::InsertedLabel},
}};

constexpr bool tableInOrder()
{
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].code != i) return false;
    return true;
}
static_assert(tableInOrder());

bool is2d(std::uint8_t kind)
{
    return kind == kKindQrCode || kind == kKindPdf417 || kind == kKindDataMatrix;
}

// Record-relative place of a kind's own references; nullopt when the rule
// does not apply to this object.
struct Place {
    std::uint32_t at;
    std::uint16_t count;
};

std::optional<Place> ownRefs(const KindInfo& k, const FmtObjectEntry& e, const RecordView& r)
{
    const bool refer = e.source() == kSourceRefer;
    const std::uint16_t part = k.fixedPart;
    switch (k.refs) {
        case R::Period:
            return Place{84, static_cast<std::uint16_t>(refer ? 2 : 1)};
        case R::CalcOperands: {
            if (!refer) return std::nullopt;
            static constexpr Place kByBits[] = {{0, 0}, {0, 1}, {2, 1}, {0, 2}};
            Place p = kByBits[r.u8(71) & 3];
            return Place{part + p.at, p.count};
        }
        case R::Conditional:
            return refer ? std::optional<Place>(Place{0, 4}) : std::nullopt;
        case R::Callout:
            return refer ? std::optional<Place>(Place{part, 5}) : std::nullopt;
        case R::PrintNumber:
            return r.u8(68) ? std::optional<Place>(Place{69, 1}) : std::nullopt;
        case R::InsertedLabel:
            return Place{0, 1};
        case R::ItemJump:
            return Place{2, 3};
        case R::SubLabel:
            return Place{20, 10};
        case R::SplitCell:
            return Place{part, r.u16(4)};
        case R::Repeat:
            return refer ? std::optional<Place>(Place{4, 1}) : std::nullopt;
        case R::None:
            break;
    }
    return std::nullopt;
}

}  // namespace

const KindInfo& kindInfo(std::uint16_t kind)
{
    return kKinds[kind & 0x1F];
}

std::uint16_t GetFixedPartSizeFnUW(std::uint16_t kind)
{
    return kindInfo(kind).fixedPart;
}

RefPlace objectRefs(const FmtObjectEntry& e, const std::string& data)
{
    if (e.empty()) return {};
    const KindInfo& k = kindInfo(e.kind());
    RecordView r(data, e.recordOffset, e.recordSize);
    std::optional<Place> p;
    // A period keeps its references in its own place whatever its source;
    // the other kinds' own places come after the combine rule.
    if (k.refs == R::Period) p = ownRefs(k, e, r);
    if (!p && e.source() == kSourceCombine)
        p = Place{k.fixedPart, static_cast<std::uint16_t>(is2d(e.kind()) && e.recordSize >= 136 ? 24 : 5)};
    if (!p) p = ownRefs(k, e, r);
    if (!p && e.source() == kSourceRefer) p = Place{k.fixedPart, 1};
    if (!p || r.size() == 0) return {};
    // Only what the record really holds: a short record from a file gets
    // fewer references, never a place beyond its end.
    std::uint32_t room = p->at < r.size() ? (r.size() - p->at) / 2 : 0;
    return RefPlace{e.recordOffset + p->at, static_cast<std::uint16_t>(std::min<std::uint32_t>(p->count, room))};
}

bool IsInputModeCompatibleFnBL(int splitCellMode, int inputMode)
{
    if (splitCellMode < 0 || splitCellMode > 4 || inputMode < 0 || inputMode > 4) return false;
    // Rows: the split cell's mode; bit b: the input object's mode b.
    static constexpr std::uint8_t kPairs[5] = {0b01111, 0b01101, 0b01001, 0b00001, 0b01111};
    return (kPairs[splitCellMode] >> inputMode) & 1;
}

}  // namespace labelformat
