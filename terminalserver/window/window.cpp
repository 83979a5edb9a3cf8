#include "terminalserver/window.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace terminalserver {

namespace {
QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QLabel* statusLabel(QWidget* parent)
{
    auto* label = new QLabel(qs(FloorlinkWindow::kIdleStatus), parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}
}  // namespace

FloorlinkWindow::FloorlinkWindow(const platform::Clock& clock, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      received_(statusLabel(this)),
      sent_(statusLabel(this)),
      log_(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Floorlink"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(received_);
    layout->addWidget(sent_);
    layout->addWidget(log_);
}

void FloorlinkWindow::addConnectionLogLine(std::string_view text)
{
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

}  // namespace terminalserver
