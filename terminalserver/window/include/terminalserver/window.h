// Floorlink's small window: the received and sent status texts and the
// connection log, a thin layer over the server's three view calls.
#pragma once

#include "platform/clock.h"
#include "terminalserver/server_view.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace terminalserver {

class FloorlinkWindow : public QWidget, public ServerView {
public:
    static constexpr int kMaxLogLines = 500;
    static constexpr const char* kIdleStatus = "機械No.:--    区分:----  待機";

    explicit FloorlinkWindow(const platform::Clock& clock, QWidget* parent = nullptr);

    void addConnectionLogLine(std::string_view text) override;
    void showReceivedStatus(std::string_view text) override;
    void showSentStatus(std::string_view text) override;

    QLabel* receivedStatus() const { return received_; }
    QLabel* sentStatus() const { return sent_; }
    QListWidget* connectionLog() const { return log_; }

private:
    const platform::Clock& clock_;
    QLabel* received_;
    QLabel* sent_;
    QListWidget* log_;
};

}  // namespace terminalserver
