// The terminal server's network side: one Qt event loop owns the listening
// socket, every connection with its reassembler and send queue, and the
// terminal table with its repeat store.
#pragma once

#include "terminalserver/dispatch.h"
#include "terminalserver/framing.h"
#include "terminalserver/server_view.h"

#include <QHostAddress>
#include <QObject>

#include <functional>
#include <memory>
#include <string_view>

class QTcpServer;
class QTcpSocket;

namespace terminalserver {

// One trace-log entry: a tag ("IF", "RX", "TX", "ER") and its text.
using LogSink = std::function<void(std::string_view tag, std::string_view text)>;

struct ServerOptions {
    QHostAddress address = QHostAddress::Any;
    quint16 port = 12001;
    // How long a started frame may wait for its remaining bytes.
    int partialFrameMs = 3000;
    // Replies not yet taken by the peer; a peer that lets more pile up is
    // not reading and is cut off (its replies stay stored for repeats).
    qint64 sendQueueBytes = 64 * 1024;
};

class TerminalServer : public QObject {
    Q_OBJECT
public:
    TerminalServer(ServerOptions options, ServerData data, const platform::Clock& clock, LogSink log,
                   QObject* parent = nullptr);
    ~TerminalServer() override;

    // False after a logged failure (address in use, ...).
    bool start();
    void stop();
    quint16 port() const;
    int connectionCount() const;
    // The window, when there is one; it must outlive the server's use.
    void setView(ServerView* view) { view_ = view; }

signals:
    void connectionsChanged(int count);
    void frameServed(int terminal, QString code);

private:
    struct Connection;
    void accept();
    void receive(Connection& c);
    void process(Connection& c, const std::vector<FrameEvent>& events);
    void answer(Connection& c, const std::string& frame);
    void send(Connection& c, std::string_view bytes);
    void close(Connection& c);
    void log(std::string_view tag, std::string_view text) const;
    void line(const std::string& text) const;

    ServerOptions options_;
    ServerData data_;
    const platform::Clock& clock_;
    LogSink log_;
    TerminalTable terminals_;
    QTcpServer* listener_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<std::unique_ptr<Connection>> closed_;
    ServerView* view_ = nullptr;
};

}  // namespace terminalserver
