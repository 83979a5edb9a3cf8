// The main window on the offscreen platform: commands from the table,
// the rulers as painted, and the position dialog driven like a person.
#include "designer_env.h"
#include "main_window.h"
#include "print_xy_dialog.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace designer::testing {
namespace {

class Window : public ::testing::Test {
protected:
    void SetUp() override { useIniIn(dir.path()); }
    platform::testing::TempDir dir;
};

QAction* action(QWidget& w, const QString& text)
{
    for (QAction* a : w.findChildren<QAction*>())
        if (a->text() == text) return a;
    return nullptr;
}

TEST_F(Window, CommandsRunFromTheirActions)
{
    app::MainWindow window(std::nullopt);
    window.resize(900, 600);
    window.show();
    QApplication::processEvents();
    QAction* undo = action(window, "&Undo");
    QAction* zoomIn = action(window, "Zoom &in");
    ASSERT_TRUE(undo && zoomIn);
    EXPECT_FALSE(undo->isEnabled());
    const double before = window.frame().workspace().zoom;
    zoomIn->trigger();
    EXPECT_GT(window.frame().workspace().zoom, before);
    // The zoom is saved with the format: it is marked changed.
    EXPECT_TRUE(window.frame().document().changed());
    QAction* fit = action(window, "Zoom to &fit");
    ASSERT_TRUE(fit);
    fit->trigger();
    EXPECT_TRUE(fit->isChecked());
    EXPECT_EQ(window.frame().document().header().zoom, 0);
    window.frame().document().SetChangedFnV(false);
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
    QWidget* view = window.centralWidget();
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

TEST_F(Window, PositionDialogChecksItsFields)
{
    DesignerEnv env;
    labelformat::testing::Spec spec;
    spec.sheetWidth = 1000;
    spec.sheetHeight = 500;
    env.open(spec);
    env.w().density = 80;
    EditSession s;
    s.editX = 40;
    s.editY = 40;
    int round = 0;
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, answer);
            return;
        }
        auto* x = dialog->findChild<QLineEdit*>("x");
        auto* y = dialog->findChild<QLineEdit*>("y");
        auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        if (round++ == 0) {
            EXPECT_EQ(x->text(), "5.0");
            x->setText("120");  // beyond 100 mm: refused, the dialog stays
            ok->click();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(x->hasFocus() || QApplication::focusWidget() == nullptr);
            x->setText("12.5");
            y->setText("3");
        }
        ok->click();
    };
    QTimer::singleShot(10, answer);
    EXPECT_TRUE(app::runPrintXYDialog(nullptr, env.w(), s, 0, env.messages));
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40837});
    EXPECT_EQ(s.editX, 100);
    EXPECT_EQ(s.editY, 24);
}

}  // namespace
}  // namespace designer::testing
