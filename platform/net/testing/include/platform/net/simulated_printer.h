// A network printer for tests on loopback: it listens on 127.0.0.1 at a
// port the system picks, takes one connection at a time, keeps every byte
// it receives and answers each received byte sequence that it was told to
// answer. It can be told to stop reading (a printer out of paper whose
// buffer fills) or to hang up.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace platform::net {

class SimulatedPrinter {
public:
    SimulatedPrinter();
    ~SimulatedPrinter();
    SimulatedPrinter(const SimulatedPrinter&) = delete;
    SimulatedPrinter& operator=(const SimulatedPrinter&) = delete;

    std::uint16_t port() const { return port_; }
    // When the bytes received so far end with `request`, `reply` is sent.
    void answer(const std::string& request, const std::string& reply);
    // false: received bytes stay in the socket (the sender's writes stall).
    void setReading(bool reading);
    // Closes the connection in use; the next connect is taken again.
    void hangUp();
    // Waits until at least `count` bytes have arrived (or the time passes).
    std::string received(std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(5));
    int connections() const;

private:
    void serve();
    void handle(int client);

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::string> answers_;
    std::string received_;
    bool reading_ = true;
    bool hangUp_ = false;
    bool stop_ = false;
    int connections_ = 0;
    std::thread thread_;
};

}  // namespace platform::net
