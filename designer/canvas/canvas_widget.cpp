/*
 * Paints the canvas window in two layers and passes its mouse and key events to the input set on
 * it. compose() builds the lower layer, the surround, sheet, label image and what goes over it, on
 * a bitmap that a device context and a QImage share; it is kept until a repaint request or a
 * change of size makes it stale. paintEvent copies that bitmap to the window and draws the overlay
 * items straight on top, so a drag costs one copy and no rebuild. The colour choice and the key
 * translation stand apart from this and keep no canvas state.
 */
#include "canvas_widget.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <array>

namespace designer {
namespace gdi = platform::gdi;

namespace {

QColor qColour(gdi::COLORREF c)
{
    return QColor(gdi::redOf(c), gdi::greenOf(c), gdi::blueOf(c));
}

KeyState keysOf(Qt::KeyboardModifiers m)
{
    return {.shift = (m & Qt::ShiftModifier) != 0, .ctrl = (m & Qt::ControlModifier) != 0};
}

// The fraction is cut off, not rounded: 12.7 is still pixel 12.
Pixel pixelOf(const QPointF& p)
{
    return {static_cast<std::int32_t>(p.x()), static_cast<std::int32_t>(p.y())};
}

// Needs at least one point in the item, since pts[0] is read unasked. An item with a single point
// gets b equal to a.
void drawItem(QPainter& p, const OverlayItem& item)
{
    QPen pen(qColour(item.colour), 1);
    if (item.kind == OverlayItem::CrossLine) pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const auto& pts = item.points;
    const QPoint a(pts[0].x, pts[0].y);
    const QPoint b = pts.size() > 1 ? QPoint(pts[1].x, pts[1].y) : a;
    switch (item.kind) {
        case OverlayItem::Line:
        case OverlayItem::CrossLine:
            p.drawLine(a, b);
            break;
        case OverlayItem::Rectangle:
        case OverlayItem::Handle:
            // A 1-pixel pen on QRect(x, y, w, h) covers w + 1 pixels: the
            // handle is 7 x 7 from (x - 3, y - 3) to (x + 3, y + 3).
            p.drawRect(QRect(a, b).normalized().adjusted(0, 0, -1, -1));
            break;
        case OverlayItem::Ellipse:
            // Shrunk like the rectangle, because QRect counts both corners: from 10 to 20 it is 11
            // wide, cut to 10, and the pen then covers pixels 10 to 20.
            p.drawEllipse(QRect(a, b).normalized().adjusted(0, 0, -1, -1));
            break;
        case OverlayItem::Polyline: {
            QPolygon poly;
            for (const gdi::Point& q : pts) poly << QPoint(q.x, q.y);
            p.drawPolyline(poly);
            break;
        }
    }
}

std::optional<std::uint32_t> colourDialog(QWidget* owner, std::uint32_t preset)
{
    // The custom colours live in the dialog for the application's life;
    // they start white.
    static const bool whitened = [] {
        for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
        return true;
    }();
    (void)whitened;
    const QColor chosen = QColorDialog::getColor(qColour(preset), owner);
    // Cancel gives an invalid colour, which becomes the empty answer.
    if (!chosen.isValid()) return std::nullopt;
    return gdi::rgb(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                    static_cast<std::uint8_t>(chosen.blue()));
}

}  // namespace

// The colour is both the preset and the result; after Cancel it keeps its old value.
void ChooseObjectColorFnV(QWidget* owner, std::uint32_t& colour, bool colourOutput, const ColourPicker& picker)
{
    if (!colourOutput) {
        colour = toggledMonochromeColour(colour);
        return;
    }
    const std::optional<std::uint32_t> chosen = picker ? picker(owner, colour) : colourDialog(owner, colour);
    if (chosen) colour = *chosen;
}

int virtualKeyOf(int qtKey)
{
    struct Row {
        int qt, vk;
    };
    static constexpr std::array<Row, 14> kKeys{{
        {Qt::Key_Backspace, kVkBack},
        {Qt::Key_Return, kVkReturn},
        {Qt::Key_Enter, kVkReturn},
        {Qt::Key_Shift, kVkShift},
        {Qt::Key_Control, kVkControl},
        {Qt::Key_Escape, kVkEscape},
        {Qt::Key_PageUp, kVkPageUp},
        {Qt::Key_PageDown, kVkPageDown},
        {Qt::Key_End, kVkEnd},
        {Qt::Key_Home, kVkHome},
        {Qt::Key_Left, kVkLeft},
        {Qt::Key_Up, kVkUp},
        {Qt::Key_Right, kVkRight},
        {Qt::Key_Down, kVkDown},
    }};
    // The main Return key and the one on the keypad share a code, so the way back from a code to a
    // Qt key is not unique.
    for (const Row& r : kKeys)
        if (r.qt == qtKey) return r.vk;
    if (qtKey == Qt::Key_Delete) return kVkDelete;
    // Letters and digits have the same codes in both.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    // The key handlers take 0 as "not ours" and leave such a key to QWidget.
    return 0;
}

CanvasWidget::CanvasWidget(Canvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas)
{
    // paintEvent covers the whole window from the surface, so Qt need not erase it first, which
    // would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is down, and the input would get no
    // hover and no pointer position between clicks.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

CanvasWidget::~CanvasWidget()
{
    freeSurface();
}

// The order matters: the QImage goes first because it only points at the bitmap's bits, then the
// old bitmap is selected back, since one still selected in a context must not be deleted, and the
// context goes last. The handles end as null, so a second call does nothing.
void CanvasWidget::freeSurface()
{
    surface_ = QImage();
    if (surfaceDC_ && previous_) gdi::selectObject(surfaceDC_, previous_);
    if (surfaceBitmap_) gdi::deleteObject(surfaceBitmap_);
    if (surfaceDC_) gdi::deleteDC(surfaceDC_);
    surfaceDC_ = nullptr;
    surfaceBitmap_ = previous_ = nullptr;
}

// The window's own bitmap: a 32-bit DIB section of the client size that
// the device-context layer and QPainter both draw on.
void CanvasWidget::makeSurface()
{
    freeSurface();
    // A DIB section cannot have a side of 0, so an empty window gets one pixel.
    const int w = std::max(1, width()), h = std::max(1, height());
    gdi::BitmapInfo info;
    info.header.width = w;
    // The negative height puts the top row first in memory, as QImage expects it.
    info.header.height = -h;
    info.header.bitCount = 32;
    info.header.sizeImage = static_cast<std::uint32_t>(gdi::dibImageBytes(info.header));
    surfaceDC_ = gdi::createCompatibleDC(gdi::getScreenDC());
    void* bits = nullptr;
    surfaceBitmap_ = surfaceDC_ ? gdi::createDIBSection(surfaceDC_, info, gdi::DIB_RGB_COLORS, &bits) : nullptr;
    // surfaceDC_ is null after a failure; compose() sees that and returns with dirty_ still set,
    // so the next paint tries again.
    if (!surfaceBitmap_) {
        freeSurface();
        return;
    }
    previous_ = gdi::selectObject(surfaceDC_, surfaceBitmap_);
    gdi::setBkMode(surfaceDC_, gdi::TRANSPARENT);
    surface_ =
        QImage(static_cast<uchar*>(bits), w, h, static_cast<qsizetype>(gdi::dibRowBytes(w, 32)), QImage::Format_RGB32);
}

// The picture borrows the bits and must not outlive the label bitmap; compose() fetches it anew
// for that reason. Bit 0 is black and bit 1 white, as in the bitmap's own colour table.
QImage CanvasWidget::labelImage() const
{
    const LabelImage& image = canvas_.image();
    if (!image.valid()) return {};
    const LabelImageShape& s = image.shape();
    const auto stride = static_cast<qsizetype>(image.rowBytes());
    if (s.bitsPerPixel == 1) {
        QImage mono(image.bits(), s.width, s.height, stride, QImage::Format_Mono);
        mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        return mono;
    }
    return QImage(image.bits(), s.width, s.height, stride, QImage::Format_RGB32);
}

void CanvasWidget::compose()
{
    if (surface_.size() != size() || !surfaceDC_) makeSurface();
    if (!surfaceDC_) return;
    Workspace& w = canvas_.workspace();
    const ClientSize client{surface_.width(), surface_.height()};
    paintSheetSurround(surfaceDC_, w, client);
    const gdi::Rect sheet = sheetWindowRect(w);
    {
        // The block ends this painter before paintOverImage draws on the same bits through the
        // device context. The white fill is what shows when there is no image.
        QPainter p(&surface_);
        const QRect target(sheet.left, sheet.top, sheet.right - sheet.left, sheet.bottom - sheet.top);
        p.fillRect(target, Qt::white);
        const QImage image = labelImage();
        if (!image.isNull()) {
            // With stretch the image holds the label at one pixel per dot and is scaled to the
            // sheet here. Otherwise its pixels are copied one to one, as many as the sheet
            // rectangle takes.
            if (canvas_.stretch)
                p.drawImage(target, image, QRect(0, 0, w.labelWidthDots, w.labelHeightDots));
            else
                p.drawImage(target.topLeft(), image, QRect(QPoint(0, 0), target.size()));
        }
    }
    if (canvas_.image().valid()) paintOverImage(surfaceDC_, canvas_);
    dirty_ = false;
    ++builds_;
}

// repaint() paints before it returns, whereas the update() of overlayChanged() waits for the event
// loop and leaves dirty_ alone. While the window is hidden nothing is painted, but the mark stays
// for the next paint.
void CanvasWidget::RepaintCanvasFnV()
{
    dirty_ = true;
    repaint();
}

void CanvasWidget::paintEvent(QPaintEvent*)
{
    if (dirty_ || surface_.size() != size()) compose();
    QPainter p(this);
    if (!surface_.isNull()) p.drawImage(0, 0, surface_);
    // Drawn on the window and never on surface_, so an old outline vanishes as soon as the surface
    // is copied again.
    for (const OverlayItem& item : overlayItems(canvas_.workspace(), overlay_, {width(), height()})) drawItem(p, item);
}

void CanvasWidget::resizeEvent(QResizeEvent*)
{
    dirty_ = true;
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    if (!input_) return;
    if (event->button() == Qt::LeftButton)
        input_->leftPressed(pixelOf(event->position()), keysOf(event->modifiers()));
    else if (event->button() == Qt::RightButton)
        input_->rightPressed(pixelOf(event->position()), keysOf(event->modifiers()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (input_) input_->moved(pixelOf(event->position()), keysOf(event->modifiers()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (input_ && event->button() == Qt::LeftButton)
        input_->leftReleased(pixelOf(event->position()), keysOf(event->modifiers()));
}

// Qt sends this in place of the second press, so for a double click the input gets a press, a
// release, the double click and one more release.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (input_ && event->button() == Qt::LeftButton)
        input_->doubleClicked(pixelOf(event->position()), keysOf(event->modifiers()));
}

// A key with a code ends here, even if the input has no use for it; the others go on to QWidget,
// which lets the parent have them.
void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    const int vk = virtualKeyOf(event->key());
    if (input_ && vk)
        input_->keyPressed(vk, keysOf(event->modifiers()));
    else
        QWidget::keyPressEvent(event);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* event)
{
    const int vk = virtualKeyOf(event->key());
    if (input_ && vk)
        input_->keyReleased(vk, keysOf(event->modifiers()));
    else
        QWidget::keyReleaseEvent(event);
}

void CanvasWidget::wheelEvent(QWheelEvent* event)
{
    if (onWheel) onWheel(event->angleDelta().y());
}

void CanvasWidget::focusOutEvent(QFocusEvent* event)
{
    if (input_) input_->focusLost();
    QWidget::focusOutEvent(event);
}

}  // namespace designer
