// What the composers read of the loaded format: entries, records and the
// current values, by table row. Rows outside the table are the callers'
// to check (objectCount).
#pragma once

#include "labelformat/fmt.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace printengine {

inline constexpr std::uint16_t kPeriodOffsetLength = 5;
inline constexpr std::uint16_t kMostValueLength = 600;

std::size_t objectCount();
const labelformat::FmtObjectEntry& entryAt(std::size_t row);
labelformat::RecordView recordAt(std::size_t row);
// The value as drawn, up to its NUL (empty when the object has none).
std::string_view valueText(std::size_t row);
// The length an object's value holds (its data length, at most 600).
std::uint16_t valueWidth(std::size_t row);
// The bytes of the text that composition and the data records write: for
// a period its 5-character offset text, else as the value.
std::uint16_t dataWidth(std::size_t row);
// Counters, computed values, increments, totals, print and unit numbers
// without a number style of their own print zero-filled.
bool zeroFilled(std::size_t row);
// The value read as a number, the C library's way (0 for an empty one).
double valueNumber(std::size_t row);

}  // namespace printengine
