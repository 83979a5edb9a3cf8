// Data-file printing on the handheld: the scan of the data folder, the
// format each data file names, the road by the format's printer type, the
// retry question, the ".bak" rename and the clean-up of old ".bak" files.
#pragma once

#include "labelformat/fmt.h"
#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace handheld::printing {

constexpr std::size_t kMaxLineChars = 2048;
constexpr std::size_t kMaxErrorChars = 511;
constexpr std::string_view kRetryTitle = "Brindlowエラー";

// Cuts a text at every separator that is not inside single quotes,
// counting the quotes from the start of each field; the quotes stay. An
// empty text gives one empty field; nothing after the last field.
class FieldSplitter {
public:
    FieldSplitter(std::string_view text, char separator) : text_(text), separator_(separator) {}
    // The next field, at most limit characters of it.
    std::optional<std::string> next(std::size_t limit = kMaxLineChars);

private:
    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    bool done_ = false;
};

// The input objects in table order that data fields feed, leaving out
// those whose source mode is 1 to 3 and whose entry word at 6 has 0x2000.
std::vector<std::size_t> handheldFieldTable(const std::vector<labelformat::FmtObjectEntry>& entries);

struct LoadedFormat {
    labelformat::FormatFile file;
    std::string path;      // device path as it was named
    std::string baseName;  // without folder and extension
    labelformat::PrintConditionBytes condition;
    int headDensity = 80;
    std::vector<std::size_t> fieldTable;
};

// The rest of a data file, line by line.
class Lines {
public:
    virtual ~Lines() = default;
    // The next line without its line end; nothing at the end of the file.
    virtual std::optional<std::string> next() = 0;
};

// What a road is given: the loaded format, the data lines, and the error
// text it sets when it fails.
struct RoadJob {
    const LoadedFormat& format;
    Lines& lines;
    std::string& error;
    // Called for every label handed to the printer, when set.
    std::function<void(long labels)> sent = {};
};
struct Road {
    int printerType;
    const char* name;
    bool (*print)(const Road& road, RoadJob& job);
};
// The roads of the handheld by printer type: 0 portable, 1 RZ, 3 Star.
std::span<const Road> builtInRoads();

struct Settings {
    std::string dataDir;   // device path
    std::string patterns;  // "*.TXT,*.csv"
    long family = 1;       // HTPRINTER
};
// The settings as MARQUILL.INI holds them now.
Settings currentSettings();

// What one data folder needs between scans: the format loaded last and
// the error text of the last failure.
class DataPrinter {
public:
    explicit DataPrinter(std::span<const Road> roads = builtInRoads()) : roads_(roads) {}
    // One scan: every matching file in name order, pattern by pattern; a
    // file that fails is asked about until it prints or is given up.
    // Returns the files handled.
    std::vector<std::string> scan(const Settings& settings);
    // Prints one data file; on success it is renamed ".bak".
    bool printFile(const std::string& localPath, long family);
    const std::string& errorText() const { return error_; }
    // Told the file being printed and the labels sent so far, before its
    // first label and after each.
    using Progress = std::function<void(const std::string& file, long labels)>;
    void onFile(Progress progress) { progress_ = std::move(progress); }
    const std::optional<LoadedFormat>& loaded() const { return loaded_; }

private:
    bool loadFormat(const std::string& name, long family);
    void setError(std::string text);
    std::span<const Road> roads_;
    Progress progress_;
    std::optional<LoadedFormat> loaded_;
    std::string error_;
};

// Deletes the data folder's ".bak" files last written before today's date
// at the clock's minute and second; returns how many.
int cleanUp(const Settings& settings, const platform::Clock& clock);

// Runs the clean-up at the first tick and then whenever 12 hours have
// passed on the clock.
class CleanupSchedule {
public:
    explicit CleanupSchedule(const platform::Clock& clock) : clock_(clock) {}
    // True when the clean-up ran at this tick.
    bool tick(const Settings& settings);

private:
    const platform::Clock& clock_;
    std::optional<long long> lastRun_;  // seconds of the clock's local time
};

}  // namespace handheld::printing
