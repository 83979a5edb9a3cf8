#include "colour_window.h"

#include "designer/colour.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <array>

namespace designer {

namespace {

constexpr int kCellSize = 15, kCellPitch = 18, kCellOrigin = 5;
constexpr int kButtonHeight = 20, kButtonFromBottom = 25;
constexpr int kBelowButton = 24;
constexpr int kCustomColours = 16;

QColor qColour(std::uint32_t v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Kept from one dialog to the next for as long as the designer runs.
std::array<QColor, kCustomColours>& customColours()
{
    static std::array<QColor, kCustomColours> colours = [] {
        std::array<QColor, kCustomColours> c;
        c.fill(Qt::white);
        return c;
    }();
    return colours;
}

QRect cellRect(int cell)
{
    const int c = cell % kColourColumns, r = cell / kColourColumns;
    return {kCellOrigin + kCellPitch * c, kCellOrigin + kCellPitch * r, kCellSize, kCellSize};
}

QRect focusRect(int cell)
{
    const int c = cell % kColourColumns, r = cell / kColourColumns;
    return QRect(QPoint(kCellPitch * c + 4, kCellPitch * r + 4), QPoint(kCellPitch * c + 21, kCellPitch * r + 21));
}

}  // namespace

std::optional<QColor> chooseColour(QWidget* owner, QColor initial)
{
    QColorDialog d(initial, owner);
    for (int i = 0; i < kCustomColours; ++i)
        QColorDialog::setCustomColor(i, customColours()[static_cast<std::size_t>(i)]);
    const bool ok = d.exec() == QDialog::Accepted;
    for (int i = 0; i < kCustomColours; ++i)
        customColours()[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
    if (!ok) return std::nullopt;
    return d.selectedColor();
}

ColourWindow::ColourWindow(Frame& frame, QWidget* mainWindow) : QWidget(mainWindow), frame_(frame), owner_(mainWindow)
{
    setObjectName("FmtClrClass");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    button_ = new QPushButton(QString::fromUtf8("その他の色(&O)..."), this);
    button_->setObjectName("OtherColour");
    button_->setGeometry(5, kHeight - kButtonFromBottom, kWidth - 10, kButtonHeight);
    // The window holds the mouse: the button only shows what the window
    // decides.
    button_->setAttribute(Qt::WA_TransparentForMouseEvents);
    chooseOther = [](QWidget* owner) { return chooseColour(owner, Qt::black); };
}

ColourWindow::~ColourWindow() = default;

void ColourWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    // The raised border: light on the top and left, dark on the bottom
    // and right.
    const int r = width() - 1, b = height() - 1;
    p.setPen(Qt::white);
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(QColor(192, 192, 192));
    p.drawLine(1, 1, r - 1, 1);
    p.drawLine(1, 1, 1, b - 1);
    p.setPen(Qt::black);
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(1, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, 1, r - 1, b - 1);
    for (int cell = 0; cell < kColourColumns * kColourRows; ++cell)
        p.fillRect(cellRect(cell), qColour(kColourCells[static_cast<std::size_t>(cell)]));
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    const QRect f = focusRect(focusCell_);
    p.drawRect(f.adjusted(0, 0, -1, -1));
}

void ColourWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (const auto cell = colourCellAt(at.x(), at.y()); cell && *cell != focusCell_) {
        update(focusRect(focusCell_));
        focusCell_ = *cell;
        update(focusRect(focusCell_));
    }
    button_->setDown((event->buttons() & Qt::LeftButton) && button_->geometry().contains(at));
}

void ColourWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && button_->geometry().contains(event->position().toPoint()))
        button_->setDown(true);
}

void ColourWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    button_->setDown(false);
    if (button_->geometry().contains(at)) return otherColour();
    if (!rect().contains(at)) return closeWindow();
    if (const auto cell = colourCellAt(at.x(), at.y())) {
        const std::uint32_t colour = kColourCells[static_cast<std::size_t>(*cell)];
        closeWindow();
        apply(colour);
    }
}

void ColourWindow::apply(std::uint32_t colour)
{
    if (ApplyColorToSelectionFnV(frame_.workspace(), colour) && applied) applied();
}

void ColourWindow::otherColour()
{
    // The window goes before the dialog, which its owner, the main
    // window, holds.
    auto choose = chooseOther;
    auto done = applied;
    Frame& frame = frame_;
    QWidget* owner = owner_;
    closeWindow();
    const std::optional<QColor> c = choose ? choose(owner) : std::nullopt;
    if (!c) return;
    const std::uint32_t v = colourValue(static_cast<std::uint8_t>(c->red()), static_cast<std::uint8_t>(c->green()),
                                        static_cast<std::uint8_t>(c->blue()));
    if (ApplyColorToSelectionFnV(frame.workspace(), v) && done) done();
}

void ColourWindow::closeWindow()
{
    releaseMouse();
    hide();
    close();
}

ColourWindow* openColourWindow(Frame& frame, QWidget* mainWindow, QPoint buttonTopLeft)
{
    auto* w = new ColourWindow(frame, mainWindow);
    w->move(buttonTopLeft.x(), buttonTopLeft.y() + kBelowButton);
    w->show();
    w->raise();
    w->grabMouse();
    return w;
}

}  // namespace designer
