#include "platform/dde.h"
#include "platform/testing.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <sys/stat.h>

#include <thread>

namespace platform::dde {
namespace {

// Runs the event loop until done() or two seconds have passed.
template <typename F>
bool waitFor(F done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class DdeTest : public ::testing::Test {
protected:
    void SetUp() override { ::chmod(dir.path().c_str(), 0700); }
    platform::testing::TempDir dir;
};

TEST_F(DdeTest, SecondClaimFindsTheFirstAndHandsItsCommand)
{
    Service first("YVRPT_MUTEX", dir.path());
    ASSERT_EQ(first.claim(), Service::Claim::First);
    std::string received;
    first.onExecute([&](const std::string& c) { received = c; });
    Service second("YVRPT_MUTEX", dir.path());
    EXPECT_EQ(second.claim(), Service::Claim::Running);

    // The client blocks in its own thread while this one serves.
    bool acknowledged = false;
    std::thread client([&] { acknowledged = Service::execute(dir.path(), "Open /tmp/label.fmt"); });
    EXPECT_TRUE(waitFor([&] { return !received.empty(); }));
    client.join();
    EXPECT_TRUE(acknowledged);
    EXPECT_EQ(received, "Open /tmp/label.fmt");
    struct stat st {};
    ASSERT_EQ(::stat(first.socketPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(DdeTest, NobodyListeningIsNoAnswer)
{
    EXPECT_FALSE(Service::execute(dir.path(), "Open x.fmt", 200));
    EXPECT_FALSE(Service::execute(dir.path(), "two\nlines", 200));
}

TEST_F(DdeTest, AFolderOthersMayEnterIsRefused)
{
    ::chmod(dir.path().c_str(), 0755);
    Service s("YVRPT_MUTEX", dir.path());
    EXPECT_EQ(s.claim(), Service::Claim::Failed);
}

TEST_F(DdeTest, TheLockGoesWithItsHolder)
{
    {
        Service first("YVRPT_MUTEX", dir.path());
        ASSERT_EQ(first.claim(), Service::Claim::First);
    }
    Service next("YVRPT_MUTEX", dir.path());
    EXPECT_EQ(next.claim(), Service::Claim::First);
}

}  // namespace
}  // namespace platform::dde
