// Peeling: the printer waits at each label for its sensor, at no more than
// the speed the peeler keeps up with; the roads that hand a whole label
// over (plug-ins, the SCSI and network printers) wrap the send in it.
#pragma once

#include "common/yvlib.h"
#include "road.h"

#include <algorithm>

namespace printengine {

namespace peel {
inline constexpr std::uint16_t kOptionPeel = 1u << 4;        // each label waits until it is taken
inline constexpr std::uint16_t kOptionPeelSensor = 1u << 8;  // set while peeling
inline constexpr std::uint16_t kPeelSpeed = 100;
inline constexpr std::uint16_t kMsgPeelPrompt = 30187;
inline constexpr int kStatusItem = 10207;
}  // namespace peel

// Everything is put back when the frame ends.
class PeelFrame {
public:
    explicit PeelFrame(RoadContext& context) : c_(context.condition)
    {
        active_ = (c_.option & peel::kOptionPeel) != 0;
        if (!active_) return;
        char prompt[51] = "";
        LoadStringFnI(peel::kMsgPeelPrompt, prompt, sizeof prompt);
        if (context.statusWindow && context.showStatus)
            context.showStatus(context.statusWindow, peel::kStatusItem, prompt);
        option_ = c_.option;
        speed_ = c_.speed;
        c_.option |= peel::kOptionPeelSensor;
        c_.speed = std::min(c_.speed, peel::kPeelSpeed);
    }
    ~PeelFrame()
    {
        if (!active_) return;
        c_.option =
            static_cast<std::uint16_t>((c_.option & ~peel::kOptionPeelSensor) | (option_ & peel::kOptionPeelSensor));
        c_.speed = speed_;
    }
    PeelFrame(const PeelFrame&) = delete;
    PeelFrame& operator=(const PeelFrame&) = delete;

private:
    PrintCondition& c_;
    bool active_ = false;
    std::uint16_t option_ = 0, speed_ = 0;
};

}  // namespace printengine
