// A caller's own bitmap printed as a job of its own, beside the jobs of a
// loaded format.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>

namespace printengine {

// A caller's bitmap printed count times as a label of its own size (its
// dots in 0.1 mm at the printer's density), through the dispatch with
// retry, holding the print lock (40307 and -1 while another process
// prints). The loaded format's header gives way to the bitmap's. The
// dispatch's result; 0 for no copies, -1 for a count past 65535.
std::int32_t PrintBitmapFnSL(platform::gdi::HBITMAP bitmap, const platform::gdi::BitmapDesc& desc, std::int32_t count);

}  // namespace printengine
