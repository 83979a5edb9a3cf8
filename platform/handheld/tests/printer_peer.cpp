#include "printer_peer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::handheld::testing {

PrinterPeer::PrinterPeer(std::size_t closeAfter) : closeAfter_(closeAfter) {}

PrinterPeer::~PrinterPeer()
{
    {
        std::lock_guard lock(mutex_);
        for (const int fd : open_)
            if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }
    finished();
}

PrinterTransport PrinterPeer::transport()
{
    return [this](std::string_view address, int& error) {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return (error = errno), -1;
        std::lock_guard lock(mutex_);
        addresses_.emplace_back(address);
        received_.emplace_back();
        open_.push_back(pair[1]);
        threads_.emplace_back(&PrinterPeer::serve, this, pair[1], received_.size() - 1);
        return pair[0];
    };
}

void PrinterPeer::serve(int fd, std::size_t index)
{
    const std::string request(kSenseRequest.begin(), kSenseRequest.end());
    std::string got;
    char buffer[4096];
    while (got.size() < closeAfter_) {
        const std::size_t want = std::min(sizeof buffer, closeAfter_ - got.size());
        const ssize_t n = ::recv(fd, buffer, want, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
        if (got.ends_with(request)) {
            const char status = static_cast<char>(kStatus);
            if (::send(fd, &status, 1, MSG_NOSIGNAL) != 1) break;
        }
    }
    std::lock_guard lock(mutex_);
    ::close(fd);
    open_[index] = -1;
    received_[index] = std::move(got);
}

std::vector<std::string> PrinterPeer::finished()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    for (std::thread& t : threads) t.join();
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> PrinterPeer::addresses() const
{
    std::lock_guard lock(mutex_);
    return addresses_;
}

}  // namespace platform::handheld::testing
