// The PC-side access-point server as the tests stand it in: it serves file
// lists, downloads and uploads from a folder on the client port, and
// pushes download commands, STAT and FEND to the handheld's push port. Its
// faults are set per test: frames split over writes or merged into one,
// a hold after some frames until the test lets it go, an early close, and
// "EX" or "NG" answers.
#pragma once

#include "handheld/protocol.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace handheld::sim {

struct Faults {
    bool splitFrames = false;                                    // every frame in three writes
    bool mergeFrames = false;                                    // two frames of a download in one write
    std::string firstStatus = "OK";                              // the status of the first reply
    std::string blockStatus = "OK";                              // the reply to each upload block
    std::optional<std::size_t> closeAfterFrames = std::nullopt;  // download data frames sent, then closed
    std::optional<std::size_t> holdAfterFrames = std::nullopt;   // download data frames sent, then held
    std::size_t dataBytesPerFrame = 1016;
    std::size_t listFrames = 3;  // how many data frames carry a list
    bool refuseConnect = false;  // the connect reply says "NG"
    // A wait before every frame sent, a round trip's worth where the
    // network itself cannot be slowed (no netem).
    unsigned frameDelayUs = 0;
};

class PcServer {
public:
    // Serves folder on address:port (port 0: one the system gives).
    PcServer(std::filesystem::path folder, std::string address, std::uint16_t port);
    ~PcServer();
    PcServer(const PcServer&) = delete;
    PcServer& operator=(const PcServer&) = delete;

    std::uint16_t port() const { return port_; }
    void setFaults(const Faults& f);

    // What the server saw, in order: connect frames, requests (command and
    // payload), the state values of STAT and the ends of exchanges.
    struct Request {
        std::string terminal;
        std::string command;
        std::string payload;
        bool endFrameSeen = false;
        std::vector<std::size_t> blocks;  // data bytes of each upload block
    };
    std::vector<Request> requests();
    // Waits until count exchanges have ended.
    std::vector<Request> waitForRequests(std::size_t count);
    // Waits until a download is held, then returns; release() lets it go on.
    void waitUntilHeld();
    void release();

private:
    void acceptLoop();
    void serve(int fd);
    bool write(int fd, const std::string& frame);

    std::filesystem::path folder_;
    std::string address_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    Faults faults_;
    std::vector<Request> requests_;
    std::size_t ended_ = 0;
    bool held_ = false;
    bool released_ = false;
    bool stopping_ = false;
};

// One push as the PC makes it: connects from `from` to the handheld's push
// port, sends the request and reads the one answer. "closed" when the
// handheld closed without answering.
struct PushAnswer {
    std::string status;  // "OK", "NG", or "closed"
    std::string bytes;   // the whole answer frame
};
PushAnswer push(const std::string& from, const std::string& to, std::uint16_t port, std::string_view command,
                std::string_view fileName);
// The same with the bytes of the request as they stand.
PushAnswer pushBytes(const std::string& from, const std::string& to, std::uint16_t port, const std::string& bytes);

// The test's own network: a network namespace with its loopback up, so
// that the fixed ports are the test's. False when this process may not
// make one (then the test takes ports the system gives).
bool enterOwnNetwork();
// A loopback port that nobody listened on a moment ago.
std::uint16_t freePort();

}  // namespace handheld::sim
