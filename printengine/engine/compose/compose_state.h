// The composition stage's part of the engine's state: the label's
// composition, its counters and counts, the moment its dates start from and
// the open batch file it reads rows from.
#pragma once

#include "counter_store.h"
#include "dbbridge/dbs_file.h"
#include "draw/datetime.h"
#include "format_state.h"

#include <cstdint>
#include <memory>

namespace printengine {

// What one composition carries besides the value buffers.
struct CompositionState {
    // Set by every error composition reports; kept in this process, so that
    // one program's error neither fails nor hides another program's label.
    bool errorMark = false;
};

struct ComposeState : FormatState {
    std::int32_t PrintNumSL = 0;
    std::uint32_t UnitNumUL = 0;
    std::int32_t ItemCounterSL = 0;
    DateTimeRec printDate{};  // the moment every date and period of the label starts from
    // The batch file of a job, open with its header and columns while the
    // job runs; batch printing opens it.
    std::unique_ptr<dbbridge::dbs::DbsFile> batchDbs;
    CompositionState composition;
    CounterStore counters;  // the seven counter slots
};

inline ComposeState& composeState()
{
    return static_cast<ComposeState&>(sharedState());
}

}  // namespace printengine
