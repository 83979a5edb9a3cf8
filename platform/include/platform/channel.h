// A byte channel to a printer: what every transport (TCP, USB printer
// device, SCSI relay, parallel port) offers a port road, so that a printer
// family's protocol writes the same command bytes whatever carries them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace platform {

enum class IoStatus {
    Ok,
    TimedOut,  // nothing (more) moved within the time allowed
    Closed,    // the other side went away; reopen to go on
    Failed,    // any other error; `why` names it
};

struct IoResult {
    IoStatus status = IoStatus::Failed;
    std::size_t bytes = 0;  // moved before the status was reached
    std::string why;

    bool ok() const { return status == IoStatus::Ok; }
    static IoResult success(std::size_t bytes = 0) { return IoResult{IoStatus::Ok, bytes, {}}; }
    static IoResult failure(IoStatus status, std::size_t bytes, std::string why)
    {
        return IoResult{status, bytes, std::move(why)};
    }
};

class Channel {
public:
    virtual ~Channel() = default;
    // Writes all of data, or says how far it got and why it stopped.
    virtual IoResult write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) = 0;
    // Reads what is there, at most into.size() bytes, waiting up to the
    // time-out for the first byte: a status answer is usually short.
    virtual IoResult read(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) = 0;
};

}  // namespace platform
