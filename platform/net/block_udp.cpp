/*
 * Sends a message as numbered blocks over an unconnected UDP socket and, unless NoReply is set,
 * waits for an answer to each block before sending the next. transfer gathers bytes in send_
 * across calls, sendDatagram makes the socket on demand, and awaitAnswer sorts what arrives by
 * sender, port and block number. The port the printer answers from is kept in destinationPort_ for
 * the blocks that follow. Nothing here is locked, so one object must not be used by two threads at
 * once.
 */
#include "platform/net/block_udp.h"

#include "platform/net/socket_ops.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace platform::net {

namespace {

class SteadyBlockClock final : public BlockClock {
public:
    // The cut to 32 bits wraps after about 49.7 days, so callers compare ticks by unsigned
    // difference: from 0xFFFFFFF0 to 0x10 is still 32 ms.
    std::uint32_t ticks() override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    void sleep(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// Re-making a socket closed this recently gives the stack a pause first.
constexpr std::uint32_t kRecentClose = 100, kReopenPause = 50, kResetPause = 10;

sockaddr_in addressOf(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

bool isReset(int e)
{
    return e == ECONNRESET || e == ECONNREFUSED;
}

// High byte first: opcode 3 and block 258 become 00 03 01 02.
void putHeader(std::uint8_t* at, std::uint16_t op, std::uint16_t block)
{
    at[0] = static_cast<std::uint8_t>(op >> 8);
    at[1] = static_cast<std::uint8_t>(op);
    at[2] = static_cast<std::uint8_t>(block >> 8);
    at[3] = static_cast<std::uint8_t>(block);
}

}  // namespace

BlockClock& steadyBlockClock()
{
    static SteadyBlockClock clock;
    return clock;
}

// Returns -1 so that the long functions can end with it directly; the bool ones write "fail(...),
// false" to record the fault and still return false.
long BlockUdp::fail(BlockFault f, int error)
{
    fault_ = f;
    systemError_ = error;
    return -1;
}

bool BlockUdp::open(bool recreate)
{
    if (fd_ >= 0) {
        if (!recreate) return true;
        close();
    }
    if (closedOnce_ && clock_->ticks() - lastClose_ < kRecentClose) clock_->sleep(kReopenPause);
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd_ < 0) return fail(BlockFault::Socket, errno), false;
    // setReceiveTimeout skips setsockopt when the value is unchanged. Zeroing the remembered value
    // first makes the stored time-out reach the new socket; a stored 0 needs no call, since a
    // fresh socket already waits without limit.
    const std::uint32_t timeout = receiveTimeout_;
    receiveTimeout_ = 0;
    setReceiveTimeout(timeout);
    const sockaddr_in local = addressOf(peer_.localAddress, peer_.localPort);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // Saved first, because close may overwrite errno.
        const int e = errno;
        close();
        return fail(BlockFault::Socket, e), false;
    }
    return true;
}

void BlockUdp::close()
{
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    lastClose_ = clock_->ticks();
    closedOnce_ = true;
}

bool BlockUdp::setReceiveTimeout(std::uint32_t ms)
{
    const bool same = ms == receiveTimeout_;
    receiveTimeout_ = ms;
    if (fd_ < 0 || same) return true;
    // 1500 ms becomes 1 s and 500000 us.
    const timeval tv{.tv_sec = long(ms / 1000), .tv_usec = long(ms % 1000) * 1000};
    return ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

long BlockUdp::pendingBytes() const
{
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &n) != 0) return -1;
    return n;
}

void BlockUdp::drain()
{
    std::uint8_t scratch[16];
    while (fd_ >= 0) {
        // FIONREAD tells the first datagram's size, which may be 0: ask the
        // queue itself without waiting.
        if (::recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT) < 0) break;
    }
}

bool BlockUdp::sendDatagram(std::size_t length)
{
    // A reset or refused error on the first try closes the socket, makes a new one and sends once
    // more; any other error ends the loop. Since the close has just stamped lastClose_, open
    // normally pauses 50 ms before the second try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!open(attempt > 0)) return fail(BlockFault::Socket, systemError_), false;
        const sockaddr_in to = addressOf(peer_.address, destinationPort_);
        if (::sendto(fd_, send_.data(), length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
            static_cast<ssize_t>(length))
            return true;
        if (!isReset(errno) || attempt > 0) break;
    }
    return fail(BlockFault::Send, linkErrorOf(errno)), false;
}

void BlockUdp::answer(std::uint32_t address, std::uint16_t port, std::uint16_t op, std::uint16_t block)
{
    std::uint8_t d[kHeader];
    putHeader(d, op, block);
    const sockaddr_in to = addressOf(address, port);
    ::sendto(fd_, d, sizeof d, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

long BlockUdp::awaitAnswer(std::span<std::uint8_t>* reply)
{
    const std::uint32_t start = clock_->ticks();
    // What is reported when the window or the receive count runs out: a time-out, unless a
    // datagram too short for a header came in meanwhile, which turns it into BadReply.
    BlockFault last = BlockFault::Receive;
    int lastError = kLinkTimedOut;
    // Ignored datagrams use up receives too, so a stream of them cannot hold the wait open beyond
    // 21 rounds.
    for (int i = 0; i < kReceivesPerWait && clock_->ticks() - start <= replyWindow_; ++i) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        ssize_t n =
            ::recvfrom(fd_, receive_.data(), receive_.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0 && isReset(errno)) {
            clock_->sleep(kResetPause);
            n = ::recvfrom(fd_, receive_.data(), receive_.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        }
        if (n < 0) return fail(BlockFault::Receive, linkErrorOf(errno));
        if (n < static_cast<ssize_t>(kHeader)) {
            last = BlockFault::BadReply;
            lastError = 0;
            continue;
        }
        const std::uint32_t address = ntohl(from.sin_addr.s_addr);
        const std::uint16_t port = ntohs(from.sin_port);
        const auto op = static_cast<std::uint16_t>(receive_[0] << 8 | receive_[1]);
        const auto block = static_cast<std::uint16_t>(receive_[2] << 8 | receive_[3]);
        if (address != peer_.address) {
            answer(address, port, kError, block);  // another host: refused, the wait goes on
            continue;
        }
        // Status datagrams are acknowledged even when they are then ignored. In a fast-status wait
        // they skip the block number check below, as they answer no block of ours.
        if (port == kStatusPort) {
            answer(address, port, kAck, block);
            if (!fastStatus_) continue;
        } else if (block != block_) {
            continue;  // a late answer to an earlier block
        }
        std::copy_n(receive_.begin(), kHeader, accepted_.begin());
        acceptedLength_ = static_cast<std::size_t>(n);
        // Later blocks go to the port that answered; in a fast-status wait the port is left alone,
        // so port 2000 does not become the destination.
        if (!fastStatus_ && port != destinationPort_) destinationPort_ = port;
        if (reply) {
            const std::size_t length = std::min(acceptedLength_ - kHeader, reply->size());
            std::copy_n(receive_.begin() + kHeader, length, reply->begin());
            return static_cast<long>(length);
        }
        // Without a reply span, just a bare four-byte acknowledgement counts as success.
        if (acceptedLength_ != kHeader || op != kAck) return fail(BlockFault::BadReply, 0);
        return 0;
    }
    return fail(last, lastError);
}

long BlockUdp::transfer(std::span<const std::uint8_t> data, unsigned flags, std::span<std::uint8_t>* reply)
{
    if (peer_.port == 0 || peer_.address == 0 || peer_.localPort == 0) return fail(BlockFault::NotConfigured, 0);
    const bool receiveOnly = flags & ReceiveOnly;
    // The first transfer needs NewMessage, since destinationPort_ starts at 0. The block number is
    // not reset and runs on from message to message.
    if (flags & NewMessage) {
        waiting_ = 0;
        destinationPort_ = peer_.port;
    }
    std::size_t at = 0;
    bool finalSent = false;
    do {
        if (!receiveOnly) {
            const std::size_t n = std::min(data.size() - at, kBlockData - waiting_);
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, send_.begin() + kHeader + waiting_);
            waiting_ += n;
            at += n;
            // Too little for a full block and more to come: the bytes stay in send_ for the next
            // call. 1500 bytes send one block of 1024 and leave 476 waiting.
            if (waiting_ < kBlockData && !(flags & LastPiece)) return 1;
            // A block below 1024 bytes marks the end. With LastPiece, 2500 bytes go out as 1024,
            // 1024 and 452, while 2048 bytes need a third, empty block, so the loop runs once more
            // although no data is left.
            finalSent = waiting_ < kBlockData;
            // Acknowledgements and errors carry the current number; others take the next one, so
            // the first data block is number 1, and 65535 is followed by 0.
            if (opcode_ != kAck && opcode_ != kError) ++block_;
            putHeader(send_.data(), opcode_, block_);
            const std::size_t length = waiting_ + kHeader;
            waiting_ = 0;
            if (!sendDatagram(length)) return -1;
        } else if (!open(false)) {
            return -1;
        }
        if (!(flags & NoReply)) {
            const long r = awaitAnswer(reply);
            if (r < 0 || reply) return r;
        }
        if (receiveOnly) break;
    } while (at < data.size() || !finalSent);
    return 0;
}

}  // namespace platform::net
