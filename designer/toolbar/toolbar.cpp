/*
 * Builds the toolbar's controls from kToolbarEntries and turns their use into frame commands, font
 * changes, zoom changes and host callbacks. The constructor stores each control in controls_ under
 * its table index, and the lookups by id and the layout rely on that shared index. User choices
 * arrive through the activated and clicked signals, typed sizes and zooms through eventFilter. In
 * the other direction refresh, ShowObjectFontFnV and ShowCursorPosFnV bring the display up to date
 * from the workspace and the edit. The toolbar keeps a reference to the frame, which must outlive
 * it; the host's callbacks may be unset.
 */
#include "toolbar.h"

#include "designer/arrange.h"
#include "designer/edit.h"
#include "designer/fonts.h"
#include "designer/view.h"
#include "platform/text.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

namespace designer {

namespace {

// Its width fixes the field's size; a text set later does not resize the field.
constexpr const char* kFieldSample = "000.0 : 000.0";
// A typed zoom outside what the zoom commands allow, with the range.
constexpr std::uint16_t kMsgZoomOutside = 40419;

// A pressed face swaps the light and dark edges and moves the glyph one pixel right and down, so
// it looks sunk. An empty glyph, as the colour button passes, leaves just the face.
void drawButtonFace(QPainter& p, const QRect& r, const QString& glyph, bool down, bool enabled)
{
    p.fillRect(r, QColor(192, 192, 192));
    p.setPen(down ? QColor(64, 64, 64) : Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(down ? Qt::white : QColor(64, 64, 64));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    QFont f("DejaVu Sans");
    // Two kanji need a size that can still be read; signs stay small.
    const bool ascii = std::all_of(glyph.begin(), glyph.end(), [](QChar c) { return c.unicode() < 0x80; });
    f.setPixelSize(ascii ? 8 : 10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(enabled ? Qt::black : QColor(128, 128, 128));
    p.drawText(r.translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, glyph);
}

}  // namespace

// The entry is kept by reference, not copied, so it has to live as long as the button; the toolbar
// passes elements of its table.
ToolbarButton::ToolbarButton(const ToolbarEntry& entry, QWidget* parent) : QAbstractButton(parent), entry_(entry)
{
    setFixedSize(kToolbarButton, kToolbarButton);
    // A click leaves the keyboard focus where it was, for instance in a box being edited.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QString::fromStdString(uiText(entry.id, interfaceLanguage())));
}

void ToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (entry_.control == ToolbarControl::ColourButton) {
        drawButtonFace(p, r, {}, isDown(), isEnabled());
        // Three bands of the printer's colours; grey when not drawn in colour.
        const QColor bands[] = {Qt::red, Qt::green, Qt::blue};
        // The bands start at x 5, 10 and 15 and are 4 wide, which leaves one pixel between them.
        for (int i = 0; i < 3; ++i) p.fillRect(5 + i * 5, 6, 4, 12, isEnabled() ? bands[i] : QColor(160, 160, 160));
        return;
    }
    drawButtonFace(p, r, QString::fromUtf8(entry_.glyph), isDown() || isChecked(), isEnabled());
}

CursorPosField::CursorPosField(QWidget* parent) : QWidget(parent)
{
    setObjectName("FmtXyClass");
    resize(textSize() + QSize(4, 4));
}

QSize CursorPosField::textSize() const
{
    const QFontMetrics m(font());
    return {m.horizontalAdvance(kFieldSample), m.height()};
}

void CursorPosField::setText(const QString& text)
{
    text_ = text;
    update();
}

void CursorPosField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, palette().color(QPalette::Light));
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Light).lighter());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, 2, width(), height() - 2), Qt::AlignHCenter | Qt::AlignTop, text_);
}

// The frame must already have its edit and workspace, since the three boxes are filled from here.
// Places and visibility are set later, by resizeEvent.
Toolbar::Toolbar(Frame& frame, ToolbarHost host, QWidget* parent)
    : QWidget(parent),
      frame_(frame),
      host_(std::move(host)),
      face_(new QComboBox(this)),
      size_(new QComboBox(this)),
      zoom_(new QComboBox(this)),
      field_(new CursorPosField(this))
{
    setObjectName("FmtTbarClass");
    size_->setEditable(true);
    zoom_->setEditable(true);
    // The keys reach the box, the focus proxy of its line edit, which hands
    // them to the edit past the edit's filters: Enter is watched on both.
    for (QComboBox* box : {size_, zoom_}) {
        // Typed text is applied by eventFilter and does not become a new list entry.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    zoom_->lineEdit()->setMaxLength(kZoomBoxLength);
    for (std::size_t i = 0; i < kToolbarEntries.size(); ++i) {
        // This must stay a reference: ToolbarButton holds on to the entry, and a local copy would
        // be gone after this pass of the loop.
        const ToolbarEntry& e = kToolbarEntries[i];
        QWidget* w = nullptr;
        switch (e.control) {
            case ToolbarControl::FaceBox:
                w = face_;
                break;
            case ToolbarControl::SizeBox:
                w = size_;
                break;
            case ToolbarControl::ZoomBox:
                w = zoom_;
                break;
            case ToolbarControl::ColourButton:
            case ToolbarControl::CommandButton:
            case ToolbarControl::ModeButton: {
                auto* b = new ToolbarButton(e, this);
                b->setCheckable(e.control == ToolbarControl::ModeButton);
                connect(b, &QAbstractButton::clicked, this, [this, b] {
                    const int id = b->entry().id;
                    if (id == kColourButtonId) {
                        if (host_.openColour) host_.openColour(b);
                        return;
                    }
                    if (b->entry().control == ToolbarControl::ModeButton) {
                        // Qt has already toggled the checkable button when clicked arrives. A
                        // click on the mode already active would thus release it;
                        // SetArrowKeyModeFnV sets the checks again and keeps it pressed.
                        SetArrowKeyModeFnV(id);
                        if (host_.focusBack) host_.focusBack();
                        return;
                    }
                    frame_.FmtCommandFnV(id);
                    if (host_.focusBack) host_.focusBack();
                });
                w = b;
                break;
            }
        }
        w->setFixedWidth(e.width);
        controls_[i] = w;
    }
    connect(face_, &QComboBox::activated, this, [this] { ApplyToolbarFontFnV(FontSource::FaceChoice); });
    connect(size_, &QComboBox::activated, this, [this] { ApplyToolbarFontFnV(FontSource::SizeChoice); });
    connect(zoom_, &QComboBox::activated, this, &Toolbar::zoomChosen);
    FillFaceComboFnV();
    FillSizeComboFnV();
    FillZoomComboFnV();
    // Just the height of this layout is used, so a width of 0 will do.
    resize(
        width(),
        layoutToolbar(0, field_->textSize().width(), field_->textSize().height(), face_->sizeHint().height()).height);
    setFixedHeight(height());
}

QWidget* Toolbar::control(int id) const
{
    for (std::size_t i = 0; i < kToolbarEntries.size(); ++i)
        if (kToolbarEntries[i].id == id) return controls_[i];
    return nullptr;
}

// Climbs from the window through its parents, so the line edit inside a box yields the box's id.
// The climb ends at the toolbar itself, and a window outside it gives 0 after reaching the top.
int Toolbar::controlId(const QWidget* window) const
{
    for (std::size_t i = 0; i < controls_.size(); ++i)
        for (const QWidget* w = window; w; w = w->parentWidget()) {
            if (w == controls_[i]) return kToolbarEntries[i].id;
            if (w == this) break;
        }
    return 0;
}

void Toolbar::EnableToolbarButtonFnV(int id, bool on)
{
    if (QWidget* w = control(id)) w->setEnabled(on);
}

void Toolbar::FillFaceComboFnV()
{
    const QSignalBlocker block(face_);
    face_->clear();
    for (const std::string& face : frame_.edit().fonts().faceBox())
        face_->addItem(QString::fromStdString(platform::text::utf8(face)));
}

void Toolbar::FillSizeComboFnV()
{
    const QSignalBlocker block(size_);
    size_->clear();
    for (const int points : kFontSizes) size_->addItem(QString::number(points));
}

void Toolbar::FillZoomComboFnV()
{
    const bool colour = frame_.workspace().colourOutput;
    const QSignalBlocker block(zoom_);
    // The old index has meaning only with the old colourEntries_, so the choice is worked out
    // before the list is cleared and the flag changed. -1 stands for no entry chosen.
    const int chosen = zoom_->currentIndex() < 0 ? -1 : zoomChoiceOf(zoom_->currentIndex(), colourEntries_);
    zoom_->clear();
    for (const std::string& text : zoomEntries(colour)) zoom_->addItem(QString::fromStdString(text));
    colourEntries_ = colour;
    // The same zoom stays chosen where the new list still has it.
    const int entry = chosen - (colour ? 2 : 0);
    // The list for colour output lacks the first two choices: choice 3 is entry 3 without colour
    // and entry 1 with it. Choice 1 would give -1 with colour, so it is not selected again.
    if (chosen >= 0 && entry >= 0 && entry < zoom_->count()) zoom_->setCurrentIndex(entry);
}

// The entry counts within the list now shown, so colourEntries_ must match that list. Choice 7 has
// a command of its own; the others follow on from kZoomFirstCommand.
void Toolbar::zoomChosen(int entry)
{
    const int choice = zoomChoiceOf(entry, colourEntries_);
    frame_.FmtCommandFnV(choice == 7 ? kZoomFitCommand : kZoomFirstCommand + choice);
    if (host_.focusBack) host_.focusBack();
}

// A text that yields no percent brings a message with the allowed range and puts the present zoom
// back in the box. A valid one goes into the document header as a whole percent and to SetZoomFnV
// as a factor: 150 becomes 1.5. The frame and the host hear of it only when SetZoomFnV returns
// true.
void Toolbar::ApplyTypedZoomFnV()
{
    Workspace& w = frame_.workspace();
    const std::optional<int> percent = typedZoomPercent(zoom_->currentText().toStdString(), w);
    if (!percent) {
        frame_.edit().messages().error(kMsgZoomOutside,
                                       std::to_string(kLeastZoomPercent) + "-" + std::to_string(largestZoomPercent(w)));
        showPresentZoom();
        return;
    }
    w.doc.header().zoom = static_cast<std::uint8_t>(*percent);
    const ClientSize client = host_.canvasClient ? host_.canvasClient() : ClientSize{800, 600};
    if (!SetZoomFnV(w, 0, *percent / 100.0, client)) return;
    frame_.zoomChanged();
    if (host_.zoomApplied) host_.zoomApplied();
}

void Toolbar::SetMoveStepFnV(int value)
{
    if (value >= 1 && value <= 100 && host_.setMoveStep) host_.setMoveStep(value);
}

void Toolbar::SetArrowKeyModeFnV(int command)
{
    if (command < kArrowModeFirstId || command > kArrowModeLastId) return;
    if (host_.setArrowMode) host_.setArrowMode(command);
    // With command 3051 the button of 3051 is checked and those of 3050 and 3052 are released. The
    // cast requires that controls with these ids are buttons.
    for (int id = kArrowModeFirstId; id <= kArrowModeLastId; ++id)
        if (auto* b = static_cast<QAbstractButton*>(control(id))) b->setChecked(id == command);
}

void Toolbar::showPresentZoom()
{
    const QSignalBlocker block(zoom_);
    const std::optional<std::string> text = zoomBoxText(frame_.workspace());
    // setEditText changes the text alone and leaves the current entry. Without a text for the
    // present zoom, the last entry is selected instead.
    if (text)
        zoom_->setEditText(QString::fromStdString(*text));
    else
        zoom_->setCurrentIndex(zoom_->count() - 1);
}

void Toolbar::ShowObjectFontFnV(std::size_t row)
{
    // The qualified name reaches the free function; unqualified, it would find this method.
    // Without a font to show, both boxes stay as they are.
    const std::optional<ShownFont> font = designer::ShowObjectFontFnV(frame_.edit(), row);
    if (!font) return;
    const QSignalBlocker faceBlock(face_), sizeBlock(size_);
    const int at = face_->findText(QString::fromStdString(font->face));
    // A face the box does not list clears the selection, so the box does not go on showing an
    // earlier object's face.
    if (at >= 0)
        face_->setCurrentIndex(at);
    else
        face_->setCurrentIndex(-1);
    size_->setEditText(QString::fromStdString(font->size));
}

void Toolbar::ApplyToolbarFontFnV(FontSource source)
{
    // Taken as a copy before anything else, because refilling the face box below clears it. Both
    // size sources, the chosen and the typed, read the size box.
    const QString value = source == FontSource::FaceChoice ? face_->currentText() : size_->currentText();
    const bool faceChosen = source == FontSource::FaceChoice;
    designer::ApplyToolbarFontFnV(frame_.edit(), source, value.toStdString());
    // A chosen face heads the recent faces: the box lists it first now.
    if (faceChosen && value.toStdString() != kFaceSeparator) {
        FillFaceComboFnV();
        const QSignalBlocker block(face_);
        // findText returns the first match, so a face listed twice is selected at its upper place.
        face_->setCurrentIndex(face_->findText(value));
    }
    if (host_.focusBack) host_.focusBack();
}

void Toolbar::ShowCursorPosFnV(int xDots, int yDots)
{
    field_->setText(QString::fromStdString(cursorPosText(xDots, yDots, frame_.workspace().density)));
}

void Toolbar::refresh()
{
    const Workspace& w = frame_.workspace();
    EnableToolbarButtonFnV(kColourButtonId, w.colourOutput);
    // The entries are rebuilt only when the colour output has changed, and before showPresentZoom,
    // which may select the last entry of the new list.
    if (w.colourOutput != colourEntries_) FillZoomComboFnV();
    // While the zoom box is being edited, its text is not overwritten with the present zoom.
    if (!zoom_->lineEdit()->hasFocus()) showPresentZoom();
}

void Toolbar::layoutControls()
{
    const QSize text = field_->textSize();
    const ToolbarGeometry g = layoutToolbar(width(), text.width(), text.height(), face_->sizeHint().height());
    field_->setGeometry(g.field.x, g.field.y, g.field.width, g.field.height);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ToolbarSlot& s = g.places[i];
        // Hidden controls get their geometry too; visibility is decided anew at each resize, so
        // they return once there is room.
        controls_[i]->setGeometry(s.x, s.y, s.width, s.height);
        controls_[i]->setVisible(s.visible);
    }
}

void Toolbar::resizeEvent(QResizeEvent*)
{
    layoutControls();
}

void Toolbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, 0, width(), 0);
    p.drawLine(0, height() - 1, width(), height() - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 1, width(), 1);
}

// Watches the size and zoom boxes with their line edits; the face box has no filter. Enter applies
// the typed value and is consumed, also when the zoom is refused.
bool Toolbar::eventFilter(QObject* watched, QEvent* event)
{
    const bool zoomEdit = watched == zoom_ || watched == zoom_->lineEdit();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (zoomEdit)
                ApplyTypedZoomFnV();
            else
                ApplyToolbarFontFnV(FontSource::SizeText);
            return true;
        }
    }
    // Leaving the zoom box without Enter drops the typed text. The event itself is passed on, so
    // the box still handles its loss of focus.
    if (zoomEdit && event->type() == QEvent::FocusOut) showPresentZoom();
    return QWidget::eventFilter(watched, event);
}

}  // namespace designer
