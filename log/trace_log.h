// The trace log behind the Tracelet exports, with its clock and settings
// folder given from outside so that tests can fix both.
#pragma once

#include "platform/clock.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace wmslog {

struct TraceSettings {
    std::filesystem::path logPath;
    int dayType = 0;    // 0: a file per weekday; else a file per day of the month
    int lineLen = 128;  // text bytes per line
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

class TraceLog {
public:
    explicit TraceLog(const platform::Clock& clock) : clock_(&clock) {}
    void setSettings(TraceSettings s) { settings_ = std::move(s); }
    const TraceSettings& settings() const { return settings_; }
    std::filesystem::path fileFor(const platform::LocalTime& t) const;
    // Appends one entry of already formatted text; silent on failure.
    void write(std::string_view tag, std::string_view text) const;

private:
    const platform::Clock* clock_;
    TraceSettings settings_;
};

}  // namespace wmslog
