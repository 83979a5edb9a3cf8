// The server over loopback TCP, driven by the terminal simulator: frames
// whole, split, merged, cut and garbled, reconnects and repeats.
#include "harness.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "sim/terminal_sim.h"
#include "streams.h"
#include "terminalserver/replies.h"

#include <QHostInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

namespace terminalserver {
namespace {

using harness::Harness;
using harness::SharedClock;

class Server : public testing::Test {
protected:
    SharedClock clock;
    Harness server{clock};
    std::vector<std::string> texts;  // every A field the terminals got

    std::string expectConforming(sim::Terminal& t)
    {
        std::optional<sim::Reply> r = t.reply();
        if (!r) return "<no reply>";
        EXPECT_EQ(sim::check(*r, &texts), "") << r->bytes;
        return r->bytes;
    }
    void TearDown() override
    {
        std::string all;
        for (const std::string& s : texts) all += s;
        EXPECT_NE(platform::testing::iconvProgram("CP932", "UTF-8", all), "<iconv failed>");
    }
};

std::string timeReply(const std::string& terminal, const std::string& stamp)
{
    return "\x02" + terminal +
           "h0030"
           "1096" +
           terminal + stamp + std::string(12, ' ') + "\x03";
}

using streams::kTime;
using streams::StreamCase;

class Streams : public Server, public testing::WithParamInterface<StreamCase> {};

TEST_P(Streams, EveryFrameIsAnsweredOnce)
{
    ASSERT_TRUE(server.started());
    sim::Terminal t(server.port(), "127.0.0.3");
    streams::expectStream(t, GetParam(), &texts);
}

INSTANTIATE_TEST_SUITE_P(Tcp, Streams, testing::ValuesIn(streams::streamCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Server, ByteByByteIsOneFrame)
{
    sim::Terminal t(server.port(), "127.0.0.3");
    for (char c : kTime) ASSERT_TRUE(t.send(std::string(1, c)));
    EXPECT_EQ(expectConforming(t), timeReply("03", "202612312359"));
}

TEST_F(Server, WhileOneTrickleTheOthersAreAnswered)
{
    sim::Terminal slow(server.port(), "127.0.0.1");
    std::thread trickle([&] {
        for (char c : sim::request(1, "0091")) {
            slow.send(std::string(1, c));
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    });
    std::vector<std::unique_ptr<sim::Terminal>> others;
    for (int n = 2; n <= 5; ++n)
        others.push_back(std::make_unique<sim::Terminal>(server.port(), "127.0.0." + std::to_string(n)));
    for (int round = 0; round < 10; ++round) {
        for (std::size_t i = 0; i < others.size(); ++i) {
            // A different request each round, so none is a repeat.
            ASSERT_TRUE(others[i]->send(sim::request(int(i) + 2, round % 2 ? "0091" : "0026")));
            EXPECT_NE(expectConforming(*others[i]), "<no reply>");
        }
    }
    trickle.join();
    EXPECT_EQ(expectConforming(slow).substr(8, 4), "1096");
}

// With ALLOWFROM only its addresses are served: a connection from any
// other is closed unanswered, and the log names its address.
TEST(AllowFrom, AConnectionFromAnAddressOutsideTheListIsRefused)
{
    SharedClock clock;
    Harness server(clock, 300, {}, ServerOptions{}.sendQueueBytes, harness::harnessData(), QHostAddress::LocalHost,
                   ParseAllowList("127.0.0.2, 10.1.0.0/16").networks);
    ASSERT_TRUE(server.started());
    EXPECT_TRUE(server.logged("IF 端末の接続を受け付けるアドレス: 127.0.0.2, 10.1.0.0/16"));

    sim::Terminal outside(server.port(), "127.0.0.1");
    ASSERT_TRUE(outside.connected()) << "the system accepts before the server looks";
    outside.send(kTime);
    EXPECT_TRUE(outside.closedByServer(30000));
    EXPECT_FALSE(outside.reply(0));
    EXPECT_TRUE(server.logged("ER 接続を拒否しました（ALLOWFROM にないアドレス）: 127.0.0.1"));

    sim::Terminal inside(server.port(), "127.0.0.2");
    ASSERT_TRUE(inside.send(kTime));
    std::optional<sim::Reply> r = inside.reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code(), "1096");
    EXPECT_FALSE(server.logged("接続を拒否しました（ALLOWFROM にないアドレス）: 127.0.0.2"));
}

// A list of nothing but malformed entries lets nobody in.
TEST(AllowFrom, AnEmptyListRefusesEveryone)
{
    SharedClock clock;
    Harness server(clock, 300, {}, ServerOptions{}.sendQueueBytes, harness::harnessData(), QHostAddress::LocalHost,
                   ParseAllowList("floor-network").networks);
    ASSERT_TRUE(server.started());
    EXPECT_TRUE(server.logged("IF [FLOORLINK] ALLOWFROM に使えるアドレスがありません"));
    sim::Terminal t(server.port(), "127.0.0.1");
    EXPECT_TRUE(t.closedByServer(30000));
}

// Without the setting every address is served, and the start says so once.
TEST_F(Server, WithoutAllowFromEveryAddressIsServedAndTheLogSaysSo)
{
    std::size_t said = 0;
    for (const std::string& l : server.log()) said += l.find("ALLOWFROM がありません") != std::string::npos;
    EXPECT_EQ(said, 1u);
    for (const char* from : {"127.0.0.1", "127.0.0.9"}) {
        sim::Terminal t(server.port(), from);
        ASSERT_TRUE(t.send(kTime));
        EXPECT_NE(expectConforming(t), "<no reply>") << from;
    }
    EXPECT_FALSE(server.logged("接続を拒否しました"));
}

// Every user list asked for is logged with the asking peer's address; its
// passwords are not.
TEST_F(Server, AUserListRequestIsLoggedWithThePeersAddress)
{
    sim::Terminal t(server.port(), "127.0.0.5");
    ASSERT_TRUE(t.send(sim::request(4, "0027")));
    ASSERT_TRUE(t.reply());
    EXPECT_TRUE(server.logged("IF ユーザー一覧要求受信 端末: 04 アドレス: 127.0.0.5"));
}

TEST_F(Server, ANewConnectionFromTheSameAddressClosesTheOld)
{
    sim::Terminal old(server.port(), "127.0.0.7");
    ASSERT_TRUE(old.send(kTime));
    expectConforming(old);
    sim::Terminal again(server.port(), "127.0.0.7");
    EXPECT_TRUE(old.closedByServer());
    ASSERT_TRUE(again.send(sim::request(3, "0026")));
    EXPECT_EQ(expectConforming(again).substr(8, 4), "1066");
    EXPECT_TRUE(server.logged("IF 重複接続を削除しました"));
    // The window lists the old socket's closing before the new connection.
    std::vector<std::string> lines = server.lines();
    auto closing = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.rfind("接続を閉じます: ", 0) == 0; });
    auto connected = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
        return l.rfind("接続しました ", 0) == 0 && l.ends_with(" アドレス: 127.0.0.7");
    });
    ASSERT_NE(closing, lines.end());
    ASSERT_NE(connected, lines.rend());
    EXPECT_LT(closing - lines.begin(), lines.rend() - connected - 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.ends_with(" アドレス: 127.0.0.7"); }),
              2);
}

TEST_F(Server, TheWindowsLogBeginsWithTheHostAndPort)
{
    std::vector<std::string> lines = server.lines();
    ASSERT_FALSE(lines.empty());
    std::string host = QHostInfo::localHostName().toStdString();
    EXPECT_EQ(lines[0].rfind("待機開始: " + host + " [", 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("] ポート番号 " + std::to_string(server.port()))) << lines[0];
}

TEST(ServerSend, AReplyThatFindsTheQueueFullClosesWithAWindowLine)
{
    SharedClock clock;
    Harness server(clock, 300, {}, 8);  // room for no reply at all
    sim::Terminal t(server.port(), "127.0.0.8");
    ASSERT_TRUE(t.send(sim::request(8, "0091")));
    EXPECT_TRUE(t.closedByServer());
    std::vector<std::string> lines = server.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "送信に失敗 : 送信待ちが上限を超えました"), lines.end());
    EXPECT_TRUE(server.logged("ER 送信に失敗しました"));
}

// A goods-in result that is kept (a stand-in that needs no database: the
// server's own run without one is a failure, which no resend may repeat).
void keptInResult(CommandContext& c)
{
    BuildInResultReply(c.reply, 0, 1);
}

TEST(Store, AReplyLostWithTheConnectionComesFromTheStore)
{
    SharedClock clock;
    PoolOptions p;
    std::atomic<int> runs{0};
    p.work = [&runs](const RequestFrame& request, const TerminalSlot* slot, dbbridge::odbc::Connection* db) {
        static const CommandEntry table[] = {{"0011", "InResult", "", Effect::Changes, &keptInResult}};
        ++runs;
        return RunCommand(request, harness::harnessData(), slot, platform::SystemClock::instance(), db, table);
    };
    Harness server(clock, 300, std::move(p));
    // Answered from the store when resent, so that it is not booked twice.
    const std::string result = sim::request(3, "0011", std::string(40, '1'));
    std::string first;
    {
        sim::Terminal t(server.port(), "127.0.0.3");
        ASSERT_TRUE(t.send(result));
        std::optional<sim::Reply> r = t.reply();  // read, then "lost" as the link drops
        ASSERT_TRUE(r);
        first = r->bytes;
    }
    sim::Terminal t(server.port(), "127.0.0.9");  // even from another address
    ASSERT_TRUE(t.send(result));
    std::optional<sim::Reply> again = t.reply();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bytes, first);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(server.logged("ER 重複内容受信しました。"));
}

// Without a database the result fails: the resend runs again.
TEST_F(Server, AFailedResultIsNotRepeatedFromTheStore)
{
    const std::string result = sim::request(3, "0011", std::string(40, '1'));
    sim::Terminal t(server.port(), "127.0.0.3");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(t.send(result));
        const std::string reply = expectConforming(t);
        ASSERT_GE(reply.size(), 22u);
        EXPECT_EQ(reply.substr(8, 4) + "/" + reply.substr(19, 3), "1099/301");
    }
    EXPECT_FALSE(server.logged("ER 重複内容受信しました。"));
}

TEST_F(Server, ATimeRequestSentAgainGetsTheTimeOfNow)
{
    {
        sim::Terminal t(server.port(), "127.0.0.3");
        ASSERT_TRUE(t.send(kTime));
        EXPECT_EQ(expectConforming(t), timeReply("03", "202612312359"));
    }
    clock.set(platform::makeLocalTime(2027, 1, 1, 0, 5));
    // Byte for byte the same, on another connection from another address.
    sim::Terminal t(server.port(), "127.0.0.9");
    ASSERT_TRUE(t.send(kTime));
    EXPECT_EQ(expectConforming(t), timeReply("03", "202701010005"));
    EXPECT_FALSE(server.logged("ER 重複内容受信しました。"));
}

TEST_F(Server, AReadOfNothingClosesTheConnection)
{
    sim::Terminal t(server.port(), "127.0.0.4");
    ASSERT_TRUE(t.send(sim::request(4, "0091")));
    expectConforming(t);
    t.shutdownWrite();
    EXPECT_TRUE(t.closedByServer());
    EXPECT_FALSE(t.reply(100)) << "no negative reply to an empty read";
}

// The server's own descriptor of the connection from address, as its
// "接続しました" line names it; -1 when no such line came.
int acceptedDescriptor(const Harness& server, const std::string& address)
{
    for (int waited = 0; waited < 3000; waited += 20) {
        for (const std::string& l : server.lines()) {
            if (l.rfind("接続しました ", 0) == 0 && l.ends_with(" アドレス: " + address))
                return std::stoi(l.substr(std::string("接続しました ").size()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

bool eventually(const std::function<bool()>& done)
{
    for (int waited = 0; waited < 5000; waited += 20) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

int socketOption(int fd, int level, int name)
{
    int value = -1;
    socklen_t size = sizeof value;
    return ::getsockopt(fd, level, name, &value, &size) == 0 ? value : -1;
}

// A handheld that lost its network sends nothing more: only keep-alive
// probes find it.
TEST_F(Server, EveryConnectionProbesAPeerThatWentAway)
{
    sim::Terminal t(server.port(), "127.0.0.5");
    int fd = acceptedDescriptor(server, "127.0.0.5");
    ASSERT_GE(fd, 0);
    const ServerOptions::KeepAlive k;
    EXPECT_EQ(socketOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(socketOption(fd, IPPROTO_TCP, TCP_KEEPIDLE), k.idleSeconds);
    EXPECT_EQ(socketOption(fd, IPPROTO_TCP, TCP_KEEPINTVL), k.intervalSeconds);
    EXPECT_EQ(socketOption(fd, IPPROTO_TCP, TCP_KEEPCNT), k.probes);
}

TEST_F(Server, AConnectionThePeerClosedIsNamedInItsClosingLine)
{
    int fd = -1;
    {
        sim::Terminal t(server.port(), "127.0.0.6");
        fd = acceptedDescriptor(server, "127.0.0.6");
        ASSERT_GE(fd, 0);
    }
    const std::string closing = "接続を閉じます: " + std::to_string(fd);
    EXPECT_TRUE(eventually([&] { return server.logged("IF " + closing); }));
    std::vector<std::string> lines = server.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), closing), lines.end());
    EXPECT_FALSE(server.logged("接続を閉じます: -1"));
}

// Line feeds between list entries, zero bytes in fields, STX and ETX: each
// frame is one line of the trace log, whole.
TEST_F(Server, FramesAreLoggedWithTheirControlBytesNamed)
{
    sim::Terminal t(server.port(), "127.0.0.3");
    ASSERT_TRUE(t.send(sim::request(3, "0007", std::string("a\nb\0c", 5))));
    expectConforming(t);
    EXPECT_TRUE(server.logged("RX <STX>03h00090007a<LF>b<NUL>c<ETX>"));
    ASSERT_TRUE(t.send(sim::request(3, "0026")));
    expectConforming(t);
    // The warehouse list: one entry, ended by its line feed.
    std::vector<std::string> log = server.log();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) {
                               return l.rfind("TX <STX>03h00381066", 0) == 0 && l.ends_with("<LF><ETX>");
                           }),
              log.end());
    for (const std::string& l : log) {
        EXPECT_EQ(l.find_first_of(std::string("\x02\x03\n\0", 4)), std::string::npos) << l;
    }
}

// The trace log's own texts are UTF-8: a frame's CP932 text is written so,
// its names and captions as the terminal shows them.
TEST_F(Server, FrameTextIsLoggedAsUtf8)
{
    sim::Terminal t(server.port(), "127.0.0.3");
    ASSERT_TRUE(t.send(sim::request(3, "0007", platform::text::cp932("部品コード"))));
    expectConforming(t);
    EXPECT_TRUE(server.logged("RX <STX>03h00140007部品コード<ETX>"));
    ASSERT_TRUE(t.send(sim::request(3, "0026")));
    expectConforming(t);
    std::vector<std::string> log = server.log();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) {
                               return l.rfind("TX <STX>03h00381066", 0) == 0 && l.find("倉庫一") != std::string::npos;
                           }),
              log.end());
    for (const std::string& l : log) EXPECT_TRUE(platform::text::toUtf16(l).has_value()) << l;
}

// A peer can make the server write a line at will; each such line is
// written once a minute for its peer, and the next one counts the rest.
TEST(AllowFrom, RefusalsAreLoggedOnceAMinuteWithTheirCount)
{
    SharedClock clock;
    Harness server(clock, 300, {}, ServerOptions{}.sendQueueBytes, harness::harnessData(), QHostAddress::LocalHost,
                   ParseAllowList("127.0.0.2").networks);
    ASSERT_TRUE(server.started());
    const std::string refusal = "接続を拒否しました（ALLOWFROM にないアドレス）: 127.0.0.1";
    auto refusals = [&] {
        std::vector<std::string> out;
        for (const std::string& l : server.log())
            if (l.find("127.0.0.1") != std::string::npos || l.find("接続要求") != std::string::npos) out.push_back(l);
        return out;
    };
    for (int i = 0; i < 20; ++i) {
        sim::Terminal outside(server.port(), "127.0.0.1");
        ASSERT_TRUE(outside.closedByServer(30000));
    }
    EXPECT_EQ(refusals(), std::vector<std::string>{"ER " + refusal});
    clock.set(platform::makeLocalTime(2027, 1, 1, 0, 0));
    sim::Terminal outside(server.port(), "127.0.0.1");
    ASSERT_TRUE(outside.closedByServer(30000));
    EXPECT_EQ(refusals(), (std::vector<std::string>{
                              "ER " + refusal, "ER " + refusal + "（前回の記録から同じ記録 19 件を省略しました）"}));
    EXPECT_EQ(server.lines().size(), 3u) << "the start and the two refusals";
}

TEST_F(Server, FramingErrorsAreLoggedOnceAMinute)
{
    sim::Terminal t(server.port(), "127.0.0.3");
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(t.send("garbage"));
        ASSERT_TRUE(t.reply()) << "the negative reply";
    }
    std::size_t said = 0;
    for (const std::string& l : server.log()) said += l.find("STXコードがありません") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

// A burst of terminals waits in the listen queue, which is as long as the
// system lets it be.
TEST_F(Server, TheListenQueueIsTheSystemsLongest)
{
    int somaxconn = 0;
    std::ifstream("/proc/sys/net/core/somaxconn") >> somaxconn;
    ASSERT_GT(somaxconn, 0);
    std::string command = "ss -ltnH 'sport = :" + std::to_string(server.port()) + "' 2>/dev/null";
    std::FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char state[32] = {}, local[64] = {};
    int queued = -1, backlog = -1;
    int fields = std::fscanf(p, "%31s %d %d %63s", state, &queued, &backlog, local);
    ::pclose(p);
    if (fields != 4) GTEST_SKIP() << "ss cannot show listening sockets here";
    EXPECT_EQ(backlog, somaxconn) << state << " " << local;
}

// A time request on a socket of the test's own: the reply's code.
std::string askTime(int fd, int terminal)
{
    std::string time = sim::request(terminal, "0091");
    if (::send(fd, time.data(), time.size(), MSG_NOSIGNAL) != ssize_t(time.size())) return "<not sent>";
    pollfd pf{fd, POLLIN, 0};
    char reply[64] = {};
    if (::poll(&pf, 1, 3000) != 1 || ::recv(fd, reply, sizeof reply, 0) < 12) return "<no reply>";
    return std::string(reply + 8, 4);
}

// The descriptor limit of the process, lowered for a test and set back.
class DescriptorLimit {
public:
    DescriptorLimit() { ::getrlimit(RLIMIT_NOFILE, &saved_); }
    ~DescriptorLimit() { restore(); }
    // No descriptor can be opened any more: every number below the lowest
    // free one is taken.
    bool exhaust()
    {
        int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowest < 0) return false;
        ::close(lowest);
        rlimit low = saved_;
        low.rlim_cur = rlim_t(lowest);
        return ::setrlimit(RLIMIT_NOFILE, &low) == 0;
    }
    void restore() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST_F(Server, OutOfDescriptorsItRestsLogsOnceAndServesTheConnected)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime probes memory through a pipe of its own: in a
    // process without a free descriptor it reports sound objects as bad.
    GTEST_SKIP() << "out of descriptors the sanitizers cannot check memory";
#endif
    sim::Terminal connected(server.port(), "127.0.0.2");
    ASSERT_TRUE(connected.send(sim::request(2, "0026")));
    EXPECT_EQ(expectConforming(connected).substr(8, 4), "1066");
    // The newcomer's socket exists before the limit; its connect needs none.
    int newcomer = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(newcomer, 0);
    sockaddr_in local{}, remote{};
    local.sin_family = remote.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.12", &local.sin_addr);
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    remote.sin_port = htons(std::uint16_t(server.port()));
    ASSERT_EQ(::bind(newcomer, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);

    DescriptorLimit limit;
    ASSERT_TRUE(limit.exhaust());
    ASSERT_EQ(::connect(newcomer, reinterpret_cast<sockaddr*>(&remote), sizeof remote), 0);
    EXPECT_TRUE(eventually([&] { return server.logged("ER 接続に失敗しました"); }));
    // A busy loop on the failing accept would take a whole core meanwhile.
    const double before = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_LT(cpuSeconds() - before, 0.5) << "the server spins on the failing accept";
    std::vector<std::string> log = server.log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "ER 接続に失敗しました"), 1) << "told once, not per try";
    ASSERT_TRUE(connected.send(sim::request(2, "0091")));
    EXPECT_EQ(expectConforming(connected).substr(8, 4), "1096") << "the connected terminal is still served";

    limit.restore();
    EXPECT_GE(acceptedDescriptor(server, "127.0.0.12"), 0) << "accepting did not resume";
    EXPECT_EQ(askTime(newcomer, 12), "1096");
    ::close(newcomer);
    EXPECT_TRUE(server.logged("IF 接続の受付を再開しました"));
}

// Every address: IPv4 terminals and IPv6 ones on one socket, an IPv4 peer
// known by its IPv4 address (so that its reconnect replaces it).
TEST(ServerStart, OnEveryAddressIPv4AndIPv6PeersAreServed)
{
    SharedClock clock;
    Harness server(clock, 300, {}, ServerOptions{}.sendQueueBytes, harness::harnessData(), QHostAddress::Any);
    ASSERT_TRUE(server.started());
    sim::Terminal old(server.port(), "127.0.0.4");
    ASSERT_GE(acceptedDescriptor(server, "127.0.0.4"), 0);
    sim::Terminal v4(server.port(), "127.0.0.4");
    EXPECT_TRUE(old.closedByServer());
    ASSERT_TRUE(v4.send(sim::request(4, "0091")));
    std::optional<sim::Reply> r = v4.reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code(), "1096");

    int v6 = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 loopback{};
    loopback.sin6_family = AF_INET6;
    loopback.sin6_addr = in6addr_loopback;
    loopback.sin6_port = htons(std::uint16_t(server.port()));
    if (v6 < 0 || ::connect(v6, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback) != 0) {
        if (v6 >= 0) ::close(v6);
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    EXPECT_EQ(askTime(v6, 5), "1096");
    ::close(v6);
    EXPECT_GE(acceptedDescriptor(server, "::1"), 0);
}

TEST(ServerStart, APortInUseIsALoggedFailure)
{
    SharedClock clock;
    Harness first(clock);
    ServerOptions options;
    options.address = QHostAddress::LocalHost;
    options.port = quint16(first.port());
    std::vector<std::string> log;
    TerminalServer second(options, ServerData{}, clock, [&](std::string_view tag, std::string_view text) {
        log.push_back(std::string(tag) + " " + std::string(text));
    });
    EXPECT_FALSE(second.start());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].rfind("ER ソケットのバインドに失敗", 0), 0u);
}

}  // namespace
}  // namespace terminalserver
