// The speed factor the host's print-condition dialog shows for the RZ53:
// from the speed, the kind of print and the head's resistance rank, by the
// printer's two tables, corrected by the history control.
#pragma once

#include "printengine/protocols/rz53/params.h"

#include <cstdint>

namespace printengine::protocols::rz53 {

// mode non-zero: table A (less 9 between 90 and 150 mm/s), else table B
// times ten. Speeds outside 70..159 mm/s take the nearest row; a rank
// outside 0..7 counts as the nearest rank. 0..99.
std::uint16_t RzSpeedFactor(int speed, std::uint32_t mode, int rank, const Rz53Settings& s);

}  // namespace printengine::protocols::rz53
