// Two pseudo-terminals joined by socat (started by the test, stopped with
// it): what one end is sent, the other receives, as over a null-modem
// cable, and each end is a terminal device the serial layer can open.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::serial::testing {

class PtyPair {
public:
    PtyPair()
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pty pair: no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        char* argv[] = {const_cast<char*>("socat"),
                        const_cast<char*>("-d"),
                        const_cast<char*>("-d"),
                        const_cast<char*>("pty,raw,echo=0"),
                        const_cast<char*>("pty,raw,echo=0"),
                        nullptr};
        const int spawned = ::posix_spawnp(&pid_, "socat", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        log_ = ::fdopen(out[0], "r");
        if (spawned != 0) {
            stop();
            throw std::runtime_error("pty pair: socat cannot start (scripts/deps installs it)");
        }
        try {
            readStartLines();
        } catch (...) {
            stop();
            throw;
        }
    }
    ~PtyPair() { stop(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The two ends' device paths (/dev/pts/N).
    const std::string& first() const { return ends_[0]; }
    const std::string& second() const { return ends_[1]; }

private:
    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (log_) std::fclose(std::exchange(log_, nullptr));
    }

    // socat names each end ("PTY is /dev/pts/N"), then says it is passing
    // bytes; both lines come before it reads anything.
    void readStartLines()
    {
        char line[512];
        int named = 0;
        while (log_ && std::fgets(line, sizeof line, log_)) {
            const std::string text(line);
            const std::size_t at = text.find("PTY is ");
            if (at != std::string::npos && named < 2) {
                std::string path = text.substr(at + 7);
                while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
                ends_[named++] = path;
            }
            if (text.find("starting data transfer loop") != std::string::npos && named == 2) return;
        }
        throw std::runtime_error("pty pair: socat gave no two terminals: " + std::string(named ? ends_[0] : "none"));
    }

    pid_t pid_ = -1;
    std::FILE* log_ = nullptr;
    std::string ends_[2];
};

// The device's attributes as another opener sees them.
inline termios readBack(const std::string& device)
{
    termios t{};
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + device);
    const int got = ::tcgetattr(fd, &t);
    ::close(fd);
    if (got != 0) throw std::runtime_error("no attributes for " + device);
    return t;
}

// Bytes waiting to be read on an open terminal.
inline int pendingBytes(int fd)
{
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

}  // namespace platform::serial::testing
