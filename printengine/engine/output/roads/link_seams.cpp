/*
 * Holds the clock and the ui hooks that the link code asks for, each in a function-local static
 * behind an accessor; linkClock() falls back to the real steady clock while no other is installed.
 */
#include "link_seams.h"

#include <chrono>
#include <thread>

namespace printengine {

namespace {

class SteadyClock final : public LinkClock {
public:
    std::uint32_t ticks() override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    void sleep(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // The printers need the pause, not a spinning processor.
    void busyWait(std::uint32_t ms) override { sleep(ms); }
};

LinkClock*& installedClock()
{
    static LinkClock* clock = nullptr;
    return clock;
}

LinkUi& installedUi()
{
    static LinkUi ui;
    return ui;
}

}  // namespace

LinkClock& linkClock()
{
    static SteadyClock steady;
    return installedClock() ? *installedClock() : steady;
}

void setLinkClock(LinkClock* clock)
{
    // Only the pointer is kept, so an installed clock must outlive its use or be taken out with
    // null first.
    installedClock() = clock;
}

void setLinkUi(const LinkUi& ui)
{
    installedUi() = ui;
}

const LinkUi& linkUi()
{
    return installedUi();
}

}  // namespace printengine
