/*
 * Turns a caller's command block into one exchange on the loaded transport and its outcome into a
 * one-byte status. `load` must give a transport before `init` can search the adapters for a
 * printer. `init` keeps the record and its result, and `exec` works from both: a failed result
 * answers each later command, otherwise the high four bits of the kept address choose the adapter.
 * `aspiExec` carries the search's inquiries as well as the callers' commands, and `statusOf`
 * translates what the transport reports.
 */
#include "relay.h"

#include <cerrno>
#include <vector>

namespace scsi {

namespace {

namespace ps = platform::scsi;

struct OpcodeRow {
    std::uint8_t opcode;
    ps::Direction direction;
};
// The command block carries no direction, so it is looked up here by opcode. An opcode without a
// row is refused before anything reaches the bus.
constexpr OpcodeRow kOpcodes[] = {
    {0x00, ps::Direction::None},       {0x0A, ps::Direction::None},       {0x1B, ps::Direction::None},
    {0x03, ps::Direction::FromDevice}, {0x12, ps::Direction::FromDevice}, {0x04, ps::Direction::ToDevice},
    {0x09, ps::Direction::ToDevice},
};

// The generic driver's host statuses as the relay reports them; a host
// status not here gives 0xC0 or-ed with it.
struct HostRow {
    std::uint8_t host;
    std::uint8_t status;
};
constexpr HostRow kHostStatuses[] = {
    {ps::kHostOk, kScsiDone},
    {ps::kHostNoConnect, kScsiNoTarget},
    {ps::kHostBadTarget, kScsiNoDevice},
    {ps::kHostAbort, kScsiAborted},
    {ps::kHostError, kScsiError},
    {ps::kHostReset, kScsiBusFree},
    {ps::kHostBadInterrupt, kScsiPhaseFailure},
};

// A call that did not reach the bus, by its errno.
struct ErrnoRow {
    int error;
    std::uint8_t status;
};
constexpr ErrnoRow kErrors[] = {
    {ENODEV, kScsiBadAdapter},
    {ENOENT, kScsiNoDevice},
    {ENXIO, kScsiNoDevice},
};

constexpr std::uint8_t kAddressNone = 0xF0;
constexpr std::uint8_t kDriverSense = 0x08;

}  // namespace

// The errno is tested first, because the host and driver statuses mean nothing when the call
// itself failed. Only the low four driver bits count: 0x06 gives 33, 0x08 gives 0.
std::uint8_t statusOf(const ps::Exchange& x)
{
    if (x.error) {
        for (const ErrnoRow& r : kErrors)
            if (r.error == x.error) return r.status;
        return kScsiError;
    }
    for (const HostRow& r : kHostStatuses)
        if (r.host == x.hostStatus) {
            if (r.status != kScsiDone) return r.status;
            // The driver's own failures (time-out, hard error) beside a
            // clean host status; 0x08 alone only says sense came back.
            const std::uint8_t driver = x.driverStatus & 0x0F;
            return driver == 0 || driver == kDriverSense ? kScsiDone : kScsiError;
        }
    return static_cast<std::uint8_t>(0xC0 | x.hostStatus);
}

std::uint8_t Relay::load()
{
    transport_ = opener_();
    return transport_ ? 1 : 0;
}

// The kept record and initialisation status survive this, so after a good `init` a listed command
// gets 33 until `load` is called again.
std::uint8_t Relay::release()
{
    transport_.reset();
    return 1;
}

// -1 means no layer is loaded, which keeps it apart from a loaded layer with 0 adapters.
std::int8_t Relay::testLayer()
{
    if (!transport_) return -1;
    return static_cast<std::int8_t>(transport_->adapters().size());
}

std::uint8_t Relay::init(ScsiConfigBlock& config)
{
    // Cleared first, or a good initialisation after a failed one would still block `exec`. The
    // record is copied before `aspiRoad`, which reads the copy's flags.
    initStatus_ = 0;
    kept_ = config;
    port_ = config.port;
    if (!aspiRoad()) {
        // No way to the ISA card's ports from here: say so rather than
        // answer every print with success while nothing is sent.
        initStatus_ = kScsiNoCard;
        return initStatus_;
    }
    const std::size_t adapters = transport_ ? transport_->adapters().size() : 0;
    if (adapters == 0) {
        initStatus_ = kScsiNoAdapter;
        return initStatus_;
    }
    const std::uint8_t inquiry[6] = {0x12, 0, 0, 0, 0x20, 0};
    std::uint8_t data[32] = {};
    const auto id = static_cast<std::uint8_t>(kept_.address & 0x07);
    // Runs from the last adapter down, so the highest one with a printer wins. With id 2 on
    // adapter 1 the address becomes 1 << 4 | 2 = 0x12; bits 0-3 are kept.
    for (std::size_t a = adapters; a-- > 0;) {
        kept_.address = static_cast<std::uint8_t>(a << 4 | (kept_.address & 0x0F));
        ScsiCommandBlock c{};
        c.target = id;
        c.cdbLength = 6;
        c.cdb = inquiry;
        c.dataLength = sizeof data;
        c.data = data;
        if (aspiExec(static_cast<std::uint8_t>(a), c) == kScsiDone && (data[0] == 0x02 || data[0] == 0x7F)) {
            config.address = kept_.address;
            return 0;
        }
    }
    kept_.address = static_cast<std::uint8_t>(kAddressNone | (kept_.address & 0x0F));
    config.address = kept_.address;
    initStatus_ = kScsiNoPrinter;
    return initStatus_;
}

std::uint8_t Relay::aspiExec(std::uint8_t adapter, ScsiCommandBlock& command)
{
    if (!command.cdb || command.cdbLength == 0) return kScsiRefused;
    const OpcodeRow* row = nullptr;
    for (const OpcodeRow& r : kOpcodes)
        if (r.opcode == command.cdb[0]) row = &r;
    if (!row) return kScsiRefused;
    if (!transport_) return kScsiError;  // the layer is not loaded
    const std::vector<std::uint8_t> adapters = transport_->adapters();
    if (adapter >= adapters.size()) return kScsiBadAdapter;
    if (row->direction != ps::Direction::None && command.dataLength && !command.data) return kScsiRefused;
    ps::Exchange x;
    // `adapter` is a position in the transport's list, not the number the transport knows the
    // adapter by.
    x.adapter = adapters[adapter];
    x.target = command.target;
    x.cdb = std::span<const std::uint8_t>(command.cdb, command.cdbLength);
    x.direction = command.dataLength ? row->direction : ps::Direction::None;
    x.data = std::span<std::uint8_t>(command.data, command.dataLength);
    transport_->execute(x);
    if (const std::uint8_t s = statusOf(x)) return s;
    // Written only once the exchange has succeeded. A busy or check-condition target therefore
    // still returns 0, and the caller must read this field too.
    command.targetStatus = x.targetStatus;
    if (x.targetStatus == platform::scsi::kStatusCheckCondition) {
        command.sense01[0] = x.sense[0];
        command.sense01[1] = x.sense[1];
        command.sense2 = x.sense[2];
        command.sense3 = x.sense[3];
    }
    return kScsiDone;
}

std::uint8_t Relay::exec(ScsiCommandBlock& command)
{
    if (initStatus_) return initStatus_;
    if (!aspiRoad()) return kScsiNoCard;
    return aspiExec(static_cast<std::uint8_t>(kept_.address >> 4), command);
}

}  // namespace scsi
