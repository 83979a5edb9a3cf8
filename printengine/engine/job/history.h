// The print history of a format with history objects: a DBS file beside the
// format (extension "hst") that takes one row per printed set, mirrored
// into a text file or inserted into a database table when the history file
// says so; the rows of labels still waiting on a multi-up sheet collect in
// a temporary history file until the sheet is printed.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace printengine {

inline constexpr std::uint16_t kMsgNoFormatInDbs = 40110, kMsgHistoryLayoutChanged = 50009,
                               kMsgHistoryNotCreated = 40048, kMsgHistoryNoColumn = 40112, kMsgHistoryDamaged = 40164,
                               kMsgNoPathToJoin = 40102, kMsgJoinNotOpened = 40047, kMsgJoinOldVersion = 40294,
                               kMsgJoinNotDbs = 40018, kMsgJoinNoMemory = 40003;

inline constexpr std::uint32_t kHistoryOnBit = 0x8u;  // CondFlagDW: print history recorded

// History column kinds.
enum HistoryKind : std::uint16_t {
    kHistValue = 1,
    kHistQuantity = 10,
    kHistLink0 = 12,  // 12-14: the recorded object comes from database link 0-2
    kHistKey0 = 16,   // 16-18: one of the first three key strings
    kHistDateTime = 19,
    kHistRunning = 20,
};

// What loading works out about the history of the loaded format.
struct HistoryState {
    std::vector<std::int16_t> columnMap;  // per history column: the history object filling it, -1 none
    std::uint32_t rowCount = 0;           // rows of the history file after the last write
};

// 1 builds the layout and the files, 0 maps the columns of the existing
// history file. 0, or -1 after a message or a refusal.
std::int16_t PrepareHistoryFnSW(int flag);
// One row for a printed set of quantity items into the history file at
// path (HstNamePUB, or HstTmpNamePUB while labels wait on a sheet).
void WritePrintHistoryFnV(const char* path, std::uint16_t quantity);
// Moves the rows of the temporary history to the history: 1 done (also
// with nothing to move), 0 after a message.
std::int32_t AppendDbsRowsFnSL(const char* historyPath, const char* temporaryPath);
// The same while waiting labels are still on the sheet: their rows stay in
// the temporary file (a row split when only part of it waits).
std::int32_t AppendDbsRowsExFnSL(const char* historyPath, const char* temporaryPath, std::uint16_t waiting);
// Empties the input objects of the group and forgets the rows found in the
// database links.
void ClearInputGroupFnV(int group);

// The job run's history: one row for quantity sets just printed (into the
// temporary history while a multi-up sheet collects labels), and after a
// run on a sheet that sent a sheet the rows of the printed labels moved to
// the history; the rows of the labels still waiting stay.
void WriteSetHistoryFnV(std::uint16_t quantity);
void MoveSheetHistoryFnV(bool sheetSent);
// Forgets the loaded format's history names, deleting the temporary
// history of a sheet's waiting rows.
void ForgetHistoryFilesFnV();

// The date-and-time text of a history row: "2008- 3- 5  9:07:03".
std::string historyDateText(const platform::LocalTime& t);
// The clock the rows take their time from; null goes back to the local time.
void setHistoryClock(const platform::Clock* clock);

}  // namespace printengine
