/*
 * Plays the hardware side of three register protocols: a parallel port printer, a printer card and
 * an ECP port. Register writes drive the state machines, and status reads of the two printers can
 * also move them on, so the number and order of a driver's polls matter. Both printers collect
 * raster bytes until the size given to expectLabel is complete, then turn them into a picture
 * through one shared helper; the size must therefore be set before a transfer. The stall, freeze
 * and stay settings hold a single step back, so that a driver's timeouts can be tested.
 */
#include "platform/device/simulated_hardware.h"

namespace platform::device::testing {

namespace {

constexpr std::uint8_t kPieceLine = 0x10, kAnswerLine = 0x40;
constexpr std::uint8_t kStrobe = 0x01, kTransfer = 0x04;

// Rows travel as whole 16-bit words, so they can be a byte longer than the picture's rows: a width
// of 100 sends 14 bytes where the picture keeps 13.
std::size_t wordRowBytes(std::uint32_t width)
{
    return (std::size_t(width) + 15) / 16 * 2;
}

// The picture of a label whose rows came last row first, each in the
// order `byteAt(row, i)` gives the i-th byte of the row as sent on the
// bus (inverted and bit-reversed).
template <typename ByteAt>
Picture rebuild(std::uint32_t width, std::uint32_t rows, ByteAt byteAt)
{
    Picture p;
    p.width = width;
    p.height = rows;
    p.bits.assign(p.rowBytes() * rows, 0);
    // Padding bits at the end of a picture row: a width of 100 fills 13 bytes, 104 bits, and
    // leaves 4 spare.
    const int spare = static_cast<int>(p.rowBytes() * 8 - width);
    for (std::uint32_t k = 0; k < rows; ++k) {
        // The first row received is the label's bottom row, so row k is stored at rows - 1 - k.
        std::uint8_t* to = p.bits.data() + std::size_t(rows - 1 - k) * p.rowBytes();
        for (std::size_t i = 0; i < p.rowBytes(); ++i) to[i] = reversed(byteAt(k, i));
        // Clears the padding so that equal labels compare equal: with 4 spare bits the mask is
        // 0xF0.
        if (spare) to[p.rowBytes() - 1] &= static_cast<std::uint8_t>(0xFF << spare);
    }
    return p;
}

}  // namespace

// Mirrors the bit order, for instance 0x13 to 0xC8.
std::uint8_t reversed(std::uint8_t b)
{
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i)) r |= static_cast<std::uint8_t>(0x80 >> i);
    return r;
}

std::string Picture::pbm() const
{
    // P4 stores packed rows with 1 as black, just as bits does, so the rows follow the header
    // unconverted.
    std::string out = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    out.append(bits.begin(), bits.end());
    return out;
}

// ---- parallel printer -------------------------------------------------------

void SimulatedParallelPrinter::expectLabel(std::uint32_t width, std::uint32_t rows)
{
    width_ = width;
    rows_ = rows;
}

std::uint8_t SimulatedParallelPrinter::codeBits(std::uint8_t code) const
{
    // Spreads a three-bit value over the status lines: bit 0 to bit 3, bit 1 to bit 5, and bit 2
    // inverted to bit 7. Value 5 gives 0x08 and value 0 gives 0x80; higher bits are dropped.
    return static_cast<std::uint8_t>((code & 1) << 3 | (code >> 1 & 1) << 5 | ((~code >> 2) & 1) << 7);
}

void SimulatedParallelPrinter::startReply(std::uint8_t command)
{
    pieces_.clear();
    const auto found = replies_.find(command);
    std::vector<std::uint8_t> bytes = found == replies_.end() ? std::vector<std::uint8_t>{} : found->second;
    // The printer keeps answering while it is asked: the last byte again.
    bytes.resize(256, bytes.empty() ? 0 : bytes.back());
    for (const std::uint8_t b : bytes) {
        // A byte leaves as three pieces, low bits first: 0xB5 becomes 5, 6, 2.
        pieces_.push_back(b & 7);
        pieces_.push_back(b >> 3 & 7);
        pieces_.push_back(b >> 6 & 3);
    }
    pieceReads_ = 0;
    pieceHigh_ = false;
    state_ = State::Reply;
}

std::uint8_t SimulatedParallelPrinter::status()
{
    // The resting status, 0xD0: value 0 with the piece and answer lines high.
    const std::uint8_t idle = codeBits(0) | kPieceLine | kAnswerLine;
    switch (state_) {
        case State::Attention:
            // The answer to the attention strobe is bit 6 going low, which turns 0xD0 into 0x90.
            return stall_ == Stall::Answer ? idle : static_cast<std::uint8_t>(idle & ~kAnswerLine);
        case State::Reply: {
            if (pieces_.empty()) return idle;
            if (!pieceHigh_) {
                if (stall_ == Stall::PieceLow) return idle;
                const auto v = static_cast<std::uint8_t>(codeBits(pieces_.front()) | kAnswerLine);
                // Without acknowledge mode, polling alone moves the reply on. A piece shows with
                // bit 4 low for two reads, then one read shows the line high and removes the
                // piece, three reads in all. In acknowledge mode, reads change nothing here, and
                // write() moves the pieces.
                if (!ackMode_ && ++pieceReads_ >= 2) pieceHigh_ = true;
                return v;
            }
            if (stall_ == Stall::PieceHigh) return static_cast<std::uint8_t>(codeBits(pieces_.front()) | kAnswerLine);
            if (!ackMode_) {
                pieces_.pop_front();
                pieceHigh_ = false;
                pieceReads_ = 0;
            }
            return idle;
        }
        case State::FeedEnd: {
            if (stall_ == Stall::FeedEnd) return idle;
            // pieceHigh_ is set here by the host's acknowledge in write(); the line then rises,
            // unless that step is stalled.
            if (pieceHigh_) return stall_ == Stall::Acknowledge ? codeBits(feedCode_) | kAnswerLine : idle;
            const auto v = static_cast<std::uint8_t>(codeBits(feedCode_) | kAnswerLine);
            if (!ackMode_ && ++pieceReads_ >= 2) state_ = State::Idle;
            return v;
        }
        case State::EndOfLabel:
            // Repeats on each read until an acknowledge, a command strobe or a release changes the
            // state.
            return static_cast<std::uint8_t>(codeBits(endCode_) | kAnswerLine);
        case State::Idle:
        case State::AwaitCommand:
        case State::Raw:
            break;
    }
    if (!(control_ & kTransfer)) return idle;
    // The row count alone is not enough for a give-up tied to one label: the number of whole
    // labels taken so far must match too. With label 2, the third label is the one given up.
    if (rowsReceived_ == giveUpRow_ && (giveUpLabel_ == kEveryLabel || giveUpLabel_ == labels_.size())) {
        // Set when the host reads the status, not when the row arrives; write() uses it to discard
        // the partial label.
        gaveUp_ = true;
        return static_cast<std::uint8_t>(codeBits(giveUpCode_) | kAnswerLine);
    }
    // In transfer mode a low answer line tells the host that the printer is ready for raster
    // bytes.
    return stall_ == Stall::Row ? idle : static_cast<std::uint8_t>(idle & ~kAnswerLine);
}

std::uint32_t SimulatedParallelPrinter::read(std::uint32_t offset, Width)
{
    switch (offset) {
        case 0:
            return data_;
        case 1:
            return status();
        default:
            return control_;
    }
}

void SimulatedParallelPrinter::strobeRise()
{
    if (control_ & kTransfer) {
        // Without an expected label there is no row size to count with, so the byte is dropped.
        if (rows_ == 0) return;
        rowsIn_.push_back(data_);
        const std::size_t rowBytes = wordRowBytes(width_);
        // A row counts once all its word-padded bytes are in: 14 strobes for a width of 100.
        if (rowsIn_.size() % rowBytes == 0) ++rowsReceived_;
        if (rowsReceived_ == rows_) {
            labels_.push_back(rebuild(width_, rows_, [&](std::uint32_t k, std::size_t i) {
                // A row arrives from its right end, so the index runs backwards. With 14 bytes
                // sent for 13 in the picture, i = 0 takes the fourteenth, and the first, which is
                // padding, is never used.
                return rowsIn_[k * rowBytes + rowBytes - 1 - i];
            }));
            rowsIn_.clear();
            // When stalled, the label is still recorded, but the host never sees its end code.
            if (stall_ != Stall::EndOfLabel) state_ = State::EndOfLabel;
        }
        return;
    }
    switch (state_) {
        case State::AwaitCommand:
            commands_.push_back(data_);
            // Four commands start a reply and 0x46 leads to the feed's end code. Any other byte
            // opens raw mode, where further command-mode strobes are stored as data until a label
            // completes or the port is released.
            if (data_ == 0x53 || data_ == 0x42 || data_ == 0x4F || data_ == 0x6B) {
                startReply(data_);
            } else if (data_ == 0x46) {
                state_ = State::FeedEnd;
                pieceReads_ = 0;
                pieceHigh_ = false;
            } else {
                raw_.push_back(data_);
                state_ = State::Raw;
            }
            break;
        case State::Raw:
            raw_.push_back(data_);
            break;
        default:
            // A strobe in any other state asks for attention, even in the middle of a reply, which
            // it breaks off.
            state_ = State::Attention;
            break;
    }
}

void SimulatedParallelPrinter::write(std::uint32_t offset, Width, std::uint32_t value)
{
    const auto v = static_cast<std::uint8_t>(value);
    if (offset == 0) {
        data_ = v;
        return;
    }
    if (offset != 2) return;
    const std::uint8_t old = control_;
    // Must be stored before strobeRise runs, because that reads the transfer bit from control_.
    control_ = v;
    // Acts on the rising edge, so a strobe held high over several writes counts once.
    if (!(old & kStrobe) && (v & kStrobe)) strobeRise();
    // The falling edge completes the attention step; the next rising edge then latches a command,
    // so a command takes two strobes.
    if ((old & kStrobe) && !(v & kStrobe) && state_ == State::Attention) state_ = State::AwaitCommand;
    const bool transferOn = !(old & kTransfer) && (v & kTransfer), transferOff = (old & kTransfer) && !(v & kTransfer);
    // A label given up is thrown away when the host leaves transfer mode;
    // a give-up meant for one label is spent.
    if (transferOff && gaveUp_) {
        rowsIn_.clear();
        rowsReceived_ = 0;
        gaveUp_ = false;
        if (giveUpLabel_ != kEveryLabel) giveUpRow_ = ~0u;
    }
    if (!ackMode_) return;
    // The acknowledge: bit 2 raised takes a piece (the line rises), bit 2
    // dropped asks for the next.
    if (state_ == State::Reply && transferOn) pieceHigh_ = true;
    // A piece is removed only after its line has risen, so dropping bit 2 without having raised it
    // loses nothing.
    if (state_ == State::Reply && transferOff && pieceHigh_ && stall_ != Stall::PieceHigh) {
        pieces_.pop_front();
        pieceHigh_ = false;
    }
    if (state_ == State::FeedEnd && transferOn) pieceHigh_ = true;
    if (state_ == State::FeedEnd && transferOff && pieceHigh_) state_ = State::Idle;
    // The end code goes away when the host leaves transfer mode; the stall keeps it showing.
    if (state_ == State::EndOfLabel && transferOff && stall_ != Stall::Acknowledge) state_ = State::Idle;
}

void SimulatedParallelPrinter::released()
{
    state_ = State::Idle;
    pieces_.clear();
    rowsIn_.clear();
    // Apart from a give-up, this is where the row count returns to zero, so a new label has to
    // follow a release.
    rowsReceived_ = 0;
}

// ---- printer card -----------------------------------------------------------

void SimulatedCard::expectLabel(std::uint32_t width, std::uint32_t rows)
{
    width_ = width;
    rows_ = rows;
}

// Splits the latched bytes into commands and their data, with expect_ saying what the next byte
// is. This lets a data byte equal to a command code pass without starting a reply.
bool SimulatedCard::take(std::uint8_t v)
{
    switch (expect_) {
        case Expect::Command:
            commands_.push_back({v, {}});
            // Set or cleared by each command byte, so a command latched before the feed's
            // handshake ends cancels the pending end.
            feedPending_ = v == 70;
            expect_ = v == 0x58               ? Expect::Number
                      : (v == 112 || v == 80) ? Expect::PairCount
                      : v == 90               ? Expect::MapCount
                                              : Expect::Command;
            return true;
        case Expect::Number:
            commands_.back().data.push_back(v);
            expect_ = Expect::Command;
            return false;
        case Expect::PairCount:
        case Expect::MapCount:
            commands_.back().data.push_back(v);
            // A pair count stands for three bytes an entry, a map count for one: 2 pairs mean 6
            // bytes. A count of 0 has no data, and the next byte is a command again.
            dataLeft_ = expect_ == Expect::PairCount ? 3u * v : v;
            expect_ = dataLeft_ ? Expect::Data : Expect::Command;
            return false;
        case Expect::Data:
            commands_.back().data.push_back(v);
            if (--dataLeft_ == 0) expect_ = Expect::Command;
            return false;
    }
    return true;
}

void SimulatedCard::setLine(bool on)
{
    if (line_ == on) return;
    // The default of -1 never freezes. A limit of 3 lets three real changes through and refuses
    // the fourth; setting the level it already has is not a change.
    if (freezeAfter_ >= 0 && changes_ >= freezeAfter_) return;
    line_ = on;
    ++changes_;
}

std::uint8_t SimulatedCard::status()
{
    // Order matters: an outstanding reset answer hides everything else, and an open data read
    // shows the byte in place of the status bits.
    if (resetAnswer_) return 0x74;
    if (dataRead_ == 2) return dataByte_;
    // Bit 4 is the handshake line; bit 5 marks an end status with its code in the low three bits,
    // so code 3 with the line low reads 0x23. The value is taken before the line can rise below,
    // so the poll that raises it still reports low.
    const auto v = static_cast<std::uint8_t>((line_ ? 0x10 : 0) | (endPending_ ? 0x20 | (pendingCode_ & 7) : 0));
    if (!line_ && !reply_.empty() && dataRead_ == 0 && !raster_ && !endPending_ && !waitingEnd_) {
        // Costs one extra low read before a reply byte is announced: the first poll clears the
        // flag, the second raises the line, and the third shows it.
        if (replyHidden_)
            replyHidden_ = false;
        else
            setLine(true);
    }
    return v;
}

std::uint32_t SimulatedCard::read(std::uint32_t offset, Width)
{
    return offset == 0 ? status() : 0xFF;
}

void SimulatedCard::write(std::uint32_t offset, Width width, std::uint32_t value)
{
    const auto v = static_cast<std::uint8_t>(value);
    if (offset == 0 && width == Width::Word && raster_) {
        // The previous label's words stay readable until the first word of the next one arrives.
        if (rowsIn_.empty()) words_.clear();
        words_.push_back(static_cast<std::uint16_t>(value));
        // High byte first, so word 0x1234 is stored as 0x12, 0x34 and the rows have the same
        // layout as the parallel printer's.
        rowsIn_.push_back(static_cast<std::uint8_t>(value >> 8));
        rowsIn_.push_back(v);
        const std::size_t rowBytes = wordRowBytes(width_);
        if (rowsIn_.size() == rowBytes * rows_) {
            // Each row came as words from its end: (b[j] << 8) + b[j - 1].
            labels_.push_back(rebuild(width_, rows_, [&](std::uint32_t k, std::size_t i) {
                return rowsIn_[k * rowBytes + rowBytes - 1 - i];
            }));
            rowsIn_.clear();
            raster_ = false;
            // The completed label ends the raster by itself: the line drops and the end status
            // waits to be taken.
            setLine(false);
            endPending_ = true;
            pendingCode_ = endCode_;
        }
        return;
    }
    // Raster words returned above, so writes_ holds just the register accesses around them.
    writes_.emplace_back(offset, value);
    switch (offset) {
        case 2:
            // A write to +2 has three meanings, tested in this order: it takes a pending end
            // status, opens the read of an announced reply byte, or latches a byte. In the first
            // two cases the value is not latched.
            if (endPending_) {
                endPending_ = endStays_;
            } else if (dataRead_ == 0 && !reply_.empty() && line_) {
                dataRead_ = 1;
            } else {
                latched_.push_back(v);
                if (take(v) && (v == 0x53 || v == 0x42 || v == 0x4F || v == 0x6B)) {
                    static const std::map<std::uint8_t, std::size_t> kLength{
                        {0x53, 8}, {0x42, 4}, {0x4F, 1}, {0x6B, 1}};
                    std::vector<std::uint8_t> bytes = replies_[v];
                    // Replies have a fixed length for each command: a shorter one set by the test
                    // is filled with zeros, a longer one cut.
                    bytes.resize(kLength.at(v), 0);
                    // Held back until the write to +8 ends the command's handshake; otherwise the
                    // reply would appear while the line still answers the command.
                    pendingReply_ = std::move(bytes);
                }
                setLine(true);
            }
            break;
        case 6:
            if (v == 0xFF) {
                raster_ = true;
                // A raster start discards what is left of an unfinished one, so the byte count
                // begins at zero.
                rowsIn_.clear();
                setLine(true);
            }
            break;
        case 8:
            // One write to +8 ends one thing, in this order: the reset answer, a data byte's
            // handshake, then a command's handshake. A reset answer set to stay is left standing,
            // and the later checks still run.
            if (resetAnswer_ && !resetStays_) {
                resetAnswer_ = false;
                break;
            }
            if (waitingEnd_) {
                waitingEnd_ = false;
                break;
            }
            if (line_ && !raster_ && dataRead_ == 0) {
                setLine(false);
                if (feedPending_) {
                    feedPending_ = false;
                    endPending_ = true;
                    pendingCode_ = endCode_;
                }
                if (!pendingReply_.empty()) {
                    reply_.assign(pendingReply_.begin(), pendingReply_.end());
                    pendingReply_.clear();
                    replyHidden_ = true;
                }
            }
            break;
        case 10:
            // The first write to +10 puts the byte on the status register, the second takes it
            // away and removes it from the reply.
            if (dataRead_ == 1) {
                dataRead_ = 2;
                dataByte_ = reply_.front();
            } else if (dataRead_ == 2) {
                dataRead_ = 0;
                reply_.pop_front();
                setLine(false);
                replyHidden_ = true;
                // Keeps the next byte from being announced until +8 has been written.
                waitingEnd_ = true;
            }
            break;
        case 14:
            // While an end status is pending, this write only takes it: no reset is counted, and
            // the reply and raster stay as they are.
            if (endPending_) {
                endPending_ = endStays_;
                break;
            }
            ++resets_;
            // Forgets a half-received command, so the byte after a reset is read as a command.
            expect_ = Expect::Command;
            resetAnswer_ = !noResetAnswer_;
            reply_.clear();
            pendingReply_.clear();
            raster_ = false;
            break;
        default:
            break;
    }
}

// ---- ECP port ---------------------------------------------------------------

std::uint32_t SimulatedEcpPort::read(std::uint32_t offset, Width)
{
    switch (offset) {
        case 2:
            return control_;
        case 0x400: {
            // Reading removes the byte, so a second read gives the next one; an empty FIFO reads
            // 0xFF.
            if (incoming_.empty()) return 0xFF;
            const std::uint8_t b = incoming_.front();
            incoming_.pop_front();
            return b;
        }
        case 0x402: {
            // Without ECP the two low bits stay set, claiming empty and full at once, which a
            // working FIFO never shows. After 0x34 is written this reads 0x37, while the simulated
            // ECP port with nothing queued reads 0x21.
            if (noEcp_) return 0xFF & (ecr_ | 0x03);
            // Sent bytes leave at once, so the empty bit depends on the incoming ones alone,
            // unless the test holds it clear.
            const bool empty = incoming_.empty() && !staysNotEmpty_;
            return static_cast<std::uint8_t>((ecr_ & 0xE0) | (staysFull_ ? 0x02 : 0) | (empty ? 0x01 : 0));
        }
        default:
            return 0xFF;
    }
}

void SimulatedEcpPort::write(std::uint32_t offset, Width, std::uint32_t value)
{
    const auto v = static_cast<std::uint8_t>(value);
    switch (offset) {
        case 2:
            control_ = v;
            controlWrites_.push_back(v);
            break;
        case 0x400:
            // The byte is recorded whatever the mode or the full bit says, so a test can see what
            // a driver sent in spite of them.
            sent_.push_back(v);
            break;
        case 0x402:
            ecr_ = v;
            break;
        default:
            break;
    }
}

}  // namespace platform::device::testing
