// The login screen driven with keys on both databases: right and refused
// logins, the message and its timer, the pause after repeated refusals,
// the keys of the two boxes, exit, and the change of user.
#include "gui_fixture.h"

#include "warehouse/mainwindow/after_paint.h"
#include "warehouse/mainwindow/frm_start.h"

#include "platform/ui/units.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace mainwindow {
namespace {

using namespace mainwindow::testing;
using platform::ui::Button;

// Calls back when the object receives an event of the kind.
class EventWatch : public QObject {
public:
    // The target must not be null, since it is dereferenced here at once. As an event filter, the
    // watch sees an event before the target handles it.
    EventWatch(QObject* target, QEvent::Type type, std::function<void()> call)
        : target_(target), type_(type), call_(std::move(call))
    {
        target_->installEventFilter(this);
    }
    ~EventWatch() override
    {
        // A login screen deletes itself on close and takes its label along, so the target may be
        // gone before the watch. The QPointer is then null and nothing is left to remove.
        if (target_) target_->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == type_) call_();
        // False passes the event on, so watching changes nothing in how the target behaves.
        return false;
    }

private:
    QPointer<QObject> target_;
    QEvent::Type type_;
    std::function<void()> call_;
};

// Param is the bare dialect or a tuple that starts with it. The base depends on Param, which is
// why inherited members need this-> and child needs the template keyword.
template <class Param>
class LoginTest : public GuiDbTest<Param> {
protected:
    void TearDown() override
    {
        // The clock is static and outlives a test, while the clocks set below refer to a local
        // variable of the test body, gone by now. It is cleared before the base class deletes the
        // windows left over.
        Frm_start::setClock({});
        GuiDbTest<Param>::TearDown();
    }
    // A login screen as start-up shows it.
    Frm_start* open()
    {
        auto* login = new Frm_start;
        // The screen frees itself when it closes, so a test that goes on after that holds it in a
        // QPointer. One still open at the end is deleted as a top-level window in TearDown.
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
        // Keyboard focus needs an active window; without this wait the hasFocus check in type()
        // could fail by chance.
        EXPECT_TRUE(QTest::qWaitForWindowActive(login));
        return login;
    }
    QLineEdit* idBox(Frm_start* l) { return this->template child<QLineEdit>(l, "edt_UserID"); }
    QLineEdit* passwordBox(Frm_start* l) { return this->template child<QLineEdit>(l, "edt_UsePsw"); }
    QLabel* message(Frm_start* l) { return this->template child<QLabel>(l, "Label1"); }
    // Id, Enter, password, Enter: as a person logs in.
    void type(Frm_start* login, const QString& id, const QString& password)
    {
        QLineEdit* box = idBox(login);
        box->setFocus();
        // A refused id stays in its box, so a second "u1" would otherwise be typed on to the first
        // and give "u1u1".
        box->clear();
        QTest::keyClicks(box, id);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(passwordBox(login)->hasFocus()) << "Enter in the id box moves to the password box";
        QTest::keyClicks(passwordBox(login), password);
        QTest::keyClick(passwordBox(login), Qt::Key_Return);
    }
};

// The level and userName are compared for accepted attempts alone; the refused rows leave them
// empty.
struct Attempt {
    std::string name;
    const char* id;
    const char* password;
    bool accepted;
    std::string level, userName;
};
WMS_CASE_PRINTS_NAME(Attempt)

const Attempt kAttempts[] = {
    {"Administrator", "admin", "Secret1", true, "0", "管理者"},
    {"GeneralUser", "u1", "pw", true, "1", "一般太郎"},
    {"EmptyPasswordOfAUserWithout", "nopw", "", true, "7", "空"},
    {"WrongPassword", "u1", "PW", false, "", ""},
    {"UnknownUser", "ghost", "pw", false, "", ""},
    {"EmptyPasswordOfAUserWithOne", "admin", "", false, "", ""},
};

class LoginAttempts : public LoginTest<std::tuple<Dialect, Attempt>> {};

TEST_P(LoginAttempts, OpenTheMainWindowOrShowTheMessage)
{
    const Attempt& a = std::get<1>(GetParam());
    QPointer<Frm_start> login = open();
    type(login, a.id, a.password);
    // This refers to the shared user, which SetUp emptied, so an empty id further down means that
    // the refusal wrote nothing.
    const users::LoginUser& user = users::loginUser();
    if (!a.accepted) {
        EXPECT_TRUE(message(login)->isVisible());
        EXPECT_EQ(message(login)->text(), Frm_start::kRefused);
        EXPECT_EQ(passwordBox(login)->text(), "");
        EXPECT_EQ(idBox(login)->text(), a.id);
        EXPECT_EQ(user.id, "");
        // 181 ticks of 10 ms: still there after one second, gone later.
        QTest::qWait(1000);
        EXPECT_TRUE(message(login)->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !message(login)->isVisible(); }, 5000));
        // Checked only after the message has gone, so that a main window opened late by a refused
        // login would be noticed too.
        EXPECT_EQ(Frm_sys::instance(), nullptr);
        return;
    }
    // No wait comes before these checks: the Return key has to finish the login before type()
    // comes back. Only the windows change later, by timer.
    EXPECT_EQ(user.id, a.id);
    EXPECT_EQ(user.level, a.level);
    EXPECT_EQ(user.name, a.userName);
    EXPECT_FALSE(idBox(login)->isVisible());
    EXPECT_FALSE(passwordBox(login)->isVisible());
    EXPECT_TRUE(child<QProgressBar>(login, "Xbar")->isVisible());
    EXPECT_EQ(message(login)->text(), Frm_start::kStarting);
    // The main window one tick before the login screen goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frm_sys::instance() != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }, 5000));
    EXPECT_TRUE(Frm_sys::instance()->isVisible());
    EXPECT_TRUE(boxes_.shown().empty());
}

// Two databases by six attempts make twelve cases.
INSTANTIATE_TEST_SUITE_P(Databases, LoginAttempts,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kAttempts)),
                         dialectAndCaseName);

class Login : public LoginTest<Dialect> {};

// After the start-up text goes the screen stays for its pause, and the
// event loop runs meanwhile (a sleep would have closed it before anything
// else ran).
TEST_P(Login, TheScreenStaysAfterItsTextWithoutBlocking)
{
    QPointer<Frm_start> login = open();
    QLabel* text = message(login);
    bool visibleAfterText = false;
    QElapsedTimer sinceText;
    EventWatch hidden(text, QEvent::Hide, [&] {
        if (!Frm_sys::instance()) return;  // the start-up text is hidden before it shows
        sinceText.start();
        // Runs on the next pass of the event loop, after the hide has been dealt with. The
        // QPointer is tested first because the screen may already be deleted by then.
        QTimer::singleShot(0, [&] { visibleAfterText = login && login->isVisible(); });
    });
    type(login, "u1", "pw");
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }, 5000));
    EXPECT_TRUE(visibleAfterText);
    // The time is read once the screen is found deleted, so it covers the whole pause. The 10 ms
    // allow for a timer that fires slightly early.
    EXPECT_GE(sinceText.elapsed(), Frm_start::kClosingPause.count() - 10);
    EXPECT_TRUE(Frm_sys::instance()->isVisible());
}

// The FTP client library comes with the first FTP exchange: a login
// painted as start-up paints it has neither it nor its TLS, Kerberos and
// LDAP libraries in the process.
TEST_P(Login, PaintsWithoutTheFtpClientLibraryLoaded)
{
    auto* login = new Frm_start;
    login->setAttribute(Qt::WA_DeleteOnClose);
    bool painted = false;
    // Registered before show(), so that the first paint cannot be missed.
    AfterFirstPaint(login, [&] { painted = true; });
    login->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted; }, 5000));
    // On Linux this file lists what is mapped into the running process, libraries loaded later on
    // included.
    const std::string maps = platform::testing::readFile("/proc/self/maps");
    // Guards the next check: with an empty or unreadable map, the search for libcurl would find
    // nothing and pass without proving anything.
    ASSERT_NE(maps.find("/libQt6Widgets"), std::string::npos) << "the map lists the libraries";
    // This looks at the whole process, so a library that an earlier test loaded and left mapped
    // would fail it as well.
    EXPECT_EQ(maps.find("/libcurl"), std::string::npos) << maps;
    login->close();
}

TEST_P(Login, RepeatedRefusalsPauseTheChecks)
{
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    // The lambda holds a reference, so adding to now moves the screen's clock. Otherwise that
    // clock stands still, however long the typing takes.
    Frm_start::setClock([&now] { return now; });
    Frm_start* login = open();
    for (int i = 0; i < Frm_start::kFreeAttempts; ++i) type(login, "u1", "bad");
    // The last free attempt is still answered as a plain refusal; the pause shows only at the
    // attempt after it.
    EXPECT_EQ(message(login)->text(), Frm_start::kRefused);
    // The right password during the pause is not even looked at.
    type(login, "u1", "pw");
    EXPECT_EQ(message(login)->text(), Frm_start::kPaused);
    EXPECT_EQ(users::loginUser().id, "");
    // The first pause must be over within 1.1 seconds, and the attempt made during it must not
    // have prolonged it past that.
    now += std::chrono::milliseconds(1100);
    type(login, "u1", "pw");
    EXPECT_EQ(users::loginUser().id, "u1");
}

TEST_P(Login, PausesGrowToTheLongest)
{
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    Frm_start::setClock([&now] { return now; });
    Frm_start* login = open();
    for (int i = 0; i < 12; ++i) {
        type(login, "u1", "bad");
        // Stepping on by the longest pause ends whatever pause the refusal began, so the next
        // attempt is checked and counts as a further refusal.
        now += Frm_start::kLongestPause;
    }
    type(login, "u1", "bad");
    // One second short of the longest pause the right password is still held back. The two seconds
    // added below bring the clock to one second past it, where the login must succeed. Together
    // they pin the pause to its limit within a second.
    now += Frm_start::kLongestPause - std::chrono::seconds(1);
    type(login, "u1", "pw");
    EXPECT_EQ(message(login)->text(), Frm_start::kPaused);
    now += std::chrono::seconds(2);
    type(login, "u1", "pw");
    EXPECT_EQ(users::loginUser().id, "u1");
}

TEST_P(Login, F1LogsInAndEscInThePasswordBoxDoesNothing)
{
    QPointer<Frm_start> login = open();
    idBox(login)->setFocus();
    QTest::keyClicks(idBox(login), "x");
    passwordBox(login)->setFocus();
    // The focus colour is waited for, as it need not be there the moment the focus moves.
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::ui::fromQColor(passwordBox(login)->palette().color(QPalette::Base)) == platform::ui::kFocusColor; }));
    EXPECT_NE(platform::ui::fromQColor(idBox(login)->palette().color(QPalette::Base)), platform::ui::kFocusColor);
    // With the id empty, F1 in the password box below has no user to log in.
    idBox(login)->clear();
    passwordBox(login)->setFocus();
    QTest::keyClicks(passwordBox(login), "pw");
    QTest::keyClick(passwordBox(login), Qt::Key_Escape);
    QTest::keyClick(passwordBox(login), Qt::Key_F1);
    EXPECT_FALSE(login.isNull());
    EXPECT_EQ(users::loginUser().id, "");
    // The exit routine sets the connection to -1, so a value from 0 up shows that Esc did not
    // start it.
    EXPECT_EQ(program().DbConnection >= 0, true);
    idBox(login)->setFocus();
    QTest::keyClicks(idBox(login), "u1");
    // The password is not typed again: this login succeeds only if "pw" outlasted the Esc and F1
    // pressed in its box.
    QTest::keyClick(idBox(login), Qt::Key_F1);
    EXPECT_EQ(users::loginUser().id, "u1");
}

TEST_P(Login, EscAtStartRunsTheExitRoutineWithoutAQuestion)
{
    QPointer<Frm_start> login = open();
    idBox(login)->setFocus();
    QTest::keyClick(idBox(login), Qt::Key_Escape);
    EXPECT_EQ(program().DbConnection, -1) << "the exit routine closed the connection";
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }));
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Login, SwitchChangesTheUserWithoutASecondMainWindow)
{
    // Set before the screen is made: a user already logged in is what makes it open in switch
    // mode.
    users::loginUser() = {"admin", "管理者", "0"};
    QPointer<Frm_start> login = open();
    EXPECT_TRUE(login->switchMode());
    type(login, "u1", "pw");
    EXPECT_EQ(users::loginUser().id, "u1");
    EXPECT_EQ(users::loginUser().level, "1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }, 5000));
    // The test made no main window itself, so one found here could only come from the login.
    EXPECT_EQ(Frm_sys::instance(), nullptr);
}

TEST_P(Login, ExitDuringASwitchAsksTheMainWindow)
{
    users::loginUser() = {"admin", "管理者", "0"};
    QPointer<Frm_sys> main = new Frm_sys;
    main->show();
    QPointer<Frm_start> login = open();
    // The answer is queued first, because the question comes up and is answered while keyClick is
    // still running.
    boxes_.then(Button::No);
    idBox(login)->setFocus();
    QTest::keyClick(idBox(login), Qt::Key_Escape);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "【VUZOZIZⅡ】を終了します、よろしいですか？");
    // After No, both windows stay and the connection is still open.
    EXPECT_FALSE(main.isNull());
    EXPECT_FALSE(login.isNull());
    EXPECT_GE(program().DbConnection, 0);
}

// The two commands say what they do with pictures: each has one of its
// own, drawn to the command's height and not blank.
TEST(LoginCommands, CarryPicturesOfTheirOwn)
{
    // Neither the database fixture nor show() is used: the pictures can be examined on a screen
    // that was only constructed. It lives on the stack, so it must not get WA_DeleteOnClose.
    Frm_start login;
    QImage pictures[2];
    int i = 0;
    for (const char* name : {"cmd_CheckIn", "cmd_Exit"}) {
        auto* b = login.findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->text().isEmpty());
        ASSERT_FALSE(b->icon().isNull()) << name;
        // The picture may be up to 6 pixels lower than its button.
        EXPECT_GE(b->iconSize().height(), b->height() - 6) << name;
        QImage& p = pictures[i++];
        // One common format lets the alpha be read the same way and keeps the final comparison
        // from differing by format alone.
        p = b->icon().pixmap(b->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) opaque += qAlpha(p.pixel(x, y)) > 128;
        // More than an eighth of the pixels must be over half opaque; a 32 by 32 picture has 1024,
        // so at least 129.
        EXPECT_GT(opaque, p.width() * p.height() / 8) << name;
        // Without a caption, the accessible name is what tells a screen reader what the button
        // does.
        EXPECT_FALSE(b->accessibleName().isEmpty()) << name;
    }
    EXPECT_NE(pictures[0], pictures[1]);
    // WMS_SCREENSHOT_DIR keeps a picture of the screen for people to look at.
    if (const char* dir = std::getenv("WMS_SCREENSHOT_DIR")) login.grab().save(QString(dir) + "/login.png");
}

INSTANTIATE_TEST_SUITE_P(Databases, Login, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace mainwindow
