/*
 * Gives each test a real installation of its own and drives the program in it as a clerk would,
 * through menus, keys and buttons. SetUp() installs into a temporary root, points the settings at
 * a SQLite or PostgreSQL database, starts the program and logs in as the administrator; TearDown()
 * undoes this from the windows down to the database. In between, tests open screens from the menu,
 * fill boxes and grid cells, queue answers to message boxes and compare database rows. Helpers
 * that must return something usable throw when it is not there, while the others record a failure.
 */
#include "clerks_day.h"

#include "screen_fixture.h"

#include "platform/text.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/startup.h"
#include "warehouse/mainwindow/after_paint.h"
#include "warehouse/mainwindow/frm_start.h"
#include "warehouse/mainwindow/frm_sys.h"
#include "warehouse/users/person.h"

#include <dlfcn.h>
#include <unistd.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

namespace clerksday {

namespace fs = std::filesystem;

namespace {

// The first administrator's password, given to make-install.
constexpr const char* kAdminPassword = "Day1";

// For the shell command in install(), where a folder name may contain blanks. The path itself must
// contain no single quote, which would end the quoting.
std::string quoted(const fs::path& p)
{
    return "'" + p.string() + "'";
}

// A caption without its access key: "(&A)引当リスト" reads "引当リスト".
QString plain(QString caption)
{
    // Only a key in brackets at the start goes as a whole; from "&File" just the ampersand is
    // taken.
    caption.remove(QRegularExpression(QStringLiteral("^\\(&.\\)")));
    caption.remove(QLatin1Char('&'));
    return caption;
}

// The login screen as the program's main() shows it.
void showLogin()
{
    // Nobody keeps this pointer: the screen deletes itself on closing, and startAndLogIn() looks
    // it up among the top-level windows.
    auto* login = new mainwindow::Frm_start;
    login->setAttribute(Qt::WA_DeleteOnClose);
    // Arranged before show(), so that the first paint cannot come too early for it.
    mainwindow::AfterFirstPaint(login, frame::RunStartHousekeeping);
    login->show();
    login->activateWindow();
}

}  // namespace

void ClerksDay::SetUp()
{
    // The program's state and the user are global and outlive a test, so they are set back before
    // anything reads them.
    frame::program() = frame::Program{};
    users::loginUser() = {};
    install();
    // A fatal assertion or a skip leaves only the function it stands in, so SetUp() has to ask
    // after each step whether to go on.
    if (HasFatalFailure() || IsSkipped()) return;
    // The installation is on disk and the program not yet started: the place to change what the
    // start will read.
    beforeStart();
    if (HasFatalFailure()) return;
    startAndLogIn();
}

// Also runs after a failed or skipped SetUp(), so each step must cope with what was never made.
// Windows go first, while the program's state they may use still exists.
void ClerksDay::TearDown()
{
    delete mainwindow::Frm_sys::instance();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) delete w;
    frame::ExitProgram();
    // The engine and the libraries it loaded from the root keep their
    // static objects until the process ends, as in the program; pinned,
    // they stay mapped past close, and what they hold stays reachable for
    // the sanitizer build's leak check.
    std::error_code ec;
    // With the error code a root without that folder gives an empty loop, not an exception.
    // RTLD_NOLOAD pins only libraries already loaded, and this has to come before the engine is
    // closed.
    for (const auto& f : fs::directory_iterator(root_.exe(), ec))
        if (f.path().extension() == ".so") ::dlopen(f.path().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    frame::printEngine().close();
    users::loginUser() = {};
    // The database goes last, when the program has ended and the engine is closed.
    pg_.reset();
}

void ClerksDay::install()
{
    // Both output streams go to a log in the root, which the failure message below prints. The
    // shell opens that log before the command runs, so the root must already exist.
    const std::string command = std::string(MAKE_INSTALL) + " " + quoted(root_.path()) + " --build " +
                                quoted(BUILD_DIR) + " --admin-password " + kAdminPassword + " > " +
                                quoted(root_.path() / "make-install.log") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << platform::testing::readFile(root_.path() / "make-install.log");
    // The labels print to the recording stand-in in place of the engine,
    // unless the test prints through the engine itself.
    if (recordingEngine_)
        fs::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName,
                      fs::copy_options::overwrite_existing);
    if (GetParam() == Dialect::SQLite) {
        // The installation's own file under a name of this test's: the
        // driver manager keeps what it read of a data source for the
        // process, and a second test in it would reach the first one's file.
        static int made = 0;
        // The process id separates test programs running side by side, the counter the tests
        // within one: process 4711 makes PallexoII_4711_1, then PallexoII_4711_2.
        dsn_ = "PallexoII_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
        const fs::path odbcIni = root_.ini() / "odbc.ini";
        std::string sources = platform::testing::readFile(odbcIni);
        // The replacement below works on the very start of the file, so the section's heading must
        // stand there.
        ASSERT_EQ(sources.rfind("[PallexoII]\n", 0), 0u) << sources;
        sources.replace(0, std::string("[PallexoII]").size(), "[" + dsn_ + "]");
        platform::testing::writeFile(odbcIni, sources);
        // dsn_ must be set by now, since this writes it into the program's settings.
        nameDataSource(0);
        ::setenv("ODBCINI", odbcIni.c_str(), 1);
        return;
    }
    std::string reason;
    pg_ = platform::testing::TestDatabase::postgres(root_, &reason);
    // Without a database the test fails where PostgreSQL is required and is skipped elsewhere.
    // Either way only install() returns, and SetUp() stops on it.
    if (!pg_) {
        if (platform::testing::TestDatabase::postgresRequired()) FAIL() << reason;
        GTEST_SKIP() << reason;
    }
    dsn_ = pg_->dsn();
    nameDataSource(1);
    // The first administrator, as make-install gives its own database one.
    pg_->exec(std::string("INSERT INTO t_person (id, name, password, userlevel) VALUES ('admin', '管理者', '") +
              kAdminPassword + "', '0')");
}

// Points the program's settings at dsn_, with 0 for SQLite and 1 for PostgreSQL.
void ClerksDay::nameDataSource(int dbType)
{
    const fs::path ksb = root_.ini() / "KSB.ini";
    std::string settings = platform::testing::readFile(ksb);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"DSN=PallexoII", "DSN=" + dsn_},
                                   {"DBTYPE=0", "DBTYPE=" + std::to_string(dbType)}}) {
        const std::size_t at = settings.find(from);
        // A setting that is not found stops here, before the file is written; otherwise the
        // program would start on a database other than the test's.
        ASSERT_NE(at, std::string::npos) << from << " not in " << ksb;
        // Only the first match is replaced: "DSN=PallexoII" becomes, say, "DSN=PallexoII_4711_1",
        // and the rest of the file stays as it was.
        settings.replace(at, from.size(), to);
    }
    platform::testing::writeFile(ksb, settings);
}

void ClerksDay::startAndLogIn()
{
    frame::StartOptions options;
    options.programFolder = root_.exe();
    options.showLogin = showLogin;
    options.housekeepingAfterLogin = true;
    options.closeWindows = [] { QApplication::closeAllWindows(); };
    // The boxes are read for the message only if the start fails, so on success they are still
    // there for the check at the end.
    ASSERT_EQ(frame::StartProgram(options), frame::StartResult::Started) << ::testing::PrintToString(newBoxes());
    mainwindow::Frm_start* login = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<mainwindow::Frm_start*>(w)) login = l;
    ASSERT_NE(login, nullptr) << "no login screen";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(login));
    // Real key presses, each ended by Enter, so the login goes through the screen's own handling;
    // Enter in the password box is what logs in.
    typeAndEnter(*login, "edt_UserID", "admin");
    typeAndEnter(*login, "edt_UsePsw", kAdminPassword);
    ASSERT_TRUE(QTest::qWaitFor([] { return mainwindow::Frm_sys::instance() != nullptr; }, 10000))
        << "no main window after the login";
    // Turns null when the login screen is deleted, which follows its closing. Waiting for this
    // keeps the old screen out of the test's way.
    QPointer<mainwindow::Frm_start> gone(login);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 10000)) << "the login screen stays";
    ASSERT_EQ(users::loginUser().id, "admin");
    main().resize(1280, 900);
    // The menus follow the user from the window's first tick on.
    main().tick();
    // Shows that the menus have taken over the administrator's rights before a test relies on
    // them.
    ASSERT_TRUE(menuItem({"マスタ管理"})->isEnabled());
    // Also marks the boxes of the start as seen, so a test's first newBoxes() returns only its
    // own.
    EXPECT_EQ(newBoxes(), Texts{});
}

// Throws where a null pointer would crash the caller; the test framework reports the exception as
// a failure of this test alone.
mainwindow::Frm_sys& ClerksDay::main() const
{
    mainwindow::Frm_sys* m = mainwindow::Frm_sys::instance();
    if (!m) throw std::runtime_error("the main window is gone");
    return *m;
}

// Walks down one menu level per caption, comparing without access keys. The path needs at least
// one caption, as an empty one returns null.
QAction* ClerksDay::menuItem(const std::vector<QString>& path) const
{
    QList<QAction*> actions = main().menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        // Cleared on each level, so that a caption not found is not hidden by the match of the
        // level above.
        found = nullptr;
        for (QAction* a : actions)
            if (plain(a->text()) == caption) found = a;
        if (!found) throw std::runtime_error("no menu item " + caption.toStdString());
        if (found->menu()) actions = found->menu()->actions();
    }
    return found;
}

QWidget* ClerksDay::openFromMenu(const std::vector<QString>& path, const char* form)
{
    QAction* item = menuItem(path);
    // The offscreen platform gives the keyboard back to no window when a
    // dialog or the login closes; a window manager gives it to the main
    // window, where the clerk works.
    if (!main().isActiveWindow()) {
        main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main()));
    }
    EXPECT_TRUE(item->isEnabled() && item->isVisible()) << path.back().toStdString() << " is not open to the clerk";
    // Does nothing on a disabled item, which is why that was checked first. The screen must be in
    // front when this returns, as nothing waits for it.
    item->trigger();
    QWidget* shown = front();
    EXPECT_NE(shown, nullptr) << path.back().toStdString() << " opened nothing";
    // The expectation above only records the failure; the throw keeps the lines below from using a
    // null screen.
    if (!shown) throw std::runtime_error(path.back().toStdString() + " opened nothing");
    EXPECT_EQ(shown->objectName().toStdString(), form) << "the screen in front after " << path.back().toStdString();
    // The focus may be on the screen itself or on anything inside it; elsewhere the clerk's typing
    // would miss the screen.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == shown || shown->isAncestorOf(focus)))
        << path.back().toStdString() << " came to the front without the keyboard focus, which is on "
        << (focus ? focus->objectName().toStdString() : std::string("nothing"));
    return shown;
}

// Null when no child window is active.
QWidget* ClerksDay::front() const
{
    QMdiSubWindow* active = main().childArea()->activeSubWindow();
    return active ? active->widget() : nullptr;
}

// Sets the text without key presses, so code that listens for editing by the user is not run;
// typeAndEnter() is for that.
void ClerksDay::type(const QWidget& in, const char* box, const QString& text)
{
    if (auto* line = control<QLineEdit>(in, box)) line->setText(text);
}

void ClerksDay::typeAndEnter(const QWidget& in, const char* box, const QString& text)
{
    auto* line = control<QLineEdit>(in, box);
    if (!line) return;
    line->setFocus();
    // With the old text selected, the first key replaces it instead of adding to it.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

void ClerksDay::click(const QWidget& in, const char* button)
{
    auto* b = control<QPushButton>(in, button);
    if (!b) return;
    // click() on a disabled button does nothing, so without this check the test would fail later,
    // far from the cause.
    EXPECT_TRUE(b->isEnabled()) << button << " is off";
    b->click();
}

bool ClerksDay::chooseItem(QComboBox& list, const QString& startsWith)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.itemText(i).startsWith(startsWith)) {
            list.setCurrentIndex(i);
            // Setting the index in code does not send this signal, which Qt keeps for a choice by
            // the user; screens listening for it would miss the change. The first item that
            // matches is taken.
            emit list.activated(i);
            return true;
        }
    return false;
}

void ClerksDay::choose(const QWidget& in, const char* list, const QString& startsWith)
{
    auto* combo = control<QComboBox>(in, list);
    if (!combo || chooseItem(*combo, startsWith)) return;
    // A list that takes typing gets the text typed.
    if (combo->isEditable()) {
        // No Enter follows the typing here, unlike in enterText().
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), startsWith);
        return;
    }
    // The failure names what the list did offer, which tells a wrong text from an empty list.
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
    ADD_FAILURE() << list << " offers no " << startsWith.toStdString() << ", only: " << offered.join('|').toStdString();
}

void ClerksDay::press(Qt::Key key, QWidget* target)
{
    QWidget* to = target ? target : QApplication::focusWidget();
    ASSERT_NE(to, nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(to, key);
}

// For a command that does not return until its dialog closes. The steps are queued beforehand and
// run from the dialog's own event loop, while command() is still waiting.
void ClerksDay::inDialog(const std::function<void()>& command, const std::function<void(QWidget&)>& steps)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d) {
            ADD_FAILURE() << "no dialog open";
            return;
        }
        steps(*d);
        ran = true;
        // Closes the dialog only if the steps left it open, since command() would otherwise never
        // return. A different dialog now in front is left alone.
        if (QApplication::activeModalWidget() == d) QTest::keyClick(d, Qt::Key_Escape);
    });
    command();
    EXPECT_TRUE(ran) << "the dialog did not open";
}

platform::ui::FlexGrid& ClerksDay::grid(const QWidget& in, const char* name)
{
    auto* g = in.findChild<platform::ui::FlexGrid*>(name);
    if (!g) throw std::runtime_error(std::string("no grid ") + name + " in " + in.objectName().toStdString());
    return *g;
}

QWidget* ClerksDay::openCell(platform::ui::FlexGrid& grid, int row, int col)
{
    grid.setFocus();
    // Rows count from 1 below the heading and the model's from 0, so row 1 is model row 0; columns
    // are the same in both.
    grid.setCurrentIndex(grid.gridModel().index(row - 1, col));
    QTest::keyClick(&grid, Qt::Key_Space);
    // The grid itself comes back if no editor opened; typeInCell() tells the two apart by that.
    return QApplication::focusWidget();
}

void ClerksDay::enterText(QWidget& editor, const QString& text)
{
    QWidget* keys = &editor;
    // A combo box that can be edited takes its keys in the line edit inside it; one that cannot
    // takes them itself and picks by them.
    if (auto* list = qobject_cast<QComboBox*>(&editor); list && list->lineEdit()) keys = list->lineEdit();
    if (auto* box = qobject_cast<QLineEdit*>(keys)) box->selectAll();
    QTest::keyClicks(keys, text);
    QTest::keyClick(keys, Qt::Key_Return);
}

void ClerksDay::typeInCell(platform::ui::FlexGrid& grid, int row, int col, const QString& text)
{
    QWidget* editor = openCell(grid, row, col);
    ASSERT_TRUE(editor && editor != &grid) << "no editor opens on row " << row << ", column " << col;
    enterText(*editor, text);
}

void ClerksDay::closeEditor(const platform::ui::FlexGrid& grid)
{
    // Expects the focus in an open editor or on the grid. On the grid nothing is sent, as Escape
    // there would reach the screen.
    if (QWidget* open = QApplication::focusWidget(); open && open != &grid) QTest::keyClick(open, Qt::Key_Escape);
}

// Answers are used in order and must be queued before the action that brings up the box.
void ClerksDay::answer(std::initializer_list<platform::ui::Button> buttons)
{
    for (platform::ui::Button b : buttons) boxes_.then(b);
}

Texts ClerksDay::newBoxes()
{
    Texts out;
    const auto& shown = boxes_.shown();
    // boxesSeen_ moves along with the reading, so each box is reported once and a second call in a
    // row returns nothing.
    for (; boxesSeen_ < shown.size(); ++boxesSeen_) out.push_back(shown[boxesSeen_].text);
    return out;
}

Rows ClerksDay::rows(const std::string& sql) const
{
    // pg_ is set only in PostgreSQL runs; SQLite is read through the data source named in
    // install().
    return pg_ ? pg_->query(sql) : platform::testing::odbcQuery(dsn_, sql);
}

std::string ClerksDay::one(const std::string& sql) const
{
    const Rows r = rows(sql);
    return r.empty() || r[0].empty() ? std::string("<none>") : r[0][0];
}

void ClerksDay::exec(const std::string& sql) const
{
    if (pg_) {
        pg_->exec(sql);
        return;
    }
    platform::testing::odbcQuery(dsn_, sql);
}

std::vector<std::string> ClerksDay::engineCalls() const
{
    // The calls come from the recording library, which install() puts in place only while
    // recordingEngine_ is set.
    return kit::testing::RecordedEngineCalls(root_);
}

}  // namespace clerksday
