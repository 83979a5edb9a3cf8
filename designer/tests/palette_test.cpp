// The tool palette and the main window's parts on the offscreen platform:
// a click starts a tool (a dialog at once, or creation mode waiting for a
// click on the canvas), anything else starts nothing; the splitters driven
// by the mouse like a person (the palette snaps to whole columns, the list
// edge moves the canvas share, an armed splitter left alone lets the mouse
// go); Tab and Enter in the main window and the list.
#include "palette.h"
#include "canvas_feed.h"
#include "canvas_widget.h"
#include "designer/canvas.h"
#include "designer/gestures.h"
#include "designer_env.h"
#include "help_line.h"
#include "label_view.h"
#include "main_layout.h"
#include "main_window.h"
#include "platform/test_cases.h"
#include "toolbar.h"
#include "window_hooks.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

namespace designer::testing {
namespace {

using labelformat::testing::Object;
using labelformat::testing::smallest;

// ---- Layout arithmetic ----------------------------------------------------

struct EdgeCase {
    const char* name;
    int releasedAt;  // client x of the palette edge
    int columns;
};
WMS_CASE_PRINTS_NAME(EdgeCase)

const EdgeCase kEdges[] = {
    {"at_10_one_column", 10, 1},
    {"at_70_two_columns", 70, 2},
    {"at_100_three_columns", 100, 3},
};

constexpr ClientArea kArea{.width = 900, .height = 600, .toolbarHeight = 32, .statusHeight = 0};

class PaletteEdge : public ::testing::TestWithParam<EdgeCase> {};

// The palette takes whole columns; the canvas frame keeps its share of
// what is left and the list starts 2 pixels behind it.
TEST_P(PaletteEdge, SnapsToWholeColumnsAndTheCanvasKeepsItsShare)
{
    const EdgeCase& c = GetParam();
    MainLayout layout(2, 0.75);
    const MainRects r = layout.LayoutMainWindowFnV(c.releasedAt, kArea);
    EXPECT_EQ(layout.columns(), c.columns);
    EXPECT_EQ(r.palette, (LayoutRect{0, 32, c.columns * 32, 568}));
    const int frameWidth = static_cast<int>((900 - c.columns * 32) * 0.75);
    EXPECT_EQ(r.frame, (LayoutRect{c.columns * 32, 32, frameWidth, 568}));
    EXPECT_EQ(r.list.x, c.columns * 32 + frameWidth + 2);
    EXPECT_EQ(r.list.right(), 900);
    EXPECT_DOUBLE_EQ(layout.canvasShare(), 0.75);
}

INSTANTIATE_TEST_SUITE_P(Layout, PaletteEdge, ::testing::ValuesIn(kEdges), platform::testing::CaseName{});

struct SplitCase {
    const char* name;
    int droppedAt;
    int keptAt;  // where the splitter counts as dropped
};
WMS_CASE_PRINTS_NAME(SplitCase)

// Two columns: P = 64, W = 900; the splitter stays within P + 4 and W - 4.
const SplitCase kSplits[] = {
    {"inside", 500, 500},
    {"onto_the_palette", 20, 68},
    {"beyond_the_right_edge", 2000, 896},
};

class ListEdge : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ListEdge, TheShareIsWhereTheSplitterWasDropped)
{
    const SplitCase& c = GetParam();
    MainLayout layout(2, 0.8);
    const MainRects r = layout.MoveSplitterFnV(c.droppedAt, kArea);
    EXPECT_DOUBLE_EQ(layout.canvasShare(), (c.keptAt - 64) / 836.0);
    EXPECT_EQ(r.frame.x, 64);
    EXPECT_EQ(r.list.x, 64 + static_cast<int>(std::trunc(836 * layout.canvasShare())) + kListGap);
    EXPECT_EQ(layout.columns(), 2) << "the palette stays as it is";
}

INSTANTIATE_TEST_SUITE_P(Layout, ListEdge, ::testing::ValuesIn(kSplits), platform::testing::CaseName{});

TEST(MainLayoutSettings, ColumnsAndShareOutsideTheirLimitsTakeTheDefaults)
{
    EXPECT_EQ(MainLayout(0, 0.5).columns(), 2);
    EXPECT_EQ(MainLayout(11, 0.5).columns(), 2);
    EXPECT_EQ(MainLayout(10, 0.5).columns(), 10);
    EXPECT_DOUBLE_EQ(MainLayout(3, 0).canvasShare(), 0.8);
    EXPECT_DOUBLE_EQ(MainLayout(3, 1.5).canvasShare(), 0.8);
    // An edge dragged left of the window still leaves one column.
    MainLayout dragged(3, 0.8);
    dragged.LayoutMainWindowFnV(-20, kArea);
    EXPECT_EQ(dragged.columns(), 1);
    // A window narrower than the palette gives the frame nothing.
    const MainRects r = MainLayout(3, 0.5).LayoutChildWindowsFnV({.width = 50, .height = 100});
    EXPECT_EQ(r.frame.width, 0);
    EXPECT_EQ(r.list.width, 0);
}

// ---- Palette buttons --------------------------------------------------------

// The palette on a canvas of a designer whose dialogs are scripted.
class PaletteOnCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.host.redrawn = [this] { feed.redraw(); };
        canvas.folder = env.dir.path();
        env.openObjects({smallest(labelformat::kKindText)});
        widget.resize(600, 400);
        widget.show();
        palette.resize(64, 14 * 32);
        palette.show();
        feed.redraw();
    }
    void click(int id)
    {
        QTest::mouseClick(palette.button(id), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    bool creating() { return feed.gestures().state() == CanvasGestures::State::Creating; }

    DesignerEnv env;
    Canvas canvas{env.frame.workspace(), &env.messages};
    CanvasWidget widget{canvas};
    CanvasFeed feed{env.frame, canvas, widget};
    ToolPalette palette{app::paletteHostOf(feed, widget), 2};
};

struct ToolCase {
    const char* name;
    int id;
    const char* dialogAtOnce;  // null: creation mode, waiting for the canvas
    int help;
};
WMS_CASE_PRINTS_NAME(ToolCase)

const ToolCase kTools[] = {
    {"repeat_opens_its_dialog", 2428, "DIALOG_REPTIM", kHelpCleared},
    {"history_opens_its_dialog", 2414, "DIALOG_HISTORY", kHelpCleared},
    {"string_waits_for_the_canvas", 2401, nullptr, kHelpPlace},
    {"barcode_waits_for_the_canvas", 2402, nullptr, kHelpPlace},
    {"box_is_drawn", 2403, nullptr, kHelpDrawTool},
    {"polygon_is_drawn", 2418, nullptr, kHelpDrawTool},
};

class PaletteClick : public PaletteOnCanvas, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(PaletteClick, StartsTheToolOfItsKind)
{
    const ToolCase& c = GetParam();
    click(c.id);
    if (c.dialogAtOnce) {
        ASSERT_EQ(env.dialogs.opened.size(), 1u);
        EXPECT_EQ(env.dialogs.opened[0].rfind(c.dialogAtOnce, 0), 0u) << env.dialogs.opened[0];
        EXPECT_FALSE(creating());
        return;
    }
    EXPECT_TRUE(env.dialogs.opened.empty()) << "nothing opens before the canvas is clicked";
    EXPECT_TRUE(creating());
    EXPECT_EQ(feed.helpId(), c.help);
    EXPECT_EQ(feed.cursorId(), kCursorToolFirst + (c.id - 2400));
}

INSTANTIATE_TEST_SUITE_P(Palette, PaletteClick, ::testing::ValuesIn(kTools), platform::testing::CaseName{});

TEST_F(PaletteOnCanvas, TheStringToolMakesItsObjectAtTheCanvasClick)
{
    click(2401);
    ASSERT_TRUE(creating());
    const QPoint at(LabelToCanvasXFnSW(env.w(), 100), LabelToCanvasYFnSW(env.w(), 60));
    QTest::mouseMove(&widget, at);
    QTest::mousePress(&widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    ASSERT_EQ(env.dialogs.opened.size(), 1u);
    EXPECT_EQ(env.dialogs.opened[0], "DIALOG_STRING");
}

TEST_F(PaletteOnCanvas, ADoubleClickNotificationStartsNothing)
{
    PaletteButton* repeat = palette.button(2428);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), repeat->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(repeat, &twice);
    palette.SelectToolFnV(2401, kNotifyDoubleClicked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(env.dialogs.opened.empty());
    EXPECT_FALSE(creating());
    // An id that is no palette button starts nothing either.
    palette.SelectToolFnV(2423, kNotifyClicked);
    QCoreApplication::processEvents();
    EXPECT_FALSE(creating());
}

TEST_F(PaletteOnCanvas, HelpNumbersAreTheButtonIdsPlusFifty)
{
    EXPECT_EQ(palette.GetToolHelpIdFnUW(palette.button(2401)), 2451);
    EXPECT_EQ(palette.GetToolHelpIdFnUW(palette.button(2431)), 2481);
    EXPECT_EQ(palette.GetToolHelpIdFnUW(&widget), 0);
    EXPECT_EQ(palette.buttons().size(), 28u);
}

// Pressed faces sink the picture a pixel; a disabled face has no black.
TEST(PaletteFaces, PressedAndDisabledFacesDifferFromTheNormalOne)
{
    for (const PaletteTool& tool : kPaletteTools) {
        const QImage normal = paletteFace(tool, FaceState::Normal);
        const QImage pressed = paletteFace(tool, FaceState::Pressed);
        const QImage disabled = paletteFace(tool, FaceState::Disabled);
        ASSERT_EQ(normal.size(), QSize(32, 32));
        EXPECT_NE(normal, pressed) << tool.id;
        int black = 0, disabledBlack = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                black += qGray(normal.pixel(x, y)) < 40;
                disabledBlack += qGray(disabled.pixel(x, y)) < 40;
            }
        EXPECT_GT(black, 4) << tool.id << " shows its picture";
        EXPECT_EQ(disabledBlack, 0) << tool.id;
    }
}

// ---- The main window's splitters ----------------------------------------

class WindowParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        useIniIn(dir.path());
        window = std::make_unique<app::MainWindow>(std::nullopt);
        window->resize(900, 600);
        window->show();
        QApplication::processEvents();
        client = window->centralWidget();
    }
    void TearDown() override
    {
        window->frame().document().SetChangedFnV(false);
        if (QWidget::mouseGrabber()) QWidget::mouseGrabber()->releaseMouse();
    }
    // A move of the pointer to a client point, delivered as the screen
    // would: to the widget under it, or to the one holding the mouse.
    void moveTo(QPoint at, Qt::MouseButtons buttons = {})
    {
        QWidget* target = QWidget::mouseGrabber();
        if (!target) target = client->childAt(at) ? client->childAt(at) : client;
        QMouseEvent m(QEvent::MouseMove, target->mapFrom(client, at), client->mapToGlobal(QPointF(at)), Qt::NoButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &m);
    }
    void button(QEvent::Type type, QPoint at)
    {
        QWidget* target = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : client;
        QMouseEvent m(type, target->mapFrom(client, at), client->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &m);
    }
    void drag(QPoint from, int toX)
    {
        moveTo(from);
        button(QEvent::MouseButtonPress, from);
        moveTo({toX, from.y()}, Qt::LeftButton);
        button(QEvent::MouseButtonRelease, {toX, from.y()});
    }
    QWidget* line() { return client->findChild<QWidget*>("SplitterLine"); }
    int paletteEdge() { return window->toolPalette()->geometry().right() + 1; }

    platform::testing::TempDir dir;
    std::unique_ptr<app::MainWindow> window;
    QWidget* client = nullptr;
};

class PaletteDrag : public WindowParts, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PaletteDrag, ReleasingThePaletteEdgeSnapsToColumns)
{
    const EdgeCase& c = GetParam();
    const QPoint edge(paletteEdge() + 1, 300);
    moveTo(edge);
    EXPECT_EQ(QWidget::mouseGrabber(), client) << "the armed splitter holds the mouse";
    button(QEvent::MouseButtonPress, edge);
    ASSERT_TRUE(line());
    EXPECT_TRUE(line()->isVisible()) << "the dotted line shows the drag";
    moveTo({c.releasedAt, 300}, Qt::LeftButton);
    EXPECT_EQ(line()->x(), c.releasedAt);
    button(QEvent::MouseButtonRelease, {c.releasedAt, 300});
    EXPECT_FALSE(line()->isVisible());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(window->toolPalette()->width(), c.columns * 32);
    EXPECT_EQ(window->labelView()->x(), c.columns * 32);
    // Button index 2 stands in row 2 / columns, column 2 mod columns.
    EXPECT_EQ(window->toolPalette()->button(2403)->pos(), paletteButtonPos(2, c.columns));
}

INSTANTIATE_TEST_SUITE_P(Window, PaletteDrag, ::testing::ValuesIn(kEdges), platform::testing::CaseName{});

TEST_F(WindowParts, TheListEdgeMovesTheCanvasShare)
{
    const int listX = window->listPane()->x();
    const int p = paletteEdge();
    drag({listX - 1, 300}, 600);
    const double share = (600.0 - p) / (client->width() - p);
    EXPECT_DOUBLE_EQ(window->mainLayout().canvasShare(), share);
    EXPECT_EQ(window->labelView()->width(), static_cast<int>((client->width() - p) * share));
    EXPECT_EQ(window->listPane()->x(), p + window->labelView()->width() + 2);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(WindowParts, LeavingAnArmedSplitterLetsTheMouseGo)
{
    const QPoint edge(paletteEdge() + 1, 300);
    moveTo(edge);
    ASSERT_EQ(QWidget::mouseGrabber(), client);
    moveTo({400, 300});
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Pressed there, the canvas gets the press as ever: no line, no drag.
    button(QEvent::MouseButtonPress, {400, 300});
    EXPECT_FALSE(line()->isVisible());
    button(QEvent::MouseButtonRelease, {400, 300});
    EXPECT_EQ(window->toolPalette()->width(), 64);
}

TEST_F(WindowParts, TheColumnsAndShareAreWrittenWithTheWindowSettings)
{
    drag({paletteEdge() + 1, 300}, 100);
    window->close();
    const WindowSettings s = readWindowSettings();
    EXPECT_EQ(s.paletteColumns, 3);
    EXPECT_NEAR(s.canvasShare, window->mainLayout().canvasShare(), 1e-6);
}

// The arrow keys' step outlives the window: written with the window
// settings, the next window moves by it.
TEST_F(WindowParts, TheMoveStepIsKeptWithTheWindowSettings)
{
    EXPECT_EQ(window->labelView()->feed().gestures().moveStep(), 2) << "a first start moves by 0.2 mm";
    window->toolbar()->SetMoveStepFnV(37);
    window->close();
    EXPECT_EQ(readWindowSettings().moveStep, 37);
    window = std::make_unique<app::MainWindow>(std::nullopt);
    EXPECT_EQ(window->labelView()->feed().gestures().moveStep(), 37);
}

// The main window with a two-column palette, as a screenshot under the
// build folder (looked at by a person), and its parts where they belong.
TEST_F(WindowParts, ScreenshotWithATwoColumnPalette)
{
    const QImage shot = window->grab().toImage();
    const std::filesystem::path out = std::filesystem::path(WMS_SCREENSHOT_DIR) / "designer_main_window.png";
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(shot.save(QString::fromStdString(out.string())));
    EXPECT_EQ(window->toolPalette()->width(), 64);
    const QPoint second = window->toolPalette()->button(2402)->mapTo(window.get(), QPoint(0, 0));
    EXPECT_EQ(second - window->toolPalette()->mapTo(window.get(), QPoint(0, 0)), QPoint(32, 0));
    // The barcode face's picture is drawn there: black inside the cell.
    int black = 0;
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) black += qGray(shot.pixel(second.x() + x, second.y() + y)) < 40;
    EXPECT_GT(black, 4);
}

// ---- Toolbar and help line in the window ------------------------------------

TEST_F(WindowParts, TheHelpLineFollowsThePointerOverToolbarAndPalette)
{
    QWidget* newFormat = window->toolbar()->control(3030);
    QWidget* open = window->toolbar()->control(3031);
    QWidget* string = window->toolPalette()->button(2401);
    QTest::mouseMove(newFormat, QPoint(12, 12));
    ASSERT_NE(window->helpLine().window(), nullptr);
    EXPECT_EQ(window->helpLine().shownFor(), newFormat);
    EXPECT_EQ(window->helpLine().window()->parentWidget(), client) << "a child window of the main window";
    QPointer<QWidget> first = window->helpLine().window();
    QTest::mouseMove(open, QPoint(12, 12));
    EXPECT_TRUE(first.isNull()) << "the next button replaces the line";
    EXPECT_EQ(window->helpLine().shownFor(), open);
    QTest::mouseMove(string, QPoint(16, 16));
    EXPECT_EQ(window->helpLine().shownFor(), string);
    QTest::mouseMove(&window->labelView()->canvasWidget(), QPoint(200, 200));
    EXPECT_EQ(window->helpLine().window(), nullptr) << "away from the controls the line goes";
}

// The window starts with the arrow keys scrolling; the toolbar's mode
// buttons switch the canvas to moving and resizing.
TEST_F(WindowParts, ArrowKeyModeButtonsSwitchTheCanvas)
{
    window->resize(1500, 600);
    QApplication::processEvents();
    const CanvasGestures& gestures = window->labelView()->feed().gestures();
    auto button = [&](int id) { return static_cast<QAbstractButton*>(window->toolbar()->control(id)); };
    EXPECT_EQ(gestures.arrowKeyMode(), 0);
    EXPECT_TRUE(button(3050)->isChecked());
    for (const int id : {3052, 3051, 3050}) {
        QTest::mouseClick(button(id), Qt::LeftButton);
        EXPECT_EQ(gestures.arrowKeyMode(), id - 3050);
        EXPECT_TRUE(button(id)->isChecked()) << id;
    }
}

// In the Japanese interface the palette's tooltips, the toolbar's help
// lines, the status panes and the canvas's help messages are Japanese, and
// none is a numbered placeholder.
TEST_F(WindowParts, TooltipsHelpLinesAndStatusPanesSpeakTheInterfacesLanguage)
{
    ASSERT_EQ(interfaceLanguage(), 1041);
    const auto readable = [](const QString& t) {
        return !t.isEmpty() && !t.back().isDigit() &&
               std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() > 0x7F; });
    };
    std::vector<QWidget*> controls(window->toolPalette()->buttons().begin(), window->toolPalette()->buttons().end());
    for (const ToolbarEntry& e : kToolbarEntries) controls.push_back(window->toolbar()->control(e.id));
    for (QWidget* w : controls) {
        if (!w->isVisible()) continue;  // the toolbar's right end beyond a narrow window
        QTest::mouseMove(w, QPoint(4, 4));
        EXPECT_EQ(window->helpLine().shownFor(), w);
        EXPECT_TRUE(readable(window->helpLine().text())) << window->helpLine().text().toStdString();
    }
    window->labelView()->update();
    QApplication::processEvents();
    for (const StatusPane& pane : window->frame().statusBar().panes()) {
        if (pane.caption.empty()) continue;
        EXPECT_TRUE(readable(QString::fromStdString(pane.caption))) << pane.caption;
    }
    for (std::size_t i : {2u, 3u}) {
        const std::string& text = window->frame().statusBar().panes()[i].text;
        EXPECT_TRUE(readable(QString::fromStdString(text))) << text;
    }
    for (int id = kHelpPlace; id <= kHelpOverHandle; ++id)
        EXPECT_TRUE(readable(QString::fromStdString(canvasHelpText(id)))) << canvasHelpText(id);
    // The same numbers in English for any other interface.
    for (int id : {2451, 2481, 3030, 3057, 3500, 3517, 3524}) {
        const std::string english = uiText(id, 1033);
        ASSERT_FALSE(english.empty()) << id;
        EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) { return (c & 0x80) == 0; })) << english;
    }
}

// The pointer straight from a toolbar button onto the menu, with no leave
// from the button: the help line goes. A move the canvas holds while the
// pointer is above it, on the menu, leaves the cursor field at the last
// place on the canvas, never a negative one.
TEST_F(WindowParts, ThePointerOnTheMenuTakesTheHelpLineAndKeepsTheCursorField)
{
    QTest::mouseMove(window->toolbar()->control(3030), QPoint(12, 12));
    ASSERT_NE(window->helpLine().window(), nullptr);
    QMenuBar* bar = window->menuBar();
    QMouseEvent onMenu(QEvent::MouseMove, QPointF(10, 5), bar->mapToGlobal(QPointF(10, 5)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(bar, &onMenu);
    EXPECT_EQ(window->helpLine().window(), nullptr);

    QWidget& canvas = window->labelView()->canvasWidget();
    QTest::mouseMove(&canvas, QPoint(140, 110));
    QApplication::processEvents();
    const QString shown = window->toolbar()->cursorField()->text();
    ASSERT_FALSE(shown.isEmpty());
    const QPointF above(140, -canvas.mapTo(window.get(), QPoint(0, 0)).y() + 5);
    QMouseEvent held(QEvent::MouseMove, above, canvas.mapToGlobal(above), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &held);
    QApplication::processEvents();
    EXPECT_EQ(window->toolbar()->cursorField()->text(), shown);
    EXPECT_FALSE(window->toolbar()->cursorField()->text().contains('-'));
}

TEST_F(WindowParts, TheCursorFieldShowsWhereThePointerIsOnTheLabel)
{
    QWidget& canvas = window->labelView()->canvasWidget();
    QTest::mouseMove(&canvas, QPoint(150, 120));
    QApplication::processEvents();
    const DotPoint p = window->labelView()->feed().position();
    EXPECT_GT(p.x, 0);
    EXPECT_EQ(window->toolbar()->cursorField()->text().toStdString(),
              cursorPosText(p.x, p.y, window->frame().workspace().density));
}

TEST_F(WindowParts, ATypedZoomChecksItsMenuStep)
{
    QLineEdit* typed = window->toolbar()->zoomBox()->lineEdit();
    typed->setFocus();
    window->toolbar()->zoomBox()->setEditText("75");
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_EQ(window->frame().document().header().zoom, 75);
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->data().toInt() == 2173) {
            EXPECT_TRUE(a->isChecked());
        }
    }
}

TEST_F(WindowParts, TheColourButtonOpensWhatTheWindowWasGiven)
{
    auto* colour = static_cast<QAbstractButton*>(window->toolbar()->control(kColourButtonId));
    window->frame().workspace().colourOutput = false;
    window->commandsChanged();
    EXPECT_FALSE(colour->isEnabled()) << "only a colour printer has colours";
    window->frame().workspace().colourOutput = true;
    window->commandsChanged();
    ASSERT_TRUE(colour->isEnabled());
    colour->click();  // no colour window given: nothing happens
    QWidget* opened = nullptr;
    window->openColourWindow = [&opened](QWidget* under) { opened = under; };
    colour->click();
    EXPECT_EQ(opened, colour);
    // The zoom steps above 100 % are offered neither in the box nor the menu.
    EXPECT_EQ(window->toolbar()->zoomBox()->count(), 6);
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->data().toInt() == 2170 || a->data().toInt() == 2171) {
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }
    }
}

// ---- Tab and Enter -----------------------------------------------------------

struct KeyCase {
    const char* name;
    bool withObject;
    bool fromList;
    bool dialog;
};
WMS_CASE_PRINTS_NAME(KeyCase)

const KeyCase kEnters[] = {
    {"in_the_main_window_opens_the_current_object", true, false, true},
    {"in_the_list_opens_the_current_object", true, true, true},
    {"without_objects_does_nothing", false, true, false},
};

class EnterKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EnterKey, OpensTheCurrentObjectsDialogAndGivesTheFocusBack)
{
    const KeyCase& c = GetParam();
    DesignerEnv env;
    if (c.withObject) env.openObjects({smallest(labelformat::kKindText)});
    QWidget top;
    auto* main = new QWidget(&top);
    auto* list = new QWidget(&top);
    for (QWidget* w : {main, list}) w->setFocusPolicy(Qt::StrongFocus);
    top.show();
    app::KeyHooks keys(env.frame, {main}, [list] { return list; });
    keys.watch(main);
    keys.watch(list);
    QWidget* from = c.fromList ? list : main;
    from->setFocus();
    QApplication::setActiveWindow(&top);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(env.dialogs.opened.size(), c.dialog ? 1u : 0u);
    EXPECT_EQ(QApplication::focusWidget(), from);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterKey, ::testing::ValuesIn(kEnters), platform::testing::CaseName{});

TEST_F(WindowParts, TabMovesTheFocusToTheListAndBack)
{
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget& canvas = window->labelView()->canvasWidget();
    canvas.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &canvas);
    QTest::keyClick(&canvas, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->listPane());
    // A toolbar command gives the focus back to the list that had it.
    static_cast<QAbstractButton*>(window->toolbar()->control(3039))->click();
    EXPECT_EQ(QApplication::focusWidget(), window->listPane());
    QTest::keyClick(window->listPane(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &canvas);
}

}  // namespace
}  // namespace designer::testing
