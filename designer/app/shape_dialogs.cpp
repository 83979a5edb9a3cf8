/*
 * Runs the dialogs for lines, boxes, circles and polygons, and the one for the caption that runs
 * with a line or circle. Each dialog takes the shape out of the session into a ShapeWork, edits
 * that copy, and puts it back on OK. Anything that works on the session in between, such as the
 * colour hook or the caption dialog, needs the copy stored before the call and read again after
 * it. Sizes and angles are whole tenths, while the session's edit position is in dots, so point
 * arithmetic converts first.
 */
#include "shape_dialogs.h"

#include "pattern_popup_window.h"
#include "print_xy_dialog.h"
#include "source_controls.h"

#include "designer/arrange.h"
#include "designer/shapes.h"
#include "designer/text_object.h"
#include "platform/ui/dialog_items.h"

#include <cmath>
#include <cstring>

namespace designer::app {

namespace {

namespace ui = platform::ui;

// The controls every shape dialog has: line type, width, fill and its
// pattern, colour, the printed box and the two point buttons.
constexpr ControlRow kCommonRows[] = {
    {0, Control::Group, "線種", {6, 4, 120, 62}},
    {kIdShapeLineTypeFirst, Control::Radio, "実線", {12, 14, 100, 12}, 1},
    {kIdShapeLineTypeFirst + 1, Control::Radio, "破線", {12, 26, 100, 12}, 1},
    {kIdShapeLineTypeFirst + 2, Control::Radio, "点線", {12, 38, 100, 12}, 1},
    {kIdShapeLineTypeLast, Control::Radio, "一点鎖線", {12, 50, 100, 12}, 1},
    {0, Control::Label, "線幅 (mm)", {132, 6, 50, 10}},
    {kIdShapeLineWidth, Control::Edit, "0.1", {186, 4, 40, 12}},
    {kIdShapeFill, Control::Check, "塗りつぶし", {132, 20, 60, 12}},
    {kIdShapePattern, Control::Button, "パターン...", {196, 20, 50, 12}},
    {kIdShapeColour, Control::Button, "色...", {132, 36, 50, 12}},
    {kIdShapeSwatch, Control::Frame, "", {186, 36, 20, 12}},
    {kIdShapeNotPrinted, Control::Check, "印刷しない", {132, 52, 70, 12}},
    {kIdShapeStart, Control::Button, "始点...", {6, 72, 56, 12}},
    {kIdShapeEnd, Control::Button, "終点...", {66, 72, 56, 12}},
};

constexpr ControlRow kBoxRows[] = {
    {0, Control::Label, "角の半径 (mm)", {6, 90, 60, 10}}, {kIdShapeRadius, Control::Edit, "0.0", {70, 88, 40, 12}},
    {0, Control::Label, "行", {132, 90, 20, 10}},          {kIdShapeRows, Control::Edit, "1", {156, 88, 24, 12}},
    {0, Control::Label, "列", {186, 90, 20, 10}},          {kIdShapeColumns, Control::Edit, "1", {210, 88, 24, 12}},
};
constexpr ControlRow kCaptionRows[] = {
    {kIdShapeCaption, Control::Check, "文字列を付ける", {132, 72, 70, 12}},
    {kIdShapeCaptionButton, Control::Button, "文字列...", {206, 72, 44, 12}},
};
// The style buttons are in radio group 2, apart from the line types in group 1, so that one choice
// does not clear the other.
constexpr ControlRow kCircleRows[] = {
    {0, Control::Group, "形", {6, 88, 120, 62}},
    {kIdCircleStyleFirst, Control::Radio, "楕円", {12, 98, 100, 12}, 2},
    {kIdCircleStyleFirst + 1, Control::Radio, "扇形", {12, 110, 100, 12}, 2},
    {kIdCircleStyleFirst + 2, Control::Radio, "弦", {12, 122, 100, 12}, 2},
    {kIdCircleStyleLast, Control::Radio, "円弧", {12, 134, 100, 12}, 2},
    {0, Control::Label, "開始角度 (度)", {132, 90, 60, 10}},
    {kIdShapeStartAngle, Control::Edit, "0.0", {196, 88, 40, 12}},
    {0, Control::Label, "終了角度 (度)", {132, 104, 60, 10}},
    {kIdShapeEndAngle, Control::Edit, "360.0", {196, 102, 40, 12}},
    {kIdCircleTrue, Control::Check, "真円", {132, 118, 60, 12}},
};
constexpr ControlRow kPolygonRows[] = {
    {0, Control::Label, "頂点の数", {6, 90, 50, 10}},
    {kIdPolygonPoints, Control::Label, "0", {60, 90, 30, 10}},
};

// Finds a shape's template by name; an unknown name gives the box. The joined rows are static like
// the templates built on them, so the returned reference stays valid after the call. The circle's
// rows extend the line's, which is how it comes to have the caption controls too.
const DialogTemplate& shapeTemplate(const char* name)
{
    static const std::vector<ControlRow> box = joinedRows(kCommonRows, kBoxRows);
    static const std::vector<ControlRow> line = joinedRows(kCommonRows, kCaptionRows);
    static const std::vector<ControlRow> circle = joinedRows(line, kCircleRows);
    static const std::vector<ControlRow> polygon = joinedRows(kCommonRows, kPolygonRows);
    static const DialogTemplate kTemplates[] = {
        {"DIALOG_BOX", "四角形", {256, 126}, box},
        {"DIALOG_LINE", "直線", {256, 110}, line},
        {"DIALOG_CIRCLE", "円", {256, 176}, circle},
        {"DIALOG_POLYGON", "多角形", {256, 126}, polygon},
    };
    for (const DialogTemplate& t : kTemplates)
        if (std::strcmp(t.name, name) == 0) return t;
    return kTemplates[0];
}

constexpr ControlRow kCaptionDialogRows[] = {
    {kIdPrinted, Control::Check, "印刷する", {6, 4, 60, 12}},
    {0, Control::Group, "文字の種類", {6, 18, 120, 50}},
    {kIdCaptionCharFirst, Control::Radio, "英数字", {12, 28, 100, 12}, 1},
    {kIdCaptionCharFirst + 1, Control::Radio, "漢字", {12, 40, 100, 12}, 1},
    {kIdCaptionCharLast, Control::Radio, "数字", {12, 52, 100, 12}, 1},
    {0, Control::Group, "配置", {132, 18, 120, 74}},
    {kIdCaptionAlignFirst, Control::Radio, "左", {138, 28, 100, 12}, 2},
    {kIdCaptionAlignFirst + 1, Control::Radio, "中央", {138, 40, 100, 12}, 2},
    {kIdCaptionAlignFirst + 2, Control::Radio, "右", {138, 52, 100, 12}, 2},
    {kIdCaptionAlignFirst + 3, Control::Radio, "均等", {138, 64, 100, 12}, 2},
    {kIdCaptionAlignLast, Control::Radio, "全体", {138, 76, 100, 12}, 2},
    {0, Control::Label, "データ長", {6, 74, 40, 10}},
    {kIdDataLength, Control::Label, "0", {50, 74, 30, 10}},
    {kIdCaptionFont, Control::Button, "フォント...", {6, 88, 60, 12}},
};
// Groups 1 and 2 are taken by the character type and the alignment above, so the source buttons
// get a group of their own.
constexpr SourceGroup kCaptionSources{.origin = {6, 104}, .radioGroup = 3};
const DialogTemplate& captionTemplate()
{
    static const std::vector<ControlRow> rows = withSourceGroup(kCaptionDialogRows, kCaptionSources);
    static const DialogTemplate t{"DIALOG_SUBSTRING", "文字列", {258, 194}, rows};
    return t;
}

// Tenths shown with one decimal (millimetres, degrees), read back within
// limits.
void setTenths(QWidget* d, int id, int tenths)
{
    setItemMm(d, id, tenths);
}
int tenths(QWidget* d, int id, int least, int most)
{
    return itemMm(d, id, least, most);
}

// What the shape dialogs have in common: the line, fill and colour controls, the two point buttons
// and the way back into the session. The derived classes override how the points move and which of
// them are free, and end their accept with finish.
class ShapeDialog : public ObjectDialog {
public:
    ShapeDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                labelformat::FormatMessages& messages, const ShapeDialogHooks& hooks, const char* name)
        : ObjectDialog(owner, runner, sub, w, s, messages), hooks_(hooks), work_(shapeWork(s))
    {
        buildDialog(dialog_, shapeTemplate(name), [this](int id) { command(id); });
        // The start point keeps the end where it was: handled here.
        positionId_ = -1;
        const ShapeObjectRec& shape = work_.shape;
        // A stored line type above 3 shows as the last button.
        ui::checkRadio(&dialog_, kIdShapeLineTypeFirst, kIdShapeLineTypeLast,
                       kIdShapeLineTypeFirst + std::min<int>(shape.lineType, 3));
        setTenths(&dialog_, kIdShapeLineWidth, shape.lineWidth);
        ui::checkItem(&dialog_, kIdShapeFill, shape.flags & kShapeFill);
        // The box reads the other way round from the flag: a tick means the entry is not printed.
        ui::checkItem(&dialog_, kIdShapeNotPrinted, !(s_.edit.flags & kEntryPrinted));
        ui::checkItem(&dialog_, kIdShapeCaption, shape.flags & kShapeCaption);
        // Reads the fill box, so it has to come after the box is set.
        followFill();
        ui::enableItem(&dialog_, kIdShapeCaptionButton, shape.flags & kShapeCaption);
    }

protected:
    void followFill()
    {
        ui::enableItem(&dialog_, kIdShapePattern, ui::itemChecked(&dialog_, kIdShapeFill).value_or(false));
    }
    bool checked(int id) { return ui::itemChecked(&dialog_, id).value_or(false); }
    int lineType() { return checkedIndex(&dialog_, kIdShapeLineTypeFirst, kIdShapeLineTypeLast); }
    int lineWidth() { return tenths(&dialog_, kIdShapeLineWidth, 1, 999); }
    // Gives tenths of a millimetre. Both conversions narrow to 16 bits first, so a position has to
    // fit in -32768 to 32767.
    std::int16_t dotsToMm(std::int32_t dots) const { return DotToMmFnSW(static_cast<std::int16_t>(dots), w_.density); }
    std::int32_t mmToDots(int tenthsMm) const { return MmToDotFnSW(static_cast<std::int16_t>(tenthsMm), w_.density); }
    // The end point in dots of the canvas.
    DotPoint endDots() const
    {
        // The size is in tenths, so start and size are added in tenths and only the sum goes to
        // dots. A start at 10.0 mm with a width of 25.0 mm gives 100 + 250 = 350, the end at 35.0
        // mm.
        const int x = dotsToMm(s_.editX) + work_.shape.width, y = dotsToMm(s_.editY) + work_.shape.height;
        return {mmToDots(x), mmToDots(y)};
    }
    // The start moves; the end point stays where it was.
    virtual void startMoved(std::int16_t oldX, std::int16_t oldY)
    {
        // With the start at 100 and a width of 250 the end is at 350. Moving the start to 130
        // leaves 250 - 30 = 220, and the end is still 350. A start moved past the end, say to 400,
        // gives a width of -50.
        work_.shape.width = static_cast<std::int16_t>(work_.shape.width - (dotsToMm(s_.editX) - oldX));
        work_.shape.height = static_cast<std::int16_t>(work_.shape.height - (dotsToMm(s_.editY) - oldY));
    }
    // The fields of the end point to lock, in the bits of runPrintXYDialog: 1 for x, 2 for y.
    virtual int endBits() const { return 0; }
    // Takes the new end in tenths; the start stays and the size follows, negative when the end
    // lies left of or above the start.
    virtual void endSet(std::int16_t x, std::int16_t y)
    {
        work_.shape.width = static_cast<std::int16_t>(x - dotsToMm(s_.editX));
        work_.shape.height = static_cast<std::int16_t>(y - dotsToMm(s_.editY));
    }
    // Tells the caption dialog whether its alignment buttons can be used.
    virtual bool captionAligned() { return true; }
    void ownCommand(int id) override
    {
        switch (id) {
            case kIdShapeStart:
                return positionCommand();
            case kIdShapeFill:
                return followFill();
            case kIdShapePattern:
                // The picked pattern goes into work_ only; the session sees it at the next
                // setShapeWork.
                openPatternPopup(&dialog_, kIdShapePattern, work_.shape.colour, hooks_.colourOutput,
                                 [this](int index) { work_.shape.pattern = static_cast<std::uint8_t>(index); });
                return;
            case kIdShapeColour:
                if (hooks_.colour) {
                    // The hook works on the session, so the edits made so far are stored first and
                    // the result is read back. Without the first step they would be lost when
                    // work_ is replaced.
                    setShapeWork(s_, work_);
                    hooks_.colour(&dialog_, s_);
                    work_ = shapeWork(s_);
                }
                return;
            case kIdShapeEnd: {
                const DotPoint end = endDots();
                // The position dialog edits a session's edit position, so it gets a copy whose
                // position is the end point. The real session keeps the start, which endSet needs,
                // and Cancel just drops the copy.
                EditSession at = s_;
                at.editX = end.x;
                at.editY = end.y;
                if (runPrintXYDialog(&dialog_, runner_, w_, at, endBits(), messages_))
                    endSet(dotsToMm(at.editX), dotsToMm(at.editY));
                return;
            }
            case kIdShapeCaption:
                captionChecked();
                return;
            case kIdShapeCaptionButton: {
                // The caption dialog builds its own ShapeWork from the session, hence the same
                // store and reload. After Cancel the session is as stored here, so the reload
                // changes nothing.
                setShapeWork(s_, work_);
                runCaptionDialog(&dialog_, runner_, sub_, w_, s_, messages_, captionAligned());
                work_ = shapeWork(s_);
                return;
            }
            default:
                return;
        }
    }
    virtual void captionChecked() { ui::enableItem(&dialog_, kIdShapeCaptionButton, checked(kIdShapeCaption)); }
    // The start point through the position dialog.
    void positionCommand()
    {
        // Taken before the dialog runs, because OK overwrites the session's position and
        // startMoved needs the distance moved.
        const std::int16_t oldX = dotsToMm(s_.editX), oldY = dotsToMm(s_.editY);
        if (!runPrintXYDialog(&dialog_, runner_, w_, s_, 0, messages_)) return;
        startMoved(oldX, oldY);
    }
    // The common end of every accept. The shape in work_ must be complete by now, since this is
    // where it goes into the session.
    void finish()
    {
        s_.edit.flags = static_cast<std::uint16_t>((s_.edit.flags & ~kEntryPrinted) |
                                                   (checked(kIdShapeNotPrinted) ? 0 : kEntryPrinted));
        setShapeWork(s_, work_);
        dialog_.accept();
    }

    // Held by reference, so the caller's hooks must outlive the dialog.
    const ShapeDialogHooks& hooks_;
    ShapeWork work_;
};

// Serves three types: the line with its own template, and the box and the straight line, which
// share the box template. The straight line has the controls that are only for boxes disabled.
class LineBoxDialog : public ShapeDialog {
public:
    LineBoxDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                  labelformat::FormatMessages& messages, const ShapeDialogHooks& hooks)
        : ShapeDialog(owner, runner, sub, w, s, messages, hooks, templateOf(s)),
          type_(shapeWork(s).shape.flags & kShapeTypeMask)
    {
        helpContext_ = type_ == kShapeLine ? 315 : 303;
        // The line's template has no radius, row or column fields to fill.
        if (type_ == kShapeLine) return;
        const ShapeObjectRec& shape = work_.shape;
        setTenths(&dialog_, kIdShapeRadius, shape.value16);
        // A stored count of 0 shows as 1, the smallest grid.
        setItemInt(&dialog_, kIdShapeRows, std::max<int>(shape.rows, 1));
        setItemInt(&dialog_, kIdShapeColumns, std::max<int>(shape.columns, 1));
        const bool box = type_ == kShapeBox;
        // A box's grid is made once, when the box is made.
        const bool gridFixed = !s_.isNew || shape.madeByDialog == 1;
        for (int id : {kIdShapeRows, kIdShapeColumns}) ui::enableItem(&dialog_, id, box && !gridFixed);
        for (int id : {kIdShapeFill, kIdShapeRadius}) ui::enableItem(&dialog_, id, box);
        // Undoes what the base constructor showed from the stored fill flag, which has no meaning
        // for a line.
        if (!box) {
            ui::checkItem(&dialog_, kIdShapeFill, false);
            ui::enableItem(&dialog_, kIdShapePattern, false);
        }
    }

private:
    // Static and reading the session itself, because it runs while the base is being built, before
    // type_ has a value.
    static const char* templateOf(const EditSession& s)
    {
        return (shapeWork(s).shape.flags & kShapeTypeMask) == kShapeLine ? "DIALOG_LINE" : "DIALOG_BOX";
    }
    void startMoved(std::int16_t oldX, std::int16_t oldY) override
    {
        if (type_ != kShapeStraight) return ShapeDialog::startMoved(oldX, oldY);
        // A straight line stays horizontal while it keeps a width, else it
        // turns vertical with its end's y kept.
        const int endX = oldX + work_.shape.width, endY = oldY + work_.shape.height;
        // A line from (100, 200) with width 150 ends at x 250. Starting it at (120, 260) gives
        // width 130 and height 0, so it stays horizontal at the new y. Starting it at (250, 260)
        // gives width 0, so the height becomes 200 - 260 = -60 and the line is vertical.
        const int width = endX - dotsToMm(s_.editX);
        work_.shape.width = static_cast<std::int16_t>(width);
        work_.shape.height = static_cast<std::int16_t>(width != 0 ? 0 : endY - dotsToMm(s_.editY));
    }
    int endBits() const override
    {
        if (type_ != kShapeStraight) return 0;
        // A horizontal line may only change its end's x, a vertical one only its y. The height is
        // tested first, so a line with no size at all counts as horizontal.
        if (work_.shape.height == 0) return 2;
        return work_.shape.width == 0 ? 1 : 0;
    }
    void endSet(std::int16_t x, std::int16_t y) override
    {
        ShapeDialog::endSet(x, y);
        // Width wins over height here too, so a line that got both becomes horizontal.
        if (type_ == kShapeStraight && work_.shape.width != 0) work_.shape.height = 0;
    }
    void accept() override
    {
        const bool box = type_ == kShapeBox;
        // Only a box reads these fields; the line's dialog does not have them, and the others get
        // a radius of 0, a single cell and no fill.
        LineBoxTyped typed{.radius = box ? tenths(&dialog_, kIdShapeRadius, 0, 9999) : 0,
                           .lineType = lineType(),
                           .lineWidth = lineWidth(),
                           .rows = box ? itemInt(&dialog_, kIdShapeRows) : 1,
                           .columns = box ? itemInt(&dialog_, kIdShapeColumns) : 1,
                           .fill = box && checked(kIdShapeFill)};
        if (!box) {
            // A straight line loses its caption flag here, whatever was stored. A box is left out
            // and keeps its flag untouched.
            const bool caption = type_ == kShapeLine && checked(kIdShapeCaption);
            work_.shape.flags = caption ? work_.shape.flags | kShapeCaption : work_.shape.flags & ~kShapeCaption;
        }
        // Has to come before finish, which stores the shape this call completes.
        acceptLineBox(work_.shape, box, typed, messages_);
        finish();
    }

    std::uint32_t type_;
};

// Adds style, angles and the true circle. Style and caption together decide whether the angles can
// be edited, so both lead to followStyle.
class CircleDialog : public ShapeDialog {
public:
    CircleDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                 labelformat::FormatMessages& messages, const ShapeDialogHooks& hooks)
        : ShapeDialog(owner, runner, sub, w, s, messages, hooks, "DIALOG_CIRCLE")
    {
        helpContext_ = 318;
        const ShapeObjectRec& shape = work_.shape;
        // The style field counts from 1, with 0 taken as 1: 0 and 1 give the first button, 2 the
        // second, 3 the third. The open arc has a flag of its own, which comes before the field
        // and gives the fourth.
        const int style =
            (shape.flags & kCircleOpenArc) ? 3 : std::max<int>(((shape.flags & kCircleStyleMask) >> 2), 1) - 1;
        ui::checkRadio(&dialog_, kIdCircleStyleFirst, kIdCircleStyleLast, kIdCircleStyleFirst + style);
        setTenths(&dialog_, kIdShapeStartAngle, shape.value16);
        setTenths(&dialog_, kIdShapeEndAngle, shape.endAngle);
        ui::checkItem(&dialog_, kIdCircleTrue, shape.flags & kShapeTrueCircle);
        // Last, because it reads the style and caption controls set before it.
        followStyle();
    }

private:
    // A caption runs along the angles; without one they mean something
    // only for the forms that have ends.
    void followStyle()
    {
        const bool caption = checked(kIdShapeCaption);
        const bool on = caption || !checked(kIdCircleStyleFirst);
        for (int id : {kIdShapeStartAngle, kIdShapeEndAngle}) ui::enableItem(&dialog_, id, on);
        ui::enableItem(&dialog_, kIdShapeCaptionButton, caption);
    }
    void captionChecked() override { followStyle(); }
    // Width and height stay as they are, so moving the start moves the whole circle and its end
    // point along with it.
    void startMoved(std::int16_t, std::int16_t) override {}
    // The alignment applies only to a round shape. The box is read as it stands, so ticking it
    // counts before the size has been changed.
    bool captionAligned() override { return work_.shape.width == work_.shape.height || checked(kIdCircleTrue); }
    void ownCommand(int id) override
    {
        if (id >= kIdCircleStyleFirst && id <= kIdCircleStyleLast) return followStyle();
        ShapeDialog::ownCommand(id);
    }
    void accept() override
    {
        // Disabled angle fields are read as well, so their values are kept while the style does
        // not use them.
        const CircleTyped typed{.style = checkedIndex(&dialog_, kIdCircleStyleFirst, kIdCircleStyleLast),
                                .lineType = lineType(),
                                .lineWidth = lineWidth(),
                                .startAngle = tenths(&dialog_, kIdShapeStartAngle, -3600, 3600),
                                .endAngle = tenths(&dialog_, kIdShapeEndAngle, -3600, 3600),
                                .fill = checked(kIdShapeFill),
                                .trueCircle = checked(kIdCircleTrue),
                                .caption = checked(kIdShapeCaption)};
        acceptCircle(work_.shape, typed, messages_);
        finish();
    }
};

// Only line, fill and colour can be changed here; the number of points is shown but not edited.
class PolygonDialog : public ShapeDialog {
public:
    PolygonDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                  labelformat::FormatMessages& messages, const ShapeDialogHooks& hooks)
        : ShapeDialog(owner, runner, sub, w, s, messages, hooks, "DIALOG_POLYGON")
    {
        helpContext_ = 319;
        setItemInt(&dialog_, kIdPolygonPoints, static_cast<int>(work_.points.size()));
        // A polygon's place is its points.
        for (int id : {kIdShapeStart, kIdShapeEnd}) ui::enableItem(&dialog_, id, false);
    }

private:
    void accept() override
    {
        acceptPolygon(work_.shape, {.lineType = lineType(), .lineWidth = lineWidth(), .fill = checked(kIdShapeFill)},
                      messages_);
        finish();
    }
};

// Edits the caption part of the shape. The source controls work on the session's edit fields, so
// the caption's source is lent to the session and copied back through the changed hook.
class CaptionDialog : public ObjectDialog {
public:
    CaptionDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                  labelformat::FormatMessages& messages, bool alignment)
        : ObjectDialog(owner, runner, sub, w, s, messages),
          sources_(dialog_, s_, kCaptionSources, captionHooks()),
          work_(shapeWork(s))
    {
        helpContext_ = 301;
        positionId_ = -1;
        buildDialog(dialog_, captionTemplate(), [this](int id) { command(id); });
        const CaptionTextRec& c = work_.caption;
        ui::checkItem(&dialog_, kIdPrinted, c.entryFlags & kEntryPrinted);
        // The character type sits from bit 5 up; a stored value above 2 shows as the third button.
        ui::checkRadio(&dialog_, kIdCaptionCharFirst, kIdCaptionCharLast,
                       kIdCaptionCharFirst + std::min((c.entryFlags & kCharTypeMask) >> 5, 2));
        ui::checkRadio(&dialog_, kIdCaptionAlignFirst, kIdCaptionAlignLast,
                       kIdCaptionAlignFirst + std::min((c.textFlags >> kTextAlignShift) & 7, 4));
        // Disabled buttons keep their choice, and accept stores it again unchanged.
        for (int id = kIdCaptionAlignFirst; id <= kIdCaptionAlignLast; ++id) ui::enableItem(&dialog_, id, alignment);
        // Must come before show, so that the controls start from the caption's source and not from
        // the one the session had.
        s_.edit.kindSource = static_cast<std::uint16_t>((s_.edit.kindSource & ~kSourceMask) | (c.word & kSourceMask));
        sources_.show();
        setItemInt(&dialog_, kIdDataLength, c.dataLength);
    }

private:
    // Starts from the usual text hooks and replaces two: the opening of the fixed text, and the
    // update after a change of source.
    SourceControls::Hooks captionHooks()
    {
        QDialog* d = &dialog_;
        SourceControls::Hooks h = textSourceHooks(dialog_, sub_, s_);
        h.open[0] = [this, d] {
            // The fixed text shows in the caption's face.
            const std::uint8_t kind = s_.kind;
            // The kind is changed only for the call and put back whether or not the text was
            // accepted, since the session still belongs to the shape.
            s_.kind = labelformat::kKindLine;
            const bool ok = sub_.fixedText(d, s_);
            s_.kind = kind;
            return ok;
        };
        h.changed = [this] {
            work_.caption.dataLength = sourceDataLength(s_.edit, w_.doc);
            // Rebuilt from scratch: bit 0 is set, the source bits are copied and the rest become
            // zero.
            work_.caption.word = static_cast<std::uint16_t>(1 | (s_.edit.kindSource & kSourceMask));
            setItemInt(&dialog_, kIdDataLength, work_.caption.dataLength);
        };
        return h;
    }
    void ownCommand(int id) override
    {
        // The source controls get the first look; only what they do not take is handled below.
        if (sources_.command(id)) return;
        if (id >= kIdCaptionCharFirst && id <= kIdCaptionCharLast) {
            const int index = id - kIdCaptionCharFirst;
            // The reverse of the shift in the constructor: the second button has index 1 and sets
            // 1 << 5 = 0x20.
            work_.caption.entryFlags =
                static_cast<std::uint16_t>((work_.caption.entryFlags & ~kCharTypeMask) | (index << 5));
            return;
        }
        if (id == kIdCaptionFont) font();
    }
    // The caption's font through the font dialog, on a text record made of
    // the caption's font fields.
    void font()
    {
        CaptionTextRec& c = work_.caption;
        // A copy, so the made-up text record never reaches the shape's own session.
        EditSession text = s_;
        std::string& rec = text.working;
        rec.assign(kTextRecordSize, '\0');
        setTextU32(rec, kTextFlags, c.textFlags);
        setTextU16(rec, kTextSize, c.size);
        std::memcpy(rec.data() + kTextFace, c.face, sizeof c.face);
        setTextU32(rec, kTextColour, c.colour);
        setTextU16(rec, kTextWidthScale, c.scaleX);
        setTextU16(rec, kTextHeightScale, c.scaleY);
        setTextU16(rec, kTextCharPitch, static_cast<std::uint16_t>(c.pitch));
        // Given to the font dialog but not read back, as the length follows from the source.
        setTextU16(rec, kTextLength, c.dataLength);
        setTextU16(rec, kTextRotation, c.rotation);
        // Copied as one block; offset and size must match the copy back below.
        std::memcpy(rec.data() + 68, c.fontBytes, 18);
        setTextU8(rec, kTextPatternIndex, c.pattern);
        setTextU8(rec, kTextCharset, c.charset);
        // Cancel leaves here, before the caption is touched.
        if (!sub_.font(&dialog_, text)) return;
        // The caption keeps 16 bits of flags, so the upper half of the text record's 32 is
        // dropped.
        c.textFlags = static_cast<std::uint16_t>(textU32(rec, kTextFlags));
        c.size = textU16(rec, kTextSize);
        std::memcpy(c.face, rec.data() + kTextFace, sizeof c.face);
        c.colour = textU32(rec, kTextColour);
        c.scaleX = textU16(rec, kTextWidthScale);
        c.scaleY = textU16(rec, kTextHeightScale);
        c.pitch = static_cast<std::int16_t>(textU16(rec, kTextCharPitch));
        c.rotation = textU16(rec, kTextRotation);
        std::memcpy(c.fontBytes, rec.data() + 68, 18);
        c.pattern = static_cast<std::uint8_t>(rec[kTextPatternIndex]);
        c.charset = static_cast<std::uint8_t>(rec[kTextCharset]);
        const bool wide = charsetIsDoubleByte(c.charset);
        // The chosen character set decides the character type and replaces an earlier choice, the
        // digits button included. The radio buttons are set to match, so that screen and record
        // agree.
        c.entryFlags = static_cast<std::uint16_t>((c.entryFlags & ~kCharTypeMask) | (wide ? kCharDoubleByte : 0));
        ui::checkRadio(&dialog_, kIdCaptionCharFirst, kIdCaptionCharLast, kIdCaptionCharFirst + (wide ? 1 : 0));
    }
    void accept() override
    {
        CaptionTextRec& c = work_.caption;
        // A refused length leaves the dialog open with nothing stored yet.
        if (!acceptCaptionLength(c.dataLength, messages_)) return;
        const bool printed = ui::itemChecked(&dialog_, kIdPrinted).value_or(false);
        c.entryFlags = static_cast<std::uint16_t>((c.entryFlags & ~kEntryPrinted) | (printed ? kEntryPrinted : 0));
        const auto align =
            static_cast<std::uint16_t>(checkedIndex(&dialog_, kIdCaptionAlignFirst, kIdCaptionAlignLast));
        // The alignment takes three bits, all cleared before the new value of 0 to 4 goes in.
        c.textFlags = static_cast<std::uint16_t>((c.textFlags & ~(7u << kTextAlignShift)) | (align << kTextAlignShift));
        s_.edit.dataLength = c.dataLength;
        setShapeWork(s_, work_);
        dialog_.accept();
    }

    // Declared before work_ and so built first: captionHooks runs while work_ does not exist yet,
    // and its lambdas may use it only when they are called later.
    SourceControls sources_;
    ShapeWork work_;
};

}  // namespace

DialogResult runLineBoxDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                              labelformat::FormatMessages& messages, const ShapeDialogHooks& hooks)
{
    return runObjectDialog<LineBoxDialog>(runner, owner, runner, sub, w, s, messages, hooks);
}

DialogResult runCircleDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages, const ShapeDialogHooks& hooks)
{
    return runObjectDialog<CircleDialog>(runner, owner, runner, sub, w, s, messages, hooks);
}

DialogResult runPolygonDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                              labelformat::FormatMessages& messages, const ShapeDialogHooks& hooks)
{
    return runObjectDialog<PolygonDialog>(runner, owner, runner, sub, w, s, messages, hooks);
}

bool runCaptionDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                      labelformat::FormatMessages& messages, bool alignment)
{
    // Cancel leaves the caption and its source as they were.
    const EditSession kept = s;
    if (runObjectDialog<CaptionDialog>(runner, owner, runner, sub, w, s, messages, alignment) == DialogResult::Ok)
        return true;
    // Needed because the dialog writes into the session from its constructor on, not just on OK.
    s = kept;
    return false;
}

}  // namespace designer::app
