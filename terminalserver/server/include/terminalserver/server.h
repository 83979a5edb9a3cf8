// The terminal server's network side: one Qt event loop owns the listening
// socket, every connection with its reassembler and send queue, and the
// terminal table with its repeat store; the database workers (workers.h)
// run the commands. Requests of one terminal number run one at a time and
// in order, since the repeat check needs the reply to the one before;
// requests of other numbers run side by side.
#pragma once

#include "terminalserver/allow_from.h"
#include "terminalserver/dispatch.h"
#include "terminalserver/framing.h"
#include "terminalserver/listener.h"
#include "terminalserver/server_view.h"
#include "terminalserver/sockets.h"
#include "terminalserver/workers.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace terminalserver {

struct ServerOptions {
    QHostAddress address = QHostAddress::Any;
    quint16 port = 12001;
    // How long a started frame may wait for its remaining bytes.
    int partialFrameMs = 3000;
    // Replies not yet taken by the peer; a peer that lets more pile up is
    // not reading and is cut off (its replies stay stored for repeats).
    qint64 sendQueueBytes = 64 * 1024;
    // Frames of one terminal number waiting for the reply to the one before;
    // a terminal sends one and waits, so more mean a peer that does not.
    std::size_t waitingFrames = 16;
    // A handheld that lost its network sends no close: keep-alive probes
    // find it after idle + interval x probes seconds (two minutes) and
    // the connection is closed as a failed read.
    struct KeepAlive {
        int idleSeconds = 60;
        int intervalSeconds = 10;
        int probes = 6;
    } keepAlive;
    // How long accepting rests after it failed for want of descriptors or
    // memory; the connections meanwhile wait in the listen queue.
    int acceptPauseMs = 1000;
    // The addresses and networks terminals may connect from; nothing:
    // every address. A connection from elsewhere is closed unanswered.
    std::optional<std::vector<AllowedNetwork>> allowFrom;
};

// The database workers behind the server.
struct PoolOptions {
    int size = 1;
    ConnectionOpener open;   // empty: the workers run without a database
    RequestWork work;        // empty: the command table (RunCommand)
    TriggerFolder triggers;  // where committed results' trigger files go
    ConnectionWarmer warm;   // empty: WarmUpConnection
};

class TerminalServer : public QObject {
    Q_OBJECT
public:
    TerminalServer(ServerOptions options, ServerData data, const platform::Clock& clock, LogSink log,
                   PoolOptions pool = {}, QObject* parent = nullptr);
    ~TerminalServer() override;

    // False after a logged failure (address in use, ...).
    bool start();
    void stop();
    quint16 port() const;
    int connectionCount() const;
    int workerCount() const;
    // The window, when there is one; it must outlive the server's use.
    void setView(ServerView* view) { view_ = view; }

signals:
    void connectionsChanged(int count);
    // A reply went out: its terminal number and reply code.
    void frameServed(int terminal, QString code);

private:
    struct Connection;
    // The requests of one terminal number: the one at a worker and those
    // that wait for it, each with the connection it came on.
    struct Lane {
        std::deque<std::pair<quint64, std::string>> waiting;
        bool busy = false;
    };
    struct InFlight {
        int lane = 0;
        quint64 connection = 0;
    };
    void accept(int descriptor);
    bool admits(int descriptor);
    void logAdmitted() const;
    void receive(Connection& c);
    void process(Connection& c, const std::vector<FrameEvent>& events);
    void queue(Connection& c, const std::string& frame);
    void advance(int lane);
    void served(quint64 ticket, const QByteArray& reply, qulonglong cut, bool kept);
    void reply(Connection& c, const std::string& bytes);
    Connection* connection(quint64 id) const;
    void send(Connection& c, std::string_view bytes);
    void sent(Connection& c, Stream::Outcome outcome, const std::string& reason);
    bool ended(Connection& c, Stream::Outcome outcome, std::string_view lineText, std::string_view traceText,
               const std::string& reason);
    void close(Connection& c);
    void failed(Connection& c, std::string_view lineText, std::string_view traceText, std::string_view reason);
    void log(std::string_view tag, std::string_view text) const;
    void line(const std::string& text) const;
    // A line that a peer can make the server write at will (a refused
    // connect, a malformed frame): logged, and shown when shown, once a
    // minute for each peer and text; the next one counts those left out.
    void logOncePerMinute(const std::string& peer, std::string_view text, bool shown);

    ServerOptions options_;
    ServerData data_;
    const platform::Clock& clock_;
    LogSink log_;
    TerminalTable terminals_;
    std::map<int, Lane> lanes_;  // by the terminal number as read
    std::unordered_map<quint64, InFlight> inFlight_;
    quint64 nextTicket_ = 1, nextConnection_ = 1;
    std::unique_ptr<WorkerPool> pool_;
    SocketSet* sockets_;
    Listener* listener_;
    // By id and by peer address, so that neither a reply nor an accept
    // walks the list: a request must cost the same with a thousand idle
    // connections.
    std::unordered_map<quint64, std::unique_ptr<Connection>> connections_;
    QHash<QHostAddress, quint64> byAddress_;
    std::vector<std::unique_ptr<Connection>> closed_;
    ServerView* view_ = nullptr;
    struct Held {
        int minute = -1;  // minutes since the day began, of the last line written
        int day = 0;      // yyyymmdd of it
        std::size_t count = 0;
    };
    std::map<std::pair<std::string, std::string>, Held> held_;  // by peer and text
};

}  // namespace terminalserver
