// The rows a daily close archives and a result send sends, chosen by the
// close method ([FACTGETSET] METHODOUT); the close and the send choose alike
// so that the close archives exactly what was sent.
#pragma once

#include <cstdint>
#include <string>

namespace goodsin {

// A fault (reported by the member) for a method other than 1 to 5, before
// any statement runs: an unknown method would archive every line while the
// deletions refuse, and the next close would archive them again.
void checkMethod(std::int16_t Method);

// The condition on the lines (or lots) of alias row that the method
// chooses; the order tests of methods 3 and 4 and the line test of a lot
// read the line table lines.
std::string chosenLines(std::int16_t Method, const std::string& row, const std::string& lines);
std::string chosenLots(std::int16_t Method, const std::string& row, const std::string& lines);

// The snapshot tables, put in for the working tables while a snapshot is
// in force; the names are the program's own.
inline constexpr const char* kLinesSnapshot = "t_input_tmp";
inline constexpr const char* kLotsSnapshot = "t_input_detail_tmp";

}  // namespace goodsin
