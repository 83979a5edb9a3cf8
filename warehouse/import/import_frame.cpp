/*
 * Imports received host files into the database line by line and remembers how far each file is
 * done. A file is claimed by renaming it to a work name; its remaining bytes are split into fields
 * and handed to a RecordStep, and LineBlock gathers the stored lines into transactions. The
 * progress of a claim is written in the transaction of its lines, so a stopped run can go on from
 * the last commit. After a complete reading the claim ends in a backup or the file gets its
 * received name back. RunHostFile serves one configured file, RunHostFiles a file, a prefix or a
 * folder.
 */
#include "warehouse/import/import_frame.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/exchange/ftp_paths.h"
#include "warehouse/exchange/layouts.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/values/files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace hostimport {
namespace {

// The two tables are joined by layout and the first match wins. An import kind whose layout has no
// exchange kind throws both when its columns are read and when its splitter is built.
const exchange::ExchangeKind& exchangeKindOf(const HostImportFile& kind)
{
    for (const exchange::ExchangeKind& k : exchange::kExchangeKinds)
        if (k.layout == kind.layout) return k;
    throw std::logic_error("no exchange layout for an import kind");
}

// The entries before the first empty one, each a whole number; nothing
// when one is not.
std::optional<std::vector<int>> wholeNumbers(const std::vector<std::string>& entries, bool everyEntry = false)
{
    std::vector<int> numbers;
    for (const std::string& entry : entries) {
        const std::string t = platform::vb::Trim(entry);
        // With everyEntry a blank keeps its place as 0, so "3", "", "5" gives {3, 0, 5}; without
        // it the list ends at the blank and gives {3}.
        if (t.empty() && everyEntry) {
            numbers.push_back(0);
            continue;
        }
        if (t.empty()) break;
        // Six digits at most keep stoi within the range of int. A sign, a decimal point or a space
        // inside the entry makes the whole list unusable, not just this entry.
        if (t.size() > 6 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        numbers.push_back(std::stoi(t));
    }
    return numbers;
}

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// A line of a file's bytes without its LF or CR LF, and where the next
// one begins.
struct FileLine {
    std::string_view text;
    std::size_t next;
};
// The lines are views into bytes, which must outlive them. "a\r\nb" gives "a" with next 3 and "b"
// with next 4: a last line without LF still counts, and a closing LF adds no empty line after it.
std::vector<FileLine> linesOf(std::string_view bytes)
{
    std::vector<FileLine> lines;
    for (std::size_t from = 0; from < bytes.size();) {
        std::size_t to = bytes.find('\n', from);
        const std::size_t next = to == std::string_view::npos ? bytes.size() : to + 1;
        if (to == std::string_view::npos) to = bytes.size();
        std::string_view line = bytes.substr(from, to - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({line, next});
        from = next;
    }
    return lines;
}

// How the lines of a run are split: the layout read once for the run.
struct LineSplitter {
    std::optional<exchange::RecordFormat> format;
    std::vector<int> widths;
    // Empty when the widths can be used. Otherwise it is the failure that split returns for the
    // first line it is given.
    std::string widthsProblem;

    LoopResult split(std::string_view line, FieldArray& fields, std::vector<std::size_t>& badFields) const
    {
        // The list is reused from line to line, so it is emptied even on the path that reads no
        // fields.
        badFields.clear();
        if (format == exchange::RecordFormat::Csv) {
            fields = ReadALineFromCSV(line, false, &badFields);
            return {};
        }
        if (format == exchange::RecordFormat::Fixed && widthsProblem.empty()) {
            fields = ReadALineFromLength(line, widths, false, &badFields);
            return {};
        }
        // A layout that cannot be used would fail each line alike, so this result ends the reading
        // of the file instead of rejecting the line.
        return {.completed = false,
                .failure =
                    format == exchange::RecordFormat::Fixed ? widthsProblem : "この受信ファイルの形式は取り込めません"};
    }
};

// Does not throw for bad widths but stores the problem in the splitter. It comes up only when a
// line is split, so a file with nothing but blank lines ends without it.
LineSplitter splitterFor(const HostImportFile& kind, std::size_t columns)
{
    const exchange::ExchangeLayout layout = exchange::ReadExchangeLayout(exchangeKindOf(kind));
    LineSplitter s{.format = layout.format, .widths = {}, .widthsProblem = {}};
    if (s.format != exchange::RecordFormat::Fixed) return s;
    // Widths pair with the received columns by position. Five columns with four widths are
    // refused, while six widths pass.
    const std::optional<std::vector<int>> widths = wholeNumbers(layout.widths);
    if (!widths)
        s.widthsProblem = "桁数の設定が数値ではありません";
    else if (widths->size() < columns)
        s.widthsProblem = "桁数の設定が受信項目より少なくなっています";
    else
        s.widths = *widths;
    return s;
}

constexpr const char* kNotText = "に不正な文字が含まれています！；";

// A field's value as a refusal shows it: what could not be read, and a
// NUL, as '?', so that the log line stays one line of text.
std::string shownValue(std::string_view value)
{
    // The UTF-8 form of U+FFFD, the replacement character. The loop steps over its three bytes at
    // once, so one unreadable spot shows as one '?' and not as three.
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string shown;
    for (std::size_t at = 0; at < value.size();) {
        if (value.substr(at, kReplacement.size()) == kReplacement) {
            shown += '?';
            at += kReplacement.size();
        } else {
            shown += value[at] == '\0' ? '?' : value[at];
            ++at;
        }
    }
    return shown;
}

// Every field that holds bytes that are no text, by the kind's names.
std::string notTextReason(const RecordStep& step, const std::vector<int>& columns, const FieldArray& fields,
                          const std::vector<std::size_t>& badFields)
{
    std::string reason;
    // badFields counts from 1, as fields does, while columns starts at 0, hence at - 1. The caller
    // has already compared the field count with the column count.
    for (const std::size_t at : badFields)
        reason += step.fieldLabel(columns[at - 1]) + "[" + shownValue(fields[at]) + "]" + kNotText;
    return reason;
}

constexpr const char* kNotWritten = kRecordNotWritten;

// The lines written in one transaction: counted when it commits.
class LineBlock {
public:
    explicit LineBlock(std::int32_t connection) : connection_(connection) {}

    // A negative connection turns blocks off: runLines then stores, counts and reports each line
    // at once, without savepoints and without storing a progress.
    bool active() const { return connection_ >= 0; }
    // The block's transaction was lost (its write claim waited too long,
    // the link went): the lines after it go into a block of their own.
    bool lost() const { return scope_ && !scope_->ok(); }

    // Stores one line in a savepoint of the block's transaction. When the
    // block's transaction itself is gone afterwards (lost), the line's
    // outcome says nothing: a check whose statement failed is no "not
    // found", a write that failed no "exists".
    StoreResult store(RecordStep& step, const PlacedFields& placed, std::int32_t lineNumber)
    {
        if (!open(step)) return {.outcome = Stored::Rejected, .reason = kNotWritten};
        StoreResult result;
        bool kept = false;
        {
            // Release is called only for a line that was not rejected. The inner braces end the
            // savepoint before lost() looks at the transaction around it.
            frame::Savepoint part(connection_);
            result = step.store(placed, lineNumber);
            kept = result.outcome != Stored::Rejected && part.Release();
        }
        // The step's result is passed on as it is, even when the block is lost, so a caller has to
        // ask lost() as well before trusting the outcome.
        if (result.outcome == Stored::Rejected || lost()) return result;
        if (!kept) return {.outcome = Stored::Rejected, .reason = kNotWritten};
        held_.push_back({lineNumber, result.outcome});
        return result;
    }

    // Offers one line to the step to hold; a held line waits here.
    StoreResult hold(RecordStep& step, const PlacedFields& placed, std::int32_t lineNumber)
    {
        if (!open(step)) return {.outcome = Stored::Rejected, .reason = kNotWritten};
        StoreResult result = step.hold(placed, lineNumber);
        // The placed fields are kept with the line number so that the line can be stored again on
        // its own if the common write does not stand.
        if (result.outcome == Stored::Held) pending_.push_back({lineNumber, placed});
        return result;
    }

    struct Pending {
        std::int32_t lineNumber;
        PlacedFields placed;
    };
    // Writes the held lines in one savepoint: those that did not stand, to
    // be stored again one by one (none when they all stood).
    std::vector<Pending> writeHeld(RecordStep& step)
    {
        if (pending_.empty()) return {};
        // pending_ is emptied before the write whatever comes of it. Afterwards a line is either
        // in held_, because the write stood, or in the returned list, never in both.
        std::vector<Pending> lines = std::move(pending_);
        pending_.clear();
        bool stood = false;
        {
            frame::Savepoint part(connection_);
            stood = step.writeHeld() && part.Release();
        }
        // The step hears the result after the savepoint has ended, and in both cases, so it can
        // let go of the lines it held before any of them is stored singly.
        step.heldWritten(stood);
        if (!stood) return lines;
        for (const Pending& p : lines) held_.push_back({p.lineNumber, Stored::Added});
        return {};
    }

    // Written and waiting lines count together: with a limit of 100, 80 written and 20 waiting
    // lines fill the block. Rejected lines do not count, so a block can span more lines of the
    // file than its limit.
    bool full(const RecordStep& step) const { return held_.size() + pending_.size() >= step.blockLines(); }

    bool open() const { return scope_.has_value(); }
    // The lines the block holds, in their order.
    std::vector<std::int32_t> lineNumbers() const
    {
        std::vector<std::int32_t> numbers;
        for (const auto& held : held_) numbers.push_back(held.first);
        for (const Pending& p : pending_) numbers.push_back(p.lineNumber);
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    std::int32_t connection() const { return connection_; }

    // Commits the block: its lines are counted. False when the commit
    // failed: nothing of the block stands, and the step forgets it.
    bool commit(RecordStep& step, ImportCounts& counts)
    {
        // Without an open transaction there is nothing to lose, so this counts as success.
        if (!scope_) return true;
        const bool committed = scope_->Commit();
        // The scope is dropped whether or not the commit worked, so that the next line opens a new
        // transaction instead of writing into a dead one.
        scope_.reset();
        if (!committed) step.forgetUnwritten();
        if (committed)
            for (const auto& [lineNumber, outcome] : held_)
                ++(outcome == Stored::Added ? counts.added : counts.updated);
        held_.clear();
        pending_.clear();
        return committed;
    }

private:
    bool open(RecordStep& step)
    {
        // The transaction starts with the first line that needs it, so a stretch of blank or
        // malformed lines opens none. The step's openBlock runs once for each transaction, right
        // after it starts.
        if (scope_) return true;
        scope_.emplace(connection_, frame::Claim::Write);
        return step.openBlock();
    }

    std::int32_t connection_;
    std::optional<frame::TransactionScope> scope_;
    // Lines already written in the open transaction with their outcomes. They reach the counts
    // only in commit, so a block that is read again is not counted twice.
    std::vector<std::pair<std::int32_t, Stored>> held_;
    // Lines the step is holding and has not written yet, in the order of the file.
    std::vector<Pending> pending_;
};

std::string readBytes(const std::string& path)
{
    // Binary mode keeps CR LF as two bytes. The stored progress and the comparison with the file's
    // size both rely on offsets that count the bytes on disk.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Whether the processed file is kept under its backup name.
bool backedUp(const HostImportFile& kind, const ImportSource& source, const ImportCounts& counts)
{
    // False sends the file back to its received name by GiveBackClaim; true moves it away by
    // EndClaim. A file fetched by FTP is kept only under FileStillThere.
    switch (kind.backup) {
        case BackupRule::FileStillThere:
            return true;
        case BackupRule::LocalWhenAdded:
            // A local file that brought only updates or errors is not backed up under this rule.
            return !source.fromFtp && counts.added > 0;
        case BackupRule::ConfiguredLocalFile:
        case BackupRule::LocalAlways:
            return !source.fromFtp;
    }
    return false;
}

// A kind's step within a run of several files: what it shows is the sum
// of the files before and the counts of the file being read.
class RunSumStep : public RecordStep {
public:
    RunSumStep(RecordStep& step, const ImportCounts& before) : step_(step), before_(before) {}
    StoreResult store(const PlacedFields& fields, std::int32_t lineNumber) override
    {
        return step_.store(fields, lineNumber);
    }
    void showCounts(const ImportCounts& file) override
    {
        // With 10 lines added by the files before and 4 so far by this one, the kind's step is
        // shown 14. The sum is made on a copy, so before_ stays as it was.
        ImportCounts sum = before_;
        step_.showCounts(sum += file);
    }
    std::string fieldLabel(int fieldNumber) const override { return step_.fieldLabel(fieldNumber); }
    std::int32_t blockConnection() const override { return step_.blockConnection(); }
    void forgetUnwritten() override { step_.forgetUnwritten(); }
    // The base class has an answer of its own for this method and for fieldLabel. Without the
    // forwarding here, the wrapped step's block size and names would be replaced by those
    // defaults.
    std::size_t blockLines() const override { return step_.blockLines(); }
    bool openBlock() override { return step_.openBlock(); }
    StoreResult hold(const PlacedFields& fields, std::int32_t lineNumber) override
    {
        return step_.hold(fields, lineNumber);
    }
    bool writeHeld() override { return step_.writeHeld(); }
    void heldWritten(bool stood) override { step_.heldWritten(stood); }

private:
    RecordStep& step_;
    // Refers to the caller's running sum, which must not take in the current file before its
    // reading ends, or that file would be shown twice.
    const ImportCounts& before_;
};

bool endsInSeparator(std::string_view path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

constexpr const char* kNoFileFound = "指定したファイルが見つかりません。";

}  // namespace

// The block size of a step that names none. A step that returns kWholeFile instead is treated
// apart in RunClaimedLines when its block keeps getting lost.
std::size_t RecordStep::blockLines() const
{
    return kImportBlockLines;
}

// The fallback for a step without column names: field 12 becomes 項目12. The label appears in the
// refusal of a field with unreadable bytes.
std::string RecordStep::fieldLabel(int fieldNumber) const
{
    return "項目" + std::to_string(fieldNumber);
}

ImportErrorLog::ImportErrorLog(const HostImportFile& kind) : path_(PathOf(kind)) {}

std::string ImportErrorLog::PathOf(const HostImportFile& kind)
{
    // The two parts are joined as they stand, so the separator has to be in one of them already.
    return frame::program().paths.tmp + kind.errorLog;
}

void ImportErrorLog::reset()
{
    // An ofstream that is still open refuses a second open, so the old stream is closed before the
    // log starts empty again.
    close();
    values::DeleteIfExists(path_);
    out_.open(path_, std::ios::binary | std::ios::trunc);
}

void ImportErrorLog::remove()
{
    close();
    values::DeleteIfExists(path_);
}

void ImportErrorLog::close()
{
    if (out_.is_open()) out_.close();
}

// Writes nothing before reset or after close. An exception here, for example from the conversion
// to code page 932, is dropped, so trouble with the log does not stop the import. Each entry is
// flushed, so the log can be followed while a run is going on.
void ImportErrorLog::PrintToTextFile(std::string_view label, std::string_view msg)
{
    try {
        if (!out_.is_open()) return;
        out_ << platform::text::cp932(frame::DateTimeText(frame::program().clock->now()) + "\t" + std::string(label) +
                                      "\t" + std::string(msg))
             << "\r\n";
        out_.flush();
    } catch (...) {
    }
}

// The entry at position j names the numbered field that the j-th value of a line goes to. The
// order of the list is therefore the order of the values in the file, and a 0 still takes up a
// value.
std::vector<int> ReadColumnList(const HostImportFile& kind)
{
    const exchange::ExchangeLayout layout = exchange::ReadExchangeLayout(exchangeKindOf(kind));
    const std::optional<std::vector<int>> columns = wholeNumbers(layout.columns, kind.everyColumn);
    if (!columns) throw std::runtime_error(std::string("[CSV_COL] ") + kind.columnKey + " は数値ではありません");
    // A list of zeros, or one without entries, means that no column is chosen: {0, 0} comes back
    // empty, while {0, 3} comes back whole.
    if (std::all_of(columns->begin(), columns->end(), [](int n) { return n == 0; })) return {};
    return *columns;
}

// Nothing returned means the failure has been reported already. An empty list is a different case,
// which the caller has to handle itself.
std::optional<std::vector<int>> ReadColumnListReported(const HostImportFile& kind)
{
    try {
        return ReadColumnList(kind);
    } catch (const std::exception& e) {
        frame::ReportFailure(0, kind.function, e.what(), true);
        return std::nullopt;
    }
}

std::string ReadImportPath(const HostImportFile& kind)
{
    return frame::ReadSetting("PATH", kind.pathKey, frame::kTextMode, frame::program().paths.settingsFile).text();
}

// A local path is passed on without checking that the file exists. For an FTP path the received
// copy is named, and an empty name from the transfer ends the fetch; the callers then stop without
// a message of their own.
std::optional<ImportSource> FetchImportFile(const std::string& path)
{
    if (exchange::CheckFtpPath(path) == 0) return ImportSource{.file = path, .fromFtp = false};
    std::string found;
    const std::string file = exchange::FtpReceiveFile(exchange::FtpWorkFile(), false, found);
    if (file.empty()) return std::nullopt;
    return ImportSource{.file = file, .fromFtp = true};
}

namespace {

// A work name's end: "." + the installation's mark + "-" + the claim + this.
constexpr std::string_view kWorkSuffix = ".importing";
constexpr std::size_t kMarkLength = 8;
// 1 + 8 + 1 + 8 + 10 = 28 characters, as in ".0123abcd-89ef4567.importing". Work names are cut by
// this length, so changing the mark, the claim or the suffix makes existing work files
// unrecognisable.
constexpr std::size_t kWorkTail = 1 + kMarkLength + 1 + kMarkLength + kWorkSuffix.size();
constexpr const char* kClaimSection = "HOSTFILE";

const frame::DialectSql kReadProgress =
    frame::same("SELECT key_value FROM t_sysconfig WHERE section_id = ? AND key_id = ?");
const frame::DialectSql kUpdateProgress =
    frame::same("UPDATE t_sysconfig SET key_value = ? WHERE section_id = ? AND key_id = ?");
const frame::DialectSql kInsertProgress =
    frame::same("INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES (?, ?, ?)");
const frame::DialectSql kDeleteProgress = frame::same("DELETE FROM t_sysconfig WHERE section_id = ? AND key_id = ?");

std::string hex8(std::uint32_t value)
{
    // Eight digits and the closing NUL. The leading zeros matter, since a work name is taken apart
    // by fixed positions: 255 gives "000000ff".
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

bool isHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The claim and the mark of a work name, or nothing when it is none.
std::optional<std::pair<std::string, std::string>> workNameParts(std::string_view name)
{
    // A name of just 28 characters would have no received name in front of the tail, so it is not
    // a work name either.
    if (name.size() <= kWorkTail || !name.ends_with(kWorkSuffix)) return std::nullopt;
    // The tail without the suffix has 18 characters: the dot at 0, the mark at 1 to 8, the hyphen
    // at 9 and the claim at 10 to 17.
    const std::string_view tail = name.substr(name.size() - kWorkTail, kWorkTail - kWorkSuffix.size());
    const std::string_view mark = tail.substr(1, kMarkLength), claim = tail.substr(2 + kMarkLength, kMarkLength);
    if (tail[0] != '.' || tail[1 + kMarkLength] != '-' || !isHex(mark) || !isHex(claim)) return std::nullopt;
    // The mark alone tells whose file it is. Mark and claim together are the key under which the
    // progress is stored.
    return std::pair{std::string(mark), std::string(mark) + "-" + std::string(claim)};
}

// Stores how far a claimed file is done, in the open transaction of the
// block on connection.
bool StoreClaimProgress(std::int32_t connection, const ClaimedFile& file, std::int32_t lines, std::uint64_t bytes)
{
    // 120 lines and 4096 bytes become "120 4096", the form that ClaimOfWorkFile reads back.
    const std::string value = std::to_string(lines) + " " + std::to_string(bytes);
    const std::int32_t changed =
        frame::RunSqlCounted(connection, frame::sqlText(kUpdateProgress), {value, kClaimSection, file.claim});
    // A negative count is a failed statement, and inserting after it would hide the error. Only 0
    // means that the claim has no row yet, as at its first block.
    if (changed < 0) return false;
    if (changed > 0) return true;
    return frame::RunSql(connection, frame::sqlText(kInsertProgress), {kClaimSection, file.claim, value},
                         frame::kExecuteOnly, frame::kFixedResult) != -1;
}

void forgetProgress(const ClaimedFile& file)
{
    // A claim keeps a progress once a block of it committed.
    if (!file.resumed()) return;
    frame::RunSql(frame::program().DbConnection, frame::sqlText(kDeleteProgress), {kClaimSection, file.claim},
                  frame::kExecuteOnly, frame::kFixedResult);
}

}  // namespace

std::string InstallationMark()
{
    // The host and the installation's root: two installations on one
    // machine are two workstations.
    char host[256] = {0};
    // One byte less than the buffer is offered, so a long host name that gets cut still ends in
    // NUL. When the call fails, the root alone makes the mark.
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    // A 32-bit FNV-1a hash; the line feed keeps host and root from running together. The mark must
    // come out the same in each run: a different hash, host name or root makes earlier work files
    // look like another workstation's, and they are no longer resumed.
    std::uint32_t hash = 2166136261u;
    for (const char c : std::string(host) + "\n" + frame::program().paths.root) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hex8(hash);
}

bool IsWorkName(std::string_view name)
{
    return workNameParts(values::FileNameOf(name, true)).has_value();
}

bool IsOwnWorkName(std::string_view name)
{
    const auto parts = workNameParts(values::FileNameOf(name, true));
    return parts && parts->first == InstallationMark();
}

// Keeps the folder: in/a.csv.0123abcd-89ef4567.importing gives in/a.csv. A name that is no work
// name comes back unchanged.
std::string ReceivedNameOf(const std::string& work)
{
    return IsWorkName(work) ? work.substr(0, work.size() - kWorkTail) : work;
}

// Finds the work files that an interrupted run of this installation left for one received file.
// Work files with another installation's mark are passed over, as they may be in use there.
std::optional<std::vector<ClaimedFile>> StoppedClaims(const std::string& received)
{
    std::vector<ClaimedFile> claims;
    const std::string name = values::FileNameOf(received, true);
    const std::string folder = received.substr(0, received.size() - name.size());
    std::error_code ec;
    std::vector<std::string> works;
    // Errors go to ec instead of being thrown, so a folder that cannot be opened gives an empty
    // list.
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (it->is_regular_file(ec) && IsOwnWorkName(entry) && ReceivedNameOf(entry) == name)
            works.push_back(folder + entry);
    }
    std::sort(works.begin(), works.end());
    for (const std::string& work : works) {
        std::optional<ClaimedFile> file = ClaimOfWorkFile(work);
        // One unreadable progress gives up the whole list. Taking the file as unread would import
        // again the lines that were already committed.
        if (!file) return std::nullopt;
        claims.push_back(std::move(*file));
    }
    return claims;
}

std::optional<ClaimedFile> ClaimOfWorkFile(const std::string& work)
{
    const auto parts = workNameParts(values::FileNameOf(work, true));
    if (!parts) return std::nullopt;
    ClaimedFile file{.work = work, .received = ReceivedNameOf(work), .claim = parts->second};
    std::string value;
    const std::int32_t rows = frame::RunSql(frame::program().DbConnection, frame::sqlText(kReadProgress),
                                            {kClaimSection, file.claim}, value, frame::kPlainBuffer);
    // A failed query must not look like a missing row: no row means that no block was committed
    // and the file starts at its first line.
    if (rows < 0) return std::nullopt;
    if (rows > 0) {
        std::istringstream in(value);
        in >> file.linesDone >> file.bytesDone;
        // Both numbers fall back to zero together, because a line count without its byte offset
        // would give the lines wrong numbers.
        if (!in) file.linesDone = 0, file.bytesDone = 0;
    }
    return file;
}

// The rename itself is the claim. When two workstations try for the same file, one rename finds it
// and the other fails and gets nothing. The random part keeps apart files that arrive one after
// another under the same name.
std::optional<ClaimedFile> ClaimHostFile(const std::string& received)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(received, ec)) return std::nullopt;
    thread_local std::mt19937 random{std::random_device{}()};
    const std::string claim = InstallationMark() + "-" + hex8(static_cast<std::uint32_t>(random()));
    ClaimedFile file{.work = received + "." + claim + std::string(kWorkSuffix), .received = received, .claim = claim};
    std::filesystem::rename(received, file.work, ec);
    if (ec) return std::nullopt;
    return file;
}

std::optional<std::vector<ClaimedFile>> TakeHostFiles(const std::string& file, StillWatch* watch)
{
    // Interrupted files come first in the list, so older data is imported before the file that
    // arrived later under the same name.
    std::optional<std::vector<ClaimedFile>> taken = StoppedClaims(file);
    if (!taken) {
        frame::LogLine(frame::kLogError, "受信ファイル[" + file +
                                             "]の中断した取込の進み具合を読めないため、受信しません。"
                                             "データベースを確認してください。");
        return std::nullopt;
    }
    // Without a watch the file is claimed at once. With one, look comes last, so it sees the place
    // as the claim left it. A file that is not claimed is no failure: the list is then just
    // shorter, or empty.
    const bool still = !watch || watch->still(file);
    if (still)
        if (std::optional<ClaimedFile> claimed = ClaimHostFile(file)) taken->push_back(std::move(*claimed));
    if (watch) watch->look(file);
    return taken;
}

// Nothing for an empty path, for anything that is not a regular file, and for a file that
// disappears between the two queries.
std::optional<FileStamp> StampOf(const std::string& path)
{
    std::error_code e;
    if (path.empty() || !std::filesystem::is_regular_file(path, e)) return std::nullopt;
    FileStamp s;
    s.size = std::filesystem::file_size(path, e);
    if (e) return std::nullopt;
    s.time = std::filesystem::last_write_time(path, e);
    if (e) return std::nullopt;
    return s;
}

std::string ReadClaimedBytes(const ClaimedFile& file)
{
    std::string bytes = readBytes(file.work);
    // The size is taken after the reading, so that bytes added by the host in the meantime show up
    // as a difference.
    const std::optional<FileStamp> after = StampOf(file.work);
    // Drops what earlier runs committed. The minimum guards against a file shorter than its
    // progress, which leaves nothing to read.
    bytes.erase(0, std::min<std::uint64_t>(file.bytesDone, bytes.size()));
    // With 40 bytes done and 60 read, a size of 100 means the file is complete, and a last line
    // without LF is kept. A size of 130 means it is still growing, so the part after the last LF
    // is cut off rather than imported as half a line.
    if (after && after->size != file.bytesDone + bytes.size() && !bytes.empty() && bytes.back() != '\n')
        bytes.erase(bytes.find_last_of('\n') == std::string::npos ? 0 : bytes.find_last_of('\n') + 1);
    return bytes;
}

// True means the claim is finished. False leaves the work file and its progress in place, so that
// the next run finds it through StoppedClaims.
bool EndClaim(const ClaimedFile& file, std::uint64_t readUpTo, const std::string& backup, bool overwrite)
{
    const std::optional<FileStamp> now = StampOf(file.work);
    // The work file is gone, so there is nothing to move and its progress has no further use.
    if (!now) {
        forgetProgress(file);
        return true;
    }
    // readUpTo is the offset at which the bytes handed to the import ended. If 100 bytes were read
    // and 130 are there now, a backup would take away 30 unread bytes.
    if (now->size != readUpTo) {
        frame::LogLine(frame::kLogInfo, "受信ファイル[" + file.received + "]は取込中に書き足されたため、[" + file.work +
                                            "]に残し、次の受信で続きから取り込みます。");
        return false;
    }
    // Without a target of the caller's own, the backup goes beside the received file with the day
    // in front of its name.
    const std::string target = backup.empty() ? ImportBackupName(file.received, frame::program().clock->now()) : backup;
    if (target.empty()) return false;
    if (!overwrite && values::PathExists(target) &&
        !frame::ConfirmBox("バックアップファイルはすでに存在していますが、上書きしますか？"))
        return false;
    std::error_code ec;
    // Makes the backup folder on first use. An error is not looked at here, since the check after
    // the move shows whether the work file went away.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    values::BackupDataFile(file.work, target, true, true);
    if (values::PathExists(file.work)) return false;
    // Only after the move has been confirmed. Dropped earlier, a failed move would leave a work
    // file that looks unread, and its lines would be imported again.
    forgetProgress(file);
    return true;
}

void GiveBackClaim(const ClaimedFile& file)
{
    std::error_code ec;
    // A file that has meanwhile arrived under the received name is not replaced; the work file
    // then keeps its name. The progress goes in both cases, so a later reading starts at the first
    // line.
    if (!std::filesystem::exists(file.received, ec)) std::filesystem::rename(file.work, file.received, ec);
    forgetProgress(file);
}

namespace {

// The lines of one reading of a file (a claimed file's from where it is
// done): see RunImportLines and RunClaimedLines.
LoopResult runLines(const HostImportFile& kind, std::string_view fileBytes, const std::vector<int>& columns,
                    RecordStep& step, ImportErrorLog& log, ImportCounts& counts, ClaimedFile* claim,
                    std::int32_t aloneUpTo = 0, bool giveUp = false)
{
    std::vector<FileLine> lines = linesOf(fileBytes);
    std::size_t first = 0;
    // Only a file read from its beginning has a heading to skip; a resumed one starts beyond it.
    // The skipped heading gets no number, so the first data line is reported as 1.
    const bool fresh = !claim || !claim->resumed();
    if (fresh && frame::program().settings.text("SYSTEM", "SKIPSET") == "1" && !lines.empty()) first = 1;

    const LineSplitter splitter = splitterFor(kind, columns.size());
    const int highest = columns.empty() ? 0 : *std::max_element(columns.begin(), columns.end());
    LineBlock block(step.blockConnection());
    // What a line of an open block tells waits for the block's commit: a
    // block the database lost is read again, and tells it then.
    struct Told {
        const char* category;
        std::string message;
    };
    std::vector<Told> untold;
    auto tellNow = [&](const Told& t) {
        frame::LogLine(t.category, t.message);
        log.PrintToTextFile(t.category, t.message);
        // Errors are counted when they are told, not when they occur. A block that is read again
        // has told nothing yet, so its errors count once.
        if (t.category == std::string_view(frame::kLogError)) ++counts.errors;
    };
    // What a line of a block tells waits for the block's commit: a block
    // the database lost is read again from the last commit, and tells it
    // then.
    auto tell = [&](const char* category, std::int32_t lineNumber, const std::string& text) {
        Told t{category, RecordMessage(lineNumber, text)};
        if (block.active())
            untold.push_back(std::move(t));
        else
            tellNow(t);
    };
    auto reject = [&](std::int32_t lineNumber, const std::string& reason) {
        tell(frame::kLogError, lineNumber, reason);
    };

    auto handle = [&](std::int32_t lineNumber, const StoreResult& result) {
        if (!result.warning.empty()) tell(frame::kLogWarning, lineNumber, result.warning);
        if (result.outcome == Stored::Rejected)
            reject(lineNumber, result.reason);
        else if (!block.active())
            ++(result.outcome == Stored::Added ? counts.added : counts.updated);
    };
    // The held lines are written before anything of a later line is
    // reported; when their write did not stand, each goes again on its
    // own. False when the block was lost.
    auto settle = [&] {
        for (const LineBlock::Pending& p : block.writeHeld(step)) {
            if (block.lost()) return false;
            handle(p.lineNumber, block.store(step, p.placed, p.lineNumber));
        }
        return !block.lost();
    };
    // How far the file is done: the lines up to doneLine, the bytes before
    // base + doneBytes.
    const std::uint64_t base = claim ? claim->bytesDone : 0;
    std::int32_t doneLine = claim ? claim->linesDone : 0;
    // Counted from the start of the bytes given to this reading: with a base of 4000 and 250 done
    // here, the stored progress is 4250. A skipped heading is done from the outset.
    std::size_t doneBytes = first > 0 ? lines[0].next : 0;
    std::vector<std::int32_t> committing;  // the lines of a commit that failed
    auto commitBlock = [&] {
        if (!block.active()) return true;
        if (block.open()) {
            if (!settle()) return false;
            // Lines and progress share the transaction, so neither stands without the other.
            // Written after the commit, the progress could be missing when a run stops in between,
            // and the lines would be imported twice.
            if (claim && !StoreClaimProgress(block.connection(), *claim, doneLine, base + doneBytes)) return false;
            // The commit empties the block's lists even when it fails, so the line numbers are
            // noted first; refuseBlock needs them to name the refused lines.
            committing = block.lineNumbers();
            if (!block.commit(step, counts)) return false;
            committing.clear();
            if (claim) {
                // Moved only after the commit. RunClaimedLines reads from here again when a later
                // block is lost.
                claim->linesDone = doneLine;
                claim->bytesDone = base + doneBytes;
            }
        }
        // Reached without an open transaction too, so the messages about a stretch of lines that
        // were all malformed still go out.
        for (const Told& t : untold) tellNow(t);
        untold.clear();
        step.showCounts(counts);
        return true;
    };
    std::int32_t lineNumber = claim ? claim->linesDone : 0;
    auto lost = [&] {
        step.forgetUnwritten();
        // The number of the current line goes back with the loss. RunClaimedLines compares it with
        // the previous one to see whether the same place fails again. Messages not yet told are
        // dropped with this reading.
        return LoopResult{.completed = false, .failure = {}, .lines = lineNumber, .lost = true};
    };

    FieldArray fields;
    std::vector<std::size_t> badFields;
    // Set when the layout itself cannot be used. take still returns true then, because no block
    // was lost, and the main loop hands this result on.
    std::optional<LoopResult> ended;
    // One line; false when the database lost its block.
    auto take = [&](std::string_view text) {
        if (LoopResult r = splitter.split(text, fields, badFields); !r.completed) {
            // The lines before this one are good and are committed before the reading ends.
            if (!commitBlock()) return false;
            r.lines = lineNumber;
            ended = r;
            return true;
        }
        if (FieldCount(fields, false) != columns.size()) {
            if (!settle()) return false;
            reject(lineNumber, "データ項目の数は一致していません！");
        } else if (!badFields.empty()) {
            if (!settle()) return false;
            reject(lineNumber, notTextReason(step, columns, fields, badFields));
        } else {
            // For columns {3, 0, 5} there are six slots, and the three values of a line go to
            // slots 3, 0 and 5. fields counts from 1, hence j + 1.
            PlacedFields placed(static_cast<std::size_t>(highest) + 1);
            for (std::size_t j = 0; j < columns.size(); ++j) placed[columns[j]] = std::move(fields[j + 1]);
            if (!block.active()) {
                handle(lineNumber, step.store(placed, lineNumber));
            } else if (StoreResult result = block.hold(step, placed, lineNumber); result.outcome != Stored::Held) {
                // The waiting lines are written first, so that this line is stored, or refused,
                // after those that stand before it in the file. Only Direct asks for a store of
                // its own; another outcome is already the verdict.
                if (!settle()) return false;
                if (result.outcome == Stored::Direct) result = block.store(step, placed, lineNumber);
                if (block.lost()) return false;
                handle(lineNumber, result);
            }
        }
        return true;
    };
    // A file written as one unit that the database keeps refusing: what
    // its lines told stands, and every line it held is refused as not
    // written.
    auto refuseBlock = [&](std::optional<std::int32_t> current) {
        std::vector<std::int32_t> held = block.lineNumbers();
        // After a failed commit the block is empty and its lines are found in committing; after a
        // loss before the commit they are still in the block.
        held.insert(held.end(), committing.begin(), committing.end());
        committing.clear();
        std::sort(held.begin(), held.end());
        // A line that was lost while being stored may be in neither list. The search keeps it from
        // being refused twice when it is.
        if (current && !std::binary_search(held.begin(), held.end(), *current)) held.push_back(*current);
        block.commit(step, counts);
        for (const Told& t : untold) tellNow(t);
        untold.clear();
        for (const std::int32_t n : held) tellNow({frame::kLogError, RecordMessage(n, kNotWritten)});
    };
    for (std::size_t i = first; i < lines.size(); ++i) {
        ++lineNumber;
        // A blank line is neither stored nor reported, but it has its number, so the numbers in
        // messages keep matching the file.
        const bool blank = isBlank(lines[i].text);
        if (!blank) {
            const bool alone = lineNumber <= aloneUpTo;
            bool stood = take(lines[i].text);
            if (ended) return *ended;
            // In the stretch up to aloneUpTo each line gets a transaction of its own, so a failure
            // points at exactly one line.
            if (stood && alone) stood = commitBlock();
            if (!stood && giveUp) {
                refuseBlock(lineNumber);
            } else if (!stood && !alone) {
                return lost();
            } else if (!stood) {
                // Written alone and lost again: this line is what the
                // database refuses, and it alone is refused.
                block.commit(step, counts);
                // What the line told before is dropped; the refusal as not written takes its
                // place.
                untold.clear();
                tellNow({frame::kLogError, RecordMessage(lineNumber, kNotWritten)});
            }
        }
        // Blank and refused lines are done as well, so a progress stored later passes over them.
        doneLine = lineNumber;
        doneBytes = lines[i].next;
        if (blank) continue;
        // Tested after doneLine and doneBytes have moved, so the progress committed with a full
        // block includes its last line.
        if (block.full(step)) {
            if (!commitBlock()) {
                if (!giveUp) return lost();
                refuseBlock(std::nullopt);
            }
            continue;
        }
        step.showCounts(counts);
    }
    // Commits the last, partly filled block and tells whatever still waits. Without this the end
    // of the file would be read but neither stored nor counted.
    if (!commitBlock()) {
        if (!giveUp) return lost();
        refuseBlock(std::nullopt);
        step.showCounts(counts);
    }
    return {.completed = true, .failure = {}, .lines = lineNumber};
}

// How many times a run reads a lost block again before it stops.
constexpr int kLostBlockTries = 3;

}  // namespace

LoopResult RunImportLines(const HostImportFile& kind, std::string_view fileBytes, const std::vector<int>& columns,
                          RecordStep& step, ImportErrorLog& log, ImportCounts& counts)
{
    // Without a claim there is no progress to return to, so a lost block comes back as an
    // incomplete result and is not tried again.
    return runLines(kind, fileBytes, columns, step, log, counts, nullptr);
}

LoopResult RunClaimedLines(const HostImportFile& kind, ClaimedFile& file, std::string_view bytes,
                           const std::vector<int>& columns, RecordStep& step, ImportErrorLog& log, ImportCounts& counts)
{
    // bytes begins at this offset of the file, while file.bytesDone moves on with each commit.
    // From 1000, with 1600 done by now, the next try skips the first 600 bytes.
    const std::uint64_t from = file.bytesDone;
    std::int32_t lostAt = 0, aloneUpTo = 0;
    // Counts and messages need no undoing between tries, since runLines adds to them only for
    // blocks that were committed.
    for (int tries = 0;;) {
        const std::size_t done = static_cast<std::size_t>(file.bytesDone - from);
        const LoopResult r =
            runLines(kind, bytes.substr(std::min(done, bytes.size())), columns, step, log, counts, &file, aloneUpTo);
        if (!r.lost) return r;
        // The same block lost again and again: its lines are written one
        // at a time, so that the one the database refuses is refused alone.
        tries = r.lines == lostAt ? tries + 1 : 1;
        lostAt = r.lines;
        if (tries >= kLostBlockTries) {
            // A file that must stand as one unit cannot be divided into single lines. It gets one
            // last reading, in which a further loss refuses its lines instead of asking for
            // another try.
            if (step.blockLines() == kWholeFile) {
                frame::LogLine(frame::kLogInfo,
                               std::string(kind.function) + "：受信ファイル[" + file.received +
                                   "]の書き込みをデータベースが受け付けなかったため、もう一度読み直します。");
                return runLines(kind, bytes.substr(std::min(done, bytes.size())), columns, step, log, counts, &file, 0,
                                true);
            }
            aloneUpTo = lostAt;
        }
        frame::LogLine(frame::kLogInfo, std::string(kind.function) + "：受信ファイル[" + file.received +
                                            "]の書き込みをデータベースが受け付けなかったため、" +
                                            std::to_string(file.linesDone + 1) + "行目からやり直します。");
        // Gives another writer time to finish. The pause grows with the tries at one place: 50,
        // 100, then 150 milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * tries));
    }
}

bool RunHostFile(const HostImportFile& kind, const HostFileTexts& texts, RecordStep& step, ImportCounts& counts)
{
    counts = {};
    step.showCounts(counts);
    // Columns and path are checked before the file is fetched or claimed, so a faulty setting
    // leaves the file under its received name.
    const std::optional<std::vector<int>> list = ReadColumnListReported(kind);
    if (!list) return false;
    const std::vector<int>& columns = *list;
    if (columns.empty()) {
        if (texts.noColumns) frame::ErrorBox(texts.noColumns);
        return false;
    }
    const std::string path = ReadImportPath(kind);
    if (path.empty()) {
        frame::ErrorBox(texts.noPath);
        return false;
    }
    const std::optional<ImportSource> source = FetchImportFile(path);
    if (!source) return false;
    const std::optional<std::vector<ClaimedFile>> taken = TakeHostFiles(source->file);
    if (!taken) return false;
    if (taken->empty()) {
        if (texts.noFile) frame::ErrorBox(texts.noFile);
        return false;
    }
    ImportErrorLog log(kind);
    log.reset();
    // A copy on purpose: the reading moves the progress forward in file, while the list is const.
    for (ClaimedFile file : *taken) {
        if (file.resumed()) TellResumed(log, file);
        const ImportCounts before = counts;
        const std::string bytes = ReadClaimedBytes(file);
        // Worked out before the reading, because bytesDone changes during it. With 40 bytes done
        // and 60 read this is 100, which EndClaim compares with the size on disk.
        const std::uint64_t upTo = file.bytesDone + bytes.size();
        // A file that could not be read through is already reported and does not keep the next
        // ones from being read.
        if (!ReadClaimedFile(kind, file, bytes, columns, step, log, counts)) continue;
        ImportCounts own = counts;
        // counts runs on over all the files, but the backup rule asks about this file alone. Only
        // added is made relative, as backedUp looks at no other count.
        own.added -= before.added;
        if (backedUp(kind, *source, own))
            EndClaim(file, upTo, {}, false);
        else
            GiveBackClaim(file);
    }
    log.close();
    step.showCounts(counts);
    // True says that files were taken and gone through, not that each line or each file went in;
    // failures were reported on the way.
    return true;
}

bool ReadClaimedFile(const HostImportFile& kind, ClaimedFile& file, std::string_view bytes,
                     const std::vector<int>& columns, RecordStep& step, ImportErrorLog& log, ImportCounts& counts)
{
    bool readThrough = false;
    try {
        const LoopResult loop = RunClaimedLines(kind, file, bytes, columns, step, log, counts);
        if (!loop.completed) frame::ReportFailure(0, kind.function, loop.failure, true);
        readThrough = loop.completed;
    } catch (const std::exception& e) {
        // An exception becomes a report and an incomplete reading, so the caller's loop goes on to
        // its next file.
        frame::ReportFailure(0, kind.function, e.what(), true);
    }
    // Nothing of it written: the file is the host's again, as it came.
    if (!readThrough && file.bytesDone == 0) GiveBackClaim(file);
    // A file of which some blocks were committed keeps its work name and progress, and the next
    // run resumes it.
    return readThrough;
}

void TellResumed(ImportErrorLog& log, const ClaimedFile& file)
{
    const std::string text = "中断した受信ファイル「" + values::FileNameOf(file.received, true) + "」を" +
                             std::to_string(file.linesDone + 1) + "行目から取り込みます。";
    frame::LogLine(frame::kLogInfo, text);
    log.PrintToTextFile(frame::kLogInfo, text);
}

// The value may name a file, a folder or the beginning of file names. An existing file is returned
// as it is, without listing its folder.
std::vector<std::string> ListImportFiles(const std::string& value)
{
    const std::string path = platform::vb::Trim(value);
    if (path.empty()) return {};
    std::error_code ec;
    if (!endsInSeparator(path) && std::filesystem::is_regular_file(path, ec)) return {path};
    std::string folder = path;
    std::string pattern = "*.*";
    if (!std::filesystem::is_directory(path, ec)) {
        const std::size_t sep = path.find_last_of("\\/");
        folder = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
        // in/ORD is split into the folder in/ and the pattern ORD*.*; a value that ends in a
        // separator leaves the pattern *.*.
        pattern = path.substr(sep == std::string::npos ? 0 : sep + 1) + "*.*";
        if (folder.empty()) folder = "./";
    }
    int count = 0;
    // Slot 0 holds no file name: both the sort and the loop start at 1. Sorting makes the files go
    // in by name, whatever order the folder gives.
    std::vector<std::string> names(1);
    values::ListMatchingFiles(folder, pattern, count, names);
    std::sort(names.begin() + 1, names.end());
    std::vector<std::string> files;
    // Another workstation's work file is its own business: it may be
    // reading it right now.
    // The backup folder holds what the runs before read, never the host's.
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (names[i] == kBackupFolder && std::filesystem::is_directory(folder + names[i], ec)) continue;
        // This installation's own work files stay in the list, so that interrupted files are taken
        // up again.
        if (!IsWorkName(names[i]) || IsOwnWorkName(names[i])) files.push_back(folder + names[i]);
    }
    return files;
}

std::string FolderBackupName(const std::string& file, const platform::LocalTime& today)
{
    const std::string name = values::FileNameOf(file, true);
    // The day goes before the file's name, not before the folder's: in/a.csv on the 7th becomes
    // 07a.csv inside the backup folder under in/.
    return ImportBackupName(file.substr(0, file.size() - name.size()) + kBackupFolder + "/" + name, today);
}

SeveralFilesRun RunHostFiles(const HostImportFile& kind, RecordStep& step, ImportCounts& runCounts,
                             const ImportFileConverter& convert)
{
    runCounts = {};
    step.showCounts(runCounts);
    SeveralFilesRun run;
    const std::optional<std::vector<int>> list = ReadColumnListReported(kind);
    if (!list) return run;
    const std::vector<int>& columns = *list;
    const std::string path = platform::vb::Trim(ReadImportPath(kind));
    if (path.empty()) {
        frame::ErrorBox(kNoFileFound);
        return run;
    }
    // file stays empty for a local path. The choice of the backup place and the search for
    // interrupted claims below both go by that.
    ImportSource source;
    std::vector<std::string> files;
    if (exchange::CheckFtpPath(path) != 0) {
        const std::optional<ImportSource> fetched = FetchImportFile(path);
        if (!fetched) return run;
        source = *fetched;
        files.push_back(source.file);
    } else {
        files = ListImportFiles(path);
    }
    ImportErrorLog log(kind);
    if (files.empty()) {
        // Takes away the log of an earlier run, so that its errors are not read as belonging to
        // this one.
        log.remove();
        frame::ErrorBox(kNoFileFound);
        return run;
    }
    if (columns.empty()) {
        frame::ReportFailure(0, kind.function,
                             std::string("[CSV_COL] ") + kind.columnKey +
                                 " に受信項目がありません。レイアウト設定で受信項目を選んでから受信してください",
                             true);
        return run;
    }
    run.listed = true;
    log.reset();
    auto info = [&log](const std::string& text) {
        frame::LogLine(frame::kLogInfo, text);
        log.PrintToTextFile(frame::kLogInfo, text);
    };
    // A folder keeps its backups in a folder of its own, which its listing
    // never reads; so does a prefix that its backups' names begin with.
    const bool inFolder = source.file.empty() && !(files.size() == 1 && files[0] == path && !IsWorkName(path));
    auto backupOf = [&](const std::string& received) {
        const std::string beside = ImportBackupName(received, frame::program().clock->now());
        std::error_code ec;
        // Beside the file is enough when the next listing would not pick the backup up. With
        // prefix ORD, 07ORD1.csv does not match; with prefix 0, the file 0A.csv becomes 070A.csv
        // on the 7th, which does match and so goes into the backup folder.
        const std::string prefix = values::FileNameOf(path, true);
        if (!inFolder || (!std::filesystem::is_directory(path, ec) && !endsInSeparator(path) &&
                          !values::FileNameOf(beside, true).starts_with(prefix)))
            return beside;
        return FolderBackupName(received, frame::program().clock->now());
    };
    if (source.file.empty() && !inFolder) {
        // A single named file brings no listing of its folder, so its interrupted work files are
        // looked up here and read before it.
        const std::optional<std::vector<ClaimedFile>> stopped = StoppedClaims(path);
        if (!stopped) return run;
        files.clear();
        for (const ClaimedFile& f : *stopped) files.push_back(f.work);
        files.push_back(path);
    }
    for (const std::string& listed : files) {
        // The list was made before the first file was read, so a file may be gone by its turn.
        if (!values::PathExists(listed)) continue;
        std::optional<ClaimedFile> claimed;
        // Files are claimed one at a time, just before they are read, so a run that stops leaves
        // the later ones untouched. With a converter there is no claim, and so neither progress
        // nor backup.
        if (!convert) {
            claimed = IsOwnWorkName(listed) ? ClaimOfWorkFile(listed) : ClaimHostFile(listed);
            if (!claimed) continue;  // gone meanwhile, or its progress unreadable
        }
        // Messages show the name the host gave, not the work name.
        const std::string name = values::FileNameOf(claimed ? claimed->received : listed, true);
        info("受信ファイル「" + name + "」開始...");
        if (claimed && claimed->resumed()) TellResumed(log, *claimed);
        std::string file = listed;
        if (convert) {
            const std::optional<std::string> converted = convert(listed);
            if (!converted) {
                // No converted file ends the whole run, not just this file; no message is given at
                // this point.
                run.stopped = true;
                break;
            }
            file = *converted;
        }
        ImportCounts counts;
        RunSumStep sum(step, runCounts);
        LoopResult loop;
        std::uint64_t upTo = 0;
        try {
            if (claimed) {
                const std::string bytes = ReadClaimedBytes(*claimed);
                // Fixed before the reading moves bytesDone, for the comparison in EndClaim.
                upTo = claimed->bytesDone + bytes.size();
                loop = RunClaimedLines(kind, *claimed, bytes, columns, sum, log, counts);
            } else {
                loop = RunImportLines(kind, readBytes(file), columns, sum, log, counts);
            }
        } catch (const std::exception& e) {
            loop.completed = false;
            loop.failure = e.what();
        }
        run.lastLines = loop.lines;
        // Only now, since RunSumStep has been adding the file's counts to this sum for display. It
        // happens after a failure too, because the committed lines stand.
        runCounts += counts;
        if (!loop.completed) {
            // With nothing committed the file goes back under its received name. Otherwise it
            // keeps its work name and progress for the next run.
            if (claimed && claimed->bytesDone == 0) GiveBackClaim(*claimed);
            frame::ReportFailure(0, kind.function, loop.failure, true);
            run.stopped = true;
            break;
        }
        info("受信ファイル「" + name + "」終了(受信件数：" + std::to_string(counts.errors + counts.added) +
             ";エラー件数：" + std::to_string(counts.errors) + ";新規追加件数：" + std::to_string(counts.added) + ").");
        ++run.filesRead;
        // RunSumStep has shown running sums so far. A kind with fileCountsAtEnd ends each file
        // with that file's own figures instead.
        step.showCounts(kind.fileCountsAtEnd ? counts : runCounts);
        if (!claimed) continue;
        // counts covers this file alone, so a rule that depends on added lines is not swayed by
        // the files before.
        if (backedUp(kind, source, counts))
            EndClaim(*claimed, upTo, backupOf(claimed->received), false);
        else
            GiveBackClaim(*claimed);
    }
    log.close();
    return run;
}

// Backs up a file that has no claim. True only when the file is gone from its place afterwards; a
// missing file or a path without a name gives false.
bool BackupProcessedFile(const std::string& file, bool overwrite)
{
    const std::string backup = ImportBackupName(file, frame::program().clock->now());
    if (backup.empty() || !values::PathExists(file)) return false;
    // A "No" keeps the older backup and leaves the received file untouched,
    // so that no received data is lost without a copy.
    if (!overwrite && values::PathExists(backup) &&
        !frame::ConfirmBox("バックアップファイルはすでに存在していますが、上書きしますか？"))
        return false;
    values::BackupDataFile(file, backup, true, true);
    return !values::PathExists(file);
}

}  // namespace hostimport
