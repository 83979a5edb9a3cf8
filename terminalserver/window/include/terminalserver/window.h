// Floorlink's small window: the received and sent status texts, the
// connection log and the turning square, a thin layer over the server's
// three view calls. Once the server serves, the first tick of the
// animation hides the window into the desktop's notification area, whose
// icon brings it back; minimizing hides it there as well. Five clicks on
// the square between two resets of the click count ask whether to end the
// program; the close box ends it at once. Without a notification area the
// window stays where it is, so that it can always be reached.
#pragma once

#include "platform/clock.h"
#include "terminalserver/server_view.h"

#include <QRect>
#include <QWidget>

class QLabel;
class QListWidget;
class QSystemTrayIcon;
class QTimer;

namespace terminalserver {

class FloorlinkWindow : public QWidget, public ServerView {
public:
    static constexpr int kMaxLogLines = 500;
    static constexpr const char* kIdleStatus = "機械No.:--    区分:----  待機";
    static constexpr const char* kCaption = "【VUZOZIZⅡ HTｻｰﾊﾞｰ】-Ver1.03-3";
    static constexpr const char* kTrayTip = "HTｻｰﾊﾞｰ";
    static constexpr const char* kExitQuestion = "終了します。良いですか？";
    static constexpr const char* kExitCaption = "警告";
    // The square: its place in the window and its frames.
    static constexpr QRect square() { return {20, 20, 64, 64}; }
    static constexpr int kFrames = 11;
    static constexpr int kClicksToEnd = 5;
    static constexpr int kAnimationMs = 1000, kClickResetMs = 3000;

    // withTray: whether the desktop has a notification area (by default
    // asked of the desktop).
    explicit FloorlinkWindow(const platform::Clock& clock, QWidget* parent = nullptr);
    FloorlinkWindow(const platform::Clock& clock, bool withTray, QWidget* parent = nullptr);
    ~FloorlinkWindow() override;

    void addConnectionLogLine(std::string_view text) override;
    void showReceivedStatus(std::string_view text) override;
    void showSentStatus(std::string_view text) override;

    // The server serves: the animation and the click reset run, and the
    // icon goes into the notification area.
    void startServing();
    // The timers' ticks: what the timers run, and what a test fires.
    void animationTick();
    void clickResetTick();

    QLabel* receivedStatus() const { return received_; }
    QLabel* sentStatus() const { return sent_; }
    QListWidget* connectionLog() const { return log_; }
    QSystemTrayIcon* trayIcon() const { return tray_; }
    // The frame the next paint of the square shows, 0 to kFrames - 1.
    int nextFrame() const { return frame_; }
    int clicks() const { return clicks_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void hideToTray();
    void restoreFromTray();

    const platform::Clock& clock_;
    const bool withTray_;
    QLabel* received_;
    QLabel* sent_;
    QListWidget* log_;
    QTimer* animation_;
    QTimer* clickReset_;
    QSystemTrayIcon* tray_ = nullptr;
    int frame_ = 0;
    int clicks_ = 0;
    bool serving_ = false;
    bool firstTick_ = true;
};

}  // namespace terminalserver
