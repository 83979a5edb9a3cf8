// The object kinds as one table by kind code: the size of the fixed part
// before the data-source part, how large the kind's record must be, where
// the quarter-turn count lies, how a quarter turn moves the object, and
// where its references to other objects are stored. Everything that walks
// the objects asks this table.
#pragma once

#include "labelformat/fmt.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace labelformat {

// How a quarter turn of the whole format moves an object of the kind.
enum class TurnStyle : std::uint8_t {
    None,     // not placed on the label
    Point,    // x, y and the quarter-turn count
    Shape,    // box, line and circle: both ends turned
    Swapped,  // image and sub-label: width and height change places
    Polygon,
    Repeat,  // only its direction
};

// Where a kind keeps its own references (beside the rules every kind shares
// for the refer and combine sources).
enum class RefRule : std::uint8_t {
    None,
    Period,         // 84: two when referring, else one
    CalcOperands,   // refer source: by the low two bits of byte 71
    Conditional,    // refer source: four at the record start
    Callout,        // refer source: five at the data-source part
    PrintNumber,    // byte 68 set: one at 69
    InsertedLabel,  // one at the record start
    ItemJump,       // three at 2
    SubLabel,       // ten at 20
    SplitCell,      // data-source part, as many as the u16 at 4
    Repeat,         // refer source: one at 4
};

// The data-source part a kind's layout puts behind its fixed part, which
// decides how short that part may be for each source.
enum class SourcePart : std::uint8_t {
    None,   // the layout has none: the source bits only mark references
    Value,  // text, barcodes, 2-D codes: the text or prompt and its NUL, refer 4, combine 10 (the five-item list)
    Image,  // path or prompt and its NUL (an embedded path area of 145), refer 2; no combine
};

// A part of the layout whose size a field of the record gives: the record
// holds (field & mask) x each bytes more, less the bytes the layout already
// counts; with anySet, each bytes when the field is not 0.
struct RecordGrowth {
    std::uint8_t at = 0;  // 0: the layout does not grow
    bool wide = false;    // the field is a u16, else a u8
    std::uint16_t mask = 0xFFFF;
    std::uint16_t each = 0;
    std::uint16_t counted = 0;
    bool anySet = false;
};

// How large a record of the kind must be. A record shorter than its rule
// is no record of that kind: the readers refuse the file rather than read
// a field from whatever follows it.
struct SizeRule {
    std::uint16_t layout = 0;      // the smallest record the layout gives (without a caption)
    std::uint16_t captioned = 0;   // 0, or the layout with a caption (record flag 0x10), before its source part
    bool exact = false;            // the record is always the layout's size, never longer
    std::uint16_t older = 0;       // 0, or the size of an older layout still read
    std::uint8_t olderMarkAt = 0;  // whose byte here is not 0
    SourcePart part = SourcePart::None;
    RecordGrowth grows;
};

struct KindInfo {
    std::uint8_t code;
    std::uint16_t fixedPart;  // where the data-source part begins
    std::int8_t rotationAt;   // -1: none
    TurnStyle turn;
    RefRule refs;
    SizeRule size;
};

// The row of a kind code (low five bits used).
const KindInfo& kindInfo(std::uint16_t kind);

// Where an object's references lie in the data area: count u16 from at.
struct RefPlace {
    std::uint32_t at = 0;  // offset in the data area
    std::uint16_t count = 0;
};
// The references of an entry, cut to what its record holds.
RefPlace objectRefs(const FmtObjectEntry& e, const std::string& data);
// Every reference of an entry as an offset in the data area, cut to what
// its record holds: the place above, except that a period with a refer
// source keeps its count's object number behind the text record, apart
// from its base object.
std::vector<std::uint32_t> referenceOffsets(const FmtObjectEntry& e, const std::string& data);

// The pairs of input modes a split cell may combine with an input object.
bool IsInputModeCompatibleFnBL(int splitCellMode, int inputMode);

// The fixed-part size of a kind code (low five bits used).
std::uint16_t GetFixedPartSizeFnUW(std::uint16_t kind);

// The record flag of a line or circle that carries a caption.
constexpr std::uint32_t kShapeCaptionFlag = 0x10;

// The smallest size the record of an entry may have by its kind's rule, as
// far as the record's own fields (caption flag, counts) decide it.
std::uint32_t smallestRecord(const FmtObjectEntry& e, const std::string& data);
// The entry's record size keeps its kind's rule.
bool recordSizeFits(const FmtObjectEntry& e, const std::string& data);

}  // namespace labelformat
