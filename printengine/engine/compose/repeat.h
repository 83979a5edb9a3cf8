// Repeat objects: the block a repeat object names is copied once for each
// further slot of the label, each copy moved by the pitch, its references
// naming the copies of the same slot and its input objects renamed, and
// the slots' layout is kept for the data-record routines.
#pragma once

#include "labelformat/fmt.h"
#include "loaded_format.h"

#include <cstdint>

namespace printengine {

inline constexpr std::uint16_t kMsgTooManyObjects = 40021;
inline constexpr std::uint16_t kMsgDataTooLarge = 40013;

// Expands the repeat objects of a table just read: 0, or the message
// number that refuses the load (40021, 40013).
std::uint16_t ExpandRepeatObjectsFnSW(labelformat::FormatFile& file, RepeatLayout& layout);

}  // namespace printengine
