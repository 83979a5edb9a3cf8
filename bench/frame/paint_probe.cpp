// Preloaded by the start-up benchmark into the program it starts (the
// warehouse program as installed, or the plain dialog): once the first
// top-level window has painted, writes the window's class name and a line
// end to the file descriptor named by BENCH_PAINTED_FD and ends the
// program's event loop. Neither program knows of it: each is timed as it
// is built and installed, with the same probe's cost on both sides.
// No figure of its own: it runs inside the two programs bench_startup
// times, on the one core that benchmark pins them to.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

class PaintedSignal : public QObject {
public:
    explicit PaintedSignal(int fd) : fd_(fd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (told_ || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow()) return false;
        told_ = true;
        // Queued: after the window's own paint handler and the flush of
        // its backing store.
        const std::string line = std::string(widget->metaObject()->className()) + "\n";
        QMetaObject::invokeMethod(
            this,
            [fd = fd_, line] {
                (void)!::write(fd, line.data(), line.size());
                QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    int fd_;
    bool told_ = false;
};

void installProbe()
{
    const char* fd = std::getenv("BENCH_PAINTED_FD");
    if (!fd || !*fd) return;
    QCoreApplication::instance()->installEventFilter(new PaintedSignal(std::atoi(fd)));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
