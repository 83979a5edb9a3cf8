// The listening socket of the terminal server, on the event loop.
//
// By hand rather than through QTcpServer, for two things it does not give:
// out of descriptors its accept fails at once on every turn of the loop,
// for ever and without a word, while the listening socket stays readable;
// here accepting rests for a moment instead, the failure is told once, and
// the open connections are served meanwhile. And the listen queue is the
// system's longest, so that a burst of terminals waits in it rather than
// having its connects dropped and retried a second later.
#pragma once

#include <QHostAddress>
#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace terminalserver {

class Listener : public QObject {
public:
    struct Handlers {
        std::function<void(int descriptor)> accepted;  // owns the descriptor
        // The first failed accept of a run, with the system's reason.
        std::function<void(const std::string& reason)> failed;
        // The first accept after a failed one.
        std::function<void()> resumed;
    };
    Listener(Handlers handlers, int pauseMs, QObject* parent = nullptr);
    ~Listener() override;

    // Opens the socket; false with the failed step's window text
    // ("ソケットのバインドに失敗", ...) and the system's reason.
    bool listen(const QHostAddress& address, quint16 port, std::string* step, std::string* reason);
    void close();
    bool isListening() const { return fd_ >= 0; }
    quint16 port() const;

private:
    void readable();

    Handlers handlers_;
    int pauseMs_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool paused_ = false;
};

}  // namespace terminalserver
