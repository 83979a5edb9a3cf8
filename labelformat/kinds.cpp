#include "labelformat/kinds.h"

#include <algorithm>
#include <array>

namespace labelformat {
namespace {

using T = TurnStyle;
using R = RefRule;

// Text-like kinds start with the 128-byte text record (rotation at 46),
// barcodes and 2-D symbols with the 64-byte code record (rotation at 12),
// shapes with the 64-byte shape record, to which a line or circle with a
// caption adds the 128-byte caption record (hence its data-source part at
// 192). The size rules are the layouts' own: a date or period grows by its
// date-time format (whose u16 length counts itself), a computed value by its
// stored 250-byte expression, a callout by 32 bytes a key, a polygon by 4
// bytes a point, a split cell by 90 bytes a cell. Two older forms stay
// readable, as the designer rebuilds them after open: a refer part of the
// object number alone (2 bytes, no start position) and the callout whose
// single object number leaves its table path at 161, marked by a byte 131
// that is not 0 (162 bytes without a key, where the present layout has 170).
using P = SourcePart;
constexpr SizeRule sized(std::uint16_t layout, P part = P::None)
{
    SizeRule r;
    r.layout = layout;
    r.part = part;
    return r;
}
constexpr SizeRule exactly(std::uint16_t layout)
{
    SizeRule r = sized(layout);
    r.exact = true;
    return r;
}
constexpr SizeRule shapeWithCaption()
{
    SizeRule r = sized(64);
    r.captioned = 192;
    return r;
}
// Grown by a count field: each bytes per unit, less what the layout counts.
constexpr SizeRule growing(std::uint16_t layout, std::uint8_t at, bool wide, std::uint16_t mask, std::uint16_t each,
                           std::uint16_t counted = 0, bool anySet = false)
{
    SizeRule r = sized(layout);
    r.grows.at = at;
    r.grows.wide = wide;
    r.grows.mask = mask;
    r.grows.each = each;
    r.grows.counted = counted;
    r.grows.anySet = anySet;
    return r;
}
constexpr SizeRule withOlder(SizeRule r, std::uint16_t older, std::uint8_t markAt)
{
    r.older = older;
    r.olderMarkAt = markAt;
    return r;
}

constexpr std::array<KindInfo, 32> kKinds{{
    {0, 0, -1, T::None, R::None, sized(0)},
    {1, 128, 46, T::Point, R::None, sized(128, P::Value)},
    {2, 64, 12, T::Point, R::None, sized(64, P::Value)},
    {3, 0, -1, T::Shape, R::None, sized(64)},
    {4, 128, 46, T::Point, R::None, growing(130, 128, true, 0xFFFF, 1, 2)},
    {5, 128, 46, T::Point, R::Period, growing(161, 159, true, 0xFFFF, 1, 2)},
    {6, 32, 20, T::Swapped, R::None, sized(32, P::Image)},
    {7, 0, 46, T::Point, R::None, sized(128)},
    {8, 128, 46, T::Point, R::CalcOperands, growing(148, 74, false, 0xFF, 250, 0, true)},
    {9, 128, 46, T::Point, R::CalcOperands, sized(140)},
    {10, 128, 46, T::Point, R::None, sized(130)},
    {11, 0, 46, T::Point, R::PrintNumber, sized(128)},
    {12, 0, 46, T::Point, R::PrintNumber, sized(128)},
    {13, 128, 46, T::Point, R::Callout, withOlder(growing(170, 70, false, 7, 32), 162, 131)},
    {14, 0, -1, T::None, R::None, sized(33)},
    {15, 192, -1, T::Shape, R::None, shapeWithCaption()},
    {16, 0, -1, T::None, R::None, exactly(6)},
    {17, 192, -1, T::Shape, R::None, shapeWithCaption()},
    {18, 0, -1, T::Polygon, R::None, growing(64, 16, true, 0xFFFF, 4)},
    {19, 128, 46, T::Point, R::None, sized(129)},
    {20, 64, 12, T::Point, R::None, sized(64, P::Value)},
    {21, 64, 12, T::Point, R::None, sized(64, P::Value)},
    {22, 2, -1, T::None, R::ItemJump, sized(26)},
    {23, 0, -1, T::None, R::None, sized(0)},
    {24, 18, 16, T::Swapped, R::SubLabel, sized(304)},
    {25, 0, -1, T::None, R::Conditional, sized(26)},
    {26, 64, 12, T::Point, R::None, sized(64, P::Value)},
    {27, 92, -1, T::None, R::SplitCell, growing(92, 4, true, 0xFFFF, 90)},
    {28, 14, -1, T::Repeat, R::Repeat, sized(14)},
    {29, 0, -1, T::None, R::None, sized(33)},
    {30, 0, -1, T::None, R::None, sized(33)},  // a copy of a return-data record
    {31, 0, -1, T::None, R::InsertedLabel, sized(3)},
}};

// The smallest data-source part by its form and the entry's source, in
// source order: fixed, input, refer, combine, none.
enum class PartForm : std::uint8_t { Value, Image, Caption };
constexpr std::uint8_t kSmallestPart[3][5] = {
    {1, 1, 2, 10, 0},  // text or prompt and NUL; object (and start); five numbers
    {1, 1, 2, 0, 0},   // path or prompt and NUL; object number only
    {1, 1, 2, 10, 0},  // a caption: as a value
};

std::uint32_t smallestPart(PartForm form, const FmtObjectEntry& e, const RecordView& r)
{
    const std::size_t source = std::min<std::size_t>(e.source() >> 5, 4);
    // An embedded picture's path area takes the temporary file's name.
    if (form == PartForm::Image && e.source() == kSourceFixed && (r.u32(0) & kImageEmbedded)) return kImagePathArea;
    return kSmallestPart[static_cast<int>(form)][source];
}

std::uint32_t grownBy(const RecordGrowth& g, const RecordView& r)
{
    if (g.at == 0) return 0;
    const std::uint32_t field = (g.wide ? r.u16(g.at) : r.u8(g.at)) & g.mask;
    if (g.anySet) return field ? g.each : 0;
    const std::uint32_t bytes = field * g.each;
    return bytes > g.counted ? bytes - g.counted : 0;
}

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

// A period's base object, and the object a refer source takes its count
// from: behind the text record, where the source area begins.
constexpr std::uint32_t kPeriodBaseAt = 84, kPeriodReferAt = 128;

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
            return Place{kPeriodBaseAt, static_cast<std::uint16_t>(refer ? 2 : 1)};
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

std::uint32_t smallestRecord(const FmtObjectEntry& e, const std::string& data)
{
    const KindInfo& k = kindInfo(e.kind());
    const SizeRule& rule = k.size;
    // The fields that decide the rest lie inside the layout: they are read
    // only from a record that holds it.
    const std::uint16_t first = rule.older ? std::min(rule.layout, rule.older) : rule.layout;
    if (e.recordSize < first) return first;
    const RecordView r(data, e.recordOffset, e.recordSize);
    if (r.size() < first) return first;
    std::uint32_t least = rule.older && r.u8(rule.olderMarkAt) ? rule.older : rule.layout;
    if (r.size() < least) return least;
    if (rule.captioned && (r.u32(0) & kShapeCaptionFlag))
        least = rule.captioned + smallestPart(PartForm::Caption, e, r);
    else if (rule.part != SourcePart::None) {
        const PartForm form = rule.part == SourcePart::Image ? PartForm::Image : PartForm::Value;
        least = std::max<std::uint32_t>(least, k.fixedPart + smallestPart(form, e, r));
    }
    return least + grownBy(rule.grows, r);
}

bool recordSizeFits(const FmtObjectEntry& e, const std::string& data)
{
    const SizeRule& rule = kindInfo(e.kind()).size;
    if (rule.exact && e.recordSize != rule.layout) return false;
    return e.recordSize >= smallestRecord(e, data);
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

std::vector<std::uint32_t> referenceOffsets(const FmtObjectEntry& e, const std::string& data)
{
    std::vector<std::uint32_t> offsets;
    if (!e.empty() && kindInfo(e.kind()).refs == R::Period && e.source() == kSourceRefer) {
        const RecordView r(data, e.recordOffset, e.recordSize);
        for (const std::uint32_t at : {kPeriodBaseAt, kPeriodReferAt})
            if (at + 2 <= r.size()) offsets.push_back(e.recordOffset + at);
        return offsets;
    }
    const RefPlace p = objectRefs(e, data);
    for (std::uint16_t i = 0; i < p.count; ++i) offsets.push_back(p.at + 2u * i);
    return offsets;
}

bool IsInputModeCompatibleFnBL(int splitCellMode, int inputMode)
{
    if (splitCellMode < 0 || splitCellMode > 4 || inputMode < 0 || inputMode > 4) return false;
    // Rows: the split cell's mode; bit b: the input object's mode b.
    static constexpr std::uint8_t kPairs[5] = {0b01111, 0b01101, 0b01001, 0b00001, 0b01111};
    return (kPairs[splitCellMode] >> inputMode) & 1;
}

}  // namespace labelformat
