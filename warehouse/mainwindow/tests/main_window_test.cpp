// The main window on both databases: menus and toolbar by level and
// edition after a tick, child windows and their tabs, the windows opened
// per mode, the change of user with a refusing window, and closing.
#include "gui_fixture.h"

#include "warehouse/mainwindow/frm_start.h"
#include "warehouse/mainwindow/menu_table.h"
#include "warehouse/mainwindow/modes.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/mainwindow/screens.h"

#include "warehouse/kit/grid_screen.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>

namespace mainwindow {
namespace {

using namespace mainwindow::testing;
using platform::ui::Button;

// A child window that may refuse to close, as a screen with unsaved edits.
class Screen : public QWidget {
public:
    explicit Screen(const QString& title) { setWindowTitle(title); }
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

// A screen of the warehouse family holding unsaved corrections: its save
// button is on, and a save turns it off.
class UnsavedScreen : public kit::GridScreen {
public:
    explicit UnsavedScreen(const char* form) : GridScreen(form, form, kit::ScreenContext{})
    {
        static const kit::ControlSpec rows[] = {{.kind = kit::ControlKind::Button,
                                                 .name = "SCmd_Confirm",
                                                 .caption = "保存(F1)",
                                                 .rect = {0, 0, 1200, 420}}};
        buildControls(rows);
        auto& save = control<QPushButton>("SCmd_Confirm");
        setUnsavedGuard(&save, [this, &save] {
            ++saves;
            save.setEnabled(false);
            return true;
        });
    }
    int saves = 0;
};

template <class Param>
class MainWindowTest : public GuiDbTest<Param> {
protected:
    void SetUp() override
    {
        GuiDbTest<Param>::SetUp();
        for (const char* form : {"Frm_UnitGrid", "Frm_DeptGrid", "Frm_ReasonGrid", "Frm_ItemGrid", "Frm_LFact"})
            registerScreen(form, [this, form](const ScreenContext&) { return make(form, QString(form) + "の画面"); });
        // The moded windows take their caption from the tab text, as they do.
        registerScreen("Frm_Set",
                       [this](const ScreenContext& c) { return make("Frm_Set", "設定" + QString::number(c.mode)); });
        registerScreen("Frm_IOSwitch", [this](const ScreenContext& c) {
            return make("Frm_IOSwitch", "受信" + QString::number(c.mode));
        });
        for (ModeFamily f : {ModeFamily::Menu, ModeFamily::ProductGrid, ModeFamily::ClassGrid}) modeState(f)->clear();
    }
    void TearDown() override
    {
        for (const char* form :
             {"Frm_UnitGrid", "Frm_DeptGrid", "Frm_ReasonGrid", "Frm_ItemGrid", "Frm_LFact", "Frm_Set", "Frm_IOSwitch"})
            registerScreen(form, {});
        GuiDbTest<Param>::TearDown();
    }
    Screen* make(const char* form, const QString& title)
    {
        auto* s = new Screen(title);
        s->setObjectName(form);
        made_.push_back(s);
        return s;
    }
    Frm_sys* openMain()
    {
        auto* main = new Frm_sys;
        main->show();
        return main;
    }
    static QStringList tabTexts(Frm_sys* m)
    {
        QStringList out;
        for (int i = 0; i < m->tabStrip()->count(); ++i) out << m->tabStrip()->tabText(i);
        return out;
    }
    static void trigger(Frm_sys* m, const char* entry) { m->menuAction(entry)->trigger(); }

    std::vector<QPointer<Screen>> made_;
};

struct LevelCase {
    std::string name;
    std::string level;
    bool administrator;
};
WMS_CASE_PRINTS_NAME(LevelCase)

const LevelCase kLevels[] = {
    {"Administrator", "0", true},
    {"GeneralUser", "1", false},
    {"UnknownLevelGetsTheGeneralMenus", "7", false},
    {"EmptyLevelGetsTheGeneralMenus", "", false},
};

class MenusByLevel : public MainWindowTest<std::tuple<Dialect, LevelCase>> {};

TEST_P(MenusByLevel, FollowTheUserAfterOneTick)
{
    const LevelCase& c = std::get<1>(GetParam());
    users::loginUser() = {"someone", "名", c.level};
    Frm_sys* main = openMain();
    EXPECT_EQ(main->timer()->interval(), 2000);
    EXPECT_TRUE(main->timer()->isActive());
    EXPECT_FALSE(main->menuAction("Menu_BaseMng")->isEnabled()) << "closed until the first tick";
    EXPECT_FALSE(main->menuAction("Menu_Config")->isEnabled());
    EXPECT_FALSE(main->menuAction("Menu_Monthly1")->isEnabled());
    EXPECT_FALSE(main->menuAction("Menu_ShowHelp")->isEnabled());
    main->tick();
    EXPECT_EQ(main->menuAction("Menu_BaseMng")->isEnabled(), c.administrator);
    EXPECT_EQ(main->menuAction("Menu_Config")->isEnabled(), c.administrator);
    EXPECT_TRUE(main->menuAction("Menu_AdvMng")->isEnabled());
    EXPECT_EQ(main->stripFile(), c.administrator ? "menu.bmp" : "menu1.bmp");
    EXPECT_EQ(main->windowTitle(), "【VUZOZIZⅡ】 (Ver.2.1-27)--[ユーザー：someone]");

    // Toolbar button 1 opens the parts list for administrators only.
    main->toolButton(1)->click();
    EXPECT_EQ(main->IsFormOpen("Frm_ItemGrid"), c.administrator);
    EXPECT_TRUE(boxes_.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Databases, MenusByLevel,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kLevels)),
                         dialectAndCaseName);

class MainWindow : public MainWindowTest<Dialect> {};

TEST_P(MainWindow, ATickArrivingWhileTheServiceRunsServesNothingTwice)
{
    Frm_sys* main = openMain();
    int served = 0;
    Frm_sys::setTickService([&] {
        ++served;
        main->tick();  // as a timer event let through while printing
    });
    main->tick();
    main->tick();
    Frm_sys::setTickService({});
    EXPECT_EQ(served, 2);
}

// A job that holds the tick service (the daily close) gets no trigger
// served until it lets go; the ticks after that serve again.
TEST_P(MainWindow, AHeldTickServesNothingUntilLetGo)
{
    Frm_sys* main = openMain();
    int served = 0;
    Frm_sys::setTickService([&] { ++served; });
    Frm_sys::pauseTickService(true);
    main->tick();
    EXPECT_EQ(served, 0);
    Frm_sys::pauseTickService(false);
    main->tick();
    Frm_sys::setTickService({});
    EXPECT_EQ(served, 1);
}

TEST_P(MainWindow, MenusCarryTheirCaptionsAndTheEdition)
{
    program().EditionKey = "KAV";
    platform::testing::writeFile(program().paths.settingsFile,
                                 platform::text::cp932("[MEMOSET]\r\nITEMNAME=品目\r\nTXT_SUP=取引先\r\n"));
    program().settings.load(program().paths.settingsFile);
    Frm_sys* main = openMain();
    // The configured words retitle their entries, and moded tabs follow.
    EXPECT_EQ(main->menuAction("Menu_Supply1")->text(), "(&L)取引先データ受信設定");
    EXPECT_EQ(main->menuAction("menu_Item")->text(), "(&G)品目マスタ管理");
    EXPECT_EQ(main->menuAction("Menu_Dest")->text(), "(&E)マスタ管理") << "an unset word is empty";
    EXPECT_EQ(main->toolButton(1)->text(), "品目管理");
    trigger(main, "Menu_Supply1");
    trigger(main, "Menu_IGuideGet");
    EXPECT_EQ(tabTexts(main), QStringList({"  取引先データ受信設定  ", "  品目入庫指示受信設定  "}));
    EXPECT_EQ(main->windowTitle(), "【VUZOZIZⅡ】 (Ver.2.1-27 KAV)");
    EXPECT_TRUE(main->menuAction("Menu_Monthly1")->isEnabled());
    EXPECT_EQ(main->menuAction("Menu_Sys")->text(), "(&1)システム");
    EXPECT_EQ(main->menuAction("Menu_Backup")->text(), "(&P)ﾃﾞｰﾀﾍﾞｰｽのﾊﾞｯｸｱｯﾌﾟ");
    EXPECT_FALSE(main->menuAction("Menu_ChgUser")->icon().isNull());
    EXPECT_EQ(main->toolButton(13)->text(), "終了");
    ASSERT_NE(main->popupMenu("ExAdmin"), nullptr);
    EXPECT_EQ(main->popupMenu("ExAdmin")->actions().size(), 6);
    EXPECT_EQ(main->toolButton(7)->menu(), main->popupMenu("ExAdmin"));
}

TEST_P(MainWindow, AScreenOpenedTwiceIsActivatedNotDuplicated)
{
    Frm_sys* main = openMain();
    EXPECT_FALSE(main->tabStrip()->isVisibleTo(main));
    trigger(main, "Menu_Unit");
    trigger(main, "Menu_Dept");
    trigger(main, "Menu_Unit");
    EXPECT_EQ(made_.size(), 2u);
    EXPECT_EQ(tabTexts(main), QStringList({"  Frm_UnitGridの画面  ", "  Frm_DeptGridの画面  "}));
    EXPECT_EQ(main->tabStrip()->currentIndex(), 0);
    EXPECT_TRUE(main->tabStrip()->isVisibleTo(main));
    EXPECT_EQ(main->childArea()->activeSubWindow()->widget()->objectName(), "Frm_UnitGrid");

    // A click on a tab activates its window, and an active window selects its tab.
    main->tabStrip()->setCurrentIndex(1);
    EXPECT_EQ(main->childArea()->activeSubWindow()->widget()->objectName(), "Frm_DeptGrid");
    main->Tab_Activated("Frm_UnitGrid");
    EXPECT_EQ(main->tabStrip()->currentIndex(), 0);
    main->Tab_Activated("frm_unitgrid");
    EXPECT_EQ(main->tabStrip()->currentIndex(), 0) << "names compare exactly";

    made_[0]->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabTexts(main) == QStringList({"  Frm_DeptGridの画面  "}); }));
    made_[1]->parentWidget()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->tabStrip()->count() == 0; }));
    EXPECT_FALSE(main->tabStrip()->isVisibleTo(main)) << "the last tab hides the strip";
}

TEST_P(MainWindow, TheStockScreensOpenAsTabbedChildren)
{
    users::loginUser().level = "1";
    Frm_sys* main = openMain();
    trigger(main, "Menu_Inquiry");
    ASSERT_EQ(main->childWindows().size(), 1u);
    auto* screen = qobject_cast<kit::GridScreen*>(main->childWindows()[0]);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), "Frm_InStock");
    EXPECT_EQ(screen->context().userLevel, "1") << "the screen is told who works with it";
    EXPECT_EQ(tabTexts(main), QStringList({"  在庫照会と訂正  "}));
    trigger(main, "Menu_StackMove");
    ASSERT_EQ(main->childWindows().size(), 2u);
    EXPECT_EQ(main->childWindows()[1]->objectName(), "Frm_CellMove");
    EXPECT_EQ(tabTexts(main), QStringList({"  在庫照会と訂正  ", "  棚移動  "}));
    screen->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->tabStrip()->count() == 1; }));
}

// The shipping screens open from the goods-out menus: the progress monitor
// and the allocation list where the menus have always had them, the
// shipping sort and inspection screen from its entry under goods-out.
TEST_P(MainWindow, TheShippingScreensOpenFromTheGoodsOutMenus)
{
    users::loginUser().level = "0";
    Frm_sys* main = openMain();
    const std::pair<const char*, const char*> entries[] = {
        {"Menu_OMoniter", "Frm_OMoniter"}, {"Menu_Allowance", "Frm_Allowance"}, {"Menu_OMng", "Frm_OMng"}};
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        trigger(main, entries[i].first);
        ASSERT_EQ(main->childWindows().size(), i + 1) << entries[i].first;
        EXPECT_EQ(main->childWindows()[i]->objectName(), entries[i].second);
    }
    EXPECT_EQ(tabTexts(main).back(), "  出荷仕分検品管理  ");
    // One window of each: the entry again brings the open one forward.
    trigger(main, "Menu_OMng");
    EXPECT_EQ(main->childWindows().size(), std::size(entries));
}

// A screen is laid out by hand, without a size of its own to offer: the
// first one opened, with no other window to take the state from, fills the
// child area as every later one does.
TEST_P(MainWindow, TheFirstScreenOpensMaximisedLikeTheOthers)
{
    users::loginUser().level = "1";
    Frm_sys* main = openMain();
    main->resize(1024, 768);
    const QString title = main->windowTitle();
    for (const char* entry : {"Menu_Inquiry", "Menu_StackMove"}) {
        trigger(main, entry);
        QMdiSubWindow* w = main->childArea()->activeSubWindow();
        ASSERT_NE(w, nullptr) << entry;
        EXPECT_TRUE(w->isMaximized()) << entry;
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->size() == main->childArea()->viewport()->size(); }));
        EXPECT_EQ(main->windowTitle(), title) << "the child has no title bar to merge into the main window's";
    }
}

TEST_P(MainWindow, WindowsPerModeOpenOnceAndKeepTheirOwnFlags)
{
    Frm_sys* main = openMain();
    trigger(main, "Menu_Supply1");       // layout editor, mode 15
    trigger(main, "Menu_TotalGetData");  // receive window, mode 15
    trigger(main, "Menu_Supply1");
    ASSERT_EQ(made_.size(), 2u);
    EXPECT_EQ(made_[0]->windowTitle(), "設定15");
    EXPECT_EQ(made_[1]->windowTitle(), "受信15");
    EXPECT_EQ(tabTexts(main), QStringList({"  データ受信設定  ", "  在庫データ受信  "}));
    EXPECT_EQ(main->tabStrip()->currentIndex(), 0) << "the second choice selects the open one's tab";
    EXPECT_EQ(main->tabStrip()->tabData(0).toString(), "Frm_Set15");
    EXPECT_TRUE(modeState(ModeFamily::Menu)->isOpen("Frm_Set", 15));
    EXPECT_TRUE(modeState(ModeFamily::Menu)->isOpen("Frm_IOSwitch", 15));

    made_[0]->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !modeState(ModeFamily::Menu)->isOpen("Frm_Set", 15); }));
    EXPECT_TRUE(modeState(ModeFamily::Menu)->isOpen("Frm_IOSwitch", 15));
    trigger(main, "Menu_Supply1");
    EXPECT_EQ(made_.size(), 3u);
}

TEST_P(MainWindow, AnEntryWithoutItsScreenStandsDisabled)
{
    // Whichever screen entry of the table has no screen built yet.
    const MenuEntry* without = nullptr;
    for (const MenuEntry& e : menuEntries())
        if (e.action == Action::Screen && e.form && !findScreen(e.form)) {
            without = &e;
            break;
        }
    if (!without) GTEST_SKIP() << "every screen entry has its screen";
    Frm_sys* main = openMain();
    QAction* a = main->menuAction(without->name);
    ASSERT_NE(a, nullptr) << without->name;
    EXPECT_FALSE(a->isEnabled()) << without->name;
    EXPECT_EQ(a->text(), QString::fromUtf8(without->caption));
    a->trigger();  // a disabled entry does nothing
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(main->tabStrip()->count(), 0);
    EXPECT_FALSE(main->IsFormOpen(without->form));
}

TEST_P(MainWindow, PopupEntriesRunTheMenuEntryOfTheirCaption)
{
    Frm_sys* main = openMain();
    main->popupMenu("ExAdmin")->actions()[4]->trigger();
    EXPECT_TRUE(main->IsFormOpen("Frm_LFact"));
    main->popupMenu("PPAdmin")->actions()[3]->trigger();
    EXPECT_TRUE(main->IsFormOpen("Frm_RelationGrid"));
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(MainWindow, ChangeOfUserClosesInOrderAndStopsAtARefusal)
{
    users::loginUser() = {"admin", "管理者", "0"};
    Frm_sys* main = openMain();
    trigger(main, "Menu_Unit");
    trigger(main, "Menu_Dept");
    trigger(main, "Menu_Reason");
    made_[1]->refuse = true;

    boxes_.then(Button::No);
    EXPECT_FALSE(main->changeUser());
    EXPECT_EQ(main->childWindows().size(), 3u);

    boxes_.then(Button::Yes);
    EXPECT_FALSE(main->changeUser());
    QTest::qWait(10);
    EXPECT_TRUE(made_[0].isNull()) << "the first opened closed";
    EXPECT_FALSE(made_[1].isNull());
    EXPECT_FALSE(made_[2].isNull()) << "nothing after the refusing window";
    EXPECT_EQ(tabTexts(main), QStringList({"  Frm_DeptGridの画面  ", "  Frm_ReasonGridの画面  "}));
    EXPECT_EQ(users::loginUser().id, "admin");

    // Without a refusal: every window closes, the tabs go and the login
    // screen comes modally; the next tick shows the new user.
    made_[1]->refuse = false;
    boxes_.then(Button::Yes);
    // The login screen is modal: type into it once it is up, and never
    // wait for ever if it does not come.
    QTimer typist;
    bool typed = false;
    QObject::connect(&typist, &QTimer::timeout, [&typed] {
        auto* login = qobject_cast<Frm_start*>(QApplication::activeModalWidget());
        // Keys reach the window's preview only once it holds the focus.
        if (!login || typed || !login->isAncestorOf(QApplication::focusWidget())) return;
        typed = true;
        auto* id = login->findChild<QLineEdit*>("edt_UserID");
        id->setFocus();
        QTest::keyClicks(id, "u1");
        QTest::keyClick(id, Qt::Key_Return);
        auto* pw = login->findChild<QLineEdit*>("edt_UsePsw");
        QTest::keyClicks(pw, "pw");
        QTest::keyClick(pw, Qt::Key_Return);
    });
    typist.start(20);
    QTimer::singleShot(20000, [] {
        if (auto* login = qobject_cast<Frm_start*>(QApplication::activeModalWidget())) login->reject();
    });
    EXPECT_TRUE(main->changeUser());
    typist.stop();
    EXPECT_TRUE(typed);
    EXPECT_TRUE(main->childWindows().empty());
    EXPECT_EQ(main->tabStrip()->count(), 0);
    EXPECT_EQ(users::loginUser().id, "u1");
    EXPECT_EQ(Frm_sys::instance(), main) << "no second main window";
    main->tick();
    EXPECT_FALSE(main->menuAction("Menu_BaseMng")->isEnabled());
    EXPECT_EQ(main->windowTitle(), "【VUZOZIZⅡ】 (Ver.2.1-27)--[ユーザー：u1]");
}

TEST_P(MainWindow, ClosingAsksThenRunsTheExitRoutine)
{
    QPointer<Frm_sys> main = openMain();
    trigger(main, "Menu_Unit");
    boxes_.then(Button::No);
    EXPECT_FALSE(main->close());
    EXPECT_FALSE(made_[0].isNull());
    EXPECT_GE(program().DbConnection, 0);

    boxes_.then(Button::Yes);
    main->toolButton(13)->click();
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[1].text, "【VUZOZIZⅡ】を終了します、よろしいですか？");
    EXPECT_EQ(program().DbConnection, -1) << "the exit routine ran";
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isNull(); }));
}

// The exit asks every screen with unsaved corrections before it closes
// any: a Cancel at the second keeps the first open as well, and the next
// exit asks both again.
TEST_P(MainWindow, AnExitCancelledAtAScreensQuestionClosesNoScreen)
{
    std::vector<QPointer<UnsavedScreen>> screens;
    for (const char* form : {"Frm_UnitGrid", "Frm_DeptGrid"})
        registerScreen(form, [&screens, form](const ScreenContext&) {
            screens.emplace_back(new UnsavedScreen(form));
            return screens.back().data();
        });
    QPointer<Frm_sys> main = openMain();
    trigger(main, "Menu_Unit");
    trigger(main, "Menu_Dept");
    ASSERT_EQ(screens.size(), 2u);
    const char* const unsaved = "変更のデータが保存されていません。保存しますか？";
    boxes_.then(Button::Yes).then(Button::No).then(Button::Cancel);
    EXPECT_FALSE(main->close());
    ASSERT_EQ(boxes_.shown().size(), 3u);
    EXPECT_EQ(boxes_.shown()[1].text, unsaved);
    EXPECT_EQ(boxes_.shown()[2].text, unsaved);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->childWindows().size(), 2u) << "no screen closed";
    for (const auto& screen : screens) EXPECT_TRUE(screen && screen->isVisible());
    EXPECT_GE(program().DbConnection, 0);

    // Yes saves the first; No drops the second; both close, each asked once.
    boxes_.then(Button::Yes).then(Button::Yes).then(Button::No);
    main->close();
    ASSERT_EQ(boxes_.shown().size(), 6u);
    EXPECT_EQ(boxes_.shown()[4].text, unsaved) << "the first screen is asked again";
    EXPECT_EQ(boxes_.shown()[5].text, unsaved);
    EXPECT_EQ(program().DbConnection, -1) << "the exit routine ran";
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isNull(); }));
}

// 月次処理 follows the edition alone: giving the window its input back (as
// the daily close does) or a tick leaves it as the start set it.
TEST_P(MainWindow, TheMonthlyMenuFollowsTheEditionAfterTheWindowIsEnabledAgain)
{
    for (const std::string edition : {"", "KAV"}) {
        program().EditionKey = edition;
        QPointer<Frm_sys> main = openMain();
        const bool kav = edition == "KAV";
        EXPECT_EQ(main->menuAction("Menu_Monthly1")->isEnabled(), kav) << edition;
        main->setEnabled(false);
        main->setEnabled(true);
        EXPECT_EQ(main->menuAction("Menu_Monthly1")->isEnabled(), kav) << edition;
        EXPECT_FALSE(main->menuAction("Menu_Config")->isEnabled()) << "closed until the first tick";
        main->tick();
        EXPECT_EQ(main->menuAction("Menu_Monthly1")->isEnabled(), kav) << edition;
        delete main.data();
    }
}

TEST_P(MainWindow, MenusAreDrawnInAJapaneseFace)
{
    users::loginUser() = {"admin", "管理者", "0"};
    Frm_sys* main = openMain();
    main->resize(1024, 600);
    main->tick();
    const QFont font = main->menuBar()->font();
    EXPECT_TRUE(QFontInfo(font).family().startsWith("IPA")) << QFontInfo(font).family().toStdString();
    for (const char* caption : {"(&5)在庫管理", "(&8)システム設定", "ﾃﾞｰﾀﾍﾞｰｽ"})
        for (QChar c : QString(caption)) EXPECT_TRUE(QFontMetrics(font).inFontUcs4(c.unicode())) << caption;
    // WMS_SCREENSHOT_DIR keeps a picture of the window for people to look at.
    if (const char* dir = std::getenv("WMS_SCREENSHOT_DIR")) {
        main->menuAction("Menu_CheckMng")->menu()->popup(main->mapToGlobal(QPoint(300, 20)));
        QTest::qWait(50);
        main->grab().save(QString(dir) + "/main_window.png");
        main->menuAction("Menu_CheckMng")->menu()->grab().save(QString(dir) + "/main_window_menu.png");
    }
}

// A screen chosen from the menu comes to the front with the keyboard
// focus, whatever the screen in front did with the focus before: the real
// screens of the table, in the window made active as a clerk has it.
struct FrontCase {
    std::string name;
    const char* entry;  // the screen in front
    const char* form;
    bool typing = false;  // a cell of its grid open for typing
};
WMS_CASE_PRINTS_NAME(FrontCase)
const FrontCase kFronts[] = {
    {"GoodsOutResults", "Menu_OOperate", "Frm_OFact"},
    {"PartsReceive", "Menu_IOSwitch", "Frm_IOSwitch"},
    {"ProductionOrders", "Menu_PPlan", "Frm_PPlan"},
    // The editor ends as the focus leaves and hands it to its grid.
    {"ProductionOrderCellBeingTyped", "Menu_PPlan", "Frm_PPlan", true},
};

class ChosenScreen : public GuiDbTest<std::tuple<Dialect, FrontCase>> {
protected:
    static QWidget* activeScreen(Frm_sys* m)
    {
        QMdiSubWindow* w = m->childArea()->activeSubWindow();
        return w ? w->widget() : nullptr;
    }
    static std::string activeForm(Frm_sys* m)
    {
        QWidget* w = activeScreen(m);
        return w ? w->objectName().toStdString() : std::string();
    }
    // What a clerk's click in a screen gives the focus to: its first control
    // that takes the focus.
    static QWidget* firstControl(QWidget* screen)
    {
        for (QWidget* w = screen->nextInFocusChain(); w != screen; w = w->nextInFocusChain())
            if (screen->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus))
                return w;
        return nullptr;
    }
    // The screen the keyboard focus is in.
    static std::string focusForm(Frm_sys* m)
    {
        QWidget* focus = QApplication::focusWidget();
        for (QWidget* w : m->childWindows())
            if (focus && (w == focus || w->isAncestorOf(focus))) return w->objectName().toStdString();
        return focus ? "outside the screens: " + focus->objectName().toStdString() : "nowhere";
    }
};

TEST_P(ChosenScreen, ComesToTheFrontWithTheFocus)
{
    const FrontCase& c = std::get<1>(GetParam());
    users::loginUser() = {"admin", "管理者", "0"};
    auto* main = new Frm_sys;
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isActiveWindow(); }));
    for (const auto& [entry, form] : {std::pair{"Menu_StackMove", "Frm_CellMove"}, {"Menu_COperate", "Frm_CheckFact1"}}) {
        main->menuAction(c.entry)->trigger();
        ASSERT_EQ(activeForm(main), std::string(c.form));
        EXPECT_EQ(focusForm(main), std::string(c.form)) << "a screen opens with the focus";
        // The clerk works in it.
        QWidget* control = firstControl(activeScreen(main));
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::MouseFocusReason);
        if (c.typing) {
            // A key typed on the order number of the new row opens its
            // editor.
            auto* grid = activeScreen(main)->findChild<platform::ui::FlexGrid*>("vsFG");
            ASSERT_NE(grid, nullptr);
            grid->setCurrentIndex(grid->gridModel().index(grid->rows() - 2, 2));
            grid->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(grid, Qt::Key_1);
            ASSERT_NE(QApplication::focusWidget(), grid) << "the cell's editor is open";
        }
        ASSERT_EQ(focusForm(main), std::string(c.form));
        main->menuAction(entry)->trigger();
        EXPECT_EQ(activeForm(main), std::string(form)) << "in front of " << c.form;
        EXPECT_EQ(focusForm(main), std::string(form)) << "keys go to the chosen screen";
        EXPECT_EQ(main->tabStrip()->tabData(main->tabStrip()->currentIndex()).toString().toStdString(), form);
        // Nothing queued meanwhile takes it back.
        QCoreApplication::processEvents();
        EXPECT_EQ(activeForm(main), std::string(form));
        EXPECT_EQ(focusForm(main), std::string(form));
        // A click on a tab does the same for its screen.
        for (const char* tab : {c.form, form}) {
            for (int i = 0; i < main->tabStrip()->count(); ++i)
                if (main->tabStrip()->tabData(i).toString().startsWith(tab)) main->tabStrip()->setCurrentIndex(i);
            EXPECT_EQ(activeForm(main), std::string(tab)) << "its tab chosen";
            EXPECT_EQ(focusForm(main), std::string(tab)) << "its tab chosen";
        }
        activeScreen(main)->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->childWindows().size() == 1; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ChosenScreen,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kFronts)),
                         dialectAndCaseName);

// Edition YQ receives the parts master once at start, on the real masters
// receive screen, which then stays open like one the menu opened; other
// editions ask nothing.
class StartUpReceive : public GuiDbTest<std::tuple<Dialect, std::string>> {};

TEST_P(StartUpReceive, OnlyEditionYQAsksForThePartsMasterOnceAtStart)
{
    const bool yq = std::get<1>(GetParam()) == "YQ";
    program().EditionKey = std::get<1>(GetParam());
    for (ModeFamily f : {ModeFamily::Menu, ModeFamily::ProductGrid, ModeFamily::ClassGrid}) modeState(f)->clear();
    users::loginUser().level = "0";
    boxes_.then(Button::Yes).then(Button::Ok).then(Button::Ok);
    auto* main = new Frm_sys;
    main->show();
    std::vector<std::string> asked;
    for (const auto& r : boxes_.shown())
        if (r.text == "部品データの受信を開始します、よろしいですか？") asked.push_back(r.text);
    EXPECT_EQ(asked.size(), yq ? 1u : 0u);
    if (!yq) {
        EXPECT_TRUE(boxes_.shown().empty());
        EXPECT_TRUE(main->childWindows().empty());
        return;
    }
    // The run found no parts file: it said so, and let the program go.
    EXPECT_EQ(boxes_.shown().back().text, "指定したファイルが見つかりません。");
    EXPECT_TRUE(main->isEnabled());
    ASSERT_EQ(main->childWindows().size(), 1u);
    EXPECT_EQ(main->childWindows()[0]->objectName(), "Frm_IOSwitch");
    EXPECT_EQ(main->childWindows()[0]->windowTitle(), "マスタデータ受信");
    EXPECT_TRUE(modeState(ModeFamily::Menu)->isOpen("Frm_IOSwitch", 12));
    EXPECT_EQ(main->tabStrip()->tabData(0).toString(), "Frm_IOSwitch12");
    // The menu then brings the open screen forward instead of a second one.
    main->menuAction("menu_ItemGetData")->trigger();
    EXPECT_EQ(main->childWindows().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Databases, StartUpReceive,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::Values(std::string("YQ"), std::string("KAV"))),
                         [](const auto& info) {
                             return dialectName(::testing::TestParamInfo<Dialect>(std::get<0>(info.param), 0)) +
                                    "_" + std::get<1>(info.param);
                         });

// The result-file import as the program starts it: the main window makes
// its hidden window for a [SYSTEM] TIMER above 0 minutes, a fraction
// included, and that window's own timer imports a file that stood still
// once TIMER minutes have passed (0.5 on every tick, 2.5 on the third).
struct PollCase {
    std::string name;
    std::string timer;
    int importedOnTick;  // 0: no import window at all
};
WMS_CASE_PRINTS_NAME(PollCase)

const PollCase kPolls[] = {
    {"HalfAMinuteRunsOnEveryTick", "0.5", 2},
    {"TwoAndAHalfRunOnTheThirdTick", "2.5", 3},
    {"WholeMinutes", "2", 2},
    {"ZeroSwitchesTheImportOff", "0", 0},
};

class ResultPolling : public MainWindowTest<std::tuple<Dialect, PollCase>> {};

TEST_P(ResultPolling, TheWindowTheProgramStartsImportsAtTheInterval)
{
    const PollCase& c = std::get<1>(GetParam());
    const std::filesystem::path file = root_.dat() / "INFACT.CSV";
    std::ofstream(program().paths.settingsFile, std::ios::binary)
        << "[SYSTEM]\r\nTIMER=" << c.timer << "\r\n[PATH]\r\nGIOPERATE=" << file.string()
        << "\r\n[CSV_COL]\r\nINFACT_GET_COL=8,9,13\r\n";
    program().settings.load(program().paths.settingsFile);
    db_->exec("INSERT INTO t_stock (stockno, type, maxmix, cellflag) VALUES ('01', '1', 3, '0')");
    db_->exec("INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('P-100', 'A', 'p', '01', '010101')");
    db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '010101', '1')");
    platform::testing::writeFile(file, "P-100,A,12\r\n");
    Frm_sys* main = openMain();
    QWidget* window = main->findChild<QWidget*>("Frm_FactGet");
    if (c.importedOnTick == 0) {
        EXPECT_EQ(window, nullptr);
        return;
    }
    ASSERT_NE(window, nullptr);
    auto* timer = window->findChild<QTimer*>("tmr_AutoFact");
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);
    // Whether the file is still there after each tick, noted after the
    // window's own handler has run; the minute shortened to a millisecond.
    std::vector<bool> present;
    QObject::connect(timer, &QTimer::timeout, window, [&] { present.push_back(std::filesystem::exists(file)); });
    timer->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !present.empty() && !present.back(); }, 20000));
    EXPECT_EQ(static_cast<int>(present.size()), c.importedOnTick);
    EXPECT_EQ(one("SELECT CAST(CAST(realnum AS integer) AS varchar(12)) FROM t_input WHERE item_code = 'P-100'"), "12");
}

INSTANTIATE_TEST_SUITE_P(Databases, ResultPolling,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kPolls)),
                         dialectAndCaseName);

INSTANTIATE_TEST_SUITE_P(Databases, MainWindow, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace mainwindow
