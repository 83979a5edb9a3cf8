// The value pool: every object of the loaded (expanded) table gets its
// value buffer of data length + 1 bytes in one 32000-byte pool, fixed
// texts are copied in, and the kinds the format holds become
// FmtKindFlagDW for the job run.
#pragma once

#include "labelformat/fmt.h"
#include "loaded_format.h"

#include <array>
#include <cstdint>
#include <vector>

namespace printengine {

// The drawing surface takes the label's size (0.1 mm) as the pool is
// filled; rendering registers how. Without it no surface is made here.
using LabelSizeSetter = void (*)(std::int16_t width, std::int16_t length);
void setLabelSizeSetter(LabelSizeSetter setter);

// Fills the pool of the loaded format: 0, or -1 after message 40013.
int PrepareValueBuffersFnSW();
// The text that holds an object's data, which the data records and
// composition write: for a barcode and a period the second area behind
// the value, else the value. Null when the object has none.
char* GetObjDataFnPCH(std::size_t row);
// The value itself (data length + 1 bytes), which is drawn.
char* objectValue(std::size_t row);

}  // namespace printengine
