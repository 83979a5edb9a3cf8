// The format the engine holds: one at a time, read through the label
// format library, with what loading works out for composition and
// rendering to walk.
#pragma once

#include "labelformat/fmt.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace printengine {

inline constexpr std::size_t kMostTotals = 16;

// Where the repeat objects put the slots of a label, for the data-record
// routines.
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

// Every object's value buffer of data length + 1 bytes, in one pool.
inline constexpr std::size_t kValuePoolBytes = 32000;

struct ValuePool {
    std::vector<char> bytes = std::vector<char>(kValuePoolBytes, '\0');
    // Pool offset of each object's buffer and of its second area; 0: none.
    std::array<std::uint16_t, labelformat::kMaxObjects> at{};
    std::array<std::uint16_t, labelformat::kMaxObjects> second{};
    std::size_t used = 0;  // bytes of the pool the buffers take: a label's data
};

// FmtKindFlagDW bits: the kinds of object the loaded format holds.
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

struct LoadedFormat {
    labelformat::FormatFile file;                 // header as loading changed it, table, data area
    std::vector<std::uint16_t> totals;            // the first 16 total objects, table order
    std::array<double, kMostTotals> totalSums{};  // their running sums
    std::int32_t incrementStart = 0;              // of the last increment/decrement object
    std::uint16_t first = 0, end = 0;             // the object range composed next
    std::uint16_t loadCount = 0;                  // formats loaded since the last selection
    bool loading = false;                         // inside SelectFmtDbsFnSW
    bool databaseLink = false;                    // the caller's DBS (link 0) is prepared next
    RepeatLayout repeat;                          // the slots the data records fill
    ValuePool values;                             // every object's value buffer
    std::vector<std::string> gs1Maps;             // of GS1-128 barcodes built by combination
    std::string unknownKinds;                     // the rows of kinds not known, as a message names them
};

}  // namespace printengine
