#include "terminalserver/server.h"

#include "terminalserver/framing.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace terminalserver {

struct TerminalServer::Connection {
    QTcpSocket* socket;
    FrameReassembler frames;
    QTimer partial;
};

TerminalServer::TerminalServer(ServerOptions options, ServerData data, const platform::Clock& clock, LogSink log,
                               QObject* parent)
    : QObject(parent),
      options_(options),
      data_(std::move(data)),
      clock_(clock),
      log_(std::move(log)),
      listener_(new QTcpServer(this))
{
    connect(listener_, &QTcpServer::newConnection, this, &TerminalServer::accept);
}

TerminalServer::~TerminalServer()
{
    stop();
}

void TerminalServer::log(std::string_view tag, std::string_view text) const
{
    if (log_) log_(tag, text);
}

void TerminalServer::line(const std::string& text) const
{
    if (view_) view_->addConnectionLogLine(text);
}

bool TerminalServer::start()
{
    if (listener_->listen(options_.address, options_.port)) {
        line("待機開始: [" + listener_->serverAddress().toString().toStdString() + "] ポート番号 " +
             std::to_string(listener_->serverPort()));
        return true;
    }
    std::string text = "ソケットのバインドに失敗 : " + listener_->errorString().toStdString();
    line(text);
    log("ER", text);
    return false;
}

void TerminalServer::stop()
{
    bool listening = listener_->isListening();
    listener_->close();
    while (!connections_.empty()) close(*connections_.front());
    if (listening) line("サービスを停止しました");
}

quint16 TerminalServer::port() const
{
    return listener_->serverPort();
}
int TerminalServer::connectionCount() const
{
    return int(connections_.size());
}

void TerminalServer::accept()
{
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        log("IF", "接続要求を受信しました");
        // A terminal that reconnects replaces its old connection.
        QHostAddress peer = socket->peerAddress();
        auto same = std::find_if(connections_.begin(), connections_.end(), [&](const auto& c) {
            return !peer.isNull() && c->socket->peerAddress().isEqual(peer, QHostAddress::TolerantConversion);
        });
        if (same != connections_.end()) {
            close(**same);
            log("IF", "重複接続を削除しました");
        }
        auto c = std::make_unique<Connection>();
        c->socket = socket;
        c->partial.setSingleShot(true);
        Connection* raw = c.get();
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { receive(*raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, raw] {
            log("IF", "切断要求を受信しました");
            close(*raw);
        });
        connect(&c->partial, &QTimer::timeout, this, [this, raw] {
            std::vector<FrameEvent> events;
            raw->frames.expire(events);
            process(*raw, events);
        });
        connections_.push_back(std::move(c));
        log("IF", "接続しました " + std::to_string(socket->socketDescriptor()) +
                      " アドレス: " + peer.toString().toStdString());
        emit connectionsChanged(connectionCount());
    }
}

void TerminalServer::receive(Connection& c)
{
    QByteArray bytes = c.socket->readAll();
    log("RX", std::string_view(bytes.constData(), std::size_t(bytes.size())));
    std::vector<FrameEvent> events;
    c.frames.feed(std::string_view(bytes.constData(), std::size_t(bytes.size())), events);
    process(c, events);
}

void TerminalServer::process(Connection& c, const std::vector<FrameEvent>& events)
{
    for (const FrameEvent& e : events) {
        if (!c.socket) return;  // closed on a send failure
        if (e.kind == FrameEvent::Kind::Nak) {
            log("ER", e.nak == NakCode::NoStx ? "STXコードがありません" : "ETXコードがありません");
            send(c, e.bytes);
        } else {
            answer(c, e.bytes);
        }
    }
    // The time a started frame may take runs from its last bytes.
    if (c.socket && c.frames.pending())
        c.partial.start(options_.partialFrameMs);
    else
        c.partial.stop();
}

void TerminalServer::answer(Connection& c, const std::string& frame)
{
    RequestFrame request(frame);
    std::string terminal(request.bytes().substr(1, 2)), code(request.code());
    if (view_) view_->showReceivedStatus(statusText(terminal, code, "受信"));
    Served served = ServeFrame(request, data_, terminals_, clock_);
    if (served.repeated) log("ER", "重複内容受信しました。");
    send(c, served.reply);
    log("TX", served.reply);
    if (view_) view_->showSentStatus(statusText(terminal, served.reply.substr(8, 4), "送信"));
    emit frameServed(request.terminal(), QString::fromLatin1(request.code().data(), int(request.code().size())));
}

void TerminalServer::send(Connection& c, std::string_view bytes)
{
    if (!c.socket) return;
    if (c.socket->bytesToWrite() + qint64(bytes.size()) > options_.sendQueueBytes) {
        log("ER", "送信に失敗しました");
        close(c);
        return;
    }
    c.socket->write(bytes.data(), qint64(bytes.size()));
}

void TerminalServer::close(Connection& c)
{
    auto it = std::find_if(connections_.begin(), connections_.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == connections_.end()) return;
    std::unique_ptr<Connection> owned = std::move(*it);
    connections_.erase(it);
    QTcpSocket* socket = owned->socket;
    owned->socket = nullptr;
    std::string text = "接続を閉じます: " + std::to_string(socket->socketDescriptor());
    log("IF", text);
    line(text);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    // The record may be in use further up the stack (a send failed while
    // its frames were answered): it goes once the event is done.
    owned->partial.stop();
    closed_.push_back(std::move(owned));
    QTimer::singleShot(0, this, [this] { closed_.clear(); });
    emit connectionsChanged(connectionCount());
}

}  // namespace terminalserver
