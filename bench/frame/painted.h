// What the two start-up programs of the benchmark share: the moment their
// first window has painted is told to the benchmark by a byte on standard
// output, and the program ends there.
// No figure of its own: the start-up benchmark prints its goal.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <unistd.h>

namespace bench_startup {

class PaintedSignal : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !told_) {
            // After the window's own paint handler has run.
            told_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    const char done = '1';
                    (void)!::write(STDOUT_FILENO, &done, 1);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool told_ = false;
};

inline void tellWhenPainted(QWidget* window)
{
    window->installEventFilter(new PaintedSignal(window));
}

}  // namespace bench_startup
