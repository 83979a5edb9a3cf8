// The period object (kind 5): the date object's text record and format
// with a count of days, months, years or hours added, counted from the
// time of printing or from a date another object holds. Between the text
// record and the format lies a 31-byte source area: the count as text
// (fixed), the input parameter, or the number of the object whose value is
// the count. In the session the working copy is the date's form (record
// and format); the area is the edit record's.
#pragma once

#include "designer/edit.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace designer {

inline constexpr std::size_t kPeriodDateLayout = 70, kPeriodTimeLayout = 71, kPeriodBase = 84, kPeriodArea = 31;
inline constexpr std::uint32_t kPeriodUnitShift = 14, kPeriodUnitMask = 0xC000;
// The count of a fixed period: five characters, -9999 to 30000.
inline constexpr int kPeriodLeast = -9999, kPeriodMost = 30000, kPeriodCountChars = 5;

void loadPeriodObject(EditSession& s);
void storePeriodObject(EditSession& s);

// The layouts a base date and its time are read in, as the print engine
// reads them, by code (the captions the period dialog lists).
std::span<const char* const> periodDateLayouts();
std::span<const char* const> periodTimeLayouts();

}  // namespace designer
