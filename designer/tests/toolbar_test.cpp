// The toolbar on the offscreen platform: its controls laid out by the table
// and hidden from the right as the window narrows; the zoom box's entries
// and typed zooms; the face and size boxes against the selected texts and
// captions; the cursor-position text; the help line beside the pointer.
#include "toolbar.h"
#include "designer/fonts.h"
#include "designer/shapes.h"
#include "designer/text_object.h"
#include "designer/view.h"
#include "designer_env.h"
#include "help_line.h"
#include "platform/test_cases.h"
#include "platform/text.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace designer::testing {
namespace {

using labelformat::testing::get16;
using labelformat::testing::Object;
using labelformat::testing::smallest;
using labelformat::testing::TextFields;
using labelformat::testing::textRecord;

// ---- Layout ---------------------------------------------------------------

class ToolbarWidths : public ::testing::TestWithParam<int> {};

// At every width the shown controls are the first ones of the table, each
// after its gap, and none reaches the cursor-position field.
TEST_P(ToolbarWidths, NarrowingHidesTheRightMostFirst)
{
    // The field is measured from the right edge of the window: its 90 pixels and 4 more make the
    // 94, and another 4 stay free beside it. At a width of 1200 it starts at 1102, at 400 at 302.
    const int width = GetParam();
    const ToolbarGeometry g = layoutToolbar(width, 90, 14, 22);
    EXPECT_EQ(g.field.x, width - 4 - 94);
    EXPECT_EQ(g.height, 32) << "at least 32 pixels";
    bool hiddenSeen = false;
    // x is summed from the table independently of the layout, and it also advances past hidden
    // controls. A hidden control must therefore keep the place it would take in a wider window.
    int x = 0;
    for (std::size_t i = 0; i < g.places.size(); ++i) {
        const ToolbarSlot& s = g.places[i];
        x += kToolbarEntries[i].gapBefore;
        EXPECT_EQ(s.x, x) << kToolbarEntries[i].id;
        x += kToolbarEntries[i].width;
        if (s.visible) {
            EXPECT_FALSE(hiddenSeen) << kToolbarEntries[i].id << " shown right of a hidden control";
            // Together with the opposite check in the other branch, this ties visibility to one
            // condition: the right edge lies strictly left of field.x - 4.
            EXPECT_LT(s.x + s.width, g.field.x - 4);
        } else {
            hiddenSeen = true;
            EXPECT_GE(s.x + s.width, g.field.x - 4);
        }
    }
}

// The limits for a control's right edge are 1098, 698, 458, 298 and 18 pixels. The first control
// ends at 4 + 128 = 132, so the last width covers a bar with every control hidden.
INSTANTIATE_TEST_SUITE_P(Toolbar, ToolbarWidths, ::testing::Values(1200, 800, 560, 400, 120));

TEST(ToolbarTable, GapsAndPlacesFollowTheTable)
{
    // The third argument is 30 here instead of 14. With 4 more pixels it gives 34 and passes the
    // minimum of 32, while 14 + 4 stays below it.
    const ToolbarGeometry g = layoutToolbar(2000, 90, 30, 22);
    EXPECT_EQ(g.height, 34) << "as high as the field when that is higher";
    auto at = [&](int id) {
        // The places stand in the order of the table, so an index found in the one serves for the
        // other. The id must be in the table, because the index is used without a check.
        const auto it = std::find_if(kToolbarEntries.begin(), kToolbarEntries.end(),
                                     [id](const ToolbarEntry& e) { return e.id == id; });
        return g.places[static_cast<std::size_t>(it - kToolbarEntries.begin())];
    };
    // Each position is the previous one plus that control's width and the next gap: 4, 136, 196,
    // 224. These sums are written out as numbers, so a changed width or gap in the table fails
    // here, while the parameterized test follows the table.
    EXPECT_EQ(at(kFaceBoxId).x, 4);
    EXPECT_EQ(at(kSizeBoxId).x, 4 + 128 + 4);
    EXPECT_EQ(at(kColourButtonId).x, 136 + 56 + 4);
    EXPECT_EQ(at(3030).x, 196 + 24 + 4);
    EXPECT_EQ(at(3031).x, at(3030).x + 24) << "no gap inside a group";
    EXPECT_EQ(at(3048).x, at(3046).x + 24 + 4);
    EXPECT_EQ(at(kZoomBoxId).x, at(3045).x + 24 + 4);
    EXPECT_EQ(at(kFaceBoxId).y, kComboTop);
    EXPECT_EQ(at(3030).y, (34 - 24) / 2) << "buttons centred";
}

// x and y are in dots and density is in dots per 10 mm, so the millimetres are dots * 10 /
// density: 6 dots at 120 give 0.5.
struct PosCase {
    const char* name;
    int x, y;
    std::uint16_t density;
    const char* text;
};
WMS_CASE_PRINTS_NAME(PosCase)

class CursorPos : public ::testing::TestWithParam<PosCase> {};

TEST_P(CursorPos, MillimetresRightAlignedThenLeftAligned)
{
    const PosCase& c = GetParam();
    // Each number fills at least five characters and is padded on its outer side, which keeps the
    // colon in one place: " 10.0" before it, "20.0 " behind it. A value such as 100.0 fills the
    // five without padding.
    EXPECT_EQ(cursorPosText(c.x, c.y, c.density), c.text);
}

INSTANTIATE_TEST_SUITE_P(Toolbar, CursorPos,
                         ::testing::Values(PosCase{"eight_dots_per_mm", 80, 160, 80, " 10.0 : 20.0 "},
                                           PosCase{"twelve_dots_per_mm", 6, 1200, 120, "  0.5 : 100.0"},
                                           PosCase{"left_of_the_label", -8, 0, 80, " -1.0 : 0.0  "}),
                         platform::testing::CaseName{});

// ---- The widget over a frame --------------------------------------------

// A text, a captioned line, a box and a second text; the first three
// selected.
Object captionedLine()
{
    ShapeObjectRec shape;
    shape.flags = kShapeLine | kShapeCaption;
    shape.width = 200;
    shape.lineWidth = 3;
    CaptionTextRec caption;
    caption.word = 1;
    caption.entryFlags = 0x82;
    caption.textFlags = 0x200;
    // Sizes are stored in tenths of a point, so this caption has 10 points.
    caption.size = 100;
    // Counts the seven letters and the zero byte behind them. A text object counts differently:
    // the X below has length 1 although a zero byte follows it too.
    caption.dataLength = 8;
    std::memcpy(caption.face, "IPAGothic", 9);
    Object line;
    line.kindSource = labelformat::kKindLine;
    line.flags = 0x80;
    line.dataLength = 8;
    // The caption record follows the shape record directly and its characters come last. The tests
    // rely on this when they read the caption's size at kShapeBytes + 2 and its face at
    // kShapeBytes + 8.
    line.record = encodeShape(shape) + encodeCaption(caption) + std::string("CAPTION") + '\0';
    return line;
}

Object text(const std::string& face, std::uint16_t size, std::uint32_t flags = 0x200)
{
    Object o;
    o.kindSource = labelformat::kKindText;
    o.flags = 0x80;
    o.dataLength = 1;
    o.record = textRecord({.flags = flags, .face = face, .size = size, .length = 1}) + std::string("X") + '\0';
    return o;
}

class ToolbarOnFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lists have to be loaded before the face box is filled from them.
        env.frame.edit().fonts().LoadFontListsFnV();
        bar.FillFaceComboFnV();
        env.openObjects({text("IPAGothic", 120), captionedLine(), box(10, 10, 100, 100), text("IPAGothic", 90)});
        ASSERT_EQ(env.doc().count(), 4u);
        // The box in row 2 is selected as well, to show that a font change passes over an object
        // without a font. Row 3 has a font but stays unselected.
        for (std::size_t row : {0u, 1u, 2u}) env.w().select(row, true);
        // Cleared last, so that a changed document in a test comes from the test's own action.
        env.doc().SetChangedFnV(false);
        // This width has room for the zoom box, which a width of 400 has not. The bar must also be
        // shown, since isVisible() is false for the children of a hidden widget.
        bar.resize(1000, bar.height());
        bar.show();
    }
    // Returns a copy of the bytes, so a record taken before an action can be compared with the one
    // after it.
    std::string record(std::size_t row) { return std::string(env.doc().record(row).bytes()); }
    std::string face(std::size_t row, std::size_t at) { return std::string(env.doc().record(row).text(at, 32)); }
    // As a user types: the box's text selected, then the keys one by one
    // (the box completes what it can from its list as they come), sent
    // where the keyboard sends them: to the box, the edit's focus proxy.
    void typeZoom(const char* typed)
    {
        bar.zoomBox()->lineEdit()->setFocus();
        bar.zoomBox()->lineEdit()->selectAll();
        QWidget* keys = bar.zoomBox()->lineEdit()->focusProxy();
        // A failed ASSERT leaves only this helper: no key is sent, but the calling test goes on to
        // its own checks.
        ASSERT_EQ(keys, bar.zoomBox());
        QTest::keyClicks(keys, QString::fromUtf8(typed));
        QTest::keyClick(keys, Qt::Key_Return);
    }

    // Members are built in this order and destroyed in reverse. The bar refers to the frame inside
    // env and its callbacks append to steps and modes, so it has to stay behind all three.
    DesignerEnv env;
    std::vector<int> steps;  // the move steps the toolbar passed on
    std::vector<int> modes;  // the arrow-key modes it passed on
    // The canvas is 600 by 400 whatever the width of the bar. The callbacks for the colour, the
    // focus and an applied zoom stay empty, so the zoom tests read their results from the document
    // and the workspace.
    Toolbar bar{env.frame,
                {.canvasClient =
                     [] {
                         return ClientSize{600, 400};
                     },
                 .openColour = {},
                 .focusBack = {},
                 .zoomApplied = {},
                 .setMoveStep = [this](int step) { steps.push_back(step); },
                 .setArrowMode = [this](int command) { modes.push_back(command); }}};
};

TEST_F(ToolbarOnFrame, NarrowingTheWindowHidesTheZoomBoxBeforeTheFaceBox)
{
    bar.resize(400, bar.height());
    EXPECT_TRUE(bar.control(kFaceBoxId)->isVisible());
    EXPECT_FALSE(bar.control(kZoomBoxId)->isVisible());
    EXPECT_FALSE(bar.control(3045)->isVisible());
    const QRect field = bar.cursorField()->geometry();
    for (const ToolbarEntry& e : kToolbarEntries) {
        if (bar.control(e.id)->isVisible()) {
            // QRect::right() is left + width - 1, so this bound is one pixel looser than the one
            // in the layout test.
            EXPECT_LT(bar.control(e.id)->geometry().right(), field.left() - 4);
        }
    }
    bar.resize(1000, bar.height());
    EXPECT_TRUE(bar.control(kZoomBoxId)->isVisible());
}

struct ZoomCase {
    const char* name;
    bool colour;
    const char* typed;
    int percent;  // 0: ignored, the zoom stays
};
WMS_CASE_PRINTS_NAME(ZoomCase)

const ZoomCase kTyped[] = {
    {"250_ignored", false, "250", 0},
    {"75_applied", false, "75", 75},
    {"80_between_the_steps_applied", false, "80", 80},
    {"120_applied", false, "120", 120},
    {"130_applied", false, "130", 130},
    {"10_the_smallest_applied", false, "10", 10},
    {"200_the_largest_applied", false, "200", 200},
    {"with_a_sign", false, "150%", 150},
    {"9_ignored", false, "9", 0},
    {"text_ignored", false, "abc", 0},
    {"colour_output_150_ignored", true, "150", 0},
    {"colour_output_100_applied", true, "100", 100},
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class TypedZoom : public ToolbarOnFrame, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(TypedZoom, OnlyWhatTheZoomCommandsAllow)
{
    const ZoomCase& c = GetParam();
    Workspace& w = env.w();
    w.colourOutput = c.colour;
    // Starts from 50 percent, which no case types, so an applied zoom always differs from a
    // refused one. The workspace holds a factor and the header a percentage, and both have to move
    // together: 75 becomes 0.75 and 75.
    w.zoom = 0.5;
    env.doc().header().zoom = 50;
    typeZoom(c.typed);
    // Refused with the range the zoom commands allow.
    const std::string range = c.colour ? "10-100" : "10-200";
    // A refusal gives exactly one message, with the allowed range as its extra text; a zoom that
    // applies gives none. 150 appears on both sides, since colour output lowers the upper limit to
    // 100.
    EXPECT_EQ(env.messages.errors, c.percent ? std::vector<std::uint16_t>{} : std::vector<std::uint16_t>{40419});
    EXPECT_EQ(env.messages.extras, c.percent ? std::vector<std::string>{} : std::vector<std::string>{range});
    EXPECT_EQ(env.doc().header().zoom, c.percent ? c.percent : 50);
    EXPECT_DOUBLE_EQ(w.zoom, c.percent ? c.percent / 100.0 : 0.5);
    // The zoom is saved with the format: a zoom that applies marks it changed.
    EXPECT_EQ(env.doc().changed(), c.percent != 0);
}

INSTANTIATE_TEST_SUITE_P(Toolbar, TypedZoom, ::testing::ValuesIn(kTyped), platform::testing::CaseName{});

TEST_F(ToolbarOnFrame, ColourOutputListsSixZoomsFromOneHundredPercent)
{
    bar.FillZoomComboFnV();
    EXPECT_EQ(bar.zoomBox()->count(), 8);
    env.w().colourOutput = true;
    // Refreshing rebuilds the list for colour output without its first two entries. From then on
    // entry n stands for zoom choice n + 2, so entry 5 is choice 7.
    bar.refresh();
    ASSERT_EQ(bar.zoomBox()->count(), 6);
    env.w().zoom = 0.5;
    bar.zoomBox()->activated(0);
    EXPECT_DOUBLE_EQ(env.w().zoom, 1.0) << "the first entry is zoom choice 2";
    EXPECT_EQ(env.doc().header().zoom, 100);
    bar.zoomBox()->activated(5);
    // A stored zoom of 0 is no percentage but the mark for fitting the window.
    EXPECT_EQ(env.doc().header().zoom, 0) << "the last entry fits the window";
}

// In the Japanese interface no button wears an English word: a face is a
// sign or Japanese, and every button says what it does in its tooltip;
// the zoom list ends with its fit entry in Japanese.
TEST_F(ToolbarOnFrame, FacesAndTooltipsSpeakJapanese)
{
    ASSERT_EQ(interfaceLanguage(), kJapaneseInterface);
    for (const ToolbarEntry& e : kToolbarEntries) {
        if (e.control != ToolbarControl::CommandButton && e.control != ToolbarControl::ModeButton &&
            e.control != ToolbarControl::ColourButton)
            continue;
        const QString face = QString::fromUtf8(e.glyph);
        // Two Latin letters in a row count as a word; a single letter passes as a sign.
        EXPECT_FALSE(face.contains(QRegularExpression("[A-Za-z]{2}"))) << e.id << " " << e.glyph;
        const std::string tip = bar.control(e.id)->toolTip().toStdString();
        EXPECT_EQ(tip, uiText(e.id, kJapaneseInterface)) << e.id;
        EXPECT_FALSE(tip.empty()) << e.id;
    }
    EXPECT_EQ(bar.zoomBox()->itemText(bar.zoomBox()->count() - 1).toStdString(), "全体表示");
}

TEST_F(ToolbarOnFrame, TheSeparatorFaceChangesNothing)
{
    const std::string before = record(0) + record(1);
    const int at = bar.faceBox()->findText(kFaceSeparator);
    ASSERT_GE(at, 0);
    bar.faceBox()->setCurrentIndex(at);
    // In Qt, setCurrentIndex() does not emit activated(), the signal of a user's choice, so the
    // tests emit it by hand after setting the index.
    bar.faceBox()->activated(at);
    EXPECT_EQ(record(0) + record(1), before);
    EXPECT_FALSE(env.doc().changed());
}

TEST_F(ToolbarOnFrame, ASizeReachesTheSelectedTextsAndCaptions)
{
    const std::string boxBefore = record(2), unselected = record(3);
    bar.sizeBox()->setFocus();
    bar.sizeBox()->setEditText("14.5");
    QTest::keyClick(bar.sizeBox()->lineEdit(), Qt::Key_Return);
    // 14.5 points are stored as 145 tenths.
    EXPECT_EQ(get16(record(0), kTextSize), 145);
    EXPECT_EQ(get16(record(1), kShapeBytes + 2), 145) << "the caption's size";
    EXPECT_EQ(record(2), boxBefore);
    EXPECT_EQ(record(3), unselected);
    EXPECT_TRUE(env.doc().changed());
    // A chosen entry of the list the same way.
    const int at = bar.sizeBox()->findText("20");
    bar.sizeBox()->setCurrentIndex(at);
    bar.sizeBox()->activated(at);
    EXPECT_EQ(get16(record(0), kTextSize), 200);
}

TEST_F(ToolbarOnFrame, SizesBelowATenthOfAPointChangeNothing)
{
    const std::string before = record(0);
    // 0.04 points are 0.4 of a tenth and so below the smallest size; the others are a negative
    // number and a word.
    for (const char* typed : {"0.04", "-3", "big"}) {
        bar.sizeBox()->setEditText(typed);
        QTest::keyClick(bar.sizeBox()->lineEdit(), Qt::Key_Return);
    }
    EXPECT_EQ(record(0), before);
    EXPECT_FALSE(env.doc().changed());
}

TEST_F(ToolbarOnFrame, AFaceReachesTheSelectedTextsAndCaptionsAndBecomesTheDefault)
{
    const FontLists& fonts = env.frame.edit().fonts();
    const auto& faces = fonts.faces();
    // Choosing the face the texts already have would prove nothing. Without a second face the test
    // is skipped rather than passed.
    const auto other = std::find_if(faces.begin(), faces.end(), [](const std::string& f) { return f != "IPAGothic"; });
    if (other == faces.end()) GTEST_SKIP() << "only one face installed";
    // The box lists names in UTF-8, so the name is converted for the search. The records are
    // compared with the unconverted name.
    const QString chosen = QString::fromStdString(platform::text::utf8(*other));
    bar.FillFaceComboFnV();
    const int at = bar.faceBox()->findText(chosen);
    ASSERT_GE(at, 0);
    bar.faceBox()->setCurrentIndex(at);
    bar.faceBox()->activated(at);
    EXPECT_EQ(face(0, kTextFace), *other);
    // char may be signed, and without the cast a charset of 128 would read as -128.
    EXPECT_EQ(static_cast<std::uint8_t>(record(0)[kTextCharset]), fonts.GetFaceCharsetFnUB(*other));
    EXPECT_EQ(face(1, kShapeBytes + 8), *other) << "the caption's face";
    EXPECT_EQ(face(3, kTextFace), "IPAGothic") << "not selected";
    EXPECT_EQ(fonts.GetDefaultFaceFnPUB(), *other);
    EXPECT_EQ(bar.faceBox()->itemText(0), chosen) << "the recent faces lead the list";
}

TEST_F(ToolbarOnFrame, TheBoxesShowTheObjectsFontAndTheDefaultsFollow)
{
    // Replaces the fixture's objects, so rows 0 to 2 are now a text with a vertical face, the line
    // and a box.
    env.openObjects({text("@IPAGothic", 105), captionedLine(), box(0, 0, 10, 10)});
    bar.FillFaceComboFnV();
    bar.ShowObjectFontFnV(0);
    EXPECT_EQ(bar.sizeBox()->currentText(), "10.5");
    EXPECT_EQ(bar.faceBox()->currentText(), "IPAGothic") << "shown without the @";
    const std::string& defaults = env.frame.edit().workingCopy(labelformat::kKindText);
    EXPECT_EQ(get16(defaults, kTextSize), 105);
    EXPECT_TRUE(textU32(defaults, kTextFlags) & 0x40) << "a vertical face writes vertically";
    bar.ShowObjectFontFnV(1);
    EXPECT_EQ(bar.sizeBox()->currentText(), "10") << "the caption's";
    const std::string before = bar.sizeBox()->currentText().toStdString();
    // The caption's 10 must stay in the box. It differs from the 12 shown for no object, so a fall
    // back to the default would be noticed.
    bar.ShowObjectFontFnV(2);
    EXPECT_EQ(bar.sizeBox()->currentText().toStdString(), before) << "a box has no font";
    bar.ShowObjectFontFnV(kNoObjectRow);
    EXPECT_EQ(bar.sizeBox()->currentText(), "12");
    EXPECT_EQ(get16(env.frame.edit().workingCopy(labelformat::kKindText), kTextSize), 120);
    EXPECT_FALSE(env.doc().changed()) << "showing changes no object";
}

TEST_F(ToolbarOnFrame, MoveStepsFromOneToAHundredTenthsAreTaken)
{
    // Both limits are included: 1 and 100 pass, while 0, 101 and -5 never reach the callback.
    for (const int value : {0, 1, 55, 100, 101, -5}) bar.SetMoveStepFnV(value);
    EXPECT_EQ(steps, (std::vector<int>{1, 55, 100}));
}

// The three mode buttons stand right of the zoom box; a click passes the
// mode on and leaves only its own button pressed.
TEST_F(ToolbarOnFrame, ArrowKeyModeButtonsKeepOneModePressed)
{
    bar.resize(1400, bar.height());
    // The cast is unchecked and holds for ids whose control is a button. A null control stays
    // null, which the loop below tests first.
    auto button = [&](int id) { return static_cast<QAbstractButton*>(bar.control(id)); };
    for (int id = kArrowModeFirstId; id <= kArrowModeLastId; ++id) {
        ASSERT_NE(button(id), nullptr) << id;
        EXPECT_TRUE(button(id)->isVisible()) << id;
        EXPECT_GT(button(id)->x(), bar.zoomBox()->x()) << id;
    }
    QTest::mouseClick(button(3052), Qt::LeftButton);
    QTest::mouseClick(button(3051), Qt::LeftButton);
    QTest::mouseClick(button(3051), Qt::LeftButton);  // a second click keeps the mode
    EXPECT_EQ(modes, (std::vector<int>{3052, 3051, 3051}));
    EXPECT_FALSE(button(3050)->isChecked());
    EXPECT_TRUE(button(3051)->isChecked());
    EXPECT_FALSE(button(3052)->isChecked());
    // The ids just outside the range are neither passed on nor allowed to release the pressed
    // button.
    for (const int other : {3049, 3053}) bar.SetArrowKeyModeFnV(other);
    EXPECT_EQ(modes.size(), 3u) << "only 3050-3052 are modes";
    EXPECT_TRUE(button(3051)->isChecked());
}

// ---- Help line ------------------------------------------------------------

TEST(HelpLineText, CutToTwentyNineBytesBetweenCharacters)
{
    EXPECT_EQ(helpLineText(QString(40, 'a')), QString(29, 'a'));
    // Double-byte characters are two bytes each: 14 fit, the 15th would
    // be split.
    const QString japanese = QString::fromUtf8("文字列文字列文字列文字列文字列文字列");
    // The 18 characters take 36 bytes. 14 of them make 28, and a 15th would make 30, over the
    // limit of 29.
    EXPECT_EQ(helpLineText(japanese), japanese.left(14));
    // One byte for the a and 28 for 14 characters fill the 29 bytes exactly.
    EXPECT_EQ(helpLineText(QString::fromUtf8("a文字列文字列文字列文字列文字列")),
              QString::fromUtf8("a文字列文字列文字列文字列文字"));
}

TEST(HelpLineWindow, ReplacedFromControlToControlAndRemovedElsewhere)
{
    QWidget main;
    main.resize(400, 200);
    auto* first = new QPushButton(&main);
    auto* second = new QPushButton(&main);
    auto* other = new QWidget(&main);
    main.show();
    // The second function gives a control's help id, and 0 means that it has no help line.
    HelpLine help(
        &main, [](int id) { return QString("help %1").arg(id); },
        [&](const QWidget* w) { return w == first    ? 3030
                                       : w == second ? 2451
                                                     : 0; });
    const QPoint at = main.mapToGlobal(QPoint(50, 30));
    help.ShowToolHelpFnV(at, first);
    ASSERT_TRUE(help.window());
    // A QPointer turns null when its widget is deleted. No event loop runs between the calls
    // below, so the replaced line has to be deleted at once and not later.
    QPointer<QWidget> shown = help.window();
    EXPECT_EQ(shown->pos(), QPoint(70, 50)) << "20 right and 20 below the pointer";
    const QImage look = shown->grab().toImage();
    EXPECT_EQ(look.pixelColor(look.width() / 2, 1), QColor(255, 255, 192));
    help.ShowToolHelpFnV(at + QPoint(3, 0), first);
    EXPECT_EQ(help.window(), shown.data()) << "the same control keeps its line";
    help.ShowToolHelpFnV(at, second);
    EXPECT_TRUE(shown.isNull()) << "replaced";
    ASSERT_TRUE(help.window());
    EXPECT_EQ(help.shownFor(), second);
    // A control with id 0 takes the old line away without opening a new one, and the remembered
    // control is cleared with it.
    help.ShowToolHelpFnV(at, other);
    EXPECT_EQ(help.window(), nullptr);
    EXPECT_EQ(help.shownFor(), nullptr);
}

}  // namespace
}  // namespace designer::testing
