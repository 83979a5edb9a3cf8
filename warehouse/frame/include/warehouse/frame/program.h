// The program-wide values of the warehouse program: the installation
// folders, the open connection, the SQL dialect, the edition and the
// start-up settings. Start-up fills them; every record class copies the
// connection and the query result file path when it is created.
#pragma once

#include "platform/clock.h"
#include "warehouse/frame/settings.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace frame {

// The installation root is the folder above the program's folder. Every
// folder is held with a trailing '/', so that a file name can follow it.
struct RootPaths {
    std::string root;
    std::string ini;
    std::string dat;
    std::string tmp;
    std::string exe;
    std::string rft;
    std::string settingsFile;     // Ini + "KSB.ini"
    std::string queryResultFile;  // Tmp + "SQLTemp.txt"

    static RootPaths fromProgramFolder(const std::filesystem::path& programFolder);
};

// DbDialect 1 is the server dialect (PostgreSQL); anything else the file
// dialect (SQLite).
constexpr std::int16_t kServerDialect = 1;

struct Program {
    RootPaths paths;
    std::int32_t DbConnection = -1;
    std::int16_t DbDialect = 0;
    std::string EditionKey;
    StartupSettings settings;
    const platform::Clock* clock = &platform::SystemClock::instance();

    bool serverDialect() const { return DbDialect == kServerDialect; }
};

Program& program();

// "yyyy-mm-dd hh:mm:ss", the form in which the program writes and binds
// dates and times (timer.log, date parameters).
std::string DateTimeText(const platform::LocalTime& t);

}  // namespace frame
