// The LAN transport: a TCP (or connected UDP) connection per kind. The
// 12 dot/mm build tries five times with growing waits, spaces a new
// connect at least 100 ms after the last close and makes its sockets one
// at a time process-wide; the 24 dot/mm build connects once; the RZ53
// connects once and spaces only its command connection, by 50 ms.
#include "transport.h"

#include "printengine/protocols/rz74/frame.h"
#include "printengine/protocols/rz74/params.h"

#include "platform/net/tcp_client.h"
#include "platform/net/udp_link.h"

#include "common/yvlib.h"

#include <array>
#include <mutex>
#include <thread>

namespace rz74 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::IoResult;
using platform::IoStatus;
namespace proto = printengine::protocols::rz74;

std::mutex& creationMutex()
{
    static std::mutex m;
    return m;
}

std::uint32_t detailOf(const IoResult& r)
{
    switch (r.status) {
        case IoStatus::TimedOut:
            return kTimedOut;
        case IoStatus::Closed:
            return r.why.find("refused") != std::string::npos ? kRefused : kReset;
        default:
            return static_cast<std::uint32_t>(errno ? errno : 1);
    }
}

struct Connection {
    platform::net::TcpClient tcp;
    platform::net::UdpLink udp;
    bool udpMode = false;
    std::chrono::milliseconds timeout{10000};
    std::string pending;  // bytes received past the last frame

    bool isOpen() const { return udpMode ? udp.isOpen() : tcp.isOpen(); }
    platform::Channel& channel() { return udpMode ? static_cast<platform::Channel&>(udp) : tcp; }
    void close()
    {
        tcp.close();
        udp.close();
        pending.clear();
    }
};

class LanTransport final : public Transport {
public:
    explicit LanTransport(const LanRules& rules) : rules_(rules) {}
    ~LanTransport() override { closeAll(); }

    void retarget(const Target& t) override
    {
        if (t.address != target_.address || t.udp != target_.udp || t.commandPort != target_.commandPort ||
            t.statusPort != target_.statusPort)
            closeAll();
        target_ = t;
    }
    const Target& target() const override { return target_; }

    LinkResult open(Which which, bool fresh) override
    {
        const std::uint16_t port = which == Which::Command ? target_.commandPort : target_.statusPort;
        if (target_.address == 0 || port == 0) return {plugins::kErrorNoAddress, plugins::kNoError};
        Connection& c = conn(which);
        if (c.isOpen() && !fresh) return {};
        if (c.isOpen()) close(which);
        if (rules_.spacing > 0ms && (which == Which::Command || !rules_.spaceCommandOnly)) {
            // A printer needs a moment after a close before it accepts again.
            const auto since = Clock::now() - lastClose_;
            if (since < rules_.spacing) {
                const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(rules_.spacing - since);
                OutputDebugStringEx("<RZ> delay %dms...\r\n", int(rest.count()));
                std::this_thread::sleep_for(rest);
            }
        }
        c.udpMode = target_.udp;
        c.timeout = 10000ms;
        const bool simple = rules_.attempts <= 1;
        LinkResult last;
        for (int i = 0; i < rules_.attempts; ++i) {
            const auto wait = simple ? 5000ms : std::chrono::milliseconds(1500 + 500 * i);
            const IoResult r = connectOnce(c, port, wait);
            if (r.ok()) return {};
            last = {simple && r.why.rfind("socket", 0) == 0 ? 60402u : 60401u, detailOf(r)};
            OutputDebugStringEx("connect to %s:%d failed, LE=%u, try again...\r\n",
                                proto::addressText(target_.address).c_str(), port, last.detail);
            if (i + 1 < rules_.attempts) std::this_thread::sleep_for(1000ms);
        }
        OutputDebugStringEx("connect aborted.\r\n");
        closeAll();
        return last;
    }

    int exchange(int flags, Which which, std::string_view request, std::string& reply, std::size_t size,
                 LinkResult& r) override
    {
        r = {};
        if (r = open(which, false); !r.ok()) return kOpenFailed;
        Connection& c = conn(which);
        if (!(flags & kNoSend) && !request.empty()) {
            const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(request.data()), request.size());
            IoResult w = c.channel().write(bytes, c.timeout);
            if (!w.ok() && w.status == IoStatus::Closed && !(flags & kNoReconnect)) {
                if (!open(which, true).ok()) {
                    r = {60403, detailOf(w)};
                    return kSendFailed;
                }
                w = conn(which).channel().write(bytes, conn(which).timeout);
            }
            if (!w.ok()) {
                r = {60403, detailOf(w)};
                return w.bytes == 0 && w.status == IoStatus::Ok ? kSentNothing : kSendFailed;
            }
        }
        if (size == 0 || (flags & kNoReceive)) return 0;
        const bool sent = !(flags & kNoSend) && !request.empty();
        LinkResult pending;
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::string data;
            IoResult got = receive(conn(which), data, size, !sent);
            if (!got.ok() && got.status == IoStatus::Closed && !(flags & kNoReconnect) && data.empty()) {
                if (!open(which, true).ok()) {
                    r = {60404, detailOf(got)};
                    return kReceiveFailed;
                }
                got = receive(conn(which), data, size, !sent);
            }
            if (!got.ok() && !(rules_.silenceIsATry && sent && got.status == IoStatus::TimedOut)) {
                r = {60404, detailOf(got)};
                return kReceiveFailed;
            }
            if (got.ok() && (!sent || matches(proto::payloadOf(request), proto::payloadOf(data)))) {
                reply = data;
                return static_cast<int>(data.size());
            }
            if (pending.ok() || rules_.silenceIsATry) pending = {60302, plugins::kNoError};
        }
        r = pending;
        return kNoMatch;
    }

    void close(Which which) override
    {
        conn(which).close();
        if (which == Which::Command || !rules_.spaceCommandOnly) lastClose_ = Clock::now();
    }
    bool isOpen(Which which) const override { return conns_[static_cast<std::size_t>(which)].isOpen(); }
    void setTimeout(Which which, std::chrono::milliseconds t) override { conn(which).timeout = t; }
    void drain(Which which) override
    {
        Connection& c = conn(which);
        if (!c.isOpen()) return;
        c.pending.clear();
        std::array<std::uint8_t, 16> piece;
        while (c.channel().read(piece, 0ms).ok()) {
        }
    }

private:
    Connection& conn(Which w) { return conns_[static_cast<std::size_t>(w)]; }

    IoResult connectOnce(Connection& c, std::uint16_t port, std::chrono::milliseconds wait)
    {
        if (c.udpMode) {
            // The printer answers datagrams to the port it was sent from.
            std::unique_lock<std::mutex> held;
            if (rules_.creationLock) held = std::unique_lock(creationMutex());
            return c.udp.open(target_.address, port, port);
        }
        return c.tcp.connect(proto::addressText(target_.address), port, wait,
                             rules_.creationLock ? &creationMutex() : nullptr);
    }

    IoResult receive(Connection& c, std::string& out, std::size_t size, bool any)
    {
        return receiveReply(c.channel(), c.pending, out, size, any, c.timeout);
    }

    bool matches(std::string_view request, std::string_view reply) const
    {
        return rules_.matches ? rules_.matches(request, reply) : proto::RzReplyMatches(request, reply);
    }

    LanRules rules_;
    Target target_;
    std::array<Connection, 2> conns_;
    Clock::time_point lastClose_{};
};

}  // namespace

std::unique_ptr<Transport> makeLanTransport(const LanRules& rules)
{
    return std::make_unique<LanTransport>(rules);
}

}  // namespace rz74
