// What Floorlink reads before it listens: where its installation is, the
// settings of KSB.ini and its own section, and the one-instance lock.
#pragma once

#include "platform/instance_lock.h"
#include "terminalserver/allow_from.h"
#include "terminalserver/dispatch.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace terminalserver {

// The installation's folders, found from the program's own folder (Exe):
// the root is the folder above it.
struct InstallPaths {
    std::string root, ini, tmp, exe;
    std::string settingsFile;  // Ini/KSB.ini
    std::string odbcIni;       // Ini/odbc.ini, used when present
    static InstallPaths fromProgramFolder(const std::filesystem::path& programFolder);
};

// The connection's login, what the commands use and where to serve.
struct FloorlinkSettings : CommandSettings {
    std::string dsn = "KSB", uid = "sa", pwd;
    // Our own section [FLOORLINK]: where to listen and how many database
    // workers (0: by the database, 8 on PostgreSQL and 1 on SQLite).
    std::string bindAddress;  // empty: every local address
    int port = 12001;
    int poolSize = 0;
    // [FLOORLINK] ALLOWFROM: the addresses and networks terminals may
    // connect from; nothing when the key is missing or empty (every
    // address). Its malformed entries are left out and reported.
    std::optional<std::vector<AllowedNetwork>> allowFrom;
};

// A setting that could not be used as written, with what was used instead.
struct SettingNotice {
    std::string key, text;
};

// Reads everything from the file; a missing file or key gives the
// defaults. Values out of range are replaced and reported in notices.
FloorlinkSettings readSettings(const std::string& settingsFile, std::vector<SettingNotice>* notices = nullptr);

// One Floorlink per installation: the lock file Floorlink.lock in Tmp.
class InstanceLock : public platform::InstanceLock {
public:
    explicit InstanceLock(const std::string& tmpFolder) : platform::InstanceLock(tmpFolder, "Floorlink.lock") {}
};

// What a second instance says before it ends.
inline constexpr const char* kAlreadyRunning = "HTサーバーは既に起動しています。";

}  // namespace terminalserver
