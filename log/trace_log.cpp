#include "trace_log.h"

#include "log_files.h"
#include "platform/ini.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace wmslog {
namespace {

constexpr const char* kWeekdays[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
constexpr std::size_t kStampWidth = 31;  // "yyyy.mm.dd WWW hh:mm:ss.mmm    "
constexpr std::size_t kMaxTag = 48;
constexpr int kMaxLineLen = 259;
constexpr const char* kDefaultLogPath = "C:\\TRACELET";
constexpr mode_t kFileMode = 0640;

std::string stamp(const platform::LocalTime& t)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d %s %02d:%02d:%02d.%03d    ", t.year % 10000, t.month, t.day,
                  kWeekdays[t.weekday % 7], t.hour, t.minute, t.second, t.millisecond % 1000);
    return buf;
}

long long fileSize(std::FILE* f)
{
    struct stat st {};
    return ::fstat(::fileno(f), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

}  // namespace

TraceSettings loadTraceSettings(const std::filesystem::path& libraryFolder, int section)
{
    TraceSettings s;
    const std::filesystem::path root = libraryFolder.empty() ? std::filesystem::path() : libraryFolder.parent_path();
    s.logPath = platform::paths::localPath(kDefaultLogPath, root, libraryFolder);
    if (libraryFolder.empty()) return s;
    const std::string file = (libraryFolder / "Tracelet.ini").string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return s;
    const std::string name = "SETTING" + std::to_string(section < 1 ? 1 : section);
    std::string logPath = platform::ini::readString(file, name, "LOG_PATH", kDefaultLogPath, 260);
    if (logPath.empty()) logPath = kDefaultLogPath;
    s.logPath = platform::paths::localPath(logPath, root, libraryFolder);
    s.dayType = platform::ini::readInt(file, name, "DAY_TYPE", 0);
    s.lineLen = platform::ini::readInt(file, name, "LINE_LEN", 128);
    s.level = std::clamp(platform::ini::readInt(file, name, "LEVEL", 2), 0, 2);
    // Lengths outside what one line of the original buffers could hold.
    if (s.lineLen < 1) s.lineLen = 128;
    if (s.lineLen > kMaxLineLen) s.lineLen = kMaxLineLen;
    return s;
}

std::filesystem::path TraceLog::fileFor(const platform::LocalTime& t) const
{
    char name[32];
    std::snprintf(name, sizeof name, "TRACELET-%02d.TXT", settings_.dayType == 0 ? t.weekday : t.day);
    return settings_.logPath / name;
}

void TraceLog::setSettings(TraceSettings s)
{
    settings_ = std::move(s);
    open_.reset();
}

bool TraceLog::openFileUnchanged() const
{
    // One fstat and one stat per entry: a file removed or renamed over has
    // no link left or another inode at the path, and one truncated or
    // written by someone else no longer has the size of the last own write.
    struct stat held {
    }, named{};
    if (::fstat(::fileno(open_.get()), &held) != 0 || ::stat(openPath_.c_str(), &named) != 0) return false;
    return held.st_nlink > 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino && held.st_size == ownSize_;
}

std::FILE* TraceLog::dayFile(const std::string& path, std::string_view date)
{
    if (open_ && openPath_ == path && openDate_ == date && openFileUnchanged()) return open_.get();
    open_.reset();
    std::error_code ec;
    if (!std::filesystem::is_directory(settings_.logPath, ec)) {
        std::filesystem::create_directories(settings_.logPath, ec);
        if (ec) return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, kFileMode);
    if (fd < 0) return nullptr;
    std::unique_ptr<std::FILE, Closer> f(::fdopen(fd, "a+b"));
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    if (!firstLineHasDate(f.get(), date, 11)) {
        // Another day's file: it starts again as today's, owner and group
        // only like a new one.
        if (::ftruncate(fd, 0) != 0) return nullptr;
        ::fchmod(fd, kFileMode);
    }
    // Reading the first line and appending need a seek between them.
    std::fseek(f.get(), 0, SEEK_END);
    ownSize_ = fileSize(f.get());
    open_ = std::move(f);
    openPath_ = path;
    openDate_ = std::string(date);
    return open_.get();
}

void TraceLog::write(std::string_view tag, std::string_view text)
{
    if (settings_.level == 0 || (settings_.level == 1 && tag != "ER")) return;
    if (tag.size() > kMaxTag) tag = tag.substr(0, kMaxTag);
    const platform::LocalTime now = clock_->now();
    const std::string head = stamp(now);
    std::FILE* f = dayFile(fileFor(now).string(), std::string_view(head).substr(0, 10));
    if (!f) return;
    bool ok = true;
    if (tag == "ST") {
        std::string separator = head + std::string(static_cast<std::size_t>(settings_.lineLen) + 6, '=');
        separator.append(kLineEnd).append(kLineEnd);
        ok = writeAll(f, separator);
    }
    if (text.size() > kMaxText) text = text.substr(0, kMaxText);
    const std::string indent(kStampWidth, ' ');
    bool first = true;
    for (std::string_view piece : pieces(text, settings_.lineLen)) {
        if (!ok) break;
        std::string line = (first ? head : indent) + std::string(tag) + "    " + std::string(piece);
        line.append(kLineEnd);
        ok = writeAll(f, line);
        first = false;
    }
    // Each entry reaches the file at once, for whoever reads it meanwhile
    // and in case the program ends without closing it.
    if (std::fflush(f) != 0 || !ok) {
        open_.reset();
        return;
    }
    ownSize_ = fileSize(f);
}

}  // namespace wmslog
