#include "platform/scsi/transport.h"

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace platform::scsi {

namespace {

int callIoctl(const HostAccess& access, int fd, unsigned long request, void* argument)
{
    return access.ioctl ? access.ioctl(fd, request, argument) : ::ioctl(fd, request, argument);
}

}  // namespace

std::vector<SgNode> findSgNodes(const HostAccess& access)
{
    std::vector<SgNode> nodes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(access.sysfs / "class" / "scsi_generic", ec)) {
        const std::string name = entry.path().filename();
        const std::filesystem::path device = std::filesystem::read_symlink(entry.path() / "device", ec);
        if (ec) {
            ec.clear();
            continue;
        }
        SgNode n;
        char tail = 0;
        if (std::sscanf(device.filename().c_str(), "%u:%u:%u:%u%c", &n.host, &n.channel, &n.target, &n.lun, &tail) != 4)
            continue;
        n.node = access.dev / name;
        nodes.push_back(n);
    }
    std::sort(nodes.begin(), nodes.end(), [](const SgNode& a, const SgNode& b) {
        return std::tie(a.host, a.channel, a.target, a.lun) < std::tie(b.host, b.channel, b.target, b.lun);
    });
    return nodes;
}

SgTransport::SgTransport(HostAccess access) : access_(std::move(access)), nodes_(findSgNodes(access_)) {}

std::vector<std::uint8_t> SgTransport::adapters()
{
    std::vector<std::uint8_t> out;
    for (const SgNode& n : nodes_)
        if (n.host < 16 && std::find(out.begin(), out.end(), n.host) == out.end())
            out.push_back(static_cast<std::uint8_t>(n.host));
    return out;
}

void SgTransport::execute(Exchange& x)
{
    const auto hostKnown =
        std::any_of(nodes_.begin(), nodes_.end(), [&](const SgNode& n) { return n.host == x.adapter; });
    if (!hostKnown) {
        x.error = ENODEV;
        return;
    }
    const auto node = std::find_if(nodes_.begin(), nodes_.end(), [&](const SgNode& n) {
        return n.host == x.adapter && n.channel == 0 && n.target == x.target && n.lun == 0;
    });
    if (node == nodes_.end()) {
        x.hostStatus = kHostNoConnect;  // nothing answered there when the bus was scanned
        return;
    }
    const int fd = ::open(node->node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        x.error = errno;
        return;
    }
    sg_io_hdr_t io{};
    io.interface_id = 'S';
    io.cmdp = const_cast<unsigned char*>(x.cdb.data());
    io.cmd_len = static_cast<unsigned char>(x.cdb.size());
    io.dxfer_direction = x.direction == Direction::ToDevice     ? SG_DXFER_TO_DEV
                         : x.direction == Direction::FromDevice ? SG_DXFER_FROM_DEV
                                                                : SG_DXFER_NONE;
    io.dxferp = x.data.empty() ? nullptr : x.data.data();
    io.dxfer_len = static_cast<unsigned>(x.data.size());
    std::array<unsigned char, 32> sense{};
    io.sbp = sense.data();
    io.mx_sb_len = sense.size();
    io.timeout = 20'000;
    if (callIoctl(access_, fd, SG_IO, &io) != 0) {
        x.error = errno ? errno : EIO;
    } else {
        x.hostStatus = static_cast<std::uint8_t>(io.host_status);
        x.driverStatus = static_cast<std::uint8_t>(io.driver_status);
        x.targetStatus = io.status;
        std::copy_n(sense.begin(), std::min<std::size_t>(io.sb_len_wr, kSenseLength), x.sense.begin());
    }
    ::close(fd);
}

}  // namespace platform::scsi
