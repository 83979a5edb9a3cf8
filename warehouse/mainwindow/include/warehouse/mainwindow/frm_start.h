// The login screen: user id and password against t_person, then a short
// start-up animation and the main window. Opened again over the main
// window, it changes the logged-in user.
#pragma once

#include "warehouse/kit/record_on_use.h"

#include <QDialog>

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace users {
class Cls_Person;
}
namespace kit {
struct ControlSpec;
}

namespace mainwindow {

class Frm_start : public QDialog {
    Q_OBJECT

public:
    explicit Frm_start(QWidget* parent = nullptr);
    ~Frm_start() override;

    // The clock of the pause after repeated refusals (tests set their own).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static void setClock(Clock clock);
    // Refusals in a row before the pause, and the longest pause.
    static constexpr int kFreeAttempts = 3;
    static constexpr std::chrono::seconds kLongestPause{30};
    // From the last tick of the start-up animation to the screen closing.
    static constexpr std::chrono::milliseconds kClosingPause{300};

    void cmd_CheckIn_Click();
    void cmd_Exit_Click();
    // The screen's control table, for the test that opens every screen.
    static std::span<const kit::ControlSpec> controlTable();
    bool switchMode() const { return switchMode_; }
    std::int16_t startupTicks() const { return startupTicks_; }

    static constexpr const char* kRefused = "ユーザーID又はパースワードは正しくありません！";
    static constexpr const char* kStarting = "【VUZOZIZⅡ】起動中．．．";
    static constexpr const char* kPaused = "ログインを続けて失敗したため、しばらくお待ちください。";

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refuse(const char* message);
    // The window's key preview; true when the key is used up.
    bool previewKey(int key);
    void onStartupTick();
    void onMessageTick();

    bool switchMode_ = false;
    std::int16_t startupTicks_ = 0;
    std::int16_t messageTicks_ = 0;
    int refusals_ = 0;
    std::chrono::steady_clock::time_point pausedUntil_{};
    kit::RecordOnUse<users::Cls_Person> person_;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edt_UserID = nullptr;
    QLineEdit* edt_UsePsw = nullptr;
    QPushButton* cmd_CheckIn = nullptr;
    QPushButton* cmd_Exit = nullptr;
    QProgressBar* Xbar = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Tmr_fail = nullptr;
};

}  // namespace mainwindow
