// The I/O manager the printer drivers run under, in the caller's process:
// named devices and their links, open and close (exclusive where the device
// says so), read, write and device control with in and out lengths, each
// completed with a status and a byte count. A device's queued requests run
// one at a time; a driver answers its immediate controls without waiting
// for the queue. The manager also holds what the drivers ask of the kernel
// beside the requests: the event log (written to the trace log), the
// interrupt bracket (recorded, no priority changes), the counting delay and
// the performance counter that tests set.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform::device {

// Completion statuses, as the callers test them.
using NtStatus = std::uint32_t;
inline constexpr NtStatus kStatusSuccess = 0x00000000;
inline constexpr NtStatus kStatusDeviceBusy = 0x80000011;
inline constexpr NtStatus kStatusInvalidParameter = 0xC000000D;
inline constexpr NtStatus kStatusNoSuchDevice = 0xC000000E;
inline constexpr NtStatus kStatusInsufficientResources = 0xC000009A;
inline constexpr NtStatus kStatusDeviceDataError = 0xC000009C;
inline constexpr NtStatus kStatusObjectNameCollision = 0xC0000035;
inline constexpr NtStatus kStatusObjectNameNotFound = 0xC0000034;
inline constexpr NtStatus kStatusSharingViolation = 0xC0000043;

enum class Major : std::uint8_t { Create = 0x00, Close = 0x02, Read = 0x03, Write = 0x04, Control = 0x0E };

// One request as the driver sees it: the input bytes, room for the output
// (its size is the output length) and, for control, the code.
struct Request {
    Major major = Major::Control;
    std::uint32_t code = 0;
    std::span<const std::uint8_t> in;
    std::span<std::uint8_t> out;
};

struct Completion {
    NtStatus status = kStatusSuccess;
    std::size_t information = 0;  // bytes returned or moved
};

class Queue;

// What a driver gives for each of its devices.
class DeviceHandler {
public:
    virtual ~DeviceHandler() = default;
    // Runs in the caller's thread. A queued request goes through the
    // device's queue (Queue::run), an immediate one is answered here.
    virtual Completion dispatch(Request& request, Queue& queue) = 0;
};

// The device queue: requests run through it one at a time.
class Queue {
public:
    template <typename Work>
    Completion run(Work&& work)
    {
        std::lock_guard lock(mutex_);
        return work();
    }

private:
    std::mutex mutex_;
};

// One event-log entry; the text comes from the driver's message table.
struct EventEntry {
    std::uint32_t code = 0;
    std::uint32_t uniqueValue = 0;
    NtStatus finalStatus = 0;
    std::uint8_t major = 0;
    std::uint32_t controlCode = 0;
    std::string source;  // the device's name, else the driver's
    std::string text;    // "%1" replaced by the source
};

// The performance counter; tests give one that moves as they say.
class Counter {
public:
    virtual ~Counter() = default;
    virtual std::uint64_t ticks() const = 0;
    virtual std::uint64_t frequency() const = 0;  // ticks per second
};

class SteadyCounter final : public Counter {
public:
    std::uint64_t ticks() const override;
    std::uint64_t frequency() const override { return 1'000'000'000; }
};

// The counting delay: turns of a loop the compiler keeps.
void countingDelay(std::uint64_t turns);

class IoManager;

// An open device: the requests of one caller, and its last error (the
// status of the last failed request, as a program reads it).
class Handle {
public:
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();

    Completion read(std::span<std::uint8_t> into);
    Completion write(std::span<const std::uint8_t> data);
    Completion control(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
    NtStatus lastError() const { return lastError_; }

private:
    friend class IoManager;
    struct Opened;
    explicit Handle(std::shared_ptr<Opened> opened) : opened_(std::move(opened)) {}
    Completion send(Request request);

    std::shared_ptr<Opened> opened_;
    NtStatus lastError_ = kStatusSuccess;
};

struct DeviceOptions {
    std::uint32_t type = 0x22;  // unknown device
    bool exclusive = false;
};

class IoManager {
public:
    IoManager();
    ~IoManager();
    IoManager(const IoManager&) = delete;
    IoManager& operator=(const IoManager&) = delete;

    NtStatus createDevice(const std::string& name, DeviceOptions options, std::shared_ptr<DeviceHandler> handler);
    // The link a program opens ("\\DosDevices\\RZ53S1" is opened as
    // "\\\\.\\RZ53S1").
    NtStatus createLink(const std::string& link, const std::string& device);
    void deleteLink(const std::string& link);
    void deleteDevice(const std::string& name);
    std::vector<std::string> devices() const;
    std::vector<std::string> links() const;

    // Opens a link by the name a program gives; null with the status in
    // `status` when there is no such link or an exclusive device is open.
    std::unique_ptr<Handle> open(const std::string& name, NtStatus& status);

    // The event log: kept here and written to the sink (the trace log).
    void logEvent(EventEntry entry);
    const std::vector<EventEntry>& events() const { return events_; }
    void setEventSink(std::function<void(const EventEntry&)> sink) { eventSink_ = std::move(sink); }
    bool hasEventSink() const { return static_cast<bool>(eventSink_); }

    // Interrupts masked on the processor: a bracket the manager records;
    // nothing changes priority in a user process.
    void maskInterrupts();
    void unmaskInterrupts();
    int maskedDepth() const { return maskedDepth_; }
    int maskedBrackets() const { return maskedBrackets_; }

    const Counter& counter() const { return *counter_; }
    void setCounter(std::shared_ptr<const Counter> counter) { counter_ = std::move(counter); }

    struct DeviceRecord;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<DeviceRecord>> devices_;
    std::map<std::string, std::string> links_;
    std::vector<EventEntry> events_;
    std::function<void(const EventEntry&)> eventSink_;
    int maskedDepth_ = 0, maskedBrackets_ = 0;
    std::shared_ptr<const Counter> counter_;
};

// Interrupts masked for a scope.
class MaskedInterrupts {
public:
    explicit MaskedInterrupts(IoManager& io) : io_(io) { io_.maskInterrupts(); }
    ~MaskedInterrupts() { io_.unmaskInterrupts(); }
    MaskedInterrupts(const MaskedInterrupts&) = delete;
    MaskedInterrupts& operator=(const MaskedInterrupts&) = delete;

private:
    IoManager& io_;
};

// The name a program opens for a link: "\\DosDevices\\X" -> "\\\\.\\X".
std::string programName(const std::string& link);

// Little-endian fields of request buffers.
inline std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
inline std::uint16_t get16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline void put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void put16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace platform::device
