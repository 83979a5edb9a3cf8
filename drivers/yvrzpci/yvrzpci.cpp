/*
 * Runs the printer card and the named ECP ports from device requests, using polled port I/O.
 * Loading finds the card, creates the device and its link, then fills in the bases, the ranges and
 * the measured speeds that later requests depend on. A request enters through dispatch, is matched
 * by code and buffer lengths against the control table, and reaches a handler, within masked
 * interrupts if its row says so. Card handlers are built on three primitives, which send a
 * command, send a byte and read a byte, and they share the current base and the poll limit. Each
 * step that can time out has its own code, passed back as the request's status.
 */
#include "drivers/yvrzpci.h"

#include "common/yvlib.h"
#include "platform/device/request_table.h"
#include "printengine/protocols/raster.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace drivers::yvrzpci {

namespace {

using dev::Completion;
using dev::Major;
using dev::NtStatus;
using dev::Request;
using dev::Width;

constexpr const char* kDeviceName = "\\Device\\YVRZPCI";
constexpr const char* kLinkName = "\\DosDevices\\YVRZPCI";
// Serves two purposes: a range that was not found, and a card error that was not set.
constexpr std::uint32_t kNone = 0xFFFFFFFF;
// The first two counts are tied to the factors 100 and 10,000 in the speed formulas below, so a
// count and its factor must change together.
constexpr std::uint32_t kSpeedReads = 100'000, kLoopTurns = 10'000'000, kEcpPolls = 500'000;
// Status bits of the card. While kEndPending is set, the low three bits carry the end code.
constexpr std::uint8_t kLine = 0x10, kEndPending = 0x20;
constexpr std::uint8_t kFifoEmpty = 0x01, kFifoFull = 0x02;

constexpr dev::EventRow kEvents[] = {
    {kEventLoaded, "Successful load driver YvRzPci.sys."},
    {kEventUnloaded, "Successful unload driver YvRzPci.sys."},
    {kEventNoDevice, "Unable to create device object for the device %1."},
    {kEventNoLink, "Unable to create the symbolic link for %1."},
    {0x60070005, "Pci Device Found: %1."},
    {0xA0070007, "Unable to initialize interrupt object for %1."},
    {0xA0070008, "Interrupt conflict detected for %1."},
    {0xE0070006, "Not enough memory was available to allocate internal storage needed for the device %1."},
};

Completion refused()
{
    return Completion{dev::kStatusInvalidParameter, 0};
}

// The card's codes travel in the status field itself, and a failure reports no output bytes.
Completion failed(std::uint32_t code)
{
    return Completion{code, 0};
}

// Width codes 0, 1 and 2 stand for byte, word and dword. Larger values must be caught here, since
// the code is used as an index.
std::optional<Width> widthOf(std::uint16_t code)
{
    static constexpr Width kWidths[] = {Width::Byte, Width::Word, Width::Dword};
    if (code > 2) return std::nullopt;
    return kWidths[code];
}

// The caller's memory: a range it may read, and one it may write, told by
// the kernel through a pipe (a copy from or to memory the caller may not
// touch fails with EFAULT) rather than by touching it.
class MemoryProbe {
public:
    // Non-blocking, so that a full or empty pipe gives an error rather than stopping the caller
    // inside the interrupt bracket.
    MemoryProbe() { ok_ = ::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) == 0; }
    ~MemoryProbe()
    {
        if (ok_) {
            ::close(fds_[0]);
            ::close(fds_[1]);
        }
    }
    // A copy would close the same two descriptors a second time.
    MemoryProbe(const MemoryProbe&) = delete;
    MemoryProbe& operator=(const MemoryProbe&) = delete;

    // Sends the range through the pipe in parts of up to 4096 bytes and empties the pipe after
    // each, so its capacity is never the limit. An unreadable page gives an error or a short
    // count. After a short count bytes may remain in the pipe, so do not use the probe again once
    // it has answered false. A non-null pointer with length 0 passes.
    bool mayRead(const void* p, std::size_t n)
    {
        if (!ok_ || !p) return false;
        const auto* at = static_cast<const std::uint8_t*>(p);
        for (std::size_t done = 0; done < n;) {
            const std::size_t part = std::min<std::size_t>(n - done, sizeof scratch_);
            if (::write(fds_[1], at + done, part) != ssize_t(part)) return false;
            if (::read(fds_[0], scratch_, part) != ssize_t(part)) return false;
            done += part;
        }
        return true;
    }
    bool mayWrite(void* p, std::size_t n)
    {
        // The test below copies the old contents out first, so the range must be readable before
        // it can be tried for writing.
        if (!mayRead(p, n)) return false;
        auto* at = static_cast<std::uint8_t*>(p);
        for (std::size_t done = 0; done < n;) {
            const std::size_t part = std::min<std::size_t>(n - done, sizeof scratch_);
            std::memcpy(scratch_, at + done, part);  // the same bytes go back
            if (::write(fds_[1], scratch_, part) != ssize_t(part)) return false;
            // Here the kernel stores into the caller's memory, so a read-only page gives an error
            // rather than a fault in this process.
            if (::read(fds_[0], at + done, part) != ssize_t(part)) {
                char drain[sizeof scratch_];
                // Takes out what the failed read left behind, so that the pipe is empty again.
                [[maybe_unused]] const ssize_t left = ::read(fds_[0], drain, sizeof drain);
                return false;
            }
            done += part;
        }
        return true;
    }

private:
    int fds_[2] = {-1, -1};
    bool ok_ = false;
    std::uint8_t scratch_[4096];
};

}  // namespace

std::string eventText(std::uint32_t code)
{
    return dev::eventTextOf(kEvents, code);
}

// Holds all that the requests share: the bases, ranges and speeds found at load. Without a card it
// still exists and answers card information with the recorded error.
class Driver::Device final : public dev::DeviceHandler {
public:
    Device(dev::IoManager& io, dev::PortIo& ports, std::vector<std::uint16_t> ecp)
        : io_(io), ports_(ports), ecpPorts_(std::move(ecp))
    {
    }

    Completion dispatch(Request& r, dev::Queue& queue) override;

    // What loading found.
    std::uint32_t range1 = kNone, range2 = kNone, cardError = kNone;
    // Stays empty unless the assignment succeeded, and with an empty list inCard refuses every
    // port.
    std::vector<dev::PciResource> ranges;  // the card's I/O ranges as assigned
    std::uint32_t bus = 0, slot = 0;
    // cardBase is what the card operations use, and an initialisation may move it. loadBase is set
    // at load and is what an initialisation without a base returns to.
    std::uint16_t cardBase = 0xFFFF, loadBase = 0xFFFF;
    // Values used when a measurement gives nothing. They fit together: 2000 * 1500 reads per ms is
    // the limit of 3,000,000.
    std::uint32_t pollLimit = 3'000'000, portSpeed = 1500, ecpSpeed = 1500, loopSpeed = 1'000'000;
    bool ecpMeasured = false;

    std::uint32_t readsPerMs(std::uint32_t port);
    std::uint32_t loopTurnsPerMs();

private:
    using ControlRow = dev::ControlRow<Device>;
    static const ControlRow kControls[];

    // The whole access must lie in one range. The sum is 64 bits wide, so a high port cannot wrap
    // round to a low one, and the end is inclusive: a dword at 0xE01E ends at 0xE021 and fails
    // against 0xE01F. The byte count must be at least 1.
    bool inCard(std::uint32_t port, std::uint32_t bytes) const
    {
        return std::any_of(ranges.begin(), ranges.end(), [&](const dev::PciResource& r) {
            return port >= r.start && std::uint64_t(port) + bytes - 1 <= r.end;
        });
    }
    std::uint8_t card() { return ports_.in8(cardBase); }
    void put(std::uint32_t offset, std::uint8_t v) { ports_.out8(cardBase + offset, v); }
    // Polls the status until the test holds or the limit is used up. The bound is a number of
    // reads, not a time: with 5 reads per ms measured, 10,000 reads last about two seconds.
    template <typename Test>
    bool wait(Test holds)
    {
        for (std::uint32_t i = 0; i < pollLimit; ++i)
            if (holds(card())) return true;
        return false;
    }
    bool lineLow()
    {
        return wait([](std::uint8_t s) { return !(s & kLine); });
    }
    bool lineHigh()
    {
        return wait([](std::uint8_t s) { return (s & kLine) != 0; });
    }

    std::uint32_t getOneData(std::uint8_t& byte);
    std::uint32_t sendOneByte(std::uint8_t byte);
    std::uint32_t sendCommand(std::uint8_t command);

    Completion cardInfo(Request& r);
    Completion writePorts(Request& r);
    Completion readPorts(Request& r);
    Completion oneData(Request& r);
    Completion oneByte(Request& r);
    Completion command(Request& r);
    Completion printOneLabel(Request& r);
    Completion parameter(Request& r);
    Completion counter(Request& r);
    Completion temperature(Request& r);
    Completion ampR(Request& r);
    Completion initPrinter(Request& r);
    Completion ecpWrite(Request& r);
    Completion ecpRead(Request& r);
    Completion ecpForward(Request& r);
    Completion ecpReverse(Request& r);
    Completion ecpModeRequest(Request& r);
    Completion ecpInit(Request& r);
    Completion ecpDrainRequest(Request& r);

    std::optional<std::uint16_t> ecpPort(const Request& r) const;
    // Waits for a FIFO bit to reach the wanted state. The count is fixed and does not follow the
    // measured speed.
    bool ecpWait(std::uint16_t p, std::uint8_t bit, bool set)
    {
        for (std::uint32_t i = 0; i < kEcpPolls; ++i)
            if (((ports_.in8(p + 0x402u) & bit) != 0) == set) return true;
        return false;
    }
    void ecpMode(std::uint16_t p, std::uint8_t m);
    std::uint32_t ecpDrain(std::uint16_t p);

    // Both are references, so the I/O manager and the ports have to outlive the device. Ports
    // opened by the driver itself are held by the Driver object.
    dev::IoManager& io_;
    dev::PortIo& ports_;
    std::vector<std::uint16_t> ecpPorts_;
};

using dev::atLeast;

// Requests take at least their lengths; the bracketed ones run with
// interrupts masked.
const Driver::Device::ControlRow Driver::Device::kControls[] = {
    {kCardInfo, atLeast(0), atLeast(4), false, &Device::cardInfo},
    {kWritePorts, atLeast(8), atLeast(0), false, &Device::writePorts},
    {kReadPorts, atLeast(8), atLeast(0), false, &Device::readPorts},
    {kGetOneData, atLeast(0), atLeast(1), true, &Device::oneData},
    {kSendOneByte, atLeast(1), atLeast(0), true, &Device::oneByte},
    {kSendCommand, atLeast(2), atLeast(0), true, &Device::command},
    {kPrintOneLabel, atLeast(sizeof(DumRasterRequest)), atLeast(0), true, &Device::printOneLabel},
    {kGetParameter, atLeast(0), atLeast(16), true, &Device::parameter},
    {kGetCounter, atLeast(0), atLeast(4), true, &Device::counter},
    {kGetTemperature, atLeast(0), atLeast(1), true, &Device::temperature},
    {kGetAmpR, atLeast(0), atLeast(1), true, &Device::ampR},
    {kInitPrinter, atLeast(8), atLeast(16), true, &Device::initPrinter},
    {kEcpWrite, atLeast(8), atLeast(0), true, &Device::ecpWrite},
    {kEcpRead, atLeast(4), atLeast(1), true, &Device::ecpRead},
    {kEcpForward, atLeast(4), atLeast(0), true, &Device::ecpForward},
    {kEcpReverse, atLeast(4), atLeast(0), true, &Device::ecpReverse},
    {kEcpMode, atLeast(8), atLeast(0), true, &Device::ecpModeRequest},
    {kEcpInit, atLeast(4), atLeast(0), true, &Device::ecpInit},
    {kEcpDrain, atLeast(4), atLeast(0), true, &Device::ecpDrainRequest},
};

Completion Driver::Device::dispatch(Request& r, dev::Queue& queue)
{
    switch (r.major) {
        case Major::Create:
        case Major::Close:
            return {};
        case Major::Read:
        case Major::Write:
            // Nothing moves either way; a non-empty one passes the queue.
            if (r.in.empty() && r.out.empty()) return {};
            // The queue is given an empty piece of work, so the request takes its turn there and
            // then completes with no data.
            return queue.run([] { return Completion{}; });
        case Major::Control:
            break;
    }
    // A row matches on the code and on both minimum lengths, so the handlers may read their fixed
    // fields without checking the sizes again.
    const ControlRow* c = dev::findControl<Device>(kControls, r);
    if (!c) return refused();
    if (!c->bracketed) return (this->*c->work)(r);
    // Lives until the handler has returned, on its failure paths as well.
    dev::MaskedInterrupts masked(io_);
    return (this->*c->work)(r);
}

// 100,000 reads in elapsed / frequency seconds come to frequency * 100 / elapsed reads per ms: at
// 1 MHz and 20,000,000 ticks that is 5. Zero means no usable result, and callers then keep the
// value they had.
std::uint32_t Driver::Device::readsPerMs(std::uint32_t port)
{
    const dev::Counter& clock = io_.counter();
    const std::uint64_t start = clock.ticks();
    for (std::uint32_t i = 0; i < kSpeedReads; ++i) ports_.in8(port);
    const std::uint64_t elapsed = clock.ticks() - start;
    return elapsed ? static_cast<std::uint32_t>(clock.frequency() * 100 / elapsed) : 0;
}

std::uint32_t Driver::Device::loopTurnsPerMs()
{
    const dev::Counter& clock = io_.counter();
    // ECP initialisation calls this from inside its own bracket, so brackets must be able to nest.
    dev::MaskedInterrupts masked(io_);
    const std::uint64_t start = clock.ticks();
    dev::countingDelay(kLoopTurns);
    const std::uint64_t elapsed = clock.ticks() - start;
    return elapsed ? static_cast<std::uint32_t>(clock.frequency() * 10'000 / elapsed) : 0;
}

Completion Driver::Device::cardInfo(Request& r)
{
    if (!r.in.empty()) return refused();
    // Zero marks an assigned base above 64K, which cannot be reported as a port either.
    if (range2 == kNone || range2 == 0) return failed(cardError);
    const std::uint32_t fields[] = {range2, portSpeed, 0, loopSpeed};
    // Only whole fields are returned: an output of 6 bytes gets one field, and anything beyond 16
    // is left alone.
    const std::size_t n = std::min<std::size_t>(r.out.size() / 4, 4);
    for (std::size_t i = 0; i < n; ++i) dev::put32(r.out, 4 * i, fields[i]);
    return Completion{dev::kStatusSuccess, 4 * n};
}

Completion Driver::Device::writePorts(Request& r)
{
    const std::uint16_t port = dev::get16(r.in, 0);
    const auto width = widthOf(dev::get16(r.in, 2));
    const std::uint32_t count = dev::get32(r.in, 4);
    if (!width) return refused();
    const auto bytes = static_cast<std::uint32_t>(*width);
    // The product is taken in 64 bits, as a large count could wrap in 32 and pass the length
    // check. All checks come before the first write, and one range check is enough because every
    // item goes to the same port.
    if (r.in.size() < 8 + std::uint64_t(count) * bytes || !inCard(port, bytes)) return refused();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t v = 0;
        // Puts the value together with its lowest byte first: 0x34 0x12 is written as the word
        // 0x1234.
        for (std::uint32_t b = 0; b < bytes; ++b) v |= std::uint32_t(r.in[8 + i * bytes + b]) << (8 * b);
        ports_.out(port, *width, v);
    }
    return {};
}

Completion Driver::Device::readPorts(Request& r)
{
    const std::uint16_t port = dev::get16(r.in, 0);
    const auto width = widthOf(dev::get16(r.in, 2));
    const std::uint32_t count = dev::get32(r.in, 4);
    if (!width) return refused();
    const auto bytes = static_cast<std::uint32_t>(*width);
    const std::uint64_t total = std::uint64_t(count) * bytes;
    // The output must hold the complete result before the first read is made, since reading a
    // device port can change its state.
    if (r.out.size() < total || !inCard(port, bytes)) return refused();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t v = ports_.in(port, *width);
        for (std::uint32_t b = 0; b < bytes; ++b) r.out[i * bytes + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    return Completion{dev::kStatusSuccess, static_cast<std::size_t>(total)};
}

// Waits until the card offers a byte or reports an end status. The end status is looked at first
// and comes back as 0xF0000000 plus its code; the other failures name the wait that ran out.
// Callers must use the byte only when the result is 0.
std::uint32_t Driver::Device::getOneData(std::uint8_t& byte)
{
    if (!wait([](std::uint8_t s) { return (s & (kLine | kEndPending)) != 0; })) return 0xFFFFFFFF;
    const std::uint8_t s = card();
    if (s & kEndPending) {
        const std::uint8_t code = s & 7;
        // A code of 0 is left pending on the card, and the next sendCommand deals with it.
        if (code) {
            put(2, 0);
            if (!wait([](std::uint8_t v) { return !(v & kEndPending); })) return 0xFFFFFFFE;
        }
        return 0xF0000000 + code;
    }
    put(2, 0);
    // Between the two writes to offset 10, a read at the base gives the data byte instead of the
    // status. The second write must come before lineLow, which needs the status again.
    put(10, 0);
    byte = card();
    put(10, 0);
    if (!lineLow()) return 0xFFFFFFFD;
    put(8, 0);
    return 0;
}

// The line must be low before the byte is put out, rises when the card has taken it, and falls
// after the write to offset 8. The three codes tell which of these did not happen.
std::uint32_t Driver::Device::sendOneByte(std::uint8_t byte)
{
    if (!lineLow()) return 0xFFFFFFFF;
    put(2, byte);
    if (!lineHigh()) return 0xFFFFFFFE;
    put(8, 0);
    if (!lineLow()) return 0xFFFFFFFD;
    return 0;
}

std::uint32_t Driver::Device::sendCommand(std::uint8_t command)
{
    // Command 0x58 starts with a reset: the card has to answer 0x74 and then go to 0 before the
    // command byte itself is sent below.
    if (command == 0x58) {
        put(14, 0);
        const bool answered = wait([](std::uint8_t s) { return s == 0x74; });
        // Written whether or not the answer came, so the result of the wait is kept and tested
        // afterwards.
        put(8, 0);
        if (!answered) return 0xF0000000;
        put(8, 0);
        if (!wait([](std::uint8_t s) { return s == 0; })) return 0xF0010000;
    } else if (const std::uint8_t s = card(); s & kEndPending) {
        // An earlier operation ended with an error. It is acknowledged and returned, and the new
        // command is not sent, so the caller has to issue it again.
        if (const std::uint8_t code = s & 7) {
            put(2, 0);
            return 0xF0020000 + code;
        }
        // For these two commands a pending end with code 0 is cleared through register 14 and the
        // driver waits for it to go. The others write offset 8 and carry on without a wait.
        if (command == 0x53 || command == 0x6B) {
            put(14, 0);
            if (!wait([](std::uint8_t v) { return !(v & kEndPending); })) return 0xF0030000;
        } else {
            put(8, 0);
        }
    }
    // Twice the limit is polled, but only a clear line within the limit
    // counts.
    std::uint64_t polls = 0;
    while (polls < 2ull * pollLimit && (card() & kLine)) ++polls;
    // With a limit of 10,000, a line that clears after 12,000 polls ends the loop early but is
    // still reported as a timeout.
    if (polls >= pollLimit) return 0xF0040000;
    put(2, command);
    if (!lineHigh()) return 0xF0050000;
    put(8, 0);
    if (!lineLow()) return 0xF0060000;
    return 0;
}

Completion Driver::Device::oneData(Request& r)
{
    std::uint8_t b = 0;
    if (const std::uint32_t c = getOneData(b)) return failed(c);
    r.out[0] = b;
    return Completion{dev::kStatusSuccess, 1};
}

Completion Driver::Device::oneByte(Request& r)
{
    const std::uint32_t c = sendOneByte(r.in[0]);
    return c ? failed(c) : Completion{};
}

Completion Driver::Device::command(Request& r)
{
    // The request carries 16 bits, and only the low byte goes to the card.
    const std::uint32_t c = sendCommand(static_cast<std::uint8_t>(dev::get16(r.in, 0)));
    return c ? failed(c) : Completion{};
}

namespace {

// The failing byte's index (0-based) over the data read's code, as the
// parameter and counter reads report it.
std::uint32_t indexedCode(std::size_t failedAt, std::uint32_t readCode)
{
    // Index 3 with a read code of 0xFFFFFFFF: 3 - 16 wraps to 0xFFFFFFF3, the shift makes it
    // 0xFFF30000, and the result is 0xFFF3FFFF. The index can be read back from bits 16 to 19.
    return ((static_cast<std::uint32_t>(failedAt) - 16u) << 16) + (readCode & 0xFFFF);
}

}  // namespace

Completion Driver::Device::parameter(Request& r)
{
    if (const std::uint32_t c = sendCommand(0x53)) return failed(c);
    for (std::size_t i = 0; i < 8; ++i) {
        std::uint8_t b = 0;
        if (const std::uint32_t c = getOneData(b)) return failed(indexedCode(i, c));
        r.out[2 * i] = b;
        // Each byte of the card becomes a 16-bit value, so the upper half is cleared explicitly.
        r.out[2 * i + 1] = 0;
    }
    return Completion{dev::kStatusSuccess, 16};
}

Completion Driver::Device::counter(Request& r)
{
    if (const std::uint32_t c = sendCommand(0x42)) return failed(c);
    for (std::size_t i = 0; i < 4; ++i) {
        std::uint8_t b = 0;
        if (const std::uint32_t c = getOneData(b)) return failed(indexedCode(i, c));
        // Bytes are stored as they arrive, so the caller reads a little-endian number whose first
        // byte is the lowest.
        r.out[i] = b;
    }
    return Completion{dev::kStatusSuccess, 4};
}

Completion Driver::Device::temperature(Request& r)
{
    if (const std::uint32_t c = sendCommand(0x4F)) return failed(c);
    std::uint8_t b = 0;
    // The same form as index 0 in the parameter and counter reads, as there is just one byte to
    // lose.
    if (const std::uint32_t c = getOneData(b)) return failed(0xFFF00000 + (c & 0xFFFF));
    r.out[0] = b;
    return Completion{dev::kStatusSuccess, 1};
}

Completion Driver::Device::ampR(Request& r)
{
    if (const std::uint32_t c = sendCommand(0x6B)) return failed(c);
    std::uint8_t b = 0;
    if (const std::uint32_t c = getOneData(b)) return failed(0xFFF00000 + (c & 0xFFFF));
    r.out[0] = b;
    return Completion{dev::kStatusSuccess, 1};
}

Completion Driver::Device::initPrinter(Request& r)
{
    // Twelve bytes or more name a base, which then stays in use for later requests. It is checked
    // before it is stored, so a refused request leaves the old one in place.
    if (r.in.size() >= 12) {
        const std::uint32_t base = dev::get32(r.in, 8);
        // The card's registers B+0 to B+14 must lie in its own ranges.
        if (base > 0xFFFF || !inCard(base, 15)) return refused();
        cardBase = static_cast<std::uint16_t>(base);
    } else if (loadBase != 0) {
        cardBase = loadBase;
    }
    put(14, 0);
    if (const std::uint32_t c = sendCommand(static_cast<std::uint8_t>(dev::get32(r.in, 0)))) {
        return failed(initStageCode(1, c));
    }
    if (const std::uint32_t c = sendOneByte(static_cast<std::uint8_t>(dev::get32(r.in, 4)))) {
        return failed(initStageCode(2, c));
    }
    // The initialisation's output is the parameter reply itself, so that read has to be the last
    // step.
    Completion got = parameter(r);
    if (got.status != dev::kStatusSuccess) return failed(initStageCode(3, got.status));
    return got;
}

Completion Driver::Device::printOneLabel(Request& r)
{
    DumRasterRequest q;
    // Copied out because a byte buffer need not be aligned for a structure that holds pointers.
    std::memcpy(&q, r.in.data(), sizeof q);
    const std::uint32_t rows = q.rowsAndBytes >> 16, rowBytes = q.rowsAndBytes & 0xFFFF;
    const std::uint32_t offset = q.maskAndOffset >> 16;
    const auto mask = static_cast<std::uint16_t>(q.maskAndOffset);
    // The row is sent as 16-bit words, so its length must be even, and the mask covers two bytes
    // that must both be in the row: offset 3 in a row of 4 is refused. With a zero mask the offset
    // is not looked at.
    if (rowBytes % 2 || (mask && offset + 1 >= rowBytes)) return refused();
    MemoryProbe probe;
    // Both buffers are checked before the first port access, so a bad pointer cannot stop a label
    // halfway. The row buffer needs room for one row only, as it is filled again for each.
    if (!probe.mayRead(q.raster, std::size_t(rows) * rowBytes) || !probe.mayWrite(q.rowBuffer, rowBytes))
        return refused();
    if (!lineLow()) return failed(0xFFFFFFFF);
    put(6, 0xFF);
    if (!lineHigh()) return failed(0xFFFFFFFE);
    // Rows go out from the last to the first. The test comes before the decrement, so zero rows
    // send nothing and the unsigned index stays in range.
    for (std::uint32_t y = rows; y-- > 0;) {
        std::uint8_t* b = q.rowBuffer;
        printengine::protocols::driverRow(q.raster + std::size_t(y) * rowBytes, rowBytes, offset, mask, b);
        // Runs from the end of the row to its start. For 4 bytes j is 3, then 1, then wraps far
        // above rowBytes, which ends the loop; a row of 0 bytes wraps at once and sends nothing.
        for (std::uint32_t j = rowBytes - 1; j < rowBytes; j -= 2)
            ports_.out16(cardBase, static_cast<std::uint16_t>(b[j] << 8 | b[j - 1]));
    }
    if (!lineLow()) return failed(0xFFFFFFFD);
    return {};
}

// The port must be on the list from the settings, and its FIFO (+0x400), extended control (+0x402)
// and control (+2) registers must be reachable. ECP handlers call this before they touch a port.
std::optional<std::uint16_t> Driver::Device::ecpPort(const Request& r) const
{
    const std::uint16_t p = dev::get16(r.in, 0);
    if (std::find(ecpPorts_.begin(), ecpPorts_.end(), p) == ecpPorts_.end()) return std::nullopt;
    if (!ports_.covers(p + 0x400u, Width::Byte) || !ports_.covers(p + 0x402u, Width::Byte) ||
        !ports_.covers(p + 2u, Width::Byte))
        return std::nullopt;
    return p;
}

// The mode is in the top three bits and the other five are kept: 0x15 with mode 3 becomes 0x75. If
// the mode is already right, nothing is written.
void Driver::Device::ecpMode(std::uint16_t p, std::uint8_t m)
{
    const std::uint8_t ecr = ports_.in8(p + 0x402u);
    if ((ecr >> 5) != m) ports_.out8(p + 0x402u, static_cast<std::uint8_t>((ecr & 0x1F) | m << 5));
}

std::uint32_t Driver::Device::ecpDrain(std::uint16_t p)
{
    const std::uint8_t ecr = ports_.in8(p + 0x402u);
    // A FIFO cannot be empty and full together, so both bits set mean that no ECP port answers
    // here.
    if ((ecr & (kFifoEmpty | kFifoFull)) == (kFifoEmpty | kFifoFull)) return 0xFFFFFFF1;
    if (ecr & kFifoEmpty) return 0;
    for (int i = 0; i < 1000; ++i) {
        // The byte is thrown away; the read is made only to take it out of the FIFO.
        ports_.in8(p + 0x400u);
        if (ports_.in8(p + 0x402u) & kFifoEmpty) return 0;
    }
    return 0xFFFFFFF2;
}

Completion Driver::Device::ecpWrite(Request& r)
{
    const auto p = ecpPort(r);
    const std::uint32_t n = dev::get32(r.in, 4);
    if (!p || r.in.size() < 8 + std::uint64_t(n)) return refused();
    for (std::uint32_t i = 0; i < n; ++i) {
        // Room is awaited before each byte, so a timeout can come after part of the data has
        // already gone out.
        if (!ecpWait(*p, kFifoFull, false)) return failed(0xFFFFFFFF);
        ports_.out8(*p + 0x400u, r.in[8 + i]);
    }
    // The request completes only when the FIFO has run empty, and this wait has its own code.
    if (!ecpWait(*p, kFifoEmpty, true)) return failed(0xFFFFFFFD);
    return {};
}

Completion Driver::Device::ecpRead(Request& r)
{
    const auto p = ecpPort(r);
    if (!p) return refused();
    if (!ecpWait(*p, kFifoEmpty, false)) return failed(0xFFFFFFFF);
    r.out[0] = ports_.in8(*p + 0x400u);
    return Completion{dev::kStatusSuccess, 1};
}

Completion Driver::Device::ecpForward(Request& r)
{
    const auto p = ecpPort(r);
    if (!p) return refused();
    // The direction is changed in mode 1, and the port goes to ECP mode 3 only afterwards.
    ecpMode(*p, 1);
    // Clears bits 0, 1 and 3 and sets bit 2, while direction bit 5 still has its old value. From
    // 0x2B this writes 0x24, and the next line then writes 0x04.
    const auto c = static_cast<std::uint8_t>((ports_.in8(*p + 2u) & ~0x0B) | 0x04);
    ports_.out8(*p + 2u, c);
    ports_.out8(*p + 2u, static_cast<std::uint8_t>(c & ~0x20));
    ecpMode(*p, 3);
    return {};
}

Completion Driver::Device::ecpReverse(Request& r)
{
    const auto p = ecpPort(r);
    if (!p) return refused();
    ecpMode(*p, 1);
    // Clears the low four bits and sets direction bit 5: 0x04 becomes 0x20.
    ports_.out8(*p + 2u, static_cast<std::uint8_t>((ports_.in8(*p + 2u) & ~0x0F) | 0x20));
    ecpMode(*p, 3);
    return {};
}

Completion Driver::Device::ecpModeRequest(Request& r)
{
    const auto p = ecpPort(r);
    if (!p) return refused();
    ecpMode(*p, r.in[4] & 7);
    return {};
}

Completion Driver::Device::ecpInit(Request& r)
{
    const auto p = ecpPort(r);
    if (!p) return refused();
    // Done by the first initialisation only, whichever port it names. The loop speed replaces the
    // one from loading, so card information reports it from then on.
    if (!ecpMeasured) {
        if (const std::uint32_t s = readsPerMs(*p + 0x402u)) ecpSpeed = s;
        if (const std::uint32_t s = loopTurnsPerMs()) loopSpeed = s;
        ecpMeasured = true;
    }
    ecpMode(*p, 1);
    ecpMode(*p, 3);
    const std::uint8_t ecr = ports_.in8(*p + 0x402u);
    ports_.in8(*p + 2u);
    std::uint32_t code = 0;
    if ((ecr & (kFifoEmpty | kFifoFull)) == (kFifoEmpty | kFifoFull))
        code = 0xFFFFFFFF;
    else
        code = ecpDrain(*p);
    std::size_t data = 0;
    // The speeds are returned whenever there is room for both, also next to a failure code. A
    // shorter output is accepted and gets nothing.
    if (r.out.size() >= 8) {
        dev::put32(r.out, 0, ecpSpeed);
        dev::put32(r.out, 4, loopSpeed);
        data = 8;
    }
    return Completion{code, data};
}

Completion Driver::Device::ecpDrainRequest(Request& r)
{
    const auto p = ecpPort(r);
    if (!p) return refused();
    const std::uint32_t c = ecpDrain(*p);
    return c ? failed(c) : Completion{};
}

Driver::Driver(dev::IoManager& io, Platform platform) : io_(io), platform_(std::move(platform)) {}

Driver::~Driver()
{
    // The pointer is set only by a completed load and cleared by an unload, so a failed load or an
    // earlier unload is not undone twice.
    if (device_) DriverUnload();
}

namespace {

void report(dev::IoManager& io, std::uint32_t code, NtStatus status, const std::string& source)
{
    io.logEvent(dev::EventEntry{.code = code,
                                .uniqueValue = 0,
                                .finalStatus = status,
                                .major = 0,
                                .controlCode = 0,
                                .source = source,
                                .text = eventText(code)});
}

}  // namespace

dev::NtStatus Driver::DriverEntry()
{
    // A sink that the caller has already set is kept.
    if (!io_.hasEventSink())
        io_.setEventSink([](const dev::EventEntry& e) { LogFnV("YVRZPCI", "0x%08X %s", e.code, e.text.c_str()); });
    const std::optional<dev::PciFunction> card = dev::findPciFunction(platform_.sysfsRoot, 0x136C, 0x0001);
    bool assigned = true;
    dev::PortIo* ports = platform_.ports;
    if (!ports) {
        // Created even when no card was found, because the device needs a port object to refer to.
        ownPorts_ = std::make_unique<dev::PciResourcePorts>();
        std::string why;
        assigned = card && ownPorts_->open(*card, why);
        if (card && !assigned) LogFnV("YVRZPCI", "%s", why.c_str());
        ports = ownPorts_.get();
    }
    auto device = std::make_shared<Device>(io_, *ports, platform_.ecpPorts);
    if (const NtStatus s = io_.createDevice(kDeviceName, {.type = 0x22, .exclusive = false}, device); s) {
        report(io_, kEventNoDevice, s, "YVRZPCI");
        return s;
    }
    if (const NtStatus s = io_.createLink(kLinkName, kDeviceName); s) {
        report(io_, kEventNoLink, s, kDeviceName);
        // A load that fails here must not leave a device behind that has no link.
        io_.deleteDevice(kDeviceName);
        return s;
    }
    Device& d = *device;
    if (!card) {
        d.cardError = kNoCard;
    } else if (card->config.size() < 64) {
        d.cardError = kNoConfig;
    } else {
        const std::uint32_t bar0 = dev::get32(card->config, 0x10), bar1 = dev::get32(card->config, 0x14);
        // Bit 0 marks I/O space and the upper half must be 0: 0xE101 passes and gives the base
        // 0xE100.
        if ((bar0 & 0xFFFF0001) != 1)
            d.cardError = kBadRange1;
        else if ((bar1 & 0xFFFF0001) != 1)
            d.cardError = kBadRange2;
        else {
            d.range1 = bar0 & 0xFFFE;
            d.range2 = bar1 & 0xFFFE;
        }
        d.bus = card->bus;
        d.slot = card->slot;
    }
    // Without a usable range this cuts 0xFFFFFFFF to 0xFFFF, the same value the fields start with.
    d.cardBase = d.loadBase = static_cast<std::uint16_t>(d.range2);
    if (card && d.cardError == kNone) {
        // The ranges as the system assigned them: the first two I/O
        // resources in list order.
        std::vector<dev::PciResource> io;
        for (const dev::PciResource& r : card->resources)
            if (r.io() && r.end >= r.start && io.size() < 2) io.push_back(r);
        // On this path the bases from the header stay in use while the range list stays empty, so
        // raw port requests are refused but card information still answers.
        if (!assigned || io.size() < 2) {
            d.cardError = kNoResources;
        } else {
            d.ranges = io;
            // A port number has 16 bits, so a range that starts higher is recorded as 0, which the
            // later checks treat as absent.
            d.range1 = io[0].start <= 0xFFFF ? static_cast<std::uint32_t>(io[0].start) : 0;
            d.range2 = io[1].start <= 0xFFFF ? static_cast<std::uint32_t>(io[1].start) : 0;
            d.cardBase = d.loadBase = static_cast<std::uint16_t>(d.range2);
        }
    }
    // The measurement really reads the port, so it runs only when the first range was assigned and
    // has a usable base.
    if (d.range1 != kNone && d.range1 != 0 && !d.ranges.empty()) {
        if (const std::uint32_t s = d.readsPerMs(d.range1)) {
            d.portSpeed = s;
            // The limit equals about two seconds of reads at the measured speed.
            d.pollLimit = 2000 * s;
        }
    }
    if (const std::uint32_t s = d.loopTurnsPerMs()) d.loopSpeed = s;
    // Stored last, so that the accessors and the destructor see only a driver that loaded
    // completely.
    device_ = device;
    report(io_, kEventLoaded, dev::kStatusSuccess, "YVRZPCI");
    return dev::kStatusSuccess;
}

// Takes things down in the reverse order of loading: the name callers open, then the device, then
// the driver's own reference to it.
void Driver::DriverUnload()
{
    io_.deleteLink(kLinkName);
    io_.deleteDevice(kDeviceName);
    device_.reset();
    report(io_, kEventUnloaded, dev::kStatusSuccess, "YVRZPCI");
}

std::uint32_t Driver::cardError() const
{
    // The value before loading and after unloading is the same as for a card without an error, so
    // it does not tell the two apart.
    return device_ ? device_->cardError : kNone;
}

std::uint32_t Driver::pollLimit() const
{
    return device_ ? device_->pollLimit : 0;
}

}  // namespace drivers::yvrzpci
