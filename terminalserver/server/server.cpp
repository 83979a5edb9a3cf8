#include "terminalserver/server.h"

#include "terminalserver/framing.h"
#include "terminalserver/log_text.h"
#include "terminalserver/replies.h"
#include "terminalserver/warm_up.h"

#include <QHostInfo>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace terminalserver {

namespace {

// The host's first IPv4 address as its name resolves, empty when it does not.
std::string firstIpv4OfHost()
{
    for (const QHostAddress& a : QHostInfo::fromName(QHostInfo::localHostName()).addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString().toStdString();
    return "";
}

// One key per peer: an IPv4 address seen through an IPv6 socket is that
// IPv4 address.
QHostAddress addressKey(const QHostAddress& a)
{
    bool v4 = false;
    quint32 ipv4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ipv4) : a;
}

// Nothing when the peer has gone already.
QHostAddress peerAddress(int fd)
{
    sockaddr_storage s{};
    socklen_t size = sizeof s;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&s), &size) != 0) return {};
    return QHostAddress(reinterpret_cast<const sockaddr*>(&s));
}

void keepAlive(int fd, const ServerOptions::KeepAlive& k)
{
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &k.idleSeconds, sizeof k.idleSeconds);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &k.intervalSeconds, sizeof k.intervalSeconds);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &k.probes, sizeof k.probes);
}

// Every trace text as one line of the log file: frames carry STX, ETX,
// line feeds between list entries and zero bytes.
LogSink escaping(LogSink sink)
{
    if (!sink) return sink;
    return
        [sink = std::move(sink)](std::string_view tag, std::string_view text) { sink(tag, EscapeControlBytes(text)); };
}

}  // namespace

struct TerminalServer::Connection {
    quint64 id = 0;  // replies find their connection by it, if still open
    // As accepted: once the peer has gone the socket no longer knows them.
    int descriptor = -1;
    QHostAddress peer;
    Stream stream;         // closed once the connection is
    bool writing = false;  // replies wait for the peer to take them
    FrameReassembler frames;
    QTimer partial;
};

TerminalServer::TerminalServer(ServerOptions options, ServerData data, const platform::Clock& clock, LogSink log,
                               PoolOptions pool, QObject* parent)
    : QObject(parent),
      options_(options),
      data_(std::move(data)),
      clock_(clock),
      log_(escaping(std::move(log))),
      terminals_(data_.warehouseLists),
      sockets_(new SocketSet({[this](quint64 id) {
                                  if (Connection* c = connection(id)) receive(*c);
                              },
                              [this](quint64 id) {
                                  Connection* c = connection(id);
                                  if (!c) return;
                                  std::string reason;
                                  const Stream::Outcome outcome = c->stream.flush(&reason);
                                  sent(*c, outcome, reason);
                              }},
                             this)),
      listener_(new Listener({[this](int descriptor) { accept(descriptor); },
                              [this](const std::string& reason) {
                                  // Told once until an accept works again.
                                  line("接続に失敗しました : " + reason);
                                  this->log("ER", "接続に失敗しました");
                              },
                              [this] { this->log("IF", "接続の受付を再開しました"); }},
                             options.acceptPauseMs, this))
{
    RequestWork work = pool.work;
    if (!work)
        work = [this](const RequestFrame& request, const TerminalSlot* slot, dbbridge::odbc::Connection* db) {
            return RunCommand(request, data_, slot, clock_, db);
        };
    ConnectionWarmer warm = pool.warm;
    if (!warm)
        warm = [this](dbbridge::odbc::Connection& db, std::string* error) {
            return WarmUpConnection(db, data_, error);
        };
    pool_ = std::make_unique<WorkerPool>(pool.size, std::move(pool.open), std::move(work), log_,
                                         std::move(pool.triggers), std::move(warm));
    connect(pool_.get(), &WorkerPool::done, this, &TerminalServer::served);
}

TerminalServer::~TerminalServer()
{
    stop();
    // The workers read the terminal slots and the data: they end first.
    pool_.reset();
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
    // The terminals are let in once the workers can serve them: a request
    // that came before would wait for its worker's connection all the same,
    // and the floor's first round would queue behind the warm-ups. A
    // database that does not answer keeps the port closed no longer than
    // this; its workers go on trying meanwhile.
    constexpr std::chrono::seconds kWorkersReadyWait{5};
    if (!pool_->waitUntilReady(kWorkersReadyWait)) log("ER", "DB接続の準備が終わらないまま待機を開始します");
    std::string step = "受信待ちソケットの作成に失敗", reason;
    if (sockets_->open(&reason) && listener_->listen(options_.address, options_.port, &step, &reason)) {
        line("待機開始: " + QHostInfo::localHostName().toStdString() + " [" + firstIpv4OfHost() + "] ポート番号 " +
             std::to_string(listener_->port()));
        logAdmitted();
        return true;
    }
    std::string text = step + " : " + reason;
    line(text);
    log("ER", text);
    return false;
}

void TerminalServer::stop()
{
    bool listening = listener_->isListening();
    listener_->close();
    while (!connections_.empty()) close(*connections_.begin()->second);
    if (listening) line("サービスを停止しました");
}

quint16 TerminalServer::port() const
{
    return listener_->port();
}
int TerminalServer::connectionCount() const
{
    return int(connections_.size());
}
int TerminalServer::workerCount() const
{
    return pool_->size();
}

// Once at start: whom the terminals' port answers. The protocol carries
// the users' passwords, so a port open to every address is worth a line.
void TerminalServer::logAdmitted() const
{
    if (!options_.allowFrom) {
        log("IF", "[FLOORLINK] ALLOWFROM がありません: すべてのアドレスから端末の接続を受け付けます");
        return;
    }
    std::string list;
    for (const AllowedNetwork& n : *options_.allowFrom) list += (list.empty() ? "" : ", ") + n.text;
    log("IF", list.empty() ? std::string("[FLOORLINK] ALLOWFROM に使えるアドレスがありません: "
                                         "どのアドレスからの接続も受け付けません")
                           : "端末の接続を受け付けるアドレス: " + list);
}

// Whether the peer's address is one terminals may connect from; a peer
// gone before it could be asked is not.
bool TerminalServer::admits(int descriptor)
{
    if (!options_.allowFrom) return true;
    sockaddr_storage s{};
    socklen_t size = sizeof s;
    std::optional<IpAddress> peer;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&s), &size) == 0)
        peer = AddressOf(reinterpret_cast<const sockaddr*>(&s));
    if (peer && Allows(*options_.allowFrom, *peer)) return true;
    const std::string address = peer ? AddressText(*peer) : std::string("不明");
    logOncePerMinute(address, "接続を拒否しました（ALLOWFROM にないアドレス）: " + address, true);
    return false;
}

void TerminalServer::logOncePerMinute(const std::string& peer, std::string_view text, bool shown)
{
    // Bounded however many addresses come: a tally only waits to be told.
    constexpr std::size_t kMostTallies = 4096;
    if (held_.size() >= kMostTallies) std::erase_if(held_, [](const auto& e) { return e.second.count == 0; });
    const platform::LocalTime now = clock_.now();
    const int day = now.year * 10000 + now.month * 100 + now.day, minute = now.hour * 60 + now.minute;
    Held& h = held_[{peer, std::string(text)}];
    if (h.day == day && h.minute == minute) {
        ++h.count;
        return;
    }
    std::string written(text);
    if (h.count > 0) written += "（前回の記録から同じ記録 " + std::to_string(h.count) + " 件を省略しました）";
    h = {minute, day, 0};
    log("ER", written);
    if (shown) line(written);
}

void TerminalServer::accept(int descriptor)
{
    // A refused peer's connect is told by its refusal alone, at most once
    // a minute: one that connects without end would fill the disk.
    if (!admits(descriptor)) {
        ::close(descriptor);
        return;
    }
    log("IF", "接続要求を受信しました");
    const quint64 id = nextConnection_++;
    std::string reason;
    if (!sockets_->add(descriptor, id, &reason)) {
        line("接続に失敗しました : " + reason);
        log("ER", "接続に失敗しました");
        ::close(descriptor);
        return;
    }
    // A terminal that reconnects replaces its old connection.
    const QHostAddress peer = addressKey(peerAddress(descriptor));
    if (auto same = byAddress_.constFind(peer); !peer.isNull() && same != byAddress_.cend()) {
        close(*connections_.at(same.value()));
        log("IF", "重複接続を削除しました");
    }
    keepAlive(descriptor, options_.keepAlive);
    auto c = std::make_unique<Connection>();
    c->id = id;
    c->descriptor = descriptor;
    c->peer = peer;
    c->stream = Stream(descriptor);
    c->partial.setSingleShot(true);
    Connection* raw = c.get();
    connect(&c->partial, &QTimer::timeout, this, [this, raw] {
        std::vector<FrameEvent> events;
        raw->frames.expire(events);
        process(*raw, events);
    });
    if (!peer.isNull()) byAddress_.insert(peer, c->id);
    connections_.emplace(c->id, std::move(c));
    std::string text = "接続しました " + std::to_string(descriptor) + " アドレス: " + peer.toString().toStdString();
    log("IF", text);
    line(text);
    emit connectionsChanged(connectionCount());
}

void TerminalServer::receive(Connection& c)
{
    std::string bytes, reason;
    const Stream::Outcome outcome = c.stream.read(bytes, &reason);
    if (!bytes.empty()) {
        log("RX", FrameLogText(bytes));
        std::vector<FrameEvent> events;
        c.frames.feed(bytes, events);
        process(c, events);
    }
    ended(c, outcome, "受信に失敗しました", "受信に失敗しました", reason);
}

void TerminalServer::process(Connection& c, const std::vector<FrameEvent>& events)
{
    for (const FrameEvent& e : events) {
        if (!c.stream.isOpen()) return;  // closed on a send failure
        if (e.kind == FrameEvent::Kind::Nak) {
            logOncePerMinute(c.peer.toString().toStdString(),
                             e.nak == NakCode::NoStx ? "STXコードがありません" : "ETXコードがありません", false);
            send(c, e.bytes);
        } else {
            queue(c, e.bytes);
        }
    }
    // The time a started frame may take runs from its last bytes.
    if (c.stream.isOpen() && c.frames.pending())
        c.partial.start(options_.partialFrameMs);
    else
        c.partial.stop();
}

void TerminalServer::queue(Connection& c, const std::string& frame)
{
    RequestFrame request(frame);
    // By the number as read, as the slots are: "03", " 3" and "+3" name one
    // terminal, whose repeat check needs the reply to the request before.
    const int lane = request.terminal();
    std::string code(request.code());
    // The user list carries passwords: who asked for it is kept.
    if (code == "0027")
        log("IF", "ユーザー一覧要求受信 端末: " + std::string(request.bytes().substr(1, 2)) +
                      " アドレス: " + c.peer.toString().toStdString());
    if (view_) view_->showReceivedStatus(statusText(std::string(request.bytes().substr(1, 2)), code, "受信"));
    Lane& l = lanes_[lane];
    if (l.waiting.size() >= options_.waitingFrames) {
        log("ER", "応答を待たずに送られた要求が多すぎます");
        close(c);
        return;
    }
    l.waiting.emplace_back(c.id, frame);
    advance(lane);
}

// Starts the lane's next request: a repeat is answered from the store at
// once, anything else goes to a worker and the lane waits for its reply.
void TerminalServer::advance(int lane)
{
    Lane& l = lanes_[lane];
    while (!l.busy && !l.waiting.empty()) {
        auto [id, frame] = std::move(l.waiting.front());
        l.waiting.pop_front();
        Connection* c = connection(id);
        if (!c) continue;  // its terminal repeats it on the new connection
        RequestFrame request(frame);
        if (const std::string* stored = StoredReply(request, terminals_)) {
            log("ER", "重複内容受信しました。");
            reply(*c, *stored);
            continue;
        }
        terminals_.noteRequest(request);
        l.busy = true;
        quint64 ticket = nextTicket_++;
        inFlight_[ticket] = {lane, id};
        pool_->submit(ticket, std::move(frame), terminals_.slot(request.terminal()));
    }
}

void TerminalServer::served(quint64 ticket, const QByteArray& bytes, qulonglong cut, bool kept)
{
    auto it = inFlight_.find(ticket);
    if (it == inFlight_.end()) return;
    InFlight done = std::move(it->second);
    inFlight_.erase(it);
    std::string replyBytes(bytes.constData(), std::size_t(bytes.size()));
    // Stored even when its connection is gone: the terminal that lost it
    // repeats the request and gets it from the store. A command that was
    // rolled back left nothing to answer for: the operator's retry runs
    // anew, and its new answer is the one stored.
    if (kept)
        terminals_.noteReply(replyBytes);
    else
        terminals_.forgetRequest(done.lane);
    if (cut > 0)
        log("ER",
            "応答が1024バイトを超えるため " + std::to_string(cut) + " 件を切り捨てました: " + replyBytes.substr(8, 4));
    if (Connection* c = connection(done.connection)) reply(*c, replyBytes);
    lanes_[done.lane].busy = false;
    advance(done.lane);
}

// Logged and shown before the bytes go: the terminal may have its reply,
// and act on it, the moment they do.
void TerminalServer::reply(Connection& c, const std::string& bytes)
{
    log("TX", FrameLogText(TraceText(bytes)));
    std::string terminal = bytes.substr(1, 2), code = bytes.substr(8, 4);
    if (view_) view_->showSentStatus(statusText(terminal, code, "送信"));
    emit frameServed(RequestFrame(bytes).terminal(), QString::fromStdString(code));
    send(c, bytes);
}

TerminalServer::Connection* TerminalServer::connection(quint64 id) const
{
    auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second.get();
}

void TerminalServer::send(Connection& c, std::string_view bytes)
{
    if (!c.stream.isOpen()) return;
    if (qint64(c.stream.pending() + bytes.size()) > options_.sendQueueBytes) {
        failed(c, "送信に失敗", "送信に失敗しました", "送信待ちが上限を超えました");
        return;
    }
    std::string reason;
    sent(c, c.stream.write(bytes, &reason), reason);
}

// After a write or a flush: the rest waits until the peer can take it.
void TerminalServer::sent(Connection& c, Stream::Outcome outcome, const std::string& reason)
{
    if (ended(c, outcome, "送信に失敗", "送信に失敗しました", reason)) return;
    const bool writing = c.stream.pending() > 0;
    if (writing != c.writing) sockets_->watchWrites(c.stream.descriptor(), c.id, writing);
    c.writing = writing;
}

// The peer closing is no failure; true when the connection is closed.
bool TerminalServer::ended(Connection& c, Stream::Outcome outcome, std::string_view lineText,
                           std::string_view traceText, const std::string& reason)
{
    if (!c.stream.isOpen()) return true;
    if (outcome == Stream::Outcome::Closed) {
        log("IF", "切断要求を受信しました");
        close(c);
    } else if (outcome == Stream::Outcome::Failed) {
        failed(c, lineText, traceText, reason);
    }
    return !c.stream.isOpen();
}

// A read or send that failed: a window line with the reason, a trace
// line, and the connection closed (its replies stay stored for repeats).
void TerminalServer::failed(Connection& c, std::string_view lineText, std::string_view traceText,
                            std::string_view reason)
{
    if (!c.stream.isOpen()) return;
    line(std::string(lineText) + " : " + std::string(reason));
    log("ER", traceText);
    close(c);
}

void TerminalServer::close(Connection& c)
{
    auto it = connections_.find(c.id);
    if (it == connections_.end() || it->second.get() != &c) return;
    std::unique_ptr<Connection> owned = std::move(it->second);
    connections_.erase(it);
    if (auto a = byAddress_.find(owned->peer); a != byAddress_.end() && a.value() == owned->id) byAddress_.erase(a);
    std::string text = "接続を閉じます: " + std::to_string(owned->descriptor);
    log("IF", text);
    line(text);
    // What the peer has not taken goes with it.
    sockets_->remove(owned->stream.descriptor());
    owned->stream.close();
    // The record may be in use further up the stack (a send failed while
    // its frames were answered): it goes once the event is done.
    owned->partial.stop();
    closed_.push_back(std::move(owned));
    QTimer::singleShot(0, this, [this] { closed_.clear(); });
    emit connectionsChanged(connectionCount());
}

}  // namespace terminalserver
