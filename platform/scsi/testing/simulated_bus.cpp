#include "platform/scsi/simulated_bus.h"

#include <fcntl.h>
#include <scsi/sg.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace platform::scsi::testing {

namespace {

constexpr std::uint8_t kInquiry = 0x12, kRequestSense = 0x03, kRasterHeader = 0x04, kRasterRows = 0x09;

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// The data phase of each opcode the relay carries.
int directionOf(std::uint8_t opcode)
{
    switch (opcode) {
        case 0x00:
        case 0x0A:
        case 0x1B:
            return SG_DXFER_NONE;
        case 0x03:
        case 0x12:
            return SG_DXFER_FROM_DEV;
        case 0x04:
        case 0x09:
            return SG_DXFER_TO_DEV;
        default:
            return 0;
    }
}

}  // namespace

void BusTarget::run(Exchange& x)
{
    const std::uint8_t op = x.cdb.empty() ? 0xFF : x.cdb[0];
    opcodes_.push_back(op);
    if (answer_ == Answer::NoAnswer) {
        x.hostStatus = kHostNoConnect;
        return;
    }
    auto copyIn = [&](const std::vector<std::uint8_t>& from) {
        std::fill(x.data.begin(), x.data.end(), 0);
        std::copy_n(from.begin(), std::min(from.size(), x.data.size()), x.data.begin());
    };
    if (op == kInquiry) {
        std::vector<std::uint8_t> d(36, ' ');
        d[0] = type_;
        d[1] = 0;
        d[2] = 2;
        d[3] = 2;
        d[4] = 31;
        d[5] = d[6] = d[7] = 0;
        copyIn(d);
        return;
    }
    if (device_) {
        device_(x);
        return;
    }
    if (op == kRequestSense) {
        copyIn(lastSense_.empty() ? std::vector<std::uint8_t>(18, 0) : lastSense_);
        lastSense_.clear();
        return;
    }
    if (answer_ == Answer::Busy) {
        x.targetStatus = kStatusBusy;
        return;
    }
    if (answer_ == Answer::CheckCondition) {
        lastSense_.assign(18, 0);
        lastSense_[0] = 0x70;
        lastSense_[2] = senseKey_;
        lastSense_[3] = code_;
        lastSense_[7] = 10;
        x.targetStatus = kStatusCheckCondition;
        x.driverStatus = 0x08;
        std::copy_n(lastSense_.begin(), kSenseLength, x.sense.begin());
        return;
    }
    if (op == kRasterHeader && x.data.size() >= 8) {
        width_ = le32(x.data, 0);
        rows_ = le32(x.data, 4);
        rowsIn_.clear();
    } else if (op == kRasterRows && rows_) {
        rowsIn_.insert(rowsIn_.end(), x.data.begin(), x.data.end());
        platform::device::testing::Picture p;
        p.width = width_;
        p.height = rows_;
        if (rowsIn_.size() >= p.rowBytes() * rows_) {
            p.bits.assign(rowsIn_.begin(), rowsIn_.begin() + static_cast<long>(p.rowBytes() * rows_));
            labels_.push_back(std::move(p));
            rowsIn_.clear();
            rows_ = 0;
        }
    }
}

BusTarget& SimulatedBus::addTarget(std::uint8_t adapter, std::uint8_t target, std::uint8_t type)
{
    auto& slot = targets_[adapter][target];
    slot = std::make_unique<BusTarget>(type);
    return *slot;
}

std::vector<std::pair<std::uint8_t, std::uint8_t>> SimulatedBus::addresses() const
{
    std::vector<std::pair<std::uint8_t, std::uint8_t>> out;
    for (const auto& [adapter, targets] : targets_)
        for (const auto& [target, t] : targets) out.emplace_back(adapter, target);
    return out;
}

std::vector<std::uint8_t> SimulatedBus::adapters()
{
    std::vector<std::uint8_t> out;
    for (const auto& [adapter, targets] : targets_) out.push_back(adapter);
    return out;
}

void SimulatedBus::execute(Exchange& x)
{
    ++commands_;
    const auto adapter = targets_.find(x.adapter);
    if (adapter == targets_.end()) {
        x.error = ENODEV;
        return;
    }
    const auto target = adapter->second.find(x.target);
    if (target == adapter->second.end()) {
        x.hostStatus = kHostNoConnect;
        return;
    }
    target->second->run(x);
}

SgOnBus::SgOnBus(SimulatedBus& bus, const std::filesystem::path& root) : bus_(bus), saved_(hostAccess())
{
    const std::filesystem::path sys = root / "sys", dev = root / "dev";
    std::filesystem::create_directories(sys / "class" / "scsi_generic");
    std::filesystem::create_directories(sys / "devices");
    std::filesystem::create_directories(dev);
    int n = 0;
    for (const auto& [adapter, target] : bus.addresses()) {
        const std::string name = "sg" + std::to_string(n++);
        const std::string address = std::to_string(adapter) + ":0:" + std::to_string(target) + ":0";
        std::filesystem::create_directories(sys / "devices" / address);
        std::filesystem::create_directories(sys / "class" / "scsi_generic" / name);
        std::filesystem::create_directory_symlink("../../../devices/" + address,
                                                  sys / "class" / "scsi_generic" / name / "device");
        std::ofstream(dev / name).put('\0');
        nodes_[name] = {adapter, target};
    }
    HostAccess& access = hostAccess();
    access.sysfs = sys;
    access.dev = dev;
    access.ioctl = [this](int fd, unsigned long request, void* argument) { return answer(fd, request, argument); };
}

SgOnBus::~SgOnBus()
{
    hostAccess() = saved_;
}

int SgOnBus::answer(int fd, unsigned long request, void* argument)
{
    ++calls_;
    if (request != SG_IO) {
        errno = ENOTTY;
        return -1;
    }
    char link[256];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    if (n <= 0) {
        errno = EBADF;
        return -1;
    }
    link[n] = 0;
    const auto node = nodes_.find(std::filesystem::path(link).filename());
    if (node == nodes_.end()) {
        errno = ENODEV;
        return -1;
    }
    auto* io = static_cast<sg_io_hdr_t*>(argument);
    if (io->interface_id != 'S' || !io->cmdp || io->cmd_len == 0) {
        errno = EINVAL;
        return -1;
    }
    const std::uint8_t op = io->cmdp[0];
    const int want = directionOf(op);
    if (want == 0 || io->dxfer_direction != want || (want == SG_DXFER_NONE) != (io->dxfer_len == 0))
        mismatches_.push_back("opcode " + std::to_string(op) + " with direction " +
                              std::to_string(io->dxfer_direction) + " and " + std::to_string(io->dxfer_len) + " bytes");
    Exchange x;
    x.adapter = node->second.first;
    x.target = node->second.second;
    x.cdb = std::span<const std::uint8_t>(io->cmdp, io->cmd_len);
    x.direction = io->dxfer_direction == SG_DXFER_TO_DEV     ? Direction::ToDevice
                  : io->dxfer_direction == SG_DXFER_FROM_DEV ? Direction::FromDevice
                                                             : Direction::None;
    x.data = std::span<std::uint8_t>(static_cast<std::uint8_t*>(io->dxferp), io->dxfer_len);
    bus_.execute(x);
    if (x.error) {
        errno = x.error;
        return -1;
    }
    io->status = x.targetStatus;
    io->masked_status = static_cast<unsigned char>(x.targetStatus >> 1);
    io->host_status = x.hostStatus;
    io->driver_status = x.driverStatus;
    io->resid = 0;
    const std::size_t sense = std::min<std::size_t>(io->mx_sb_len, kSenseLength);
    if (x.targetStatus == kStatusCheckCondition && io->sbp) {
        std::copy_n(x.sense.begin(), sense, io->sbp);
        io->sb_len_wr = static_cast<unsigned char>(sense);
    } else {
        io->sb_len_wr = 0;
    }
    return 0;
}

}  // namespace platform::scsi::testing
