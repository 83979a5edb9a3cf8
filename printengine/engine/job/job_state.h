// The job stage's part of the engine's state: the run's sets and status,
// the batch row printing, the batch layout and the print history.
#pragma once

#include "batch.h"
#include "history.h"
#include "output_state.h"

#include <cstdint>

namespace printengine {

struct JobState : OutputState {
    std::uint16_t PrintStatusUW = 0;     // 0 idle, 1/2 sending, 3 stopped, 4 ended
    std::int16_t SheetRestSW = 0;        // correction of the remaining count on a multi-up sheet
    std::uint16_t SetNumUW = 0;          // sets (labels) of the current run
    std::uint16_t SetDoneUW = 0;         // sets printed so far
    std::uint16_t SetIndexUW = 0;        // the set being sent
    std::int32_t BatchRecNoSL = -1;      // the batch row printing, -1 none
    bool onlySized = false;              // the job's raster request learnt only the picture's size
    char HstNamePUB[kPathSize] = {};     // the loaded format's history file
    char HstTmpNamePUB[kPathSize] = {};  // its rows of labels waiting on a sheet
    BatchState batch;
    HistoryState history;
};

inline JobState& jobState()
{
    return static_cast<JobState&>(sharedState());
}

}  // namespace printengine
