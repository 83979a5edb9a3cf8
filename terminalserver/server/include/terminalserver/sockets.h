// The terminals' connections on plain descriptors, watched together through
// one epoll descriptor: the event loop sees only that one, so a turn of the
// loop, and with it a request, costs the same however many terminals are
// connected. Qt's dispatcher polls every socket notifier on every turn, a
// thousand idle connections doubled what a request cost.
#pragma once

#include <QObject>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace terminalserver {

// One connection's descriptor and the bytes of replies the peer has not
// taken yet. Owns the descriptor.
class Stream {
public:
    enum class Outcome {
        Open,
        Closed,  // the peer ended the stream or reset it
        Failed,  // with the system's reason
    };
    explicit Stream(int descriptor = -1) : fd_(descriptor) {}
    ~Stream() { close(); }
    Stream(Stream&& other) noexcept;
    Stream& operator=(Stream&& other) noexcept;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    int descriptor() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // What has arrived, up to one buffer; nothing when nothing has.
    Outcome read(std::string& bytes, std::string* reason);
    // Sends what the socket takes at once and keeps the rest for flush.
    Outcome write(std::string_view bytes, std::string* reason);
    Outcome flush(std::string* reason);
    std::size_t pending() const { return pending_.size(); }
    // Drops what was not sent.
    void close();

private:
    int fd_;
    std::string pending_;
};

class SocketSet : public QObject {
public:
    // Each with the id the descriptor was added under. readable comes also
    // at the end of the stream and on an error: the read tells which.
    struct Handlers {
        std::function<void(quint64 id)> readable;
        std::function<void(quint64 id)> writable;
    };
    explicit SocketSet(Handlers handlers, QObject* parent = nullptr);
    ~SocketSet() override;

    // On the thread whose event loop is to serve the set; false with the
    // system's reason.
    bool open(std::string* reason);
    bool add(int descriptor, quint64 id, std::string* reason);
    // writable is called while this is on: while replies wait for the peer.
    void watchWrites(int descriptor, quint64 id, bool on);
    void remove(int descriptor);

private:
    void ready();

    Handlers handlers_;
    int epoll_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace terminalserver
