// The frame every host import follows: the kind's column list and path,
// the FTP fetch into the work file, the error log, the line loop (title
// line, line numbers, blank lines, splitting by the kind's layout, the
// field-count check, the record step, the counters) and the backup of the
// processed file. A kind brings its table row and its record step.
#pragma once

#include "warehouse/import/host_files.h"
#include "warehouse/import/splitters.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostimport {

struct ImportCounts {
    std::int32_t errors = 0;
    std::int32_t added = 0;
    std::int32_t updated = 0;
    std::int32_t received() const { return errors + added + updated; }
    ImportCounts& operator+=(const ImportCounts& o)
    {
        errors += o.errors;
        added += o.added;
        updated += o.updated;
        return *this;
    }
    // The received count a kind's result frame shows.
    std::int32_t shownReceived(const HostImportFile& kind) const
    {
        return kind.countsUpdates ? received() : errors + added;
    }
};

// One kind's error log in the Tmp folder: "time TAB category TAB text", a
// line each, in CP932.
class ImportErrorLog {
public:
    explicit ImportErrorLog(const HostImportFile& kind);
    static std::string PathOf(const HostImportFile& kind);
    const std::string& path() const { return path_; }

    // Deletes the log and creates it anew, empty and open for writing.
    void reset();
    // Deletes the log, leaving none.
    void remove();
    void close();
    // Appends one entry to the open log; never throws.
    void PrintToTextFile(std::string_view label, std::string_view msg);

private:
    std::string path_;
    std::ofstream out_;
};

// What a record step is handed: the line's fields placed by field number
// (slot k is field k of the kind's table; slots that the column list does
// not name hold nothing).
using PlacedFields = std::vector<std::optional<std::string>>;

// Held and Direct answer hold alone (see RecordStep::hold).
enum class Stored { Added, Updated, Rejected, Held, Direct };
struct StoreResult {
    Stored outcome = Stored::Added;
    std::string reason;   // for Rejected: the text after the line tag
    std::string warning = {};  // a warning of a stored line ("WR"), after its line tag
};

class RecordStep {
public:
    virtual ~RecordStep() = default;
    // Checks and stores one record; the frame writes a refusal's message.
    virtual StoreResult store(const PlacedFields& fields, std::int32_t lineNumber) = 0;
    // Shown after every line; a screen repaints here.
    virtual void showCounts(const ImportCounts&) {}
    // The word a refusal names field number n of the kind's table by.
    virtual std::string fieldLabel(int fieldNumber) const;
    // The connection the step writes on, when its lines are to be written
    // in blocks: one transaction a block, each line in a savepoint of it,
    // so that a refused line takes nothing else with it and the disk syncs
    // once a block. Negative (the default): each line as the step does it.
    virtual std::int32_t blockConnection() const { return -1; }
    // The block's commit failed: what the step remembers of the lines
    // since the last commit (a code it added once a run) is to be
    // forgotten, none of it having been written.
    virtual void forgetUnwritten() {}
    // Lines a block holds at most; kWholeFile writes the file as one unit.
    virtual std::size_t blockLines() const;
    // Runs in a block's transaction before its first line (work that
    // stands or falls with the lines); false fails the block.
    virtual bool openBlock() { return true; }
    // A step whose lines of a block can wait to be written together, a few
    // statements for many lines instead of a savepoint and a write each.
    // hold checks a line as store would, without a statement: Held when it
    // passed and waits in the step, Rejected with store's refusal, Direct
    // when only store can take it (it needs the database, or writes more
    // than a new row). The frame then writes the held lines first
    // (writeHeld, in a savepoint of the block) and stores the line as
    // usual; it writes them too before it reports a later line and before
    // the block commits. heldWritten tells whether they stood; when not,
    // the step forgets them and the frame hands each of them to store,
    // one at a time, as if they had never been held.
    virtual StoreResult hold(const PlacedFields&, std::int32_t) { return {.outcome = Stored::Direct, .reason = {}}; }
    virtual bool writeHeld() { return true; }
    virtual void heldWritten(bool) {}
};

// Lines a block holds at most, unless the step says otherwise.
constexpr std::size_t kImportBlockLines = 500;
constexpr std::size_t kWholeFile = static_cast<std::size_t>(-1);

// The entries of the kind's column list before the first empty one, each
// a field number; nothing when the list is empty. For a kind of
// everyColumn every entry, an empty one as 0 (no field); nothing when all
// are empty. Throws
// std::runtime_error for an entry that is not a whole number.
std::vector<int> ReadColumnList(const HostImportFile& kind);

// The same, or nothing once a list that is no list of numbers was
// reported (in the task log, with its box).
std::optional<std::vector<int>> ReadColumnListReported(const HostImportFile& kind);

// The kind's [PATH] value as stored.
std::string ReadImportPath(const HostImportFile& kind);

// The file to read for a configured path: an "ftp://" location is fetched
// into the FTP work file (nothing when the fetch failed, which has shown
// its own message); any other path is the file itself.
struct ImportSource {
    std::string file;
    bool fromFtp = false;
};
std::optional<ImportSource> FetchImportFile(const std::string& path);

// The line loop over an open file's bytes, title line and counters
// included. A line of a block counts as added or updated, and its
// refusals and warnings are told, once its block committed; a block the
// database lost ends the loop (lost), telling nothing of it. False with
// the failure's text when the layout cannot split the
// lines (an unknown format, a width list shorter than the column list, a
// width that is no number): the run ends there, with what it wrote.
struct LoopResult {
    bool completed = true;
    std::string failure;
    std::int32_t lines = 0;  // the line number reached, title line not counted
    // The database lost a block's transaction (a lock it waited for too
    // long, a conflict, the link): nothing after the last commit stands,
    // and nothing of it was reported; the file is to be read again from
    // there.
    bool lost = false;
};

// Recovery of a run that stopped (the program killed, the machine down,
// the database gone), the same for every kind of local host file:
// - A run claims a file before anything of it is written: it renames it
//   in its folder to its work name, the file's name followed by
//   ".<installation>-<claim>.importing". The rename either takes the file
//   or finds it gone, so of two workstations reading one folder only one
//   takes a file, and the host never sees its file half read.
// - Every block that commits stores, in its own transaction, how far the
//   file is done (the line number and the byte after it; t_sysconfig,
//   section HOSTFILE, the claim as key), so what stands in the database and
//   what the file says is done never part.
// - A run of a path first resumes the work files its own installation left
//   there (another installation's are never touched: it may still be
//   reading them), each after the line its last commit reached, and only
//   then claims the file at the path.
// - A block the database lost (a lock waited for too long, a conflict, the
//   link, a check at its commit) is read again from the last commit, so
//   that nothing it told stands: no look-up whose statement failed reads
//   as "not found", no failed write as "exists". Lost a few times, its
//   lines are written one at a time, and the one the database still
//   refuses is refused alone as not written.
// - A file read to its end keeps under its backup name exactly the bytes
//   the run read; one that grew meanwhile (the host still writing) stays
//   claimed, and the next run reads on from where this one ended.
// - A kind that keeps a file unread by its rule gives the claim back under
//   the file's own name.
struct ClaimedFile {
    std::string work;      // the file read
    std::string received;  // the name it came under; its backup is named by this
    std::string claim;     // the key of its progress
    std::int32_t linesDone = 0;
    std::uint64_t bytesDone = 0;
    bool resumed() const { return bytesDone > 0 || linesDone > 0; }
};

// This installation's mark in its work names.
std::string InstallationMark();
// The work files this installation left on received, with how far each
// got; nothing when the progress cannot be read (the database is down).
std::optional<std::vector<ClaimedFile>> StoppedClaims(const std::string& received);
// The claim of a work file with how far it got; nothing when it is no
// work name or its progress cannot be read.
std::optional<ClaimedFile> ClaimOfWorkFile(const std::string& work);
// Takes received under a new work name; nothing when it is gone (another
// workstation took it) or cannot be renamed.
std::optional<ClaimedFile> ClaimHostFile(const std::string& received);
// The work name's file taken as it was found: another installation's, or
// no work name at all.
bool IsWorkName(std::string_view name);
bool IsOwnWorkName(std::string_view name);
// The received name of a work name.
std::string ReceivedNameOf(const std::string& work);

// A file's size and time of its last change, as a look saw them.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(const std::string& path);
// Whether a file has stood still since the previous look: a writer may
// still be writing a file that changed.
class StillWatch {
public:
    bool still(const std::string& path) const
    {
        const std::optional<FileStamp> now = StampOf(path);
        return now && now == seen_;
    }
    void look(const std::string& path) { seen_ = StampOf(path); }

private:
    std::optional<FileStamp> seen_;
};

// The files a run of a file path takes: the work files this installation
// left on it (StoppedClaims), then the file itself, claimed, when it is
// there and, with a watch, has stood still since the watch's previous look
// (which this takes again). Nothing, after a report in the task log, when
// the progress of a stopped claim cannot be read: then nothing is claimed.
std::optional<std::vector<ClaimedFile>> TakeHostFiles(const std::string& file, StillWatch* watch = nullptr);

// The bytes of a claimed file from where it is done: up to its last line
// end when it is still growing (its last line may be half written).
std::string ReadClaimedBytes(const ClaimedFile& file);

LoopResult RunImportLines(const HostImportFile& kind, std::string_view fileBytes, const std::vector<int>& columns,
                          RecordStep& step, ImportErrorLog& log, ImportCounts& counts);
// The same over a claimed file's bytes from where it is done (what
// ReadClaimedBytes gave), keeping its progress with every commit; a block
// the database lost is read again from the last commit (see above). The
// result's lines count from the file's first line.
LoopResult RunClaimedLines(const HostImportFile& kind, ClaimedFile& file, std::string_view bytes,
                           const std::vector<int>& columns, RecordStep& step, ImportErrorLog& log,
                           ImportCounts& counts);
// A claimed file read to its end: kept under backup (empty: under the
// received name's backup; overwrite as BackupProcessedFile) with exactly the
// bytes read (readUpTo: the byte after the last one read) and its claim
// ended, unless it grew meanwhile. False when it stays claimed.
bool EndClaim(const ClaimedFile& file, std::uint64_t readUpTo, const std::string& backup, bool overwrite);
// RunClaimedLines with its failure reported (a layout fault, an error):
// true when the file was read to its end. A file of which nothing was
// written is given back.
bool ReadClaimedFile(const HostImportFile& kind, ClaimedFile& file, std::string_view bytes,
                     const std::vector<int>& columns, RecordStep& step, ImportErrorLog& log, ImportCounts& counts);
// Tells the task log and the error log that a stopped file is read on
// from where it was.
void TellResumed(ImportErrorLog& log, const ClaimedFile& file);
// A claimed file that its kind keeps unread: back under its own name when
// that is free, its progress forgotten.
void GiveBackClaim(const ClaimedFile& file);

// What every kind's import keeps from run to run: the display of its
// counters (at the start and after every line) and the counters of its
// last run.
class KindImport {
public:
    using CountsDisplay = std::function<void(const ImportCounts&)>;
    void setCountsDisplay(CountsDisplay display) { display_ = std::move(display); }
    const ImportCounts& counts() const { return counts_; }

protected:
    CountsDisplay display_;
    ImportCounts counts_;
};

// A record step that shows the counters through its import's display.
class DisplayedStep : public RecordStep {
public:
    explicit DisplayedStep(const KindImport::CountsDisplay& display) : display_(display) {}
    void showCounts(const ImportCounts& counts) override
    {
        if (display_) display_(counts);
    }

private:
    const KindImport::CountsDisplay& display_;
};

// The text of a line whose write the database refused or lost.
inline constexpr const char* kRecordNotWritten =
    "データを書き込めませんでした。受信ファイルを確認して、もう一度受信してください";

// The texts a kind's run shows when its settings are missing.
struct HostFileTexts {
    const char* noPath;     // the path setting is empty
    const char* noColumns;  // the column list is empty; nullptr: no box
    const char* noFile = nullptr;  // the file is not there; nullptr: no box
};
// The texts of the kinds that only say that no file was found, for a path
// not set as for a file not there.
inline constexpr HostFileTexts kFileNotFoundTexts{
    .noPath = "指定したファイルが見つかりません。", .noColumns = nullptr, .noFile = "指定したファイルが見つかりません。"};

// The whole run of a kind that reads one file: column list, path, fetch,
// the error log made anew, the line loop and the backup by the kind's
// rule. True when the file was found and read (an empty one too, and a
// run that a fault ended after the file was opened); False after the box
// of a missing setting, when the fetch gave no file or the file is not
// there. The step's showCounts shows the counters at the start and after
// every line.
bool RunHostFile(const HostImportFile& kind, const HostFileTexts& texts, RecordStep& step, ImportCounts& counts);

// The files a path of a several-files kind names, trimmed: the file it
// names (unless it ends in its separator); else every entry of the folder
// it names; else every entry of the folder before its last part whose name
// begins with that part. Entries in name order; a folder's sub-folders are
// listed too and read as no file; the backup folder and another
// installation's work files are left out.
std::vector<std::string> ListImportFiles(const std::string& path);

// The folder, beside the files of a folder or a prefix, where their
// backups are kept, and a file's backup name there.
inline constexpr const char* kBackupFolder = "Backup";
std::string FolderBackupName(const std::string& file, const platform::LocalTime& today);

// What a several-files run came to.
struct SeveralFilesRun {
    bool listed = false;          // the path named at least one entry
    std::int32_t filesRead = 0;   // files read to their end
    bool stopped = false;         // a fault or a failed conversion ended the run
    std::int32_t lastLines = 0;   // the line number the last file read reached
};

// Turns a listed file into the file to read in its place (a work file);
// nothing stops the run, its own report made. A file read in place of
// the listed one is no backup's business.
using ImportFileConverter = std::function<std::optional<std::string>(const std::string&)>;

// The run of a several-files kind: the path resolved into its files (an
// "ftp://" path fetched as one file), the error log made anew once and
// kept open across the files, then per file its "INFO" start line, its
// lines with their own line numbers and counts, its "INFO" end line with
// those counts and its backup by the kind's rule. runCounts sums the files;
// the step's showCounts shows the sums at the start and after every line.
// No path, or no entry: the box "指定したファイルが見つかりません。", and an
// old error log is deleted when nothing was listed.
SeveralFilesRun RunHostFiles(const HostImportFile& kind, RecordStep& step, ImportCounts& runCounts,
                             const ImportFileConverter& convert = {});

// Keeps the processed file under its backup name and removes it. An older
// backup of that name is replaced when overwrite is set, else only when the
// user agrees; otherwise the file stays as it is. False when no backup was
// made.
bool BackupProcessedFile(const std::string& file, bool overwrite);

}  // namespace hostimport
