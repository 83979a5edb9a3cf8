// The date object (kind 4): the text record with its own fields (rounding
// step and mode) and the date-time format behind it; and the format's
// editing: its elements, appended and taken back within 200 bytes.
#pragma once

#include "designer/edit.h"

#include <cstdint>
#include <string>

namespace designer {

inline constexpr std::size_t kDateStep = 68, kDateRounding = 69, kDateFormatMost = 200;
inline constexpr std::uint16_t kDateEntry = 0x84;  // kind 4, no data-source part
inline constexpr std::uint8_t kDateEscape = 0x1B;

void dateDefaults(std::string& working, const FontLists& fonts);
void loadDateObject(EditSession& s);
void storeDateObject(EditSession& s);

// A stored format (its u16 total length counts itself; 2 is empty).
std::string formatOf(const std::string& working);
std::string emptyFormat();
// The format's elements without the length word, and back.
std::string formatBody(const std::string& format);
std::string formatFrom(const std::string& body);
// Appends the element's bytes unless the format would pass 200 bytes.
bool appendElement(std::string& format, const std::string& element);
// Takes back the last element: the unit pair (4 bytes), an escape tag or a
// double-byte character (2 bytes), else one byte. unitPair: the 4 bytes of
// the unit pair, recognised at the end.
void removeLastElement(std::string& format, const std::string& unitPair, std::uint8_t charset);
// The characters the format yields (low 15 bits) and whether some are
// double-byte (bit 15), by the drawing library.
std::uint16_t formatLength(const std::string& format);

}  // namespace designer
