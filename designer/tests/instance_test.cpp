// Two YvFmt processes of one user: the second hands its format to the
// first and ends; with MultiWindow set each start runs on its own.
#include "yvfmt_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;

class TwoStarts : public ::testing::Test, protected designer::testing::YvFmtRoot {
protected:
    void TearDown() override
    {
        stop(first);
        stop(third);
    }
    void start(QProcess& p, const QStringList& args) { ASSERT_TRUE(YvFmtRoot::start(p, args)); }
    bool listening() const
    {
        for (int i = 0; i < 100; ++i) {
            if (fs::exists(runtime / "Corvessa Format.System")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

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
