/*
 * Runs a background thread that plays the printer. loop() polls the wake pipe, the listeners and
 * the connections, serve() cuts whole frames out of a connection's buffer, and answer() records
 * the request, builds the reply and passes the frame to take(), which updates the label. jobDone()
 * only marks a report, which serve() sends once the reply is out. lock_ guards what the test
 * thread shares with this one, such as state_, the request list and the label. The socket lists
 * are used without it, so listenTcp(), listenUdp() and openPty() must be called before start().
 */
#include "simulator.h"

#include "printengine/protocols/rz53/codes.h"
#include "printengine/protocols/rz74/frame.h"
#include "printengine/protocols/rz74/status.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace rz74::testing {
namespace {

using proto::digits;
using proto::field;

sockaddr_in ipv4(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}

// Gives a bound socket, listening if it is TCP, that the caller must close; on failure it gives -1
// and leaves nothing open.
int bound(int type, std::uint32_t address, std::uint16_t port)
{
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // A printer restarted by the next test takes its ports back at once.
    const int on = 1;
    if (type == SOCK_STREAM) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = ipv4(address, port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        (type == SOCK_STREAM && ::listen(fd, 8) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Three groups of three digits: 12345678 mm gives 12, 345 and 678. The first group wraps at 1000,
// so values from 1000000000 mm on lose their top digits.
std::string nine(std::int64_t mm)
{
    return digits(long(mm / 1000000 % 1000), 3) + digits(long(mm / 1000 % 1000), 3) + digits(long(mm % 1000), 3);
}

// The reverse of nine(): reads the three groups starting at offset at back into millimetres.
std::int64_t mmOf(const std::string& f, std::size_t at)
{
    return std::int64_t(field(f, at, 3)) * 1000000 + field(f, at + 3, 3) * 1000 + field(f, at + 6, 3);
}

namespace rz53 = printengine::protocols::rz53;

// A request's row in the model's code table: its reply's letters and length.
struct ReplyShape {
    // The defaults answer a request whose letters are in no row; a payload of 9 leaves one field
    // character after the header and letters.
    std::string letters = "XXR";
    int payload = 9;
};
// A template so that the rows of either model's table fit; a null row counts as no match.
template <typename Row>
std::optional<ReplyShape> shapeOf(const Row* r, const std::string& letters)
{
    if (!r || letters != r->letters) return std::nullopt;
    return ReplyShape{r->replyLetters, r->replyPayload};
}
ReplyShape replyShape(Model model, const std::string& letters)
{
    // Tries the code numbers 0 to 59 in turn; numbers without a row are passed over.
    for (int n = 0; n < 60; ++n) {
        const auto shape =
            model == Model::Rz53 ? shapeOf(rz53::codeRow(n), letters) : shapeOf(proto::codeRow(n), letters);
        if (shape) return *shape;
    }
    return {};
}

}  // namespace

std::uint32_t ownLoopbackAddress()
{
    // The low 16 bits of the process id become the middle two bytes: 4660 is 0x1234 and gives
    // 127.18.52.2. The fixed last byte keeps the result off 127.0.0.1.
    const auto pid = static_cast<std::uint32_t>(::getpid());
    return (127u << 24) | (((pid >> 8) & 0xFF) << 16) | ((pid & 0xFF) << 8) | 2u;
}

Simulator::Simulator()
{
    // If there is no pipe, both ends are -1: poll() ignores a negative descriptor, and stop() then
    // takes effect at the next poll timeout.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

Simulator::~Simulator()
{
    // The thread must have ended before its descriptors are closed below.
    stop();
    for (const Conn& c : conns_)
        if (!c.pty) ::close(c.fd);
    for (int fd : listeners_) ::close(fd);
    for (const Conn& c : conns_)
        if (c.pty) ::close(c.fd);
    if (ptySlave_ >= 0) ::close(ptySlave_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

bool Simulator::listenTcp(std::uint32_t address)
{
    // The order matters: loop() takes the listener at index 1 for the status port. Call this once
    // at most, since a second address would get indexes 2 and 3. A port bound before a failure
    // stays in the list for the destructor to close.
    for (std::uint16_t port : {10000, 10001}) {
        const int fd = bound(SOCK_STREAM, address, port);
        if (fd < 0) return false;
        listeners_.push_back(fd);
    }
    return true;
}

bool Simulator::listenUdp(std::uint32_t address)
{
    for (std::uint16_t port : {10000, 10001}) {
        const int fd = bound(SOCK_DGRAM, address, port);
        if (fd < 0) return false;
        // UDP has no accept step, so the bound socket itself is the connection, one for each port.
        conns_.push_back({fd, port == 10001, true, false, {}});
    }
    return true;
}

std::string Simulator::openPty()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {};
    // Copied into a string because ptsname() may return a static buffer that a later call
    // overwrites.
    const std::string slave = ::ptsname(master);
    // Kept open so that the master never reads end-of-file between the
    // plug-in's opens, and in raw mode so that STX and ETX pass as bytes.
    ptySlave_ = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    ::tcgetattr(ptySlave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(ptySlave_, TCSANOW, &t);
    conns_.push_back({master, false, false, true, {}});
    return slave;
}

void Simulator::start()
{
    // Set before the thread exists, or loop() could see false and return at once.
    running_ = true;
    thread_ = std::thread([this] { loop(); });
}

void Simulator::stop()
{
    // The exchange makes a repeated call, or one without start(), do nothing, so the destructor
    // can call stop() after a test has done so.
    if (!running_.exchange(false)) return;
    // Wakes poll() at once; without it the join could wait out the 200 ms timeout.
    [[maybe_unused]] const auto n = ::write(wake_[1], "x", 1);
    thread_.join();
}

void Simulator::setReplyByte(const std::string& letters, std::size_t offset, char c)
{
    // Stays in force for later replies to these letters; a second call for the same offset
    // replaces the character.
    std::lock_guard held(lock_);
    overrides_[letters][offset] = c;
}

PrinterState Simulator::state() const
{
    std::lock_guard held(lock_);
    return state_;
}

std::vector<Simulator::Request> Simulator::requests() const
{
    std::lock_guard held(lock_);
    return requests_;
}

std::vector<std::string> Simulator::letters() const
{
    std::lock_guard held(lock_);
    std::vector<std::string> out;
    for (const Request& r : requests_) out.push_back(r.letters);
    return out;
}

void Simulator::clearRequests()
{
    std::lock_guard held(lock_);
    requests_.clear();
}

// A copy taken under the lock. The last block or band is drawn and counted under one hold of the
// lock, so once labelsPrinted() has risen, the finished label is in place.
proto::LabelImage Simulator::label() const
{
    std::lock_guard held(lock_);
    return label_;
}

int Simulator::labelsPrinted() const
{
    std::lock_guard held(lock_);
    return printed_;
}

std::string Simulator::firmware() const
{
    std::lock_guard held(lock_);
    return firmware_;
}

std::string Simulator::lastBody() const
{
    std::lock_guard held(lock_);
    return body_;
}

long Simulator::copies() const
{
    std::lock_guard held(lock_);
    return copies_;
}

void Simulator::loop()
{
    while (running_) {
        // Index 0 is the wake pipe, then come the listeners, then the connections, in list order;
        // the index sums below depend on this layout.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}};
        for (int l : listeners_) fds.push_back({l, POLLIN, 0});
        for (const Conn& c : conns_) fds.push_back({c.fd, POLLIN, 0});
        // A timeout or an interrupted wait goes back to test running_.
        if (::poll(fds.data(), fds.size(), 200) <= 0) continue;
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (!(fds[1 + i].revents & POLLIN)) continue;
            const int fd = ::accept4(listeners_[i], nullptr, nullptr, SOCK_CLOEXEC);
            // Added at the end, so the indexes of the polled connections still hold; the new one
            // has no poll result yet and waits for the next pass.
            if (fd >= 0) conns_.push_back({fd, i == 1, false, false, {}});
        }
        const std::size_t first = 1 + listeners_.size();
        // Removal waits until after the scan, since erasing here would shift the connections
        // against their poll entries.
        std::vector<int> closed;
        for (std::size_t i = 0; i + first < fds.size() && i < conns_.size(); ++i) {
            // Hang-up and error count too, so that the read below sees the end of the connection
            // and it gets dropped.
            if (!(fds[first + i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Conn& c = conns_[i];
            char buffer[4096];
            ssize_t n;
            if (c.datagram) {
                sockaddr_in from{};
                socklen_t len = sizeof from;
                n = ::recvfrom(c.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
                if (n > 0) {
                    std::lock_guard held(lock_);
                    // Only the sender's address is kept; replies and reports go to the fixed port
                    // 10000 or 10001 there, whatever port the request came from.
                    udpPeer_ = ntohl(from.sin_addr.s_addr);
                }
            } else {
                n = ::read(c.fd, buffer, sizeof buffer);
            }
            if (n <= 0) {
                // Only accepted TCP connections are dropped. The UDP sockets and the
                // pseudo-terminal stay open through an empty datagram or a failed read.
                if (!c.datagram && !c.pty) closed.push_back(c.fd);
                continue;
            }
            // A read may end inside a frame or hold several, so the bytes gather here and serve()
            // takes out what is complete.
            c.buffer.append(buffer, static_cast<std::size_t>(n));
            serve(c);
        }
        for (int fd : closed) {
            ::close(fd);
            conns_.erase(std::remove_if(conns_.begin(), conns_.end(), [fd](const Conn& c) { return c.fd == fd; }),
                         conns_.end());
        }
    }
}

void Simulator::serve(Conn& c)
{
    for (;;) {
        const proto::Cut cut = proto::cutFrame(c.buffer);
        // Erased even when no frame came out, so bytes that cutFrame() has used up are not scanned
        // again.
        c.buffer.erase(0, cut.taken);
        if (!cut.frame) return;
        const std::string out = answer(*cut.frame);
        if (out.empty()) continue;
        if (c.datagram) {
            const sockaddr_in to = ipv4(udpPeer_, c.status ? 10001 : 10000);
            ::sendto(c.fd, out.data(), out.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        } else {
            [[maybe_unused]] const auto n = ::write(c.fd, out.data(), out.size());
        }
        // A job's report follows the reply that ended the job.
        std::lock_guard held(lock_);
        // The configured code goes only with mode 0. With reportCode 5, a label reports 5 and a
        // feed, mode 1, reports 0.
        if (reportMode_ >= 0) sendReport(state_.reportCode * (reportMode_ == 0), 0, reportMode_);
        reportMode_ = -1;
    }
}

std::string Simulator::reply(const std::string& letters, std::string fields, int payload)
{
    // Pads with zeros or cuts to the table's length. The payload counts the five header characters
    // and three letters, hence the 8: a payload of 9 keeps one field character.
    fields.resize(static_cast<std::size_t>(std::max(0, payload - 8)), '0');
    std::string f = proto::frame(state_.header + replyShape(state_.model, letters).letters + fields);
    // Applied after framing, so offsets count from the frame's first byte. The last byte and
    // anything beyond the frame are left alone.
    for (const auto& [at, ch] : overrides_[letters])
        if (at + 1 < f.size()) f[at] = ch;
    return f;
}

std::string Simulator::answer(const std::string& frame)
{
    // Held for the whole request. The helpers called from here rely on it and must not lock again,
    // nor call the public getters, because the mutex is not recursive.
    std::lock_guard held(lock_);
    // Room for the fields' offset and the closing byte; a shorter frame would make the length
    // below wrap around. It gets no reply and is not recorded.
    if (frame.size() < proto::kFieldsAt + 1) return {};
    const std::string letters = frame.substr(proto::kCodeAt, 3);
    const std::string fields = frame.substr(proto::kFieldsAt, frame.size() - proto::kFieldsAt - 1);
    requests_.push_back({letters, fields});
    PrinterState& s = state_;
    const int payload = replyShape(s.model, letters).payload;
    std::string f;  // reply fields from offset 13
    // An empty result means the RZ53 has no answer of its own, and the chain below supplies one.
    if (s.model == Model::Rz53) f = answerRz53(letters, fields);
    if (!f.empty()) {
        // answered as the RZ53 answers it
    } else if (letters == "STS") {
        f = digits(s.controller, 3) + "101202000" + digits(10, 3) + digits(20, 3) + digits(s.peel, 3) + digits(50, 3) +
            "3" + (s.headOpen ? "1" : "0") + "0" + "0253" + "0210" + "00" + digits(s.stopPosition, 1) + "0";
    } else if (letters == "PRS" || letters == "FES") {
        body_ = fields;
        // Only a print request can be refused through printError; a feed reports 0.
        f = digits(letters == "PRS" ? s.printError : 0, 3) + "0000";
    } else if (letters == "INS") {
        // Starts a new file, to which each IDS block is then appended in order of arrival.
        firmware_.clear();
        f = digits(s.installResult, 3);
    } else if (letters == "IDS") {
        firmware_ += fields.substr(4, 512);
    } else if (letters == "LRS") {
        // Changes come first, so the reply carries the new values. The body distance has its own
        // flag at index 4 and can be set whatever the mode is.
        const char mode = fields[0];
        if (mode == '1') s.warningKm = int(field(fields, 1, 3));
        if (mode == '2') s.labelMm = 0;
        if (fields[4] == '1') s.bodyMm = mmOf(fields, 5);
        f = "0" + digits(s.warningKm, 3) + nine(s.labelMm) + "0" + nine(s.bodyMm) + "0";
    } else if (letters == "CPS") {
        // Steps the position, puts it back to 463 or clears the count; other actions only read.
        const std::string a = fields.substr(0, 2);
        if (a == "1+") ++s.cutPosition;
        if (a == "1-") --s.cutPosition;
        if (a == "20") s.cutPosition = 463;
        if (a == "30") s.cutCount = 0;
        // The position is also given scaled by 10/12, multiplied first to keep precision: 463
        // gives 4630 / 12 = 385.
        f = "0000" + digits(0, 5) + digits(s.cutPosition, 4) + "0" + digits(s.cutPosition * 10 / 12, 4) + "0" +
            digits(s.cutCount, 8);
    } else if (letters == "ADS") {
        if (fields[0] == '1') {
            s.mac = fields.substr(1, 12);
            s.ip = fields.substr(13, 12);
            s.mask = fields.substr(25, 12);
            s.gateway = fields.substr(37, 12);
        }
        f = "000" + s.mac + s.ip + s.mask + s.gateway + "000";
    } else if (letters == "HCS") {
        f = "0000000" + digits(long(s.brokenDots.size()), 2);
        // Four digits for each dot after a two-digit count: dots 7 and 1200 add 02, 0007 and 1200.
        // reply() cuts what exceeds the payload.
        for (int dot : s.brokenDots) f += digits(dot, 4);
    } else if (letters == "USS") {
        s.usbSerial = int(field(fields, 1, 2));
    } else if (letters == "RTS") {
        f = "70";
    } else if (letters == "CMS") {
        f = "00";
    }
    std::string out = reply(letters, f, payload);
    // Gets the whole frame, not the fields, because take() counts its offsets from the frame's
    // start.
    take(letters, frame);
    return out;
}

// The RZ53's replies that differ from the family's, by their fields from
// offset 13; empty for a request answered as the RZ74 answers it.
std::string Simulator::answerRz53(const std::string& letters, const std::string& fields)
{
    PrinterState& s = state_;
    if (letters == "STS")
        // Versions, error, gap, mark, peel and ribbon sensors, rank, head
        // open, head and ambient temperature, failure flag, two unused
        // places, paper stop position.
        return digits(s.controller, 3) + "101" + digits(s.program, 3) + "000" + digits(10, 3) + digits(20, 3) +
               digits(s.peel, 3) + digits(50, 3) + digits(s.rank, 1) + (s.headOpen ? "1" : "0") + "0253" + "0210" +
               (s.statusFailed ? "1" : "0") + "00" + digits(s.stopPosition, 1);
    if (letters == "PRS" || letters == "FES") {
        body_ = fields;
        return digits(letters == "PRS" ? s.printError : 0, 3) + "0000";
    }
    if (letters == "GMS") {
        // Set: the sensor in use, each sensor's manual flag and reference,
        // a reference stepped by '+' or '-'.
        if (fields[0] == '1') {
            s.sensor = fields[1];
            s.gapMode = fields[2] - '0';
            s.gapReference = int(field(fields, 3, 2)) + (fields[5] == '+') - (fields[5] == '-');
            s.markMode = fields[6] - '0';
            s.markReference = int(field(fields, 7, 2)) + (fields[9] == '+') - (fields[9] == '-');
        }
        s.gmsTaken.push_back(fields);
        return "0" + std::string(1, s.sensor) + digits(s.gapMode, 1) + digits(s.gapReference, 2) + "45" +
               digits(s.markMode, 1) + digits(s.markReference, 2) + "67" + "0";
    }
    if (letters == "CDS") {
        // Card 0 is the built-in memory: its checked capacity; the others
        // report what is left.
        const int card = fields[0] - '0';
        // Card 2 plays the faulty one, with error 5 and a closing 1; cards other than 0 report
        // 3072 left.
        s.cardsTested.push_back(card);
        return "0" + digits(card == 2 ? 5 : 0, 3) + digits(s.cardFiles, 4) + digits(8L << 20, 12) +
               digits(card == 0 ? 8L << 20 : 3L << 10, 12) + (card == 2 ? "1" : "0");
    }
    if (letters == "MTS") {
        // Recorded even when the run is refused.
        s.motorRuns.push_back(fields.substr(0, 2));
        return s.motorRefused ? "1" : "0";
    }
    if (letters == "MIS" || letters == "MES" || letters == "BZS" || letters == "LES") return "0";
    if (letters == "PTS") return "000";
    return {};
}

void Simulator::startLabel(int width, int rows, long copies)
{
    labelRows_ = rows;
    copies_ = copies;
    // Rounded up, so a part-filled last block counts: 362 rows at 5 a block need 73.
    blocksExpected_ = (labelRows_ + state_.rowsPerBlock - 1) / state_.rowsPerBlock;
    blocksTaken_ = 0;
    // Rows are padded to 16 bits: 100 dots take 14 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>((width + 15) / 16 * 2);
    // A label of the same size keeps the previous image, and bands then redraw only their own
    // area. A new size starts as blank paper, all bits set.
    if (label_.width != width || label_.height != labelRows_) {
        label_ = {.width = width, .height = labelRows_, .rowBytes = rowBytes, .bits = {}};
        label_.bits.assign(rowBytes * static_cast<std::size_t>(labelRows_), 0xFF);
    }
}

// What a request does to the label being received.
void Simulator::take(const std::string& letters, const std::string& frame)
{
    PrinterState& s = state_;
    // A wide head's print request has a five-digit length, and its copies field starts two places
    // later.
    const bool wide = s.headWidth > 1536;
    const std::size_t slot = static_cast<std::size_t>(s.headWidth / 8);
    if (letters == "PRS" && s.printError == 0 && s.model == Model::Rz53) {
        // The condition block from 13 (width and length in dots first), the
        // copies at 41, the 140 parameter characters from 45, of which the
        // last field but the length slot is the head width.
        if (const long head = field(frame, 45 + 132, 4); head > 0) s.headWidth = int(head);
        startLabel(int(field(frame, 13, 4)), int(field(frame, 17, 4)), field(frame, 41, 4));
    } else if (letters == "PRS" && s.printError == 0) {
        startLabel(int(field(frame, 13, 4)), int(field(frame, 17, wide ? 5 : 4)),
                   field(frame, 13 + (wide ? 35 : 33), 4));
    } else if (letters == "FES") {
        jobDone(1);
    } else if (letters == "PTS") {
        // A test print reports as a label does, without being one.
        if (s.reports) reportMode_ = 0;
    } else if (letters == "DTI") {
        const int block = int(field(frame, 13, 4));
        for (int i = 0; i < s.rowsPerBlock; ++i) {
            // Blocks run from the bottom of the label up: with 360 rows at 5 a block, block 0
            // fills rows 359 to 355 and block 71 rows 4 to 0.
            const int y = labelRows_ - 1 - (block * s.rowsPerBlock + i);
            // Each row is two bytes followed by a slot as wide as the head. With 192-byte slots,
            // the data of row 1 starts at 17 + 194 + 2 = 213.
            const std::size_t at = 17 + static_cast<std::size_t>(i) * (2 + slot) + 2;
            // A negative y is filler in the last block; a row that runs past the frame is skipped.
            if (y < 0 || at + slot > frame.size()) continue;
            const std::vector<std::uint8_t> row = proto::restoreRow(std::string_view(frame).substr(at, slot));
            // The slot spans the head but only the label's own width is kept: 60 of 192 bytes for
            // 480 dots.
            std::copy_n(row.begin(), label_.rowBytes, label_.bits.begin() + long(label_.rowBytes) * y);
        }
        // Counts blocks received without looking at their numbers, so a block sent twice counts
        // twice.
        if (++blocksTaken_ == blocksExpected_) jobDone(0);
    } else if (letters == "DSS") {
        bandCount_ = int(field(frame, 13, 1));
        bandNumber_ = int(field(frame, 14, 1));
        const int w = int(field(frame, 23, 4)), h = int(field(frame, 27, 4));
        // The offsets sent run from the opposite edges. With a head of 1536, a width of 160 and an
        // offset of 1200, x is 176; in 360 rows, a height of 40 and an offset of 20 give y = 300.
        band_ = {.x = s.headWidth - w - int(field(frame, 15, 4)),
                 .y = labelRows_ - h - int(field(frame, 19, 4)),
                 .width = w,
                 .height = h};
        bandData_.clear();
    } else if (letters == "DBI") {
        // Drops the 17 bytes before the data and the closing byte.
        bandData_ += frame.substr(17, frame.size() - 18);
        const std::size_t perRow = static_cast<std::size_t>(band_.width / 8);
        // A band may span several requests; nothing is drawn until all its rows are in.
        if (bandData_.size() < perRow * static_cast<std::size_t>(band_.height)) return;
        for (int r = 0; r < band_.height; ++r) {
            // Bottom row first, as in the blocks: a band at y 300 with height 40 starts at row
            // 339.
            const int y = band_.y + band_.height - 1 - r;
            const auto row = proto::restoreRow(std::string_view(bandData_).substr(std::size_t(r) * perRow, perRow));
            if (y < 0 || y >= label_.height) continue;
            // Whole bytes only, so the band's x and width must be multiples of 8.
            std::copy(row.begin(), row.end(), label_.bits.begin() + long(label_.rowBytes) * y + band_.x / 8);
        }
        // The last band ends the job, which relies on bands arriving in order.
        if (bandNumber_ == bandCount_) jobDone(0);
    }
}

// Mode 0 is a printed label and mode 1 a feed, which is not counted. Sending here would put the
// report ahead of the reply.
void Simulator::jobDone(int mode)
{
    if (mode == 0) ++printed_;
    if (state_.reports) reportMode_ = mode;
}

// The caller holds lock_, since this reads state_.
void Simulator::sendReport(int code, long remaining, int mode)
{
    std::string fields = "0" + digits(code, 3) + digits(remaining, 4);
    // The RZ53 reports in 22 bytes whatever the mode.
    const std::size_t length = state_.model == Model::Rz53 ? proto::reportLength(1) : proto::reportLength(mode);
    // Takes off six bytes of framing and the eight of header and letters: a 22-byte report keeps
    // exactly the eight characters built above.
    fields.resize(length - 6 - 8, '0');
    const std::string r = proto::frame(state_.header + "PRE" + fields);
    for (const Conn& c : conns_) {
        if (c.pty) {
            [[maybe_unused]] const auto n = ::write(c.fd, r.data(), r.size());
            // The pseudo-terminal has one channel for replies and reports, so the search ends
            // here.
            return;
        }
        // On the network, reports go to the status port alone, and to every TCP client connected
        // there.
        if (!c.status) continue;
        if (c.datagram) {
            const sockaddr_in to = ipv4(udpPeer_, 10001);
            ::sendto(c.fd, r.data(), r.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        } else {
            [[maybe_unused]] const auto n = ::write(c.fd, r.data(), r.size());
        }
    }
}

}  // namespace rz74::testing
