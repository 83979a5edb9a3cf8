// Two YvFmt processes of one user: the second hands its format to the
// first and ends; with MultiWindow set each start runs on its own.
#include "platform/testing.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;

class TwoStarts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A root of its own: the program finds its settings above its folder.
        fs::create_directories(root.exe());
        fs::create_directories(root.ini());
        fs::copy_file(platform::testing::buildExeDir() / "YvFmt", root.exe() / "YvFmt");
        fs::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        env.insert("LD_LIBRARY_PATH", QString::fromStdString(platform::testing::buildExeDir().string()));
    }
    void TearDown() override
    {
        for (QProcess* p : {&first, &third}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(5000);
        }
    }
    void start(QProcess& p, const QStringList& args)
    {
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString((root.exe() / "YvFmt").string()), args);
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    bool listening() const
    {
        for (int i = 0; i < 100; ++i) {
            if (fs::exists(runtime / "Corvessa Format.System")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    platform::testing::TempRoot root;
    fs::path runtime = root / "runtime";
    QProcessEnvironment env;
    QProcess first, third;
};

TEST_F(TwoStarts, SecondStartForwardsItsPathAndEnds)
{
    start(first, {});
    ASSERT_TRUE(listening());
    // A file that is no format: the first designer's refusal names it, so
    // its log shows that the path arrived.
    const fs::path broken = root / "Broken Label.fmt";
    platform::testing::writeFile(broken, "not a format");
    QProcess second;
    start(second, {QString::fromStdString(broken.string())});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    std::string log;
    for (int i = 0; i < 50 && log.find("Broken Label.fmt") == std::string::npos; ++i) {
        first.waitForReadyRead(100);
        log += first.readAllStandardError().toStdString();
    }
    EXPECT_NE(log.find("Broken Label.fmt"), std::string::npos) << log;
}

TEST_F(TwoStarts, MultiWindowLetsEveryStartRun)
{
    platform::testing::writeFile(root.ini() / "MARQUILL.INI", "[System Data]\r\nMultiWindow=1\r\n");
    start(first, {});
    start(third, {});
    EXPECT_FALSE(first.waitForFinished(1500));
    EXPECT_EQ(third.state(), QProcess::Running);
    EXPECT_FALSE(fs::exists(runtime / "YVRPT_MUTEX.lock"));
}

}  // namespace
