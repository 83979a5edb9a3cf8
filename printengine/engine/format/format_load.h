// Taking a label format into the engine: the file is read and checked
// through the label format library, its stored images go to temporary
// files in this process's own folder, and the header's sheet layout, copy
// counts, print-method flags and print condition become the engine's.
#pragma once

#include "loaded_format.h"
#include "printengine/records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace printengine {

inline constexpr std::uint16_t kMsgCalloutByte = 40827;
inline constexpr std::uint16_t kMsgSpeedZero = 40086;
inline constexpr std::uint16_t kMsgContrastZero = 40087;
inline constexpr std::uint16_t kMsgDbsNamesNoFormat = 40110;

// 0 when the format is loaded and its printer ready, -1 after the messages.
int SelectFmtDbsFnSW(const char* path, int printerType);
// In database mode path is a DBS, and the format its header names is
// loaded with the DBS as its first link.
int LoadFmtDbsFnSW(const char* path, int printerType);
// A format of the database at dbsPath: loaded, made the current format,
// the database its first link. 0, or -1 after the messages.
int LoadDbsFormatFnSW(const char* formatPath, const char* dbsPath, int printerType = 0);
// One FMT file over the loaded format; a positive type replaces the type
// of the format's print condition.
int LoadFormatFileFnSW(const char* path, int printerType);
// The same over a file's bytes; path names it in the messages.
int loadFormatBytes(std::string_view bytes, const char* path, int printerType);
void ResetJobFnV();
void SelectMainPartFnV();
// The inserted label becomes the range composed next, when the format has
// one; always 0.
int SelectInsertPartFnSW();
// The designer's split-cell dialog opens on a record whose column entries
// carry the column values: each value is copied into its entry.
void FixSplitCellRecFnV(std::string& data, std::uint32_t recordOffset);
// No scale object ever waits for a reading before printing.
inline int GetScaleObjectCountFnSW()
{
    return 0;
}
// The temporary file of the stored image of table row (object row + 1).
std::string storedImageName(std::size_t row);
// Copies the loaded header into the bytes the plug-ins read.
void PublishFmtHeaderFnV();

// What loading asks of the stages above the format: the repeat copies and
// the database's format name (composition), the printer's plug-in and print
// data (output), the external data, the totals drawn anew and the history
// files of a selection. The engine installs them when it is linked in; a
// step not installed is skipped.
struct LoadSteps {
    std::uint16_t (*expandRepeat)(labelformat::FormatFile& file, RepeatLayout& layout) = nullptr;
    void (*dbsFormatName)(char* buffer, const char* dbsPath) = nullptr;
    void (*bindPlugIn)(std::uint16_t type) = nullptr;
    void (*loadPrinterData)(YvPrPrintData* data) = nullptr;
    std::int16_t (*loadExternalData)(int history) = nullptr;
    int (*resetTotals)() = nullptr;
    void (*forgetHistoryFiles)() = nullptr;
};
void setLoadSteps(const LoadSteps& steps);

}  // namespace printengine
