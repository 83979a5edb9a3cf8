// A TCP relay on a loopback port in front of the database server, which a
// test takes down and brings back as a restart of the server would: every
// link through it ends at once, and until it is back a connect is accepted
// and closed at once.
#pragma once

#include "platform/ini.h"
#include "platform/testing.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace terminalserver::testing_proxy {

// One thread does all the relaying and is the only user of the links while it runs. The test
// steers it through atomic flags, so no lock is needed.
class LoopbackProxy {
public:
    LoopbackProxy(std::string host, int port) : host_(std::move(host)), port_(port)
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // The port is left at 0, so the system picks a free one, and getsockname then reads it
        // back into the same address. The calls must run in this order, which the short-circuit
        // keeps.
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listen_, 64) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("the relay cannot listen on loopback");
        ownPort_ = ntohs(a.sin_port);
        // Started last, since run() uses the listening socket at once. Connections that arrive
        // earlier wait in the listen queue.
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackProxy()
    {
        stopping_ = true;
        // The thread must have ended before the links are closed here, as until then it may still
        // be using or changing them.
        thread_.join();
        for (auto& [a, b] : links_) closePair(a, b);
        ::close(listen_);
    }
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    int port() const { return ownPort_; }
    // Ends every link and refuses new ones until up().
    void down() { down_ = true; }
    void up() { down_ = false; }
    // Counts the links that reached the server, including those since ended, so a rise after up()
    // shows a reconnect. Refused connects are not counted.
    int linksMade() const { return made_; }

private:
    static void closePair(int a, int b)
    {
        ::close(a);
        ::close(b);
    }
    int connectServer() const
    {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found) != 0) return -1;
        int fd = -1;
        // A host name can resolve to several addresses, such as IPv6 and IPv4 for localhost; they
        // are tried in turn until one connects. Resetting fd to -1 after a failure keeps the loop
        // going and makes -1 the result when none answers.
        for (addrinfo* ai = found; ai && fd < 0; ai = ai->ai_next) {
            fd = ::socket(ai->ai_family, ai->ai_socktype, ai->ai_protocol);
            if (fd >= 0 && ::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
                ::close(fd);
                fd = -1;
            }
        }
        ::freeaddrinfo(found);
        return fd;
    }
    // Moves what one side sent to the other; false when the link ended.
    static bool pass(int from, int to)
    {
        char buffer[65536];
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        // 0 means that the peer closed its side, a negative value an error; both end the link.
        if (n <= 0) return false;
        for (ssize_t sent = 0; sent < n;) {
            // send may take only part of the data: of 1000 bytes it may accept 600, and the next
            // turn sends the other 400. MSG_NOSIGNAL turns a write to a closed peer into an error
            // return; otherwise SIGPIPE could end the whole test process.
            const ssize_t w = ::send(to, buffer + sent, std::size_t(n - sent), MSG_NOSIGNAL);
            if (w <= 0) return false;
            sent += w;
        }
        return true;
    }
    void run()
    {
        while (!stopping_) {
            // The flag is looked at once per round, so the links end at the start of the round
            // after down(), not inside the call itself.
            if (down_ && !links_.empty()) {
                for (auto& [a, b] : links_) closePair(a, b);
                links_.clear();
            }
            // Entry 0 is the listener; link i has its client side at 1 + 2i and its server side at
            // 2 + 2i. The loop below relies on this layout.
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            for (auto& [a, b] : links_) {
                fds.push_back({a, POLLIN, 0});
                fds.push_back({b, POLLIN, 0});
            }
            // The 20 ms limit lets an idle relay notice the stop and down flags, which do not wake
            // poll by themselves.
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int client = ::accept(listen_, nullptr, nullptr);
                // A client is accepted even while the relay is down and then closed, so it sees
                // its connection end instead of waiting in the listen queue.
                const int server = client >= 0 && !down_ ? connectServer() : -1;
                if (server >= 0) {
                    links_.emplace_back(client, server);
                    ++made_;
                } else if (client >= 0) {
                    ::close(client);
                }
            }
            std::vector<std::pair<int, int>> kept;
            // The bound comes from fds and not from links_, because a link accepted in this round
            // has no poll entry yet. With one old link fds holds 3 entries, giving 1, and the new
            // link at index 1 is skipped.
            for (std::size_t i = 0; i < (fds.size() - 1) / 2; ++i) {
                const auto [a, b] = links_[i];
                const short ra = fds[1 + 2 * i].revents, rb = fds[2 + 2 * i].revents;
                // A hangup or error also goes through pass(), whose read then delivers what is
                // left or reports the end.
                const bool ok = (!(ra & (POLLIN | POLLHUP | POLLERR)) || pass(a, b)) &&
                                (!(rb & (POLLIN | POLLHUP | POLLERR)) || pass(b, a));
                if (ok)
                    kept.emplace_back(a, b);
                else
                    closePair(a, b);
            }
            // Carries over the link accepted in this round, which would otherwise be lost with its
            // sockets left open.
            kept.insert(kept.end(), links_.begin() + std::ptrdiff_t((fds.size() - 1) / 2), links_.end());
            links_ = std::move(kept);
        }
    }

    std::string host_;
    int port_;
    int listen_ = -1;
    int ownPort_ = 0;
    std::atomic<bool> stopping_{false}, down_{false};
    std::atomic<int> made_{0};
    std::vector<std::pair<int, int>> links_;  // the relay thread's own
    std::thread thread_;
};

// A relay in front of the test database's server and a data source of the
// root's odbc.ini that reaches the database through it; its name.
inline std::string relayedDsn(const platform::testing::TempRoot& root, const platform::testing::TestDatabase& db,
                              std::unique_ptr<LoopbackProxy>& proxy)
{
    const std::string odbcIni = (root.ini() / "odbc.ini").string();
    auto entries = platform::ini::Document::load(odbcIni).entries(db.dsn());
    // These values hold when the data source names no server or port; ODBC keywords are compared
    // without regard to case.
    std::string host = "localhost";
    int port = 5432;
    for (auto& [k, v] : entries) {
        if (::strcasecmp(k.c_str(), "Servername") == 0) host = v;
        if (::strcasecmp(k.c_str(), "Port") == 0) port = std::stoi(v);
    }
    // The relay has to exist before the entries are written, as its port is known only once it
    // listens. The caller owns it and must keep it as long as the data source is used.
    proxy = std::make_unique<LoopbackProxy>(host, port);
    const std::string relayed = db.dsn() + "_relayed";
    for (auto& [k, v] : entries) {
        std::string value = v;
        if (::strcasecmp(k.c_str(), "Servername") == 0) value = "127.0.0.1";
        if (::strcasecmp(k.c_str(), "Port") == 0) value = std::to_string(proxy->port());
        // The copy goes into a section of its own, so the original data source still reaches the
        // database directly while the relay is down.
        if (!platform::ini::writeString(odbcIni, relayed, k, value))
            throw std::runtime_error("the relayed data source cannot be written");
    }
    return relayed;
}

}  // namespace terminalserver::testing_proxy
