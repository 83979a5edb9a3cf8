// The database backup and restore commands of the main window: a question,
// then the installation's script started with the backup folder as its one
// argument. The menu does not wait; the script writes what it did to
// Tmp/Backup.log.
#pragma once

#include <string>

namespace mainwindow {

enum class Maintenance { Backup, Restore };

struct MaintenanceScript {
    const char* file;      // in Exe
    const char* question;  // asked first
};
const MaintenanceScript& maintenanceScript(Maintenance kind);

// Asks, checks the script and the [PATH] BACKUP folder, starts the script.
// True when it was started.
bool runMaintenance(Maintenance kind);
// The backup script as the menu starts it, without the question, waited
// for: its exit code, or -1 when it could not be run (said in a box). The
// daily close runs it this way, so that its row shows done only for a
// backup that was made.
int runBackupAndWait();

// The folder of a [PATH] BACKUP value as a path of this machine; empty
// when the value is empty or holds control characters.
std::string backupFolder(const std::string& setting, const std::string& root);

}  // namespace mainwindow
