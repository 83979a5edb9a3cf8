// The designer's main window used as a person would: a label made from the
// tool palette with the mouse, its objects listed, reordered by a row drag,
// coloured through the toolbar's colour button and given a face from the
// toolbar, saved, reopened byte for byte, printed by the engine to the
// raster output where zbarimg and ZXingReader read its symbols, and at
// zoom 100 % the canvas's label image is the printed label dot for dot.
#include "barcode_dialog.h"
#include "canvas_feed.h"
#include "canvas_widget.h"
#include "colour_window.h"
#include "designer/canvas.h"
#include "designer/colour.h"
#include "designer/text_object.h"
#include "designer/view.h"
#include "dialog_script.h"
#include "draw/symbols.h"
#include "help_line.h"
#include "label_view.h"
#include "main_window.h"
#include "object_list_view.h"
#include "palette.h"
#include "platform/test_cases.h"
#include "raster_print.h"
#include "shape_objects.h"
#include "symbol_testing.h"
#include "toolbar.h"
#include "two_d_dialogs.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <fstream>
#include <map>

namespace designer::testing {
namespace {

namespace gdi = platform::gdi;

constexpr std::uint16_t kEdge = 800;  // a label of 80 x 80 mm
constexpr int kDensity = 120;         // the raster's 12 dots per mm
constexpr int kDots = kEdge * kDensity / 100, kRowBytes = kDots / 8;

const Step kOk = kOkStep;
const Step kFixed{Act::Press, 19305};

// A millimetre point of the label.
struct Mm {
    int x, y;
};

// The label of 80 x 80 mm printed to the raster output.
Spec blank()
{
    Spec spec;
    spec.sheetWidth = spec.sheetHeight = kEdge;
    spec.printerType = 170;
    return spec;
}

class MainWindowEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadQRMakerDLL();
        useIniIn(dir.path());
    }
    // The window started on the format, the settings file saying whether
    // the designer shows colours (2 always, 1 never, 0 by the printer type).
    void openWindow(const Spec& spec, int colourFlag)
    {
        // The most recent face is the new text's face.
        platform::testing::writeFile(
            dir / "MARQUILL.INI",
            "[MRU Font List]\nFont1=IPAGothic\n[System Data]\nColorFlag=" + std::to_string(colourFlag) + "\n");
        platform::testing::writeFile(dir / "label.fmt", labelformat::testing::build(spec));
        window = std::make_unique<app::MainWindow>(dir / "label.fmt", &runner);
        window->resize(1000, 760);
        window->show();
        QApplication::processEvents();
        Workspace& w = window->frame().workspace();
        w.density = kDensity;
        w.labelSizeFromSheet();
        // The whole label in sight while it is drawn; the tests start from
        // a format without changes all the same.
        window->frame().FmtCommandFnV(kZoomFitCommand);
        QApplication::processEvents();
        doc().SetChangedFnV(false);
    }
    void TearDown() override
    {
        if (window) window->frame().document().SetChangedFnV(false);
        if (QWidget::mouseGrabber()) QWidget::mouseGrabber()->releaseMouse();
    }
    Workspace& w() { return window->frame().workspace(); }
    labelformat::FormatDocument& doc() { return window->frame().document(); }
    QWidget& canvas() { return window->labelView()->canvasWidget(); }
    QPoint onCanvas(Mm at)
    {
        return {LabelToCanvasXFnSW(w(), at.x * kDensity / 10), LabelToCanvasYFnSW(w(), at.y * kDensity / 10)};
    }
    // The palette button clicked, then the canvas pressed at one point and
    // released at another (the same point: a click).
    void drawWith(int tool, Mm from, Mm to)
    {
        QTest::mouseClick(window->toolPalette()->button(tool), Qt::LeftButton);
        QApplication::processEvents();
        const QPoint a = onCanvas(from), b = onCanvas(to);
        QTest::mouseMove(&canvas(), a);
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, a);
        if (a != b) {
            QTest::mouseMove(&canvas(), (a + b) / 2);
            QTest::mouseMove(&canvas(), b);
        }
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, b);
        QApplication::processEvents();
    }
    void placeWith(int tool, Mm at) { drawWith(tool, at, at); }
    // A text, a Code 128, a QR Code, a box and a line, made with the
    // palette and the mouse, their dialogs answered.
    void makeLabel()
    {
        auto& scripts = runner.scripts;
        scripts["DIALOG_STRING"] = {{kFixed, kOk}};
        scripts["DIALOG_FIX"].push_back(fixedText("LOT 4711"));
        placeWith(2401, {5, 4});
        scripts["DIALOG_BARCODE"] = {{{Act::Choose, app::kIdCodeType, "CODE128"},
                                      {Act::Choose, app::kIdCodeModule, moduleText(3, kDensity)},
                                      kFixed,
                                      kOk}};
        scripts["DIALOG_FIX"].push_back(fixedText("WMS-0042"));
        placeWith(2402, {5, 15});
        scripts["DIALOG_QRCODE"] = {{{Act::Press, app::kIdQrModelFirst + 1},
                                     {Act::Choose, app::kId2dModule, moduleText(6, kDensity)},
                                     kFixed,
                                     kOk}};
        scripts["DIALOG_FIX"].push_back(fixedText("https://example.invalid/qr"));
        placeWith(2420, {50, 48});
        scripts["DIALOG_BOX"] = {{kOk}};
        scripts["DIALOG_LINE"] = {{kOk}};
        drawWith(2403, {5, 46}, {35, 60});
        drawWith(2415, {5, 70}, {40, 70});
    }
    std::vector<QString> listRow(int row)
    {
        std::vector<QString> texts;
        ObjectListModel& m = window->objectList()->model();
        for (int c = 0; c < 4; ++c) texts.push_back(m.data(m.index(row, c)).toString());
        return texts;
    }
    QPoint listCentre(int row)
    {
        return window->objectList()->visualRect(window->objectList()->model().index(row, 1)).center();
    }

    // A format file dropped on the window, as from a file manager.
    void dropFormat(const Spec& spec, const std::string& name)
    {
        const fs::path path = dir / name;
        platform::testing::writeFile(path, labelformat::testing::build(spec));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        QApplication::processEvents();
        ASSERT_EQ(doc().path(), path);
    }
    void clickRow(int row, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(window->objectList()->viewport(), Qt::LeftButton, keys, listCentre(row));
        QApplication::processEvents();
    }
    using Font = std::pair<std::string, std::string>;  // face, size
    Font shownFont()
    {
        return {window->toolbar()->faceBox()->currentText().toStdString(),
                window->toolbar()->sizeBox()->currentText().toStdString()};
    }

    platform::testing::TempDir dir;
    ScriptedRunner runner;
    std::unique_ptr<app::MainWindow> window;
};

TEST_F(MainWindowEndToEnd, ALabelMadeWithTheMouseIsSavedPrintedAndRead)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    openWindow(blank(), 2);
    ASSERT_TRUE(w().colourOutput);
    makeLabel();
    ASSERT_EQ(doc().count(), 5u);
    EXPECT_EQ(runner.run, (std::vector<std::string>{"DIALOG_STRING", "DIALOG_FIX", "DIALOG_BARCODE", "DIALOG_FIX",
                                                    "DIALOG_QRCODE", "DIALOG_FIX", "DIALOG_BOX", "DIALOG_LINE"}));

    // Listed in the order made, each with its kind, source and what it
    // holds; the shapes by their corners in millimetres.
    const auto corners = [this](std::size_t row) {
        const auto r = doc().record(row);
        const double x = r.i16(kRecX) / 10.0, y = r.i16(kRecY) / 10.0;
        return QString::asprintf("(%.1f,%.1f)-(%.1f,%.1f)", x, y, x + r.i16(kRecWidth) / 10.0,
                                 y + r.i16(kRecHeight) / 10.0);
    };
    const std::vector<std::vector<QString>> made = {
        {"001", "文字列", "固定", "(LOT 4711)"},
        {"002", "バーコード", "固定", "(WMS-0042)"},
        {"003", "QRコード", "固定", "(https://example.invalid/qr)"},
        {"004", "矩形", "固定", corners(3)},
        {"005", "罫線", "固定", corners(4)},
    };
    for (int r = 0; r < 5; ++r) EXPECT_EQ(listRow(r), made[static_cast<std::size_t>(r)]) << "row " << r;
    EXPECT_TRUE(corners(3).startsWith("(4.9,45.9)") || corners(3).startsWith("(5.0,46.0)")) << corners(3).toStdString();

    // The line dragged in the list above the text.
    ObjectListView& list = *window->objectList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, listCentre(4));
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, listCentre(4));
    QTest::mouseMove(list.viewport(), listCentre(4) + QPoint(0, -12));
    const QPoint firstTop = list.visualRect(list.model().index(0, 1)).topLeft() + QPoint(10, 1);
    QTest::mouseMove(list.viewport(), firstTop);
    ASSERT_EQ(list.dropRow(), 0u);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, firstTop);
    QApplication::processEvents();
    EXPECT_EQ(listRow(0)[1], "罫線");
    EXPECT_EQ(listRow(1)[1], "文字列");
    EXPECT_EQ(listRow(4)[1], "矩形");
    EXPECT_EQ(listRow(0)[0], "001") << "numbered by their new places";

    // The box, picked in the list, coloured red by the toolbar's button.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, listCentre(4));
    ASSERT_EQ(canvasSelectedRows(w()), std::vector<std::size_t>{4});
    auto* colour = static_cast<QAbstractButton*>(window->toolbar()->control(kColourButtonId));
    ASSERT_TRUE(colour->isEnabled());
    QTest::mouseClick(colour, Qt::LeftButton);
    QApplication::processEvents();
    auto* cells = window->findChild<ColourWindow*>();
    ASSERT_NE(cells, nullptr);
    ASSERT_TRUE(cells->isVisible());
    QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(10, 28));  // the first cell of the second row
    QApplication::processEvents();
    EXPECT_EQ(doc().record(4).u32(20), colourValue(255, 0, 0));

    // The text, picked in the list, given a face from the toolbar.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, listCentre(1));
    QComboBox* faces = window->toolbar()->faceBox();
    EXPECT_EQ(faces->currentText(), "IPAGothic") << "the text's face shown";
    const int mincho = faces->findText("IPAMincho");
    ASSERT_GE(mincho, 0);
    faces->setCurrentIndex(mincho);
    faces->activated(mincho);
    QApplication::processEvents();
    EXPECT_EQ(doc().record(1).bytes().substr(kTextFace, 10), std::string("IPAMincho") + '\0');

    // Saved by the toolbar's button, over the file it was opened from.
    static_cast<QAbstractButton*>(window->toolbar()->control(3032))->click();
    EXPECT_FALSE(doc().changed());
    const fs::path saved = dir / "label.fmt";
    const std::string bytes = platform::testing::readFile(saved);
    EXPECT_EQ(reopenedAndSaved(saved, 5), bytes);

    const std::string raster = printedRaster(saved);
    ASSERT_EQ(raster.size(), std::size_t(kRasterHeader + kDots * kRowBytes));
    const struct {
        const char* name;
        RasterBand band;
        std::string zbarFormat, zxingFormat, data;
    } symbols[] = {
        {"code128", {kDots, kDensity, 0, 13, 80, 42}, "CODE-128", "Code128", "WMS-0042"},
        {"qr", {kDots, kDensity, 45, 45, 80, 80}, "QR-Code", "QRCode", "https://example.invalid/qr"},
    };
    for (const auto& s : symbols) {
        const std::string pgm = writeRasterBand(raster, s.band, dir / (std::string(s.name) + ".pgm"));
        std::vector<std::pair<std::string, std::string>> byZbar, byZxing;
        for (const auto& r : cubemark::testing::zbar(pgm)) byZbar.emplace_back(r.format, r.text);
        for (const auto& r : cubemark::testing::zxing(pgm)) byZxing.emplace_back(r.format, r.text);
        const std::vector<std::pair<std::string, std::string>> want{{s.zbarFormat, s.data}};
        EXPECT_EQ(byZbar, want) << s.name;
        EXPECT_EQ(byZxing, (std::vector<std::pair<std::string, std::string>>{{s.zxingFormat, s.data}})) << s.name;
    }

    // Zoom 100 % typed into the toolbar: the canvas's label image is the
    // printed label dot for dot. (Closing the engine let the symbol maker
    // go.)
    LoadQRMakerDLL();
    QLineEdit* typed = window->toolbar()->zoomBox()->lineEdit();
    typed->setFocus();
    window->toolbar()->zoomBox()->setEditText("100");
    QTest::keyClick(typed, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_DOUBLE_EQ(w().zoom, 1.0);
    const gdi::HDC image = window->labelView()->canvas().image().dc();
    // Kept where ctest runs when they differ.
    const fs::path kept = fs::current_path() / "main_window_engine_difference.pgm";
    const RasterComparison c = compareWithRaster(
        raster, kDots, [&](int x, int y) { return gdi::getPixel(image, x, y) != gdi::rgb(255, 255, 255); }, kept);
    EXPECT_GT(c.printed, 1000) << "the engine printed the objects";
    EXPECT_EQ(c.differing, 0) << "dots differ; difference picture " << kept;
}

// The main window with a two-column palette, the list filled and the
// colour window open below the toolbar's button, as a screenshot under the
// build folder (looked at by a person); the parts where they belong.
TEST_F(MainWindowEndToEnd, ScreenshotWithTheListFilledAndTheColourWindowOpen)
{
    openWindow(blank(), 2);
    makeLabel();
    ASSERT_EQ(window->toolPalette()->width(), 64) << "two columns";
    ObjectListView& list = *window->objectList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, listCentre(3));
    auto* colour = static_cast<QAbstractButton*>(window->toolbar()->control(kColourButtonId));
    QTest::mouseClick(colour, Qt::LeftButton);
    QApplication::processEvents();
    auto* cells = window->findChild<ColourWindow*>();
    ASSERT_NE(cells, nullptr);
    const QImage shot = window->grab().toImage();
    const std::filesystem::path out =
        std::filesystem::path(WMS_SCREENSHOT_DIR) / "designer_main_window_colour_window.png";
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(shot.save(QString::fromStdString(out.string())));
    // The colour window hangs below the button, in front of the canvas.
    const QPoint button = colour->mapTo(window.get(), QPoint(0, 0));
    const QRect shown(cells->mapTo(window.get(), QPoint(0, 0)), cells->size());
    EXPECT_EQ(shown.left(), button.x());
    EXPECT_GE(shown.top(), button.y() + colour->height());
    EXPECT_EQ(shot.pixelColor(shown.topLeft() + QPoint(10, 28)), QColor(255, 0, 0)) << "its red cell in sight";
    // The list beside the canvas shows its five rows and the final one.
    const QRect listArea(list.mapTo(window.get(), QPoint(0, 0)), list.size());
    EXPECT_GT(listArea.left(), window->labelView()->mapTo(window.get(), QPoint(0, 0)).x());
    EXPECT_GE(list.viewport()->height(), list.visualRect(list.model().index(5, 0)).bottom());
    cells->close();
}

// ---- The toolbar's boxes follow the list -----------------------------------

// Two texts in faces and sizes of their own and a box.
Spec twoTextsAndABox(const std::string& firstFace, std::uint16_t firstSize, const std::string& secondFace,
                     std::uint16_t secondSize)
{
    Spec spec = blank();
    for (const auto& [face, size] : {std::pair{firstFace, firstSize}, std::pair{secondFace, secondSize}})
        spec.objects.push_back(textObject(0x01, 0x80, 1, {.flags = 0x200, .face = face, .size = size, .length = 1},
                                          std::string("X") + '\0'));
    spec.objects.push_back(shapeObject(labelformat::kKindBox, 1, 100, 300, 200, 100));
    return spec;
}

struct ListClick {
    int row;
    Qt::KeyboardModifiers keys = {};
};
struct FontCase {
    const char* name;
    std::vector<ListClick> clicks;
    std::string face, size;
};
WMS_CASE_PRINTS_NAME(FontCase)

const FontCase kListFonts[] = {
    {"the_second_text", {{1}}, "IPAMincho", "14.5"},
    {"back_to_the_first_text", {{1}, {0}}, "IPAGothic", "10"},
    // Of two selected texts the upper one is the current object.
    {"the_upper_of_two_selected_texts", {{1}, {0, Qt::ControlModifier}}, "IPAGothic", "10"},
    // A box has no font: the boxes keep the text's.
    {"the_box_after_a_text", {{1}, {2}}, "IPAMincho", "14.5"},
    // No object: the default face of new texts (a face shown is not
    // chosen) and 12 points.
    {"the_final_row_after_a_text", {{1}, {3}}, "IPAGothic", "12"},
};

class ListFont : public MainWindowEndToEnd, public ::testing::WithParamInterface<FontCase> {};

TEST_P(ListFont, TheToolbarShowsTheFontOfTheObjectPickedInTheList)
{
    const FontCase& c = GetParam();
    openWindow(twoTextsAndABox("IPAGothic", 100, "IPAMincho", 145), 0);
    for (const ListClick& k : c.clicks) clickRow(k.row, k.keys);
    EXPECT_EQ(shownFont(), Font(c.face, c.size));
    EXPECT_FALSE(doc().changed()) << "showing a font changes no object";
}

INSTANTIATE_TEST_SUITE_P(Window, ListFont, ::testing::ValuesIn(kListFonts), platform::testing::CaseName{});

// A format opened over another shows its first object's font, even where
// the current row keeps its number.
TEST_F(MainWindowEndToEnd, AnOpenedFormatShowsItsFirstObjectsFont)
{
    openWindow(twoTextsAndABox("IPAGothic", 100, "IPAMincho", 145), 0);
    EXPECT_EQ(shownFont(), Font("IPAGothic", "10"));
    dropFormat(twoTextsAndABox("IPAMincho", 180, "IPAGothic", 100), "other.fmt");
    EXPECT_EQ(doc().currentRow(), 0u);
    EXPECT_EQ(shownFont(), Font("IPAMincho", "18"));
}

// The file menu ends with the recent formats behind their separator: the
// opened format, then the dropped one before it; an entry opens its format.
TEST_F(MainWindowEndToEnd, TheFileMenuListsTheRecentFormats)
{
    openWindow(twoTextsAndABox("IPAGothic", 100, "IPAMincho", 145), 0);
    dropFormat(twoTextsAndABox("IPAMincho", 180, "IPAGothic", 100), "other.fmt");
    QMenu* file = window->menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    std::map<int, QAction*> byId;
    for (QAction* a : file->actions())
        if (a->data().isValid()) byId[a->data().toInt()] = a;
    ASSERT_TRUE(byId.count(2030) && byId.count(2031) && byId.count(2032) && byId.count(2033));
    EXPECT_TRUE(byId[2030]->isSeparator());
    EXPECT_TRUE(byId[2030]->isVisible());
    EXPECT_EQ(byId[2031]->text().toStdString(), "(&1)" + (dir / "other.fmt").string());
    EXPECT_EQ(byId[2032]->text().toStdString(), "(&2)" + (dir / "label.fmt").string());
    EXPECT_TRUE(byId[2032]->isVisible());
    EXPECT_FALSE(byId[2033]->isVisible());
    byId[2032]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(doc().path(), dir / "label.fmt");
    EXPECT_EQ(byId[2031]->text().toStdString(), "(&1)" + (dir / "label.fmt").string());
}

// The select-by-rectangle command puts the canvas into the area selection.
TEST_F(MainWindowEndToEnd, TheAreaSelectionCommandStartsTheGesture)
{
    openWindow(twoTextsAndABox("IPAGothic", 100, "IPAMincho", 145), 0);
    window->frame().FmtCommandFnV(2110);
    QApplication::processEvents();
    EXPECT_EQ(window->labelView()->feed().gestures().state(), CanvasGestures::State::AreaSelection);
}

// ---- The help line over the canvas ----------------------------------------

// The help line of a palette button reaches over the canvas; showing the
// main label draws the label again, and the line stays in front of it.
TEST_F(MainWindowEndToEnd, TheHelpLineStaysInFrontWhenTheMainLabelIsShown)
{
    openWindow(twoTextsAndABox("IPAGothic", 100, "IPAMincho", 145), 0);
    QTest::mouseMove(window->toolPalette()->button(2402), QPoint(30, 16));
    QWidget* line = window->helpLine().window();
    ASSERT_NE(line, nullptr);
    const QRect shown(line->mapTo(window.get(), QPoint(0, 0)), line->size());
    ASSERT_TRUE(
        QRect(window->labelView()->mapTo(window.get(), QPoint(0, 0)), window->labelView()->size()).intersects(shown))
        << "the line lies over the canvas";
    QAction* mainLabel = nullptr;
    for (QAction* a : window->findChildren<QAction*>())
        if (a->data().toInt() == 2100) mainLabel = a;
    ASSERT_NE(mainLabel, nullptr);
    mainLabel->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window->helpLine().window(), line) << "the line is kept";
    EXPECT_TRUE(mainLabel->isChecked());
    const QImage shot = window->grab().toImage();
    int yellow = 0;
    for (int y = shown.top() + 2; y < shown.bottom() - 1; ++y)
        for (int x = shown.left() + 2; x < shown.right() - 1; ++x)
            yellow += shot.pixelColor(x, y) == QColor(255, 255, 192);
    EXPECT_GT(yellow, (shown.width() - 4) * (shown.height() - 4) / 2) << "its light yellow in sight";
}

// ---- The colour button follows the output ----------------------------------

struct OutputCase {
    const char* name;
    int colourFlag;
    std::uint16_t firstType, secondType;
    bool firstColour, secondColour;
};
WMS_CASE_PRINTS_NAME(OutputCase)

// 271 prints in colour (a format that names 128 opens as 266, which does
// not); 170 is the raster.
const OutputCase kOutputs[] = {
    {"colour_printer_then_raster", 0, 271, 170, true, false},
    {"raster_then_colour_printer", 0, 170, 271, false, true},
    {"the_printer_128_opens_as_monochrome", 0, 170, 128, false, false},
    {"always_colour", 2, 170, 271, true, true},
    {"never_colour", 1, 271, 170, false, false},
};

class ColourOutput : public MainWindowEndToEnd, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(ColourOutput, TheColourButtonAndTheZoomBoxFollowTheOpenedFormatsPrinter)
{
    const OutputCase& c = GetParam();
    Spec first = blank(), second = blank();
    first.printerType = c.firstType;
    second.printerType = c.secondType;
    openWindow(first, c.colourFlag);
    auto* colour = static_cast<QAbstractButton*>(window->toolbar()->control(kColourButtonId));
    EXPECT_EQ(colour->isEnabled(), c.firstColour);
    EXPECT_EQ(window->toolbar()->zoomBox()->count(), c.firstColour ? 6 : 8);
    dropFormat(second, "second.fmt");
    EXPECT_EQ(colour->isEnabled(), c.secondColour);
    EXPECT_EQ(window->toolbar()->zoomBox()->count(), c.secondColour ? 6 : 8);
    // A click on a disabled button opens nothing.
    QTest::mouseClick(colour, Qt::LeftButton);
    EXPECT_EQ(window->findChild<ColourWindow*>() != nullptr, c.secondColour);
}

INSTANTIATE_TEST_SUITE_P(Window, ColourOutput, ::testing::ValuesIn(kOutputs), platform::testing::CaseName{});

}  // namespace
}  // namespace designer::testing
