/*
 * Moves bytes to and from a printer-class device with non-blocking calls bounded by a deadline,
 * and imitates the same channel in memory. UsbPrinter::open has to succeed first: it stores the
 * locked descriptor that write, read and status work on, and close gives it up. Both transfer
 * loops try the system call first and wait only when it reports EAGAIN. The simulated printer
 * keeps the bytes it takes, queues matching replies during write and hands them out in read,
 * without ever waiting.
 */
#include "platform/usb/printer.h"

#include "platform/fd_wait.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::usb {
namespace {

using Clock = IoClock;
using platform::msLeft;
constexpr auto failure = &IoResult::failure;

}  // namespace

IoResult UsbPrinter::open(const std::string& device)
{
    close();
    // O_NONBLOCK makes a full or silent device answer EAGAIN, without which write and read could
    // not keep their deadlines. O_CLOEXEC keeps a started program from inheriting the descriptor
    // and the lock with it.
    const int fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failure(IoStatus::Failed, 0, errnoText(("open " + device).c_str(), errno));
    // The lock belongs to this open file and ends when it is closed, so close() needs no unlock of
    // its own.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept because the close below may change errno.
        const int error = errno;
        ::close(fd);
        return failure(IoStatus::Failed, 0,
                       error == EWOULDBLOCK ? device + ": in use by another job" : errnoText("lock", error));
    }
    fd_ = fd;
    return IoResult::success();
}

IoResult UsbPrinter::write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout)
{
    if (fd_ < 0) return failure(IoStatus::Failed, 0, "write: the printer is not open");
    // One deadline for the whole transfer; a partial write does not extend it.
    const auto deadline = Clock::now() + timeout;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            const int ready = waitFor(fd_, POLLOUT, deadline);
            // done goes back with the failure, so that a caller knows how much left: 60 of 100
            // bytes taken gives TimedOut with 60.
            if (ready == 0) return failure(IoStatus::TimedOut, done, "write: the printer takes no more data");
            if (ready < 0) return failure(IoStatus::Failed, done, errnoText("write", errno));
            continue;
        }
        // ENODEV: unplugged; EIO: the driver gave up on the printer.
        if (n < 0 && (errno == ENODEV || errno == EIO))
            return failure(IoStatus::Closed, done, errnoText("write", errno));
        // A write that returns 0 sets no errno, so EIO is reported instead of a stale value.
        return failure(IoStatus::Failed, done, errnoText("write", n < 0 ? errno : EIO));
    }
    return IoResult::success(done);
}

IoResult UsbPrinter::read(std::span<std::uint8_t> into, std::chrono::milliseconds timeout)
{
    if (fd_ < 0) return failure(IoStatus::Failed, 0, "read: the printer is not open");
    // A read of zero bytes returns 0, which the loop below would take for a printer gone away.
    if (into.empty()) return IoResult::success();
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const ssize_t n = ::read(fd_, into.data(), into.size());
        // The first bytes to arrive end the call, so a longer answer may need further reads.
        if (n > 0) return IoResult::success(static_cast<std::size_t>(n));
        if (n == 0) return failure(IoStatus::Closed, 0, "read: the printer went away");
        if (errno == EINTR) continue;
        if (errno == ENODEV || errno == EIO) return failure(IoStatus::Closed, 0, errnoText("read", errno));
        if (errno != EAGAIN) return failure(IoStatus::Failed, 0, errnoText("read", errno));
        const int ready = waitFor(fd_, POLLIN, deadline);
        if (ready == 0) return failure(IoStatus::TimedOut, 0, "read: no answer within the time-out");
        if (ready < 0) return failure(IoStatus::Failed, 0, errnoText("read", errno));
    }
}

std::optional<PortStatus> UsbPrinter::status() const
{
    int value = 0;
    if (fd_ < 0 || ::ioctl(fd_, LPGETSTATUS, &value) != 0) return std::nullopt;
    return PortStatus{.raw = static_cast<std::uint8_t>(value)};
}

void UsbPrinter::close()
{
    if (fd_ >= 0) ::close(fd_);
    // The -1 makes a second close, such as the destructor's, do nothing.
    fd_ = -1;
}

IoResult SimulatedUsbPrinter::write(std::span<const std::uint8_t> data, std::chrono::milliseconds)
{
    if (!plugged_) return failure(IoStatus::Closed, 0, "write: the printer went away");
    std::size_t take = data.size();
    if (room_) take = std::min(take, *room_);
    received_.append(reinterpret_cast<const char*>(data.data()), take);
    // The room is used up for good: after stallAfter(3) a write of six bytes takes three, and
    // later ones take none until stallAfter is called again.
    if (room_) *room_ -= take;
    // Matching looks at all bytes received, so a request may be split over several writes, but one
    // followed by more bytes in the same write gets no reply. A write that took nothing must not
    // queue the last reply again, hence the test of take.
    for (const auto& [request, reply] : answers_)
        if (take && received_.ends_with(request)) pending_.insert(pending_.end(), reply.begin(), reply.end());
    if (take < data.size()) return failure(IoStatus::TimedOut, take, "write: the printer takes no more data");
    return IoResult::success(take);
}

IoResult SimulatedUsbPrinter::read(std::span<std::uint8_t> into, std::chrono::milliseconds)
{
    if (!plugged_) return failure(IoStatus::Closed, 0, "read: the printer went away");
    if (pending_.empty()) return failure(IoStatus::TimedOut, 0, "read: no answer within the time-out");
    const std::size_t n = std::min(into.size(), pending_.size());
    std::copy_n(pending_.begin(), n, into.begin());
    // What did not fit into the buffer stays queued for the next read.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(n));
    return IoResult::success(n);
}

}  // namespace platform::usb
