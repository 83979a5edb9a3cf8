/*
 * Builds the small status window from fixed places in dialog units and carries it through its
 * states: idle, serving, hidden and brought back. The constructor lays everything out but leaves
 * the timers stopped; startServing() starts them and, where allowed, creates the notification
 * icon. From then on a non-null tray_ is what permits hiding, both on the first tick and on
 * minimizing. The animation tick only requests a paint, and the paint itself moves the frame on.
 * Clicks on the square add up until the other timer clears them.
 */
#include "terminalserver/window.h"

#include "platform/ui/message.h"
#include "platform/ui/units.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace terminalserver {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

using platform::ui::pixelsFromDialogUnits;

// The window's places in dialog units.
constexpr QRect kClient(0, 0, 235, 121);
// Relative to the window, not to the group around it, since the labels are the window's own
// children. At two pixels a unit this becomes (208, 36, 226, 24).
constexpr QRect kReceived(104, 18, 113, 12);
constexpr QRect kSent(104, 36, 113, 12);
constexpr QRect kLog(11, 67, 210, 40);

// The fixed captions: the two groups first, so that what lies in them is
// drawn over them.
struct Caption {
    const char* text;
    QRect place;
    // Chooses a titled group box; otherwise the text is a centred label in a plain frame.
    bool group;
};
constexpr Caption kCaptions[] = {
    {.text = "状況", .place = QRect(61, 7, 164, 48), .group = true},
    {.text = "接続ログ", .place = QRect(7, 56, 218, 58), .group = true},
    {.text = "受信", .place = QRect(65, 18, 30, 10), .group = false},
    {.text = "送信", .place = QRect(65, 36, 30, 10), .group = false},
};

// Where the window sits: at the lower right of the desktop's work area.
constexpr int kRightGap = 5, kBottomGap = 10;

// The parent owns the label and deletes it.
QLabel* statusLabel(QWidget* parent, const QRect& place)
{
    auto* label = new QLabel(qs(FloorlinkWindow::kIdleStatus), parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(pixelsFromDialogUnits(place));
    return label;
}

// Must run before the status labels and the log are made: later siblings lie on top, and a group
// box made after them would cover them.
void addCaptions(QWidget* window)
{
    for (const Caption& c : kCaptions) {
        QWidget* w;
        if (c.group) {
            w = new QGroupBox(qs(c.text), window);
        } else {
            auto* label = new QLabel(qs(c.text), window);
            label->setAlignment(Qt::AlignCenter);
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            w = label;
        }
        w->setGeometry(pixelsFromDialogUnits(c.place));
    }
}

// One frame of the square: a ring of dots, the frame's own dot lit.
void drawFrame(QPainter& p, const QRect& square, int frame)
{
    p.fillRect(square, QColor(0xF4, 0xF4, 0xF0));
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(square).center();
    // Sizes follow the square's width, so one routine serves the window and the 16-pixel icon. At
    // 64 pixels the ring's radius is 21.76 and the lit dot's 6.27, together 28.03, which stays
    // within the half width of 32.
    const double radius = square.width() * 0.34, dot = square.width() * 0.07;
    for (int i = 0; i < FloorlinkWindow::kFrames; ++i) {
        // Dot 0 is at the top because a quarter turn is taken off, and as y grows downwards the
        // dots follow clockwise, about 32.7 degrees apart.
        const double angle = 2 * std::numbers::pi * i / FloorlinkWindow::kFrames - std::numbers::pi / 2;
        const QPointF at(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        p.setPen(Qt::NoPen);
        p.setBrush(i == frame ? QColor(0x20, 0x70, 0xC0) : QColor(0xC8, 0xC8, 0xC8));
        p.drawEllipse(at, i == frame ? dot * 1.4 : dot, i == frame ? dot * 1.4 : dot);
    }
}

QIcon trayPicture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // The icon is a still picture, the frame with the top dot lit.
    drawFrame(p, picture.rect(), 0);
    return QIcon(picture);
}

}  // namespace

// The desktop is asked once, here; a notification area that appears or goes later does not change
// withTray_.
FloorlinkWindow::FloorlinkWindow(const platform::Clock& clock, QWidget* parent)
    : FloorlinkWindow(clock, QSystemTrayIcon::isSystemTrayAvailable(), parent)
{
}

// The clock is held by reference and must outlive the window.
FloorlinkWindow::FloorlinkWindow(const platform::Clock& clock, bool withTray, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      withTray_(withTray),
      received_(nullptr),
      sent_(nullptr),
      log_(nullptr),
      animation_(new QTimer(this)),
      clickReset_(new QTimer(this))
{
    setWindowTitle(qs(kCaption));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The children sit at fixed places without a layout, so the window may not be resized.
    setFixedSize(pixelsFromDialogUnits(kClient).size());
    addCaptions(this);
    received_ = statusLabel(this, kReceived);
    sent_ = statusLabel(this, kSent);
    log_ = new QListWidget(this);
    log_->setGeometry(pixelsFromDialogUnits(kLog));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // right() and bottom() name the last pixel inside the area, hence the added 1. In a work
        // area of 1920 by 1040 at the origin, a window of 470 by 242 goes to (1445, 788).
        move(area.right() + 1 - width() - kRightGap, area.bottom() + 1 - height() - kBottomGap);
    }
    animation_->setInterval(kAnimationMs);
    clickReset_->setInterval(kClickResetMs);
    connect(animation_, &QTimer::timeout, this, &FloorlinkWindow::animationTick);
    connect(clickReset_, &QTimer::timeout, this, &FloorlinkWindow::clickResetTick);
}

// Labels, log, timers and icon are children of the window, and QWidget deletes them with it.
FloorlinkWindow::~FloorlinkWindow() = default;

void FloorlinkWindow::addConnectionLogLine(std::string_view text)
{
    // Read once, so that the parts of the stamp belong to one moment.
    platform::LocalTime t = clock_.now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d\t", t.hour, t.minute, t.second, t.millisecond);
    // The oldest line goes when the list is full.
    while (log_->count() >= kMaxLogLines) delete log_->takeItem(0);
    log_->addItem(QString::fromLatin1(stamp) + qs(text));
    log_->scrollToBottom();
}

void FloorlinkWindow::showReceivedStatus(std::string_view text)
{
    received_->setText(qs(text));
}
void FloorlinkWindow::showSentStatus(std::string_view text)
{
    sent_->setText(qs(text));
}

void FloorlinkWindow::startServing()
{
    // A second call would create a second icon and connect it too.
    if (serving_) return;
    serving_ = true;
    animation_->start();
    clickReset_->start();
    if (withTray_) {
        // Set only here; the first tick and changeEvent() test this pointer before they hide the
        // window.
        tray_ = new QSystemTrayIcon(trayPicture(), this);
        tray_->setToolTip(qs(kTrayTip));
        // A left click brings the window back; the menu button does nothing.
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            if (why == QSystemTrayIcon::Trigger) restoreFromTray();
        });
        tray_->show();
    }
    // Shows the square at once instead of at the first tick a second later.
    update();
}

void FloorlinkWindow::animationTick()
{
    update(square());
    // About a second after serving began the window goes to the
    // notification area.
    if (!firstTick_) return;
    // Spent even without an icon, so the window is hidden this way at most once.
    firstTick_ = false;
    if (tray_) hideToTray();
}

void FloorlinkWindow::clickResetTick()
{
    // The timer runs at its own pace, not from the first click: three clicks just before a tick
    // and two just after it leave a count of 2.
    clicks_ = 0;
}

void FloorlinkWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!serving_) return;
    QPainter p(this);
    // Whatever causes the paint moves the frame on, also uncovering the window; the tick is only
    // the regular cause. After frame 10 comes frame 0.
    drawFrame(p, square(), frame_);
    // Each paint shows the next frame.
    frame_ = (frame_ + 1) % kFrames;
}

void FloorlinkWindow::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !square().contains(event->position().toPoint())) return;
    // The second press of a double click counts too, as QWidget hands it on to this method by
    // default. The count is not cleared by asking, so after a No each further click asks again
    // until the reset.
    if (++clicks_ < kClicksToEnd) return;
    namespace ui = platform::ui;
    const ui::Button answer = ui::showMessage({.title = kExitCaption,
                                               .text = kExitQuestion,
                                               .icon = ui::Icon::Exclamation,
                                               .buttons = ui::Buttons::YesNo,
                                               .defaultButton = ui::Button::No,
                                               .closeButton = ui::Button::No});
    if (answer == ui::Button::Yes) close();
}

// Hiding changes the window's flags, which Qt does by hiding the window and setting it up anew. It
// is therefore put off until this event has been dealt with.
void FloorlinkWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimized, the window goes to the notification area when its icon
    // is there; else it stays minimized as any window.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_)
        QTimer::singleShot(0, this, &FloorlinkWindow::hideToTray);
}

void FloorlinkWindow::hideToTray()
{
    // No task-bar button while it is away.
    setWindowFlag(Qt::Tool, true);
    // Changing a flag already hides the window; this call also covers the case where the flag was
    // set before.
    hide();
}

// The flag goes first, because changing it hides the window. showNormal() then also clears the
// minimized state, which show() would keep.
void FloorlinkWindow::restoreFromTray()
{
    setWindowFlag(Qt::Tool, false);
    showNormal();
    raise();
    activateWindow();
}

}  // namespace terminalserver
