/*
 * Plays the printer's side of the protocol for tests, over UDP datagrams or a plain byte stream.
 * serve gathers blocks into whole messages and consume cuts them out of the stream; both hand them
 * to answerMessage, which checks them, changes the printer's state and builds the reply. State is
 * shared between the serving thread and the test's calls under m_, so answerMessage runs with that
 * lock already held. For UDP, listenUdp must come before start, because the thread reads the
 * sockets without a lock. An image arrives as a "BP" header, then raw rows with a check byte, and
 * is printed by "EP".
 */
#include "printengine/protocols/qkd/simulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace printengine::protocols::qkd::testing {

namespace {

constexpr std::uint16_t kOpData = 3, kOpAck = 4, kOpError = 5;
constexpr std::size_t kFullBlock = 1024;

// Multi-byte numbers are big-endian on the wire. The caller makes sure that at + 1 lies inside the
// bytes; nothing is checked here.
std::uint16_t be16(const Bytes& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}
std::uint32_t be32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(be16(b, at)) << 16 | be16(b, at + 2);
}
void add16(Bytes& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
void add32(Bytes& b, std::uint32_t v)
{
    add16(b, v >> 16);
    add16(b, v);
}
// Covers the half-open range from up to, not including, to.
std::uint8_t xorOf(const Bytes& b, std::size_t from, std::size_t to)
{
    std::uint8_t x = 0;
    for (std::size_t i = from; i < to; ++i) x ^= b[i];
    return x;
}
// A packet as the printer sends it: direction 1, its type, the length, the
// command or count, the data and the check over the last two.
Bytes printerPacket(const char* type, std::uint16_t word, const Bytes& data)
{
    Bytes p;
    add16(p, 1);
    p.push_back(std::uint8_t(type[0]));
    p.push_back(std::uint8_t(type[1]));
    add32(p, std::uint32_t(data.size()));
    add16(p, word);
    p.insert(p.end(), data.begin(), data.end());
    // Direction, type and length fill bytes 0 to 7 and stay outside the check. The length counts
    // the data alone, so a packet is 11 bytes longer than its length field says.
    p.push_back(xorOf(p, 8, p.size()));
    return p;
}

// The packet travels as an ordinary data block, always numbered 0 because it belongs to no
// exchange with the host.
void sendStatusDatagram(int fd, const sockaddr_in& to, std::uint16_t printed, const Bytes& statusBytes)
{
    Bytes out;
    add16(out, kOpData);
    add16(out, 0);
    const Bytes sp = printerPacket("SP", printed, statusBytes);
    out.insert(out.end(), sp.begin(), sp.end());
    ::sendto(fd, out.data(), out.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Gives a UDP socket owned by the caller, or -1 with nothing left open. Port 0 lets the system
// choose a free one.
int bound(std::uint32_t address, std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// Everything here is guarded by m_ except the sockets, which are set before the thread starts, and
// running, which is atomic because the loop tests it without the lock.
struct Printer::State {
    Script script;
    std::vector<Seen> seen;
    std::vector<Printed> prints;
    std::vector<std::string> faults;
    std::vector<std::pair<std::size_t, std::uint16_t>> blocks;
    std::uint32_t feeds = 0, stops = 0;
    std::size_t acks = 0, errors = 0, statusAcks = 0;
    Bytes pending;  // the message being received
    Bytes stream;   // the byte-stream form's unread bytes
    // The image region being received.
    std::size_t expect = 0;
    Bytes imageData;
    Region region;
    std::vector<Region> regions;
    // The image held, rows from the bottom.
    Bytes image;
    std::size_t bytesPerRow = 0, rows = 0;
    Bytes condition = Bytes(16, 0);
    std::uint16_t printed = 0;
    std::uint32_t buffer = 0x5100, nextBuffer = 0x5101;
    int mainFd = -1, answerFd = -1, statusFd = -1;
    std::uint32_t address = 0;
    std::atomic<bool> running{false};
};

Printer::Printer() : s_(std::make_unique<State>()) {}

Printer::~Printer()
{
    // The thread has to end before the sockets it polls are closed.
    stop();
    for (int fd : {s_->mainFd, s_->answerFd, s_->statusFd})
        if (fd >= 0) ::close(fd);
}

bool Printer::listenUdp(std::uint32_t address, std::uint16_t port)
{
    s_->address = address;
    s_->mainFd = bound(address, port);
    // Replies leave from this system-chosen port, so a host has to take them from another port
    // than the one it wrote to.
    s_->answerFd = bound(address, 0);
    s_->statusFd = bound(address, 2000);
    return s_->mainFd >= 0 && s_->answerFd >= 0 && s_->statusFd >= 0;
}

void Printer::start()
{
    s_->running = true;
    // A second start needs a stop in between, since assigning to a thread that is still joinable
    // ends the program.
    thread_ = std::thread([this] { serve(); });
}

// Waits for the loop to notice the flag, which its poll timeout bounds to about 50 ms when idle.
// It takes no lock: the loop may need m_ to finish a datagram, and joining while holding it would
// deadlock.
void Printer::stop()
{
    s_->running = false;
    if (thread_.joinable()) thread_.join();
}

// f runs under the lock and must not call back into this printer, because the mutex is not
// recursive.
void Printer::change(const std::function<void(Script&)>& f)
{
    std::lock_guard g(m_);
    f(s_->script);
}

Script Printer::script() const
{
    std::lock_guard g(m_);
    return s_->script;
}
std::vector<Seen> Printer::writes(const std::string& command) const
{
    std::lock_guard g(m_);
    std::vector<Seen> out;
    // Direction 1 is a write and 0 a read. Malformed writes are listed too, with checkOk false and
    // no data.
    for (const Seen& x : s_->seen)
        if (x.type == "CP" && x.direction == 1 && x.command == command) out.push_back(x);
    return out;
}
std::vector<Seen> Printer::seen() const
{
    std::lock_guard g(m_);
    return s_->seen;
}
std::vector<Printed> Printer::prints() const
{
    std::lock_guard g(m_);
    return s_->prints;
}
std::vector<std::string> Printer::faults() const
{
    std::lock_guard g(m_);
    return s_->faults;
}
Bytes Printer::condition() const
{
    std::lock_guard g(m_);
    return s_->condition;
}
// Replaces only the record that a "PC" read returns; the canvas keeps its size until a "PC" write
// arrives.
void Printer::setCondition(const Bytes& c)
{
    std::lock_guard g(m_);
    s_->condition = c;
}
std::uint32_t Printer::feeds() const
{
    std::lock_guard g(m_);
    return s_->feeds;
}
std::uint32_t Printer::stops() const
{
    std::lock_guard g(m_);
    return s_->stops;
}
std::size_t Printer::hostAcks() const
{
    std::lock_guard g(m_);
    return s_->acks;
}
std::size_t Printer::hostErrors() const
{
    std::lock_guard g(m_);
    return s_->errors;
}
std::size_t Printer::statusPortAcks() const
{
    std::lock_guard g(m_);
    return s_->statusAcks;
}
std::vector<std::pair<std::size_t, std::uint16_t>> Printer::blocks() const
{
    std::lock_guard g(m_);
    return s_->blocks;
}

namespace {

// The canvas the condition describes: its width in whole bytes of dots,
// its length in rows.
void sizeCanvas(Bytes& image, std::size_t& bytesPerRow, std::size_t& rows, const Bytes& condition, int dotsPerMm)
{
    const std::size_t width = be16(condition, 12), length = be16(condition, 14);
    // Sizes are in tenths of a millimetre. At 12 dots per mm a width of 1040 is 1248 dots or 156
    // bytes, and a length of 500 is 600 rows.
    const std::size_t bpr = (width * std::size_t(dotsPerMm) / 10 + 7) / 8, r = length * std::size_t(dotsPerMm) / 10;
    // An unchanged size keeps the held image, so sending the same condition again does not wipe
    // it.
    if (bpr == bytesPerRow && r == rows) return;
    bytesPerRow = bpr;
    rows = r;
    image.assign(bpr * r, 0);
}

}  // namespace

// What the printer does with a whole message: the reply (an SP or CP
// packet), whether an acknowledgement goes first, and whether the reply is
// a status that follows that acknowledgement.
Bytes Printer::answerMessage(const Bytes& msg, bool& ackFirst, bool& statusAfterAck, bool& noAnswer)
{
    State& s = *s_;
    ackFirst = statusAfterAck = noAnswer = false;
    const auto status = [&] { return printerPacket("SP", s.printed, s.script.statusBytes); };
    // This test comes first because image bytes carry no header and could look like any packet.
    if (s.expect > 0) {
        s.imageData.insert(s.imageData.end(), msg.begin(), msg.end());
        ackFirst = true;
        // Part of an image gets just an acknowledgement; the empty reply tells the caller there is
        // nothing more to send.
        if (s.imageData.size() < s.expect) return {};
        // The last byte is the check over all rows. A mismatch is recorded as a fault, but the
        // rows are still drawn.
        const Bytes rowsData(s.imageData.begin(), s.imageData.end() - 1);
        if (xorOf(rowsData, 0, rowsData.size()) != s.imageData.back()) s.faults.push_back("image check byte");
        const Region& r = s.region;
        for (std::size_t row = 0; row < r.rows; ++row) {
            // x counts dots and y rows from the bottom. With 156 bytes per row, a region at x 64,
            // y 560 starts at 560 * 156 + 8 = 87368.
            const std::size_t to = (r.y + row) * s.bytesPerRow + r.x / 8;
            // Checked for each row before it is copied, so rows already drawn stay when a later
            // one falls outside.
            if (r.y + row >= s.rows || r.x / 8 + r.bytesPerRow > s.bytesPerRow) {
                s.faults.push_back("region outside the image");
                break;
            }
            std::copy_n(rowsData.begin() + std::ptrdiff_t(row * r.bytesPerRow), r.bytesPerRow,
                        s.image.begin() + std::ptrdiff_t(to));
        }
        s.regions.push_back(r);
        // Back to reading packets; without this the next packet would be added to the image.
        s.expect = 0;
        s.imageData.clear();
        statusAfterAck = true;
        return status();
    }
    if (msg.size() < 4) {
        s.faults.push_back("message of " + std::to_string(msg.size()) + " bytes");
        noAnswer = true;
        return {};
    }
    const std::string type{char(msg[2]), char(msg[3])};
    Seen seen{
        .direction = be16(msg, 0), .type = type, .command = {}, .length = msg.size(), .checkOk = true, .data = {}};
    if (type == "BP") {
        // An image header has no check byte, so its fixed size of 20 is all that can be verified.
        seen.checkOk = msg.size() == 20;
        s.seen.push_back(seen);
        if (!seen.checkOk) {
            s.faults.push_back("image header of " + std::to_string(msg.size()) + " bytes");
            noAnswer = true;
            return {};
        }
        s.region = Region{.x = be16(msg, 14),
                          .y = be16(msg, 16),
                          .bytesPerRow = be16(msg, 12),
                          .rows = 0,
                          .copies = be16(msg, 18),
                          .sequence = be32(msg, 8)};
        const std::uint32_t length = be32(msg, 4);
        // The length covers the rows without their check byte: 6240 bytes at 156 per row are 40
        // rows, and 6241 bytes are then awaited. A row width of 0 gives 0 rows instead of a
        // division by zero.
        s.region.rows = s.region.bytesPerRow ? std::uint16_t(length / s.region.bytesPerRow) : 0;
        s.expect = length + 1;
        ackFirst = true;
        return {};
    }
    if (type == "EP") {
        // The size is tested first so that the reads after it stay inside the message. Unlike
        // control packets, the check here covers the length field, bytes 4 to 7. A malformed
        // packet is noted as a fault and still prints.
        seen.checkOk = msg.size() == 9 && be32(msg, 4) == 6 && msg[8] == xorOf(msg, 4, 8);
        s.seen.push_back(seen);
        if (!seen.checkOk) s.faults.push_back("end of image malformed");
        s.printed = s.region.copies;
        // The print takes a copy of the image. The held one stays for a later "PR", while the list
        // of regions starts afresh.
        s.prints.push_back(Printed{.how = "EP",
                                   .copies = s.region.copies,
                                   .regions = s.regions,
                                   .image = s.image,
                                   .bytesPerRow = s.bytesPerRow,
                                   .rows = s.rows});
        s.regions.clear();
        ackFirst = statusAfterAck = true;
        // Overrides the count in this one reply; s.printed keeps the real number for later
        // statuses.
        if (s.script.printedAtImageEnd >= 0)
            return printerPacket("SP", std::uint16_t(s.script.printedAtImageEnd), s.script.statusBytes);
        return status();
    }
    // The smallest control packet has 8 bytes of header, 2 of command and 1 check byte.
    if (type != "CP" || msg.size() < 11) {
        s.faults.push_back("unknown packet " + type);
        s.seen.push_back(seen);
        noAnswer = true;
        return {};
    }
    const std::uint32_t n = be32(msg, 4);
    seen.command = std::string{char(msg[8]), char(msg[9])};
    seen.checkOk = msg.size() == n + 11 && msg.back() == xorOf(msg, 8, msg.size() - 1);
    // Recorded before the verdict, so that tests see malformed packets as well; the data is added
    // only once the packet has passed.
    s.seen.push_back(seen);
    if (!seen.checkOk) {
        s.faults.push_back("control packet " + seen.command + " malformed");
        noAnswer = true;
        return {};
    }
    const Bytes data(msg.begin() + 10, msg.end() - 1);
    s.seen.back().data = data;
    const std::uint16_t command = be16(msg, 8);
    // Comes before any command is carried out, so a refused write changes nothing.
    if (!s.script.refuse.empty() && seen.command == s.script.refuse) {
        ackFirst = seen.direction == 0 && s.script.ackBeforeReply;
        return printerPacket("SP", s.printed, Bytes{3});
    }
    // Firmware starting with '2' means 8 dots per mm; anything else, empty text included, means
    // 12.
    const int dotsPerMm = s.script.firmware.size() > 0 && s.script.firmware[0] == '2' ? 8 : 12;
    if (seen.direction == 0) {
        if (seen.command == "ST") {
            ackFirst = statusAfterAck = true;
            return status();
        }
        ackFirst = s.script.ackBeforeReply;
        Bytes reply;
        if (seen.command == "FV") {
            reply.assign(s.script.firmware.begin(), s.script.firmware.end());
        } else if (seen.command == "PC") {
            reply = s.condition;
        } else if (seen.command == "BO") {
            const std::uint32_t asked = data.size() >= 6 ? be32(data, 2) : 0;
            // Works once: the next request gets a new buffer number and a blank image, then the
            // flag returns to true and later requests keep that buffer. The first change goes from
            // 0x5100 to 0x5101.
            if (!s.script.keepBuffer) {
                s.buffer = s.nextBuffer++;
                s.script.keepBuffer = true;
                std::fill(s.image.begin(), s.image.end(), 0);
            }
            add16(reply, s.script.bufferState);
            add32(reply, s.buffer);
            (void)asked;
        } else if (seen.command == "TU") {
            add32(reply, s.script.headUsage);
        } else if (seen.command == "PS") {
            reply = s.script.config;
        } else if (seen.command == "CS") {
            reply = s.script.commSpec;
        } else if (seen.command == "TD") {
            reply.assign(8, 0x11);
        } else {
            return status();  // a read the printer does not know: refused with its status
        }
        return printerPacket("CP", command, reply);
    }
    // Writes are answered with a status alone, without an acknowledgement before it. An unknown
    // command, or a record of the wrong size, changes nothing and gets the same status.
    if (seen.command == "PC" && data.size() == 16) {
        s.condition = data;
        // Must follow the assignment above, since the canvas is measured from the condition just
        // stored.
        sizeCanvas(s.image, s.bytesPerRow, s.rows, s.condition, dotsPerMm);
    } else if (seen.command == "PR" && data.size() == 2) {
        s.printed = be16(data, 0);
        s.prints.push_back(Printed{.how = "PR",
                                   .copies = s.printed,
                                   .regions = {},
                                   .image = s.image,
                                   .bytesPerRow = s.bytesPerRow,
                                   .rows = s.rows});
    } else if (seen.command == "FP") {
        ++s.feeds;
    } else if (seen.command == "CL") {
        ++s.stops;
    } else if (seen.command == "PS" && data.size() == s.script.config.size()) {
        s.script.config = data;
    } else if (seen.command == "CS" && data.size() == s.script.commSpec.size()) {
        s.script.commSpec = data;
    } else if (seen.command == "TU") {
        s.script.headUsage = 0;
    } else if (seen.command == "DS" && data == Bytes{'P', 'S'}) {
        s.script.config = s.script.defaultConfig;
    } else if (seen.command == "DS" && data == Bytes{'C', 'S'}) {
        s.script.commSpec = s.script.defaultCommSpec;
    }
    return status();
}

void Printer::serve()
{
    State& s = *s_;
    std::uint8_t buffer[2048];
    while (s.running) {
        pollfd p[3] = {{s.mainFd, POLLIN, 0}, {s.answerFd, POLLIN, 0}, {s.statusFd, POLLIN, 0}};
        // The timeout lets the loop look at running again when no datagram comes.
        if (::poll(p, 3, 50) <= 0) continue;
        for (const pollfd& one : p) {
            if (!(one.revents & POLLIN)) continue;
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n =
                ::recvfrom(one.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            // Drops receive errors, which are negative, as well as datagrams too short for the
            // operation and block number.
            if (n < 4) continue;
            const Bytes d(buffer, buffer + n);
            const std::uint16_t op = be16(d, 0), block = be16(d, 2);
            // Taken only after receiving, so that tests can read the state while the thread waits.
            // It is held until the replies are sent.
            std::lock_guard g(m_);
            if (one.fd == s.statusFd) {  // the status port only ever hears acknowledgements
                if (op == kOpAck) ++s.statusAcks;
                continue;
            }
            if (op == kOpAck) {
                ++s.acks;
                continue;
            }
            if (op == kOpError) {
                ++s.errors;
                continue;
            }
            s.blocks.emplace_back(d.size() - 4, block);
            // A silent printer still records the block above but neither gathers nor answers it.
            if (s.script.silent) continue;
            // Repeats the number of the block being answered, which lets the host match the reply
            // to what it sent.
            const auto sendBack = [&](std::uint16_t o, const Bytes& data) {
                Bytes out;
                add16(out, o);
                add16(out, block);
                out.insert(out.end(), data.begin(), data.end());
                ::sendto(s.answerFd, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
            };
            s.pending.insert(s.pending.end(), d.begin() + 4, d.end());
            // A full block means more follows; a shorter one ends the message. A message of
            // exactly 2048 bytes therefore needs an empty third block.
            if (d.size() - 4 == kFullBlock) {
                sendBack(kOpAck, {});
                continue;
            }
            Bytes message;
            // Leaves pending empty, so the next datagram starts a new message whatever becomes of
            // this one.
            message.swap(s.pending);
            bool ackFirst = false, statusAfterAck = false, noAnswer = false;
            const Bytes reply = answerMessage(message, ackFirst, statusAfterAck, noAnswer);
            if (noAnswer) {
                sendBack(kOpError, {});
                continue;
            }
            // Sent ahead of the acknowledgement and the reply, so the host meets a status from
            // port 2000 while it still waits for its answer.
            if (s.script.statusPortBeforeReply >= 0 && s.seen.size() && s.seen.back().command == "ST")
                sendStatusDatagram(s.statusFd, from, std::uint16_t(s.script.statusPortBeforeReply),
                                   s.script.statusBytes);
            // The acknowledgement has to go out before the data block. An empty reply sends no
            // data block at all.
            if (ackFirst) sendBack(kOpAck, {});
            if (!reply.empty()) sendBack(kOpData, reply);
        }
    }
}

// Runs on the caller's thread and uses the status socket, so listenUdp must have succeeded.
void Printer::sendStatusFromStatusPort(std::uint32_t host, std::uint16_t hostPort, int printed)
{
    std::lock_guard g(m_);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(hostPort);
    to.sin_addr.s_addr = htonl(host);
    sendStatusDatagram(s_->statusFd, to, printed < 0 ? s_->printed : std::uint16_t(printed), s_->script.statusBytes);
}

// Handles as many whole packets as the stream holds and returns their replies joined together. An
// incomplete packet stays in the stream for the next call.
Bytes Printer::consume(const Bytes& written)
{
    std::lock_guard g(m_);
    State& s = *s_;
    s.stream.insert(s.stream.end(), written.begin(), written.end());
    Bytes out;
    for (;;) {
        std::size_t take = 0;
        if (s.expect > 0) {
            // Image bytes are taken as they come, but never beyond the announced end, where the
            // next packet begins.
            take = std::min(s.stream.size(), s.expect - s.imageData.size());
        } else if (s.stream.size() >= 4) {
            const std::string type{char(s.stream[2]), char(s.stream[3])};
            // Other packets state their size in bytes 4 to 7, so 8 bytes must be there before it
            // can be worked out; 0 means wait for more.
            const std::size_t need = type == "BP"           ? 20
                                     : type == "EP"         ? 9
                                     : s.stream.size() >= 8 ? be32(s.stream, 4) + 11
                                                            : 0;
            if (need && s.stream.size() >= need) take = need;
        }
        if (take == 0) break;
        const Bytes message(s.stream.begin(), s.stream.begin() + std::ptrdiff_t(take));
        s.stream.erase(s.stream.begin(), s.stream.begin() + std::ptrdiff_t(take));
        if (s.script.silent) continue;
        bool ackFirst = false, statusAfterAck = false, noAnswer = false;
        // The flags are ignored here: a byte stream has no blocks to acknowledge, and a message
        // without an answer gives an empty reply.
        const Bytes reply = answerMessage(message, ackFirst, statusAfterAck, noAnswer);
        out.insert(out.end(), reply.begin(), reply.end());
    }
    return out;
}

}  // namespace printengine::protocols::qkd::testing
