/*
 * Routes requests from a program's handle to the driver behind a device, with devices and links
 * held in two maps under one mutex. Opening resolves the link to a device record, counts the open
 * and sends a Create request; reads, writes and controls take the same path through the handle's
 * send, and the handle's destructor sends Close. An open handle shares ownership of its record, so
 * a device deleted by name stays in memory until its last handle is gone, while the deleted flag
 * turns further requests away. A device has to exist before a link to it can be made.
 */
#include "platform/device/io_manager.h"

#include <atomic>

namespace platform::device {

struct IoManager::DeviceRecord {
    std::string name;
    DeviceOptions options;
    std::shared_ptr<DeviceHandler> handler;
    Queue queue;
    std::atomic<int> openCount{0};
    std::atomic<bool> deleted{false};
};

// Ties the open count to a lifetime: open raises it under the lock, and the destructor lowers it
// when the handle lets go, also when Create was refused.
struct Handle::Opened {
    std::shared_ptr<IoManager::DeviceRecord> device;
    ~Opened() { --device->openCount; }
};

std::uint64_t SteadyCounter::ticks() const
{
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void countingDelay(std::uint64_t turns)
{
    // Volatile keeps the compiler from removing a loop that has no other effect.
    volatile std::uint64_t i = 0;
    while (i < turns) i = i + 1;
}

std::string programName(const std::string& link)
{
    static const std::string kPrefix = "\\DosDevices\\";
    // \DosDevices\X becomes \\.\X; a name without the prefix at its start passes unchanged.
    return link.rfind(kPrefix, 0) == 0 ? "\\\\.\\" + link.substr(kPrefix.size()) : link;
}

IoManager::IoManager() : counter_(std::make_shared<SteadyCounter>()) {}
IoManager::~IoManager() = default;

NtStatus IoManager::createDevice(const std::string& name, DeviceOptions options, std::shared_ptr<DeviceHandler> handler)
{
    std::lock_guard lock(mutex_);
    if (devices_.count(name)) return kStatusObjectNameCollision;
    auto record = std::make_shared<DeviceRecord>();
    record->name = name;
    record->options = options;
    record->handler = std::move(handler);
    devices_.emplace(name, std::move(record));
    return kStatusSuccess;
}

NtStatus IoManager::createLink(const std::string& link, const std::string& device)
{
    std::lock_guard lock(mutex_);
    if (!devices_.count(device)) return kStatusObjectNameNotFound;
    // The key is the program's spelling, so both spellings of one link collide, and the first
    // target stays.
    if (!links_.emplace(programName(link), device).second) return kStatusObjectNameCollision;
    return kStatusSuccess;
}

void IoManager::deleteLink(const std::string& link)
{
    std::lock_guard lock(mutex_);
    links_.erase(programName(link));
}

void IoManager::deleteDevice(const std::string& name)
{
    std::lock_guard lock(mutex_);
    const auto found = devices_.find(name);
    if (found == devices_.end()) return;
    // Handles that still hold the record learn of the deletion through this flag, since the map no
    // longer leads to it. Links to the device are left in place.
    found->second->deleted = true;
    devices_.erase(found);
}

std::vector<std::string> IoManager::devices() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [name, record] : devices_) out.push_back(name);
    return out;
}

std::vector<std::string> IoManager::links() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [name, device] : links_) out.push_back(name);
    return out;
}

std::unique_ptr<Handle> IoManager::open(const std::string& name, NtStatus& status)
{
    std::shared_ptr<DeviceRecord> record;
    {
        std::lock_guard lock(mutex_);
        const auto link = links_.find(name);
        // An unknown link and a link whose device was deleted both end up as devices_.end(), so
        // one check answers both.
        const auto device = link == links_.end() ? devices_.end() : devices_.find(link->second);
        if (device == devices_.end()) {
            status = kStatusObjectNameNotFound;
            return nullptr;
        }
        record = device->second;
        // Check and increment share one lock, so two opens of an exclusive device cannot both
        // pass.
        if (record->options.exclusive && record->openCount > 0) {
            status = kStatusSharingViolation;
            return nullptr;
        }
        ++record->openCount;
    }
    auto opened = std::make_shared<Handle::Opened>();
    opened->device = record;
    std::unique_ptr<Handle> handle(new Handle(std::move(opened)));
    // The lock is released by now, so the handler may call back into the manager while it answers
    // Create.
    const Completion created = handle->send(Request{.major = Major::Create, .code = 0, .in = {}, .out = {}});
    status = created.status;
    if (created.status != kStatusSuccess) return nullptr;
    return handle;
}

void IoManager::logEvent(EventEntry entry)
{
    const std::string::size_type at = entry.text.find("%1");
    if (at != std::string::npos) entry.text.replace(at, 2, entry.source);
    std::lock_guard lock(mutex_);
    events_.push_back(entry);
    // The sink runs with the lock held, so it receives events one at a time, in stored order.
    if (eventSink_) eventSink_(events_.back());
}

void IoManager::maskInterrupts()
{
    // Counts outermost brackets: mask, mask, unmask, unmask adds one.
    if (maskedDepth_++ == 0) ++maskedBrackets_;
}

void IoManager::unmaskInterrupts()
{
    if (maskedDepth_ > 0) --maskedDepth_;
}

Handle::~Handle()
{
    if (opened_) send(Request{.major = Major::Close, .code = 0, .in = {}, .out = {}});
}

Completion Handle::send(Request request)
{
    auto& device = *opened_->device;
    // A deleted device is answered here, before its handler is reached, and that goes for Close
    // too.
    if (device.deleted) return Completion{kStatusNoSuchDevice, 0};
    Completion done = device.handler->dispatch(request, device.queue);
    // Keeps the last failure; a later success does not clear it.
    if (done.status != kStatusSuccess) lastError_ = done.status;
    return done;
}

Completion Handle::read(std::span<std::uint8_t> into)
{
    return send(Request{.major = Major::Read, .code = 0, .in = {}, .out = into});
}

Completion Handle::write(std::span<const std::uint8_t> data)
{
    return send(Request{.major = Major::Write, .code = 0, .in = data, .out = {}});
}

Completion Handle::control(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
{
    return send(Request{.major = Major::Control, .code = code, .in = in, .out = out});
}

}  // namespace platform::device
