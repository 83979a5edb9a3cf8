/*
 * Stands in for a network label printer so that engine tests can read back what was printed. A
 * thread started by the constructor owns the sockets: it cuts the input into packets, and each
 * goes through handle, which checks it, looks up a scripted fault, carries out the command and
 * sends the reply. Image and band frames change one held image, and a print command copies that
 * image into the list of labels. The test's thread meets this one only under the mutex, through
 * the setters and the getters, which return copies. A print condition has to arrive before the
 * first image frame, because the image takes its size from it.
 */
#include "rz_lan_printer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace printengine::testing {

namespace {

// Low byte first, whatever the host's byte order: 0x2C 0x01 gives 300.
std::uint16_t le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Keeps the low 16 bits only, so a larger value loses its upper half.
void putLe16(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}

}  // namespace

// The port is left zero, so the system picks a free one and getsockname tells which. The thread
// starts last, because loop uses the socket straight away.
RzLanPrinter::RzLanPrinter(bool udp) : udp_(udp)
{
    fd_ = ::socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    if (!udp) ::listen(fd_, 4);
    thread_ = std::thread([this] { loop(); });
}

// The loop sees the stop flag after at most one 20 ms poll without traffic. Joining comes before
// closing, so no descriptor is closed under a running poll and conn_ can be read here without the
// lock.
RzLanPrinter::~RzLanPrinter()
{
    stop_ = true;
    thread_.join();
    if (conn_ >= 0) ::close(conn_);
    ::close(fd_);
}

// Packets count from 1 over the printer's whole life, across connections, and malformed ones count
// too. A second step for the same number replaces the first.
void RzLanPrinter::script(std::uint32_t packet, FaultStep step)
{
    std::lock_guard l(m_);
    script_[packet] = step;
}
void RzLanPrinter::setStatusError(std::uint8_t code)
{
    std::lock_guard l(m_);
    statusError_ = code;
}
void RzLanPrinter::setConditionAnswer(std::uint8_t code)
{
    std::lock_guard l(m_);
    conditionAnswer_ = code;
}
void RzLanPrinter::setQuietAfterPrint(bool quiet)
{
    std::lock_guard l(m_);
    quietAfterPrint_ = quiet;
}

void RzLanPrinter::setTrailer(TrailerForm form)
{
    std::lock_guard l(m_);
    trailer_ = form;
}
std::vector<std::uint8_t> RzLanPrinter::commands() const
{
    std::lock_guard l(m_);
    return commands_;
}
std::vector<PrintedLabel> RzLanPrinter::labels() const
{
    std::lock_guard l(m_);
    return labels_;
}
std::vector<std::uint8_t> RzLanPrinter::lastCondition() const
{
    std::lock_guard l(m_);
    return condition_;
}
std::vector<std::uint8_t> RzLanPrinter::printBytes() const
{
    std::lock_guard l(m_);
    return printBytes_;
}
std::vector<std::string> RzLanPrinter::malformed() const
{
    std::lock_guard l(m_);
    return malformed_;
}
int RzLanPrinter::bandFrames() const
{
    std::lock_guard l(m_);
    return bandFrames_;
}
int RzLanPrinter::resendRequests() const
{
    std::lock_guard l(m_);
    return resends_;
}
std::uint32_t RzLanPrinter::packets() const
{
    std::lock_guard l(m_);
    return packets_;
}

// Looks at all commands since the start, so one that came before the call answers at once. The
// wait releases the lock, which lets the loop's thread record new commands meanwhile.
bool RzLanPrinter::heard(std::uint8_t command) const
{
    std::unique_lock l(m_);
    return heard_.wait_for(l, std::chrono::seconds(1),
                           [&] { return std::find(commands_.begin(), commands_.end(), command) != commands_.end(); });
}

void RzLanPrinter::loop()
{
    std::vector<std::uint8_t> in(70000);
    while (!stop_) {
        // Only this thread changes conn_ while it runs, so it is read here without the lock.
        pollfd p[2] = {{fd_, POLLIN, 0}, {conn_, POLLIN, 0}};
        const int count = conn_ >= 0 ? 2 : 1;
        if (::poll(p, static_cast<nfds_t>(count), 20) <= 0) continue;
        if (udp_ && (p[0].revents & POLLIN)) {
            sockaddr_in from{};
            socklen_t fl = sizeof from;
            const ssize_t n = ::recvfrom(fd_, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &fl);
            if (n <= 0) continue;
            std::lock_guard l(m_);
            // The address is kept as raw bytes and renewed by every datagram, so replies go to
            // whoever spoke last.
            peer_.assign(reinterpret_cast<std::uint8_t*>(&from), reinterpret_cast<std::uint8_t*>(&from) + fl);
            if (n % 2) malformed_.push_back("datagram of odd length " + std::to_string(n));
            handle({in.begin(), in.begin() + n});
            continue;
        }
        if (!udp_ && (p[0].revents & POLLIN)) {
            const int c = ::accept(fd_, nullptr, nullptr);
            const int on = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::lock_guard l(m_);
            // A new connection takes the place of the old one, and the half packet the old one may
            // have left must not run into the new stream.
            if (conn_ >= 0) ::close(conn_);
            conn_ = c;
            stream_.clear();
            // The second poll result belongs to the connection just replaced, so it is not looked
            // at.
            continue;
        }
        if (count == 2 && (p[1].revents & (POLLIN | POLLHUP))) {
            const ssize_t n = ::recv(conn_, in.data(), in.size(), 0);
            std::lock_guard l(m_);
            if (n <= 0) {
                // The engine closes its side first: ours follows.
                ::close(conn_);
                conn_ = -1;
                continue;
            }
            stream_.insert(stream_.end(), in.begin(), in.begin() + n);
            // Whole packets off the front of the stream.
            while (stream_.size() >= 7) {
                // Seven bytes make the shortest packet: start, command, id, two for the length,
                // end and check. Without a start byte in front there is no telling where the next
                // packet begins, so everything buffered is thrown away.
                if (stream_[0] != 0x7E) {
                    malformed_.push_back("stream out of step");
                    stream_.clear();
                    break;
                }
                // The length counts the data alone: with 2 data bytes the packet is 9 bytes long.
                const std::size_t total = le16(&stream_[3]) + 7u;
                // The incomplete packet stays in the buffer until more bytes arrive.
                if (stream_.size() < total) break;
                std::vector<std::uint8_t> packet(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(total));
                stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(total));
                handle(packet);
                // A scripted reset closes the connection inside handle; packets still buffered
                // from it are then not handled.
                if (conn_ < 0) break;
            }
        }
    }
}

void RzLanPrinter::sendRaw(std::vector<std::uint8_t> bytes)
{
    if (udp_) {
        // The filling zero comes after the check byte and is not covered by it: a 7 byte packet
        // goes out as 8.
        if (bytes.size() % 2) bytes.push_back(0);
        if (!peer_.empty())
            ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(peer_.data()),
                     static_cast<socklen_t>(peer_.size()));
    } else if (conn_ >= 0) {
        ::send(conn_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
}

// A packet as the printer sends it.
static std::vector<std::uint8_t> packetOf(bool udp, std::uint8_t command, std::uint8_t id,
                                          const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> p{0x7E};
    if (udp) p.push_back(0);
    // The check runs from the command to the end byte, leaving out the start byte and the UDP zero
    // byte. Command 18 with id 5 and no data gives 0x12 ^ 0x05 ^ 0x03 = 0x14.
    const std::size_t first = p.size();
    p.push_back(command);
    p.push_back(id);
    putLe16(p, static_cast<std::uint32_t>(data.size()));
    p.insert(p.end(), data.begin(), data.end());
    p.push_back(0x03);
    std::uint8_t x = 0;
    for (std::size_t i = first; i < p.size(); ++i) x ^= p[i];
    p.push_back(x);
    return p;
}

// A reply with the printer's trailer.
std::vector<std::uint8_t> RzLanPrinter::replyPacket(std::uint8_t command, const std::vector<std::uint8_t>& data) const
{
    std::vector<std::uint8_t> p = packetOf(udp_, command, lastId_, data);
    const std::size_t first = udp_ ? 2 : 1;
    switch (trailer_) {
        case TrailerForm::Right:
            break;
        case TrailerForm::OtherEnd:
            p[p.size() - 2] = 0x04;
            break;
        case TrailerForm::SumCheck: {
            std::uint8_t sum = 0;
            // Stops before the check byte itself and wraps at 256. Command 18 with id 5 and no
            // data sums to 0x1A, where the XOR is 0x14.
            for (std::size_t i = first; i + 1 < p.size(); ++i) sum = static_cast<std::uint8_t>(sum + p[i]);
            p.back() = sum;
            break;
        }
        case TrailerForm::NoCheck:
            p.pop_back();
            break;
        case TrailerForm::NoTrailer:
            p.resize(p.size() - 2);
            break;
    }
    return p;
}

void RzLanPrinter::answer(std::uint8_t command, const std::vector<std::uint8_t>& data)
{
    sendRaw(replyPacket(command, data));
}

// Rows are counted from the last one: with 1800 rows and row 600 due next, fromLast is 1199, and
// 1799 - 1199 leads back to 600. fromLast must be below the held row count, as the subtraction is
// unsigned. The expected row and block move to what was asked for, so the resent frame fits.
void RzLanPrinter::requestResend(std::uint16_t fromLast, std::uint16_t block)
{
    std::vector<std::uint8_t> d;
    putLe16(d, fromLast);
    putLe16(d, block);
    answer(119, d);
    ++resends_;
    nextRow_ = held_.rows - 1 - fromLast;
    expectedBlock_ = block;
    waitingResend_ = true;
}

// Runs with the mutex already held by loop, as do the methods it calls.
void RzLanPrinter::handle(const std::vector<std::uint8_t>& packet)
{
    // Counted before any check, so script numbers match the packets as received.
    ++packets_;
    const std::size_t body = udp_ ? 2 : 1, header = udp_ ? 6 : 5;
    auto bad = [&](const std::string& why) { malformed_.push_back(why + " in packet " + std::to_string(packets_)); };
    if (packet.size() < header + 2 || packet[0] != 0x7E) return bad("no start byte or too short");
    if (udp_ && packet[1] != 0) return bad("no zero byte");
    const std::size_t n = le16(&packet[body + 2]);
    if (packet.size() < header + n + 2) return bad("shorter than its length");
    if (packet[header + n] != 0x03) return bad("no end byte");
    std::uint8_t x = 0;
    // Includes the end byte, which stands at header + n.
    for (std::size_t i = body; i <= header + n; ++i) x ^= packet[i];
    if (packet[header + n + 1] != x) return bad("wrong check byte");
    for (std::size_t i = header + n + 2; i < packet.size(); ++i)
        if (packet[i] != 0) bad("padding not zero");
    // Rounds the length up to even: on UDP, no data gives 8 bytes and one data byte gives 10
    // instead of 9. Padding errors are only noted, and the packet is still carried out.
    if (udp_ && packet.size() != (header + n + 3) / 2 * 2) bad("padding not to the even length");
    const std::uint8_t command = packet[body];
    lastId_ = packet[body + 1];
    const std::uint8_t* data = &packet[header];

    FaultStep step{Fault::Silence};
    bool scripted = false;
    if (auto it = script_.find(packets_); it != script_.end()) {
        step = it->second;
        scripted = true;
    }
    // Leaves before the command is recorded, so commands and heard do not show a dropped packet.
    if (scripted && step.fault == Fault::Drop) return;
    if (scripted && step.fault == Fault::Reset) {
        if (conn_ >= 0) {
            // Lingering for zero seconds makes close send a reset instead of an orderly end.
            linger hard{1, 0};
            ::setsockopt(conn_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(conn_);
            conn_ = -1;
        }
        return;
    }
    commands_.push_back(command);
    heard_.notify_all();
    // The command is recorded but not carried out.
    if (scripted && step.fault == Fault::ReplyCode) return answer(step.code, {});
    // These two faults apply to image frames only; other commands are answered as usual. The
    // frame's rows are not taken, so the engine has to send them again.
    if (scripted && command == 9 && (step.fault == Fault::Pause || step.fault == Fault::Resend)) {
        if (step.fault == Fault::Pause) {
            answer(118, {});
            return requestResend(static_cast<std::uint16_t>(held_.rows - 1 - nextRow_), expectedBlock_);
        }
        return requestResend(step.row, step.block);
    }

    std::vector<std::uint8_t> reply;
    bool replies = true, pushStatus = false;
    switch (command) {
        case 3:
            putLe16(reply, 0);
            reply.push_back(statusError_);
            reply.push_back(printing_ ? 1 : 0);
            putLe16(reply, 0);
            break;
        case 4:
            // Later steps read copies from bytes 0 and 1, the width in dots from 2 and 3, and the
            // rows from 4 and 5.
            condition_.assign(data, data + n);
            reply.push_back(conditionAnswer_);
            break;
        case 6:
            replies = false;
            break;
        case 9: {
            const std::uint8_t flags = data[0];
            imageFrame(data, n);
            // On UDP a frame with bit 0x20 gets no reply; on TCP the bit makes no difference here.
            replies = !(udp_ && (flags & 0x20));
            if (flags & 0x80) reply.push_back(0);
            // The frame was refused, and the resend request takes the place of its reply.
            if (waitingResend_ && replies) replies = false;
            break;
        }
        case 10:
            // 0xFF records a print command that came without data.
            printBytes_.push_back(n ? data[0] : 0xFF);
            // Only a zero byte prints. The held image is copied and stays, so later bands or
            // another print can build on it.
            if (n && data[0] == 0x00) {
                PrintedLabel l = held_;
                l.copies = condition_.size() >= 2 ? le16(condition_.data()) : 0;
                l.asBands = bandsSinceImage_;
                labels_.push_back(l);
                pushStatus = !quietAfterPrint_;
            }
            reply.push_back(0);
            break;
        case 17: {
            const std::string version = "RZ-LAN SIM 1.0";
            putLe16(reply, static_cast<std::uint32_t>(version.size()));
            reply.insert(reply.end(), version.begin(), version.end());
            break;
        }
        case 25:
            bandFrame(data, n);
            reply.push_back(0);
            break;
        case 27:
            pushStatus = true;  // stopped: the printer tells it has ended
            break;
        default:
            break;  // 18: the packet alone
    }
    // Silence acts only here, after the command has taken effect: the image or label has changed
    // though no answer goes out.
    if (!replies || (scripted && step.fault == Fault::Silence)) return;
    std::vector<std::uint8_t> whole = replyPacket(command, reply);
    if (scripted && step.fault == Fault::Corrupt) {
        std::vector<std::uint8_t> wrong = whole;
        wrong[wrong.size() - 1] = static_cast<std::uint8_t>(wrong[wrong.size() - 1] ^ 0x5A);
        sendRaw(wrong);
    }
    if (scripted && step.fault == Fault::Short) {
        sendRaw({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() - 3)});
        // On TCP the cut answer is the last thing sent, with no whole answer or pushed status
        // behind it. On UDP the whole one follows as its own datagram.
        if (!udp_) return;
    }
    sendRaw(whole);
    // Sent unasked after the reply, in the form of a status answer with the printing byte at 0,
    // and with the id of the command that caused it.
    if (pushStatus) {
        std::vector<std::uint8_t> done;
        putLe16(done, 0);
        done.push_back(statusError_);
        done.push_back(0);
        putLe16(done, 0);
        sendRaw(replyPacket(3, done));
    }
}

// On UDP the block stands at byte 2, the count at 4 and the rows begin at 6; on TCP the count
// stands at 1 and the rows begin at 3.
void RzLanPrinter::imageFrame(const std::uint8_t* data, std::size_t n)
{
    const std::uint8_t flags = data[0];
    const std::size_t header = udp_ ? 6 : 3;
    const std::uint16_t block = udp_ ? le16(data + 2) : 0;
    const std::size_t count = le16(data + (udp_ ? 4 : 1));
    if (count + header != n) malformed_.push_back("image frame count does not match its length");
    if (flags & 0x40) {
        // A new image: its size from the condition.
        held_ = PrintedLabel{};
        held_.bytesPerRow = le16(&condition_[2]) / 8u;
        held_.rows = le16(&condition_[4]);
        // Starts all white, so rows that never arrive show as blank.
        held_.bits.assign(held_.bytesPerRow * held_.rows, 0xFF);
        nextRow_ = 0;
        expectedBlock_ = 0;
        waitingResend_ = false;
        bandsSinceImage_ = false;
    }
    if (udp_ && block != expectedBlock_) {
        // A frame was lost: ask for the rows from the first one missing.
        if (!waitingResend_) requestResend(static_cast<std::uint16_t>(held_.rows - 1 - nextRow_), expectedBlock_);
        // Frames behind a gap are dropped until the missing one comes. If block 2 is lost, block 3
        // triggers one request for 2, and block 4 is passed over in silence.
        return;
    }
    waitingResend_ = false;
    // Each row carries its own length word: a row of 150 bytes takes 152 in the frame.
    for (std::size_t at = header; at < header + count && at + 2 <= n;) {
        const std::size_t length = le16(data + at);
        if (length != held_.bytesPerRow || nextRow_ >= held_.rows) {
            malformed_.push_back("image row of the wrong length or past the image");
            return;
        }
        // Bits are inverted on the way in, as a set bit prints black on the wire but means white
        // in the held image: 0x0F is stored as 0xF0.
        for (std::size_t i = 0; i < length; ++i)
            held_.bits[nextRow_ * length + i] = static_cast<std::uint8_t>(~data[at + 2 + i]);
        ++nextRow_;
        at += length + 2;
    }
    ++expectedBlock_;
}

void RzLanPrinter::bandFrame(const std::uint8_t* data, std::size_t n)
{
    ++bandFrames_;
    bandsSinceImage_ = true;
    const std::size_t count = le16(data + 2), left = le16(data + 4), fromBottom = le16(data + 6),
                      width = le16(data + 8), rows = le16(data + 10);
    // The band's place is counted from the bottom edge: in 1800 rows, a band of 40 rows lying 100
    // above the bottom starts at row 1660.
    const std::size_t rowBytes = width / 8, top = held_.rows - fromBottom - rows;
    if (count != rowBytes * rows || count + 12 != n || left / 8 + rowBytes > held_.bytesPerRow ||
        top + rows > held_.rows) {
        malformed_.push_back("band frame outside the image or of the wrong length");
        return;
    }
    // Band rows follow each other without length words, and only whole bytes are replaced: left 80
    // and width 160 touch bytes 10 to 29 of each row.
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t i = 0; i < rowBytes; ++i)
            held_.bits[(top + r) * held_.bytesPerRow + left / 8 + i] =
                static_cast<std::uint8_t>(~data[12 + r * rowBytes + i]);
}

}  // namespace printengine::testing
