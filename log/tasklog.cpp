/*
 * Appends entries to weekday files, one file per channel. The public calls run the same four steps
 * on their own channel: name makes the folders and sets the path, open empties a file left from
 * another day, put writes the lines, and close flushes them. The steps hand the path and the file
 * handle on through the Channel, so they must run in that order when the protected members are
 * called singly. Between public calls no file stays open.
 */
#include "log/tasklog.h"

#include "log_files.h"
#include "platform/paths.h"

#include <sys/stat.h>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPrefixWidth = 24;  // "yyyy.mm.dd WWW hh:mm:ss "

std::string defaultRoot()
{
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("PALLEXO2LOG_ROOT"); env && *env) return env;
    // The address of this static lies inside the library, which is how the folder of the library,
    // and not that of the running program, is found.
    static int marker;
    std::filesystem::path lib = platform::paths::moduleFolder(&marker);
    return (lib.parent_path() / "PALLEXO2LOG").string();
}

// Ten characters for a four-digit year. The same text starts an entry and is compared with the
// file's first line in open(), so both uses must keep one format.
std::string dateText(const platform::LocalTime& t)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", t.year % 10000, t.month, t.day);
    return buf;
}

bool isStartOrEnd(const char* level)
{
    return level && (std::strncmp(level, "ST", 2) == 0 || std::strncmp(level, "ED", 2) == 0);
}

// Level, blank, mark and blank: the part that repeats on every line of an
// entry after the date (or its 24 blanks).
std::string levelPart(const char* level)
{
    // Both forms are eight characters long, so with the 24 of the prefix the message starts after
    // 32 characters on each line.
    std::string part;
    if (isStartOrEnd(level)) {
        part = "   #### ";
    } else {
        char a = level && level[0] ? level[0] : ' ';
        char b = level && level[0] && level[1] ? level[1] : ' ';
        part = std::string{a, b} + "      ";
    }
    return part;
}

}  // namespace

CTskLog::CTskLog() : CTskLog(defaultRoot(), platform::SystemClock::instance()) {}

// Only the clock's address is kept, so the clock must outlive the log. Until a channel's first
// entry its path ends in the placeholder TSKXXX.TXT.
CTskLog::CTskLog(std::string root, const platform::Clock& clock) : root_(std::move(root)), clock_(&clock)
{
    for (Channel& c : channels_) c.path = root_ + "/" + c.folder + "/TSKXXX.TXT";
}

// The caller's buffers must hold 11, 9 and 2 bytes, terminators included.
void CTskLog::Comlog_Date(char* date, char* time, char* weekday) const
{
    platform::LocalTime t = clock_->now();
    std::snprintf(date, 11, "%s", dateText(t).c_str());
    std::snprintf(time, 9, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    std::snprintf(weekday, 2, "%d", t.weekday);
}

void CTskLog::name(Channel& c)
{
    // A folder that exists already, or cannot be made, is passed over: the
    // open that follows tells.
    ::mkdir(root_.c_str(), 0750);
    std::string folder = root_ + "/" + c.folder;
    ::mkdir(folder.c_str(), 0750);
    char date[11], time[9], weekday[2];
    Comlog_Date(date, time, weekday);
    // The weekday digit is the index into the names, with 0 for Sunday: "3" gives TSKWED.TXT.
    c.path = folder + "/TSK" + weekdayNames_[weekday[0] - '0'] + ".TXT";
}

int CTskLog::open(Channel& c)
{
    if (c.open) return 0;
    char date[11], time[9], weekday[2];
    Comlog_Date(date, time, weekday);
    // A file that holds another day's entries (or whose first line is too
    // short to tell) starts anew: the weekday files keep one day each.
    std::FILE* f = std::fopen(c.path.c_str(), "rb");
    bool keep = f && wmslog::firstLineHasDate(f, date, 127);
    if (f) std::fclose(f);
    // A missing file also comes here and is created empty.
    if (!keep) {
        f = std::fopen(c.path.c_str(), "wb");
        if (!f) return 1;
        std::fclose(f);
    }
    c.file = std::fopen(c.path.c_str(), "ab");
    if (!c.file) return 1;
    c.open = true;
    return 0;
}

int CTskLog::put(Channel& c, const char* level, const char* text)
{
    platform::LocalTime t = clock_->now();
    char prefix[kPrefixWidth + 8];
    std::snprintf(prefix, sizeof prefix, "%s %s %02d:%02d:%02d ", dateText(t).c_str(), weekdayNames_[t.weekday % 7],
                  t.hour, t.minute, t.second);
    const std::string tail = levelPart(level);
    const std::string_view message = text ? text : "";
    auto parts = wmslog::pieces(message, pieceLength_);
    // An empty message still ends its line, so the next entry starts on a
    // line of its own.
    if (parts.empty()) parts.push_back({});
    // Only the first line carries the date; the others get 24 blanks and the level again. A
    // message of 300 single bytes makes lines of 128, 128 and 44.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string line = i == 0 ? std::string(prefix) : std::string(kPrefixWidth, ' ');
        line += tail;
        line += parts[i];
        line += wmslog::kLineEnd;
        if (!wmslog::writeAll(c.file, line)) return 1;
    }
    return 0;
}

int CTskLog::close(Channel& c)
{
    c.open = false;
    if (!c.file) return 1;
    // Buffered bytes may reach the disk only now, so a failure here means the entry may be
    // incomplete. The handle is dropped in either case, as it can't be used after fclose.
    int rc = std::fclose(c.file);
    c.file = nullptr;
    return rc == 0 ? 0 : 1;
}

int CTskLog::write(Channel& c, const char* level, const char* text)
{
    name(c);
    if (open(c) != 0) {
        c.open = false;
        return 1;
    }
    int putResult = put(c, level, text);
    // Closing also follows a failed put, so that the handle is released and the next entry can
    // open the file afresh.
    int closeResult = close(c);
    return putResult != 0 ? 1 : closeResult;
}

int CTskLog::Comlog_Main(const char* level, const char* text)
{
    return write(channels_[0], level, text);
}
int CTskLog::Comlog_DC(const char* level, const char* text)
{
    return write(channels_[1], level, text);
}
int CTskLog::Comlog_HT(const char* level, const char* text)
{
    return write(channels_[2], level, text);
}
int CTskLog::Comlog_Open()
{
    return open(channels_[0]);
}
int CTskLog::Comlog_OpenDC()
{
    return open(channels_[1]);
}
int CTskLog::Comlog_OpenHT()
{
    return open(channels_[2]);
}
int CTskLog::Comlog_Put(const char* level, const char* text)
{
    return put(channels_[0], level, text);
}
int CTskLog::Comlog_PutDC(const char* level, const char* text)
{
    return put(channels_[1], level, text);
}
int CTskLog::Comlog_PutHT(const char* level, const char* text)
{
    return put(channels_[2], level, text);
}
int CTskLog::Comlog_Close()
{
    return close(channels_[0]);
}
int CTskLog::Comlog_CloseDC()
{
    return close(channels_[1]);
}
int CTskLog::Comlog_CloseHT()
{
    return close(channels_[2]);
}
void CTskLog::Comlog_Name()
{
    name(channels_[0]);
}
void CTskLog::Comlog_NameDC()
{
    name(channels_[1]);
}
void CTskLog::Comlog_NameHT()
{
    name(channels_[2]);
}

namespace {
CTskLog& libraryLog()
{
    // Built on the first call, so the environment variable is read once and later changes to it
    // have no effect.
    static CTskLog log;
    return log;
}
}  // namespace

extern "C" int Comlog_Main(const char* level, const char* text)
{
    return libraryLog().Comlog_Main(level, text);
}
