// Repeat objects: the block a repeat object names is copied once for each
// further slot of the label, each copy moved by the pitch, its references
// naming the copies of the same slot and its input objects renamed, and
// the slots' layout is kept for the data-record routines.
#pragma once

#include "labelformat/fmt.h"

#include <cstdint>

namespace printengine {

struct RepeatLayout {
    std::uint16_t Num_Rep = 0;         // slots, the first included
    std::int16_t RepSlotSizeSW = 0;    // objects per slot
    std::uint16_t RepInputNumUW = 0;   // input objects of all slots
    std::uint16_t RepHeadTopUW = 0;    // table index of slot 1
    std::uint16_t RepSlot2TopUW = 0;   // table index of slot 2: the first copy
    std::uint16_t FootTopUW = 0;       // the repeat record's last object number + 1
    std::uint16_t FootInputNumUW = 0;  // input objects after the slots
    std::int16_t repeatIndex = -1;     // the repeat object's table index
    std::uint16_t leadingInputs = 0;   // input objects before the repeat object
};

inline constexpr std::uint16_t kMsgTooManyObjects = 40021;
inline constexpr std::uint16_t kMsgDataTooLarge = 40013;

// Expands the repeat objects of a table just read: 0, or the message
// number that refuses the load (40021, 40013).
std::uint16_t ExpandRepeatObjectsFnSW(labelformat::FormatFile& file, RepeatLayout& layout);

}  // namespace printengine
