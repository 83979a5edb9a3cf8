// The connections' descriptors by hand: what a read finds, replies the
// socket cannot take at once, and the one epoll descriptor that tells the
// event loop which connection is ready. Over socket pairs of the test's own.
#include "terminalserver/sockets.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <set>

namespace terminalserver {
namespace {

using Outcome = Stream::Outcome;

// A connected pair: ours goes into a Stream, the peer stays the test's.
struct Pair {
    // Pair closes only the peer. The other end belongs to the Stream it is given to, or to the
    // test where there is no Stream. Both stay -1 when the pair cannot be made.
    int ours = -1, peer = -1;
    Pair()
    {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) == 0)
            ours = fds[0], peer = fds[1];
    }
    ~Pair() { closePeer(); }
    void closePeer()
    {
        if (peer >= 0) ::close(peer);
        // Makes a second call harmless: the destructor comes here again, and by then the number
        // could belong to another descriptor.
        peer = -1;
    }
    bool peerSends(std::string_view bytes) const
    {
        // True only when one send took all the bytes, which suits the short texts used here.
        return ::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
};

struct ReadCase {
    const char* name;
    std::function<void(Pair&)> peer;  // what the peer does first
    Outcome outcome;
    std::string bytes;
};

class Reads : public testing::TestWithParam<ReadCase> {};

TEST_P(Reads, TellWhatThePeerDid)
{
    Pair p;
    ASSERT_GE(p.ours, 0);
    // The peer acts before the read, so the outcome does not depend on timing.
    GetParam().peer(p);
    Stream s(p.ours);
    // The old content must be gone afterwards, even when nothing was there to read.
    std::string bytes = "left over", reason;
    EXPECT_EQ(s.read(bytes, &reason), GetParam().outcome);
    EXPECT_EQ(bytes, GetParam().bytes);
    EXPECT_EQ(reason, "") << "the peer going is no failure";
}

INSTANTIATE_TEST_SUITE_P(Stream, Reads,
                         testing::Values(ReadCase{"Bytes",
                                                  [](Pair& p) {
                                                      // The length is given because the text holds a zero
                                                      // byte. The literal is split because \x02 followed
                                                      // by an a would be read as one longer hex number.
                                                      ASSERT_TRUE(
                                                          p.peerSends(std::string("\x02"
                                                                                  "a\0b\x03",
                                                                                  5)));
                                                  },
                                                  Outcome::Open,
                                                  std::string("\x02"
                                                              "a\0b\x03",
                                                              5)},
                                         ReadCase{"NothingYet", [](Pair&) {}, Outcome::Open, ""},
                                         ReadCase{"PeerClosed", [](Pair& p) { p.closePeer(); }, Outcome::Closed, ""},
                                         ReadCase{"PeerHalfClosed", [](Pair& p) { ::shutdown(p.peer, SHUT_WR); },
                                                  Outcome::Closed, ""},
                                         // Its close, with our bytes unread, resets the stream.
                                         ReadCase{"PeerReset",
                                                  [](Pair& p) {
                                                      ASSERT_EQ(::send(p.ours, "x", 1, MSG_NOSIGNAL), 1);
                                                      p.closePeer();
                                                  },
                                                  Outcome::Closed, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Stream, AFailedReadGivesTheSystemsReason)
{
    // A descriptor that is open but no socket makes the receive itself fail, which must be told
    // apart from a peer that closed.
    Stream s(::open("/dev/null", O_RDONLY | O_CLOEXEC));  // no socket at all
    ASSERT_TRUE(s.isOpen());
    std::string bytes, reason;
    EXPECT_EQ(s.read(bytes, &reason), Outcome::Failed);
    EXPECT_EQ(reason, std::strerror(ENOTSOCK));
}

// More than the socket buffers hold: the rest waits and leaves whole and in
// order as the peer reads.
TEST(Stream, WhatTheSocketCannotTakeWaitsForThePeer)
{
    Pair p;
    ASSERT_GE(p.ours, 0);
    // A small send buffer makes sure that half a megabyte cannot all leave at once.
    const int small = 4096;
    ::setsockopt(p.ours, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    std::string sent;
    // Running numbers make each stretch of the text different, so lost or swapped pieces show up.
    for (int i = 0; sent.size() < 512 * 1024; ++i) sent += std::to_string(i) + ",";
    Stream s(p.ours);
    std::string reason;
    ASSERT_EQ(s.write(sent.substr(0, 1000), &reason), Outcome::Open);
    // Open is the outcome although bytes remain: what waits is no failure.
    ASSERT_EQ(s.write(sent.substr(1000), &reason), Outcome::Open);
    ASSERT_GT(s.pending(), 0u) << "the socket took it all: no test of the queue";
    EXPECT_LT(s.pending(), sent.size());

    std::string received;
    char buffer[8192];
    // Each turn makes room by reading and then flushes more. The limit ends the test if the queue
    // stops moving.
    for (int turn = 0; received.size() < sent.size() && turn < 100000; ++turn) {
        ssize_t n = ::recv(p.peer, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) received.append(buffer, std::size_t(n));
        ASSERT_EQ(s.flush(&reason), Outcome::Open) << reason;
    }
    EXPECT_EQ(s.pending(), 0u);
    // Compared as a truth value, so that a failure does not print both long texts.
    EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes, or out of order";
}

// Like a read, a write reports the peer's going as Closed and leaves the reason empty.
TEST(Stream, AWriteToAPeerThatWentIsAClose)
{
    Pair p;
    ASSERT_GE(p.ours, 0);
    p.closePeer();
    Stream s(p.ours);
    std::string reason;
    EXPECT_EQ(s.write("reply", &reason), Outcome::Closed);
    EXPECT_EQ(reason, "");
}

TEST(Stream, ClosingDropsTheDescriptorAndWhatWaits)
{
    Pair p;
    ASSERT_GE(p.ours, 0);
    {
        Stream s(p.ours);
        // After the move only one Stream holds the descriptor, so the end of the block closes it
        // once.
        Stream moved = std::move(s);
        EXPECT_FALSE(s.isOpen());
        EXPECT_EQ(moved.descriptor(), p.ours);
    }
    EXPECT_EQ(::fcntl(p.ours, F_GETFD), -1) << "the descriptor is still open";
    char c;
    // The peer does not block: were the other end still open, this would give -1 at once, not 0.
    EXPECT_EQ(::recv(p.peer, &c, 1, 0), 0) << "the peer sees the end of the stream";
}

// The event loop's part: the ids of the connections that are ready (on
// every turn while they are, so as sets).
class Set : public testing::Test {
protected:
    std::set<quint64> readable, writable;
    SocketSet set{{[this](quint64 id) { readable.insert(id); }, [this](quint64 id) { writable.insert(id); }}};
    Pair seven, nine;

    void SetUp() override
    {
        std::string reason;
        ASSERT_TRUE(set.open(&reason)) << reason;
        // The number passed here, not the descriptor, is what the callbacks receive.
        ASSERT_TRUE(set.add(seven.ours, 7, &reason)) << reason;
        ASSERT_TRUE(set.add(nine.ours, 9, &reason)) << reason;
    }
    // Turns of the event loop until something is ready, or a while.
    void turns()
    {
        readable.clear(), writable.clear();
        // A test that expects nothing waits the full 300 ms; the others stop at the first
        // callback.
        QElapsedTimer t;
        t.start();
        while (readable.empty() && writable.empty() && t.elapsed() < 300) QCoreApplication::processEvents();
        // One more round, so that a further connection that is ready gets its callback too.
        QCoreApplication::processEvents();
    }
};

TEST_F(Set, NamesTheConnectionThatHasBytes)
{
    ASSERT_TRUE(nine.peerSends("abc"));
    turns();
    EXPECT_EQ(readable, std::set<quint64>{9});
    EXPECT_TRUE(writable.empty()) << "writes are watched only while replies wait";
}

// A close is reported as readable; the read that follows is what finds the end.
TEST_F(Set, NamesAConnectionThePeerClosed)
{
    seven.closePeer();
    turns();
    EXPECT_EQ(readable, std::set<quint64>{7});
}

TEST_F(Set, WatchesWritesOnlyWhileAsked)
{
    // An idle socket with room in its buffer is ready for writing at once, so the callback comes
    // without any traffic.
    set.watchWrites(seven.ours, 7, true);
    turns();
    EXPECT_EQ(writable, std::set<quint64>{7});
    set.watchWrites(seven.ours, 7, false);
    turns();
    EXPECT_TRUE(writable.empty());
}

TEST_F(Set, ARemovedDescriptorIsNoLongerNamed)
{
    // Removed before the bytes arrive, while the descriptor itself stays open.
    set.remove(nine.ours);
    ASSERT_TRUE(nine.peerSends("abc"));
    turns();
    EXPECT_TRUE(readable.empty());
    ::close(seven.ours), ::close(nine.ours);
}

TEST(SocketSet, AnAddBeforeOpeningFails)
{
    // open() is left out on purpose; the add must fail and say why.
    SocketSet set({[](quint64) {}, [](quint64) {}});
    Pair p;
    std::string reason;
    EXPECT_FALSE(set.add(p.ours, 1, &reason));
    EXPECT_NE(reason, "");
    ::close(p.ours);
}

}  // namespace
}  // namespace terminalserver
