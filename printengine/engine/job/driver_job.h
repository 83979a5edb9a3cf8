// A label job through the printer drivers: the composed label, or the
// waiting labels of a multi-up sheet read back from the job-record file,
// drawn as pages of one document and sent to the queue.
#pragma once

#include <cstdint>

namespace printengine {

// The labels printed, or on a multi-up sheet copies pages of the waiting
// labels (those printed leave the sheet); 0 or -1 when refused; minus the
// labels printed on a failure (none: a job that fails is cancelled whole).
std::int16_t PrintByDriverFnSW(std::uint16_t copies, int firstLabel);

}  // namespace printengine
