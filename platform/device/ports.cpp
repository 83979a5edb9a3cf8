/*
 * Backs port reads and writes in three ways: with simulated devices attached to address ranges,
 * with a Linux ppdev node for the three parallel port registers, and with the sysfs resource files
 * of a PCI card's I/O ranges. An access is served when all its bytes fall inside a held range, and
 * the absolute port is then turned into an offset; a read that finds no range gives set bits, not
 * an error. The sysfs search finds a card by its ids and returns the function whose ranges the PCI
 * ports open. The ppdev and PCI ports need a successful open first, and ppdev also a claim, before
 * registers can be reached.
 */
#include "platform/device/ports.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::device {

namespace {

// Relies on the value of a Width being its size in bytes; the shifts and range checks below build
// on that.
std::uint32_t bytes(Width w)
{
    return static_cast<std::uint32_t>(w);
}

}  // namespace

void SimulatedPorts::attach(std::uint32_t base, std::uint32_t span, std::shared_ptr<PortDevice> device)
{
    ranges_.push_back(Range{base, span, std::move(device)});
}

const SimulatedPorts::Range* SimulatedPorts::find(std::uint32_t port, Width width) const
{
    // The sums are 64-bit so that an access near the top of the port numbers cannot wrap into a
    // match. With base 0x378 and span 3, a word at 0x37A would end at 0x37C, past 0x37B, and is
    // not covered. Where ranges overlap, the first attached wins.
    for (const Range& r : ranges_)
        if (port >= r.base && std::uint64_t(port) + bytes(width) <= std::uint64_t(r.base) + r.span) return &r;
    return nullptr;
}

std::uint32_t SimulatedPorts::in(std::uint32_t port, Width width)
{
    const Range* r = find(port, width);
    if (!r) {
        ++stray_;
        // The shift trims the ones to the width: 24 for a byte leaves 0xFF, 16 for a word 0xFFFF.
        return 0xFFFFFFFFu >> (32 - 8 * bytes(width));  // a floating bus reads all ones
    }
    return r->device->read(port - r->base, width);
}

void SimulatedPorts::out(std::uint32_t port, Width width, std::uint32_t value)
{
    const Range* r = find(port, width);
    if (!r) {
        ++stray_;
        return;
    }
    r->device->write(port - r->base, width, value);
}

bool SimulatedPorts::covers(std::uint32_t port, Width width) const
{
    return find(port, width) != nullptr;
}

Claim SimulatedPorts::claim(std::chrono::milliseconds wait)
{
    // Records the wait for the test to look at and returns the preset answer at once, without
    // waiting.
    ++claims_;
    lastWait_ = wait;
    return answer_;
}

void SimulatedPorts::release()
{
    ++releases_;
    for (const Range& r : ranges_) r.device->released();
}

IoctlSeam systemIoctl()
{
    return [](int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); };
}

PpdevPort::~PpdevPort()
{
    // The release goes through the descriptor, so it must come before the close.
    if (claimed_) release();
    if (fd_ >= 0) ::close(fd_);
}

bool PpdevPort::open(const std::filesystem::path& node, std::string& why)
{
    fd_ = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        why = node.string() + ": " + std::strerror(errno) + " (the user needs read and write access to the node)";
        return false;
    }
    return true;
}

bool PpdevPort::covers(std::uint32_t port, Width width) const
{
    return width == Width::Byte && port >= base_ && port <= base_ + 2;
}

std::uint32_t PpdevPort::in(std::uint32_t port, Width width)
{
    // Indexed by the offset from base_, so the order must stay data, status, control; the covers
    // check keeps the index within the three.
    static constexpr unsigned long kRead[] = {PPRDATA, PPRSTATUS, PPRCONTROL};
    if (!covers(port, width)) return 0xFF;
    unsigned char v = 0xFF;
    if (ioctl_(fd_, kRead[port - base_], &v) != 0) return 0xFF;
    return v;
}

void PpdevPort::out(std::uint32_t port, Width width, std::uint32_t value)
{
    // The status register takes no writes.
    if (!covers(port, width) || port == base_ + 1) return;
    unsigned char v = static_cast<unsigned char>(value);
    // The status register was turned away above, so a port other than the base is the control
    // register here.
    ioctl_(fd_, port == base_ ? PPWDATA : PPWCONTROL, &v);
}

Claim PpdevPort::claim(std::chrono::milliseconds)
{
    // The port driver takes the claim or refuses it; its own sharing rules
    // decide how long it waits for another user.
    claimed_ = fd_ >= 0 && ioctl_(fd_, PPCLAIM, nullptr) == 0;
    return claimed_ ? Claim::Taken : Claim::Refused;
}

void PpdevPort::release()
{
    // Does nothing without a claim, so a second release, or the destructor after one, sends no
    // further request.
    if (claimed_) ioctl_(fd_, PPRELEASE, nullptr);
    claimed_ = false;
}

namespace {

// Base 16 accepts the 0x prefix that sysfs writes. A missing file, an empty one and text that is
// no number all give nullopt.
std::optional<std::uint32_t> hexFile(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::string text;
    if (!(in >> text)) return std::nullopt;
    try {
        return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<PciResource> resourcesOf(const std::filesystem::path& file)
{
    std::vector<PciResource> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string a, b, c;
        // Reading stops at a bad line instead of skipping it, so that an entry's index stays equal
        // to its line number, which PciResourcePorts::open puts into the resource file's name.
        if (!(fields >> a >> b >> c)) break;
        try {
            out.push_back(
                PciResource{std::stoull(a, nullptr, 16), std::stoull(b, nullptr, 16), std::stoull(c, nullptr, 16)});
        } catch (...) {
            break;
        }
    }
    return out;
}

// "DDDD:BB:DD.F" -> bus and slot; false for another name.
bool parseAddress(const std::string& name, std::uint32_t& bus, std::uint32_t& slot)
{
    unsigned domain = 0, b = 0, d = 0, f = 0;
    char tail = 0;
    // The extra %c catches trailing characters: a clean name converts exactly four fields, while
    // 0000:03:05.1x converts five and is refused.
    if (std::sscanf(name.c_str(), "%x:%x:%x.%x%c", &domain, &b, &d, &f, &tail) != 4 || d > 31 || f > 7) return false;
    bus = b;
    // Packs the device into bits 0-4 and the function into bits 5-7: 05.1 gives 5 | 32 = 37. The
    // domain is parsed but not returned.
    slot = d | f << 5;
    return true;
}

}  // namespace

std::optional<PciFunction> findPciFunction(const std::filesystem::path& sysfsRoot, std::uint16_t vendor,
                                           std::uint16_t device)
{
    const std::filesystem::path devices = sysfsRoot / "bus" / "pci" / "devices";
    std::error_code ec;
    std::vector<std::string> names;
    // With the error code, a missing folder yields no names, and the search ends in nullopt.
    for (const auto& entry : std::filesystem::directory_iterator(devices, ec)) names.push_back(entry.path().filename());
    // Directory order is unspecified; sorting makes the choice among several matching cards
    // repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        PciFunction f;
        if (!parseAddress(name, f.bus, f.slot)) continue;
        f.dir = devices / name;
        // An id that could not be read is an empty optional, which differs from any number, so
        // that entry is skipped.
        if (hexFile(f.dir / "vendor") != vendor || hexFile(f.dir / "device") != device) continue;
        std::ifstream config(f.dir / "config", std::ios::binary);
        std::vector<std::uint8_t> header(64);
        // A header shorter than 64 bytes leaves f.config untouched, and the function is still
        // returned.
        if (config.read(reinterpret_cast<char*>(header.data()), 64)) f.config = std::move(header);
        f.resources = resourcesOf(f.dir / "resource");
        return f;
    }
    return std::nullopt;
}

PciResourcePorts::~PciResourcePorts()
{
    for (const Open& o : open_) ::close(o.fd);
}

bool PciResourcePorts::open(const PciFunction& function, std::string& why)
{
    for (std::size_t i = 0; i < function.resources.size(); ++i) {
        const PciResource& r = function.resources[i];
        // Both ends are inclusive, so an end below the start is an empty range. Skipped entries
        // still count in i, because it names the file.
        if (!r.io() || r.end < r.start) continue;
        const std::filesystem::path file = function.dir / ("resource" + std::to_string(i));
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            why = file.string() + ": " + std::strerror(errno) + " (the user needs read and write access to it)";
            return false;
        }
        // Stored at once, so the destructor closes it even when a later range fails to open.
        open_.push_back(Open{r, fd});
    }
    if (open_.empty()) {
        why = function.dir.string() + ": the card has no I/O range";
        return false;
    }
    return true;
}

const PciResourcePorts::Open* PciResourcePorts::find(std::uint32_t port, Width width) const
{
    // The end is the last valid port, hence the - 1: in 0xC000 to 0xC00F a word fits at 0xC00E but
    // not at 0xC00F.
    for (const Open& o : open_)
        if (port >= o.range.start && port + bytes(width) - 1 <= o.range.end) return &o;
    return nullptr;
}

bool PciResourcePorts::covers(std::uint32_t port, Width width) const
{
    return find(port, width) != nullptr;
}

std::uint32_t PciResourcePorts::in(std::uint32_t port, Width width)
{
    const Open* o = find(port, width);
    std::uint32_t v = 0xFFFFFFFFu >> (32 - 8 * bytes(width));
    if (!o) return v;
    std::uint8_t b[4] = {};
    // One call carries the whole access, because the kernel performs a transfer of 1, 2 or 4 bytes
    // on such a file as one port access of that size. A failed or short read gives all ones.
    if (::pread(o->fd, b, bytes(width), static_cast<off_t>(port - o->range.start)) != ssize_t(bytes(width))) return v;
    v = 0;
    // Lowest byte first: 0x34, 0x12 becomes 0x1234.
    for (std::uint32_t i = 0; i < bytes(width); ++i) v |= std::uint32_t(b[i]) << (8 * i);
    return v;
}

void PciResourcePorts::out(std::uint32_t port, Width width, std::uint32_t value)
{
    const Open* o = find(port, width);
    if (!o) return;
    std::uint8_t b[4];
    // Fills all four bytes in the same order; the write below sends just the low ones that the
    // width covers.
    for (std::uint32_t i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(value >> (8 * i));
    [[maybe_unused]] const ssize_t n = ::pwrite(o->fd, b, bytes(width), static_cast<off_t>(port - o->range.start));
}

}  // namespace platform::device
