// Trace log of the handheld-terminal server: one entry per call, stamped to
// the millisecond and tagged, appended to a file per weekday or per day of
// the month. Settings come from Tracelet.ini beside the library.
#pragma once

#include "platform/export.h"

extern "C" {
// Formats printf-style and appends one entry; always 0.
WMS_EXPORT int LogFnV(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Reloads LOG_PATH, DAY_TYPE and LINE_LEN from section SETTING<n> (n below 1
// is taken as 1).
WMS_EXPORT void SetLogDLLFnV(int section);
}
