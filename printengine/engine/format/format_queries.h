// What the loaded format tells a caller: its size, its header, object
// table and data area copied into the caller's buffers, and the names of
// the keyed-in texts of its repeated block; its entries and records by
// table row for the stages that walk it. Rows outside the table are the
// callers' to check (objectCount).
#pragma once

#include "labelformat/fmt.h"

#include <cstddef>
#include <cstdint>

namespace printengine {

std::size_t objectCount();
const labelformat::FmtObjectEntry& entryAt(std::size_t row);
labelformat::RecordView recordAt(std::size_t row);

// The label's width and height in 0.1 mm; 0 and 0 without a format.
void GetFormatSizeFnV(std::int16_t* width, std::int16_t* height);
// header: the caller's 1024 bytes, holding before the call the room of its
// table buffer (u16 at 2, in 16-byte entries) and of its data buffer (u32
// at 32, bytes). Both buffers are cleared over that room and filled with as
// much of the format as fits; then the loaded header is copied over header.
void GetInsertLabelStructFnV(void* header, void* data, void* table);
// The keyed-in text objects (kind 1, source 0x20) inside the last repeat
// object's block: their number in *count, and the index-th one's name in
// the 32-byte buffer (a terminator only when the name is shorter). 0, or
// -1 without a repeat object or for an index past the count.
std::int32_t GetReferredNameFnSW(std::int32_t index, char* buffer, std::uint16_t* count);

}  // namespace printengine
