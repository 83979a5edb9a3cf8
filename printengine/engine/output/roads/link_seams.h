// What the printer links of the network and SCSI roads ask of the world
// around them: a clock for their tick counts, sleeps and busy waits (tests
// put a recording one in its place, so that no test waits), and the ui
// stage's beep and print window's Cancel button.
#pragma once

#include <cstdint>

namespace printengine {

class LinkClock {
public:
    virtual ~LinkClock() = default;
    // Milliseconds of the steady clock, modulo 2^32.
    virtual std::uint32_t ticks() = 0;
    virtual void sleep(std::uint32_t ms) = 0;
    // A wait between two printer commands.
    virtual void busyWait(std::uint32_t ms) = 0;
};
LinkClock& linkClock();
// Null puts the steady clock back.
void setLinkClock(LinkClock* clock);

struct LinkUi {
    void (*beep)() = nullptr;
    void (*enableStop)(bool enable) = nullptr;
    // The print window's remaining count, kept as the job's when store is set.
    void (*showRemaining)(std::uint16_t count, bool store) = nullptr;
};
// Installed by the ui stage; without it nothing sounds or changes.
void setLinkUi(const LinkUi& ui);
const LinkUi& linkUi();

}  // namespace printengine
