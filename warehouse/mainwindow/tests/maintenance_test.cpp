// The backup and restore scripts on both databases, started the way the
// main window starts them: the folder as one argument of an argument
// vector, here one holding blanks, a quote and a semicolon.
#include "frame_fixture.h"

#include "platform/ini.h"
#include "warehouse/mainwindow/maintenance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <thread>

extern char** environ;

namespace mainwindow {
namespace {

using namespace frame::testing;
using platform::testing::readFile;
using platform::testing::writeFile;
namespace fs = std::filesystem;

// Each test gets a fresh SQLite or PostgreSQL database whose t_person table holds the single row
// 'keep'. run() starts a copied script against it, people() shows the table's content afterwards,
// and output() gives the script's messages for failure texts.
class Scripts : public FrameDbTest<Dialect> {
protected:
    void SetUp() override
    {
        FrameDbTest<Dialect>::SetUp();
        // The base class can leave db_ null, and the steps below dereference it.
        if (!db_) return;
        for (const char* f : {"Backup.sh", "Restore.sh", "database-info.sh"})
            fs::copy_file(platform::testing::buildExeDir() / f, root_.exe() / f);
        // The scripts find their database through this file, so DSN and DBTYPE come from the
        // database the fixture opened.
        writeFile(root_.ini() / "KSB.ini", "[DataSource]\r\nDSN=" + db_->dsn() +
                                               "\r\nUID=\r\nPWD=\r\nDBTYPE=" + std::to_string(db_->dbType()) + "\r\n");
        db_->exec("INSERT INTO t_person VALUES ('keep', 'K', 'pw', '0')");
        // This only builds the path. The first test relies on Backup.sh to create the folder.
        folder_ = root_.path() / "back up; it's";
    }

    // Exit code of /bin/sh Exe/<script> <folder>, output in Tmp/out.log.
    int run(const char* script, const fs::path& folder)
    {
        const std::string sh = "/bin/sh", file = (root_.exe() / script).string(), arg = folder.string();
        const std::string log = (root_.tmp() / "out.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // O_APPEND collects the output of successive runs in one log, so output() after a second
        // run still shows the first. The dup2 for stderr must follow, as file actions run in the
        // order they were added.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        char* argv[] = {const_cast<char*>(sh.c_str()), const_cast<char*>(file.c_str()), const_cast<char*>(arg.c_str()),
                        nullptr};
        pid_t pid = 0;
        int status = -1;
        // If the spawn fails, status stays -1, which WIFEXITED does not take for a normal exit, so
        // run() returns -1, as it does for a script killed by a signal.
        if (posix_spawn(&pid, sh.c_str(), &actions, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Puts a comma after each id, so one row gives "keep," and an empty table gives "".
    std::string people() const
    {
        std::string out;
        for (const auto& r : db_->query("SELECT id FROM t_person ORDER BY id")) out += r[0] + ",";
        return out;
    }
    std::string output() const { return readFile(root_.tmp() / "out.log"); }

    fs::path folder_;
};

TEST_P(Scripts, BackUpThenRestoreTheLastBackup)
{
    ASSERT_EQ(run("Backup.sh", folder_), 0) << output();
    const char* file = db_->dialect() == Dialect::SQLite ? "PallexoII.db" : "PallexoII.dump";
    EXPECT_TRUE(fs::is_regular_file(folder_ / file)) << output();

    // Swapping 'keep' for 'later' tells a real restore from a merge: the latter would give
    // "keep,later,".
    db_->exec("DELETE FROM t_person");
    db_->exec("INSERT INTO t_person VALUES ('later', 'L', 'pw', '1')");
    ASSERT_EQ(run("Restore.sh", folder_), 0) << output();
    EXPECT_EQ(people(), "keep,");
    // What stood before the restore is kept beside the backup.
    const char* before =
        db_->dialect() == Dialect::SQLite ? "PallexoII.before-restore.db" : "PallexoII.before-restore.dump";
    EXPECT_TRUE(fs::is_regular_file(folder_ / before));
}

TEST_P(Scripts, RestoreWithoutABackupChangesNothing)
{
    // The folder exists but is empty, so the refusal is about the backup, not the folder.
    fs::create_directories(folder_);
    EXPECT_NE(run("Restore.sh", folder_), 0);
    EXPECT_NE(output().find("no backup"), std::string::npos) << output();
    EXPECT_EQ(people(), "keep,");
}

TEST_P(Scripts, RefuseAMissingDataSource)
{
    writeFile(root_.ini() / "KSB.ini", "[DataSource]\r\nDSN=nowhere\r\nDBTYPE=0\r\n");
    EXPECT_NE(run("Backup.sh", folder_), 0);
    EXPECT_NE(output().find("nowhere is not defined"), std::string::npos) << output();
    EXPECT_FALSE(fs::exists(folder_ / "PallexoII.db"));
}

TEST_P(Scripts, TheMainWindowsCommandStartsTheScriptWithTheFolder)
{
    // The file is read completely before it is rewritten, so the DataSource section stays and PATH
    // is added behind it. The drive is dropped from BACKUP, which then names the same place as
    // folder_.
    writeFile(root_.ini() / "KSB.ini",
              platform::testing::readFile(root_.ini() / "KSB.ini") + "[PATH]\r\nBACKUP=C:\\back up; it's\r\n");
    // The settings are loaded again so that the new BACKUP value is seen.
    frame::program().settings.load(frame::program().paths.settingsFile);
    boxes_.then(platform::ui::Button::Yes);
    ASSERT_TRUE(runMaintenance(Maintenance::Backup));
    const fs::path log = root_.tmp() / "Backup.log";
    // The script's end is awaited through its log, for at most 200 × 50 ms = 10 seconds.
    for (int i = 0; i < 200 && readFile(log).find("backup done") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(readFile(log).find("backup done"), std::string::npos) << readFile(log);
    EXPECT_TRUE(fs::exists(folder_ / (db_->dialect() == Dialect::SQLite ? "PallexoII.db" : "PallexoII.dump")));
}

TEST_P(Scripts, TheCommandAsksAndReportsAMissingScript)
{
    boxes_.then(platform::ui::Button::No);
    EXPECT_FALSE(runMaintenance(Maintenance::Restore));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "前回バックアップしたデータベースに復元します、宜しいですか？");

    fs::remove(root_.exe() / "Backup.sh");
    // One answer for the question, one for the message that follows. shown() keeps the box of the
    // Restore call too, hence 1 + 2 = 3 and index 2.
    boxes_.then(platform::ui::Button::Yes).then(std::nullopt);
    EXPECT_FALSE(runMaintenance(Maintenance::Backup));
    ASSERT_EQ(boxes_.shown().size(), 3u);
    EXPECT_EQ(boxes_.shown()[2].text,
              "コマンドファイル【" + frame::program().paths.root + "Exe/Backup.sh】が見つかりません。");
}

TEST(BackupFolder, IsOneLocalPathOrNothing)
{
    // The drive goes, backslashes become slashes, and the rest is put under the root. Empty, blank
    // or multi-line values give "" instead of the root itself.
    EXPECT_EQ(backupFolder("C:\\backup\\", "/site/"), "/site/backup/");
    EXPECT_EQ(backupFolder("C:\\データ\\バックアップ\\", "/site/"), "/site/データ/バックアップ/");
    EXPECT_EQ(backupFolder("", "/site/"), "");
    EXPECT_EQ(backupFolder("   ", "/site/"), "");
    EXPECT_EQ(backupFolder("C:\\bk\n; rm -rf /", "/site/"), "");
}

INSTANTIATE_TEST_SUITE_P(Databases, Scripts, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace mainwindow
