/*
 * Works the printer by writing and polling the port's three registers, with one device object per
 * usable slot. DriverEntry creates, links and initialises the devices; requests then arrive at
 * dispatch, which answers some from the device's own fields and passes the rest to queued, where
 * the port is claimed before the work and released after it. Each transfer leaves a code in last_,
 * and the low three bits of that code decide the request's final status. The raster bit in mode_
 * selects how a write's bytes are taken, so the start raster control has to come before a raster
 * write.
 */
#include "drivers/rz53s.h"

#include "common/yvlib.h"
#include "platform/device/request_table.h"
#include "printengine/protocols/raster.h"

#include <array>
#include <limits>

namespace drivers::rz53s {

namespace {

using dev::Completion;
using dev::Major;
using dev::NtStatus;
using dev::Request;
using namespace std::chrono_literals;

constexpr std::uint32_t kRegData = 0, kRegStatus = 1, kRegControl = 2;
constexpr std::uint8_t kStrobe = 0x01, kTransfer = 0x04;
// Both lines count as active when low: a low answer line lets the host go on sending, and a low
// ready line marks a reply piece, the end of a feed or the end of a raster.
constexpr std::uint8_t kAnswerLine = 0x40, kReadyLine = 0x10;
constexpr std::uint8_t kRasterMode = 0x01, kAckModeBit = 0x02;
constexpr std::uint16_t kDefaultDelay = 30;
constexpr auto kPortWait = 1000ms;

// report takes its text from this table, so a new event code needs a row here as well.
constexpr dev::EventRow kEvents[] = {
    {kEventLoaded, "Successful load driver RZ53S."},
    {kEventUnloaded, "Successful unload driver RZ53S."},
    {kEventNoDevice, "Unable to create device object for the device %1."},
    {kEventNoPortDevice, "Unable to get port device object pointer for the device %1."},
    {kEventNoLink, "Unable to create the symbolic link for %1."},
    {kEventNoInit, "Unable to initial the port  device for the device %1."},
    {kEventNoAllocate, "Unable to allocate the port  device for the device %1."},
    {0xA0070005, "Unable to initialize interrupt object for %1."},
    {0xA0070006, "Interrupt conflict detected for %1."},
    {0xE0070001, "Not enough memory was available to allocate internal storage needed for the device %1."},
};

// The three-bit code the printer shows on status bits 3, 5 and 7 (the
// last one inverted).
std::uint8_t printerCode(std::uint8_t s)
{
    // Bit 3 becomes bit 0, bit 5 becomes bit 1 and the inverted bit 7 becomes bit 2. A status of
    // 0x80 gives 0, while 0x08 gives 1 | 0 | 4 = 5.
    return static_cast<std::uint8_t>((s >> 3 & 1) | (s >> 5 & 1) << 1 | ((~s >> 7) & 1) << 2);
}

// A code with its low three bits clear is a success, so 0x20, 0x80 and 0x08 pass, while 0x42 or
// 0x08 | 5 = 0x0D become a data error. New codes have to keep to this split.
NtStatus finalStatus(Rz53sStatus s)
{
    return (s & 0x07) ? dev::kStatusDeviceDataError : dev::kStatusSuccess;
}

void report(dev::IoManager& io, std::uint32_t code, std::uint32_t unique, NtStatus status, const std::string& source,
            std::uint8_t major = 0, std::uint32_t controlCode = 0)
{
    io.logEvent(dev::EventEntry{.code = code,
                                .uniqueValue = unique,
                                .finalStatus = status,
                                .major = major,
                                .controlCode = controlCode,
                                .source = source,
                                .text = eventText(code)});
}

}  // namespace

std::string eventText(std::uint32_t code)
{
    return dev::eventTextOf(kEvents, code);
}

// Mode, delay count and last code belong to the device and not to one open of it: Create and Close
// reset nothing. The port back end is held by reference and has to outlive the device.
class Driver::Device final : public dev::DeviceHandler {
public:
    // Dereferences the slot's port and controller without a test, so the caller checks both first,
    // as DriverEntry does.
    Device(dev::IoManager& io, std::string name, const PortSlot& slot, Options options)
        : io_(io), name_(std::move(name)), port_(*slot.io), base_(*slot.controller), options_(options)
    {
    }

    Completion dispatch(Request& r, dev::Queue& queue) override;

    // Takes the port, writes 0xC0 to the control register and gives it
    // back; false when the port was refused. Not given in time: the device
    // stays without the write.
    bool initPort()
    {
        const dev::Claim c = port_.claim(kPortWait);
        if (c == dev::Claim::Refused) return false;
        if (c == dev::Claim::Taken) {
            setControl(0xC0);
            port_.release();
        }
        return true;
    }

private:
    using Work = Completion (Device::*)(Request&);
    using ControlRow = dev::ControlRow<Device>;
    static const ControlRow kControls[];

    Completion queued(Request& r, dev::Queue& queue, Work work);

    std::uint8_t status() { return port_.in8(base_ + kRegStatus); }
    std::uint8_t control() { return port_.in8(base_ + kRegControl); }
    void setControl(std::uint8_t c) { port_.out8(base_ + kRegControl, c); }
    void setData(std::uint8_t b) { port_.out8(base_ + kRegData, b); }
    // The default count of 30 gives a delay of 90 counts.
    void delay() { dev::countingDelay(3ull * delayCount_); }
    // Polls before it delays, so a line already at the wanted level costs no waiting. With polls
    // at 0 it gives false without reading the port.
    bool waitLine(std::uint8_t line, bool set, std::uint32_t polls)
    {
        for (std::uint32_t i = 0; i < polls; ++i) {
            if (((status() & line) != 0) == set) return true;
            delay();
        }
        return false;
    }
    // The byte is on the data register before the strobe rises, and a delay follows each edge. The
    // caller's c is the control value to return to, so it has to come without the strobe bit.
    void strobe(std::uint8_t c, std::uint8_t byte)
    {
        setData(byte);
        setControl(c | kStrobe);
        delay();
        setControl(c);
        delay();
    }
    bool ack() const { return (mode_ & kAckModeBit) != 0; }
    bool sendCommand(std::uint8_t c, std::uint8_t command);
    std::size_t readBytes(std::uint8_t command, std::uint8_t operation, std::span<std::uint8_t> into);

    // The four reads differ only in command byte, operation code and the size of r.out, which sets
    // how many bytes are awaited. Operation codes keep their low three bits clear, because
    // readBytes adds 1 to 3 to them for its failures.
    Completion statusRead(Request& r) { return done(readBytes(0x53, 0x20, r.out)); }
    Completion counter(Request& r) { return done(readBytes(0x42, 0xA0, r.out)); }
    Completion resistance(Request& r) { return done(readBytes(0x6B, 0x30, r.out)); }
    Completion temperature(Request& r) { return done(readBytes(0x4F, 0x60, r.out)); }
    Completion startRaster(Request& r) { return switchMode(r, true); }
    Completion endRaster(Request& r) { return switchMode(r, false); }
    Completion switchMode(Request& r, bool raster);
    Completion lastStatus(Request& r);
    Completion ackMode(Request& r);
    Completion delayCount(Request& r);
    Completion feed(Request& r);
    Completion write(Request& r) { return (mode_ & kRasterMode) ? rasterWrite(r) : rawWrite(r); }
    Completion rawWrite(Request& r);
    Completion rasterWrite(Request& r);
    // Takes the status from last_, so last_ has to be set before this call. A failed transfer
    // still reports the bytes that got through.
    Completion done(std::size_t bytes) const { return Completion{finalStatus(last_), bytes}; }

    dev::IoManager& io_;
    std::string name_;
    dev::PortIo& port_;
    std::uint32_t base_;
    Options options_;
    std::uint8_t mode_ = 0;
    std::uint16_t delayCount_ = kDefaultDelay;
    Rz53sStatus last_ = 0;
    std::vector<std::uint8_t> row_;
};

using dev::atLeast;
using dev::between;
using dev::exactly;

// Every queued control takes the port; the status byte, the mode bit and
// the delay count are the driver's own and answer at once.
const Driver::Device::ControlRow Driver::Device::kControls[] = {
    {kStartRaster, exactly(0), between(0, 1), true, &Device::startRaster},
    {kEndRaster, exactly(0), between(0, 1), true, &Device::endRaster},
    {kLastStatus, exactly(0), exactly(1), false, &Device::lastStatus},
    {kFeed, exactly(0), between(0, 1), true, &Device::feed},
    {kCounter, exactly(0), exactly(4), true, &Device::counter},
    {kResistance, exactly(0), exactly(1), true, &Device::resistance},
    {kTemperature, exactly(0), exactly(1), true, &Device::temperature},
    {kAckMode, exactly(1), atLeast(0), false, &Device::ackMode},
    {kDelayCount, exactly(2), exactly(0), false, &Device::delayCount},
};

Completion Driver::Device::dispatch(Request& r, dev::Queue& queue)
{
    switch (r.major) {
        case Major::Create:
        case Major::Close:
            return {};
        case Major::Read:
            // An empty read or write completes here without queueing or claiming the port, and
            // last_ keeps its value.
            if (r.out.empty()) return {};
            return queued(r, queue, &Device::statusRead);
        case Major::Write:
            if (r.in.empty()) return {};
            return queued(r, queue, &Device::write);
        case Major::Control:
            // A bracketed row needs the port and goes through the queue; the others run directly
            // in this call.
            if (const ControlRow* c = dev::findControl<Device>(kControls, r))
                return c->bracketed ? queued(r, queue, c->work) : (this->*c->work)(r);
            return Completion{dev::kStatusInvalidParameter, 0};
    }
    return Completion{dev::kStatusInvalidParameter, 0};
}

Completion Driver::Device::queued(Request& r, dev::Queue& queue, Work work)
{
    return queue.run([&] {
        // Refused and timed-out claims both end as busy. The work is not run then, so last_ still
        // describes the transfer before.
        if (port_.claim(kPortWait) != dev::Claim::Taken) {
            report(io_, kEventNoAllocate, 0, dev::kStatusDeviceBusy, name_, static_cast<std::uint8_t>(r.major),
                   r.major == Major::Control ? r.code : 0);
            return Completion{dev::kStatusDeviceBusy, 0};
        }
        const Completion c = (this->*work)(r);
        port_.release();
        return c;
    });
}

// Changes the mode bit and the transfer line together. The caller gets the whole mode byte from
// before the change: starting raster with mode 0x02 returns 0x02 and leaves 0x03.
Completion Driver::Device::switchMode(Request& r, bool raster)
{
    if (!r.out.empty()) r.out[0] = mode_;
    if (raster) {
        mode_ |= kRasterMode;
        setControl(control() | kTransfer);
    } else {
        mode_ &= static_cast<std::uint8_t>(~kRasterMode);
        setControl(control() & static_cast<std::uint8_t>(~kTransfer));
    }
    return Completion{dev::kStatusSuccess, r.out.size()};
}

Completion Driver::Device::lastStatus(Request& r)
{
    // Reading the code does not clear it; it stays until the next transfer writes another. The
    // control table admits only an output of one byte, so out[0] exists.
    r.out[0] = last_;
    return Completion{dev::kStatusSuccess, 1};
}

Completion Driver::Device::ackMode(Request& r)
{
    // The former setting is returned as the bit itself, 0x02 or 0, not as 1 or 0. An input other
    // than 0 or 1 changes nothing and so serves as a query.
    const std::uint8_t former = mode_ & kAckModeBit;
    if (r.in[0] == 0) mode_ &= static_cast<std::uint8_t>(~kAckModeBit);
    if (r.in[0] == 1) mode_ |= kAckModeBit;
    if (r.out.empty()) return {};
    r.out[0] = former;
    return Completion{dev::kStatusSuccess, 1};
}

Completion Driver::Device::delayCount(Request& r)
{
    delayCount_ = dev::get16(r.in, 0);
    return {};
}

// Raises the strobe alone as a call to the printer, waits for the answer line to fall, then sends
// the command byte. True means that the printer answered the call; nothing is polled after the
// byte itself.
bool Driver::Device::sendCommand(std::uint8_t c, std::uint8_t command)
{
    setControl(c | kStrobe);
    if (!waitLine(kAnswerLine, false, options_.shortPolls)) {
        // The strobe must not stay raised when the printer gives no answer.
        setControl(c);
        return false;
    }
    setControl(c);
    delay();
    strobe(c, command);
    return true;
}

// Sends the command, then builds each byte from three pieces of three bits, lowest first. Returns
// the number of whole bytes; a byte broken off between pieces is dropped.
std::size_t Driver::Device::readBytes(std::uint8_t command, std::uint8_t operation, std::span<std::uint8_t> into)
{
    const auto c = static_cast<std::uint8_t>(control() & ~kTransfer);
    if (!sendCommand(c, command)) {
        last_ = operation + 1;
        return 0;
    }
    std::optional<dev::MaskedInterrupts> masked;
    // Without acknowledgement the host raises no line to say that a piece was taken, so each ready
    // pulse has to be caught as it comes. Interrupts stay masked until the function returns, by
    // whichever path.
    if (!ack()) masked.emplace(io_);
    for (std::size_t i = 0; i < into.size(); ++i) {
        std::uint8_t value = 0;
        for (int piece = 0; piece < 3; ++piece) {
            if (!waitLine(kReadyLine, false, options_.shortPolls)) {
                last_ = operation + 2;
                setControl(c);
                return i;
            }
            const std::uint8_t code = printerCode(status());
            // In acknowledge mode the raised transfer line tells the printer that the piece was
            // read; it falls again once the ready line has gone high.
            if (ack()) setControl(c | kTransfer);
            if (!waitLine(kReadyLine, true, options_.shortPolls)) {
                last_ = operation + 3;
                setControl(c);
                return i;
            }
            if (ack()) setControl(c);
            // Codes 5, 2, 1 give 5 | 16 | 64 = 0x55. Three pieces make nine bits, and the cast
            // drops the top bit of the third.
            value = static_cast<std::uint8_t>(value | code << (3 * piece));
        }
        into[i] = value;
    }
    last_ = operation;
    return into.size();
}

// The byte count is 1 once the command has gone out, whatever follows. The caller's optional
// output byte receives last_ on failures too.
Completion Driver::Device::feed(Request& r)
{
    const auto c = static_cast<std::uint8_t>(control() & ~kTransfer);
    std::size_t sent = 0;
    if (!sendCommand(c, 0x46)) {
        last_ = 0x91;
    } else {
        sent = 1;
        if (!waitLine(kReadyLine, false, options_.shortPolls)) {
            last_ = 0x92;  // the feed did not end in time
        } else {
            // The printer's own code goes into the low bits, so a code other than 0 turns the feed
            // into a data error.
            last_ = static_cast<Rz53sStatus>(0x08 | printerCode(status()));
            if (ack()) {
                setControl(c | kTransfer);
                // A missing acknowledgement replaces the printer's code with 0x93.
                if (!waitLine(kReadyLine, true, options_.shortPolls)) last_ = 0x93;
                setControl(c);
            }
        }
    }
    if (!r.out.empty()) r.out[0] = last_;
    return done(sent);
}

// The printer is asked once, before the first byte; after that only the strobe delays pace the
// data. Code 0x80 therefore says that the bytes were put out, not that the printer confirmed them.
Completion Driver::Device::rawWrite(Request& r)
{
    const auto c = static_cast<std::uint8_t>(control() & ~kTransfer);
    setControl(c | kStrobe);
    if (!waitLine(kAnswerLine, false, options_.shortPolls)) {
        last_ = 0x81;
        setControl(c);
        return done(0);
    }
    setControl(c);
    delay();
    for (const std::uint8_t b : r.in) strobe(c, b);
    last_ = 0x80;
    return done(r.in.size());
}

// Takes an 8-byte header of width and row count, followed by the rows without gaps. Rows go out
// last to first, and the bytes within a row last to first as well.
Completion Driver::Device::rasterWrite(Request& r)
{
    if (r.in.size() < sizeof(Rz53sRaster)) {
        last_ = 0x42;  // not even a header: nothing is read past the data given
        return done(0);
    }
    const std::uint32_t width = dev::get32(r.in, 0), rows = dev::get32(r.in, 4);
    const std::size_t rowBytes = printengine::protocols::driverRowBytes(width);
    const std::uint16_t mask = printengine::protocols::driverEdgeMask(width);
    if (rowBytes == 0 || rows == 0) {
        last_ = 0x41;
        return done(8);
    }
    // The product is formed in 64 bits: 0x10000 rows of 0x10000 bytes would wrap to 0 in 32 bits
    // and could pass for an empty body.
    if (std::uint64_t(rows) * rowBytes != r.in.size() - 8) {
        last_ = 0x42;
        return done(8);
    }
    row_.resize(rowBytes);
    // The transfer bit is set afresh, since a status read, a feed or a broken-off raster leaves
    // the line low even while raster mode is on.
    const std::uint8_t c = control() | kTransfer;
    const auto endTransfer = static_cast<std::uint8_t>(c & ~kTransfer);
    std::size_t sent = 8;
    {
        dev::MaskedInterrupts masked(io_);
        setControl(c);
        for (std::uint32_t y = rows; y-- > 0;) {
            bool ready = false;
            for (std::uint32_t i = 0; i < options_.longPolls && !ready; ++i) {
                const std::uint8_t s = status();
                // The ready line is tested before the answer line of the same reading: low here
                // means that the printer has ended the raster early. If its code is 0 the request
                // still completes as a success, and only the byte count shows how far it got.
                if (!(s & kReadyLine)) {
                    last_ = static_cast<Rz53sStatus>(0x08 | printerCode(s));
                    setControl(endTransfer);
                    return done(sent);
                }
                ready = !(s & kAnswerLine);
                if (!ready) delay();
            }
            if (!ready) {
                last_ = 0x43;
                setControl(endTransfer);
                return done(sent);
            }
            // With 3 rows of 4 bytes the first row sent is y = 2, at offset 8 + 2 x 4 = 16.
            const std::uint8_t* from = r.in.data() + 8 + std::size_t(y) * rowBytes;
            // The row is prepared in row_, so the caller's data stays unchanged. The edge mask is
            // 16 bits wide and is passed with the offset of the row's last two bytes.
            printengine::protocols::driverRow(from, rowBytes, rowBytes - 2, mask, row_.data());
            for (std::size_t i = rowBytes; i-- > 0;) strobe(c, row_[i]);
            sent += rowBytes;
        }
        // After the last row the printer signals the end by a low ready line, which may take as
        // long as a row and so gets the long poll count.
        if (!waitLine(kReadyLine, false, options_.longPolls)) {
            last_ = 0x44;
            setControl(c);
            setControl(endTransfer);
            return done(sent);
        }
        last_ = static_cast<Rz53sStatus>(0x88 | printerCode(status()));
    }
    // The interrupt mask ended with the block above, so this closing handshake runs with
    // interrupts allowed.
    if (ack()) {
        setControl(endTransfer);
        if (!waitLine(kReadyLine, true, options_.shortPolls)) {
            last_ = 0x45;
            setControl(c);
            return done(sent);
        }
        setControl(c);
    }
    // A completed raster leaves the transfer line high, as startRaster set it; endRaster lowers
    // it.
    setControl(c);
    return done(sent);
}

Driver::Driver(dev::IoManager& io, std::vector<PortSlot> ports, Options options)
    : io_(io), ports_(std::move(ports)), options_(options)
{
}

Driver::~Driver()
{
    // After a failed load or an explicit unload the list is empty, so the unload event is not
    // reported a second time.
    if (!made_.empty()) DriverUnload();
}

dev::NtStatus Driver::DriverEntry()
{
    // A sink that the caller has already set is kept.
    if (!io_.hasEventSink())
        io_.setEventSink([](const dev::EventEntry& e) { LogFnV("RZ53S", "0x%08X %s", e.code, e.text.c_str()); });
    for (std::size_t n = 0; n < ports_.size(); ++n) {
        const PortSlot& slot = ports_[n];
        // Numbers follow the slot's position, device from 0 and link from 1. A skipped slot leaves
        // a gap: if slot 1 fails, slot 2 is still RZ53S2 with the link RZ53S3.
        const std::string name = "\\Device\\RZ53S" + std::to_string(n);
        const std::string link = "\\DosDevices\\RZ53S" + std::to_string(n + 1);
        auto fail = [&](std::uint32_t event, std::uint32_t unique, NtStatus status) {
            report(io_, event, unique, status, name);
            io_.deleteDevice(name);
        };
        if (!slot.deviceFound || !slot.io) {
            report(io_, kEventNoPortDevice, 0, dev::kStatusNoSuchDevice, name);
            continue;
        }
        // The registers lie at offsets 0 to 2, hence a span of at least 3. The unique value 1
        // tells this cause from the missing port above, which reports the same event with 0.
        if (!slot.controller || slot.span < 3) {
            report(io_, kEventNoPortDevice, 1, dev::kStatusInsufficientResources, name);
            continue;
        }
        auto device = std::make_shared<Device>(io_, name, slot, options_);
        if (const NtStatus s = io_.createDevice(name, {.type = 0x22, .exclusive = true}, device); s) {
            report(io_, kEventNoDevice, 0, s, "RZ53S");
            continue;
        }
        if (const NtStatus s = io_.createLink(link, name); s) {
            fail(kEventNoLink, 0, s);
            continue;
        }
        if (!device->initPort()) {
            // Undone in reverse order: the link goes first, then fail deletes the device it points
            // to.
            io_.deleteLink(link);
            fail(kEventNoInit, 0, dev::kStatusDeviceBusy);
            continue;
        }
        // Only a device that passed every step is listed, so unloading never meets a half-made
        // one.
        made_.push_back(name);
    }
    // One working port is enough for the load to succeed.
    if (made_.empty()) return dev::kStatusNoSuchDevice;
    report(io_, kEventLoaded, 0, dev::kStatusSuccess, "RZ53S");
    return dev::kStatusSuccess;
}

void Driver::DriverUnload()
{
    for (std::size_t i = 0; i < made_.size(); ++i) {
        // The link's number is recovered from the device name: "\Device\RZ53S2" gives 2 and so the
        // link RZ53S3. The prefix and the step of one have to match DriverEntry.
        const std::string n = made_[i].substr(std::string("\\Device\\RZ53S").size());
        io_.deleteLink("\\DosDevices\\RZ53S" + std::to_string(std::stoul(n) + 1));
        io_.deleteDevice(made_[i]);
    }
    made_.clear();
    report(io_, kEventUnloaded, 0, dev::kStatusSuccess, "RZ53S");
}

}  // namespace drivers::rz53s
