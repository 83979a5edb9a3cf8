// A printer of the RZ74 family for the tests, written from the printer's
// command description alone: it takes frames on TCP or UDP ports 10000
// and 10001 of an address of its own, or on a pseudo-terminal standing for
// a USB printer node, answers each request from its reply table, reports
// progress after a print or feed, writes firmware blocks to a file and
// rebuilds every label it is sent from the image blocks and bands.
#pragma once

#include "printengine/protocols/rz74/image.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rz74::testing {

namespace proto = printengine::protocols::rz74;

// Which printer the simulator is: an RZ74 (12 or 24 dots/mm by its header
// and head) or the RZ53RSE V2, with its own command set, its 180-character
// print requests, its status reply and its 22-byte finish reports.
enum class Model { Rz74, Rz53 };

struct PrinterState {
    Model model = Model::Rz74;
    std::string header = "74200";  // what the printer answers with
    int headWidth = 1536;
    int rowsPerBlock = 5;
    int controller = 95;
    bool headOpen = false;
    int peel = 10;
    int stopPosition = 0;
    int printError = 0;     // PRR 13-15
    int reportCode = 0;     // progress reports after a print
    bool reports = true;    // false: the printer never reports
    int installResult = 0;  // INR 13-15
    int warningKm = 60;
    std::int64_t labelMm = 0, bodyMm = 0;
    int usbSerial = 1;
    int cutPosition = 463, cutCount = 0;
    std::string mac = "00A0B0C0D0E0";
    std::string ip = "010074000002", mask = "255255255000", gateway = "010074000001";  // twelve-digit forms
    std::vector<int> brokenDots;                                                       // what a head check finds
    // The RZ53's own.
    int program = 202;  // application program version x 100
    int rank = 3;       // head resistance
    bool statusFailed = false;
    int gapMode = 0, markMode = 0, gapReference = 12, markReference = 34;
    char sensor = '0';
    std::vector<std::string> gmsTaken;  // GMS fields in order
    int cardFiles = 3;
    std::vector<int> cardsTested;
    bool motorRefused = false;
    std::vector<std::string> motorRuns;  // MTS fields taken
};

class Simulator {
public:
    Simulator();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // address: IPv4 in host order. False when a port cannot be bound.
    bool listenTcp(std::uint32_t address);
    bool listenUdp(std::uint32_t address);
    // The slave side of a pseudo-terminal in raw mode: the USB node.
    std::string openPty();
    void start();
    void stop();

    // Reply byte override: the reply to the request of these letters gets c
    // at the frame offset.
    void setReplyByte(const std::string& letters, std::size_t offset, char c);
    template <typename F>
    void change(F f)
    {
        std::lock_guard held(lock_);
        f(state_);
    }
    PrinterState state() const;

    // Every request taken: its code letters and its fields.
    struct Request {
        std::string letters;
        std::string fields;
    };
    std::vector<Request> requests() const;
    std::vector<std::string> letters() const;  // the code letters only
    void clearRequests();
    // The last label, rebuilt: rows top first, a set bit is paper.
    proto::LabelImage label() const;
    int labelsPrinted() const;
    // The firmware blocks in order, as one file's bytes.
    std::string firmware() const;
    // The print-parameter body of the last PRS or FES.
    std::string lastBody() const;
    // The number of copies the last print request asked for.
    long copies() const;

private:
    struct Conn {
        int fd;
        bool status;  // on port 10001
        bool datagram;
        bool pty;
        std::string buffer;
    };
    void loop();
    void serve(Conn& c);
    std::string answer(const std::string& frame);
    void take(const std::string& letters, const std::string& frame);
    void jobDone(int mode);
    void sendReport(int code, long remaining, int mode);
    std::string reply(const std::string& letters, std::string fields, int payload);
    std::string answerRz53(const std::string& letters, const std::string& fields);
    void startLabel(int width, int rows, long copies);

    mutable std::mutex lock_;
    PrinterState state_;
    std::map<std::string, std::map<std::size_t, char>> overrides_;
    std::vector<Request> requests_;
    std::vector<Conn> conns_;
    std::vector<int> listeners_;  // TCP listen sockets (command, status)
    int ptySlave_ = -1;
    std::uint32_t udpPeer_ = 0;
    std::thread thread_;
    std::atomic<bool> running_{false};
    int wake_[2] = {-1, -1};

    // The label being received.
    proto::LabelImage label_;
    int labelRows_ = 0, blocksExpected_ = 0, blocksTaken_ = 0;
    int bandCount_ = 0, bandNumber_ = 0;
    proto::Band band_{};
    std::string bandData_;
    long copies_ = 0;
    int reportMode_ = -1;  // a report to send after the reply, of this mode
    int printed_ = 0;
    std::string body_, firmware_;
};

// An address of 127.0.0.0/8 of this process's own, so that tests running
// at once never share a printer.
std::uint32_t ownLoopbackAddress();

}  // namespace rz74::testing
