// Selecting and loading a format: the format stage reads and takes the
// file, and here the stages above it join in — the repeat copies and the
// database's format name (composition), the printer's plug-in, data and
// device (output), the external data and totals, the labels waiting on a
// multi-up sheet and the history files (this stage).
#pragma once

#include <cstdint>
#include <string_view>

namespace printengine {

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
// The format's external data prepared, then its print history made ready
// and its counters kept for batch printing. history: 1 when a format is
// selected or a batch file opened, 0 when batch printing loads the format
// a record names. 0, or -1 after its messages.
std::int16_t LoadExtDataFnSW(int history);
// No format loaded, and the history files of the last one forgotten.
void ResetJobFnV();
// The selection the exports make: the engine's own, unless a test put a
// recorder of the paths asked for in (null puts the engine's back).
class FormatSelection {
public:
    virtual ~FormatSelection() = default;
    // 0 or -1 after its messages, as SelectFmtDbsFnSW.
    virtual int select(const char* path, int mode) = 0;
};
FormatSelection& formatSelection();
void setFormatSelection(FormatSelection* selection);
// The steps before a new format replaces the loaded one: the labels that
// wait on a multi-up sheet printed or kept, the operator told of another
// layout or printer. 0 go on, -1 the selection is refused (the message is
// shown).
int CheckFormatChangeFnSW(const char* path);

}  // namespace printengine
