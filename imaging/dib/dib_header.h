// How the module reads the header of a packed DIB, for its source files.
#pragma once

#include "platform/gdi/dib.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace imaging::dib {

// A first field of 40 is the information header; anything else is taken
// for the 12-byte core header, its size field kept, so that the rows are
// found behind it. nullopt when available cannot hold the header.
std::optional<platform::gdi::BitmapInfoHeader> headerOf(
    const void* dib, std::size_t available = std::numeric_limits<std::size_t>::max());

}  // namespace imaging::dib
