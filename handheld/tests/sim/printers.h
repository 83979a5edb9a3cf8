// The printers of the handheld's printing roads as the tests stand them
// in, on loopback TCP: an RZ printer that reads text packets and answers
// each with a run of parts and the closing result, and a Star printer's raw
// port that keeps what each connection brought. One connection at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace handheld::sim {

// Listens on address:port (0: a port the system gives) and serves each
// connection in turn on its own thread.
class TcpPeer {
public:
    TcpPeer(const std::string& address, std::uint16_t port);
    virtual ~TcpPeer();
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;
    std::uint16_t port() const { return port_; }
    int connections() const;

protected:
    // Serves one connection; fd is closed afterwards.
    virtual void serve(int fd) = 0;
    void start();
    void stop();
    // Waits until ready() holds (with a bound far past any real wait, so a
    // broken road fails the test rather than hanging it).
    void waitUntil(const std::function<bool()>& ready);
    mutable std::mutex lock_;
    std::condition_variable changed_;

private:
    void acceptLoop();
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    int connections_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

class RzPrinter final : public TcpPeer {
public:
    struct Script {
        // Parts sent before the result part, each as its bytes.
        std::vector<std::string> partsBefore = {};
        // The printer's message in the result part (CP932); empty: success.
        std::string message = {};
        // Each part in two writes, its first byte apart.
        bool splitParts = false;
        // Hang up after this many bytes of the answer.
        std::size_t closeAfter = std::string::npos;
    };
    RzPrinter(const std::string& address, std::uint16_t port) : TcpPeer(address, port) { start(); }
    ~RzPrinter() override { stop(); }
    void setScript(const Script& s);
    // The data of every packet received, in order; a packet whose end or
    // check byte is wrong is kept as "bad packet".
    std::vector<std::string> packets() const;
    std::vector<std::string> waitForPackets(std::size_t count);

    // Parts as the printer writes them.
    static std::string jobPart(std::uint8_t subKind, const std::string& body);
    static std::string statePart(std::uint8_t subKind);
    static std::string dataPart(const std::string& data);
    static std::string noticePart();
    static std::string resultPart(const std::string& message);

private:
    void serve(int fd) override;
    Script script_;
    std::vector<std::string> packets_;
};

class StarPrinter final : public TcpPeer {
public:
    StarPrinter(const std::string& address, std::uint16_t port) : TcpPeer(address, port) { start(); }
    ~StarPrinter() override { stop(); }
    // What each connection brought, once it closed.
    std::vector<std::string> jobs() const;
    std::vector<std::string> waitForJobs(std::size_t count);

private:
    void serve(int fd) override;
    std::vector<std::string> jobs_;
};

}  // namespace handheld::sim
