// Networks of a test's own: the process as root of a user namespace with
// a network namespace of its own (its loopback up), and a far side in a
// second network namespace joined to it by a veth pair, whose addresses
// exist only inside the two. Sockets made on the far side's worker thread
// stay in the far namespace whichever thread serves them later.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform::net::testing {

// Call first in main, before any thread starts; false when the system
// does not let this process make the namespaces.
bool enterOwnNetwork();
bool inOwnNetwork();

class FarNetwork {
public:
    // Addresses as "10.75.0.1/24"; the host side also routes 255.255.255.255
    // out of its end, so that broadcasts reach the far side.
    FarNetwork(const std::string& hostCidr, const std::string& farCidr);
    ~FarNetwork();
    FarNetwork(const FarNetwork&) = delete;
    FarNetwork& operator=(const FarNetwork&) = delete;

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    // Runs f on the worker inside the far namespace; its result.
    bool run(const std::function<bool()>& f);
    // Prefix that runs a shell command inside the far namespace.
    std::string there() const;
    // Adds one more address to the far end ("10.75.0.3/24").
    bool addFarAddress(const std::string& cidr);

private:
    void work();

    std::mutex m_;
    std::condition_variable cv_;
    std::function<bool()> job_;
    bool jobDone_ = false, jobResult_ = false, quit_ = false;
    int tid_ = 0;
    bool moved_ = false, started_ = false;
    std::string why_, farDevice_;
    std::thread thread_;
};

// Runs a shell command, its output dropped; whether it succeeded.
bool runQuietly(const std::string& command);

}  // namespace platform::net::testing
