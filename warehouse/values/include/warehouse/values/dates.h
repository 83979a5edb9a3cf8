// Dates as the screens type them.
#pragma once

#include <string>

namespace values {

// Completes a typed date to "yyyy/mm/dd" (a missing year and month are
// today's). True for a valid or empty date; an invalid one is emptied,
// with the warning when warn is set. Today comes from the program's clock.
bool NormalizeDateText(std::string& text, bool warn);

}  // namespace values
