// The debugger output of the original platform: here standard error, or a
// sink that a test installs.
#include "internal.h"

#include <cstdarg>
#include <cstdio>

namespace yvlib {
namespace {

bool g_caught = false;

std::function<void(std::string_view)>& sink()
{
    static std::function<void(std::string_view)> s = [](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    };
    return s;
}

}  // namespace

void debugOutput(std::string_view text)
{
    sink()(text);
}

bool debugOutputCaught()
{
    return g_caught;
}

void setDebugSink(std::function<void(std::string_view)> s)
{
    g_caught = static_cast<bool>(s);
    if (!s) s = [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); };
    sink() = std::move(s);
}

}  // namespace yvlib

extern "C" void OutputDebugStringEx(const char* format, ...)
{
    if (!format) return;
    char line[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n >= 0) yvlib::debugOutput(line);
}

extern "C" int printd(const char*, ...)
{
    // The handheld build prints nothing.
    return 1;
}
