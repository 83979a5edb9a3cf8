// Simulated printers on port registers, for the drivers' tests: each parses
// what it receives by its own reading of the wire and rebuilds every label
// raster it takes into a one-bit picture (PBM), so that outside readers can
// decode what a driver sent.
#pragma once

#include "platform/device/ports.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform::device::testing {

// A one-bit picture, 1 = a dot (black), rows padded to whole bytes.
struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> bits;
    std::size_t rowBytes() const { return (width + 7) / 8; }
    bool dot(std::uint32_t x, std::uint32_t y) const { return bits[y * rowBytes() + x / 8] & (0x80 >> (x % 8)); }
    // Binary PBM (P4).
    std::string pbm() const;
};

std::uint8_t reversed(std::uint8_t b);

// A thermal printer on a parallel port's three registers (data +0, status
// +1, control +2). Command mode (control bit 2 clear): a strobe is answered
// on status bit 6, the next strobe latches a command byte; reads reply in
// three-bit pieces on status bits 3, 5, 7 with bit 4 as the piece line.
// Transfer mode (bit 2 set): strobed bytes are raster rows; after the
// label's rows bit 4 drops with the end code.
class SimulatedParallelPrinter final : public PortDevice {
public:
    enum class Stall { None, Answer, PieceLow, PieceHigh, Row, EndOfLabel, Acknowledge, FeedEnd };

    std::uint32_t read(std::uint32_t offset, Width width) override;
    void write(std::uint32_t offset, Width width, std::uint32_t value) override;
    void released() override;

    // The label the printer is set up for: width in dots and rows.
    void expectLabel(std::uint32_t width, std::uint32_t rows);
    void setReply(std::uint8_t command, std::vector<std::uint8_t> bytes) { replies_[command] = std::move(bytes); }
    void setEndCode(std::uint8_t code) { endCode_ = code; }
    void setFeedCode(std::uint8_t code) { feedCode_ = code; }
    void setAckMode(bool on) { ackMode_ = on; }
    void stall(Stall s) { stall_ = s; }
    // Drops status bit 4 (gives up) with the code while the row is awaited:
    // on every label, or only on the one that follows `label` whole ones.
    void giveUpAtRow(std::uint32_t row, std::uint8_t code, std::size_t label = kEveryLabel)
    {
        giveUpRow_ = row;
        giveUpCode_ = code;
        giveUpLabel_ = label;
    }
    static constexpr std::size_t kEveryLabel = ~std::size_t{0};

    const std::vector<Picture>& labels() const { return labels_; }
    const std::vector<std::uint8_t>& commands() const { return commands_; }
    const std::vector<std::uint8_t>& raw() const { return raw_; }
    std::uint8_t control() const { return control_; }
    // Bytes of a raster that did not make a whole label.
    std::size_t looseRasterBytes() const { return rowsIn_.size(); }
    std::uint32_t rowsReceived() const { return rowsReceived_; }

private:
    enum class State { Idle, Attention, AwaitCommand, Raw, Reply, FeedEnd, EndOfLabel };
    std::uint8_t status();
    void strobeRise();
    void startReply(std::uint8_t command);
    std::uint8_t codeBits(std::uint8_t code) const;

    State state_ = State::Idle;
    std::uint8_t data_ = 0, control_ = 0;
    std::map<std::uint8_t, std::vector<std::uint8_t>> replies_;
    std::deque<std::uint8_t> pieces_;
    int pieceReads_ = 0;
    bool pieceHigh_ = false;
    std::uint8_t endCode_ = 0, feedCode_ = 0, giveUpCode_ = 0;
    std::uint32_t giveUpRow_ = ~0u;
    std::size_t giveUpLabel_ = kEveryLabel;
    bool gaveUp_ = false;
    bool ackMode_ = false;
    Stall stall_ = Stall::None;
    std::uint32_t width_ = 0, rows_ = 0, rowsReceived_ = 0;
    std::vector<std::uint8_t> rowsIn_;
    std::vector<Picture> labels_;
    std::vector<std::uint8_t> commands_, raw_;
};

// The printer card's registers at B+0 to B+14: the status and data at +0
// (16-bit raster words written there), command and data bytes at +2, the
// raster start at +6, the handshake end at +8, the data read bracket at
// +10, the reset at +14.
class SimulatedCard final : public PortDevice {
public:
    std::uint32_t read(std::uint32_t offset, Width width) override;
    void write(std::uint32_t offset, Width width, std::uint32_t value) override;

    void expectLabel(std::uint32_t width, std::uint32_t rows);
    void setReply(std::uint8_t command, std::vector<std::uint8_t> bytes) { replies_[command] = std::move(bytes); }
    void setEndCode(std::uint8_t code) { endCode_ = code; }
    // An end status left pending, as after a label.
    void setPendingEnd(std::uint8_t code)
    {
        endPending_ = true;
        pendingCode_ = code;
    }
    // The handshake line stops changing after this many changes.
    void freezeLineAfter(int changes) { freezeAfter_ = changes; }
    void setNoResetAnswer(bool on) { noResetAnswer_ = on; }
    void setResetStays(bool on) { resetStays_ = on; }
    void setEndStays(bool on) { endStays_ = on; }

    const std::vector<Picture>& labels() const { return labels_; }
    // Command and data bytes latched at +2, in order.
    const std::vector<std::uint8_t>& latched() const { return latched_; }
    // The same read as the card reads them: each command with the bytes
    // that belong to it (the printer number after 88, the count byte and
    // pairs after 112 and 80, the count byte and map after 90).
    struct Command {
        std::uint8_t code = 0;
        std::vector<std::uint8_t> data;
    };
    const std::vector<Command>& commands() const { return commands_; }
    int resets() const { return resets_; }
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& writes() const { return writes_; }
    // The 16-bit raster words of the last label, in the order written.
    const std::vector<std::uint16_t>& words() const { return words_; }

private:
    void setLine(bool on);
    std::uint8_t status();
    // Takes a latched byte as a command or as the data of the last one;
    // true for a command.
    bool take(std::uint8_t v);

    enum class Expect { Command, Number, PairCount, MapCount, Data };
    Expect expect_ = Expect::Command;
    std::size_t dataLeft_ = 0;
    std::vector<Command> commands_;
    bool feedPending_ = false;  // a feed (70) ends with the end status once its handshake ends
    bool line_ = false;
    int changes_ = 0, freezeAfter_ = -1;
    bool endPending_ = false;
    std::uint8_t pendingCode_ = 0, endCode_ = 0;
    bool resetAnswer_ = false, noResetAnswer_ = false, resetStays_ = false, endStays_ = false;
    int resets_ = 0;
    std::map<std::uint8_t, std::vector<std::uint8_t>> replies_;
    std::deque<std::uint8_t> reply_;
    std::vector<std::uint8_t> pendingReply_;  // shown once the command's handshake ends
    bool waitingEnd_ = false;                 // a data byte was read; +8 ends its handshake
    bool replyHidden_ = false;                // the line reads low once before the next byte shows
    int dataRead_ = 0;                        // 1 after +2 of a data read, 2 after +10
    std::uint8_t dataByte_ = 0;
    bool raster_ = false;
    std::uint32_t width_ = 0, rows_ = 0;
    std::vector<std::uint8_t> rowsIn_;
    std::vector<Picture> labels_;
    std::vector<std::uint8_t> latched_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> writes_;
    std::vector<std::uint16_t> words_;
};

// An ECP port's registers at P+2 (control), P+0x400 (FIFO) and P+0x402
// (extended control: bit 0 FIFO empty, bit 1 full, bits 5-7 the mode).
// Bytes written to the FIFO go out at once unless it is made to stay full.
class SimulatedEcpPort final : public PortDevice {
public:
    std::uint32_t read(std::uint32_t offset, Width width) override;
    void write(std::uint32_t offset, Width width, std::uint32_t value) override;

    void setNoEcp(bool on) { noEcp_ = on; }
    void setStaysFull(bool on) { staysFull_ = on; }
    void setStaysNotEmpty(bool on) { staysNotEmpty_ = on; }
    void queueIncoming(std::vector<std::uint8_t> bytes)
    {
        incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
    }
    const std::vector<std::uint8_t>& sent() const { return sent_; }
    std::uint8_t mode() const { return static_cast<std::uint8_t>(ecr_ >> 5); }
    std::uint8_t control() const { return control_; }
    const std::vector<std::uint8_t>& controlWrites() const { return controlWrites_; }

private:
    bool noEcp_ = false, staysFull_ = false, staysNotEmpty_ = false;
    std::uint8_t ecr_ = 0, control_ = 0;
    std::deque<std::uint8_t> incoming_;
    std::vector<std::uint8_t> sent_, controlWrites_;
};

}  // namespace platform::device::testing
