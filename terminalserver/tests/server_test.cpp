// The server over loopback TCP, driven by the terminal simulator: frames
// whole, split, merged, cut and garbled, reconnects and repeats.
#include "harness.h"
#include "sim/terminal_sim.h"
#include "streams.h"

#include <platform/testing.h>

#include <QCoreApplication>
#include <QHostInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(Server, AReplyLostWithTheConnectionComesFromTheStore)
{
    // A goods-in result: answered from the store when resent, so that it
    // is not booked twice.
    const std::string result = sim::request(3, "0011", std::string(40, '1'));
    std::string first;
    {
        sim::Terminal t(server.port(), "127.0.0.3");
        ASSERT_TRUE(t.send(result));
        first = expectConforming(t);  // read, then "lost" as the link drops
    }
    sim::Terminal t(server.port(), "127.0.0.9");  // even from another address
    ASSERT_TRUE(t.send(result));
    EXPECT_EQ(expectConforming(t), first);
    EXPECT_TRUE(server.logged("ER 重複内容受信しました。"));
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
