// Every screen of the main window's screen table, opened offscreen on both
// databases: it is built on the screen skeleton, every name its table,
// handler table and keys bind resolves to a control of the right kind (a
// misspelt one fails the build of the screen), and every function key of
// its table runs a handler.
#include "record_fixture.h"
#include "screen_fixture.h"

#include "platform/test_cases.h"

#include "warehouse/kit/controls.h"
#include "warehouse/mainwindow/frm_start.h"
#include "warehouse/mainwindow/screens.h"

#include <QAbstractButton>
#include <algorithm>
#include <stdexcept>

namespace mainwindow {
namespace {

using records::testing::Dialect;

struct Form {
    std::string name;
};
WMS_CASE_PRINTS_NAME(Form)

class EveryScreen
    : public kit::testing::ScreenFixture<kit::GridScreen, records::testing::RecordDbTest<std::tuple<Dialect, Form>>> {
protected:
    // The screen as the main window makes it.
    kit::GridScreen* make(QWidget*& made)
    {
        const ScreenFactory* factory = findScreen(std::get<1>(GetParam()).name);
        if (!factory) return nullptr;
        kit::ScreenContext context;
        context.userLevel = "0";
        made = (*factory)(context);
        return dynamic_cast<kit::GridScreen*>(made);
    }
};

TEST_P(EveryScreen, BindsOnlyNamesItsTableHas)
{
    QWidget* made = nullptr;
    kit::GridScreen* screen = nullptr;
    try {
        screen = make(made);
    } catch (const std::logic_error& e) {
        FAIL() << e.what();
    }
    std::unique_ptr<QWidget> owner(made);
    ASSERT_NE(made, nullptr) << "the table names a screen its factory cannot make";
    ASSERT_NE(screen, nullptr) << "every screen stands on the grid screen skeleton";
    EXPECT_EQ(screen->objectName().toStdString(), std::get<1>(GetParam()).name);
    screen->resize(1280, 800);
    screen->show();

    const kit::ControlMap& controls = screen->controls();
    ASSERT_FALSE(controls.rows().empty()) << "the screen builds its controls from a table";
    for (const kit::ControlSpec& row : controls.rows()) {
        const QWidget* w = controls.find(row.name);
        ASSERT_NE(w, nullptr) << row.name;
        EXPECT_EQ(w->objectName().toStdString(), row.name);
        EXPECT_EQ(kit::Control<QWidget>(*screen, row.name), w) << row.name << " is found under its own name";
    }
    ASSERT_FALSE(screen->boundNames().empty()) << "the screen's buttons run through its handler table";
    for (const std::string& name : screen->boundNames()) {
        EXPECT_NE(controls.find(name), nullptr) << name << " is bound but not in the table";
        EXPECT_NE(dynamic_cast<QAbstractButton*>(controls.find(name)), nullptr) << name << " is bound but no button";
    }
    const auto& bound = screen->boundNames();
    for (const kit::ControlSpec& row : controls.rows()) {
        if (row.key == 0) continue;
        EXPECT_NE(std::find(bound.begin(), bound.end(), row.name), bound.end())
            << row.name << " has F" << row.key << " but no handler";
    }
}

std::vector<std::tuple<Dialect, Form>> everyForm()
{
    std::vector<std::tuple<Dialect, Form>> cases;
    for (const Dialect d : {Dialect::SQLite, Dialect::PostgreSQL})
        for (const std::string& form : screenForms()) cases.emplace_back(d, Form{form});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryScreen, ::testing::ValuesIn(everyForm()), records::testing::DialectCaseName{});

// A screen that opens per mode is found only for the modes it runs so far:
// the receive screen for its five modes.
TEST(ScreenModes, TheReceiveScreenOpensOnlyInTheModesItsImportsRun)
{
    for (const std::int16_t mode : {12, 13, 15, 20, 25}) EXPECT_NE(findScreen("Frm_IOSwitch", mode), nullptr) << mode;
    EXPECT_EQ(findScreen("Frm_IOSwitch", 14), nullptr);
    EXPECT_NE(findScreen("Frm_IOSwitch"), nullptr);
    EXPECT_NE(findScreen("Frm_InStock", 0), nullptr) << "a screen without modes opens in any";
    EXPECT_EQ(findScreen("Frm_NoSuchScreen", 13), nullptr);
}

// The login screen is a dialog of its own, not a grid screen; its table
// and handlers are checked as it is made, and each row stands under its
// name.
class EveryScreenLogin : public records::testing::RecordDbTest<Dialect> {};

TEST_P(EveryScreenLogin, OpensOffscreenWithEveryNameItsTableHas)
{
    std::unique_ptr<Frm_start> login;
    try {
        login = std::make_unique<Frm_start>();
    } catch (const std::logic_error& e) {
        FAIL() << e.what();
    }
    login->show();
    ASSERT_FALSE(Frm_start::controlTable().empty());
    for (const kit::ControlSpec& row : Frm_start::controlTable()) {
        const QWidget* w = kit::Control<QWidget>(*login, row.name);
        ASSERT_NE(w, nullptr) << row.name;
        EXPECT_EQ(w->parentWidget(), login.get()) << row.name;
    }
    for (const char* button : {"cmd_CheckIn", "cmd_Exit"})
        EXPECT_NE(kit::Control<QAbstractButton>(*login, button), nullptr) << button << " runs a handler";
}

INSTANTIATE_TEST_SUITE_P(Login, EveryScreenLogin, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace mainwindow
