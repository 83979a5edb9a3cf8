#include "platform/device.h"

#include <algorithm>

namespace platform::device {

bool Registry::add(const std::string& name, Opener opener)
{
    return openers_.emplace(name, std::move(opener)).second;
}

std::unique_ptr<Device> Registry::open(const std::string& name, std::string& why) const
{
    const auto found = openers_.find(name);
    if (found == openers_.end()) {
        why = "device " + name + ": no such device";
        return nullptr;
    }
    std::unique_ptr<Device> device = found->second();
    if (!device) why = "device " + name + ": cannot be opened";
    return device;
}

std::vector<std::string> Registry::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, opener] : openers_) out.push_back(name);
    return out;
}

// Status register bits as the printer drives them: 0x80 BUSY (inverted on
// the wire, so 1 here means not busy), 0x20 paper out, 0x10 selected,
// 0x08 no error (active low).
std::uint8_t SimulatedParallelPort::status() const
{
    const bool busy = room_ && *room_ == 0;
    std::uint8_t s = 0x10;
    if (!busy) s |= 0x80;
    if (paperOut_) s |= 0x20;
    if (!paperOut_) s |= 0x08;
    return s;
}

IoResult SimulatedParallelPort::write(std::span<const std::uint8_t> data, std::chrono::milliseconds)
{
    if (paperOut_) return IoResult::failure(IoStatus::Failed, 0, "parallel port: the printer is out of paper");
    std::size_t take = data.size();
    if (room_) take = std::min(take, *room_);
    received_.append(reinterpret_cast<const char*>(data.data()), take);
    if (room_) *room_ -= take;
    if (take < data.size()) return IoResult::failure(IoStatus::TimedOut, take, "parallel port: the printer stays busy");
    return IoResult::success(take);
}

ControlResult SimulatedParallelPort::control(std::uint32_t code, std::span<const std::uint8_t>)
{
    switch (code) {
        case kGetStatus:
            return ControlResult{.ok = true, .out = {status()}, .why = {}};
        case kReset:
            ++resets_;
            room_.reset();
            return ControlResult{.ok = true, .out = {}, .why = {}};
        default:
            return ControlResult{
                .ok = false, .out = {}, .why = "parallel port: unknown control code " + std::to_string(code)};
    }
}

}  // namespace platform::device
