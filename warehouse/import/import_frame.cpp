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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace hostimport {
namespace {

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
        if (t.empty() && everyEntry) {
            numbers.push_back(0);
            continue;
        }
        if (t.empty()) break;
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

// The lines of a file's bytes, each without its LF or CR LF.
std::vector<std::string_view> linesOf(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < bytes.size();) {
        std::size_t to = bytes.find('\n', from);
        const std::size_t next = to == std::string_view::npos ? bytes.size() : to + 1;
        if (to == std::string_view::npos) to = bytes.size();
        std::string_view line = bytes.substr(from, to - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        from = next;
    }
    return lines;
}

// How the lines of a run are split: the layout read once for the run.
struct LineSplitter {
    std::optional<exchange::RecordFormat> format;
    std::vector<int> widths;
    std::string widthsProblem;

    LoopResult split(std::string_view line, FieldArray& fields, std::vector<std::size_t>& badFields) const
    {
        badFields.clear();
        if (format == exchange::RecordFormat::Csv) {
            fields = ReadALineFromCSV(line, false, &badFields);
            return {};
        }
        if (format == exchange::RecordFormat::Fixed && widthsProblem.empty()) {
            fields = ReadALineFromLength(line, widths, false, &badFields);
            return {};
        }
        return {.completed = false,
                .failure =
                    format == exchange::RecordFormat::Fixed ? widthsProblem : "この受信ファイルの形式は取り込めません"};
    }
};

LineSplitter splitterFor(const HostImportFile& kind, std::size_t columns)
{
    const exchange::ExchangeLayout layout = exchange::ReadExchangeLayout(exchangeKindOf(kind));
    LineSplitter s{.format = layout.format, .widths = {}, .widthsProblem = {}};
    if (s.format != exchange::RecordFormat::Fixed) return s;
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
    for (const std::size_t at : badFields)
        reason += step.fieldLabel(columns[at - 1]) + "[" + shownValue(fields[at]) + "]" + kNotText;
    return reason;
}

constexpr const char* kNotWritten = kRecordNotWritten;

// The lines written in one transaction: counted when it commits.
class LineBlock {
public:
    explicit LineBlock(std::int32_t connection) : connection_(connection) {}

    bool active() const { return connection_ >= 0; }
    // The block's transaction was lost (its write claim waited too long,
    // the link went): the lines after it go into a block of their own.
    bool lost() const { return scope_ && !scope_->ok(); }

    // Stores one line in a savepoint of the block's transaction.
    StoreResult store(RecordStep& step, const PlacedFields& placed, std::int32_t lineNumber)
    {
        if (!open(step)) return {.outcome = Stored::Rejected, .reason = kNotWritten};
        frame::Savepoint part(connection_);
        StoreResult result = step.store(placed, lineNumber);
        if (result.outcome == Stored::Rejected) return result;
        if (!part.Release()) return {.outcome = Stored::Rejected, .reason = kNotWritten};
        held_.push_back({lineNumber, result.outcome});
        return result;
    }

    // Offers one line to the step to hold; a held line waits here.
    StoreResult hold(RecordStep& step, const PlacedFields& placed, std::int32_t lineNumber)
    {
        if (!open(step)) return {.outcome = Stored::Rejected, .reason = kNotWritten};
        StoreResult result = step.hold(placed, lineNumber);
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
        std::vector<Pending> lines = std::move(pending_);
        pending_.clear();
        bool stood = false;
        {
            frame::Savepoint part(connection_);
            stood = step.writeHeld() && part.Release();
        }
        step.heldWritten(stood);
        if (!stood) return lines;
        for (const Pending& p : lines) held_.push_back({p.lineNumber, Stored::Added});
        return {};
    }

    bool full(const RecordStep& step) const { return held_.size() + pending_.size() >= step.blockLines(); }

    // Commits the block: its lines are counted, or refused when the commit
    // failed.
    template <class Reject>
    void commit(RecordStep& step, ImportCounts& counts, Reject reject)
    {
        if (!scope_) return;
        const bool committed = scope_->Commit();
        scope_.reset();
        if (!committed) step.forgetUnwritten();
        for (const auto& [lineNumber, outcome] : held_) {
            if (!committed)
                reject(lineNumber, kNotWritten);
            else
                ++(outcome == Stored::Added ? counts.added : counts.updated);
        }
        held_.clear();
    }

private:
    bool open(RecordStep& step)
    {
        if (scope_) return true;
        scope_.emplace(connection_, frame::Claim::Write);
        return step.openBlock();
    }

    std::int32_t connection_;
    std::optional<frame::TransactionScope> scope_;
    std::vector<std::pair<std::int32_t, Stored>> held_;
    std::vector<Pending> pending_;
};

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Whether the processed file is kept under its backup name.
bool backedUp(const HostImportFile& kind, const ImportSource& source, const ImportCounts& counts)
{
    switch (kind.backup) {
        case BackupRule::FileStillThere:
            return true;
        case BackupRule::LocalWhenAdded:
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
        ImportCounts sum = before_;
        step_.showCounts(sum += file);
    }
    std::string fieldLabel(int fieldNumber) const override { return step_.fieldLabel(fieldNumber); }
    std::int32_t blockConnection() const override { return step_.blockConnection(); }
    void forgetUnwritten() override { step_.forgetUnwritten(); }
    std::size_t blockLines() const override { return step_.blockLines(); }
    bool openBlock() override { return step_.openBlock(); }

private:
    RecordStep& step_;
    const ImportCounts& before_;
};

bool endsInSeparator(std::string_view path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

constexpr const char* kNoFileFound = "指定したファイルが見つかりません。";

}  // namespace

std::size_t RecordStep::blockLines() const
{
    return kImportBlockLines;
}

std::string RecordStep::fieldLabel(int fieldNumber) const
{
    return "項目" + std::to_string(fieldNumber);
}

ImportErrorLog::ImportErrorLog(const HostImportFile& kind) : path_(PathOf(kind)) {}

std::string ImportErrorLog::PathOf(const HostImportFile& kind)
{
    return frame::program().paths.tmp + kind.errorLog;
}

void ImportErrorLog::reset()
{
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

std::vector<int> ReadColumnList(const HostImportFile& kind)
{
    const exchange::ExchangeLayout layout = exchange::ReadExchangeLayout(exchangeKindOf(kind));
    const std::optional<std::vector<int>> columns = wholeNumbers(layout.columns, kind.everyColumn);
    if (!columns) throw std::runtime_error(std::string("[CSV_COL] ") + kind.columnKey + " は数値ではありません");
    if (std::all_of(columns->begin(), columns->end(), [](int n) { return n == 0; })) return {};
    return *columns;
}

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

std::optional<ImportSource> FetchImportFile(const std::string& path)
{
    if (exchange::CheckFtpPath(path) == 0) return ImportSource{.file = path, .fromFtp = false};
    std::string found;
    const std::string file = exchange::FtpReceiveFile(exchange::FtpWorkFile(), false, found);
    if (file.empty()) return std::nullopt;
    return ImportSource{.file = file, .fromFtp = true};
}

LoopResult RunImportLines(const HostImportFile& kind, std::string_view fileBytes, const std::vector<int>& columns,
                          RecordStep& step, ImportErrorLog& log, ImportCounts& counts)
{
    std::vector<std::string_view> lines = linesOf(fileBytes);
    std::size_t first = 0;
    if (frame::program().settings.text("SYSTEM", "SKIPSET") == "1" && !lines.empty()) first = 1;

    const LineSplitter splitter = splitterFor(kind, columns.size());
    const int highest = columns.empty() ? 0 : *std::max_element(columns.begin(), columns.end());
    auto reject = [&](std::int32_t lineNumber, const std::string& reason) {
        const std::string message = RecordMessage(lineNumber, reason);
        frame::LogLine(frame::kLogError, message);
        log.PrintToTextFile(frame::kLogError, message);
        ++counts.errors;
    };

    LineBlock block(step.blockConnection());
    auto handle = [&](std::int32_t lineNumber, const StoreResult& result) {
        if (!result.warning.empty()) {
            const std::string message = RecordMessage(lineNumber, result.warning);
            frame::LogLine(frame::kLogWarning, message);
            log.PrintToTextFile(frame::kLogWarning, message);
        }
        if (result.outcome == Stored::Rejected)
            reject(lineNumber, result.reason);
        else if (!block.active())
            ++(result.outcome == Stored::Added ? counts.added : counts.updated);
    };
    std::function<void()> commitBlock;
    // The held lines are written before anything of a later line is
    // reported. When their write did not stand, each goes again on its
    // own; when it lost the block, the statement stands for its first line,
    // which is refused as a line whose write lost the block is.
    auto settle = [&] {
        bool first = true;
        for (const LineBlock::Pending& p : block.writeHeld(step)) {
            if (std::exchange(first, false) && block.lost()) {
                reject(p.lineNumber, kNotWritten);
                continue;
            }
            if (block.lost()) commitBlock();
            handle(p.lineNumber, block.store(step, p.placed, p.lineNumber));
        }
    };
    commitBlock = [&] {
        if (!block.active()) return;
        settle();
        block.commit(step, counts, reject);
        step.showCounts(counts);
    };

    std::int32_t lineNumber = 0;
    FieldArray fields;
    std::vector<std::size_t> badFields;
    for (std::size_t i = first; i < lines.size(); ++i) {
        ++lineNumber;
        if (isBlank(lines[i])) continue;
        if (LoopResult r = splitter.split(lines[i], fields, badFields); !r.completed) {
            commitBlock();
            r.lines = lineNumber;
            return r;
        }
        if (FieldCount(fields, false) != columns.size()) {
            settle();
            reject(lineNumber, "データ項目の数は一致していません！");
        } else if (!badFields.empty()) {
            settle();
            reject(lineNumber, notTextReason(step, columns, fields, badFields));
        } else {
            PlacedFields placed(static_cast<std::size_t>(highest) + 1);
            for (std::size_t j = 0; j < columns.size(); ++j) placed[columns[j]] = std::move(fields[j + 1]);
            if (block.lost()) commitBlock();
            if (!block.active()) {
                handle(lineNumber, step.store(placed, lineNumber));
            } else if (StoreResult result = block.hold(step, placed, lineNumber); result.outcome != Stored::Held) {
                settle();
                if (result.outcome == Stored::Direct) {
                    if (block.lost()) commitBlock();
                    result = block.store(step, placed, lineNumber);
                }
                handle(lineNumber, result);
            }
        }
        if (block.full(step)) {
            commitBlock();
            continue;
        }
        step.showCounts(counts);
    }
    commitBlock();
    return {.completed = true, .failure = {}, .lines = lineNumber};
}

bool RunHostFile(const HostImportFile& kind, const HostFileTexts& texts, RecordStep& step, ImportCounts& counts)
{
    counts = {};
    step.showCounts(counts);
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
    if (!values::PathExists(source->file)) {
        if (texts.noFile) frame::ErrorBox(texts.noFile);
        return false;
    }
    ImportErrorLog log(kind);
    log.reset();
    bool readThrough = false;
    try {
        const LoopResult loop = RunImportLines(kind, readBytes(source->file), columns, step, log, counts);
        if (!loop.completed) frame::ReportFailure(0, kind.function, loop.failure, true);
        readThrough = loop.completed;
    } catch (const std::exception& e) {
        frame::ReportFailure(0, kind.function, e.what(), true);
    }
    log.close();
    step.showCounts(counts);
    if (readThrough && backedUp(kind, *source, counts)) BackupProcessedFile(source->file, false);
    return true;
}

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
        pattern = path.substr(sep == std::string::npos ? 0 : sep + 1) + "*.*";
        if (folder.empty()) folder = "./";
    }
    int count = 0;
    std::vector<std::string> names(1);
    values::ListMatchingFiles(folder, pattern, count, names);
    std::sort(names.begin() + 1, names.end());
    std::vector<std::string> files;
    for (std::size_t i = 1; i < names.size(); ++i) files.push_back(folder + names[i]);
    return files;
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
    for (const std::string& listed : files) {
        if (!values::PathExists(listed)) continue;
        const std::string name = values::FileNameOf(listed, true);
        info("受信ファイル「" + name + "」開始...");
        std::string file = listed;
        if (convert) {
            const std::optional<std::string> converted = convert(listed);
            if (!converted) {
                run.stopped = true;
                break;
            }
            file = *converted;
        }
        ImportCounts counts;
        RunSumStep sum(step, runCounts);
        LoopResult loop;
        try {
            loop = RunImportLines(kind, readBytes(file), columns, sum, log, counts);
        } catch (const std::exception& e) {
            loop.completed = false;
            loop.failure = e.what();
        }
        run.lastLines = loop.lines;
        runCounts += counts;
        if (!loop.completed) {
            frame::ReportFailure(0, kind.function, loop.failure, true);
            run.stopped = true;
            break;
        }
        info("受信ファイル「" + name + "」終了(受信件数：" + std::to_string(counts.errors + counts.added) +
             ";エラー件数：" + std::to_string(counts.errors) + ";新規追加件数：" + std::to_string(counts.added) + ").");
        ++run.filesRead;
        step.showCounts(kind.fileCountsAtEnd ? counts : runCounts);
        if (file == listed && backedUp(kind, source, counts)) BackupProcessedFile(listed, false);
    }
    log.close();
    return run;
}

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
