// A clock for the printer links that never waits: ticks move only by the
// sleeps and busy waits asked, each of which is recorded.
#pragma once

#include "link_seams.h"

#include <vector>

namespace printengine::testing {

class RecordingClock final : public LinkClock {
public:
    RecordingClock() { setLinkClock(this); }
    ~RecordingClock() override { setLinkClock(nullptr); }
    RecordingClock(const RecordingClock&) = delete;
    RecordingClock& operator=(const RecordingClock&) = delete;
    std::uint32_t ticks() override { return now; }
    void sleep(std::uint32_t ms) override
    {
        sleeps.push_back(ms);
        now += ms;
    }
    void busyWait(std::uint32_t ms) override
    {
        busyWaits.push_back(ms);
        now += ms;
    }
    std::uint32_t now = 0xFFFFF000u;  // near the turn of 2^32, which the links must survive
    std::vector<std::uint32_t> sleeps, busyWaits;
};

}  // namespace printengine::testing
