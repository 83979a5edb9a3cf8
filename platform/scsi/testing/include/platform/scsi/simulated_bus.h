// A SCSI bus of simulated targets for the relay's tests, and the seam that
// answers SG_IO calls from it over a fake sysfs tree. A target answers
// INQUIRY with its peripheral type, REQUEST SENSE with the sense of its
// last check condition, and can be made to answer every other command with
// a check condition, busy, or not at all. It takes a label as a test
// printer would: 0x04 carries the raster's width and rows (u32 each,
// little-endian), 0x09 the rows (1 = a dot, top row first, whole bytes),
// and rebuilds it into a picture.
#pragma once

#include "platform/device/simulated_hardware.h"
#include "platform/scsi/transport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::scsi::testing {

enum class Answer { Good, CheckCondition, Busy, NoAnswer };

class BusTarget {
public:
    explicit BusTarget(std::uint8_t peripheralType = 0x02) : type_(peripheralType) {}
    void answer(Answer a, std::uint8_t senseKey = 0, std::uint8_t code = 0)
    {
        answer_ = a;
        senseKey_ = senseKey;
        code_ = code;
    }
    // A device behind the target (a printer of a test's own): every command
    // but INQUIRY goes to it, which then fills data, status and sense.
    void attach(std::function<void(Exchange&)> device) { device_ = std::move(device); }
    // Runs one command as the target would; fills data in, status and sense.
    void run(Exchange& x);

    const std::vector<std::uint8_t>& opcodes() const { return opcodes_; }
    const std::vector<platform::device::testing::Picture>& labels() const { return labels_; }
    std::uint8_t type() const { return type_; }

private:
    std::uint8_t type_;
    std::function<void(Exchange&)> device_;
    Answer answer_ = Answer::Good;
    std::uint8_t senseKey_ = 0, code_ = 0;
    std::vector<std::uint8_t> lastSense_;
    std::vector<std::uint8_t> opcodes_;
    std::uint32_t width_ = 0, rows_ = 0;
    std::vector<std::uint8_t> rowsIn_;
    std::vector<platform::device::testing::Picture> labels_;
};

class SimulatedBus final : public Transport {
public:
    void addAdapter(std::uint8_t adapter) { targets_[adapter]; }
    BusTarget& addTarget(std::uint8_t adapter, std::uint8_t target, std::uint8_t type = 0x02);
    std::vector<std::uint8_t> adapters() override;
    void execute(Exchange& x) override;
    // Adapter and target of every target, in order.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> addresses() const;
    int commands() const { return commands_; }

private:
    std::map<std::uint8_t, std::map<std::uint8_t, std::unique_ptr<BusTarget>>> targets_;
    int commands_ = 0;
};

// A fake sysfs tree and /dev folder under root with one generic node per
// target of the bus, and hostAccess() pointed at them with a seam that
// decodes each SG_IO request and answers it from the bus. Puts the
// system's access back when it goes.
class SgOnBus {
public:
    SgOnBus(SimulatedBus& bus, const std::filesystem::path& root);
    ~SgOnBus();
    SgOnBus(const SgOnBus&) = delete;
    SgOnBus& operator=(const SgOnBus&) = delete;
    // SG_IO requests whose direction or length did not match the opcode
    // table of the relay (the data phase of each supported opcode).
    const std::vector<std::string>& mismatches() const { return mismatches_; }
    int calls() const { return calls_; }

private:
    int answer(int fd, unsigned long request, void* argument);
    SimulatedBus& bus_;
    HostAccess saved_;
    std::map<std::string, std::pair<std::uint8_t, std::uint8_t>> nodes_;  // node name -> adapter, target
    std::vector<std::string> mismatches_;
    int calls_ = 0;
};

}  // namespace platform::scsi::testing
