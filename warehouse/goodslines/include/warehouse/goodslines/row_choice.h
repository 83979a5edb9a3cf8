// The rows a daily close archives and a result send sends, chosen by the
// close method ([FACTGETSET] METHODOUT); the close and the send choose alike
// so that the close archives exactly what was sent.
#pragma once

#include "warehouse/frame/database.h"

#include <cstdint>
#include <string>

namespace goodslines {

// A fault (reported by the member) for a method other than 1 to 5, before
// any statement runs: an unknown method would archive every line while the
// deletions refuse, and the next close would archive them again.
void checkMethod(std::int16_t Method);

// The condition on the lines (or lots) of alias row that the method
// chooses; the order tests of methods 3 and 4 and the line test of a lot
// read the line table lines.
std::string chosenLines(std::int16_t Method, const std::string& row, const std::string& lines);
std::string chosenLots(std::int16_t Method, const std::string& row, const std::string& lines);

// A condition and the values of its markers, in order.
struct Bound {
    std::string sql;
    frame::SqlParams params;
};

// A line of alias row finished short on or before today: Method 5 reopens
// it for its remainder. Binds the moment now.
std::string shortFinished(const std::string& row);
// What the close archives: the chosen rows and, with Method 5, also the
// shipped part of the short lines and their lots, which the reopening
// would otherwise lose.
Bound linesToArchive(std::int16_t Method, const std::string& row, const std::string& lines);
Bound lotsToArchive(std::int16_t Method, const std::string& row, const std::string& lines);

// The send's texts of a unit weight and of a lot's place, "line.lot": the
// host of an installation sees one weight form, that of its database, two
// decimals from the server ("1.50"), at most two from the file database
// ("1.5").
std::string sendWeight(const std::string& column);
std::string lotPoint(const std::string& row);

}  // namespace goodslines
