/*
 * Plays the network printers for tests: a TcpPeer listens, and its thread accepts one connection
 * at a time and hands it to serve, where RzPrinter answers packets by script and StarPrinter
 * collects a job. What arrives is stored under lock_ and announced through changed_, on which the
 * waiting methods sleep. A peer is constructed, started, and must be stopped before it is
 * destroyed, because its thread has to be joined first.
 */
#include "printers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace handheld::sim {
namespace {

// Appends n bytes to out. When the peer closes early or recv fails, what did arrive stays in out
// and the result is false.
bool readExactly(int fd, std::string& out, std::size_t n)
{
    const std::size_t start = out.size();
    out.resize(start + n);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::recv(fd, out.data() + start + got, n - got, 0);
        if (r <= 0) {
            out.resize(start + got);
            return false;
        }
        got += static_cast<std::size_t>(r);
    }
    return true;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t w = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (w <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
}

// Low byte first, so 300 gives 0x2C 0x01; bits above the sixteenth are dropped.
std::string le16(std::size_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

}  // namespace

TcpPeer::TcpPeer(const std::string& address, std::uint16_t port)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0)
        throw std::runtime_error("the simulated printer cannot listen on " + address + ": " + std::strerror(errno));
    // Port 0 lets the system choose, so the real number is read back from the socket.
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // The pipe lets stop wake a thread that sits in poll without a time limit.
    if (::pipe(wake_) != 0) throw std::runtime_error("pipe");
}

TcpPeer::~TcpPeer()
{
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void TcpPeer::start()
{
    thread_ = std::thread([this] { acceptLoop(); });
}

void TcpPeer::stop()
{
    {
        std::lock_guard<std::mutex> g(lock_);
        stopping_ = true;
    }
    char c = 0;
    (void)!::write(wake_[1], &c, 1);
    // The join also waits for a connection being served, which ends only when its serve returns,
    // so a client that stays connected holds this up.
    if (thread_.joinable()) thread_.join();
}

int TcpPeer::connections() const
{
    std::lock_guard<std::mutex> g(lock_);
    return connections_;
}

// ready runs with lock_ held, so it must read the fields directly; calling packets or jobs in it
// would lock the same mutex twice. After 30 seconds the wait ends even if ready is still false, so
// callers must check what they got.
void TcpPeer::waitUntil(const std::function<bool()>& ready)
{
    std::unique_lock<std::mutex> g(lock_);
    changed_.wait_for(g, std::chrono::seconds(30), ready);
}

void TcpPeer::acceptLoop()
{
    while (true) {
        pollfd p[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR) return;
        // The wake byte is never read, so the pipe stays readable and a stop is noticed even if it
        // came while serve was running.
        if (p[1].revents) return;
        // After an interrupted poll both revents are still 0, and the loop just polls again.
        if (!(p[0].revents & POLLIN)) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Without delay, so that small pieces of an answer are sent at once and not gathered into
        // one segment.
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        {
            std::lock_guard<std::mutex> g(lock_);
            ++connections_;
            // A stop that came after the poll is caught here: the connection is counted but closed
            // unserved.
            if (stopping_) {
                ::close(fd);
                return;
            }
        }
        serve(fd);
        ::close(fd);
        // Wakes the waiters once serve has returned and released lock_; StarPrinter relies on
        // this, as it does not notify by itself.
        changed_.notify_all();
    }
}

// --- RZ --------------------------------------------------------------------

std::string RzPrinter::jobPart(std::uint8_t subKind, const std::string& body)
{
    // The braces build the string from single characters, so the leading zero byte is kept.
    std::string head = {'\0', static_cast<char>(0x92), static_cast<char>(subKind)};
    // From sub-kind 2 on, four filler bytes come before the length: a 5-byte body makes a part of
    // 12 bytes for sub-kind 0 and 16 for sub-kind 2.
    const std::string fixed = subKind < 2 ? le16(body.size()) : std::string(4, 'j') + le16(body.size());
    return head + fixed + body + std::string(2, '\0');
}
std::string RzPrinter::statePart(std::uint8_t subKind)
{
    return std::string{'\0', static_cast<char>(0x93), static_cast<char>(subKind)} +
           std::string(subKind < 2 ? 4 : 6, 's');
}
std::string RzPrinter::dataPart(const std::string& data)
{
    return std::string{'\0', static_cast<char>(0x95), '\0'} + le16(data.size()) + data + std::string(2, '\0');
}
std::string RzPrinter::noticePart()
{
    return std::string{'\0', static_cast<char>(0xE1), '\0', 'n', 'n'};
}
std::string RzPrinter::resultPart(const std::string& message)
{
    return std::string{'\0', static_cast<char>(0x94), '\0'} + le16(message.size()) + message + std::string(2, '\0');
}

void RzPrinter::setScript(const Script& s)
{
    std::lock_guard<std::mutex> g(lock_);
    script_ = s;
}

std::vector<std::string> RzPrinter::packets() const
{
    std::lock_guard<std::mutex> g(lock_);
    return packets_;
}

std::vector<std::string> RzPrinter::waitForPackets(std::size_t count)
{
    waitUntil([&] { return packets_.size() >= count; });
    return packets();
}

void RzPrinter::serve(int fd)
{
    while (true) {
        std::string p;
        if (!readExactly(fd, p, 5)) return;
        const std::size_t length = static_cast<unsigned char>(p[3]) | static_cast<unsigned char>(p[4]) << 8;
        // Behind the body come an end byte and a check byte, so a 3-byte body makes a packet of 10
        // bytes.
        if (!readExactly(fd, p, length + 2)) return;
        unsigned char check = 0;
        // The check covers everything from the second byte through the end byte, leaving out the
        // first byte and the check itself.
        for (std::size_t i = 1; i + 1 < p.size(); ++i) check ^= static_cast<unsigned char>(p[i]);
        const bool good = p[0] == 0x02 && static_cast<unsigned char>(p[1]) == 0x90 && p[2] == 0 &&
                          p[p.size() - 2] == 0x03 && static_cast<unsigned char>(p.back()) == check;
        Script s;
        {
            std::lock_guard<std::mutex> g(lock_);
            // Only the body is kept. A packet that fails the test is recorded as such and still
            // answered.
            packets_.push_back(good ? p.substr(5, length) : "bad packet");
            // A copy, so setScript can run during the answer; the new script applies from the next
            // packet on.
            s = script_;
        }
        changed_.notify_all();
        std::string answer;
        std::vector<std::string> parts = s.partsBefore;
        parts.push_back(resultPart(s.message));
        std::size_t sent = 0;
        for (const std::string& part : parts) {
            // With splitting, each part goes out as its first byte and then the rest; otherwise
            // the second piece is empty and skipped.
            const std::size_t cut = s.splitParts ? 1 : part.size();
            for (std::string_view piece : {std::string_view(part).substr(0, cut), std::string_view(part).substr(cut)}) {
                if (piece.empty()) continue;
                // closeAfter counts the bytes of this one answer. With 4, and a 12-byte part split
                // into 1 and 11, it sends 1, then 3, and returning closes the connection. An
                // answer of exactly closeAfter bytes goes out whole and the connection stays open.
                if (sent + piece.size() > s.closeAfter) {
                    writeAll(fd, piece.substr(0, s.closeAfter - sent));
                    return;
                }
                if (!writeAll(fd, piece)) return;
                sent += piece.size();
                // A pause between the pieces, so that they travel apart.
                if (s.splitParts) ::usleep(2000);
            }
        }
    }
}

// --- Star ------------------------------------------------------------------

std::vector<std::string> StarPrinter::jobs() const
{
    std::lock_guard<std::mutex> g(lock_);
    return jobs_;
}

std::vector<std::string> StarPrinter::waitForJobs(std::size_t count)
{
    waitUntil([&] { return jobs_.size() >= count; });
    return jobs();
}

// One connection is one job, and the end of the stream is its only end mark, so the client must
// close or shut down its side before the job appears. A connection that sends nothing is stored as
// an empty job.
void StarPrinter::serve(int fd)
{
    std::string job;
    char buffer[4096];
    while (true) {
        const ssize_t r = ::recv(fd, buffer, sizeof buffer, 0);
        if (r <= 0) break;
        job.append(buffer, static_cast<std::size_t>(r));
    }
    std::lock_guard<std::mutex> g(lock_);
    jobs_.push_back(job);
}

}  // namespace handheld::sim
