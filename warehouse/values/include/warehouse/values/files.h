// Files of the warehouse screens: the ten numbered file slots, existence
// and deletion, checked copies and backups of imported files, path parts,
// folder listings, the print format loader and the shipping-sort send file.
// Paths are this machine's paths ('/'); a '\' from a stored setting is read
// as a separator as well.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace values {

enum FileMode : int { kRead = 0, kWriteNew = 1, kAppend = 2, kRecords = 3, kBytes = 4 };
constexpr int kFileSlots = 10;

// The slot number 1 to 10 with the file open, or -1 after an error box.
int OpenFileSlot(const std::string& path, int mode, int recordLength = 0);
void CloseFileSlot(int slot);
// The open file of a taken slot; null for any other number.
std::fstream* SlotFile(int slot);
// Record length a slot was opened with (0: none).
int SlotRecordLength(int slot);

bool PathExists(const std::string& path);
bool IsDataFileEmpty(const std::string& path, bool warn);
// Throws std::filesystem::filesystem_error when an existing file cannot go.
void DeleteIfExists(const std::string& path);
bool TryDeleteFile(const std::string& path);

enum CopyResult : int {
    kCopyDone = 0,
    kCopyDiskFull = 1,
    kCopyNotReady = 2,
    kCopyFailed = 3,
    kCopyNoSource = 4,  // the source is missing (boxed); nothing was copied
};
int CopyFileChecked(const std::string& source, const std::string& target);
// Copies the file to the backup path, then deletes or empties it; the file
// is kept when the copy fails, so that nothing is lost. Returns 0.
int BackupDataFile(const std::string& file, const std::string& backupPath, bool overwrite, bool deleteFile);

// The folder with its closing separator ('/'; a path written with '\'
// keeps that one); an empty path stays empty.
std::string WithBackslash(std::string_view path);
std::string FileNameOf(std::string_view path, bool withExtension);
std::string UrlFolder(std::string_view path);

// Appends the names of the folder's entries that match the pattern
// (Windows wildcards, case-insensitive; folders included) at names[count+1..].
void ListMatchingFiles(std::string& folder, std::string_view pattern, int& count, std::vector<std::string>& names);
// The Windows wildcard match of a file name ("*.*" also matches a name
// without a dot).
bool MatchesPattern(std::string_view name, std::string_view pattern);

// 1 when the print engine has loaded the format, -1 otherwise.
int LoadFormatFile(const std::string& path, bool warn);
int AppendSortSendLine(std::string_view field1, std::string_view field2, std::string& rest, int state);

}  // namespace values
