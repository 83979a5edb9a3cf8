// A QKD printer for the tests: it takes block datagrams on its port (or a
// byte stream on a channel), parses every packet it is sent (direction,
// type, length, command, check byte), acknowledges blocks, answers from
// its script, rebuilds each image region onto the image it holds and
// prints that image on the end-of-image packet or a print command. Its
// own byte reading, apart from the engine's codec, so that a fault in one
// is not hidden by the same fault in the other.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace printengine::protocols::qkd::testing {

using Bytes = std::vector<std::uint8_t>;

struct Script {
    std::string firmware = "3.10";  // "3." a QKD3100, "2." a QKD3000
    Bytes statusBytes{0};           // the status the printer answers with
    std::uint16_t bufferState = 0;  // the job-buffer answer's state (above 1: refused)
    bool keepBuffer = true;         // false: the next job-buffer request gets a new buffer
    bool silent = false;            // no answer at all
    bool ackBeforeReply = false;    // control reads answered with an acknowledgement first
    std::uint32_t headUsage = 123456;
    Bytes config = Bytes(30, 0);     // the configuration record "PS", as the wire has it
    Bytes commSpec = Bytes(210, 0);  // the communication record "CS"
    Bytes defaultConfig = Bytes(30, 0), defaultCommSpec = Bytes(210, 0);  // what "DS" puts back
    int statusPortBeforeReply = -1;  // printed count of a port-2000 status sent before each "ST" reply; -1 none
    int printedAtImageEnd = -1;      // the count the image end's status reports (later ones: all); -1 all
    std::string refuse;              // a command answered with the status byte 3 instead
};

// One packet as the printer read it.
struct Seen {
    std::uint16_t direction = 0;
    std::string type;     // "CP", "BP", "EP"
    std::string command;  // CP only
    std::size_t length = 0;
    bool checkOk = true;
    Bytes data;  // CP only
};

struct Region {
    std::uint16_t x = 0, y = 0, bytesPerRow = 0, rows = 0, copies = 0;
    std::uint32_t sequence = 0;
};

struct Printed {
    std::string how;  // "EP" after an image, "PR" the held image again
    std::uint16_t copies = 0;
    std::vector<Region> regions;  // sent since the last print
    Bytes image;                  // rows from the label's bottom, a set bit a dot
    std::size_t bytesPerRow = 0, rows = 0;
};

class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Binds the printer's port (and its status port 2000) at the address,
    // host order; the printer answers from a port of its own. Call from the
    // network namespace the sockets belong in.
    bool listenUdp(std::uint32_t address, std::uint16_t port = 3000);
    void start();
    void stop();
    // Byte-stream form (a USB node or parallel port): feeds what the host
    // wrote, gives what the printer answers.
    Bytes consume(const Bytes& written);

    void change(const std::function<void(Script&)>& f);
    Script script() const;
    // The control writes seen with the command, in order.
    std::vector<Seen> writes(const std::string& command) const;
    // An unrequested status datagram from port 2000 to the host, with the
    // printed count given (-1: the printer's own).
    void sendStatusFromStatusPort(std::uint32_t host, std::uint16_t hostPort, int printed = -1);
    // Acknowledgements the host sent to port 2000.
    std::size_t statusPortAcks() const;
    std::vector<Seen> seen() const;
    std::vector<Printed> prints() const;
    std::vector<std::string> faults() const;
    // The print condition last sent with "PC", as it came (16 bytes).
    Bytes condition() const;
    void setCondition(const Bytes& c);
    std::uint32_t feeds() const;
    std::uint32_t stops() const;
    std::size_t hostAcks() const;
    std::size_t hostErrors() const;
    // Blocks as they arrived: data lengths and numbers.
    std::vector<std::pair<std::size_t, std::uint16_t>> blocks() const;

private:
    struct State;
    void serve();
    Bytes answerMessage(const Bytes& message, bool& ackFirst, bool& statusAfterAck, bool& noAnswer);

    mutable std::mutex m_;
    std::unique_ptr<State> s_;
    std::thread thread_;
};

}  // namespace printengine::protocols::qkd::testing
