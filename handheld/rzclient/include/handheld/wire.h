// The sockets under the transfer client and the push server: POSIX TCP,
// frames read by their length within a time bound, sends that finish or
// fail, and waits that a stop request cuts short.
#pragma once

#include "handheld/protocol.h"
#include "handheld/settings.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace handheld::wire {

class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket() { reset(); }
    Socket(Socket&& o) noexcept : fd_(o.release()) {}
    Socket& operator=(Socket&& o) noexcept
    {
        if (this != &o) reset(o.release());
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int fd_;
};

// A stop request that waits look at; none when flag is null.
struct Stop {
    const std::atomic<bool>* flag = nullptr;
    bool requested() const { return flag && flag->load(); }
};

enum class Io { Ok, Closed, Error, Timeout, Stopped, Bad };
const char* ioText(Io io);

// Linger, no-delay and the send and receive timeouts of [Winsock].
void applyOptions(int fd, const settings::SocketOptions& options);
// A bound of 0 or less is taken as the default: no wait here is endless.
long boundMs(long timeoutMs);

// Connects within timeoutMs; -1 with errno set when it cannot.
int connectTo(const std::string& address, std::uint16_t port, long timeoutMs, Stop stop);

Io sendAll(int fd, std::string_view bytes, long timeoutMs, Stop stop);

// Frames from one connection: bytes that arrived behind a frame stay for
// the next read, so a frame split over several segments and two frames in
// one segment read alike.
class FrameReader {
public:
    struct Result {
        Io io = Io::Error;
        protocol::Frame frame;
        protocol::FrameFault fault = protocol::FrameFault::None;
    };
    // One frame of at most maxFrame bytes, all of it within timeoutMs.
    Result read(int fd, std::size_t maxFrame, long timeoutMs, Stop stop);
    // Exactly n bytes (the connect reply, which is no frame).
    Io readExactly(int fd, std::size_t n, std::string& out, long timeoutMs, Stop stop);

private:
    Io fill(int fd, long& remainingMs, Stop stop);
    std::string buffer_;
};

}  // namespace handheld::wire
