// A portable printer at the far end of a socket pair, for the tests of the
// printer kit and of the roads above it: every open gets a new pair, the
// peer keeps each byte it is sent and answers each status request with one
// status byte. It can close its end after some bytes, as a printer that
// goes away in the middle of a file.
#pragma once

#include "platform/handheld/printer_kit.h"

#include <cstddef>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::handheld::testing {

class PrinterPeer {
public:
    static constexpr std::uint8_t kStatus = 0x12;
    explicit PrinterPeer(std::size_t closeAfter = std::numeric_limits<std::size_t>::max());
    ~PrinterPeer();
    PrinterPeer(const PrinterPeer&) = delete;
    PrinterPeer& operator=(const PrinterPeer&) = delete;
    // The transport to hand to setPrinterTransport; it writes down the
    // addresses it was asked for.
    PrinterTransport transport();
    // The bytes of every connection, once each has ended (the kit closed
    // its end, or the peer closed after its count). The destructor ends
    // the connections still served, so that a failed test cannot hang.
    std::vector<std::string> finished();
    std::vector<std::string> addresses() const;

private:
    void serve(int fd, std::size_t index);
    std::size_t closeAfter_;
    mutable std::mutex mutex_;
    std::vector<std::thread> threads_;
    std::vector<std::string> received_;
    std::vector<std::string> addresses_;
    std::vector<int> open_;  // the far ends still served; -1 once closed
};

}  // namespace platform::handheld::testing
