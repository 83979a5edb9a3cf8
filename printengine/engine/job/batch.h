// Batch printing: every data record of a format without repeat slots is a
// row of the format's batch file, a DBS table beside the format (extension
// "bt#") whose columns are the format's input objects and a few control
// columns, and a job prints the file row by row.
//
// The file is shared by every program printing the format: the one that
// writes a job's first row holds the file's write lock until that job has
// printed, so that no other job's rows mix with its own; another program's
// first row waits for it a while, then is refused. Printing changes no
// row. A job that fails or is stopped leaves the row and the label it
// reached, and the next job goes on from there until new rows come: no
// label prints twice.
#pragma once

#include "dbbridge/dbs.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbbridge::dbs {
class DbsFile;
}

namespace printengine {

inline constexpr std::uint16_t kMsgBatchMalformed = 40043;
inline constexpr std::uint16_t kMsgBatchFull = 40045;
inline constexpr std::uint16_t kMsgBatchNotCreated = 40048;
inline constexpr std::uint16_t kMsgRowsNotWritten = 40016;
inline constexpr std::uint16_t kMsgNotBatchFile = 40113;
inline constexpr std::uint32_t kMostBatchRows = 1000000;

// Column kinds of a batch file.
enum BatchColumnKind : std::uint16_t {
    kBatchInput = 1,
    kBatchFormatName = 7,
    kBatchQuantity = 10,
    kBatchUnits = 11,
    kBatchLinkKey = 12,  // 12, 13, 14: keys of database links 0, 1, 2
    kBatchStatus = 32,
};

// What the engine keeps of the job's batch file between the records and
// the print.
struct BatchState {
    // The object each column fills, -1 for the control columns.
    std::vector<int> columnObjects;
    // The file column of each field of a record, which follow the format's
    // objects: a kept file may order its columns otherwise.
    std::vector<std::size_t> recordColumns;
    // Held from a job's first row until the job has printed.
    std::shared_ptr<dbbridge::dbs::DbsFile> held;
    // Where a failed or stopped job left off: the row and what of its
    // quantity was still to print, valid while the rows are those it saw.
    bool resume = false;
    std::uint32_t resumeRow = 0;
    std::int32_t resumeLeft = 0;
    std::uint64_t resumeRows = 0;  // fingerprint of the rows
    // When this process let the file go at the end of its last job.
    std::chrono::steady_clock::time_point released{};
    // Set while the external data of a batch file's format is prepared.
    bool loading = false;
    // The first record of the job was refused: the job prints nothing.
    bool refused = false;
};

// How long a program's first row waits for another program's job.
inline constexpr std::chrono::milliseconds kBatchLockWait{30000};
// Tests shorten the wait; zero or less puts the usual one back.
void setBatchLockWait(std::chrono::milliseconds wait);

// Whether another program waits for the batch file at path now: only then
// does a program that has just printed it pause before taking it again.
bool OthersWaitForBatchFileFnBL(const std::string& path);

// The batch path of a format: its name with the extension "bt#".
std::string BatchPathOfFnS(const std::string& formatPath);
// 1 when the path is longer than 4 characters and ends in ".bth", ".bt#"
// or ".bt$" (letters in either case).
int IsBatchFileNameFnB(const char* path);

// The header and columns a batch file of the loaded format has, and the
// object each column fills.
struct BatchLayout {
    dbbridge::dbs::DbsHeader header;
    std::vector<dbbridge::dbs::DbsColumn> columns;
    std::vector<int> objects;
};
// -1 when a database link's DBS cannot be read.
int BatchLayoutFnSW(BatchLayout& layout);

// Makes the batch file of the loaded format, or keeps an existing one
// whose columns match (in any order) with its rows: 0, or -1.
int BuildBatchFileFnSW(int build = 1, int create = 1);
// The lock of the batch file for a job that prints it: kept when this
// process holds it already, else taken within the wait (40307 and -1 when
// another program keeps it).
int HoldBatchFileFnSW(const char* path);
// YvSetPrintDataEX: the record as the next row of the batch file. A
// refused first record (40043) empties the file, and the job's print call
// is refused with the same message.
int SetPrintDataExFnSW(const char* record, int method);
// Opens the batch file for a job and loads the format it prints: 0, or -1.
int OpenBatchFileFnSW(const char* path, int mode);
// Prints the batch file row by row.
void PrintDirectBatchFnV(const char* path);
// The end of a batch job: the file's lock goes, the next program may write
// its rows.
void ReleaseBatchFileFnV();

// The record of database link g (0-2) whose key is key: its columns into
// the link's input objects, its serial number into slot 4 + g, its units
// and next link taken over. A blank key empties the link's objects. 0, or
// -1 (the row is skipped) when the link has no DBS or no such record.
int LoadLinkRecordFnSW(std::size_t g, const char* key);
// Slots 4 to 6 written back into their links' current records.
void SaveSerialNumbersFnV();
// A serial number as its column stores it: the digits with their NUL when
// they fit the width, else cut to it.
std::string SerialFieldFnS(std::int32_t value, std::uint32_t width);

// Slots 2 and 3 from the format's header, as its file holds them now.
void CopyFormatCountersFnV();

}  // namespace printengine
