// What a build tells the contract about itself, from its row.
#pragma once

#include "build.h"

#include "plugins/contract.h"

namespace rz74 {

// contrast: the default print condition's (YvPrIoControl 13).
plugins::PlugInTraits traitsOf(const Build& b, std::uint16_t contrast);

}  // namespace rz74
