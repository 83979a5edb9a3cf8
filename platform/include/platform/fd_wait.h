// Waiting on a non-blocking descriptor against one deadline, shared by the
// transports so that a call's time-out covers all of its partial writes.
#pragma once

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace platform {

using IoClock = std::chrono::steady_clock;

inline int msLeft(IoClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - IoClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// 1 ready, 0 timed out, -1 failed (errno set). A hang-up counts as ready,
// so that the next call on the descriptor reports it.
inline int waitFor(int fd, short events, IoClock::time_point deadline)
{
    for (;;) {
        pollfd p{.fd = fd, .events = events, .revents = 0};
        const int n = ::poll(&p, 1, msLeft(deadline));
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

inline std::string errnoText(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

}  // namespace platform
