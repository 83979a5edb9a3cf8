// The job-record file: every label of a multi-up sheet waits here, with
// the job it came from, until the sheet is printed. It lies in YvLib's
// private temporary folder, made when the engine loads and removed when it
// unloads. Runs of labels that share one job (a segment: the same format,
// object layout and sheet layout) share one job record.
#pragma once

#include "dbs_access.h"
#include "later_steps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace printengine {

inline constexpr std::uint16_t kMsgJobRecordFile = 40044;  // the file is not available
inline constexpr std::uint16_t kMsgNoFormatToStore = 40149;
inline constexpr std::uint16_t kMsgBeyondStored = 40150;
inline constexpr std::uint16_t kMsgNoSegment = 40151;
inline constexpr std::uint16_t kMsgOtherObjectLayout = 40162;

// The file's 16-byte header and its 12-byte index entries, as stored.
struct JobRecHeader {
    std::uint16_t labels = 0, entries = 0, capacity = 0;
    std::uint32_t dataOffset = 0, bytesUsed = 0;
};
struct JobRecSegment {
    std::uint16_t first = 0, count = 0;
    std::uint32_t offset = 0;
    std::uint16_t recordSize = 0;  // label data + 4
};

// The engine's file: what the load and unload steps create and remove.
JobRecordFile& jobRecordFile();

void CreateJobRecFileFnV();
// Stores the current label as label n (from 0): 0, or -1 after a message.
int SaveJobRecordFnSW(std::uint16_t n);
// Makes label n current again (its format, its values, InsertModeBL): 0,
// or -1 after a message.
int LoadJobRecordFnSW(std::uint16_t n);

// What the file holds now; nothing when it is not there or unreadable.
std::optional<JobRecHeader> readJobRecHeader();
std::vector<JobRecSegment> readJobRecSegments();
std::string jobRecFilePath();

}  // namespace printengine
