// What the composers read of the current values, by table row, beside the
// loaded format's entries and records. Rows outside the table are the
// callers' to check (objectCount).
#pragma once

#include "format_queries.h"
#include "labelformat/fmt.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace printengine {

inline constexpr std::uint16_t kPeriodOffsetLength = 5;
inline constexpr std::uint16_t kMostValueLength = 600;

// The value as drawn, up to its NUL (empty when the object has none).
std::string_view valueText(std::size_t row);
// Writes text into n bytes at target, cut on a character boundary, the
// rest filled, and a NUL behind them.
void fillText(char* target, std::size_t n, std::string_view text, char filler);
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
bool valueEmpty(std::size_t row);
// The object number (from 1) as a row; nothing for 0 or beyond the table.
std::optional<std::size_t> objectRow(std::uint16_t number);

// An 8-byte little-endian double of a record (0 beyond its end).
double recordReal(const labelformat::RecordView& r, std::size_t at);
// The number as "%.<decimals>lf" (at most 9 places).
std::string formatNumber(double x, int decimals);

// Rounding of totals and computed values at decimals places: mode 0 half
// away from zero, 1 toward zero, 2 away from zero.
double roundByMode(double x, int decimals, int mode);
// The number as "%.<decimals>lf" in at most 30 characters, or the object's
// error fill ('#' over its length) when it is longer or does not fit.
std::string numberText(std::size_t row, double x, int decimals);
std::string errorFill(std::size_t row);

}  // namespace printengine
