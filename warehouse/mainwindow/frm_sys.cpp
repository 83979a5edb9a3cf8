/*
 * Runs the program's main window: menus, pop-ups, toolbar and tab strip are built from tables, and
 * a choice in them leads to runEntry, which opens a screen or starts a task. Each open screen has
 * a record in children_, whose key also names its tab; childGone clears both, and the mode flag,
 * once the screen is destroyed. A timer calls tick every two seconds to run an exchangeable
 * service and refresh gates, pictures and title for the current user. Leaving the program or
 * changing the user first has to close the child screens, which may refuse.
 */
#include "warehouse/mainwindow/frm_sys.h"

#include "platform/ui/screen.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/startup.h"
#include "warehouse/import/screens/frm_ioswitch.h"
#include "warehouse/kit/dialogs.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/mainwindow/fonts.h"
#include "warehouse/mainwindow/frm_start.h"
#include "warehouse/mainwindow/icons.h"
#include "warehouse/mainwindow/maintenance.h"
#include "warehouse/mainwindow/modes.h"
#include "warehouse/mainwindow/print_triggers.h"
#include "warehouse/mainwindow/screens.h"
#include "warehouse/unattended/scheduler.h"
#include "warehouse/users/person.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace mainwindow {
namespace {

Frm_sys* g_instance = nullptr;

std::function<void()>& tickService()
{
    static std::function<void()> service = ServePrintTriggers;
    return service;
}

bool& tickPaused()
{
    static bool paused = false;
    return paused;
}

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The scheduler windows live hidden for the whole run; a change of user
// keeps them (the timed result import would stop silently otherwise).
bool isScheduler(const QString& form)
{
    return form == "Frm_AutoPlan" || form == "Frm_FactGet";
}

QFont menuFont()
{
    return japaneseFont("ＭＳ Ｐゴシック", 10);
}

// The control a click into the screen would give the focus to: the one it
// had last, else its first control that takes the focus.
QWidget* focusTarget(QWidget* screen)
{
    if (QWidget* last = screen->focusWidget(); last && last->isVisible() && last->isEnabled()) return last;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // screen, and widgets outside the screen are passed over. With nothing suitable the screen
    // itself gets the focus.
    for (QWidget* w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain())
        if (screen->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus))
            return w;
    return screen;
}

bool holdsFocus(const QWidget* screen)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == screen || screen->isAncestorOf(focus));
}

// Brings a child window to the front with the keyboard focus. Activating
// it is not enough: a screen that never had the focus gets none from the
// area, so the keys (F12 among them) would still go to the control that
// had it, in the screen left behind.
void bringToFront(QMdiArea& area, QMdiSubWindow* window)
{
    area.setActiveSubWindow(window);
    QWidget* screen = window->widget();
    if (screen && !holdsFocus(screen)) focusTarget(screen)->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// The states are static and belong to the program, not to a window, so the pointers stay valid.
// ModeFamily::None has no state and gives null: childGone tests for that, while openModedScreen
// dereferences at once and so needs entries with a real family.
ModeState* modeState(ModeFamily family)
{
    static ModeState states[3];
    switch (family) {
        case ModeFamily::Menu:
            return &states[0];
        case ModeFamily::ProductGrid:
            return &states[1];
        case ModeFamily::ClassGrid:
            return &states[2];
        case ModeFamily::None:
            break;
    }
    return nullptr;
}

Frm_sys* Frm_sys::instance()
{
    return g_instance;
}

void Frm_sys::setTickService(std::function<void()> service)
{
    tickService() = std::move(service);
}

void Frm_sys::pauseTickService(bool paused)
{
    tickPaused() = paused;
}

Frm_sys::Frm_sys(QWidget* parent)
    : QMainWindow(parent), itemWord_(frame::program().settings.text("MEMOSET", "ITEMNAME"))
{
    InstallFaceSubstitutions();
    g_instance = this;
    setObjectName("Frm_sys");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(q(captionWithEdition(frame::program().EditionKey)));

    area_ = new QMdiArea(this);
    area_->setObjectName("MDIClient");
    area_->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(area_);
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (w && w->widget()) Tab_Activated(w->widget()->objectName());
    });

    buildMenus();
    // The configured words retitle the supplier, destination and parts entries.
    kit::FormLayout(*this);
    // The pop-ups come before the toolbar, because buildToolbar looks its drop-down menus up by
    // name and would find none otherwise.
    buildPopups();
    buildToolbar();
    buildTabStrip();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    startSchedulers();

    // Until the first tick nobody has the master and settings menus.
    applyMenuGates();

    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    timer_->setInterval(2000);
    connect(timer_, &QTimer::timeout, this, &Frm_sys::tick);
    timer_->start();
    setWindowState(Qt::WindowMaximized);
    if (frame::program().EditionKey == "YQ") receivePartsAtStart();
}

// Opens the parts screen as its menu entry would and starts the receiving straight away. The
// screen may not have come up, so it is looked for by key in children_; without a match nothing
// more happens.
void Frm_sys::receivePartsAtStart()
{
    const MenuEntry* masters = findMenuEntry("menu_ItemGetData");
    if (!masters) return;
    openModedScreen(*masters);
    const QString key = q(masters->form) + QString::number(masters->mode);
    for (const Child& c : children_) {
        if (c.key != key || !c.window) continue;
        auto* receive = dynamic_cast<hostimport::Frm_IOSwitch*>(c.window->widget());
        // Closing the screen clears its mode's flag and the menu mode.
        if (receive && !receive->Sys_Item_Get()) c.window->close();
        return;
    }
}

Frm_sys::~Frm_sys()
{
    // The child windows go while the tables their farewells update still
    // stand; the tab strip's changes meanwhile activate nothing in the
    // area being taken down.
    const QSignalBlocker quietTabs(tabs_);
    delete area_;
    if (g_instance == this) g_instance = nullptr;
}

void Frm_sys::buildMenus()
{
    menuBar()->setFont(menuFont());
    std::vector<QMenu*> open;  // the submenu at each depth
    for (const MenuEntry& e : menuEntries()) {
        // Cuts the list back to the parents of this entry, so open.back() is the menu it belongs
        // in. With submenu A at depth 0 and B at depth 1 the list is A, B; an entry at depth 2
        // goes into B, and a following one at depth 1 shortens the list to A. The table must begin
        // each branch with a depth 0 submenu and go down one level at a time, or back() finds
        // nothing or a null menu.
        open.resize(static_cast<std::size_t>(e.depth));
        const QString caption = q(e.caption);
        QAction* action = nullptr;
        if (e.action == Action::Separator) {
            action = open.back()->addSeparator();
        } else if (e.action == Action::Submenu) {
            QMenu* menu = e.depth == 0 ? menuBar()->addMenu(caption) : open.back()->addMenu(caption);
            menu->setFont(menuFont());
            action = menu->menuAction();
            open.push_back(menu);
        } else {
            action = open.back()->addAction(caption);
            // The handler keeps a reference to the table entry, not a copy, so the table has to
            // outlive the window.
            connect(action, &QAction::triggered, this, [this, &e] { runEntry(e); });
        }
        action->setObjectName(e.name);
        if (e.icon >= 0) action->setIcon(QIcon(QPixmap::fromImage(menuIcon(e.icon))));
        if (e.gate == Gate::Never) action->setEnabled(false);
        // An entry stands with its caption but stays off until its screen
        // is in the screen table.
        if (e.form && !findScreen(e.form, e.mode)) action->setEnabled(false);
    }
}

void Frm_sys::buildPopups()
{
    for (const Popup& p : popups()) {
        auto* menu = new QMenu(this);
        menu->setObjectName(p.key);
        menu->setFont(menuFont());
        int number = 0;
        for (const PopupItem& item : p.items) {
            QAction* a = menu->addAction(QIcon(QPixmap::fromImage(popupIcon(item.icon))), q(item.caption));
            // Items are numbered from 1 in table order, and each handler holds its own copy of the
            // number: the third item passes 3 to runPopupItem.
            connect(a, &QAction::triggered, this, [this, key = QString(p.key), n = ++number] { runPopupItem(key, n); });
        }
    }
}

void Frm_sys::buildToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName("cToolbar1");
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
    for (const ToolbarItem& item : toolbarItems()) {
        if (item.number > 1) toolbar_->addSeparator();
        auto* button = new QToolButton(toolbar_);
        button->setObjectName(QStringLiteral("Button%1").arg(item.number));
        const QString caption = (item.itemWord ? q(itemWord_) : QString()) + q(item.caption);
        button->setText(caption);
        button->setToolTip(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (item.dropDown) {
            button->setMenu(popupMenu(item.popup));
            button->setPopupMode(QToolButton::MenuButtonPopup);
            connect(button, &QToolButton::clicked, button, &QToolButton::showMenu);
        } else {
            connect(button, &QToolButton::clicked, this, [this, &item] {
                // The toolbar buttons are not greyed out with the menus, so the gate is tested at
                // the click, with the user of that moment.
                if (!gateOpen(item.gate, users::loginUser().level, frame::program().EditionKey)) return;
                if (const MenuEntry* e = findMenuEntry(item.runs)) runEntry(*e);
            });
        }
        toolbar_->addWidget(button);
    }
    setStrip("menu.bmp");
}

void Frm_sys::setStrip(const QString& file)
{
    // The refresh calls this on every tick; without the early return the file would be read and
    // the icons rebuilt every two seconds. The name is stored before loading, so a file that
    // cannot be read is not tried again until the strip changes.
    if (file == stripFile_) return;
    stripFile_ = file;
    // The folder and the file name are joined as they are, so paths.exe has to end in a separator.
    QImage strip(q(frame::program().paths.exe) + file);
    // A missing or broken file leaves the drawn pictures in its place.
    if (strip.isNull()) strip = toolbarStrip(file != "menu.bmp");
    for (const ToolbarItem& item : toolbarItems())
        if (QToolButton* b = toolButton(item.number)) b->setIcon(QIcon(stripImage(strip, item.image)));
}

void Frm_sys::buildTabStrip()
{
    tabBand_ = new QWidget(this);
    tabBand_->setObjectName("CoolBar1");
    auto* layout = new QVBoxLayout(tabBand_);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabBar(tabBand_);
    tabs_->setObjectName("Tab_Mid");
    tabs_->setExpanding(false);
    tabs_->setDocumentMode(true);
    layout->addWidget(tabs_);
    statusBar()->addWidget(tabBand_, 1);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->hide();
    connect(tabs_, &QTabBar::currentChanged, this, &Frm_sys::focusTab);
}

void Frm_sys::startSchedulers()
{
    // The result-import scheduler only with [SYSTEM] TIMER above 0 minutes
    // (a fraction such as 0.5 counts); both run hidden and are never child
    // windows.
    const std::optional<double> timer = unattended::IntervalMinutes(frame::program().settings.text("SYSTEM", "TIMER"));
    for (const char* form : {"Frm_FactGet", "Frm_AutoPlan"}) {
        if (QString(form) == "Frm_FactGet" && !(timer && *timer > 0)) continue;
        const ScreenFactory* make = findScreen(form);
        if (!make) continue;
        QCoreApplication::processEvents();
        if (QWidget* w = (*make)(screenContext(0))) {
            w->setParent(this, Qt::Window);
            w->show();
            w->hide();
        }
    }
}

QAction* Frm_sys::menuAction(const QString& name) const
{
    return findChild<QAction*>(name);
}

QMenu* Frm_sys::popupMenu(const QString& key) const
{
    return findChild<QMenu*>(key, Qt::FindDirectChildrenOnly);
}

QToolButton* Frm_sys::toolButton(int number) const
{
    return toolbar_ ? toolbar_->findChild<QToolButton*>(QStringLiteral("Button%1").arg(number)) : nullptr;
}

std::vector<QWidget*> Frm_sys::childWindows() const
{
    std::vector<QWidget*> out;
    for (const Child& c : children_)
        if (c.window && c.window->widget()) out.push_back(c.window->widget());
    return out;
}

// Called when the area activates a child. The tab it selects calls focusTab, which activates the
// child in turn; the circle ends because setCurrentIndex sends no signal when the tab is current
// already.
void Frm_sys::Tab_Activated(const QString& form)
{
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabData(i).toString() == form) {
            tabs_->setCurrentIndex(i);
            return;
        }
}

void Frm_sys::OpenChildForm(const QString& key, const QString& caption)
{
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabData(i).toString() == key) {
            tabs_->setCurrentIndex(i);
            return;
        }
    // The spaces only widen the tab, and readers of its text trim them off. Adding the first tab
    // makes it current before its key is set, so focusTab cannot find a plain screen by key then;
    // openScreen and openModedScreen have brought the child to the front beforehand.
    const int index = tabs_->addTab("  " + caption + "  ");
    tabs_->setTabData(index, key);
    statusBar()->show();
    tabs_->setCurrentIndex(index);
}

void Frm_sys::RemoveChildTab(const QString& key)
{
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabData(i).toString() == key) {
            // If this was the current tab the bar picks another, and focusTab brings that screen
            // forward; with the last tab gone the index it gets is -1.
            tabs_->removeTab(i);
            break;
        }
    if (tabs_->count() == 0) statusBar()->hide();
}

// More than a question: a screen found open is also brought to the front, and openScreen counts on
// that when it reads the active window's title.
bool Frm_sys::IsFormOpen(const QString& form)
{
    for (const Child& c : children_)
        if (c.window && c.window->widget() && c.window->widget()->objectName() == form) {
            bringToFront(*area_, c.window);
            return true;
        }
    return false;
}

void Frm_sys::SelectTabByCaption(const QString& text)
{
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabText(i).trimmed() == text) {
            tabs_->setCurrentIndex(i);
            return;
        }
}

void Frm_sys::focusTab(int index)
{
    if (index < 0) return;
    const QString key = tabs_->tabData(index).toString();
    const QString caption = tabs_->tabText(index).trimmed();
    for (const Child& c : children_) {
        if (!c.window || !c.window->widget()) continue;
        QWidget* w = c.window->widget();
        // Screens with modes can share one form name, so they are told apart by the window title,
        // which has to equal the tab's caption; plain screens go by the object name, which has to
        // equal the key.
        const bool match = c.family != ModeFamily::None ? w->windowTitle() == caption : w->objectName() == key;
        if (match && w->isEnabled()) {
            bringToFront(*area_, c.window);
            return;
        }
    }
}

// Takes the screen over: closing the sub-window deletes both. The caller leaves the two pointers
// in child null, and they are filled in here; raw is kept for childGone, which only compares the
// address, since the window is then already being destroyed.
QMdiSubWindow* Frm_sys::addChild(QWidget* window, const Child& child)
{
    if (window->objectName().isEmpty()) window->setObjectName(q(child.form));
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area_->addSubWindow(window, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    Child c = child;
    c.window = sub;
    c.raw = sub;
    children_.push_back(c);
    // However a child goes, its tab and open flag go with it.
    connect(sub, &QObject::destroyed, this, [this, sub] { childGone(sub); });
    // A screen deleted directly, without a close, would otherwise leave an empty frame in the
    // area.
    connect(window, &QObject::destroyed, sub, [sub] { sub->close(); });
    // Every screen opens maximised. The area would hand the state on from
    // a maximised active window only, and a screen placed by hand offers
    // no size of its own: the first one would come up as a bare title bar.
    sub->showMaximized();
    bringToFront(*area_, sub);
    return sub;
}

void Frm_sys::childGone(QMdiSubWindow* window)
{
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->raw != window) continue;
        // A copy, because erase destroys the record. The record must be out of the list before the
        // tab goes, since removing a tab can call focusTab, which walks through children_.
        const Child gone = *it;
        children_.erase(it);
        RemoveChildTab(gone.key);
        if (ModeState* s = modeState(gone.family)) {
            s->setOpen(gone.form, gone.mode, false);
            // The menu mode may belong to a screen opened later. With mode 2 opened and then mode
            // 3, closing 2 leaves the value at 3.
            if (s->value == gone.mode && s->valueForm == gone.form) {
                s->value = 0;
                s->valueForm.clear();
            }
        }
        return;
    }
}

ScreenContext Frm_sys::screenContext(std::int16_t mode) const
{
    ScreenContext c;
    c.mode = mode;
    c.userLevel = users::loginUser().level;
    c.editionKey = frame::program().EditionKey;
    return c;
}

void Frm_sys::openScreen(const MenuEntry& e)
{
    if (IsFormOpen(e.form)) {
        const QMdiSubWindow* active = area_->activeSubWindow();
        OpenChildForm(q(e.form), active && active->widget() ? active->widget()->windowTitle() : QString());
        return;
    }
    const ScreenFactory* make = findScreen(e.form);
    if (!make) {
        frame::InfoBox("「" + withoutAccessKey(currentCaption(e)) + "」の画面はまだありません。");
        return;
    }
    QWidget* w = (*make)(screenContext(0));
    if (!w) return;
    addChild(w, {nullptr, nullptr, q(e.form), e.form, 0, ModeFamily::None});
    OpenChildForm(q(e.form), w->windowTitle());
}

void Frm_sys::openModedScreen(const MenuEntry& e)
{
    const QString tab = q(tabTextOf(e, itemWord_, currentCaption(e)));
    ModeState& state = *modeState(e.family);
    // The second test covers the time while the factory runs: the mode is set before the call, the
    // open flag after it, so a repeated request in between makes no second screen.
    const bool open = state.isOpen(e.form, e.mode) || (state.value == e.mode && state.valueForm == e.form);
    if (!open) {
        const ScreenFactory* make = findScreen(e.form, e.mode);
        if (!make) {
            frame::InfoBox("「" + tab.toStdString() + "」の画面はまだありません。");
            return;
        }
        state.value = e.mode;
        state.valueForm = e.form;
        QWidget* w = (*make)(screenContext(e.mode));
        if (!w) {
            state.value = 0;
            state.valueForm.clear();
            return;
        }
        const QString key = q(e.form) + QString::number(e.mode);
        addChild(w, {nullptr, nullptr, key, e.form, e.mode, e.family});
        state.setOpen(e.form, e.mode, true);
        OpenChildForm(key, tab);
    }
    SelectTabByCaption(tab);
}

void Frm_sys::runEntry(const MenuEntry& e)
{
    switch (e.action) {
        case Action::ChangeUser:
            changeUser();
            break;
        case Action::Exit:
            close();
            break;
        case Action::Screen:
            openScreen(e);
            break;
        case Action::ModedScreen:
            openModedScreen(e);
            break;
        case Action::Backup:
            runMaintenance(Maintenance::Backup);
            break;
        case Action::Restore:
            runMaintenance(Maintenance::Restore);
            break;
        case Action::About:
            showAbout();
            break;
        case Action::Submenu:
        case Action::Separator:
        case Action::None:
            break;
    }
}

void Frm_sys::runPopupItem(const QString& key, int number)
{
    const Popup* p = findPopup(key.toStdString());
    if (!p) return;
    if (const MenuEntry* e = popupTarget(*p, number)) runEntry(*e);
}

// The menu text is asked first, as the configured words may have changed it; the table's caption
// serves when there is no such action.
std::string Frm_sys::currentCaption(const MenuEntry& e) const
{
    const QAction* a = menuAction(e.name);
    return a ? a->text().toStdString() : std::string(e.caption);
}

void Frm_sys::showAbout()
{
    kit::Frm_About about(windowTitle().toStdString(), this);
    kit::ShowModalCentered(about, -1);
}

void Frm_sys::tick()
{
    // The service lets window events run while it prints; a tick arriving
    // then would serve the same trigger files a second time.
    {
        platform::ui::ReentryGuard guard(ticking_);
        if (!guard) return;
        // Pausing stops only the service; menus, pictures and title are still refreshed.
        if (tickService() && !tickPaused()) tickService()();
    }
    refresh();
}

void Frm_sys::refresh()
{
    const users::LoginUser& user = users::loginUser();
    const bool administrator = users::IsAdministrator(user.level);
    // Has to come before applyMenuGates, which treats the level as empty until this is set.
    ticked_ = true;
    applyMenuGates();
    setStrip(administrator ? "menu.bmp" : "menu1.bmp");
    // The current title goes in and the result becomes the title, so captionWithUser must cope
    // with an ID already there; plain appending would lengthen the title at every tick.
    setWindowTitle(q(captionWithUser(windowTitle().toStdString(), user.id)));
}

void Frm_sys::applyMenuGates()
{
    // Before the first tick no user counts as known.
    const std::string level = ticked_ ? users::loginUser().level : std::string();
    for (const MenuEntry& e : menuEntries())
        if (e.action == Action::Submenu && e.gate != Gate::Always)
            menuAction(e.name)->setEnabled(gateOpen(e.gate, level, frame::program().EditionKey));
}

void Frm_sys::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A long run (the daily close, an import) gives the window its input
    // back, and with it every submenu: the gates hold again.
    if (event->type() == QEvent::EnabledChange && isEnabled()) applyMenuGates();
}

// Guarded pointers, because a screen could be destroyed while another is being asked, and the
// callers have to skip those gone.
std::vector<QPointer<kit::GridScreen>> Frm_sys::exitScreens() const
{
    std::vector<QPointer<kit::GridScreen>> screens;
    for (const Child& c : children_) {
        if (!c.window || isScheduler(c.window->widget() ? c.window->widget()->objectName() : QString())) continue;
        if (auto* screen = qobject_cast<kit::GridScreen*>(c.window->widget())) screens.emplace_back(screen);
    }
    return screens;
}

// Asks the screens while they are all still open. A refusal at the third one therefore leaves the
// first two open as well, which closeChildren alone would not.
bool Frm_sys::settleChildrenForExit()
{
    for (const auto& screen : exitScreens())
        if (screen && !screen->settleForExit()) return false;
    return true;
}

void Frm_sys::forgetExitAnswers()
{
    for (const auto& screen : exitScreens())
        if (screen) screen->exitCancelled();
}

bool Frm_sys::closeChildren()
{
    // In the order they were opened; each may refuse.
    std::vector<QPointer<QMdiSubWindow>> windows;
    // The list is copied first, as a child that goes is erased from children_, which would upset a
    // loop running over it.
    for (const Child& c : children_) windows.push_back(c.window);
    for (const auto& w : windows) {
        if (!w || isScheduler(w->widget() ? w->widget()->objectName() : QString())) continue;
        if (!w->close()) return false;
    }
    return true;
}

bool Frm_sys::changeUser()
{
    if (!frame::ConfirmBox("ユーザーを切替えるので全てのウィンドウを閉じます、よろしいですか？")) return false;
    if (!closeChildren()) return false;
    while (tabs_->count() > 0) tabs_->removeTab(0);
    // Closed children may still be waiting for their deletion, so tabs and strip are cleared here;
    // childGone later finds no tab to remove.
    statusBar()->hide();
    // The login user is still set at this point, which is how Frm_start knows not to make a second
    // main window.
    Frm_start login(this);
    login.exec();
    return true;
}

void Frm_sys::closeEvent(QCloseEvent* event)
{
    if (exiting_) {
        event->accept();
        return;
    }
    const bool yes = frame::ConfirmBox("【VUZOZIZⅡ】を終了します、よろしいですか？");
    frame::SaveTableSettings();
    // The order counts: no screen is asked after a No, and none is closed until all have settled.
    if (!yes || !settleChildrenForExit() || !closeChildren()) {
        // The screens still open ask again at their next close.
        forgetExitAnswers();
        event->ignore();
        return;
    }
    // Set before ExitProgram, so that a further close event during the exit is accepted without a
    // second question.
    exiting_ = true;
    timer_->stop();
    event->accept();
    frame::ExitProgram();
}

}  // namespace mainwindow
