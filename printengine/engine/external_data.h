// Preparing a format's external data before it is composed: its database
// links become local DBS files, its value buffers are filled, its print
// history is made ready and its counters are taken over.
#pragma once

#include <cstdint>

namespace printengine {

// history: 1 when a format is selected or a batch file opened, 0 when batch
// printing loads the format a record names. 0, or -1 after its messages.
std::int16_t LoadExtDataFnSW(int history);

}  // namespace printengine
