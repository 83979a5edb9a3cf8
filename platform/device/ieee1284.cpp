#include "platform/device/ieee1284.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::device {

namespace {

struct ModeRow {
    std::uint16_t mask;
    int mode;
};
// The Windows-style masks and the port driver's modes.
constexpr ModeRow kModes[] = {
    {ieee1284::Compatibility, IEEE1284_MODE_COMPAT},
    {ieee1284::Nibble, IEEE1284_MODE_NIBBLE},
    {ieee1284::Byte, IEEE1284_MODE_BYTE},
    {ieee1284::EcpHardware, IEEE1284_MODE_ECP},
};

IoResult failed(const std::string& what, std::size_t bytes = 0)
{
    return IoResult::failure(IoStatus::Failed, bytes, what + ": " + std::strerror(errno));
}

}  // namespace

std::optional<int> ppdevMode(std::uint16_t mask)
{
    for (const ModeRow& r : kModes)
        if (r.mask == mask) return r.mode;
    return std::nullopt;
}

ParallelChannel::~ParallelChannel()
{
    close();
}

bool ParallelChannel::open(const std::filesystem::path& node, std::string& why)
{
    close();
    fd_ = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        why = node.string() + ": " + std::strerror(errno) + " (the user needs read and write access to the node)";
        return false;
    }
    if (ioctl_(fd_, PPCLAIM, nullptr) != 0) {
        why = node.string() + ": the port is in use";
        close();
        return false;
    }
    claimed_ = true;
    return true;
}

void ParallelChannel::close()
{
    if (claimed_) ioctl_(fd_, PPRELEASE, nullptr);
    claimed_ = false;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool ParallelChannel::setMode(int mode)
{
    // Compatibility mode needs no negotiation; the others are negotiated
    // with the printer.
    if (ioctl_(fd_, PPNEGOT, &mode) != 0) return false;
    return ioctl_(fd_, PPSETMODE, &mode) == 0;
}

std::optional<ModeMasks> ParallelChannel::negotiate(ModeMasks wanted)
{
    if (fd_ < 0) return std::nullopt;
    if (wanted.read == 0 && wanted.write == 0) wanted = defaults();
    const auto readMode = ppdevMode(wanted.read), writeMode = ppdevMode(wanted.write);
    if (!readMode || !writeMode) return std::nullopt;
    if (!setMode(*readMode) || !setMode(*writeMode)) return std::nullopt;
    modes_ = wanted;
    return modes_;
}

void ParallelChannel::setTimeout(std::chrono::milliseconds timeout)
{
    // The port driver bounds its blocking reads and writes itself; it has
    // no readiness to wait for.
    timeval tv{.tv_sec = long(timeout.count() / 1000), .tv_usec = long(timeout.count() % 1000) * 1000};
    ioctl_(fd_, PPSETTIME, &tv);
}

IoResult ParallelChannel::write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout)
{
    if (fd_ < 0) return IoResult::failure(IoStatus::Failed, 0, "write: the port is not open");
    setTimeout(timeout);
    std::size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = ::write(fd_, data.data() + at, data.size() - at);
        if (n == 0 || (n < 0 && errno == EAGAIN))
            return IoResult::failure(IoStatus::TimedOut, at, "write: the printer took no more");
        if (n < 0 && errno != EINTR) return failed("write", at);
        if (n > 0) at += std::size_t(n);
    }
    return IoResult::success(at);
}

IoResult ParallelChannel::read(std::span<std::uint8_t> into, std::chrono::milliseconds timeout)
{
    if (fd_ < 0) return IoResult::failure(IoStatus::Failed, 0, "read: the port is not open");
    // The answer comes in the read mode; writing goes on in the write mode.
    const int readMode = ppdevMode(modes_.read).value_or(IEEE1284_MODE_NIBBLE);
    const int writeMode = ppdevMode(modes_.write).value_or(IEEE1284_MODE_COMPAT);
    if (!setMode(readMode)) return failed("read: the port refused the read mode");
    setTimeout(timeout);
    const ssize_t n = ::read(fd_, into.data(), into.size());
    const int e = errno;
    setMode(writeMode);
    if (n == 0 || (n < 0 && e == EAGAIN)) return IoResult::failure(IoStatus::TimedOut, 0, "read: no answer");
    errno = e;
    if (n < 0) return failed("read");
    return IoResult::success(std::size_t(n));
}

std::vector<ParallelPortId> parallelPortIds(const std::filesystem::path& procRoot, const std::filesystem::path& devRoot)
{
    std::vector<ParallelPortId> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(procRoot / "sys" / "dev" / "parport", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("parport", 0) != 0 || name == "parport") continue;
        std::ifstream in(it->path() / "autoprobe");
        std::string id, line;
        while (std::getline(in, line)) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            id += line;
        }
        if (id.empty()) continue;
        out.push_back({(devRoot / name).string(), id});
    }
    std::sort(out.begin(), out.end(), [](const ParallelPortId& a, const ParallelPortId& b) { return a.node < b.node; });
    return out;
}

}  // namespace platform::device
