/*
 * Forwards each step of a running job to a function pointer in one process-wide table, testing
 * that pointer on its own, so a partly filled table works too.
 */
#include "job_window.h"

namespace printengine {
namespace {

JobWindow& installed()
{
    // Built on first use, so another file's static initialiser may already install a window.
    static JobWindow window;
    return window;
}

}  // namespace

void setJobWindow(const JobWindow& window)
{
    // Replaces the whole table: a pointer left null in the new one switches that step off.
    installed() = window;
}

namespace job_window {

void open()
{
    if (installed().open) installed().open();
}

void close()
{
    if (installed().close) installed().close();
}

void showTexts()
{
    if (installed().showTexts) installed().showTexts();
}

void showRemaining(std::uint16_t count, bool store)
{
    if (installed().showRemaining) installed().showRemaining(count, store);
}

void enableStop(bool enable)
{
    if (installed().enableStop) installed().enableStop(enable);
}

void waitForPrinter()
{
    if (installed().waitForPrinter) installed().waitForPrinter();
}

int confirmError(std::uint16_t number, std::uint32_t noResend)
{
    return installed().confirmError ? installed().confirmError(number, noResend) : 0;
}

}  // namespace job_window
}  // namespace printengine
