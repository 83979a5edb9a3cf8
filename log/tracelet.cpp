/*
 * Exports a printf-style log call and a settings switch over one shared TraceLog, made at the
 * first call that reaches it, with section 1. Text is formatted before the lock is taken. Both
 * exports hold the same mutex around the log, which does no locking itself.
 */
#include "log/tracelet.h"

#include "platform/paths.h"
#include "trace_log.h"

#include <cstdarg>
#include <cstring>
#include <mutex>

namespace {

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::filesystem::path libraryFolder()
{
    // Its address lies inside this library, which leads to the library's folder rather than the
    // program's.
    static int marker;
    return platform::paths::moduleFolder(&marker);
}

wmslog::TraceLog& traceLog()
{
    static wmslog::TraceLog log = [] {
        wmslog::TraceLog l(platform::SystemClock::instance());
        l.setSettings(wmslog::loadTraceSettings(libraryFolder(), 1));
        return l;
    }();
    return log;
}

}  // namespace

extern "C" int LogFnV(const char* tag, const char* format, ...)
{
    if (!tag || !format || std::strlen(format) > wmslog::kMaxFormat) return 0;
    char text[wmslog::kMaxText + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return 0;
    std::lock_guard<std::mutex> guard(lock());
    traceLog().write(tag, text);
    return 0;
}

extern "C" void SetLogDLLFnV(int section)
{
    std::lock_guard<std::mutex> guard(lock());
    traceLog().setSettings(wmslog::loadTraceSettings(libraryFolder(), section));
}
