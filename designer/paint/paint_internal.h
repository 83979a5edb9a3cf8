// What the painters share with the sub-label painter: the texts of an
// object's data part and the sample of a date object.
#pragma once

#include "designer/paint.h"

#include <cstdint>
#include <string>

namespace designer {

std::string dataPartText(Painting& p, std::size_t row);
std::int32_t dataPartI32(Painting& p, std::size_t row);
// The sample time in the object's time format, padded with blanks to
// length and cut there.
std::string dateSample(Painting& p, std::size_t row, std::size_t length);

}  // namespace designer
