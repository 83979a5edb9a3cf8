// The rules by which a path given to YvSetFmtDbs becomes the current format
// or database file.
#pragma once

namespace printengine {

inline constexpr unsigned short kMsgBadPath = 40130;

// 1 when [BackPrinting] SkipSameFmtDbs is set and the path is already the
// current file (compared exactly); the current mode follows the path.
int SkipSameFmtDbsFnBL(const char* path);
// Makes the path the current file: 0, or -1 after message 40130 for a path
// shorter than 3 or longer than 255 characters (both names emptied).
int SetFmtDbsPathFnSW(const char* path);

}  // namespace printengine
