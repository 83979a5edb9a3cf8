/*
 * Starts the shell scripts that back up and restore the database. runMaintenance asks the user
 * first and leaves the script running detached, while runBackupAndWait asks nothing and blocks
 * until the script ends, handing back its exit code. Both fill their QProcess through
 * prepareScript, which shows its own error box, so a false from it needs no second message.
 */
#include "warehouse/mainwindow/maintenance.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>

namespace mainwindow {
namespace {

// maintenanceScript picks by position, so the backup row has to stay first and the restore row
// second.
const MaintenanceScript kScripts[] = {
    {"Backup.sh", "今のデータベースをバックアップします、宜しいですか？"},
    {"Restore.sh", "前回バックアップしたデータベースに復元します、宜しいですか？"},
};

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

const MaintenanceScript& maintenanceScript(Maintenance kind)
{
    return kScripts[kind == Maintenance::Backup ? 0 : 1];
}

std::string backupFolder(const std::string& setting, const std::string& root)
{
    // A blank setting gives an empty result, which prepareScript reports as not configured.
    if (setting.find_first_not_of(' ') == std::string::npos) return {};
    // The bytes are read as unsigned because, where plain char is signed, the UTF-8 bytes of a
    // Japanese folder name would be negative and count as below 0x20.
    for (unsigned char c : setting)
        if (c < 0x20 || c == 0x7F) return {};
    // The path layer reads CP932, where a 0x5C can be a second byte.
    return platform::text::utf8(platform::paths::localPath(platform::text::cp932(setting), platform::text::cp932(root),
                                                           platform::text::cp932(root))
                                    .string());
}

namespace {

// The script of kind with the [PATH] BACKUP folder as its one argument, in
// an argument vector (no shell command line: the folder stays one argument
// whatever it holds), its output appended to Tmp/Backup.log. False after
// the box when the script or the folder is missing.
bool prepareScript(const MaintenanceScript& script, QProcess& process)
{
    const frame::RootPaths& paths = frame::program().paths;
    const std::string file = paths.exe + script.file;
    if (!std::filesystem::is_regular_file(file)) {
        frame::ErrorBox("コマンドファイル【" + paths.root + "Exe/" + script.file + "】が見つかりません。");
        return false;
    }
    const std::string setting = frame::program().settings.text("PATH", "BACKUP");
    const std::string folder = backupFolder(setting, paths.root);
    if (folder.empty()) {
        frame::ErrorBox("バックアップ先フォルダ（[PATH] BACKUP）が正しく設定されていません。", setting);
        return false;
    }
    process.setProgram("/bin/sh");
    // cannotStart reads the script path back from argument 0 and logStarted the folder from
    // argument 1, so this order is fixed.
    process.setArguments(QStringList{q(file), q(folder)});
    process.setWorkingDirectory(q(paths.exe));
    const QString log = q(paths.tmp + "Backup.log");
    process.setStandardOutputFile(log, QIODevice::Append);
    process.setStandardErrorFile(log, QIODevice::Append);
    return true;
}

void logStarted(const MaintenanceScript& script, const QProcess& process)
{
    frame::LogLine(frame::kLogInfo, std::string(script.file) + " " + process.arguments().value(1).toStdString());
}

void cannotStart(const QProcess& process)
{
    frame::ErrorBox("コマンドファイル【" + process.arguments().value(0).toStdString() + "】を起動できません。");
}

}  // namespace

bool runMaintenance(Maintenance kind)
{
    const MaintenanceScript& script = maintenanceScript(kind);
    if (!frame::ConfirmBox(script.question)) return false;
    QProcess process;
    if (!prepareScript(script, process)) return false;
    // Success here means the script was launched, not that it finished well: the detached process
    // outlives this object and its exit code is not seen.
    if (!process.startDetached()) {
        cannotStart(process);
        return false;
    }
    logStarted(script, process);
    return true;
}

int runBackupAndWait()
{
    QProcess process;
    if (!prepareScript(maintenanceScript(Maintenance::Backup), process)) return -1;
    process.start();
    if (!process.waitForStarted(-1)) {
        cannotStart(process);
        return -1;
    }
    logStarted(maintenanceScript(Maintenance::Backup), process);
    process.waitForFinished(-1);
    // A script that crashed or was killed has no exit code of its own and gives -1, the same value
    // as one that could not start.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace mainwindow
