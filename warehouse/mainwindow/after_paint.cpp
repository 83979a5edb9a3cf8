#include "warehouse/mainwindow/after_paint.h"

#include <QEvent>

namespace mainwindow {
namespace {

// A child of the window: it goes with the window, and with it a call not
// yet made.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that the paint this event starts ends first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::function<void()> then = std::move(then_);
                    deleteLater();
                    if (then) then();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
};

}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> then)
{
    new FirstPaint(window, std::move(then));
}

}  // namespace mainwindow
