// The main window: the menu bar, the toolbar with its popups, the child
// windows with one tab each, and the two-second timer.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/mainwindow/menu_table.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace mainwindow {

class Frm_sys : public QMainWindow {
    Q_OBJECT

public:
    explicit Frm_sys(QWidget* parent = nullptr);
    ~Frm_sys() override;

    // The one main window while it exists.
    static Frm_sys* instance();
    // What each tick serves before the refresh (the print triggers).
    static void setTickService(std::function<void()> service);
    // Holds the tick service (true) while a job must not be interrupted by
    // it, and lets it go again; the refresh goes on.
    static void pauseTickService(bool paused);

    void Tab_Activated(const QString& form);
    void OpenChildForm(const QString& key, const QString& caption);
    void RemoveChildTab(const QString& key);
    bool IsFormOpen(const QString& form);
    void SelectTabByCaption(const QString& text);

    // Runs a menu entry's action, as a click on it does.
    void runEntry(const MenuEntry& entry);
    void runPopupItem(const QString& key, int number);
    // One tick of Timer1: the tick service, then the refresh.
    void tick();
    // The change of user; false when it stopped before the login screen.
    bool changeUser();

    QAction* menuAction(const QString& name) const;
    QMenu* popupMenu(const QString& key) const;
    QToolButton* toolButton(int number) const;
    QTabBar* tabStrip() const { return tabs_; }
    QMdiArea* childArea() const { return area_; }
    QTimer* timer() const { return timer_; }
    // The image strip in use ("menu.bmp" or "menu1.bmp").
    const QString& stripFile() const { return stripFile_; }
    // Open child windows in the order they were opened.
    std::vector<QWidget*> childWindows() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What a screen is told while it is made.
    kit::ScreenContext screenContext(std::int16_t mode) const;
    struct Child {
        QPointer<QMdiSubWindow> window;
        QMdiSubWindow* raw = nullptr;  // to find the entry once it is gone
        QString key;
        std::string form;
        std::int16_t mode = 0;
        ModeFamily family = ModeFamily::None;
    };

    void buildMenus();
    void buildPopups();
    void buildToolbar();
    void buildTabStrip();
    void startSchedulers();
    // Edition YQ: the parts master is received once at start, on the
    // masters receive screen, which stays open unless the run says no.
    void receivePartsAtStart();
    void refresh();
    // The gated submenus by their gates: at start, at every tick and when
    // the window takes input again (which turns every submenu on).
    void applyMenuGates();
    void setStrip(const QString& file);
    bool closeChildren();
    // The exit's round before any window closes: every screen settles its
    // unsaved corrections, and one Cancel keeps them all open.
    bool settleChildrenForExit();
    void forgetExitAnswers();
    std::vector<QPointer<kit::GridScreen>> exitScreens() const;
    void openScreen(const MenuEntry& entry);
    void openModedScreen(const MenuEntry& entry);
    QMdiSubWindow* addChild(QWidget* window, const Child& child);
    void childGone(QMdiSubWindow* window);
    void focusTab(int index);
    void showAbout();
    std::string currentCaption(const MenuEntry& e) const;

    std::string itemWord_;  // [MEMOSET] ITEMNAME
    QMdiArea* area_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QWidget* tabBand_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QTimer* timer_ = nullptr;
    QString stripFile_;
    std::vector<Child> children_;
    bool exiting_ = false;
    bool ticked_ = false;  // a tick has told the user's gates
    bool ticking_ = false;
};

}  // namespace mainwindow
