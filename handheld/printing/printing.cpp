/*
 * Takes data files from the data folder to a printer road and later deletes their renamed
 * leftovers. DataPrinter::scan lists names pattern by pattern and gives each to printFile, which
 * looks for the "_@" line, has loadFormat read the named format into loaded_, and passes the
 * remaining lines to the road of that format's printer type. A failure leaves its reason in
 * error_, which scan shows in the retry question. loaded_ outlives a printed file, so a later file
 * without a "_@" line still finds a format, while a failed load or print drops it.
 * CleanupSchedule::tick runs cleanUp apart from all this, at its own interval.
 */
#include "handheld/printing.h"

#include "common/yvlib.h"
#include "handheld/fonts.h"
#include "handheld/protocol.h"
#include "handheld/roads.h"
#include "handheld/settings.h"
#include "platform/handheld/device.h"
#include "platform/text.h"
#include "platform/ui/message.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <tuple>

namespace handheld::printing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "Pocketlay";
constexpr std::size_t kMaxPatternChars = 127;
// No format with its images comes near this; a bigger file is no format.
constexpr std::uintmax_t kMaxFormatBytes = 64u << 20;
constexpr long long kCleanupSeconds = 12 * 3600;

std::string formatted(const char* format, const std::string& value)
{
    // The format must hold exactly one "%s". The value replaces those two characters, so both
    // lengths plus one for the NUL always suffice.
    std::vector<char> text(std::string_view(format).size() + value.size() + 1);
    std::snprintf(text.data(), text.size(), format, value.c_str());
    return text.data();
}

std::string openFailedText(const std::string& path)
{
    return formatted("\"%s\"ファイルオーペン（読み込み）に失敗しました。", path);
}
std::string loadFailedText(const std::string& path)
{
    return formatted("フォーマット(%s)ロードに失敗しました。", path);
}

// Cut to at most n characters of UTF-8.
std::string cutChars(std::string text, std::size_t n)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls
        // just before the lead byte of character n + 1. With n = 1, the bytes C3 A9 61 are cut to
        // C3 A9, never to half a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == n) {
            text.resize(i);
            break;
        }
    }
    return text;
}

// printFile picks the road by printerType, not by position. A format with a type that is not
// listed here, such as 2, ends in the printer type error.
constexpr std::array<Road, 3> kRoads = {{
    {.printerType = 0, .name = "携帯プリンタ", .print = portableRoad},
    {.printerType = 1, .name = "RZプリンタ", .print = rzRoad},
    {.printerType = 3, .name = "Starプリンタ", .print = starRoad},
}};

// A data file's lines as wide text: CP932 decoded, the line end taken off,
// a longer line given in pieces of the longest.
class FileLines final : public Lines {
public:
    explicit FileLines(std::istream& in) : in_(in) {}
    std::optional<std::string> next() override
    {
        // A new line is read only when nothing is left over from the last one. An empty line in
        // the file therefore comes out once as an empty string, and a line of 5000 characters as
        // pieces of 2048, 2048 and 904.
        if (pending_.empty()) {
            std::string raw;
            if (!std::getline(in_, raw)) return std::nullopt;
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            pending_ = platform::text::fromCp932(raw).text;
        }
        std::string line = cutChars(pending_, kMaxLineChars);
        pending_.erase(0, line.size());
        return line;
    }

private:
    std::istream& in_;
    std::string pending_;
};

// Names are copied out before the list is freed, so the caller may rename files while it walks the
// result. Entries with attribute bit 0x10 and names that do not convert from UTF-16 are left out.
std::vector<std::string> matchingNames(const fs::path& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    const std::string search = platform::text::cp932((folder / pattern).string());
    YvFindRecord* list = nullptr;
    const std::int32_t n = YvDirByName(search.c_str(), &list, 1, 1);
    for (std::int32_t i = 0; i < n; ++i) {
        if (list[i].attributes & 0x10) continue;
        std::optional<std::string> name = platform::text::fromUtf16(std::u16string_view(list[i].fileName));
        if (name) names.push_back(*name);
    }
    if (list) YvDirFreeMem(list);
    return names;
}

bool renameToBak(const std::string& localPath)
{
    const std::string path = platform::text::cp932(localPath);
    const bool ok = YvRenameFileExt(path.c_str(), "bak") != 0;
    if (!ok) settings::trace(kTag, "%s could not be renamed to .bak", localPath.c_str());
    return ok;
}

// Days since 1970-01-01 of a calendar date.
long long daysOf(int y, int m, int d)
{
    // January and February count as months of the year before, which puts the leap day at the end
    // of the shifted year. For 1970-01-01 that gives year 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Local time without milliseconds or time zone, fit only for differences between readings of the
// same clock.
long long secondsOf(const platform::LocalTime& t)
{
    return daysOf(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// Tuples compare from the first member on, so the order year to millisecond makes "<" mean
// "earlier".
auto tupleOf(const platform::LocalTime& t)
{
    return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
}

// A folder named in a data file lies below the suite's folder and never
// climbs out of it.
bool allowedFormatPath(std::string path)
{
    // Only this copy is changed, so that both kinds of slash are checked alike; the caller goes on
    // with the name as it was written.
    for (char& c : path)
        if (c == '/') c = '\\';
    const std::string suite = platform::text::upperAscii(std::string(platform::handheld::kSuiteFolder));
    if (platform::text::upperAscii(path.substr(0, suite.size())) != suite) return false;
    std::size_t start = 0;
    // The last part has no backslash behind it; end is then the length, and start moves one past
    // it, which ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part = std::string_view(path).substr(start, end - start);
        if (part == ".." || part == ".") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::optional<std::string> FieldSplitter::next(std::size_t limit)
{
    if (done_) return std::nullopt;
    // A separator inside quotes does not cut: "A,'B,C',D" gives A, 'B,C' and D. A quote left open
    // takes the rest of the text, but the next text starts unquoted.
    bool quoted = false;
    std::size_t end = pos_;
    while (end < text_.size() && (text_[end] != separator_ || quoted)) {
        if (text_[end] == '\'') quoted = !quoted;
        ++end;
    }
    // The limit shortens only what is returned. The position still moves past the whole field, so
    // the excess is dropped and does not turn up as the next field.
    std::string field = cutChars(std::string(text_.substr(pos_, end - pos_)), limit);
    // Reaching the end sets done_, but a separator as the last character does not: "A," gives A,
    // then one empty field, then nothing.
    if (end >= text_.size())
        done_ = true;
    else
        pos_ = end + 1;
    return field;
}

std::vector<std::size_t> handheldFieldTable(const std::vector<labelformat::FmtObjectEntry>& entries)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const labelformat::FmtObjectEntry& e = entries[i];
        if (e.source() != labelformat::kSourceInput) continue;
        const unsigned mode = e.flags & 0x0F;
        // The rows are indexes into entries and hold only while its order stays. Flags 0x12 give
        // mode 2, so with recordSize 0x2040 the object is left out; flags 0x14 give mode 4 and it
        // is kept.
        if (mode >= 1 && mode <= 3 && (e.recordSize & 0x2000)) continue;
        rows.push_back(i);
    }
    return rows;
}

std::span<const Road> builtInRoads()
{
    return kRoads;
}

Settings currentSettings()
{
    return {.dataDir = settings::text(settings::kDataDir),
            .patterns = settings::text(settings::kPatterns),
            .family = settings::number(settings::kHtPrinter)};
}

void DataPrinter::setError(std::string text)
{
    error_ = cutChars(std::move(text), kMaxErrorChars);
}

bool DataPrinter::loadFormat(const std::string& name, long family)
{
    // A colon counts as a folder too, so a name with a drive must pass allowedFormatPath like one
    // with slashes. A plain name goes into the format folder of the printer family. An empty
    // device marks a refused name.
    const bool withFolder = name.find_first_of("\\/:") != std::string::npos;
    std::string device;
    if (withFolder)
        device = allowedFormatPath(name) ? name : std::string();
    else if (!name.empty() && name != "." && name != "..")
        device = std::string(settings::formatFolder(family).value_or("\\")) + name;
    auto fail = [&](const char* why) {
        settings::trace(kTag, "format %s not loaded: %s", name.c_str(), why);
        setError(loadFailedText(device.empty() ? name : device));
        return false;
    };
    if (device.empty()) return fail("the name leaves the suite's folder");
    if (protocol::isPartialName(name)) return fail("the format is still being received");
    const fs::path local = settings::localPath(device);
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(local, ec);
    // The size is checked before the buffer is allocated, and ec first, because size holds no
    // usable value after an error.
    if (ec || size > kMaxFormatBytes) return fail("missing or too large");
    std::ifstream in(local, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return fail("cannot be read");
    labelformat::ReadResult r = labelformat::readFormat(bytes);
    if (r.fault != labelformat::Fault::None) return fail("not a label format");
    LoadedFormat f;
    f.condition = r.file.header.condition;
    f.headDensity = fonts::headDensity(f.condition.printerType);
    // Must come before the move below, which takes the entries out of r.file. The indexes stay
    // right because the move keeps their order.
    f.fieldTable = handheldFieldTable(r.file.entries);
    f.file = std::move(r.file);
    f.path = device;
    f.baseName = local.stem().string();
    // Set only after every check has passed, so a failing load never leaves a half-filled format;
    // printFile does the reset.
    loaded_ = std::move(f);
    return true;
}

bool DataPrinter::printFile(const std::string& localPath, long family)
{
    bool ok = false;
    {
        std::ifstream in(localPath, std::ios::binary);
        if (!in) {
            setError(openFailedText(localPath));
            return false;
        }
        FileLines lines(in);
        bool loadedHere = true;
        // Lines before the first "_@" line are skipped. The break leaves the reader just behind
        // it, so the road gets only the lines that follow.
        while (std::optional<std::string> line = lines.next()) {
            if (line->starts_with("_@")) {
                loadedHere = loadFormat(line->substr(2), family);
                break;
            }
        }
        if (!loadedHere) {
            loaded_.reset();
            return false;
        }
        if (!loaded_) {
            setError(loadFailedText(""));
            return false;
        }
        const Road* road = nullptr;
        for (const Road& r : roads_)
            if (r.printerType == loaded_->condition.printerType) road = &r;
        if (road) {
            RoadJob job{.format = *loaded_, .lines = lines, .error = error_};
            if (progress_) {
                const std::string name = fs::path(localPath).filename().string();
                long labels = 0;
                progress_(name, labels);
                // The road reports labels per call and the lambda keeps the running total: calls
                // with 3 and 2 are passed on as 3 and 5.
                job.sent = [this, name, labels](long n) mutable { progress_(name, labels += n); };
            }
            ok = road->print(*road, job);
            error_ = cutChars(error_, kMaxErrorChars);
        } else {
            setError("フォーマットのプリンタ種別(" + std::to_string(loaded_->condition.printerType) +
                     ")はこの端末では印刷できません。プリンタ種別を直してください。");
        }
        settings::trace(kTag, "%s %s by %s", localPath.c_str(), ok ? "printed" : "not printed",
                        road ? road->name : "no road of its printer type");
    }
    if (!ok) {
        // The next file must then name its own format. A file that could not be opened returns
        // earlier and leaves loaded_ as it was.
        loaded_.reset();
        return false;
    }
    // The stream is closed by now, as its block has ended. A failed rename is only traced and the
    // result stays true, since false would make scan offer to print the same labels again.
    renameToBak(localPath);
    return true;
}

std::vector<std::string> DataPrinter::scan(const Settings& s)
{
    std::vector<std::string> handled;
    const fs::path folder = settings::localPath(s.dataDir);
    FieldSplitter patterns(s.patterns, ',');
    while (std::optional<std::string> pattern = patterns.next(kMaxPatternChars)) {
        if (pattern->empty()) continue;
        // Each pattern is searched only after the files of the one before are handled, so a file
        // that fits two patterns is normally already renamed when the second search runs.
        for (const std::string& name : matchingNames(folder, *pattern)) {
            // A file still being received is no data file yet.
            if (protocol::isPartialName(name)) continue;
            const std::string path = (folder / name).string();
            // Entered once, before the first try, so the result also holds files that were given
            // up.
            handled.push_back(name);
            while (!printFile(path, s.family)) {
                platform::ui::MessageRequest ask;
                ask.title = std::string(kRetryTitle);
                ask.text = error_ + "\r\n再試行しますか？";
                ask.icon = platform::ui::Icon::Question;
                ask.buttons = platform::ui::Buttons::YesNo;
                // Nobody to answer: the file is given up rather than tried
                // for ever.
                ask.defaultButton = platform::ui::Button::No;
                if (platform::ui::showMessage(ask) != platform::ui::Button::Yes) {
                    renameToBak(path);
                    break;
                }
            }
        }
    }
    return handled;
}

int cleanUp(const Settings& s, const platform::Clock& clock)
{
    const fs::path folder = settings::localPath(s.dataDir);
    const std::string search = platform::text::cp932((folder / "*.BAK").string());
    YvFindRecord* list = nullptr;
    const std::int32_t n = YvDirByName(search.c_str(), &list, 0, 0);
    platform::LocalTime limit = clock.now();
    limit.hour = 0;
    int removed = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        std::optional<std::string> name = platform::text::fromUtf16(std::u16string_view(list[i].fileName));
        if (!name) continue;
        const fs::path path = folder / *name;
        struct stat st {};
        tm t{};
        // A file that has vanished since the search, or is not a regular file, is passed over and
        // not counted.
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !::localtime_r(&st.st_mtime, &t)) continue;
        const platform::LocalTime written =
            platform::makeLocalTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                                    static_cast<int>(st.st_mtim.tv_nsec / 1000000));
        if (tupleOf(written) < tupleOf(limit) && ::unlink(path.c_str()) == 0) ++removed;
    }
    if (list) YvDirFreeMem(list);
    return removed;
}

bool CleanupSchedule::tick(const Settings& s)
{
    const long long now = secondsOf(clock_.now());
    // The last condition covers a clock set back: the clean-up then runs at once instead of
    // waiting for the old time to come round. Otherwise a tick 43199 seconds after the last run
    // does nothing and one at 43200 runs.
    if (lastRun_ && now - *lastRun_ < kCleanupSeconds && now >= *lastRun_) return false;
    lastRun_ = now;
    const int removed = cleanUp(s, clock_);
    settings::trace(kTag, "clean-up removed %d .bak files", removed);
    return true;
}

}  // namespace handheld::printing
