/*
 * Paints a borderless start-up window with a picture and the version text in a white box, and
 * closes it by a timer. The constructor draws the picture once into a pixmap; each paint copies it
 * and measures the version in the font it is drawn with, so the box fits the text. ShowSplashFnV
 * reads the system flags, creates and shows the window and starts the timer. Closing deletes the
 * window, so the returned pointer, null when the splash is suppressed, must not be used after
 * that.
 */
#include "splash_window.h"

#include "common/yvlib.h"
#include "platform/text.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace designer::app {

namespace {

constexpr int kShownMs = 3000;
constexpr int kVersionRow = 4;
constexpr int kPictureWidth = 440, kPictureHeight = 200;
constexpr int kTextRight = 422, kFrameLeftGap = 8, kFrameRight = 430, kFrameTop = 170, kTextTop = 171;

// The program's own picture, drawn here: the resource library's is not
// delivered.
QPixmap drawPicture()
{
    QPixmap p(kPictureWidth, kPictureHeight);
    QPainter g(&p);
    QLinearGradient shade(0, 0, 0, kPictureHeight);
    shade.setColorAt(0, QColor(24, 64, 120));
    shade.setColorAt(1, QColor(180, 205, 235));
    g.fillRect(p.rect(), shade);
    QFont title("Arial");
    title.setPixelSize(36);
    title.setBold(true);
    g.setFont(title);
    g.setPen(Qt::white);
    g.drawText(QRect(20, 30, kPictureWidth - 40, 50), Qt::AlignLeft | Qt::AlignVCenter, "YvFmt");
    QFont subtitle("Arial");
    subtitle.setPixelSize(16);
    g.setFont(subtitle);
    g.drawText(QRect(22, 84, kPictureWidth - 40, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("ラベルデザイナー"));
    return p;
}

QFont versionFont()
{
    QFont f("Arial");
    f.setPixelSize(15);
    f.setBold(true);
    f.setStyleStrategy(QFont::PreferQuality);
    return f;
}

}  // namespace

SplashVersionBox splashVersionBox(int textWidth, int textHeight)
{
    // Both corner points belong to the frame. A text 100 wide and 17 high gives a frame from x 314
    // to 430 and y 170 to 189, with the text starting at x 322.
    return {.frame = QRect(QPoint(kTextRight - kFrameLeftGap - textWidth, kFrameTop),
                           QPoint(kFrameRight, kFrameTop + 2 + textHeight)),
            .text = QRect(kTextRight - textWidth, kTextTop, textWidth, textHeight)};
}

SplashWindow::SplashWindow(const std::string& version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(drawPicture()),
      version_(QString::fromStdString(version))
{
    setObjectName("MarquillInfoClass");
    // close() frees the object, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(picture_.size());
    // Centred on the desktop at the picture's size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), picture_.size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void SplashWindow::finish()
{
    close();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.drawPixmap(0, 0, picture_);
    // Set before measuring, because the box is sized from the painter's current font.
    g.setFont(versionFont());
    const QFontMetrics m(g.font());
    const SplashVersionBox box = splashVersionBox(m.horizontalAdvance(version_), m.height());
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    // The outline covers the rectangle's last column and row.
    g.drawRect(box.frame.adjusted(0, 0, -1, -1));
    g.drawText(box.text, Qt::AlignLeft | Qt::AlignTop, version_);
}

SplashWindow* ShowSplashFnV()
{
    std::uint32_t flags = 0;
    GetSystemFlagFnV(nullptr, &flags);
    if (flags & YV_SYSFLAG_NO_SPLASH) return nullptr;
    const char* version = GetVersionStringFnPUB(kVersionRow);
    auto* splash = new SplashWindow(platform::text::utf8(version ? version : ""));
    splash->show();
    // The window is the timer's context object, so Qt drops the call if the window is already
    // gone.
    QTimer::singleShot(kShownMs, splash, &SplashWindow::finish);
    return splash;
}

}  // namespace designer::app
