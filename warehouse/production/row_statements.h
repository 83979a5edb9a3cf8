// The rows of one production statement: as many as both databases take
// the markers of in one multi-row statement.
#pragma once

#include <cstddef>

namespace production {

inline constexpr std::size_t kRowsPerStatement = 32;

}  // namespace production
