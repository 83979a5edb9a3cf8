#include "platform/scsi.h"

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::scsi {
namespace {

constexpr std::uint8_t kTestUnitReady = 0x00, kRequestSense = 0x03, kPrint = 0x0A, kInquiry = 0x12;
constexpr std::uint8_t kSenseNotReady = 0x02, kSenseIllegalRequest = 0x05;
constexpr std::uint8_t kAscInvalidOpcode = 0x20;
constexpr std::size_t kSenseBytes = 18;

std::vector<std::uint8_t> sixByte(std::uint8_t opcode, std::uint32_t length)
{
    return {opcode,
            0,
            static_cast<std::uint8_t>(length >> 16),
            static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length),
            0};
}

std::uint32_t sixByteLength(const std::vector<std::uint8_t>& cdb)
{
    return cdb.size() < 5 ? 0 : std::uint32_t(cdb[2]) << 16 | std::uint32_t(cdb[3]) << 8 | cdb[4];
}

}  // namespace

std::vector<std::uint8_t> testUnitReady()
{
    return sixByte(kTestUnitReady, 0);
}
std::vector<std::uint8_t> inquiry(std::uint8_t allocation)
{
    return {kInquiry, 0, 0, 0, allocation, 0};
}
std::vector<std::uint8_t> requestSense(std::uint8_t allocation)
{
    return {kRequestSense, 0, 0, 0, allocation, 0};
}
std::vector<std::uint8_t> print(std::uint32_t count)
{
    return sixByte(kPrint, count & 0xFFFFFF);
}

bool SgTarget::open(const std::string& device, std::string& why)
{
    close();
    fd_ = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        why = device + ": " + std::strerror(errno);
        return false;
    }
    int version = 0;
    if (::ioctl(fd_, SG_GET_VERSION_NUM, &version) != 0 || version < 30000) {
        why = device + ": not a generic SCSI device";
        close();
        return false;
    }
    return true;
}

Result SgTarget::execute(const Command& command)
{
    Result r;
    if (fd_ < 0) {
        r.why = "SCSI: no device open";
        return r;
    }
    std::vector<std::uint8_t> cdb = command.cdb;
    std::uint8_t sense[32] = {};
    sg_io_hdr_t io{};
    io.interface_id = 'S';
    io.cmdp = cdb.data();
    io.cmd_len = static_cast<unsigned char>(cdb.size());
    io.dxfer_direction = command.direction == Direction::ToDevice     ? SG_DXFER_TO_DEV
                         : command.direction == Direction::FromDevice ? SG_DXFER_FROM_DEV
                                                                      : SG_DXFER_NONE;
    io.dxferp = command.data.data();
    io.dxfer_len = static_cast<unsigned>(command.data.size());
    io.sbp = sense;
    io.mx_sb_len = sizeof sense;
    io.timeout = static_cast<unsigned>(command.timeout.count());
    if (::ioctl(fd_, SG_IO, &io) != 0) {
        r.why = std::string("SCSI: ") + std::strerror(errno);
        return r;
    }
    if (io.host_status != 0 || io.driver_status > 0x08) {  // 0x08: sense data came back, not a fault
        r.why = "SCSI: the adapter reports host status " + std::to_string(io.host_status);
        return r;
    }
    r.delivered = true;
    r.status = io.status;
    r.sense.assign(sense, sense + io.sb_len_wr);
    r.transferred = command.data.size() - static_cast<std::size_t>(std::max(io.resid, 0));
    return r;
}

void SgTarget::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

SimulatedTarget::SimulatedTarget(std::string vendor, std::string product)
    : vendor_(std::move(vendor)), product_(std::move(product))
{
}

std::vector<std::uint8_t> SimulatedTarget::inquiryData() const
{
    // Standard inquiry data: peripheral type 2 (printer), 36 bytes, vendor
    // at 8 (8 bytes) and product at 16 (16 bytes), padded with spaces.
    std::vector<std::uint8_t> d(36, ' ');
    d[0] = 0x02;
    d[1] = 0;
    d[2] = 0x02;
    d[3] = 0x02;
    d[4] = 31;
    d[5] = d[6] = d[7] = 0;
    std::copy_n(vendor_.begin(), std::min<std::size_t>(vendor_.size(), 8), d.begin() + 8);
    std::copy_n(product_.begin(), std::min<std::size_t>(product_.size(), 16), d.begin() + 16);
    return d;
}

Result SimulatedTarget::checkCondition(std::uint8_t key, std::uint8_t asc)
{
    lastSense_.assign(kSenseBytes, 0);
    lastSense_[0] = 0x70;
    lastSense_[2] = key;
    lastSense_[7] = kSenseBytes - 8;
    lastSense_[12] = asc;
    return Result{.delivered = true, .status = kStatusCheckCondition, .sense = lastSense_, .transferred = 0, .why = {}};
}

Result SimulatedTarget::execute(const Command& command)
{
    if (command.cdb.empty()) return Result{false, 0, {}, 0, "SCSI: empty command block"};
    if (busy_) return Result{true, kStatusBusy, {}, 0, {}};
    const std::uint8_t opcode = command.cdb[0];
    auto good = [](std::size_t n) {
        return Result{.delivered = true, .status = kStatusGood, .sense = {}, .transferred = n, .why = {}};
    };
    auto copyIn = [&](const std::vector<std::uint8_t>& from) {
        const std::size_t n = std::min({from.size(), command.data.size(), std::size_t(sixByteLength(command.cdb))});
        std::copy_n(from.begin(), n, command.data.begin());
        return good(n);
    };
    switch (opcode) {
        case kTestUnitReady:
            if (notReadyAsc_) return checkCondition(kSenseNotReady, notReadyAsc_);
            return good(0);
        case kInquiry:
            return copyIn(inquiryData());
        case kRequestSense: {
            const std::vector<std::uint8_t> sense =
                lastSense_.empty() ? std::vector<std::uint8_t>(kSenseBytes, 0) : lastSense_;
            lastSense_.clear();
            return copyIn(sense);
        }
        case kPrint: {
            if (notReadyAsc_) return checkCondition(kSenseNotReady, notReadyAsc_);
            if (command.direction != Direction::ToDevice) return checkCondition(kSenseIllegalRequest, 0x24);
            const std::size_t n = std::min<std::size_t>(sixByteLength(command.cdb), command.data.size());
            printed_.insert(printed_.end(), command.data.begin(), command.data.begin() + static_cast<long>(n));
            return good(n);
        }
        default:
            return checkCondition(kSenseIllegalRequest, kAscInvalidOpcode);
    }
}

}  // namespace platform::scsi
