/*
 * Lays out the label's window and keeps its scroll bars, rulers and status bar in step with the
 * frame's workspace. The scroll position lives in the workspace: wheel and scroll bar events
 * change it through ScrollCanvasFnBL, and refresh then copies ranges and positions back to the
 * bars and repaints the parts. A resize goes the same way after the children have been placed. The
 * rulers are painted by this widget, while the canvas and the status bar are child widgets with
 * their own painting.
 */
#include "label_view.h"

#include "canvas_feed.h"
#include "canvas_widget.h"
#include "common/yvlib.h"
#include "designer/frame.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace designer::app {

namespace {

constexpr int kBand = 20;  // the ruler bands, a pixel beyond the ruler width

// Four texts of the status bar from the first one's number on.
std::array<std::string, 4> statusTexts(int first)
{
    // Read once, so the four texts share one language.
    const std::uint16_t language = interfaceLanguage();
    return {uiText(first, language), uiText(first + 1, language), uiText(first + 2, language),
            uiText(first + 3, language)};
}

}  // namespace

// The status bar: five sunken panes, or a message across them.
class StatusArea : public QWidget {
public:
    StatusArea(Frame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
    {
        const QFontMetrics m(font());
        // The bar is set up from the font's measures first, because its height, fixed on the next
        // line, comes from that setup.
        frame_.statusBar().InitStatusBarFnV(m.height(), m.averageCharWidth(), 1, statusTexts(3521));
        setFixedHeight(frame_.statusBar().height());
    }

protected:
    void resizeEvent(QResizeEvent*) override { frame_.statusBar().LayoutStatusBarFnV(width()); }
    void paintEvent(QPaintEvent*) override
    {
        StatusBar& bar = frame_.statusBar();
        // The texts are brought up to date at each paint, so a change in the workspace needs no
        // more than update() on this widget.
        bar.update(frame_.workspace(), frame_.showsNonPrinting(), statusTexts(3517));
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        // A pane starts three borders down and leaves one below. With a border of 1 and a height
        // of 20 it covers rows 3 to 18.
        const int b = bar.border();
        // Dark lines at the top and left and light ones at the bottom and right give the sunken
        // look.
        auto pane = [&](int x, int w, const QString& text) {
            const QRect r(x, 3 * b, w, height() - 4 * b);
            p.setPen(palette().color(QPalette::Dark));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(palette().color(QPalette::Light));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        };
        const auto& panes = bar.panes();
        if (bar.showsMessage()) {
            // The message runs from the left edge of pane 4 to the right edge of pane 0, so the
            // panes are numbered from right to left. With pane 4 at 2 and pane 0 at 300, 100 wide,
            // it is 398 wide.
            pane(panes[4].x, panes[0].x + panes[0].width - panes[4].x, QString::fromStdString(bar.message()));
            return;
        }
        for (const StatusPane& s : panes)
            if (s.width > 0) pane(s.x, s.width, QString::fromStdString(s.caption + " " + s.text));
    }

private:
    Frame& frame_;
};

LabelView::LabelView(Frame& frame, labelformat::FormatMessages* messages, QWidget* parent)
    : QWidget(parent),
      frame_(frame),
      canvas_(frame.workspace(), messages),
      canvasWidget_(new CanvasWidget(canvas_, this)),
      feed_(std::make_unique<CanvasFeed>(frame, canvas_, *canvasWidget_)),
      status_(new StatusArea(frame, this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this))
{
    // Stretch display: the image at one pixel per dot, stretched on screen.
    std::uint32_t flags = 0;
    GetSystemFlagFnV(nullptr, &flags);
    canvas_.stretch = (flags & YV_SYSFLAG_STRETCH_CANVAS) != 0;
    // A status change repaints the bar alone; a scroll needs the full refresh, as the scroll bars
    // and rulers move too.
    feed_->statusChanged = [this] { status_->update(); };
    feed_->scrolled = [this] { refresh(); };
    canvasWidget_->onWheel = [this](int delta) {
        // The sign of delta alone counts: one event scrolls one line, however large the step.
        if (ScrollCanvasFnBL(frame_.workspace(), false, delta > 0 ? kLineUp : kLineDown, 0, canvasClient())) refresh();
    };
    // A change of the bar's value is handled as a thumb dragged to v.
    connect(horizontal_, &QScrollBar::valueChanged, this, [this](int v) {
        if (ScrollCanvasFnBL(frame_.workspace(), true, kThumbTrack, v, canvasClient())) refresh();
    });
    connect(vertical_, &QScrollBar::valueChanged, this, [this](int v) {
        if (ScrollCanvasFnBL(frame_.workspace(), false, kThumbTrack, v, canvasClient())) refresh();
    });
}

// Defined here because the header only declares CanvasFeed, and unique_ptr needs the complete type
// to delete it.
LabelView::~LabelView() = default;

ClientSize LabelView::canvasClient() const
{
    return {canvasWidget_->width(), canvasWidget_->height()};
}

void LabelView::redrawLabel()
{
    feed_->redraw();
}

void LabelView::repaintCanvas()
{
    // The canvas keeps its own copy of this setting, so it is taken from the frame again before
    // painting.
    canvas_.showNonPrinting = frame_.showsNonPrinting();
    canvasWidget_->RepaintCanvasFnV();
}

void LabelView::layoutChildren()
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int statusHeight = status_->height();
    const int left = GetRulerWidthFnSW();
    // What the ruler, scroll bar and status bar leave over. With a 640 by 480 view, a ruler of 19,
    // a scroll bar of 16 and a status bar of 20, the canvas gets 605 by 425. A very small window
    // gives 0, not a negative size.
    const int canvasW = std::max(0, width() - left - bar), canvasH = std::max(0, height() - left - bar - statusHeight);
    canvasWidget_->setGeometry(left, left, canvasW, canvasH);
    horizontal_->setGeometry(left, left + canvasH, canvasW, bar);
    vertical_->setGeometry(left + canvasW, left, bar, canvasH);
    status_->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void LabelView::resizeEvent(QResizeEvent*)
{
    // The layout comes first because refresh measures the canvas widget.
    layoutChildren();
    refresh();
}

void LabelView::refresh()
{
    Workspace& w = frame_.workspace();
    const ClientSize client = canvasClient();
    // The bar sizes are 0 because the scroll bars lie beside the canvas and take nothing from its
    // client area.
    SetCanvasScrollRangeFnV(w, {.width = client.cx, .height = client.cy, .barWidth = 0, .barHeight = 0});
    // Without the blockers, setRange and setValue could emit valueChanged, which would scroll and
    // enter refresh again.
    const QSignalBlocker hb(horizontal_), vb(vertical_);
    // The range goes before the value, as setValue clamps to the range in force.
    horizontal_->setRange(0, w.scrollRangeX);
    horizontal_->setPageStep(std::max(1, client.cx));
    horizontal_->setValue(w.scrollX);
    vertical_->setRange(0, w.scrollRangeY);
    vertical_->setPageStep(std::max(1, client.cy));
    vertical_->setValue(w.scrollY);
    // A scroll or a resize changes what the window shows of the image.
    canvas_.showNonPrinting = frame_.showsNonPrinting();
    canvasWidget_->RepaintCanvasFnV();
    status_->update();
    // Only the two ruler bands of this widget need painting again.
    update(0, 0, width(), kBand);
    update(0, 0, kBand, height());
}

void LabelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintRulers(p);
}

void LabelView::paintRulers(QPainter& p)
{
    const Workspace& w = frame_.workspace();
    const Rulers& rulers = frame_.rulers();
    p.fillRect(0, 0, width(), kBand, QColor(192, 192, 192));
    p.fillRect(0, 0, kBand, height(), QColor(192, 192, 192));
    QFont small("Arial");
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(Qt::black);
    p.drawText(2, 4 + 9, "mm");
    // Without valid rulers the bands stay grey with just the unit.
    if (!rulers.valid()) return;
    // Label dot 0 in this widget's coordinates; a hidden part is skipped.
    const int origin = LabelToCanvasXFnSW(w, 0) + kBand, originY = LabelToCanvasYFnSW(w, 0) + kBand;
    // The smaller of the room in the window and the label still to come after the scroll position:
    // 800 dots at zoom 0.5, scrolled by 100, leave 300. A result of 0 or less draws no ruler.
    const int shownW = std::min(width() - kBand, static_cast<int>(w.labelWidthDots * w.zoom) - w.scrollX);
    const int shownH = std::min(height() - kBand, static_cast<int>(w.labelHeightDots * w.zoom) - w.scrollY);
    const int x0 = std::max(origin, kBand), y0 = std::max(originY, kBand);
    // When label dot 0 lies 30 pixels left of the canvas, origin is -10 and x0 is 20, so the first
    // 30 pixels of the ruler image are skipped.
    const int hiddenX = x0 - origin, hiddenY = y0 - originY;
    if (shownW > 0) {
        p.drawImage(QPoint(x0, 4), rulers.horizontal(), QRect(hiddenX, 0, shownW, Rulers::kBreadth));
        p.drawLine(x0, 3, x0 + shownW, 3);
        p.drawLine(x0 - 1, 3, x0 - 1, 17);
        p.setPen(Qt::white);
        p.drawLine(x0, 17, x0 + shownW, 17);
        p.setPen(Qt::black);
    }
    if (shownH > 0) {
        p.drawImage(QPoint(4, y0), rulers.vertical(), QRect(0, hiddenY, Rulers::kBreadth, shownH));
        p.drawLine(3, y0, 3, y0 + shownH);
        p.drawLine(3, y0 - 1, 17, y0 - 1);
        p.setPen(Qt::white);
        p.drawLine(17, y0, 17, y0 + shownH);
    }
}

}  // namespace designer::app
