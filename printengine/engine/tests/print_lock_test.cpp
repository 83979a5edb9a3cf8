// The print-process lock between processes, and the ready check that takes
// it: a second process gets 40307 while the first holds the lock, and the
// lock is free again once its holder is killed.
#include "print_lock.h"
#include "dispatch.h"
#include "engine_fixture.h"
#include "lifetime.h"
#include "lock_holder.h"
#include "plugin_fixture.h"
#include "settings.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace printengine::testing {
namespace {

using platform::ui::Button;

// The Status setting and the text of message 40307 spell a process id in upper-case hex with no
// prefix or leading zeros, so pid 6699 is compared as "1A2B". A 32-bit id needs at most eight
// digits, which leaves room for the terminator.
std::string hexId(pid_t pid)
{
    char id[16];
    std::snprintf(id, sizeof id, "%X", static_cast<unsigned>(pid));
    return id;
}

// The test's own runtime folder for the lock, error display on, and the
// lock given back at the end.
class LockScope {
public:
    explicit LockScope(const fs::path& folder)
    {
        fs::create_directories(folder);
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        // Error display has to be on, or a refusal shows no box and the tests that count boxes
        // would find none.
        SetErrorModeFnV(1);
    }
    ~LockScope()
    {
        // The lock goes back while the variable still names the test's folder; once it is unset,
        // printLockFile() answers with a path beside the settings file instead.
        ReleasePrintLockFnV();
        SetErrorModeFnV(0);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    // A copy's destructor would release the lock and unset the variable while the original scope
    // is still in use.
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;
};

class PrintLockTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scope = std::make_unique<LockScope>(dir / "run");
        // Both records get the same type, so the ready check and the device set-up work on one
        // raster printer.
        state().printData.type = state().condition.type = kRasterType;
    }
    void TearDown() override
    {
        // The scope ends before the base tear-down, so the lock is released while the engine's
        // test environment still stands.
        scope.reset();
        EngineTest::TearDown();
    }
    // The default "(none)" tells an entry that was never written from the "0" that a release
    // writes.
    static std::string status() { return settings::text("Print Condition", "Status", "(none)"); }
    // The index is checked first, so a box that never came fails the expectation instead of
    // reading past the list.
    bool shows(std::size_t box, const std::string& text) const
    {
        return box < boxes.shown().size() && boxes.shown()[box].text.find(text) != std::string::npos;
    }

    std::unique_ptr<LockScope> scope;
};

TEST_F(PrintLockTest, TheLockFileLivesInTheRuntimeFolderPerSettingsFile)
{
    const fs::path first = printLockFile();
    EXPECT_EQ(first.parent_path(), dir / "run");
    // The settings path is part of the lock's identity, so two installations sharing one runtime
    // folder do not block each other.
    yvlib::setSettingsPath((dir / "other.ini").string());
    EXPECT_NE(printLockFile(), first);
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(printLockFile().parent_path(), dir.path()) << "without a runtime folder: beside the settings file";
}

TEST_F(PrintLockTest, TheReadyCheckTakesTheLockAndShowsWhoPrints)
{
    EXPECT_EQ(CheckPrinterReady(), 1);
    EXPECT_EQ(status(), hexId(::getpid()));
    EXPECT_EQ(CheckPrinterReady(), 1) << "the process's own lock does not block it";
    EXPECT_TRUE(boxes.shown().empty());
    ReleasePrintLockFnV();
    EXPECT_EQ(status(), "0");
}

TEST_F(PrintLockTest, ASecondProcessGets40307UntilTheHolderIsKilled)
{
    Holder holder;
    ASSERT_TRUE(holder.took());
    EXPECT_EQ(status(), hexId(holder.pid()));
    // Cancel ends the check after one refusal; Ok would make it ask for the lock again and show a
    // second box.
    boxes.then(Button::Cancel);
    EXPECT_EQ(CheckPrinterReady(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(shows(0, "[No.40307]"));
    std::uint32_t who = 0;
    EXPECT_TRUE(PrintLockHeldElsewhereFnBL(&who));
    EXPECT_EQ(who, static_cast<std::uint32_t>(holder.pid()));
    // Device set-up meets the same refusal but reports it as -1 where the ready check gives 0, and
    // its box also names the holder.
    EXPECT_EQ(InitPrintDeviceFnSW(state().printData), -1);
    EXPECT_TRUE(shows(1, "[No.40307] " + hexId(holder.pid())));

    // A killed process runs no release code of its own, so the success that follows rests on the
    // system alone.
    holder.kill();
    EXPECT_FALSE(PrintLockHeldElsewhereFnBL()) << "the system drops a dead holder's lock";
    EXPECT_EQ(CheckPrinterReady(), 1);
    EXPECT_EQ(status(), hexId(::getpid()));
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(PrintLockTest, LeavingTheEngineGivesTheLockBack)
{
    ASSERT_EQ(CheckPrinterReady(), 1);
    {
        // The inner block ends the refused holder before the engine unloads, so it cannot disturb
        // the attempt made by the next one.
        Holder blocked;
        EXPECT_FALSE(blocked.took());
    }
    engineUnload();
    EXPECT_EQ(status(), "0");
    Holder next;
    EXPECT_TRUE(next.took());
}

TEST_F(PrintLockTest, AnotherSettingsFileHasItsOwnLock)
{
    ASSERT_EQ(CheckPrinterReady(), 1);
    const std::string first = (dir / "MARQUILL.INI").string();
    yvlib::setSettingsPath((dir / "other.ini").string());
    ASSERT_EQ(CheckPrinterReady(), 1);
    // Going back to the first path takes no lock; it only makes the query and the new holder ask
    // about the first file's lock again.
    yvlib::setSettingsPath(first);
    // The first installation's lock went when the process moved on.
    EXPECT_FALSE(PrintLockHeldElsewhereFnBL());
    Holder other;
    EXPECT_TRUE(other.took());
}

TEST_F(PrintLockTest, ARetryAfter40307AsksTheLockAgain)
{
    Holder holder;
    ASSERT_TRUE(holder.took());
    boxes.then(Button::Ok).then(Button::Cancel);
    EXPECT_EQ(CheckPrinterReady(), 0) << "the other process still prints";
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(shows(0, "[No.40307]"));
    EXPECT_TRUE(shows(1, "[No.40307]"));
    // A refused check leaves Status with the holder's id and does not write its own.
    EXPECT_EQ(status(), hexId(holder.pid()));
}

TEST_F(PrintLockTest, FlagBitZeroLeavesTheLockAlone)
{
    Holder holder;
    ASSERT_TRUE(holder.took());
    EXPECT_EQ(CheckPrinterReadyExFnBL(1, 1), 1);
    EXPECT_EQ(status(), hexId(holder.pid()));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintLockTest, WithErrorDisplayOffARefusalIsAQuietNo)
{
    Holder holder;
    ASSERT_TRUE(holder.took());
    SetErrorModeFnV(0);
    EXPECT_EQ(CheckPrinterReady(), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(traced("error display off"));
}

TEST_F(PrintLockTest, ATypeOutsideEveryRoadIsNotReady)
{
    // The type is judged before the lock is asked for, which is why Status is still missing after
    // the refusal.
    state().printData.type = 19;
    EXPECT_EQ(CheckPrinterReady(), 0);
    EXPECT_TRUE(showed(0, kMsgNotAvailable));
    EXPECT_EQ(status(), "(none)") << "no lock taken";
    state().printData.type = 200;  // the spooler takes any of its types
    EXPECT_EQ(CheckPrinterReady(), 1);
}

class ReadyPlugIn : public BoundPlugIn {
protected:
    void SetUp() override
    {
        BoundPlugIn::SetUp();
        scope = std::make_unique<LockScope>(dir / "run");
    }
    void TearDown() override
    {
        scope.reset();
        BoundPlugIn::TearDown();
    }

    std::unique_ptr<LockScope> scope;
};

TEST_F(ReadyPlugIn, APrinterNotReadyIsConfirmedAndRetried)
{
    // The plug-in answers 60400 to every ready call until the script changes, so Ok leads to a
    // second call and a second box, and Cancel then ends the check with 0.
    script("1 ready 60400\n");
    boxes.then(Button::Ok);
    boxes.then(Button::Cancel);
    EXPECT_EQ(CheckPrinterReady(), 0);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_NE(boxes.shown()[0].text.find("IP address is not set"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(calls(), "259 ready 1\n259 ready 1\n");
    script("");
    EXPECT_EQ(CheckPrinterReady(), 1);
}

}  // namespace
}  // namespace printengine::testing
