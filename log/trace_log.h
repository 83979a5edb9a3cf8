// The trace log behind the Tracelet exports, with its clock and settings
// folder given from outside so that tests can fix both.
#pragma once

#include "platform/clock.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace wmslog {

struct TraceSettings {
    std::filesystem::path logPath;
    int dayType = 0;    // 0: a file per weekday; else a file per day of the month
    int lineLen = 128;  // text bytes per line
    // Which entries are written: 0 none, 1 the failures (tag "ER") alone,
    // 2 every entry.
    int level = 2;
};

// Settings of section SETTING<section> of Tracelet.ini in libraryFolder; the
// defaults when the file is missing or the folder unknown. The default
// folder, and a drive-letter path, stand for the installation root above
// the library's folder.
TraceSettings loadTraceSettings(const std::filesystem::path& libraryFolder, int section);

// The longest format text that is written at all.
constexpr std::size_t kMaxFormat = 1024;
// The longest formatted text; the rest is cut off.
constexpr std::size_t kMaxText = 1536;

// The file of the day stays open from one entry to the next: a request
// writes two entries or more, and opening and closing the file for each
// cost more than the writing. It is opened again when the day or the
// settings change, or when another hand changed the file meanwhile (removed,
// renamed over, or written to), and the day rule (a file whose first line is
// not of today is emptied first) applies at each opening. Files are made
// readable by the owner and the group only: they hold the frames and
// statements of the terminals' work.
class TraceLog {
public:
    explicit TraceLog(const platform::Clock& clock) : clock_(&clock) {}
    void setSettings(TraceSettings s);
    const TraceSettings& settings() const { return settings_; }
    std::filesystem::path fileFor(const platform::LocalTime& t) const;
    // Appends one entry of already formatted text; silent on failure.
    void write(std::string_view tag, std::string_view text);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // The day's file, open for appending; nothing when it cannot be opened.
    std::FILE* dayFile(const std::string& path, std::string_view date);
    // Whether the open file is still the one at its path, as this log left it.
    bool openFileUnchanged() const;

    const platform::Clock* clock_;
    TraceSettings settings_;
    std::string openPath_, openDate_;
    long long ownSize_ = 0;  // the file's size after this log's last write
    std::unique_ptr<std::FILE, Closer> open_;
};

}  // namespace wmslog
