// The main window on the offscreen platform: commands from the table,
// the rulers as painted, and the position dialog driven like a person.
#include "designer_env.h"
#include "draw/datetime.h"
#include "label_view.h"
#include "main_window.h"
#include "object_list_view.h"
#include "platform/test_cases.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"
#include "print_xy_dialog.h"
#include "toolbar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cctype>

namespace designer::testing {
namespace ui = platform::ui;
namespace {

class Window : public ::testing::Test {
protected:
    void SetUp() override { useIniIn(dir.path()); }
    platform::testing::TempDir dir;
};

// The menu action of a command.
QAction* action(QWidget& w, int command)
{
    for (QAction* a : w.findChildren<QAction*>())
        if (a->data().toInt() == command) return a;
    return nullptr;
}

TEST_F(Window, CommandsRunFromTheirActions)
{
    app::MainWindow window(std::nullopt);
    window.resize(900, 600);
    window.show();
    QApplication::processEvents();
    QAction* undo = action(window, 2036);
    QAction* zoomIn = action(window, 2858);
    ASSERT_TRUE(undo && zoomIn);
    EXPECT_FALSE(undo->isEnabled());
    const double before = window.frame().workspace().zoom;
    zoomIn->trigger();
    EXPECT_GT(window.frame().workspace().zoom, before);
    // The zoom is saved with the format: it is marked changed.
    EXPECT_TRUE(window.frame().document().changed());
    QAction* fit = action(window, 2105);
    ASSERT_TRUE(fit);
    fit->trigger();
    EXPECT_TRUE(fit->isChecked());
    EXPECT_EQ(window.frame().document().header().zoom, 0);
    window.frame().document().SetChangedFnV(false);
}

// Every menu item a user meets has a name that says what it does: none
// ends in a bare number, and in the Japanese interface none is in English
// (a zoom step's percentage is the same in every language).
TEST_F(Window, EveryMenuItemHasAReadableName)
{
    ASSERT_EQ(GetKeyLangFnLG(), 1041) << "the installation's language is the interface's";
    app::MainWindow window(std::nullopt);
    const auto japanese = [](const QString& t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() > 0x7F; });
    };
    int items = 0;
    for (QAction* title : window.menuBar()->actions()) {
        EXPECT_TRUE(japanese(title->text())) << title->text().toStdString();
        ASSERT_NE(title->menu(), nullptr);
        for (QAction* a : title->menu()->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            ++items;
            const QString text = a->text();
            ASSERT_FALSE(text.isEmpty()) << a->data().toInt();
            EXPECT_FALSE(text.back().isDigit()) << text.toStdString();
            EXPECT_TRUE(japanese(text) || text.endsWith('%')) << text.toStdString();
        }
    }
    EXPECT_GT(items, 60);
}

// The names in English for any other interface, from the same table: every
// command has one, none ends in a bare number; the recent formats are
// their paths, and an empty list has no item.
TEST(CommandNames, EnglishForEveryCommandAndRecentFormatsByTheirPaths)
{
    for (const CommandRow& row : commandTable())
        for (int id = row.first; id <= row.last; ++id) {
            const std::string name = commandName(id, 1033);
            if ((id >= 2031 && id <= 2035) || (id > 2150 && id <= 2169)) {
                EXPECT_EQ(name, "") << id;
                continue;
            }
            ASSERT_FALSE(name.empty()) << id;
            EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(name.back()))) << name;
            EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; })) << name;
        }
    const std::vector<std::string> recent{"/rft/ItemBarcode.fmt", "/rft/Stock.fmt"};
    EXPECT_EQ(commandName(2031, 1041, recent), "(&1)/rft/ItemBarcode.fmt");
    EXPECT_EQ(commandName(2032, 1033, recent), "(&2)/rft/Stock.fmt");
    EXPECT_EQ(commandName(2033, 1041, recent), "");
    EXPECT_EQ(commandName(2118, 1041), "上揃え");
    EXPECT_EQ(commandName(2470, 1041), "QRコードを追加");
}

// F1 on an installation without its help file says so.
TEST_F(Window, HelpThatIsNotInstalledSaysSo)
{
    app::MainWindow window(std::nullopt);
    ui::ScriptedResponder boxes;
    boxes.then(ui::Button::Ok);
    QAction* help = action(window, 2014);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text.rfind("ヘルプがインストールされていません。", 0), 0u) << boxes.shown()[0].text;
}

// A command still to come says so in the interface's language and names
// itself.
TEST_F(Window, ACommandStillToComeSaysSoInJapanese)
{
    app::MainWindow window(std::nullopt);
    ui::ScriptedResponder boxes;
    boxes.then(ui::Button::Ok);
    // A key of the canvas's single steps, still to come.
    QAction* step = action(window, 2876);
    ASSERT_NE(step, nullptr);
    step->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string prefix = "この処理はまだ使用できません。\n";
    EXPECT_EQ(boxes.shown()[0].text.rfind(prefix, 0), 0u) << boxes.shown()[0].text;
    EXPECT_GT(boxes.shown()[0].text.size(), prefix.size()) << "it names itself";
}

// A format kept with its zoom fitted to the window opens fitted to the
// canvas the window shows, from the command line and from Open alike.
TEST_F(Window, AFittedFormatOpensFitted)
{
    labelformat::testing::Spec label;
    label.sheetWidth = 1100;
    label.sheetHeight = 700;
    const fs::path path = dir.path() / "fitted.fmt";
    std::string bytes = labelformat::testing::build(label);
    bytes[885] = 0;  // the header's zoom byte: fitted
    platform::testing::writeFile(path, bytes);
    app::MainWindow window(path);
    window.resize(900, 600);
    window.show();
    QApplication::processEvents();
    const Workspace& w = window.frame().workspace();
    ASSERT_EQ(window.frame().document().header().zoom, 0);
    EXPECT_DOUBLE_EQ(w.zoom, GetFitZoomFnDB(w, window.canvasClient()));
    EXPECT_GT(w.zoom, 0.3);
}

// The designer's sample time is the local clock's as it starts, the same
// for the canvas and the object list.
TEST_F(Window, TheSampleTimeIsTheClocksAtStart)
{
    const auto key = [](const DateTimeRec& r) { return std::tie(r.year, r.month, r.day, r.hour, r.minute, r.second); };
    DateTimeRec before{}, after{};
    GetRealTimeFnV(&before);
    app::MainWindow window(std::nullopt);
    GetRealTimeFnV(&after);
    const DateTimeRec& canvas = window.labelView()->canvas().sampleTime;
    EXPECT_LE(key(before), key(canvas));
    EXPECT_LE(key(canvas), key(after));
    EXPECT_EQ(key(window.objectList()->settings.sampleTime), key(canvas));
}

// A zoom typed into the main window's toolbar, between the list's steps
// or on one, applies at Enter: the box's Enter is not the object list's.
TEST_F(Window, TypedZoomsApplyInTheMainWindow)
{
    app::MainWindow window(std::nullopt);
    window.resize(900, 600);
    window.show();
    QApplication::processEvents();
    QLineEdit* typed = window.toolbar()->zoomBox()->lineEdit();
    for (const int percent : {80, 120, 130, 75}) {
        typed->setFocus();
        typed->selectAll();
        // The keyboard's keys go to the focus widget: the box, the edit's
        // focus proxy.
        QWidget* keys = typed->focusProxy();
        ASSERT_EQ(keys, window.toolbar()->zoomBox());
        QTest::keyClicks(keys, QString::number(percent));
        QTest::keyClick(keys, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(window.frame().workspace().zoom, percent / 100.0) << percent;
        EXPECT_EQ(window.frame().document().header().zoom, percent);
    }
}

TEST_F(Window, RulersShowTheirTicksOverTheLabel)
{
    app::MainWindow window(std::nullopt);
    window.resize(900, 600);
    window.show();
    Workspace& w = window.frame().workspace();
    w.zoom = 1.0;
    window.frame().document().header().zoom = 100;
    window.frame().rulers().build(w);
    window.commandsChanged();
    QApplication::processEvents();
    QWidget* view = window.labelView();
    const QImage shot = view->grab().toImage();
    // The top ruler's image lies at (x0, 4): its last row is y = 15, and
    // each millimetre there is one dark tick, density x zoom / 10 apart.
    const int x0 = LabelToCanvasXFnSW(w, 0) + 20;
    const int step = w.density / 10;
    int ticks = 0;
    for (int mm = 0; mm < 20; ++mm) ticks += qGray(shot.pixel(x0 + mm * step, 15)) < 64;
    EXPECT_EQ(ticks, 20);
    EXPECT_GT(qGray(shot.pixel(x0 + step / 2, 15)), 192);
    shot.save(QString::fromStdString((dir / "rulers.png").string()));
    window.frame().document().SetChangedFnV(false);
}

TEST_F(Window, OutsideToolsStartWithoutAShell)
{
    app::MainWindow window(std::nullopt);
    // A shell would run the back quotes and make "x"; the program itself
    // gets the text as it stands.
    const fs::path literal = dir / "`echo`x";
    window.startTool("/usr/bin/touch " + literal.string());
    for (int i = 0; i < 100 && !fs::exists(literal); ++i) QThread::msleep(20);
    EXPECT_TRUE(fs::exists(literal));
    EXPECT_FALSE(fs::exists(dir / "x"));
}

// The position dialog on a runner that types each round's x and y,
// presses OK and notes where the focus went; a dialog still open after the
// last round is cancelled.
struct PositionRound {
    std::string x, y;
};
struct PositionCase {
    const char* name;
    int bits;
    std::vector<PositionRound> rounds;
    bool accepted;
    std::vector<int> focusAfterRefusal;  // the field each refused round focused
    int editX, editY;                    // dots afterwards
};
WMS_CASE_PRINTS_NAME(PositionCase)

struct PositionRunner : app::DialogRunner {
    const std::vector<PositionRound>& rounds;
    explicit PositionRunner(const std::vector<PositionRound>& r) : rounds(r) {}
    std::string shownX, shownY;
    bool enabledX = false, enabledY = false;
    std::vector<int> focus;
    int exec(QDialog& d) override
    {
        EXPECT_EQ(d.objectName(), "DIALOG_PRINTXY");
        shownX = ui::itemText(&d, app::kIdPrintX).value_or("?");
        shownY = ui::itemText(&d, app::kIdPrintY).value_or("?");
        enabledX = ui::itemEnabled(&d, app::kIdPrintX).value_or(false);
        enabledY = ui::itemEnabled(&d, app::kIdPrintY).value_or(false);
        d.setResult(-1);
        for (const PositionRound& r : rounds) {
            ui::setItemText(&d, app::kIdPrintX, r.x);
            ui::setItemText(&d, app::kIdPrintY, r.y);
            qobject_cast<QAbstractButton*>(ui::dialogItem(&d, app::kIdOk))->click();
            if (d.result() != -1) break;
            for (int id : {app::kIdPrintX, app::kIdPrintY})
                if (d.focusWidget() == ui::dialogItem(&d, id)) focus.push_back(id);
        }
        if (d.result() == -1) qobject_cast<QAbstractButton*>(ui::dialogItem(&d, app::kIdCancel))->click();
        return d.result();
    }
};

class PositionDialog : public ::testing::TestWithParam<PositionCase> {
protected:
    void SetUp() override { useIniIn(dir.path()); }
    platform::testing::TempDir dir;
};

TEST_P(PositionDialog, ShowsChecksAndSetsThePosition)
{
    const PositionCase& c = GetParam();
    DesignerEnv env;
    labelformat::testing::Spec spec;
    spec.sheetWidth = 1000;  // 100 mm by 50 mm
    spec.sheetHeight = 500;
    env.open(spec);
    env.w().density = 80;
    EditSession s;
    s.editX = 40;
    s.editY = 24;
    PositionRunner runner(c.rounds);
    EXPECT_EQ(app::runPrintXYDialog(nullptr, runner, env.w(), s, c.bits, env.messages), c.accepted);
    EXPECT_EQ(runner.shownX, "5.0");
    EXPECT_EQ(runner.shownY, "3.0");
    EXPECT_EQ(runner.enabledX, !(c.bits & 1));
    EXPECT_EQ(runner.enabledY, !(c.bits & 2));
    EXPECT_EQ(runner.focus, c.focusAfterRefusal);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>(c.focusAfterRefusal.size(), 40837));
    EXPECT_EQ(s.editX, c.editX);
    EXPECT_EQ(s.editY, c.editY);
}

constexpr int kX = app::kIdPrintX, kY = app::kIdPrintY;
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionDialog,
    ::testing::Values(PositionCase{"Accepted", 0, {{"12.5", "3"}}, true, {}, 100, 24},
                      PositionCase{"WholeSheet", 0, {{"100", "50"}}, true, {}, 800, 400},
                      PositionCase{"HalfDotRoundsAway", 0, {{"0.0625", "0.1875"}}, true, {}, 1, 2},
                      PositionCase{"XOutsideStaysThenAccepted", 0, {{"120", "3"}, {"12.5", "6"}}, true, {kX}, 100, 48},
                      PositionCase{"YOutside", 0, {{"12.5", "50.5"}}, false, {kY}, 40, 24},
                      PositionCase{"XCheckedFirst", 0, {{"-1", "99"}}, false, {kX}, 40, 24},
                      PositionCase{"NotANumber", 0, {{"abc", "3"}, {"1", ""}}, false, {kX, kY}, 40, 24},
                      PositionCase{"Cancelled", 0, {}, false, {}, 40, 24},
                      PositionCase{"XDisabled", 1, {}, false, {}, 40, 24},
                      PositionCase{"BothDisabled", 3, {{"1", "2"}}, true, {}, 8, 16}),
    platform::testing::CaseName());

}  // namespace
}  // namespace designer::testing
