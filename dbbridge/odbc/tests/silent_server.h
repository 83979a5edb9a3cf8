// A database server that accepts connections and never answers, as a
// frozen server does: a loopback port that listens and accepts nothing (the
// kernel completes the handshake of waiting connections), reachable as a
// PostgreSQL data source. After a minute it closes, so that a client
// without a login timeout fails at last instead of holding the test run.
#pragma once

#include "platform/ini.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>

namespace dbbridge::testing {

class SilentServer {
public:
    SilentServer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
            if (fd_ >= 0) ::close(fd_);
            throw std::runtime_error("cannot listen on a loopback port");
        }
        port_ = ntohs(a.sin_port);
        closer_ = std::jthread([this](std::stop_token stop) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, stop, std::chrono::minutes(1), [] { return false; });
            ::close(fd_);
        });
    }
    ~SilentServer()
    {
        closer_.request_stop();
        closer_.join();
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // Adds a PostgreSQL data source called name for this server to the
    // odbc.ini at path.
    void addDsn(const std::string& odbcIni, const std::string& name) const
    {
        namespace ini = platform::ini;
        ini::writeString(odbcIni, name, "Driver", "PostgreSQL Unicode");
        ini::writeString(odbcIni, name, "Servername", "127.0.0.1");
        ini::writeString(odbcIni, name, "Port", std::to_string(port_));
        ini::writeString(odbcIni, name, "Database", "frozen");
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread closer_;
};

}  // namespace dbbridge::testing
