// The object kinds as one table by kind code: the size of the fixed part
// before the data-source part, where the quarter-turn count lies, how a
// quarter turn moves the object, and where its references to other objects
// are stored. Everything that walks the objects asks this table.
#pragma once

#include "labelformat/fmt.h"

#include <cstdint>
#include <optional>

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

struct KindInfo {
    std::uint8_t code;
    std::uint16_t fixedPart;
    std::int8_t rotationAt;  // -1: none
    TurnStyle turn;
    RefRule refs;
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

// The pairs of input modes a split cell may combine with an input object.
bool IsInputModeCompatibleFnBL(int splitCellMode, int inputMode);

// The fixed-part size of a kind code (low five bits used).
std::uint16_t GetFixedPartSizeFnUW(std::uint16_t kind);

}  // namespace labelformat
