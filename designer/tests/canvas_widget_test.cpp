// The canvas window on the offscreen platform: the pixels of the cyan
// surround, the frame and shadow, the margin and gap bands and the hatch
// for a sheet of one label and of 2 x 3 labels; the outlines, handles and
// crosshair drawn from the state without touching the image; mouse and
// keys passed on through the input seam; command 2103 repainting the
// window without a redraw of the label.
#include "canvas_widget.h"
#include "canvas_testing.h"
#include "designer_env.h"
#include "label_view.h"
#include "main_window.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

namespace designer::testing {
namespace {

// qRgb() gives opaque colours, which is why at() makes every pixel it reads opaque before the
// comparison.
constexpr QRgb kCyan = qRgb(0, 255, 255), kBlack = qRgb(0, 0, 0), kWhite = qRgb(255, 255, 255);
// White and black inverted with the grey brush (100, 100, 100).
constexpr QRgb kWhiteInverted = qRgb(155, 155, 155), kBlackInverted = qRgb(100, 100, 100);

// Sets the alpha byte to 255, so that a grabbed image and a surface compare by colour alone. The
// position must lie inside the image.
QRgb at(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// One sheet layout at one zoom. The margins are in 0.1 mm: 50 is 5 mm or 40 dots, and makes a band
// of 20 pixels at zoom 0.5.
struct SheetCase {
    const char* name;
    std::uint16_t columns, rows;
    double zoom;
    std::int16_t topMargin, bottomMargin;
};
WMS_CASE_PRINTS_NAME(SheetCase)

const SheetCase kSheets[] = {
    {"one_label_zoom_50", 1, 1, 0.5, 0, 0},        {"one_label_zoom_100", 1, 1, 1.0, 0, 0},
    {"one_label_bottom_margin", 1, 1, 0.5, 0, 50}, {"two_by_three_zoom_50", 2, 3, 0.5, 40, 40},
    {"two_by_three_zoom_75", 2, 3, 0.75, 40, 0},
};

// A sheet of 100 x 60 mm at 8 dots per mm, gaps of 4 mm, on a window of
// 900 x 600 pixels.
class Sheet : public ::testing::TestWithParam<SheetCase> {
protected:
    // Writes the sheet straight into the document's header, so no file is needed. A failed redraw
    // stops here and the test body is not run.
    void SetUp() override
    {
        labelformat::FmtHeader& h = env.doc().header();
        const SheetCase& c = GetParam();
        h.sheetWidth = 1000;
        h.sheetHeight = 600;
        h.columns = c.columns;
        h.rows = c.rows;
        h.topMargin = c.topMargin;
        h.bottomMargin = c.bottomMargin;
        h.columnGap = h.rowGap = 40;
        env.w().density = 80;
        env.w().zoom = c.zoom;
        // Needs the sheet size and the density set above. In turn, the redraw below needs the
        // label size.
        env.w().labelSizeFromSheet();
        canvas.folder = env.dir.path();
        ASSERT_TRUE(canvas.redraw());
        widget.resize(900, 600);
        widget.show();
        widget.RepaintCanvasFnV();
    }
    // The canvas refers to the workspace and the widget to the canvas, so the order of these three
    // members matters: they are built downwards and destroyed upwards.
    DesignerEnv env;
    Canvas canvas{env.w(), &env.messages};
    CanvasWidget widget{canvas};
};

// Walks outwards from the label's edges and then inwards, testing single pixels. The last part, on
// cells and gaps, applies to sheets of several labels.
TEST_P(Sheet, SurroundFrameShadowBandsAndHatch)
{
    const SheetCase& c = GetParam();
    const QImage shot = widget.grab().toImage();
    const int L = kCanvasOffset, T = kCanvasOffset;
    // The label is 1000 * 0.8 = 800 dots wide and 480 high, at zoom 0.5 therefore 400 x 240
    // pixels. R and B are the first pixels outside it, where the right and bottom frame lines run.
    const int R = L + static_cast<int>(800 * c.zoom), B = T + static_cast<int>(480 * c.zoom);
    // The checks below read as far as five pixels past the bottom edge, which must still be in the
    // picture.
    ASSERT_LT(B + 5, shot.height());
    const int midY = (T + B) / 2, midX = (L + R) / 2;
    EXPECT_EQ(at(shot, 3, 3), kCyan);
    EXPECT_EQ(at(shot, L - 2, midY), kCyan);
    EXPECT_EQ(at(shot, L - 1, midY), kBlack) << "frame left";
    EXPECT_EQ(at(shot, midX, T - 1), kBlack) << "frame top";
    EXPECT_EQ(at(shot, R, midY), kBlack) << "frame right";
    EXPECT_EQ(at(shot, midX, B), kBlack) << "frame bottom";
    // With the frame at R, the shadow takes R + 1 to R + 4, and R + 5 is the surround again.
    for (int dx = 1; dx <= 4; ++dx) EXPECT_EQ(at(shot, R + dx, midY), kBlack) << "shadow right " << dx;
    EXPECT_EQ(at(shot, R + 5, midY), kCyan);
    EXPECT_EQ(at(shot, R + 2, T + 2), kCyan) << "the shadow starts 4 pixels down";
    for (int dy = 1; dy <= 4; ++dy) EXPECT_EQ(at(shot, midX, B + dy), kBlack) << "shadow below " << dy;
    EXPECT_EQ(at(shot, L + 2, B + 2), kCyan) << "the shadow starts 4 pixels in";

    // Margins become dots first and then pixels, cut off to whole numbers: 40 is 4 mm or 32 dots,
    // so 16 pixels at zoom 0.5 and 24 at 0.75.
    const int top = static_cast<int>(MmToDotFnSW(c.topMargin, 80) * c.zoom);
    const int bottom = static_cast<int>(MmToDotFnSW(c.bottomMargin, 80) * c.zoom);
    if (c.columns == 1 && c.rows == 1) {
        EXPECT_EQ(at(shot, midX, T + top + 2), kWhite) << "a single label is white";
        EXPECT_EQ(at(shot, midX, B - 2), bottom ? kWhiteInverted : kWhite) << "the bottom margin band, if any";
        // A single label has no second column to hatch and no gaps, so nothing below applies to
        // it.
        return;
    }
    // Either inverted colour will do, since a band may lie over a white or a black pixel of the
    // hatch.
    const auto inverted = [](QRgb p) { return p == kWhiteInverted || p == kBlackInverted; };
    if (top) {
        EXPECT_TRUE(inverted(at(shot, L + 3, T + 1))) << "the top margin band over the hatch";
    }
    const SheetCells cells = sheetCells(env.w(), c.zoom);
    // The first cell white; the second column hatched, both colours.
    EXPECT_EQ(at(shot, L + cells.left + 3, T + cells.top + 3), kWhite);
    // Two pixels into the second column: past the first cell and the gap, and clear of the cell's
    // own edge.
    const int secondX = L + cells.left + static_cast<int>(cells.cellWidth) + cells.gapX + 2;
    bool black = false, white = false;
    // Whether one given pixel of the hatch is black or white depends on the pattern, so eight
    // neighbours are scanned and both colours must turn up.
    for (int dx = 0; dx < 8; ++dx) {
        black |= at(shot, secondX + dx, T + cells.top + 6) == kBlack;
        white |= at(shot, secondX + dx, T + cells.top + 6) == kWhite;
    }
    EXPECT_TRUE(black && white) << "the hatch";
    // The gap bands: every pixel inverted, hatch and dotted line alike.
    for (const platform::gdi::Rect& r : gapBands(env.w()))
        for (int y = r.top; y < r.bottom; y += 3)
            for (int x = r.left; x < r.right; ++x) {
                // Asserted, so that the first wrong pixel ends the test with its position instead
                // of thousands of messages. Across a band each pixel is looked at, downwards each
                // third row.
                ASSERT_TRUE(inverted(at(shot, x, y))) << x << "," << y;
            }
    // One band between neighbouring columns in each row, and one between neighbouring rows. For 2
    // columns and 3 rows that is 3 * 1 + 2 = 5, for a single label none.
    EXPECT_EQ(gapBands(env.w()).size(), std::size_t(c.rows * (c.columns - 1) + (c.rows - 1)));
}

INSTANTIATE_TEST_SUITE_P(Canvas, Sheet, ::testing::ValuesIn(kSheets), platform::testing::CaseName{});

// A widget over a label of one selected box.
class Overlay : public ::testing::Test {
protected:
    // The box covers dots 80 to 400 across and 80 to 240 down. It is selected, because the handles
    // belong to the selection, and the view is at zoom 1, so a dot is a pixel.
    void SetUp() override
    {
        env.openObjects({shapeObject(labelformat::kKindBox, 1, 100, 100, 400, 200, 5, true)});
        env.w().density = 80;
        env.w().zoom = 1.0;
        env.w().labelSizeFromSheet();
        canvas.folder = env.dir.path();
        ASSERT_TRUE(canvas.redraw());
        env.w().select(0, true);
        widget.resize(900, 500);
        widget.show();
        widget.RepaintCanvasFnV();
    }
    // The same order as in the fixture above, for the same reason: each member refers to the one
    // before it.
    DesignerEnv env;
    Canvas canvas{env.w(), &env.messages};
    CanvasWidget widget{canvas};
};

// The overlay is drawn over a finished surface. Moving the shape in the state must show at once,
// while both the label image and the surface stay as they were.
TEST_F(Overlay, HandlesAtRestRedOutlineWhileDraggingNoRedraw)
{
    const CanvasShapeRec& s = env.w().shapes[0];
    // Copies, not references: the shape itself is shifted further down, and the checks need the
    // old corner to measure from.
    const int x1 = s.x1 + kCanvasOffset, y1 = s.y1 + kCanvasOffset, x2 = s.x2 + kCanvasOffset;
    QImage shot = widget.grab().toImage();
    // A 7 x 7 hollow handle centred on the corner.
    EXPECT_EQ(at(shot, x1 - 3, y1 - 3), kBlack);
    EXPECT_EQ(at(shot, x1 + 3, y1 + 3), kBlack);
    EXPECT_NE(at(shot, x1 - 4, y1 - 4), kBlack) << "no wider than 7 pixels";
    EXPECT_EQ(at(shot, (x1 + x2) / 2 - 3, y1 - 3), kBlack) << "the middle handle of the top edge";

    // Both counters are noted after the first picture, so the work of setting up the window is not
    // counted.
    const int redraws = canvas.redraws(), builds = widget.surfaceBuilds();
    widget.overlay().moved = true;
    // The state a drag would leave is set by hand, so the painting is tested without any mouse
    // gesture.
    env.w().shapes[0].x1 += 30;
    env.w().shapes[0].x2 += 30;
    widget.overlayChanged();
    shot = widget.grab().toImage();
    // Half way down the left edge at its new place, 30 pixels to the right of the old one.
    EXPECT_EQ(at(shot, x1 + 30, (y1 + s.y2 + kCanvasOffset) / 2), qRgb(255, 0, 0)) << "the outline follows";
    EXPECT_EQ(canvas.redraws(), redraws) << "a drag never redraws the label";
    EXPECT_EQ(widget.surfaceBuilds(), builds) << "nor paints the image again";
}

// The crosshair is two dotted red lines through one point. While a middle handle is held, the line
// across is left out.
TEST_F(Overlay, CrosshairLeavesOutTheLineAlongAMiddleHandle)
{
    widget.overlay().crosshair = true;
    widget.overlay().crosshairAt = {300, 250};
    QImage shot = widget.grab().toImage();
    int redAcross = 0, redDown = 0;
    for (int x = 0; x < shot.width(); ++x) redAcross += at(shot, x, 250) == qRgb(255, 0, 0);
    for (int y = 0; y < shot.height(); ++y) redDown += at(shot, 300, y) == qRgb(255, 0, 0);
    // Dotted is tested by bounds, so the exact pattern may differ: more than a quarter of the
    // pixels red, but not the full width.
    EXPECT_GT(redAcross, shot.width() / 4) << "dotted across";
    EXPECT_LT(redAcross, shot.width()) << "dotted, not solid";
    EXPECT_GT(redDown, shot.height() / 4);
    widget.overlay().hitPart = 10;  // left middle handle: no line across
    shot = widget.grab().toImage();
    redAcross = 0;
    for (int x = 0; x < shot.width(); ++x) redAcross += at(shot, x, 250) == qRgb(255, 0, 0);
    // One red pixel is allowed, since the line down still crosses this row.
    EXPECT_LE(redAcross, 1);
}

// Stands in for the gestures: it writes each call down as text, so a whole sequence can be
// compared at once.
struct Recorded : CanvasInput {
    std::vector<std::string> events;
    void note(const char* what, Pixel p, KeyState k)
    {
        // A press at 50, 60 with Ctrl becomes "press 50,60 ctrl". A modifier that is not held
        // leaves no trace.
        events.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                         (k.shift ? " shift" : "") + (k.ctrl ? " ctrl" : ""));
    }
    void leftPressed(Pixel p, KeyState k) override { note("press", p, k); }
    void rightPressed(Pixel p, KeyState k) override { note("right", p, k); }
    void moved(Pixel p, KeyState k) override { note("move", p, k); }
    void leftReleased(Pixel p, KeyState k) override { note("release", p, k); }
    void doubleClicked(Pixel p, KeyState k) override { note("double", p, k); }
    // Keys have no position, so they are noted at 0,0. The key number is the Windows virtual key
    // code, 37 for the left arrow.
    void keyPressed(int vk, KeyState k) override { note(("key " + std::to_string(vk)).c_str(), {}, k); }
    void keyReleased(int vk, KeyState k) override { note(("up " + std::to_string(vk)).c_str(), {}, k); }
};

// QTest::mouseMove() takes no modifier, so the move is expected without ctrl although press and
// release have it. The release of Shift, 16, comes without shift because the key is already up.
TEST_F(Overlay, MouseAndKeysReachTheSeamInWindowPixelsAndVirtualKeys)
{
    Recorded input;
    widget.setInput(&input);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::ControlModifier, QPoint(50, 60));
    QTest::mouseMove(&widget, QPoint(70, 80));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::ControlModifier, QPoint(70, 80));
    QTest::keyPress(&widget, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyRelease(&widget, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&widget, Qt::Key_Escape);
    // The Shift key itself comes first and last: the gestures track it.
    const std::vector<std::string> expected{"press 50,60 ctrl", "move 70,80",       "release 70,80 ctrl",
                                            "key 16 0,0 shift", "key 37 0,0 shift", "up 37 0,0 shift",
                                            "up 16 0,0",        "key 27 0,0",       "up 27 0,0"};
    EXPECT_EQ(input.events, expected);
    // The recorder is a local that ends before the fixture's widget does. Without this the widget
    // would be left with a pointer to a dead object.
    widget.setInput(nullptr);
}

// Compares three pictures of one label: at full size, at half size with the image itself drawn
// small, and at half size with a full image scaled by the window.
TEST_F(Overlay, StretchDisplayHoldsOneDotPerPixelAndShowsAtTheZoom)
{
    const QImage plain = widget.grab().toImage();
    env.w().zoom = 0.5;
    // Without stretch the image is drawn at the view's zoom, so this picture is the model for the
    // stretched one.
    canvas.stretch = false;
    ASSERT_TRUE(canvas.redraw());
    widget.RepaintCanvasFnV();
    const QImage zoomed = widget.grab().toImage();
    canvas.stretch = true;
    ASSERT_TRUE(canvas.redraw());
    widget.RepaintCanvasFnV();
    const QImage stretched = widget.grab().toImage();
    // The image itself holds the box at full size...
    const CanvasShapeRec& s = env.w().shapes[0];
    // The right edge is sought at its place for full size, although the view's zoom is 0.5. Three
    // columns are searched, so the exact edge of the line does not matter.
    EXPECT_TRUE(anyBlack(canvas.image(), s.x2 - 1, s.y1, s.x2 + 1, s.y1 + 10)) << "one pixel per dot";
    // ...and the window shows it at half size, where the zoomed image has it.
    const int x = kCanvasOffset + s.x1 / 2, y = kCanvasOffset + (s.y1 + s.y2) / 4;
    // Half way down the left edge, at half size: x1 is halved, and y1 plus y2 is divided by four,
    // once by two for the middle and once for the zoom.
    EXPECT_EQ(at(zoomed, x, y), kBlack);
    EXPECT_EQ(at(stretched, x, y), kBlack);
    // At the full-size right edge the two half-size pictures must agree with each other and differ
    // from the full-size one, which has the box there.
    EXPECT_EQ(at(stretched, kCanvasOffset + s.x2 - 1, y), at(zoomed, kCanvasOffset + s.x2 - 1, y));
    EXPECT_NE(at(plain, kCanvasOffset + s.x2 - 1, y), at(stretched, kCanvasOffset + s.x2 - 1, y))
        << "not the image at full size";
}

// One call of the colour choice: the colour before it, what the dialog would answer, the colour
// after it and whether the dialog may be asked at all.
struct ColourCase {
    const char* name;
    bool colourOutput;
    // Red is the low byte, so 0x0000FF is red.
    std::uint32_t before;
    std::optional<std::uint32_t> answer;  // the dialog's, none for Cancel
    std::uint32_t after;
    bool asked;
};
WMS_CASE_PRINTS_NAME(ColourCase)
const ColourCase kColours[] = {
    {"mono_red_becomes_black", false, 0x0000FF, 0x00FF00, 0x000000, false},
    {"mono_white_becomes_black", false, 0xFFFFFF, std::nullopt, 0x000000, false},
    {"mono_black_becomes_white", false, 0x000000, std::nullopt, 0xFFFFFF, false},
    {"colour_ok_stores_the_choice", true, 0x0000FF, 0x123456, 0x123456, true},
    {"colour_cancel_keeps_it", true, 0x0000FF, std::nullopt, 0x0000FF, true},
};
class ObjectColour : public ::testing::TestWithParam<ColourCase> {};
// In monochrome the colour toggles: black becomes white and anything else becomes black. The red
// case has an answer ready that must be ignored.
TEST_P(ObjectColour, DialogForColourToggleForMonochrome)
{
    const ColourCase& c = GetParam();
    std::uint32_t colour = c.before;
    std::vector<std::uint32_t> presets;
    // Replaces the colour dialog. It notes the preset it is given, so the test sees whether it was
    // asked and with which colour.
    ChooseObjectColorFnV(nullptr, colour, c.colourOutput, [&](QWidget*, std::uint32_t preset) {
        presets.push_back(preset);
        return c.answer;
    });
    EXPECT_EQ(colour, c.after);
    // One call with the old colour as preset, or no call whatever.
    EXPECT_EQ(presets, c.asked ? std::vector<std::uint32_t>{c.before} : std::vector<std::uint32_t>{});
}
INSTANTIATE_TEST_SUITE_P(Canvas, ObjectColour, ::testing::ValuesIn(kColours), platform::testing::CaseName{});

// An image object of a file that is not there, printed or not.
Object missingImage(bool printed)
{
    Object o = smallest(labelformat::kKindImage);
    o.flags = printed ? 0x80 : 0;
    // The path area: 144 characters and their NUL.
    o.record.resize(32 + 145, '\0');
    // The length does not count the closing NUL, while the record above has room for it.
    o.dataLength = 144;
    labelformat::testing::putText(o.record, 32, "/nonexistent/picture.bmp");
    return o;
}

// The picture's file does not exist. A printed picture is reported by the redraw, whereas one that
// does not print is met when the window is painted, and that must stay silent.
TEST(CanvasPainting, ReportsNothingWhileTheRedrawReportsAFailedPicture)
{
    for (const bool printed : {true, false}) {
        DesignerEnv env;
        env.openObjects({missingImage(printed)});
        Canvas canvas(env.w(), &env.messages);
        canvas.folder = env.dir.path();
        // The redraw succeeds in spite of the missing picture: one failed object does not stop the
        // label from being drawn.
        ASSERT_TRUE(canvas.redraw());
        CanvasWidget widget(canvas);
        widget.resize(400, 300);
        widget.show();
        widget.RepaintCanvasFnV();
        widget.grab();
        EXPECT_EQ(env.messages.errors.empty(), !printed)
            << (printed ? "the redraw shows why the picture is missing" : "painting the window shows nothing");
        // Makes sure the surface was really painted, since otherwise the silence would prove
        // nothing.
        EXPECT_GE(widget.surfaceBuilds(), 1);
    }
}

// The designer's main window on a settings file of the test's own.
class CanvasWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(900, 600);
        window.show();
        QApplication::processEvents();
    }
    platform::testing::TempDir dir;
    // Calls useIniIn() while the members are being built, after the folder and before the window,
    // whose constructor reads the settings. The value itself is not used.
    bool settings = (useIniIn(dir.path()), true);
    app::MainWindow window{std::nullopt};
};

// Nothing is opened or redrawn by the test, so the image checked here is the one the window made
// while starting.
TEST_F(CanvasWindow, ANewFormatShowsItsWhiteSheetAtStart)
{
    app::LabelView& view = *window.labelView();
    ASSERT_TRUE(view.canvas().image().valid());
    const Workspace& w = window.frame().workspace();
    EXPECT_EQ(view.canvas().image().shape(), labelImageShape(w));
    const platform::gdi::Rect sheet = sheetWindowRect(w);
    EXPECT_EQ(at(view.canvasWidget().surface(), sheet.left + 2, sheet.top + 2), kWhite);
    // One pixel to the left of the sheet lies the black frame, which shows that the sheet's
    // rectangle is right to the pixel.
    EXPECT_EQ(at(view.canvasWidget().surface(), sheet.left - 1, sheet.top + 2), kBlack);
}

TEST(CanvasWindowSettings, StretchDisplayFromTheSystemSettings)
{
    for (const bool on : {false, true}) {
        platform::testing::TempDir dir;
        useIniIn(dir.path());
        // Written before the window is made, as the setting is taken over in the constructor.
        platform::testing::writeFile(dir / "MARQUILL.INI",
                                     std::string("[System Data]\r\nStretchDisplay=") + (on ? "1" : "0") + "\r\n");
        app::MainWindow window(std::nullopt);
        EXPECT_EQ(window.labelView()->canvas().stretch, on);
        // With stretch on, the image holds one pixel per dot whatever the zoom. Without it, the
        // image follows the view's zoom.
        EXPECT_EQ(window.labelView()->canvas().imageZoom(), on ? 1.0 : window.frame().workspace().zoom);
    }
}

// Non-printing objects are painted by the window and not into the label image, so showing or
// hiding them needs a new surface but no redraw.
TEST_F(CanvasWindow, NonPrintingCommandRepaintsWithoutARedraw)
{
    Frame& frame = window.frame();
    Workspace& w = frame.workspace();
    labelformat::testing::Spec spec;
    // The last argument makes the box non-printing.
    spec.objects = {shapeObject(labelformat::kKindBox, 1, 100, 100, 400, 200, 5, false)};
    platform::testing::writeFile(dir / "np.fmt", labelformat::testing::build(spec));
    ASSERT_EQ(frame.document().OpenFormatFileFnSW(dir / "np.fmt"), 0);
    w.zoom = 1.0;
    w.scrollX = w.scrollY = 0;
    window.redrawLabel();
    app::LabelView& view = *window.labelView();
    const int redraws = view.canvas().redraws();
    // A point on the box's left edge, 10 mm across and 20 mm down, half way between the edge's
    // ends at 10 and 30 mm.
    const int x = MmToDotFnSW(100, w.density) + kCanvasOffset, y = MmToDotFnSW(200, w.density) + kCanvasOffset;
    const QRgb before = at(view.canvasWidget().surface(), x, y);
    EXPECT_NE(before, kWhite) << "the non-printing box shows in grey";
    // The command toggles: the first call hides the box, and the second must bring back exactly
    // the pixel noted before.
    frame.FmtCommandFnV(2103);
    EXPECT_FALSE(frame.showsNonPrinting());
    EXPECT_EQ(at(view.canvasWidget().surface(), x, y), kWhite) << "hidden";
    frame.FmtCommandFnV(2103);
    EXPECT_EQ(at(view.canvasWidget().surface(), x, y), before) << "shown again";
    EXPECT_EQ(view.canvas().redraws(), redraws) << "the label image was not drawn again";
    // Searches 5 x 5 dots around the point, without the window's offset because the image starts
    // at the label's corner.
    EXPECT_FALSE(anyBlack(view.canvas().image(), x - kCanvasOffset - 2, y - kCanvasOffset - 2, x - kCanvasOffset + 2,
                          y - kCanvasOffset + 2))
        << "never part of the image";
    frame.document().SetChangedFnV(false);
}

}  // namespace
}  // namespace designer::testing
