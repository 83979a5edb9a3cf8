// What a job shows while it runs and asks when a printer fails: the print
// window and the printer error confirmation, which the ui stage installs.
// An engine without them runs its jobs with no window: nothing is shown,
// the printer is not waited for, and a printer error stops the job.
#pragma once

#include <cstdint>

namespace printengine {

struct JobWindow {
    void (*open)() = nullptr;
    void (*close)() = nullptr;
    void (*showTexts)() = nullptr;
    void (*showRemaining)(std::uint16_t count, bool store) = nullptr;
    void (*enableStop)(bool enable) = nullptr;
    // Waits, polling, until the printer has the labels of this send.
    void (*waitForPrinter)() = nullptr;
    // 1 go on, 0 stop.
    int (*confirmError)(std::uint16_t number, std::uint32_t noResend) = nullptr;
};
void setJobWindow(const JobWindow& window);

// The installed window's steps; each does nothing (the confirmation stops)
// when none is installed.
namespace job_window {
void open();
void close();
void showTexts();
void showRemaining(std::uint16_t count, bool store);
void enableStop(bool enable);
void waitForPrinter();
int confirmError(std::uint16_t number, std::uint32_t noResend);
}  // namespace job_window

}  // namespace printengine
