// Taking a label format into the engine: the file is read and checked
// through the label format library, its stored images go to temporary
// files in this process's own folder, and the header's sheet layout, copy
// counts, print-method flags and print condition become the engine's.
#pragma once

#include "loaded_format.h"
#include "printengine/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace printengine {

inline constexpr std::uint16_t kMsgCalloutByte = 40827;
inline constexpr std::uint16_t kMsgSpeedZero = 40086;
inline constexpr std::uint16_t kMsgContrastZero = 40087;
inline constexpr std::uint16_t kMsgDbsNamesNoFormat = 40110;

// The format stage's part of loading; the job stage's selection
// (format_select.h) joins it with the repeat copies, the printer's plug-in
// and data, the external data and the history.
//
// A FMT file's bytes read and checked, a positive type replacing the type
// of its print condition, its stored images written to their files: the
// file as loading takes it, or nothing after the messages (path names the
// file in them).
std::optional<labelformat::FormatFile> readFormatForLoad(std::string_view bytes, const char* path, int printerType);
std::optional<labelformat::FormatFile> readFormatFileForLoad(const char* path, int printerType);
// The kinds of the table as the file holds it, before the repeat copies:
// its totals and increment start.
LoadedFormat scanFormatKinds(const labelformat::FormatFile& file);
// The file becomes the loaded format with its repeat layout, its header
// the published one and its print condition the current one; true when the
// print data's printer changed with it (its data is then read anew).
bool takeFormat(labelformat::FormatFile&& file, LoadedFormat&& scanned, const RepeatLayout& repeat, const char* path);
// The database at dbsPath becomes the loaded format's first link and
// formatPath its name: 0, or -1 after the message.
int takeDatabaseLink(const char* formatPath, const char* dbsPath);
// 0 when the DBS file at path opens, -1 after the message.
int checkDatabaseFile(const char* path);
// A format is loaded: its sheet has an extent.
bool formatLoaded();
// The loaded format's inserted-label object is in use (kind 31, not
// switched off by its record).
bool insertedLabelObject();
// No format loaded: the format, its names, sheet and kinds cleared (the
// load count stays).
void clearLoadedFormat();
// Shows message number naming path.
void refuseFormat(std::uint16_t number, const char* path);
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

}  // namespace printengine
