// A clerk's day: an installation laid out by scripts/make-install (its
// KSB.ini, its formats in Rft, its database), the warehouse program started
// on it as its main() starts it (the login, then the main window with its
// screen table), and one helper per thing a clerk does: choose a menu item,
// find the screen in front, type into a box or a grid cell, press a key or a
// button, answer a box. The database is read with the test's own
// connection. On PostgreSQL the root's odbc.ini and KSB.ini point at a
// fresh database made the way every database test makes one.
#pragma once

#include "platform/testing.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;

namespace mainwindow {
class Frm_sys;
}

namespace clerksday {

using platform::testing::Dialect;
using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

class ClerksDay : public ::testing::TestWithParam<Dialect> {
protected:
    void SetUp() override;
    void TearDown() override;

    // --- the installation and the program ---
    // make-install on the root; on PostgreSQL the root then names a fresh
    // database of that dialect.
    void install();
    // KSB.ini's [DataSource] made to name dsn_ of that type.
    void nameDataSource(int dbType);
    // StartProgram with the root's Exe folder and the login screen, as the
    // program's main() does; the first administrator logs in and the main
    // window takes its first tick.
    void startAndLogIn();
    // What a test changes on the installation before the program starts
    // (SetUp runs it between the two above); nothing by default.
    virtual void beforeStart() {}
    mainwindow::Frm_sys& main() const;

    // --- what a clerk does ---
    // The menu item at the end of path (captions without their access
    // keys, e.g. {"入出庫管理", "出庫管理", "引当リスト"}), chosen; the
    // screen then in front, which must be form and hold the keyboard focus.
    QWidget* openFromMenu(const std::vector<QString>& path, const char* form);
    QAction* menuItem(const std::vector<QString>& path) const;
    // The screen of the child window in front of the main window.
    QWidget* front() const;
    // A control of a screen or dialog, by its name.
    template <class T = QWidget>
    static T* control(const QWidget& in, const char* name)
    {
        T* w = in.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << "no " << name << " in " << in.objectName().toStdString();
        return w;
    }
    static void type(const QWidget& in, const char* box, const QString& text);
    // Types into a box as keys, with Enter after it.
    static void typeAndEnter(const QWidget& in, const char* box, const QString& text);
    static void click(const QWidget& in, const char* button);
    // The first item of the list that starts with text; into a list that
    // takes typing, the text typed when no item starts with it.
    static void choose(const QWidget& in, const char* list, const QString& startsWith);
    // A key pressed where the keyboard focus is (or on target).
    static void press(Qt::Key key, QWidget* target = nullptr);
    // Runs command, which opens a modal dialog, and steps while it is open;
    // the dialog is closed (Esc) after them when they left it open.
    static void inDialog(const std::function<void()>& command, const std::function<void(QWidget&)>& steps);
    // The grid of a screen (vsFG unless named).
    static platform::ui::FlexGrid& grid(const QWidget& in, const char* name = "vsFG");
    // The editor a space opens on the cell, made current first (the grid
    // itself when none opens).
    static QWidget* openCell(platform::ui::FlexGrid& grid, int row, int col);
    // Text typed over what an open editor holds (a list's or a box's), and
    // Enter.
    static void enterText(QWidget& editor, const QString& text);
    // The cell opened, text typed into its editor and taken with Enter.
    static void typeInCell(platform::ui::FlexGrid& grid, int row, int col, const QString& text);
    // Esc on whatever editor Enter left open on the grid.
    static void closeEditor(const platform::ui::FlexGrid& grid);
    // The first item of the list that starts with text, chosen as a click
    // chooses it; false when no item does.
    static bool chooseItem(QComboBox& list, const QString& startsWith);

    // --- the boxes the program shows ---
    // Answers the next boxes, in order.
    void answer(std::initializer_list<platform::ui::Button> buttons);
    // The texts of the boxes shown since the last call.
    Texts newBoxes();

    // --- the database, read with the test's own connection ---
    Rows rows(const std::string& sql) const;
    std::string one(const std::string& sql) const;
    // What has no screen yet, written directly.
    void exec(const std::string& sql) const;

    // What the recording print engine in Exe was called with, a call a line.
    std::vector<std::string> engineCalls() const;

    // False: the installation keeps the print engine the build made.
    bool recordingEngine_ = true;
    platform::testing::TempRoot root_;
    std::unique_ptr<platform::testing::TestDatabase> pg_;
    std::string dsn_;  // the data source the installation names
    platform::ui::ScriptedResponder boxes_;
    std::size_t boxesSeen_ = 0;
};

}  // namespace clerksday
