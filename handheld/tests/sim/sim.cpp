/*
 * Plays the server's side of the protocol over real sockets and, beside it, the client calls that
 * push requests the other way. One background thread accepts a connection, carries the whole
 * exchange through serve() and closes it before taking the next, so exchanges never overlap. The
 * test's thread reaches that work through state under lock_: it sets faults, reads recorded
 * requests, and waits on changed_ for ended exchanges or a held download. The push calls,
 * freePort() and enterOwnNetwork() share none of this state. enterOwnNetwork() has to run before
 * the sockets and threads meant for the new network are made, since it moves only the calling
 * thread.
 */
#include "sim.h"

#include "handheld/wire.h"
#include "platform/bytes.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace handheld::sim {
namespace {

namespace fs = std::filesystem;
constexpr long kWaitMs = 20000;
constexpr std::size_t kSimFrame = 1 << 16;

// Nothing sets this flag. It fills the stop argument of the server's reads, which therefore are
// never told to stop from here.
std::atomic<bool> g_never{false};

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes numeric IPv4 text only; a host name makes inet_pton fail and throws.
sockaddr_in addressOf(const std::string& address, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) throw std::runtime_error("bad address " + address);
    return a;
}

}  // namespace

PcServer::PcServer(fs::path folder, std::string address, std::uint16_t port)
    : folder_(std::move(folder)), address_(std::move(address))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Lets a fixed port be bound again while closed connections of an earlier server still linger
    // on it.
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a = addressOf(address_, port);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0)
        throw std::runtime_error("the simulated server cannot listen on " + address_ + ": " + std::strerror(errno));
    // With port 0 the system picks the number at bind, so the real one has to be read back.
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (::pipe(wake_) != 0) throw std::runtime_error("pipe");
    // Started last, because the loop uses both the listener and the wake pipe. Clients can already
    // connect by then: the backlog takes them.
    thread_ = std::thread([this] { acceptLoop(); });
}

// Setting released_ frees a download that is being held, and the byte in the pipe ends the poll.
// An exchange under way is not cut off; join() waits for it, and the descriptors are closed only
// once the thread no longer uses them.
PcServer::~PcServer()
{
    {
        std::lock_guard<std::mutex> g(lock_);
        stopping_ = true;
        released_ = true;
    }
    changed_.notify_all();
    char c = 0;
    (void)!::write(wake_[1], &c, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

// serve() copies the faults when a connection begins, so most changes count from the next one.
// write() looks up splitFrames and frameDelayUs for each frame, so those two also reach a running
// exchange.
void PcServer::setFaults(const Faults& f)
{
    std::lock_guard<std::mutex> g(lock_);
    faults_ = f;
}

std::vector<PcServer::Request> PcServer::requests()
{
    std::lock_guard<std::mutex> g(lock_);
    return requests_;
}

std::vector<PcServer::Request> PcServer::waitForRequests(std::size_t count)
{
    std::unique_lock<std::mutex> g(lock_);
    // ended_ counts connections since construction, including those that leave no record, such as
    // a refused connect. The list can thus be shorter than count.
    changed_.wait(g, [&] { return ended_ >= count; });
    return requests_;
}

// held_ and released_ are never set back. A release() that comes before the hold is not lost, and
// later holds pass straight through.
void PcServer::waitUntilHeld()
{
    std::unique_lock<std::mutex> g(lock_);
    changed_.wait(g, [&] { return held_; });
}

void PcServer::release()
{
    {
        std::lock_guard<std::mutex> g(lock_);
        released_ = true;
    }
    changed_.notify_all();
}

void PcServer::acceptLoop()
{
    while (true) {
        pollfd p[2] = {{.fd = listener_, .events = POLLIN, .revents = 0},
                       {.fd = wake_[0], .events = POLLIN, .revents = 0}};
        if (::poll(p, 2, -1) < 0) continue;
        // The pipe is looked at before the listener, so a connection still in the queue is not
        // begun during shutdown.
        if (p[1].revents) return;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Without this the system may gather small writes into one segment and undo the split
        // frames.
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        serve(fd);
        ::close(fd);
        {
            std::lock_guard<std::mutex> g(lock_);
            // Counted after the close, so a woken waiter finds the record complete and the
            // connection gone.
            ++ended_;
        }
        changed_.notify_all();
    }
}

bool PcServer::write(int fd, const std::string& frame)
{
    bool split;
    unsigned delayUs;
    {
        std::lock_guard<std::mutex> g(lock_);
        split = faults_.splitFrames;
        delayUs = faults_.frameDelayUs;
    }
    if (delayUs) ::usleep(delayUs);
    // A frame under three bytes cannot give three non-empty parts and goes out whole.
    if (!split || frame.size() < 3) return wire::sendAll(fd, frame, kWaitMs, {}) == wire::Io::Ok;
    // The cuts fall at one and two thirds: 10 bytes give a = 3 and b = 6, so parts of 3, 3 and 4
    // bytes.
    const std::size_t a = frame.size() / 3, b = 2 * frame.size() / 3;
    const std::string_view parts[] = {std::string_view(frame).substr(0, a), std::string_view(frame).substr(a, b - a),
                                      std::string_view(frame).substr(b)};
    for (std::string_view part : parts) {
        if (wire::sendAll(fd, part, kWaitMs, {}) != wire::Io::Ok) return false;
        // Each part its own segment, read on its own.
        ::usleep(2000);
    }
    return true;
}

// Goes from connect frame to reply to request, then branches on the command. Returning at any
// point makes acceptLoop() close the connection, which is how the early-close faults work.
void PcServer::serve(int fd)
{
    Faults f;
    {
        std::lock_guard<std::mutex> g(lock_);
        f = faults_;
    }
    wire::FrameReader reader;
    const wire::Stop never{&g_never};
    std::string connect;
    if (reader.readExactly(fd, 11, connect, kWaitMs, never) != wire::Io::Ok) return;
    Request r;
    r.terminal = connect.substr(4, 2);
    // Built from a character list because the nine bytes include zeros, at which a plain string
    // literal would end.
    std::string reply = {0x02, f.refuseConnect ? 'N' : 'O', f.refuseConnect ? 'G' : 'K', 0, 0, 0, 0, 0x03, 0};
    if (!write(fd, reply) || f.refuseConnect) return;
    wire::FrameReader::Result req = reader.read(fd, kSimFrame, kWaitMs, never);
    // Stores r as it stands, so it is called once, at the point where the exchange ends.
    auto record = [&] {
        std::lock_guard<std::mutex> g(lock_);
        requests_.push_back(r);
    };
    if (req.io != wire::Io::Ok) return record();
    r.command = req.frame.body.substr(protocol::kCommandAt, 4);
    r.payload = req.frame.body.size() > protocol::kPayloadAt ? req.frame.body.substr(protocol::kPayloadAt) : "";
    // Any frame that arrives in time counts as an acknowledgement; its status is not looked at.
    auto ack = [&] {
        wire::FrameReader::Result a = reader.read(fd, kSimFrame, kWaitMs, never);
        return a.io == wire::Io::Ok;
    };
    auto end = [&] {
        wire::FrameReader::Result e = reader.read(fd, kSimFrame, kWaitMs, never);
        r.endFrameSeen = e.io == wire::Io::Ok && protocol::status(e.frame.body) == "ED";
    };
    const std::string name = r.payload.substr(0, r.payload.find('\0'));
    const char kind = r.command.empty() ? 0 : r.command[0];

    if (r.command == "STAT") {
        write(fd, protocol::okFrame());
    } else if (kind == 'L') {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(folder_))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting makes the list the same on each run.
        std::sort(names.begin(), names.end());
        std::string list;
        // Three 16-bit words, the first the number of names, then each name as 16-bit units closed
        // by a zero unit. Files "a" and "bc" give 6 + 4 + 6 = 16 bytes.
        platform::bytes::appendU16(list, static_cast<std::uint16_t>(names.size()));
        platform::bytes::appendU16(list, 0);
        platform::bytes::appendU16(list, 0);
        for (const std::string& n : names) {
            for (char c : n) platform::bytes::appendU16(list, static_cast<unsigned char>(c));
            platform::bytes::appendU16(list, 0);
        }
        if (f.firstStatus != "OK") {
            write(fd, protocol::replyFrame(f.firstStatus));
            if (f.firstStatus == "ED") end();
            return record();
        }
        const std::size_t frames = std::max<std::size_t>(1, f.listFrames);
        // Rounded up so that the frames hold the whole list: 16 bytes in 3 frames make pieces of
        // 6, 6 and 4.
        const std::size_t piece = (list.size() + frames - 1) / frames;
        write(fd, protocol::replyFrame("OK", protocol::listInfoPayload(static_cast<std::uint32_t>(list.size()),
                                                                       static_cast<std::uint16_t>(frames))));
        for (std::size_t i = 0; i < frames; ++i) {
            if (!ack()) return record();
            // With more frames than the list fills, the last ones go out empty: 6 bytes in 4
            // frames are 2, 2, 2 and 0. The test also keeps substr from starting past the end,
            // which would throw.
            std::string part = i * piece < list.size() ? list.substr(i * piece, piece) : "";
            write(fd, protocol::replyFrame("OK", part));
        }
        if (ack() && write(fd, protocol::endFrame())) end();
    } else if (kind == 'D') {
        const fs::path path = folder_ / name;
        if (f.firstStatus != "OK" || !fs::is_regular_file(path)) {
            write(fd, protocol::replyFrame(f.firstStatus != "OK" ? f.firstStatus : "NG"));
            if (f.firstStatus == "ED" && fs::is_regular_file(path)) end();
            return record();
        }
        const std::string data = readAll(path);
        write(fd, protocol::replyFrame("OK", *protocol::fileInfoPayload(name, data.size())));
        std::vector<std::string> frames;
        // 2500 bytes at 1016 per frame give 1016, 1016 and 468. An empty file gives no data frame,
        // only the end frame added below.
        for (std::size_t at = 0; at < data.size(); at += f.dataBytesPerFrame)
            frames.push_back(protocol::replyFrame("OK", data.substr(at, f.dataBytesPerFrame)));
        const std::size_t dataFrames = frames.size();
        frames.push_back(protocol::endFrame());
        for (std::size_t i = 0; i < frames.size();) {
            // i is the number of frames already sent, and the check comes before the
            // acknowledgement of the last one is read. With mergeFrames i moves in twos, so an odd
            // value is never met; the hold below follows the same count.
            if (f.closeAfterFrames && i == *f.closeAfterFrames) return record();
            if (f.holdAfterFrames && i == *f.holdAfterFrames) {
                std::unique_lock<std::mutex> g(lock_);
                held_ = true;
                changed_.notify_all();
                // The wait gives up lock_, so the test can still call release() and requests().
                changed_.wait(g, [&] { return released_; });
            }
            if (!ack()) return record();
            if (f.mergeFrames && i + 1 < frames.size()) {
                // Each frame of a merged pair has its own acknowledgement: the first is read here,
                // the second at the top of the next round or, for the end frame, by end().
                if (!write(fd, frames[i] + frames[i + 1]) || !ack()) return record();
                i += 2;
            } else {
                if (!write(fd, frames[i])) return record();
                ++i;
            }
        }
        (void)dataFrames;
        end();
    } else if (kind == 'U') {
        const bool withInfo = r.command != "UBTH";
        write(fd, protocol::replyFrame(f.firstStatus));
        std::string data;
        while (true) {
            wire::FrameReader::Result b = reader.read(fd, kSimFrame, kWaitMs, never);
            // A lost connection ends the loop too; what arrived until then is still written and
            // recorded.
            if (b.io != wire::Io::Ok) break;
            if (b.frame.type == protocol::kDataBlock) {
                // The first two bytes of a block's body are not file data and are left out of both
                // the data and the recorded size.
                data.append(b.frame.body.substr(2));
                r.blocks.push_back(b.frame.body.size() - 2);
                write(fd, protocol::replyFrame(f.blockStatus));
            } else if (protocol::status(b.frame.body) == "ED") {
                r.endFrameSeen = true;
                break;
            }
        }
        (void)withInfo;
        // Uploads go to a subfolder, so they do not show up in the file list, which takes only
        // regular files directly in folder_.
        fs::create_directories(folder_ / "uploaded");
        std::ofstream(folder_ / "uploaded" / name, std::ios::binary) << data;
    } else {
        write(fd, protocol::ngFrame());
    }
    record();
}

// Binds to `from` first, so the receiver sees that address as the sender. A failed bind, connect,
// send or read all leave the status "closed".
PushAnswer pushBytes(const std::string& from, const std::string& to, std::uint16_t port, const std::string& bytes)
{
    PushAnswer answer{.status = "closed", .bytes = {}};
    wire::Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in source = addressOf(from, 0), target = addressOf(to, port);
    if (::bind(s.fd(), reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(s.fd(), reinterpret_cast<sockaddr*>(&target), sizeof target) != 0)
        return answer;
    if (wire::sendAll(s.fd(), bytes, kWaitMs, {}) != wire::Io::Ok) return answer;
    wire::FrameReader reader;
    wire::FrameReader::Result r = reader.read(s.fd(), kSimFrame, 60000, {});
    if (r.io != wire::Io::Ok) return answer;
    answer.status = std::string(protocol::status(r.frame.body));
    // Rebuilt from the parsed type and body, not kept from the raw bytes.
    answer.bytes = protocol::frame(r.frame.type, r.frame.body);
    return answer;
}

PushAnswer push(const std::string& from, const std::string& to, std::uint16_t port, std::string_view command,
                std::string_view fileName)
{
    // An empty file name sends the command without a payload.
    const std::string body = protocol::requestBody(
        protocol::makeHeader(1), command, fileName.empty() ? std::string() : *protocol::fileNamePayload(fileName));
    return pushBytes(from, to, port, protocol::frame(protocol::kRequest, body));
}

// Binding to port 0 makes the system choose an unused port. The number is not reserved for the
// caller.
std::uint16_t freePort()
{
    wire::Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in a = addressOf("127.0.0.1", 0);
    socklen_t len = sizeof a;
    if (::bind(s.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s.fd(), reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no free port");
    return ntohs(a.sin_port);
}

// A new network namespace starts with its loopback down. The flags are read first so that IFF_UP
// is added to those already set.
bool enterOwnNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0) return false;
    wire::Socket s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    if (::ioctl(s.fd(), SIOCGIFFLAGS, &ifr) != 0) return false;
    ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP);
    return ::ioctl(s.fd(), SIOCSIFFLAGS, &ifr) == 0;
}

}  // namespace handheld::sim
