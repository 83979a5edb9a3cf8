// The format the engine holds: one at a time, read through the label
// format library, with what loading works out for composition and
// rendering to walk.
#pragma once

#include "labelformat/fmt.h"
#include "repeat.h"
#include "value_pool.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace printengine {

inline constexpr std::size_t kMostTotals = 16;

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
};

}  // namespace printengine
