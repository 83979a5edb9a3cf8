#include "warehouse/exchange/export.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/exchange/ftp_paths.h"
#include "warehouse/exchange/layouts.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodslines/goods_line.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stock/total.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exchange {

namespace {

enum class Source { GoodsIn, GoodsOut, Stock, Mixing };

struct ResultKind {
    std::int16_t kind;
    int mode;                  // its exchange kind (path, layout and captions)
    const char* writeModeKey;  // [FACTGETSET]; null: always replaced
    Source source;
    const char* contentKey;  // [FACTGETSET] outputmode of the goods-line queries
    std::int16_t codetype;
    // Quantity columns, compared with the list entry exactly as written.
    std::array<const char*, 2> quantities;
    bool checkPathAfterQuery;
};

constexpr std::array<ResultKind, 6> kResultKinds{{
    {1, 3, "OIWRMODE", Source::GoodsIn, "OICONTENT", 0, {"13", "14"}, false},
    {2, 4, "OOWRMODE", Source::GoodsOut, "OOCONTENT", 0, {"13", "14"}, false},
    {3, 6, nullptr, Source::Stock, nullptr, 0, {"7", nullptr}, true},
    {4, 23, "OIGWRMODE", Source::GoodsIn, "OIGCONTENT", 1, {nullptr, nullptr}, false},
    {5, 24, "OOGWRMODE", Source::GoodsOut, "OOGCONTENT", 1, {nullptr, nullptr}, false},
    {6, 25, "OIWRMODE_COMBI", Source::Mixing, nullptr, 0, {nullptr, nullptr}, false},
}};

// Kind 6's columns: goods quantities, the make time and comment (dates),
// and the flag the export makes of instruction and batch number.
constexpr std::array<int, 6> kMixingQuantities{8, 15, 18, 19, 20, 21};
constexpr std::array<int, 2> kMixingDates{12, 29};
constexpr int kMixingFlag = 27;

const frame::StartupSettings& settings()
{
    return frame::program().settings;
}

std::optional<int> wholeNumber(std::string_view text)
{
    const std::string t = platform::vb::Trim(text);
    int n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return n;
}

// A stored date or date and time ("yyyy-mm-dd hh:mm:ss", "yyyy/mm/dd",
// "yyyymmdd"); empty when the text is none.
std::optional<platform::vb::DateTime> dateOf(std::string_view text)
{
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != '-' && c != '/' && c != ' ' && c != ':' && c != 'T')
            return std::nullopt;
    }
    if (digits.size() != 8 && digits.size() != 12 && digits.size() != 14) return std::nullopt;
    auto part = [&](std::size_t at, std::size_t n) { return std::stoi(digits.substr(at, n)); };
    platform::vb::DateTime d{part(0, 4), part(4, 2), part(6, 2), 0, 0, 0};
    if (digits.size() >= 12) {
        d.hour = part(8, 2);
        d.minute = part(10, 2);
    }
    if (digits.size() == 14) d.second = part(12, 2);
    if (!platform::vb::isValidDate(d.year, d.month, d.day) || d.hour > 23 || d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

// The text in a date pattern; a text that is no date stays as it is.
std::string asDate(std::string_view text, std::string_view pattern)
{
    const auto d = dateOf(text);
    return d ? platform::vb::Format(*d, pattern) : std::string(text);
}

std::string asNumber(std::string_view text, std::string_view pattern)
{
    return platform::vb::IsNumeric(text) ? platform::vb::Format(platform::vb::CDbl(text), pattern) : std::string(text);
}

bool contains(const auto& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A layout checked once, so that a record can only fail on its values.
struct CheckedLayout {
    RecordFormat format = RecordFormat::Csv;
    std::vector<std::string> entries;  // as written
    std::vector<int> columns;          // their numbers
    std::vector<int> widths;           // fixed formats only
    std::vector<std::string> captions;
};

struct Refusal {
    std::string message;
};

std::string layoutMessage(const std::string& what)
{
    return "実績データの送信レイアウトが正しくありません！\r" + what + "を確認して下さい。";
}

std::optional<Refusal> checkLayout(const ResultKind& rk, const ExchangeKind& ek, const ExchangeLayout& l,
                                   const std::string& section, const std::string& key, CheckedLayout& out)
{
    if (!l.format) return Refusal{layoutMessage("[SET] " + FormatKey(ek) + " 【" + l.formatText + "】")};
    out.format = *l.format;
    out.captions = l.captions;
    if (l.columns.empty()) return Refusal{layoutMessage("[" + section + "] " + key)};
    for (const std::string& e : l.columns) {
        const auto c = wholeNumber(e);
        if (!c || *c < 1 || *c > static_cast<int>(l.captions.size()))
            return Refusal{layoutMessage("[" + section + "] " + key + " の列番号【" + e + "】と [SET] SETDATA" +
                                         std::to_string(rk.mode) + " の項目名")};
        out.entries.push_back(e);
        out.columns.push_back(*c);
    }
    if (out.format == RecordFormat::Csv) return std::nullopt;
    if (l.widths.size() < l.columns.size()) return Refusal{layoutMessage("[CSV_COL] " + WidthsKey(ek) + " の桁数の数")};
    for (const std::string& w : l.widths) {
        const auto n = wholeNumber(w);
        if (!n) return Refusal{layoutMessage("[CSV_COL] " + WidthsKey(ek) + " の桁数【" + w + "】")};
        out.widths.push_back(*n);
    }
    return std::nullopt;
}

class RecordMaker {
public:
    RecordMaker(const ResultKind& rk, const ExchangeKind& ek, const CheckedLayout& l)
        : rk_(rk), ek_(ek), l_(l), zore_(frame::program().EditionKey == "ZORE")
    {
    }

    // The record of one row, or why the row cannot be sent.
    std::optional<Refusal> make(const std::vector<std::string>& row, std::size_t rowNumber, std::string& record) const
    {
        record.clear();
        const char* separator = l_.format == RecordFormat::Fixed ? "" : ",";
        for (std::size_t p = 0; p < l_.columns.size(); ++p) {
            const int c = l_.columns[p];
            if (c > static_cast<int>(row.size()))
                return Refusal{"実績データの列番号【" + l_.entries[p] + "】が実績データにありません！\r[CSV_COL] " +
                               ek_.columnKey + " を確認して下さい。"};
            std::string field;
            if (auto refused = fieldOf(p + 1, c, row, rowNumber, field)) return refused;
            if (p > 0) record += separator;
            record += field;
        }
        return std::nullopt;
    }

private:
    bool quantity(std::size_t p) const
    {
        const std::string& e = l_.entries[p - 1];
        return std::any_of(rk_.quantities.begin(), rk_.quantities.end(), [&](const char* q) { return q && e == q; });
    }

    std::optional<Refusal> fieldOf(std::size_t p, int c, const std::vector<std::string>& row, std::size_t rowNumber,
                                   std::string& field) const
    {
        const std::string& v = row[c - 1];
        if (l_.format == RecordFormat::Csv) {
            field = csvField(p, c, v, row);
            return std::nullopt;
        }
        const int w = l_.widths[p - 1];
        if (zore_ && p == 1 && !quantity(p)) {
            field = "K";
        } else if (w <= 0) {
            field.clear();
        } else if (quantity(p)) {
            if (!platform::vb::IsNumeric(v)) {
                // An unknown quantity keeps its place, so that the fields
                // after it stay where the host reads them.
                field = values::PadBytes("", w);
            } else if (auto fitted = FormatFixedNumber(v, w)) {
                field = *fitted;
            } else {
                return Refusal{"実績データ " + std::to_string(rowNumber) + " 行目の" + l_.captions[c - 1] + "【" + v +
                               "】は送信ファイルの桁数【" + std::to_string(w) +
                               "】に入りません！\r送信ファイルは作成しませんでした。[CSV_COL] " + WidthsKey(ek_) +
                               " を確認して下さい。"};
            }
        } else {
            field = zoreFixedField(p, w, v);
        }
        return std::nullopt;
    }

    std::string csvField(std::size_t p, int c, const std::string& v, const std::vector<std::string>& row) const
    {
        if (quantity(p)) return values::FormatQtyText(v, 1, values::kPartsQty);
        if (rk_.source != Source::Mixing) return v;
        if (contains(kMixingQuantities, c)) return values::FormatQtyText(v, 1, values::kGoodsQty);
        if (contains(kMixingDates, c) && !v.empty())
            return p == 1 ? asDate(platform::vb::Left(v, 19), "yyyy-mm-dd hh:nn:ss")
                          : asDate(platform::vb::Left(v, 10), "yyyymmdd");
        if (c == kMixingFlag) return platform::vb::Right(row[0], 4) + asNumber(row.size() > 1 ? row[1] : "", "0000");
        return v;
    }

    // A text field: fitted to its width; the edition ZORE rewrites some
    // positions of the format without separators around it.
    std::string zoreFixedField(std::size_t p, int w, const std::string& v) const
    {
        const bool zoreFixed = zore_ && l_.format == RecordFormat::Fixed;
        std::string t = v;
        if (zoreFixed && p == 3) t = asDate(v, "yymmdd");
        if (zoreFixed && p == 4) t = platform::vb::Right(v, static_cast<std::size_t>(w));
        if (zoreFixed && p == 7) t = "0000";
        std::string fitted = values::PadBytes(t, w);
        if (zoreFixed && p == 5) fitted = asNumber(fitted, "00");
        return fitted;
    }

    const ResultKind& rk_;
    const ExchangeKind& ek_;
    const CheckedLayout& l_;
    bool zore_;
};

// Points the source at the private query file for one query, and back.
template <class Source>
std::int32_t intoFile(Source& s, const std::string& file, const std::function<std::int32_t()>& query)
{
    struct Back {
        Source& s;
        ~Back() { s.RestoreSqlFileName(); }
    } back{s};
    s.SetSqlFileName(file);
    return query();
}

std::int32_t runQuery(const ResultKind& rk, ResultSources& src, const std::string& file)
{
    const std::int16_t method = settings().int16("FACTGETSET", "METHODOUT");
    const std::int16_t fromDetail = settings().int16("SYSTEM", "FACTFROMIODETAIL");
    const std::int16_t content = rk.contentKey ? settings().int16("FACTGETSET", rk.contentKey) : 0;
    switch (rk.source) {
        case Source::GoodsIn:
            return intoFile(src.input, file,
                            [&] { return src.input.GetDataForExport(method, fromDetail, content, rk.codetype); });
        case Source::GoodsOut:
            return intoFile(src.output, file,
                            [&] { return src.output.GetDataForExport(method, fromDetail, content, rk.codetype); });
        case Source::Stock:
            return intoFile(src.total, file, [&] {
                std::int16_t flag = 0;
                return src.total.GetDataForExport(flag);
            });
        case Source::Mixing:
            return intoFile(src.mixing, file, [&] { return src.mixing.GetDataForExport(1); });
    }
    return -1;
}

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', at);
        out.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) return out;
        at = tab + 1;
    }
}

// Every record of the query file, CP932 with CR LF, or the refusal of one.
std::optional<Refusal> makeRecords(const std::string& queryFile, const RecordMaker& maker, std::string& bytes)
{
    std::ifstream in(queryFile, std::ios::binary);
    if (!in) return Refusal{"実績データのファイル【" + queryFile + "】を開けません！"};
    std::string line, record;
    std::size_t n = 0;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++n;
        if (auto refused = maker.make(splitTabs(platform::text::utf8(line)), n, record)) return refused;
        bytes += platform::text::cp932(record);
        bytes += "\r\n";
    }
    return std::nullopt;
}

const ResultKind* resultKind(std::int16_t kind)
{
    const auto rk =
        std::find_if(kResultKinds.begin(), kResultKinds.end(), [kind](const ResultKind& k) { return k.kind == kind; });
    return rk == kResultKinds.end() ? nullptr : &*rk;
}

ExportOutcome refuse(const Refusal& r)
{
    frame::LogLine(frame::kLogError, r.message);
    frame::ErrorBox(r.message);
    return ExportOutcome::Failed;
}

MixingResults*& usedMixing()
{
    static MixingResults* used = nullptr;
    return used;
}

SendStepWatch& sendStepWatch()
{
    static SendStepWatch watch = nullptr;
    return watch;
}

void reached(std::int16_t kind, SendStep step)
{
    if (sendStepWatch()) sendStepWatch()(kind, step);
}

// The goods-line records whose snapshot a kind's send reads and marks;
// none for the stock and the mixing results, which keep no snapshot.
goodslines::GoodsLine* snapshotRecords(const ResultKind& rk, ResultSources& src)
{
    if (rk.source == Source::GoodsIn) return &src.input;
    if (rk.source == Source::GoodsOut) return &src.output;
    return nullptr;
}

std::string exportQueryFile()
{
    return frame::program().paths.tmp + "SQLTemp_out.txt";
}

// The kind's rows written to the export's query file: their count, or
// nullopt once the refusal was said. A query that failed after reporting
// it answers 0 rows too; only a result file it wrote tells an empty day
// from it.
std::optional<std::int32_t> queriedRows(const ResultKind& rk, const ExchangeKind& ek, ResultSources& sources)
{
    const std::string queryFile = exportQueryFile();
    std::error_code ec;
    std::filesystem::remove(queryFile, ec);
    const std::int32_t rows = runQuery(rk, sources, queryFile);
    if (rows < 0 || (rows == 0 && !std::filesystem::exists(queryFile, ec))) {
        refuse({"実績データ【" + std::string(ek.contents) + "】を読めません！"});
        return std::nullopt;
    }
    return rows;
}

// A kind without a send file: nothing is lost when it has no rows, and the
// stock, which no clean-up deletes, is simply not sent; results the host
// was to get are refused, so that the close keeps them for the next one.
ExportOutcome withoutPath(const ResultKind& rk, const ExchangeKind& ek, ResultSources& sources)
{
    if (rk.source == Source::Stock) return ExportOutcome::NoPath;
    const std::optional<std::int32_t> rows = queriedRows(rk, ek, sources);
    if (!rows) return ExportOutcome::Failed;
    if (*rows == 0) return ExportOutcome::NoPath;
    return refuse({"実績データ【" + std::string(ek.contents) + "】の送信先 [PATH] " + ek.pathKey +
                   " が設定されていないため、送信できません！送信先を設定してください。"});
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Where a kind's records go: the host's file itself, or the remote file of
// an FTP location through the kind's work file. Either way the new file is
// made whole beside the host's first (the host's old records in front of
// the new ones when appending) and then takes its place in one rename, so
// that a stop at any point leaves the host's file old or new, never half
// written, and a staged file still waiting tells a send that did not reach
// the host from one that did.
class SendRoad {
public:
    SendRoad(std::string path, std::int16_t kind, bool ftp)
        : path_(std::move(path)), kind_(kind), ftp_(ftp), location_(FtpLocation())
    {
    }

    bool stage(const std::string& bytes, bool append) const
    {
        if (!ftp_) return stageLocally(StagedFileName(path_, kind_), bytes, append);
        const std::string work = SendWorkFile(kind_);
        if (!stageLocally(work, bytes, false)) return false;
        FtpLocation() = location_;
        return !FtpStageFile(work, kind_, false).empty();
    }
    // Whether the staged file still waits; nullopt when that cannot be
    // told (reported).
    std::optional<bool> staged() const
    {
        if (ftp_) {
            FtpLocation() = location_;
            const std::int16_t waits = FtpStagedFileWaits(kind_, false);
            if (waits < 0) return std::nullopt;
            return waits == 1;
        }
        std::error_code ec;
        const bool waits = std::filesystem::exists(StagedFileName(path_, kind_), ec);
        if (ec) {
            refuse({"送信ファイル【" + StagedFileName(path_, kind_) + "】を確認できません！"});
            return std::nullopt;
        }
        return waits;
    }
    bool publish() const
    {
        if (ftp_) {
            FtpLocation() = location_;
            return !FtpPublishStagedFile(kind_, false).empty();
        }
        const std::string staged = StagedFileName(path_, kind_);
        if (::rename(staged.c_str(), path_.c_str()) != 0) {
            refuse({"送信ファイル【" + path_ + "】に書き込めません！"});
            return false;
        }
        flushFolder(path_);
        return true;
    }

private:
    // The file's new content written and flushed under name, the mode of
    // the host's file kept.
    bool stageLocally(const std::string& name, const std::string& bytes, bool append) const
    {
        std::string content;
        struct stat old {};
        const bool hasOld = !ftp_ && ::stat(path_.c_str(), &old) == 0;
        if (append && hasOld) {
            std::ifstream in(path_, std::ios::binary);
            content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad()) {
                refuse({"送信ファイル【" + path_ + "】を読めません！"});
                return false;
            }
        }
        content += bytes;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        bool ok =
            fd >= 0 && (!hasOld || ::fchmod(fd, old.st_mode & 07777) == 0) && writeAll(fd, content) && ::fsync(fd) == 0;
        if (fd >= 0) ok = ::close(fd) == 0 && ok;
        if (!ok) refuse({"送信ファイル【" + name + "】に書き込めません！"});
        return ok;
    }
    // The folder's entry of the renamed file reaches the disk only when the
    // folder is flushed too.
    static void flushFolder(const std::string& path)
    {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }

    std::string path_;
    std::int16_t kind_;
    bool ftp_;
    FtpLocationRecord location_;
};

}  // namespace

void WatchSendSteps(SendStepWatch watch)
{
    sendStepWatch() = watch;
}

std::int32_t NoMixingResultsYet::GetDataForExport(std::int16_t)
{
    if (!file_.empty()) std::ofstream(file_, std::ios::binary | std::ios::trunc) << "designationid\tcurrentnum\r\n";
    return 0;
}

bool ExportDelivered(ExportOutcome outcome)
{
    return outcome != ExportOutcome::Failed && outcome != ExportOutcome::KeptForLater;
}

ResultSources& SharedResultSources()
{
    static goodsin::Cls_Input input;
    static goodsout::Cls_Output output;
    static stock::Cls_Total total;
    static NoMixingResultsYet noMixing;
    static std::optional<ResultSources> sources;
    MixingResults& mixing = usedMixing() ? *usedMixing() : noMixing;
    // A mixing object given later replaces the one without results.
    if (!sources || &sources->mixing != &mixing) sources.emplace(ResultSources{input, output, total, mixing});
    return *sources;
}

void UseMixingForResults(MixingResults& mixing)
{
    usedMixing() = &mixing;
}

std::string SendWorkFile(std::int16_t kind)
{
    return frame::program().paths.tmp + "ftp" + std::to_string(kind) + ".tmp";
}

ExportOutcome ExportResults(std::int16_t kind, const std::string& section, const std::string& key)
{
    return ExportResults(kind, section, key, SharedResultSources());
}

ExportOutcome ExportResults(std::int16_t kind, const std::string& section, const std::string& key,
                            ResultSources& sources)
{
    const ResultKind* rk = resultKind(kind);
    if (!rk) return ExportOutcome::Failed;
    const ExchangeKind& ek = *ExchangeKindOfMode(rk->mode);
    const std::string path = platform::vb::Trim(settings().text("PATH", ek.pathKey));
    if (path.empty()) return withoutPath(*rk, ek, sources);

    bool ftp = !rk->checkPathAfterQuery && CheckFtpPath(path) != 0;
    // Edition ZORE keeps kind 1 back over FTP, in the write mode's way.
    const bool keepBack = ftp && frame::program().EditionKey == "ZORE" && kind == 1;
    // A kind the open snapshot has sent goes out once: a send stopped after
    // its file took the host's place, or a close stopped after the send,
    // sends nothing again.
    goodslines::GoodsLine* records = keepBack ? nullptr : snapshotRecords(*rk, sources);
    if (records) {
        const std::optional<goodslines::GoodsLine::Handover> handed = records->sendHandover(kind);
        if (!handed) return ExportOutcome::Failed;
        if (*handed == goodslines::GoodsLine::Handover::Done) return ExportOutcome::AlreadySent;
        if (*handed == goodslines::GoodsLine::Handover::Staged) {
            const std::optional<bool> waits = SendRoad(path, kind, ftp).staged();
            if (!waits) return ExportOutcome::Failed;
            if (!*waits) {
                records->markHandover(kind, goodslines::GoodsLine::Handover::Done);
                return ExportOutcome::AlreadySent;
            }
        }
    }
    const std::string queryFile = exportQueryFile();
    const std::optional<std::int32_t> queried = queriedRows(*rk, ek, sources);
    if (!queried) return ExportOutcome::Failed;
    const std::int32_t rows = *queried;
    if (rows == 0) {
        // Nor will the snapshot have rows for the kind later, when its close
        // has gone on.
        if (records && !records->markHandover(kind, goodslines::GoodsLine::Handover::Done))
            return ExportOutcome::Failed;
        return ExportOutcome::NoRows;
    }
    if (rk->checkPathAfterQuery) ftp = CheckFtpPath(path) != 0;

    CheckedLayout layout;
    if (auto refused = checkLayout(*rk, ek, ReadExchangeLayout(ek, section, key), section, key, layout))
        return refuse(*refused);
    std::string bytes;
    if (auto refused = makeRecords(queryFile, RecordMaker(*rk, ek, layout), bytes)) return refuse(*refused);

    // Over FTP each kind has a work file of its own, made afresh: the old
    // file on the server is kept under its stamped name, so nothing is sent
    // twice.
    const bool append = rk->writeModeKey && settings().int16("FACTGETSET", rk->writeModeKey) == 0 && (!ftp || keepBack);
    if (keepBack) {
        std::ofstream out(SendWorkFile(kind), std::ios::binary | (append ? std::ios::app : std::ios::trunc));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) return refuse({"送信ファイル【" + SendWorkFile(kind) + "】に書き込めません！"});
        return ExportOutcome::KeptForLater;
    }
    const SendRoad road(path, kind, ftp);
    if (!road.stage(bytes, append)) return ExportOutcome::Failed;
    reached(kind, SendStep::Staged);
    if (records && !records->markHandover(kind, goodslines::GoodsLine::Handover::Staged)) return ExportOutcome::Failed;
    reached(kind, SendStep::Marked);
    if (!road.publish()) return ExportOutcome::Failed;
    reached(kind, SendStep::HandedOver);
    // Left unmarked, the next send finds the staged file gone and marks it.
    if (records) records->markHandover(kind, goodslines::GoodsLine::Handover::Done);
    reached(kind, SendStep::Done);
    return ftp ? ExportOutcome::Sent : ExportOutcome::Written;
}

std::optional<std::string> MakeResultRecord(std::int16_t kind, const ExchangeLayout& layout,
                                            const std::vector<std::string>& row, std::string& refusal)
{
    refusal.clear();
    const ResultKind* rk = resultKind(kind);
    if (!rk) {
        refusal = "no result kind " + std::to_string(kind);
        return std::nullopt;
    }
    const ExchangeKind& ek = *ExchangeKindOfMode(rk->mode);
    CheckedLayout checked;
    std::string record;
    std::optional<Refusal> refused = checkLayout(*rk, ek, layout, "CSV_COL", ek.columnKey, checked);
    if (!refused) refused = RecordMaker(*rk, ek, checked).make(row, 1, record);
    if (refused) {
        refusal = refused->message;
        return std::nullopt;
    }
    return record;
}

std::optional<std::string> FormatFixedNumber(std::string_view text, int width)
{
    if (!platform::vb::IsNumeric(text) || width <= 0) return std::string();
    const double n = platform::vb::RoundHalfAway(platform::vb::CDbl(text), 0);
    const std::string digits = platform::vb::Format(std::fabs(n), "0");
    if (n < 0) {
        if (width < 2 || static_cast<int>(digits.size()) > width - 1) return std::nullopt;
        return "-" + values::PadBytesZero(digits, width - 1);
    }
    if (static_cast<int>(digits.size()) > width) return std::nullopt;
    return values::PadBytesZero(digits, width);
}

std::int32_t NumberOrZero(std::string_view text)
{
    return platform::vb::IsNumeric(text) ? values::ToLongOrZero(text) : 0;
}

}  // namespace exchange
