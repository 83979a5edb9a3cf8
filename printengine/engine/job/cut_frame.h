// The cut option of the current print condition, set or cleared for the
// length of one step and put back however the step ends.
#pragma once

#include "job_state.h"

#include <cstdint>

namespace printengine {

inline constexpr std::uint16_t kCutOption = 0x80;  // cut after the labels now sent
// Each job ends its own multi-up sheet, every sheet cut as the option says.
inline constexpr std::uint16_t kSheetPerJobOption = 0x100;

class CutFrame {
public:
    // active: whether the option changes at all; cut: set, else cleared.
    CutFrame(bool active, bool cut = true) : active_(active), option_(jobState().condition.option)
    {
        if (!active_) return;
        const auto changed = cut ? option_ | kCutOption : option_ & ~kCutOption;
        jobState().condition.option = static_cast<std::uint16_t>(changed);
    }
    ~CutFrame()
    {
        if (active_) jobState().condition.option = option_;
    }
    CutFrame(const CutFrame&) = delete;
    CutFrame& operator=(const CutFrame&) = delete;

private:
    bool active_;
    std::uint16_t option_;
};

}  // namespace printengine
