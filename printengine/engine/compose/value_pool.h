// The value pool: every object of the loaded (expanded) table gets its
// value buffer of data length + 1 bytes in one 32000-byte pool, fixed
// texts are copied in, and the kinds the format holds become
// FmtKindFlagDW for the job run.
#pragma once

#include "labelformat/fmt.h"

#include <array>
#include <cstdint>
#include <vector>

namespace printengine {

inline constexpr std::size_t kValuePoolBytes = 32000;

struct ValuePool {
    std::vector<char> bytes = std::vector<char>(kValuePoolBytes, '\0');
    // Pool offset of each object's buffer and of its second area; 0: none.
    std::array<std::uint16_t, labelformat::kMaxObjects> at{};
    std::array<std::uint16_t, labelformat::kMaxObjects> second{};
    std::size_t used = 0;  // bytes of the pool the buffers take: a label's data
};

// FmtKindFlagDW bits.
enum KindFlag : std::uint32_t {
    kHasCounter = 0x1,
    kHasInputGroup0 = 0x2,
    kHasInputGroup4 = 0x4,
    kHasDate = 0x8,
    kHasIncrement = 0x10,
    kHasTotal = 0x20,
    kHasInsertedLabel = 0x40,
    kHasUnitNumber = 0x80,
    kCounterModeBase = 0x100,  // shifted left by the counter's mode 0-6
    kHasHistory = 0x8000,
    kHasScale = 0x10000,
};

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
