// The format roads of the engine: selecting loads through the format
// stage, and the jobs that loading and data records ask for (a full set of
// spooled records, a sheet flushed before a format change) run here.
#pragma once

#include "later_steps.h"

namespace printengine {

FormatRoads& loadedFormatRoads();

}  // namespace printengine
