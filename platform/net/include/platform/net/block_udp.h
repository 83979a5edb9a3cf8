// A block-numbered datagram exchange with one printer, in the manner of
// TFTP: u16 opcode (3 data, 4 acknowledgement, 5 error), u16 block number,
// up to 1024 data bytes. A message is cut into full blocks and ended by a
// shorter one; the printer answers each block with an acknowledgement or a
// data block of the same number, from a port of its own choosing that the
// rest of the exchange then goes to. Datagrams of other hosts are refused,
// the printer's unrequested status datagrams from port 2000 are taken only
// inside a fast-status wait. The socket is not connected, so that both can
// be told apart.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform::net {

// Ticks and pauses of the exchange; tests put one in that never waits.
class BlockClock {
public:
    virtual ~BlockClock() = default;
    virtual std::uint32_t ticks() = 0;
    virtual void sleep(std::uint32_t ms) = 0;
};
BlockClock& steadyBlockClock();

enum class BlockFault {
    None,
    NotConfigured,  // no printer port, printer address or local port
    Socket,         // the socket could not be made, bound or made again
    Send,           // a datagram could not be sent, or a negative length
    Receive,        // a receive failed (its time-out included)
    BadReply,       // a reply shorter than 4 bytes, or no acknowledgement where one was due
};

struct BlockPeer {
    std::uint32_t address = 0;  // IPv4, host order
    std::uint16_t port = 0;
    std::uint32_t localAddress = 0;  // 0: any
    std::uint16_t localPort = 0;
};

class BlockUdp {
public:
    static constexpr std::uint16_t kData = 3, kAck = 4, kError = 5;
    static constexpr std::size_t kBlockData = 1024, kHeader = 4;
    static constexpr std::uint16_t kStatusPort = 2000;
    static constexpr int kReceivesPerWait = 21;

    explicit BlockUdp(BlockClock& clock = steadyBlockClock()) : clock_(&clock) {}
    ~BlockUdp() { close(); }
    BlockUdp(const BlockUdp&) = delete;
    BlockUdp& operator=(const BlockUdp&) = delete;

    void configure(const BlockPeer& peer) { peer_ = peer; }
    const BlockPeer& peer() const { return peer_; }
    // Makes and binds the socket unless it exists (recreate: closes it
    // first). A socket closed less than 100 ms earlier waits 50 ms first, so
    // that the stack has let go of the port.
    bool open(bool recreate = false);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // Remembered for sockets made later too.
    bool setReceiveTimeout(std::uint32_t ms);
    std::uint32_t receiveTimeout() const { return receiveTimeout_; }
    // The window within which a reply is waited for.
    void setReplyWindow(std::uint32_t ms) { replyWindow_ = ms; }
    // Every datagram waiting is read and dropped.
    void drain();
    long pendingBytes() const;

    // The opcode of the next datagram sent: kData to send data, kAck or
    // kError to answer the printer with an empty final block.
    void setOpcode(std::uint16_t op) { opcode_ = op; }
    void setFastStatusWait(bool on) { fastStatus_ = on; }
    bool fastStatusWait() const { return fastStatus_; }

    enum Flags : unsigned {
        NewMessage = 0x1,   // the message starts here: to the printer's own port again
        LastPiece = 0x2,    // the data end the message
        ReceiveOnly = 0x4,  // nothing is sent, one datagram is awaited
        NoReply = 0x8,      // nothing is awaited
    };
    // Appends data to the send datagram and sends every block it fills (and
    // the last one), awaiting the answer to each: into reply when one is
    // given, else it must be an acknowledgement. Below 0 on failure (fault()
    // tells which), 1 when the data only wait in the datagram, else 0 or
    // the reply's data length (cut to the reply's size).
    long transfer(std::span<const std::uint8_t> data, unsigned flags, std::span<std::uint8_t>* reply = nullptr);

    BlockFault fault() const { return fault_; }
    int systemError() const { return systemError_; }
    void clearFault()
    {
        fault_ = BlockFault::None;
        systemError_ = 0;
    }
    std::uint16_t blockNumber() const { return block_; }
    std::uint16_t destinationPort() const { return destinationPort_; }
    // The header and length of the last datagram accepted.
    std::uint16_t acceptedOpcode() const { return std::uint16_t(accepted_[0] << 8 | accepted_[1]); }
    std::size_t acceptedLength() const { return acceptedLength_; }

private:
    long fail(BlockFault f, int error);
    bool sendDatagram(std::size_t length);
    long awaitAnswer(std::span<std::uint8_t>* reply);
    void answer(std::uint32_t address, std::uint16_t port, std::uint16_t op, std::uint16_t block);

    BlockClock* clock_;
    BlockPeer peer_;
    int fd_ = -1;
    std::uint32_t receiveTimeout_ = 10000;
    std::uint32_t replyWindow_ = 10000;
    std::uint32_t lastClose_ = 0;
    bool closedOnce_ = false;
    std::uint16_t opcode_ = kData;
    std::uint16_t block_ = 0;
    std::uint16_t destinationPort_ = 0;
    bool fastStatus_ = false;
    std::size_t waiting_ = 0;
    std::array<std::uint8_t, kHeader + kBlockData> send_{};
    std::array<std::uint8_t, kHeader + kBlockData + 16> receive_{};
    std::array<std::uint8_t, kHeader> accepted_{};
    std::size_t acceptedLength_ = 0;
    BlockFault fault_ = BlockFault::None;
    int systemError_ = 0;
};

}  // namespace platform::net
